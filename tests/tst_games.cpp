// The "Game Collection" page, driven through its controls by their designer names, with the
// dialogs and the desktop scripted and a stand-in for the main window.
#include "collections/games/GamePage.h"
#include "platform/Settings.h"
#include "services/PictureStrip.h"
#include "store/GridTable.h"
#include "store/RecordForm.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"
#include "tests/support/GridInput.h"
#include "tests/support/PageFixture.h"
#include "tests/support/TableCells.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

using namespace duv;
using namespace duv::test;

namespace {

// The tests compare these strings whole with what the scripted dialogs recorded, so any change to
// the page's wording or punctuation has to be made here too.
const QString kAdded = QStringLiteral("Confirmation, You have added your Game info");
const QString kChanged = QStringLiteral("Confirmation, You have changed your Game info");
const QString kDeleted = QStringLiteral("Confirmation, You have Deleted your Game info");

// Thirty cells in column order. writeGames() puts them in as row 0, and addGame() expects the same
// list when the page creates the file itself, so a new or moved column must be changed here as
// well.
QStringList headerCells()
{
    return {"Media Label:",
            "Original Title:",
            "TranslatedTitle:",
            "Platform:",
            "Media Type:",
            "Date Added:",
            "Game Description:",
            "Website:",
            "Game Cover:",
            "Game Series:",
            "Category:",
            "Classification:",
            "Languages:",
            "Developer:",
            "Publisher:",
            "Year:",
            "Disks/Media:",
            "Max. local players:",
            "Max. network players:",
            "Comments:",
            "Rating:",
            "Awards:",
            "Reviews:",
            "Solutions:",
            "Cheats:",
            "Borrower:",
            "Custom Field 1:",
            "Custom Field 2:",
            "Custom Field 3:",
            "Ratings:"};
}

// A game of the file: label, title, website, cover and star value; the rest empty.
QStringList game(const QString& title, const QString& stars = {}, const QString& cover = {},
                 const QString& website = {})
{
    // Starts with ColumnCount empty strings, so the cells can be set by index and the written row
    // has its full width even when most values are missing.
    QStringList cells(GamePage::ColumnCount);
    // The label comes from the first three letters of the title: "Doom" gives "M-Doo".
    cells[GamePage::ColMediaLabel] = QStringLiteral("M-") + title.left(3);
    cells[GamePage::ColOriginalTitle] = title;
    cells[GamePage::ColWebsite] = website;
    cells[GamePage::ColCover] = cover;
    cells[GamePage::ColStars] = stars;
    return cells;
}

// Each cell is encoded before the row is joined, so a comma or quote inside a title is not taken
// for a separator. Rows end in CR LF and the text is UTF-8.
QByteArray fileOf(const QList<QStringList>& rows)
{
    QByteArray bytes;
    for (const QStringList& row : rows) {
        QStringList encoded;
        for (const QString& cell : row)
            encoded << EncodeTableCell(cell);
        bytes += encoded.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }
    return bytes;
}

// Returns the path it was given to write, so the result can go straight into the cover cell of
// game().
QString writeJpeg(const QString& path, const QColor& colour)
{
    return writeSolidJpeg(path, colour, QSize(40, 60));
}

} // namespace

// A test first fills the lists and "Game.csv", then calls start(), then works the page through its
// actions and widgets. Results are read back from four places: the form, the live table in
// m_games, the files in the data folder, and the records kept by m_dialogs, m_shell and m_host.
// Those records grow during a test, so a test that checks twice either clears them or counts on.
class TestGames : public QObject, private PageFixture<GamePage>
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each data row, not just around each test function,
    // so every row starts with a fresh fixture.
    void init();
    void cleanup();

    void presetsAreExact_data();
    void presetsAreExact();
    void addGame_data();
    void addGame();
    void saveGameWritesTheCurrentRow();
    void deleteGame_data();
    void deleteGame();
    void gameSurvivesRestart();
    void choiceLists_data();
    void choiceLists();
    void choiceListThatCannotBeWrittenStaysAsItWas();
    void ratingGoesToTheShownGameOnly();
    void starsForEveryRow();
    void dateAddedFollowsThePicker();
    void htmlPageEscapesAndRewritesPictures();
    void shopSearches_data();
    void shopSearches();
    void boxArtSearch();
    void loadGameImage();
    void coverStripAndLargeCover();
    void openWebsite_data();
    void openWebsite();

