// The "Contacts" page, driven through its controls by their names, with the dialogs and the
// desktop scripted and a stand-in for the main window holding the real side tool panels.
#include "pim/contacts/ContactsPage.h"
#include "services/PageHost.h"
#include "services/PictureStrip.h"
#include "services/ToolPanelTab.h"
#include "store/GridTable.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"
#include "tests/support/GridInput.h"
#include "tests/support/PageFixture.h"
#include "tests/support/TableCells.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace duv;
using namespace duv::test;

// The macro specialises a Qt template, so it stands at global scope, outside the namespaces, and
// uses the full type name.
Q_DECLARE_METATYPE(duv::test::GridMove)

namespace {

// Complete dialog texts. The tests compare the list of shown dialogs with a list of one, so an
// additional dialog fails them as well as a wrong text.
const QString kAdded = QStringLiteral("Confirmation, You have added your Contact info");
const QString kChanged = QStringLiteral("Confirmation, You have changed your Contact info");
const QString kDeleted = QStringLiteral("Confirmation, You have deleted your Contact info");
// Fourteen headings in column order. The same index picks the edit field from kFieldNames, so the
// two lists must be changed together.
const QStringList kHeaders = {"Full Name", "Company", "City/State", "Address", "Country",
                              "Zip",       "Email",   "Work",       "Mobile",  "Work Fax",
                              "Home",      "Web",     "Notes",      "Picture"};

// The edit fields by column.
const char* const kFieldNames[] = {
    "Edit_FullName", "Edit_Company", "Edit_CityState", "Edit_Address", "Edit_Country",
    "Edit_Zip",      "Edit_Email",   "Edit_Work",      "Edit_Mobile",  "Edit_WorkFax",
    "Edit_Home",     "Edit_Web",     "Memo_Notes",     "Edit_Picture"};

// Builds a full row of 14 cells, of which name, company, notes and picture can be given. The
// others stay null, and a null QString equals an empty one, so the result also serves as the
// expected value for a row read back from the file.
QStringList contact(const QString& name, const QString& company = {}, const QString& picture = {},
                    const QString& notes = {})
{
    QStringList cells(14);
    cells[0] = name;
    cells[1] = company;
    cells[12] = notes;
    cells[13] = picture;
    return cells;
}

// Encodes the contacts as the program's own table file. Row 0 holds the headings, so contact 0
// goes to row 1 and three contacts make four rows; an empty list gives a file with headings alone.
QByteArray fileOf(const QList<QStringList>& contacts)
{
    GridTable table(14);
    table.setHeaders(kHeaders);
    table.setRowCount(int(contacts.size()) + 1);
    for (int r = 0; r < contacts.size(); ++r)
        table.setRow(r + 1, contacts.at(r));
    return EncodeTable(table);
}

QString writeJpeg(const QString& path, const QColor& colour)
{
    return writeSolidJpeg(path, colour, QSize(40, 50));
}

} // namespace

// The fixture base supplies the environment, the host, the scripted dialogs and the page. QObject
// stays first in the base list because moc requires it. A test writes its contacts file, calls
// start(), works the controls, and then looks at the form, the table in memory or the file on
// disk.
class TestContacts : public QObject, private PageFixture<ContactsPage>
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void countAtStart_data();
    void countAtStart();
    void add_data();
    void add();
    void withoutSelection_data();
    void withoutSelection();
    void rowClickFillsFormCardAndCount();
    void editWritesTheSelectedRowAndSorts();
    void editWritesTheContactShownWhateverMovedTheCursor_data();
    void editWritesTheContactShownWhateverMovedTheCursor();
    void secondEditAfterTheSortWritesTheSameContact();
    void failedDeleteKeepsThePhoto();
    void deleteRemovesPhotoAndRow_data();
    void deleteRemovesPhotoAndRow();
    void notesWithSeveralLinesSurviveRestart();
    void clearEmptiesTheForm();
    void loadImageReferencesThePicture();
    void photoClickOpensTheFile_data();
    void photoClickOpensTheFile();
    void sidePanels();
    void findBarSearchesTheNameColumn();
    void printContactSheet();
    void printCardText_data();
    void printCardText();

