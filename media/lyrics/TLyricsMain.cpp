/*
 * Edits one song record: the fields are filled from a table row and written back to the page's own
 * song table, which is then saved to disk. showEvent() empties the fields, so a caller must show
 * the window first and then fill it with fillFromRow() or editRow(). addSong() and saveSong() turn
 * the fields into a row through rowTexts() and undo the table change when the file cannot be
 * written. The lyrics box is mirrored to the page as it changes, while pictures and MP3 paths
 * chosen here stay in their fields until Add or Save. The renamer works on files through
 * RenameMp3File().
 */
#include "media/lyrics/TLyricsMain.h"

#include "media/lyrics/LyricsPage.h"
#include "media/lyrics/Mp3Rename.h"
#include "media/lyrics/TImage_Downloader.h"
#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "services/WebSearch.h"
#include "store/CommaText.h"
#include "store/GridTable.h"
#include "store/TableFile.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace duv {

using namespace lyrics;

namespace {

QLineEdit* lineEdit(const char* name, QWidget* parent)
{
    return named(new QLineEdit(parent), name);
}

// The visible text is only "...", so the spoken name is what tells a screen reader user which
// button this is.
QToolButton* speedButton(const char* name, const QString& hint, const QString& spoken,
                         QWidget* parent)
{
    auto* button = named(new QToolButton(parent), name);
    button->setText(QStringLiteral("..."));
    button->setToolTip(hint);
    setAccessible(button, spoken, hint);
    return button;
}

// Packs the lines into one table cell, the reverse of lyricsText(). Splitting an empty text would
// give a list holding one empty line, so empty lyrics are returned as an empty cell directly.
QString lyricsCell(const QPlainTextEdit* box)
{
    const QString text = box->toPlainText();
    return text.isEmpty() ? QString() : ToCommaText(text.split(QLatin1Char('\n')));
}

QString lyricsText(const QString& cell)
{
    return FromCommaText(cell).join(QLatin1Char('\n'));
}

} // namespace

// m_songs refers to the page's table, not a copy, so the page must outlive this window and changes
// made here are made in the page's data. buildWindow() has to run before wireEvents(), which
// connects the widgets it creates, and the page learns of the window only once it is complete.
TLyricsMain::TLyricsMain(LyricsPage& page, QWidget* parent)
    : SecondaryWindow(QStringLiteral("TLyricsMain"), QStringLiteral("Song Lyrics"), parent),
      m_page(page), m_songs(page.songs())
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    buildWindow();
    wireEvents();
    setFixedSize(517, 547);
    m_page.attachWindow(this);
}

TLyricsMain::~TLyricsMain() = default;

// Called from the downloader's constructor; until then "Search Image" opens no window.
void TLyricsMain::attachDownloader(TImage_Downloader* downloader)
{
    m_downloader = downloader;
}

