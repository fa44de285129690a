// vCard exchange: the codec's escaping and folding, files from other address books, and both
// address-book pages exporting and importing through their right-click menus.
#include "pim/contactlist/ContactListPage.h"
#include "pim/contacts/ContactsPage.h"
#include "services/PictureStrip.h"
#include "services/VCard.h"
#include "store/GridTable.h"
#include "store/TableFile.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TableCells.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <memory>

using namespace duv;
using namespace duv::test;

namespace {

// The order is the column order of the contact list, and the tests address cells by these
// positions: 3 is the address, 12 the email, 14 the notes and 15 the web page.
const QStringList kListHeaders = {
    "First Name", "Last Name", "Company", "Address", "City",  "State",    "Zip",   "Country",
    "Work",       "Work Fax",  "Mobile",  "Home",    "Email", "Position", "Notes", "Web"};

// Returns a small but genuine JPEG, so that it decodes on import. The tests compare stored
// pictures with these bytes exactly, which means a picture must be kept as it came and not encoded
// again.
QByteArray jpegBytes()
{
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    // QBuffer writes straight into bytes, so the array is complete on return without closing the
    // buffer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace

// Tests of the codec call FoldVCardLine() and ReadVCards() directly, while the page tests queue a
// file name in m_dialogs and then fire a menu action through trigger(). Contact list tests get
// their table and page from startList(); the contacts page tests build their own, with 14 columns
// instead of 16. Results are read from the table, the recorded messages and the files below the
// environment's data root. In both tables row 0 is the header, so contacts start at row 1.
class TestVCard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void foldingKeepsCharactersWhole_data();
    void foldingKeepsCharactersWhole();
    void roundTripThroughTheContactList_data();
    void roundTripThroughTheContactList();
    void readsAVersion3FileFromAnotherAddressBook();
    void importTwiceAddsNothing();
    void badFilesChangeNothing_data();
    void badFilesChangeNothing();
    void contactsPageKeepsThePhoto();
    void roundTripThroughTheContactsPage();

private:
    void startList(const QList<QStringList>& rows = {});
    void trigger(QMenu* menu, const char* action) const;

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<RecordingShell> m_shell;
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<GridTable> m_table;
    // Built from *m_table and *m_host, so it is declared after both and goes before them on
    // destruction.
    std::unique_ptr<ContactListPage> m_list;
};

void TestVCard::init()
{
    m_env = std::make_unique<TestEnvironment>();
    // mkpath() creates missing parent directories too, and succeeds if the directory is already
    // there.
    QDir().mkpath(m_env->dataRoot());
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_shell = std::make_unique<RecordingShell>();
    m_host = std::make_unique<RecordingHost>();
}

void TestVCard::cleanup()
{
    // The page goes first because it was built on the table and the host. Tests that never call
    // startList() leave m_list and m_table null, and reset() then does nothing.
    m_list.reset();
    m_table.reset();
    m_host.reset();
    m_shell.reset();
    m_dialogs.reset();
    m_env.reset();
}

// Gives the test a new table and page holding the given rows, or the header alone. It may be
// called again within a test, as the round trip does to import into an empty list; files already
// written to the environment stay as they are.
void TestVCard::startList(const QList<QStringList>& rows)
{
    // The old page has to go before the next line replaces the table it was built on.
    m_list.reset();
    m_table = std::make_unique<GridTable>(16);
    m_table->setHeaders(kListHeaders);
    if (!rows.isEmpty()) {
        // One row more than the contacts, for the header: a single contact gives a row count of 2.
        m_table->setRowCount(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r)
            m_table->setRow(r + 1, rows.at(r));
    }
    m_list = std::make_unique<ContactListPage>(*m_table, *m_host);
}

// Finds the action by object name, at any depth below the menu. QAction::trigger() calls directly
// connected slots before it returns, so file answers must be queued beforehand. A missing action
// ends this helper but not the calling test, although the test is still marked as failed.
void TestVCard::trigger(QMenu* menu, const char* action) const
{
    auto* a = menu->findChild<QAction*>(QLatin1String(action));
    QVERIFY(a);
    a->trigger();
}

void TestVCard::foldingKeepsCharactersWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QString(200, QLatin1Char('a'));
    QTest::newRow("two-byte letters") << QString(120, QChar(0xe9));
    // "NOTE:" leaves 70 of the first 75 bytes, and 70 is not a multiple of 3. A cut at exactly 75
    // would split a character, so the line has to stop after at most 23 of them, at 74 bytes.
    QTest::newRow("three-byte characters") << QString(90, QChar(0x20ac));
    // Each of these is also a surrogate pair in the QString, so the 60 characters are 120 UTF-16
    // units and 240 bytes. At most 17 fit on the first line, which makes 73 bytes.
    QTest::newRow("four-byte characters") << QString::fromUtf8("\xf0\x9f\x98\x80").repeated(60);
}

