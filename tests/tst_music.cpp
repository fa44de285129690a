// The "Music_Collection" page and its "Artist Add/Save" window, driven through their controls
// by designer names, with the dialogs and the desktop scripted and a stand-in main window.
#include "media/music/MusicPage.h"
#include "media/music/TArtistMain.h"
#include "platform/Paths.h"
#include "services/PictureStrip.h"
#include "store/GridTable.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"
#include "tests/support/GridInput.h"
#include "tests/support/PageFixture.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>
#include <memory>

using namespace duv;
using namespace duv::test;

namespace {

// The header line holds thirteen columns, counted from 0 in the code: the cover is column 7 and
// the text of the window's memo box goes into column 12, headed "Image5:". Tests compare file
// bytes against this constant, so its spacing, colons and CR LF ending all matter.
const QByteArray kHeader = "Artist:,Title:,Ratings:,Format:,Released:,Genre:,Music Label:,Cover:,"
                           "Image1:,Image2:,Image3:,Image4:,Image5:\r\n";

// Builds one album row as the table file holds it. Every cell goes through EncodeTableCell, so a
// comma or quote in a test value cannot shift the columns, and the CR LF ending lets
// csvWritesAndOpens compare whole files byte for byte.
QByteArray albumLine(const QString& artist, const QString& title, const QString& cover = {},
                     const QString& text = {})
{
    QStringList cells = {artist, title, "5", "CD", "1999", "Rock", "Label", cover};
    // Eight cells are filled above, numbers 0 to 7. Four empty picture cells and the text bring
    // the row to thirteen, which puts the text in column 12.
    cells << QString() << QString() << QString() << QString() << text;
    QStringList encoded;
    for (const QString& cell : cells)
        encoded << EncodeTableCell(cell);
    return encoded.join(QLatin1Char(',')).toUtf8() + "\r\n";
}

// Writes a one-colour picture of 40 by 50 and returns its path for use as a cell value. The size
// differs from the 900 by 1200 of the large view, so largeView can tell a scaled picture from a
// mere copy.
QString writeJpeg(const QString& path, const QColor& colour)
{
    return writeSolidJpeg(path, colour, QSize(40, 50));
}

} // namespace

// Qt Test runs the private slots as tests, with init and cleanup around each data row; a slot
// ending in _data supplies the rows for the test of the same name. QObject must stay the first
// base class, as moc requires. The fixture supplies the page, host, dialogs, shell and environment
// used below.
class TestMusic : public QObject, private PageFixture<MusicPage>
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void addThroughWindow_data();
    void addThroughWindow();
    void textBoxSurvivesAsCommaText();
    void saveChangesTheSelectedAlbum();
    void saveWithoutSelection_data();
    void saveWithoutSelection();
    void deleteSelectedAlbum();
    void deleteOnlyAlbumLeavesFileUntilClose();
    void deleteWithoutSelection();
    void failedWriteLeavesTableAsItWas_data();
    void failedWriteLeavesTableAsItWas();
    void searchListNarrowsTheList();
    void rowClickShowsPictures();
    void largeView_data();
    void largeView();
    void stripListsImageListAndFolder();
    void windowPictureButtonPreviews();
    void webPageEscapesEveryCell();
    void csvWritesAndOpens();
    void print_data();
    void print();
    void webSearches();

