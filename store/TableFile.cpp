#include "store/TableFile.h"

#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "store/GridTable.h"

#include <QFile>
#include <QSaveFile>
#include <bit>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace duv {

namespace {

constexpr QChar kQuote = u'"';
constexpr QChar kLineTab = QChar(11); // stands for a line break inside a one-line cell
constexpr char16_t kCandidates[] = {u',', u';', u'#', u'\t', u'|', u'@', u'*', u'-', u'+', u'&'};

// Occurrences of ch outside stretches that run from a double quote to the next one; an
// unclosed stretch counts what it holds. Only the double quote quotes: an apostrophe is a
// letter ("Macy's", "O'Neal").
int countOutsideStretches(QStringView text, QChar ch)
{
    int count = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == kQuote) {
            const qsizetype close = text.indexOf(c, i + 1);
            if (close >= 0) {
                i = close;
                continue;
            }
            return count + int(text.mid(i + 1).count(ch));
        }
        if (c == ch)
            ++count;
    }
    return count;
}

// Records are read from the file's UTF-8 bytes. Every character that means something to the
// format is ASCII, and no byte of a longer UTF-8 sequence is, so the bytes split exactly as the
// text would; each cell goes straight into its row's block (store/GridRow.h).
using Bytes = std::string_view;
constexpr char kQuoteByte = '"';
constexpr char kLineTabByte = '\v';

// Splits records into cells. A record's delimiters and quotes are found in one pass over it,
// 64 bytes at a time, and then read bit by bit: its cells are mostly short, and a library call
// per cell cost more than the cell. Each cell is copied once, into the row being built.
class RecordSplitter
{
public:
    // `delim` 0: the record is one cell. `openEnded` marks the file's last record when its
    // quotes never balance: a quoted cell without closing quote then keeps the rest of the
    // record. `tabs`: the record may hold line tabs.
    void split(Bytes rec, char delim, bool openEnded, bool tabs, GridRow::Builder& cells)
    {
        m_rec = rec;
        m_tabs = tabs;
        scan(delim);
        const qsizetype n = qsizetype(rec.size());
        // Room for the whole record with its line tabs doubled, and for a last 16-byte copy.
        m_out = cells.reserve((tabs ? 2 * n : n) + 16);
        qsizetype pos = 0;
        qsizetype next = delim ? nextDelim(pos) : -1;
        while (next >= 0) {
            while (pos < n && rec[pos] == ' ')
                ++pos;
            if (pos < n && rec[pos] == kQuoteByte) {
                bool doubled = false;
                const qsizetype close = closingQuote(pos + 1, &doubled);
                if (close >= 0) {
                    put(cells, pos + 1, close, doubled);
                    const qsizetype after = nextDelim(close + 1);
                    pos = after < 0 ? n : after + 1;
                } else if (openEnded) {
                    put(cells, pos + 1, n, true);
                    pos = n;
                } else {
                    put(cells, pos, pos, false);
                    pos = nextDelim(pos) + 1;
                }
            } else {
                // Neither a blank nor a quote is ever the delimiter: the cell ends at `next`.
                put(cells, pos, next, false);
                pos = next + 1;
            }
            next = pos < n ? nextDelim(pos) : -1;
        }
        if (pos < n) {
            while (pos < n && rec[pos] == ' ')
                ++pos;
            if (pos < n && rec[pos] == kQuoteByte) {
                const qsizetype from = pos + 1;
                const qsizetype to = n > from && rec[n - 1] == kQuoteByte ? n - 1 : n;
                const qsizetype quote = nextQuote(from);
                put(cells, from, to, quote >= 0 && quote < to);
            } else {
                put(cells, pos, n, false);
            }
        }
    }

private:
    // The masks of each 64-byte block: delimiters, then quotes.
    void scan(char delim)
    {
        const qsizetype n = qsizetype(m_rec.size());
        const qsizetype blocks = (n + 63) / 64;
        m_masks.resize(size_t(2 * blocks));
        for (qsizetype b = 0; b < blocks; ++b) {
            const char* p = m_rec.data() + 64 * b;
            char tail[64];
            if (n - 64 * b < 64) {
                // Padded with a byte that is neither a quote nor any delimiter.
                std::memset(tail, 'a', sizeof tail);
                std::memcpy(tail, p, size_t(n - 64 * b));
                p = tail;
            }
            quint64 delims = 0, quotes = 0;
#if defined(__SSE2__)
            const __m128i d = _mm_set1_epi8(delim), q = _mm_set1_epi8(kQuoteByte);
            for (int k = 0; k < 4; ++k) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
                delims |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, d)))) << (16 * k);
                quotes |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, q)))) << (16 * k);
            }
