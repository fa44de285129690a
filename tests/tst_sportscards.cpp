// The "Sports" page, driven through its controls and pop-up menu by their designer names, with
// the dialogs and the desktop scripted and a stand-in for the main window; the restart runs the
// real main window.
#include "app/TForm1.h"
#include "collections/sports/SportsPage.h"
#include "platform/Settings.h"
#include "services/PageIndex.h"
#include "services/PictureStrip.h"
#include "services/TForm2.h"
#include "services/ToolPanelTab.h"
#include "store/GridTable.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"
#include "tests/support/GridInput.h"
#include "tests/support/PageFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <memory>

using namespace duv;
using namespace duv::test;
using namespace duv::sports;

namespace {

const QString kAdded = QStringLiteral("Confirmation, You have added your sports info");
const QString kChanged = QStringLiteral("Confirmation, You have changed your sports card info");

QString writeJpeg(const QString& path, const QColor& colour)
{
    return writeSolidJpeg(path, colour, QSize(40, 56));
}

// A league file of cards: row numbers and names, the other columns empty.
QByteArray leagueFile(const QList<std::pair<QString, QString>>& cards)
{
    // For two cards the header starts with #,Card Name: - 2 and a row reads 1,Ken Griffey followed
    // by empty cells. Names go in raw, without quoting, so a name given here must hold no comma or
    // quote.
    QByteArray bytes = "#,Card Name: - " + QByteArray::number(cards.size());
    for (int c = ColLocation; c < ColumnCount; ++c)
        bytes += ",\"\"";
    bytes += "\r\n";
    for (const auto& [number, name] : cards) {
        bytes += number.toUtf8() + ',' + name.toUtf8();
        for (int c = ColLocation; c < ColumnCount; ++c)
            bytes += ',';
        bytes += "\r\n";
    }
    return bytes;
}

// Column 0 and 1 of the data rows of a league file, "number name" each.
QStringList numberedNames(const QString& path)
{
    GridTable table(ColumnCount, 1);
    // The marker text keeps a file that does not load apart from a league without cards, which
    // gives an empty list.
    if (LoadTable(table, path) != LoadResult::Loaded)
        return {QStringLiteral("<not loaded>")};
    QStringList rows;
    for (int r = 1; r < table.rowCount(); ++r)
        rows << table.cell(r, ColNumber) + QLatin1Char(' ') + table.cell(r, ColName);
    return rows;
}

QStringList headerOf(const QString& path)
{
    GridTable table(ColumnCount, 1);
    LoadTable(table, path);
    return table.row(0);
}

} // namespace

// QObject has to come first among the bases for moc. The private fixture supplies the scripted
// surroundings; init() stops short of making the page, so that a test can write league files first
// and then call start().
class TestSportsCards : public QObject, private PageFixture<SportsPage>
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void addIntoInitialTableCreatesTheFile_data();
    void addIntoInitialTableCreatesTheFile();
    void addSaveDeleteNumbering_data();
    void addSaveDeleteNumbering();
    void saveWithoutACardWritesNothing_data();
    void saveWithoutACardWritesNothing();
    void saveTakesTheFieldsWhicheverLeagueFilledThem();
    void failedWriteLeavesTheTable();
    void rowClickFillsFieldsAndShowsThePreview_data();
    void rowClickFillsFieldsAndShowsThePreview();
    void emptyRowKeepsWhatWasTyped();
    void clearShowsThePlaceholder();
    void imageSearch_data();
    void imageSearch();
    void stripAndScan();
    void cardWithFivePicturesSurvivesRestart();

private:
    void start();
    QString leaguePath(int league) const
    {
        return m_env->dataPath(QLatin1String(kLeagues[league].file));
    }
    void trigger(int league, const char* entry) const;
    void clickRow(int league, int row) const;
    void type(const char* field, const QString& text) const;

    // Owned here and not by the page, which gets plain pointers in start(); the tables therefore
    // have to outlive it.
    std::array<std::unique_ptr<GridTable>, kLeagueCount> m_tables;
};

