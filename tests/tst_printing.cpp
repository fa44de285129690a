// The print layouts, drawn on a PDF printer (read back with poppler's pdftotext) and on
// images, through the print commands and the scripted print dialogs.
#include "services/Printing.h"
#include "store/GridTable.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocumentFragment>
#include <memory>
#include <optional>

using namespace duv;
using namespace duv::test;

namespace {

// The resolution shared by the printer set-up, the conversion in units() and the numbers the tests
// expect. Changing it shifts each expected size derived from inches or paper width: 3.5 inches
// give 1050 units only at 300 dpi.
constexpr int kDpi = 300;

// The words of a PDF with their boxes, in the PDF's points (origin top left).
struct PdfWord
{
    int page;
    QRectF box;
    QString text;
};

// Words keep the order in which pdftotext wrote them, so tests can compare the printed sequence
// with their input. PdfWord::page is an index into pages, counted from 0.
struct PdfText
{
    QList<QSizeF> pages;
    QList<PdfWord> words;

    QList<PdfWord> onPage(int page) const
    {
        QList<PdfWord> result;
        for (const PdfWord& w : words)
            if (w.page == page)
                result << w;
        return result;
    }
    // Compares whole words, and pdftotext splits at spaces: "Ada Lovelace" has to be looked up as
    // "Ada", and "Title: Dune" as "Title:". The first match in reading order wins; a negative page
    // searches the whole document.
    std::optional<PdfWord> find(const QString& text, int page = -1) const
    {
        for (const PdfWord& w : words)
            if (w.text == text && (page < 0 || w.page == page))
                return w;
        return std::nullopt;
    }
    // Single spaces replace whatever gap the layout had, so words from neighbouring columns can be
    // checked as one phrase. Page breaks leave no trace in the result.
    QString plain() const
    {
        QStringList texts;
        for (const PdfWord& w : words)
            texts << w.text;
        return texts.join(QLatin1Char(' '));
    }
};

// Runs pdftotext on the file and picks pages and words out of its output with two patterns. If the
// tool is missing or doesn't finish, the result has no pages and no words, which a test sees as a
// page count of 0 or a find() without a value.
PdfText readPdf(const QString& path)
{
    PdfText result;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        qWarning("pdftotext is missing: install poppler-utils (scripts/setup)");
        return result;
    }
    QProcess process;
    // The final "-" sends the output to standard output instead of a file beside the PDF.
    process.start(tool, {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // Also false when the process could not start, so that case ends here too. The limit is 30
    // seconds.
    if (!process.waitForFinished(30000))
        return result;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression pageTag(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    // Captures 1 to 4 are the box edges and 5 is the text. The text may run up to the next "<"
    // because a literal one is escaped in the output.
    static const QRegularExpression wordTag(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"
        "([^<]*)</word>"));
    // Splitting at the closing tag leaves one page's opening tag and words in each chunk, which
    // ties the words to their page. What follows the last page has no page tag and is skipped
    // below.
    const QStringList pages = html.split(QStringLiteral("</page>"));
    for (const QString& chunk : pages) {
        const auto pageMatch = pageTag.match(chunk);
        if (!pageMatch.hasMatch())
            continue;
        // Taken before the page is appended, so the first page gets 0 and the number matches its
        // position in result.pages.
        const int page = int(result.pages.size());
        result.pages << QSizeF(pageMatch.captured(1).toDouble(), pageMatch.captured(2).toDouble());
        for (auto it = wordTag.globalMatch(chunk); it.hasNext();) {
            const auto m = it.next();
            const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
            const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
            // The round trip through fromHtml turns entities back into characters, so "&amp;" is
            // compared as "&".
            result.words << PdfWord{page, QRectF(topLeft, bottomRight),
                                    QTextDocumentFragment::fromHtml(m.captured(5)).toPlainText()};
        }
    }
    return result;
}

// Device units of the test printer from PDF points.
double units(double points)
{
    // A point is 1/72 inch, so 24 points are 100 units at 300 dpi. The tolerance of 12 units used
    // for left edges is therefore 2.88 points.
    return points * kDpi / 72.0;
}

// Every printer is a full A4 page at 300 dpi, so device units map straight onto the paper.
void preparePrinter(QPrinter& printer)
{
    printer.setResolution(kDpi);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Moves the painter's origin from the printable area to the corner of the sheet, where
    // pdftotext also measures from. Without it, positions read back would be off by the margins.
    printer.setFullPage(true);
}

// The suffix of the path decides the file format. The path is returned so that the call can stand
// where a picture path is wanted.
QString writePicture(const QString& path, const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path);
    return path;
}

// A white A4 page image at the given resolution.
QImage pageImage(int dpi)
{
    // Millimetres to inches to pixels, cut down to whole numbers: at 300 dpi the page is 2480 by
    // 3507.
    const QSize size(int(210 / 25.4 * dpi), int(297 / 25.4 * dpi));
    QImage image(size, QImage::Format_RGB32);
    // QImage keeps its resolution in whole dots per metre: 300 dpi becomes 11811. The page
    // geometry taken from this image depends on it, as recordSheetPictureSize checks.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    return image;
}

// Gives the smallest rectangle around all clearly red pixels, or a null one if there are none. The
// thresholds still accept reds slightly mixed with white, as at the edge of a scaled picture. The
// image must have 32 bits per pixel, since lines are read as QRgb.
QRect redArea(const QImage& image)
{
    // Uniting a null rectangle with a pixel yields just that pixel, so the area doesn't stretch to
    // the corner (0, 0).
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qRed(line[x]) > 200 && qGreen(line[x]) < 120 && qBlue(line[x]) < 120)
                area |= QRect(x, y, 1, 1);
    }
    return area;
}