private:
    // Reads the contacts file, so a test that needs one writes it before this call.
    void start();
    void restart();
    // Counts as the table does, with the headings as row 0: clickRow(1) is the first contact.
    void clickRow(int row) const;
    QString field(int column) const;
    void setField(int column, const QString& text) const;
    QString contactsFile() const { return m_env->dataPath(QStringLiteral("Contacts_New.csv")); }
    // The contacts in the file, headings left out, so index 0 here is table row 1.
    QList<QStringList> savedRows() const;

    // The page is built on a reference to this table, so the table has to live until the page is
    // gone.
    std::unique_ptr<GridTable> m_contacts;
};

// Does not call start(), because the tests differ in the file that must be there before the page
// loads.
void TestContacts::init()
{
    setUp();
}

void TestContacts::cleanup()
{
    // Goes before the reset of m_contacts, so the page is not left referring to a destroyed table.
    tearDown();
    m_contacts.reset();
}

// As the main window prepares the table at start-up, then the page.
void TestContacts::start()
{
    m_contacts = std::make_unique<GridTable>(14);
    LoadTable(*m_contacts, contactsFile());
    // Name and company get a width of 201, the other twelve columns 0; their contents are seen
    // through the form instead.
    QList<int> widths(14, 0);
    widths[0] = widths[1] = 201;
    m_contacts->setColumnWidths(widths);
    // Set after loading, so the headings are these whether the file was missing or brought its
    // own.
    m_contacts->setHeaders(kHeaders);
    m_page = std::make_unique<ContactsPage>(*m_contacts, *m_host);
    showPage({1000, 800});
}

// Plays a program restart: page, table and host are renewed while the data folder stays, so what
// is seen afterwards must have come from the file. The page goes first, since it refers to the
// other two.
void TestContacts::restart()
{
    m_page.reset();
    m_contacts.reset();
    m_host = std::make_unique<RecordingHost>();
    start();
}

void TestContacts::clickRow(int row) const
{
    clickGridRow(child<StringGrid>("StringGrid2"), row);
}

// Reads a form field by column number. The notes are a multi-line editor and the rest are line
// edits, so both kinds are tried; a widget of another kind gives a null string.
QString TestContacts::field(int column) const
{
    QWidget* widget = child<QWidget>(kFieldNames[column]);
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return line->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        return memo->toPlainText();
    return {};
}

void TestContacts::setField(int column, const QString& text) const
{
    setFieldText(child<QWidget>(kFieldNames[column]), text);
}

// Loads the file from disk again, so the tests see what was really saved and not the table in
// memory.
QList<QStringList> TestContacts::savedRows() const
{
    return loadedRows(contactsFile(), 14).mid(1);
}

void TestContacts::countAtStart_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("label");
    // Showing the page selects the current contact, when there is a data row.
    QTest::newRow("no file: the empty row")
        << QByteArray() << QStringLiteral("Selected Contact: 1 / 1");
    // With headings alone there is no row to select, so the label is a bare count. A missing file
    // is different: it gives one empty row, which is selected as 1 of 1.
    QTest::newRow("header only") << fileOf({}) << QStringLiteral("0");
    QTest::newRow("three contacts") << fileOf({contact("A"), contact("B"), contact("C")})
                                    << QStringLiteral("Selected Contact: 1 / 3");
}

void TestContacts::countAtStart()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, label);
    // Empty bytes stand for "no file": nothing is written, and the page starts without one.
    if (!file.isEmpty())
        m_env->writeDataFile(QStringLiteral("Contacts_New.csv"), file);
    start();
    QCOMPARE(child<QLabel>("Label40")->text(), label);
}

void TestContacts::add_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");

    // Without a file the table starts with one empty row. The new contact must take that row, so
    // the saved file holds one name and no blank line before it.
    QTest::newRow("into the empty first row") << QByteArray() << QStringList{"Mia"};
    QTest::newRow("after data, sorted by name")
        << fileOf({contact("Zed"), contact("anna")}) << QStringList{"anna", "Mia", "Zed"};
}