void TestSportsCards::init()
{
    setUp();
}

// tearDown() runs first, because the page was given pointers to the tables released after it.
void TestSportsCards::cleanup()
{
    tearDown();
    for (auto& table : m_tables)
        table.reset();
}

// As the main window makes and loads the tables at start-up, then the page.
void TestSportsCards::start()
{
    std::array<GridTable*, kLeagueCount> tables{};
    for (int i = 0; i < kLeagueCount; ++i) {
        // Design before load: a missing file is normal, and then the designed table stays, with
        // its ID: and Card Name: headers and one empty row. The load result is therefore not
        // looked at.
        m_tables[i] = std::make_unique<GridTable>(ColumnCount, 1);
        DesignLeagueTable(*m_tables[i], i);
        LoadTable(*m_tables[i], leaguePath(i));
        tables[i] = m_tables[i].get();
    }
    m_page = std::make_unique<SportsPage>(tables, *m_host);
    showPage({1200, 800});
}

// Builds the designer name from league and entry, for example NHL_AddCard, and fires the action
// without opening the menu. A wrong name fails with that name in the message.
void TestSportsCards::trigger(int league, const char* entry) const
{
    const QString name =
        QLatin1String(kLeagues[league].name) + QLatin1Char('_') + QLatin1String(entry);
    auto* action = m_page->popupMenu()->findChild<QAction*>(name);
    QVERIFY2(action, qPrintable(name));
    action->trigger();
}

// Brings the league's tab to the front first, since a grid on a hidden tab cannot take a real
// click. Rows count from the header at 0, so 1 is the first card. Column 1 holds the name and has
// a visible width, while a column such as Location is 0 wide after a save.
void TestSportsCards::clickRow(int league, int row) const
{
    auto* grid = child<StringGrid>(QLatin1String(kLeagues[league].gridName));
    QVERIFY(grid);
    child<QTabWidget>(QStringLiteral("PageControl_sports"))->setCurrentWidget(grid);
    clickGridRow(grid, row, 1);
}

// Sets the text as a whole instead of sending keys, replacing what was there. The combo box gets
// its edit text, so the value need not be one of its list items.
void TestSportsCards::type(const char* field, const QString& text) const
{
    QWidget* widget = child<QWidget>(QLatin1String(field));
    QVERIFY(widget);
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->setText(text);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        memo->setPlainText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->setEditText(text);
}

void TestSportsCards::addIntoInitialTableCreatesTheFile_data()
{
    QTest::addColumn<int>("league");
    QTest::addColumn<QString>("lastHeader");
    // The fifth image column has a header in league 0 alone; for the others the test expects that
    // cell to be empty.
    for (int i = 0; i < kLeagueCount; ++i)
        QTest::newRow(kLeagues[i].name)
            << i << (i == 0 ? QStringLiteral("Card Image5:") : QString());
}

