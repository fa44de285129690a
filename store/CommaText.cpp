#include "store/CommaText.h"

namespace duv {

namespace {

constexpr QChar kQuote = u'"';
constexpr QChar kComma = u',';

// Blanks and control characters both separate items; the same test decides quoting, so
// whatever reading would split is always quoted on writing.
bool isBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20 || c.category() == QChar::Other_Control;
}

bool needsQuotes(const QString& line)
{
    for (const QChar c : line)
        if (isBlankOrControl(c) || c == kComma || c == kQuote)
            return true;
    return false;
}

} // namespace

QString ToCommaText(const QStringList& lines)
{
    if (lines.size() == 1 && lines.front().isEmpty())
        return QStringLiteral("\"\"");
    QString out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += kComma;
        const QString& line = lines[i];
        if (needsQuotes(line)) {
            out += kQuote;
            out += QString(line).replace(kQuote, QStringLiteral("\"\""));
            out += kQuote;
        } else {
            out += line;
        }
    }
    return out;
}

QStringList FromCommaText(const QString& cell)
{
    QStringList lines;
    const qsizetype n = cell.size();
    qsizetype p = 0;
    auto skipBlanks = [&] {
        while (p < n && isBlankOrControl(cell[p]))
            ++p;
    };

    skipBlanks();
    while (p < n) {
        QString item;
        if (cell[p] == kQuote) {
            // Runs to the matching closing quote; a doubled quote stands for one. A quote that
            // is never closed takes the rest of the cell.
            ++p;
            while (p < n) {
                if (cell[p] == kQuote) {
                    if (p + 1 < n && cell[p + 1] == kQuote) {
                        item += kQuote;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += cell[p++];
            }
        } else {
            const qsizetype start = p;
            while (p < n && !isBlankOrControl(cell[p]) && cell[p] != kComma)
                ++p;
            item = cell.mid(start, p - start);
        }
        lines.append(item);

        skipBlanks();
        if (p < n && cell[p] == kComma) {
            ++p;
            // A comma with nothing after it still promises one more (empty) line.
            if (p == n)
                lines.append(QString());
            skipBlanks();
        }
    }
    return lines;
}

} // namespace duv