private:
    // Without bytes the file on disk is left as it is, so a test can call this a second time to
    // see what a new start reads back.
    void start(const QByteArray& file = {});
    // Looking the control up as QAbstractButton lets one helper serve push buttons and tool
    // buttons alike.
    void click(QObject* parent, const char* name) const
    {
        QTest::mouseClick(child<QAbstractButton>(parent, name), Qt::LeftButton);
    }
    void clickRow(int row) const;
    // setText replaces the whole content and emits textChanged but not textEdited, so code meant
    // to react to these inputs has to listen to textChanged.
    void type(const char* name, const QString& text) const
    {
        child<QLineEdit>(m_window.get(), name)->setText(text);
    }
    QString musicFile() const { return m_env->dataPath(QStringLiteral("Music_Collection.csv")); }
    // Reads the file into a fresh table, so checks on the result prove what was written to disk
    // and not what the page holds in memory. Row 0 is the header, which is why albums start at row
    // 1.
    std::unique_ptr<GridTable> savedTable() const
    {
        auto saved = std::make_unique<GridTable>(13);
        LoadTable(*saved, musicFile());
        return saved;
    }

    // The page works on this very table: its buttons change the rows and selection that the tests
    // then read here. It has to outlive the page.
    std::unique_ptr<GridTable> m_music;
    std::unique_ptr<TArtistMain> m_window;
    // Must be filled before start, which hands it to the page's constructor.
    QStringList m_images;
};

// The page is not built here but in start, so that a test can first write pictures or fill
// m_images.
void TestMusic::init()
{
    setUp();
}

void TestMusic::cleanup()
{
    // The page goes first because it uses both the window and the table. The fixture's own
    // teardown comes last, after everything that was built on its environment.
    m_page.reset();
    m_window.reset();
    m_music.reset();
    tearDown();
}

// As start-up prepares the table, then the page and its window.
void TestMusic::start(const QByteArray& file)
{
    if (!file.isEmpty())
        m_env->writeDataFile(QStringLiteral("Music_Collection.csv"), file);
    // The column count matches the cells in kHeader and albumLine.
    m_music = std::make_unique<GridTable>(13);
    LoadTable(*m_music, musicFile());
    // Columns 7 to 11 hold picture paths. Width 0 takes them out of the visible list while their
    // cells stay filled for the thumbnails and the file.
    for (int column = 7; column <= 11; ++column)
        m_music->setColumnWidth(column, 0);
    // Sorted on the artist before the page sees it, so row numbers in the tests follow the sorted
    // order: a file with Beta before Alpha has Alpha in row 1.
    m_music->sortByColumn(0);
    m_page = std::make_unique<MusicPage>(*m_music, m_images, *m_host);
    // The window has to be attached before any test presses Add or Edit, since those page buttons
    // show and fill it.
    m_window = std::make_unique<TArtistMain>();
    m_page->attachArtistWindow(*m_window);
    showPage({1300, 800});
}

// The row is the table's own number with the header as 0, not the position on screen:
// searchListNarrowsTheList clicks row 3 while row 2 is hidden.
void TestMusic::clickRow(int row) const
{
    clickGridRow(child<StringGrid>(m_page.get(), "StringGrid_Music2"), row);
}

void TestMusic::addThroughWindow_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("artists");

    // One album is expected in a table of two rows, so the blank row that a table without a file
    // has must be filled, not left above the new album.
    QTest::newRow("no file: the empty row takes the album") << QByteArray() << QStringList{"Zed"};
    QTest::newRow("header only") << kHeader << QStringList{"Zed"};
    // The file lists Quartz before Aardvark Trio and the new album is added last, so the expected
    // order comes out only if the table is sorted when written.
    QTest::newRow("after data, sorted on the artist")
        << (kHeader + albumLine("Quartz", "Q1") + albumLine("Aardvark Trio", "A1"))
        << QStringList{"Aardvark Trio", "Quartz", "Zed"};
}

