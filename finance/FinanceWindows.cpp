/*
 * Drives the window where one expense is entered, changed or removed, working straight on the
 * page's expense table. Showing the window copies the table's current row into the fields, and the
 * File menu's Add and Save turn the fields back into a row through fieldTexts(). Add, Save and
 * Delete close the window before they confirm, while Import, Sort and the printing entries leave
 * it open. The three pick lists are tied to combo boxes, so they are set up after the widgets
 * exist, and done() writes them to their files. Row 0 of the table holds the headers, so every row
 * taken from the selection passes through currentDataRow() first.
 */
#include "finance/FinanceWindows.h"

#include "finance/FinanceText.h"
#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "services/HtmlExport.h"
#include "services/Printing.h"
#include "store/GridTable.h"
#include "store/RecordForm.h"
#include "store/TableFile.h"
#include "store/TableImport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace duv {

namespace {

// The order is the column order of the expense table. fieldTexts() builds its list in this same
// order and fillFromCurrentRow() reads by these names, so a change here has to be made there too.
enum Column { ColPayee, ColCategory, ColDue, ColPaid, ColAccount, ColPaidBy, ColAmount, ColNotes };
// Must equal the number of names in Column: an import is read and put into the table with this
// many columns.
constexpr int kColumns = 8;

} // namespace

// Seeds the payee pick list with 70 entries: 41 from the first block, 8 equal ones from the loop
// and 21 from the last block. Nothing here sorts, trims or removes repeats, so "Insurance" comes
// twice and "Groceries " keeps its trailing blank.
QStringList BuiltInPayees()
{
    QStringList payees = {"Accommodations",
                          "Books",
                          "Bus",
                          "Cable TV",
                          "Car Wash",
                          "Cellular",
                          "Charity",
                          "Child Care",
                          "Clothing",
                          "Concerts/Clubs",
                          "Counter Drugs",
                          "Credit Card ",
                          "Daily Living",
                          "Dining Out",
                          "Dog Walker",
                          "Dry Cleaning",
                          "Dues/Subscriptions",
                          "Entertainment",
                          "Financial Obligations",
                          "Food",
                          "Garden Supplies",
                          "Gas/Fuel",
                          "Gifts",
                          "Groceries ",
                          "Gym Fees",
                          "Health",
                          "Health Club Dues",
                          "Home Improvement",
                          "Home Phone",
                          "Home Repairs",
                          "Home security",
                          "Housecleaning",
                          "Insurance",
                          "Insurance",
                          "Internet",
                          "Life Insurance",
                          "Magazines",
                          "Mortgage",
                          "Movies/Plays",
                          "Music (CDs, etc.",
                          "Newspapers"};
    // These take positions 41 to 48, between "Newspapers" and "Out-Of-Pocket".
    for (int i = 0; i < 8; ++i)
        payees << QStringLiteral("Other Exp.");
    payees << QStringList{"Out-Of-Pocket", "Parking",         "Personal",       "Personal Expenses",
                          "Pet Boarding",  "Plane Fare",      "Prescriptions",  "Public Radio",
                          "Recreation",    "Religious Org.",  "Rent/Lease",     "Rental car",
                          "Repairs",       "Salon/Barber",    "Souvenirs",      "Sports Equipment",
                          "Team Dues",     "Toys/Child Gear", "Transportation", "Vacations",
                          "Veterinarians"};
    return payees;
}

// --- the window --------------------------------------------------------------------------------

TBudget_Main1::TBudget_Main1(GridTable& expenses, const QPlainTextEdit* notesMemo, QWidget* parent)
    : SecondaryWindow(QStringLiteral("TBudget_Main1"), QStringLiteral("Expenses Add"), parent),
      m_expenses(expenses), m_notesMemo(notesMemo)
{
    // Replaces the whole set of window flags, so the title bar and close button have to be asked
    // for again beside the tool window and stay-on-top flags. Qt hides a visible window when its
    // flags change, which is why this belongs in the constructor.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Has to come before the pick lists are filled in: each of them takes a combo box pointer that
    // is null until the widgets are made.
    buildWindow();
    m_payees = {ComboBox_Payee, QStringLiteral("Payee.csv"), BuiltInPayees(), false};
    m_categories = {ComboBox_Category, QStringLiteral("Category.csv"), {}, false};
    m_paidBy = {ComboBox_PaidBy,
                QStringLiteral("PaidBy.csv"),
                {QStringLiteral("Cash"), QStringLiteral("Debit"), QStringLiteral("Mastercard"),
                 QStringLiteral("Visa")},
                true};
    m_payees.load();
    m_categories.load();
    m_paidBy.load();
}