// Fills the whole form, adds the contact, and checks the dialog, the file, the table and the
// emptied form.
void TestContacts::add()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    if (!file.isEmpty())
        m_env->writeDataFile(QStringLiteral("Contacts_New.csv"), file);
    start();
    click("Button_Clear");
    // Gives each column its own text, v0 to v13, so a value saved in the wrong column would be
    // noticed. Name, notes and picture are then overwritten with values that the later checks
    // need.
    for (int column = 0; column < 14; ++column)
        setField(column, QStringLiteral("v%1").arg(column));
    setField(ContactsPage::ColFullName, "Mia");
    setField(ContactsPage::ColNotes, "one\ntwo");
    const QString photo = writeJpeg(m_env->drive() + QStringLiteral("/p.jpg"), Qt::red);
    setField(ContactsPage::ColPicture, photo);
    // Drops whatever was recorded while the form was being filled, so that the list compared below
    // belongs to the Add click.
    m_dialogs->shown.clear();
    click("Button_Add");

    QCOMPARE(m_dialogs->shown, QStringList{kAdded});
    // The page also tells its host that the contacts file now exists, which matters when it
    // started without one.
    QVERIFY(m_host->filesPresent.contains(QStringLiteral("Contacts_New.csv")));
    const QList<QStringList> saved = savedRows();
    QStringList savedNames;
    for (const QStringList& row : saved)
        savedNames << row.at(0);
    // The order ignores case: anna, Mia, Zed. By character code the capitals would come first and
    // give Mia, Zed, anna.
    QCOMPARE(savedNames, names);
    // The names were just compared, so the position in the expected list is also the position in
    // the file: 0 without earlier data, 1 between anna and Zed.
    const QStringList added = saved.at(names.indexOf("Mia"));
    QCOMPARE(added.at(1), QStringLiteral("v1"));
    QCOMPARE(added.at(11), QStringLiteral("v11"));
    // Line breaks in the notes are stored as CR LF, although the editor works with a plain LF.
    QCOMPARE(added.at(12), QStringLiteral("one\r\ntwo"));
    QCOMPARE(added.at(13), photo);
    // One more than the contacts, for the row of headings.
    QCOMPARE(m_contacts->rowCount(), names.size() + 1);

    // After adding, the label is the bare count, without "Selected Contact:", and the form is
    // empty for the next entry.
    QCOMPARE(child<QLabel>("Label40")->text(), QString::number(names.size()));
    QVERIFY(field(ContactsPage::ColFullName).isEmpty());
    QVERIFY(field(ContactsPage::ColNotes).isEmpty());
    QVERIFY(field(ContactsPage::ColPicture).isEmpty());
    // An emptied form is not blank everywhere: the web field goes back to this beginning of an
    // address.
    QCOMPARE(field(ContactsPage::ColWeb), QStringLiteral("http://www."));
    QVERIFY(child<QPlainTextEdit>("Memo_Card")->toPlainText().isEmpty());
}

void TestContacts::withoutSelection_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("Edit") << "Button_Edit"
                          << "Please select a contact to save.";
    QTest::newRow("Delete") << "Button_Delete"
                            << "Please select a contact to delete.";
}

// The file has headings alone, so no contact can be selected. A name is typed all the same, to
// show that text in the form does not count as a selection.
void TestContacts::withoutSelection()
{
    QFETCH(QString, button);
    QFETCH(QString, message);
    const QByteArray file = fileOf({});
    m_env->writeDataFile(QStringLiteral("Contacts_New.csv"), file);
    start();
    setField(ContactsPage::ColFullName, "Mia");
    click(button.toLatin1().constData());
    QCOMPARE(m_dialogs->shown, QStringList{message});
    QCOMPARE(m_contacts->rowCount(), 1);
    // Compared byte for byte: the refused click must leave the file as it was.
    QCOMPARE(m_env->readDataFile(QStringLiteral("Contacts_New.csv")), file);
}

