// The main window's menu bar: "File", "Import/Export", "Backup/Restore Data Files",
// "Language", "Tools" and "Help".
#include "app/Navigation.h"
#include "app/TForm1.h"
#include "app/WindowPlacement.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "services/Languages.h"
#include "services/ThemeChooser.h"
#include "services/ToolPanelTab.h"
#include "services/WebBrowserPage.h"

#include <QDialog>
#include <QMenu>
#include <QMenuBar>

namespace duv {

namespace {

// One line of the import and export menu, from which a whole submenu is built.
struct Catalogue {
    // Ends the object names of the entries: "Cars" gives "ImportCSV_Cars" and "ExportCSV_Cars". It
    // has to be unique in the table for those names to stay distinct.
    const char* id;
    const char* caption;
    bool translated; // the import and export entries take the language file's captions
};

// The order here is the order in the menu.
constexpr Catalogue kCatalogues[] = {
    {"Actors", "Actors Information...", false}, {"Bills", "Bill Tracker...", true},
    {"Birthdays", "Birthdays...", true},         {"Books", "Book Collection...", false},
    {"Cars", "Car Information...", true},        {"CompanyContacts", "Company Contact...", true},
    {"Contacts", "Contacts Personal...", true},  {"Diary", "Diary...", true},
    {"Drinks", "Drink Recipes...", true},        {"Expenses", "Expenses...", true},
    {"Food", "Food Recipes...", true},           {"Games", "Game Collection...", false},
    {"Inventory", "Home Inventory...", true},    {"Movies", "Movie Organizer...", true},
    {"Music", "Music Collection...", false},     {"Passwords", "Password Keeper...", true},
    {"Lyrics", "Song Lyrics...", true},
};

// One web entry of a menu. The handlers keep a reference to it, so the tables of this type must
// outlive the function that builds the menu; that is why they are static.
struct WebLink {
    const char* name;
    const char* caption;
    // Names the page to MakerPage() and, for help pages, also the user setting "MakerPages/" plus
    // this text that replaces the address.
    const char* role;
    const char* path;
    const char* helpFile = nullptr; // the page installed with the program
};

// A help page: the maker's page when its setting names one, else the page installed with the
// program, which answers without a network; the maker's site only when neither is there.
QUrl helpPage(const QString& role, const QString& file, const QString& makerPath)
{
    const QString chosen = UserSetting(QStringLiteral("MakerPages/") + role, QString());
    // An empty setting counts as not set and falls through to the installed page.
    if (!chosen.isEmpty())
        return QUrl(chosen);
    const QString local = InstalledDataPath(QStringLiteral("help/") + file);
    if (!local.isEmpty())
        return QUrl::fromLocalFile(local);
    return QUrl(MakerPage(role, makerPath));
}

// The object name is how an entry is found again later, as connectHelpWindows() does, so a changed
// name has to be changed there too.
QAction* addEntry(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

// Adds the menu under parentMenu when there is one and otherwise to the bar. The bar may be null
// just when a parent is given.
QMenu* addSubMenu(QMenu* parentMenu, QMenuBar* bar, const QString& name,
               const QString& caption)
{
    QMenu* menu = parentMenu ? parentMenu->addMenu(caption) : bar->addMenu(caption);
    menu->setObjectName(name);
    // The menu and the action that opens it are separate objects, so both get the name and a
    // search for either type finds it.
    menu->menuAction()->setObjectName(name);
    // The ampersand marks the shortcut letter and is no part of the name: "&Tools" becomes
    // "Tools".
    menu->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    return menu;
}

} // namespace

// Builds the menus in the order they stand on the bar, so moving a call moves its menu.
void TForm1::buildMenus()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    buildFileMenu();
    buildImportExportMenu();

    QMenu* backup = addSubMenu(nullptr, menuBar(), QStringLiteral("BackupRestoreDataFiles1"),
                            QStringLiteral("&Backup/Restore Data Files"));
    for (const auto& [name, caption] : {std::pair{"BackupFile1", "Backup File"},
                                        std::pair{"RestoreFile1", "Restore File"}})
        addEntry(backup, QLatin1String(name), QLatin1String(caption))->setEnabled(false);