// Gives "Line001", "Line002" and so on. Having no space, each line comes back from the PDF as a
// single word, so printed words can be compared directly with this list.
QStringList numberedLines(const QString& prefix, int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << prefix + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    return lines;
}

} // namespace

// Most tests print to m_pdf, read it back with readPdf() and compare positions in device units.
// QTest runs each private slot as a test, except init, cleanup and the _data slots, which supply
// the rows for the slot of the same name.
class TestPrinting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void recordSheetTitleAtItsPlace();
    void recordSheetTextStart_data();
    void recordSheetTextStart();
    void recordSheetPictureSize_data();
    void recordSheetPictureSize();
    void recordSheetLongTextContinuesOnNextPage();
    void recordSheetBodySize();
    void cancelledPrintDialogPrintsNothing();

    void bookDetailsTextStart_data();
    void bookDetailsTextStart();
    void bookDetailsLongSummaryContinues();

    void memoLinesWithoutLinesSaysSo();
    void memoLinesPrintOnlyTheFirstPage();

    void textStreamBreaksPages();

    void gridListPrintsChosenColumnsWithDates();
    void gridListCancelled_data();
    void gridListCancelled();
    void gridListPreviewOnlySkipsSettings();
    void gridListManyRowsNumberPages();
    void gridListLandscape();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    QString m_pdf;
};

// Runs before each test and again before each data row, so scripted answers and the PDF path don't
// carry over. The environment comes first because the PDF path is built from its drive.
void TestPrinting::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_pdf = m_env->drive() + QStringLiteral("/printed.pdf");
    m_dialogs->printFile = m_pdf;
    m_dialogs->preparePrinter = preparePrinter;
}

// Takes down in the reverse order of init, the dialogs before the environment they were created
// in.
void TestPrinting::cleanup()
{
    m_dialogs.reset();
    m_env.reset();
}

