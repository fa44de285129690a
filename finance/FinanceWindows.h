#pragma once
// The secondary window of the expenses page: "Expenses Add", where an expense is entered or
// changed, with the three pick lists (payees, categories, payment methods) it keeps in their
// own files. The page opens a fresh one, modally, for each double-click; each one reads the
// list files when it is made and writes them when it closes.
#include "services/PickList.h"
#include "services/SecondaryWindow.h"

#include <QStringList>
#include <functional>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QMenuBar;
class QPainter;
class QRect;
class QPlainTextEdit;
class QPushButton;

namespace duv {

class GridTable;

// The built-in payees, in their order, blanks and repeats as they are.
QStringList BuiltInPayees();

class TBudget_Main1 : public SecondaryWindow
{
    Q_OBJECT
public:
    // notesMemo: the page memo "Print Memo Notes" prints.
    TBudget_Main1(GridTable& expenses, const QPlainTextEdit* notesMemo, QWidget* parent = nullptr);
    ~TBudget_Main1() override;

    QMenuBar* menuBar() const { return m_menuBar; }
    // Draws the page's summary on the page after the printed table.
    using SummaryPrinter = std::function<void(QPainter&, const QRect&)>;
    void setSummaryPrinter(SummaryPrinter printer) { m_summaryPrinter = std::move(printer); }
    PickList& payees() { return m_payees; }
    PickList& categories() { return m_categories; }
    PickList& paidBy() { return m_paidBy; }

    // The "File" menu.
    void addExpense();
    void saveExpense();
    void deleteExpense();
    void clearFields();
    void importExpenses();
    void saveAsHtml();
    void sortList();
    void printList();
    void printMemoNotes();

    // Fills every field from the table's current row, when it holds an expense.
    void fillFromCurrentRow();
    // The fields in column order, as they go into a row.
    QStringList fieldTexts() const;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    int currentDataRow() const;

    GridTable& m_expenses;
    const QPlainTextEdit* m_notesMemo;
    PickList m_payees;
    PickList m_categories;
    PickList m_paidBy;
    bool m_listsWritten = false;
    SummaryPrinter m_summaryPrinter;

    QMenuBar* m_menuBar = nullptr;
    QGroupBox* GroupBox_Fields = nullptr;
    QComboBox* ComboBox_Payee = nullptr;
    QComboBox* ComboBox_Category = nullptr;
    QLineEdit* Edit_Account = nullptr;
    QComboBox* ComboBox_PaidBy = nullptr;
    QPlainTextEdit* Memo_Notes = nullptr;
    QDateEdit* DateTimePicker_Due = nullptr;
    QLineEdit* Edit_DueDate = nullptr;
    QDateEdit* DateTimePicker_Paid = nullptr;
    QLineEdit* Edit_PaidDate = nullptr;
    QDoubleSpinBox* MoneyEdit_Amount = nullptr;
    QPushButton* Button_Close = nullptr;
};

} // namespace duv
