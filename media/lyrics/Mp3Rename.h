#pragma once
// Renaming a song's MP3 file from the "Song Lyrics" window. The new name may be a bare name
// (it stays in the old file's folder) and always ends in ".mp3"; an existing file is never
// replaced, and a failed step leaves the original where it was.
#include <QString>

namespace duv {

struct Mp3Rename
{
    enum Outcome { Renamed, NameMissing, SourceMissing, DestinationExists, Failed };
    Outcome outcome = Failed;
    // The source as found on this machine and the destination as built from the new name.
    QString source;
    QString destination;
};

// oldName is a full path as a record or the user gives it; newName a name or a path.
Mp3Rename RenameMp3File(const QString& oldName, const QString& newName);

} // namespace duv