void TestPrinting::recordSheetTitleAtItsPlace()
{
    QVERIFY(PrintRecordSheet({QStringLiteral("Ada Lovelace"), {}, {QStringLiteral("Body")}}));
    const PdfText pdf = readPdf(m_pdf);
    QCOMPARE(pdf.pages.size(), 1);
    const auto title = pdf.find(QStringLiteral("Ada"));
    QVERIFY(title);
    // The title's top left corner is at (100, 100); the text box of a 20-point line has its
    // top at most a few points above the glyphs.
    QVERIFY2(qAbs(units(title->box.left()) - 100) < 12,
             qPrintable(QString::number(units(title->box.left()))));
    QVERIFY2(qAbs(units(title->box.top()) - 100) < 20,
             qPrintable(QString::number(units(title->box.top()))));
    // 20 points high, bold being wider than the body's 12 points.
    const auto body = pdf.find(QStringLiteral("Body"));
    QVERIFY(body);
    // 20 to 12 points is a ratio of about 1.67; 1.4 leaves some room but still fails if the title
    // is printed in the body size.
    QVERIFY(title->box.height() > body->box.height() * 1.4);
}

void TestPrinting::recordSheetTextStart_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<int>("textTop");

    QTest::newRow("no picture") << QString() << QSize() << 250;
    // The invalid size keeps the test from writing the file, so the sheet gets a path to nothing
    // and has to lay out as if it had no picture.
    QTest::newRow("picture file missing") << QStringLiteral("missing.jpg") << QSize() << 250;
    // 3.5 inches wide at 300 dpi is 1050 units; a 2:1 picture is then 525 high.
    QTest::newRow("picture") << QStringLiteral("wide.png") << QSize(200, 100) << 250 + 525 + 80;
    // As high as it is wide, so the text is expected at 250 + 1050 + 80 = 1380. The 64 pixels
    // don't matter: the size on paper comes from the width in inches.
    QTest::newRow("square picture")
        << QStringLiteral("square.png") << QSize(64, 64) << 250 + 1050 + 80;
}

void TestPrinting::recordSheetTextStart()
{
    QFETCH(QString, picture);
    QFETCH(QSize, pictureSize);
    QFETCH(int, textTop);

    QString path;
    if (!picture.isEmpty()) {
        path = m_env->drive() + QLatin1Char('/') + picture;
        if (pictureSize.isValid())
            writePicture(path, pictureSize, Qt::red);
    }
    QVERIFY(PrintRecordSheet(
        {QStringLiteral("Title"), path, {QStringLiteral("First"), QStringLiteral("Second")}}));
    const PdfText pdf = readPdf(m_pdf);
    const auto first = pdf.find(QStringLiteral("First"));
    const auto second = pdf.find(QStringLiteral("Second"));
    QVERIFY(first && second);
    QVERIFY2(qAbs(units(first->box.top()) - textTop) < 15,
             qPrintable(QString::number(units(first->box.top()))));
    QVERIFY(qAbs(units(first->box.left()) - 100) < 12);
    // The next line follows the first one's height plus 10.
    const double step = units(second->box.top() - first->box.top());
    // 12 points alone are 50 units, so a step at or below that would mean lines set too tightly.
    QVERIFY2(step > 50 && step < 90, qPrintable(QString::number(step)));
}

void TestPrinting::recordSheetPictureSize_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("pictureSize");
    QTest::newRow("300 dpi, wide") << 300 << QSize(300, 150);
    // Expected at 3.5 * 600 = 2100 wide and 120 * 3.5 / 90 * 600 = 2800 high.
    QTest::newRow("600 dpi, tall") << 600 << QSize(90, 120);
}

