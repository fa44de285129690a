// The password keeper: its protected table file, its panel behind the master password, the
// secret clipboard, and the password generator with its rules.
#include "pim/passwords/PasswordGenerator.h"
#include "pim/passwords/PasswordGeneratorPanel.h"
#include "pim/passwords/PasswordKeeperPanel.h"
#include "pim/passwords/PasswordTableFile.h"
#include "pim/passwords/SecretClipboard.h"
#include "platform/Secrets.h"
#include "services/PageHost.h"
#include "services/PageIndex.h"
#include "services/ToolPanelTab.h"
#include "store/GridTable.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"
#include "tests/support/Controls.h"
#include "tests/support/GridInput.h"
#include "tests/support/ProtectedValues.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TableCells.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

using namespace duv;
using namespace duv::test;

// QTest passes data rows as QVariants, so GridMove must be known to the meta-type system before
// addColumn and QFETCH can carry it. The macro specializes a Qt template and therefore has to
// stand outside every namespace.
Q_DECLARE_METATYPE(duv::test::GridMove)

namespace {

const QString kAdded = QStringLiteral("Confirmation, You have added your password info");
const QString kChanged = QStringLiteral("Confirmation, You have changed your password info");
const QString kDeleted = QStringLiteral("Confirmation, You have deleted your password info");
// The blank at the end belongs to the text: unlock() compares the recorded messages as whole
// strings, so trimming it would fail each row with a wrong password.
const QString kIncorrect = QStringLiteral("Incorrect password ");
const QString kMasterChanged = QStringLiteral("You have changed your password");

// A keeper table with cells that test the codec and that are easy to look for on disk.
void fillTable(GridTable& table)
{
    // Row 0 holds the headings, and the records start at row 1. The comma, the quotes and the line
    // break inside cells are what a CSV codec must quote, and the Mail record has two empty cells.
    // The records already stand in description order, so a sort leaves them where they are.
    table.replaceRows(
        {{QStringLiteral("Description:"), QStringLiteral("User Name:"), QStringLiteral("Website:"),
          QStringLiteral("Password:"), QStringLiteral("Category"), QStringLiteral("Comment:")},
         {QStringLiteral("Bank, main"), QStringLiteral("alice@example.org"),
          QStringLiteral("https://bank.example"), QStringLiteral("Tr0ub4dor&3"),
          QStringLiteral("Money"), QStringLiteral("PIN is \"4321\"\r\nsecond line")},
         {QStringLiteral("Mail"), QStringLiteral("alice"), QString(),
          QStringLiteral("correct horse"), QStringLiteral("Web"), QString()}},
        6);
}

// Gives the texts to search for in the protected file, headings included. Cells under four
// characters, such as "Web", are left out because so short a text can turn up by chance in sealed
// text and would fail the search for no reason.
QStringList cellTexts(const GridTable& table)
{
    QStringList cells;
    for (const QStringList& row : cellsOf(table))
        for (const QString& cell : row)
            if (cell.size() >= 4)
                cells << cell;
    return cells;
}

// Both bounds are included, and they differ between callers: '1' to '9' for numeric passwords, '0'
// to '8' for the digits in letter-digit pairs. An empty text passes, so callers check the length
// separately.
bool isDigits(const QString& text, char first, char last)
{
    for (const QChar c : text)
        if (c.unicode() < first || c.unicode() > last)
            return false;
    return true;
}

// Capitals stop at Y while small letters run to z. LetterForDraw gives D where a plain character
// code would give Z.
bool isLetterOfRule(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Y')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

} // namespace

// Each test gets a fresh data root, scripted dialogs, recording host and table from init(), then
// usually calls makePanel() to open the keeper at its prompt and unlockWith() to get past it.
// Panel tests act through named child widgets and check three places: the shared GridTable, the
// files in the data root, and what the dialogs and host recorded. The tests for the file
// functions, the clipboard and the generator call their code directly and need no keeper panel,
// except for the one that presses the copy button.
class TestPasswordKeeper : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test function and again before every data row, with
    // cleanup() after each, so rows share no files, dialogs or table.
    void init();
    void cleanup();
    void editWritesTheRecordShownWhateverMovedTheCursor_data();
    void editWritesTheRecordShownWhateverMovedTheCursor();
    void editRightAfterUnlockKeepsTheRecord();

    // The table file.
    void protectedFileRevealsNoCellAndReadsBack();
    void plainFileIsReadThenProtected();
    void machineBoundFileIsReadThenProtectedWithTheKeyFile();
    void unusableFilesAreReportedAndKept_data();
    void unusableFilesAreReportedAndKept();
    void missingAndEmptyFilesLeaveTheTable_data();
    void missingAndEmptyFilesLeaveTheTable();

    // The panel.
    void lockedAtStartAndAfterEverySlideOut();
    void unlock_data();
    void unlock();
    void wrongPasswordHidesUntilNextSlideOut();
    void slideInEmptiesThePrompt();
    void addEditDeleteWriteTheProtectedFile();
    void firstRecordFillsTheEmptyRow();
    void failedSaveKeepsTableAndFile();
    void strengthBar();
    void websiteButtonOpensTheAddress_data();
    void websiteButtonOpensTheAddress();
    void generatorButtonShowsItsPanel();
    void changeMasterPassword();
    void firstUseIsExplained_data();
    void firstUseIsExplained();
    void firstUseSetsTheMasterPasswordAtOnce();
    void confirmationsKeepThePanelOpen();
    void printPasswordsPreviews();
    void copiedPasswordIsMarkedAndCleared();
    void laterCopyIsNotCleared();
    void copyButtonCopiesThePassword();

    // The generator.
    void halfToEven_data();
    void halfToEven();
    void letterRule_data();
    void letterRule();
    void letterRuleNeverGivesZ();
    void generate_data();
    void generate();
    void randomSets();
    void randomPasswords_data();
    void randomPasswords();
    void generatorPanel();
    void generatorSavesItsLines();

private:
    // Declared so that destruction in reverse order matches cleanup(): first the host, then the
    // dialogs, then the environment.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_box;
    std::unique_ptr<RecordingHost> m_host;
    // Not owned here. The host's window is its Qt parent and deletes it, so the pointer is valid
    // just as long as m_host lives.
    GridTable* m_table = nullptr;
    // Null until makePanel() runs. click() and unlockWith() use it unchecked, so a test must call
    // makePanel() before either.
    PasswordKeeperPanel* m_panel = nullptr;

    PasswordKeeperPanel* makePanel(const QString& lockText);
    void unlockWith(const QString& password);
    void click(const char* name);
    QString tablePath() const { return m_env->dataPath(QStringLiteral("PasswordKeeper.csv")); }
};

void TestPasswordKeeper::init()
{
    m_env = std::make_unique<TestEnvironment>();
    // The data root has to exist before a test writes Password.ini or PasswordKeeper.csv into it.
    m_env->createDataRoot();
    m_box = std::make_unique<ScriptedDialogs>();
    m_host = std::make_unique<RecordingHost>();
    m_table = new GridTable(6, 0, &m_host->window);
    // Gives the description column a width and the other five none, so the list shows descriptions
    // while the remaining cells, the password among them, appear through the edit fields.
    m_table->setColumnWidths({300, 0, 0, 0, 0, 0});
    m_panel = nullptr;
}

void TestPasswordKeeper::cleanup()
{
    // The host goes first: its window takes the table along while the scripted dialogs and the
    // data root are still there for whatever runs during the teardown.
    m_host.reset();
    m_box.reset();
    m_env.reset();
}

