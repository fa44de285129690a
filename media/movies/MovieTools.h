#pragma once
// The movie table's columns and the page's local tools that need no window: related movies
// and actor reports from an actor index, runtimes, poster names, the server video search and
// the unused-poster check.
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

namespace duv {

class GridTable;

namespace movie {
enum Column {
    ColNumber,
    ColTitle,
    ColYear,
    ColReleased,
    ColGenre,
    ColDirector,
    ColActors,
    ColRating,
    ColRuntime,
    ColPlot,
    ColPoster,
    ColImdb,
    ColWriter,
    ColVideo,
    ColCountry,
    ColLanguage,
    ColAwards,
    ColYouTube,
    ColumnCount
};
} // namespace movie

// "<drive>/MoviePosters".
QString MoviePosterFolder();

// The actors of every row, kept as an index so a row click needs no pass over every actor cell.
// Rebuilt on demand after the table changed.
class ActorIndex
{
public:
    explicit ActorIndex(const GridTable& table);

    // Rows (table order) of other movies with a title that share an actor with the row, names
    // compared trimmed and without case. Empty for no data row or a movie without actors.
    QList<int> relatedRows(int row);
    // Rows (table order) whose actor list names the actor (trimmed, case kept).
    QList<int> rowsOfActor(const QString& actor);
    // The table changed: the index is rebuilt on its next use.
    void invalidate() { m_stale = true; }

private:
    void rebuild();

    const GridTable& m_table;
    bool m_stale = true;
    QHash<QString, QList<int>> m_byFoldedName;
    QHash<QString, QList<int>> m_byName;
};

// Trimmed, non-empty names of an actors cell ("Ann Roe, ben lake ," -> Ann Roe, ben lake).
QStringList SplitActors(const QString& actors);

// "Movies For: " report lines for the actor (empty actor: no lines).
QStringList ActorReport(const GridTable& table, ActorIndex& index, const QString& actor);

// "136 min" -> "2 h 16 m", "45 min" -> "45 m"; any other text comes back unchanged.
QString FormatRuntimeText(const QString& runtime);

// A file name part made safe: \ / : * ? " < > | become "_", the result trimmed.
QString CleanPosterName(const QString& text);

// Whether a video file's name (with extension) is one of the title's: a video extension and
// the normalised title inside the normalised name.
bool VideoFileMatches(const QString& fileName, const QString& title);

// Walks the folder tree depth first, in listing order, a folder's own files before those of
// its sub-folders, and gives the files accept takes; symbolic links to folders are not
// followed (a link loop would never end). progress is told the number of folders entered so
// far; cancel stops the walk, which then gives nothing. Empty or missing root: no walk.
QStringList FindFilesDepthFirst(const QString& root,
                                const std::function<bool(const QFileInfo&)>& accept,
                                const std::function<void(int folders)>& progress = {},
                                const std::atomic_bool* cancel = nullptr);

// The walk for the video files whose names hold the title.
QStringList FindServerVideos(const QString& root, const QString& title,
                             const std::function<void(int folders)>& progress = {},
                             const std::atomic_bool* cancel = nullptr);

// The "*.jpg" files of the poster folder that no movie's poster names (file names compared
// without folder and case).
QStringList UnusedPosterFiles(const GridTable& table, const QString& folder);

// "?? MISSING MP4 FILES" report.
QStringList MissingVideoReport(const GridTable& table);

} // namespace duv
