// The "Expenses" page and its "Expenses Add" window, driven through their controls by their
// names, with the dialogs and the desktop scripted; and the real main window for the close.
#include "app/TForm1.h"
#include "finance/ExpenseCalculator.h"
#include "finance/ExpenseSummary.h"
#include "finance/ExpensesPage.h"
#include "finance/FinanceText.h"
#include "finance/FinanceWindows.h"
#include "platform/Paths.h"
#include "services/PageIndex.h"
#include "store/GridTable.h"
#include "store/Lists.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"
#include "tests/support/PageFixture.h"
#include "tests/support/TableCells.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <memory>

using namespace duv;
using namespace duv::test;

namespace {

// Position is the column number used throughout these tests: 0 is the payee, 3 the date paid, 6
// the amount, 7 the notes. The texts are compared letter for letter with row 0 of the table.
const QStringList kHeaders = {"Payee:",     "Category:", "Due Date:", "Date Paid:",
                              "Account #:", "Paid By:",  "Ammount:",  "Notes:"};

// Builds one row in the column order of kHeaders. Dates, account and notes stay empty, so two
// calls with the same payee and amount give equal rows, which lets a test compare whole tables.
QStringList expense(const QString& payee, const QString& amount = QStringLiteral("1.00"))
{
    return {payee,     QStringLiteral("Home"), QString(), QString(),
            QString(), QStringLiteral("Cash"), amount,    QString()};
}

} // namespace

// The base holds what the tests share and script: the page, its host, the data folder, the dialogs
// and the shell. This class adds the table the page works on.
class TestExpenses : public QObject, private PageFixture<ExpensesPage>
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs init() and cleanup() around each test and again around each data row, so rows do
    // not see each other's files or tables.
    void init();
    void cleanup();

    // QtTest pairs a slot ending in _data with the test of the same name, so the two must be
    // renamed together.
    void pickListMissingGivesBuiltInsAndIsCreatedAtClose_data();
    void pickListMissingGivesBuiltInsAndIsCreatedAtClose();
    void pickListFileReplacesBuiltIns();
    void addListEntry_data();
    void addListEntry();
    void deleteListEntry();
    void addThroughTheWindow();
    void saveAndDeleteTheCurrentRow_data();
    void saveAndDeleteTheCurrentRow();
    void saveAndDeleteWithoutARowDoNothing();
    void windowShowsTheCurrentRow();
    void amounts_data();
    void amounts();
    void deleteRowOfThreeSelected();
    void deleteRowOfTheOnlyExpense();
    void importReplacesTheRows();
    void htmlEscapesEveryCell();
    void memoAndDoubleClick();
    void printedListEndsWithTheSummary();
    void calculator_data();
    void calculator();
    void calculatorCopiesIntoTheGeneratorMemo();
    void closeWritesTheTable();

private:
    void start(const QList<QStringList>& rows);
    std::unique_ptr<TBudget_Main1> window() const;
    static void trigger(TBudget_Main1& w, const char* action);

    // The page shows and changes this very object, so it has to outlive the page.
    std::unique_ptr<GridTable> m_table;
};

void TestExpenses::init()
{
    setUp();
}

void TestExpenses::cleanup()
{
    tearDown();
    // Released after tearDown(), since the page built in start() refers to the table.
    m_table.reset();
}

