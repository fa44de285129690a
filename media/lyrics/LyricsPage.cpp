/*
 * Shows a table of songs beside tabs for web lyrics, lyrics text, singer pictures and MP3 files.
 * Choosing a song sends its row through selectSong, which fills the captions, the text, the
 * picture and the media player; choosing an MP3 row takes the shorter path through selectMp3Row.
 * Both tables and the image list are held by reference, so deletions made here change the caller's
 * data. Editing fields live in a separate window handed over by attachWindow, and several menu
 * actions read their input from those fields rather than from the tables. Until that window is
 * attached, such actions do nothing.
 */
#include "media/lyrics/LyricsPage.h"

#include "media/lyrics/TLyricsMain.h"
#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "services/PictureStrip.h"
#include "services/Printing.h"
#include "services/WebBrowserPage.h"
#include "services/WebSearch.h"
#include "store/CommaText.h"
#include "store/GridTable.h"
#include "store/Lists.h"
#include "store/PictureLoader.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"

#include <QAudioOutput>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace duv {

using namespace lyrics;

namespace {

const QString kImageList = QStringLiteral("Lyrics/imagelist.txt");

// Row 0 is the header, so a table with a rowCount of 3 has data in rows 1 and 2, and one with a
// rowCount of 1 has none. A current row of -1, meaning no selection, is rejected too.
bool isDataRow(const GridTable& table, int row)
{
    return row >= 1 && row < table.rowCount();
}

} // namespace

// The widgets must exist before wireEvents connects their signals and before the strip at the end
// receives its paths.
LyricsPage::LyricsPage(GridTable& songs, GridTable& mp3Files, QStringList& images, PageHost& host,
                       QWidget* parent)
    : QWidget(parent), m_songs(songs), m_mp3Files(mp3Files), m_images(images), m_host(host)
{
    setObjectName(QStringLiteral("Lyrics"));
    setAccessibleName(QStringLiteral("Lyrics"));
    // Both tables are read with the same column enum, so a narrower one is widened first to give
    // the later cell reads their columns. A wider table keeps its extra columns.
    for (GridTable* table : {&m_songs, &m_mp3Files})
        if (table->columnCount() < ColumnCount)
            table->setColumnCount(ColumnCount);
    buildPage();
    buildMenus();
    wireEvents();

    // The strip: the image list's pictures, then every picture of the lyrics folder.
    const QString listPath = DataPath(kImageList);
    QStringList paths;
    for (const QString& caption : std::as_const(m_images))
        paths << ImageListEntryPath(listPath, caption);
    paths += ListPictureFiles(DataPath(QStringLiteral("Lyrics")), {QStringLiteral("*.jpg")});
    AdvSmoothImageListBox1_Lyrics->setPaths(paths);
}

LyricsPage::~LyricsPage() = default;

// The page works before this call: selectSong then fills the lyrics box itself, and the operations
// that need the window return early.
void LyricsPage::attachWindow(TLyricsMain* window)
{
    m_window = window;
}

