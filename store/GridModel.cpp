/*
 * Translates between table rows, where the header is row 0, and the rows a view sees, and answers
 * the view from the table's cells. While the table is narrowed the translation goes through
 * m_shown, otherwise by an offset of one. Edits go down through setData and come back as the
 * table's signals, the same path that changes made elsewhere take. A change of rows or visibility
 * has to pass through rebuild, which renews m_shown.
 */
#include "store/GridModel.h"

#include "store/GridTable.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

namespace duv {

GridModel::GridModel(GridTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table)
{
    connect(&m_table, &GridTable::tableReset, this, &GridModel::rebuild);
    connect(&m_table, &GridTable::rowVisibilityChanged, this, &GridModel::rebuild);
    connect(&m_table, &GridTable::cellChanged, this, &GridModel::onCellChanged);
    // Picks up a table that is already narrowed down when the model is made.
    rebuild();
}

int GridModel::tableRow(int modelRow) const
{
    if (modelRow < 0 || modelRow >= rowCount())
        return -1;
    // With table rows 2, 5 and 9 shown, model row 1 is table row 5; without narrowing it is table
    // row 2.
    return m_narrowed ? m_shown[modelRow] : modelRow + 1;
}

int GridModel::modelRow(int tableRow) const
{
    if (!m_narrowed)
        return tableRow >= 1 && tableRow < m_table.rowCount() ? tableRow - 1 : -1;
    // Relies on m_shown being ascending. With 2, 5 and 9 shown, table row 6 lands on 9, which
    // differs, so the answer is -1.
    const auto it = std::lower_bound(m_shown.begin(), m_shown.end(), tableRow);
    return it != m_shown.end() && *it == tableRow ? int(it - m_shown.begin()) : -1;
}

bool GridModel::modelRange(int top, int bottom, int* first, int* last) const
{
    if (!m_narrowed) {
        *first = std::max(top, 1) - 1;
        *last = std::min(bottom, m_table.rowCount() - 1) - 1;
    } else {
        *first = int(std::lower_bound(m_shown.begin(), m_shown.end(), top) - m_shown.begin());
        *last = int(std::upper_bound(m_shown.begin(), m_shown.end(), bottom) - m_shown.begin()) - 1;
    }
    // With 2, 5 and 9 shown, the range 6 to 8 gives first 2 and last 1: nothing shown. Both
    // outputs are written even then.
    return *first <= *last && *first >= 0 && *last < rowCount();
}

void GridModel::setBanded(bool banded)
{
    if (m_banded == banded)
        return;
    m_banded = banded;
    repaintAll();
}

void GridModel::setRowColour(RowColour colour)
{
    m_rowColour = std::move(colour);
    repaintAll();
}

void GridModel::setEditable(bool editable)
{
    m_editable = editable;
}

void GridModel::setSecretColumn(int column)
{
    if (!m_secretColumns.contains(column))
        m_secretColumns << column;
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_narrowed ? int(m_shown.size()) : m_table.rowCount() - 1;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.columnCount();
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // Colours and bands go by table row, so a row keeps its shade while the list is narrowed: rows
    // 1 and 3 side by side are both grey.
    const int row = tableRow(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_table.cell(row, index.column());
    case Qt::AccessibleTextRole:
        // Assistive tools fall back to the display text when this is empty.
        if (m_secretColumns.contains(index.column()))
            return QStringLiteral("hidden");
        return {};
    case Qt::BackgroundRole:
        // The fixed column looks like the header, as it stands for the row's title.
        if (index.column() < m_table.fixedColumns())
            return QGuiApplication::palette().color(QPalette::Button);
        if (m_rowColour) {
            const QColor colour = m_rowColour(row);
            if (colour.isValid())
                return colour;
        }
        if (m_banded)
            return row % 2 == 1 ? bandColour() : QColor(Qt::white);
        return {};
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The table announces the change, which comes back here as dataChanged.
    m_table.setCell(tableRow(index.row()), index.column(), value.toString());
    // Also true when the text was the same already; the table then announces nothing.
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_table.cell(0, section);
    // The table's own row number, so narrowed rows keep theirs and the numbers may skip.
    return tableRow(section);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable && index.column() >= m_table.fixedColumns())
        f |= Qt::ItemIsEditable;
    return f;
}

void GridModel::rebuild()
{
    // The table has already changed shape; a reset is the only honest notice for that.
    beginResetModel();
    m_shown.clear();
    // A copy of the table's state, so that it and m_shown change together, inside the reset.
    m_narrowed = m_table.isNarrowed();
    if (m_narrowed) {
        for (int r = 1; r < m_table.rowCount(); ++r)
            if (!m_table.isRowHidden(r))
                m_shown.append(r);
    }
    endResetModel();
}

void GridModel::onCellChanged(int row, int column)
{
    if (row == 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
        return;
    }
    // A hidden row has no model index to announce. A shown row stays shown even if its new text no
    // longer matches, until the table is narrowed again.
    const int shown = modelRow(row);
    if (shown < 0)
        return;
    const QModelIndex i = index(shown, column);
    Q_EMIT dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

void GridModel::repaintAll()
{
    // Without a row or a column there is no valid corner index to send.
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                           {Qt::BackgroundRole});
}

} // namespace duv