void TestContacts::rowClickFillsFormCardAndCount()
{
    const QString photo = writeJpeg(m_env->drive() + QStringLiteral("/b.jpg"), Qt::green);
    QStringList bea = contact("Bea", "Acme", photo, "Met at\nthe fair");
    // Columns 2 to 11 get the first three letters of their heading, so the card shows where each
    // value came from: "City/State" becomes "Cit", while "Work" and "Work Fax" both become "Wor".
    for (int c = 2; c <= 11; ++c)
        bea[c] = kHeaders.at(c).left(3);
    m_env->writeDataFile(QStringLiteral("Contacts_New.csv"),
                         fileOf({contact("Al"), bea, contact("Cy", {}, "/nowhere/c.jpg")}));
    start();
    clickRow(2);
    QCOMPARE(field(ContactsPage::ColCompany), QStringLiteral("Acme"));
    QCOMPARE(field(ContactsPage::ColNotes), QStringLiteral("Met at\nthe fair"));
    QVERIFY(!child<QLabel>("Image_Contact")->pixmap().isNull());
    QCOMPARE(child<QLabel>("Label40")->text(), QStringLiteral("Selected Contact: 2 / 3"));
    // The card has its own order, not that of the columns: Work Fax and Web come before Mobile and
    // Home. The notes keep their line breaks, and the picture is shown as its path.
    QCOMPARE(child<QPlainTextEdit>("Memo_Card")->toPlainText(),
             QStringLiteral("Full Name: Bea\nCompany: Acme\nCity/State: Cit\nAddress: Add\n"
                            "Country: Cou\nZip: Zip\nEmail: Ema\nWork: Wor\nWork Fax: Wor\n"
                            "Web: Web\nMobile: Mob\nHome: Hom\n\nNotes:\nMet at\nthe fair\n\n"
                            "Picture: ") +
                 photo);

    // A photo that is not there leaves the box empty and says nothing.
    clickRow(3);
    QVERIFY(child<QLabel>("Image_Contact")->pixmap().isNull());
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestContacts::editWritesTheSelectedRowAndSorts()
{
    m_env->writeDataFile(QStringLiteral("Contacts_New.csv"),
                         fileOf({contact("Al"), contact("Bea"), contact("Cy")}));
    start();
    // Al is in row 1. Renamed to Zoe, the contact sorts behind Bea and Cy, so it is expected at
    // the end of the file, at index 2.
    clickRow(1);
    setField(ContactsPage::ColFullName, "Zoe");
    setField(ContactsPage::ColCompany, "Zed Ltd");
    click("Button_Edit");
    QCOMPARE(m_dialogs->shown, QStringList{kChanged});
    const QList<QStringList> saved = savedRows();
    QCOMPARE(saved.size(), 3);
    QCOMPARE(saved.at(0).at(0), QStringLiteral("Bea"));
    QCOMPARE(saved.at(2).at(0), QStringLiteral("Zoe"));
    QCOMPARE(saved.at(2).at(1), QStringLiteral("Zed Ltd"));
    // The form keeps what was typed.
    QCOMPARE(field(ContactsPage::ColFullName), QStringLiteral("Zoe"));
}

// The moves are passed as plain numbers, because the find bar is not a GridMove and needs a value
// outside that type.
void TestContacts::editWritesTheContactShownWhateverMovedTheCursor_data()
{
    // -1: the find bar's "Find next".
    QTest::addColumn<int>("move");
    QTest::newRow("arrow key") << int(GridMove::ArrowDown);
    QTest::newRow("type-ahead") << int(GridMove::TypeAhead);
    QTest::newRow("right-click") << int(GridMove::RightClick);
    QTest::newRow("find bar") << -1;
}

// Starts on Al and moves to Bea in four ways, none of them a left click on the row. If the form
// did not follow, Edit would write Al's details over Bea, or Bea's new company into Al's row.
void TestContacts::editWritesTheContactShownWhateverMovedTheCursor()
{
    QFETCH(int, move);
    m_env->writeDataFile(
        QStringLiteral("Contacts_New.csv"),
        fileOf({contact("Al", "A Ltd"), contact("Bea", "B Ltd"), contact("Cy", "C Ltd")}));
    start();
    clickRow(1);
    // Typing in the find field is enough to move the cursor to the match; no button is pressed.
    if (move < 0)
        QTest::keyClicks(child<QLineEdit>("FindText"), QStringLiteral("Bea"));
    else
        moveGridCursor(*child<StringGrid>("StringGrid2"), GridMove(move), 2, QStringLiteral("B"));
    // Makes sure that the cursor really moved and the form followed before anything is edited;
    // otherwise the checks on the file would test nothing.
    QCOMPARE(m_contacts->currentRow(), 2);
    QCOMPARE(field(ContactsPage::ColCompany), QStringLiteral("B Ltd"));
    setField(ContactsPage::ColCompany, "Bee Ltd");
    click("Button_Edit");
    const QList<QStringList> saved = savedRows();
    QCOMPARE(saved.size(), 3);
    // Whole rows are compared, so a change that spilled over into a neighbour would fail the test
    // too.
    QCOMPARE(saved.at(0), contact("Al", "A Ltd"));
    QCOMPARE(saved.at(1), contact("Bea", "Bee Ltd"));
    QCOMPARE(saved.at(2), contact("Cy", "C Ltd"));
}

void TestContacts::secondEditAfterTheSortWritesTheSameContact()
{
    m_env->writeDataFile(QStringLiteral("Contacts_New.csv"),
                         fileOf({contact("Al"), contact("Bea"), contact("Cy")}));
    start();
    clickRow(1);
    setField(ContactsPage::ColFullName, "Zoe");
    // The rows are now Bea, Cy, Zoe. A page that remembered row 1 would write the second edit over
    // Bea, so the selection has to move along with the contact.
    click("Button_Edit");
    // The sort moved Zoe to the end; the next Edit still changes Zoe, not Al's neighbour.
    setField(ContactsPage::ColCompany, "Zed Ltd");
    click("Button_Edit");
    const QList<QStringList> saved = savedRows();
    QCOMPARE(saved.at(0), contact("Bea"));
    QCOMPARE(saved.at(1), contact("Cy"));
    QCOMPARE(saved.at(2), contact("Zoe", "Zed Ltd"));
}

// Makes the save fail and checks that nothing is lost. The photo may be removed only after the
// file has been saved, since a deleted picture could not be brought back.
void TestContacts::failedDeleteKeepsThePhoto()
{
    const QString photo =
        writeJpeg(m_env->dataPath(QStringLiteral("Contact_Images/al.jpg")), Qt::red);
    m_env->writeDataFile(QStringLiteral("Contacts_New.csv"),
                         fileOf({contact("Al", {}, photo), contact("Bea")}));
    start();
    clickRow(1);
    // A folder in place of the file: the save fails.
    QFile::remove(contactsFile());
    // The contacts are already in memory when the file is replaced, so the page works as usual
    // until it tries to save.
    QVERIFY(QDir().mkpath(contactsFile()));
    click("Button_Delete");
    QCOMPARE(m_dialogs->errors.size(), 1);
    QVERIFY(QFileInfo::exists(photo));
    // The headings and both contacts: the row that was to be deleted is still in the table,
    // matching the photo that was kept.
    QCOMPARE(m_contacts->rowCount(), 3);
}

void TestContacts::deleteRemovesPhotoAndRow_data()
{
    QTest::addColumn<int>("contacts");
    QTest::newRow("one of two") << 2;
    QTest::newRow("the last one") << 1;
}

// Deletes a contact together with its photo, once with another contact left and once with none.
// The two cases differ in what is written to the file.
void TestContacts::deleteRemovesPhotoAndRow()
{
    QFETCH(int, contacts);
    // The photo lies outside the contact pictures folder; it goes all the same.
    const QString photo = writeJpeg(m_env->drive() + QStringLiteral("/elsewhere/al.jpg"), Qt::red);
    QList<QStringList> rows = {contact("Al", "A Co", photo)};
    if (contacts == 2)
        rows << contact("Bea");
    const QByteArray file = fileOf(rows);
    m_env->writeDataFile(QStringLiteral("Contacts_New.csv"), file);
    start();
    clickRow(1);
    QVERIFY(!child<QLabel>("Image_Contact")->pixmap().isNull());
    click("Button_Delete");

    QCOMPARE(m_dialogs->shown, QStringList{kDeleted});
    // Deleting asks no question first; the one dialog shown is the confirmation afterwards.
    QVERIFY(m_dialogs->questions.isEmpty());
    QVERIFY(!QFile::exists(photo));
    // The headings count as a row, so with 2 contacts at the start 2 rows remain and the label
    // shows 1; with 1 contact, 1 row and 0.
    QCOMPARE(m_contacts->rowCount(), contacts);
    QCOMPARE(child<QLabel>("Label40")->text(), QString::number(contacts - 1));
    QVERIFY(field(ContactsPage::ColFullName).isEmpty());
    QCOMPARE(field(ContactsPage::ColWeb), QStringLiteral("http://www."));
    QVERIFY(child<QLabel>("Image_Contact")->pixmap().isNull());
    if (contacts == 2) {
        QCOMPARE(m_contacts->cell(1, 0), QStringLiteral("Bea"));
        QCOMPARE(savedRows(), QList<QStringList>{contact("Bea")});
    } else {
        // Only the header is left; the file keeps the old row until the program closes.
        QCOMPARE(m_env->readDataFile(QStringLiteral("Contacts_New.csv")), file);
    }
}

void TestContacts::notesWithSeveralLinesSurviveRestart()
{
    start();
    // Commas, quotation marks and line breaks all have a meaning of their own in a CSV file, and
    // the blank line could be mistaken for the end of a record, so the notes hold all of them.
    const QString notes = QStringLiteral("First, with a comma\n\"Quoted\" second\n\nLast line");
    setField(ContactsPage::ColFullName, "Mia");
    setField(ContactsPage::ColNotes, notes);
    click("Button_Add");
    // Forces the notes through the file: the new page has nothing but the saved text to show. Mia
    // is the single contact and so in row 1.
    restart();
    clickRow(1);
    QCOMPARE(field(ContactsPage::ColNotes), notes);
    QVERIFY(child<QPlainTextEdit>("Memo_Card")
                ->toPlainText()
                .contains(QStringLiteral("\nNotes:\n") + notes + QStringLiteral("\n\nPicture: ")));
}

// Clear empties the form, the card and the photo.
void TestContacts::clearEmptiesTheForm()
{
    const QString photo = writeJpeg(m_env->drive() + QStringLiteral("/a.jpg"), Qt::red);
    m_env->writeDataFile(QStringLiteral("Contacts_New.csv"),
                         fileOf({contact("Al", "A Co", photo, "n")}));
    start();
    clickRow(1);
    click("Button_Clear");
    for (int column = 0; column < 14; ++column)
        QCOMPARE(field(column),
                 column == ContactsPage::ColWeb ? QStringLiteral("http://www.") : QString());
    QVERIFY(child<QPlainTextEdit>("Memo_Card")->toPlainText().isEmpty());
    QVERIFY(child<QLabel>("Image_Contact")->pixmap().isNull());
    // The contact itself stays: clearing works on the form and not on the table row that was
    // selected.
    QCOMPARE(m_contacts->cell(1, 0), QStringLiteral("Al"));
}

void TestContacts::loadImageReferencesThePicture()
{
    const QString photo = writeJpeg(m_env->drive() + QStringLiteral("/pics/me.jpg"), Qt::blue);
    start();
    // One answer is queued for the file chooser. The first click uses it up, so the second click
    // finds none and behaves like a cancelled dialog.
    m_dialogs->fileAnswers << photo;
    click("Button_LoadImage");
    // The chooser starts in the contact pictures folder, although the chosen file lies elsewhere.
    QCOMPARE(m_dialogs->chooserFolders.last(), m_env->dataPath(QStringLiteral("Contact_Images")));
    QCOMPARE(field(ContactsPage::ColPicture), photo);
    QVERIFY(!child<QLabel>("Image_Contact")->pixmap().isNull());
    // The picture is referred to where it lies and not copied, so the contact folder is either not
    // there or still empty.
    QVERIFY(!QDir(m_env->dataPath(QStringLiteral("Contact_Images"))).exists() ||
            QDir(m_env->dataPath(QStringLiteral("Contact_Images"))).isEmpty());
    // Only Add or Edit stores the path.
    QVERIFY(m_contacts->cell(1, ContactsPage::ColPicture).isEmpty());

    click("Button_LoadImage"); // cancelled: nothing changes
    QCOMPARE(field(ContactsPage::ColPicture), photo);
}

void TestContacts::photoClickOpensTheFile_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("photo there") << true;
    QTest::newRow("photo missing") << false;
}

