/*
 * Builds the expenses page around one table that it holds by reference: the grid, a read-only
 * memo, the summary charts, and a calculator placed in the navigation bar. A click copies a row
 * into the memo; a double-click opens a modal window that works on the same table and prints
 * through this page's summary view. Deleting rows is the one change made here directly. The
 * summary follows the table's own signals, so no handler here has to refresh it.
 */
#include "finance/ExpensesPage.h"

#include "finance/ExpenseCalculator.h"
#include "finance/ExpenseSummary.h"
#include "finance/FinanceWindows.h"
#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "services/PageIndex.h"
#include "store/GridTable.h"
#include "store/RecordForm.h"
#include "store/StringGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace duv {

namespace {
const QString kTableFile = QStringLiteral("Expences_Good.csv");
// The number of cells showExpense() lists, columns 0 to 7.
constexpr int kColumns = 8;
} // namespace

ExpensesPage::ExpensesPage(GridTable& expenses, PageHost& host, QWidget* parent)
    : QWidget(parent), m_expenses(expenses)
{
    setObjectName(QStringLiteral("Expences"));
    setAccessibleName(QStringLiteral("Expenses"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(8, 8, 8, 8);
    auto* layout = new QHBoxLayout;
    page->addLayout(layout, 3);
    Budget_Stringgrid = new StringGrid(m_expenses, QStringLiteral("Budget_Stringgrid"), this);
    Budget_Stringgrid->setBanded(true);
    setAccessible(Budget_Stringgrid, QStringLiteral("Expenses"));
    layout->addWidget(Budget_Stringgrid, 3);
    Memo_Budget = named(new QPlainTextEdit(this), "Memo_Budget");
    Memo_Budget->setReadOnly(true);
    setAccessible(Memo_Budget, QStringLiteral("Selected expense"));
    Memo_Budget->setMaximumWidth(320);
    layout->addWidget(Memo_Budget, 1);
    auto* summaryBox = named(new QGroupBox(QStringLiteral("Summary"), this), "GroupBox_Summary");
    auto* summaryLayout = new QVBoxLayout(summaryBox);
    m_summary = new ExpenseSummaryView(m_expenses, summaryBox);
    summaryLayout->addWidget(m_summary);
    page->addWidget(summaryBox, 2);

    m_menu = named(new QMenu(this), "PopupMenu_Budget");
    m_menu->addAction(QStringLiteral("Delete Row"), this, &ExpensesPage::deleteRows)
        ->setObjectName(QStringLiteral("DeleteRow1"));
    // Without this policy the grid would not emit the signal connected below.
    Budget_Stringgrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Budget_Stringgrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                // A scrolling view reports the position in its viewport's coordinates, so it is
                // mapped from the viewport and not from the grid.
                m_menu->popup(Budget_Stringgrid->viewport()->mapToGlobal(at));
            });
    // Clicking an empty cell leaves the memo showing the previous expense.
    connect(Budget_Stringgrid, &StringGrid::cellClicked, this, [this](int row, int column) {
        if (!m_expenses.cell(row, column).isEmpty())
            showExpense(row);
    });
    connect(Budget_Stringgrid, &StringGrid::cellDoubleClicked, this,
            &ExpensesPage::openExpenseWindow);

    // Without a navigation panel no calculator is made, and calculator() returns null.
    if (QWidget* panel = host.navigationPanel(PageExpenses)) {
        // "Copy" notes its value in the password generator's memo, the neighbouring panel's.
        QWidget* generatorPanel = host.navigationPanel(PageContacts);
        // Null when the neighbouring panel or its memo is not found; the calculator then copies to
        // the clipboard alone.
        auto* memo =
            generatorPanel
                ? generatorPanel->findChild<QPlainTextEdit*>(QStringLiteral("Memo_Passwords"))
                : nullptr;
        // The panel may already have a layout, which is kept; one is created only where
        // addWidget() below would have nothing to call.
        if (!panel->layout())
            new QVBoxLayout(panel);
        // The panel is the parent and so deletes the calculator; the page just keeps a pointer to
        // it.
        m_calculator = new ExpenseCalculator(memo, panel);
        panel->layout()->addWidget(m_calculator);
    }
}

ExpensesPage::~ExpensesPage() = default;

// Puts the row's cells in the memo, one per line in column order; an empty cell gives an empty
// line.
void ExpensesPage::showExpense(int row)
{
    QStringList lines;
    for (int column = 0; column < kColumns; ++column)
        lines << m_expenses.cell(row, column);
    Memo_Budget->setPlainText(lines.join(QLatin1Char('\n')));
}

// The caller owns the window. The printer callback captures this page, so the window must not
// outlive it.
std::unique_ptr<TBudget_Main1> ExpensesPage::createExpenseWindow()
{
    auto expenseWindow = std::make_unique<TBudget_Main1>(m_expenses, Memo_Budget, window());
    expenseWindow->setSummaryPrinter(
        [this](QPainter& painter, const QRect& area) { m_summary->render(painter, area); });
    return expenseWindow;
}

// exec() returns when the window is closed, and the window is destroyed on leaving this method.
void ExpensesPage::openExpenseWindow()
{
    const std::unique_ptr<TBudget_Main1> expenseWindow = createExpenseWindow();
    expenseWindow->exec();
}

// Works on the grid's selection, after asking the user. Row 0 never counts as a current expense,
// so the command does nothing there or on a table without data rows.
void ExpensesPage::deleteRows()
{
    if (m_expenses.currentRow() < 1 || !m_expenses.hasDataRow())
        return;
    if (!dialogs().askYesNo(QStringLiteral("Delete selected expense(s)?")))
        return;
    // Rows and current row are copied before the removal and the sort change them, as
    // WriteOrRestore() is given the state from before the command.
    const GridRows before = m_expenses.rows();
    const int current = m_expenses.currentRow();
    m_expenses.removeSelectedRows();
    // Sorting comes before the write, so the rows are handed over ordered by the first column.
    m_expenses.sortByColumn(0);
    if (m_expenses.hasDataRow())
        WriteOrRestore(m_expenses, DataPath(kTableFile), before, current,
                       QStringLiteral("Error saving the expenses: "));
}

} // namespace duv