void TLyricsMain::buildWindow()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);

    auto* fields = new QGridLayout;
    fields->setVerticalSpacing(3);
    // Adds one labelled line to the grid. The buddy ties the label to its field for keyboard and
    // screen reader use; button may be null, which leaves the third column empty.
    const auto addRow = [this, fields](int row, const QString& caption, QWidget* field,
                                       QWidget* button) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        fields->addWidget(label, row, 0);
        fields->addWidget(field, row, 1);
        if (button)
            fields->addWidget(button, row, 2);
    };
    // The form shows the album above the title, while the table stores the title before the album.
    // Edit2_AddLyrics is the title and Edit3_AddLyrics the album; rowTexts() and editRow() depend
    // on this.
    Edit1_AddLyrics = lineEdit("Edit1_AddLyrics", this);
    Edit3_AddLyrics = lineEdit("Edit3_AddLyrics", this);
    Edit2_AddLyrics = lineEdit("Edit2_AddLyrics", this);
    Edit17_Lyrics = lineEdit("Edit17_Lyrics", this);
    Edit17_MP3 = lineEdit("Edit17_MP3", this);
    SpeedButton1_AddLyrics = speedButton("SpeedButton1_AddLyrics", QStringLiteral("Seach Lyrucs"),
                                         QStringLiteral("Search lyrics"), this);
    SpeedButton1_AddLyrics->setText(QStringLiteral("Search"));
    SpeedButton2_AddLyrics =
        speedButton("SpeedButton2_AddLyrics", QStringLiteral("Open Artist Image"),
                    QStringLiteral("Open artist image"), this);
    SpeedButton3_AddLyrics =
        speedButton("SpeedButton3_AddLyrics", QStringLiteral("Open Artist MP3 File"),
                    QStringLiteral("Open artist MP3 file"), this);
    addRow(0, QStringLiteral("Artist:"), Edit1_AddLyrics, nullptr);
    addRow(1, QStringLiteral("Album:"), Edit3_AddLyrics, SpeedButton1_AddLyrics);
    addRow(2, QStringLiteral("Title:"), Edit2_AddLyrics, nullptr);
    addRow(3, QStringLiteral("Image:"), Edit17_Lyrics, SpeedButton2_AddLyrics);
    addRow(4, QStringLiteral("MP3 File:"), Edit17_MP3, SpeedButton3_AddLyrics);
    layout->addLayout(fields);

    auto* lyricsLabel = new QLabel(QStringLiteral("Lyrics:"), this);
    Memo1_AddLyrics = named(new QPlainTextEdit(this), "Memo1_AddLyrics");
    lyricsLabel->setBuddy(Memo1_AddLyrics);
    layout->addWidget(lyricsLabel);
    layout->addWidget(Memo1_AddLyrics, 1);

    auto* buttons = new QHBoxLayout;
    Button1_AddLyrics = NamedButton("Button1_AddLyrics", QStringLiteral("Add"), this);
    Button2_AddLyrics = NamedButton("Button2_AddLyrics", QStringLiteral("Save"), this);
    Button3_AddLyrics = NamedButton("Button3_AddLyrics", QStringLiteral("Search Image"), this);
    buttons->addWidget(Button1_AddLyrics);
    buttons->addWidget(Button2_AddLyrics);
    buttons->addWidget(Button3_AddLyrics);
    layout->addLayout(buttons);

    auto* notice = new QLabel(
        QStringLiteral("DUV Belvix does not host or distribute media files. Users are solely "
                       "responsible ensuring they have legal rights to download, convert, and "
                       "use any media content."),
        this);
    notice->setWordWrap(true);
    layout->addWidget(notice);

    auto* renamer = new QGroupBox(QStringLiteral("MP3 Renamer:"), this);
    auto* renameFields = new QGridLayout(renamer);
    renameFields->setVerticalSpacing(3);
    Rename1_Old = lineEdit("Rename1_Old", renamer);
    Edit1_Rename1 = lineEdit("Edit1_Rename1", renamer);
    Button_OpenMp3 = NamedButton("Button_OpenMp3", QStringLiteral("Open MP3"), renamer);
    Button_Rename = NamedButton("Button_Rename", QStringLiteral("Rename"), renamer);
    auto* oldLabel = new QLabel(QStringLiteral("Old MP3 File Name:"), renamer);
    oldLabel->setBuddy(Rename1_Old);
    auto* newLabel = new QLabel(QStringLiteral("New MP3 File Name:"), renamer);
    newLabel->setBuddy(Edit1_Rename1);
    renameFields->addWidget(oldLabel, 0, 0);
    renameFields->addWidget(Rename1_Old, 0, 1);
    renameFields->addWidget(Button_OpenMp3, 0, 2);
    renameFields->addWidget(newLabel, 1, 0);
    renameFields->addWidget(Edit1_Rename1, 1, 1);
    renameFields->addWidget(Button_Rename, 1, 2);
    layout->addWidget(renamer);

    auto* searchLabel =
        new QLabel(QStringLiteral("Saerch MP3 Files - (Artist and Song Title):"), this);
    auto* searchRow = new QHBoxLayout;
    Edit_SearchMp3 = lineEdit("Edit_SearchMp3", this);
    searchLabel->setBuddy(Edit_SearchMp3);
    Button_SearchMp3 = NamedButton("Button_SearchMp3", QStringLiteral("Search MP3"), this);
    searchRow->addWidget(Edit_SearchMp3, 1);
    searchRow->addWidget(Button_SearchMp3);
    layout->addWidget(searchLabel);
    layout->addLayout(searchRow);
}

