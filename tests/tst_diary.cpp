// The "Diary" page, driven through its controls by their names, with the dialogs and the
// desktop scripted and a stand-in for the main window holding the real side tool panels.
#include "pim/diary/DiaryPage.h"
#include "platform/Secrets.h"
#include "services/PageHost.h"
#include "services/PictureStrip.h"
#include "services/ToolPanelTab.h"
#include "store/GridTable.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"
#include "tests/support/Controls.h"
#include "tests/support/GridInput.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TableCells.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFontComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <memory>

using namespace duv;
using namespace duv::test;

// Lets QtTest carry a GridMove in a data column and hand it back through QFETCH.
Q_DECLARE_METATYPE(duv::test::GridMove)

namespace {

const QString kAdded = QStringLiteral("Confirmation, You have added your Diary info");
const QString kSaved = QStringLiteral("Confirmation, You have saved your Diary info");
const QString kDeleted =
    QStringLiteral("Confirmation, You have deleted Diary Note from your list.");
const QString kDeleteQuestion = QStringLiteral("Delete this Diary Note?");
const QString kImageSaved =
    QStringLiteral("Confirmation, Your image has been saved in the Diary folder");

// Writes a small picture of one colour and returns its path, ready for the picture column of a
// note. Differing colours tell two pictures apart when their bytes are compared.
QString writeJpeg(const QString& path, const QColor& colour)
{
    return writeSolidJpeg(path, colour, QSize(60, 40));
}

} // namespace

// Each test fills the table and the data folder first, then calls makePage(), then works the
// controls found by object name. Results are read in three places: the shared table, Diary.csv on
// disk, and the list of dialogs that m_box recorded. Most signals of the grid are emitted
// directly, which needs no screen positions.
class TestDiary : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void saveWritesTheNoteShownWhateverMovedTheCursor_data();
    void saveWritesTheNoteShownWhateverMovedTheCursor();
    void saveAfterNewWritesNothing();

    void lockedAtStart();
    void unlock_data();
    void unlock();
    void wrongPasswordHidesUntilRestart();
    void changePassword();
    void addNote_data();
    void addNote();
    void addPanelMirrorsIntoThePage();
    void saveNoteKeepsTheDateSuffix();
    void toolbarSaveIsQuiet();
    void deleteNoteRemovesSharedPhoto();
    void deletingTheLastNoteLeavesAnEmptyRow();
    void failedSaveKeepsTheTable();
    void rowClickShowsTheNote();
    void addImageCopiesIntoTheDiaryFolder();
    void stripClickShowsPhotoOnly();
    void pictureClickOpensTheFile();
    void printNotePrintsARecordSheet();
    void scanImageSlidesOutTheScanPanel();
    void formattingAppliesToTheWholeMemo();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_box;
    std::unique_ptr<RecordingHost> m_host;
    // The table and the page are not deleted here: both are given the host's window as parent when
    // they are created.
    GridTable* m_table = nullptr;
    DiaryPage* m_page = nullptr;

    // lockText is both the stored password and, when open is true, the text typed at the prompt. A
    // test that stores a hash must therefore pass false and type the password itself.
    void makePage(const QString& lockText = QString(), bool open = true);
    void addRows(const QList<QStringList>& rows);
    void trigger(const char* name);
    QList<QStringList> fileRows() const;
};

// Runs before every test and every data row, so no note, file or recorded dialog carries over. The
// page is not built here, because tests prepare notes and files before it opens.
void TestDiary::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_env->createDataRoot();
    m_box = std::make_unique<ScriptedDialogs>();
    m_host = std::make_unique<RecordingHost>();
    // Four columns and one row, the header. Row numbers of notes therefore start at 1, and
    // rowCount() is one more than the number of notes.
    m_table = new GridTable(4, 1, &m_host->window);
    m_page = nullptr;
}

// Tears down in the reverse order of init(): the window goes first, while the dialogs and the data
// folder that its contents may use still exist.
void TestDiary::cleanup()
{
    m_host.reset();
    m_box.reset();
    m_env.reset();
}

// Builds the page over the table as it stands, shows it, and unlocks it through the prompt unless
// told not to. Without a lock text no password file is written, which is the state of a diary that
// never had a password.
void TestDiary::makePage(const QString& lockText, bool open)
{
    if (!lockText.isEmpty())
        m_env->writeDataFile(QStringLiteral("Diary/Password.ini"), lockText.toUtf8());
    m_page = new DiaryPage(*m_table, lockText, *m_host, &m_host->window);
    m_page->resize(1150, 780);
    m_host->window.show();
    // The visibility checks in the tests need a window that is really shown, since a child of a
    // hidden window never counts as visible.
    QVERIFY(QTest::qWaitForWindowExposed(&m_host->window));
    if (open) {
        child<QLineEdit>(m_page, "Edit_DiaryPassword")->setText(lockText);
        child<QPushButton>(m_page, "Button_DiaryOK")->click();
        QVERIFY(m_page->isUnlocked());
    }
}

