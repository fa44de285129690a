/*
 * Splits actor cells into names and indexes them for related-movie and actor look-ups, rewords
 * runtimes, cleans poster names, searches a folder tree for videos and compares the table with the
 * files on disk. The look-ups go through ActorIndex, which fills two hashes in one pass over the
 * table and reuses them until invalidate() marks them stale. Table loops start at row 1 because
 * row 0 is the heading. The folder walk takes its test, progress report and cancel flag from its
 * caller, so it can run on a worker thread.
 */
#include "media/movies/MovieTools.h"

#include "platform/Paths.h"
#include "store/GridTable.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace duv {

using namespace movie;

QString MoviePosterFolder()
{
    return DrivePath(QStringLiteral("MoviePosters"));
}

QStringList SplitActors(const QString& actors)
{
    QStringList names;
    for (const QString& piece : actors.split(QLatin1Char(','))) {
        const QString name = piece.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

ActorIndex::ActorIndex(const GridTable& table) : m_table(table) {}

// Both hashes are filled in ascending row order, which is why rowsOfActor can return its list
// without sorting.
void ActorIndex::rebuild()
{
    m_byFoldedName.clear();
    m_byName.clear();
    for (int row = 1; row < m_table.rowCount(); ++row) {
        const QStringList names = SplitActors(m_table.cell(row, ColActors));
        for (const QString& name : names) {
            QList<int>& exact = m_byName[name];
            // Rows arrive in ascending order, so a name repeated within one cell can only clash
            // with the last entry. "Ann Roe, ann roe" in row 4 gives two exact entries holding 4,
            // and one folded entry that holds 4 once.
            if (exact.isEmpty() || exact.last() != row)
                exact << row;
            QList<int>& folded = m_byFoldedName[name.toLower()];
            if (folded.isEmpty() || folded.last() != row)
                folded << row;
        }
    }
    m_stale = false;
}

QList<int> ActorIndex::relatedRows(int row)
{
    if (row < 1 || row >= m_table.rowCount())
        return {};
    if (m_stale)
        rebuild();
    QSet<int> found;
    // The row's own names are read from the table and looked up folded. Titles are also read live,
    // so a row without a title drops out here and not in the index.
    for (const QString& name : SplitActors(m_table.cell(row, ColActors)))
        for (const int other : m_byFoldedName.value(name.toLower()))
            if (other != row && !m_table.cell(other, ColTitle).isEmpty())
                found.insert(other);
    // A QSet has no order and serves to drop movies that share several actors; sorting restores
    // table order.
    QList<int> rows(found.begin(), found.end());
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<int> ActorIndex::rowsOfActor(const QString& actor)
{
    if (m_stale)
        rebuild();
    // The exact hash is used, so "ann roe" does not find "Ann Roe". An unknown name gives an empty
    // list.
    return m_byName.value(actor.trimmed());
}

QStringList ActorReport(const GridTable& table, ActorIndex& index, const QString& actor)
{
    if (actor.trimmed().isEmpty())
        return {};
    QStringList lines{QStringLiteral("Movies For: ") + actor, QString(38, QLatin1Char('-'))};
    for (const int row : index.rowsOfActor(actor))
        lines << table.cell(row, ColTitle) + QStringLiteral(" (") + table.cell(row, ColYear) +
                     QLatin1Char(')');
    // Two lines are the heading and the rule, so a size of 2 means no row was added.
    if (lines.size() == 2)
        lines << QStringLiteral("(No other movies found)");
    return lines;
}

QString FormatRuntimeText(const QString& runtime)
{
    QString rest = runtime;
    rest.remove(QStringLiteral("min"), Qt::CaseInsensitive);
    rest = rest.trimmed();
    // After "min" is cut out, the rest must be a plain whole number. "136 min" leaves 136, giving
    // 136 / 60 = 2 and 136 % 60 = 16. "2 h 16 m" is no number and comes back as it was, so
    // formatting twice does no harm.
    bool whole = false;
    const int minutes = rest.toInt(&whole);
    if (!whole || minutes < 0)
        return runtime;
    if (minutes < 60)
        return QStringLiteral("%1 m").arg(minutes);
    return QStringLiteral("%1 h %2 m").arg(minutes / 60).arg(minutes % 60);
}

QString CleanPosterName(const QString& text)
{
    QString clean = text;
    for (const QChar bad : QStringLiteral("\\/:*?\"<>|"))
        clean.replace(bad, QLatin1Char('_'));
    return clean.trimmed();
}

namespace {

// Makes file names and titles comparable: "Spider-Man.2002" becomes "spider man 2002". Separators
// are replaced one for one, so runs of blanks are not merged.
QString normalisedForMatch(const QString& text)
{
    QString result = text.toLower();
    for (const QChar separator : QStringLiteral("._-()"))
        result.replace(separator, QLatin1Char(' '));
    return result;
}

bool isVideoFile(const QFileInfo& info)
{
    static const QStringList kExtensions = {QStringLiteral("mp4"), QStringLiteral("mkv"),
                                            QStringLiteral("avi"), QStringLiteral("mov"),
                                            QStringLiteral("wmv")};
    return kExtensions.contains(info.suffix().toLower());
}

} // namespace

bool VideoFileMatches(const QString& fileName, const QString& title)
{
    const QFileInfo info(fileName);
    if (!isVideoFile(info))
        return false;
    // completeBaseName cuts at the last dot only, so "The.Matrix.1999.mkv" keeps its year and
    // still contains "the matrix".
    return normalisedForMatch(info.completeBaseName()).contains(normalisedForMatch(title));
}

QStringList FindFilesDepthFirst(const QString& root,
                                const std::function<bool(const QFileInfo&)>& accept,
                                const std::function<void(int)>& progress,
                                const std::atomic_bool* cancel)
{
    QStringList matches;
    if (root.trimmed().isEmpty() || !QFileInfo(root).isDir())
        return matches;
    int folders = 0;
    // An explicit stack keeps a deep share from exhausting the thread's stack.
    QStringList pending{QDir::cleanPath(root)};
    while (!pending.isEmpty()) {
        // The flag is looked at once per folder, so a cancel takes effect after the current
        // listing. Matches found so far are dropped.
        if (cancel && cancel->load())
            return {};
        const QString folder = pending.takeLast();
        ++folders;
        // Reports at 10, 20, 25, 30, 40, 50, 60, 70, 75 and so on, so a large tree does not flood
        // the receiver.
        if (progress && (folders % 10 == 0 || folders % 25 == 0))
            progress(folders);
        const QFileInfoList entries = QDir(folder).entryInfoList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
        QStringList subFolders;
        for (const QFileInfo& entry : entries) {
            if (entry.isDir()) {
                if (!entry.isSymLink())
                    subFolders << entry.filePath();
            } else if (accept(entry)) {
                matches << entry.filePath();
            }
        }
        // Depth first in listing order: the first sub-folder is visited next.
        for (auto it = subFolders.crbegin(); it != subFolders.crend(); ++it)
            pending << *it;
    }
    return matches;
}

QStringList FindServerVideos(const QString& root, const QString& title,
                             const std::function<void(int)>& progress,
                             const std::atomic_bool* cancel)
{
    // The title is normalised once for the whole walk. An empty title would be contained in every
    // name; editMovie turns one away before searching.
    const QString wanted = normalisedForMatch(title);
    return FindFilesDepthFirst(
        root,
        [&wanted](const QFileInfo& entry) {
            return isVideoFile(entry) &&
                   normalisedForMatch(entry.completeBaseName()).contains(wanted);
        },
        progress, cancel);
}

QStringList UnusedPosterFiles(const GridTable& table, const QString& folder)
{
    QSet<QString> used;
    for (int row = 1; row < table.rowCount(); ++row) {
        const QString poster = table.cell(row, ColPoster).trimmed();
        if (poster.isEmpty())
            continue;
        // A Windows path names its file after the last backslash.
        QString name = poster;
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // "Z:\Posters\Heat_1995.jpg" is stored as "heat_1995.jpg", the form in which the folder's
        // files are tested below.
        used.insert(name.section(QLatin1Char('/'), -1).toLower());
    }
    QStringList unused;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files)
        if (!used.contains(file.fileName().toLower()))
            unused << file.filePath();
    return unused;
}

QStringList MissingVideoReport(const GridTable& table)
{
    QStringList lines{QStringLiteral("?? MISSING MP4 FILES"), QString(45, QLatin1Char('-'))};
    int missing = 0;
    for (int row = 1; row < table.rowCount(); ++row) {
        const QString video = table.cell(row, ColVideo).trimmed();
        if (video.isEmpty() || !QFileInfo(RecordFilePath(video)).isFile())
            lines << QString::number(++missing) + QStringLiteral(". ") + table.cell(row, ColTitle);
    }
    lines << QString(45, QLatin1Char('-'))
          << QStringLiteral("Total Missing: ") + QString::number(missing);
    return lines;
}

} // namespace duv
