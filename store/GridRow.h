#pragma once
// One row of a table with all its cells in one block: the cell count, where each cell's text
// ends, then the cells' UTF-8 text back to back. A table of 100,000 rows costs one allocation
// per row rather than one per cell, a row of plain text takes about the bytes of its file
// record, and a copy of a row (or of all rows, kept to undo an operation) shares the block.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <vector>

namespace duv {

class GridRow
{
public:
    GridRow() = default;
    explicit GridRow(const QStringList& cells);

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    // A cell beyond the row reads as empty.
    QString cell(qsizetype column) const;
    QByteArrayView utf8(qsizetype column) const;
    // Every cell's text back to back, and where cell i ends in it.
    QByteArrayView text() const;
    qsizetype end(qsizetype column) const;
    QStringList cells() const;

    // The row with one cell replaced; a row shorter than the column grows to it.
    GridRow withCell(qsizetype column, QStringView text) const;
    GridRow truncated(qsizetype columns) const;

    friend bool operator==(const GridRow& a, const GridRow& b) { return a.m_data == b.m_data; }

    // Collects a row's cells, then packs them into a row; reused from row to row, so a load
    // allocates only the rows themselves. Inline: a load calls it for every cell.
    class Builder
    {
    public:
        void append(QByteArrayView utf8)
        {
            char* at = reserve(utf8.size());
            if (!utf8.isEmpty())
                std::memcpy(at, utf8.data(), size_t(utf8.size()));
            endCell(at + utf8.size());
        }
        void append(QStringView text);
        // Room for `bytes` more text, to be filled and then closed with endCell; several cells
        // may be written into one reserve.
        char* reserve(qsizetype bytes)
        {
            if (qsizetype(m_text.size()) < m_used + bytes)
                m_text.resize(size_t(std::max(m_used + bytes, 2 * qsizetype(m_text.size()))));
            return m_text.data() + m_used;
        }
        void endCell(const char* end)
        {
            m_used = end - m_text.data();
            m_ends.push_back(quint32(m_used));
        }
        qsizetype count() const { return qsizetype(m_ends.size()); }
        GridRow take();

    private:
        std::vector<char> m_text;
        qsizetype m_used = 0;
        std::vector<quint32> m_ends;
    };

private:
    const char* textStart() const;

    QByteArray m_data;
};

using GridRows = QList<GridRow>;

// A cell's text from its UTF-8; a leading U+FEFF is text here, not a mark.
QString DecodeCell(QByteArrayView utf8);

} // namespace duv
