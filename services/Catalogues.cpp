/*
 * Builds the lists through which import, export and restore find the program's grids. One constant
 * table, kEntries, holds the texts, files and page positions; gridOf joins its id strings at run
 * time to the grid pointers of CatalogueGrids. StandardCatalogues and StandardHeldTables both walk
 * that table, while StandardExportLists spells out its own rows, so a new catalogue needs a row in
 * kEntries, a pair in gridOf and, to appear among the export lists, a row there. Nothing is
 * cached: each call builds new lists from the pointers it is given.
 */
#include "services/Catalogues.h"

#include "platform/Paths.h"
#include "services/PageIndex.h"

#include <QDir>

namespace duv {

namespace {

// Plain pointers and integers let the whole table be constexpr; CatalogueEntry, with its QStrings
// and functions, is made from it on request. Rows are filled by position, so a new field belongs
// at the end, or the existing rows must be adapted.
struct EntryText
{
    // Must match a name in gridOf letter for letter; a mismatch compiles and leaves the entry
    // without a grid.
    const char* id;
    const char* caption;
    int page;
    int bar;
    int item;
    const char* file;
    const char* importMessage;
    const char* exportMessage;
    const char* htmlCaption;
};

// Menu order. Where an entry confirms no export its message is empty.
constexpr EntryText kEntries[] = {
    {"Actors", "Actors Information...", PageActorsInformation, 0, 0, "Artist_Main.csv",
     "Actors Information CSV Loaded Successfully!", "Actors Information CSV Exported Successfully!",
     "Export Actor Information to HTML & PDF"},
    {"Bills", "Bill Tracker...", PageBillTracker, 0, 0, "Invoice.csv",
     "Bill Tracker CSV Loaded Successfully!", "Bill Tracker CSV Exported Successfully!",
     "Export Bill Tracker to HTML & PDF"},
    {"Birthdays", "Birthdays...", PageFamily, 3, 5, "BirthDay.csv",
     "Birthday CSV Loaded Successfully!", "", "Export Birthdays to HTML & PDF"},
    {"Books", "Book Collection...", PageBookCollection, 0, 0, "Book.csv",
     "Book Collection CSV Loaded Successfully!", "Book Collection CSV Exported Successfully!",
     "Export Book Collection to HTML & PDF"},
    {"Cars", "Car Information...", PageCar, 3, 3, "Car1.csv",
     "Car Information CSV Loaded Successfully!", "Car Information CSV Exported Successfully!",
     "Export Car Information to HTML & PDF"},
    {"CompanyContacts", "Company Contact...", PageContactList, 1, 5, "Contacts_Main_2022.csv",
     "Company Contacts CSV Loaded Successfully!", "Company Contacts CSV Exported Successfully!",
     "Export Company Contacts to HTML & PDF"},
    {"Contacts", "Contacts Personal...", PageContacts, 1, 3, "Contacts_New.csv",
     "Personnel Contacts CSV Loaded Successfully!", "Personnel Contacts CSV Exported Successfully!",
     "Export Personal Contacts to HTML & PDF"},
    {"Diary", "Diary...", PageDiary, 3, 7, "Diary.csv", "Diary CSV Loaded Successfully!",
     "Diary CSV Exported Successfully!", "Export Diary to HTML & PDF"},
    {"Drinks", "Drink Recipes...", PageDrinks, 1, 10, "Drinks.csv",
     "Drinks CSV Loaded Successfully!", "Drinks CSV Exported Successfully!",
     "Export Drink Recipes to HTML & PDF"},
    {"Expenses", "Expenses...", PageExpenses, 1, 4, "Expences_Good.csv",
     "Expenses CSV Loaded Successfully!", "Expences CSV Exported Successfully!",
     "Export Expenses to HTML & PDF"},
    {"Food", "Food Recipes...", PageFood, 3, 0, "Food.csv", "Food CSV Loaded Successfully!", "",
     "Export Food Recipes to HTML & PDF"},
    {"Games", "Game Collection...", PageGameCollection, 0, 0, "Game.csv",
     "Game Collection CSV Loaded Successfully!", "Game Collection CSV Exported Successfully!",
     "Export Game Collection to HTML & PDF"},
    {"Inventory", "Home Inventory...", PageInventory, 3, 1, "Home_Inventory.csv",
     "Home Inventory CSV Loaded Successfully!", "Home Inventory CSV Exported Successfully!",
     "Export Home Inventory to HTML & PDF"},
    {"Movies", "Movie Organizer...", PageMovies, 1, 11, "Movie.csv",
     "Movies CSV Loaded Successfully!", "Movies CSV Exported Successfully!",
     "Export Movie Organizer to HTML & PDF"},
    {"Music", "Music Collection...", PageMusicCollection, 0, 0, "Music_Collection.csv",
     "Music Collection CSV Loaded Successfully!", "Music Collection CSV Exported Successfully!",
     "Export Music Collection to HTML & PDF"},
    {"Passwords", "Password Keeper...", -1, 0, 0, "PasswordKeeper.csv",
     "Password Keeper CSV Loaded Successfully!", "", "Export Password Keeper to HTML & PDF"},
    {"Lyrics", "Song Lyrics...", PageLyrics, 0, 0, "Lyrics.csv", "Lyrics CSV Loaded Successfully!",
     "Song Lyrics CSV Exported Successfully!", "Export Song Lyrics to HTML & PDF"},
};

// Looks the id up in a list built from g at each call. Null means an unknown id or a grid the
// caller left unset, and the result does not tell which.
GridTable* gridOf(const CatalogueGrids& g, const QString& id)
{
    const std::pair<const char*, GridTable*> grids[] = {
        {"Actors", g.artists},      {"Bills", g.bills},   {"Birthdays", g.birthdays},
        {"Books", g.books},         {"Cars", g.cars},     {"CompanyContacts", g.contactList},
        {"Contacts", g.contacts},   {"Diary", g.diary},   {"Drinks", g.drinks},
        {"Expenses", g.expenses},   {"Food", g.food},     {"Games", g.games},
        {"Inventory", g.inventory}, {"Movies", g.movies}, {"Music", g.music},
        {"Passwords", g.passwords}, {"Lyrics", g.lyrics},
    };
    for (const auto& [name, grid] : grids)
        if (id == QLatin1String(name))
            return grid;
    return nullptr;
}

// The personal contacts file has its own column order, so its reminder spells it out.
QString contactsReminder()
{
    // Fourteen names, the same number as the columns exported for "Contacts Personnel" below; a
    // change to the file's columns touches both.
    return QStringLiteral("Make sure your CSV Header Order:\n"
                          "Full Name\nCompany\nAddress\nCity/State\nZip\nCountry\nEmail\nWork\n"
                          "Work Fax\nWeb\nMobile\nHome\nNotes\nPicture");
}

} // namespace

QList<CatalogueEntry> StandardCatalogues(const CatalogueGrids& grids)
{
    QList<CatalogueEntry> entries;
    // An entry keeps its place even when its grid is null, so the order stays that of kEntries.
    // save and release are left empty, which means the usual writer and no lock; a caller that
    // wants others sets them on the returned entries.
    for (const EntryText& t : kEntries) {
        CatalogueEntry e;
        e.id = QLatin1String(t.id);
        e.caption = QLatin1String(t.caption);
        e.page = t.page;
        e.bar = t.bar;
        e.item = t.item;
        e.grid = gridOf(grids, e.id);
        e.file = QLatin1String(t.file);
        e.importMessage = QLatin1String(t.importMessage);
        e.exportMessage = QLatin1String(t.exportMessage);
        e.htmlCaption = QLatin1String(t.htmlCaption);
        if (e.id == QLatin1String("Contacts"))
            e.importReminder = contactsReminder();
        if (e.id == QLatin1String("Lyrics"))
            e.exportShowsPage = false;
        // Columns count from 0, so this is the fifth and last of the five columns the Birthdays
        // export list takes.
        if (e.id == QLatin1String("Birthdays"))
            e.htmlPictureColumn = 4; // the photo path
        entries << e;
    }
    return entries;
}

QList<ExportList> StandardExportLists(const CatalogueGrids& g)
{
    // Each row gives the name, grid, column count, lazy file and release, by position. The count
    // cuts off trailing columns: Bill Tracker with 5 exports columns 0 to 4. Its lazy file must
    // stay the name that kEntries has for Bills, as both lead to the same grid.
    return {
        {QStringLiteral("Actors Information"), nullptr, -1, {}, {}},
        {QStringLiteral("Bill Tracker"), g.bills, 5, QStringLiteral("Invoice.csv"), {}},
        {QStringLiteral("Birthdays"), g.birthdays, 5, {}, {}},
        {QStringLiteral("Car Information"), g.cars, 53, {}, {}},
        {QStringLiteral("Company Contacts"), g.contactList, 16, {}, {}},
        {QStringLiteral("Contacts Personnel"), g.contacts, 14, {}, {}},
        {QStringLiteral("Diary"), g.diary, 4, {}, {}},
        {QStringLiteral("Drink Recipes"), g.drinks, 4, {}, {}},
        {QStringLiteral("Expenses"), g.expenses, 8, {}, {}},
        {QStringLiteral("Food Recipes"), g.food, 4, {}, {}},
        {QStringLiteral("Holidays"), g.holidays, 5, {}, {}},
        {QStringLiteral("Home Inventory"), g.inventory, 19, {}, {}},
        {QStringLiteral("Movie Organizer"), g.movies, 18, {}, {}},
        {QStringLiteral("Password Keeper"), g.passwords, 6, {}, {}},
        {QStringLiteral("MP3 Files"), g.mp3Files, -1, QStringLiteral("Lyrics.csv"), {}},
        {QStringLiteral("Song Lyrics"), g.lyrics, 6, {}, {}},
    };
}

QList<HeldTable> StandardHeldTables(const CatalogueGrids& grids)
{
    QList<HeldTable> held;
    // A null grid is left out, since there would be nothing to reload; load stays empty, so the
    // usual reader applies. File names stay relative until CatalogueFilePath resolves them during
    // a restore.
    for (const EntryText& t : kEntries)
        if (GridTable* grid = gridOf(grids, QLatin1String(t.id)))
            held << HeldTable{QLatin1String(t.file), grid, {}};
    return held;
}

QString CatalogueFilePath(const QString& file)
{
    // "Book.csv" becomes a path in the data root, while "/tmp/Book.csv" comes back unchanged.
    return QDir::isAbsolutePath(file) ? file : DataPath(file);
}

} // namespace duv