TBudget_Main1::~TBudget_Main1() = default;

// Makes every widget under the object name given to it and wires the buttons and menu entries. It
// reads nothing from the table; the values arrive with showEvent().
void TBudget_Main1::buildWindow()
{
    auto* layout = new QVBoxLayout(this);
    m_menuBar = named(new QMenuBar(this), "MainMenu_Budget");
    layout->setMenuBar(m_menuBar);
    QMenu* file = m_menuBar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("File1"));
    // Adds one File menu entry that runs a member function of this window, and names the action it
    // gets back.
    const auto add = [this, file](const char* name, const QString& caption,
                                  void (TBudget_Main1::*slot)()) {
        file->addAction(caption, this, slot)->setObjectName(QLatin1String(name));
    };
    add("Add1", QStringLiteral("Add"), &TBudget_Main1::addExpense);
    add("Save1", QStringLiteral("Save"), &TBudget_Main1::saveExpense);
    add("Delete1", QStringLiteral("Delete"), &TBudget_Main1::deleteExpense);
    add("Clear1", QStringLiteral("Clear"), &TBudget_Main1::clearFields);
    add("Import1", QStringLiteral("Import"), &TBudget_Main1::importExpenses);
    add("SaveasHTMLFile1", QStringLiteral("Save as HTML File"), &TBudget_Main1::saveAsHtml);
    add("SortList1", QStringLiteral("Sort List"), &TBudget_Main1::sortList);
    add("PrintToDoList1", QStringLiteral("Print To Do List"), &TBudget_Main1::printList);
    add("PrintMemoNotes1", QStringLiteral("Print Memo Notes"), &TBudget_Main1::printMemoNotes);
    // Added by hand because QWidget::close returns a bool, so its pointer does not fit the void
    // member functions the helper takes.
    file->addAction(QStringLiteral("Close"), this, &QWidget::close)
        ->setObjectName(QStringLiteral("Close1"));

    GroupBox_Fields = named(new QGroupBox(this), "GroupBox_Fields");
    // A group box has no click signal, so eventFilter() watches for the mouse release that reloads
    // the fields.
    GroupBox_Fields->installEventFilter(this);
    auto* grid = new QGridLayout(GroupBox_Fields);
    // Without NoInsert, pressing Enter in an editable box would add the typed text as a new entry.
    // Here a typed value stays a value, and the "+" button is what adds it to the list.
    const auto listBox = [this](const char* name) {
        auto* box = named(new QComboBox(GroupBox_Fields), name);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        return box;
    };
    ComboBox_Payee = listBox("ComboBox_Payee");
    ComboBox_Category = listBox("ComboBox_Category");
    ComboBox_PaidBy = listBox("ComboBox_PaidBy");
    Edit_Account = named(new QLineEdit(GroupBox_Fields), "Edit_Account");
    Memo_Notes = named(new QPlainTextEdit(GroupBox_Fields), "Memo_Notes");
    Memo_Notes->setFixedHeight(80);
    // Puts a combo box and its "+" and "-" buttons in one row. The list is passed as a pointer to
    // member and looked up at the click, because the constructor gives the pick lists their
    // contents after this code has run.
    const auto listButtons = [this](QComboBox* box, const char* addName, const char* deleteName,
                                    const QString& addHint, const QString& deleteHint,
                                    PickList TBudget_Main1::*list) {
        // Made without a parent; the grid takes it over when the caller passes it to addLayout().
        auto* row = new QHBoxLayout;
        row->addWidget(box, 1);
        auto* add = named(new QToolButton(GroupBox_Fields), addName);
        add->setText(QStringLiteral("+"));
        add->setToolTip(addHint);
        setAccessible(add, addHint);
        auto* remove = named(new QToolButton(GroupBox_Fields), deleteName);
        remove->setText(QStringLiteral("-"));
        remove->setToolTip(deleteHint);
        setAccessible(remove, deleteHint);
        connect(add, &QToolButton::clicked, this, [this, list] { (this->*list).addEntry(); });
        connect(remove, &QToolButton::clicked, this, [this, list] { (this->*list).deleteEntry(); });
        row->addWidget(add);
        row->addWidget(remove);
        return row;
    };
    // Puts a caption at the top right of its cell and ties it to its field, so the caption also
    // lines up with the first line of the taller notes box.
    const auto label = [this, grid](const QString& text, QWidget* buddy, int row, int column) {
        auto* l = new QLabel(text, GroupBox_Fields);
        l->setBuddy(buddy);
        grid->addWidget(l, row, column, Qt::AlignRight | Qt::AlignTop);
    };
    label(QStringLiteral("Payee:"), ComboBox_Payee, 0, 0);
    grid->addLayout(listButtons(ComboBox_Payee, "Button_AddPayee", "Button_DeletePayee",
                                QStringLiteral("Add Payee"), QStringLiteral("Delete Payee"),
                                &TBudget_Main1::m_payees),
                    0, 1);
    label(QStringLiteral("Category:"), ComboBox_Category, 1, 0);
    grid->addLayout(listButtons(ComboBox_Category, "Button_AddCategory", "Button_DeleteCategory",
                                QStringLiteral("Add Category"), QStringLiteral("Delete Category"),
                                &TBudget_Main1::m_categories),
                    1, 1);
    label(QStringLiteral("Account Number::"), Edit_Account, 2, 0);
    grid->addWidget(Edit_Account, 2, 1);
    label(QStringLiteral("Paid by::"), ComboBox_PaidBy, 3, 0);
    grid->addLayout(listButtons(ComboBox_PaidBy, "Button_AddPaidBy", "Button_DeletePaidBy",
                                QStringLiteral("Add Payment Method"),
                                QStringLiteral("Delete Payment Method"), &TBudget_Main1::m_paidBy),
                    3, 1);
    label(QStringLiteral("Notes::"), Memo_Notes, 4, 0);
    // Starts in row 4 and spans two rows and one column.
    grid->addWidget(Memo_Notes, 4, 1, 2, 1);

    // Builds a text field with a date picker beside it and hands both back through the reference
    // parameters. The text field holds the value that is stored; the picker just writes into it,
    // and a typed text does not move the picker.
    const auto datePair = [this, grid, &label](const QString& caption, const char* pickerName,
                                               const char* textName, int row, QDateEdit*& picker,
                                               QLineEdit*& text) {
        picker = named(new QDateEdit(QDate::currentDate(), GroupBox_Fields), pickerName);
        picker->setCalendarPopup(true);
        // Drops the caption's colon for the spoken name: "Due Date:" becomes "Pick the due date".
        setAccessible(picker, QStringLiteral("Pick the ") + caption.chopped(1).toLower());
        text = named(new QLineEdit(GroupBox_Fields), textName);
        label(caption, text, row, 2);
        auto* box = new QHBoxLayout;
        box->addWidget(text, 1);
        box->addWidget(picker);
        grid->addLayout(box, row, 3);
        // The text field is the connection's context object, so the connection ends with the field
        // it writes to.
        connect(picker, &QDateEdit::dateChanged, text,
                [text](const QDate& date) { text->setText(FinanceDateText(date)); });
    };
    datePair(QStringLiteral("Due Date:"), "DateTimePicker_Due", "Edit_DueDate", 0,
             DateTimePicker_Due, Edit_DueDate);
    datePair(QStringLiteral("Date Paid:"), "DateTimePicker_Paid", "Edit_PaidDate", 1,
             DateTimePicker_Paid, Edit_PaidDate);
    MoneyEdit_Amount = named(new QDoubleSpinBox(GroupBox_Fields), "MoneyEdit_Amount");
    MoneyEdit_Amount->setPrefix(QStringLiteral("$"));
    MoneyEdit_Amount->setDecimals(2);
    // Qt's default range ends at 99.99 and would cut a stored 1234.50 down to that. The decimals
    // are set first because the limits are rounded to them. Negative amounts are accepted.
    MoneyEdit_Amount->setRange(-1e12, 1e12);
    MoneyEdit_Amount->setButtonSymbols(QAbstractSpinBox::NoButtons);
    MoneyEdit_Amount->setValue(0);
    label(QStringLiteral("Amount:"), MoneyEdit_Amount, 2, 2);
    grid->addWidget(MoneyEdit_Amount, 2, 3);
    // Columns 1 and 3 hold the fields and share the extra width; the caption columns keep their
    // size.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(GroupBox_Fields);

    Button_Close = named(new QPushButton(QStringLiteral("CLOSE"), this), "Button_Close");
    connect(Button_Close, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(Button_Close, 0, Qt::AlignRight);
}

