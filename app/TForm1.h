#pragma once
// The main window: it owns the suite's data for the run, runs the start-up steps when it is
// created and the close steps when it closes, and holds every page and every way of
// reaching one: the two mega-menu bars, the navigation bar, the main menu and ShowPage.
#include "app/Lifecycle.h"
#include "app/SuiteData.h"
#include "pim/planner/PlannerStore.h"
#include "services/PageHost.h"

#include <QMainWindow>
#include <memory>

class QDialog;
class QFrame;
class QLabel;
class QMenu;
class QTabWidget;
class QToolBox;

namespace duv {

class Backup;
class FtpPage;
class ImportExport;
class NotePadPanel;
class PasswordKeeperPanel;
class DiaryPage;
class ReminderPanel;
class PlannerItems;
class PlannerPages;
class TForm2;
class MegaMenuBar;
class ThemeChooser;
class ToDoListPage;
class CarPage;
class InventoryPage;
class LyricsPage;
class MusicPage;
class ToolPanelTab;
class WebBrowserPage;
class MoviePlayerPage;

class TForm1 : public QMainWindow, public PageHost
{
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // False when start-up stopped (the planner database is missing).
    bool started() const { return m_started; }
    SuiteData& data() { return m_data; }
    Lifecycle& lifecycle() { return m_lifecycle; }
    // The "To Do List" page, whose tasks the to-do window works on.
    ToDoListPage& toDoList() const { return *m_toDoList; }
    // The "Lyrics" page, which the "Song Lyrics" window works on.
    LyricsPage* lyricsPage() const { return m_lyricsPage; }
    // The "Music_Collection" page, whose albums the "Artist Add/Save" window edits.
    MusicPage& musicPage() const { return *m_musicPage; }

    // Makes a page the displayed page; every means of navigation ends here.
    void ShowPage(int page) override;
    int currentPage() const;
    QWidget* page(int index) const;
    // Puts a built page in place of its empty stand-in.
    void setPage(int index, QWidget* page);
    // Marks an item of bar 1 or bar 3.
    void markMegaItem(int bar, int item) override;
    MegaMenuBar* megaMenu(int bar) const;
    QToolBox* navigationBar() const { return AdvNavBar2; }

    // The side tool panels: "DUV Notes:" … "DUV News", and the reminder panel.
    ToolPanelTab* toolPanels() const override { return AdvToolPanel_Notes; }
    ToolPanelTab* reminderPanels() const override { return AdvToolPanelTab_Rem; }
    QWidget* navigationPanel(int index) const override;
    void selectNavigationPanel(int index) override;
    void markFilePresent(const QString& relativePath) override { m_data.markPresent(relativePath); }

    // The floating picture panel of the side bar.
    void showFloatingPicture(const QString& path) override;
    void hideFloatingPicture() override;

    // The close sequence of a signal: nobody is asked, messages go to standard error, every
    // file is tried. True when everything was written.
    bool closeForSignal();

    // The import, export and backup entries of the menu, which need the "Select List" window.
    void connectServices(TForm2& selectList);
    // The Help menu's "About" and "Check for Updates", which show these windows.
    void connectHelpWindows(QDialog& about, QDialog& updater);

    // "Close DUV Belvix": the same as the window's close button.
    void closeDUV();

Q_SIGNALS:
    // Emitted once, the first time the window is shown.
    void firstShown();
    // The displayed page changed.
    void pageShown(int page);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildWindow();
    void placeWindow();
    void buildSideBar(QWidget* parent);
    void buildMenus();
    void buildPages();
    // Copies what the pages hold for the close steps into the suite's data.
    void collectPageData();
    void buildFileMenu();
    void buildImportExportMenu();
    void buildToolsAndHelpMenus();
    void openWebLink(const QString& address, bool reportFailure);
    void showHelpPage(const QUrl& address);
    void onMegaBarClicked();

    SuiteData m_data;
    PlannerStore m_planner;
    Lifecycle m_lifecycle;

    MegaMenuBar* AdvSmoothMegaMenu1 = nullptr;
    MegaMenuBar* AdvSmoothMegaMenu3 = nullptr;
    QFrame* AdvSmoothPanel17 = nullptr;
    QToolBox* AdvNavBar2 = nullptr;
    QFrame* AdvSmoothPanel53 = nullptr;
    QLabel* Image16 = nullptr;
    QTabWidget* AdvPageControl1 = nullptr;
    ToolPanelTab* AdvToolPanel_Notes = nullptr;
    ToolPanelTab* AdvToolPanelTab_Rem = nullptr;
    ThemeChooser* AdvSmoothPanel_Theme = nullptr;
    WebBrowserPage* m_webBrowser = nullptr;
    MoviePlayerPage* m_moviePlayer = nullptr;
    FtpPage* m_ftpPage = nullptr;
    NotePadPanel* m_notePad = nullptr;
    PasswordKeeperPanel* m_keeper = nullptr;
    DiaryPage* m_diaryPage = nullptr;
    ReminderPanel* m_reminderPanel = nullptr;
    ToDoListPage* m_toDoList = nullptr;
    InventoryPage* m_inventoryPage = nullptr;
    CarPage* m_carPage = nullptr;
    LyricsPage* m_lyricsPage = nullptr;
    MusicPage* m_musicPage = nullptr;
    PlannerItems* m_plannerItems = nullptr;
    PlannerPages* m_plannerPages = nullptr;
    std::unique_ptr<ImportExport> m_importExport;
    std::unique_ptr<Backup> m_backup;

    bool m_started = false;
    bool m_shown = false;
    bool m_closed = false;
};

} // namespace duv
