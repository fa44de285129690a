#include "store/GridTable.h"

#include <QStringDecoder>
#include <QStringMatcher>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace duv {

GridTable::GridTable(int columns, int fixedColumns, QObject* parent)
    : QObject(parent), m_columns(std::max(1, columns)), m_designColumns(m_columns),
      m_fixedColumns(fixedColumns)
{
    m_rows.resize(2);
    m_widths.fill(kDefaultWidth, m_columns);
}

void GridTable::setRowCount(int rows)
{
    rows = std::max(1, rows);
    m_rows.resize(rows);
    ++m_changes;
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
    // Cells beyond a narrower table are gone; widening adds nothing to the rows.
    for (GridRow& r : m_rows)
        if (r.size() > columns)
            r = r.truncated(columns);
    m_widths.resize(columns, kDefaultWidth);
    ++m_changes;
    Q_EMIT tableReset();
}

QString GridTable::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return {};
    return m_rows[row].cell(column);
}

QStringList GridTable::row(int row) const
{
    QStringList cells = m_rows.value(row).cells();
    cells.resize(m_columns);
    return cells;
}

void GridTable::setCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return;
    GridRow& cells = m_rows[row];
    if (cells.cell(column) == text)
        return;
    cells = cells.withCell(column, text);
    ++m_changes;
    if (isNarrowed())
        m_hiddenStale = true;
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
    m_rows.insert(before, GridRow());
    ++m_changes;
    // The cursor stays on its record.
    const bool moved = before <= m_currentRow;
    if (moved) {
        ++m_currentRow;
        m_selTop = m_selBottom = m_currentRow;
    }
    reapplyNarrowDown();
    Q_EMIT tableReset();
    if (moved)
        Q_EMIT currentRowChanged(m_currentRow);
}

void GridTable::appendRow(const QStringList& cells)
{
    m_rows.append(GridRow(cells.mid(0, m_columns)));
    ++m_changes;
    reapplyNarrowDown();
    Q_EMIT tableReset();
}

void GridTable::removeRow(int row)
{
    if (row < 1 || row >= rowCount())
        return;
    m_rows.removeAt(row);
    ++m_changes;
    // The cursor stays on its record; when that record is the one removed, the next one (or
    // the last) is current now, which is a different record as well.
    const bool moved = row <= m_currentRow;
    if (row < m_currentRow)
        --m_currentRow;
    m_currentRow = std::min(m_currentRow, rowCount() - 1);
    if (moved)
        m_selTop = m_selBottom = m_currentRow;
    m_selTop = std::min(m_selTop, rowCount() - 1);
    m_selBottom = std::min(m_selBottom, rowCount() - 1);
    reapplyNarrowDown();
    Q_EMIT tableReset();
    if (moved)
        Q_EMIT currentRowChanged(m_currentRow);
}

void GridTable::removeSelectedRows()
{
    const int top = std::max(1, m_selTop);
    const int bottom = std::min(m_selBottom, rowCount() - 1);
    if (bottom < top)
        return;
    // A range selected while a search narrows the list may span rows the search hides; the
    // user did not see them, so they stay.
    int kept = top;
    for (int r = top; r <= bottom; ++r)
        if (isRowHidden(r))
            m_rows[kept++] = std::move(m_rows[r]);
    m_rows.remove(kept, bottom - kept + 1);
    ++m_changes;
    m_selTop = m_selBottom = std::min(top, rowCount() - 1);
    m_currentRow = m_selTop;
    reapplyNarrowDown();
    Q_EMIT tableReset();
    Q_EMIT currentRowChanged(m_currentRow);
}

