/*
 * Builds local paths below the drive folder and the per-user program folder, and translates
 * Windows paths found in records. Data, drive and program paths go through ResolvePath, which
 * repairs letter case one folder level at a time and may return a path that does not exist.
 * RecordFilePath adds the existence test: mapWindowsPath yields a path only when something is
 * there, and an empty result hands the cell back. Nothing is cached here, so the environment and
 * the disk are consulted on each call.
 */
#include "platform/Paths.h"

#include "platform/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace duv {

// An unset and an empty DUV_DRIVE both mean the home folder. Cleaning drops a trailing slash, so
// "/data/" becomes "/data".
QString DriveFolder()
{
    const QString drive = qEnvironmentVariable("DUV_DRIVE");
    return QDir::cleanPath(drive.isEmpty() ? QDir::homePath() : drive);
}

QString DataRoot()
{
    return ResolvePath(DriveFolder(), QStringLiteral("DUVCSV"));
}

QString DataPath(const QString& relative)
{
    return ResolvePath(DataRoot(), relative);
}

QString DrivePath(const QString& relative)
{
    return ResolvePath(DriveFolder(), relative);
}

QString ProgramFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/duvbelvix");
}

QString ProgramPath(const QString& relative)
{
    return ResolvePath(ProgramFolder(), relative);
}

QString InstalledDataPath(const QString& relative)
{
    const QString programDir = QCoreApplication::applicationDirPath();
    // The first location fits a program in <prefix>/bin, the second a share folder right beside
    // the program; the first hit wins, and its canonical path no longer contains the "..".
    for (const QString& share : {programDir + QStringLiteral("/../share/duvbelvix/"),
                                 programDir + QStringLiteral("/share/duvbelvix/")}) {
        const QFileInfo file(share + relative);
        if (file.exists())
            return file.canonicalFilePath();
    }
    return {};
}

QString ResolvePath(const QString& base, const QString& relative)
{
    QString path = QDir::cleanPath(base);
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Once one component is missing, nothing below it can exist, so the remaining parts are
    // appended as given without listing folders.
    bool parentExists = QFileInfo::exists(path);
    for (const QString& part : parts) {
        QString next = path + QLatin1Char('/') + part;
        // An exact spelling wins over a case-insensitive match. With "Actors/images" on disk,
        // "actors\Images" becomes "Actors/images"; the folder is listed only when the exact name
        // is absent.
        if (parentExists && !QFileInfo::exists(next)) {
            const QStringList entries = QDir(path).entryList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    next = path + QLatin1Char('/') + entry;
                    break;
                }
            }
        }
        parentExists = parentExists && QFileInfo::exists(next);
        path = next;
    }
    return path;
}

namespace {

// "C:\x" or "c:/x"; a bare "C:x" (relative to the drive's working folder) has no meaning here.
bool isDriveLetterPath(const QString& path)
{
    return path.size() >= 3 && path.at(0).unicode() < 0x80 && path.at(0).isLetter() &&
           path.at(1) == u':' && (path.at(2) == u'\\' || path.at(2) == u'/');
}

bool isUncPath(const QString& path)
{
    return path.startsWith(QStringLiteral("\\\\"));
}

QString existingOrEmpty(const QString& path)
{
    return QFileInfo::exists(path) ? path : QString();
}

// The part of a Windows path after its first "DUVCSV" folder under the data root, when the
// path runs through one and the file is there.
QString underDataRoot(const QString& windowsPath)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    const QStringList parts = windowsPath.split(separators, Qt::SkipEmptyParts);
    // Only the first "DUVCSV" component counts: "old\DUVCSV\Book\dune.jpg" is looked up as
    // "Book/dune.jpg" under the data root.
    for (qsizetype i = 0; i < parts.size(); ++i)
        if (parts.at(i).compare(QStringLiteral("DUVCSV"), Qt::CaseInsensitive) == 0)
            return existingOrEmpty(ResolvePath(DataRoot(), parts.mid(i + 1).join(u'/')));
    return {};
}

QString mapWindowsPath(const QString& path)
{
    if (isDriveLetterPath(path)) {
        // Every drive letter is the one drive folder: a data root brought from Windows was
        // laid out for whichever drive it lived on.
        const QString onDrive = existingOrEmpty(ResolvePath(DriveFolder(), path.mid(3)));
        return onDrive.isEmpty() ? underDataRoot(path.mid(3)) : onDrive;
    }
    if (isUncPath(path)) {
        const QString uncRoot = UserSetting(QStringLiteral("Paths/UncRoot"), QString());
        // Dropping the two leading backslashes leaves server and share as folders:
        // "\\server\share\f.jpg" is sought at <UncRoot>/server/share/f.jpg.
        return uncRoot.isEmpty() ? QString() : existingOrEmpty(ResolvePath(uncRoot, path.mid(2)));
    }
    return {};
}

} // namespace

// Blanks around the cell are ignored for the lookup, but a cell that maps to nothing is returned
// untrimmed.
QString RecordFilePath(const QString& cell)
{
    const QString mapped = mapWindowsPath(cell.trimmed());
    return mapped.isEmpty() ? cell : mapped;
}

bool CreateFolderPath(const QString& folder)
{
    return QDir().mkpath(folder);
}

// A file that is already gone counts as success; permanent deletion is tried only after the trash
// refuses.
bool MoveFileToTrash(const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    if (QFile::moveToTrash(path))
        return true;
    return QFile::remove(path);
}

} // namespace duv
