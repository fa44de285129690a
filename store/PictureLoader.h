#pragma once
// Shows a record's picture from the file path held in its picture column.
#include <QString>

class QLabel;

namespace duv {

enum class PictureLoad { Loaded, NoPath, Missing, Unsupported };

// Clears the picture, then shows the file scaled to fit the label with its proportions kept.
// The path is as a record holds it (a Windows path finds its file here: RecordFilePath).
// Nothing is shown to the user, for pages that word their own messages.
PictureLoad LoadPictureQuietly(QLabel* picture, const QString& path);

// The same, telling the user about a missing or undecodable file; a blank path just leaves
// the picture empty. The messages name the path as given. True when a picture is shown.
bool LoadPicture(QLabel* picture, const QString& path);

// The file-dialog filter for every picture format this Qt can read, then all files.
QString PictureFileFilter();

} // namespace duv