    QMenu* language =
        addSubMenu(nullptr, menuBar(), QStringLiteral("Language1"), QStringLiteral("&Language"));
    for (const Language& entry : Languages()) {
        QAction* action =
            addEntry(language, QStringLiteral("Language_") + entry.code, entry.menuEntry);
        // Copied because the handler runs long after the loop and its entry are gone.
        const QString file = entry.fileName;
        connect(action, &QAction::triggered, this, [this, file] {
            ApplyLanguage(DataPath(QStringLiteral("Languages/") + file), this);
        });
    }
    buildToolsAndHelpMenus();
}

void TForm1::buildFileMenu()
{
    QMenu* file = addSubMenu(nullptr, menuBar(), QStringLiteral("File1"), QStringLiteral("&File"));
    // The handlers hold references into kFileEntries, so the loop must go over the table itself
    // and not over copies.
    for (const FileEntry& entry : kFileEntries) {
        QAction* action = addEntry(file, QLatin1String(entry.name), QLatin1String(entry.caption));
        connect(action, &QAction::triggered, this, [this, &entry] {
            // A negative page number marks the entry that has no page. It has to be caught here,
            // before the number reaches ShowPage().
            if (entry.page < 0) {
                // "Password Keeper" lives in its side panel, not on a page.
                AdvToolPanel_Notes->slideOut(QStringLiteral("Password Keeper:"));
                return;
            }
            ShowPage(entry.page);
            // Entries without a bar have no item to mark and end with the page change.
            if (entry.bar)
                markMegaItem(entry.bar, entry.item);
        });
    }
    file->addSeparator();
    QAction* closeAction =
        addEntry(file, QStringLiteral("CloseDUVBelvix1"), QStringLiteral("Close DUV Belvix"));
    closeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // With the application-wide context Ctrl+Q also works while a secondary window has the focus.
    closeAction->setShortcutContext(Qt::ApplicationShortcut);
    connect(closeAction, &QAction::triggered, this, &TForm1::closeDUV);
}

void TForm1::buildImportExportMenu()
{
    QMenu* io = addSubMenu(nullptr, menuBar(), QStringLiteral("ImportExport1"),
                        QStringLiteral("&Import/Export"));
    // The entries are in place; the import and export themselves come with their service.
    const auto languageKey = [](QAction* action, bool translated, const char* key) {
        // The key is stored on the action as a property. Entries that are not translated get no
        // property and keep the caption given here.
        if (translated)
            action->setProperty("menuIEKey", QLatin1String(key));
    };
    // For "Cars" this makes the submenu "Catalogue_Cars" holding "ImportTo_Cars" with one entry
    // and "ExportTo_Cars" with two. The three entries stay disabled and have no handler.
    for (const Catalogue& c : kCatalogues) {
        const QString id = QLatin1String(c.id);
        QMenu* entry = addSubMenu(io, nullptr, QStringLiteral("Catalogue_") + id,
                               QLatin1String(c.caption));
        QMenu* importTo = addSubMenu(entry, nullptr, QStringLiteral("ImportTo_") + id,
                                  QStringLiteral("Import To..."));
        // A submenu's caption belongs to its menu action, so the key goes there and not on the
        // menu.
        languageKey(importTo->menuAction(), c.translated, "ImportTo");
        QAction* importCsv = addEntry(importTo, QStringLiteral("ImportCSV_") + id,
                                       QStringLiteral("Import From Text (CSV)..."));
        languageKey(importCsv, c.translated, "ImportFromCSV");
        importCsv->setEnabled(false);
        QMenu* exportTo = addSubMenu(entry, nullptr, QStringLiteral("ExportTo_") + id,
                                  QStringLiteral("Export To..."));
        languageKey(exportTo->menuAction(), c.translated, "ExportTo");
        QAction* exportCsv = addEntry(exportTo, QStringLiteral("ExportCSV_") + id,
                                       QStringLiteral("Export to Text (CSV)..."));
        languageKey(exportCsv, c.translated, "ExportCSV");
        exportCsv->setEnabled(false);
        QAction* exportHtml = addEntry(exportTo, QStringLiteral("ExportHTML_") + id,
                                        QStringLiteral("Export to HTML-PDF..."));
        languageKey(exportHtml, c.translated, "ExportHTML");
        exportHtml->setEnabled(false);
    }
    io->addSeparator();
    QAction* instructions = addEntry(io, QStringLiteral("ImportInstructions1"),
                                      QStringLiteral("Import Instructions..."));
    // The page is chosen at each click, so a changed setting or a newly installed page counts
    // without building the menu again.
    connect(instructions, &QAction::triggered, this, [this] {
        showHelpPage(helpPage(QStringLiteral("ImportInstructions"),
                              QStringLiteral("import-instructions.html"),
                              QStringLiteral("/Header_order.htm")));
    });
}

void TForm1::buildToolsAndHelpMenus()
{
    QMenu* tools =
        addSubMenu(nullptr, menuBar(), QStringLiteral("Tools1"), QStringLiteral("&Tools"));
    addEntry(tools, QStringLiteral("AddNotes1"), QStringLiteral("Add Notes"))->setEnabled(false);
    QAction* theme = addEntry(tools, QStringLiteral("ChangeTheme1"), QStringLiteral("Change Theme"));
    connect(theme, &QAction::triggered, this,
            [this] { AdvSmoothPanel_Theme->showAt(QPoint(400, 232)); });
    tools->addSeparator();
    static constexpr WebLink kToolLinks[] = {
        {"YouTubeLink1", "YouTube Link", "YouTube", "/videos"},
        {"FacebookLink1", "Facebook Link", "Facebook", "/social"},
        {"HowToTutorials1", "How To Tutorials", "Tutorials", "/tutorials"},
        {"DUVBelvixMobileApp1", "DUV Belvix Mobile App", "MobileApp", "/mobile-app"},
    };
    for (const WebLink& link : kToolLinks) {
        QAction* action = addEntry(tools, QLatin1String(link.name), QLatin1String(link.caption));
        // A failure to open the YouTube link passes silently; the other three links show a
        // message.
        const bool report = QLatin1String(link.role) != QLatin1String("YouTube");
        connect(action, &QAction::triggered, this, [this, &link, report] {
            openWebLink(MakerPage(QLatin1String(link.role), QLatin1String(link.path)), report);
        });
    }

    QMenu* help = addSubMenu(nullptr, menuBar(), QStringLiteral("Help1"), QStringLiteral("&Help"));
    // Disabled until connectHelpWindows() gets the window it opens, which is built after the main
    // window. "Check for Updates" below waits in the same way.
    addEntry(help, QStringLiteral("About1"), QStringLiteral("About"))->setEnabled(false);
    QAction* bugs = addEntry(help, QStringLiteral("ReportBugs1"), QStringLiteral("Report Bugs"));
    connect(bugs, &QAction::triggered, this, [this] {
        openWebLink(MakerPage(QStringLiteral("ReportBugs"), QStringLiteral("/report-bugs")), true);
    });
    static constexpr WebLink kHelpPages[] = {
        {"PrivacyPolicy1", "Privacy Policy", "PrivacyPolicy", "/privacy-policy.htm",
         "privacy-policy.html"},
        {"SoftwareLicense1", "Software License", "SoftwareLicense", "/software-license.htm",
         "software-license.html"},
        {"LicenseAgreement1", "License Agreement", "LicenseAgreement", "/license-agreement.htm",
         "license-agreement.html"},
        {"TermsandConditions1", "Terms and Conditions", "TermsAndConditions",
         "/terms-and-conditions.htm", "terms-and-conditions.html"},
    };
    // These entries open in the program's own browser page through showHelpPage(), unlike the tool
    // links above, which go to the system's browser.
    for (const WebLink& page : kHelpPages) {
        QAction* action = addEntry(help, QLatin1String(page.name), QLatin1String(page.caption));
        connect(action, &QAction::triggered, this, [this, &page] {
            showHelpPage(helpPage(QLatin1String(page.role), QLatin1String(page.helpFile),
                                  QLatin1String(page.path)));
        });
    }
    help->addSeparator();
    addEntry(help, QStringLiteral("CheckforUpdates1"), QStringLiteral("Check for Updates"))
        ->setEnabled(false);
}

// Enables the two help entries and ties them to their windows. Call it after buildMenus(), since
// the actions are looked up by name and used without a check, and call it once, since a second
// call would connect the handlers again.
void TForm1::connectHelpWindows(QDialog& about, QDialog& updater)
{
    for (const auto& [name, window] :
         {std::pair{"About1", &about}, std::pair{"CheckforUpdates1", &updater}}) {
        QAction* action = findChild<QAction*>(QLatin1String(name));
        action->setEnabled(true);
        // The window is the context of the connection, so the handler is dropped when the window
        // is destroyed and cannot reach a dead one.
        connect(action, &QAction::triggered, window, [window] { BringToFront(*window); });
    }
}

void TForm1::openWebLink(const QString& address, bool reportFailure)
{
    // The address is opened in either case; the flag just decides whether a failure is shown.
    if (!shell().openUrl(QUrl(address)) && reportFailure)
        dialogs().showMessage(
            QStringLiteral("Unable to open browser. Please check your internet connection."));
}

void TForm1::showHelpPage(const QUrl& address)
{
    ShowPage(PageMoviePlayer);
    // The browser is one tab of this page, so the page and then the tab are switched. If the page
    // is no tab widget the switch is left out and the address is loaded all the same.
    if (auto* pager = qobject_cast<QTabWidget*>(page(PageMoviePlayer)))
        pager->setCurrentWidget(m_webBrowser);
    m_webBrowser->load(address);
}

} // namespace duv