// Takes rows of name, text and picture, and puts the header above them and an empty first cell
// before each. The result is the whole table, so one call has to bring all notes. A single note
// gives two rows, with its name in cell(1, 1), text in cell(1, 2) and picture in cell(1, 3).
void TestDiary::addRows(const QList<QStringList>& rows)
{
    QList<QStringList> all{{QStringLiteral(""), QStringLiteral("Name"), QStringLiteral("Text"),
                            QStringLiteral("Picture")}};
    for (const QStringList& row : rows)
        all << (QStringList{QString()} + row);
    m_table->replaceRows(std::move(all), 4);
}

void TestDiary::trigger(const char* name)
{
    QAction* action = m_page->findChild<QAction*>(QLatin1String(name));
    // Stops before a null action is used and reports the name that was not found. The return
    // leaves only this helper; the calling test goes on.
    QVERIFY2(action, name);
    action->trigger();
}

// Reads Diary.csv into a table of its own, so a comparison with m_table tells whether memory and
// disk agree.
QList<QStringList> TestDiary::fileRows() const
{
    GridTable table(4, 1);
    LoadTable(table, m_env->dataPath(QStringLiteral("Diary.csv")));
    return cellsOf(table);
}

// Ways for the cursor to reach another row besides a left click on it.
void TestDiary::saveWritesTheNoteShownWhateverMovedTheCursor_data()
{
    QTest::addColumn<GridMove>("move");
    QTest::newRow("arrow key") << GridMove::ArrowDown;
    QTest::newRow("type-ahead") << GridMove::TypeAhead;
    QTest::newRow("right-click") << GridMove::RightClick;
}

void TestDiary::saveWritesTheNoteShownWhateverMovedTheCursor()
{
    QFETCH(GridMove, move);
    addRows({{QStringLiteral("A - x"), QStringLiteral("first"), QString()},
             {QStringLiteral("B - x"), QStringLiteral("second"), QString()},
             {QStringLiteral("C - x"), QStringLiteral("third"), QString()}});
    makePage();
    // Shows note A first, so the move that follows really changes rows. A page that still took A
    // for the current note would write B's text into A.
    Q_EMIT child<StringGrid>(m_page, "StringGrid_Diary")->cellClicked(1, 1);
    // The target is row 2, and "B" is the beginning of the name in that row, for the type-ahead
    // case.
    moveGridCursor(*child<StringGrid>(m_page, "StringGrid_Diary"), move, 2, QStringLiteral("B"));
    QCOMPARE(child<QTextEdit>(m_page, "Memo_Diary")->toPlainText(), QStringLiteral("second"));
    child<QTextEdit>(m_page, "Memo_Diary")->setPlainText(QStringLiteral("second, revised"));
    trigger("Action_Save");
    const QList<QStringList> rows = fileRows();
    QCOMPARE(rows.size(), 4);
    // mid(1) drops the empty first cell, leaving name, text and picture. The neighbours on both
    // sides are compared too, as a save to the wrong row would show there.
    QCOMPARE(rows.at(1).mid(1), QStringList({"A - x", "first", ""}));
    QCOMPARE(rows.at(2).mid(1), QStringList({"B - x", "second, revised", ""}));
    QCOMPARE(rows.at(3).mid(1), QStringList({"C - x", "third", ""}));
}

// After "New" the page is tied to no row, so a save has nowhere to put the text.
void TestDiary::saveAfterNewWritesNothing()
{
    addRows({{QStringLiteral("A - x"), QStringLiteral("first"), QString()}});
    makePage();
    Q_EMIT child<StringGrid>(m_page, "StringGrid_Diary")->cellClicked(1, 1);
    trigger("Action_New");
    child<QLineEdit>(m_page, "Edit_DiaryName")->setText(QStringLiteral("Other"));
    trigger("Action_Save");
    // The new, unsaved note shows no row of the list: "A" is not overwritten.
    QCOMPARE(m_table->cell(1, 1), QStringLiteral("A - x"));
    // The notes were put into the table only, so the file can exist only if the save wrote it.
    QVERIFY(!QFileInfo::exists(m_env->dataPath(QStringLiteral("Diary.csv"))));
}