void TestVCard::foldingKeepsCharactersWhole()
{
    QFETCH(QString, text);
    const QByteArray folded = FoldVCardLine(("NOTE:" + text).toUtf8());
    for (const QByteArray& line : folded.split('\n')) {
        // The limit applies without the line break, but the leading space of a continuation line
        // counts.
        const QByteArray physical = line.endsWith('\r') ? line.chopped(1) : line;
        QVERIFY2(physical.size() <= 75, physical.constData());
        // Each physical line is valid UTF-8 by itself.
        QCOMPARE(QString::fromUtf8(physical).toUtf8(), physical);
    }
    // Reading the folded line back inside a minimal card shows that unfolding removes exactly what
    // folding put in.
    const QList<VCardContact> read =
        ReadVCards("BEGIN:VCARD\r\nVERSION:4.0\r\n" + folded + "\r\nEND:VCARD\r\n");
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().note, text);
}

void TestVCard::roundTripThroughTheContactList_data()
{
    QTest::addColumn<QStringList>("cells");

    // Sixteen cells in the order of kListHeaders. Most rows below copy this one and change the
    // cells they are about.
    QStringList plain(16);
    plain[0] = "Ann";
    plain[1] = "Lee";
    plain[12] = "ann@example.org";
    QTest::newRow("plain") << plain;

    QStringList punctuation = plain;
    // Commas, semicolons and backslashes have a meaning of their own in vCard values, so they
    // return intact only if export escapes them and import undoes it.
    punctuation[2] = "Smith, Jones; Partners";
    punctuation[3] = "Unit 4; 12 High St, Back\\side";
    punctuation[14] = "a,b;c\\d";
    QTest::newRow("commas, semicolons, backslashes") << punctuation;

    QStringList lines = plain;
    // The cells are compared exactly, so breaks have to come back as CR LF and the empty line must
    // survive.
    lines[14] = "first line\r\nsecond line\r\n\r\nafter a blank";
    lines[3] = "Building 5\r\nFloor 2";
    QTest::newRow("line breaks") << lines;

    QStringList accents = plain;
    accents[0] = QString::fromUtf8("Zoë");
    accents[1] = QString::fromUtf8("Müller-Łukasiewicz");
    accents[4] = QString::fromUtf8("São Paulo");
    accents[14] = QString::fromUtf8("日本語のメモ ✓");
    QTest::newRow("accents and other scripts") << accents;

    QStringList longNote = plain;
    // Eighteen repeats of eleven characters make 198 characters, or 216 bytes in UTF-8 because
    // each é takes two. The note therefore has to be folded across several lines.
    longNote[14] = QString::fromUtf8("é1234567890").repeated(18).left(200);
    QTest::newRow("a 200-character note") << longNote;

    QStringList everything(16);
    // A different text in each cell, so two columns swapped between export and import cannot go
    // unnoticed.
    for (int c = 0; c < 16; ++c)
        everything[c] = QStringLiteral("v%1").arg(c);
    everything[15] = "https://example.org/a?b=1";
    QTest::newRow("every column") << everything;
}

void TestVCard::roundTripThroughTheContactList()
{
    QFETCH(QStringList, cells);
    startList({cells});
    const QString file = m_env->drive() + QStringLiteral("/out.vcf");
    m_dialogs->fileAnswers << file;
    trigger(m_list->contextMenu(), "ExportvCard1");
    QVERIFY(QFileInfo::exists(file));

    // Starts again with an empty list; with the exported contact still in it, the import would
    // skip the card as already present.
    startList();
    m_dialogs->fileAnswers << file;
    trigger(m_list->contextMenu(), "ImportvCard1");
    QCOMPARE(m_dialogs->shown.last(),
             QStringLiteral("1 contacts added, 0 skipped (already in the list)."));
    const QList<QStringList> rows = cellsOf(*m_table).mid(1);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first(), cells);
    // Saved as Add saves.
    GridTable saved(16);
    // Loads the file into a second table, so the comparison sees what is on disk and not what
    // m_table holds.
    QCOMPARE(LoadTable(saved, m_env->dataPath(QStringLiteral("Contacts_Main_2022.csv"))),
             LoadResult::Loaded);
    QCOMPARE(saved.row(1), cells);
}

