// The "Contact List" page, driven through its controls by their names, with the dialogs and
// the desktop scripted; and the real main window for what the close writes.
#include "app/TForm1.h"
#include "pim/contactlist/ContactListPage.h"
#include "services/PageIndex.h"
#include "services/PictureStrip.h"
#include "services/ScanPanel.h"
#include "services/ToolPanelTab.h"
#include "services/VCard.h"
#include "store/GridTable.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"
#include "tests/support/GridInput.h"
#include "tests/support/PageFixture.h"
#include "tests/support/TableCells.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>
#include <memory>

using namespace duv;
using namespace duv::test;

namespace {

// The index in this list is the column number used throughout the tests: 0 is the first name, 3 to
// 7 the address parts, 12 the email, 14 the notes and 15 the web site.
const QStringList kHeaders = {"First Name", "Last Name", "Company", "Address",  "City",   "State",
                              "Zip",        "Country",   "Work",    "Work Fax", "Mobile", "Home",
                              "Email",      "Position",  "Notes",   "Web"};
// Object names of the edit controls, parallel to kHeaders: entry n edits column n. A column that
// moves in one list has to move in the other, or setField() types into the wrong control.
const char* const kFieldNames[] = {
    "Edit_FirstName", "Edit_LastName", "Edit_Company", "Edit_Address", "Edit_City",   "Edit_State",
    "Edit_Zip",       "Edit_Country",  "Edit_Work",    "Edit_WorkFax", "Edit_Mobile", "Edit_Home",
    "Edit_Email",     "Edit_Position", "Memo_Notes",   "Edit_Web"};

// Gives a full-width record with at most three cells filled. A test that needs more columns writes
// into the returned list by index, as the address book test does with cells 2, 3, 9, 13 and 15.
QStringList person(const QString& first, const QString& last = {}, const QString& email = {})
{
    QStringList cells(16);
    cells[0] = first;
    cells[1] = last;
    cells[12] = email;
    return cells;
}

// Builds the bytes of a contact file with its header row. The width can differ from the list's
// own: 10 columns cut both headers and records, while 20 columns add the headers "Extra 16" to
// "Extra 19".
QByteArray fileOf(const QList<QStringList>& rows, int columns = 16)
{
    GridTable table(columns);
    QStringList headers = kHeaders;
    while (headers.size() < columns)
        headers << QStringLiteral("Extra %1").arg(headers.size());
    table.setHeaders(headers.mid(0, columns));
    // One row more than there are contacts, since row 0 holds the headers and contact r goes to
    // row r + 1.
    table.setRowCount(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r)
        table.setRow(r + 1, rows.at(r).mid(0, columns));
    return EncodeTable(table);
}

QStringList column(const QList<QStringList>& rows, int c)
{
    QStringList texts;
    // value() gives an empty string for a row that is too short, so a missing cell shows up as a
    // failed comparison and not as an access out of range.
    for (const QStringList& row : rows)
        texts << row.value(c);
    return texts;
}

} // namespace

// Each test follows the same order: write the contact file if it needs one, call start() to load
// it and show the page, then work the controls and compare the file, the table and the scripted
// dialogs. A file written after start() would not be in the table. QObject has to stay the first
// base class, as moc requires.
class TestContactList : public QObject, private PageFixture<ContactListPage>
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void addRefusesABlankFirstName_data();
    void addRefusesABlankFirstName();
    void addIntoAnEmptyTable();
    void addKeepsTheFileInOrderOfEntry();
    void addFillsALeadingBlankRow();
    void saveWithoutCurrentRow();
    void saveWritesTheRowUnderTheCursor();
    void deleteAsksNothing_data();
    void deleteAsksNothing();
    void importFileOfOtherWidth_data();
    void importFileOfOtherWidth();
    void mapAddress_data();
    void mapAddress();
    void letterBarJumps();
    void linksOpen_data();
    void linksOpen();
    void cardsAndInfoPanel();
    void printCard();
    void editPanelShowsOnDoubleClickAndHides();
    void contactHandedToTheAddressBook_data();
    void contactHandedToTheAddressBook();
    void notWrittenAtClose();