// A wrong or missing password must hide not just the widgets but the actions behind them.
void TestDiary::lockedAtStart()
{
    addRows(
        {{QStringLiteral("Secret note - Mon, Jan 1, 2024"), QStringLiteral("private"), QString()}});
    makePage(QStringLiteral("pw"), false);
    QVERIFY(!child<QWidget>(m_page, "DiaryContent")->isVisible());
    QVERIFY(child<QWidget>(m_page, "Panel_DiaryPassword")->isVisible());
    QVERIFY(child<QLineEdit>(m_page, "Edit_DiaryPassword")->echoMode() == QLineEdit::Password);
    QVERIFY(!m_page->findChildren<QLabel*>().isEmpty());
    bool titled = false;
    // The title label is looked for by its text and must be visible as well; a hidden label with
    // the right words would not do.
    for (QLabel* label : m_page->findChildren<QLabel*>())
        titled = titled || (label->text() == QStringLiteral("Please Enter Diary Password") &&
                            label->isVisible());
    QVERIFY(titled);
    // Nothing of a note is reachable while locked.
    m_page->newNote();
    // Had a deletion got as far as its question, m_box would have recorded it.
    m_page->deleteNote();
    QVERIFY(!child<QWidget>(m_page, "Panel_AddNote")->isVisible());
    QVERIFY(m_box->shown.isEmpty());
}

// A plain password that opens the diary is replaced by its hash at once, while a stored hash or a
// refused attempt leaves the file alone.
void TestDiary::unlock_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("plain, right") << "Diary2024"
                                  << "Diary2024" << true << true;
    QTest::newRow("plain, other case") << "Diary2024"
                                       << "diary2024" << false << false;
    // The stored text is compared as it is: the line break counts as part of the password, so
    // typing the visible part is refused.
    QTest::newRow("plain with line break") << "Diary2024\r\n"
                                           << "Diary2024" << false << false;
    // With no password file the empty password opens the diary, and a file holding the hash of the
    // empty password is written.
    QTest::newRow("no file, empty password") << ""
                                             << "" << true << true;
    QTest::newRow("hashed, right") << "#hash:Diary2024"
                                   << "Diary2024" << true << false;
    QTest::newRow("hashed, wrong") << "#hash:Diary2024"
                                   << "" << false << false;
}

void TestDiary::unlock()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    QFETCH(bool, rewritten);
    // The marker is six characters long, so "#hash:Diary2024" leaves "Diary2024", which is hashed
    // here before it is stored. The other rows go to the page unchanged.
    if (stored.startsWith(QStringLiteral("#hash:")))
        stored = *HashPassword(stored.mid(6));
    makePage(stored, false);
    // Read after makePage(), which is what writes the file. It is the reference for the rows that
    // must not be rewritten.
    const QByteArray before = m_env->readDataFile(QStringLiteral("Diary/Password.ini"));
    child<QLineEdit>(m_page, "Edit_DiaryPassword")->setText(typed);
    child<QPushButton>(m_page, "Button_DiaryOK")->click();

    QCOMPARE(m_page->isUnlocked(), opens);
    QCOMPARE(child<QWidget>(m_page, "DiaryContent")->isVisible(), opens);
    // The prompt goes away in both cases. After a wrong password that leaves neither prompt nor
    // diary.
    QVERIFY(!child<QWidget>(m_page, "Panel_DiaryPassword")->isVisible());
    // The blank at the end belongs to the message and must match.
    QCOMPARE(m_box->shown,
             opens ? QStringList() : QStringList{QStringLiteral("Incorrect password ")});
    const QByteArray after = m_env->readDataFile(QStringLiteral("Diary/Password.ini"));
    if (rewritten) {
        QVERIFY(IsPasswordHash(QString::fromUtf8(after)));
        QVERIFY(VerifyPassword(QString::fromUtf8(after), typed));
        // The page keeps the new hash as its own lock text, byte for byte the same as the file.
        QCOMPARE(m_page->lockText().toUtf8(), after);
    } else {
        QCOMPARE(after, before);
    }
}

// One wrong attempt closes the diary for the life of the page object.
void TestDiary::wrongPasswordHidesUntilRestart()
{
    makePage(QStringLiteral("right"), false);
    child<QLineEdit>(m_page, "Edit_DiaryPassword")->setText(QStringLiteral("wrong"));
    child<QPushButton>(m_page, "Button_DiaryOK")->click();
    // Showing the page again brings neither the diary nor the prompt back.
    m_page->hide();
    m_page->show();
    QVERIFY(!child<QWidget>(m_page, "Panel_DiaryPassword")->isVisible());
    QVERIFY(!child<QWidget>(m_page, "DiaryContent")->isVisible());
    QVERIFY(!m_page->isUnlocked());
    // Not even the right password, tried some other way.
    child<QLineEdit>(m_page, "Edit_DiaryPassword")->setText(QStringLiteral("right"));
    // The button is hidden by now, so the method is called directly. It must refuse without a
    // second message, which the single recorded entry below confirms.
    m_page->unlock();
    QVERIFY(!m_page->isUnlocked());
    QCOMPARE(m_box->shown, QStringList{QStringLiteral("Incorrect password ")});
}

