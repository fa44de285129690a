#pragma once
// The "Movie_Player" page: the movie files of a home media server share (a mounted folder),
// a player for them, and the embedded web browser that the help entries also use. A file of
// the share can be sent to the movie catalogue's online lookup.
//
// Listing a share folder walks it on a thread of its own, with progress and a Cancel button;
// a second listing while one runs is refused.
#include "platform/Background.h"
#include "services/PageHost.h"

#include <QPointer>
#include <QStringList>
#include <QTabWidget>
#include <atomic>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QThread;

namespace duv {

class VideoPlayer;
class WebBrowserPage;

// The sub-folders of the share offered in the folder selector, in their order.
extern const QStringList kServerFolderPresets;

// The movie title in a file name without folder and extension: what comes before the first
// "19" (else the first "20"), less the character just before it, trimmed; the whole name when
// neither occurs. "The Matrix (1999)" gives "The Matrix", "1917 (2019)" gives "".
QString MovieTitleFromFileName(const QString& baseName);

// The "*.mp4" files (extension without case) under the folder: a folder's own files in listing
// order before those of its sub-folders, depth first. Empty when cancelled.
QStringList ListServerMovies(const QString& folder,
                             const std::function<void(int folders)>& progress = {},
                             const std::atomic_bool* cancel = nullptr);

class MoviePlayerPage : public QTabWidget
{
    Q_OBJECT
public:
    // serverRoot is the movie server folder setting (with its trailing separator), shared with
    // the movie page that sets it; the browser becomes the "Web Browser" sub-page.
    MoviePlayerPage(QString& serverRoot, WebBrowserPage* browser, PageHost& host,
                    QWidget* parent = nullptr);
    ~MoviePlayerPage() override;

    // The user operations.
    void listPresetFolder();
    void cancelListing();
    void playSelected();
    void openServerFile();
    void selectFile();
    void addToMovieProgram();

    bool isListing() const { return bool(m_worker); }

Q_SIGNALS:
    // "Add to Movie Program": the title for the catalogue's lookup and the file it came from.
    void catalogueRequested(const QString& title, const QString& path);
    // A listing ended, finished or cancelled.
    void listingFinished();

private:
    QWidget* buildServerPage();
    void showListing(bool running);

    QString& m_serverRoot;
    PageHost& m_host;
    std::shared_ptr<std::atomic_bool> m_cancel;
    QPointer<QThread> m_worker;
    // The file dialog starts where the last file was chosen.
    QString m_lastOpened;

public:
    // Designer names.
    QComboBox* ComboBox_Folders = nullptr;
    QLineEdit* MediaURL_Movies = nullptr;
    QPushButton* Button_Play = nullptr;
    QPushButton* Button_OpenServer = nullptr;
    QLabel* Label_MovieName = nullptr;
    QListWidget* FileListBoxEx1_Movies = nullptr;
    QMenu* PopupMenu_Movies = nullptr;
    QProgressBar* ProgressBar_Listing = nullptr;
    QLabel* Label_Listing = nullptr;
    QPushButton* Button_CancelListing = nullptr;
    VideoPlayer* MediaPlayer_Movies = nullptr;
    WebBrowserPage* WebBrowser = nullptr;
};

} // namespace duv