// The table as the main window prepares it at start, and the page.
void TestExpenses::start(const QList<QStringList>& rows)
{
    // Eight columns, matching the eight entries of kHeaders and of each row made by expense().
    m_table = std::make_unique<GridTable>(8);
    m_table->setHeaders(kHeaders);
    // With no rows given, the table keeps the row count its constructor sets. A test that needs a
    // table without any data row sets the count to 1 itself.
    if (!rows.isEmpty()) {
        // Row 0 holds the headings, so data starts at row 1: three expenses give a row count of 4,
        // and rows[0] lands in row 1.
        m_table->setRowCount(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r)
            m_table->setRow(r + 1, rows[r]);
    }
    m_table->setColumnWidths({100, 100, 100, 100, 70, 100, 70, 330});
    m_page = std::make_unique<ExpensesPage>(*m_table, *m_host);
    m_page->resize(1000, 600);
    m_page->show();
    // Mouse tests need real cell positions, so wait until the page is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

// Shows the window without a modal loop, so the test goes on and can work its controls. The caller
// owns it; as a local of the test it is destroyed before cleanup() takes down the page and the
// table.
std::unique_ptr<TBudget_Main1> TestExpenses::window() const
{
    auto w = m_page->createExpenseWindow();
    w->show();
    return w;
}

// Fires a menu command by its object name without opening the menu. The name is checked first, so
// a wrong one is reported in the test log instead of calling through a null pointer.
void TestExpenses::trigger(TBudget_Main1& w, const char* action)
{
    auto* a = w.menuBar()->findChild<QAction*>(QLatin1String(action));
    QVERIFY2(a, action);
    a->trigger();
}

void TestExpenses::pickListMissingGivesBuiltInsAndIsCreatedAtClose_data()
{
    // Column names and types must match the QFETCH lines of the test, or the fetch fails at run
    // time.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("entries");
    // Taken from the program's own function, so this row follows changes to the built-in payees;
    // the payment methods below are spelled out and must be changed by hand.
    QStringList payees = BuiltInPayees();
    QTest::newRow("payees") << "ComboBox_Payee"
                            << "Payee.csv" << payees;
    // Categories have no built-in entries, so an empty file is expected at close.
    QTest::newRow("categories") << "ComboBox_Category"
                                << "Category.csv" << QStringList();
    QTest::newRow("payment methods")
        << "ComboBox_PaidBy"
        << "PaidBy.csv" << QStringList{"Cash", "Debit", "Mastercard", "Visa"};
}

void TestExpenses::pickListMissingGivesBuiltInsAndIsCreatedAtClose()
{
    QFETCH(QString, box);
    QFETCH(QString, file);
    QFETCH(QStringList, entries);
    start({});
    auto w = window();
    auto* combo = child<QComboBox>(w.get(), box.toLatin1().constData());
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    QCOMPARE(shown, entries);
    // Opening the window must not create the file; the close() below does.
    QVERIFY(!QFileInfo::exists(m_env->dataPath(file)));
    w->close();
    // The fallback is a text no list contains. With an empty list as fallback, a missing
    // Category.csv would look the same as the expected empty one.
    QCOMPARE(ReadLineList(m_env->dataPath(file)).value_or(QStringList{"(missing)"}), entries);
}

void TestExpenses::pickListFileReplacesBuiltIns()
{
    // Stored as it was, except the payment methods, which stay in order.
    m_env->writeDataFile(QStringLiteral("Payee.csv"), "Zoo\r\nRent \r\nRent \r\n");
    // Both files are in place before the window is made. "visa" is stored first but must come out
    // last, while the payee file keeps its order, its trailing blanks and its duplicate.
    m_env->writeDataFile(QStringLiteral("PaidBy.csv"), "visa\r\nAmex\r\nCheque\r\n");
    start({});
    auto w = window();
    QCOMPARE(w->payees().entries(), (QStringList{"Zoo", "Rent ", "Rent "}));
    QCOMPARE(w->paidBy().entries(), (QStringList{"Amex", "Cheque", "visa"}));
}

void TestExpenses::addListEntry_data()
{
    // The list name is also the end of the button name and the start of the file name: "PaidBy"
    // gives Button_AddPaidBy and PaidBy.csv.
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("entries"); // afterwards
    QTest::addColumn<QString>("message");
    // The blanks around the answer are dropped, and the entry goes between "Cash" and "Debit"
    // rather than to the end.
    QTest::newRow("payment method in order")
        << "PaidBy"
        << "  Cheque " << QStringList{"Cash", "Cheque", "Debit", "Mastercard", "Visa"} << QString();
    // "VISA" counts as the existing "Visa", so the list stays at four entries and the message
    // appears.
    QTest::newRow("another letter case refused")
        << "PaidBy"
        << "VISA" << QStringList{"Cash", "Debit", "Mastercard", "Visa"}
        << "This item already exists in the list.";
    QTest::newRow("blank ignored") << "Category"
                                   << "   " << QStringList() << QString();
    QTest::newRow("category at the end") << "Category"
                                         << "Utilities" << QStringList{"Utilities"} << QString();
}

void TestExpenses::addListEntry()
{
    QFETCH(QString, list);
    QFETCH(QString, answer);
    QFETCH(QStringList, entries);
    QFETCH(QString, message);
    start({});
    auto w = window();
    // The answer has to be queued before the click, because the scripted dialog replies while the
    // click is being handled.
    m_dialogs->textAnswers.enqueue(answer);
    child<QToolButton>(w.get(), ("Button_Add" + list).toLatin1().constData())->click();
    // Any name other than "PaidBy" falls through to the categories, so a data row for another list
    // needs its own branch here.
    PickList& pick = list == QLatin1String("PaidBy") ? w->paidBy() : w->categories();
    QCOMPARE(pick.entries(), entries);
    // The question is expected in every row; a refusal adds its message as a second entry, as with
    // "VISA".
    QStringList shown{QStringLiteral("What item would you like to add to the list?")};
    if (!message.isEmpty())
        shown << message;
    QCOMPARE(m_dialogs->shown, shown);
    const QString file = m_env->dataPath(list + QStringLiteral(".csv"));
    // Two cases leave no file behind: a refusal, which has a message, and a blank answer, which
    // has none but trims to nothing.
    if (message.isEmpty() && !answer.trimmed().isEmpty()) {
        // Written at once, the new entry selected.
        QCOMPARE(ReadLineList(file).value_or(QStringList()), entries);
        QCOMPARE(pick.box->currentText(), answer.trimmed());
    } else {
        QVERIFY(!QFileInfo::exists(file));
    }
}

// Deletes from the payment methods Cash, Debit, Mastercard, Visa and follows where the selection
// goes after each step.
void TestExpenses::deleteListEntry()
{
    start({});
    auto w = window();
    QComboBox* box = w->paidBy().box;
    child<QToolButton>(w.get(), "Button_DeletePaidBy")->click(); // nothing selected
    QCOMPARE(w->paidBy().entries().size(), 4);
    // Index 1 is "Debit". Once it is gone, "Mastercard" moves up to index 1 and is selected.
    box->setCurrentIndex(1);
    child<QToolButton>(w.get(), "Button_DeletePaidBy")->click();
    QCOMPARE(w->paidBy().entries(), (QStringList{"Cash", "Mastercard", "Visa"}));
    QCOMPARE(box->currentText(), QStringLiteral("Mastercard"));
    // Index 2 is now "Visa", the last entry. Nothing can move up into its place, so the selection
    // steps back to the new last one.
    box->setCurrentIndex(2);
    child<QToolButton>(w.get(), "Button_DeletePaidBy")->click();
    QCOMPARE(box->currentText(), QStringLiteral("Mastercard")); // the last one went
    // The file is read while the window is still open, so it was written by the deletion and not
    // by the close.
    QCOMPARE(ReadLineList(m_env->dataPath(QStringLiteral("PaidBy.csv"))).value_or(QStringList()),
             (QStringList{"Cash", "Mastercard"}));
    // Deleting a list entry asks no question, unlike deleting rows on the page.
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestExpenses::addThroughTheWindow()
{
    start({expense("Rent")});
    auto w = window();
    // The window opens filled from the current row. Without clearing, the category "Home" and the
    // method "Cash" of the Rent row would end up in the new expense.
    trigger(*w, "Clear1");
    child<QComboBox>(w.get(), "ComboBox_Payee")->setEditText(QStringLiteral("Dentist"));
    child<QDateEdit>(w.get(), "DateTimePicker_Due")->setDate(QDate(2024, 3, 5));
    child<QDoubleSpinBox>(w.get(), "MoneyEdit_Amount")->setValue(12.5);
    child<QPlainTextEdit>(w.get(), "Memo_Notes")->setPlainText(QStringLiteral("a\nb"));
    trigger(*w, "Add1");
    QVERIFY(!w->isVisible());
    QCOMPARE(m_dialogs->shown,
             QStringList{QStringLiteral("Confirmation, You have added a payee to the list")});
    // The headings, the Rent row and the new one.
    QCOMPARE(m_table->rowCount(), 3);
    // Sorted in; the paid date was never picked, so it stays empty.
    QCOMPARE(m_table->row(1),
             (QStringList{"Dentist", "", "Mar, 05, 2024", "", "", "", "12.50", "a\r\nb"}));
    QCOMPARE(m_table->cell(2, 0), QStringLiteral("Rent"));
    // Written at the next save, not now.
    QVERIFY(!QFileInfo::exists(m_env->dataPath(QStringLiteral("Expences_Good.csv"))));
}

void TestExpenses::saveAndDeleteTheCurrentRow_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("save") << true;
    QTest::newRow("delete") << false;
}

// Both commands share the setup and work on the middle row, so a slip by one row in either
// direction would show in a neighbour.
void TestExpenses::saveAndDeleteTheCurrentRow()
{
    QFETCH(bool, save);
    start({expense("Alpha"), expense("Beta"), expense("Gamma")});
    // Row 2 is "Beta", because row 0 holds the headings.
    m_table->setCurrentRow(2);
    auto w = window();
    child<QComboBox>(w.get(), "ComboBox_Payee")->setEditText(QStringLiteral("Zulu"));
    trigger(*w, save ? "Save1" : "Delete1");
    QVERIFY(!w->isVisible());
    if (save) {
        QCOMPARE(m_dialogs->shown,
                 QStringList{
                     QStringLiteral("Confirmation, You have made changes to the selected item")});
        // The changed row stays in its place: "Zulu" is still at row 2, ahead of "Gamma", whereas
        // a newly added expense is sorted in.
        QCOMPARE(m_table->cell(2, 0), QStringLiteral("Zulu"));
        QCOMPARE(m_table->rowCount(), 4);
    } else {
        QCOMPARE(m_dialogs->shown,
                 QStringList{QStringLiteral("Confirmation, You have deleted your selected item")});
        // The headings and two expenses. "Gamma" has moved up to row 2, and the "Zulu" typed into
        // the window is dropped with the deleted row.
        QCOMPARE(m_table->rowCount(), 3);
        QCOMPARE(m_table->cell(1, 0), QStringLiteral("Alpha"));
        QCOMPARE(m_table->cell(2, 0), QStringLiteral("Gamma"));
    }
    QCOMPARE(m_table->row(0), kHeaders);
}

void TestExpenses::saveAndDeleteWithoutARowDoNothing()
{
    start({});
    // Leaves the headings alone, so a command that fell back on row 0 would damage them; the
    // checks below compare that row.
    m_table->setRowCount(1); // no data row at all
    auto w = window();
    child<QComboBox>(w.get(), "ComboBox_Payee")->setEditText(QStringLiteral("Zulu"));
    trigger(*w, "Save1");
    trigger(*w, "Delete1");
    QCOMPARE(m_table->rowCount(), 1);
    QCOMPARE(m_table->row(0), kHeaders);
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestExpenses::windowShowsTheCurrentRow()
{
    // Each column has its own distinct text, so a field filled from the wrong column is noticed.
    start({{"Hydro", "Utilities", "Jan, 02, 2024", "Jan, 09, 2024", "42-7", "Visa", "1234.56",
            "line\r\ntwo"}});
    auto w = window();
    QCOMPARE(child<QComboBox>(w.get(), "ComboBox_Payee")->currentText(), QStringLiteral("Hydro"));
    QCOMPARE(child<QComboBox>(w.get(), "ComboBox_Category")->currentText(),
             QStringLiteral("Utilities"));
    QCOMPARE(child<QLineEdit>(w.get(), "Edit_DueDate")->text(), QStringLiteral("Jan, 02, 2024"));
    QCOMPARE(child<QLineEdit>(w.get(), "Edit_PaidDate")->text(), QStringLiteral("Jan, 09, 2024"));
    QCOMPARE(child<QLineEdit>(w.get(), "Edit_Account")->text(), QStringLiteral("42-7"));
    QCOMPARE(child<QComboBox>(w.get(), "ComboBox_PaidBy")->currentText(), QStringLiteral("Visa"));
    QCOMPARE(child<QDoubleSpinBox>(w.get(), "MoneyEdit_Amount")->value(), 1234.56);
    // The whole row must come back unchanged, including the notes, whose carriage return and line
    // feed have to survive the trip through the text field.
    QCOMPARE(w->fieldTexts(), m_table->row(1));
}

// Each text is tried in three places: the parser, the money field of the window and the summary. A
// text that is no amount shows as "0.00" and adds 0.
void TestExpenses::amounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isAmount");
    QTest::addColumn<QString>("stored"); // as the money field writes it back
    QTest::addColumn<double>("value");
    QTest::newRow("one decimal") << "12.5" << true << "12.50" << 12.5;
    // The comma is accepted here as a thousands mark, yet "1,5" further down is no amount and is
    // not read as 1.5.
    QTest::newRow("thousands") << "1,234.56" << true << "1234.56" << 1234.56;
    QTest::newRow("dollar sign") << "$7" << true << "7.00" << 7.0;
    QTest::newRow("negative") << "-3.10" << true << "-3.10" << -3.1;
    QTest::newRow("letters") << "abc" << false << "0.00" << 0.0;
    QTest::newRow("decimal comma") << "1,5" << false << "0.00" << 0.0;
    QTest::newRow("empty") << "" << false << "0.00" << 0.0;
}

void TestExpenses::amounts()
{
    QFETCH(QString, text);
    QFETCH(bool, isAmount);
    QFETCH(QString, stored);
    QFETCH(double, value);
    QCOMPARE(ParseAmount(text).has_value(), isAmount);
    // Whatever the desktop's language, the table gets a decimal point.
    const QLocale before;
    // German writes a decimal comma, so a field that followed the default locale would give
    // "12,50" instead of "12.50".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QStringList paidNow = expense("Hydro", text);
    // Column 3 is the date paid. Today's date puts this expense into the newest month of the
    // summary.
    paidNow[3] = FinanceDateText(QDate::currentDate());
    start({paidNow, expense("Rent", QStringLiteral("100"))});
    m_table->setCurrentRow(1);
    auto w = window();
    QCOMPARE(w->fieldTexts().value(6), stored);
    // The default locale is shared by the whole process, so it is put back before the later tests
    // run.
    QLocale::setDefault(before);

    // The summary counts what is an amount and says how many are not.
    const ExpenseSummary& summary = m_page->summaryView()->summary();
    // The other row's "100" is an amount in every case, so the count depends on the tested text
    // alone.
    QCOMPARE(summary.notCounted, isAmount ? 0 : 1);
    QCOMPARE(m_page->summaryView()->notCountedText(),
             QStringLiteral("not counted: %1").arg(isAmount ? 0 : 1));
    QCOMPARE(summary.categories.size(), 1);
    QCOMPARE(summary.categories[0].first, QStringLiteral("Home"));
    // Both rows are in "Home": "$7" gives 107, "-3.10" gives 96.9, and "abc" leaves 100.
    QCOMPARE(summary.categories[0].second, 100 + value);
    QCOMPARE(summary.monthTotals.size(), 12);
    // The last of the twelve entries is the current month, the one set by today's date above.
    QCOMPARE(summary.monthTotals.last(), value); // the other one has no date
    // A change to the table reaches the summary.
    m_table->setCell(2, 6, QStringLiteral("x"));
    // The second row's amount is now "x", which raises the count by one: from 0 to 1 after "12.5",
    // from 1 to 2 after "abc". The check is retried for a while because the summary may follow the
    // table a little later.
    QTRY_COMPARE(m_page->summaryView()->summary().notCounted, isAmount ? 1 : 2);
}

void TestExpenses::deleteRowOfThreeSelected()
{
    // The old content shows that the file is replaced, since "old" would not load as the rows
    // expected at the end.
    m_env->writeDataFile(QStringLiteral("Expences_Good.csv"), "old");
    start({expense("E"), expense("B"), expense("C"), expense("D"), expense("A")});
    m_table->setCurrentRow(2);
    // Rows 2 to 4 are "B", "C" and "D"; the unsorted "E" and "A" lie on either side and remain.
    m_table->setSelection(2, 4);
    // One answer for each of the two triggers below: the first is refused and leaves all six rows,
    // the second deletes.
    m_dialogs->yesNoAnswers << false << true;
    m_page->contextMenu()->findChild<QAction*>(QStringLiteral("DeleteRow1"))->trigger();
    QCOMPARE(m_table->rowCount(), 6);
    m_page->contextMenu()->findChild<QAction*>(QStringLiteral("DeleteRow1"))->trigger();
    QCOMPARE(m_dialogs->shown, (QStringList{QStringLiteral("Delete selected expense(s)?"),
                                            QStringLiteral("Delete selected expense(s)?")}));
    // Reading the file back into a separate table checks what was written, not what the page
    // shows. The two remaining rows are saved in order, "A" before "E", although they stood the
    // other way round.
    GridTable saved(8);
    QCOMPARE(LoadTable(saved, m_env->dataPath(QStringLiteral("Expences_Good.csv"))),
             LoadResult::Loaded);
    QCOMPARE(cellsOf(saved), (QList<QStringList>{kHeaders, expense("A"), expense("E")}));
}

void TestExpenses::deleteRowOfTheOnlyExpense()
{
    m_env->writeDataFile(QStringLiteral("Expences_Good.csv"), "old");
    start({expense("A")});
    m_dialogs->yesNoAnswers << true;
    m_page->deleteRows();
    // No expense is left, and in this case the deletion does not write the file, unlike the
    // deletion above that left two rows.
    QVERIFY(!m_table->hasDataRow());
    // The close writes the empty table; until then the file stays.
    QCOMPARE(m_env->readDataFile(QStringLiteral("Expences_Good.csv")), QByteArray("old"));
}

void TestExpenses::importReplacesTheRows()
{
    start({expense("Old")});
    const QString path = m_env->drive() + QStringLiteral("/in.csv");
    // The first line of the file is taken as headings and not kept: the table still has its own
    // afterwards. The rows are given as Zed, Ada to show that the import sorts them.
    writeFile(path, "P,C,D,E,F,G,H,I\r\nZed,x,,,,,5.00,\r\nAda,y,,,,,6.00,\r\n");
    auto w = window();
    m_dialogs->fileAnswers.enqueue(path);
    trigger(*w, "Import1");
    QCOMPARE(cellsOf(*m_table), (QList<QStringList>{kHeaders,
                                                    {"Ada", "y", "", "", "", "", "6.00", ""},
                                                    {"Zed", "x", "", "", "", "", "5.00", ""}}));
    // A file wider than the table is refused and changes nothing.
    writeFile(path, "a,b,c,d,e,f,g,h,i\r\n1,2,3,4,5,6,7,8,9\r\n");
    m_dialogs->fileAnswers.enqueue(path);
    trigger(*w, "Import1");
    // Still the headings, Ada and Zed from the first import, with one error reported.
    QCOMPARE(m_table->rowCount(), 3);
    QCOMPARE(m_dialogs->errors.size(), 1);
    // Importing changes the table in memory; neither attempt writes the table's own file.
    QVERIFY(!QFileInfo::exists(m_env->dataPath(QStringLiteral("Expences_Good.csv"))));
}

void TestExpenses::htmlEscapesEveryCell()
{
    // A payee made of markup characters: left unescaped, it would turn the rest of the page bold.
    start({expense("<b>&"), expense("Plain")});
    auto w = window();
    trigger(*w, "SaveasHTMLFile1");
    const QString path = ProgramPath(QStringLiteral("Expence_HTML.html"));
    const QByteArray html = readFile(path);
    QVERIFY(html.contains("&lt;b&gt;&amp;"));
    QVERIFY(!html.contains("<b>&"));
    QVERIFY(html.contains("Ammount:"));
    // The scripted shell records the address instead of starting a browser, so the test can check
    // that the written file is the one opened.
    QCOMPARE(m_shell->openedUrls, QList<QUrl>{QUrl::fromLocalFile(path)});
    QVERIFY(!QFileInfo::exists(m_env->dataPath(QStringLiteral("Expences_Good.csv"))));
}

void TestExpenses::memoAndDoubleClick()
{
    start({{"Hydro", "Utilities", "Jan, 02, 2024", "", "42", "Visa", "3.00", "n"}});
    auto* grid = child<StringGrid>(m_page.get(), "Budget_Stringgrid");
    // The view's row numbers need not match the table's, so table row 1 is translated before its
    // cell is looked up.
    const QModelIndex index = grid->model()->index(grid->gridModel()->modelRow(1), 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    // One line per cell, in column order; the empty date paid leaves a blank line, so the position
    // still tells the column.
    QCOMPARE(m_page->memo()->toPlainText(),
             QStringLiteral("Hydro\nUtilities\nJan, 02, 2024\n\n42\nVisa\n3.00\nn"));
    // The window opens modally over the page; "CLOSE" ends it.
    bool opened = false;
    // Set up before the double click, because the modal window keeps that call from returning. The
    // function then runs inside the window's own event loop and closes it; without it the test
    // would hang there.
    QTimer::singleShot(0, this, [&opened] {
        auto* w = qobject_cast<TBudget_Main1*>(QApplication::activeModalWidget());
        opened = w && w->windowTitle() == QLatin1String("Expenses Add");
        if (w)
            child<QPushButton>(w, "Button_Close")->click();
    });
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    QVERIFY(opened);
    // The pick list file is created when the window closes, so its presence shows that the button
    // took the normal closing path.
    QVERIFY(QFileInfo::exists(m_env->dataPath(QStringLiteral("Payee.csv"))));
}

void TestExpenses::printedListEndsWithTheSummary()
{
    // "oops" is no amount, which gives the summary its "not counted: 1".
    start({expense("Rent", "700"), expense("Hydro", "oops")});
    const QString pdf = m_env->drive() + QStringLiteral("/list.pdf");
    // Sends the print job to a PDF file, so the test needs no printer.
    m_dialogs->printFile = pdf;
    auto w = window();
    trigger(*w, "PrintToDoList1");
    QCOMPARE(m_dialogs->printDialogs, 1);
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The PDF is read with an outside tool. If it is absent the test fails with a hint instead of
    // being skipped.
    QVERIFY2(!tool.isEmpty(), "pdftotext is missing: install poppler-utils (scripts/setup)");
    QProcess process;
    // The final dash makes the tool write the text to its standard output, where it is read below.
    process.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(30000));
    // The tool ends each page with a form feed, so splitting there gives the pages; the empty
    // piece after the last one is skipped.
    const QStringList pages = QString::fromUtf8(process.readAllStandardOutput())
                                  .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // The summary has to start on a page of its own, even after a list as short as this one.
    QVERIFY(pages.size() >= 2);
    QVERIFY(pages.first().contains(QStringLiteral("Rent")));
    QVERIFY(pages.last().contains(QStringLiteral("Totals per category")));
    QVERIFY(pages.last().contains(QStringLiteral("not counted: 1")));
}

void TestExpenses::calculator_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");
    QTest::newRow("sum") << "12.5+7.25="
                         << "19.75";
    // Keys are worked off from left to right without precedence: 2+3 is 5, and 5*4 is 20, not 14.
    QTest::newRow("chain") << "2+3*4="
                           << "20";
    // The second point is ignored rather than ending the number or giving an error.
    QTest::newRow("one point only") << "1..5"
                                    << "1.5";
    QTest::newRow("divide by zero") << "5/0="
                                    << "Error";
    QTest::newRow("clear") << "9*9C"
                           << "0";
}