namespace {

// Three records in description order, so the sort after an Edit does not move them and row numbers
// stay fixed: 1 is Bank, 2 is Mail, 3 is Shop. Each password is different, which shows at once
// which record the fields hold.
QList<QStringList> threeLogins()
{
    return {{"Description", "User", "Website", "Password", "Category", "Comment"},
            {"Bank", "ann", "bank.example", "b4nk", "Money", ""},
            {"Mail", "ann.b", "mail.example", "m4il", "Web", ""},
            {"Shop", "annb", "shop.example", "sh0p", "Web", ""}};
}

} // namespace

// Three ways to reach another row besides a plain left click. All of them must bring the fields
// along with the cursor.
void TestPasswordKeeper::editWritesTheRecordShownWhateverMovedTheCursor_data()
{
    QTest::addColumn<GridMove>("move");
    QTest::newRow("arrow key") << GridMove::ArrowDown;
    QTest::newRow("type-ahead") << GridMove::TypeAhead;
    QTest::newRow("right-click") << GridMove::RightClick;
}

// Shows Bank, moves the cursor to Mail by other means, and edits. Had the fields stayed behind,
// Edit_Password would still read "b4nk" and an Edit could write Bank's data over Mail.
void TestPasswordKeeper::editWritesTheRecordShownWhateverMovedTheCursor()
{
    QFETCH(GridMove, move);
    m_table->replaceRows(threeLogins(), 6);
    makePanel(QString());
    unlockWith(QString());
    Q_EMIT child<StringGrid>(m_panel, "StringGrid_Password")->cellClicked(1, 0);
    // Room for the list beside the fields, as in the main window.
    m_host->window.resize(1200, 800);
    m_panel->resize(1000, 700);
    // Runs the event loop once so that pending resize and layout events are handled before keys or
    // mouse presses are sent to the grid.
    QTest::qWait(0);
    // The target is row 2. The text "Ma" serves the type-ahead row and fits one description, Mail.
    moveGridCursor(*child<StringGrid>(m_panel, "StringGrid_Password"), move, 2,
                   QStringLiteral("Ma"));
    QCOMPARE(child<QLineEdit>(m_panel, "Edit_Password")->text(), QStringLiteral("m4il"));
    child<QLineEdit>(m_panel, "Edit_Password")->setText(QStringLiteral("n3w"));
    click("Button_Edit");
    GridTable onDisk(6);
    QString error;
    QCOMPARE(LoadPasswordTable(onDisk, tablePath(), &error), LoadResult::Loaded);
    // The whole table is compared, not just the edited cell: a write to the wrong row, a changed
    // order or a lost column would fail as well.
    QList<QStringList> expected = threeLogins();
    expected[2][3] = QStringLiteral("n3w");
    QCOMPARE(cellsOf(onDisk), expected);
}

void TestPasswordKeeper::editRightAfterUnlockKeepsTheRecord()
{
    m_table->replaceRows(threeLogins(), 6);
    makePanel(QString());
    unlockWith(QString());
    Q_EMIT child<StringGrid>(m_panel, "StringGrid_Password")->cellClicked(2, 0);
    // Locking empties the fields; unlocking shows the highlighted record again, so an Edit
    // writes that record as it is, never six empty cells over it.
    m_host->toolPanels()->slideOut(QStringLiteral("DUV Notes:"));
    // The first slide-out locks the keeper and this one brings it back at its prompt, so the
    // password has to be entered again even though the test never closed the keeper itself.
    m_host->toolPanels()->slideOut(QStringLiteral("Password Keeper:"));
    unlockWith(QString());
    QCOMPARE(child<QLineEdit>(m_panel, "Edit_Description")->text(), QStringLiteral("Mail"));
    click("Button_Edit");
    QCOMPARE(cellsOf(*m_table), threeLogins());
}

// Opens the keeper as at program start: locked, with its prompt showing. The lock text is handed
// to the constructor and also written to Password.ini, so that tests can tell whether the panel
// rewrote the file. An empty text writes no file, which is the state of first use.
PasswordKeeperPanel* TestPasswordKeeper::makePanel(const QString& lockText)
{
    if (!lockText.isEmpty())
        m_env->writeDataFile(QStringLiteral("Password.ini"), lockText.toUtf8());
    m_panel = new PasswordKeeperPanel(*m_table, lockText, *m_host);
    // isVisible() is true only when every ancestor is shown too, so without this line the
    // visibility checks in the tests would all read false.
    m_host->window.show();
    m_host->toolPanels()->slideOut(QStringLiteral("Password Keeper:"));
    return m_panel;
}

// Takes the same path as a user: fill the prompt, press OK. It does not check the outcome, so it
// serves wrong passwords too. An empty text is a real attempt and opens a keeper with no master
// password set.
void TestPasswordKeeper::unlockWith(const QString& password)
{
    child<QLineEdit>(m_panel, "Edit_EnterPassword")->setText(password);
    click("Button_OK");
}

// Looks the button up as QAbstractButton because the panel has both push buttons and tool buttons.
// A failed check leaves just this helper: the test is marked as failed, yet the caller goes on
// with its next line.
void TestPasswordKeeper::click(const char* name)
{
    QAbstractButton* button = child<QAbstractButton>(m_panel, name);
    QVERIFY(button);
    // isVisibleTo() asks whether the button is hidden inside the panel, whether or not the panel
    // itself is on screen. This catches a press on a button the user could not reach, such as Edit
    // while the keeper is locked.
    QVERIFY2(button->isVisibleTo(m_panel), name);
    button->click();
}

// -------------------------------------------------------------------------------------------
// The table file

void TestPasswordKeeper::protectedFileRevealsNoCellAndReadsBack()
{
    GridTable table(6);
    fillTable(table);
    QString error;
    QVERIFY2(WritePasswordTable(table, tablePath(), &error), qPrintable(error));

    const QByteArray bytes = readFile(tablePath());
    // The prefix marks the format, and the single line feed checked next means that the sealed
    // text and its line end form one line.
    QVERIFY(bytes.startsWith("DUVPROT1:"));
    QCOMPARE(bytes.count('\n'), 1);
    for (const QString& cell : cellTexts(table))
        QVERIFY2(!bytes.contains(cell.toUtf8()), "a cell text is readable on disk");
    // Base64 alone would hide the cells from the loop above without protecting them, so the plain
    // encoding of the whole table is ruled out as well.
    QVERIFY(!bytes.contains(EncodeTable(table).toBase64()));

    GridTable back(6);
    // Starts at a value the test does not expect, so the Protected checked below must have been
    // set by the loader.
    PasswordFileKind kind = PasswordFileKind::Missing;
    QCOMPARE(LoadPasswordTable(back, tablePath(), &error, &kind), LoadResult::Loaded);
    QCOMPARE(kind, PasswordFileKind::Protected);
    QVERIFY(cellsOf(back) == cellsOf(table));
}

// A list stored as plain CSV must still open, be reported as Plain, and become protected at the
// next write with no cell changed on the way. Reading alone is not expected to convert it.
void TestPasswordKeeper::plainFileIsReadThenProtected()
{
    GridTable table(6);
    fillTable(table);
    m_env->writeDataFile(QStringLiteral("PasswordKeeper.csv"), EncodeTable(table));

    GridTable loaded(6);
    QString error;
    PasswordFileKind kind = PasswordFileKind::Missing;
    QCOMPARE(LoadPasswordTable(loaded, tablePath(), &error, &kind), LoadResult::Loaded);
    QCOMPARE(kind, PasswordFileKind::Plain);
    QVERIFY(cellsOf(loaded) == cellsOf(table));

    QVERIFY2(WritePasswordTable(loaded, tablePath(), &error), qPrintable(error));
    QCOMPARE(InspectPasswordFile(tablePath()), PasswordFileKind::Protected);
    QVERIFY(!readFile(tablePath()).contains("Tr0ub4dor"));
    GridTable again(6);
    QCOMPARE(LoadPasswordTable(again, tablePath(), &error), LoadResult::Loaded);
    QVERIFY(cellsOf(again) == cellsOf(table));
}