void TestMusic::addThroughWindow()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, artists);
    start(file);

    click(m_page.get(), "Button_Add_m");
    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->windowFlags() & Qt::WindowStaysOnTopHint);
    type("Edit1_Artist", "Zed");
    type("Edit2_Artist", "Last Album");
    type("Edit7_Artist", "Zed Records");
    // EditN_Artist fills column N - 1, so Edit8 lands in column 7, the cover, and Edit12 in column
    // 11. Filling both ends of the picture columns shows up any shift between them.
    type("Edit8_Artist", "/covers/zed.jpg");
    type("Edit12_Artist", "/covers/zed4.jpg");
    click(m_window.get(), "Button_Add_Artist");

    QCOMPARE(m_dialogs->shown, QStringList{"Added successfully."});
    QVERIFY(!m_window->isVisible());
    const auto saved = savedTable();
    // One more than the albums, for the header row.
    QCOMPARE(saved->rowCount(), artists.size() + 1);
    for (int row = 1; row < saved->rowCount(); ++row)
        QCOMPARE(saved->cell(row, 0), artists[row - 1]);
    // From a list index counted from 0 to a table row: in the sorted case Zed has index 2 and so
    // stands in row 3.
    const int zed = int(artists.indexOf("Zed")) + 1;
    QCOMPARE(saved->row(zed), (QStringList{"Zed", "Last Album", "", "", "", "", "Zed Records",
                                           "/covers/zed.jpg", "", "", "", "/covers/zed4.jpg", ""}));
    // A new file starts with the list's own headers.
    QVERIFY(m_env->readDataFile("Music_Collection.csv").startsWith(kHeader));
    QVERIFY(m_host->filesPresent.contains("Music_Collection.csv"));
}

// Follows a text of two lines through the window, the file, a new start and back into the window.
// The cell keeps each line in quotes with commas between, so the comma inside "Intro, live" is not
// taken for a line break.
void TestMusic::textBoxSurvivesAsCommaText()
{
    start(kHeader + albumLine("Quartz", "Q1"));
    click(m_page.get(), "Button_Add_m");
    type("Edit1_Artist", "Band");
    auto* text = child<QPlainTextEdit>(m_window.get(), "Memo1_Artist");
    // Real key events are sent here, unlike in type, so the page's copy is checked against typing
    // as a user does it.
    QTest::keyClicks(text, "Track 1");
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, "Intro, live");
    // Typing in the window shows the text on the page at once.
    QCOMPARE(child<QPlainTextEdit>(m_page.get(), "Memo_Music")->toPlainText(),
             QStringLiteral("Track 1\nIntro, live"));
    click(m_window.get(), "Button_Add_Artist");

    // Band sorts before Quartz and is therefore row 1. The quotes belong to the cell's value: they
    // are still there after LoadTable has undone the file's own encoding.
    QCOMPARE(savedTable()->cell(1, 12), QStringLiteral("\"Track 1\",\"Intro, live\""));
    // A new start reads the lines back.
    m_page.reset();
    // The page and window are gone before start replaces m_music, because that assignment destroys
    // the old table.
    m_window.reset();
    start();
    // Going to row 2 first makes the click on row 1 a real change of row, whatever row was current
    // after the start.
    clickRow(2);
    clickRow(1);
    QCOMPARE(child<QPlainTextEdit>(m_page.get(), "Memo_Music")->toPlainText(),
             QStringLiteral("Track 1\nIntro, live"));
    // Edit hands the page's album to the window, text and all.
    click(m_page.get(), "Button_Edit_m");
    QCOMPARE(child<QLineEdit>(m_window.get(), "Edit1_Artist")->text(), QStringLiteral("Band"));
    QCOMPARE(m_window->albumCells().value(12), QStringLiteral("\"Track 1\",\"Intro, live\""));
}

// Renaming Gamma to Alpha moves the album from row 2 to row 1, so this covers the sort after an
// edit and whether the selection follows the album to its new row.
void TestMusic::saveChangesTheSelectedAlbum()
{
    start(kHeader + albumLine("Beta", "B1") + albumLine("Gamma", "G1"));
    clickRow(2);
    click(m_page.get(), "Button_Edit_m");
    type("Edit1_Artist", "Alpha");
    type("Edit3_Artist", "10");
    click(m_window.get(), "Button_Save_Artist");

    QCOMPARE(m_dialogs->shown, QStringList{"Edited successfully."});
    const auto saved = savedTable();
    // Still the header and two albums: saving replaces the row and does not append one.
    QCOMPARE(saved->rowCount(), 3);
    QCOMPARE(saved->cell(1, 0), QStringLiteral("Alpha"));
    QCOMPARE(saved->cell(1, 1), QStringLiteral("G1"));
    QCOMPARE(saved->cell(1, 2), QStringLiteral("10"));
    QCOMPARE(saved->cell(2, 0), QStringLiteral("Beta"));
    // The changed album stays selected and shown.
    QCOMPARE(m_music->currentRow(), 1);
    QCOMPARE(child<QLineEdit>(m_page.get(), "Artist1")->text(), QStringLiteral("Alpha"));
}