#else
            for (int k = 0; k < 64; ++k) {
                delims |= quint64(p[k] == delim) << k;
                quotes |= quint64(p[k] == kQuoteByte) << k;
            }
#endif
            m_masks[size_t(2 * b)] = delims;
            m_masks[size_t(2 * b + 1)] = quotes;
        }
    }

    // The first delimiter or quote at or after `from`, or -1.
    qsizetype nextBit(int which, qsizetype from) const
    {
        const qsizetype blocks = qsizetype(m_masks.size()) / 2;
        qsizetype block = from >> 6;
        if (block >= blocks)
            return -1;
        quint64 mask = m_masks[size_t(2 * block + which)] & (~quint64(0) << (from & 63));
        while (!mask) {
            if (++block >= blocks)
                return -1;
            mask = m_masks[size_t(2 * block + which)];
        }
        return (block << 6) + std::countr_zero(mask);
    }
    qsizetype nextDelim(qsizetype from) const { return nextBit(0, from); }
    qsizetype nextQuote(qsizetype from) const { return nextBit(1, from); }

    // Index of the quote that closes a quoted cell whose text starts at `from`, or -1.
    // `doubled` tells whether the cell holds doubled quotes before it.
    qsizetype closingQuote(qsizetype from, bool* doubled) const
    {
        const qsizetype n = qsizetype(m_rec.size());
        *doubled = false;
        qsizetype i = nextQuote(from);
        while (i >= 0) {
            qsizetype j = i;
            while (j < n && m_rec[j] == kQuoteByte)
                ++j;
            if (j - i > 1)
                *doubled = true;
            if (j == n)
                return n - 1;
            if ((j - i) % 2 == 1)
                return j - 1;
            i = nextQuote(j);
        }
        return -1;
    }

    // Adds the cell of the record's bytes [from, to): with `unquote`, doubled quotes stand for
    // one; line tabs stand for line breaks. Inlined at each call, since nearly every cell is a
    // plain copy; the rare escaped copy stays out of line.
    [[gnu::always_inline]] void put(GridRow::Builder& cells, qsizetype from, qsizetype to,
                                    bool unquote)
    {
        const char* s = m_rec.data() + from;
        const qsizetype n = to - from;
        if (unquote || (m_tabs && std::memchr(s, kLineTabByte, size_t(n)) != nullptr)) {
            putEscaped(s, n, unquote);
        } else {
#if defined(__SSE2__)
            // Sixteen bytes at a time while the record holds them; what is written past the
            // cell lies in the room reserved for the record and is overwritten by the next.
            if (qsizetype(m_rec.size()) - from >= ((n + 15) & ~qsizetype(15))) {
                for (qsizetype i = 0; i < n; i += 16)
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(m_out + i),
                                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
            } else
#endif
                if (n > 0)
                std::memcpy(m_out, s, size_t(n));
            m_out += n;
        }
        cells.endCell(m_out);
    }

    [[gnu::noinline]] void putEscaped(const char* s, qsizetype n, bool unquote)
    {
        for (qsizetype i = 0; i < n; ++i) {
            const char c = s[i];
            if (c == kLineTabByte) {
                *m_out++ = '\r';
                *m_out++ = '\n';
                continue;
            }
            *m_out++ = c;
            if (unquote && c == kQuoteByte && i + 1 < n && s[i + 1] == kQuoteByte)
                ++i;
        }
    }

    Bytes m_rec;
    bool m_tabs = false;
    char* m_out = nullptr;
    std::vector<quint64> m_masks;
};