void TLyricsMain::wireEvents()
{
    connect(Button1_AddLyrics, &QPushButton::clicked, this, &TLyricsMain::addSong);
    connect(Button2_AddLyrics, &QPushButton::clicked, this, &TLyricsMain::saveSong);
    connect(Button3_AddLyrics, &QPushButton::clicked, this, &TLyricsMain::searchImage);
    connect(SpeedButton1_AddLyrics, &QToolButton::clicked, this, &TLyricsMain::searchLyrics);
    connect(SpeedButton2_AddLyrics, &QToolButton::clicked, this, &TLyricsMain::openImage);
    connect(SpeedButton3_AddLyrics, &QToolButton::clicked, this, &TLyricsMain::openMp3);
    connect(Button_OpenMp3, &QPushButton::clicked, this, &TLyricsMain::openMp3ForRename);
    connect(Button_Rename, &QPushButton::clicked, this, &TLyricsMain::renameMp3);
    connect(Button_SearchMp3, &QPushButton::clicked, this, &TLyricsMain::searchMp3);
    // Passes every change of the box to the page, whether typed or set by code, and before
    // anything is saved. Code that must leave the page's text alone has to block this signal, as
    // clearEdits() does.
    connect(Memo1_AddLyrics, &QPlainTextEdit::textChanged, this,
            [this] { m_page.setLyricsText(Memo1_AddLyrics->toPlainText()); });
    // A text edit receives its mouse events on the viewport, so a filter on the box itself would
    // miss the clicks.
    Memo1_AddLyrics->viewport()->installEventFilter(this);
    // Closing the window keeps what was changed in it.
    connect(this, &QDialog::finished, this, [this] {
        // This writes the table, not the fields: text typed here reaches m_songs only through
        // addSong() or saveSong(). A table without songs or without changes is not written.
        if (m_songs.hasDataRow() && m_songs.hasChanges())
            saveTable();
    });
}

// A click into the lyrics box brings up the page's lyrics view. The event is passed on, so the
// click still places the text cursor.
bool TLyricsMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Memo1_AddLyrics->viewport() && event->type() == QEvent::MouseButtonPress)
        m_page.setView(LyricsPage::LyricsView);
    return SecondaryWindow::eventFilter(watched, event);
}

// Wipes whatever the fields held, so values set before show() are lost. The lyrics box starts with
// the page's current text, and the new name starts as a copy of the old one, which is kept from
// the last use.
void TLyricsMain::showEvent(QShowEvent* event)
{
    SecondaryWindow::showEvent(event);
    for (QLineEdit* field :
         {Edit1_AddLyrics, Edit2_AddLyrics, Edit3_AddLyrics, Edit17_Lyrics, Edit17_MP3})
        field->clear();
    Memo1_AddLyrics->setPlainText(m_page.lyricsText());
    Edit_SearchMp3->clear();
    Edit1_Rename1->setText(Rename1_Old->text());
}

// The text boxes open their own context menu, so the page's menu appears for clicks elsewhere in
// the window.
void TLyricsMain::contextMenuEvent(QContextMenuEvent* event)
{
    m_page.PopupMenu7_Lyrics->popup(event->globalPos());
}