void TestMusic::saveWithoutSelection_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("search");

    QTest::newRow("no file") << QByteArray() << QString();
    QTest::newRow("header only") << kHeader << QString();
    // Beta is clicked and then filtered out by "Gamma". A selected album that the user can no
    // longer see must count as no selection, or the save would change a hidden row.
    QTest::newRow("selected album hidden by the search")
        << (kHeader + albumLine("Beta", "B1") + albumLine("Gamma", "G1"))
        << QStringLiteral("Gamma");
}

void TestMusic::saveWithoutSelection()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, search);
    start(file);
    // For the row without a file this is empty, and the later comparison expects reading the file
    // to give empty bytes too.
    const QByteArray before = file;
    if (!search.isEmpty()) {
        clickRow(1);
        child<QLineEdit>(m_page.get(), "Edit_SearchList_m")->setText(search);
    }
    click(m_page.get(), "Button_Add_m");
    type("Edit1_Artist", "Intruder");
    click(m_window.get(), "Button_Save_Artist");

    QCOMPARE(m_dialogs->shown, QStringList{"Please select a record to edit."});
    // The refused save leaves the window open, so the typed entry is not lost.
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_env->readDataFile("Music_Collection.csv"), before);
    // Starts at 0 so that the header row is covered as well; with no album present it is a row the
    // entry could wrongly end up in.
    for (int row = 0; row < m_music->rowCount(); ++row)
        QVERIFY(m_music->cell(row, 0) != QStringLiteral("Intruder"));
}

void TestMusic::deleteSelectedAlbum()
{
    start(kHeader + albumLine("Alpha", "A1") + albumLine("Beta", "B1") + albumLine("Gamma", "G1"));
    clickRow(2);
    // Loads Beta into the window first. Without this the later check for thirteen empty cells
    // would pass even if the delete never cleared the window.
    click(m_page.get(), "Button_Edit_m");
    click(m_page.get(), "Button_Delete_m");

    QCOMPARE(m_dialogs->shown, QStringList{"Confirmation, You have deleted your Music info"});
    const auto saved = savedTable();
    QCOMPARE(saved->rowCount(), 3);
    QCOMPARE(saved->cell(1, 0), QStringLiteral("Alpha"));
    QCOMPARE(saved->cell(2, 0), QStringLiteral("Gamma"));
    // The window is emptied; the page keeps the deleted album until another is selected.
    QCOMPARE(m_window->albumCells(), QStringList(13));
    QCOMPARE(child<QLineEdit>(m_page.get(), "Artist1")->text(), QStringLiteral("Beta"));
    clickRow(1);
    QCOMPARE(child<QLineEdit>(m_page.get(), "Artist1")->text(), QStringLiteral("Alpha"));
}

// Deleting the last album empties the table in memory but does not rewrite the file at once, so
// the bytes on disk still hold Solo after the confirmation.
void TestMusic::deleteOnlyAlbumLeavesFileUntilClose()
{
    const QByteArray file = kHeader + albumLine("Solo", "S1");
    start(file);
    clickRow(1);
    click(m_page.get(), "Button_Delete_m");
    QCOMPARE(m_dialogs->shown, QStringList{"Confirmation, You have deleted your Music info"});
    QVERIFY(!m_music->hasDataRow());
    QCOMPARE(m_env->readDataFile("Music_Collection.csv"), file);
    // Nothing is left to delete.
    click(m_page.get(), "Button_Delete_m");
    // The list of shown messages keeps growing during a test, so the second answer is the last
    // entry.
    QCOMPARE(m_dialogs->shown.last(), QStringLiteral("Please select a record to delete."));
}

