#pragma once
// Where the suite's data lives on this machine.
//
// The data was laid out for a drive letter; here the "drive" is a folder ($DUV_DRIVE, else the
// home folder) and the data root is its "DUVCSV" folder. Relative names may be written with
// either slash. A data root copied from a file system that ignores case keeps working: each
// name the program builds is matched without case when its exact spelling is absent.
#include <QString>

namespace duv {

QString DriveFolder();
QString DataRoot();
// A path under the data root ("Actors\\images", "Sports/NFL.csv").
QString DataPath(const QString& relative);
// A path under the drive folder ("MoviePosters", "DUVHTMLPDF").
QString DrivePath(const QString& relative);
// The per-user writable program folder (what sat beside the program file).
QString ProgramFolder();
QString ProgramPath(const QString& relative);
// A file installed with the program (<prefix>/share/duvbelvix/<relative>, found beside the
// program file, so a build tree works too); empty when there is none.
QString InstalledDataPath(const QString& relative);

// Joins base and relative and resolves every missing component of the relative part without
// regard to case; components that match nothing keep the given spelling.
QString ResolvePath(const QString& base, const QString& relative);

// The local file a record's cell names. Records written on Windows hold paths such as
// "C:\DUVCSV\Book\dune.jpg": any drive letter stands for the drive folder and the rest is
// resolved without case; when that finds nothing and the path runs through a "DUVCSV" folder,
// the part after it is tried under the data root. A UNC path ("\\server\share\f.jpg") is
// tried under the setting "Paths/UncRoot" (where this user mounts shares) when it is set.
// Anything else, and a Windows path that leads to nothing here, comes back as the cell says,
// so a message about a missing file names what the record holds.
QString RecordFilePath(const QString& cell);

// Creates the folder with every missing parent; an existing folder is left alone.
bool CreateFolderPath(const QString& folder);

// Removes a user's file on the user's behalf: to the desktop trash where there is one,
// otherwise deleted. False when the file is still there afterwards.
bool MoveFileToTrash(const QString& path);

} // namespace duv
