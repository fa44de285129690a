#pragma once
// A table as an HTML page, and that page printed to PDF by a Chromium-based browser running
// without a window.
#include <QString>
#include <QStringList>

namespace duv {

class GridTable;

// A text for our own markup: escaped (apostrophes included), its line breaks kept as breaks.
QString HtmlText(const QString& text);

// The shared export page: every row and column of the table, cell texts escaped (a cell is
// shown as the text it holds, never run as markup), UTF-8, CR LF line ends. False with the
// reason when the file cannot be written; the file is then left as it was.
bool WriteExportPage(const GridTable& table, const QString& path, QString* error = nullptr);

// The table's own HTML table, for grids that show pictures: the picture named in
// pictureColumn is copied into the folder "images" beside the page as "img<row>.<ext>" and
// shown from there, so the page and its pictures can be moved together.
bool WriteGridHtmlTable(const GridTable& table, int pictureColumn, const QString& path,
                        QString* error = nullptr);

// The table's own HTML table made a picture gallery (StyleGalleryPage below), its pictures
// copied into the folder picturesFolder beside the page, so two galleries written into one
// folder keep their pictures apart.
bool WriteGalleryPage(const GridTable& table, int pictureColumn, const QString& path,
                      const QString& picturesFolder, QString* error = nullptr);

// A table page made a picture gallery: every picture drawn large with rounded corners and
// shown enlarged over a dark overlay when clicked, the table styled (green header, banded
// rows); the style and the overlay go in before "</body>".
QString StyleGalleryPage(const QString& html);

// "DUVHTMLPDF" in the drive folder, created with its parents when missing.
QString ExportFolder();

// The PDF beside an HTML page: the page's extension replaced by ".pdf".
QString PdfPathFor(const QString& htmlPath);

// Where the PDF printer is looked for: the user's choice (setting "Export/PdfBrowser": a
// program name or a path) first, then each name in each folder.
struct PdfBrowserSearch
{
    QString preferred;
    QStringList names;
    QStringList folders;
};
// chromium, chromium-browser, google-chrome(-stable), microsoft-edge(-stable) in the folders
// of PATH and /usr/bin, after the setting.
PdfBrowserSearch DefaultPdfBrowserSearch();
// The first existing browser of the search, or empty.
QString FindPdfBrowser(const PdfBrowserSearch& search);

// The arguments that print the page to the PDF: headless, no header or footer, a throw-away
// profile, nothing fetched from the network; no sandbox only when running as root, where
// Chromium refuses to start with one.
QStringList PdfBrowserArguments(const QString& htmlPath, const QString& pdfPath,
                                const QString& profileFolder);

// Prints the page to the PDF, with the page's scripts blocked. Reports to the user when no browser
// is found, when it cannot be started and when it hangs (ended after two minutes). True exactly
// when the PDF was made; an earlier PDF of that name is replaced only by a complete new one.
bool MakePdfFromPage(const QString& htmlPath, const QString& pdfPath,
                     const PdfBrowserSearch& search = DefaultPdfBrowserSearch());

} // namespace duv