void TestPasswordKeeper::machineBoundFileIsReadThenProtectedWithTheKeyFile()
{
    // As earlier versions wrote it: sealed with the key file mixed with the machine id.
    GridTable table(6);
    fillTable(table);
    const QString csv = QString::fromUtf8(EncodeTable(table));
    const QByteArray key = userKey();
    // Sealed by the test's own helpers instead of WritePasswordTable, because that function seals
    // with the key file alone and could not produce this form.
    m_env->writeDataFile(QStringLiteral("PasswordKeeper.csv"),
                         sealWith(csv, machineBoundKey(key)).toLatin1() + "\r\n");

    GridTable loaded(6);
    QString error;
    PasswordFileKind kind = PasswordFileKind::Missing;
    QCOMPARE(LoadPasswordTable(loaded, tablePath(), &error, &kind), LoadResult::Loaded);
    // Both key forms count as Protected. The kind does not tell a caller that the file is still
    // bound to the machine.
    QCOMPARE(kind, PasswordFileKind::Protected);
    QVERIFY(cellsOf(loaded) == cellsOf(table));

    // The next write seals it with the key file alone, which opens it on any computer.
    QVERIFY2(WritePasswordTable(loaded, tablePath(), &error), qPrintable(error));
    // Opened with the plain user key and no machine id. This proves the key was changed, which
    // loading again would not, since the loader accepts both forms.
    QCOMPARE(openWith(QString::fromLatin1(readFile(tablePath())), key),
             std::optional<QString>(csv));
}

// The first number picks the damage in the switch of the test, the second is the expected kind.
// Enum values travel as int, so the enum needs no meta-type. Only the unknown binary data is
// Foreign; a damaged list, or one sealed with another key or by Windows, is recognized as a
// protected list that cannot be opened here.
void TestPasswordKeeper::unusableFilesAreReportedAndKept_data()
{
    QTest::addColumn<int>("damage");
    QTest::addColumn<int>("kind");
    QTest::newRow("changed on disk") << 0 << int(PasswordFileKind::Undecryptable);
    QTest::newRow("another user's key") << 1 << int(PasswordFileKind::Undecryptable);
    QTest::newRow("key gone") << 2 << int(PasswordFileKind::Undecryptable);
    QTest::newRow("binary") << 3 << int(PasswordFileKind::Foreign);
    QTest::newRow("cut short") << 4 << int(PasswordFileKind::Undecryptable);
    QTest::newRow("another computer's key") << 5 << int(PasswordFileKind::Undecryptable);
    QTest::newRow("protected by Windows") << 6 << int(PasswordFileKind::Undecryptable);
    QTest::newRow("protected by Windows, Base64") << 7 << int(PasswordFileKind::Undecryptable);
}

// Starts from a good file, damages it or its key, then checks both directions: loading reports an
// error and leaves the table alone, and writing refuses and leaves the file alone. In each case
// "bytes" ends up equal to what is on disk, since the last line compares against it.
void TestPasswordKeeper::unusableFilesAreReportedAndKept()
{
    QFETCH(int, damage);
    QFETCH(int, kind);
    GridTable original(6);
    fillTable(original);
    QString error;
    QVERIFY(WritePasswordTable(original, tablePath(), &error));
    QByteArray bytes = readFile(tablePath());
    switch (damage) {
    case 0:
        // The prefix takes bytes 0 to 8, so byte 40 lies in the sealed part. Choosing between A
        // and B guarantees a real change while keeping the text well-formed, so it is the content
        // that fails to open and not the outer format.
        bytes[40] = bytes.at(40) == 'A' ? 'B' : 'A';
        writeFile(tablePath(), bytes);
        break;
    case 1:
        QVERIFY(QFile::remove(keyFilePath()));
        // Protecting a value creates a new key file. The table file stays as it was, but the key
        // now present does not fit it.
        QVERIFY(ProtectValue(QStringLiteral("makes another key")));
        break;
    case 2:
        QVERIFY(QFile::remove(keyFilePath()));
        break;
    case 3:
        // The length is given because the data holds zero bytes: without it the array would end at
        // the first one, after 5 of the 10 bytes.
        bytes = QByteArray("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10);
        writeFile(tablePath(), bytes);
        break;
    case 4:
        // The first half still carries the prefix, so the file is taken for a damaged list and not
        // for a foreign file.
        bytes = bytes.left(bytes.size() / 2);
        writeFile(tablePath(), bytes);
        break;
    case 5:
        bytes = sealWith(QString::fromUtf8(EncodeTable(original)), otherKey()).toLatin1();
        writeFile(tablePath(), bytes);
        break;
    case 6:
        bytes = windowsBlob();
        writeFile(tablePath(), bytes);
        break;
    case 7:
        bytes = windowsBlob().toBase64() + "\r\n";
        writeFile(tablePath(), bytes);
        break;
    }

    GridTable table(6);
    // A known cell makes a change visible: if a failed load cleared or partly filled the table,
    // the comparison with "before" would fail.
    table.setCell(1, 0, QStringLiteral("as it was"));
    const auto before = cellsOf(table);
    error.clear();
    PasswordFileKind found = PasswordFileKind::Missing;
    QCOMPARE(LoadPasswordTable(table, tablePath(), &error, &found), LoadResult::Unreadable);
    QCOMPARE(int(found), kind);
    QVERIFY(!error.isEmpty());
    // A list protected elsewhere tells where it can still be had.
    if (found == PasswordFileKind::Undecryptable)
        QVERIFY(error.contains(QStringLiteral("exported there and imported here")));
    QVERIFY(cellsOf(table) == before);

    // Never written over, by anyone who writes the keeper's file.
    error.clear();
    // The write must look at the existing file first. With another user's key in place, sealing
    // would succeed, so the refusal has to come from the old list being unreadable, not from a
    // missing key.
    QVERIFY(!WritePasswordTable(table, tablePath(), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readFile(tablePath()), bytes);
}

// A missing file and an empty one give different results, but neither is an error: there is
// nothing in them to lose.
void TestPasswordKeeper::missingAndEmptyFilesLeaveTheTable_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("result");
    QTest::newRow("missing") << false << int(LoadResult::Missing);
    QTest::newRow("empty") << true << int(LoadResult::Empty);
}

// The counterpart to the unusable files: loading leaves the table and the error text untouched,
// and here a write is allowed to create or replace the file.
void TestPasswordKeeper::missingAndEmptyFilesLeaveTheTable()
{
    QFETCH(bool, exists);
    QFETCH(int, result);
    if (exists)
        m_env->writeDataFile(QStringLiteral("PasswordKeeper.csv"), QByteArray());
    GridTable table(6);
    table.setCell(1, 0, QStringLiteral("kept"));
    QString error;
    QCOMPARE(int(LoadPasswordTable(table, tablePath(), &error)), result);
    QCOMPARE(table.cell(1, 0), QStringLiteral("kept"));
    QVERIFY(error.isEmpty());
    // Both are written protected.
    QVERIFY(WritePasswordTable(table, tablePath(), &error));
    QCOMPARE(InspectPasswordFile(tablePath()), PasswordFileKind::Protected);
}

// -------------------------------------------------------------------------------------------
// The panel

void TestPasswordKeeper::lockedAtStartAndAfterEverySlideOut()
{
    fillTable(*m_table);
    makePanel(QStringLiteral("master"));
    QWidget* content = child<QWidget>(m_panel, "PasswordKeeperContent");
    QWidget* prompt = child<QWidget>(m_panel, "Panel_EnterPassword");
    QVERIFY(!content->isVisible());
    QVERIFY(prompt->isVisible());
    QVERIFY(!m_panel->isUnlocked());

    unlockWith(QStringLiteral("master"));
    QVERIFY(content->isVisible());
    QVERIFY(!prompt->isVisible());
    QVERIFY(m_box->shown.isEmpty());
    // The grid's signal is emitted directly in place of a mouse click. The panel answers by
    // copying row 1 into the edit fields.
    Q_EMIT child<StringGrid>(m_panel, "StringGrid_Password")->cellClicked(1, 0);
    QCOMPARE(child<QLineEdit>(m_panel, "Edit_Password")->text(), QStringLiteral("Tr0ub4dor&3"));

    // Any side panel sliding out locks the keeper, and nothing of the record stays behind.
    m_host->toolPanels()->slideOut(QStringLiteral("DUV Notes:"));
    QVERIFY(!m_panel->isUnlocked());
    // The keeper is no longer the open panel here, so isVisible() would be false for both widgets
    // and prove nothing. isVisibleTo() shows which of the two the panel has hidden itself.
    QVERIFY(!content->isVisibleTo(m_panel));
    QVERIFY(prompt->isVisibleTo(m_panel));
    QVERIFY(child<QLineEdit>(m_panel, "Edit_Password")->text().isEmpty());
    m_host->toolPanels()->slideOut(QStringLiteral("Password Keeper:"));
    QVERIFY(prompt->isVisible());
}

// "rewritten" tells whether Password.ini must hold a hash afterwards. That happens when a password
// stored as plain text, or none at all, is entered correctly. A wrong entry or an existing hash
// leaves the file as it is.
void TestPasswordKeeper::unlock_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("plain, right") << "Sesame"
                                  << "Sesame" << true << true;
    QTest::newRow("plain, other case") << "Sesame"
                                       << "sesame" << false << false;
    // The stored text is compared as it stands, without trimming: "Sesame" does not match "Sesame"
    // followed by a line break.
    QTest::newRow("plain with line break") << "Sesame\r\n"
                                           << "Sesame" << false << false;
    // With nothing stored, the empty password opens the keeper, and its hash is written at once,
    // so the file no longer looks unset after the first unlock.
    QTest::newRow("no file, empty password") << ""
                                             << "" << true << true;
    QTest::newRow("no file, a password") << ""
                                         << "x" << false << false;
    // The "#hash:" mark is for the test alone: it is replaced by a real hash of the text behind it
    // before the panel sees it.
    QTest::newRow("hashed, right") << "#hash:Sesame"
                                   << "Sesame" << true << false;
    QTest::newRow("hashed, wrong") << "#hash:Sesame"
                                   << "Sesame1" << false << false;
}