void TestMusic::deleteWithoutSelection()
{
    start();
    click(m_page.get(), "Button_Delete_m");
    QCOMPARE(m_dialogs->shown, QStringList{"Please select a record to delete."});
    // A refused delete must not create the file either.
    QVERIFY(!QFile::exists(musicFile()));
}

void TestMusic::failedWriteLeavesTableAsItWas_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("add") << "Button_Add_Artist";
    QTest::newRow("save") << "Button_Save_Artist";
    QTest::newRow("delete") << "Button_Delete_m";
}

void TestMusic::failedWriteLeavesTableAsItWas()
{
    QFETCH(QString, button);
    start(kHeader + albumLine("Beta", "B1") + albumLine("Gamma", "G1"));
    clickRow(2);
    // Opens and fills the window in all three cases, so the checks at the end on its visibility
    // and typed text hold for the delete as well.
    click(m_page.get(), "Button_Edit_m");
    type("Edit1_Artist", "Alpha");
    // A copy of the rows taken before the attempt. The comparison further down covers order as
    // well as content, since an added or renamed Alpha would have been sorted to the top.
    const GridRows before = m_music->rows();
    // A folder where the file should be: nobody, not even root, can write the table there.
    QVERIFY(QFile::remove(musicFile()));
    // The file has to be removed first, because mkpath cannot make a folder where a file of that
    // name stands.
    QVERIFY(QDir().mkpath(musicFile()));

    // Delete sits on the page, Add and Save in the window. The cast gives both branches of the
    // choice the common type QObject.
    click(button == "Button_Delete_m" ? static_cast<QObject*>(m_page.get()) : m_window.get(),
          button.toLatin1().constData());

    // Exactly one error and no ordinary message, so a failed write cannot also be announced as a
    // success.
    QCOMPARE(m_dialogs->errors.size(), 1);
    QVERIFY(m_dialogs->messages.isEmpty());
    QVERIFY(m_music->rows() == before);
    QCOMPARE(m_music->currentRow(), 2);
    // What the user typed is still there to try again.
    QVERIFY(m_window->isVisible());
    QCOMPARE(child<QLineEdit>(m_window.get(), "Edit1_Artist")->text(), QStringLiteral("Alpha"));
}

void TestMusic::searchListNarrowsTheList()
{
    start(kHeader + albumLine("Alpha", "Blue Sky") + albumLine("Beta", "Red Sun") +
          albumLine("Gamma", "Night Sky"));
    QVERIFY(!child<QWidget>(m_page.get(), "AdvSmoothPanel79")->isVisible());
    click(m_page.get(), "Button_Search_m");
    QVERIFY(child<QWidget>(m_page.get(), "AdvSmoothPanel79")->isVisible());
    auto* search = child<QLineEdit>(m_page.get(), "Edit_SearchList_m");
    // Lower-case "sky" has to match "Blue Sky" and "Night Sky", which shows that the filter
    // ignores case and looks at the title, not just the artist.
    QTest::keyClicks(search, "sky");
    QVERIFY(!m_music->isRowHidden(1));
    QVERIFY(m_music->isRowHidden(2));
    QVERIFY(!m_music->isRowHidden(3));
    // Hidden albums stay in the table and its file.
    clickRow(3);
    click(m_page.get(), "Button_Edit_m");
    type("Edit3_Artist", "9");
    click(m_window.get(), "Button_Save_Artist");
    // The header and three albums: saving while Beta is filtered out must still write its row.
    QCOMPARE(savedTable()->rowCount(), 4);
    QCOMPARE(savedTable()->cell(2, 0), QStringLiteral("Beta"));
    search->clear();
    QVERIFY(!m_music->isRowHidden(2));
    click(m_page.get(), "Button_Hide_m");
    QVERIFY(!child<QWidget>(m_page.get(), "AdvSmoothPanel79")->isVisible());
}

