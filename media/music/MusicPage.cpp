/*
 * Lists the albums of one shared table, shows the selected one in fields and pictures, and adds,
 * changes, deletes, exports and prints albums. RecordForm ties the table's current row to the line
 * edits and signals recordShown, upon which onRecordShown fills the text box and the pictures. New
 * and changed albums arrive through the signals of the TArtistMain window: the page copies all
 * rows, changes the table under a RecordForm::Hold and calls sortAndWrite, which uses the copy if
 * the write fails. Until attachArtistWindow has run, m_window is null and adding, editing and
 * saving do nothing.
 */
#include "media/music/MusicPage.h"

#include "media/music/MusicColumns.h"
#include "media/music/MusicHtml.h"
#include "media/music/TArtistMain.h"
#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/TextFile.h"
#include "services/LargePicture.h"
#include "services/PictureStrip.h"
#include "services/Printing.h"
#include "services/WebSearch.h"
#include "store/CommaText.h"
#include "store/GridTable.h"
#include "store/Lists.h"
#include "store/PictureLoader.h"
#include "store/RecordForm.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace duv {

using namespace music;

namespace {

// The collection's working file, looked up with DataPath; every write after a change goes there.
const QString kMusicFile = QStringLiteral("Music_Collection.csv");
// Relative names of the program's own folder.
const QString kHtmlFile = QStringLiteral("Music/Music_Collection.html");
// The copy that saveCsv writes with ProgramPath and then opens for the user.
const QString kCsvFile = QStringLiteral("Music_Collection.CSV");

constexpr WebSearch kDiscogs{"Discogs", "https://www.discogs.com", "/search?q="};

// One header per column, in column order, because setHeaders gets them as a plain list. The
// thirteenth, "Image5:", stands over ColText, the column with the album's text.
const QStringList kHeaders = {
    QStringLiteral("Artist:"),      QStringLiteral("Title:"),    QStringLiteral("Ratings:"),
    QStringLiteral("Format:"),      QStringLiteral("Released:"), QStringLiteral("Genre:"),
    QStringLiteral("Music Label:"), QStringLiteral("Cover:"),    QStringLiteral("Image1:"),
    QStringLiteral("Image2:"),      QStringLiteral("Image3:"),   QStringLiteral("Image4:"),
    QStringLiteral("Image5:")};

// The thumbnails' columns: the cover, then photos 1 to 4.
const int kThumbnailColumns[MusicPage::kThumbnails] = {ColCover, ColImage1, ColImage2, ColImage3,
                                                       ColImage4};
// Shares its index with kThumbnailColumns and Thumbnail_m, so a change of order must be made in
// both arrays.
const char* const kThumbnailSpoken[MusicPage::kThumbnails] = {
    "Album cover", "Album photo 1", "Album photo 2", "Album photo 3", "Album photo 4"};

// Makes a framed label that serves as a clickable picture. It may shrink to half of size and never
// grows past it: 96 x 96 gives a range of 48 to 96 pixels each way, so a big picture cannot push
// the layout apart. QLabel has no click signal, so each box made here also needs the event filter
// that wireEvents installs.
QLabel* pictureBox(const QString& name, const QString& spoken, const QSize& size, QWidget* parent)
{
    auto* box = new QLabel(parent);
    box->setObjectName(name);
    setAccessible(box, spoken, QStringLiteral("Click for the large picture"));
    box->setMinimumSize(size / 2);
    box->setMaximumSize(size);
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    box->setAlignment(Qt::AlignCenter);
    box->setCursor(Qt::PointingHandCursor);
    box->setFrameShape(QFrame::StyledPanel);
    return box;
}

QLineEdit* field(const char* name, QWidget* parent)
{
    return named(new QLineEdit(parent), name);
}

} // namespace

