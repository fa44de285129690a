/*
 * Lays out records, book details, lines, text and grids on pages, and runs the print jobs for
 * them. The Draw functions need only a painter and a PageGeometry, so a preview and a printer can
 * share them. Those that can fill several pages ask for the next through newPage and return the
 * page count; DrawPlainLines and DrawMemoLines stay on one page and return the lines drawn. The
 * Print functions start the painter on a printer, measure the page and pass the printer's
 * newPage() along. Positions are in device units, so fixed margins shrink on paper as resolution
 * rises.
 */
#include "services/Printing.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "store/GridTable.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <cmath>

namespace duv {

namespace {

QFont sized(QFont font, int points, bool bold = false)
{
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// Draws a line of text with its top (not its baseline) at y, as printers place text.
void drawTextAt(QPainter& painter, int x, int y, const QString& text)
{
    painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), text);
}

QImage readPicture(const QString& path)
{
    // A blank path or an unreadable file both give a null image, which DrawRecordSheet takes as no
    // picture.
    if (path.trimmed().isEmpty())
        return {};
    QImageReader reader(RecordFilePath(path));
    reader.setAutoTransform(true);
    return reader.read();
}

// A paragraph broken into the lines that fit the width, at word boundaries where there are
// any; an empty paragraph stays one empty line.
QStringList wrapParagraph(const QString& text, const QFont& font, QPaintDevice* device, int width)
{
    // With no width nothing could fit, so the text is returned unbroken.
    if (text.isEmpty() || width <= 0)
        return {text};
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text this line takes, so it must be set before the next
        // createLine(), which starts where this one ends and returns an invalid line once the text
        // is used up.
        line.setLineWidth(width);
        // Trimming drops the blank at which a line was broken, and with it any indentation at the
        // start of the paragraph.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines.isEmpty() ? QStringList{text} : lines;
}

QStringList paragraphs(const QString& text)
{
    QString t = text;
    // The pair goes first; replacing a lone "\r" earlier would turn "a\r\nb" into three lines with
    // an empty one between.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

} // namespace

PageGeometry PageGeometry::of(const QPaintDevice& device)
{
    return {device.width(), device.height(), device.logicalDpiX(), device.logicalDpiY()};
}

int DrawRecordSheet(QPainter& painter, const PageGeometry& page, const RecordSheet& sheet,
                    const NewPage& newPage)
{
    using namespace recordsheet;
    int pages = 1;
    const QFont base = QGuiApplication::font();
    painter.setFont(sized(base, 20, true));
    drawTextAt(painter, kMargin, kMargin, sheet.title);

    int y = kTextTop;
    const QImage picture = readPicture(sheet.picturePath);
    if (!picture.isNull()) {
        // The width is fixed in inches and the height follows the picture's shape: 400 by 300
        // comes out three quarters as tall as wide. Each axis uses its own dpi, so the shape also
        // holds on a printer whose two resolutions differ.
        const int width = int(std::lround(kPictureInches * page.dpiX));
        const int height = int(
            std::lround(double(picture.height()) * kPictureInches / picture.width() * page.dpiY));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect((page.width - width) / 2, kTextTop, width, height), picture);
        y = kTextTop + height + kPictureGap;
    }

    painter.setFont(sized(base, sheet.bodyPointSize));
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    const int textWidth = page.width - 2 * kMargin;
    for (const QString& line : sheet.lines) {
        // An empty line still takes a line's height, as it does on screen.
        const QString measured = line.isEmpty() ? QStringLiteral(" ") : line;
        // Measuring with the same flags and width as the drawing tells how far the wrapped line
        // reaches, which sets the top of the next one.
        const QRect bounds =
            painter.boundingRect(QRect(kMargin, y, textWidth, page.height), flags, measured);
        painter.drawText(bounds, flags, line);
        y = bounds.y() + bounds.height() + kLineGap;
        if (y > page.height - kBottomMargin) {
            // Without a callback, or when it fails, the remaining lines are left out and the pages
            // so far are returned.
            if (!newPage || !newPage())
                break;
            ++pages;
            y = kMargin;
        }
    }
    return pages;
}