// Draws straight onto an image instead of going through a printer, so the picture's edges can be
// measured in pixels and at more than one resolution.
void TestPrinting::recordSheetPictureSize()
{
    QFETCH(int, dpi);
    QFETCH(QSize, pictureSize);
    const QString path =
        writePicture(m_env->drive() + QStringLiteral("/cover.png"), pictureSize, Qt::red);
    QImage page = pageImage(dpi);
    const PageGeometry geometry = PageGeometry::of(page);
    QCOMPARE(geometry.dpiX, dpi);
    {
        // The inner block ends the painter before the page's pixels are read.
        QPainter painter(&page);
        DrawRecordSheet(painter, geometry, {QStringLiteral("T"), path, {}}, {});
    }
    const QRect area = redArea(page);
    const int width = qRound(3.5 * dpi);
    const int height = qRound(double(pictureSize.height()) * 3.5 / pictureSize.width() * dpi);
    QVERIFY2(qAbs(area.width() - width) <= 2, qPrintable(QString::number(area.width())));
    QVERIFY2(qAbs(area.height() - height) <= 2, qPrintable(QString::number(area.height())));
    QVERIFY(qAbs(area.left() - (page.width() - width) / 2) <= 2);
    // The top stays at 250 device units at both resolutions, unlike the picture's size, which
    // grows with the dpi.
    QVERIFY(qAbs(area.top() - 250) <= 1);
}

void TestPrinting::recordSheetLongTextContinuesOnNextPage()
{
    const QStringList lines = numberedLines(QStringLiteral("Line"), 60);
    QVERIFY(PrintRecordSheet({QStringLiteral("Long"), {}, lines}));
    const PdfText pdf = readPdf(m_pdf);
    QCOMPARE(pdf.pages.size(), 2);

    QStringList printed;
    for (const PdfWord& w : pdf.words)
        if (w.text.startsWith(QStringLiteral("Line")))
            printed << w.text;
    // Comparing the whole list shows that no line is lost, repeated or out of order at the page
    // break.
    QCOMPARE(printed, lines);

    const double pageHeight = units(pdf.pages.at(0).height());
    // No word on the first page may start in the lowest 200 units, that is below about 3308 of an
    // A4 page's 3508.
    for (const PdfWord& w : pdf.onPage(0))
        QVERIFY2(units(w.box.top()) < pageHeight - 200, qPrintable(w.text));
    const QList<PdfWord> second = pdf.onPage(1);
    QVERIFY(!second.isEmpty());
    // The continuation starts at 100, where the first page has its title, and the title itself is
    // not repeated.
    QVERIFY2(qAbs(units(second.first().box.top()) - 100) < 15,
             qPrintable(QString::number(units(second.first().box.top()))));
    QVERIFY(!pdf.find(QStringLiteral("Long"), 1));
}

void TestPrinting::recordSheetBodySize()
{
    RecordSheet sheet{QStringLiteral("T"), {}, {QStringLiteral("Twelve")}};
    QVERIFY(PrintRecordSheet(sheet));
    const double twelve = readPdf(m_pdf).find(QStringLiteral("Twelve"))->box.height();
    // The second print goes to the same file, so the first height had to be read before this
    // point.
    sheet.lines = {QStringLiteral("Fourteen")};
    sheet.bodyPointSize = 14;
    QVERIFY(PrintRecordSheet(sheet));
    const double fourteen = readPdf(m_pdf).find(QStringLiteral("Fourteen"))->box.height();
    // Comparing the ratio, 14 / 12 = 1.167, avoids having to know the height of the font's box.
    QVERIFY2(qAbs(fourteen / twelve - 14.0 / 12.0) < 0.05,
             qPrintable(QStringLiteral("%1 %2").arg(twelve).arg(fourteen)));
}

void TestPrinting::cancelledPrintDialogPrintsNothing()
{
    m_dialogs->printAnswers << false;
    // Cancelling has to be reported as false, with no file written, nothing recorded as shown and
    // no second dialog.
    QVERIFY(!PrintRecordSheet({QStringLiteral("T"), {}, {QStringLiteral("x")}}));
    QVERIFY(!QFile::exists(m_pdf));
    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(m_dialogs->printDialogs, 1);
}