private:
    void start();
    void clickRow(int row, bool twice = false) const;
    void setField(int column, const QString& text) const;
    void trigger(const char* action) const;
    // The tests pass this same file name to writeDataFile() and readDataFile(), so a change here
    // has to be made there too.
    QString tableFile() const { return m_env->dataPath(QStringLiteral("Contacts_Main_2022.csv")); }
    QList<QStringList> savedRows() const;

    // The page is built on a reference to this table, so the table has to outlive it. Left to the
    // destructors, this member would go before the base class that holds the page, hence the
    // explicit order in cleanup().
    std::unique_ptr<GridTable> m_table;
};

// Qt Test calls this before every data row as well as before every plain test, so no row sees the
// files or dialogs of the row before.
void TestContactList::init()
{
    setUp();
}

void TestContactList::cleanup()
{
    // The fixture is taken down while the table still exists, because the page made in start()
    // refers to it.
    tearDown();
    m_table.reset();
}

// As the main window prepares the table at start-up, then the page, shown.
void TestContactList::start()
{
    m_table = std::make_unique<GridTable>(16);
    // The result is ignored on purpose of the tests that begin without a contact file: they go on
    // with the empty table.
    LoadTable(*m_table, tableFile());
    // Width and headers are set after the load, so the list has its sixteen columns and its own
    // titles whatever the file contained.
    m_table->setColumnCount(16);
    m_table->setHeaders(kHeaders);
    m_table->setColumnWidths(QList<int>(16, 100));
    m_page = std::make_unique<ContactListPage>(*m_table, *m_host);
    showPage({1100, 800});
}

// The row is the one in the grid as shown, with the headers in row 0 and the contacts sorted. Row
// 2 is therefore the second contact in sorted order, which need not be the second in the file.
void TestContactList::clickRow(int row, bool twice) const
{
    auto* grid = child<StringGrid>("StringGrid1");
    clickGridRow(grid, row);
    // A double click is a click followed by the second press.
    if (twice)
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, gridCellCentre(*grid, row));
}

void TestContactList::setField(int column, const QString& text) const
{
    // Looked up as a plain QWidget because the notes are edited in a multi-line memo and not in a
    // line edit. The column has to be between 0 and 15, as the array is not checked.
    setFieldText(child<QWidget>(kFieldNames[column]), text);
}

// Runs an entry of the page's context menu by its object name, without opening the menu.
void TestContactList::trigger(const char* action) const
{
    auto* a = m_page->contextMenu()->findChild<QAction*>(QLatin1String(action));
    // A failed check returns from this helper only, which keeps the null pointer from being used;
    // the calling test still runs on to its next statement.
    QVERIFY(a);
    a->trigger();
}

// Reads the contacts back from disk, without the header row. Compare this with the cells of
// m_table, which can stand in a different order from the file.
QList<QStringList> TestContactList::savedRows() const
{
    return loadedRows(tableFile(), 16).mid(1);
}

void TestContactList::addRefusesABlankFirstName_data()
{
    QTest::addColumn<QString>("first");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
}

void TestContactList::addRefusesABlankFirstName()
{
    QFETCH(QString, first);
    const QByteArray file = fileOf({person("Ann", "Lee")});
    m_env->writeDataFile(QStringLiteral("Contacts_Main_2022.csv"), file);
    start();
    activate("Button_Clear");
    setField(0, first);
    // The other fields are filled so that the missing first name is the one reason left for the
    // refusal.
    setField(1, QStringLiteral("Smith"));
    setField(2, QStringLiteral("Acme"));
    activate("Button_Add");
    QCOMPARE(m_dialogs->shown, QStringList{QStringLiteral("Please enter a first name.")});
    // Two rows are the headers and Ann, so nothing was appended in memory; the next check compares
    // the file byte for byte.
    QCOMPARE(m_table->rowCount(), 2);
    QCOMPARE(m_env->readDataFile(QStringLiteral("Contacts_Main_2022.csv")), file);
}

void TestContactList::addIntoAnEmptyTable()
{
    // No file was written before this, so the table starts without contacts.
    start();
    setField(0, QStringLiteral("Mia"));
    setField(12, QStringLiteral("mia@example.org"));
    setField(14, QStringLiteral("line one\nline two"));
    activate("Button_Add");
    QCOMPARE(m_dialogs->shown, QStringList{QStringLiteral("Contact added safely.")});
    // One contact, no blank record before it.
    const QList<QStringList> rows = savedRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value(0), QStringLiteral("Mia"));
    QCOMPARE(rows.first().value(12), QStringLiteral("mia@example.org"));
    // The memo's "\n" is stored as "\r\n" in the cell, so the text read from the file differs from
    // what was typed.
    QCOMPARE(rows.first().value(14), QStringLiteral("line one\r\nline two"));
    QCOMPARE(child<QLabel>("Label_SelectedContact")->text(),
             QStringLiteral("Selected Contact: 1 / 1"));
    // The card has a line for the last name although that field is empty.
    QVERIFY(child<QPlainTextEdit>("Memo_Card")
                ->toPlainText()
                .startsWith(QStringLiteral("Full Name: Mia\nLast Name: ")));
}