void TestSportsCards::addIntoInitialTableCreatesTheFile()
{
    QFETCH(int, league);
    QFETCH(QString, lastHeader);
    start();
    // Starting up must not create a file; until the first card is added the table exists in memory
    // only, as a header and one empty row.
    QVERIFY(!QFileInfo::exists(leaguePath(league)));
    QCOMPARE(m_tables[league]->rowCount(), 2);
    QCOMPARE(m_tables[league]->cell(0, ColNumber), QStringLiteral("ID:"));
    QCOMPARE(m_tables[league]->cell(0, ColName), QStringLiteral("Card Name:"));

    type("s1_sports", "Wayne Gretzky");
    type("s12_sports", "Hockey");
    type("s15_sports", "Jan, 02, 1999");
    type("Memo1_sports", "Rookie card\nMint");
    trigger(league, "AddCard");

    QCOMPARE(m_dialogs->shown, QStringList{kAdded});
    QCOMPARE(child<QTabWidget>(QStringLiteral("PageControl_sports"))->currentIndex(), league);
    // The empty first row took the card: one row, and the header counts it.
    QCOMPARE(m_tables[league]->rowCount(), 2);
    QCOMPARE(numberedNames(leaguePath(league)), QStringList{QStringLiteral("1 Wayne Gretzky")});
    // Saving replaces the initial headers ID: and Card Name: by # and Card Name: - 1, where the
    // number is the count of cards.
    const QStringList header = headerOf(leaguePath(league));
    QCOMPARE(header.mid(0, 3), (QStringList{"#", "Card Name: - 1", "Location:"}));
    QCOMPARE(header.value(ColImage5), lastHeader);
    GridTable saved(ColumnCount, 1);
    LoadTable(saved, leaguePath(league));
    QCOMPARE(saved.cell(1, ColCategory), QStringLiteral("Hockey"));
    QCOMPARE(saved.cell(1, ColBuyDate), QStringLiteral("Jan, 02, 1999"));
    // The line break of the memo is stored as carriage return and line feed.
    QCOMPARE(saved.cell(1, ColNotes), QStringLiteral("Rookie card\r\nMint"));
    QCOMPARE(m_tables[league]->columnWidth(ColNumber), kNumberWidth);
    QCOMPARE(m_tables[league]->columnWidth(ColName), kNameWidth);
    QCOMPARE(m_tables[league]->columnWidth(ColLocation), 0);
    // The close writes it from now on; the other leagues' files are not made.
    QCOMPARE(m_host->filesPresent, QStringList{QLatin1String(kLeagues[league].file)});
    for (int other = 0; other < kLeagueCount; ++other)
        if (other != league)
            QVERIFY(!QFileInfo::exists(leaguePath(other)));
}

void TestSportsCards::addSaveDeleteNumbering_data()
{
    QTest::addColumn<int>("league");
    for (int i = 0; i < kLeagueCount; ++i)
        QTest::newRow(kLeagues[i].name) << i;
}

void TestSportsCards::addSaveDeleteNumbering()
{
    QFETCH(int, league);
    const QString file = QLatin1String(kLeagues[league].file);
    // Written before start(), which does the loading. The two names are in order, so the new one
    // has to be sorted in between: Larry Bird gets 2 and Tom Brady moves from 2 to 3.
    m_env->writeDataFile(file, leagueFile({{"1", "Ken Griffey"}, {"2", "Tom Brady"}}));
    start();

    type("s1_sports", "Larry Bird");
    trigger(league, "AddCard");
    QCOMPARE(numberedNames(leaguePath(league)),
             (QStringList{"1 Ken Griffey", "2 Larry Bird", "3 Tom Brady"}));
    QCOMPARE(headerOf(leaguePath(league)).value(ColName), QStringLiteral("Card Name: - 3"));

    // Renamed, the card moves down the list and the numbers follow the new order.
    clickRow(league, 1);
    QCOMPARE(child<QLineEdit>(QStringLiteral("s1_sports"))->text(), QStringLiteral("Ken Griffey"));
    type("s1_sports", "Willie Mays");
    type("s6_sports", "$40");
    trigger(league, "SaveCard");
    QCOMPARE(m_dialogs->shown.last(), kChanged);
    QCOMPARE(numberedNames(leaguePath(league)),
             (QStringList{"1 Larry Bird", "2 Tom Brady", "3 Willie Mays"}));
    // The value typed has to travel with the renamed card: it is looked for in row 3, where Willie
    // Mays ends up, not in row 1 where it was entered.
    GridTable saved(ColumnCount, 1);
    LoadTable(saved, leaguePath(league));
    QCOMPARE(saved.cell(3, ColValue), QStringLiteral("$40"));

    // Delete leaves the gap, asks nothing and empties the fields.
    const int shown = int(m_dialogs->shown.size());
    // Row 2 is Tom Brady. Without him the numbers read 1 and 3, while the count in the header
    // drops from 3 to 2.
    clickRow(league, 2);
    trigger(league, "DeleteCard");
    QCOMPARE(m_dialogs->shown.size(), shown);
    QCOMPARE(numberedNames(leaguePath(league)), (QStringList{"1 Larry Bird", "3 Willie Mays"}));
    QCOMPARE(headerOf(leaguePath(league)).mid(0, 2), (QStringList{"#", "Card Name: - 2"}));
    QVERIFY(child<QLineEdit>(QStringLiteral("s1_sports"))->text().isEmpty());

    // The next add closes it.
    type("s1_sports", "Abe Lincoln");
    trigger(league, "AddCard");
    QCOMPARE(numberedNames(leaguePath(league)),
             (QStringList{"1 Abe Lincoln", "2 Larry Bird", "3 Willie Mays"}));
}