void TestPasswordKeeper::unlock()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    QFETCH(bool, rewritten);
    if (stored.startsWith(QStringLiteral("#hash:")))
        stored = *HashPassword(stored.mid(6));
    makePanel(stored);
    const QByteArray before = m_env->readDataFile(QStringLiteral("Password.ini"));

    unlockWith(typed);

    QCOMPARE(m_panel->isUnlocked(), opens);
    QCOMPARE(child<QWidget>(m_panel, "PasswordKeeperContent")->isVisible(), opens);
    QCOMPARE(m_box->shown, opens ? QStringList() : QStringList{kIncorrect});
    // The prompt closes either way.
    QVERIFY(!child<QWidget>(m_panel, "Panel_EnterPassword")->isVisible());
    QVERIFY(child<QLineEdit>(m_panel, "Edit_EnterPassword")->text().isEmpty());
    const QByteArray after = m_env->readDataFile(QStringLiteral("Password.ini"));
    if (rewritten) {
        QVERIFY(IsPasswordHash(QString::fromUtf8(after)));
        // Checking the form is not enough: a hash of some other text would lock the user out, so
        // the typed password must verify against what was written.
        QVERIFY(VerifyPassword(QString::fromUtf8(after), typed));
    } else {
        QCOMPARE(after, before);
    }
    // The text in memory must follow the file. If it kept the plain password after a rewrite, a
    // later unlock would compare against outdated data.
    QCOMPARE(m_panel->lockText().toUtf8(), rewritten ? after : stored.toUtf8());
}

// A wrong password closes the prompt without opening the list, so there is no second try on the
// spot. Sliding the panel in and out again brings the prompt back.
void TestPasswordKeeper::wrongPasswordHidesUntilNextSlideOut()
{
    makePanel(QStringLiteral("right"));
    unlockWith(QStringLiteral("wrong"));
    QVERIFY(!child<QWidget>(m_panel, "Panel_EnterPassword")->isVisible());
    QVERIFY(!child<QWidget>(m_panel, "PasswordKeeperContent")->isVisible());
    m_host->toolPanels()->slideIn();
    m_host->toolPanels()->slideOut(QStringLiteral("Password Keeper:"));
    QVERIFY(child<QWidget>(m_panel, "Panel_EnterPassword")->isVisible());
    unlockWith(QStringLiteral("right"));
    QVERIFY(m_panel->isUnlocked());
}

// A password typed but not confirmed must not wait in the field for whoever slides the panel out
// next.
void TestPasswordKeeper::slideInEmptiesThePrompt()
{
    makePanel(QStringLiteral("right"));
    child<QLineEdit>(m_panel, "Edit_EnterPassword")->setText(QStringLiteral("half typed"));
    m_host->toolPanels()->slideIn();
    QVERIFY(child<QLineEdit>(m_panel, "Edit_EnterPassword")->text().isEmpty());
}

