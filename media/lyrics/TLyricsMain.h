#pragma once
// "Song Lyrics": the window in which songs of the lyrics page are added and changed, MP3 files
// renamed and lyrics, MP3 files and singer pictures looked for. It works on the page's table
// and shares the page's popup menu.
#include "services/SecondaryWindow.h"

#include <QPointer>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace duv {

class GridTable;
class LyricsPage;
class TImage_Downloader;

class TLyricsMain : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit TLyricsMain(LyricsPage& page, QWidget* parent = nullptr);
    ~TLyricsMain() override;

    void attachDownloader(TImage_Downloader* downloader);
    LyricsPage& page() const { return m_page; }

    // Artist, title, album, lyrics (also into the page's lyrics box), picture and MP3 from a
    // row of the song list or the MP3 list; the title is offered as the MP3's new name.
    void fillFromRow(const GridTable& table, int row);
    // Artist, title, album, picture and MP3 of a song for editing, its lyrics into the page.
    void editRow(const GridTable& table, int row);
    // Empties every field of a song and of the renamer.
    void clearEdits();

    // The user operations.
    void addSong();
    void saveSong();
    void searchLyrics();
    void searchMp3();
    void searchImage();
    void openImage();
    void openMp3();
    void openMp3ForRename();
    void renameMp3();
    // Shows the image downloader with this window's artist and album.
    void showImageDownloader();
    // A picture fetched for the song: it becomes the song's picture.
    void takeDownloadedImage(const QString& path);

    // Designer names.
    QLineEdit* Edit1_AddLyrics = nullptr; // artist
    QLineEdit* Edit3_AddLyrics = nullptr; // album
    QLineEdit* Edit2_AddLyrics = nullptr; // title
    QPlainTextEdit* Memo1_AddLyrics = nullptr;
    QLineEdit* Edit17_Lyrics = nullptr; // picture path
    QLineEdit* Edit17_MP3 = nullptr;
    QToolButton* SpeedButton1_AddLyrics = nullptr; // lyrics search
    QToolButton* SpeedButton2_AddLyrics = nullptr; // open picture
    QToolButton* SpeedButton3_AddLyrics = nullptr; // open MP3
    QPushButton* Button1_AddLyrics = nullptr;      // "Add"
    QPushButton* Button2_AddLyrics = nullptr;      // "Save"
    QPushButton* Button3_AddLyrics = nullptr;      // "Search Image"
    QLineEdit* Rename1_Old = nullptr;
    QLineEdit* Edit1_Rename1 = nullptr;
    QPushButton* Button_OpenMp3 = nullptr; // "Open MP3"
    QPushButton* Button_Rename = nullptr;  // "Rename"
    QLineEdit* Edit_SearchMp3 = nullptr;
    QPushButton* Button_SearchMp3 = nullptr; // "Search MP3"

protected:
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void wireEvents();
    QStringList rowTexts() const;
    bool saveTable();

    LyricsPage& m_page;
    GridTable& m_songs;
    QPointer<TImage_Downloader> m_downloader;
};

} // namespace duv