void LyricsPage::buildPage()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    auto* top = new QHBoxLayout;
    Image1_Lyrics = named(new QLabel(this), "Image1_Lyrics");
    setAccessible(Image1_Lyrics, QStringLiteral("Singer picture"),
                  QStringLiteral("Click for larger image"));
    Image1_Lyrics->setToolTip(QStringLiteral("Click for larger image"));
    Image1_Lyrics->setFixedSize(120, 120);
    Image1_Lyrics->setAlignment(Qt::AlignCenter);
    Image1_Lyrics->setFrameShape(QFrame::StyledPanel);
    Image1_Lyrics->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the page watches the label's mouse events in eventFilter.
    Image1_Lyrics->installEventFilter(this);
    top->addWidget(Image1_Lyrics);
    auto* captions = new QVBoxLayout;
    Label1_Lyrics = named(new QLabel(this), "Label1_Lyrics");
    Label2_Lyrics = named(new QLabel(this), "Label2_Lyrics");
    QFont big = font();
    // The second size is taken from the first, so it ends 3 points above the page font: with a 9
    // point font the artist gets 15 points and the title 12.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    Label1_Lyrics->setFont(big);
    big.setPointSize(big.pointSize() - 3);
    Label2_Lyrics->setFont(big);
    setAccessible(Label1_Lyrics, QStringLiteral("Artist"));
    setAccessible(Label2_Lyrics, QStringLiteral("Song title"));
    captions->addStretch();
    captions->addWidget(Label1_Lyrics);
    captions->addWidget(Label2_Lyrics);
    captions->addStretch();
    top->addLayout(captions, 1);
    layout->addLayout(top);

    auto* body = new QHBoxLayout;
    StringGrid12_AddLyrics =
        new StringGrid(m_songs, QStringLiteral("StringGrid12_AddLyrics"), this);
    StringGrid12_AddLyrics->setBanded(true);
    setAccessible(StringGrid12_AddLyrics, QStringLiteral("Songs"),
                  QStringLiteral("Double Click or Right Click"));
    StringGrid12_AddLyrics->setToolTip(QStringLiteral("Double Click or Right Click"));
    StringGrid12_AddLyrics->setContextMenuPolicy(Qt::CustomContextMenu);
    StringGrid12_AddLyrics->setMinimumWidth(200);
    StringGrid12_AddLyrics->setMaximumWidth(320);
    StringGrid12_AddLyrics->setMinimumHeight(120);
    body->addWidget(StringGrid12_AddLyrics, 1);

    // The order of the addTab calls below fixes the tab indexes: web 0, lyrics 1, singers 2, MP3
    // files 3. setView passes a View value straight on as the index, so a tab added or moved here
    // needs the same change in that enum.
    AdvOfficePager_Lyrics = named(new QTabWidget(this), "AdvOfficePager_Lyrics");
    setAccessible(AdvOfficePager_Lyrics, QStringLiteral("Lyrics views"));
    WebBrowser_Lyrics = named(new WebBrowserPage(this), "WebBrowser_Lyrics");
    setAccessible(WebBrowser_Lyrics, QStringLiteral("Web lyrics"));
    AdvOfficePager_Lyrics->addTab(WebBrowser_Lyrics, QStringLiteral("Grab Web Lyrics"));
    Memo1_Lyrics = named(new QPlainTextEdit(this), "Memo1_Lyrics");
    setAccessible(Memo1_Lyrics, QStringLiteral("Lyrics"));
    AdvOfficePager_Lyrics->addTab(Memo1_Lyrics, QStringLiteral("Lyrics"));
    AdvSmoothImageListBox1_Lyrics =
        new PictureStrip(QStringLiteral("AdvSmoothImageListBox1_Lyrics"), this);
    AdvSmoothImageListBox1_Lyrics->setSpokenName(QStringLiteral("Singer pictures"));
    AdvSmoothImageListBox1_Lyrics->setHeader({});
    AdvOfficePager_Lyrics->addTab(AdvSmoothImageListBox1_Lyrics,
                                  QStringLiteral("Images of Singers"));
    StringGrid_MP3_Files = new StringGrid(m_mp3Files, QStringLiteral("StringGrid_MP3_Files"), this);
    setAccessible(StringGrid_MP3_Files, QStringLiteral("MP3 files"));
    StringGrid_MP3_Files->setContextMenuPolicy(Qt::CustomContextMenu);
    AdvOfficePager_Lyrics->addTab(StringGrid_MP3_Files, QStringLiteral("MP3 Files"));
    AdvOfficePager_Lyrics->setCurrentIndex(LyricsView);
    body->addWidget(AdvOfficePager_Lyrics, 3);
    layout->addLayout(body, 1);

    // This field is hidden and in no layout; it only holds the MP3 path of the row last selected
    // in either grid.
    Edit17_Mpr_File = named(new QLineEdit(this), "Edit17_Mpr_File");
    setAccessible(Edit17_Mpr_File, QStringLiteral("Current MP3 file"));
    Edit17_Mpr_File->hide();
}

