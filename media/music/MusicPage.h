#pragma once
// The "Music_Collection" page: the album list with the selected album's fields, five
// thumbnails (the cover and four photos) beside one large picture, the album's free text under
// the list and the strip of the music picture folder. Albums are typed in the "Artist Add/Save"
// window (TArtistMain); the page adds, saves and deletes them, keeps the list sorted by artist
// and writes "Music_Collection.csv" after each change.
#include "services/PageHost.h"
#include "store/GridRow.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace duv {

class GridTable;
class PictureStrip;
class RecordForm;
class StringGrid;
class TArtistMain;

class MusicPage : public QWidget, public ShownPage
{
    Q_OBJECT
public:
    static constexpr int kThumbnails = 5;

    // The music table loaded at start and the captions of "Music/imagelist.txt".
    MusicPage(GridTable& music, const QStringList& musicImages, PageHost& host,
              QWidget* parent = nullptr);
    ~MusicPage() override;

    // The "Artist Add/Save" window the page's Add and Edit open and whose buttons it serves.
    void attachArtistWindow(TArtistMain& window);

    void pageShown() override;

    // The user operations.
    void openForEdit();
    void openForAdd();
    void addAlbum();
    void saveAlbum();
    void deleteAlbum();
    void searchAlbumSongs();
    void searchArtistImage();
    void showThumbnail(int thumbnail);
    void takeStripPicture(const QString& path);
    void showLargeView();
    void exportHtml();
    void saveCsv();
    void printList();

    // The file last shown in the large picture box.
    QString largePicturePath() const { return m_largePicture; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void designTable();
    void buildPage();
    QWidget* buildToolBar();
    QWidget* buildSearchPanel();
    QWidget* buildFields();
    QWidget* buildPictures();
    void bindForm();
    void wireEvents();

    void onRecordShown(int row);
    void showLarge(const QString& path);
    void previewPicture(int thumbnail, const QString& path);
    // The data row under the cursor that the user sees, or -1 (no album, or hidden by the
    // search).
    int selectedAlbum() const;
    // Sorts by artist and writes the table when it has a data row; false (rows as before)
    // when the write failed.
    bool sortAndWrite(GridRows before, int currentBefore);

    GridTable& m_music;
    PageHost& m_host;
    RecordForm* m_form = nullptr;
    TArtistMain* m_window = nullptr;
    QString m_largePicture;

public:
    // Designer names.
    StringGrid* StringGrid_Music2 = nullptr;
    QLineEdit* Artist1 = nullptr;
    QLineEdit* Title1 = nullptr;
    QLineEdit* Ratings_m = nullptr;
    QLineEdit* Format_m = nullptr;
    QLineEdit* Released_m = nullptr;
    QLineEdit* Genre_m = nullptr;
    QLineEdit* Label_m1 = nullptr;
    QLineEdit* Cover1a = nullptr;
    QLineEdit* Photo_m[4] = {};
    QPlainTextEdit* Memo_Music = nullptr;
    QLabel* Thumbnail_m[kThumbnails] = {};
    QLabel* Image_Large_m = nullptr;
    PictureStrip* AdvSmoothImageListBox1_Music = nullptr;
    QFrame* AdvSmoothPanel79 = nullptr;
    QLineEdit* Edit_SearchList_m = nullptr;
    QLineEdit* Edit_AlbumSongs_m = nullptr;
    QLineEdit* Edit_ArtistImage_m = nullptr;
    QPushButton* Button_SearchSongs_m = nullptr;
    QPushButton* Button_SearchImage_m = nullptr;
    QPushButton* Button_Hide_m = nullptr;
    QPushButton* Button_Add_m = nullptr;
    QPushButton* Button_Edit_m = nullptr;
    QPushButton* Button_Delete_m = nullptr;
    QPushButton* Button_Search_m = nullptr;
    QPushButton* Button_Html_m = nullptr;
    QPushButton* Button_Csv_m = nullptr;
    QPushButton* Button_Print_m = nullptr;
};

} // namespace duv