void TestContactList::addKeepsTheFileInOrderOfEntry()
{
    m_env->writeDataFile(QStringLiteral("Contacts_Main_2022.csv"), fileOf({person("Zed")}));
    start();
    setField(0, QStringLiteral("Adam"));
    activate("Button_Add");
    // Add appends to the file, giving Zed, Adam, while the table on screen is sorted to Adam, Zed.
    // The two orders are checked separately because they are meant to differ.
    QCOMPARE(column(savedRows(), 0), (QStringList{"Zed", "Adam"}));
    QCOMPARE(column(cellsOf(*m_table).mid(1), 0), (QStringList{"Adam", "Zed"}));
    // The new contact stays the one under the cursor.
    QCOMPARE(m_table->cell(m_table->currentRow(), 0), QStringLiteral("Adam"));
}

void TestContactList::addFillsALeadingBlankRow()
{
    // A blank record sorts first; Add fills it, and the contact added is the one shown.
    m_env->writeDataFile(QStringLiteral("Contacts_Main_2022.csv"),
                         fileOf({person(""), person("Bob")}));
    start();
    setField(0, QStringLiteral("Zoe"));
    activate("Button_Add");
    // Still two records, not three: Zoe took the place of the blank one at the top. The sort that
    // follows puts Bob first, which is why the label below says 2 / 2 and the cursor has to have
    // moved along with Zoe.
    QCOMPARE(column(savedRows(), 0), (QStringList{"Zoe", "Bob"}));
    QCOMPARE(m_table->cell(m_table->currentRow(), 0), QStringLiteral("Zoe"));
    QCOMPARE(child<QLabel>("Label_SelectedContact")->text(),
             QStringLiteral("Selected Contact: 2 / 2"));
}

void TestContactList::saveWithoutCurrentRow()
{
    const QByteArray file = fileOf({person("Ann"), person("Bob")});
    m_env->writeDataFile(QStringLiteral("Contacts_Main_2022.csv"), file);
    start();
    // Clear leaves no contact selected, so Save has no row to write to. It has to refuse and leave
    // both the file and the table as they were.
    activate("Button_Clear");
    setField(0, QStringLiteral("Overwritten"));
    activate("Button_Save");
    QCOMPARE(m_dialogs->shown, QStringList{QStringLiteral("Please select a contact first.")});
    QCOMPARE(m_env->readDataFile(QStringLiteral("Contacts_Main_2022.csv")), file);
    QCOMPARE(column(cellsOf(*m_table).mid(1), 0), (QStringList{"Ann", "Bob"}));
}

void TestContactList::saveWritesTheRowUnderTheCursor()
{
    m_env->writeDataFile(QStringLiteral("Contacts_Main_2022.csv"),
                         fileOf({person("Ann"), person("Bob"), person("Cy")}));
    start();
    clickRow(2);
    setField(0, QStringLiteral("Abe"));
    setField(13, QStringLiteral("Buyer"));
    activate("Button_Save");
    QCOMPARE(m_dialogs->shown, QStringList{QStringLiteral("Contact updated and saved.")});
    const QList<QStringList> rows = savedRows();
    // Save writes the sorted list, unlike Add. Row 2 was Bob; renamed to Abe and left in place it
    // would give Ann, Abe, Cy, but the file holds Abe, Ann, Cy. The edited contact is therefore
    // the first record in the next check.
    QCOMPARE(column(rows, 0), (QStringList{"Abe", "Ann", "Cy"}));
    QCOMPARE(rows.first().value(13), QStringLiteral("Buyer"));
}

void TestContactList::deleteAsksNothing_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("left");

    QTest::newRow("middle") << QList<QStringList>{person("Ann"), person("Bob"), person("Cy")} << 2
                            << QStringList{"Ann", "Cy"};
    // Deleting the only contact is a case of its own: the file has to be written even though no
    // contact remains, otherwise the old one would be loaded again.
    QTest::newRow("the last contact") << QList<QStringList>{person("Ann")} << 1 << QStringList{};
}

