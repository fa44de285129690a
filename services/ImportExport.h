#pragma once
// The "Import/Export" menu: a catalogue's table replaced by a comma-separated file, one of
// the "Select List" tables written to a comma-separated file, and a catalogue's table as an
// HTML page printed to PDF.
#include "services/Catalogues.h"
#include "services/HtmlExport.h"

#include <QList>
#include <QString>
#include <optional>

class QObject;

namespace duv {

class PageHost;
class TForm2;

class ImportExport
{
public:
    ImportExport(PageHost& host, QList<CatalogueEntry> entries, QList<ExportList> lists,
                 TForm2& selectList);

    void importCsv(const QString& id);
    void exportCsv(const QString& id);
    // "Export to HTML-PDF...": the page, then the PDF beside it, both opened.
    void exportHtml(const QString& id);

    const QList<CatalogueEntry>& entries() const { return m_entries; }
    const CatalogueEntry* entry(const QString& id) const;
    // The file the last import read (what the page kept in a hidden field).
    QString lastImportPath() const { return m_lastImportPath; }
    // Where the PDF printer is looked for; the default search unless set.
    void setPdfBrowserSearch(const PdfBrowserSearch& search) { m_pdfSearch = search; }

private:
    void showEntryPage(const CatalogueEntry& entry) const;
    // The entry of a table with its page shown; null when there is no such table or its
    // records may not leave now (a lock kept them).
    const CatalogueEntry* tableEntry(const QString& id) const;
    const ExportList* exportList(const QString& name) const;

    PageHost& m_host;
    QList<CatalogueEntry> m_entries;
    QList<ExportList> m_lists;
    TForm2& m_selectList;
    QString m_lastImportPath;
    std::optional<PdfBrowserSearch> m_pdfSearch;
};

// The export file of a list: rows 0 to the last with a non-blank cell among the first
// `columns` cells (-1 = all), those cells joined by ",", a cell with a comma or a double quote
// enclosed in double quotes with its quotes doubled, CR LF after each line.
QByteArray EncodeExportFile(const GridTable& table, int columns);
bool WriteExportFile(const GridTable& table, int columns, const QString& path,
                     QString* error = nullptr);

// Enables the main window's "ImportCSV_<id>", "ExportCSV_<id>" and "ExportHTML_<id>"
// actions of every catalogue and connects them.
void ConnectImportExportMenu(QObject* window, ImportExport& importExport);

} // namespace duv
