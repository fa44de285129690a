/*
 * Moves catalogue tables between the live grids, comma-separated files and HTML or PDF pages,
 * started by menu actions whose names end in a catalogue id. Import and HTML export look up that
 * id, show the catalogue's page and ask its release callback, if it has one, before touching the
 * table; CSV export instead takes its table from the list picked in a dialog. An import loads the
 * chosen file into the live grid first and then swaps the stored file, putting the old rows back
 * if the swap fails.
 */
#include "services/ImportExport.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/TextFile.h"
#include "services/PageHost.h"
#include "services/TForm2.h"
#include "store/GridTable.h"
#include "store/TableFile.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileInfo>

namespace duv {

namespace {

const QString kHeaderReminder =
    QStringLiteral("Make sure your Header Titles are in this order as Export!");
// Household tables stay far below this; a larger file is not a table someone typed.
constexpr qint64 kImportLimit = 256LL * 1024 * 1024;

// Why a chosen file cannot be a table, or empty when it may be imported.
QString importRefusal(const QString& path)
{
    const QString refused = QStringLiteral("This file cannot be imported: ");
    // The size is tested before the read, so an oversized file is never loaded into memory.
    // Exactly 268435456 bytes still passes.
    if (QFileInfo(path).size() > kImportLimit)
        return refused + QStringLiteral("it is larger than 256 MB.\n") + path;
    QString error;
    const std::optional<QByteArray> bytes = ReadFileBytes(path, &error);
    if (!bytes)
        return refused + error;
    // Plain UTF-8 or 8-bit text holds no zero byte. UTF-16 text does, one for each ASCII
    // character, so it is refused here as well.
    if (bytes->contains('\0'))
        return refused + QStringLiteral("it is not a text file.\n") + path;
    return {};
}

// Puts a new table file in place of the old one, which goes to the desktop trash first so an
// import of the wrong file can be undone there. On failure the old file is back in place.
bool replaceTableFile(const CatalogueEntry& e, const GridTable& table, QString* error)
{
    const QString target = CatalogueFilePath(e.file);
    QString trashed;
    // With no old file the trash step is skipped and trashed stays empty, which also turns off the
    // restore below.
    if (QFileInfo::exists(target) && !QFile::moveToTrash(target, &trashed)) {
        *error = QStringLiteral("The current table could not be moved to the trash, so it was "
                                "kept and nothing was imported:\n") +
                 target;
        return false;
    }
    // A catalogue with its own save callback writes its own form of the file; the others use the
    // common table writer.
    const bool saved = e.save ? e.save(table, target, error) : WriteTableFile(table, target, error);
    // The rename takes the old file back out of the trash. If that fails, a copy is tried, which
    // leaves the trashed file where it is.
    if (!saved && !trashed.isEmpty() && !QFile::rename(trashed, target))
        QFile::copy(trashed, target);
    return saved;
}

// Reads a list its page loads only when first shown, so its export is never empty by mistake.
bool loadLazyList(const ExportList& list)
{
    // Row 0 is the header, so row 1 is the first record. hasDataRow() is asked first so that row 1
    // is read only when it exists; a single row of empty cells counts as not loaded yet.
    const bool holdsRecords =
        list.grid->hasDataRow() && !list.grid->row(1).join(QString()).isEmpty();
    if (list.lazyFile.isEmpty() || holdsRecords)
        return true;
    QString error;
    // Only Unreadable stops the export; with any other result it goes on with what the grid then
    // holds.
    if (ReloadTable(*list.grid, CatalogueFilePath(list.lazyFile), &error) ==
        LoadResult::Unreadable) {
        dialogs().showError(error);
        return false;
    }
    return true;
}

// For example, the cell 5" disc, blue becomes "5"" disc, blue", while a cell without comma or
// quote is returned unchanged.
QString exportCell(const QString& text)
{
    QString cell = text;
    // Inner quotes are doubled before the enclosing ones are added; the other way round, the
    // enclosing quotes would be doubled too.
    cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    if (cell.contains(QLatin1Char(',')) || cell.contains(QLatin1Char('"')))
        cell = QLatin1Char('"') + cell + QLatin1Char('"');
    return cell;
}

} // namespace

QByteArray EncodeExportFile(const GridTable& table, int columns)
{
    const int n = columns < 0 ? table.columnCount() : columns;
    int last = 0;
    // Searches upwards from the bottom and stops at the first row with a non-blank cell. With
    // records in rows 1 and 3 of a six-row table, last becomes 3: blank row 2 is kept and rows 4
    // and 5 are dropped. If every record is blank, last stays 0 and only the header is written.
    for (int r = table.rowCount() - 1; r >= 1 && last == 0; --r)
        for (int c = 0; c < n; ++c)
            if (!table.cell(r, c).trimmed().isEmpty()) {
                last = r;
                break;
            }
    QString text;
    // The second condition matters for a table with no rows at all, where last is 0 but row 0 does
    // not exist; the result is then empty.
    for (int r = 0; r <= last && r < table.rowCount(); ++r) {
        QStringList cells;
        cells.reserve(n);
        for (int c = 0; c < n; ++c)
            cells << exportCell(table.cell(r, c));
        text += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

bool WriteExportFile(const GridTable& table, int columns, const QString& path, QString* error)
{
    return WriteFileAtomic(path, EncodeExportFile(table, columns), error);
}

ImportExport::ImportExport(PageHost& host, QList<CatalogueEntry> entries, QList<ExportList> lists,
                           TForm2& selectList)
    : m_host(host), m_entries(std::move(entries)), m_lists(std::move(lists)),
      m_selectList(selectList)
{
    // The names come from m_lists because the parameter has already been moved from. exportList()
    // later finds the chosen list by the same name, and the first match wins, so names must
    // differ.
    QStringList names;
    for (const ExportList& list : m_lists)
        names << list.name;
    m_selectList.setListNames(names);
}

// The pointer leads into m_entries, which no method here changes after construction, so it stays
// valid across the dialogs.
const CatalogueEntry* ImportExport::entry(const QString& id) const
{
    for (const CatalogueEntry& e : m_entries)
        if (e.id == id)
            return &e;
    return nullptr;
}

const ExportList* ImportExport::exportList(const QString& name) const
{
    for (const ExportList& list : m_lists)
        if (list.name == name)
            return &list;
    return nullptr;
}

void ImportExport::showEntryPage(const CatalogueEntry& entry) const
{
    // Page index 0 is a real page and a negative one means none, whereas bar 0 means there is no
    // menu item to mark.
    if (entry.page >= 0)
        m_host.ShowPage(entry.page);
    if (entry.bar > 0)
        m_host.markMegaItem(entry.bar, entry.item);
}

const CatalogueEntry* ImportExport::tableEntry(const QString& id) const
{
    const CatalogueEntry* e = entry(id);
    if (!e || !e->grid)
        return nullptr;
    // The page is shown before release is asked, so it is on display even when the release is
    // refused.
    showEntryPage(*e);
    if (e->release && !e->release())
        return nullptr;
    return e;
}

void ImportExport::importCsv(const QString& id)
{
    const CatalogueEntry* e = tableEntry(id);
    if (!e)
        return;
    dialogs().showMessage(e->importReminder.isEmpty() ? kHeaderReminder : e->importReminder);

    const QString path = dialogs().openFileName(QStringLiteral("Import From Text (CSV)"),
                                                DataPath(QStringLiteral("Lyrics/MP3")),
                                                QStringLiteral("All files (*)"));
    if (path.isEmpty())
        return;
    // Remembered before the checks, so a path refused below is kept too; a cancelled dialog leaves
    // the earlier one.
    m_lastImportPath = path;
    if (!QFileInfo(path).isFile()) {
        dialogs().showMessage(QStringLiteral("File not found: ") + path);
        return;
    }

    if (const QString refusal = importRefusal(path); !refusal.isEmpty()) {
        dialogs().showError(refusal);
        return;
    }

    // The file's records make a new table: no cell of an old row survives a shorter record.
    GridRows before = e->grid->rows();
    // The column count is kept with the rows because the imported file may have a different width,
    // and the rollback needs both.
    const int columnsBefore = e->grid->columnCount();
    QString error;
    if (ReloadTable(*e->grid, path, &error) == LoadResult::Unreadable) {
        dialogs().showError(error);
        return;
    }
    if (e->grid->hasDataRow()) {
        if (!replaceTableFile(*e, *e->grid, &error)) {
            // The table in memory goes back to what the file still holds.
            e->grid->replaceRows(std::move(before), columnsBefore);
            dialogs().showError(error);
            return;
        }
        // The file may be new: from now on the close writes it too.
        if (!QDir::isAbsolutePath(e->file))
            m_host.markFilePresent(e->file);
    }
    dialogs().showMessage(e->importMessage);
}

void ImportExport::exportCsv(const QString& id)
{
    // Uses entry() rather than tableEntry(): the starting entry needs no grid of its own, since it
    // supplies only the page to show and the closing message.
    const CatalogueEntry* e = entry(id);
    if (!e)
        return;
    if (e->exportShowsPage)
        showEntryPage(*e);
    if (m_selectList.exec() != QDialog::Accepted)
        return;
    // The list chosen decides what is written, whichever entry started the export.
    const ExportList* list = exportList(m_selectList.selectedName());
    if (!list || !list->grid) {
        dialogs().showMessage(QStringLiteral("No grid selected!"));
        return;
    }
    // The release comes first; if it is refused, the lazy file is not read.
    if ((list->release && !list->release()) || !loadLazyList(*list))
        return;
    const QString path =
        dialogs().saveFileName(QStringLiteral("Export to Text (CSV)"), DriveFolder(),
                               QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    QString error;
    if (!WriteExportFile(*list->grid, list->columns, path, &error)) {
        dialogs().showError(error);
        return;
    }
    if (!e->exportMessage.isEmpty())
        dialogs().showMessage(e->exportMessage);
}

void ImportExport::exportHtml(const QString& id)
{
    const CatalogueEntry* e = tableEntry(id);
    if (!e)
        return;
    const QString folder = ExportFolder();
    const QString path = dialogs().saveFileName(
        e->htmlCaption, folder, QStringLiteral("HTML File (*.html)"), QStringLiteral("html"));
    if (path.isEmpty())
        return;
    QString error;
    // Column 0 is a valid picture column; a negative number selects the plain export page.
    const bool written = e->htmlPictureColumn >= 0
                             ? WriteGridHtmlTable(*e->grid, e->htmlPictureColumn, path, &error)
                             : WriteExportPage(*e->grid, path, &error);
    if (!written) {
        dialogs().showError(error);
        return;
    }
    const QString pdf = PdfPathFor(path);
    const bool pdfMade =
        MakePdfFromPage(path, pdf, m_pdfSearch.value_or(DefaultPdfBrowserSearch()));
    // The page is opened even when no PDF was made, and only after the printing attempt has ended.
    shell().openFile(path);
    if (pdfMade)
        shell().openFile(pdf);
}

void ConnectImportExportMenu(QObject* window, ImportExport& importExport)
{
    // Using window as the context ends the connections when it is destroyed. Calling this function
    // twice would run each command twice per click.
    const auto hook = [window](const QString& name, auto&& run) {
        QAction* action = window->findChild<QAction*>(name);
        if (!action)
            return;
        action->setEnabled(true);
        QObject::connect(action, &QAction::triggered, window, run);
    };
    for (const CatalogueEntry& e : importExport.entries()) {
        // The handlers hold a copy of the id but only a pointer to importExport, which must
        // therefore live as long as the actions can fire.
        const QString id = e.id;
        ImportExport* io = &importExport;
        hook(QStringLiteral("ImportCSV_") + id, [io, id] { io->importCsv(id); });
        hook(QStringLiteral("ExportCSV_") + id, [io, id] { io->exportCsv(id); });
        hook(QStringLiteral("ExportHTML_") + id, [io, id] { io->exportHtml(id); });
    }
}

} // namespace duv