// Walks text record by record: physical lines (ended by CR, LF or CR LF), joined while their
// double quotes are unbalanced. Only the record being joined is copied. Text that is not
// `final` is a slice of a longer file: a record that may go on past its end is left for the
// next slice.
class RecordReader
{
public:
    RecordReader(Bytes text, bool final) : m_all(text), m_final(final) {}

    // False at the end, or at a record the slice may cut short (pos() is then where it starts).
    // `openEnded` is set for a last record whose quotes never balance; tabs() tells whether
    // the record may hold line tabs.
    bool next(Bytes* record, bool* openEnded)
    {
        *openEnded = false;
        m_tabs = false;
        const qsizetype start = m_pos;
        if (m_pos >= qsizetype(m_all.size()))
            return false;
        Bytes line;
        bool odd = readLine(&line);
        if (!m_ended && !m_final) {
            m_pos = start;
            return false;
        }
        if (!odd) {
            *record = line;
            return true;
        }
        m_joined.assign(line);
        while (odd) {
            if (m_pos >= qsizetype(m_all.size())) {
                if (!m_final) {
                    m_pos = start;
                    return false;
                }
                *openEnded = true;
                break;
            }
            odd ^= readLine(&line);
            if (!m_ended && !m_final) {
                m_pos = start;
                return false;
            }
            m_joined += "\r\n";
            m_joined += line;
        }
        *record = m_joined;
        return true;
    }

    qsizetype pos() const { return m_pos; }
    bool tabs() const { return m_tabs; }

private:
    // The next physical line; returns whether it holds an odd number of double quotes.
    // m_ended tells whether its line break is whole within the text (a CR at the very end may
    // be the first of CR LF).
    bool readLine(Bytes* line)
    {
        const qsizetype n = qsizetype(m_all.size());
        const char* p = m_all.data();
        qsizetype end = m_pos;
        bool odd = false;
#if defined(__SSE2__)
        // Sixteen bytes at a time: where the line ends, and the quotes and tabs before it.
        const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
        const __m128i quote = _mm_set1_epi8(kQuoteByte), tab = _mm_set1_epi8(kLineTabByte);
        for (; end + 16 <= n; end += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + end));
            const unsigned breaks = unsigned(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
            unsigned quoted = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quote)));
            unsigned tabbed = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, tab)));
            if (breaks) {
                const int at = std::countr_zero(breaks);
                quoted &= (1u << at) - 1;
                tabbed &= (1u << at) - 1;
                odd ^= bool(__builtin_parity(quoted));
                m_tabs |= tabbed != 0;
                end += at;
                break;
            }
            odd ^= bool(__builtin_parity(quoted));
            m_tabs |= tabbed != 0;
        }
        if (end >= n || (p[end] != '\r' && p[end] != '\n'))
#endif
        for (; end < n; ++end) {
            const char c = p[end];
            // One comparison lets nearly every byte pass: all four are below '#'.
            if (uchar(c) > uchar('"'))
                continue;
            if (c == '\r' || c == '\n')
                break;
            if (c == kQuoteByte)
                odd = !odd;
            else if (c == kLineTabByte)
                m_tabs = true;
        }
        m_ended = end < n && !(p[end] == '\r' && end + 1 == n);
        *line = m_all.substr(m_pos, end - m_pos);
        m_pos = end;
        if (m_pos < n && p[m_pos] == '\r')
            ++m_pos;
        if (m_pos < n && p[m_pos] == '\n')
            ++m_pos;
        return odd;
    }

    Bytes m_all;
    bool m_final;
    bool m_ended = false;
    bool m_tabs = false;
    qsizetype m_pos = 0;
    std::string m_joined;
};

// About what a row costs in memory: its list slot and block header, the cell ends, the text.
qsizetype rowCost(const GridRow& row)
{
    return 72 + 4 * row.size() + row.text().size();
}

