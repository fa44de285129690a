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

// Occurrences of ch outside stretches that run from a double quote or an apostrophe to the
// next same character; an unclosed stretch counts what it holds.
int countOutsideStretches(QStringView text, QChar ch)
{
    int count = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == kQuote || c == u'\'') {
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

QString unquoteDoubled(QStringView text)
{
    QString out = text.toString();
    if (out.contains(kQuote))
        out.replace(QStringLiteral("\"\""), QStringLiteral("\""));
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
    for (const char16_t c : kCandidates) {
        const int a = int(first.count(QChar(c))), b = int(second.count(QChar(c)));
        if (a > best || b > best) {
            delim = c;
            best = std::max(a, b);
        }
    }
    return delim;
}

bool DecodeTableInto(GridTable& table, const QString& text)
{
    if (text.isEmpty())
        return false;
    const QStringView all(text);
    const qsizetype n = all.size();

    // Physical lines, joined into records while their double quotes are unbalanced.
    std::vector<QStringView> records;
    std::deque<QString> joined; // owns records that span several lines
    bool lastOpenEnded = false;
    QString pending;
    bool joining = false;
    qsizetype pendingQuotes = 0;
    qsizetype pos = 0;
    while (pos < n) {
        qsizetype end = pos;
        qsizetype quotes = 0;
        while (end < n) {
            const QChar c = all[end];
            if (c == u'\r' || c == u'\n')
                break;
            if (c == kQuote)
                ++quotes;
            ++end;
        }
        const QStringView line = all.mid(pos, end - pos);
        pos = end;
        if (pos < n && all[pos] == u'\r')
            ++pos;
        if (end < n && all[end] == u'\r' && pos < n && all[pos] == u'\n')
            ++pos;
        else if (end < n && all[end] == u'\n')
            pos = end + 1;

        if (joining) {
            pending += QStringLiteral("\r\n");
            pending += line;
            pendingQuotes += quotes;
        } else if (quotes % 2 == 1) {
            joining = true;
            pending = line.toString();
            pendingQuotes = quotes;
        } else {
            records.push_back(line);
            continue;
        }
        if (pendingQuotes % 2 == 0) {
            joined.push_back(std::move(pending));
            records.push_back(joined.back());
            pending.clear();
            joining = false;
        }
    }
    if (joining) {
        joined.push_back(std::move(pending));
        records.push_back(joined.back());
        lastOpenEnded = true;
    }
    if (records.empty())
        return false;

    const QChar delim =
        DetectDelimiter(records[0], records.size() > 1 ? records[1] : QStringView());

    QList<QStringList> rows = table.rows();
    rows.resize(qsizetype(records.size()));
    int columns = table.designColumnCount();
    QStringList cells;
    for (size_t r = 0; r < records.size(); ++r) {
        cells.clear();
        splitRecord(records[r], delim, lastOpenEnded && r + 1 == records.size(), cells);
        QStringList& row = rows[qsizetype(r)];
        if (row.size() < cells.size())
            row.resize(cells.size());
        for (qsizetype c = 0; c < cells.size(); ++c)
            row[c] = std::move(cells[c]);
        columns = std::max(columns, int(cells.size()));
    }
    table.replaceRows(std::move(rows), columns);
    return true;
}

LoadResult LoadTable(GridTable& table, const QString& path, QString* error)
{
    QString readError;
    const auto bytes = ReadFileBytes(path, &readError);
    if (!bytes) {
        if (error)
            *error = readError;
        return readError.isEmpty() ? LoadResult::Missing : LoadResult::Unreadable;
    }
    if (bytes->isEmpty())
        return LoadResult::Empty;
    return DecodeTableInto(table, DecodeText(*bytes)) ? LoadResult::Loaded : LoadResult::Empty;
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

QString EncodeTableCell(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("\"\"");
    bool hasQuote = false, hasComma = false, hasBreak = false;
    for (const QChar c : text) {
        hasQuote |= c == kQuote;
        hasComma |= c == u',';
        hasBreak |= c == u'\r' || c == u'\n';
    }
    if (!hasQuote && !hasComma && !hasBreak)
        return text;
    // A cell with quotes but no comma is enclosed for its quotes and keeps its line breaks
    // (CR LF as LF); any other cell that needs quoting keeps the record on one physical line,
    // every break (also a trailing one and a lone LF) stored as character 11.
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
        } else if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
            t += keepBreaks ? QChar(u'\n') : kLineTab;
            ++i;
        } else if ((c == u'\r' || c == u'\n') && !keepBreaks) {
            t += kLineTab;
        } else {
            t += c;
        }
    }
    t += kQuote;
    return t;
}

namespace {

// Appends text as UTF-8; a lone surrogate becomes U+FFFD, as QString::toUtf8 writes it. With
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

} // namespace

namespace {

void appendRecord(QByteArray& out, const QStringList& row, int columns)
{
    for (int c = 0; c < columns; ++c) {
        if (c > 0)
            out += ',';
        const QString& cell = row[c];
        if (cell.isEmpty() || !appendUtf8(out, cell, true))
            appendUtf8(out, EncodeTableCell(cell), false);
    }
    out += "\r\n";
}

} // namespace

QByteArray EncodeTable(const GridTable& table)
{
    QByteArray out;
    qsizetype estimate = 0;
    for (const QStringList& row : table.rows())
        for (const QString& c : row)
            estimate += c.size() + 3;
    out.reserve(estimate + table.rowCount() * 2);
    for (const QStringList& row : table.rows())
        appendRecord(out, row, table.columnCount());
    return out;
}

bool WriteTableFile(const GridTable& table, const QString& path, QString* error)
{
    // Written in slices: a large table never needs a second copy of itself in memory.
    constexpr qsizetype kSlice = 1 << 20;
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    QByteArray slice;
    slice.reserve(kSlice + kSlice / 4);
    const QList<QStringList>& rows = table.rows();
    for (qsizetype r = 0; ok && r < rows.size(); ++r) {
        appendRecord(slice, rows[r], table.columnCount());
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