// An empty file column means that no file is written at all, which differs from a file that has
// just a header. In the third case a card is chosen but its fields are emptied before the save.
void TestSportsCards::saveWithoutACardWritesNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("clearFirst");
    QTest::newRow("no file: only the empty row") << QByteArray() << false;
    QTest::newRow("header only") << leagueFile({}) << false;
    QTest::newRow("fields cleared over a card") << leagueFile({{"1", "Tom Brady"}}) << true;
}

void TestSportsCards::saveWithoutACardWritesNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, clearFirst);
    if (!file.isEmpty())
        m_env->writeDataFile(QLatin1String(kLeagues[1].file), file);
    start();
    if (clearFirst) {
        clickRow(1, 1);
        m_page->popupMenu()->findChild<QAction*>(QStringLiteral("ClearAllFields"))->trigger();
    } else {
        // A name is typed so that there would be something to save; what is missing is a card to
        // save it to.
        type("s1_sports", "Magic Johnson");
    }
    trigger(1, "SaveCard");
    QVERIFY(m_dialogs->shown.isEmpty());
    if (file.isEmpty())
        QVERIFY(!QFileInfo::exists(leaguePath(1)));
    else
        QCOMPARE(m_env->readDataFile(QLatin1String(kLeagues[1].file)), file);
}

// The fields are shared by the leagues. A click in league 1 fills them with Larry Bird, and saving
// in league 0, where no row was clicked, writes that name over Tom Brady there. League 1's own
// file must come out unchanged.
void TestSportsCards::saveTakesTheFieldsWhicheverLeagueFilledThem()
{
    m_env->writeDataFile(QLatin1String(kLeagues[0].file), leagueFile({{"1", "Tom Brady"}}));
    m_env->writeDataFile(QLatin1String(kLeagues[1].file), leagueFile({{"1", "Larry Bird"}}));
    start();
    clickRow(1, 1);
    trigger(0, "SaveCard");
    QCOMPARE(child<QTabWidget>(QStringLiteral("PageControl_sports"))->currentIndex(), 0);
    QCOMPARE(numberedNames(leaguePath(0)), QStringList{QStringLiteral("1 Larry Bird")});
    QCOMPARE(m_env->readDataFile(QLatin1String(kLeagues[1].file)),
             leagueFile({{"1", "Larry Bird"}}));
}

// An add whose write fails must leave no trace: the table has its one empty row, the header has no
// count, an error takes the place of the confirmation, and the file is not entered among those the
// close writes.
void TestSportsCards::failedWriteLeavesTheTable()
{
    start();
    // The league's file cannot be made: its folder is a file.
    m_env->writeDataFile(QStringLiteral("Sports"), "not a folder");
    type("s1_sports", "Pele");
    trigger(4, "AddCard");
    QCOMPARE(m_dialogs->errors.size(), 1);
    QVERIFY(m_dialogs->messages.isEmpty());
    QCOMPARE(m_tables[4]->rowCount(), 2);
    QVERIFY(m_tables[4]->cell(1, ColName).isEmpty());
    QCOMPARE(m_tables[4]->cell(0, ColName), QStringLiteral("Card Name:"));
    QVERIFY(m_host->filesPresent.isEmpty());
}