void TestContactList::deleteAsksNothing()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(int, row);
    QFETCH(QStringList, left);
    m_env->writeDataFile(QStringLiteral("Contacts_Main_2022.csv"), fileOf(rows));
    start();
    clickRow(row);
    activate("Button_Delete");
    // Deletion happens at once: no question was put to the user, only the notice that follows.
    QVERIFY(m_dialogs->questions.isEmpty());
    QCOMPARE(m_dialogs->shown, QStringList{QStringLiteral("Contact deleted.")});
    // The file holds what is left, also when nothing is: the contact does not come back.
    GridTable saved(16);
    // The file has to exist still; one that had been removed would also show no names and pass the
    // comparison below.
    QVERIFY(LoadTable(saved, tableFile()) != LoadResult::Missing);
    QStringList names;
    for (int r = 1; r < saved.rowCount(); ++r)
        if (!saved.row(r).join(QString()).isEmpty())
            names << saved.cell(r, 0);
    QCOMPARE(names, left);
    QCOMPARE(saved.row(0), kHeaders);
    QVERIFY(child<QPlainTextEdit>("Memo_Card")->toPlainText().isEmpty());
}

void TestContactList::importFileOfOtherWidth_data()
{
    // The width of the imported file; the list itself has 16 columns.
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("taken");

    QTest::newRow("narrower: padded") << 10 << true;
    QTest::newRow("as wide") << 16 << true;
    QTest::newRow("wider: refused") << 20 << false;
}

void TestContactList::importFileOfOtherWidth()
{
    QFETCH(int, columns);
    QFETCH(bool, taken);
    const QByteArray own = fileOf({person("Old", "Timer")});
    m_env->writeDataFile(QStringLiteral("Contacts_Main_2022.csv"), own);
    QList<QStringList> incoming;
    for (const char* last : {"Young", "Adams", "Miller"}) {
        QStringList cells = person(QStringLiteral("P") + QLatin1String(last), QLatin1String(last));
        // This adds cells for the widest case only, four of them to reach 20. For 10 columns the
        // record stays at 16 here and fileOf() cuts it.
        while (cells.size() < columns)
            cells << QStringLiteral("x");
        // The comma inside the address shows that a cell is not split in two on its way through
        // the import and the saved file.
        cells[3] = QStringLiteral("Street, 1");
        incoming << cells;
    }
    const QString source = m_env->dataPath(QStringLiteral("import.csv"));
    writeFile(source, fileOf(incoming, columns));
    start();
    // The answer to the file dialog has to be queued before the button is pressed, since the
    // dialog is answered from this list during the call.
    m_dialogs->fileAnswers << source;
    activate("Button_Import");
    // The reminder about the header order comes first in every case, also when the file is then
    // refused.
    QCOMPARE(m_dialogs->shown.first(),
             QStringLiteral("Make sure your Header Titles are in this order as this Grid!"));
    // A refused file leaves everything alone: the contact file is the same byte for byte, and the
    // table still holds the one old contact.
    if (!taken) {
        QCOMPARE(m_dialogs->errors.size(), 1);
        QVERIFY(m_dialogs->errors.first().startsWith(QStringLiteral("Error loading contacts: ")));
        QCOMPARE(m_env->readDataFile(QStringLiteral("Contacts_Main_2022.csv")), own);
        QCOMPARE(column(cellsOf(*m_table).mid(1), 0), QStringList{"Old"});
        return;
    }
    QCOMPARE(m_dialogs->shown.last(), QStringLiteral("Contacts imported successfully."));
    // Sorted by last name, in the list's width, under its own headers.
    const QList<QStringList> rows = savedRows();
    // Three records and no "Timer": the import replaces the contacts that were there and does not
    // add to them.
    QCOMPARE(column(rows, 1), (QStringList{"Adams", "Miller", "Young"}));
    QCOMPARE(column(rows, 3), (QStringList(3, QStringLiteral("Street, 1"))));
    QCOMPARE(m_table->columnCount(), 16);
    QCOMPARE(m_table->row(0), kHeaders);
}

