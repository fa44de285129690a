#pragma once
// The file-system side of the two-way mirror: listing a folder tree with every file's age,
// and copying one file from one tree into the other.
//
// Neither follows symbolic links: the listing neither enters linked folders nor lists linked
// files, and a copy refuses to pass through a link on the way to its folder, so nothing is
// ever read from or written to a place outside the two trees. A copy is written to a
// temporary file beside its destination and renamed over it, so an interrupted run never
// leaves half a file under the real name.
#include <QHash>
#include <QString>
#include <ctime>
#include <functional>
#include <sys/types.h>
#include <vector>

namespace duv {

struct TreeFile
{
    QString path; // below the root, "/"-separated, as spelled on disk
    QString key;  // the path without case: what the two trees are compared by
    qint64 age;   // see PackedAge; -1 when it could not be read
};

struct TreeListing
{
    // Sorted by key, one entry per key (of names differing only in case the first listed).
    std::vector<TreeFile> files;
    // Folders (by key, "" for the root) that could not be read, with the system error.
    QHash<QString, int> unreadFolders;

    const TreeFile* find(const QString& key) const;
    // The error of an unread folder on the way to the file of this key, else 0.
    int blockedBy(const QString& key) const;
};

// Lists every regular file below root at any depth, hidden ones included. idle is called
// after each folder.
TreeListing ListTree(const QString& root, const std::function<void()>& idle = {});

// A last-write time as a whole number of UTC time in two-second steps: later times are
// larger, and two times within the same two-second step are equal. Not local time: in the hour
// a clock change repeats, an older file would read as the newer one.
qint64 PackedAge(std::time_t seconds);

// A copy moves this many bytes between two calls of its idle function.
constexpr qint64 kCopySlice = qint64(1) << 22;

// Copies fromRoot/fromPath over toRoot/toPath, creating the missing folders of toPath (an
// existing folder spelled with other letter case is used as is), with the source's
// last-write time and permissions. Returns 0, or the system error number. writtenPath
// receives the destination below toRoot as written. idle is called after every slice, so
// a large file does not hold up the caller's window.
int CopyTreeFile(const QString& fromRoot, const QString& fromPath, const QString& toRoot,
                 const QString& toPath, QString* writtenPath = nullptr,
                 const std::function<void()>& idle = {});

// Writes a new file through write (given its descriptor, returning 0 or an error number) in
// the open folder dirFd and renames it over name there: a link of that name is replaced, never
// written through, and a failed write leaves the old file as it was. The new file is made
// with the permissions mode (less the umask) under a name the tree listing never shows.
// Returns 0, or the error number.
int ReplaceFileAt(int dirFd, const QByteArray& name, mode_t mode,
                  const std::function<int(int fd)>& write);

// root and a relative path with one "/" between.
QString JoinTreePath(const QString& root, const QString& path);

} // namespace duv
