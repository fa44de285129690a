// The built pages of the main window, put in place of their empty stand-ins, and the data
// they share with the start-up and close steps.
#include "app/TForm1.h"
#include "collections/BookPage.h"
#include "collections/CarPage.h"
#include "collections/InventoryPage.h"
#include "collections/games/GamePage.h"
#include "collections/recipes/RecipePage.h"
#include "collections/sports/SportsPage.h"
#include "finance/BillTrackerPage.h"
#include "finance/ExpensesPage.h"
#include "filetools/FtpPage.h"
#include "filetools/SearchCriteriaPanel.h"
#include "filetools/SearchFilesPage.h"
#include "filetools/SyncPage.h"
#include "media/actors/ActorsPage.h"
#include "media/lyrics/LyricsPage.h"
#include "media/movies/MoviesPage.h"
#include "media/player/ImageViewerPage.h"
#include "media/player/MoviePlayerPage.h"
#include "media/player/VideoPlayerPage.h"
#include "pim/birthdays/BirthdaysPage.h"
#include "media/music/MusicPage.h"
#include "pim/contactlist/ContactListPage.h"
#include "pim/contacts/ContactsPage.h"
#include "pim/diary/DiaryPage.h"
#include "pim/diary/NewsPanel.h"
#include "pim/diary/NotePadPanel.h"
#include "pim/holidays/HolidaysPage.h"
#include "pim/passwords/PasswordKeeperPanel.h"
#include "pim/passwords/PasswordTableFile.h"
#include "pim/planner/PlannerAlarms.h"
#include "pim/planner/PlannerICal.h"
#include "pim/planner/PlannerItems.h"
#include "pim/planner/PlannerPages.h"
#include "pim/planner/ReminderPanel.h"
#include "pim/software/SoftwarePanel.h"
#include "pim/todo/ToDoListPage.h"
#include "platform/Dialogs.h"
#include "services/Backup.h"
#include "services/Catalogues.h"
#include "services/ImportExport.h"
#include "services/PageIndex.h"
#include "services/ScanPanel.h"
#include "services/TForm2.h"
#include "store/Lists.h"

#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