void TestVCard::readsAVersion3FileFromAnotherAddressBook()
{
    // As an address book of the vCard 3.0 kind writes them: grouped properties, TYPE lists,
    // a folded base64 photo, escaped text, LF line ends, a second card without N.
    const QByteArray photo = jpegBytes().toBase64();
    // Parts of this card have no place in the list and must be dropped: the middle name, prefix
    // and suffix in N, the department in ORG and "Suite 2" in the address. The home address stands
    // before the work one, so taking the first ADR would give the wrong street.
    QByteArray file =
        "BEGIN:VCARD\n"
        "VERSION:3.0\n"
        "N:Doe;John;Q.;Mr.;Jr.\n"
        "FN:Mr. John Q. Doe Jr.\n"
        "ORG:Example\\, Inc.;Research\n"
        "TITLE:Chief\\; Scientist\n"
        "item1.ADR;TYPE=HOME:;;9 Home Rd;Hometown;;11111;USA\n"
        "item2.ADR;TYPE=WORK,PREF:;Suite 2;42 Plantation St.;Baytown;LA;30314;United States\n"
        "TEL;TYPE=WORK,VOICE:+1-555-555-1212\n"
        "TEL;TYPE=WORK,FAX:+1-555-555-9999\n"
        "TEL;TYPE=CELL:+1-555-555-0000\n"
        "TEL;TYPE=HOME,VOICE:+1-555-555-3333\n"
        "EMAIL;TYPE=INTERNET,PREF:jdoe@example.com\n"
        "URL:http://www.example.com/~jdoe\n"
        "NOTE:Met at the fair\\nCall back\\, soon\n"
        "PHOTO;ENCODING=b;TYPE=JPEG:";
    // The first 70 characters follow the colon directly. Each later piece starts on a new line
    // with one space, the folding mark that the reader has to strip before decoding the base64.
    for (qsizetype i = 0; i < photo.size(); i += 70)
        file += (i ? "\n " : "") + photo.mid(i, 70);
    file += "\nEND:VCARD\n"
            "BEGIN:VCARD\n"
            "VERSION:3.0\n"
            "FN:Jane Roe\n"
            "EMAIL:jane@example.com\n"
            "END:VCARD\n";
    const QString path = m_env->drive() + QStringLiteral("/other.vcf");
    writeFile(path, file);

    startList();
    m_dialogs->fileAnswers << path;
    trigger(m_list->contextMenu(), "ImportvCard1");
    QCOMPARE(m_dialogs->shown.last(),
             QStringLiteral("2 contacts added, 0 skipped (already in the list)."));
    const QList<QStringList> rows = cellsOf(*m_table).mid(1);
    QCOMPARE(rows.size(), 2);
    const QStringList jane = rows.at(0); // sorted by first name
    // Her card has just an FN, so first and last name come from splitting "Jane Roe". She is in
    // the first row although her card is second in the file.
    QCOMPARE(jane.value(0), QStringLiteral("Jane"));
    QCOMPARE(jane.value(1), QStringLiteral("Roe"));
    QCOMPARE(jane.value(12), QStringLiteral("jane@example.com"));
    const QStringList john = rows.at(1);
    // The escapes are resolved here: "\," and "\;" have become plain characters, and "\n" in the
    // note has become CR LF.
    QCOMPARE(john, (QStringList{
                       "John", "Doe", "Example, Inc.", "42 Plantation St.", "Baytown", "LA",
                       "30314", "United States", "+1-555-555-1212", "+1-555-555-9999",
                       "+1-555-555-0000", "+1-555-555-3333", "jdoe@example.com", "Chief; Scientist",
                       "Met at the fair\r\nCall back, soon", "http://www.example.com/~jdoe"}));
    // The card's photo joins the business cards.
    const QStringList cards = m_list->cardStrip()->paths();
    QCOMPARE(cards.size(), 1);
    QVERIFY(cards.first().startsWith(m_env->dataPath(QStringLiteral("Contact_List/"))));
    // Compared as base64, the form in which photo is kept; the file must hold the card's own
    // bytes.
    QCOMPARE(readFile(cards.first()).toBase64(), photo);
}