void TestMusic::rowClickShowsPictures()
{
    const QString cover = writeJpeg(m_env->drive() + "/pics/a.jpg", Qt::red);
    start(kHeader + albumLine("Alpha", "A1", cover) +
          albumLine("Beta", "B1", m_env->drive() + "/pics/missing.jpg"));
    clickRow(1);
    QVERIFY(!child<QLabel>(m_page.get(), "Thumbnail1_m")->pixmap().isNull());
    // albumLine leaves column 8 empty, so the second thumbnail has nothing to show; the first one
    // takes column 7, the cover.
    QVERIFY(child<QLabel>(m_page.get(), "Thumbnail2_m")->pixmap().isNull());
    QVERIFY(!child<QLabel>(m_page.get(), "Image_Large_m")->pixmap().isNull());
    QCOMPARE(m_page->largePicturePath(), cover);
    clickRow(2);
    // A missing picture just leaves its boxes empty.
    QVERIFY(child<QLabel>(m_page.get(), "Thumbnail1_m")->pixmap().isNull());
    QVERIFY(child<QLabel>(m_page.get(), "Image_Large_m")->pixmap().isNull());
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestMusic::largeView_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("cover file") << true;
    QTest::newRow("missing file") << false;
}

void TestMusic::largeView()
{
    QFETCH(bool, exists);
    const QString cover = m_env->drive() + "/pics/big.jpg";
    if (exists)
        writeJpeg(cover, Qt::blue);
    start(kHeader + albumLine("Alpha", "A1", cover));
    clickRow(1);
    const QString large = QDir::tempPath() + QStringLiteral("/Cinevio_LargePoster.jpg");
    // The name in the temporary folder is fixed, so a picture left by an earlier run could
    // otherwise pass for this one.
    QFile::remove(large);
    QTest::mouseClick(child<QLabel>(m_page.get(), "Image_Large_m"), Qt::LeftButton);
    if (!exists) {
        QCOMPARE(m_dialogs->shown, QStringList{"Poster not found: " + cover});
        QVERIFY(m_shell->openedUrls.isEmpty());
        return;
    }
    QVERIFY(m_dialogs->shown.isEmpty());
    // The source is 40 by 50. Scaled with its proportions kept it would be 900 by 1125, so the
    // exact size shows that the result fills the full 900 by 1200.
    QCOMPARE(QImageReader(large).size(), QSize(900, 1200));
    QCOMPARE(m_shell->openedUrls, QList<QUrl>{QUrl::fromLocalFile(large)});
}

void TestMusic::stripListsImageListAndFolder()
{
    // Written as b before a, while the strip is expected to give a before b, so the order has to
    // come from the names and not from when the files were made.
    writeJpeg(m_env->dataPath("Music/b.jpg"), Qt::green);
    writeJpeg(m_env->dataPath("Music/a.jpg"), Qt::green);
    writeJpeg(m_env->dataPath("Music/listed.png"), Qt::green);
    // This picture is also in the folder. It must come first, as an entry of the image list, and
    // must not be repeated when the folder is added.
    m_images = QStringList{"listed.png"};
    start(kHeader + albumLine("Alpha", "A1", m_env->drive() + "/pics/none.jpg"));
    auto* strip = child<PictureStrip>(m_page.get(), "AdvSmoothImageListBox1_Music");
    QCOMPARE(strip->paths(),
             (QStringList{m_env->dataPath("Music/listed.png"), m_env->dataPath("Music/a.jpg"),
                          m_env->dataPath("Music/b.jpg")}));
    // A strip click shows its picture large and makes it the picture of the large view.
    Q_EMIT strip->pictureClicked(m_env->dataPath("Music/a.jpg"));
    QVERIFY(!child<QLabel>(m_page.get(), "Image_Large_m")->pixmap().isNull());
    QCOMPARE(m_page->largePicturePath(), m_env->dataPath("Music/a.jpg"));
}