// The order of the four building steps matters: the table has its columns before the grid is made
// on it, bindForm needs the widgets of buildPage, and wireEvents needs both the form and the
// widgets.
MusicPage::MusicPage(GridTable& music, const QStringList& musicImages, PageHost& host,
                     QWidget* parent)
    : QWidget(parent), m_music(music), m_host(host)
{
    setObjectName(QStringLiteral("Music_Collection"));
    setAccessibleName(QStringLiteral("Music Collection"));
    // The table is only ever widened here; a file with more columns keeps its extra ones.
    if (m_music.columnCount() < ColumnCount)
        m_music.setColumnCount(ColumnCount);
    designTable();
    buildPage();
    bindForm();
    wireEvents();

    // The strip: the image list's pictures, then every picture of the music folder.
    const QString listPath = DataPath(QStringLiteral("Music/imagelist.txt"));
    QStringList paths;
    for (const QString& caption : musicImages)
        paths << ImageListEntryPath(listPath, caption);
    paths += ListPictureFiles(DataPath(QStringLiteral("Music")), {QStringLiteral("*.jpg")});
    AdvSmoothImageListBox1_Music->setPaths(paths);
}

MusicPage::~MusicPage() = default;

// ---- Building ------------------------------------------------------------------------------

void MusicPage::designTable()
{
    // The seven typed columns and the text column get a readable width; the picture path columns
    // keep the width they have.
    for (int column = 0; column < ColumnCount; ++column)
        if (column < ColCover || column == ColText)
            m_music.setColumnWidth(column, 175);
    // A new table gets the list's own headers, which its first write then carries; they are
    // design, not a change of the user's.
    if (m_music.row(0).join(QString()).isEmpty()) {
        // Asked before setHeaders, which would itself count as a change. Changes that were already
        // waiting to be saved stay marked, because the mark is only removed when there were none
        // before.
        const bool unchanged = !m_music.hasChanges();
        m_music.setHeaders(kHeaders);
        if (unchanged)
            m_music.markUnchanged();
    }
}

// Stacks the page from top to bottom: tool bar, search panel, the middle with list, fields and
// thumbnails, then the picture strip. Only the middle has a stretch factor, so it takes the extra
// height.
void MusicPage::buildPage()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(buildToolBar());
    layout->addWidget(buildSearchPanel());

    auto* middle = new QHBoxLayout;
    auto* listColumn = new QVBoxLayout;
    StringGrid_Music2 = new StringGrid(m_music, QStringLiteral("StringGrid_Music2"), this);
    StringGrid_Music2->setBanded(true);
    setAccessible(StringGrid_Music2, QStringLiteral("Albums"));
    StringGrid_Music2->setMinimumHeight(100);
    // The list and the text box share the height three to one; the text box still keeps at least
    // three lines of its font.
    listColumn->addWidget(StringGrid_Music2, 3);
    // Not bound to the form, since its cell holds comma text rather than plain text. onRecordShown
    // fills it, typing in the artist window is copied into it, and openForEdit reads it back.
    Memo_Music = named(new QPlainTextEdit(this), "Memo_Music");
    setAccessible(Memo_Music, QStringLiteral("Album text"),
                  QStringLiteral("Track list, notes or lyrics of the selected album"));
    Memo_Music->setMinimumHeight(Memo_Music->fontMetrics().lineSpacing() * 3);
    listColumn->addWidget(Memo_Music, 1);
    middle->addLayout(listColumn, 1);
    middle->addWidget(buildFields());
    middle->addWidget(buildPictures());
    layout->addLayout(middle, 1);

    AdvSmoothImageListBox1_Music =
        new PictureStrip(QStringLiteral("AdvSmoothImageListBox1_Music"), this);
    AdvSmoothImageListBox1_Music->setHeader(QStringLiteral("DUV"));
    AdvSmoothImageListBox1_Music->setSpokenName(QStringLiteral("Music pictures"));
    AdvSmoothImageListBox1_Music->setFixedHeight(170);
    AdvSmoothImageListBox1_Music->setVisibleColumns(8);
    layout->addWidget(AdvSmoothImageListBox1_Music);
}

