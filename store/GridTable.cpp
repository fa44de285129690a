#include "store/GridTable.h"

#include <QStringMatcher>
#include <algorithm>

namespace duv {

GridTable::GridTable(int columns, int fixedColumns, QObject* parent)
    : QObject(parent), m_columns(std::max(1, columns)), m_designColumns(m_columns),
      m_fixedColumns(fixedColumns)
{
    m_rows.resize(2);
    for (QStringList& r : m_rows)
        r.resize(m_columns);
    m_widths.fill(kDefaultWidth, m_columns);
}

void GridTable::setRowCount(int rows)
{
    rows = std::max(1, rows);
    const int old = rowCount();
    m_rows.resize(rows);
    for (int r = old; r < rows; ++r)
        m_rows[r].resize(m_columns);
    clampCurrent();
    reapplyNarrowDown();
    Q_EMIT tableReset();
}

void GridTable::setColumnCount(int columns)
{
    columns = std::max(1, columns);
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (QStringList& r : m_rows)
        r.resize(columns);
    m_widths.resize(columns, kDefaultWidth);
    Q_EMIT tableReset();
}

QString GridTable::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return {};
    return m_rows[row][column];
}

void GridTable::setCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return;
    QString& target = m_rows[row][column];
    if (target == text)
        return;
    target = text;
    Q_EMIT cellChanged(row, column);
}

void GridTable::setRow(int row, const QStringList& cells)
{
    for (int c = 0; c < m_columns; ++c)
        setCell(row, c, cells.value(c));
}

void GridTable::setHeaders(const QStringList& headers)
{
    for (int c = 0; c < headers.size() && c < m_columns; ++c)
        setCell(0, c, headers[c]);
}

void GridTable::setColumnWidth(int column, int width)
{
    if (column < 0 || column >= m_columns || m_widths[column] == width)
        return;
    m_widths[column] = width;
    Q_EMIT columnWidthChanged(column);
}

void GridTable::setColumnWidths(const QList<int>& widths)
{
    for (int c = 0; c < widths.size(); ++c)
        setColumnWidth(c, widths[c]);
}

void GridTable::setCurrentRow(int row)
{
    row = std::clamp(row, 0, rowCount() - 1);
    m_selTop = m_selBottom = row;
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    Q_EMIT currentRowChanged(row);
}

void GridTable::setSelection(int top, int bottom)
{
    if (top > bottom)
        std::swap(top, bottom);
    const int last = rowCount() - 1;
    m_selTop = std::clamp(top, 0, last);
    m_selBottom = std::clamp(bottom, 0, last);
    if (m_currentRow < m_selTop || m_currentRow > m_selBottom) {
        m_currentRow = m_selTop;
        Q_EMIT currentRowChanged(m_currentRow);
    }
}

void GridTable::clampCurrent()
{
    const int last = rowCount() - 1;
    const int row = std::min(m_currentRow, last);
    m_selTop = std::min(m_selTop, last);
    m_selBottom = std::min(m_selBottom, last);
    if (row != m_currentRow) {
        m_currentRow = row;
        Q_EMIT currentRowChanged(row);
    }
}

void GridTable::insertRow(int before)
{
    before = std::clamp(before, 1, rowCount());
    m_rows.insert(before, QStringList(m_columns));
    reapplyNarrowDown();
    Q_EMIT tableReset();
}

void GridTable::appendRow(const QStringList& cells)
{
    QStringList r = cells;
    r.resize(m_columns);
    m_rows.append(r);
    reapplyNarrowDown();
    Q_EMIT tableReset();
}

void GridTable::removeRow(int row)
{
    if (row < 1 || row >= rowCount())
        return;
    m_rows.removeAt(row);
    clampCurrent();
    reapplyNarrowDown();
    Q_EMIT tableReset();
}

void GridTable::removeSelectedRows()
{
    const int top = std::max(1, m_selTop);
    const int bottom = std::min(m_selBottom, rowCount() - 1);
    if (bottom < top)
        return;
    m_rows.remove(top, bottom - top + 1);
    m_selTop = m_selBottom = std::min(top, rowCount() - 1);
    m_currentRow = m_selTop;
    reapplyNarrowDown();
    Q_EMIT tableReset();
    Q_EMIT currentRowChanged(m_currentRow);
}

void GridTable::sortByColumn(int column, Qt::SortOrder order)
{
    if (rowCount() < 3 || column < 0 || column >= m_columns)
        return;
    auto less = [column](const QStringList& a, const QStringList& b) {
        return QString::compare(a[column], b[column], Qt::CaseInsensitive) < 0;
    };
    if (order == Qt::AscendingOrder)
        std::stable_sort(m_rows.begin() + 1, m_rows.end(), less);
    else
        std::stable_sort(m_rows.begin() + 1, m_rows.end(),
                         [&less](const QStringList& a, const QStringList& b) { return less(b, a); });
    reapplyNarrowDown();
    Q_EMIT tableReset();
}

void GridTable::renumber()
{
    for (int r = 1; r < rowCount(); ++r)
        setCell(r, 0, QString::number(r));
}

bool GridTable::isRowHidden(int row) const
{
    return row > 0 && row < m_hidden.size() && m_hidden[row];
}

void GridTable::narrowDown(const QString& text)
{
    const bool refines = !m_narrowText.isEmpty() && text.contains(m_narrowText, Qt::CaseInsensitive);
    m_narrowText = text;
    if (text.isEmpty()) {
        m_hidden.clear();
        Q_EMIT rowVisibilityChanged();
        return;
    }
    if (m_hidden.size() != rowCount()) {
        m_hidden.fill(false, rowCount());
    }
    const QStringMatcher matcher(text, Qt::CaseInsensitive);
    for (int r = 1; r < rowCount(); ++r) {
        // A longer search text can only hide more rows: rows already hidden stay hidden.
        if (refines && m_hidden[r])
            continue;
        bool found = false;
        for (const QString& c : std::as_const(m_rows[r]))
            if (c.size() >= text.size() && matcher.indexIn(c) >= 0) {
                found = true;
                break;
            }
        m_hidden[r] = !found;
    }
    Q_EMIT rowVisibilityChanged();
}

void GridTable::reapplyNarrowDown()
{
    if (m_narrowText.isEmpty()) {
        m_hidden.clear();
        return;
    }
    const QString text = m_narrowText;
    m_narrowText.clear();
    m_hidden.clear();
    narrowDown(text);
}

void GridTable::replaceRows(QList<QStringList>&& rows, int columns)
{
    m_rows = std::move(rows);
    if (m_rows.isEmpty())
        m_rows.append(QStringList());
    m_columns = std::max({1, columns, m_designColumns});
    for (QStringList& r : m_rows)
        if (r.size() != m_columns)
            r.resize(m_columns);
    m_widths.resize(m_columns, kDefaultWidth);
    clampCurrent();
    reapplyNarrowDown();
    Q_EMIT tableReset();
}

} // namespace duv