// Makes rows of the records of UTF-8 text (without mark), given whole or in slices, for a
// table designed with `designColumns`.
class RecordDecoder
{
public:
    // Whatever the file's shape, the table may take only a small multiple of its size; a file
    // that would need more is refused before it takes the memory.
    RecordDecoder(int designColumns, qsizetype textBytes)
        : m_designColumns(designColumns), m_columns(designColumns),
          m_budget(qsizetype(64) * 1024 * 1024 + 6 * textBytes)
    {
        m_content.result = LoadResult::Empty;
    }

    // Decodes the whole records at the start of the text, all of it when `final`; returns the
    // bytes used. False when the table is refused.
    bool feed(Bytes text, bool final, qsizetype* used)
    {
        *used = 0;
        if (!m_delimKnown && !findDelimiter(text, final))
            return true;
        RecordReader reader(text, final);
        Bytes record;
        bool openEnded = false;
        GridRows& rows = m_content.rows;
        while (reader.next(&record, &openEnded)) {
            m_splitter.split(record, m_delim, openEnded, reader.tabs(), m_cells);
            m_columns = std::max(m_columns, int(m_cells.count()));
            rows.append(m_cells.take());
            m_cost += rowCost(rows.back());
            if (m_cost > m_budget) {
                m_content.result = LoadResult::Unreadable;
                m_content.error =
                    QStringLiteral("its records would take far more memory than a table "
                                   "of its size may (stopped after %1 records)")
                        .arg(rows.size() - 1);
                m_content.rows.clear();
                return false;
            }
        }
        *used = reader.pos();
        return true;
    }

    TableFileContent finish()
    {
        if (m_content.result != LoadResult::Unreadable && !m_content.rows.isEmpty())
            m_content.result = LoadResult::Loaded;
        m_content.columns = m_columns;
        return std::move(m_content);
    }

private:
    // The delimiter comes from the first two records; false while the text does not hold
    // them yet. A table designed with one column has none: its cells, such as file paths
    // ("shaq-front.jpg"), hold candidates that would split them.
    bool findDelimiter(Bytes text, bool final)
    {
        if (m_designColumns > 1) {
            RecordReader reader(text, final);
            Bytes record;
            bool openEnded = false;
            if (!reader.next(&record, &openEnded)) {
                if (!final)
                    return false;
                record = Bytes();
            }
            const QString first =
                DecodeCell(QByteArrayView(record.data(), qsizetype(record.size())));
            if (!reader.next(&record, &openEnded)) {
                if (!final)
                    return false;
                record = Bytes();
            }
            const QString second =
                DecodeCell(QByteArrayView(record.data(), qsizetype(record.size())));
            m_delim = char(DetectDelimiter(first, second).unicode());
        }
        m_delimKnown = true;
        return true;
    }

    int m_designColumns;
    int m_columns;
    qsizetype m_budget;
    qsizetype m_cost = 0;
    bool m_delimKnown = false;
    char m_delim = 0;
    RecordSplitter m_splitter;
    GridRow::Builder m_cells;
    TableFileContent m_content;
};

TableFileContent decodeRecords(Bytes text, int designColumns)
{
    RecordDecoder decoder(designColumns, qsizetype(text.size()));
    qsizetype used = 0;
    decoder.feed(text, true, &used);
    return decoder.finish();
}

} // namespace

QChar DetectDelimiter(QStringView first, QStringView second)
{
    QChar delim;
    int best = 0;
    for (const char16_t c : kCandidates) {
        const int a = countOutsideStretches(first, c), b = countOutsideStretches(second, c);
        if (a == b && a > best) {
            delim = c;
            best = a;
        }
    }
    if (!delim.isNull())
        return delim;
    for (const char16_t c : kCandidates) {
        const int a = int(first.count(QChar(c))), b = int(second.count(QChar(c)));
        if (a == b && a > best) {
            delim = c;
            best = a;
        }
    }
    if (!delim.isNull())
        return delim;
    // The last pass takes the candidate either record holds most. Counted outside stretches
    // first: a lone header row of quoted cells holding ";" or "#" is split at its commas, not at
    // what its cells hold. Plain counts only when that finds nothing.
    for (const bool outside : {true, false}) {
        if (!delim.isNull())
            break;
        for (const char16_t c : kCandidates) {
            const int a = outside ? countOutsideStretches(first, c) : int(first.count(QChar(c)));
            const int b = outside ? countOutsideStretches(second, c) : int(second.count(QChar(c)));
            if (a > best || b > best) {
                delim = c;
                best = std::max(a, b);
            }
        }
    }
    return delim;
}