QWidget* MusicPage::buildToolBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // Each entry pairs the address of a button member with its object name and caption, so the
    // loop both creates the button and stores it in the member. The order here is the order on the
    // bar.
    const std::pair<QPushButton**, std::pair<const char*, const char*>> buttons[] = {
        {&Button_Add_m, {"Button_Add_m", "Add"}},
        {&Button_Edit_m, {"Button_Edit_m", "Edit"}},
        {&Button_Delete_m, {"Button_Delete_m", "Delete"}},
        {&Button_Search_m, {"Button_Search_m", "Search"}},
        {&Button_Html_m, {"Button_Html_m", "HTML"}},
        {&Button_Csv_m, {"Button_Csv_m", "CSV"}},
        {&Button_Print_m, {"Button_Print_m", "Print"}},
    };
    for (const auto& [member, names] : buttons) {
        *member = NamedButton(names.first, QLatin1String(names.second), bar);
        row->addWidget(*member);
    }
    row->addStretch();
    return bar;
}

QWidget* MusicPage::buildSearchPanel()
{
    AdvSmoothPanel79 = named(new QFrame(this), "AdvSmoothPanel79");
    AdvSmoothPanel79->setFrameShape(QFrame::StyledPanel);
    setAccessible(AdvSmoothPanel79, QStringLiteral("Album search"));
    auto* row = new QHBoxLayout(AdvSmoothPanel79);
    // Adds a caption and its box to the row. The buddy link ties the label to the box, and the
    // stretch of 1 lets the boxes, not the captions, share the spare width.
    const auto labelled = [this, row](const QString& caption, QLineEdit* edit) {
        auto* label = new QLabel(caption, AdvSmoothPanel79);
        label->setBuddy(edit);
        row->addWidget(label);
        row->addWidget(edit, 1);
    };
    Edit_SearchList_m = field("Edit_SearchList_m", AdvSmoothPanel79);
    Edit_SearchList_m->setClearButtonEnabled(true);
    labelled(QStringLiteral("Search List:"), Edit_SearchList_m);
    Edit_AlbumSongs_m = field("Edit_AlbumSongs_m", AdvSmoothPanel79);
    // This is real text, not a placeholder: a click on Search without typing looks for these very
    // words. The same holds for Edit_ArtistImage_m. Edit_SearchList_m starts empty instead,
    // because its text filters the list.
    Edit_AlbumSongs_m->setText(QStringLiteral("Artist Name"));
    labelled(QStringLiteral("Search Album Songs"), Edit_AlbumSongs_m);
    Button_SearchSongs_m =
        NamedButton("Button_SearchSongs_m", QStringLiteral("Search"), AdvSmoothPanel79);
    setAccessible(Button_SearchSongs_m, QStringLiteral("Search album songs"));
    row->addWidget(Button_SearchSongs_m);
    Edit_ArtistImage_m = field("Edit_ArtistImage_m", AdvSmoothPanel79);
    Edit_ArtistImage_m->setText(QStringLiteral("Artist Name"));
    labelled(QStringLiteral("Search Artist Image:"), Edit_ArtistImage_m);
    Button_SearchImage_m =
        NamedButton("Button_SearchImage_m", QStringLiteral("Search"), AdvSmoothPanel79);
    setAccessible(Button_SearchImage_m, QStringLiteral("Search artist image"));
    row->addWidget(Button_SearchImage_m);
    Button_Hide_m = NamedButton("Button_Hide_m", QStringLiteral("Hide"), AdvSmoothPanel79);
    row->addWidget(Button_Hide_m);
    // Hidden until Search is clicked. Hiding the panel later does not clear Edit_SearchList_m, so
    // the list stays narrowed while the panel is out of sight.
    AdvSmoothPanel79->hide();
    return AdvSmoothPanel79;
}