void TestContactList::mapAddress_data()
{
    QTest::addColumn<QStringList>("address"); // address, city, state, zip, country
    QTest::addColumn<QString>("query");       // empty: refused

    QTest::newRow("full") << QStringList{" 1 Main St ", "Springfield", "IL", "62701", "USA"}
                          << QStringLiteral("1+Main+St,+Springfield,+IL+62701,+USA");
    // Empty parts keep their separators. Street, city, "state+zip" and country are joined with
    // ",+", so with only the city set the result is ",+" "Paris" ",+" "+" ",+", or ",+Paris,++,+"
    // in one piece.
    QTest::newRow("city only") << QStringList{"", "Paris", "", "", ""}
                               << QStringLiteral(",+Paris,++,+");
    QTest::newRow("an ampersand stays in the query")
        << QStringList{"Smith & Sons", "", "", "", ""} << QStringLiteral("Smith+&+Sons,+,++,+");
    // The parts are trimmed before the test for an empty address, so blanks alone count as no
    // address.
    QTest::newRow("blanks only") << QStringList{"  ", " ", "", "   ", ""} << QString();
}

void TestContactList::mapAddress()
{
    QFETCH(QStringList, address);
    QFETCH(QString, query);
    start();
    // The five address parts lie in columns 3 to 7, in the order of the data rows.
    for (int i = 0; i < 5; ++i)
        setField(3 + i, address.at(i));
    activate("Button_Map");
    if (query.isEmpty()) {
        QCOMPARE(m_dialogs->shown, QStringList{QStringLiteral("Please enter an address first.")});
        QVERIFY(m_shell->openedUrls.isEmpty());
        return;
    }
    QCOMPARE(m_shell->openedUrls.size(), 1);
    const QUrl url = m_shell->openedUrls.first();
    QCOMPARE(url.host(), QStringLiteral("www.google.com"));
    QCOMPARE(url.path(), QStringLiteral("/maps/search/"));
    const QUrlQuery q(url);
    QCOMPARE(q.queryItemValue(QStringLiteral("api")), QStringLiteral("1"));
    // QUrlQuery does not turn a plus sign into a blank, so the expected text keeps its plus signs.
    // Full decoding does turn an escaped ampersand back into the character itself.
    QCOMPARE(q.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded), query);
    // Exactly "api" and "query": an ampersand left unescaped in the address would start a third
    // item.
    QCOMPARE(q.queryItems().size(), 2);
}

void TestContactList::letterBarJumps()
{
    m_env->writeDataFile(QStringLiteral("Contacts_Main_2022.csv"),
                         fileOf({person("mona"), person("Ann"), person("Max"), person("Zoe")}));
    start();
    activate("Letter_M");
    // The jump goes by the order of the sorted table and not of the file, where mona comes before
    // Max.
    QCOMPARE(m_table->cell(m_table->currentRow(), 0), QStringLiteral("Max"));
    QCOMPARE(child<QLineEdit>("Edit_FirstName")->text(), QStringLiteral("Max"));
    const int before = m_table->currentRow();
    // No first name starts with Q, so the cursor has to stay where it was.
    activate("Letter_Q");
    QCOMPARE(m_table->currentRow(), before);

    // The find bar beside it searches the first names too.
    QCOMPARE(child<QCheckBox>("MatchCase")->text(), QStringLiteral("Match Case"));
    child<QCheckBox>("MatchCase")->setChecked(true);
    // No Enter follows, so the search has to run while the text is typed. With Match Case on, "mo"
    // is found in mona alone, hence 1 of 1.
    QTest::keyClicks(child<QLineEdit>("FindText"), QStringLiteral("mo"));
    QCOMPARE(m_table->cell(m_table->currentRow(), 0), QStringLiteral("mona"));
    QCOMPARE(child<QLabel>("FindResult")->text(), QStringLiteral("(1 of 1)"));
}

void TestContactList::linksOpen_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("opened"); // empty: nothing opened

    // The blanks around the address have to be gone from the link.
    QTest::newRow("mail") << "Button_Mail" << 12 << " ann@example.org "
                          << "mailto:ann@example.org";
    QTest::newRow("web site with its scheme") << "Button_Web" << 15 << "https://acme.example/about"
                                              << "https://acme.example/about";
    QTest::newRow("web site without one") << "Button_Web" << 15 << "www.acme.example"
                                          << "http://www.acme.example";
    QTest::newRow("a local file is not run")
        << "Button_Web" << 15 << "file:///usr/bin/xterm" << QString();
    QTest::newRow("nor a command") << "Button_Web" << 15 << "/usr/bin/xterm" << QString();
}

