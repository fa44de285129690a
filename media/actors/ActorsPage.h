#pragma once
// The "Actors Information" page: short actor profiles (name, biography, photo) in a sorted
// list, a strip of the actors' photos, a floating large photo, and a floating add/edit panel
// with an embedded browser. Photos and biographies can be fetched from the Wikipedia API; the
// look-ups run off the window's thread, and a second one is refused while one runs.
#include "services/PageHost.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <atomic>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QThread;
class QToolButton;
class QWebEngineView;

namespace duv {

class ActorLookup;
class GridTable;
class PictureStrip;
class RecordForm;
class StringGrid;

class ActorsPage : public QWidget, public ShownPage
{
    Q_OBJECT
public:
    // The columns of "Artist_Main.csv".
    enum Column { ColName, ColInformation, ColPhoto, ColumnCount };

    // The actors table, loaded from "Artist_Main.csv" at start.
    explicit ActorsPage(GridTable& actors, QWidget* parent = nullptr);
    ~ActorsPage() override;

    void pageShown() override;

    // The user operations.
    void showSelectedActor();
    void addInfoAndPhoto();
    void editInfo();
    void saveList();
    void deleteArtistInfo();
    void getImageOfActor();
    void getInfoAboutActor();
    void addActor();
    void saveActor();
    void loadPhotoOfActor();
    void showLargePhoto();
    void takeStripPhoto(const QString& path);
    void searchActorsImage();
    void searchActorsImage2();
    void searchActorsInformation();

    // True while a look-up runs.
    bool isBusy() const { return m_busy; }
    // The address last opened in the panel's browser.
    QUrl browserUrl() const { return m_browserUrl; }

Q_SIGNALS:
    // A look-up ended, whichever way.
    void lookupFinished();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage();
    QWidget* buildHeader();
    void buildLargePhotoPanel();
    void buildEditPanel();
    void buildMenus();
    void bindForm();
    void wireEvents();

    void onRecordShown(int row);
    // The file of the row's photo found here, or empty.
    QString actorPhoto(int row) const;
    void showPhoto(const QString& path);
    void clearPhotos();
    void showEditPanel(int page);
    // Opens the address on the panel's browser page, starting the browser engine the first time.
    void browse(const QUrl& url);
    // Looks the trimmed name field up with fetch off the window's thread and hands the answer
    // to show; nothing starts while a look-up runs, nor without a name (the user is told).
    template <typename Answer, typename Show>
    void lookUp(Answer (ActorLookup::*fetch)(const QString&) const, Show show);
    void setBusy(bool busy);

    GridTable& m_actors;
    RecordForm* m_form = nullptr;
    bool m_busy = false;
    std::shared_ptr<std::atomic_bool> m_cancel;
    QPointer<QThread> m_worker;

public:
    // Designer names.
    StringGrid* AdvStringGrid1_Artists1 = nullptr;
    QLineEdit* Edit1_Artists1 = nullptr; // photo path
    QLabel* Label_Artists1 = nullptr;    // header caption
    QPlainTextEdit* Memo_Artists1 = nullptr;
    QLabel* Image_Artists1 = nullptr;
    PictureStrip* Artist = nullptr;
    QFrame* AdvSmoothPanel1_Artist_Pic = nullptr;
    QLabel* Image_Artist_Pic = nullptr;
    QFrame* AdvSmoothPanel144_Actor1 = nullptr;
    QTabWidget* AdvPageControl_Actor1 = nullptr;
    QLineEdit* Edit_Actor1 = nullptr; // name
    QToolButton* SpeedButton_Search_Actor1 = nullptr;
    QToolButton* SpeedButton_Photo_Actor1 = nullptr;
    QLabel* Image_Actor1 = nullptr;
    QPlainTextEdit* Memo_Actor1 = nullptr;
    QPushButton* Button_Add_Actor1 = nullptr;
    QPushButton* Button_Save_Actor1 = nullptr;
    QPushButton* Button_Close_Actor1 = nullptr;
    QMenu* AdvPopupMenu1_Artists1 = nullptr;
    QMenu* AdvPopupMenu23_Search = nullptr;

private:
    QWidget* m_browserPage = nullptr;
    QWebEngineView* m_browser = nullptr;
    QUrl m_browserUrl;
};

} // namespace duv