// Builds the typed fields, the hidden path fields and the large picture in one column. The hidden
// fields are full members of the form: bindForm binds them, and showThumbnail and openForEdit read
// the paths from them.
QWidget* MusicPage::buildFields()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const std::pair<QLineEdit**, std::pair<const char*, const char*>> fields[] = {
        {&Artist1, {"Artist1", "Artist:"}},         {&Title1, {"Title1", "Title:"}},
        {&Ratings_m, {"Ratings_m", "Ratings:"}},    {&Format_m, {"Format_m", "Format:"}},
        {&Released_m, {"Released_m", "Released:"}}, {&Genre_m, {"Genre_m", "Genre:"}},
        {&Label_m1, {"Label_m1", "Music Label:"}},
    };
    for (const auto& [member, names] : fields) {
        *member = field(names.first, column);
        form->addRow(QLatin1String(names.second), *member);
        // addRow with a text creates a QLabel for it, so this cast cannot give null.
        qobject_cast<QLabel*>(form->labelForField(*member))->setBuddy(*member);
    }
    layout->addLayout(form);

    // The picture paths of the album, kept but not shown.
    Cover1a = field("Cover1a", column);
    setAccessible(Cover1a, QStringLiteral("Cover file"));
    Cover1a->hide();
    // Photo_m counts from 0 but the object names count from 1: Photo_m[0] is "Photo1_m" and
    // belongs to ColImage1.
    for (int photo = 0; photo < 4; ++photo) {
        const QByteArray name = "Photo" + QByteArray::number(photo + 1) + "_m";
        Photo_m[photo] = field(name.constData(), column);
        setAccessible(Photo_m[photo], QStringLiteral("Photo %1 file").arg(photo + 1));
        Photo_m[photo]->hide();
    }

    Image_Large_m = pictureBox(QStringLiteral("Image_Large_m"), QStringLiteral("Large picture"),
                               QSize(300, 300), column);
    Image_Large_m->setToolTip(QStringLiteral("Click for a larger view"));
    layout->addWidget(Image_Large_m, 1);
    column->setMaximumWidth(320);
    return column;
}

QWidget* MusicPage::buildPictures()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // Index 0 is the cover and 1 to 4 are the photos, while the object names run from Thumbnail1_m
    // to Thumbnail5_m.
    for (int thumbnail = 0; thumbnail < kThumbnails; ++thumbnail) {
        Thumbnail_m[thumbnail] =
            pictureBox(QStringLiteral("Thumbnail%1_m").arg(thumbnail + 1),
                       QLatin1String(kThumbnailSpoken[thumbnail]), QSize(96, 96), column);
        layout->addWidget(Thumbnail_m[thumbnail]);
    }
    layout->addStretch();
    return column;
}

// Binds the twelve columns that one line edit can show as it stands; ColText is left out and
// handled in onRecordShown. The page is the form's parent, so the form is destroyed with it.
void MusicPage::bindForm()
{
    m_form = new RecordForm(m_music, DataPath(kMusicFile), this);
    const std::pair<int, QLineEdit*> fields[] = {
        {ColArtist, Artist1},    {ColTitle, Title1},        {ColRatings, Ratings_m},
        {ColFormat, Format_m},   {ColReleased, Released_m}, {ColGenre, Genre_m},
        {ColLabel, Label_m1},    {ColCover, Cover1a},       {ColImage1, Photo_m[0]},
        {ColImage2, Photo_m[1]}, {ColImage3, Photo_m[2]},   {ColImage4, Photo_m[3]},
    };
    for (const auto& [column, widget] : fields)
        m_form->bindField(column, widget);
    m_form->attachGrid(StringGrid_Music2);
}