namespace {

// The whole file decoded as its encoding says, then split: for the few files that are not
// plain UTF-8.
TableFileContent readConverted(const QString& path, int designColumns)
{
    TableFileContent content;
    auto bytes = ReadFileBytes(path, &content.error);
    if (!bytes) {
        content.result = content.error.isEmpty() ? LoadResult::Missing : LoadResult::Unreadable;
        return content;
    }
    if (DetectEncoding(*bytes) != TextEncoding::Utf8)
        *bytes = DecodeText(*bytes).toUtf8();
    return decodeRecords(Bytes(bytes->constData(), size_t(bytes->size())), designColumns);
}

} // namespace

TableFileContent ReadTableFile(const QString& path, int designColumns)
{
    TableFileContent content;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        content.result = file.exists() ? LoadResult::Unreadable : LoadResult::Missing;
        if (content.result == LoadResult::Unreadable)
            content.error = file.errorString();
        return content;
    }
    // Far beyond any household's table; reading it whole could take the computer's memory.
    constexpr qint64 kLargestTable = qint64(1) << 30;
    if (file.size() > kLargestTable) {
        content.result = LoadResult::Unreadable;
        content.error =
            QStringLiteral("the file is too large for a table (%1 bytes)").arg(file.size());
        return content;
    }
    // Nearly every file is UTF-8 without a mark: it is split as it is read, a slice at a time,
    // so its bytes are never all held beside its rows. A mark, or a byte that is not UTF-8,
    // sends the file to the reader that decodes it whole.
    constexpr qsizetype kSlice = qsizetype(1) << 20;
    RecordDecoder decoder(designColumns, qsizetype(file.size()));
    QByteArray buffer;
    // Room for a slice and what is kept of the last one, so the block is not moved each time.
    buffer.reserve(2 * kSlice);
    qsizetype kept = 0;
    // Of the bytes kept from the last slice, those already known to be UTF-8.
    qsizetype checked = 0;
    for (bool first = true;; first = false) {
        // A record longer than a slice is read on with slices as large as it, so it is
        // scanned a few times at most.
        const qsizetype want = std::max(kSlice, kept);
        buffer.resize(kept + want);
        const qint64 got = file.read(buffer.data() + kept, want);
        if (got < 0) {
            content.result = LoadResult::Unreadable;
            content.error = file.errorString();
            return content;
        }
        const qsizetype have = kept + qsizetype(got);
        const bool final = got == 0;
        const Bytes text(buffer.constData(), size_t(have));
        if (first && (text.starts_with("\xEF\xBB\xBF") || text.starts_with("\xFF\xFE") ||
                      text.starts_with("\xFE\xFF")))
            return readConverted(path, designColumns);
        bool invalid = false;
        const qsizetype valid =
            checked + ValidUtf8Prefix(QByteArrayView(buffer.constData() + checked, have - checked),
                                      &invalid);
        if (valid < have && (invalid || final))
            return readConverted(path, designColumns);
        qsizetype used = 0;
        if (!decoder.feed(text, final, &used) || final)
            break;
        kept = have - used;
        checked = std::max(valid - used, qsizetype(0));
        std::memmove(buffer.data(), buffer.constData() + used, size_t(kept));
    }
    return decoder.finish();
}

