/*
 * Packs cells into one block and finds them again by offsets worked out from the cell count. Rows
 * with cells are built by Builder, which gathers text and cell ends in its own buffers and copies
 * both into the block in take. A packed block is not edited: withCell and truncated send the kept
 * bytes through a new Builder, so rows sharing the old block are unaffected.
 */
#include "store/GridRow.h"

#include <cstring>

namespace duv {

namespace {

quint32 readWord(const char* at)
{
    // Copied out, as reading through a cast pointer would break the language's aliasing rules.
    quint32 word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

} // namespace

GridRow::GridRow(const QStringList& cells)
{
    Builder builder;
    for (const QString& c : cells)
        builder.append(QStringView(c));
    *this = builder.take();
}

qsizetype GridRow::size() const
{
    // A row without cells has no block, so there is no count to read.
    return m_data.isEmpty() ? 0 : readWord(m_data.constData());
}

const char* GridRow::textStart() const
{
    // Cells "ab", "" and "c" are stored as count 3, ends 2, 2 and 3, then the text from byte 16.
    return m_data.constData() + 4 * (1 + size());
}

qsizetype GridRow::end(qsizetype column) const
{
    // Does not check the column: it must be from 0 to size() - 1.
    return readWord(m_data.constData() + 4 * (1 + column));
}

QByteArrayView GridRow::utf8(qsizetype column) const
{
    if (column < 0 || column >= size())
        return {};
    const qsizetype start = column == 0 ? 0 : end(column - 1);
    return QByteArrayView(textStart() + start, end(column) - start);
}

QByteArrayView GridRow::text() const
{
    const qsizetype n = size();
    return n == 0 ? QByteArrayView() : QByteArrayView(textStart(), end(n - 1));
}

QString DecodeCell(QByteArrayView utf8)
{
    // QString::fromUtf8 would drop it.
    if (utf8.startsWith("\xEF\xBB\xBF"))
        return QChar(0xFEFF) + QString::fromUtf8(utf8.sliced(3));
    return QString::fromUtf8(utf8);
}

QString GridRow::cell(qsizetype column) const
{
    return DecodeCell(utf8(column));
}

QStringList GridRow::cells() const
{
    QStringList out;
    out.reserve(size());
    for (qsizetype c = 0; c < size(); ++c)
        out << cell(c);
    return out;
}

GridRow GridRow::withCell(qsizetype column, QStringView text) const
{
    Builder builder;
    // Setting column 4 of a two-cell row gives five cells; utf8 supplies columns 2 and 3 as empty.
    const qsizetype n = std::max(size(), column + 1);
    for (qsizetype c = 0; c < n; ++c) {
        if (c == column)
            builder.append(text);
        else
            builder.append(utf8(c));
    }
    return builder.take();
}

GridRow GridRow::truncated(qsizetype columns) const
{
    if (size() <= columns)
        return *this;
    Builder builder;
    for (qsizetype c = 0; c < columns; ++c)
        builder.append(utf8(c));
    return builder.take();
}

void GridRow::Builder::append(QStringView text)
{
    // A lone surrogate (from a damaged UTF-16 file) cannot be held in UTF-8: it becomes
    // U+FFFD, as it would when the table is written.
    const QByteArray utf8 = text.toUtf8();
    append(QByteArrayView(utf8));
}

GridRow GridRow::Builder::take()
{
    GridRow row;
    const qsizetype n = count();
    if (n > 0) {
        // Sized exactly: resize would leave room to grow in every row.
        row.m_data = QByteArray(4 * (1 + n) + m_used, Qt::Uninitialized);
        char* d = row.m_data.data();
        const quint32 cells = quint32(n);
        std::memcpy(d, &cells, 4);
        std::memcpy(d + 4, m_ends.data(), size_t(4 * n));
        // When all cells are empty the text buffer may be null, which memcpy must not be given
        // even for zero bytes.
        if (m_used > 0)
            std::memcpy(d + 4 * (1 + n), m_text.data(), size_t(m_used));
    }
    // Both buffers keep their memory; the next row overwrites the old text from the start.
    m_ends.clear();
    m_used = 0;
    return row;
}

} // namespace duv