private:
    // Lists and files must be ready before this call, because the table is loaded and the page
    // built here.
    void start();
    void restart();
    // Fires the action directly, without opening the menu that holds it. The name must belong to
    // an action of the page, as the result of the search is used at once.
    void trigger(const char* name) const
    {
        m_page->findChild<QAction*>(QLatin1String(name))->trigger();
    }
    void clickRow(int row) const;
    // The header goes in front, so the first game of the list lands in row 1, which is the number
    // clickRow() and savedGames() use for it.
    void writeGames(const QList<QStringList>& games) const
    {
        m_env->writeDataFile(QStringLiteral("Game.csv"),
                             fileOf(QList<QStringList>{headerCells()} + games));
    }
    // The rows of "Game.csv" as a fresh load reads them.
    QList<QStringList> savedGames() const
    {
        // A separate table is loaded from disk, so a change that reached only m_games is not
        // mistaken for a saved one. Row 0 is the header. Callers use value(), which gives an empty
        // list for a missing row, so the comparison fails instead of the program.
        GridTable saved(GamePage::ColumnCount);
        LoadTable(saved, m_env->dataPath(QStringLiteral("Game.csv")));
        return cellsOf(saved);
    }

    // The page works on this table for as long as it lives, so the table must be destroyed after
    // the page.
    std::unique_ptr<GridTable> m_games;
    // Given to the page by reference: its add and remove buttons change these very lists, which is
    // how choiceLists() can compare them with the files.
    QStringList m_web, m_borrowers, m_custom;
};

void TestGames::init()
{
    setUp();
    // One TestGames object runs all the tests, so items left here would show up in the choice
    // boxes of the next test.
    m_web.clear();
    m_borrowers.clear();
    m_custom.clear();
}

void TestGames::cleanup()
{
    tearDown();
    // Released after tearDown(), so the table is still there while the fixture takes its own
    // things down.
    m_games.reset();
}

// As the main window prepares the table and lists at start-up, then the page.
void TestGames::start()
{
    m_games = std::make_unique<GridTable>(GamePage::ColumnCount);
    // Without a "Game.csv" the table is still usable: the first case of addGame() expects the new
    // game in row 1, below the header.
    LoadTable(*m_games, m_env->dataPath(QStringLiteral("Game.csv")));
    // Width 0 hides a column. With column 0 and columns 2 to 28 hidden, only column 1, the
    // original title, and the last one, the ratings drawn as stars, can be seen and clicked.
    m_games->setColumnWidth(0, 0);
    for (int c = 2; c <= 28; ++c)
        m_games->setColumnWidth(c, 0);
    m_page = std::make_unique<GamePage>(*m_games, m_web, m_borrowers, m_custom, *m_host);
    // The page has to be on screen, since later steps send it mouse clicks, ask whether a panel is
    // visible and grab the pixels of the grid.
    showPage({1300, 800});
}

void TestGames::restart()
{
    // The page goes before the table it refers to. The data folder stays, so the games in the new
    // table can only have come from "Game.csv"; the three choice lists are kept in memory and are
    // not read again.
    m_page.reset();
    m_games.reset();
    start();
}

void TestGames::clickRow(int row) const
{
    // Clicks in column 1 because column 0 has no width. Rows count from the header, so 1 is the
    // first game.
    clickGridRow(child<StringGrid>("AdvStringGrid1_Game"), row, 1);
}

void TestGames::presetsAreExact_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("items");

    // The blanks are part of the stored value: addGame() picks "DS Nintendo " and expects the
    // blank in the file.
    QTest::newRow("platforms, trailing blanks kept")
        << "EPlatform_Games"
        << QStringList{"3D SWii ",
                       "Advance Game Cube ",
                       "DS Nintendo ",
                       "Famicom Disk System",
                       "Game Boy",
                       "Nintendo 64",
                       "Nintendo Entertainment System",
                       "Nintendo Switch 2",
                       "PC",
                       "Playstation 3",
                       "Super Nintendo Entertainment System",
                       "Switch",
                       "U Nintendo ",
                       "Wii Nintendo "};
    QTest::newRow("media types") << "EMediaType_Games" << QStringList{"Blu-ray", "DVD-ROM"};
    QTest::newRow("series") << "EGameSeries_Games" << QStringList{"Unreal Tournament"};
    QTest::newRow("categories") << "ECategory_Games"
                                << QStringList{"Action Games", "Shooter Action Games"};
    QTest::newRow("classification") << "EClassification_Games" << QStringList{"Mature"};
    QTest::newRow("languages") << "ELanguages_Games" << QStringList{"English"};
    QTest::newRow("rating") << "Edit6_Games" << QStringList{"1", "2", "3", "4", "5"};
    // This row and the two after it repeat the lists that presetsAreExact() assigns before
    // start(), so both places must change together.
    QTest::newRow("websites from their file")
        << "ComboBox1_Games" << QStringList{"www.nintendo.com", "store.steampowered.com"};
    QTest::newRow("borrowers from their file") << "EBorrower_Games" << QStringList{"Ann", "Ben"};
    QTest::newRow("custom values from their file") << "ECustomize1_Games" << QStringList{"Boxed"};
}