// The constructor leaves the fields empty, so the row is read here, after the base class has
// handled the event. Each further show event reads the row again.
void TBudget_Main1::showEvent(QShowEvent* event)
{
    SecondaryWindow::showEvent(event);
    fillFromCurrentRow();
}

// Reloads the fields when a mouse release reaches the group box. The event still goes on to the
// base class, so nothing is swallowed.
bool TBudget_Main1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == GroupBox_Fields && event->type() == QEvent::MouseButtonRelease)
        fillFromCurrentRow();
    return SecondaryWindow::eventFilter(watched, event);
}

void TBudget_Main1::done(int result)
{
    // Each window writes its lists once, however it was closed.
    if (!m_listsWritten) {
        // Set before the saving starts, so a second done() arriving meanwhile does not write the
        // lists again.
        m_listsWritten = true;
        m_payees.save();
        m_categories.save();
        m_paidBy.save();
    }
    SecondaryWindow::done(result);
}

// The current row when it holds data, otherwise -1. With rowCount() at 4, rows 1 to 3 pass, while
// the header row 0 and anything outside the table give -1.
int TBudget_Main1::currentDataRow() const
{
    const int row = m_expenses.currentRow();
    return row >= 1 && row < m_expenses.rowCount() ? row : -1;
}

// A row without a payee counts as no expense: the fields then keep what they hold instead of being
// emptied.
void TBudget_Main1::fillFromCurrentRow()
{
    const int row = currentDataRow();
    if (row < 0 || m_expenses.cell(row, ColPayee).isEmpty())
        return;
    RecordForm::setFieldText(ComboBox_Payee, m_expenses.cell(row, ColPayee));
    RecordForm::setFieldText(ComboBox_Category, m_expenses.cell(row, ColCategory));
    // The dates are copied as text and not parsed, so a date written in another form is not
    // rewritten when the row is saved again.
    Edit_DueDate->setText(m_expenses.cell(row, ColDue));
    Edit_PaidDate->setText(m_expenses.cell(row, ColPaid));
    Edit_Account->setText(m_expenses.cell(row, ColAccount));
    RecordForm::setFieldText(ComboBox_PaidBy, m_expenses.cell(row, ColPaidBy));
    // "$1,234.5" is read as 1234.5. A cell that is no amount, such as an empty one, gives 0.
    MoneyEdit_Amount->setValue(ParseAmount(m_expenses.cell(row, ColAmount)).value_or(0));
    RecordForm::setFieldText(Memo_Notes, m_expenses.cell(row, ColNotes));
}

