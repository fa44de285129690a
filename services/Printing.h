#pragma once
// The print layouts every page shares. Each layout is drawn by a function that takes a
// painter, the page's geometry and a way to start the next page, so it draws the same on a
// printer, a PDF or an image; the Print… functions add the dialogs and the print job.
//
// Positions and sizes are in device units (printer pixels) unless given in points or inches.
#include <QDate>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QPaintDevice;
class QPainter;
class QPrinter;

namespace duv {

class GridTable;

// The printable area of a page in device units, and the device's resolution.
struct PageGeometry
{
    int width = 0;
    int height = 0;
    int dpiX = 72;
    int dpiY = 72;

    static PageGeometry of(const QPaintDevice& device);
};

// Starts the next page; false when the device could not.
using NewPage = std::function<bool()>;

// One record on paper: its title, an optional picture and the lines of its text.
struct RecordSheet
{
    QString title;
    QString picturePath;
    QStringList lines;
    int bodyPointSize = 12; // 14 for the inventory's item sheets
};

// Where the record sheet puts things, for the pages that want to know.
namespace recordsheet {
constexpr int kMargin = 100;    // title position, left and right text margin, new-page top
constexpr int kTextTop = 250;   // picture top, text start without a picture
constexpr int kPictureGap = 80; // between picture bottom and text
constexpr int kLineGap = 10;    // between wrapped text lines
constexpr int kBottomMargin = 200;
constexpr double kPictureInches = 3.5;
} // namespace recordsheet

// The title in 20-point bold at (100, 100); the picture, when its file decodes, 3.5 inches
// wide, centred, top at 250; then every line word-wrapped between x 100 and width - 100 from
// 250 (or the picture's bottom + 80), 10 units apart, continuing on a new page at 100 once the
// position passes height - 200. Returns the pages used.
int DrawRecordSheet(QPainter& painter, const PageGeometry& page, const RecordSheet& sheet,
                    const NewPage& newPage);

// The book details sheet: the cover (when not null) from (200, 200), a third of the page wide,
// then "Book Details:" and the summary lines in Arial 11 at x 200. Returns the pages used.
int DrawBookDetails(QPainter& painter, const PageGeometry& page, const QImage& cover,
                    const QStringList& lines, const NewPage& newPage);

// A notes box's lines in its font at 16 points, at x 120 from y 120, each the height of "A"
// plus 6 below the last; unwrapped and on one page: what does not fit is left out. Returns
// the lines printed.
int DrawMemoLines(QPainter& painter, const PageGeometry& page, const QStringList& lines,
                  const QFont& font);

// Lines on one page, unwrapped, in the font as given: the first with its top at origin, each
// next one lower by the font's text height plus gap; what does not fit is left out. Returns
// the lines printed.
int DrawPlainLines(QPainter& painter, const PageGeometry& page, const QStringList& lines,
                   const QFont& font, QPoint origin, int gap);

// Plain text as a text printer prints it: from the top left corner in the given font, long
// lines wrapped at the page width, a new page when the next line does not fit. Returns the
// pages used.
int DrawTextStream(QPainter& painter, const PageGeometry& page, const QString& text,
                   const QFont& font, const NewPage& newPage);

// The picture on one page, as large as its proportions allow, centred across when the page is
// relatively wider than the picture, else centred down. Returns where it went.
QRect DrawFittedPicture(QPainter& painter, const PageGeometry& page, const QImage& picture);

// A grid drawn scaled to one page's usable area (the page less 100 units on every side): the
// column widths scaled to its width and the row heights (rowHeight each) to its height, every
// cell at least 5 units either way, in 8-point text with a 1-unit border, 4 units in from the
// cell's corner. The header and the shown data rows are drawn; a row ends at the cell that
// passes the usable width, and a new page starts once the rows pass the usable height.
// Returns the pages used.
int DrawScaledGrid(QPainter& painter, const PageGeometry& page, const GridTable& table,
                   int rowHeight, const NewPage& newPage);

// A grid printed as a table: the chosen columns, the title and the date ("dd/mm/yyyy") above,
// the date and the page number below, rows continued on as many pages as they need.
struct GridList
{
    QString title;
    QStringList headers;
    QList<int> widths; // relative column widths
    QList<QStringList> rows;
    QDate date = QDate::currentDate();

    // The table's shown data rows in the columns the settings print (all shown columns when
    // the settings name none).
    static GridList from(const GridTable& table, const QString& title,
                         const QList<bool>& printedColumns = {});
};
int DrawGridList(QPainter& painter, const PageGeometry& page, const GridList& list,
                 const NewPage& newPage);
int GridListPageCount(QPainter& painter, const PageGeometry& page, const GridList& list);

// The print commands. Each returns true when it printed.

// The print dialog, then the job on the confirmed printer: draw fills its pages.
bool PrintAfterDialog(const std::function<void(QPainter&, QPrinter&)>& draw,
                      bool landscape = false);

// The printer set-up dialog, then the record sheet.
bool PrintRecordSheet(const RecordSheet& sheet);
// The print dialog, then the book details sheet. The caller tells the user it printed.
bool PrintBookDetails(const QImage& cover, const QStringList& lines);
// "There are no notes to print." without lines, else the print dialog, then the lines.
bool PrintMemoLines(const QStringList& lines, const QFont& font);
// The print dialog, then the lines on one page as DrawPlainLines puts them.
bool PrintPlainLines(const QStringList& lines, const QFont& font, QPoint origin, int gap);
// The text on a printer the caller has set up (or not): no dialog of its own.
bool PrintTextStream(QPrinter& printer, const QString& text, const QFont& font);

enum class GridListMode {
    SettingsThenPreview, // the print-settings dialog first
    PreviewOnly,
};
// The grid's print settings (unless PreviewOnly), then the preview; the list is printed when
// the user chooses "Print" there.
bool PrintGridList(const GridTable& table, const QString& title,
                   GridListMode mode = GridListMode::SettingsThenPreview);

// Starts a print job on the printer, telling the user when the printer cannot be started.
bool BeginPrintJob(QPainter& painter, QPrinter& printer);

} // namespace duv