int DrawBookDetails(QPainter& painter, const PageGeometry& page, const QImage& cover,
                    const QStringList& lines, const NewPage& newPage)
{
    constexpr int kLeft = 200;
    int pages = 1;
    int y = kLeft;
    if (!cover.isNull() && cover.width() > 0) {
        // On a page 4800 wide, a 500 by 800 cover becomes 1600 by 2560 and the text starts at 2560
        // + 400 = 2960, which leaves a gap of kLeft below the cover.
        const int width = page.width / 3;
        const int height = int(std::lround(double(width) * cover.height() / cover.width()));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(kLeft, kLeft, width, height), cover);
        y = height + 2 * kLeft;
    }

    const QFont font = sized(QFont(QStringLiteral("Arial")), 11);
    painter.setFont(font);
    drawTextAt(painter, kLeft, y, QStringLiteral("Book Details:"));
    // The height of "W" as a printer measures text: the font's line height, not the glyph's.
    const int lineHeight = std::max(1, painter.fontMetrics().height());
    // Leaves one blank line between the heading and the details.
    y += 2 * lineHeight;
    // A long summary line (the synopsis is one) is broken where the page ends, as the summary
    // box shows it, rather than running off the paper.
    const int width = page.width - 2 * kLeft;
    for (const QString& paragraph : lines) {
        for (const QString& line : wrapParagraph(paragraph, font, painter.device(), width)) {
            // Tested before drawing, so a page is started only when a line is waiting for it.
            // Returning here leaves both loops at once when no further page can be had.
            if (y > page.height - kLeft) {
                if (!newPage || !newPage())
                    return pages;
                ++pages;
                y = kLeft;
            }
            drawTextAt(painter, kLeft, y, line);
            y += lineHeight;
        }
    }
    return pages;
}

int DrawMemoLines(QPainter& painter, const PageGeometry& page, const QStringList& lines,
                  const QFont& font)
{
    constexpr int kStart = 120;
    // Family and bold come from the caller's font, but the size is always 16 points.
    return DrawPlainLines(painter, page, lines, sized(font, 16, font.bold()), {kStart, kStart}, 6);
}

int DrawPlainLines(QPainter& painter, const PageGeometry& page, const QStringList& lines,
                   const QFont& font, QPoint origin, int gap)
{
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    const int step = metrics.height() + gap;
    int y = origin.y();
    int printed = 0;
    for (const QString& line : lines) {
        if (y + metrics.height() > page.height)
            break;
        drawTextAt(painter, origin.x(), y, line);
        y += step;
        ++printed;
    }
    return printed;
}

int DrawTextStream(QPainter& painter, const PageGeometry& page, const QString& text,
                   const QFont& font, const NewPage& newPage)
{
    painter.setFont(font);
    const int lineHeight = painter.fontMetrics().lineSpacing();
    int pages = 1;
    int y = 0;
    for (const QString& paragraph : paragraphs(text)) {
        for (const QString& line : wrapParagraph(paragraph, font, painter.device(), page.width)) {
            // The test for y > 0 lets a line taller than the page be drawn at the top; without it
            // the first page would be left blank.
            if (y > 0 && y + lineHeight > page.height) {
                if (!newPage || !newPage())
                    return pages;
                ++pages;
                y = 0;
            }
            drawTextAt(painter, 0, y, line);
            y += lineHeight;
        }
    }
    return pages;
}

QRect DrawFittedPicture(QPainter& painter, const PageGeometry& page, const QImage& picture)
{
    // Small pictures are enlarged as well: 800 by 600 on a 4000 by 6000 page becomes 4000 by 3000,
    // placed 1500 from the top.
    const QSize size = picture.size().scaled(page.width, page.height, Qt::KeepAspectRatio);
    const QRect target(QPoint((page.width - size.width()) / 2, (page.height - size.height()) / 2),
                       size);
    painter.drawImage(target, picture);
    return target;
}

