#pragma once
// The "Movies" page: the movie catalogue with its poster, edit form, related movies, actor
// report and local tools, and the online lookup that fills it (OMDb, posters, YouTube
// trailers, video files on the movie server). Web requests and share walks run off the
// window's thread; while one runs the page's controls wait and a second start is refused.
#include "media/movies/MovieTools.h"
#include "platform/Background.h"
#include "services/PageHost.h"

#include <QPointer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QThread;
class QToolButton;

namespace duv {

class GridTable;
class PictureStrip;
class RecordForm;
class StringGrid;
class TDetails;

class MoviesPage : public QWidget, public ShownPage
{
    Q_OBJECT
public:
    // The movie table ("Movie.csv"), the movie server folder and the OMDb key as read at start.
    MoviesPage(GridTable& movies, QString& serverRoot, const QString& omdbKey, PageHost& host,
               QWidget* parent = nullptr);
    ~MoviesPage() override;

    void pageShown() override;

    // The user operations.
    void addNewMovie();
    // A file of the movie server for the catalogue: the title goes through Add New Movie, then
    // the file's path into the video field, where Edit Movie stores it.
    void addServerMovie(const QString& title, const QString& path);
    void editMovie();
    void deleteMovie(bool fromMenu);
    void clearInformation();
    void addVideoManually();
    void loadPoster();
    void showLargePoster();
    void formatRuntimes();
    void cleanDuplicatePosters();
    void showMissingVideos();
    void showAllMovies();
    void pickRandomMovie();
    void lookUpImdbId();
    void fillAllYouTubeLinks();
    void exportHtml(int page);
    void selectMovieServer();
    void testKey();
    void saveKey();
    void openImdbPage();
    void openTrailer();
    void openVideo();
    void showRelatedPage(int firstShown);
    // Selects the row and shows it as a click does; keepRelated leaves the related list as is.
    void selectMovie(int row, bool keepRelated);

    // True while a lookup or a server walk runs.
    bool isBusy() const { return m_busy; }
    // Rows of the related list, as shown by the strip.
    const QList<int>& relatedRows() const { return m_related; }

Q_SIGNALS:
    // A lookup, walk or bulk update ended (whichever way).
    void operationFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildPage();
    QWidget* buildListColumn();
    QWidget* buildPosterColumn();
    QWidget* buildForm();
    void buildKeyPanel();
    void buildWatcherPanel();
    void buildPopupMenu();
    void bindForm();
    void wireEvents();

    void onRecordShown(int row);
    void showPoster(const QString& path);
    void showFloatingPoster();
    void fillActorReport();
    void updateCountCaption();
    void jumpToLetter(QChar letter);
    bool writeMovies(QString* error = nullptr);
    void writeMoviesOrTell();
    void sortAndRenumber();
    bool hasMovies() const;
    // A new row at the end (or the designed empty row); its number.
    int appendMovieRow();

    // Runs work off the window's thread and then done on it; the page is busy meanwhile.
    template <typename Result>
    void inBackground(std::function<Result()> work, std::function<void(Result)> done)
    {
        m_worker = RunInBackground<Result>(this, std::move(work), std::move(done));
    }
    void setBusy(bool busy);
    void finish();
    // The server walk with the searching panel; then gets the matches.
    void findVideos(const QString& title, std::function<void(QStringList)> then);
    // One match, a choice among several, or empty (with the message for several unchosen).
    QString ChooseVideoFile(const QString& title, const QStringList& paths);

    void lookupChosen(const QString& imdbId);
    void lookupStore(const QString& imdbId, const QString& posterAddress);
    void storeFormInto(int row);

    GridTable& m_movies;
    QString& m_serverRoot;
    PageHost& m_host;
    RecordForm* m_form = nullptr;
    ActorIndex m_actors;
    TDetails* m_details = nullptr;
    QList<int> m_related;
    int m_firstRelated = 0;
    bool m_keepRelated = false;
    bool m_busy = false;
    std::shared_ptr<std::atomic_bool> m_cancel;
    QPointer<QThread> m_worker;
    // The key of the running lookup, taken from the key box when it started.
    QString m_lookupKey;

public:
    // Designer names.
    StringGrid* StringGrid122 = nullptr;
    QLineEdit* edtTitle = nullptr;
    QLineEdit* edtYear = nullptr;
    QLineEdit* edtReleased = nullptr;
    QLineEdit* edtGenre = nullptr;
    QLineEdit* edtDirector = nullptr;
    QPlainTextEdit* edtActors = nullptr;
    QLineEdit* edtRated = nullptr;
    QLineEdit* edtRuntime = nullptr;
    QPlainTextEdit* memPlot = nullptr;
    QLineEdit* Image_Add22 = nullptr;
    QLineEdit* Edit11a = nullptr;
    QLineEdit* edtWriter = nullptr;
    QLineEdit* Edit17 = nullptr;
    QLineEdit* edtCountry = nullptr;
    QLineEdit* edtLanguage = nullptr;
    QLineEdit* edtAwards = nullptr;
    QLineEdit* You_Tube = nullptr;
    QLineEdit* edtFormat = nullptr;
    QLineEdit* edtGridSearch = nullptr;
    QLabel* lblMovieCount = nullptr;
    QLabel* lblMovieTitle = nullptr;
    QLabel* lblMovieRow = nullptr;
    QLabel* Image_Poster = nullptr;
    QPlainTextEdit* Memo_CastBrowser = nullptr;
    QWidget* PanelSearching = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    QPushButton* btnCancelSearch = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QWidget* PanelForm = nullptr;
    QPushButton* btnAddMovie = nullptr;
    QPushButton* btnEditMovie = nullptr;
    QPushButton* btnDeleteMovie = nullptr;
    QPushButton* btnGoImdb = nullptr;
    QPushButton* btnYouTube = nullptr;
    QPushButton* btnGetVideo = nullptr;
    QToolButton* SpeedButton_Video = nullptr;
    QLabel* RelatedImage[3] = {};
    QLabel* RelatedTitle[3] = {};
    QPushButton* btnRelatedPrev = nullptr;
    QPushButton* btnRelatedNext = nullptr;
    QWidget* PanelApiKey = nullptr;
    QLineEdit* edtApiKey = nullptr;
    QPushButton* btnTestKey = nullptr;
    QPushButton* btnSaveKey = nullptr;
    QLabel* lblCloseKey = nullptr;
    QLineEdit* WatcherBox[5] = {};
    QToolButton* WatcherButton[5] = {};
    PictureStrip* MovieImages = nullptr;
    QMenu* PopupMenu1_Movies_Clear = nullptr;
};

} // namespace duv
