#pragma once
// The walk behind "Search Files": every file of a folder whose name matches a mask, then,
// when asked, the same for each subfolder in turn (all hits of a folder come before those of
// its subfolders). Hidden files are included, folders never are, and links to folders are
// not entered, so a link loop cannot trap the walk.
#include <QString>
#include <functional>

namespace duv {

class FileSearch
{
public:
    // Receives each hit's full path, in the order found.
    using HitFn = std::function<void(const QString& path)>;
    // Called between folders and every few hundred entries; false stops the walk.
    using ContinueFn = std::function<bool()>;

    // The folder with "/" appended when missing, as hits are built on it.
    static QString folderPrefix(const QString& folder);

    // Walks folder; true when it ran to the end, false when told to stop. A missing or
    // unreadable folder has no hits.
    static bool run(const QString& folder, const QString& mask, bool recursive, const HitFn& hit,
                    const ContinueFn& keepGoing = {});
};

} // namespace duv