LoadResult ApplyTableFile(GridTable& table, TableFileContent&& content, QString* error)
{
    if (content.result != LoadResult::Loaded) {
        if (error && !content.error.isEmpty())
            *error = content.error;
        return content.result;
    }
    // A short record keeps the cells the table already had beyond it.
    const GridRows& old = table.rows();
    GridRows& rows = content.rows;
    const qsizetype kept = std::min(old.size(), rows.size());
    for (qsizetype r = 0; r < kept; ++r) {
        if (old[r].size() <= rows[r].size())
            continue;
        GridRow::Builder merged;
        for (qsizetype c = 0; c < old[r].size(); ++c)
            merged.append(c < rows[r].size() ? rows[r].utf8(c) : old[r].utf8(c));
        rows[r] = merged.take();
    }
    table.replaceRows(std::move(rows), content.columns);
    return LoadResult::Loaded;
}

LoadResult DecodeTableInto(GridTable& table, const QString& text, QString* error)
{
    const QByteArray utf8 = text.toUtf8();
    return ApplyTableFile(table,
                          decodeRecords(Bytes(utf8.constData(), size_t(utf8.size())),
                                        table.designColumnCount()),
                          error);
}

LoadResult LoadTable(GridTable& table, const QString& path, QString* error)
{
    return ApplyTableFile(table, ReadTableFile(path, table.designColumnCount()), error);
}

LoadResult ReloadTable(GridTable& table, const QString& path, QString* error,
                       const TableLoader& load)
{
    GridTable fresh(table.designColumnCount(), table.fixedColumns());
    const LoadResult result = load ? load(fresh, path, error) : LoadTable(fresh, path, error);
    if (result == LoadResult::Loaded)
        table.replaceRows(fresh.rows(), fresh.columnCount());
    return result;
}

namespace {

// The characters a reader may take for the delimiter.
bool misleadsDetection(QChar c)
{
    for (const char16_t k : kCandidates)
        if (c == k)
            return true;
    return false;
}

// `guard`: the cell is also enclosed when it holds a character that could mislead a reader's
// delimiter detection (see WriteTableFile).
QString encodeCell(QStringView text, bool guard)
{
    if (text.isEmpty())
        return QStringLiteral("\"\"");
    bool hasQuote = false, hasComma = false, hasBreak = false, misleads = false;
    for (const QChar c : text) {
        hasQuote |= c == kQuote;
        hasComma |= c == u',';
        hasBreak |= c == u'\r' || c == u'\n';
        misleads |= guard && misleadsDetection(c);
    }
    // A reader drops the leading blanks of a cell that is not enclosed.
    const bool leadingBlank = text.front() == u' ';
    if (!hasQuote && !hasComma && !hasBreak && !leadingBlank && !misleads)
        return text.toString();
    // A cell with quotes but no comma is enclosed for its quotes and keeps its line breaks,
    // each as one LF; any other cell that needs enclosing keeps the record on one physical
    // line, every break stored as character 11. Either way a break comes back as CR LF.
    const bool keepBreaks = hasQuote && !hasComma;
    QString t;
    t.reserve(text.size() * 2 + 2);
    t += kQuote;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == kQuote) {
            t += kQuote;
            t += kQuote;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            t += keepBreaks ? QChar(u'\n') : kLineTab;
        } else {
            t += c;
        }
    }
    t += kQuote;
    return t;
}

// Whether a cell's UTF-8 text goes into a record as it is: anything else is enclosed.
bool isPlain(QByteArrayView utf8)
{
    if (utf8.isEmpty() || utf8.front() == ' ')
        return false;
    for (const char c : utf8)
        if (c == '"' || c == ',' || c == '\r' || c == '\n')
            return false;
    return true;
}

struct RecordFormat
{
    TextEncoding encoding = TextEncoding::Utf8;
    bool guard = false;
};

void appendRecord(QByteArray& out, const GridRow& row, int columns, RecordFormat format)
{
    const bool utf8 = format.encoding != TextEncoding::Windows1252;
    for (int c = 0; c < columns; ++c) {
        if (c > 0)
            out += ',';
        const QByteArrayView cell = row.utf8(c);
        // Plain cells, nearly all of them, are copied as they are held.
        if (utf8 && !format.guard && isPlain(cell)) {
            out += cell;
            continue;
        }
        const QString encoded = encodeCell(DecodeCell(cell), format.guard);
        if (utf8)
            out += encoded.toUtf8();
        else
            out += EncodeTextField(encoded, format.encoding);
    }
    out += "\r\n";
}