void TestContacts::photoClickOpensTheFile()
{
    QFETCH(bool, exists);
    const QString photo = m_env->drive() + QStringLiteral("/me.jpg");
    // In the other case the path in the form points to a file that does not exist, and the click
    // must then open nothing.
    if (exists)
        writeJpeg(photo, Qt::blue);
    start();
    setField(ContactsPage::ColPicture, photo);
    QTest::mouseClick(child<QLabel>("Image_Contact"), Qt::LeftButton);
    if (exists)
        QCOMPARE(m_shell->openedUrls, QList<QUrl>{QUrl::fromLocalFile(photo)});
    else
        QVERIFY(m_shell->openedUrls.isEmpty());
}

void TestContacts::sidePanels()
{
    const QString folder = m_env->dataPath(QStringLiteral("Contact_Images"));
    // Written in reverse order and before the page starts, so the strip has to find both files
    // itself and show them sorted by name.
    writeJpeg(folder + QStringLiteral("/b.jpg"), Qt::red);
    writeJpeg(folder + QStringLiteral("/a.jpg"), Qt::blue);
    m_env->writeDataFile(QStringLiteral("Contacts_New.csv"), fileOf({contact("Al")}));
    start();
    ToolPanelTab* panels = m_host->toolPanels();
    // Looked up by title, so the test does not depend on where the panel stands among the others.
    const int contactsPanel = panels->indexOf(QStringLiteral("Contacts"));
    auto* strip = qobject_cast<PictureStrip*>(panels->panelContent(contactsPanel));
    QVERIFY(strip);
    QCOMPARE(strip->objectName(), QStringLiteral("AdvSmoothImageListBox1_Contacts"));
    QCOMPARE(strip->paths(), (QStringList{folder + "/a.jpg", folder + "/b.jpg"}));

    // -1 means that no panel is open; the double click below must be what opens one.
    QCOMPARE(panels->openPanel(), -1);
    auto* grid = child<StringGrid>("StringGrid2");
    // The grid's model leaves out the headings, so its row 0 is the first contact, which is row 1
    // of the table.
    const QRect cell = grid->visualRect(grid->model()->index(0, 0));
    // A double click is a click followed by the second press.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(panels->openPanel(), contactsPanel);

    // Changes from the Contacts panel, still open from the double click, to the one for scanning.
    click("Button_ScanImage");
    QCOMPARE(panels->openPanel(), panels->indexOf(QStringLiteral("Scan Documents:")));
    QCOMPARE(child<QPushButton>("Button_ScanImage")->toolTip(),
             QStringLiteral("Scan photo to Contact folder."));
}