void TestMusic::windowPictureButtonPreviews()
{
    const QString photo = writeJpeg(m_env->drive() + "/pics/p2.jpg", Qt::yellow);
    start(kHeader + albumLine("Alpha", "A1"));
    click(m_page.get(), "Button_Add_m");
    // One answer is queued for one dialog. The second picture button finds the queue empty, which
    // acts as the cancelled dialog.
    m_dialogs->fileAnswers << photo;
    click(m_window.get(), "SpeedButton3_Artist");
    // Picture button N fills EditN+7 and previews in thumbnail N: button 3 goes with Edit10 and
    // Thumbnail3, button 1 with Edit8.
    QCOMPARE(child<QLineEdit>(m_window.get(), "Edit10_Artist")->text(), photo);
    QVERIFY(!child<QLabel>(m_page.get(), "Thumbnail3_m")->pixmap().isNull());
    // A cancelled dialog changes nothing.
    click(m_window.get(), "SpeedButton1_Artist");
    QVERIFY(child<QLineEdit>(m_window.get(), "Edit8_Artist")->text().isEmpty());
    // The photo goes into its column.
    type("Edit1_Artist", "Zed");
    click(m_window.get(), "Button_Add_Artist");
    // Zed sorts after Alpha into row 2, and Edit10 belongs to column 9.
    QCOMPARE(m_music->cell(2, 9), photo);
}

void TestMusic::webPageEscapesEveryCell()
{
    const QString cover = writeJpeg(m_env->drive() + "/pics/c.jpg", Qt::red);
    const QString hostile = QStringLiteral("<script>alert(\"x\")</script>");
    // Puts markup into the artist, title and text cells. The "|" in the text is a line separator
    // that must become a real <br>, while the tags around "two" must arrive as visible text.
    start(kHeader + albumLine(hostile, "Tom & Jerry <b>", cover, "one|<i>two</i>") +
          albumLine("Beta", "B1", m_env->drive() + "/pics/none.jpg"));
    click(m_page.get(), "Button_Html_m");

    const QString path = ProgramPath("Music/Music_Collection.html");
    QCOMPARE(m_dialogs->shown, QStringList{"Music HTML Export complete!\n" + path});
    QCOMPARE(m_shell->openedUrls, QList<QUrl>{QUrl::fromLocalFile(path)});
    const QString html = QString::fromUtf8(readFile(path));
    QVERIFY(!html.contains(hostile));
    QVERIFY(!html.contains("<i>two"));
    QVERIFY(!html.contains("Jerry <b>"));
    // The quotes need escaping as well as the angle brackets, because the value stands inside a
    // quoted attribute and a bare quote would end it.
    QVERIFY(html.contains("data-artist=\"&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;\""));
    QVERIFY(html.contains("data-title=\"Tom &amp; Jerry &lt;b&gt;\""));
    QVERIFY(html.contains("one<br>&lt;i&gt;two&lt;/i&gt;"));
    QCOMPARE(html.count("class=\"item\""), 2);
    // Alpha's place is taken by the album whose cover exists; Beta's cover file is missing, so one
    // real cover and one placeholder are expected for two items.
    QCOMPARE(html.count("class=\"cover\""), 1);
    QCOMPARE(html.count("class=\"placeholder\""), 1);
    QVERIFY(html.contains(QUrl::fromLocalFile(cover).toString(QUrl::FullyEncoded)));
    // No artist here starts with Q, so the index must list letters without albums too.
    QVERIFY(html.contains("id=\"az_Q\""));
    QVERIFY(html.contains("id=\"searchBox\""));
}