void TestExpenses::calculator()
{
    QFETCH(QString, keys);
    QFETCH(QString, display);
    start({});
    ExpenseCalculator* calc = m_page->calculator();
    QVERIFY(calc);
    // Each character stands for one key, so the data rows can hold a whole calculation as a single
    // text.
    for (const QChar key : keys)
        calc->press(QString(key));
    QCOMPARE(calc->displayText(), display);
}

void TestExpenses::calculatorCopiesIntoTheGeneratorMemo()
{
    // Takes down the page and folder made by init() before a second environment is set up. QtTest
    // calls cleanup() once more after the test, so it has to stand being run twice.
    cleanup();
    TestEnvironment env;
    env.createDataRoot();
    ScriptedDialogs box;
    // Declared after the environment and the dialogs, so it is destroyed first and has both for
    // its whole life.
    TForm1 window;
    QVERIFY(window.started());
    window.show();
    window.selectNavigationPanel(PageExpenses);
    auto* calc = window.findChild<ExpenseCalculator*>();
    auto* memo = window.findChild<QPlainTextEdit*>(QStringLiteral("Memo_Passwords"));
    QVERIFY(calc && memo);
    memo->setPlainText(QStringLiteral("Xy12"));
    for (const QChar key : QStringLiteral("4.5*2="))
        calc->press(QString(key));
    calc->findChild<QPushButton*>(QStringLiteral("Button_Copy"))->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("9"));
    // The copied result goes on a new line below the text already there and does not replace it.
    // 4.5*2 is shown as "9", without decimals.
    QCOMPARE(memo->toPlainText(), QStringLiteral("Xy12\nCopied: 9"));
    // Leaving the panel empties the memo.
    window.selectNavigationPanel(PageBillTracker);
    QVERIFY(memo->toPlainText().isEmpty());
    QVERIFY(window.close());
}