void TestPrinting::bookDetailsTextStart_data()
{
    QTest::addColumn<QSize>("coverSize");
    QTest::addColumn<int>("textTop");
    QTest::newRow("no cover") << QSize() << 200;
    // A third of the A4 width at 300 dpi is 826 units; a 2:1 cover is 413 high.
    QTest::newRow("cover") << QSize(200, 100) << 413 + 400;
}

// The cover is handed over as an image, not a path, and a null image means there is none. The
// heading is looked up by its word "Book", so no earlier word on the page may be the same.
void TestPrinting::bookDetailsTextStart()
{
    QFETCH(QSize, coverSize);
    QFETCH(int, textTop);
    QImage cover;
    if (coverSize.isValid()) {
        cover = QImage(coverSize, QImage::Format_RGB32);
        cover.fill(Qt::red);
    }
    QVERIFY(PrintBookDetails(cover,
                             {QStringLiteral("Title: Dune"), QStringLiteral("Author: Herbert")}));
    const PdfText pdf = readPdf(m_pdf);
    const auto heading = pdf.find(QStringLiteral("Book"));
    const auto first = pdf.find(QStringLiteral("Title:"));
    const auto second = pdf.find(QStringLiteral("Author:"));
    QVERIFY(heading && first && second);
    QVERIFY2(qAbs(units(heading->box.top()) - textTop) < 15,
             qPrintable(QString::number(units(heading->box.top()))));
    QVERIFY(qAbs(units(heading->box.left()) - 200) < 12);
    QVERIFY(qAbs(units(first->box.left()) - 200) < 12);
    // Two line heights below the heading, then one line height apart.
    const double line = second->box.top() - first->box.top();
    QVERIFY(line > 0);
    QVERIFY2(
        qAbs((first->box.top() - heading->box.top()) - 2 * line) < 1.0,
        qPrintable(QStringLiteral("%1 %2").arg(first->box.top() - heading->box.top()).arg(line)));
}

void TestPrinting::bookDetailsLongSummaryContinues()
{
    const QStringList lines = numberedLines(QStringLiteral("Row"), 120);
    QVERIFY(PrintBookDetails({}, lines));
    const PdfText pdf = readPdf(m_pdf);
    QVERIFY(pdf.pages.size() >= 2);
    const QList<PdfWord> second = pdf.onPage(1);
    QVERIFY(!second.isEmpty());
    // Later pages start at 200 units, the same place as the heading of a page without a cover.
    QVERIFY2(qAbs(units(second.first().box.top()) - 200) < 15,
             qPrintable(QString::number(units(second.first().box.top()))));
    QStringList printed;
    for (const PdfWord& w : pdf.words)
        if (w.text.startsWith(QStringLiteral("Row")))
            printed << w.text;
    QCOMPARE(printed, lines);
}

void TestPrinting::memoLinesWithoutLinesSaysSo()
{
    // The empty list is turned down before a print dialog is opened: the user sees only the
    // message.
    QVERIFY(!PrintMemoLines({}, QFont()));
    QCOMPARE(m_dialogs->messages, QStringList{QStringLiteral("There are no notes to print.")});
    QCOMPARE(m_dialogs->printDialogs, 0);
    QVERIFY(!QFile::exists(m_pdf));
}

// 200 lines are far more than a page holds. Those that don't fit are dropped, not continued, which
// sets this command apart from the record sheet and the book details.
void TestPrinting::memoLinesPrintOnlyTheFirstPage()
{
    const QStringList lines = numberedLines(QStringLiteral("Note"), 200);
    QVERIFY(PrintMemoLines(lines, QFont()));
    const PdfText pdf = readPdf(m_pdf);
    QCOMPARE(pdf.pages.size(), 1);
    const auto first = pdf.find(QStringLiteral("Note001"));
    QVERIFY(first);
    QVERIFY(qAbs(units(first->box.left()) - 120) < 12);
    QVERIFY(qAbs(units(first->box.top()) - 120) < 15);
    QVERIFY(pdf.find(QStringLiteral("Note010")));
    QVERIFY(!pdf.find(QStringLiteral("Note200")));
    // 16 points: lines are well apart.
    const double step = pdf.find(QStringLiteral("Note002"))->box.top() - first->box.top();
    // This step is in points, not in device units as in recordSheetTextStart.
    QVERIFY2(step > 16 && step < 26, qPrintable(QString::number(step)));
}

