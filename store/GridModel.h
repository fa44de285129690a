#pragma once
// Presents a GridTable to Qt's item views. Row 0 of the table is the header row and becomes the
// horizontal header; the data rows follow in table order, model row r being table row r + 1
// while no search text narrows the table down. Rows a search hides are left out of the model
// altogether: hiding them one by one in the view costs seconds at 100,000 rows, leaving them
// out is one pass. The table stays the only copy of the data: the model reads cells on demand
// and forwards the table's change signals.
#include <QAbstractTableModel>
#include <QColor>
#include <functional>

namespace duv {

class GridTable;

class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The background of a data row, by table row number; an invalid colour falls back to the
    // banding.
    using RowColour = std::function<QColor(int row)>;

    static QColor bandColour() { return QColor(240, 240, 240); }

    explicit GridModel(GridTable& table, QObject* parent = nullptr);

    GridTable& table() const { return m_table; }

    // The table row a model row shows, and back; -1 for a row not shown.
    int tableRow(int modelRow) const;
    int modelRow(int tableRow) const;
    // The model rows of the shown table rows between top and bottom (inclusive); false when
    // none of them is shown.
    bool modelRange(int top, int bottom, int* first, int* last) const;

    // Odd data rows light grey, even ones white.
    void setBanded(bool banded);
    bool isBanded() const { return m_banded; }
    void setRowColour(RowColour colour);
    // Cells of the columns after the fixed ones may be edited in place.
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }
    // A secret column's cells read "hidden" to screen readers and other assistive tools,
    // whether the column is shown or not.
    void setSecretColumn(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void rebuild();
    void onCellChanged(int row, int column);
    void repaintAll();

    GridTable& m_table;
    // The shown table rows, ascending, while the table is narrowed down; empty otherwise.
    QList<int> m_shown;
    bool m_narrowed = false;
    RowColour m_rowColour;
    bool m_banded = true;
    bool m_editable = false;
    QList<int> m_secretColumns;
};

} // namespace duv