// Takes one table through add, edit and delete. After each step the file is loaded again and
// compared with the table in memory, so a step that changed just one of them fails.
void TestPasswordKeeper::addEditDeleteWriteTheProtectedFile()
{
    fillTable(*m_table);
    makePanel(QString());
    unlockWith(QString());

    child<QLineEdit>(m_panel, "Edit_Description")->setText(QStringLiteral("Auction site"));
    child<QLineEdit>(m_panel, "Edit_UserName")->setText(QStringLiteral("bidder"));
    child<QLineEdit>(m_panel, "Edit_Website")->setText(QStringLiteral("auction.example"));
    child<QLineEdit>(m_panel, "Edit_Password")->setText(QStringLiteral("Xy!9 zz"));
    child<QLineEdit>(m_panel, "Edit_Category")->setText(QStringLiteral("Shop"));
    child<QPlainTextEdit>(m_panel, "Memo_Comment")->setPlainText(QStringLiteral("line 1\nline 2"));
    click("Button_Add");
    QCOMPARE(m_box->shown, QStringList{kAdded});
    // Sorted on the description, with the new record current.
    QCOMPARE(m_table->cell(1, 0), QStringLiteral("Auction site"));
    // Sorting moves rows, so the cursor has to follow the record: "Auction site" goes before
    // "Bank, main" and takes row 1, pushing Bank to 2 and Mail to 3.
    QCOMPARE(m_table->currentRow(), 1);
    // The memo gives a bare line feed, while the table stores a carriage return and line feed.
    QCOMPARE(m_table->cell(1, 5), QStringLiteral("line 1\r\nline 2"));
    QVERIFY(m_host->filesPresent.contains(QStringLiteral("PasswordKeeper.csv")));
    QVERIFY(!readFile(tablePath()).contains("Xy!9"));
    GridTable onDisk(6);
    QString error;
    QCOMPARE(LoadPasswordTable(onDisk, tablePath(), &error), LoadResult::Loaded);
    QVERIFY(cellsOf(onDisk) == cellsOf(*m_table));

    // A click shows a record; Edit writes it back and sorts again.
    m_table->setCurrentRow(3);
    Q_EMIT child<StringGrid>(m_panel, "StringGrid_Password")->cellClicked(3, 0);
    QCOMPARE(child<QLineEdit>(m_panel, "Edit_Description")->text(), QStringLiteral("Mail"));
    child<QLineEdit>(m_panel, "Edit_Description")->setText(QStringLiteral("Backup mail"));
    click("Button_Edit");
    QCOMPARE(m_box->shown.last(), kChanged);
    // Renaming moves the record from row 3 to row 2, since "Backup mail" sorts between "Auction
    // site" and "Bank, main". The password was not touched and must travel with it.
    QCOMPARE(m_table->cell(2, 0), QStringLiteral("Backup mail"));
    QCOMPARE(m_table->cell(2, 3), QStringLiteral("correct horse"));
    QCOMPARE(m_table->currentRow(), 2);
    QCOMPARE(LoadPasswordTable(onDisk, tablePath(), &error), LoadResult::Loaded);
    QVERIFY(cellsOf(onDisk) == cellsOf(*m_table));

    // Delete asks; No keeps the record.
    m_box->yesNoAnswers.clear();
    m_box->yesNoAnswers.enqueue(false);
    click("Button_Delete");
    // Four rows are the headings and three records, so nothing was deleted.
    QCOMPARE(m_table->rowCount(), 4);
    m_box->yesNoAnswers.clear();
    m_box->yesNoAnswers.enqueue(true);
    click("Button_Delete");
    QCOMPARE(m_box->questions, (QStringList{QStringLiteral("Delete selected password?"),
                                            QStringLiteral("Delete selected password?")}));
    QCOMPARE(m_box->shown.last(), kDeleted);
    QCOMPARE(m_table->rowCount(), 3);
    QVERIFY(!cellsOf(*m_table).contains(
        QStringList{QStringLiteral("Backup mail"), QStringLiteral("alice"), QString(),
                    QStringLiteral("correct horse"), QStringLiteral("Web"), QString()}));
    // The deleted record must not stay in the fields, where a later Add would bring it back.
    QVERIFY(child<QLineEdit>(m_panel, "Edit_Description")->text().isEmpty());
    QCOMPARE(LoadPasswordTable(onDisk, tablePath(), &error), LoadResult::Loaded);
    QVERIFY(cellsOf(onDisk) == cellsOf(*m_table));
}

void TestPasswordKeeper::firstRecordFillsTheEmptyRow()
{
    makePanel(QString());
    unlockWith(QString());
    // The table opens with its edit fields even while it holds nothing to click.
    QVERIFY(child<QWidget>(m_panel, "GroupBox_Password")->isVisible());
    child<QLineEdit>(m_panel, "Edit_Description")->setText(QStringLiteral("First"));
    click("Button_Add");
    // The two rows are the headings and the new record. A record appended behind a blank row would
    // give three and leave row 1 empty.
    QCOMPARE(m_table->rowCount(), 2);
    QCOMPARE(m_table->cell(1, 0), QStringLiteral("First"));
}

// All three changes are tried against a file that must not be replaced. Each has to report one
// error, show no confirmation, put the table back as it was and leave the list of present files
// alone. Otherwise the screen would show records that were never saved.
void TestPasswordKeeper::failedSaveKeepsTableAndFile()
{
    fillTable(*m_table);
    // A list this user cannot open: it must survive whatever the panel does.
    writeFile(tablePath(), "DUVPROT1:AAAAbm90IG91ciBrZXk=\r\n");
    makePanel(QString());
    unlockWith(QString());
    const auto before = cellsOf(*m_table);
    child<QLineEdit>(m_panel, "Edit_Description")->setText(QStringLiteral("New"));
    click("Button_Add");
    m_table->setCurrentRow(1);
    click("Button_Edit");
    m_box->yesNoAnswers.clear();
    // Delete is confirmed with Yes so that it gets as far as the write. With No it would stop
    // before the save and prove nothing.
    m_box->yesNoAnswers.enqueue(true);
    click("Button_Delete");
    QCOMPARE(m_box->errors.size(), 3);
    QVERIFY(m_box->messages.isEmpty());
    QVERIFY(cellsOf(*m_table) == before);
    QCOMPARE(readFile(tablePath()), QByteArray("DUVPROT1:AAAAbm90IG91ciBrZXk=\r\n"));
    QVERIFY(!m_host->filesPresent.contains(QStringLiteral("PasswordKeeper.csv")));
}

// The bar counts keystrokes that edit, not the length or quality of the text: 8 for each, up to
// 100.
void TestPasswordKeeper::strengthBar()
{
    fillTable(*m_table);
    makePanel(QString());
    unlockWith(QString());
    auto* password = child<QLineEdit>(m_panel, "Edit_Password");
    password->setFocus();
    QTest::keyClicks(password, QStringLiteral("abc"));
    // Three keys at 8 each make 24. The Backspace and Delete that follow count as well and give
    // 40, although the text gets shorter and Delete at its end removes nothing.
    QCOMPARE(m_panel->strength(), 24);
    QTest::keyClick(password, Qt::Key_Backspace);
    QTest::keyClick(password, Qt::Key_Delete);
    QCOMPARE(m_panel->strength(), 40);
    // Moving the cursor types nothing.
    QTest::keyClick(password, Qt::Key_Left);
    QCOMPARE(m_panel->strength(), 40);
    QTest::keyClicks(password, QStringLiteral("defghijk"));
    // Eight more keys would make 40 + 64 = 104, so this also checks the upper limit.
    QCOMPARE(m_panel->strength(), 100);

    click("Button_ShowPassword");
    QCOMPARE(password->echoMode(), QLineEdit::Normal);
    QCOMPARE(m_panel->strength(), 0);
    // Lifts the bar off zero again, so that the next button has something to reset. The same is
    // done before Clear and before a record is shown.
    QTest::keyClicks(password, QStringLiteral("x"));
    click("Button_HidePassword");
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(m_panel->strength(), 0);
    QTest::keyClicks(password, QStringLiteral("x"));
    click("Button_Clear");
    QCOMPARE(m_panel->strength(), 0);
    QVERIFY(password->text().isEmpty());
    QTest::keyClicks(password, QStringLiteral("x"));
    Q_EMIT child<StringGrid>(m_panel, "StringGrid_Password")->cellClicked(1, 0);
    QCOMPARE(m_panel->strength(), 0);
}

void TestPasswordKeeper::websiteButtonOpensTheAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("opened");
    QTest::newRow("full address") << "https://bank.example/login"
                                  << "https://bank.example/login";
    QTest::newRow("bare host") << "www.example.org"
                               << "http://www.example.org";
    QTest::newRow("empty") << "  "
                           << "";
}

void TestPasswordKeeper::websiteButtonOpensTheAddress()
{
    QFETCH(QString, typed);
    QFETCH(QString, opened);
    // Created before the click, because it records the addresses that the button asks the system
    // to open.
    RecordingShell shell;
    makePanel(QString());
    unlockWith(QString());
    child<QLineEdit>(m_panel, "Edit_Website")->setText(typed);
    click("Button_Website");
    if (opened.isEmpty())
        QVERIFY(shell.openedUrls.isEmpty());
    else
        QCOMPARE(shell.openedUrls, QList<QUrl>{QUrl(opened)});
}

