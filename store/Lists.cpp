/*
 * Reads and writes small text lists, with the plain line list as the base: reminder lists add
 * quoting on top of it, and image lists add a check that the named files exist. A failed read or
 * write passes up as nullopt or false, except that ReadImageList turns a failed read into an empty
 * list.
 */
#include "store/Lists.h"

#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <QFileInfo>

namespace duv {

std::optional<QStringList> ReadLineList(const QString& path, QString* error)
{
    const auto text = ReadTextFile(path, error);
    if (!text)
        return std::nullopt;
    return SplitLines(*text);
}

// The last entry is terminated too: "a" and "b" become a CR LF b CR LF. An empty list writes an
// empty text.
bool WriteLineList(const QString& path, const QStringList& lines, QString* error)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return WriteTextFile(path, text, error);
}

std::optional<QStringList> ReadReminderList(const QString& path, QString* error)
{
    auto lines = ReadLineList(path, error);
    if (!lines)
        return std::nullopt;
    // The length test keeps a lone quote from counting as both ends. The line "a ""b"", c" loses
    // its outer quotes and becomes a "b", c.
    for (QString& line : *lines)
        if (line.size() >= 2 && line.startsWith(u'"') && line.endsWith(u'"'))
            line =
                line.mid(1, line.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return lines;
}

bool WriteReminderList(const QString& path, const QStringList& entries, QString* error)
{
    QStringList lines;
    lines.reserve(entries.size());
    for (const QString& entry : entries) {
        // A quote at both ends would be taken for quoting on reading, so such entries are
        // quoted as well.
        const bool quote = entry.contains(u',') ||
                           (entry.size() >= 2 && entry.startsWith(u'"') && entry.endsWith(u'"'));
        lines << (quote ? u'"' +
                              QString(entry).replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
                              u'"'
                        : entry);
    }
    return WriteLineList(path, lines, error);
}

QString ImageListEntryPath(const QString& listPath, const QString& entry)
{
    // Lists written on Windows name their pictures in whatever case (and with whatever
    // separator) the user's file system accepted there.
    return ResolvePath(QFileInfo(listPath).absolutePath(), entry);
}

QStringList ReadImageList(const QString& listPath)
{
    QStringList entries;
    const auto lines = ReadLineList(listPath);
    if (!lines)
        return entries;
    // Entries come back as the list spells them, not as full paths; blank lines are dropped.
    for (const QString& line : *lines)
        if (!line.isEmpty() && QFileInfo::exists(ImageListEntryPath(listPath, line)))
            entries << line;
    return entries;
}

bool WriteImageList(const QString& listPath, const QStringList& captions, QString* error)
{
    CreateFolderPath(QFileInfo(listPath).absolutePath());
    return WriteLineList(listPath, captions, error);
}

} // namespace duv