void TestPrinting::textStreamBreaksPages()
{
    const QStringList lines = numberedLines(QStringLiteral("Stream"), 150);
    // The text starts in the corner of the printable area, as on paper; not at the sheet's edge.
    m_dialogs->preparePrinter = [](QPrinter& printer) {
        printer.setResolution(kDpi);
        printer.setPageSize(QPageSize(QPageSize::A4));
    };
    QPrinter printer;
    // PrintTextStream takes a printer that is already set up, so the test goes through the
    // scripted dialog itself to have the output file and the hook above applied.
    QVERIFY(m_dialogs->printDialog(printer));
    QFont font;
    font.setPointSize(12);
    QVERIFY(PrintTextStream(printer, lines.join(QLatin1Char('\n')), font));
    const PdfText pdf = readPdf(m_pdf);
    QVERIFY(pdf.pages.size() >= 2);
    QStringList printed;
    for (const PdfWord& w : pdf.words)
        printed << w.text;
    // Compares every word of the PDF, so a heading or page number added to the stream would fail
    // here as well.
    QCOMPARE(printed, lines);
    for (int page = 0; page < pdf.pages.size(); ++page)
        for (const PdfWord& w : pdf.onPage(page))
            QVERIFY(w.box.bottom() <= pdf.pages.at(page).height());
}

namespace {

// Four columns, the third hidden, as a catalogue keeps its notes.
std::unique_ptr<GridTable> sampleTable(int rows)
{
    auto table = std::make_unique<GridTable>(4);
    table->setHeaders({QStringLiteral("Name"), QStringLiteral("Owner"), QStringLiteral("Secret"),
                       QStringLiteral("Place")});
    // The width of 0 is what hides the third column; the print settings then offer it as not
    // printed.
    table->setColumnWidths({150, 100, 0, 100});
    // Row 0 holds the headers, so the table needs one row more than the data, which starts at row
    // 1.
    table->setRowCount(rows + 1);
    for (int r = 1; r <= rows; ++r) {
        table->setRow(r, {QStringLiteral("Item%1").arg(r, 3, 10, QLatin1Char('0')),
                          QStringLiteral("Owner%1").arg(r), QStringLiteral("Hidden%1").arg(r),
                          QStringLiteral("Shelf%1").arg(r)});
    }
    return table;
}

} // namespace

void TestPrinting::gridListPrintsChosenColumnsWithDates()
{
    auto table = sampleTable(3);
    m_dialogs->editGridSettings = [](GridPrintSettings& s) {
        s.title = QStringLiteral("Household");
    };
    QVERIFY(PrintGridList(*table, QStringLiteral("Things")));

    QCOMPARE(m_dialogs->gridSettingsShown.size(), 1);
    const GridPrintSettings offered = m_dialogs->gridSettingsShown.first();
    // The recorded settings still have the title passed in, although the hook changes it to
    // "Household" for the print.
    QCOMPARE(offered.title, QStringLiteral("Things"));
    QCOMPARE(offered.columnTitles, table->row(0));
    QCOMPARE(offered.printedColumns, (QList<bool>{true, true, false, true}));
    QCOMPARE(m_dialogs->previews, 1);

    const PdfText pdf = readPdf(m_pdf);
    QCOMPARE(pdf.pages.size(), 1);
    const QString text = pdf.plain();
    QVERIFY(text.contains(QStringLiteral("Household")));
    // The owner and the shelf follow each other directly, so the hidden column between them left
    // no text.
    QVERIFY(text.contains(QStringLiteral("Item002 Owner2 Shelf2")));
    QVERIFY(!text.contains(QStringLiteral("Hidden")));
    QVERIFY(!text.contains(QStringLiteral("Secret")));
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(text.count(today), 2);
    QVERIFY(text.contains(QStringLiteral("Page 1 of 1")));
}

