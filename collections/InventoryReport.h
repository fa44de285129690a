#pragma once
// The home inventory's pages for the outside world: the insurance report an insurer is handed
// and the picture-gallery form of the whole table.
#include <QDateTime>
#include <QString>

namespace duv {

class GridTable;

// The report's word for "every location".
inline const QString kAllItems = QStringLiteral("All Items");

// The picture file an item's Image cell names: a full path as it is (a Windows one found here),
// a bare file name in the "Inventory" folder; empty for an empty cell.
QString InventoryPicturePath(const QString& cell);

// The insurance report of the items filed under the location (trimmed, case ignored), or of
// every item for kAllItems: one row per item with its replacement cost, its insured state,
// model, serial number, notes and picture, then the count and the total of the costs. Every
// cell is escaped; UTF-8.
QString InsuranceReportHtml(const GridTable& items, const QString& location,
                            const QDateTime& generated);

} // namespace duv
