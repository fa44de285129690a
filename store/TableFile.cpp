#include "store/TableFile.h"

#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "store/GridTable.h"

#include <QFileInfo>
#include <QSaveFile>
#include <deque>
#include <vector>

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

// The cell text of a quoted stretch: doubled quotes stand for one, line tabs for breaks.
QString unquoteDoubled(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar* d = out.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        *d++ = c;
        if (c == kQuote && i + 1 < n && text[i + 1] == kQuote)
            ++i;
    }
    out.truncate(d - out.constData());
    return out;
}

void restoreLineBreaks(QString& cell)
{
    if (cell.contains(kLineTab))
        cell.replace(kLineTab, QStringLiteral("\r\n"));
}

// Index of the quote that closes a quoted cell whose text starts at `from`, or -1.
qsizetype closingQuote(QStringView rec, qsizetype from)
{
    const qsizetype n = rec.size();
    qsizetype i = rec.indexOf(kQuote, from);
    while (i >= 0) {
        qsizetype j = i;
        while (j < n && rec[j] == kQuote)
            ++j;
        if (j == n)
            return n - 1;
        if ((j - i) % 2 == 1)
            return j - 1;
        i = rec.indexOf(kQuote, j);
    }
    return -1;
}

// Splits one record into cells. `openEnded` marks the file's last record when its quotes
// never balance: a quoted cell without closing quote then keeps the rest of the record.
void splitRecord(QStringView rec, QChar delim, bool openEnded, QStringList& cells)
{
    const qsizetype n = rec.size();
    qsizetype pos = 0;
    qsizetype next = delim.isNull() ? -1 : rec.indexOf(delim, pos);
    while (next >= 0) {
        while (pos < n && rec[pos] == u' ')
            ++pos;
        if (pos < n && rec[pos] == kQuote) {
            const qsizetype close = closingQuote(rec, pos + 1);
            if (close >= 0) {
                cells << unquoteDoubled(rec.mid(pos + 1, close - pos - 1));
                const qsizetype after = rec.indexOf(delim, close + 1);
                pos = after < 0 ? n : after + 1;
            } else if (openEnded) {
                cells << unquoteDoubled(rec.mid(pos + 1));
                pos = n;
            } else {
                cells << QString();
                pos = rec.indexOf(delim, pos) + 1;
            }
        } else {
            const qsizetype at = rec.indexOf(delim, pos);
            cells << rec.mid(pos, at - pos).toString();
            pos = at + 1;
        }
        next = pos < n ? rec.indexOf(delim, pos) : -1;
    }
    if (pos < n) {
        QStringView last = rec.mid(pos);
        while (!last.isEmpty() && last.front() == u' ')
            last = last.mid(1);
        if (!last.isEmpty() && last.front() == kQuote) {
            last = last.mid(1);
            if (!last.isEmpty() && last.back() == kQuote)
                last.chop(1);
            cells << unquoteDoubled(last);
        } else {
            cells << last.toString();
        }
    }
    for (QString& c : cells)
        restoreLineBreaks(c);
}

// Walks a file's text record by record: physical lines (ended by CR, LF or CR LF), joined
// while their double quotes are unbalanced. Only the record being joined is copied.
class RecordReader
{
public:
    explicit RecordReader(QStringView text) : m_all(text) {}

    // False at the end. `openEnded` is set for a last record whose quotes never balance.
    bool next(QStringView* record, bool* openEnded)
    {
        *openEnded = false;
        if (m_pos >= m_all.size())
            return false;
        QStringView line;
        qsizetype quotes = readLine(&line);
        if (quotes % 2 == 0) {
            *record = line;
            return true;
        }
        m_joined = line.toString();
        while (quotes % 2 == 1) {
            if (m_pos >= m_all.size()) {
                *openEnded = true;
                break;
            }
            quotes += readLine(&line);
            m_joined += QStringLiteral("\r\n");
            m_joined += line;
        }
        *record = m_joined;
        return true;
    }

private:
    // The next physical line; returns its count of double quotes.
    qsizetype readLine(QStringView* line)
    {
        const qsizetype n = m_all.size();
        qsizetype end = m_pos, quotes = 0;
        for (; end < n; ++end) {
            const QChar c = m_all[end];
            if (c == u'\r' || c == u'\n')
                break;
            if (c == kQuote)
                ++quotes;
        }
        *line = m_all.mid(m_pos, end - m_pos);
        m_pos = end;
        if (m_pos < n && m_all[m_pos] == u'\r')
            ++m_pos;
        if (m_pos < n && m_all[m_pos] == u'\n')
            ++m_pos;
        return quotes;
    }

    QStringView m_all;
    qsizetype m_pos = 0;
    QString m_joined;
};