void TestMusic::csvWritesAndOpens()
{
    start(kHeader + albumLine("Beta", "B1") + albumLine("Alpha", "A1"));
    click(m_page.get(), "Button_Csv_m");
    QCOMPARE(m_dialogs->shown, QStringList{"You Have Saved Your Music Collection!"});
    const QString copy = ProgramPath("Music_Collection.CSV");
    QCOMPARE(m_shell->openedUrls, QList<QUrl>{QUrl::fromLocalFile(copy)});
    // The table file is written sorted, and the copy holds the same.
    const QByteArray sorted = kHeader + albumLine("Alpha", "A1") + albumLine("Beta", "B1");
    QCOMPARE(m_env->readDataFile("Music_Collection.csv"), sorted);
    // The file was given with Beta first. Both the table file and the copy in the program folder
    // must hold Alpha first, so the export also saves the table.
    QCOMPARE(readFile(copy), sorted);
}

void TestMusic::print_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("empty table") << kHeader << true << QStringList{"Nothing to print."};
    // Cancelling the print dialog is silent: no message and no PDF.
    QTest::newRow("cancelled") << (kHeader + albumLine("Alpha", "A1")) << false << QStringList{};
    QTest::newRow("printed") << (kHeader + albumLine("Alpha", "A1") + albumLine("Beta", "B1"))
                             << true << QStringList{"? Printed!"};
}

void TestMusic::print()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, accept);
    QFETCH(QStringList, shown);
    start(file);
    const QString pdf = m_env->drive() + "/music.pdf";
    m_dialogs->printFile = pdf;
    // Queued for the empty table too, although that case is expected to end with its message and
    // without a PDF whatever the answer.
    m_dialogs->printAnswers << accept;
    click(m_page.get(), "Button_Print_m");
    QCOMPARE(m_dialogs->shown, shown);
    if (shown != QStringList{"? Printed!"}) {
        QVERIFY(!QFile::exists(pdf));
        return;
    }
    QProcess text;
    // Reads the text back out of the PDF with the external tool pdftotext, which must be
    // installed; "-" sends the text to standard output. If the tool cannot start, waitForFinished
    // returns false and the test fails.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(printed.contains("Artist:"), qPrintable(printed));
    QVERIFY(printed.contains("Alpha"));
    QVERIFY(printed.contains("Beta"));
}

void TestMusic::webSearches()
{
    start(kHeader + albumLine("Alpha", "A1"));
    click(m_page.get(), "Button_Search_m");
    // A slash, spaces and an ampersand test the encoding: a bare "&" would end the q value after
    // "AC/DC ".
    child<QLineEdit>(m_page.get(), "Edit_AlbumSongs_m")->setText("AC/DC & Co");
    click(m_page.get(), "Button_SearchSongs_m");
    // A search closes the panel, which is why it is opened again before the second one.
    QVERIFY(!child<QWidget>(m_page.get(), "AdvSmoothPanel79")->isVisible());
    click(m_page.get(), "Button_Search_m");
    child<QLineEdit>(m_page.get(), "Edit_ArtistImage_m")->setText("Daft Punk");
    click(m_page.get(), "Button_SearchImage_m");
    QCOMPARE(m_shell->openedUrls.size(), 2);
    const QUrl songs = m_shell->openedUrls[0];
    QCOMPARE(songs.host(), QStringLiteral("www.discogs.com"));
    QCOMPARE(songs.path(), QStringLiteral("/search"));
    QCOMPARE(QUrlQuery(songs).queryItemValue("q", QUrl::FullyDecoded),
             QStringLiteral("AC/DC & Co"));
    const QUrl image = m_shell->openedUrls[1];
    QCOMPARE(image.host(), QStringLiteral("www.google.com"));
    // Spaces become "+", and the words "Music Artist" are added to what was typed.
    QCOMPARE(image.query(), QStringLiteral("tbm=isch&q=Daft+Punk+Music+Artist"));
}

// Supplies main. The moc file has to be included below because the class with Q_OBJECT is declared
// in this source file and not in a header.
QTEST_MAIN(TestMusic)
#include "tst_music.moc"
