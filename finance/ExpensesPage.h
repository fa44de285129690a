#pragma once
// The "Expenses" page: the table of payments (payee, category, due and paid dates, account,
// payment method, amount, notes) and a memo with the selected expense. Expenses are entered and
// changed in the "Expenses Add" window a double-click opens; the page itself only deletes.
//
// The table is loaded at start and written at close; "Delete Row" also writes it.
#include "services/PageHost.h"

#include <QWidget>
#include <memory>

class QMenu;
class QPlainTextEdit;

namespace duv {

class ExpenseCalculator;
class ExpenseSummaryView;
class GridTable;
class StringGrid;
class TBudget_Main1;

class ExpensesPage : public QWidget
{
    Q_OBJECT
public:
    // The navigation bar's "Expenses" panel gets the page's calculator.
    ExpensesPage(GridTable& expenses, PageHost& host, QWidget* parent = nullptr);
    ~ExpensesPage() override;

    QMenu* contextMenu() const { return m_menu; }
    QPlainTextEdit* memo() const { return Memo_Budget; }
    ExpenseSummaryView* summaryView() const { return m_summary; }
    ExpenseCalculator* calculator() const { return m_calculator; }

    // A fresh "Expenses Add" window over the table (each one reads and writes the pick lists).
    std::unique_ptr<TBudget_Main1> createExpenseWindow();
    // Opens one modally, as a double-click does.
    void openExpenseWindow();
    // "Delete Row".
    void deleteRows();
    void showExpense(int row);

private:
    GridTable& m_expenses;
    StringGrid* Budget_Stringgrid = nullptr;
    QPlainTextEdit* Memo_Budget = nullptr;
    QMenu* m_menu = nullptr;
    ExpenseSummaryView* m_summary = nullptr;
    ExpenseCalculator* m_calculator = nullptr;
};

} // namespace duv