// About what a row of cells costs in memory (list slot, array, string headers, text).
qsizetype rowCost(const QStringList& cells)
{
    qsizetype bytes = 64 + 24 * cells.size();
    for (const QString& c : cells)
        if (!c.isEmpty())
            bytes += 32 + 2 * c.size();
    return bytes;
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

LoadResult DecodeTableInto(GridTable& table, const QString& text, QString* error)
{
    if (text.isEmpty())
        return LoadResult::Empty;

    // The delimiter comes from the first two records. A table designed with one column has
    // none: its cells, such as file paths ("shaq-front.jpg"), hold candidates that would split
    // them.
    QChar delim;
    if (table.designColumnCount() > 1) {
        RecordReader reader(text);
        QStringView record;
        bool openEnded = false;
        if (!reader.next(&record, &openEnded))
            return LoadResult::Empty;
        const QString first = record.toString();
        if (!reader.next(&record, &openEnded))
            record = QStringView();
        delim = DetectDelimiter(first, record);
    }

    // Whatever the file's shape, the table may take only a small multiple of its size; a file
    // that would need more is refused before it takes the memory.
    const qsizetype budget = qsizetype(64) * 1024 * 1024 + 12 * text.size();
    qsizetype cost = 0;

    QList<QStringList> rows;
    const QList<QStringList>& old = table.rows();
    int columns = table.designColumnCount();
    RecordReader reader(text);
    QStringView record;
    bool openEnded = false;
    QStringList cells;
    while (reader.next(&record, &openEnded)) {
        cells.clear();
        splitRecord(record, delim, openEnded, cells);
        cost += rowCost(cells);
        if (cost > budget) {
            if (error)
                *error = QStringLiteral("its records would take far more memory than a table "
                                        "of its size may (stopped after %1 records)")
                             .arg(rows.size());
            return LoadResult::Unreadable;
        }
        columns = std::max(columns, int(cells.size()));
        // A short record keeps the cells the table already had beyond it.
        const qsizetype r = rows.size();
        if (r < old.size() && old[r].size() > cells.size()) {
            QStringList row = old[r];
            for (qsizetype c = 0; c < cells.size(); ++c)
                row[c] = std::move(cells[c]);
            rows.append(std::move(row));
        } else {
            rows.append(std::move(cells));
            cells = QStringList();
            cells.reserve(columns);
        }
    }
    if (rows.isEmpty())
        return LoadResult::Empty;
    table.replaceRows(std::move(rows), columns);
    return LoadResult::Loaded;
}

LoadResult LoadTable(GridTable& table, const QString& path, QString* error)
{
    // Far beyond any household's table; reading it whole could take the computer's memory.
    constexpr qint64 kLargestTable = qint64(1) << 30;
    if (QFileInfo(path).size() > kLargestTable) {
        if (error)
            *error = QStringLiteral("the file is too large for a table (%1 bytes)")
                         .arg(QFileInfo(path).size());
        return LoadResult::Unreadable;
    }
    QString readError;
    const auto bytes = ReadFileBytes(path, &readError);
    if (!bytes) {
        if (error)
            *error = readError;
        return readError.isEmpty() ? LoadResult::Missing : LoadResult::Unreadable;
    }
    if (bytes->isEmpty())
        return LoadResult::Empty;
    return DecodeTableInto(table, DecodeText(*bytes), error);
}

LoadResult ReloadTable(GridTable& table, const QString& path, QString* error,
                       const TableLoader& load)
{
    GridTable fresh(table.designColumnCount(), table.fixedColumns());
    const LoadResult result = load ? load(fresh, path, error) : LoadTable(fresh, path, error);
    if (result == LoadResult::Loaded)
        table.replaceRows(QList<QStringList>(fresh.rows()), fresh.columnCount());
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

// Appends text as UTF-8; a lone surrogate (from a damaged UTF-16 file) becomes U+FFFD. With
// stopAtSpecial, a character that needs quoting stops it: nothing is appended and it returns
// false.
bool appendUtf8(QByteArray& out, QStringView text, bool stopAtSpecial)
{
    const qsizetype n = text.size();
    const char16_t* p = text.utf16();
    const qsizetype at = out.size();
    out.resize(at + 3 * n); // the most a UTF-16 unit takes in UTF-8
    char* d = out.data() + at;
    for (qsizetype i = 0; i < n;) {
        char32_t c = p[i++];
        if (c < 0x80) {
            if (stopAtSpecial && (c == u'"' || c == u',' || c == u'\r' || c == u'\n')) {
                out.resize(at);
                return false;
            }
            *d++ = char(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i < n && QChar::isLowSurrogate(p[i]))
            c = QChar::surrogateToUcs4(char16_t(c), p[i++]);
        else if (QChar::isSurrogate(c))
            c = 0xFFFD;
        if (c < 0x800) {
            *d++ = char(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *d++ = char(0xE0 | (c >> 12));
            *d++ = char(0x80 | ((c >> 6) & 0x3F));
        } else {
            *d++ = char(0xF0 | (c >> 18));
            *d++ = char(0x80 | ((c >> 12) & 0x3F));
            *d++ = char(0x80 | ((c >> 6) & 0x3F));
        }
        *d++ = char(0x80 | (c & 0x3F));
    }
    out.resize(d - out.data());
    return true;
}

struct RecordFormat
{
    TextEncoding encoding = TextEncoding::Utf8;
    bool guard = false;
};

void appendRecord(QByteArray& out, const QStringList& row, int columns, RecordFormat format)
{
    const bool utf8 = format.encoding != TextEncoding::Windows1252;
    for (int c = 0; c < columns; ++c) {
        if (c > 0)
            out += ',';
        const QString& cell = c < row.size() ? row[c] : QString();
        // Plain cells, nearly all of them, go straight to UTF-8.
        if (utf8 && !format.guard && !cell.isEmpty() && cell.front() != u' ' &&
            appendUtf8(out, cell, true))
            continue;
        const QString encoded = encodeCell(cell, format.guard);
        if (utf8)
            appendUtf8(out, encoded, false);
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
        for (const QStringList& row : table.rows()) {
            for (const QString& cell : row)
                if (!FitsWindows1252(cell)) {
                    fits = false;
                    break;
                }
            if (!fits)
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
    for (const QStringList& row : table.rows())
        for (const QString& c : row)
            estimate += c.size() + 3;
    out.reserve(estimate + table.rowCount() * 2);
    const RecordFormat format{TextEncoding::Utf8, needsGuard(table)};
    for (const QStringList& row : table.rows())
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
    const QList<QStringList>& rows = table.rows();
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