// Also prepares the renamer, with the song's title as the proposed name. For "track01.mp3" and the
// title "Hello", pressing Rename gives "Hello.mp3" in the same folder, as RenameMp3File() adds the
// extension. The table may be any that uses the lyrics columns.
void TLyricsMain::fillFromRow(const GridTable& table, int row)
{
    editRow(table, row);
    Edit1_Rename1->setText(table.cell(row, ColTitle));
    Rename1_Old->setText(table.cell(row, ColMp3));
}

void TLyricsMain::editRow(const GridTable& table, int row)
{
    Edit1_AddLyrics->setText(table.cell(row, ColArtist));
    Edit2_AddLyrics->setText(table.cell(row, ColTitle));
    Edit3_AddLyrics->setText(table.cell(row, ColAlbum));
    Edit17_Lyrics->setText(table.cell(row, ColImage));
    Edit17_MP3->setText(table.cell(row, ColMp3));
    // The lyrics box edits this song's lyrics, whatever the page showed before.
    const QString lyrics = lyricsText(table.cell(row, ColLyrics));
    Memo1_AddLyrics->setPlainText(lyrics);
    m_page.setLyricsText(lyrics);
}

void TLyricsMain::clearEdits()
{
    for (QLineEdit* field : {Edit1_AddLyrics, Edit2_AddLyrics, Edit3_AddLyrics, Edit17_Lyrics,
                             Edit17_MP3, Rename1_Old, Edit1_Rename1})
        field->clear();
    // The page keeps its lyrics text.
    const QSignalBlocker quiet(Memo1_AddLyrics);
    // Without the blocker, textChanged would empty the page's text as well. The blocker ends with
    // this method, so later typing is mirrored again.
    Memo1_AddLyrics->clear();
}

// The order must match the Column enum: artist, title, album, lyrics, image, MP3. saveSong() uses
// the position in this list as the column number, so a swapped entry would land in the wrong
// column.
QStringList TLyricsMain::rowTexts() const
{
    return {Edit1_AddLyrics->text(),     Edit2_AddLyrics->text(), Edit3_AddLyrics->text(),
            lyricsCell(Memo1_AddLyrics), Edit17_Lyrics->text(),   Edit17_MP3->text()};
}

bool TLyricsMain::saveTable()
{
    return SaveTable(m_songs, DataPath(kFile));
}

// Appends the fields as a new row, whatever row is current, and sorts by artist before saving so
// that the file has the same order as the table.
void TLyricsMain::addSong()
{
    // Sorting moves rows, so removing the new one would not undo the change; the whole table is
    // copied and put back if saving fails. The cursor is restored after the rows, since its number
    // only fits the old order.
    const GridRows before = m_songs.rows();
    const int currentBefore = m_songs.currentRow();
    const QStringList texts = rowTexts();
    AppendGridRow(m_songs, texts);
    m_songs.sortByColumn(ColArtist);
    if (!saveTable()) {
        m_songs.replaceRows(before, ColumnCount);
        m_songs.setCurrentRow(currentBefore);
        return;
    }
    dialogs().showMessage(
        QStringLiteral("Confirmation, You have added Lyrics to your collection."));
    // hide() does not emit QDialog::finished, so the save on closing does not run here; the table
    // has just been written. After a failed save the window stays open with the user's input.
    hide();
}

// Overwrites all six columns of the current row, so an emptied field empties its cell too. Nothing
// is sorted here, which keeps row valid as the cursor position when the old rows are put back.
void TLyricsMain::saveSong()
{
    // Without a song under the cursor there is nothing to change (row 0 is the header).
    const int row = m_songs.currentRow();
    if (row < 1 || row >= m_songs.rowCount())
        return;
    const GridRows before = m_songs.rows();
    const QStringList texts = rowTexts();
    for (int column = 0; column < ColumnCount; ++column)
        m_songs.setCell(row, column, texts.at(column));
    if (!saveTable()) {
        m_songs.replaceRows(before, ColumnCount);
        m_songs.setCurrentRow(row);
        return;
    }
    dialogs().showMessage(QStringLiteral("Confirmation, You have changed your Lyrics info"));
    hide();
}