void TestPasswordKeeper::generatorButtonShowsItsPanel()
{
    makePanel(QString());
    unlockWith(QString());
    QCOMPARE(child<QToolButton>(m_panel, "Image_Generator")->toolTip(),
             QStringLiteral("Password Generator"));
    click("Image_Generator");
    QCOMPARE(m_host->shownPages, QList<int>{PageContacts});
    QVERIFY(m_panel->generator());
    // The generator is not placed inside the keeper but in the navigation panel of the contacts
    // page, which is why the button also has to switch to that page.
    QCOMPARE(m_panel->generator()->parentWidget(), m_host->navigationPanel(PageContacts));
}

void TestPasswordKeeper::changeMasterPassword()
{
    fillTable(*m_table);
    makePanel(QStringLiteral("old"));
    unlockWith(QStringLiteral("old"));
    m_panel->showChangePassword();
    QWidget* panel = child<QWidget>(m_panel, "Panel_ChangePassword");
    QVERIFY(panel->isVisible());
    QVERIFY(child<QLineEdit>(m_panel, "Edit_NewPassword")->text().isEmpty());
    child<QLineEdit>(m_panel, "Edit_NewPassword")->setText(QStringLiteral("new one"));
    click("Button_Change");
    QCOMPARE(m_box->shown, QStringList{kMasterChanged});
    QVERIFY(!panel->isVisible());
    // Read back from disk, so the test covers what the next program start will find, not just what
    // the panel holds in memory.
    const QString stored = QString::fromUtf8(m_env->readDataFile(QStringLiteral("Password.ini")));
    QVERIFY(IsPasswordHash(stored));
    QVERIFY(VerifyPassword(stored, QStringLiteral("new one")));
    QVERIFY(!VerifyPassword(stored, QStringLiteral("old")));
    QCOMPARE(m_panel->lockText(), stored);

    m_host->toolPanels()->slideOut(QStringLiteral("DUV Notes:"));
    m_host->toolPanels()->slideOut(QStringLiteral("Password Keeper:"));
    unlockWith(QStringLiteral("old"));
    QVERIFY(!m_panel->isUnlocked());
    // The wrong attempt has closed the prompt, so the panel has to slide out afresh before the new
    // password can be entered.
    m_host->toolPanels()->slideOut(QStringLiteral("DUV Notes:"));
    m_host->toolPanels()->slideOut(QStringLiteral("Password Keeper:"));
    unlockWith(QStringLiteral("new one"));
    QVERIFY(m_panel->isUnlocked());
}

// First use depends on the stored text being empty, not on whether the file exists: a missing and
// an empty Password.ini must look the same to the user.
void TestPasswordKeeper::firstUseIsExplained_data()
{
    QTest::addColumn<bool>("fileWritten");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("firstUse");
    QTest::newRow("no lock file") << false << "" << true;
    QTest::newRow("empty lock file") << true << "" << true;
    QTest::newRow("plain password") << true << "Sesame" << false;
    QTest::newRow("hashed password") << true << "#hash:Sesame" << false;
}

void TestPasswordKeeper::firstUseIsExplained()
{
    QFETCH(bool, fileWritten);
    QFETCH(QString, stored);
    QFETCH(bool, firstUse);
    if (stored.startsWith(QStringLiteral("#hash:")))
        stored = *HashPassword(stored.mid(6));
    // makePanel() writes no file for an empty text, so the row with an empty lock file has to
    // create it here.
    if (fileWritten)
        m_env->writeDataFile(QStringLiteral("Password.ini"), stored.toUtf8());
    makePanel(stored);

    auto* note = child<QLabel>(m_panel, "Label_FirstUse");
    auto* set = child<QPushButton>(m_panel, "Button_SetPassword");
    QVERIFY(note && set);
    QCOMPARE(note->isVisible(), firstUse);
    QCOMPARE(set->isVisible(), firstUse);
    // Rows with a password are done once the note and the button are known to be hidden. What
    // follows applies to first use.
    if (!firstUse)
        return;
    QVERIFY(note->text().contains(QStringLiteral("empty")));
    QVERIFY(note->text().contains(QStringLiteral("Set Password")));
    // Nothing to set before something is typed.
    QVERIFY(!set->isEnabled());
    child<QLineEdit>(m_panel, "Edit_EnterPassword")->setText(QStringLiteral("x"));
    QVERIFY(set->isEnabled());
}

void TestPasswordKeeper::firstUseSetsTheMasterPasswordAtOnce()
{
    fillTable(*m_table);
    makePanel(QString());
    child<QLineEdit>(m_panel, "Edit_EnterPassword")->setText(QStringLiteral("first one"));
    // The button stores the typed text as the new master password and unlocks in one step, with no
    // press on OK and without asking for the empty password first.
    click("Button_SetPassword");

    QVERIFY(m_panel->isUnlocked());
    QVERIFY(child<QWidget>(m_panel, "PasswordKeeperContent")->isVisible());
    QCOMPARE(m_box->shown, QStringList{kMasterChanged});
    const QString stored = QString::fromUtf8(m_env->readDataFile(QStringLiteral("Password.ini")));
    QVERIFY(VerifyPassword(stored, QStringLiteral("first one")));
    QCOMPARE(m_panel->lockText(), stored);

    // From now on the prompt asks for that password and no longer explains the empty one.
    m_host->toolPanels()->slideOut(QStringLiteral("DUV Notes:"));
    m_host->toolPanels()->slideOut(QStringLiteral("Password Keeper:"));
    QVERIFY(!child<QLabel>(m_panel, "Label_FirstUse")->isVisible());
    QVERIFY(!child<QPushButton>(m_panel, "Button_SetPassword")->isVisible());
    // The empty password opened the keeper until now and must be refused from here on.
    unlockWith(QString());
    QVERIFY(!m_panel->isUnlocked());
    m_host->toolPanels()->slideOut(QStringLiteral("DUV Notes:"));
    m_host->toolPanels()->slideOut(QStringLiteral("Password Keeper:"));
    unlockWith(QStringLiteral("first one"));
    QVERIFY(m_panel->isUnlocked());
}

// A message box takes the pointer off the panel, and leaving normally makes the panel slide in,
// which would lock the keeper after every Add. The test repeats this for three records and then
// checks that leaving without a box still works.
void TestPasswordKeeper::confirmationsKeepThePanelOpen()
{
    fillTable(*m_table);
    const int rows = m_table->rowCount();
    makePanel(QStringLiteral("Sesame"));
    ToolPanelTab* panels = m_host->toolPanels();
    auto* frame = m_host->window.findChild<QFrame*>(QStringLiteral("AdvToolPanel_Notes_Panel"));
    QVERIFY(frame);
    // A real box is modal: it takes the pointer off the panel while it is up.
    int boxes = 0;
    // Called for each message the scripted dialogs show. It holds references to local variables,
    // so it is replaced by an empty function before the test ends.
    m_box->whileShown = [&] {
        QDialog box(&m_host->window);
        box.setModal(true);
        box.show();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(frame, &leave);
        ++boxes;
    };
    unlockWith(QStringLiteral("Sesame"));
    QVERIFY(m_panel->isUnlocked());

    for (const QString& site :
         {QStringLiteral("Bank"), QStringLiteral("Mail"), QStringLiteral("Shop")}) {
        child<QLineEdit>(m_panel, "Edit_Description")->setText(site);
        child<QLineEdit>(m_panel, "Edit_Password")->setText(site + QStringLiteral("!1"));
        click("Button_Add");
        QVERIFY2(!panels->isAboutToSlideIn(), qPrintable(site));
        QCOMPARE(panels->openPanel(), panels->indexOf(QStringLiteral("Password Keeper:")));
        QVERIFY(m_panel->isUnlocked());
    }
    // One box for each Add and none for the unlock, which proves that the leave event was really
    // sent during each confirmation.
    QCOMPARE(boxes, 3);
    QCOMPARE(m_box->shown, QStringList(3, kAdded));
    // "Mail" is already in the table, so the count also shows that an equal description adds a
    // record and does not replace the old one.
    QCOMPARE(m_table->rowCount(), rows + 3);

    // Without a box, the pointer leaving the panel does slide it in.
    m_box->whileShown = {};
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(frame, &leave);
    // The same event now has its normal effect. Without this check the loop above would also pass
    // if the frame ignored leave events altogether.
    QVERIFY(panels->isAboutToSlideIn());
}