void TestContacts::findBarSearchesTheNameColumn()
{
    m_env->writeDataFile(QStringLiteral("Contacts_New.csv"),
                         fileOf({contact("Anna Berg"), contact("Bob", "Bergen AS"),
                                 contact("Carl Berglund"), contact("Dora")}));
    start();
    auto* line = child<QLineEdit>("FindText");
    auto* result = child<QLabel>("FindResult");
    QVERIFY(line && result);
    QCOMPARE(child<QPushButton>("FindNext")->text(), QStringLiteral("Find &next"));
    QCOMPARE(child<QPushButton>("FindPrevious")->text(), QStringLiteral("Find &previous"));

    // Matches regardless of case: Anna Berg in row 1 and Carl Berglund in row 3. The cursor goes
    // to the first of them as the text is typed.
    QTest::keyClicks(line, QStringLiteral("berg"));
    // "Bergen AS" is a company: only the name column is searched.
    QCOMPARE(m_contacts->currentRow(), 1);
    QCOMPARE(result->text(), QStringLiteral("(1 of 2)"));
    click("FindNext");
    QCOMPARE(m_contacts->currentRow(), 3);
    QCOMPARE(result->text(), QStringLiteral("(2 of 2)"));
    // From the last match the search goes round to the first, and Find previous from there goes
    // back round to row 3.
    click("FindNext");
    QCOMPARE(m_contacts->currentRow(), 1);
    click("FindPrevious");
    QCOMPARE(m_contacts->currentRow(), 3);

    // Takes effect at once, without new typing: neither name contains "berg" in small letters, so
    // the count drops to none until the text becomes "Berg".
    child<QCheckBox>("MatchCase")->setChecked(true);
    QCOMPARE(result->text(), QStringLiteral("(0 of 0)"));
    line->setText(QStringLiteral("Berg"));
    QCOMPARE(result->text(), QStringLiteral("(1 of 2)"));

    child<QCheckBox>("Highlight")->setChecked(true);
    auto* model = child<StringGrid>("StringGrid2")->model();
    // Model rows 0, 1 and 2 are Anna, Bob and Carl. Both matches must share one colour and Bob
    // must have another; the colours themselves are not fixed by the test.
    const QColor found = model->index(0, 0).data(Qt::BackgroundRole).value<QColor>();
    const QColor other = model->index(1, 0).data(Qt::BackgroundRole).value<QColor>();
    QVERIFY(found != other);
    QCOMPARE(model->index(2, 0).data(Qt::BackgroundRole).value<QColor>(), found);
}