void TestSportsCards::rowClickFillsFieldsAndShowsThePreview_data()
{
    addSaveDeleteNumbering_data();
}

void TestSportsCards::rowClickFillsFieldsAndShowsThePreview()
{
    QFETCH(int, league);
    // A header that counts 0 cards, followed by one row below. The row is loaded all the same: the
    // count is header text and sets no limit.
    QByteArray file = leagueFile({});
    // The 17 literals fill columns 0 to 16, so the picture paths appended next start at column 17,
    // which has to match ColImage1. The numbered fields follow the columns: Box 3 in column 2
    // shows in s2_sports, 12 in column 5 in s5_sports and Soccer in column 12 in s12_sports.
    QStringList cells = {"1", "Mia Hamm", "Box 3", "",       "", "12", "", "",      "",
                         "",  "",         "",      "Soccer", "", "",   "", "Signed"};
    for (int k = 0; k < kImageCount; ++k)
        cells << writeJpeg(m_env->drive() + QStringLiteral("/cards/%1.jpg").arg(k), Qt::red);
    cells[ColImage3] = m_env->drive() + QStringLiteral("/cards/missing.jpg");
    QStringList encoded;
    for (const QString& cell : cells)
        encoded << EncodeTableCell(cell);
    m_env->writeDataFile(QLatin1String(kLeagues[league].file),
                         file + encoded.join(QLatin1Char(',')).toUtf8() + "\r\n");
    start();
    clickRow(league, 1);

    QCOMPARE(child<QLineEdit>(QStringLiteral("s1_sports"))->text(), QStringLiteral("Mia Hamm"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("s2_sports"))->text(), QStringLiteral("Box 3"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("s5_sports"))->text(), QStringLiteral("12"));
    QCOMPARE(child<QComboBox>(QStringLiteral("s12_sports"))->currentText(),
             QStringLiteral("Soccer"));
    QCOMPARE(child<QPlainTextEdit>(QStringLiteral("Memo1_sports"))->toPlainText(),
             QStringLiteral("Signed"));
    QCOMPARE(child<QLabel>(QStringLiteral("AdvSmoothLabel1_sports"))->text(),
             QStringLiteral("Mia Hamm"));
    for (int k = 0; k < kImageCount; ++k) {
        const QString name = QStringLiteral("card%1_sports").arg(k + 1);
        // Expects an empty label for the missing picture alone: with k at 2, ColImage1 + k is
        // ColImage3. Its path must still stand in the edit field.
        QCOMPARE(child<QLabel>(name)->pixmap().isNull(), ColImage1 + k == ColImage3);
        QCOMPARE(child<QLineEdit>(QStringLiteral("Edit%1_sports").arg(k + 1))->text(),
                 cells[ColImage1 + k]);
    }
    // A missing picture stays empty without a word.
    QVERIFY(m_dialogs->shown.isEmpty());
    QVERIFY(m_host->floatingShown);
    // The picture handed to the floating preview is picked by the league's previewColumn. Image77
    // on the page is filled by a row click in league 0 and stays empty for the others.
    QCOMPARE(m_host->floatingPictures.last(), cells[kLeagues[league].previewColumn]);
    QCOMPARE(child<QLabel>(QStringLiteral("Image77"))->pixmap().isNull(), league != 0);
}

void TestSportsCards::emptyRowKeepsWhatWasTyped()
{
    start();
    type("s1_sports", "Typed Name");
    type("s2_sports", "Shelf");
    // Neither a click on an empty row nor a change of tab may touch the fields, or a card typed
    // but not yet added would be lost. The name label follows the field without a row being
    // chosen.
    clickRow(2, 1);
    child<QTabWidget>(QStringLiteral("PageControl_sports"))->setCurrentIndex(3);
    QCOMPARE(child<QLineEdit>(QStringLiteral("s1_sports"))->text(), QStringLiteral("Typed Name"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("s2_sports"))->text(), QStringLiteral("Shelf"));
    QCOMPARE(child<QLabel>(QStringLiteral("AdvSmoothLabel1_sports"))->text(),
             QStringLiteral("Typed Name"));
}