void TestPasswordKeeper::printPasswordsPreviews()
{
    fillTable(*m_table);
    makePanel(QString());
    unlockWith(QString());
    m_box->previewAnswers.clear();
    // Answers the preview with No, so the test stops there. What counts is that the print settings
    // and the preview each came up once.
    m_box->previewAnswers.enqueue(false);
    m_panel->printPasswords();
    QCOMPARE(m_box->gridSettingsShown.size(), 1);
    QCOMPARE(m_box->previews, 1);
    // Locked, the list prints nothing.
    m_host->toolPanels()->slideOut(QStringLiteral("DUV Notes:"));
    m_panel->printPasswords();
    QCOMPARE(m_box->previews, 1);
}

// The secret goes out with the hint that clipboard managers on KDE look for to keep it out of
// their history, and it disappears by itself when its time is up.
void TestPasswordKeeper::copiedPasswordIsMarkedAndCleared()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    CopySecretToClipboard(QStringLiteral("s3cret"), 200);
    // Read before the event loop runs again, since the data object belongs to the clipboard and is
    // gone once the content changes.
    const QMimeData* data = clipboard->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), QStringLiteral("s3cret"));
    QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    // Runs the event loop while it waits, which the clearing timer needs in order to fire.
    QTRY_VERIFY(clipboard->text().isEmpty());
}

void TestPasswordKeeper::laterCopyIsNotCleared()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    CopySecretToClipboard(QStringLiteral("s3cret"), 200);
    clipboard->setText(QStringLiteral("something the user copied"));
    // Waits twice the time given to the secret, so clearing was due and must have been skipped
    // because the clipboard held something else.
    QTest::qWait(400);
    QCOMPARE(clipboard->text(), QStringLiteral("something the user copied"));
    // The same password copied again is a new copy with its own time.
    CopySecretToClipboard(QStringLiteral("s3cret"), 60000);
    // Both copies carry the same text, so comparing the content cannot tell them apart. The second
    // must be cleared on its own short time; waiting for the 60000 of the first would run past the
    // limit of QTRY_VERIFY.
    CopySecretToClipboard(QStringLiteral("s3cret"), 200);
    QTRY_VERIFY(clipboard->text().isEmpty());
}

void TestPasswordKeeper::copyButtonCopiesThePassword()
{
    fillTable(*m_table);
    makePanel(QString());
    unlockWith(QString());
    Q_EMIT child<StringGrid>(m_panel, "StringGrid_Password")->cellClicked(1, 0);
    click("Button_CopyPassword");
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), QStringLiteral("Tr0ub4dor&3"));
    QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    // The clipboard is shared by the whole process, so the password is removed here and not left
    // for the tests that follow.
    QGuiApplication::clipboard()->clear();
}

// -------------------------------------------------------------------------------------------
// The generator

void TestPasswordKeeper::halfToEven_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("half");
    QTest::newRow("7") << 7 << 4;
    QTest::newRow("5") << 5 << 2;
    QTest::newRow("9") << 9 << 4;
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("3") << 3 << 2;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("8") << 8 << 4;
    QTest::newRow("13") << 13 << 6;
    QTest::newRow("15") << 15 << 8;
}

void TestPasswordKeeper::halfToEven()
{
    QFETCH(int, length);
    QFETCH(int, half);
    QCOMPARE(HalfToEven(length), half);
}

// A draw below 65 is raised by 65 to a character code. Codes 90 to 96 are not usable letters here
// and each has a fixed replacement; codes above 122 fall back by 10, so 58 gives 123, then 113,
// which is q. Draws from 65 on are taken as codes directly, so 90 gives the same D as 25.
void TestPasswordKeeper::letterRule_data()
{
    QTest::addColumn<int>("draw");
    QTest::addColumn<QChar>("letter");
    QTest::newRow("0") << 0 << QChar(u'A');
    QTest::newRow("24") << 24 << QChar(u'Y');
    QTest::newRow("25 is 90") << 25 << QChar(u'D');
    QTest::newRow("26 is 91") << 26 << QChar(u'E');
    QTest::newRow("27 is 92") << 27 << QChar(u'a');
    QTest::newRow("28 is 93") << 28 << QChar(u'b');
    QTest::newRow("29 is 94") << 29 << QChar(u'G');
    QTest::newRow("30 is 95") << 30 << QChar(u'K');
    QTest::newRow("31 is 96") << 31 << QChar(u'P');
    QTest::newRow("57 is z") << 57 << QChar(u'z');
    QTest::newRow("58 wraps to q") << 58 << QChar(u'q');
    QTest::newRow("64 wraps to w") << 64 << QChar(u'w');
    QTest::newRow("65") << 65 << QChar(u'A');
    QTest::newRow("90 maps") << 90 << QChar(u'D');
    QTest::newRow("121") << 121 << QChar(u'y');
}

void TestPasswordKeeper::letterRule()
{
    QFETCH(int, draw);
    QFETCH(QChar, letter);
    QCOMPARE(LetterForDraw(draw), letter);
}

// Goes through every draw from 0 to 121. Small z has a single source, 57 + 65 = 122, because
// direct codes end at 121, which is y. Capital Z would be code 90, reached by draws 25 and 90, and
// both are replaced.
void TestPasswordKeeper::letterRuleNeverGivesZ()
{
    for (int g = 0; g <= 121; ++g) {
        const QChar c = LetterForDraw(g);
        QVERIFY(isLetterOfRule(c));
        QVERIFY(c != QLatin1Char('Z'));
        QCOMPARE(c == QLatin1Char('z'), g == 57);
    }
}

// The three types add up instead of excluding each other. With all three and length 5, a password
// has 5 digits, 5 letters and 2 letter-digit pairs, 14 characters in all. Pairs alone at length 7
// give 8 characters, and at length 1 none.
void TestPasswordKeeper::generate_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<bool>("letters");
    QTest::addColumn<bool>("alfa");
    QTest::newRow("numeric 7") << 7 << true << false << false;
    QTest::newRow("char 12") << 12 << false << true << false;
    QTest::newRow("alfa 7") << 7 << false << false << true;
    QTest::newRow("alfa 1 is empty") << 1 << false << false << true;
    QTest::newRow("all three 5") << 5 << true << true << true;
    QTest::newRow("none") << 8 << false << false << false;
    QTest::newRow("length 0") << 0 << true << true << true;
}