void TestGames::presetsAreExact()
{
    QFETCH(QString, name);
    QFETCH(QStringList, items);
    m_web = {"www.nintendo.com", "store.steampowered.com"};
    m_borrowers = {"Ann", "Ben"};
    m_custom = {"Boxed"};
    start();
    auto* box = m_page->findChild<QComboBox*>(name);
    QVERIFY(box);
    // Collects the items as shown, so the comparison covers order, duplicates and trailing blanks
    // as well as the names.
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    QCOMPARE(shown, items);
    // Typed text is taken, and pressing Enter does not make it a preset.
    QVERIFY(box->isEditable());
    // By default an editable QComboBox adds typed text to its items when Enter is pressed. The
    // count must stay the same, for example 14 platforms before and after.
    box->setFocus();
    box->lineEdit()->setText(QStringLiteral("Typed"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCOMPARE(box->count(), items.size());
}

// newRow counts the header as row 0. With "Doom" already in row 1 the new game goes to row 2, and
// the table then has newRow + 1 = 3 rows.
void TestGames::addGame_data()
{
    QTest::addColumn<QList<QStringList>>("before");
    QTest::addColumn<int>("newRow");

    QTest::newRow("no file: the empty first row is filled") << QList<QStringList>{} << 1;
    QTest::newRow("after data a row is added") << QList<QStringList>{game("Doom")} << 2;
}

void TestGames::addGame()
{
    QFETCH(QList<QStringList>, before);
    QFETCH(int, newRow);
    // An empty list means no file at all. Calling writeGames() with it would leave a file holding
    // just the header, which is another case.
    if (!before.isEmpty())
        writeGames(before);
    start();
    trigger("ClearAll1");

    child<QLineEdit>("EMedia_Games")->setText("Shelf 3");
    // The comma and the quotes would break the row apart if the cell were saved without encoding.
    child<QLineEdit>("EOriginalTitle_Games")->setText("Halo, \"Combat\" Evolved");
    child<QComboBox>("EPlatform_Games")->setCurrentIndex(2); // "DS Nintendo "
    // "Puzzle" is not among the category presets, so this checks that free text is saved as typed.
    child<QComboBox>("ECategory_Games")->setEditText("Puzzle");
    child<QPlainTextEdit>("EDescription_Games")->setPlainText("Line one\nLine two");
    // Index 3 is the item "4", as the list begins with "1". The same value is expected below in
    // both the rating and the stars column.
    child<QComboBox>("Edit6_Games")->setCurrentIndex(3);
    trigger("AddGame1");

    QCOMPARE(m_dialogs->shown, QStringList{kAdded});
    QCOMPARE(m_games->rowCount(), newRow + 1);
    const QList<QStringList> saved = savedGames();
    QCOMPARE(saved.size(), newRow + 1);
    // A new file gets the designed headers; a file's own stay.
    QCOMPARE(saved.value(0), headerCells());
    const QStringList row = saved.value(newRow);
    QCOMPARE(row.value(GamePage::ColMediaLabel), "Shelf 3");
    QCOMPARE(row.value(GamePage::ColOriginalTitle), "Halo, \"Combat\" Evolved");
    QCOMPARE(row.value(GamePage::ColPlatform), "DS Nintendo ");
    QCOMPARE(row.value(GamePage::ColCategory), "Puzzle");
    // Line breaks typed as LF are stored as CR LF. gameSurvivesRestart() checks the way back,
    // where the editor shows LF again.
    QCOMPARE(row.value(GamePage::ColDescription), "Line one\r\nLine two");
    QCOMPARE(row.value(GamePage::ColRating), "4");
    // A game added with a rating shows its stars.
    QCOMPARE(row.value(GamePage::ColStars), "4");
    QVERIFY(m_host->filesPresent.contains(QStringLiteral("Game.csv")));
}

void TestGames::saveGameWritesTheCurrentRow()
{
    // The edited game sits between two others, so a value written one row too high or too low is
    // noticed.
    writeGames({game("Doom"), game("Myst"), game("Zork")});
    start();
    clickRow(2);
    QCOMPARE(child<QLineEdit>("EOriginalTitle_Games")->text(), "Myst");
    QCOMPARE(child<QLabel>("Label_Title_Games")->text(), "Myst");
    child<QLineEdit>("EPublisher_Games")->setText("Cyan");
    trigger("SaveGame1");

    QCOMPARE(m_dialogs->shown, QStringList{kChanged});
    const QList<QStringList> saved = savedGames();
    QCOMPARE(saved.value(2).value(GamePage::ColPublisher), "Cyan");
    QCOMPARE(saved.value(1).value(GamePage::ColPublisher), QString());
    QCOMPARE(saved.value(3).value(GamePage::ColPublisher), QString());

    // After Clear All the form shows no game: Save writes nothing.
    m_dialogs->shown.clear();
    trigger("ClearAll1");
    trigger("SaveGame1");
    QVERIFY(m_dialogs->shown.isEmpty());
    // The cleared form must not have been saved over the row that was selected before, so "Myst"
    // is still in row 2.
    QCOMPARE(savedGames().value(2).value(GamePage::ColOriginalTitle), "Myst");
}

void TestGames::deleteGame_data()
{
    // The row is a grid row with the header as 0, so 2 means the second title. The last column
    // lists the titles that should remain, without the header.
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("left");

    QTest::newRow("middle game") << QStringList{"Doom", "Myst", "Zork"} << 2
                                 << QStringList{"Doom", "Zork"};
    QTest::newRow("last game") << QStringList{"Doom", "Myst"} << 2 << QStringList{"Doom"};
    QTest::newRow("only game leaves the header") << QStringList{"Doom"} << 1 << QStringList{};
}

void TestGames::deleteGame()
{
    QFETCH(QStringList, titles);
    QFETCH(int, row);
    QFETCH(QStringList, left);
    QList<QStringList> games;
    // Every game gets stars so that the rows that move up can be checked for keeping them.
    for (const QString& title : titles)
        games << game(title, "3");
    writeGames(games);
    start();
    clickRow(row);
    trigger("DeleteGameSelected1");

    // No question first.
    QVERIFY(m_dialogs->questions.isEmpty());
    QCOMPARE(m_dialogs->shown, QStringList{kDeleted});
    // After the deletion the form is empty; it does not move on to a neighbouring game.
    QVERIFY(child<QLineEdit>("EOriginalTitle_Games")->text().isEmpty());
    QVERIFY(child<QComboBox>("Edit6_Games")->currentText().isEmpty());
    const QList<QStringList> saved = savedGames();
    // The extra row is the header. When the only game is deleted, the file holds that one row and
    // no empty game below it.
    QCOMPARE(saved.size(), left.size() + 1);
    QCOMPARE(saved.value(0), headerCells());
    for (int i = 0; i < left.size(); ++i) {
        // Deleting row 2 of "Doom", "Myst", "Zork" moves "Zork" from row 3 to row 2, which is i =
        // 1 here.
        QCOMPARE(saved.value(i + 1).value(GamePage::ColOriginalTitle), left[i]);
        QCOMPARE(saved.value(i + 1).value(GamePage::ColStars), "3");
    }
}

void TestGames::gameSurvivesRestart()
{
    // No file is written beforehand, so the added game becomes row 1, the row clicked after the
    // restart.
    start();
    child<QLineEdit>("EOriginalTitle_Games")->setText("Grim Fandango");
    // Commas, quotes and a line break together: the line break must stay inside the cell and not
    // end the row in the file.
    child<QPlainTextEdit>("ECheats_Games")->setPlainText("Up, up\nDown, \"down\"");
    child<QComboBox>("Edit6_Games")->setCurrentIndex(4);
    child<QLineEdit>("ECustomize2_Games")->setText("signed");
    trigger("AddGame1");
    restart();
    clickRow(1);
    QCOMPARE(child<QLineEdit>("EOriginalTitle_Games")->text(), "Grim Fandango");
    QCOMPARE(child<QPlainTextEdit>("ECheats_Games")->toPlainText(), "Up, up\nDown, \"down\"");
    QCOMPARE(child<QComboBox>("Edit6_Games")->currentText(), "5");
    QCOMPARE(child<QLineEdit>("ECustomize2_Games")->text(), "signed");
}

void TestGames::choiceLists_data()
{
    // Each row ties a choice box to its two buttons, its list file and the column of the game
    // table that holds the chosen value, so one test body serves all three.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("add");
    QTest::addColumn<QString>("remove");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("column");

    QTest::newRow("websites") << "ComboBox1_Games"
                              << "AddWeb_Games"
                              << "DeleteWeb_Games"
                              << "Game_Web.csv" << int(GamePage::ColWebsite);
    QTest::newRow("borrowers") << "EBorrower_Games"
                               << "AddBorrower_Games"
                               << "DeleteBorrower_Games"
                               << "Game_Borrower.csv" << int(GamePage::ColBorrower);
    QTest::newRow("custom values") << "ECustomize1_Games"
                                   << "AddCustom_Games"
                                   << "DeleteCustom_Games"
                                   << "Game_Custom.csv" << int(GamePage::ColCustom1);
}

void TestGames::choiceLists()
{
    QFETCH(QString, box);
    QFETCH(QString, add);
    QFETCH(QString, remove);
    QFETCH(QString, file);
    QFETCH(int, column);
    QStringList held = {"Ann Smith"};
    // All three lists get the same item, so the test need not know which of them belongs to the
    // box under test.
    m_web = m_borrowers = m_custom = held;
    QStringList game1 = game("Doom");
    // The game uses the item that is removed from the list further down.
    game1[column] = "Ann Smith";
    writeGames({game1});
    start();
    auto* combo = m_page->findChild<QComboBox*>(box);
    const auto press = [this](const QString& name) {
        QTest::mouseClick(m_page->findChild<QPushButton*>(name), Qt::LeftButton);
    };

    const QString prompt = QStringLiteral("What item would you like to add to the list?");
    // Text answers are queued before the button is pressed, since the dialog takes its answer
    // during the click. The blanks around the name must be trimmed, as the file is expected to
    // hold plain "Bob".
    m_dialogs->textAnswers << QStringLiteral("  Bob  ");
    press(add);
    QCOMPARE(m_dialogs->chooserCaptions, QStringList{"Add Item"});
    QCOMPARE(m_dialogs->shown, QStringList{prompt});
    QCOMPARE(combo->currentText(), "Bob");
    QCOMPARE(m_env->readDataFile(file), QByteArray("Ann Smith\r\nBob\r\n"));

    // The same name in other letters is refused; an empty answer does nothing.
    m_dialogs->shown.clear();
    // Two answers for the two presses below. The first matches "Ann Smith" apart from case and
    // brings the refusal; the second is nothing but blanks and ends quietly after the prompt,
    // hence three messages in all.
    m_dialogs->textAnswers << QStringLiteral("ann smith") << QStringLiteral("   ");
    press(add);
    press(add);
    QCOMPARE(m_dialogs->shown,
             (QStringList{prompt, "This item already exists in the list.", prompt}));
    QCOMPARE(m_env->readDataFile(file), QByteArray("Ann Smith\r\nBob\r\n"));
    QCOMPARE(combo->count(), 2);

    // The remove button acts on the current item, so "Ann Smith" is made current first. "Bob", the
    // one left, then becomes the shown text.
    combo->setCurrentIndex(0);
    press(remove);
    QCOMPARE(combo->count(), 1);
    QCOMPARE(combo->currentText(), "Bob");
    QCOMPARE(m_env->readDataFile(file), QByteArray("Bob\r\n"));
    // The page's list is what the file holds; the game naming the item keeps it.
    const QStringList& pageList = box == "ComboBox1_Games"   ? m_web
                                  : box == "EBorrower_Games" ? m_borrowers
                                                             : m_custom;
    QCOMPARE(pageList, QStringList{"Bob"});
    // Removing a choice changes the list alone: the game still names "Ann Smith", and "Game.csv"
    // has not been emptied.
    QCOMPARE(m_games->cell(1, column), "Ann Smith");
    QVERIFY(!m_env->readDataFile("Game.csv").isEmpty());
}

void TestGames::choiceListThatCannotBeWrittenStaysAsItWas()
{
    m_web = {"www.nintendo.com"};
    // A folder where the list file should be: every write fails.
    QDir().mkpath(m_env->dataPath("Game_Web.csv"));
    start();
    auto* combo = child<QComboBox>("ComboBox1_Games");
    m_dialogs->textAnswers << QStringLiteral("www.sega.com");
    click("AddWeb_Games");
    // A failed write is reported once, and the new item must be gone from both the box and the
    // page's list, so that memory and disk agree.
    QCOMPARE(m_dialogs->errors.size(), 1);
    QCOMPARE(combo->count(), 1);
    QCOMPARE(m_web, QStringList{"www.nintendo.com"});

    combo->setCurrentIndex(0);
    click("DeleteWeb_Games");
    // The errors add up over the test, so 2 means one more for the failed removal. The item must
    // still be there.
    QCOMPARE(m_dialogs->errors.size(), 2);
    QCOMPARE(combo->itemText(0), "www.nintendo.com");
    QCOMPARE(m_web, QStringList{"www.nintendo.com"});
}

void TestGames::ratingGoesToTheShownGameOnly()
{
    // Each game has different stars, so a rating that lands in the wrong row changes a value that
    // is checked.
    writeGames({game("Doom", "1"), game("Myst", "2"), game("Zork", "3")});
    start();
    clickRow(3);
    auto* rating = child<QComboBox>("Edit6_Games");
    QCOMPARE(rating->currentText(), "3");
    rating->setCurrentIndex(3);
    // Setting the index from code does not emit textActivated, which QComboBox sends just for a
    // choice made by the user, so the signal is sent by hand.
    Q_EMIT rating->textActivated(QStringLiteral("4"));
    QCOMPARE(m_games->cell(3, GamePage::ColStars), "4");
    QCOMPARE(m_games->cell(1, GamePage::ColStars), "1");
    QCOMPARE(m_games->cell(2, GamePage::ColStars), "2");

    // A form cleared for a new game rates no row.
    trigger("ClearAll1");
    Q_EMIT rating->textActivated(QStringLiteral("5"));
    // Row 3 was the last one clicked. It keeps "4" although "5" was chosen after the form was
    // cleared.
    QCOMPARE(m_games->cell(3, GamePage::ColStars), "4");
}

void TestGames::starsForEveryRow()
{
    QList<QStringList> games;
    // A hundred rows are more than the page can show at once, so row 80 has to be scrolled to.
    // Only that game has stars.
    for (int i = 1; i <= 100; ++i)
        games << game(QStringLiteral("Game %1").arg(i, 3, 10, QLatin1Char('0')),
                      i == 80 ? QStringLiteral("4") : QString());
    writeGames(games);
    start();
    auto* grid = child<StringGrid>("AdvStringGrid1_Game");
    // Counts the green pixels in the stars cell of a grid row. It works on a picture of the
    // viewport, so it tests what is painted and not what the table holds.
    const auto greenIn = [grid](int row) {
        const QModelIndex index =
            grid->model()->index(grid->gridModel()->modelRow(row), GamePage::ColStars);
        // The cell must be scrolled into view first: the grab holds the visible part alone, and
        // the rectangle below is measured against the current scroll position.
        grid->scrollTo(index);
        const QImage shot = grid->viewport()->grab().toImage();
        // Cutting the rectangle to the picture keeps every pixelColor() call inside the image,
        // even if the cell is partly out of view.
        const QRect rect = grid->visualRect(index) & shot.rect();
        int green = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                // Counts strong green with little red or blue. White has green 255 too, but its
                // red of 255 rules it out, as it does for light backgrounds.
                const QColor c = shot.pixelColor(x, y);
                green += c.green() > 200 && c.red() < 60 && c.blue() < 60;
            }
        return green;
    };
    const int row80 = greenIn(80);
    // Asks for more than 20 pixels instead of an exact number, which would depend on size and
    // smoothing. On failure the count is printed.
    QVERIFY2(row80 > 20, qPrintable(QString::number(row80)));
    // The next row has no stars, so any green here would mean they were drawn for the wrong row.
    QCOMPARE(greenIn(81), 0);
}

void TestGames::dateAddedFollowsThePicker()
{
    start();
    child<QDateEdit>("EDate")->setDate(QDate(2024, 3, 5));
    // The text follows the picker at once, with the full month name and a day of two digits: 5
    // becomes "05".
    QCOMPARE(child<QLineEdit>("Edit1Date_Games")->text(), "March, 05, 2024");
}

void TestGames::htmlPageEscapesAndRewritesPictures()
{
    const QString cover = writeJpeg(m_env->dataPath("Games/doom.jpg"), Qt::blue);
    // A picture of the inventory's own page, which the game page must not overwrite.
    const QString inventoryPicture = m_env->dataPath("Inventory/images/img1.jpg");
    writeJpeg(inventoryPicture, Qt::red);
    // Kept for the comparison at the end, which shows that saving the game page left this picture
    // byte for byte as it was.
    const QByteArray inventoryBytes = readFile(inventoryPicture);
    // The first title holds both a script and a closing body tag. Unescaped, the tag would also
    // give the overlay a false place to go in.
    writeGames({game("<script>alert('x')</script></body>", "5", cover), game("Myst & Riven")});
    start();
    trigger("SaveasHTML1");

    // The page is saved in the inventory's folder, next to the pictures of the inventory's own
    // page, which is why the two could collide.
    const QString path = m_env->dataPath("Inventory/Game.html");
    QCOMPARE(m_shell->openedUrls, QList<QUrl>{QUrl::fromLocalFile(path)});
    QVERIFY(m_dialogs->shown.isEmpty());
    const QString page = QString::fromUtf8(readFile(path));
    QVERIFY(!page.contains("<script>alert"));
    QVERIFY(page.contains("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&lt;/body&gt;"));
    QVERIFY(page.contains("Myst &amp; Riven"));
    QVERIFY(
        page.contains("<img style=\"width:300px;height:300px;border-radius:10px;cursor:pointer;\" "
                      "onclick=\"showPopup(this.src)\" src=\""));
    // The overlay goes in once, before the page's own end.
    QCOMPARE(page.count("<div id=\"popup\" onclick=\"hidePopup()\">"), 1);
    QVERIFY(page.indexOf("#popupImg") < page.lastIndexOf("</body>"));
    QVERIFY(page.contains("th{background:#00754F;"));
    QCOMPARE(readFile(inventoryPicture), inventoryBytes);
}

void TestGames::shopSearches_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("url");

    // The title "Smith & Sons #7" as it must appear in a query. Left as they are, "&" would begin
    // a new parameter and "#" would cut off the rest as a fragment.
    const QString title = QStringLiteral("Smith%20%26%20Sons%20%237");
    QTest::newRow("Amazon US, no tag")
        << "AmazonUS_Games" << QString() << QString()
        << "https://www.amazon.com/gp/search?ie=UTF8&keywords=" + title + "&index=videogames";
    // The tag goes between the keywords and the index. In the case above it is empty, and the
    // parameter is left out altogether.
    QTest::newRow("Amazon DE with the user's tag")
        << "AmazonDE_Games" << QString() << "mine-21"
        << "https://www.amazon.de/gp/search?ie=UTF8&keywords=" + title +
               "&tag=mine-21&index=videogames";
    // A host from the settings replaces the scheme and server of the shop, and its closing slash
    // must not be doubled before the path.
    QTest::newRow("Amazon UK on another host")
        << "AmazonUK_Games"
        << "http://127.0.0.1:8080/" << QString()
        << "http://127.0.0.1:8080/gp/search?ie=UTF8&keywords=" + title + "&index=videogames";
    QTest::newRow("GameFAQs") << "GameFAQs_Games" << QString() << QString()
                              << "https://gamefaqs.gamespot.com/search/index.html?game=" + title +
                                     "&platform=0";
    QTest::newRow("Spieletipps") << "Spieletipps_Games" << QString() << QString()
                                 << "https://www.spieletipps.de/suche/?keyword=" + title +
                                        "&send=Suchen&log=0";
}