void TestVCard::importTwiceAddsNothing()
{
    QByteArray file;
    for (const char* name : {"Ann Lee", "Bob Ray", "Cy Ode"})
        file += QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:") + name +
                "\r\nEMAIL:" + QByteArray(name).replace(' ', '.') + "@example.org\r\nEND:VCARD\r\n";
    const QString path = m_env->drive() + QStringLiteral("/three.vcf");
    writeFile(path, file);
    startList();
    // One answer for each of the two imports.
    m_dialogs->fileAnswers << path << path;
    trigger(m_list->contextMenu(), "ImportvCard1");
    // Taken between the imports, so the last check can show that the second one left the saved
    // file byte for byte the same.
    const QByteArray saved = m_env->readDataFile(QStringLiteral("Contacts_Main_2022.csv"));
    trigger(m_list->contextMenu(), "ImportvCard1");
    QCOMPARE(m_dialogs->shown.last(),
             QStringLiteral("0 contacts added, 3 skipped (already in the list)."));
    // The header and the three contacts of the first import.
    QCOMPARE(m_table->rowCount(), 4);
    QCOMPARE(m_env->readDataFile(QStringLiteral("Contacts_Main_2022.csv")), saved);
}

void TestVCard::badFilesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    // How many contacts the file should still yield: damage in one part must not cost the complete
    // cards around it.
    QTest::addColumn<int>("added");

    QByteArray binary(4096, '\0');
    // A fixed pattern, so a failure can be repeated. It runs through all values from 0 to 250 in
    // every 251 bytes, and so includes NULs, line ends and colons.
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919) % 251);
    QTest::newRow("binary") << binary << 0;
    QTest::newRow("empty") << QByteArray() << 0;
    // A card counts once its END line is reached, so the name already read here must not become a
    // contact.
    QTest::newRow("cut short before END")
        << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Half Card\r\nNOTE:and th") << 0;
    QTest::newRow("a card, then one cut short")
        << QByteArray("BEGIN:VCARD\r\nFN:Whole Card\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:Cut") << 1;
    // The FN without a colon is passed over and the later "FN:Odd One" names the contact. Neither
    // photo is usable, but the card itself is still added.
    QTest::newRow("lines without colons and a broken photo")
        << QByteArray("BEGIN:VCARD\r\nFN\r\n;;;\r\nFN:Odd One\r\n"
                      "PHOTO;ENCODING=b:@@@not base64@@@\r\nPHOTO:data:image/png,raw\r\n"
                      "END:VCARD\r\n")
        << 1;
}

void TestVCard::badFilesChangeNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(int, added);
    const QString path = m_env->drive() + QStringLiteral("/bad.vcf");
    writeFile(path, file);
    QStringList kept(16);
    kept[0] = QStringLiteral("Kept");
    startList({kept});
    m_dialogs->fileAnswers << path;
    trigger(m_list->contextMenu(), "ImportvCard1");
    // The 2 stands for the header and the contact that was there before the import.
    QCOMPARE(m_table->rowCount(), 2 + added);
    // Still in row 1 after an addition, since "Kept" sorts ahead of both "Odd" and "Whole".
    QCOMPARE(m_table->cell(1, 0), QStringLiteral("Kept"));
    // With nothing to add, the import reports one error and does not save, so the table file is
    // never created.
    if (added == 0) {
        QCOMPARE(m_dialogs->errors.size(), 1);
        QVERIFY(!QFileInfo::exists(m_env->dataPath(QStringLiteral("Contacts_Main_2022.csv"))));
    }
    // A picture that does not decode is not written anywhere.
    QVERIFY(QDir(m_env->dataPath(QStringLiteral("Contact_List"))).isEmpty());
}