void MusicPage::wireEvents()
{
    connect(m_form, &RecordForm::recordShown, this, &MusicPage::onRecordShown);
    // Row 0 holds the headers, so a double click opens the window only from row 1 on.
    connect(StringGrid_Music2, &StringGrid::cellDoubleClicked, this, [this](int row) {
        if (row >= 1 && row < m_music.rowCount())
            openForEdit();
    });
    connect(Button_Add_m, &QPushButton::clicked, this, &MusicPage::openForAdd);
    connect(Button_Edit_m, &QPushButton::clicked, this, &MusicPage::openForEdit);
    connect(Button_Delete_m, &QPushButton::clicked, this, &MusicPage::deleteAlbum);
    connect(Button_Search_m, &QPushButton::clicked, AdvSmoothPanel79, &QWidget::show);
    connect(Button_Hide_m, &QPushButton::clicked, AdvSmoothPanel79, &QWidget::hide);
    connect(Button_Html_m, &QPushButton::clicked, this, &MusicPage::exportHtml);
    connect(Button_Csv_m, &QPushButton::clicked, this, &MusicPage::saveCsv);
    connect(Button_Print_m, &QPushButton::clicked, this, &MusicPage::printList);
    connect(Button_SearchSongs_m, &QPushButton::clicked, this, &MusicPage::searchAlbumSongs);
    connect(Button_SearchImage_m, &QPushButton::clicked, this, &MusicPage::searchArtistImage);
    // Filters on each keystroke, and the table itself does the narrowing. Albums hidden this way
    // are refused by selectedAlbum, so they can be neither saved over nor deleted.
    connect(Edit_SearchList_m, &QLineEdit::textChanged, &m_music, &GridTable::narrowDown);
    connect(AdvSmoothImageListBox1_Music, &PictureStrip::pictureClicked, this,
            &MusicPage::takeStripPicture);
    for (QLabel* thumbnail : Thumbnail_m)
        thumbnail->installEventFilter(this);
    Image_Large_m->installEventFilter(this);
}

// Call this once per window: a second call would connect the signals again, and one click on Add
// would then add the album twice. The page keeps only the address, so the window must live as long
// as the page uses it.
void MusicPage::attachArtistWindow(TArtistMain& window)
{
    m_window = &window;
    connect(&window, &TArtistMain::addRequested, this, &MusicPage::addAlbum);
    connect(&window, &TArtistMain::saveRequested, this, &MusicPage::saveAlbum);
    connect(&window, &TArtistMain::pictureChosen, this, &MusicPage::previewPicture);
    connect(&window, &TArtistMain::textEdited, Memo_Music, &QPlainTextEdit::setPlainText);
}

