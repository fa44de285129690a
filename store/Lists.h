#pragma once
// The small list files of the data root: line lists, reminder lists and image lists.
#include "platform/TextFile.h" // SplitLines

#include <QString>
#include <QStringList>
#include <optional>

namespace duv {

// One entry per line, no quoting, no header; lines end with CR LF when written. A missing
// file reads as nullopt, as does an unreadable one (error set).
std::optional<QStringList> ReadLineList(const QString& path, QString* error = nullptr);
bool WriteLineList(const QString& path, const QStringList& lines, QString* error = nullptr);

// A reminder list: one entry per line; an entry holding a comma stands in double quotes.
std::optional<QStringList> ReadReminderList(const QString& path, QString* error = nullptr);
bool WriteReminderList(const QString& path, const QStringList& entries, QString* error = nullptr);

// An image list: picture names relative to the list's folder. Reading keeps the entries whose
// file exists in that folder; writing creates the folder first.
QStringList ReadImageList(const QString& listPath);
bool WriteImageList(const QString& listPath, const QStringList& captions, QString* error = nullptr);
// The full path of an image-list entry.
QString ImageListEntryPath(const QString& listPath, const QString& entry);

} // namespace duv
