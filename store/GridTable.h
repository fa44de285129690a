#pragma once
// The in-memory table every catalogue keeps: rows of text cells, row 0 the header row, a
// fixed number of columns, column widths (0 = hidden), an optional fixed column 0, the current
// row and the selected range, and the rows a search text hides. Pure data: the grid widget
// shows it, file operations read and write it, and there is never a second copy of a table.
//
// Cells are addressed (row, column) as Qt does. A row holds only the cells it was given (a
// short record of a file costs no more than its text); a cell beyond them reads as empty.
#include "store/GridRow.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace duv {

class GridTable : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 64;

    // A designed table: the header row and one empty data row.
    explicit GridTable(int columns = 1, int fixedColumns = 0, QObject* parent = nullptr);

    int rowCount() const { return int(m_rows.size()); }
    void setRowCount(int rows);
    int columnCount() const { return m_columns; }
    void setColumnCount(int columns);
    // The column count of the design; a load never leaves fewer columns.
    int designColumnCount() const { return m_designColumns; }
    int fixedColumns() const { return m_fixedColumns; }
    bool hasDataRow() const { return rowCount() > 1; }

    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    // Every column of the row.
    QStringList row(int row) const;
    void setRow(int row, const QStringList& cells);
    void setHeaders(const QStringList& headers);

    int columnWidth(int column) const { return m_widths.value(column, kDefaultWidth); }
    void setColumnWidth(int column, int width);
    void setColumnWidths(const QList<int>& widths);

    // The selected data row; 0 or less means none.
    int currentRow() const { return m_currentRow; }
    void setCurrentRow(int row);
    int selectionTop() const { return m_selTop; }
    int selectionBottom() const { return m_selBottom; }
    void setSelection(int top, int bottom);

    void insertRow(int before);
    void appendRow(const QStringList& cells = {});
    void removeRow(int row);
    // Removes every data row of the selected range.
    void removeSelectedRows();
    // Data rows ordered by the text of one column, without regard to case, or by its number
    // (running numbers: "10" after "9"; a cell without one after all numbers); equal keys keep
    // their order. The current record stays current wherever it lands.
    enum class SortKey { Text, Number };
    void sortByColumn(int column, Qt::SortOrder order = Qt::AscendingOrder,
                      SortKey key = SortKey::Text);
    // Writes "1", "2", ... into column 0 of the data rows.
    void renumber();

    // Shows only the data rows with a cell containing the text (case ignored); empty shows
    // all. Hidden rows stay in the table and are saved.
    void narrowDown(const QString& text);
    QString narrowText() const { return m_narrowText; }
    // Searches look at these columns only, joined by single blanks into one text (so a text
    // may run from one into the next); none means every cell on its own.
    void setNarrowColumns(const QList<int>& columns) { m_narrowColumns = columns; }
    // Shows only the data rows whose cell in the column, trimmed, equals the value, trimmed,
    // case ignored (a location filter); a negative column shows all again. Combines with the
    // search text; hidden rows stay in the table and are saved.
    void filterByColumn(int column, const QString& value);
    int filterColumn() const { return m_filterColumn; }
    // Whether a search text or a column filter may hide rows.
    bool isNarrowed() const { return !m_narrowText.isEmpty() || m_filterColumn >= 0; }
    bool isRowHidden(int row) const;

    // Replaces every row at once (the file reader's entry point); emits one reset.
    void replaceRows(GridRows rows, int columns);
    void replaceRows(const QList<QStringList>& rows, int columns);
    // The rows as held: a row may be shorter than the column count. A copy is cheap (shared
    // until either side changes), so an operation can keep it to put the rows back.
    const GridRows& rows() const { return m_rows; }

    // Whether cells or rows changed since markUnchanged (widths, cursor and search do not
    // count), so the close can write every table a page changed.
    bool hasChanges() const { return m_changes != m_unchangedAt; }
    void markUnchanged() { m_unchangedAt = m_changes; }

Q_SIGNALS:
    // Rows or columns were added, removed, reordered or replaced.
    void tableReset();
    void cellChanged(int row, int column);
    void columnWidthChanged(int column);
    // The cursor is on another record: it moved, its record moved, or the rows were replaced.
    void currentRowChanged(int row);
    void rowVisibilityChanged();

private:
    void clampCurrent();
    void reapplyNarrowDown();
    bool passesFilter(int row) const;

    GridRows m_rows;
    QList<int> m_widths;
    QList<bool> m_hidden;
    QList<int> m_narrowColumns;
    QString m_narrowText;
    int m_filterColumn = -1;
    QString m_filterValue; // trimmed
    // Cells changed since the last search: the next one cannot trust the hidden flags.
    bool m_hiddenStale = false;
    int m_columns;
    int m_designColumns;
    int m_fixedColumns;
    int m_currentRow = 1;
    int m_selTop = 1;
    int m_selBottom = 1;
    quint64 m_changes = 0;
    quint64 m_unchangedAt = 0;
};

} // namespace duv
