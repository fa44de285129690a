/*
 * Lists a folder tree into entries sorted by a caseless key, and copies single files between trees
 * through a temporary file and a rename. ListTree opens the root and hands its descriptor to
 * Lister, which recurses and notes unreadable folders, so that blockedBy can later tell "absent"
 * from "not seen". CopyTreeFile walks to both folders with openFolderOf, then gives ReplaceFileAt
 * a callback that copies bytes, permissions and time. Below the roots, folders are opened relative
 * to an already open parent, one name at a time, so a folder swapped for a link on the way is
 * refused. Errors travel as errno values, with 0 for success.
 */
#include "filetools/TreeFiles.h"

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace duv {

namespace {

// Our temporary copies; never listed, so a run that was killed mid-copy leaves nothing that
// the next run would mirror.
constexpr char kTempPrefix[] = ".duvsync-";
constexpr char kTempSuffix[] = ".part";

// The length test keeps both comparisons inside the name and stops prefix and suffix from
// overlapping: 9 and 5 characters, so nothing shorter than 14 can match.
bool isTempName(const char* name)
{
    const size_t length = std::strlen(name);
    const size_t prefix = sizeof(kTempPrefix) - 1;
    const size_t suffix = sizeof(kTempSuffix) - 1;
    return length >= prefix + suffix && std::memcmp(name, kTempPrefix, prefix) == 0 &&
           std::memcmp(name + length - suffix, kTempSuffix, suffix) == 0;
}

// Matches exactly "." and ".."; a hidden name such as ".profile" passes and is listed.
bool isDotName(const char* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Sole owner of a descriptor, closed on destruction; -1 means none. Code that hands the descriptor
// to another owner must call release(), or it would be closed twice.
class Fd
{
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : m_fd(other.release()) {}
    Fd& operator=(Fd&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// With O_NOFOLLOW a link in the last position makes the open fail instead of leading out of the
// tree. Roots are opened without it, so a root may itself be a link.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

struct Lister
{
    TreeListing& out;
    const std::function<void()>& idle;

    // dirFd is owned; prefix is the folder's path below the root with "/" at its end.
    void list(int dirFd, const QString& prefix)
    {
        // On success the stream owns dirFd and closedir closes it; on failure it is still ours to
        // close.
        DIR* dir = fdopendir(dirFd);
        if (!dir) {
            out.unreadFolders.insert(folderKey(prefix), errno);
            ::close(dirFd);
            return;
        }
        // Collected first and entered only after this folder has been read to its end.
        std::vector<QByteArray> subfolders;
        errno = 0;
        while (const dirent* entry = readdir(dir)) {
            const char* name = entry->d_name;
            if (isDotName(name) || isTempName(name))
                continue;
            unsigned char type = entry->d_type;
            struct stat st;
            bool haveStat = false;
            // Some file systems report no type, so it is asked for here; regular files need the
            // call anyway for their time. A known file whose stat fails stays listed with age -1,
            // which keeps it from passing for missing.
            if (type == DT_UNKNOWN || type == DT_REG) {
                haveStat = fstatat(dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) == 0;
                if (haveStat)
                    type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
                else if (type == DT_UNKNOWN)
                    type = DT_REG; // listed, its age unreadable
            }
            if (type == DT_DIR) {
                subfolders.emplace_back(name);
            } else if (type == DT_REG) {
                const QString path = prefix + QFile::decodeName(name);
                out.files.push_back(
                    {path, path.toCaseFolded(), haveStat ? PackedAge(st.st_mtim.tv_sec) : -1});
            }
            // Links, pipes, sockets and devices are not files to mirror.
        }
        if (errno != 0)
            out.unreadFolders.insert(folderKey(prefix), errno);
        for (const QByteArray& sub : subfolders) {
            const QString subPrefix = prefix + QFile::decodeName(sub) + QLatin1Char('/');
            // Relative to the open stream, so closedir has to wait until the recursion is done;
            // each level of depth holds one descriptor open.
            const int subFd = openat(dirfd(dir), sub.constData(), kFolderFlags);
            if (subFd < 0) {
                out.unreadFolders.insert(folderKey(subPrefix), errno);
                continue;
            }
            list(subFd, subPrefix);
        }
        closedir(dir);
        if (idle)
            idle();
    }

    static QString folderKey(const QString& prefix)
    {
        // "Docs/Sub/" becomes "docs/sub", and the root's empty prefix stays empty, the forms
        // blockedBy looks up.
        return prefix.endsWith(QLatin1Char('/')) ? prefix.chopped(1).toCaseFolded()
                                                 : prefix.toCaseFolded();
    }
};

// The folder below an open folder, by exact name or else by a name differing only in case.
Fd openSubfolder(int parent, const QString& name, bool create, QString* spelled, int* error)
{
    const QByteArray exact = QFile::encodeName(name);
    Fd fd(openat(parent, exact.constData(), kFolderFlags));
    if (fd.valid()) {
        *spelled = name;
        return fd;
    }
    // Only a missing name leads to the search by case; a link, a plain file or a refused
    // permission under the exact name is final.
    if (errno != ENOENT) {
        *error = errno;
        return Fd();
    }
    // Trees brought from a system that ignores case may spell a folder differently.
    const QString key = name.toCaseFolded();
    // A fresh descriptor, because the stream takes over the one it gets and closes it, while
    // parent belongs to the caller.
    Fd scanFd(openat(parent, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (scanFd.valid()) {
        if (DIR* dir = fdopendir(scanFd.get())) {
            scanFd.release();
            QByteArray found;
            while (const dirent* entry = readdir(dir)) {
                if (isDotName(entry->d_name))
                    continue;
                if (QFile::decodeName(entry->d_name).toCaseFolded() == key) {
                    found = entry->d_name;
                    break;
                }
            }
            closedir(dir);
            if (!found.isEmpty()) {
                Fd other(openat(parent, found.constData(), kFolderFlags));
                if (!other.valid()) {
                    *error = errno;
                    return Fd();
                }
                *spelled = QFile::decodeName(found);
                return other;
            }
        }
    }
    if (!create) {
        *error = ENOENT;
        return Fd();
    }
    // EEXIST is no failure: another process may have made the folder since the first try. The open
    // below still refuses it if it is a link or a file.
    if (mkdirat(parent, exact.constData(), 0777) != 0 && errno != EEXIST) {
        *error = errno;
        return Fd();
    }
    Fd made(openat(parent, exact.constData(), kFolderFlags));
    if (!made.valid()) {
        *error = errno;
        return Fd();
    }
    *spelled = name;
    return made;
}

// Opens the folder of path below root; folders is path's folder part, spelled as found.
Fd openFolderOf(const QString& root, const QString& path, bool create, QString* folders, int* error)
{
    Fd fd(open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) {
        *error = errno;
        return Fd();
    }
    const QStringList parts = path.split(QLatin1Char('/'));
    folders->clear();
    // The last part is the file name and is left out: for "a/b/c.txt" this opens a, then b, and
    // folders ends as "a/b/".
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        if (parts.at(i).isEmpty())
            continue;
        QString spelled;
        Fd sub = openSubfolder(fd.get(), parts.at(i), create, &spelled, error);
        if (!sub.valid())
            return Fd();
        // The move closes the parent's descriptor, which is no longer needed once the child is
        // open.
        fd = std::move(sub);
        *folders += spelled + QLatin1Char('/');
    }
    return fd;
}

int copyBytes(int in, int out, const std::function<void()>& idle)
{
    // The kernel copies (and shares blocks where the file system can); plain reads and writes
    // where it cannot. Either way slice by slice, with the caller's idle between slices.
    for (;;) {
        // Null offsets make the call use and advance both file positions, so each round goes on
        // where the last one stopped; 0 means the end of the source.
        const ssize_t n = copy_file_range(in, nullptr, out, nullptr, size_t(kCopySlice), 0);
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                errno == EBADF)
                break;
            return errno;
        }
        if (idle)
            idle();
    }
    // The kernel copy may have given up after some slices, so both files go back to the start and
    // the output is emptied before everything is copied again.
    if (lseek(in, 0, SEEK_SET) < 0 || lseek(out, 0, SEEK_SET) < 0 || ftruncate(out, 0) != 0)
        return errno;
    std::vector<char> buffer(1 << 18);
    for (qint64 sliced = 0;;) {
        const ssize_t n = read(in, buffer.data(), buffer.size());
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // write may take fewer bytes than offered; the rest is offered again from where it
        // stopped.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(out, buffer.data() + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += w;
        }
        sliced += n;
        // Reads bring at most 256 KiB, so idle comes after 16 full ones, at 4 MiB.
        if (sliced >= kCopySlice) {
            sliced = 0;
            if (idle)
                idle();
        }
    }
}

} // namespace

const TreeFile* TreeListing::find(const QString& key) const
{
    // Relies on the order by key made in ListTree. The pointer leads into files and holds only
    // while that vector is unchanged.
    const auto it = std::lower_bound(files.begin(), files.end(), key,
                                     [](const TreeFile& f, const QString& k) { return f.key < k; });
    return it != files.end() && it->key == key ? &*it : nullptr;
}

int TreeListing::blockedBy(const QString& key) const
{
    if (unreadFolders.isEmpty())
        return 0;
    // An unread root hides everything, so its error answers for every key.
    if (const auto it = unreadFolders.constFind(QString()); it != unreadFolders.cend())
        return it.value();
    // For "a/b/c.txt" this tries "a", then "a/b"; the file's own name is not tried.
    for (qsizetype slash = key.indexOf(QLatin1Char('/')); slash >= 0;
         slash = key.indexOf(QLatin1Char('/'), slash + 1)) {
        if (const auto it = unreadFolders.constFind(key.left(slash)); it != unreadFolders.cend())
            return it.value();
    }
    return 0;
}

TreeListing ListTree(const QString& root, const std::function<void()>& idle)
{
    TreeListing listing;
    const int fd = open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        listing.unreadFolders.insert(QString(), errno);
        return listing;
    }
    Lister{listing, idle}.list(fd, QString());
    auto& files = listing.files;
    // The sort has to be stable: unique keeps the first of equal keys, which is then the first one
    // listed.
    std::stable_sort(files.begin(), files.end(),
                     [](const TreeFile& a, const TreeFile& b) { return a.key < b.key; });
    files.erase(std::unique(files.begin(), files.end(),
                            [](const TreeFile& a, const TreeFile& b) { return a.key == b.key; }),
                files.end());
    return listing;
}

qint64 PackedAge(std::time_t seconds)
{
    struct tm utc;
    if (!gmtime_r(&seconds, &utc))
        return -1;
    const qint64 year = qint64(utc.tm_year) + 1900;
    if (year < 0)
        return -1;
    // Fields run from year down to half seconds without overlapping, so plain comparison orders
    // times. 10:20:30 and 10:20:31 on one day both end in 15 and are equal; 10:20:32 ends in 16
    // and is later.
    return (year << 26) | (qint64(utc.tm_mon + 1) << 22) | (qint64(utc.tm_mday) << 17) |
           (qint64(utc.tm_hour) << 12) | (qint64(utc.tm_min) << 6) | qint64(utc.tm_sec / 2);
}

QString JoinTreePath(const QString& root, const QString& path)
{
    return root.endsWith(QLatin1Char('/')) ? root + path : root + QLatin1Char('/') + path;
}

int ReplaceFileAt(int dirFd, const QByteArray& name, mode_t mode,
                  const std::function<int(int fd)>& write)
{
    QByteArray tempName;
    Fd out;
    // O_EXCL guarantees a file of our own; only a name already taken is worth another random one,
    // and any other error ends the attempt.
    for (int attempt = 0; attempt < 16 && !out.valid(); ++attempt) {
        tempName = QByteArray(kTempPrefix) +
                   QByteArray::number(QRandomGenerator::global()->generate64(), 16) + kTempSuffix;
        out.reset(
            openat(dirFd, tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (!out.valid() && errno != EEXIST)
            return errno;
    }
    if (!out.valid())
        return EEXIST;

    int error = write(out.get());
    // Closed by hand because close can report a late write error, which the destructor would
    // swallow. Released first, so the destructor does not close it again.
    if (!error && ::close(out.release()) != 0)
        error = errno;
    // rename() replaces the entry itself; a link is never followed to its target.
    if (!error && renameat(dirFd, tempName.constData(), dirFd, name.constData()) != 0)
        error = errno;
    if (error)
        unlinkat(dirFd, tempName.constData(), 0);
    return error;
}

int CopyTreeFile(const QString& fromRoot, const QString& fromPath, const QString& toRoot,
                 const QString& toPath, QString* writtenPath, const std::function<void()>& idle)
{
    const QString toName = toPath.section(QLatin1Char('/'), -1);
    if (writtenPath)
        *writtenPath = toPath;
    int error = 0;
    QString fromFolders;
    // The source is opened and checked before the destination's folders are made, so an unreadable
    // source leaves no empty folders behind.
    const Fd fromDir = openFolderOf(fromRoot, fromPath, false, &fromFolders, &error);
    if (!fromDir.valid())
        return error;
    const QByteArray fromName = QFile::encodeName(fromPath.section(QLatin1Char('/'), -1));
    // O_NONBLOCK keeps the open from hanging on a pipe that has taken the file's place since the
    // listing; the type check below then turns it away.
    const Fd in(openat(fromDir.get(), fromName.constData(),
                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!in.valid())
        return errno;
    struct stat st;
    if (fstat(in.get(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EINVAL;

    QString toFolders;
    const Fd toDir = openFolderOf(toRoot, toPath, true, &toFolders, &error);
    if (!toDir.valid())
        return error;
    // Reports the folders as spelled on disk: with toPath "docs/a.txt" and an existing "Docs",
    // this gives "Docs/a.txt".
    if (writtenPath)
        *writtenPath = toFolders + toName;

    // Private until complete; the source's permissions only once the bytes are all there.
    return ReplaceFileAt(toDir.get(), QFile::encodeName(toName), 0600, [&](int out) {
        if (const int copyError = copyBytes(in.get(), out, idle))
            return copyError;
        // Permissions as far as this file system keeps them.
        fchmod(out, st.st_mode & 07777 & ~(S_ISUID | S_ISGID));
        // The source's last-write time, or the next run would copy the pair back and forth.
        const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
        // A time that cannot be set fails the whole copy, and ReplaceFileAt then removes the
        // temporary file, leaving the old one in place.
        return futimens(out, times) != 0 ? errno : 0;
    });
}

} // namespace duv
