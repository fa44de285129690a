#pragma once
// The "Lyrics" page: one record per song with artist, title, album, the lyrics, a picture of
// the singer and the path of the song's MP3 file. Beside the song list a pager shows a lyrics
// search in an embedded browser, the lyrics text, the strip of singer pictures and the list of
// the songs' MP3 files, which the page plays. Songs are added and changed in the "Song Lyrics"
// window (TLyricsMain), which registers itself with the page when it is created.
#include "services/PageHost.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class QAudioOutput;
class QLabel;
class QLineEdit;
class QMediaPlayer;
class QMenu;
class QPlainTextEdit;
class QTabWidget;

namespace duv {

class GridTable;
class PictureStrip;
class StringGrid;
class TLyricsMain;
class WebBrowserPage;

// The columns of "Lyrics.csv"; the MP3 list holds the same columns.
namespace lyrics {
enum Column { ColArtist, ColTitle, ColAlbum, ColLyrics, ColImage, ColMp3, ColumnCount };
// The table's file under the data root.
inline const QString kFile = QStringLiteral("Lyrics.csv");
} // namespace lyrics

class LyricsPage : public QWidget, public ShownPage
{
    Q_OBJECT
public:
    // The views of the pager, in order.
    enum View { WebView, LyricsView, SingersView, Mp3View };

    // songs is the table of "Lyrics.csv", mp3Files the MP3 list's copy of its rows, images the
    // captions of "Lyrics/imagelist.txt".
    LyricsPage(GridTable& songs, GridTable& mp3Files, QStringList& images, PageHost& host,
               QWidget* parent = nullptr);
    ~LyricsPage() override;

    void attachWindow(TLyricsMain* window);
    GridTable& songs() const { return m_songs; }
    GridTable& mp3Files() const { return m_mp3Files; }
    // The player, made when a song is first opened.
    QMediaPlayer* player();

    // Selects the song under the cursor each time the page is displayed.
    void pageShown() override;

    // The user operations.
    void selectSong(int row, bool clicked);
    void selectMp3Row(int row);
    void editSong();
    void newSong();
    void clearEdits();
    void playMp3(const QString& path);
    void stopMp3(const QString& path);
    void renameMp3File();
    void removeMp3File();
    void deleteArtist();
    void printLyrics();
    void searchLyrics(const QString& artist);
    void openSingerPicture();

    // What the "Song Lyrics" window shares with the page.
    void setView(View view);
    void showSingerPicture(const QString& path);
    void setLyricsText(const QString& text);
    QString lyricsText() const;
    // Prepares the player on a file without playing it; an empty path is left alone.
    void openPlayer(const QString& path);

    // Designer names.
    QLabel* Image1_Lyrics = nullptr; // the singer picture
    QLabel* Label1_Lyrics = nullptr; // artist
    QLabel* Label2_Lyrics = nullptr; // title
    StringGrid* StringGrid12_AddLyrics = nullptr;
    QTabWidget* AdvOfficePager_Lyrics = nullptr;
    WebBrowserPage* WebBrowser_Lyrics = nullptr;
    QPlainTextEdit* Memo1_Lyrics = nullptr;
    PictureStrip* AdvSmoothImageListBox1_Lyrics = nullptr;
    StringGrid* StringGrid_MP3_Files = nullptr;
    QLineEdit* Edit17_Mpr_File = nullptr; // the current MP3 path, never shown
    QMenu* PopupMenu7_Lyrics = nullptr;
    QMenu* PopupMenu1_Mp3_Play = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage();
    void buildMenus();
    void wireEvents();
    void reportPlayerError(const QString& text);

    GridTable& m_songs;
    GridTable& m_mp3Files;
    QStringList& m_images;
    PageHost& m_host;
    QPointer<TLyricsMain> m_window;
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audio = nullptr;
    bool m_errorReported = false;
};

} // namespace duv