void TestGames::shopSearches()
{
    QFETCH(QString, action);
    QFETCH(QString, host);
    QFETCH(QString, tag);
    QFETCH(QString, url);
    QString service;
    // The settings are stored by service name, while the test rows name the menu action, so the
    // page's own table is used to get from one to the other. An action missing there leaves the
    // service empty and the check below stops the test.
    for (const GamePage::ShopSearch& shop : GamePage::shopSearches())
        if (action == QLatin1String(shop.action))
            service = QLatin1String(shop.service);
    QVERIFY(!service.isEmpty());
    SetUserSetting("Hosts/" + service, host);
    SetUserSetting("Tags/" + service, tag);
    writeGames({game("Doom"), game("Smith & Sons #7")});
    start();
    QCOMPARE(child<QMenu>("AdvPopupMenu3_Games")->actions().size(), 7);
    // Row 2 is the game with the difficult title. Searching for the first game instead would give
    // "Doom" in the address.
    clickRow(2);
    trigger(qPrintable(action));
    // Cleared before the comparisons below, because a failing QCOMPARE leaves the function at once
    // and the host and tag would stay set for later rows.
    SetUserSetting("Hosts/" + service, QString());
    SetUserSetting("Tags/" + service, QString());
    QCOMPARE(m_shell->openedUrls.size(), 1);
    // FullyEncoded keeps escapes such as %20 as they were sent; the default form of toString()
    // would decode some of them and hide a difference.
    QCOMPARE(m_shell->openedUrls.first().toString(QUrl::FullyEncoded), url);
}