void GridTable::sortByColumn(int column, Qt::SortOrder sortOrder, SortKey key)
{
    if (rowCount() < 3 || column < 0 || column >= m_columns)
        return;
    // Rows are sorted by their numbers, so the cursor can follow its record to its new place.
    QList<int> order(rowCount() - 1);
    std::iota(order.begin(), order.end(), 1);
    // The column's texts are decoded once, not at every comparison.
    QStringList keys(rowCount());
    for (int r = 1; r < rowCount(); ++r)
        keys[r] = m_rows[r].cell(column);
    QList<double> numbers;
    if (key == SortKey::Number) {
        numbers.resize(rowCount(), std::numeric_limits<double>::infinity());
        for (int r = 1; r < rowCount(); ++r) {
            bool ok = false;
            const double n = keys[r].trimmed().toDouble(&ok);
            if (ok)
                numbers[r] = n;
        }
    }
    auto less = [&keys, &numbers](int a, int b) {
        if (!numbers.isEmpty() && numbers[a] != numbers[b])
            return numbers[a] < numbers[b];
        return QString::compare(keys[a], keys[b], Qt::CaseInsensitive) < 0;
    };
    if (sortOrder == Qt::AscendingOrder)
        std::stable_sort(order.begin(), order.end(), less);
    else
        std::stable_sort(order.begin(), order.end(), [&less](int a, int b) { return less(b, a); });
    GridRows sorted;
    sorted.reserve(rowCount());
    sorted.append(std::move(m_rows[0]));
    int current = m_currentRow;
    for (int i = 0; i < order.size(); ++i) {
        sorted.append(std::move(m_rows[order[i]]));
        if (order[i] == m_currentRow)
            current = i + 1;
    }
    m_rows = std::move(sorted);
    ++m_changes;
    m_currentRow = current;
    m_selTop = m_selBottom = current;
    reapplyNarrowDown();
    Q_EMIT tableReset();
    Q_EMIT currentRowChanged(m_currentRow);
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

namespace {

// The one unit beyond ASCII that folds onto each ASCII character (the Kelvin sign onto k,
// the long s onto s), or 0. Worked out from Qt's own tables once.
const std::array<char16_t, 128>& nonAsciiFoldingOnto()
{
    static const std::array<char16_t, 128> table = [] {
        std::array<char16_t, 128> t{};
        for (char32_t c = 0x80; c < 0x10000; ++c) {
            const char32_t f = QChar::toCaseFolded(c);
            if (f < 0x80)
                t[f] = t[f] ? char16_t(0xFFFF) : char16_t(c); // 0xFFFF: more than one
        }
        return t;
    }();
    return table;
}

// How rare an ASCII character is in catalogue text (higher is rarer): the scan looks for the
// rarest character of the search text, so fewer places need a full comparison.
int rarity(char16_t c)
{
    static constexpr char kCommonFirst[] = " etaoinshrdlcumwfgypbvkjxqz";
    for (int i = 0; kCommonFirst[i]; ++i)
        if (c == char16_t(kCommonFirst[i]))
            return i;
    return c >= u'0' && c <= u'9' ? 12 : 30;
}

// Decides "the cell contains the text, case ignored" exactly as QString::contains with
// Qt::CaseInsensitive does (per UTF-16 unit case folding). Search texts are nearly always
// typed ASCII, and on a large table the general matcher's per-cell set-up dominates, so an
// ASCII text gets a direct scan for one of its characters.
class CellMatcher
{
public:
    explicit CellMatcher(const QString& text)
        : m_matcher(text, Qt::CaseInsensitive), m_size(text.size())
    {
        bool ascii = !text.isEmpty();
        for (const QChar ch : text)
            if (ch.unicode() >= 0x80)
                ascii = false;
        if (!ascii)
            return;
        m_folded = text.toCaseFolded();
        m_needle = QStringView(m_folded).utf16();
        for (qsizetype k = 1; k < m_size; ++k)
            if (rarity(m_needle[k]) > rarity(m_needle[m_anchor]))
                m_anchor = k;
        m_key = m_needle[m_anchor];
        m_other = nonAsciiFoldingOnto()[m_key];
        m_fast = m_other != 0xFFFF;
        // Upper and lower case of a letter differ only in bit 0x20.
        m_caseBit = m_key >= u'a' && m_key <= u'z' ? 0x20 : 0;
#if defined(__SSE2__)
        m_keys = _mm_set1_epi16(short(m_key));
        m_others = _mm_set1_epi16(short(m_other ? m_other : m_key));
        m_caseBits = _mm_set1_epi16(short(m_caseBit));
#endif
    }

    CellMatcher(const CellMatcher&) = delete; // m_needle points into m_folded
    CellMatcher& operator=(const CellMatcher&) = delete;

    bool matches(QStringView cell) const
    {
        if (cell.size() < m_size)
            return false;
        if (!m_fast)
            return m_matcher.indexIn(cell) >= 0;
        const char16_t* h = cell.utf16();
        const qsizetype last = cell.size() - m_size; // last possible start
        // Starts whose anchor unit matches the key are compared in full; the anchor of the
        // start s sits at key[s].
        const char16_t* key = h + m_anchor;
#if defined(__SSE2__)
        const qsizetype keyRoom = cell.size() - m_anchor;
        if (keyRoom >= 8) {
            for (qsizetype i = 0; i <= last; i += 8) {
                // The final block is read overlapping the one before; its lanes already
                // looked at are shifted out.
                const qsizetype at = std::min(i, keyRoom - 8);
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + at));
                const __m128i hit =
                    _mm_or_si128(_mm_cmpeq_epi16(_mm_or_si128(v, m_caseBits), m_keys),
                                 _mm_cmpeq_epi16(v, m_others));
                unsigned bits = unsigned(_mm_movemask_epi8(hit)) >> (2 * (i - at));
                while (bits) {
                    const qsizetype start = i + std::countr_zero(bits) / 2;
                    if (start > last)
                        return false;
                    if (matchesAt(h + start))
                        return true;
                    bits &= bits - 1;
                    bits &= bits - 1; // two mask bits per unit
                }
            }
            return false;
        }
#endif
        if (!m_other) {
            for (qsizetype start = 0; start <= last; ++start)
                if ((key[start] | m_caseBit) == m_key && matchesAt(h + start))
                    return true;
            return false;
        }
        for (qsizetype start = 0; start <= last; ++start) {
            const char16_t c = key[start];
            if (((c | m_caseBit) == m_key || c == m_other) && matchesAt(h + start))
                return true;
        }
        return false;
    }

private:
    static char16_t fold(char16_t c)
    {
        if (c < 0x80)
            return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
        return char16_t(QChar::toCaseFolded(char32_t(c)));
    }

    bool matchesAt(const char16_t* h) const
    {
        for (qsizetype k = 0; k < m_size; ++k)
            if (fold(h[k]) != m_needle[k])
                return false;
        return true;
    }

    QStringMatcher m_matcher;
    QString m_folded;
    const char16_t* m_needle = nullptr;
    qsizetype m_size;
    qsizetype m_anchor = 0;
    bool m_fast = false;
    char16_t m_key = 0;
    char16_t m_other = 0;
    char16_t m_caseBit = 0;
#if defined(__SSE2__)
    __m128i m_keys;
    __m128i m_others;
    __m128i m_caseBits;
#endif
};