void LyricsPage::buildMenus()
{
    PopupMenu7_Lyrics = named(new QMenu(this), "PopupMenu7_Lyrics");
    // Wraps a window method in a menu handler. The window is tested when the item is chosen, not
    // when the menu is built, because the constructor builds the menus before attachWindow can be
    // called.
    const auto withWindow = [this](void (TLyricsMain::*operation)()) {
        return [this, operation] {
            if (m_window)
                (m_window->*operation)();
        };
    };
    PopupMenu7_Lyrics->addAction(QStringLiteral("New"), this, &LyricsPage::newSong);
    PopupMenu7_Lyrics->addAction(QStringLiteral("Edit"), this, &LyricsPage::editSong);
    PopupMenu7_Lyrics->addAction(QStringLiteral("Image Downloader"), this,
                                 withWindow(&TLyricsMain::showImageDownloader));
    PopupMenu7_Lyrics->addAction(QStringLiteral("Clear Edits"), this, &LyricsPage::clearEdits);
    // The path is read from the window's field at the moment of the click, so text changed there
    // counts even if the table still holds another path.
    PopupMenu7_Lyrics->addAction(QStringLiteral("Play MP3 File"), this, [this] {
        if (m_window)
            playMp3(m_window->Edit17_MP3->text());
    });
    PopupMenu7_Lyrics->addAction(QStringLiteral("Stop Play"), this, [this] {
        if (m_window)
            stopMp3(m_window->Edit17_MP3->text());
    });
    PopupMenu7_Lyrics->addAction(QStringLiteral("Rename MP3 File"), this,
                                 &LyricsPage::renameMp3File);
    PopupMenu7_Lyrics->addAction(QStringLiteral("Delete Artist"), this, &LyricsPage::deleteArtist);
    PopupMenu7_Lyrics->addAction(QStringLiteral("Print Lyrics"), this, &LyricsPage::printLyrics);

    PopupMenu1_Mp3_Play = named(new QMenu(this), "PopupMenu1_Mp3_Play");
    PopupMenu1_Mp3_Play->addAction(QStringLiteral("Play MP3 File"), this, [this] {
        if (m_window)
            playMp3(m_window->Rename1_Old->text());
    });
    PopupMenu1_Mp3_Play->addAction(QStringLiteral("Stop MP3 File"), this, [this] {
        if (m_window)
            stopMp3(m_window->Edit17_MP3->text());
    });
    PopupMenu1_Mp3_Play->addAction(QStringLiteral("Rename MP3 File"), this,
                                   &LyricsPage::renameMp3File);
    PopupMenu1_Mp3_Play->addAction(QStringLiteral("Remove MP3 File"), this,
                                   &LyricsPage::removeMp3File);
}

void LyricsPage::wireEvents()
{
    // Only a real click passes true, which also brings up the floating picture. If the click moves
    // the current row as well, selectSong runs for both signals; the second run leaves equal
    // lyrics text and an already loaded MP3 alone.
    connect(StringGrid12_AddLyrics, &StringGrid::cellClicked, this,
            [this](int row, int) { selectSong(row, true); });
    connect(StringGrid12_AddLyrics, &StringGrid::cellDoubleClicked, this,
            [this](int, int) { editSong(); });
    // While the page is displayed the window follows the cursor however it moves, so Save
    // never writes one song's fields over another. A hidden page waits for pageShown.
    connect(&m_songs, &GridTable::currentRowChanged, this, [this](int row) {
        // isVisibleTo asks whether the page is shown within its window, so it stays true while the
        // window itself is hidden, but is false when another page covers this one.
        if (isVisibleTo(window()))
            selectSong(row, false);
    });
    connect(StringGrid12_AddLyrics, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                // The grid reports the position in the coordinates of its viewport, so the
                // viewport has to do the mapping; the grid's own mapping would be off by its
                // headers and frame.
                PopupMenu7_Lyrics->popup(StringGrid12_AddLyrics->viewport()->mapToGlobal(at));
            });
    connect(StringGrid_MP3_Files, &StringGrid::cellClicked, this,
            [this](int row, int) { selectMp3Row(row); });
    connect(StringGrid_MP3_Files, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                PopupMenu1_Mp3_Play->popup(StringGrid_MP3_Files->viewport()->mapToGlobal(at));
            });
}

bool LyricsPage::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested before the cast, since only a mouse event may be read as
    // QMouseEvent. Returning true ends the handling of the click; other events go on to the base
    // class.
    if (watched == Image1_Lyrics && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        openSingerPicture();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Callers that must not start the media system test m_player directly instead of calling this.
QMediaPlayer* LyricsPage::player()
{
    // Made on first use: the media system need not start with the program.
    if (!m_player) {
        m_player = named(new QMediaPlayer(this), "MediaPlayer1_Lyrics");
        m_audio = new QAudioOutput(this);
        // Without an audio output the player would run silently.
        m_player->setAudioOutput(m_audio);
        connect(m_player, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error, const QString& text) { reportPlayerError(text); });
    }
    return m_player;
}

void LyricsPage::reportPlayerError(const QString& text)
{
    // The media system reports one failure in several steps; the user hears of it once.
    if (m_errorReported)
        return;
    // Set before the message appears, because a modal box runs its own event loop and further
    // errors may arrive while it is open. openPlayer clears the flag for a new source and playMp3
    // for each new attempt.
    m_errorReported = true;
    dialogs().showMessage(text);
}

// Catches up with row changes that were ignored while the page was hidden. It passes false, so
// merely opening the page brings up no floating picture.
void LyricsPage::pageShown()
{
    selectSong(m_songs.currentRow(), false);
}