void TestExpenses::closeWritesTheTable()
{
    cleanup();
    TestEnvironment env;
    env.createDataRoot();
    // The headings are deliberately not the page's own, and the one row sorts behind the "Bank"
    // added below.
    env.writeDataFile(QStringLiteral("Expences_Good.csv"),
                      "a,b,c,d,e,f,g,h\r\nRent,,,,,,5.00,\r\n");
    ScriptedDialogs box;
    {
        // The inner block destroys the main window before the file is read back. The expense
        // window is declared later, so it goes first.
        TForm1 window;
        QVERIFY(window.started());
        window.ShowPage(PageExpenses);
        auto* page = window.findChild<ExpensesPage*>();
        QVERIFY(page);
        auto w = page->createExpenseWindow();
        w->show();
        // Empties the fields, which would otherwise start from the loaded Rent row.
        trigger(*w, "Clear1");
        w->payees().box->setEditText(QStringLiteral("Bank"));
        trigger(*w, "Add1");
        QVERIFY(window.close());
    }
    GridTable saved(8);
    QCOMPARE(LoadTable(saved, env.dataPath(QStringLiteral("Expences_Good.csv"))),
             LoadResult::Loaded);
    // The headings "a" to "h" of the old file have been replaced by the page's own.
    QCOMPARE(saved.row(0), kHeaders);
    // The added expense was sorted in before the save, so it stands ahead of the loaded one.
    QCOMPARE(saved.cell(1, 0), QStringLiteral("Bank"));
    QCOMPARE(saved.cell(2, 0), QStringLiteral("Rent"));
}

// Supplies main() with the application object the widgets need. The include below is required
// because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestExpenses)
#include "tst_expenses.moc"