// Each position must match Column, because the list is written into the row as it stands. An
// amount of 12.5 goes to index 6 as "12.50", without the "$" that the spin box merely displays.
QStringList TBudget_Main1::fieldTexts() const
{
    return {RecordForm::fieldText(ComboBox_Payee),
            RecordForm::fieldText(ComboBox_Category),
            Edit_DueDate->text(),
            Edit_PaidDate->text(),
            Edit_Account->text(),
            RecordForm::fieldText(ComboBox_PaidBy),
            AmountText(MoneyEdit_Amount->value()),
            RecordForm::fieldText(Memo_Notes)};
}

void TBudget_Main1::addExpense()
{
    AppendGridRow(m_expenses, fieldTexts());
    // Two rows are the headers and a single expense, which need no sorting; from the third row on,
    // the new expense has to find its place among the payees.
    if (m_expenses.rowCount() > 2)
        m_expenses.sortByColumn(ColPayee);
    // Closed before the message, so this stay-on-top window is gone when the confirmation appears.
    close();
    dialogs().showMessage(QStringLiteral("Confirmation, You have added a payee to the list"));
}

// Overwrites all columns of the current row and does nothing when no data row is selected. The
// table is not sorted here, so a row whose payee was changed keeps its position until the next
// sort.
void TBudget_Main1::saveExpense()
{
    const int row = currentDataRow();
    if (row < 0)
        return;
    m_expenses.setRow(row, fieldTexts());
    close();
    dialogs().showMessage(
        QStringLiteral("Confirmation, You have made changes to the selected item"));
}