// The characters beyond ASCII that fold onto each ASCII character, in UTF-8.
const std::array<QList<QByteArray>, 128>& nonAsciiFoldingsUtf8()
{
    static const std::array<QList<QByteArray>, 128> table = [] {
        std::array<QList<QByteArray>, 128> t;
        for (char32_t c = 0x80; c < 0x10000; ++c) {
            const char32_t f = QChar::toCaseFolded(c);
            if (f < 0x80 && !QChar::isSurrogate(c))
                t[f] << QString(QChar(c)).toUtf8();
        }
        return t;
    }();
    return table;
}

// CellMatcher's decision over the cells of a packed row. An ASCII search text is looked for
// in the row's UTF-8 bytes as they are, which decides the same as the scan of UTF-16 text
// unless the row holds one of the few characters beyond ASCII that fold onto ASCII (the
// Kelvin sign, the long s); those rows, and all rows for any other search text, are decoded
// cell by cell into one reused buffer.
class RowMatcher
{
public:
    explicit RowMatcher(const QString& text) : m_cells(text)
    {
        m_ascii = true;
        for (const QChar ch : text)
            if (ch.unicode() >= 0x80)
                m_ascii = false;
        if (!m_ascii)
            return;
        m_needle = text.toLatin1().toLower();
        for (const char c : m_needle) {
            const char folded = char(QChar::toCaseFolded(char32_t(c)));
            for (const QByteArray& trap : nonAsciiFoldingsUtf8()[uchar(folded)])
                if (!m_traps.contains(trap))
                    m_traps << trap;
        }
        for (qsizetype k = 1; k < m_needle.size(); ++k)
            if (rarity(char16_t(m_needle[k])) > rarity(char16_t(m_needle[m_anchor])))
                m_anchor = k;
        m_key = uchar(m_needle[m_anchor]);
        m_caseBit = m_key >= 'a' && m_key <= 'z' ? 0x20 : 0;
    }

    bool matches(const GridRow& row)
    {
        const QByteArrayView text = row.text();
        if (m_ascii && !holdsTrap(text))
            return matchesBytes(row, text);
        if (m_buffer.size() < text.size())
            m_buffer.resize(text.size());
        for (qsizetype c = 0; c < row.size(); ++c) {
            const QChar* end = m_decoder.appendToBuffer(m_buffer.data(), row.utf8(c));
            if (m_cells.matches(QStringView(m_buffer.constData(), end)))
                return true;
        }
        return false;
    }

    // The listed cells joined by single blanks, read as one text.
    bool matchesJoined(const GridRow& row, const QList<int>& columns) const
    {
        QString joined;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (i > 0)
                joined += QLatin1Char(' ');
            joined += row.cell(columns[i]);
        }
        return m_cells.matches(joined);
    }

