/*
 * Turns the inventory table into one self-contained HTML string for an insurer and resolves the
 * picture file a row refers to. The report builder walks the data rows once, keeps those filed
 * under the wanted location, and adds a table row for each while a count and a total build up for
 * the closing line. Cell texts and the location pass through HtmlText on the way in, so markup
 * characters in them show as text. Nothing is written to disk here; the caller gets the string.
 */
#include "collections/InventoryReport.h"

#include "finance/FinanceText.h"
#include "platform/Paths.h"
#include "services/HtmlExport.h"
#include "store/GridTable.h"

#include <QFileInfo>
#include <QLocale>
#include <QUrl>

namespace duv {

namespace {

// These positions must stay equal to those in InventoryPage::Column, since both index the same
// table; inserting a column there shifts the numbers here.
enum {
    ColName = 0,
    ColModel = 1,
    ColSerial = 2,
    ColLocation = 4,
    ColReplacement = 11,
    ColInsured = 12,
    ColImage = 17,
    ColNotes = 18
};

QString money(double value)
{
    // "#,##0.00" whatever the desktop's language: an insurer reads the same figure.
    static const QLocale grouped(QLocale::English, QLocale::UnitedStates);
    // Two decimals, with grouping: 1234.5 becomes "1,234.50".
    return grouped.toString(value, 'f', 2);
}

} // namespace

QString InventoryPicturePath(const QString& cell)
{
    const QString text = cell.trimmed();
    if (text.isEmpty())
        return {};
    // A slash of either kind marks a path, which RecordFilePath resolves; a bare name such as
    // "sofa.jpg" is looked up as "Inventory/sofa.jpg" under the data path.
    if (text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\')))
        return RecordFilePath(text);
    return DataPath(QStringLiteral("Inventory/") + text);
}

QString InsuranceReportHtml(const GridTable& items, const QString& location,
                            const QDateTime& generated)
{
    QStringList lines = {
        QStringLiteral("<html><head><meta charset=\"UTF-8\"><title>Inventory Report</title>"),
        QStringLiteral("<style>"),
        QStringLiteral("body { font-family:Arial; margin:20px; }"),
        QStringLiteral("h1 { font-size:26px; color:#222; }"),
        QStringLiteral("h2 { font-size:20px; color:#444; margin-top:30px; }"),
        QStringLiteral("table { width:100%; border-collapse:collapse; margin-top:10px;}"),
        QStringLiteral("th { background-color:#333; color:white; padding:6px; font-size:14px;}"),
        QStringLiteral("td { border:1px solid #666; padding:6px; font-size:12px;}"),
        QStringLiteral(".total { font-weight:bold; font-size:14px; margin-top:15px; }"),
        QStringLiteral("</style></head><body>"),
        QStringLiteral("<h1>Insurance Inventory Report</h1>"),
        QStringLiteral("<div>Generated: ") +
            HtmlText(QLocale::system().toString(generated.date(), QLocale::ShortFormat) +
                     QLatin1Char(' ') +
                     QLocale::system().toString(generated.time(), QLocale::LongFormat)) +
            QStringLiteral("</div>"),
        QStringLiteral("<h2>Location: ") + HtmlText(location) + QStringLiteral("</h2>"),
        QStringLiteral("<table>"),
        QStringLiteral("<tr><th>Item Name</th><th>Value</th><th>Insured</th><th>Model</th>"
                       "<th>Serial No.</th><th>Notes</th><th>Image</th></tr>"),
    };
    // The test for all items is exact, while a single location is matched trimmed and without
    // regard to case, so " garage " in a row matches "Garage".
    const bool all = location == kAllItems;
    const QString wanted = location.trimmed();
    int count = 0;
    double total = 0;
    const auto cell = [&items](int row, int column) { return HtmlText(items.cell(row, column)); };
    // Row 0 holds the header texts, so data starts at 1.
    for (int r = 1; r < items.rowCount(); ++r) {
        if (!all && items.cell(r, ColLocation).trimmed().compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        const QString amount = items.cell(r, ColReplacement);
        const std::optional<double> value = ParseAmount(amount);
        QString valueCell = QStringLiteral("$") + money(value.value_or(0));
        // An amount nobody could read counts as nothing, and says so.
        if (!value && !amount.trimmed().isEmpty())
            valueCell += QStringLiteral(" <em>(not understood: ") + HtmlText(amount) +
                         QStringLiteral(")</em>");
        QString picture;
        const QString path = InventoryPicturePath(items.cell(r, ColImage));
        // A picture that is missing, or a path that names a folder, leaves the cell empty instead
        // of showing a broken image.
        if (!path.isEmpty() && QFileInfo(path).isFile())
            picture = QStringLiteral("<img src=\"") +
                      HtmlText(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)) +
                      QStringLiteral("\" width=\"120\">");
        lines << QStringLiteral("<tr>")
              << QStringLiteral("<td>") + cell(r, ColName) + QStringLiteral("</td>")
              << QStringLiteral("<td>") + valueCell + QStringLiteral("</td>")
              << QStringLiteral("<td>") + cell(r, ColInsured) + QStringLiteral("</td>")
              << QStringLiteral("<td>") + cell(r, ColModel) + QStringLiteral("</td>")
              << QStringLiteral("<td>") + cell(r, ColSerial) + QStringLiteral("</td>")
              << QStringLiteral("<td>") + cell(r, ColNotes) + QStringLiteral("</td>")
              << QStringLiteral("<td>") + picture + QStringLiteral("</td>")
              << QStringLiteral("</tr>");
        // An unreadable or blank amount adds 0 but its row is still counted: 1200 and an
        // unreadable one give 2 items and $1,200.00.
        total += value.value_or(0);
        ++count;
    }
    lines << QStringLiteral("</table>")
          << QStringLiteral("<div class=\"total\">TOTAL: %1 items \u2014 Estimated value $%2</div>")
                 .arg(count)
                 .arg(money(total))
          << QStringLiteral("</body></html>");
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace duv