void TestSportsCards::clearShowsThePlaceholder()
{
    // Clearing shows this placeholder in each card label, so the labels have a pixmap afterwards,
    // unlike the label of a missing picture after a row click, which stays empty.
    writeJpeg(m_env->dataPath(QStringLiteral("Sports/questionmark.jpg")), Qt::gray);
    start();
    type("s1_sports", "Pele");
    type("s12_sports", "Curling");
    type("Memo1_sports", "Note");
    m_page->popupMenu()->findChild<QAction*>(QStringLiteral("ClearAllFields"))->trigger();
    QVERIFY(child<QLineEdit>(QStringLiteral("s1_sports"))->text().isEmpty());
    QVERIFY(child<QComboBox>(QStringLiteral("s12_sports"))->currentText().isEmpty());
    QVERIFY(child<QPlainTextEdit>(QStringLiteral("Memo1_sports"))->toPlainText().isEmpty());
    QVERIFY(child<QLabel>(QStringLiteral("AdvSmoothLabel1_sports"))->text().isEmpty());
    for (int k = 1; k <= kImageCount; ++k)
        QVERIFY(!child<QLabel>(QStringLiteral("card%1_sports").arg(k))->pixmap().isNull());
}

void TestSportsCards::imageSearch_data()
{
    QTest::addColumn<int>("league");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("url");
    QTest::newRow("words joined by +")
        << 0 << QStringLiteral("Tom Brady") << QString()
        << QStringLiteral("https://www.google.com/search?tbm=isch&q=Tom+Brady+sports+cards");
    // Blanks become +, and characters with a meaning in a URL need escapes: & turns into %26 and #
    // into %23. Left bare, & would start a new parameter and # would cut off the rest as a
    // fragment.
    QTest::newRow("& and # stay in the name")
        << 2 << QStringLiteral("Smith & Sons #7") << QString()
        << QStringLiteral(
               "https://www.google.com/search?tbm=isch&q=Smith+%26+Sons+%237+sports+cards");
    // A + typed by the user has to become %2B, or the search would read it as a blank. The host
    // comes from the setting, and its closing slash must not be doubled before search.
    QTest::newRow("a + of the name is not a blank")
        << 3 << QStringLiteral("A+ Grade") << QStringLiteral("http://127.0.0.1:8080/")
        << QStringLiteral("http://127.0.0.1:8080/search?tbm=isch&q=A%2B+Grade+sports+cards");
}

void TestSportsCards::imageSearch()
{
    QFETCH(int, league);
    QFETCH(QString, name);
    QFETCH(QString, host);
    QFETCH(QString, url);
    if (!host.isEmpty())
        SetUserSetting(QStringLiteral("Hosts/GoogleSearch"), host);
    start();
    type("s1_sports", name);
    trigger(league, "Search");
    QCOMPARE(child<QTabWidget>(QStringLiteral("PageControl_sports"))->currentIndex(), league);
    QCOMPARE(m_shell->openedUrls.size(), 1);
    QCOMPARE(m_shell->openedUrls.first().toString(QUrl::FullyEncoded), url);
    // Emptied again so that the local host of one case does not carry over to the next.
    SetUserSetting(QStringLiteral("Hosts/GoogleSearch"), QString());
}