private:
    bool holdsTrap(QByteArrayView text) const
    {
        for (const QByteArray& trap : m_traps)
            if (text.size() >= trap.size() &&
                memmem(text.data(), text.size(), trap.constData(), trap.size()))
                return true;
        return false;
    }

    // A match must lie within one cell.
    bool matchesBytes(const GridRow& row, QByteArrayView text) const
    {
        const auto* h = reinterpret_cast<const uchar*>(text.data());
        const qsizetype m = m_needle.size();
        const qsizetype last = text.size() - m;
        qsizetype cell = 0;
        qsizetype cellEnd = last < 0 ? 0 : row.end(0);
        for (qsizetype start = 0; start <= last; ++start) {
            if ((h[start + m_anchor] | m_caseBit) != m_key || !matchesAt(h + start))
                continue;
            while (cellEnd <= start)
                cellEnd = row.end(++cell);
            if (start + m <= cellEnd)
                return true;
        }
        return false;
    }

    bool matchesAt(const uchar* h) const
    {
        for (qsizetype k = 0; k < m_needle.size(); ++k) {
            const uchar c = h[k];
            if ((c >= 'A' && c <= 'Z' ? c + 32 : c) != uchar(m_needle[k]))
                return false;
        }
        return true;
    }

    CellMatcher m_cells;
    QStringDecoder m_decoder{QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                       QStringDecoder::Flag::Stateless};
    QString m_buffer;
    bool m_ascii = false;
    QByteArray m_needle;
    QList<QByteArray> m_traps;
    qsizetype m_anchor = 0;
    uchar m_key = 0;
    uchar m_caseBit = 0;
};

} // namespace

void GridTable::narrowDown(const QString& text)
{
    const bool refines = !m_hiddenStale && !m_narrowText.isEmpty() &&
                         text.contains(m_narrowText, Qt::CaseInsensitive);
    m_narrowText = text;
    m_hiddenStale = false;
    if (!isNarrowed()) {
        m_hidden.clear();
        Q_EMIT rowVisibilityChanged();
        return;
    }
    if (m_hidden.size() != rowCount())
        m_hidden.fill(false, rowCount());
    // A column filter alone needs no text matching.
    std::optional<RowMatcher> matcher;
    if (!text.isEmpty())
        matcher.emplace(text);
    const GridRows& rows = m_rows;
    bool* hidden = m_hidden.data();
    for (qsizetype r = 1; r < rows.size(); ++r) {
        // A longer search text can only hide more rows: rows already hidden stay hidden.
        if (refines && hidden[r])
            continue;
        bool hide = false;
        if (matcher)
            hide = m_narrowColumns.isEmpty() ? !matcher->matches(rows[r])
                                             : !matcher->matchesJoined(rows[r], m_narrowColumns);
        hidden[r] = hide || !passesFilter(int(r));
    }
    Q_EMIT rowVisibilityChanged();
}

void GridTable::filterByColumn(int column, const QString& value)
{
    m_filterColumn = column < m_columns ? column : -1;
    m_filterValue = value.trimmed();
    m_hiddenStale = true;
    narrowDown(m_narrowText);
}

bool GridTable::passesFilter(int row) const
{
    return m_filterColumn < 0 ||
           cell(row, m_filterColumn).trimmed().compare(m_filterValue, Qt::CaseInsensitive) == 0;
}

void GridTable::reapplyNarrowDown()
{
    if (!isNarrowed()) {
        m_hidden.clear();
        return;
    }
    const QString text = m_narrowText;
    m_narrowText.clear();
    m_hidden.clear();
    narrowDown(text);
}

void GridTable::replaceRows(const QList<QStringList>& rows, int columns)
{
    GridRows packed;
    packed.reserve(rows.size());
    for (const QStringList& r : rows)
        packed.append(GridRow(r));
    replaceRows(std::move(packed), columns);
}

void GridTable::replaceRows(GridRows rows, int columns)
{
    m_rows = std::move(rows);
    if (m_rows.isEmpty())
        m_rows.append(GridRow());
    m_columns = std::max({1, columns, m_designColumns});
    ++m_changes;
    m_widths.resize(m_columns, kDefaultWidth);
    const int last = rowCount() - 1;
    m_currentRow = std::min(m_currentRow, last);
    m_selTop = std::min(m_selTop, last);
    m_selBottom = std::min(m_selBottom, last);
    reapplyNarrowDown();
    Q_EMIT tableReset();
    // New rows: whatever the cursor's number, it points at another record now.
    Q_EMIT currentRowChanged(m_currentRow);
}

} // namespace duv