// The search is shown by the page, whereas searchMp3() hands its address to the shell.
void TLyricsMain::searchLyrics()
{
    m_page.searchLyrics(Edit1_AddLyrics->text().trimmed());
}

void TLyricsMain::searchMp3()
{
    shell().openUrl(WebSearchUrl({"Mp3Search", "https://pixabay.com/music", "/search/"},
                                 Edit_SearchMp3->text().trimmed(), Blanks::Percent));
}

void TLyricsMain::searchImage()
{
    // The downloader opens with the artist and album typed here, which need not be saved yet.
    showImageDownloader();
    // The "Image:" field keeps the song's picture until a download replaces it.
    m_page.showSingerPicture(Edit17_Lyrics->text());
}

// Fills the field and shows the picture on the page; the record changes only with Add or Save.
// Cancelling the dialog gives an empty path and leaves both as they were.
void TLyricsMain::openImage()
{
    const QString path =
        dialogs().openFileName(QStringLiteral("Open Artist Image"),
                               DataPath(QStringLiteral("Lyrics")), QStringLiteral("JPG (*.jpg)"));
    if (path.isEmpty())
        return;
    Edit17_Lyrics->setText(path);
    m_page.showSingerPicture(path);
}

// The chosen path is loaded into the page's player as well, so the song is ready to play before
// the record is saved.
void TLyricsMain::openMp3()
{
    const QString path = dialogs().openFileName(QStringLiteral("Open Artist MP3 File"),
                                                DataPath(QStringLiteral("Lyrics/MP3")),
                                                QStringLiteral("All files (*)"));
    if (path.isEmpty())
        return;
    Edit17_MP3->setText(path);
    m_page.openPlayer(path);
}

// Sets only the old name; the new name keeps what the user typed.
void TLyricsMain::openMp3ForRename()
{
    const QString path =
        dialogs().openFileName(QStringLiteral("Open MP3"), DataPath(QStringLiteral("Lyrics/MP3")),
                               QStringLiteral("MP3 Files (*.mp3)"));
    if (!path.isEmpty())
        Rename1_Old->setText(path);
}

// Every outcome but Renamed reports its reason and returns with both boxes unchanged, so the user
// can correct the input and try again.
void TLyricsMain::renameMp3()
{
    const Mp3Rename result = RenameMp3File(Rename1_Old->text(), Edit1_Rename1->text());
    switch (result.outcome) {
    case Mp3Rename::NameMissing:
        dialogs().showMessage(QStringLiteral("Please fill in both edit boxes."));
        return;
    case Mp3Rename::SourceMissing:
        dialogs().showMessage(QStringLiteral("Source file not found:\n") + result.source);
        return;
    case Mp3Rename::DestinationExists:
        dialogs().showMessage(QStringLiteral("Destination already exists:\n") + result.destination);
        return;
    case Mp3Rename::Failed:
        dialogs().showMessage(QStringLiteral(
            "Rename failed. The file might be in use or you may not have permission."));
        return;
    case Mp3Rename::Renamed:
        break;
    }
    // The old name now holds the full new path, so a second rename starts from the file as it is
    // now called. The new name shows the final file name, with the ".mp3" that may have been
    // added: "Hello" becomes "Hello.mp3".
    Rename1_Old->setText(result.destination);
    Edit1_Rename1->setText(QFileInfo(result.destination).fileName());
    dialogs().showMessage(QStringLiteral("Renamed OK!"));
}

void TLyricsMain::showImageDownloader()
{
    if (m_downloader)
        m_downloader->showFor(Edit1_AddLyrics->text(), Edit3_AddLyrics->text());
}

// Called by the downloader after the file has been completely written. It sets the field of
// whichever song is being edited at that moment, not necessarily the one the search was started
// for.
void TLyricsMain::takeDownloadedImage(const QString& path)
{
    Edit17_Lyrics->setText(path);
    m_page.showSingerPicture(path);
}

} // namespace duv