// Turns a left button release on a picture box into a click and returns true, which ends the event
// there. All other events go on to QWidget.
bool MusicPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Image_Large_m) {
            showLargeView();
            return true;
        }
        for (int thumbnail = 0; thumbnail < kThumbnails; ++thumbnail)
            if (watched == Thumbnail_m[thumbnail]) {
                showThumbnail(thumbnail);
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Showing an album ----------------------------------------------------------------------

void MusicPage::pageShown()
{
    // The current row may still be the header or lie outside the table, and a row without an
    // artist is not shown, so the page then keeps what it displays.
    const int row = m_music.currentRow();
    if (row >= 1 && row < m_music.rowCount() && !m_music.cell(row, ColArtist).isEmpty())
        m_form->ShowRecord();
}

// Fills what the form does not bind. The text cell is split into its items, one line each. The
// thumbnails are read from the table, but the large picture comes from Cover1a, so the form must
// have filled its fields before it emits recordShown.
void MusicPage::onRecordShown(int row)
{
    Memo_Music->setPlainText(FromCommaText(m_music.cell(row, ColText)).join(QLatin1Char('\n')));
    for (int thumbnail = 0; thumbnail < kThumbnails; ++thumbnail)
        LoadPictureQuietly(Thumbnail_m[thumbnail],
                           m_music.cell(row, kThumbnailColumns[thumbnail]).trimmed());
    showLarge(Cover1a->text());
}

// The path is remembered as it was given, blanks included; showLargeView trims it again before
// opening it.
void MusicPage::showLarge(const QString& path)
{
    LoadPictureQuietly(Image_Large_m, path.trimmed());
    m_largePicture = path;
}

void MusicPage::showThumbnail(int thumbnail)
{
    // Thumbnail 0 is the cover and the others are shifted by one: thumbnail 3 reads Photo_m[2].
    // The index is not checked here, so callers must pass 0 to 4, as the loop in eventFilter does.
    const QLineEdit* source = thumbnail == 0 ? Cover1a : Photo_m[thumbnail - 1];
    showLarge(source->text());
}

void MusicPage::takeStripPicture(const QString& path)
{
    // A path that is no longer a file leaves the box with the picture it had. No field or cell
    // changes, so a strip picture does not become part of the album.
    if (QFileInfo(path).isFile())
        LoadPictureQuietly(Image_Large_m, path);
    m_largePicture = path;
}

// Shows a picture just chosen in the artist window. Its picture numbers match the thumbnail
// numbers, and others are ignored. This is a preview only: the path reaches the table when the
// album is added or saved.
void MusicPage::previewPicture(int thumbnail, const QString& path)
{
    if (thumbnail >= 0 && thumbnail < kThumbnails)
        LoadPictureQuietly(Thumbnail_m[thumbnail], path);
}

void MusicPage::showLargeView()
{
    OpenLargePicture(m_largePicture.trimmed(), QSize(900, 1200));
}

// ---- Adding, saving, deleting --------------------------------------------------------------

int MusicPage::selectedAlbum() const
{
    // Albums start at row 1: with the headers and three albums rowCount is 4, and rows 1 to 3 are
    // accepted. Hidden rows are refused so that no change hits an album the user cannot see.
    const int row = m_music.currentRow();
    if (row < 1 || row >= m_music.rowCount() || m_music.isRowHidden(row))
        return -1;
    // The one empty row of a new table is no album.
    if (m_music.rowCount() == 2 && m_music.row(1).join(QString()).isEmpty())
        return -1;
    return row;
}

// The last step of every change. before and currentBefore must be taken before the table is
// touched, because they describe the state to return to when the write fails. Callers stop on
// false and show no success message.
bool MusicPage::sortAndWrite(GridRows before, int currentBefore)
{
    if (!m_form->sortAndSave(ColArtist, std::move(before), currentBefore))
        return false;
    // After the last album is deleted there is no data row, so the file is not reported as
    // present.
    if (m_music.hasDataRow())
        m_host.markFilePresent(kMusicFile);
    return true;
}

void MusicPage::openForAdd()
{
    // The boxes are not cleared, so whatever they hold can serve as the start of the new album.
    if (m_window)
        m_window->showCentred();
}

// Copies the album from the page's own widgets, not from the table. The list must follow the
// column order, because setAlbum assigns by position: item 7 is the cover path and items 8 to 11
// are the photos.
void MusicPage::openForEdit()
{
    if (!m_window)
        return;
    m_window->showCentred();
    QStringList fields;
    for (QLineEdit* edit : {Artist1, Title1, Ratings_m, Format_m, Released_m, Genre_m, Label_m1,
                            Cover1a, Photo_m[0], Photo_m[1], Photo_m[2], Photo_m[3]})
        fields << edit->text();
    m_window->setAlbum(fields, Memo_Music->toPlainText());
}

void MusicPage::addAlbum()
{
    if (!m_window)
        return;
    // The copy has to be made before the row is appended, or a failed write would have nothing to
    // go back to.
    GridRows before = m_music.rows();
    const int current = m_music.currentRow();
    {
        // The braces end the hold before sortAndWrite runs, so it covers only the append.
        const RecordForm::Hold hold(*m_form);
        AppendGridRow(m_music, m_window->albumCells());
    }
    // After a failed write the window stays open with its boxes filled, so the user can try again.
    if (!sortAndWrite(std::move(before), current))
        return;
    m_window->hide();
    dialogs().showMessage(QStringLiteral("Added successfully."));
}

void MusicPage::saveAlbum()
{
    if (!m_window)
        return;
    // The window is modeless and the row is asked for at the moment of saving, so the album that
    // is current then is the one replaced.
    const int row = selectedAlbum();
    if (row < 0) {
        dialogs().showMessage(QStringLiteral("Please select a record to edit."));
        return;
    }
    GridRows before = m_music.rows();
    {
        const RecordForm::Hold hold(*m_form);
        // Replaces the whole row with the window's thirteen cells, the picture paths and the text
        // included.
        m_music.setRow(row, m_window->albumCells());
    }
    if (!sortAndWrite(std::move(before), row))
        return;
    // The page shows the album as it now stands.
    m_form->ShowRecord();
    m_window->hide();
    dialogs().showMessage(QStringLiteral("Edited successfully."));
}

void MusicPage::deleteAlbum()
{
    const int row = selectedAlbum();
    if (row < 0) {
        dialogs().showMessage(QStringLiteral("Please select a record to delete."));
        return;
    }
    // Taken before removeRow; together with row it lets a failed write bring back both the album
    // and the cursor.
    GridRows before = m_music.rows();
    {
        // The page's fields keep the deleted album until another is selected.
        const RecordForm::Hold hold(*m_form);
        m_music.removeRow(row);
        // Here the write runs inside the hold, unlike in addAlbum and saveAlbum. The early return
        // also releases the hold, through its destructor, and skips the clean-up below, as the
        // album has not been deleted.
        if (!sortAndWrite(std::move(before), row))
            return;
    }
    m_form->forgetRecord();
    // Otherwise the window would still offer the deleted album the next time it opens for an
    // addition.
    if (m_window)
        m_window->clearBoxes();
    dialogs().showMessage(QStringLiteral("Confirmation, You have deleted your Music info"));
}

// ---- Searches on the web -------------------------------------------------------------------

void MusicPage::searchAlbumSongs()
{
    shell().openUrl(WebSearchUrl(kDiscogs, Edit_AlbumSongs_m->text(), Blanks::Percent));
    AdvSmoothPanel79->hide();
}

void MusicPage::searchArtistImage()
{
    // The extra words go only into the query: "abc" is searched as "abc Music Artist" while the
    // box keeps "abc".
    shell().openUrl(WebSearchUrl(
        kImageSearch, Edit_ArtistImage_m->text() + QStringLiteral(" Music Artist"), Blanks::Plus));
    AdvSmoothPanel79->hide();
}

// ---- Web page, CSV, print ------------------------------------------------------------------

void MusicPage::exportHtml()
{
    const QString path = ProgramPath(kHtmlFile);
    // The page lies in a subfolder that may not exist yet. The result is not looked at here; if
    // the folder cannot be made, the write below fails and its error is shown.
    CreateFolderPath(QFileInfo(path).absolutePath());
    QString error;
    if (!WriteFileAtomic(path, MusicCollectionPage(m_music).toUtf8(), &error)) {
        dialogs().showError(error);
        return;
    }
    dialogs().showMessage(QStringLiteral("Music HTML Export complete!\n") + path);
    shell().openFile(path);
}

void MusicPage::saveCsv()
{
    const QString copy = ProgramPath(kCsvFile);
    if (m_music.hasDataRow()) {
        // The working file comes first, and if it cannot be saved the copy is not written either.
        if (!SaveTable(m_music, DataPath(kMusicFile)))
            return;
        m_host.markFilePresent(kMusicFile);
        // The file opened lives in the program's folder; it gets the collection as just saved,
        // so what the user opens is never some older or missing file.
        CreateFolderPath(QFileInfo(copy).absolutePath());
        QString error;
        if (!WriteTableFile(m_music, copy, &error)) {
            dialogs().showError(error);
            return;
        }
    }
    dialogs().showMessage(QStringLiteral("You Have Saved Your Music Collection!"));
    shell().openFile(copy);
}

void MusicPage::printList()
{
    if (!m_music.hasDataRow()) {
        dialogs().showMessage(QStringLiteral("Nothing to print."));
        return;
    }
    // The print takes its row height from the grid on screen, which DrawScaledGrid gets together
    // with the page geometry.
    const int rowHeight = StringGrid_Music2->verticalHeader()->defaultSectionSize();
    // The drawing runs inside PrintAfterDialog, and the message below appears only when that
    // returns true. The inner lambda lets the drawing ask for further pages and passes on
    // newPage's false when the printer cannot start one.
    const bool printed = PrintAfterDialog([this, rowHeight](QPainter& painter, QPrinter& printer) {
        DrawScaledGrid(painter, PageGeometry::of(printer), m_music, rowHeight,
                       [&printer] { return printer.newPage(); });
    });
    if (printed)
        dialogs().showMessage(QStringLiteral("? Printed!"));
}

} // namespace duv