// Removes the current data row and sorts the rest by payee. Without a data row it returns early,
// leaving the window open and showing no message.
void TBudget_Main1::deleteExpense()
{
    const int row = currentDataRow();
    if (row < 0)
        return;
    m_expenses.removeRow(row);
    m_expenses.sortByColumn(ColPayee);
    close();
    dialogs().showMessage(QStringLiteral("Confirmation, You have deleted your selected item"));
}

// Empties the fields and leaves the table alone; the row changes when Add or Save is chosen.
void TBudget_Main1::clearFields()
{
    for (QComboBox* box : {ComboBox_Payee, ComboBox_Category, ComboBox_PaidBy}) {
        // An editable box has a selected entry and a text of its own, and both are reset.
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
    // The pickers keep their dates, which does no harm to a new entry because fieldTexts() reads
    // the text fields.
    Edit_DueDate->clear();
    Edit_PaidDate->clear();
    Edit_Account->clear();
    MoneyEdit_Amount->setValue(0);
    Memo_Notes->clear();
}

// Replaces the whole table with the rows of a chosen CSV file; it does not merge them. A cancelled
// dialog or a file that yields no rows object ends the import before the table is touched.
void TBudget_Main1::importExpenses()
{
    const QString path =
        dialogs().openFileName(QStringLiteral("Import"), DataRoot(), QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    std::optional<GridRows> rows =
        ReadImportRows(path, m_expenses, kColumns,
                       {QStringLiteral("expenses"), QStringLiteral("the expenses have"),
                        QStringLiteral("Error importing expenses: ")});
    if (!rows)
        return;
    // The rows are moved out of the optional, so it must not be read after this.
    m_expenses.replaceRows(std::move(*rows), kColumns);
    m_expenses.sortByColumn(ColPayee);
}

// Each export goes to the same file name in the program folder, which is created first in case it
// is absent. The page is opened in the desktop's viewer once it has been written; on failure the
// error text is shown instead.
void TBudget_Main1::saveAsHtml()
{
    const QString path = ProgramPath(QStringLiteral("Expence_HTML.html"));
    CreateFolderPath(ProgramFolder());
    QString error;
    if (!WriteExportPage(m_expenses, path, &error)) {
        dialogs().showError(error);
        return;
    }
    shell().openFile(path);
}

void TBudget_Main1::sortList()
{
    m_expenses.sortByColumn(ColPayee);
}

// Prints the table and then, when the page has set a summary printer, its summary on a page of its
// own. The list is a local captured by reference, so the drawing has to happen before
// PrintAfterDialog() returns.
void TBudget_Main1::printList()
{
    const GridList list = GridList::from(m_expenses, QStringLiteral("Expenses"));
    PrintAfterDialog([this, &list](QPainter& painter, QPrinter& printer) {
        const PageGeometry page = PageGeometry::of(printer);
        DrawGridList(painter, page, list, [&printer] { return printer.newPage(); });
        // The summary printer is tested first, so without one no empty last page is started. A
        // printer that cannot start a new page also skips the summary.
        if (m_summaryPrinter && printer.newPage())
            m_summaryPrinter(painter, QRect(0, 0, page.width, page.height));
    });
}

// Prints the page's memo handed to the constructor, not this window's Memo_Notes field. Without a
// memo it passes no lines and the window's own font.
void TBudget_Main1::printMemoNotes()
{
    const QString text = m_notesMemo ? m_notesMemo->toPlainText() : QString();
    // Splitting an empty text would give one empty line, so that case passes an empty list.
    // "a\n\nb" gives three lines, the blank one included.
    PrintMemoLines(text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')),
                   m_notesMemo ? m_notesMemo->font() : font());
}

} // namespace duv