// Stretches or shrinks the grid, separately across and down, towards filling one page inside the
// margins. The rowHeight given applies to all rows. newPage must be set, since it is called here
// without a test.
int DrawScaledGrid(QPainter& painter, const PageGeometry& page, const GridTable& table,
                   int rowHeight, const NewPage& newPage)
{
    constexpr int kMargin = 100;
    constexpr int kSmallest = 5;
    constexpr int kTextInset = 4;
    // Row 0, the heading row, is listed without asking whether it is hidden.
    QList<int> rows{0};
    for (int row = 1; row < table.rowCount(); ++row)
        if (!table.isRowHidden(row))
            rows << row;
    const int usableWidth = page.width - 2 * kMargin;
    const int usableHeight = page.height - 2 * kMargin;
    qint64 totalWidth = 0;
    for (int column = 0; column < table.columnCount(); ++column)
        totalWidth += table.columnWidth(column);
    const qint64 totalHeight = qint64(rows.size()) * std::max(1, rowHeight);
    // Margins of 100 on a 4800 by 6600 page leave 4600 by 6400. Columns adding up to 230 are
    // scaled by 20, and 20 rows of 16 also by 20, so each row is 320 high.
    const double across = double(usableWidth) / double(std::max<qint64>(1, totalWidth));
    const double down = double(usableHeight) / double(std::max<qint64>(1, totalHeight));

    QFont font = painter.font();
    font.setPointSize(8);
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, 1));
    // The minimum keeps rows of a long table from vanishing, at the price of more pages: 2000 rows
    // of 16 in a height of 6400 would come to 3 units each and are raised to 5.
    const int cellHeight = std::max(kSmallest, int(std::lround(rowHeight * down)));
    int pages = 1;
    int y = kMargin;
    for (int i = 0; i < rows.size(); ++i) {
        // A page is started only for a row that follows, never an empty last one.
        if (y > usableHeight) {
            if (!newPage())
                break;
            ++pages;
            y = kMargin;
        }
        int x = kMargin;
        for (int column = 0; column < table.columnCount(); ++column) {
            const int cellWidth =
                std::max(kSmallest, int(std::lround(table.columnWidth(column) * across)));
            const QRect cell(x, y, cellWidth, cellHeight);
            painter.drawRect(cell);
            // The clip keeps long text inside its cell; restoring removes it before the next
            // cell's frame is drawn.
            painter.save();
            painter.setClipRect(cell);
            painter.drawText(cell.adjusted(kTextInset, kTextInset, 0, 0),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                             table.cell(rows[i], column));
            painter.restore();
            if (x + cellWidth > usableWidth)
                break;
            x += cellWidth;
        }
        y += cellHeight;
    }
    return pages;
}

// Copies what is to be printed out of the table, so that drawing no longer depends on it. Row 0
// gives the headings and hidden rows are skipped. Without flags the columns with a width are
// taken; with flags, a column past the end of the list is not printed.
GridList GridList::from(const GridTable& table, const QString& title,
                        const QList<bool>& printedColumns)
{
    GridList list;
    list.title = title;
    QList<int> columns;
    for (int c = 0; c < table.columnCount(); ++c) {
        const bool printed =
            printedColumns.isEmpty() ? table.columnWidth(c) > 0 : printedColumns.value(c, false);
        if (printed)
            columns << c;
    }
    // drawRow() gives every row the same single-line height, so line breaks become blanks. The
    // "\r\n" pair is replaced first to yield one blank instead of two.
    const auto flat = [](QString text) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        return text;
    };
    for (int c : columns) {
        list.headers << flat(table.cell(0, c));
        // A hidden column the user chose to print gets an ordinary width.
        list.widths << (table.columnWidth(c) > 0 ? table.columnWidth(c) : 100);
    }
    for (int r = 1; r < table.rowCount(); ++r) {
        if (table.isRowHidden(r))
            continue;
        QStringList cells;
        for (int c : columns)
            cells << flat(table.cell(r, c));
        list.rows << cells;
    }
    return list;
}

