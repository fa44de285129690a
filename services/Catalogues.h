#pragma once
// The catalogues the import and export menus and the backup reach: which grid each menu entry
// works on, where its table file lives and what it tells the user. The main window owns every
// grid; it hands them over here once, and these services touch a grid only through this list.
#include "store/TableFile.h"

#include <QList>
#include <QString>
#include <functional>

namespace duv {

class GridTable;

struct CatalogueEntry
{
    QString id;      // the menu actions are "ImportCSV_<id>", "ExportCSV_<id>", "ExportHTML_<id>"
    QString caption; // the menu entry, e.g. "Book Collection..."
    int page = -1;   // the page shown first; -1 shows none
    int bar = 0;     // the mega-menu bar whose item is marked (1 or 3); 0 marks none
    int item = 0;
    GridTable* grid = nullptr;
    QString file; // the table file an import is saved to; relative names are in the data root
    QString importMessage;
    QString exportMessage; // empty: the export confirms nothing
    // Writes the table file after an import; empty writes it as every table file is written.
    std::function<bool(const GridTable&, const QString& path, QString* error)> save;

    // The reminder shown before the import's file dialog; empty shows the usual one.
    QString importReminder;
    // The CSV export shows the page too (the lyrics' does not, though its import does).
    bool exportShowsPage = true;
    // Title of the HTML/PDF save dialog.
    QString htmlCaption;
    // >= 0: the grid writes its own HTML table, the pictures named in this column copied into
    // the page's "images" folder; -1 writes the shared export page.
    int htmlPictureColumn = -1;
    // Records behind a lock: true when they may leave the program now (asks the password when
    // locked). Empty: always.
    std::function<bool()> release;
};

// A name of the "Select List" window with the grid it exports and how many leading columns.
struct ExportList
{
    QString name;
    GridTable* grid = nullptr; // none: the list cannot be exported
    int columns = -1;          // -1 = all its columns
    // A table its page reads only when first shown: read from this file (relative names in
    // the data root) before an export while the grid holds no record. Empty: always loaded.
    QString lazyFile;
    std::function<bool()> release; // as CatalogueEntry::release
};

// A table held in a grid while the program runs, so a restore of its file reloads it.
struct HeldTable
{
    QString file; // relative names are in the data root
    GridTable* grid = nullptr;
    // Reads the file into the grid; empty reads it as every table file is read.
    TableLoader load;
};

// A file held in memory other than in a grid (a list shown in a panel): a restore of the file
// hands its path to reload.
struct HeldFile
{
    QString file; // relative names are in the data root
    std::function<void(const QString& path)> reload;
};

// The grids of the standard catalogues, as the main window holds them.
struct CatalogueGrids
{
    GridTable* artists = nullptr;     // AdvStringGrid1_Artists1
    GridTable* bills = nullptr;       // String1
    GridTable* birthdays = nullptr;   // AdvStringGrid1_Birth1
    GridTable* books = nullptr;       // StringGrid_Book
    GridTable* cars = nullptr;        // Car_Add1
    GridTable* contactList = nullptr; // Stringgrid1
    GridTable* contacts = nullptr;    // StringGrid2
    GridTable* diary = nullptr;       // AdvStringGrid1_notes1
    GridTable* drinks = nullptr;      // AdvStringGrid1_Drinks
    GridTable* expenses = nullptr;    // Budget_Stringgrid
    GridTable* food = nullptr;        // AdvStringGrid_Food
    GridTable* games = nullptr;       // AdvStringGrid1_Game
    GridTable* inventory = nullptr;   // Home_Stringgrid
    GridTable* movies = nullptr;      // StringGrid122
    GridTable* music = nullptr;       // StringGrid_Music2
    GridTable* passwords = nullptr;   // Stringgrid_Pass
    GridTable* lyrics = nullptr;      // StringGrid12_AddLyrics
    GridTable* holidays = nullptr;    // StringGrid1_holidays
    GridTable* mp3Files = nullptr;    // StringGrid_MP3_Files
};

// The 17 entries of the "Import/Export" menu, in menu order.
QList<CatalogueEntry> StandardCatalogues(const CatalogueGrids& grids);
// The 16 lists of "Select List", in their order.
QList<ExportList> StandardExportLists(const CatalogueGrids& grids);
// The tables of the standard catalogues (plus the holidays), for the restore's reload.
QList<HeldTable> StandardHeldTables(const CatalogueGrids& grids);

// A table file name resolved in the data root; absolute paths are kept.
QString CatalogueFilePath(const QString& file);

} // namespace duv
