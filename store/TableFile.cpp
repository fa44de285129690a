#include "store/TableFile.h"

#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "store/GridTable.h"

#include <QFileInfo>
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

    const QChar delim = DetectDelimiter(records[0], records.size() > 1 ? records[1] : QStringView());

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

QString EncodeTableCell(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("\"\"");
    QString t = text;
    const bool hasQuote = t.contains(kQuote);
    bool enclosed = false;
    if (hasQuote) {
        t.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        if (!t.contains(u',')) {
            t = kQuote + t + kQuote;
            enclosed = true;
        }
    }
    // Any line break keeps the record on one physical line, also a trailing one and a lone
    // LF: written raw, it would split the record into two rows.
    const bool hasBreak = t.contains(u'\r') || t.contains(u'\n');
    if (t.contains(u',') || hasBreak) {
        if (enclosed) {
            t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        } else {
            t.replace(QStringLiteral("\r\n"), QString(kLineTab));
            t.replace(u'\r', kLineTab);
            t.replace(u'\n', kLineTab);
            t = kQuote + t + kQuote;
        }
    }
    return t;
}

QString EncodeTable(const GridTable& table)
{
    QString out;
    qsizetype estimate = 0;
    for (const QStringList& row : table.rows())
        for (const QString& c : row)
            estimate += c.size() + 3;
    out.reserve(estimate + table.rowCount() * 2);
    for (const QStringList& row : table.rows()) {
        for (int c = 0; c < table.columnCount(); ++c) {
            if (c > 0)
                out += u',';
            const QString& cell = row[c];
            bool plain = !cell.isEmpty();
            for (const QChar ch : cell)
                if (ch == kQuote || ch == u',' || ch == u'\r' || ch == u'\n') {
                    plain = false;
                    break;
                }
            out += plain ? cell : EncodeTableCell(cell);
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

bool WriteTableFile(const GridTable& table, const QString& path, QString* error)
{
    return WriteFileAtomic(path, EncodeTable(table).toUtf8(), error);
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