void TestGames::boxArtSearch()
{
    writeGames({game("Smith & Sons #7")});
    start();
    clickRow(1);
    trigger("SearchGameBoxArt1");
    QCOMPARE(m_shell->openedUrls.size(), 1);
    // This search writes blanks as "+" where the shop searches use "%20", and adds "Game Box Art"
    // to the title.
    QCOMPARE(m_shell->openedUrls.first().toString(QUrl::FullyEncoded),
             "https://www.google.com/search?tbm=isch&q=Smith+%26+Sons+%237+Game+Box+Art");
}

void TestGames::loadGameImage()
{
    const QString old = writeJpeg(m_env->dataPath("Games/old.jpg"), Qt::red);
    const QString chosen = writeJpeg(m_env->dataPath("Games/new.jpg"), Qt::green);
    writeGames({game("Doom", {}, old)});
    start();
    clickRow(1);
    // Cancelling keeps the game's cover.
    trigger("LoadGameImage1");
    // With no file answer queued the dialog counts as cancelled, yet the folder it was opened in
    // is recorded.
    QCOMPARE(m_dialogs->chooserFolders, QStringList{m_env->dataPath("Games")});
    QCOMPARE(child<QLineEdit>("Edit1_Pics_Games")->text(), old);
    m_dialogs->fileAnswers << chosen;
    trigger("LoadGameImage1");
    QCOMPARE(child<QLineEdit>("Edit1_Pics_Games")->text(), chosen);
    QVERIFY(!child<QLabel>("Image_Games")->pixmap().isNull());
    // The chosen path is in the form at this point; Save then carries it into the game's row in
    // the file.
    trigger("SaveGame1");
    QCOMPARE(savedGames().value(1).value(GamePage::ColCover), chosen);
}