void TestVCard::contactsPageKeepsThePhoto()
{
    const QByteArray photo = jpegBytes();
    const QByteArray file = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann Lee\r\nN:Lee;Ann;;;\r\n"
                            "ADR;TYPE=home:;;1 Main St;Springfield;IL;62701;USA\r\n"
                            "PHOTO:data:image/jpeg;base64," +
                            photo.toBase64() + "\r\nEND:VCARD\r\n";
    const QString path = m_env->drive() + QStringLiteral("/ann.vcf");
    writeFile(path, file);
    // The contacts page has a layout of its own: the full name in column 0, city and state
    // together in 2, the street in 3 and the path of the picture in 13.
    GridTable contacts(14);
    ContactsPage page(contacts, *m_host);
    m_dialogs->fileAnswers << path;
    trigger(page.contextMenu(), "ImportvCard1");
    QCOMPARE(contacts.rowCount(), 2);
    QCOMPARE(contacts.cell(1, 0), QStringLiteral("Ann Lee"));
    QCOMPARE(contacts.cell(1, 2), QStringLiteral("Springfield, IL"));
    QCOMPARE(contacts.cell(1, 3), QStringLiteral("1 Main St"));
    // The cell holds a path, not the picture, so the photo must have been written below
    // Contact_Images first.
    const QString picture = contacts.cell(1, 13);
    QVERIFY(picture.startsWith(m_env->dataPath(QStringLiteral("Contact_Images/"))));
    QCOMPARE(readFile(picture), photo);

    // And out again, the photo inside.
    const QString out = m_env->drive() + QStringLiteral("/out.vcf");
    m_dialogs->fileAnswers << out;
    trigger(page.contextMenu(), "ExportvCard1");
    // Read with the codec and not through a page, so the exported card is checked by itself.
    const QList<VCardContact> read = ReadVCards(readFile(out));
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().photo, photo);
    QCOMPARE(read.first().familyName, QStringLiteral("Lee"));
}

void TestVCard::roundTripThroughTheContactsPage()
{
    // Each column its own text, so a field that comes back in another column shows; no photo.
    QStringList cells;
    // Fills columns 0 to 12; the name, the street and the note are then replaced with texts that
    // need splitting or contain line breaks.
    for (int column = 0; column < 13; ++column)
        cells << QStringLiteral("Cell %1").arg(column);
    cells[0] = QStringLiteral("Ann Marie Lee");
    cells[3] = QStringLiteral("1 Main St\r\nFloor 2");
    cells[12] = QStringLiteral("Met at the fair.\r\nCall back.");
    // Column 13, the picture path, stays empty.
    cells << QString();
    GridTable contacts(14);
    contacts.setRowCount(2);
    contacts.setRow(1, cells);
    const QString file = m_env->drive() + QStringLiteral("/contacts.vcf");
    {
        // The inner scope ends this page before the second one is built on the same host.
        ContactsPage page(contacts, *m_host);
        m_dialogs->fileAnswers << file;
        trigger(page.contextMenu(), "ExportvCard1");
    }
    const QList<VCardContact> read = ReadVCards(readFile(file));
    QCOMPARE(read.size(), 1);
    // The page keeps the whole name in one cell, so export has to divide it: the last word becomes
    // the family name and "Ann Marie" stays together as the given name.
    QCOMPARE(read.first().givenName, QStringLiteral("Ann Marie"));
    QCOMPARE(read.first().familyName, QStringLiteral("Lee"));
    const VCardContact& c = read.first();
    // Listed in column order: 1 and 2, then 4 to 11. Columns 3 and 12, the street and the note,
    // are left to the comparison of the whole row at the end.
    const QStringList fields = {c.organization, c.locality,    c.country, c.postalCode, c.email,
                                c.workPhone,    c.mobilePhone, c.workFax, c.homePhone,  c.url};
    QCOMPARE(fields, cells.mid(1, 2) + cells.mid(4, 8));

    GridTable imported(14);
    ContactsPage page(imported, *m_host);
    m_dialogs->fileAnswers << file;
    trigger(page.contextMenu(), "ImportvCard1");
    QCOMPARE(imported.rowCount(), 2);
    // Covers all 14 cells, so the name must be joined again, the line breaks must return as CR LF
    // and the picture cell must still be empty.
    QCOMPARE(imported.row(1), cells);
}

// The pages and menus are widgets and need the QApplication that this main function creates.
QTEST_MAIN(TestVCard)
#include "tst_vcard.moc"