namespace {

// Fonts and distances shared by the page count and the drawing, in device units. Both must take
// them from measureGridList(), or the total in the footer could disagree with the pages drawn.
struct GridListMetrics
{
    QFont titleFont;
    QFont headFont;
    QFont bodyFont;
    int pad = 0;
    int bandHeight = 0;   // title band at the top
    int footerHeight = 0; // date and page number at the bottom
    int rowHeight = 0;
    int tableTop = 0;
    int rowsPerPage = 1;
    QList<int> columnX; // left edges, plus the right edge at the end
};

// Measures with the painter's own fonts on its device and leaves the painter set to the body font,
// so callers choose their font again before drawing.
GridListMetrics measureGridList(QPainter& painter, const PageGeometry& page, const GridList& list)
{
    GridListMetrics m;
    const QFont base = QGuiApplication::font();
    m.titleFont = sized(base, 12, true);
    m.headFont = sized(base, 9, true);
    m.bodyFont = sized(base, 9);
    // A twentieth of an inch: 30 units at 600 dpi.
    m.pad = std::max(1, page.dpiY / 20);
    painter.setFont(m.titleFont);
    m.bandHeight = painter.fontMetrics().height() + 2 * m.pad;
    painter.setFont(m.bodyFont);
    m.rowHeight = painter.fontMetrics().height() + m.pad;
    m.footerHeight = painter.fontMetrics().height() + 2 * m.pad;
    m.tableTop = m.bandHeight + m.pad;
    const int tableHeight = page.height - m.tableTop - m.footerHeight - m.pad;
    // One row is set aside for the headings repeated on each page: a table height of 6000 with
    // rows of 180 holds 33, so 32 data rows. The minimum of 1 also protects the division in
    // GridListPageCount().
    m.rowsPerPage = std::max(1, tableHeight / m.rowHeight - 1);

    qint64 total = 0;
    for (int w : list.widths)
        total += std::max(1, w);
    int x = 0;
    qint64 sum = 0;
    m.columnX << 0;
    for (int w : list.widths) {
        sum += std::max(1, w);
        // Each edge is computed from the running sum, so rounding does not build up and the last
        // edge is exactly the page width. Three widths of 100 on a page of 1000 give edges at 333,
        // 666 and 1000. The 64-bit sum keeps the product from overflowing.
        x = total > 0 ? int(sum * page.width / total) : page.width;
        m.columnX << x;
    }
    return m;
}

void drawRow(QPainter& painter, const GridListMetrics& m, int y, const QStringList& cells)
{
    for (int c = 0; c + 1 < m.columnX.size(); ++c) {
        const QRect cell(m.columnX[c], y, m.columnX[c + 1] - m.columnX[c], m.rowHeight);
        const QRect text = cell.adjusted(m.pad, 0, -m.pad, 0);
        // A row with fewer cells than columns gets empty ones, and text too wide for its cell ends
        // in an ellipsis. Font and pen are those the caller has set.
        painter.drawText(
            text, Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(cells.value(c), Qt::ElideRight, text.width()));
        painter.drawRect(cell);
    }
}

} // namespace

int GridListPageCount(QPainter& painter, const PageGeometry& page, const GridList& list)
{
    const GridListMetrics m = measureGridList(painter, page, list);
    // Rounds up: 65 rows at 32 a page give (65 + 31) / 32 = 3. An empty list still takes one page,
    // with its headings.
    return std::max<int>(1, int((list.rows.size() + m.rowsPerPage - 1) / m.rowsPerPage));
}

int DrawGridList(QPainter& painter, const PageGeometry& page, const GridList& list,
                 const NewPage& newPage)
{
    const GridListMetrics m = measureGridList(painter, page, list);
    // The total is needed before the first page is drawn, because each footer prints it.
    const int pages = GridListPageCount(painter, page, list);
    const QString date = list.date.toString(QStringLiteral("dd/MM/yyyy"));
    const QPen pen(QColor(160, 160, 160), std::max(1, page.dpiX / 150));

    for (int p = 0; p < pages; ++p) {
        // The printer's first page is already open, so newPage is asked only from the second on.
        // On failure p equals the number of pages finished.
        if (p > 0 && (!newPage || !newPage()))
            return p;
        painter.setPen(Qt::black);
        painter.setFont(m.titleFont);
        const QRect band(0, 0, page.width, m.bandHeight);
        painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, list.title);
        painter.setFont(m.bodyFont);
        painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter, date);
        painter.setPen(pen);
        painter.drawLine(0, m.bandHeight, page.width, m.bandHeight);

        int y = m.tableTop;
        painter.setFont(m.headFont);
        painter.fillRect(QRect(0, y, page.width, m.rowHeight), QColor(225, 225, 225));
        painter.setPen(Qt::black);
        drawRow(painter, m, y, list.headers);
        y += m.rowHeight;

        painter.setFont(m.bodyFont);
        // With 65 rows at 32 a page, the pages cover rows 0 to 31, 32 to 63 and 64.
        const int first = p * m.rowsPerPage;
        const int last = std::min<int>(int(list.rows.size()), first + m.rowsPerPage);
        for (int r = first; r < last; ++r) {
            // The grid's banding: odd data rows grey.
            if ((r + 1) % 2 == 1)
                painter.fillRect(QRect(0, y, page.width, m.rowHeight), QColor(240, 240, 240));
            drawRow(painter, m, y, list.rows.at(r));
            y += m.rowHeight;
        }

        const QRect footer(0, page.height - m.footerHeight, page.width, m.footerHeight);
        painter.setPen(pen);
        painter.drawLine(0, footer.top(), page.width, footer.top());
        painter.setPen(Qt::black);
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, date);
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages));
    }
    return pages;
}

bool BeginPrintJob(QPainter& painter, QPrinter& printer)
{
    if (painter.begin(&printer))
        return true;
    dialogs().showError(QStringLiteral("Printing failed: the printer could not be started."));
    return false;
}