void TestContactList::linksOpen()
{
    QFETCH(QString, button);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, opened);
    start();
    setField(column, text);
    click(button.toLatin1().constData());
    // A refused link hands nothing to the desktop and shows the user one message, so the button
    // does not fail silently.
    if (opened.isEmpty()) {
        QVERIFY(m_shell->openedUrls.isEmpty());
        QCOMPARE(m_dialogs->messages.size(), 1);
        return;
    }
    QCOMPARE(m_shell->openedUrls, QList<QUrl>{QUrl(opened)});
}

void TestContactList::cardsAndInfoPanel()
{
    const QString cards = m_env->dataPath(QStringLiteral("Contact_List"));
    QDir().mkpath(cards + QStringLiteral("/image"));
    for (const char* name : {"b.jpg", "a.jpg", "image/Capture.JPG"}) {
        QImage card(40, 20, QImage::Format_RGB32);
        card.fill(Qt::darkBlue);
        card.save(cards + QLatin1Char('/') + QLatin1String(name), "JPG");
    }
    m_env->writeDataFile(QStringLiteral("Contacts_Main_2022.csv"),
                         fileOf({person("Cy"), person("Ann"), person("Bob")}));
    start();
    // The strip takes the pictures directly in the folder, sorted by name although b.jpg was
    // written first. The one in the image subfolder is not among them, yet it is the card shown at
    // the start, as the path label further down confirms.
    QCOMPARE(m_page->cardStrip()->paths(), (QStringList{cards + "/a.jpg", cards + "/b.jpg"}));
    // Showing the page sorted the list and showed the contact under the cursor, which moved
    // with it.
    QCOMPARE(column(cellsOf(*m_table).mid(1), 0), (QStringList{"Ann", "Bob", "Cy"}));
    QCOMPARE(child<QGroupBox>("Panel_ContactInfo")->title(), QStringLiteral("Total Contacts: 3"));
    // Cy was the first record in the file and so under the cursor. After the sort it is the third,
    // and the label follows it there.
    QCOMPARE(child<QLabel>("Label_SelectedContact")->text(),
             QStringLiteral("Selected Contact: 3 / 3"));
    QCOMPARE(child<QLabel>("Label_CardPath")->text(), cards + QStringLiteral("/image/Capture.JPG"));
    QVERIFY(!child<QLabel>("Image_Card")->pixmap().isNull());

    // Emits the strip's own signal in place of a mouse click, so the test does not depend on where
    // the picture is drawn.
    Q_EMIT m_page->cardStrip()->pictureClicked(cards + QStringLiteral("/b.jpg"));
    QCOMPARE(child<QLabel>("Label_CardPath")->text(), cards + QStringLiteral("/b.jpg"));
    clickRow(3);
    QCOMPARE(child<QLabel>("Label_SelectedContact")->text(),
             QStringLiteral("Selected Contact: 3 / 3"));
    QVERIFY(child<QPlainTextEdit>("Memo_Card")
                ->toPlainText()
                .startsWith(QStringLiteral("Full Name: Cy\n")));
}

void TestContactList::printCard()
{
    m_env->writeDataFile(QStringLiteral("Contacts_Main_2022.csv"), fileOf({person("Ann")}));
    start();
    // Clear empties the card text, so Print has to stop with a message before the print dialog
    // appears.
    activate("Button_Clear");
    activate("Button_Print");
    QCOMPARE(m_dialogs->messages, QStringList{QStringLiteral("There are no notes to print.")});
    QCOMPARE(m_dialogs->printDialogs, 0);
    clickRow(1);
    activate("Button_Print");
    QCOMPARE(m_dialogs->printDialogs, 1);
    QVERIFY(QFileInfo(m_dialogs->printedFile()).size() > 0);
    // The context menu entry leads to printing as well, so the count of print dialogs goes from 1
    // to 2.
    trigger("PrintNotes1");
    QCOMPARE(m_dialogs->printDialogs, 2);
}

void TestContactList::editPanelShowsOnDoubleClickAndHides()
{
    m_env->writeDataFile(QStringLiteral("Contacts_Main_2022.csv"), fileOf({person("Ann")}));
    start();
    auto* panel = child<QWidget>("Panel_Edit");
    QVERIFY(!panel->isVisible());
    // The second argument adds the double click to the first one; the panel was checked as hidden
    // just before.
    clickRow(1, true);
    QVERIFY(panel->isVisible());
    activate("Button_Hide");
    QVERIFY(!panel->isVisible());
}