QString encodedRecord(const GridTable& table, int row, bool guard)
{
    QStringList cells;
    for (int c = 0; c < table.columnCount(); ++c)
        cells << encodeCell(table.cell(row, c), guard);
    return cells.join(u',');
}

// A record is split at the delimiter a reader detects in the first two records. A table's own
// commas nearly always decide; but a table whose first records hold more of another candidate
// than they have commas, or a one-column table grown from a wider design, could be read with
// another delimiter. Such a
// table is written with every cell that holds a candidate enclosed, which the reader keeps
// whole. Other tables are written exactly as the format says, so an untouched file from
// Windows goes back byte for byte.
bool needsGuard(const GridTable& table)
{
    if (table.columnCount() == 1 && table.designColumnCount() == 1)
        return false;
    const QString first = encodedRecord(table, 0, false);
    const QString second = table.rowCount() > 1 ? encodedRecord(table, 1, false) : QString();
    const QChar expected = table.columnCount() > 1 ? QChar(u',') : QChar();
    return DetectDelimiter(first, second) != expected;
}

RecordFormat recordFormat(const GridTable& table, const QString& path)
{
    RecordFormat format;
    format.guard = needsGuard(table);
    bool fits = true;
    const TextEncoding kept = ExistingFileEncoding(path);
    if (kept == TextEncoding::Windows1252)
        for (const GridRow& row : table.rows())
            if (!FitsWindows1252(DecodeCell(row.text()))) {
                fits = false;
                break;
            }
    const QString firstCell = table.cell(0, 0);
    format.encoding =
        WritingEncoding(kept, fits, firstCell.isEmpty() ? QChar() : firstCell.front());
    return format;
}

} // namespace

QString EncodeTableCell(const QString& text)
{
    return encodeCell(text, false);
}

QByteArray EncodeTable(const GridTable& table)
{
    QByteArray out;
    qsizetype estimate = 0;
    for (const GridRow& row : table.rows())
        estimate += row.text().size() + 3 * table.columnCount();
    out.reserve(estimate + table.rowCount() * 2);
    const RecordFormat format{TextEncoding::Utf8, needsGuard(table)};
    for (const GridRow& row : table.rows())
        appendRecord(out, row, table.columnCount(), format);
    return out;
}

bool WriteTableFile(const GridTable& table, const QString& path, QString* error)
{
    const RecordFormat format = recordFormat(table, path);
    // Written in slices: a large table never needs a second copy of itself in memory.
    constexpr qsizetype kSlice = 1 << 20;
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    QByteArray slice;
    slice.reserve(kSlice + kSlice / 4);
    if (format.encoding == TextEncoding::Utf8WithMark)
        slice += "\xEF\xBB\xBF";
    const GridRows& rows = table.rows();
    for (qsizetype r = 0; ok && r < rows.size(); ++r) {
        appendRecord(slice, rows[r], table.columnCount(), format);
        if (slice.size() >= kSlice || r + 1 == rows.size()) {
            ok = file.write(slice) == slice.size();
            slice.resize(0);
        }
    }
    if (ok && file.commit())
        return true;
    if (error)
        *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
    file.cancelWriting();
    return false;
}

bool SaveTable(const GridTable& table, const QString& path)
{
    QString error;
    if (WriteTableFile(table, path, &error))
        return true;
    dialogs().showError(error);
    return false;
}

void AppendGridRow(GridTable& table, const QStringList& texts)
{
    const int first = table.fixedColumns();
    bool rowOneUsed = false;
    if (table.rowCount() > 1)
        for (int c = first; c < table.columnCount(); ++c)
            if (!table.cell(1, c).isEmpty()) {
                rowOneUsed = true;
                break;
            }
    int target = 1;
    if (rowOneUsed || table.rowCount() < 2) {
        table.setRowCount(table.rowCount() + 1);
        target = table.rowCount() - 1;
    }
    for (int c = first; c < table.columnCount(); ++c)
        table.setCell(target, c, texts.value(c - first));
}

} // namespace duv
