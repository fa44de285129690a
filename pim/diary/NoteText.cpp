#include "pim/diary/NoteText.h"

#include "platform/TextFile.h"

#include <QList>
#include <QSet>

namespace duv {

namespace {

// Destinations whose content is not part of the text.
const QSet<QString>& skippedDestinations()
{
    // Names are compared whole and with their case, as RTF control words are case-sensitive.
    static const QSet<QString> names = {
        QStringLiteral("fonttbl"),
        QStringLiteral("colortbl"),
        QStringLiteral("stylesheet"),
        QStringLiteral("info"),
        QStringLiteral("pict"),
        QStringLiteral("object"),
        QStringLiteral("header"),
        QStringLiteral("headerl"),
        QStringLiteral("headerr"),
        QStringLiteral("headerf"),
        QStringLiteral("footer"),
        QStringLiteral("footerl"),
        QStringLiteral("footerr"),
        QStringLiteral("footerf"),
        QStringLiteral("filetbl"),
        QStringLiteral("listtable"),
        QStringLiteral("listoverridetable"),
        QStringLiteral("rsidtbl"),
        QStringLiteral("revtbl"),
        QStringLiteral("generator"),
        QStringLiteral("themedata"),
        QStringLiteral("colorschememapping"),
        QStringLiteral("latentstyles"),
        QStringLiteral("datastore"),
        QStringLiteral("xmlnstbl"),
        QStringLiteral("fldinst"),
        QStringLiteral("pgdsctbl"),
        QStringLiteral("mmathPr"),
    };
    return names;
}

// Gives the text a control word stands for, or an empty string for the others, so formatting words
// such as "b" leave no trace in the output.
QString special(const QString& word)
{
    static const QList<std::pair<QString, QString>> map = {
        {QStringLiteral("par"), QStringLiteral("\n")},
        {QStringLiteral("line"), QStringLiteral("\n")},
        {QStringLiteral("sect"), QStringLiteral("\n")},
        {QStringLiteral("page"), QStringLiteral("\n")},
        {QStringLiteral("row"), QStringLiteral("\n")},
        {QStringLiteral("tab"), QStringLiteral("\t")},
        {QStringLiteral("cell"), QStringLiteral("\t")},
        {QStringLiteral("emdash"), QString(QChar(0x2014))},
        {QStringLiteral("endash"), QString(QChar(0x2013))},
        {QStringLiteral("bullet"), QString(QChar(0x2022))},
        {QStringLiteral("lquote"), QString(QChar(0x2018))},
        {QStringLiteral("rquote"), QString(QChar(0x2019))},
        {QStringLiteral("ldblquote"), QString(QChar(0x201C))},
        {QStringLiteral("rdblquote"), QString(QChar(0x201D))},
    };
    for (const auto& [name, text] : map)
        if (name == word)
            return text;
    return {};
}

// What RTF limits to a pair of braces. A nested group starts as a copy of the outer one, so
// everything inside a skipped destination is skipped too, and the closing brace brings the outer
// values back.
struct Group
{
    bool skip = false;
    int unicodeSkip = 1; // characters after "\uN" that stand in for it
};

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

NoteFormat DetectNoteFormat(const QString& fileText)
{
    // The RTF or Qt mark has to stand within the first 2048 characters; leading blanks are
    // allowed.
    const QStringView start = QStringView(fileText).left(2048).trimmed();
    if (start.startsWith(QLatin1String("{\\rtf")))
        return NoteFormat::Rtf;
    // Qt marks the rich text it writes; other HTML, typed or pasted, stays plain text.
    if ((start.startsWith(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive) ||
         start.startsWith(QLatin1String("<html"), Qt::CaseInsensitive)) &&
        start.contains(QLatin1String("<meta name=\"qrichtext\" content=\"1\"")))
        return NoteFormat::QtRichText;
    return NoteFormat::Plain;
}

QString RtfToPlainText(const QString& rtf)
{
    QString out;
    QList<Group> stack;
    Group group;
    int pendingSkip = 0; // stand-in characters still to drop after "\uN"
    const qsizetype n = rtf.size();

    const auto put = [&](const QString& text) {
        if (group.skip)
            return;
        for (const QChar c : text) {
            if (pendingSkip > 0) {
                --pendingSkip;
                continue;
            }
            out.append(c);
        }
    };

    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = rtf.at(i);
        if (c == QLatin1Char('{')) {
            stack.append(group);
            pendingSkip = 0;
            continue;
        }
        if (c == QLatin1Char('}')) {
            // A closing brace too many finds the stack empty and leaves the state alone.
            if (!stack.isEmpty())
                group = stack.takeLast();
            pendingSkip = 0;
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        if (c != QLatin1Char('\\')) {
            put(QString(c));
            continue;
        }
        if (++i >= n)
            break;
        const QChar next = rtf.at(i);
        if (next == QLatin1Char('\\') || next == QLatin1Char('{') || next == QLatin1Char('}')) {
            put(QString(next));
        } else if (next == QLatin1Char('\'')) {
            const int high = i + 1 < n ? hexValue(rtf.at(i + 1)) : -1;
            const int low = i + 2 < n ? hexValue(rtf.at(i + 2)) : -1;
            // "\'41" gives 4 * 16 + 1 = 65, one byte to decode. Without two hex digits only the
            // "\'" is dropped and what follows is read as text.
            if (high >= 0 && low >= 0) {
                put(DecodeText(QByteArray(1, char(high * 16 + low))));
                i += 2;
            }
        } else if (next == QLatin1Char('*')) {
            // The group is one that readers may ignore, so it is dropped whether its name is known
            // or not.
            group.skip = true;
        } else if (next == QLatin1Char('~')) {
            put(QString(QChar(0x00A0)));
        } else if (next == QLatin1Char('_')) {
            put(QString(QChar(0x2011)));
        } else if (next == QLatin1Char('\r') || next == QLatin1Char('\n')) {
            // Counts as a paragraph end; the "\n" of a "\r\n" is then dropped as a raw line break.
            put(QStringLiteral("\n"));
        } else if (next.isLetter()) {
            qsizetype end = i;
            while (end < n && rtf.at(end).isLetter() && rtf.at(end).unicode() < 128)
                ++end;
            const QString word = rtf.mid(i, end - i);
            qsizetype numberEnd = end;
            if (numberEnd < n && rtf.at(numberEnd) == QLatin1Char('-'))
                ++numberEnd;
            while (numberEnd < n && rtf.at(numberEnd).isDigit())
                ++numberEnd;
            bool hasNumber = false;
            const int number = rtf.mid(end, numberEnd - end).toInt(&hasNumber);
            // The loop adds one, so i must end on the last character used: the space if there is
            // one, else one step back.
            i = numberEnd;
            // One space ends a control word and is not text.
            if (i >= n || rtf.at(i) != QLatin1Char(' '))
                --i;

            if (skippedDestinations().contains(word)) {
                group.skip = true;
            } else if (word == QLatin1String("uc") && hasNumber) {
                group.unicodeSkip = std::max(0, number);
            } else if (word == QLatin1String("u") && hasNumber) {
                if (!group.skip) {
                    // N is a signed 16-bit number: -3913 becomes -3913 + 65536 = 61623.
                    out.append(QChar(char16_t(number < 0 ? number + 65536 : number)));
                    pendingSkip = group.unicodeSkip;
                }
            } else {
                put(special(word));
            }
        }
    }
    // The editor ends every document with a paragraph mark of its own.
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

} // namespace duv