void TestContactList::contactHandedToTheAddressBook_data()
{
    // Whether the scripted desktop reports that it could open the file.
    QTest::addColumn<bool>("opens");
    QTest::newRow("the desktop opens it") << true;
    QTest::newRow("nothing opens vCards") << false;
}

void TestContactList::contactHandedToTheAddressBook()
{
    QFETCH(bool, opens);
    QStringList cells = person("Ann", "Lee", "ann@example.org");
    // A semicolon separates the parts of an organization in a vCard, so this name comes back whole
    // only if it was escaped on writing.
    cells[2] = QStringLiteral("Acme; Inc");
    cells[3] = QStringLiteral("1 Main St");
    cells[9] = QStringLiteral("555-9");
    cells[13] = QStringLiteral("Buyer");
    cells[15] = QStringLiteral("https://acme.example");
    m_env->writeDataFile(QStringLiteral("Contacts_Main_2022.csv"), fileOf({cells}));
    start();
    // Set before the action runs, because the page asks the desktop during the call.
    m_shell->succeed = opens;
    trigger("AddContacttoOutlook1");
    // The attempt is recorded in both cases, so the path of the card can be checked even when
    // opening fails.
    QCOMPARE(m_shell->openedUrls.size(), 1);
    const QString path = m_shell->openedUrls.first().toLocalFile();
    QVERIFY(path.startsWith(qEnvironmentVariable("XDG_CACHE_HOME")));
    if (!opens) {
        QCOMPARE(m_dialogs->shown.size(), 1);
        QVERIFY(m_dialogs->shown.first().startsWith(QStringLiteral("Outlook error: ")));
        return;
    }
    QCOMPARE(m_dialogs->shown,
             QStringList{QStringLiteral("Contact added to Outlook successfully.")});
    // The card is read back from the file that was handed over, which checks that each column
    // landed in its own property, such as column 9 in the work fax and column 13 in the title.
    const QList<VCardContact> read = ReadVCards(readFile(path));
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().givenName, QStringLiteral("Ann"));
    QCOMPARE(read.first().familyName, QStringLiteral("Lee"));
    QCOMPARE(read.first().organization, QStringLiteral("Acme; Inc"));
    QCOMPARE(read.first().title, QStringLiteral("Buyer"));
    QCOMPARE(read.first().street, QStringLiteral("1 Main St"));
    QCOMPARE(read.first().workFax, QStringLiteral("555-9"));
    QCOMPARE(read.first().email, QStringLiteral("ann@example.org"));
    QCOMPARE(read.first().url, QStringLiteral("https://acme.example"));
}

void TestContactList::notWrittenAtClose()
{
    // Takes down what init() set up, as this test brings its own environment and the real main
    // window. Qt Test calls cleanup() once more afterwards, so it has to bear a second call.
    cleanup();
    TestEnvironment env;
    env.createDataRoot();
    // Out of order and in a Windows code page: showing the page sorts it in memory only.
    const QByteArray file = "First Name,Last Name\r\nZo\xe9,Z\r\nAnn,A\r\n";
    // Rewriting this file would show in several ways: the records would change order, two columns
    // could become sixteen, and the single byte for the accented letter could become UTF-8.
    env.writeDataFile(QStringLiteral("Contacts_Main_2022.csv"), file);
    ScriptedDialogs box;
    {
        // The window lives in an inner block, so it is closed and destroyed before the file is
        // compared; a write from its destructor would be noticed too.
        TForm1 window;
        QVERIFY(window.started());
        window.ShowPage(PageContactList);
        // Ann is first in memory although Zoé is first in the file, so there is a changed order
        // that the close could have written.
        QCOMPARE(window.data().contactList.cell(1, 0), QStringLiteral("Ann"));
        // The main window carries the one scan panel every page slides out.
        ToolPanelTab* panels = window.toolPanels();
        QVERIFY(qobject_cast<ScanPanel*>(
            panels->panelContent(panels->indexOf(QStringLiteral("Scan Documents:")))));
        QVERIFY(window.close());
    }
    QCOMPARE(env.readDataFile(QStringLiteral("Contacts_Main_2022.csv")), file);
}

// The page and the main window are widgets, so this needs the full application object and not the
// GUI-less one.
QTEST_MAIN(TestContactList)
#include "tst_contactlist.moc"