// Loads the song's MP3 but does not start it. A header row or no row at all returns at once and
// leaves the previous song on display.
void LyricsPage::selectSong(int row, bool clicked)
{
    if (!isDataRow(m_songs, row))
        return;
    setView(LyricsView);
    Label1_Lyrics->setText(m_songs.cell(row, ColArtist));
    Label2_Lyrics->setText(m_songs.cell(row, ColTitle));
    if (m_window)
        m_window->fillFromRow(m_songs, row);
    else
        setLyricsText(FromCommaText(m_songs.cell(row, ColLyrics)).join(QLatin1Char('\n')));
    const QString picture = m_songs.cell(row, ColImage);
    showSingerPicture(picture);
    if (clicked)
        m_host.showFloatingPicture(picture);
    const QString mp3 = m_songs.cell(row, ColMp3);
    Edit17_Mpr_File->setText(mp3);
    openPlayer(mp3);
}

// Unlike selectSong, this does not call setView, so the user stays on the MP3 tab while going
// through the files.
void LyricsPage::selectMp3Row(int row)
{
    if (!isDataRow(m_mp3Files, row))
        return;
    Edit17_Mpr_File->setText(m_mp3Files.cell(row, ColMp3));
    if (m_window)
        m_window->fillFromRow(m_mp3Files, row);
    openPlayer(Edit17_Mpr_File->text());
}

// Works on the table's current row, whichever cell was double-clicked or menu used. With no data
// row the window still opens, but nothing is loaded for editing.
void LyricsPage::editSong()
{
    if (!m_window)
        return;
    m_window->show();
    m_window->raise();
    const int row = m_songs.currentRow();
    if (isDataRow(m_songs, row))
        m_window->editRow(m_songs, row);
}

// Only empties the window's fields and the lyrics box; no row is added to the table here.
void LyricsPage::newSong()
{
    if (!m_window)
        return;
    m_window->show();
    m_window->raise();
    m_window->clearEdits();
    setLyricsText({});
}

void LyricsPage::clearEdits()
{
    if (m_window)
        m_window->clearEdits();
}

// Makes the path the player's source without playing it. An empty path leaves the earlier source
// loaded.
void LyricsPage::openPlayer(const QString& path)
{
    // A song without an MP3 file is no error.
    if (path.trimmed().isEmpty())
        return;
    const QUrl source = QUrl::fromLocalFile(RecordFilePath(path.trimmed()));
    // Setting the same source again would reload the file and interrupt a song that is playing, so
    // selecting its row again changes nothing.
    if (player()->source() == source)
        return;
    m_errorReported = false;
    m_player->setSource(source);
}

void LyricsPage::playMp3(const QString& path)
{
    if (path.trimmed().isEmpty())
        return;
    openPlayer(path);
    // openPlayer returns early when the source is unchanged and leaves the flag as it was.
    // Clearing it here lets a second attempt at the same broken file report its error again.
    m_errorReported = false;
    player()->play();
}

void LyricsPage::stopMp3(const QString& path)
{
    openPlayer(path);
    // With an empty path openPlayer creates no player, so there may be none to stop. If one
    // exists, whatever it has loaded is stopped.
    if (m_player)
        m_player->stop();
}

void LyricsPage::renameMp3File()
{
    setView(Mp3View);
    if (m_window) {
        m_window->show();
        m_window->raise();
    }
}

// The row goes only after its file has reached the trash; if the move fails, or the user declines,
// the table is unchanged.
void LyricsPage::removeMp3File()
{
    const int row = m_mp3Files.currentRow();
    if (!isDataRow(m_mp3Files, row)) {
        dialogs().showMessage(QStringLiteral("Please select an MP3 file first."));
        return;
    }
    const QString cell = m_mp3Files.cell(row, ColMp3).trimmed();
    if (cell.isEmpty())
        return;
    const QString path = RecordFilePath(cell);
    if (!QFileInfo(path).isFile())
        return;
    if (!dialogs().askYesNo(QStringLiteral("Delete this MP3 file?\n") + QFileInfo(path).fileName()))
        return;
    // The player lets go of the file before it goes.
    if (m_player && (m_player->playbackState() != QMediaPlayer::StoppedState ||
                     m_player->source() == QUrl::fromLocalFile(path))) {
        // Stopping alone can leave the file open, and some systems refuse to move an open file.
        // The empty source releases it, and also makes openPlayer load afresh the next time.
        m_player->stop();
        m_player->setSource(QUrl());
    }
    if (MoveFileToTrash(path))
        m_mp3Files.removeRow(row);
    else
        dialogs().showMessage(QStringLiteral("Unable to delete MP3 file."));
}