// Changes the password through the panel, then opens the panel again to show that it comes up
// empty and that closing it writes nothing.
void TestDiary::changePassword()
{
    makePage(QStringLiteral("old"));
    trigger("Action_ChangePassword");
    QWidget* panel = child<QWidget>(m_page, "Panel_NewPassword");
    QVERIFY(panel->isVisible());
    auto* field = child<QLineEdit>(m_page, "Edit_NewDiaryPassword");
    QVERIFY(field->text().isEmpty());
    field->setText(QStringLiteral("n3w"));
    child<QPushButton>(m_page, "Button_ChangePassword")->click();
    QCOMPARE(m_box->shown, QStringList{QStringLiteral("Your password is changed")});
    QVERIFY(!panel->isVisible());
    const QString stored =
        QString::fromUtf8(m_env->readDataFile(QStringLiteral("Diary/Password.ini")));
    // The file must hold a hash that "n3w" satisfies, not the typed word itself.
    QVERIFY(IsPasswordHash(stored));
    QVERIFY(VerifyPassword(stored, QStringLiteral("n3w")));

    // "Close" hides the panel without changing anything.
    trigger("Action_ChangePassword");
    QVERIFY(field->text().isEmpty());
    QTest::mouseClick(child<QLabel>(m_page, "Label_CloseNewPassword"), Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    QCOMPARE(QString::fromUtf8(m_env->readDataFile(QStringLiteral("Diary/Password.ini"))), stored);
}

// The suffix is what the page appends to the typed name. Days carry no leading zero, so the fifth
// of March reads "Mar 5". An invalid QDate stands for no date picked.
void TestDiary::addNote_data()
{
    QTest::addColumn<QDate>("picked");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("no date picked") << QDate() << QStringLiteral(" - Pick a Date");
    QTest::newRow("date picked") << QDate(2024, 3, 5) << QStringLiteral(" - Tue, Mar 5, 2024");
    QTest::newRow("two-digit day") << QDate(2023, 12, 25) << QStringLiteral(" - Mon, Dec 25, 2023");
}

void TestDiary::addNote()
{
    QFETCH(QDate, picked);
    QFETCH(QString, suffix);
    // The note already present sorts after "Beach", so the new one has to land above it, in row 1,
    // and not simply at the end.
    addRows({{QStringLiteral("Zoo visit - Sat, Jun 1, 2024"), QStringLiteral("lions"), QString()}});
    makePage();
    if (picked.isValid()) {
        Q_EMIT child<QCalendarWidget>(m_page, "Calendar_Diary")->clicked(picked);
        // mid(3) cuts the " - " in front: " - Tue, Mar 5, 2024" becomes "Tue, Mar 5, 2024", which
        // both labels show.
        QCOMPARE(child<QLabel>(m_page, "Label_PickDate")->text(), suffix.mid(3));
        QCOMPARE(child<QLabel>(m_page, "Label_AddPickDate")->text(), suffix.mid(3));
    }
    trigger("NewNote1");
    QVERIFY(child<QWidget>(m_page, "Panel_AddNote")->isVisible());
    child<QLineEdit>(m_page, "Edit_AddName")->setText(QStringLiteral("Beach"));
    child<QPlainTextEdit>(m_page, "Memo_AddNotes")
        ->setPlainText(QStringLiteral("sun\nsand, \"waves\""));
    child<QPushButton>(m_page, "Button_AddNote")->click();

    QCOMPARE(m_box->shown, QStringList{kAdded});
    QVERIFY(!child<QWidget>(m_page, "Panel_AddNote")->isVisible());
    // Sorted on the name.
    QCOMPARE(m_table->rowCount(), 3);
    QCOMPARE(m_table->cell(1, 1), QStringLiteral("Beach") + suffix);
    // Line breaks become CR LF in the table. The comma and the quotation marks are there to put
    // the CSV quoting to the test, through the comparison with the file below.
    QCOMPARE(m_table->cell(1, 2), QStringLiteral("sun\r\nsand, \"waves\""));
    QCOMPARE(m_table->cell(2, 1), QStringLiteral("Zoo visit - Sat, Jun 1, 2024"));
    // The cursor follows the new note to its sorted place.
    QCOMPARE(m_table->currentRow(), 1);
    QVERIFY(fileRows() == cellsOf(*m_table));
    // The host, too, has to learn that the file now exists.
    QVERIFY(m_host->filesPresent.contains(QStringLiteral("Diary.csv")));
}

// The add panel and the page hold separate fields. What is typed in the panel appears in the page
// as well, and is sent here as real key presses, as a user would.
void TestDiary::addPanelMirrorsIntoThePage()
{
    makePage();
    trigger("NewNote1");
    QTest::keyClicks(child<QLineEdit>(m_page, "Edit_AddName"), QStringLiteral("Trip"));
    QCOMPARE(child<QLineEdit>(m_page, "Edit_DiaryName")->text(), QStringLiteral("Trip"));
    QTest::keyClicks(child<QPlainTextEdit>(m_page, "Memo_AddNotes"), QStringLiteral("day one"));
    QCOMPARE(child<QTextEdit>(m_page, "Memo_Diary")->toPlainText(), QStringLiteral("day one"));
    QTest::mouseClick(child<QLabel>(m_page, "Label_CloseAdd"), Qt::LeftButton);
    QVERIFY(!child<QWidget>(m_page, "Panel_AddNote")->isVisible());
}

void TestDiary::saveNoteKeepsTheDateSuffix()
{
    addRows({{QStringLiteral("Alps - Mon, Jan 1, 2024"), QStringLiteral("snow"), QString()},
             {QStringLiteral("Coast - Tue, Jan 2, 2024"), QStringLiteral("wind"), QString()}});
    makePage();
    m_table->setCurrentRow(2);
    // A real double-click also reports a click first, so both signals are sent in that order.
    Q_EMIT child<StringGrid>(m_page, "StringGrid_Diary")->cellClicked(2, 1);
    Q_EMIT child<StringGrid>(m_page, "StringGrid_Diary")->cellDoubleClicked(2, 1);
    QVERIFY(child<QWidget>(m_page, "Panel_AddNote")->isVisible());
    // The panel shows the full stored name, date included. Saving must take it as it stands;
    // appending a date again would give a name with two suffixes.
    QCOMPARE(child<QLineEdit>(m_page, "Edit_AddName")->text(),
             QStringLiteral("Coast - Tue, Jan 2, 2024"));
    QCOMPARE(child<QPlainTextEdit>(m_page, "Memo_AddNotes")->toPlainText(), QStringLiteral("wind"));
    child<QPlainTextEdit>(m_page, "Memo_AddNotes")->setPlainText(QStringLiteral("wind and rain"));
    child<QPushButton>(m_page, "Button_SaveNote")->click();

    QCOMPARE(m_box->shown, QStringList{kSaved});
    QVERIFY(!child<QWidget>(m_page, "Panel_AddNote")->isVisible());
    // Still the header and two notes: saving changed the row in place and added none.
    QCOMPARE(m_table->rowCount(), 3);
    QCOMPARE(m_table->cell(2, 1), QStringLiteral("Coast - Tue, Jan 2, 2024"));
    QCOMPARE(m_table->cell(2, 2), QStringLiteral("wind and rain"));
    QVERIFY(fileRows() == cellsOf(*m_table));
}

// Saving from the toolbar writes the same file as the panel's button, but confirms nothing and
// leaves the panel open.
void TestDiary::toolbarSaveIsQuiet()
{
    addRows({{QStringLiteral("Walk - Mon, Jan 1, 2024"), QStringLiteral("park"), QString()}});
    makePage();
    Q_EMIT child<StringGrid>(m_page, "StringGrid_Diary")->cellClicked(1, 1);
    trigger("EditNote1");
    child<QTextEdit>(m_page, "Memo_Diary")->setPlainText(QStringLiteral("park, then lake"));
    trigger("Action_Save");
    QVERIFY(m_box->shown.isEmpty());
    // Nothing is hidden either.
    QVERIFY(child<QWidget>(m_page, "Panel_AddNote")->isVisible());
    // value() yields an empty result for a missing row or cell, so an unwritten file fails the
    // comparison instead of stopping the program.
    QCOMPARE(fileRows().value(1).value(2), QStringLiteral("park, then lake"));
}

// Deleting a note deletes its picture file, even when another note still names it. The test
// answers "No" first and "Yes" second.
void TestDiary::deleteNoteRemovesSharedPhoto()
{
    const QString images = m_env->dataPath(QStringLiteral("Diary/Images"));
    const QString shared = writeJpeg(images + QStringLiteral("/shared.jpg"), Qt::red);
    const QString own = writeJpeg(images + QStringLiteral("/own.jpg"), Qt::blue);
    // The placeholder lies beside the Images folder, not in it, and so does not turn up in the
    // strip.
    writeJpeg(m_env->dataPath(QStringLiteral("Diary/Pic.jpg")), Qt::gray);
    addRows({{QStringLiteral("A - x"), QStringLiteral("first"), shared},
             {QStringLiteral("B - x"), QStringLiteral("second"), shared},
             {QStringLiteral("C - x"), QStringLiteral("third"), own}});
    makePage();
    // Each file appears once, although two notes share one of them.
    QCOMPARE(m_page->photoStrip()->paths(), (QStringList{own, shared}));

    m_table->setCurrentRow(2);
    Q_EMIT child<StringGrid>(m_page, "StringGrid_Diary")->cellClicked(2, 1);
    // Empties the queue so that the answer added next is the one the question receives.
    m_box->yesNoAnswers.clear();
    m_box->yesNoAnswers.enqueue(false);
    trigger("DeleteNote1");
    QCOMPARE(m_box->shown, QStringList{kDeleteQuestion});
    QCOMPARE(m_table->rowCount(), 4);
    // After "No" the table keeps its four rows and the picture stays on disk.
    QVERIFY(QFileInfo::exists(shared));

    m_box->yesNoAnswers.clear();
    m_box->yesNoAnswers.enqueue(true);
    trigger("DeleteNote1");
    QCOMPARE(m_box->shown.last(), kDeleted);
    QCOMPARE(m_table->rowCount(), 3);
    QCOMPARE(m_table->cell(1, 1), QStringLiteral("A - x"));
    // C moved up from row 3 to row 2, and A, the other note with the shared picture, is untouched.
    QCOMPARE(m_table->cell(2, 1), QStringLiteral("C - x"));
    QVERIFY(!QFileInfo::exists(shared));
    QVERIFY(QFileInfo::exists(own));
    QCOMPARE(m_page->photoStrip()->paths(), QStringList{own});
    QVERIFY(child<QLineEdit>(m_page, "Edit_DiaryName")->text().isEmpty());
    QVERIFY(child<QTextEdit>(m_page, "Memo_Diary")->toPlainText().isEmpty());
    QVERIFY(child<QLineEdit>(m_page, "Edit_PicturePath")->text().isEmpty());
    // The placeholder picture.
    QVERIFY(!child<QLabel>(m_page, "Image_Diary")->pixmap().isNull());
    QVERIFY(fileRows() == cellsOf(*m_table));

    // The other note lost its photo too; it shows an empty picture, and nothing is said.
    const int shown = int(m_box->shown.size());
    m_table->setCurrentRow(1);
    Q_EMIT child<StringGrid>(m_page, "StringGrid_Diary")->cellClicked(1, 1);
    // The path stays in the remaining note even though its file is gone. Its picture is then null,
    // unlike the placeholder shown right after the deletion.
    QCOMPARE(child<QLineEdit>(m_page, "Edit_PicturePath")->text(), shared);
    QVERIFY(child<QLabel>(m_page, "Image_Diary")->pixmap().isNull());
    QCOMPARE(m_box->shown.size(), shown);
}

// The table keeps at least one row below the header: the last note is blanked, not removed, so
// rowCount() is 2. The file gets the same blank row.
void TestDiary::deletingTheLastNoteLeavesAnEmptyRow()
{
    addRows({{QStringLiteral("Only - x"), QStringLiteral("text"), QString()}});
    makePage();
    m_table->setCurrentRow(1);
    m_box->yesNoAnswers.clear();
    m_box->yesNoAnswers.enqueue(true);
    m_page->deleteNote();
    QCOMPARE(m_box->shown.last(), kDeleted);
    QCOMPARE(m_table->rowCount(), 2);
    QVERIFY(m_table->row(1).join(QString()).isEmpty());
    QVERIFY(fileRows() == cellsOf(*m_table));
}

// Adding, saving and deleting each change the table and write the file. When the write fails the
// table must be as it was before, or the screen would show notes that are not on disk.
void TestDiary::failedSaveKeepsTheTable()
{
    addRows({{QStringLiteral("Kept - x"), QStringLiteral("text"), QString()}});
    // A folder where the file should be: it cannot be written.
    QDir().mkpath(m_env->dataPath(QStringLiteral("Diary.csv")));
    makePage();
    const auto before = cellsOf(*m_table);
    trigger("NewNote1");
    child<QLineEdit>(m_page, "Edit_AddName")->setText(QStringLiteral("Lost"));
    child<QPushButton>(m_page, "Button_AddNote")->click();
    Q_EMIT child<StringGrid>(m_page, "StringGrid_Diary")->cellClicked(1, 1);
    m_page->saveNote();
    m_box->yesNoAnswers.clear();
    m_box->yesNoAnswers.enqueue(true);
    m_page->deleteNote();
    // One error for each of the three attempts, and not a single confirmation among them.
    QCOMPARE(m_box->errors.size(), 3);
    QVERIFY(m_box->messages.isEmpty());
    QVERIFY(cellsOf(*m_table) == before);
    // What was typed is still there to try again.
    QVERIFY(child<QWidget>(m_page, "Panel_AddNote")->isVisible());
}

void TestDiary::rowClickShowsTheNote()
{
    const QString photo = writeJpeg(m_env->drive() + QStringLiteral("/p.jpg"), Qt::green);
    addRows({{QStringLiteral("With photo - x"), QStringLiteral("line 1\r\nline 2"), photo},
             {QStringLiteral("Missing photo - x"), QStringLiteral("t"),
              QStringLiteral("/nowhere/x.jpg")}});
    makePage();
    auto* grid = child<StringGrid>(m_page, "StringGrid_Diary");
    Q_EMIT grid->cellClicked(1, 1);
    QCOMPARE(child<QLineEdit>(m_page, "Edit_DiaryName")->text(), QStringLiteral("With photo - x"));
    // The CR LF of the table comes out of the memo as a plain line feed.
    QCOMPARE(child<QTextEdit>(m_page, "Memo_Diary")->toPlainText(),
             QStringLiteral("line 1\nline 2"));
    QCOMPARE(child<QLineEdit>(m_page, "Edit_PicturePath")->text(), photo);
    QVERIFY(!child<QLabel>(m_page, "Image_Diary")->pixmap().isNull());
    Q_EMIT grid->cellClicked(2, 1);
    // The picture of the note before must not stay on screen when the next one cannot be loaded.
    // The missing file raises no message.
    QVERIFY(child<QLabel>(m_page, "Image_Diary")->pixmap().isNull());
    QCOMPARE(child<QLineEdit>(m_page, "Edit_DiaryName")->text(),
             QStringLiteral("Missing photo - x"));
    QVERIFY(m_box->shown.isEmpty());
}

// Follows a picture from elsewhere into the Diary folder under its own file name, and from there
// into a note.
void TestDiary::addImageCopiesIntoTheDiaryFolder()
{
    makePage();
    const QString chosen =
        writeJpeg(m_env->drive() + QStringLiteral("/camera/holiday.jpg"), Qt::yellow);
    const QString copy = m_env->dataPath(QStringLiteral("Diary/Images/holiday.jpg"));
    // An older picture of the same name is replaced.
    writeJpeg(copy, Qt::black);
    trigger("NewNote1");
    m_box->fileAnswers.clear();
    m_box->fileAnswers.enqueue(chosen);
    QTest::mouseClick(child<QLabel>(m_page, "Image_AddImage"), Qt::LeftButton);
    QCOMPARE(m_box->shown, QStringList{kImageSaved});
    QCOMPARE(readFile(copy), readFile(chosen));
    QCOMPARE(child<QLineEdit>(m_page, "Edit_PicturePath")->text(), copy);
    QVERIFY(!child<QLabel>(m_page, "Image_AddImage")->pixmap().isNull());
    // Replacing a file must not list it twice in the strip.
    QCOMPARE(m_page->photoStrip()->paths().count(copy), 1);

    // The picture already in the folder, chosen again, stays as it is.
    m_box->fileAnswers.clear();
    m_box->fileAnswers.enqueue(copy);
    // Source and target are now the same file. Clearing the target before copying would destroy
    // the picture.
    m_page->addImage();
    QCOMPARE(readFile(copy), readFile(chosen));
    QCOMPARE(m_page->photoStrip()->paths().count(copy), 1);

    // Cancelled: nothing changes.
    m_page->addImage();
    // Two entries, one for each picture chosen; the cancelled choice added none.
    QCOMPARE(m_box->shown.size(), 2);

    child<QLineEdit>(m_page, "Edit_AddName")->setText(QStringLiteral("Holiday"));
    child<QPushButton>(m_page, "Button_AddNote")->click();
    // The note refers to the copy, so it does not depend on the original staying where it was.
    QCOMPARE(m_table->cell(1, 3), copy);
}

void TestDiary::stripClickShowsPhotoOnly()
{
    const QString photo =
        writeJpeg(m_env->dataPath(QStringLiteral("Diary/Images/s.jpg")), Qt::cyan);
    addRows({{QStringLiteral("Note - x"), QStringLiteral("t"), QString()}});
    makePage();
    Q_EMIT child<StringGrid>(m_page, "StringGrid_Diary")->cellClicked(1, 1);
    // The strip shows what lies in the folder: this picture belongs to no note.
    QCOMPARE(m_page->photoStrip()->paths(), QStringList{photo});
    Q_EMIT m_page->photoStrip()->pictureClicked(photo);
    QVERIFY(!child<QLabel>(m_page, "Image_Diary")->pixmap().isNull());
    // The picture is only on view. The path field still belongs to the note, which has none, so
    // looking at a photo does not attach it.
    QVERIFY(child<QLineEdit>(m_page, "Edit_PicturePath")->text().isEmpty());
}

void TestDiary::pictureClickOpensTheFile()
{
    // Records the addresses that would go to the desktop. It is created before the page, so it is
    // in place for every click.
    RecordingShell shell;
    const QString photo = writeJpeg(m_env->drive() + QStringLiteral("/big.jpg"), Qt::magenta);
    addRows({{QStringLiteral("Note - x"), QStringLiteral("t"), photo}});
    makePage();
    // Opening the page showed the current note; "New" empties it and there is nothing to open.
    QCOMPARE(child<QLineEdit>(m_page, "Edit_PicturePath")->text(), photo);
    trigger("Action_New");
    QVERIFY(child<QLineEdit>(m_page, "Edit_PicturePath")->text().isEmpty());
    QVERIFY(child<QLabel>(m_page, "Image_Diary")->pixmap().isNull());
    QTest::mouseClick(child<QLabel>(m_page, "Image_Diary"), Qt::LeftButton);
    QVERIFY(shell.openedUrls.isEmpty());
    Q_EMIT child<StringGrid>(m_page, "StringGrid_Diary")->cellClicked(1, 1);
    QTest::mouseClick(child<QLabel>(m_page, "Image_Diary"), Qt::LeftButton);
    // The plain path of the note is handed over as a file address.
    QCOMPARE(shell.openedUrls, QList<QUrl>{QUrl::fromLocalFile(photo)});
}

// The toolbar action and the menu entry must each reach the print dialog. Of the output only its
// size is checked, not its content.
void TestDiary::printNotePrintsARecordSheet()
{
    const QString photo = writeJpeg(m_env->drive() + QStringLiteral("/print.jpg"), Qt::red);
    addRows({{QStringLiteral("Printed - x"), QStringLiteral("one\r\ntwo"), photo}});
    makePage();
    Q_EMIT child<StringGrid>(m_page, "StringGrid_Diary")->cellClicked(1, 1);
    trigger("Action_PrintNote");
    QCOMPARE(m_box->printDialogs, 1);
    QVERIFY(QFileInfo(m_box->printedFile()).size() > 0);
    trigger("PrintDiary1");
    QCOMPARE(m_box->printDialogs, 2);
}

void TestDiary::scanImageSlidesOutTheScanPanel()
{
    makePage();
    trigger("ScanImage1");
    // The index is looked up by the panel's title, so the test does not depend on the order of the
    // panels.
    QCOMPARE(m_host->toolPanels()->openPanel(),
             m_host->toolPanels()->indexOf(QStringLiteral("Scan Documents:")));
}

// The format is set on the memo widget itself and not on its text. It therefore outlives a change
// of note and never reaches the file.
void TestDiary::formattingAppliesToTheWholeMemo()
{
    addRows({{QStringLiteral("A - x"), QStringLiteral("first"), QString()},
             {QStringLiteral("B - x"), QStringLiteral("second"), QString()}});
    makePage();
    auto* memo = child<QTextEdit>(m_page, "Memo_Diary");
    Q_EMIT child<StringGrid>(m_page, "StringGrid_Diary")->cellClicked(1, 1);
    trigger("Action_Bold");
    trigger("Action_Underline");
    trigger("Action_AlignCenter");
    trigger("Color_Red");
    auto* sizes = child<QComboBox>(m_page, "ComboBox_FontSize");
    QCOMPARE(sizes->currentText(), QStringLiteral("10"));
    // Setting the combo box from code does not emit textActivated, which is kept for a choice by
    // the user, so the signal is sent by hand.
    Q_EMIT sizes->textActivated(QStringLiteral("14"));
    QCOMPARE(child<QFontComboBox>(m_page, "FontComboBox_Diary")->placeholderText(),
             QStringLiteral("Select Font"));

    // Another note shows in the same format: it belongs to the memo, not to a note.
    Q_EMIT child<StringGrid>(m_page, "StringGrid_Diary")->cellClicked(2, 1);
    QCOMPARE(memo->toPlainText(), QStringLiteral("second"));
    QVERIFY(memo->font().bold());
    QVERIFY(memo->font().underline());
    QCOMPARE(memo->font().pointSize(), 14);
    // The colour is read from the palette and the alignment from the document's default option,
    // because neither is stored as formatting of single characters or paragraphs.
    QCOMPARE(memo->palette().color(QPalette::Text), QColor(Qt::red));
    QCOMPARE(memo->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    // Formatting gives the focus back to the memo. In a window that is not active no widget has
    // the focus, so the check then lets it pass.
    QVERIFY(memo->hasFocus() || !m_host->window.isActiveWindow());
    trigger("Action_Bold");
    // The second trigger takes bold away again: the action toggles.
    QVERIFY(!memo->font().bold());

    // Saved notes hold the text alone.
    trigger("Action_Save");
    // Row 2 is the note on view. Its text is compared exactly, so any markup from bold, colour or
    // size would fail here.
    QCOMPARE(fileRows().value(2).value(2), QStringLiteral("second"));
}

QTEST_MAIN(TestDiary)
#include "tst_diary.moc"
