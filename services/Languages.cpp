/*
 * Holds the fixed tables of languages and translatable captions, and puts the captions of one
 * language file onto the actions of a window. The tables are built on first use and shared
 * afterwards. Applying a language first resolves every caption, from the file or from its English
 * default, into two lookups, then walks the window's actions once. File menu entries are matched
 * by object name, import and export entries by a dynamic property.
 */
#include "services/Languages.h"

#include "platform/IniFile.h"

#include <QAction>
#include <QHash>

namespace duv {

const QList<Language>& Languages()
{
    // Built once by the lambda on the first call; later calls return the same list, so references
    // to it stay valid.
    static const QList<Language> languages = [] {
        // Each row is a menu name and a code, and the file name is derived from the code: German
        // with DE gives Lang_DE.ini. A new language therefore needs one row here and a file named
        // to match.
        static const char* const kRows[][2] = {
            {"Bulgarian", "BG"}, {"Chinese", "ZH"},  {"Czech", "CS"},    {"Dutch", "NL"},
            {"English", "EN"},   {"Filipino", "PH"}, {"French", "FR"},   {"German", "DE"},
            {"Greek", "EL"},     {"Italian", "IT"},  {"Japanese", "JA"}, {"Serbian", "SR"},
            {"Spanish", "ES"},   {"Turkish", "TR"},  {"Ukrainian", "UA"}};
        QList<Language> list;
        for (const auto& row : kRows) {
            const QString code = QLatin1String(row[1]);
            list.append({QLatin1String(row[0]), code,
                         QStringLiteral("Lang_") + code + QStringLiteral(".ini")});
        }
        return list;
    }();
    return languages;
}

const QList<LanguageKey>& MenuFileKeys()
{
    // The third text must equal the action's objectName letter for letter, including spellings
    // such as "VussinessContacts1" and "oDoList1". Tidying one here alone would make the lookup
    // miss, and that entry would keep its old caption in every language. The first text is the key
    // in the language file and is just as fixed.
    static const QList<LanguageKey> keys = {
        {QStringLiteral("ActorInformation"), QStringLiteral("Actor Information"),
         QStringLiteral("ActorInformation1")},
        {QStringLiteral("BillTracker"), QStringLiteral("Bill Tracker"),
         QStringLiteral("BillTracker1")},
        {QStringLiteral("BookCollection"), QStringLiteral("Book Collection"),
         QStringLiteral("BookCollection1")},
        {QStringLiteral("BusinessContacts"), QStringLiteral("Business Contacts"),
         QStringLiteral("VussinessContacts1")},
        {QStringLiteral("Calendar"), QStringLiteral("Calendar"), QStringLiteral("Calendar1")},
        {QStringLiteral("CarInformation"), QStringLiteral("Car Information"),
         QStringLiteral("CarInformation2")},
        {QStringLiteral("Diary"), QStringLiteral("Diary"), QStringLiteral("Diary2")},
        {QStringLiteral("DrinkRecipes"), QStringLiteral("Drink Recipes"),
         QStringLiteral("DrinksRecipes1")},
        {QStringLiteral("Expenses"), QStringLiteral("Expenses"), QStringLiteral("Expences1")},
        {QStringLiteral("FamilyBirthdays"), QStringLiteral("Family Birthdays"),
         QStringLiteral("FamilyBirthdays1")},
        {QStringLiteral("FamilyContacts"), QStringLiteral("Family Contacts"),
         QStringLiteral("FamilyContacts1")},
        {QStringLiteral("FoodRecipes"), QStringLiteral("Food Recipes"),
         QStringLiteral("FoodRecipes1")},
        {QStringLiteral("FTPMagic"), QStringLiteral("FTP Magic"), QStringLiteral("FTPMagic2")},
        {QStringLiteral("HomeInventory"), QStringLiteral("Home Inventory"),
         QStringLiteral("HomeInventory1")},
        {QStringLiteral("MonthView"), QStringLiteral("Month View"), QStringLiteral("MonthView1")},
        {QStringLiteral("MovieOrganizer"), QStringLiteral("Movie Organizer"),
         QStringLiteral("MovieOrganizer1")},
        {QStringLiteral("MusicCollection"), QStringLiteral("Music Collection"),
         QStringLiteral("MusicCollection1")},
        {QStringLiteral("PictureViewer"), QStringLiteral("Picture Viewer"),
         QStringLiteral("PicrureViewer1")},
        {QStringLiteral("PlayHomeServerMovies"), QStringLiteral("Play Home Server Movies"),
         QStringLiteral("PlayHomeServerMovies1")},
        {QStringLiteral("SearchFiles"), QStringLiteral("Search Files"),
         QStringLiteral("SearchFiles1")},
        {QStringLiteral("SongLyrics"), QStringLiteral("Song Lyrics"),
         QStringLiteral("SongLyrics1")},
        {QStringLiteral("SyncFiles"), QStringLiteral("Sync Files"), QStringLiteral("SyncFiles1")},
        {QStringLiteral("ToDoList"), QStringLiteral("To Do List"), QStringLiteral("oDoList1")},
        {QStringLiteral("VideoPlayer"), QStringLiteral("Video Player"),
         QStringLiteral("VideoPlayer1")},
        {QStringLiteral("CloseDUV"), QStringLiteral("Close DUV Belvix"),
         QStringLiteral("CloseDUVBelvix1")},
    };
    return keys;
}

const QList<LanguageKey>& MenuIEKeys()
{
    // The entry names are empty because several actions can share one of these captions; they are
    // found by the key stored in their property instead.
    static const QList<LanguageKey> keys = {
        {QStringLiteral("ImportTo"), QStringLiteral("Import To..."), {}},
        {QStringLiteral("ExportTo"), QStringLiteral("Export To..."), {}},
        {QStringLiteral("ImportFromCSV"), QStringLiteral("Import From Text (CSV)..."), {}},
        {QStringLiteral("ExportCSV"), QStringLiteral("Export to Text (CSV)..."), {}},
        {QStringLiteral("ExportHTML"), QStringLiteral("Export to HTML-PDF..."), {}},
    };
    return keys;
}

void ApplyLanguage(const QString& languageFilePath, QObject* window)
{
    if (!window)
        return;
    // Read once; IniFile leaves a missing or unreadable file empty, so every key falls back.
    const IniFile file(languageFilePath);
    const QString fileSection = QLatin1String(kMenuFileSection);
    const QString ieSection = QLatin1String(kMenuIESection);

    // Every key gets a value, the default where the file has none. Switching from a full language
    // file to one lacking "Diary" thus sets "Diary" again instead of leaving the previous
    // language's word.
    QHash<QString, QString> byEntry;
    for (const LanguageKey& k : MenuFileKeys())
        byEntry.insert(k.entryName, file.value(fileSection, k.key, k.defaultText));
    QHash<QString, QString> byIEKey;
    for (const LanguageKey& k : MenuIEKeys())
        byIEKey.insert(k.key, file.value(ieSection, k.key, k.defaultText));

    // setText leaves shortcuts, icons and check state alone.
    const auto actions = window->findChildren<QAction*>();
    // findChildren searches all levels below the window, so actions owned by nested menus or pages
    // are reached too.
    for (QAction* action : actions) {
        // The object name is tried first, and a match ends the work on this action, so its
        // property is then not looked at.
        const auto entry = byEntry.constFind(action->objectName());
        if (entry != byEntry.constEnd()) {
            action->setText(*entry);
            continue;
        }
        // An action without the property returns an invalid QVariant and keeps its caption, as
        // does one whose key is not in the table.
        const QVariant ieKey = action->property(kMenuIEKeyProperty);
        if (!ieKey.isValid())
            continue;
        const auto caption = byIEKey.constFind(ieKey.toString());
        if (caption != byIEKey.constEnd())
            action->setText(*caption);
    }
}

} // namespace duv