// Needs two separate selections, a picture in the strip and a song in the table, and checks both
// before asking. The strip's tab is brought forward first so that the user can see what is or
// isn't selected.
void LyricsPage::deleteArtist()
{
    setView(SingersView);
    const int picture = AdvSmoothImageListBox1_Lyrics->selectedRow();
    if (picture < 0) {
        dialogs().showMessage(QStringLiteral("Please select an image first."));
        return;
    }
    const int row = m_songs.currentRow();
    if (!isDataRow(m_songs, row)) {
        dialogs().showMessage(QStringLiteral("Please select a Lyrics record."));
        return;
    }
    if (!dialogs().askYesNo(QStringLiteral("Delete this Lyrics and Image?")))
        return;

    // Read before the removal, because afterwards the same row number belongs to the next song or
    // to none. The full copy of the rows and the current row are kept to undo the removal if
    // saving fails.
    const QString pictureCell = m_songs.cell(row, ColImage).trimmed();
    const GridRows before = m_songs.rows();
    const int currentBefore = m_songs.currentRow();
    m_songs.removeRow(row);
    // Written even when no song is left: a deleted last song must not come back at the next
    // start. Nothing else is touched until the table is safely on disk.
    if (!SaveTable(m_songs, DataPath(kFile))) {
        m_songs.replaceRows(before, ColumnCount);
        m_songs.setCurrentRow(currentBefore);
        return;
    }

    QStringList paths = AdvSmoothImageListBox1_Lyrics->paths();
    const QString listed = paths.takeAt(picture);
    AdvSmoothImageListBox1_Lyrics->setPaths(paths);
    // The image list holds bare file names while the strip holds paths, so Lyrics/anna.jpg is
    // removed as anna.jpg, along with any repeats of that name.
    m_images.removeAll(QFileInfo(listed).fileName());
    if (!pictureCell.isEmpty()) {
        const QString file = RecordFilePath(pictureCell);
        // A failure here is only reported: the song is already gone from the saved table, so there
        // is no going back at this point.
        if (QFileInfo(file).isFile() && !MoveFileToTrash(file))
            dialogs().showError(QStringLiteral("Could not remove:\n") + file);
    }
    clearEdits();
    Image1_Lyrics->clear();
    dialogs().showMessage(QStringLiteral("Lyrics and image deleted."));
}

// Prints what is on screen, including edits not yet saved, since the title and picture come from
// the window's fields and the text from the lyrics box. Without a window the sheet carries the
// text alone.
void LyricsPage::printLyrics()
{
    RecordSheet sheet;
    if (m_window) {
        sheet.title = m_window->Edit1_AddLyrics->text();
        const QString picture = m_window->Edit17_Lyrics->text().trimmed();
        if (!picture.isEmpty())
            sheet.picturePath = RecordFilePath(picture);
    }
    // Empty lines are kept, so the gaps between verses survive in print.
    sheet.lines = Memo1_Lyrics->toPlainText().split(QLatin1Char('\n'));
    PrintRecordSheet(sheet);
}

void LyricsPage::searchLyrics(const QString& artist)
{
    setView(WebView);
    WebBrowser_Lyrics->load(WebSearchUrl(
        {"Lyrics", "https://www.azlyrics.com", "/search/?q=", "&x="}, artist, Blanks::Percent));
}

// Opens the picture named in the window's field, which may differ from the table's cell while the
// song is being edited.
void LyricsPage::openSingerPicture()
{
    if (!m_window)
        return;
    const QString picture = m_window->Edit17_Lyrics->text().trimmed();
    if (!picture.isEmpty())
        shell().openFile(RecordFilePath(picture));
}

void LyricsPage::setView(View view)
{
    AdvOfficePager_Lyrics->setCurrentIndex(view);
}

void LyricsPage::showSingerPicture(const QString& path)
{
    LoadPictureQuietly(Image1_Lyrics, path);
}

void LyricsPage::setLyricsText(const QString& text)
{
    // setPlainText resets the cursor and the undo history, so equal text is left alone.
    // toPlainText separates lines with a plain newline, so callers should join theirs the same way
    // or the comparison will not match.
    if (Memo1_Lyrics->toPlainText() != text)
        Memo1_Lyrics->setPlainText(text);
}

QString LyricsPage::lyricsText() const
{
    return Memo1_Lyrics->toPlainText();
}

} // namespace duv