namespace duv {

// Creates the pages and side panels over the tables in m_data, which must therefore be filled
// first. Pages needed again later are kept in members: connectServices() reaches the keeper, the
// diary and the reminder panel through them, and collectPageData() reads the to-do list, notepad,
// keeper and FTP page back at the end.
void TForm1::buildPages()
{
    // The planner: its items over the store opened at start, and their alarms.
    m_plannerItems = new PlannerItems(m_planner, this);
    new PlannerAlarms(*m_plannerItems, this);
    m_plannerPages = new PlannerPages(*m_plannerItems, *this, this);
    setPage(PageDayCalendar, m_plannerPages->dayPage());
    setPage(PageMonthCalendar, m_plannerPages->monthPage());
    QMenu* plannerMenu = m_plannerPages->contextMenu();
    plannerMenu->addSeparator();
    // Both planner actions look up m_plannerItems when they are triggered, so they work on the
    // same items as the day and month pages.
    plannerMenu->addAction(QStringLiteral("Export to iCalendar (.ics)…"), this,
                           [this] { ExportPlannerICalendar(*m_plannerItems); });
    plannerMenu->addAction(QStringLiteral("Import iCalendar (.ics)…"), this,
                           [this] { ImportPlannerICalendar(*m_plannerItems); });
    m_reminderPanel =
        new ReminderPanel(m_data.reminderNote, m_data.reminders1, m_data.reminders2, *this);
    m_reminderPanel->attach();

    setPage(PageBookCollection, new BookPage(m_data.books, *this));
    setPage(PageGameCollection, new GamePage(m_data.games, m_data.gameWeb, m_data.gameBorrower,
                                             m_data.gameCustom, *this));
    setPage(PageBillTracker, new BillTrackerPage(m_data.bills, m_data.docImages, *this));
    setPage(PageContacts, new ContactsPage(m_data.contacts, *this));
    setPage(PageContactList, new ContactListPage(m_data.contactList, *this));
    auto* movies = new MoviesPage(m_data.movies, m_data.serverRoot, m_data.omdbKey, *this);
    setPage(PageMovies, movies);
    // The movie player is not created here and has to exist already, since a connection from a
    // null sender is refused. The movies page is held in a local only for this connection.
    connect(m_moviePlayer, &MoviePlayerPage::catalogueRequested, movies,
            &MoviesPage::addServerMovie);
    setPage(PageVideoPlayer, new VideoPlayerPage);
    setPage(PageImageViewer, new ImageViewerPage(*this));
    setPage(PageActorsInformation, new ActorsPage(m_data.artists));
    m_musicPage = new MusicPage(m_data.music, m_data.musicImages, *this);
    setPage(PageMusicCollection, m_musicPage);
    m_diaryPage = new DiaryPage(m_data.diary, m_data.diaryLock, *this);
    setPage(PageDiary, m_diaryPage);
    setPage(PageHolidays, new HolidaysPage(m_data.holidays));
    m_inventoryPage = new InventoryPage(m_data.inventory, m_data.treeLocations, *this);
    setPage(PageInventory, m_inventoryPage);
    m_carPage = new CarPage(m_data.cars, m_data.attach, m_data.attachMisc, m_data.carImages, *this);
    setPage(PageCar, m_carPage);
    // The page gets plain pointers, one per league in index order; m_data keeps ownership of the
    // tables.
    std::array<GridTable*, sports::kLeagueCount> leagues{};
    for (int i = 0; i < sports::kLeagueCount; ++i)
        leagues[i] = m_data.sports[i].get();
    setPage(PageSports, new SportsPage(leagues, *this));
    auto* family = new BirthdaysPage(m_data.birthdays, *this);
    setPage(PageFamily, family);
    // The day's birthdays are told once the window is up.
    connect(this, &TForm1::firstShown, family, &BirthdaysPage::notifyTodaysBirthdays);
    setPage(PageFood, new RecipePage(RecipeKind::food(), m_data.food, *this));
    setPage(PageDrinks, new RecipePage(RecipeKind::drinks(), m_data.drinks, *this));
    m_toDoList = new ToDoListPage(m_data.todo, *this);
    setPage(PageToDoList, m_toDoList);
    m_lyricsPage = new LyricsPage(m_data.lyrics, m_data.mp3Files, m_data.lyricsImages, *this);
    setPage(PageLyrics, m_lyricsPage);

    // Side panels: the notepad, the news and the password keeper (with its generator in
    // navigation panel 3) connect themselves to the panels' slide events.
    m_notePad = new NotePadPanel(m_data.notePad);
    m_notePad->attach(*this);
    // The action is looked up by object name, and without it this step is skipped. It is enabled
    // only here, once there is a notepad to receive the trigger.
    if (QAction* addNotes = findChild<QAction*>(QStringLiteral("AddNotes1"))) {
        addNotes->setEnabled(true);
        connect(addNotes, &QAction::triggered, m_notePad, &NotePadPanel::addNotes);
    }
    (new NewsPanel(this))->attach(AdvToolPanel_Notes);
    (new ScanPanel)->attach(*AdvToolPanel_Notes);
    (new SoftwarePanel)->attach(*AdvToolPanel_Notes);
    m_keeper = new PasswordKeeperPanel(m_data.passwords, m_data.passwordLock, *this);
    // After the password generator, whose memo the expenses calculator writes to.
    setPage(PageExpenses, new ExpensesPage(m_data.expenses, *this));

    auto* searchPage = new SearchFilesPage;
    auto* criteria = new SearchCriteriaPanel;
    // The search page and its criteria sit in different parts of the window, the page area and the
    // navigation panel, so they are linked explicitly.
    searchPage->attachCriteria(criteria);
    setPage(PageSearchFiles, searchPage);
    QWidget* searchPanel = navigationPanel(PageSearchFiles);
    // A widget holds one layout and Qt refuses a second, so an existing one is reused. Adding the
    // criteria to it also makes the navigation panel their parent.
    if (!searchPanel->layout())
        new QVBoxLayout(searchPanel);
    searchPanel->layout()->addWidget(criteria);

    setPage(PageSync, new SyncPage);

    m_ftpPage = new FtpPage;
    // The three fields are filled from m_data here and copied back by collectPageData(), so the
    // edits themselves hold the current values in between.
    m_ftpPage->hostEdit()->setText(m_data.ftpHost);
    m_ftpPage->userEdit()->setText(m_data.ftpUser);
    m_ftpPage->passEdit()->setText(m_data.ftpPass);
    setPage(PageFtpMagic, m_ftpPage);
    // The FTP page owns its settings file: it is written at every close from now on.
    markFilePresent(QStringLiteral("FTPSettings.ini"));
}

// Wires import, export and backup to the tables. The callbacks built here use m_keeper,
// m_diaryPage and m_reminderPanel at the time they are called, so buildPages() must have run
// before any of them fires.
void TForm1::connectServices(TForm2& selectList)
{
    SuiteData& d = m_data;
    // The pointers are matched to the members of CatalogueGrids by position alone. Two tables of
    // the same type swapped here would still compile and then be handled under each other's name.
    const CatalogueGrids grids{&d.artists,     &d.bills,    &d.birthdays, &d.books,   &d.cars,
                               &d.contactList, &d.contacts, &d.diary,     &d.drinks,  &d.expenses,
                               &d.food,        &d.games,    &d.inventory, &d.movies,  &d.music,
                               &d.passwords,   &d.lyrics,   &d.holidays,  &d.mp3Files};
    // The password list and the diary leave the program only through their locks.
    const auto releaseOf = [this, &d](const GridTable* grid) -> std::function<bool()> {
        // Tables are recognised by address, not by name. The returned functions capture only this,
        // because they outlive this call and its locals.
        if (grid == &d.passwords)
            return [this] { return m_keeper->confirmRelease(); };
        if (grid == &d.diary)
            return [this] { return m_diaryPage->confirmRelease(); };
        // An empty function marks a table that has no lock to ask.
        return {};
    };
    QList<CatalogueEntry> catalogues = StandardCatalogues(grids);
    for (CatalogueEntry& entry : catalogues) {
        // The password table gets its own writer here and its own loader among the held tables
        // below. The two work on the same table, so a change to what one writes has to be matched
        // in the other.
        if (entry.grid == &d.passwords)
            entry.save = WritePasswordTable;
        entry.release = releaseOf(entry.grid);
    }
    QList<ExportList> lists = StandardExportLists(grids);
    for (ExportList& list : lists)
        list.release = releaseOf(list.grid);
    // Comes after both loops, so that the entries already carry their release checks and the
    // password writer when they are handed over.
    m_importExport = std::make_unique<ImportExport>(*this, catalogues, lists, selectList);
    ConnectImportExportMenu(this, *m_importExport);
    QList<HeldTable> held = StandardHeldTables(grids);
    for (HeldTable& table : held)
        if (table.grid == &d.passwords)
            table.load = [](GridTable& t, const QString& path, QString* error) {
                return LoadPasswordTable(t, path, error);
            };
    // The car page's two attachment tables are not part of the grids above, so they are added by
    // hand.
    held << HeldTable{QStringLiteral("Attach.csv"), &d.attach, {}}
         << HeldTable{QStringLiteral("Attach_Misc.csv"), &d.attachMisc, {}};
    // The reminder lists live in their panel, not in a grid.
    QList<HeldFile> heldFiles;
    // List 0 belongs to AdvListView2.csv and list 1 to AdvListView3.csv. The number is captured by
    // value because the callback runs long after the loop has ended.
    for (int list = 0; list < 2; ++list)
        heldFiles << HeldFile{list == 0 ? QStringLiteral("AdvListView2.csv")
                                        : QStringLiteral("AdvListView3.csv"),
                              [this, list](const QString& path) {
                                  QString error;
                                  // If the file cannot be read, the error is shown and
                                  // reloadList() is not called, so the panel keeps the entries it
                                  // had.
                                  if (const auto entries = ReadReminderList(path, &error))
                                      m_reminderPanel->reloadList(list, *entries);
                                  else
                                      dialogs().showError(error);
                              }};
    m_backup = std::make_unique<Backup>(held, heldFiles);
    ConnectBackupMenu(this, *m_backup);
}

// Brings m_data up to date with what the pages hold, so it has to run before that data is written.
// Each page is tested first: where one was never built, the values already in m_data stay as they
// are.
void TForm1::collectPageData()
{
    // An edit still open in the to-do list is ended first, as its text is not copied here like
    // that of the other pages.
    if (m_toDoList)
        m_toDoList->finishEditing();
    if (m_notePad)
        m_data.notePad = m_notePad->fileText();
    if (m_keeper)
        m_data.passwordLock = m_keeper->lockText();
    if (m_moviePlayer) {
        const QString path = m_moviePlayer->MediaURL_Movies->text();
        // An empty box gives an empty list, not a list with one empty string: "/films" becomes one
        // entry, "" becomes none.
        m_data.movieServerBox = path.isEmpty() ? QStringList() : QStringList{path};
    }
    if (m_ftpPage) {
        m_data.ftpHost = m_ftpPage->hostEdit()->text();
        m_data.ftpUser = m_ftpPage->userEdit()->text();
        m_data.ftpPass = m_ftpPage->passEdit()->text();
    }
}

} // namespace duv