void TestContacts::printContactSheet()
{
    m_env->writeDataFile(QStringLiteral("Contacts_New.csv"),
                         fileOf({contact("Ada Lovelace", "Engines", {}, "Poet\nof science")}));
    start();
    clickRow(1);
    const QString pdf = m_env->drive() + QStringLiteral("/sheet.pdf");
    // The scripted print dialog directs the output to this PDF file, so the printed page can be
    // read back as text.
    m_dialogs->printFile = pdf;
    click("Button_PrintSheet");
    QCOMPARE(m_dialogs->printDialogs, 1);
    QProcess text;
    // Turns the page into text on standard output, which is what the last argument asks for. The
    // pdftotext program must be installed where the test runs.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // On failure the whole extracted text is printed, which shows whether the page was empty or
    // just worded differently.
    QVERIFY2(printed.contains(QStringLiteral("Ada Lovelace")), qPrintable(printed));
    QVERIFY(printed.contains(QStringLiteral("Company: Engines")));
    // The second line of the notes, to show that printing does not stop at the first line break.
    QVERIFY(printed.contains(QStringLiteral("of science")));
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestContacts::printCardText_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("set-up confirmed") << true;
    QTest::newRow("set-up cancelled still prints") << false;
}

// The answer to the set-up dialog decides the card's font but not whether it is printed.
void TestContacts::printCardText()
{
    QFETCH(bool, accept);
    m_env->writeDataFile(QStringLiteral("Contacts_New.csv"), fileOf({contact("Ada", "Engines")}));
    start();
    clickRow(1);
    auto* card = child<QPlainTextEdit>("Memo_Card");
    // Read before printing, because a cancelled set-up must leave the card at this size, while a
    // confirmed one sets it to 14 points.
    const int sizeBefore = card->font().pointSize();
    const QString pdf = m_env->drive() + QStringLiteral("/card.pdf");
    m_dialogs->printFile = pdf;
    m_dialogs->printAnswers << accept;
    click("Button_PrintCard");
    QCOMPARE(card->font().pointSize(), accept ? 14 : sizeBefore);
    // Checked for both answers: cancelling the set-up does not cancel the printing.
    QVERIFY(QFile::exists(pdf));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    QVERIFY(QString::fromUtf8(text.readAllStandardOutput())
                .contains(QStringLiteral("Company: Engines")));
}

QTEST_MAIN(TestContacts)
#include "tst_contacts.moc"