void TestGames::coverStripAndLargeCover()
{
    writeJpeg(m_env->dataPath("Games/a.jpg"), Qt::red);
    writeJpeg(m_env->dataPath("Games/b.jpg"), Qt::blue);
    writeGames({game("Doom")});
    start();
    auto* strip = child<PictureStrip>("AdvSmoothImageListBox_Games");
    auto* pager = child<QTabWidget>("AdvOfficePager_Games");
    // Changing to the last tab fills the strip from the "Games" folder. The next line makes sure
    // that this is the covers tab, in case tabs are added.
    pager->setCurrentIndex(pager->count() - 1);
    QCOMPARE(pager->tabText(pager->currentIndex()), "Game Covers:");
    QCOMPARE(strip->count(), 2);
    // The signal is sent by hand in place of a click on a picture. The second path is expected to
    // be b.jpg, so the strip must list the files by name.
    Q_EMIT strip->pictureClicked(strip->paths().at(1));
    QCOMPARE(child<QLineEdit>("Edit1_Pics_Games")->text(), m_env->dataPath("Games/b.jpg"));
    auto* panel = child<QFrame>("AdvSmoothPanel110");
    QVERIFY(panel->isVisible());
    // Clicking the large picture closes the panel that the choice from the strip opened.
    QTest::mouseClick(child<QLabel>("Image_Large_Games"), Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    // A click on the list empties the strip until the pager changes again.
    clickRow(1);
    QCOMPARE(strip->count(), 0);
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestGames::openWebsite_data()
{
    QTest::addColumn<QString>("website");
    QTest::addColumn<QString>("opened");

    QTest::newRow("bare host") << "www.nintendo.com"
                               << "http://www.nintendo.com";
    QTest::newRow("https address") << "https://store.example/game?id=1"
                                   << "https://store.example/game?id=1";
    // An empty second value marks an address that must be refused: nothing may be passed to the
    // desktop, and the message has to repeat the text as it was entered.
    QTest::newRow("local file refused") << "/usr/bin/xterm" << QString();
    QTest::newRow("other scheme refused") << "javascript:alert(1)" << QString();
}

void TestGames::openWebsite()
{
    QFETCH(QString, website);
    QFETCH(QString, opened);
    start();
    // The address is typed into the box and not added to the list, so opening works on the text
    // shown.
    child<QComboBox>("ComboBox1_Games")->setEditText(website);
    click("OpenWeb_Games");
    if (opened.isEmpty()) {
        QVERIFY(m_shell->openedUrls.isEmpty());
        QCOMPARE(m_dialogs->shown, QStringList{"Not a web address: " + website});
        return;
    }
    QCOMPARE(m_shell->openedUrls, QList<QUrl>{QUrl(opened)});
}

// The page is made of widgets, so the test needs the QApplication that this macro creates.
QTEST_MAIN(TestGames)
#include "tst_games.moc"