void TestPasswordKeeper::generate()
{
    QFETCH(int, length);
    QFETCH(bool, numeric);
    QFETCH(bool, letters);
    QFETCH(bool, alfa);
    const PasswordRecipe recipe{length, numeric, letters, alfa};
    const int pairs = HalfToEven(length);
    const QStringList passwords = GeneratePasswords(recipe, 300);
    QCOMPARE(passwords.size(), 300);
    QSet<QChar> digitsSeen;
    for (const QString& p : passwords) {
        QCOMPARE(p.size(),
                 (numeric ? length : 0) + (letters ? length : 0) + (alfa ? 2 * pairs : 0));
        // Walks through the password part by part. The order is fixed: digits, then letters, then
        // pairs, and a part that is switched off takes no room.
        int at = 0;
        if (numeric) {
            QVERIFY(isDigits(p.mid(at, length), '1', '9'));
            for (const QChar c : p.mid(at, length))
                digitsSeen.insert(c);
            at += length;
        }
        if (letters) {
            for (const QChar c : p.mid(at, length))
                QVERIFY(isLetterOfRule(c));
            at += length;
        }
        if (alfa)
            for (int i = 0; i < pairs; ++i) {
                QVERIFY(isLetterOfRule(p.at(at + 2 * i)));
                // Pair digits run from 0 to 8 while the numeric part runs from 1 to 9, so the two
                // parts must not share one range.
                QVERIFY(isDigits(QString(p.at(at + 2 * i + 1)), '0', '8'));
            }
    }
    // All nine digits have to turn up somewhere in the 300 passwords. With at least 1500 digits
    // drawn, a missing one points to a wrong range and not to bad luck.
    if (numeric && length > 0)
        QCOMPARE(digitsSeen.size(), 9);
    QVERIFY(GeneratePasswords(recipe, 0).isEmpty());
    // A negative count is treated like zero and gives an empty list.
    QVERIFY(GeneratePasswords(recipe, -3).isEmpty());
}

void TestPasswordKeeper::randomSets()
{
    // The set has 90 characters but the # occurs twice, which leaves 89 different ones. The
    // lengths expected in randomPasswords_data() rest on these numbers.
    QCOMPARE(kRandomSet1.size(), 90);
    QCOMPARE(kRandomSet1.count(QLatin1Char('#')), 2);
    QCOMPARE(QSet<QChar>(kRandomSet1.begin(), kRandomSet1.end()).size(), 89);
    QCOMPARE(kRandomSet2, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
}

// No character repeats, so the set limits the length. Set 1 stops at its 89 different characters
// even when 500 are asked for. Set 2 gives all 26 letters for 26, but just 25 for 27 or more.
void TestPasswordKeeper::randomPasswords_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("expected");
    QTest::newRow("random 1, 12") << 1 << 12 << 12;
    QTest::newRow("random 1, 89 uses every character") << 1 << 89 << 89;
    QTest::newRow("random 1, 90") << 1 << 90 << 89;
    QTest::newRow("random 1, 500") << 1 << 500 << 89;
    QTest::newRow("random 2, 30") << 2 << 30 << 25;
    QTest::newRow("random 2, 26") << 2 << 26 << 26;
    QTest::newRow("random 2, 27") << 2 << 27 << 25;
    QTest::newRow("random 2, 0") << 2 << 0 << 0;
}

void TestPasswordKeeper::randomPasswords()
{
    QFETCH(int, set);
    QFETCH(int, length);
    QFETCH(int, expected);
    const QString& chars = set == 1 ? kRandomSet1 : kRandomSet2;
    const QStringList passwords = RandomPasswords(chars, length, 20);
    QCOMPARE(passwords.size(), 20);
    for (const QString& p : passwords) {
        QCOMPARE(p.size(), expected);
        const QSet<QChar> distinct(p.begin(), p.end());
        // Equal sizes mean that no character was used twice, which also holds for # although set 1
        // lists it twice.
        QCOMPARE(distinct.size(), p.size());
        for (const QChar c : p)
            QVERIFY(chars.contains(c));
    }
    QVERIFY(RandomPasswords(chars, length, 0).isEmpty());
}

void TestPasswordKeeper::generatorPanel()
{
    PasswordGeneratorPanel panel;
    QVERIFY(child<QCheckBox>(&panel, "CheckBox_Numeric")->isChecked());
    QVERIFY(!child<QCheckBox>(&panel, "CheckBox_Char")->isChecked());
    QVERIFY(!child<QCheckBox>(&panel, "CheckBox_AlfaNumeric")->isChecked());
    QCOMPARE(child<QSpinBox>(&panel, "SpinEdit_Length")->value(), 7);
    QCOMPARE(child<QSpinBox>(&panel, "SpinEdit_Piece")->value(), 9);
    auto* memo = panel.resultMemo();

    child<QPushButton>(&panel, "Button_Generate")->click();
    QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 9);
    for (const QString& line : lines) {
        QCOMPARE(line.size(), 7);
        QVERIFY(isDigits(line, '1', '9'));
    }
    // Random 1 and 2 add to the memo; Generate empties it first.
    child<QPushButton>(&panel, "Button_Random2")->click();
    // Nine more lines behind the nine from Generate make 18, and Random 1 then brings 27. The last
    // line comes from the second set, so it is all small letters, 7 long like the numeric ones.
    lines = memo->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 18);
    QVERIFY(lines.last().size() == 7 && lines.last() == lines.last().toLower());
    child<QPushButton>(&panel, "Button_Random1")->click();
    QCOMPARE(memo->toPlainText().split(QLatin1Char('\n')).size(), 27);
    child<QPushButton>(&panel, "Button_Generate")->click();
    QCOMPARE(memo->toPlainText().split(QLatin1Char('\n')).size(), 9);

    child<QSpinBox>(&panel, "SpinEdit_Piece")->setValue(0);
    child<QPushButton>(&panel, "Button_Generate")->click();
    QVERIFY(memo->toPlainText().isEmpty());
    // A count of zero must not leave a blank line behind when adding to an empty memo.
    child<QPushButton>(&panel, "Button_Random1")->click();
    QVERIFY(memo->toPlainText().isEmpty());

    // With no type checked every password is an empty line.
    child<QSpinBox>(&panel, "SpinEdit_Piece")->setValue(3);
    child<QCheckBox>(&panel, "CheckBox_Numeric")->setChecked(false);
    child<QPushButton>(&panel, "Button_Generate")->click();
    // Three empty passwords still make three lines, so blocks are counted here rather than visible
    // text.
    QCOMPARE(memo->document()->blockCount(), 3);
    QCOMPARE(panel.lines(), QStringList(3, QString()));
    child<QSpinBox>(&panel, "SpinEdit_Piece")->setValue(1);
    child<QPushButton>(&panel, "Button_Generate")->click();
    // One empty password and no password at all look the same as text, so lines() must keep count
    // of them: one entry here, not an empty list.
    QCOMPARE(panel.lines(), QStringList(1, QString()));
    child<QPushButton>(&panel, "Button_Random2")->click();
    QCOMPARE(panel.lines().size(), 2);
    // The random password goes below the empty line. A panel that judged the memo by its text
    // would take it for empty and write over that first line.
    QVERIFY(panel.lines().first().isEmpty());
}

void TestPasswordKeeper::generatorSavesItsLines()
{
    PasswordGeneratorPanel panel;
    child<QPushButton>(&panel, "Button_Generate")->click();
    const QString path = m_env->drive() + QStringLiteral("/passwords.txt");
    // The path must be queued before the click, because the save dialog takes its answer from this
    // queue.
    m_box->fileAnswers.enqueue(path);
    child<QPushButton>(&panel, "Button_Save")->click();
    const QByteArray bytes = readFile(path);
    const QStringList lines = panel.lines();
    QCOMPARE(lines.size(), 9);
    // Every line ends with a carriage return and line feed, the last one included.
    QCOMPARE(bytes, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    // Cancelled: nothing written.
    QFile::remove(path);
    // The queue of file answers is empty by now, which counts as cancelling the dialog. The file
    // was removed beforehand, so finding it again would mean that it had been written.
    child<QPushButton>(&panel, "Button_Save")->click();
    QVERIFY(!QFileInfo::exists(path));
}

// Provides main() with an application object and runs the slots. The generated moc file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestPasswordKeeper)
#include "tst_passwordkeeper.moc"
