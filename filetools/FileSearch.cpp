/*
 * Walks a folder tree with the POSIX directory calls and reports the files whose names match a
 * mask. run() prepares the mask and the starting prefix, then Walk::search() reads one folder to
 * its end, reporting hits as they come, and only afterwards recurses into the subfolder names it
 * kept. Each folder travels in two spellings, encoded bytes for opendir and a QString for the
 * reported path. A false from the continue check unwinds the whole recursion.
 */
#include "filetools/FileSearch.h"

#include "filetools/WildcardMask.h"

#include <QFile>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace duv {

namespace {

// How many entries pass between two calls of the continue check inside one folder.
constexpr int kEntriesPerCheck = 512;

struct Walk
{
    const WildcardMask& mask;
    bool recursive;
    const FileSearch::HitFn& hit;
    const FileSearch::ContinueFn& keepGoing;
    int sinceCheck = 0;

    // An empty keepGoing counts as permission to go on, since calling an empty std::function would
    // throw.
    bool check()
    {
        sinceCheck = 0;
        return !keepGoing || keepGoing();
    }

    // folder ends with "/", in both spellings.
    bool search(const std::string& folder, const QString& shown)
    {
        DIR* dir = opendir(folder.c_str());
        // A folder that cannot be opened counts as walked, so its siblings are still searched.
        if (!dir)
            return true;
        std::vector<std::string> subfolders;
        while (const dirent* entry = readdir(dir)) {
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            bool isFolder = false;
            bool isLink = entry->d_type == DT_LNK;
            if (entry->d_type == DT_DIR) {
                isFolder = true;
            } else if (entry->d_type == DT_UNKNOWN) {
                // Some file systems leave d_type unknown; the entry itself is examined here, not a
                // link's target.
                struct stat st;
                if (fstatat(dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
                    isFolder = S_ISDIR(st.st_mode);
                    isLink = S_ISLNK(st.st_mode);
                }
            }
            if (isLink) {
                // A link to a folder is neither a hit nor entered; a link to a file is a file.
                struct stat st;
                // Flag 0 follows the link; a dangling one fails here and goes on as a file.
                if (fstatat(dirfd(dir), name, &st, 0) == 0 && S_ISDIR(st.st_mode))
                    continue;
            }
            const size_t length = std::strlen(name);
            if (isFolder) {
                if (recursive)
                    subfolders.emplace_back(name, length);
            } else if (mask.matchesLocal(name, length)) {
                hit(shown + QFile::decodeName(QByteArray::fromRawData(name, qsizetype(length))));
            }
            if (++sinceCheck >= kEntriesPerCheck && !check()) {
                closedir(dir);
                return false;
            }
        }
        // Closed before the recursion, so one directory handle is open at a time whatever the
        // depth.
        closedir(dir);
        if (!check())
            return false;
        for (const std::string& sub : subfolders) {
            if (!search(folder + sub + '/', shown +
                                                QFile::decodeName(QByteArray::fromStdString(sub)) +
                                                QLatin1Char('/')))
                return false;
        }
        return true;
    }
};

} // namespace

QString FileSearch::folderPrefix(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

bool FileSearch::run(const QString& folder, const QString& mask, bool recursive, const HitFn& hit,
                     const ContinueFn& keepGoing)
{
    // Without this test an empty folder would become "/" and the walk would start at the root.
    if (folder.isEmpty())
        return true;
    const WildcardMask wildcard(mask);
    const QString shown = folderPrefix(folder);
    Walk walk{wildcard, recursive, hit, keepGoing};
    return walk.search(QFile::encodeName(shown).toStdString(), shown);
}

} // namespace duv