// Returns false when the dialog is cancelled or the job cannot start; otherwise the result is that
// of painter.end(). The orientation is set before the dialog, so it is only a starting choice
// there.
bool PrintAfterDialog(const std::function<void(QPainter&, QPrinter&)>& draw, bool landscape)
{
    QPrinter printer(QPrinter::HighResolution);
    if (landscape)
        printer.setPageOrientation(QPageLayout::Landscape);
    if (!dialogs().printDialog(printer))
        return false;
    // Declared after the printer so that it is destroyed first; a painter must not outlive its
    // device.
    QPainter painter;
    if (!BeginPrintJob(painter, printer))
        return false;
    draw(painter, printer);
    return painter.end();
}

bool PrintRecordSheet(const RecordSheet& sheet)
{
    return PrintAfterDialog([&sheet](QPainter& painter, QPrinter& printer) {
        // The page is measured here, inside the job, because the dialog may have changed paper,
        // orientation or resolution. Capturing the sheet by reference is enough, as the drawing
        // ends before PrintAfterDialog() returns.
        DrawRecordSheet(painter, PageGeometry::of(printer), sheet,
                        [&printer] { return printer.newPage(); });
    });
}

bool PrintBookDetails(const QImage& cover, const QStringList& lines)
{
    return PrintAfterDialog([&](QPainter& painter, QPrinter& printer) {
        DrawBookDetails(painter, PageGeometry::of(printer), cover, lines,
                        [&printer] { return printer.newPage(); });
    });
}

bool PrintMemoLines(const QStringList& lines, const QFont& font)
{
    // Checked before the dialog, so nobody picks a printer for an empty job.
    if (lines.isEmpty()) {
        dialogs().showMessage(QStringLiteral("There are no notes to print."));
        return false;
    }
    return PrintAfterDialog([&](QPainter& painter, QPrinter& printer) {
        DrawMemoLines(painter, PageGeometry::of(printer), lines, font);
    });
}

bool PrintPlainLines(const QStringList& lines, const QFont& font, QPoint origin, int gap)
{
    return PrintAfterDialog([&](QPainter& painter, QPrinter& printer) {
        DrawPlainLines(painter, PageGeometry::of(printer), lines, font, origin, gap);
    });
}

// Shows no print dialog: the caller hands over a printer already set up.
bool PrintTextStream(QPrinter& printer, const QString& text, const QFont& font)
{
    QPainter painter;
    if (!BeginPrintJob(painter, printer))
        return false;
    DrawTextStream(painter, PageGeometry::of(printer), text, font,
                   [&printer] { return printer.newPage(); });
    return painter.end();
}

// Goes from settings to preview to printing, and cancelling at the settings or the preview returns
// false with nothing printed. The settings start from the title and the columns that have a width;
// only SettingsThenPreview lets the user change them first.
bool PrintGridList(const GridTable& table, const QString& title, GridListMode mode)
{
    GridPrintSettings settings;
    settings.title = title;
    settings.columnTitles = table.row(0);
    for (int c = 0; c < table.columnCount(); ++c)
        settings.printedColumns << (table.columnWidth(c) > 0);
    if (mode == GridListMode::SettingsThenPreview && !dialogs().gridPrintSettings(settings))
        return false;

    // Built once, so the preview and the printed pages show the same rows.
    const GridList list = GridList::from(table, settings.title, settings.printedColumns);
    QPrinter printer(QPrinter::HighResolution);
    const auto layout = [&settings](QPrinter& target) {
        target.setPageOrientation(settings.landscape ? QPageLayout::Landscape
                                                     : QPageLayout::Portrait);
        target.setPageMargins(settings.marginsMm, QPageLayout::Millimeter);
    };
    layout(printer);
    // Measures whichever printer it is given and starts a fresh painter, so it can run again after
    // a layout change. If the painter cannot start, it draws nothing and shows no message.
    const auto render = [&list](QPrinter* target) {
        QPainter painter;
        if (!painter.begin(target))
            return;
        DrawGridList(painter, PageGeometry::of(*target), list,
                     [target] { return target->newPage(); });
    };
    if (!dialogs().printPreview(printer, render))
        return false;
    // Choosing a printer may have brought that printer's own defaults; the settings win.
    layout(printer);
    QPainter painter;
    if (!BeginPrintJob(painter, printer))
        return false;
    DrawGridList(painter, PageGeometry::of(printer), list,
                 [&printer] { return printer.newPage(); });
    return painter.end();
}

} // namespace duv