void TestPrinting::gridListCancelled_data()
{
    QTest::addColumn<bool>("settingsAccepted");
    QTest::addColumn<bool>("previewAccepted");
    QTest::addColumn<int>("previews");
    // With the settings cancelled the preview must not open at all, so its queued answer is never
    // used.
    QTest::newRow("settings cancelled") << false << true << 0;
    QTest::newRow("preview closed") << true << false << 1;
}

void TestPrinting::gridListCancelled()
{
    QFETCH(bool, settingsAccepted);
    QFETCH(bool, previewAccepted);
    QFETCH(int, previews);
    auto table = sampleTable(3);
    m_dialogs->gridSettingsAnswers << settingsAccepted;
    m_dialogs->previewAnswers << previewAccepted;
    QVERIFY(!PrintGridList(*table, QStringLiteral("Things")));
    QCOMPARE(m_dialogs->previews, previews);
    QVERIFY(!QFile::exists(m_pdf));
    QVERIFY(m_dialogs->shown.isEmpty());
}

// PreviewOnly goes straight to the preview, yet accepting it still prints.
void TestPrinting::gridListPreviewOnlySkipsSettings()
{
    auto table = sampleTable(2);
    // A search hides a row; the list prints what the grid shows.
    table->narrowDown(QStringLiteral("Item001"));
    QVERIFY(PrintGridList(*table, QStringLiteral("Year"), GridListMode::PreviewOnly));
    QVERIFY(m_dialogs->gridSettingsShown.isEmpty());
    QCOMPARE(m_dialogs->previews, 1);
    const QString text = readPdf(m_pdf).plain();
    QVERIFY(text.contains(QStringLiteral("Item001")));
    QVERIFY(!text.contains(QStringLiteral("Item002")));
}

void TestPrinting::gridListManyRowsNumberPages()
{
    auto table = sampleTable(300);
    QVERIFY(PrintGridList(*table, QStringLiteral("Long")));
    const PdfText pdf = readPdf(m_pdf);
    const int pages = int(pdf.pages.size());
    QVERIFY(pages >= 3);
    for (int page = 0; page < pages; ++page) {
        QStringList words;
        for (const PdfWord& w : pdf.onPage(page))
            words << w.text;
        // The total is taken from the PDF itself, so the test holds for any page count from 3 up.
        // Every page must carry its own number, that total and the column headings.
        QVERIFY(words.join(QLatin1Char(' '))
                    .contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages)));
        QVERIFY(words.contains(QStringLiteral("Name")));
    }
    QStringList items;
    for (const PdfWord& w : pdf.words)
        if (w.text.startsWith(QStringLiteral("Item")))
            items << w.text;
    QCOMPARE(items.size(), 300);
    QCOMPARE(items.last(), QStringLiteral("Item300"));
}

void TestPrinting::gridListLandscape()
{
    auto table = sampleTable(2);
    m_dialogs->editGridSettings = [](GridPrintSettings& s) { s.landscape = true; };
    // The test printer is set up after the program's own settings; keep the orientation.
    m_dialogs->preparePrinter = [](QPrinter& printer) {
        printer.setResolution(kDpi);
        printer.setFullPage(true);
    };
    QVERIFY(PrintGridList(*table, QStringLiteral("Wide")));
    const PdfText pdf = readPdf(m_pdf);
    QCOMPARE(pdf.pages.size(), 1);
    // The page size read back from the PDF shows that the orientation reached the file, not just
    // the settings.
    QVERIFY(pdf.pages.first().width() > pdf.pages.first().height());
}

// Creates the application object that fonts and printing need, then runs the slots. As the
// Q_OBJECT class is defined in a .cpp file, its moc output has to be included after it.
QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