void TestSportsCards::stripAndScan()
{
    writeJpeg(m_env->dataPath(QStringLiteral("Sports/Images/b.jpg")), Qt::green);
    writeJpeg(m_env->dataPath(QStringLiteral("Sports/Images/a.jpg")), Qt::blue);
    // A text file among the pictures: the strip must count 2 of the 3 files.
    m_env->writeDataFile(QStringLiteral("Sports/Images/notes.txt"), "x");
    start();
    auto* strip = child<PictureStrip>(QStringLiteral("AdvSmoothImageListBox1_Sports"));
    QCOMPARE(strip->header(), QStringLiteral("SPORTS CARD VIEWER"));
    QCOMPARE(strip->count(), 2);
    const QString picture = m_env->dataPath(QStringLiteral("Sports/Images/b.jpg"));
    // Sends the strip's signal directly instead of clicking, so the test does not depend on where
    // the strip paints the picture.
    Q_EMIT strip->pictureClicked(picture);
    QCOMPARE(child<QLineEdit>(QStringLiteral("Edit77_sports"))->text(), picture);
    QVERIFY(!child<QLabel>(QStringLiteral("Image77"))->pixmap().isNull());
    QCOMPARE(m_host->floatingPictures.last(), picture);

    m_page->popupMenu()->findChild<QAction*>(QStringLiteral("ScanSportsCard"))->trigger();
    ToolPanelTab* panels = m_host->toolPanels();
    QCOMPARE(panels->openPanel(), panels->indexOf(QStringLiteral("Scan Documents:")));
}

void TestSportsCards::cardWithFivePicturesSurvivesRestart()
{
    m_env->createDataRoot();
    QStringList pictures;
    for (int k = 0; k < kImageCount; ++k)
        pictures << writeJpeg(m_env->dataPath(QStringLiteral("Sports/Images/side%1.jpg").arg(k)),
                              QColor::fromHsv(k * 60, 200, 200));
    {
        // The first window lives in this block, so it is gone before the second is built. What the
        // second shows has to come from what was saved.
        TForm1 window;
        TForm2 selectList;
        window.connectServices(selectList);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.ShowPage(PageSports);
        auto* page = window.page(PageSports);
        auto* name = page->findChild<QLineEdit*>(QStringLiteral("s1_sports"));
        QVERIFY(name);
        name->setText(QStringLiteral("Bobby Orr"));
        for (int k = 0; k < kImageCount; ++k) {
            // The answer is queued before the click, since the file chooser is asked and answered
            // while the click is being handled.
            m_dialogs->fileAnswers << pictures[k];
            auto* card = page->findChild<QLabel*>(QStringLiteral("card%1_sports").arg(k + 1));
            QTest::mouseClick(card, Qt::LeftButton);
            QVERIFY(!card->pixmap().isNull());
        }
        QCOMPARE(m_dialogs->chooserFolders.first(),
                 m_env->dataPath(QStringLiteral("Sports/Images")));
        // Adds to the league shown in StringGrid4_sports, where the second window looks for the
        // card. The trigger() helper works on m_page, which this test does not use.
        page->findChild<QAction*>(QStringLiteral("NHL_AddCard"))->trigger();
        QVERIFY(window.close());
    }
    TForm1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.ShowPage(PageSports);
    auto* page = window.page(PageSports);
    auto* grid = page->findChild<StringGrid*>(QStringLiteral("StringGrid4_sports"));
    page->findChild<QTabWidget*>(QStringLiteral("PageControl_sports"))->setCurrentWidget(grid);
    // modelRow() turns table row 1, the first card, into the row of the model, as the two need not
    // count alike. visualRect() answers in viewport coordinates, so the click below goes to the
    // viewport.
    const QModelIndex index = grid->model()->index(grid->gridModel()->modelRow(1), 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    QCOMPARE(page->findChild<QLineEdit*>(QStringLiteral("s1_sports"))->text(),
             QStringLiteral("Bobby Orr"));
    // Checks path and pixmap for each picture, so a path that came back without its picture
    // loading would fail too.
    for (int k = 0; k < kImageCount; ++k) {
        QCOMPARE(page->findChild<QLineEdit*>(QStringLiteral("Edit%1_sports").arg(k + 1))->text(),
                 pictures[k]);
        QVERIFY(!page->findChild<QLabel*>(QStringLiteral("card%1_sports").arg(k + 1))
                     ->pixmap()
                     .isNull());
    }
}

QTEST_MAIN(TestSportsCards)
#include "tst_sportscards.moc"
