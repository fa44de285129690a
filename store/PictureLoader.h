#pragma once
// Shows a record's picture from the file path held in its picture column.
#include <QString>

class QLabel;

namespace duv {

enum class PictureLoad { Loaded, NoPath, Missing, Unsupported };

// Clears the picture, then shows the file scaled to fit the label with its proportions kept.
// Nothing is shown to the user, for pages that word their own messages.
PictureLoad LoadPictureQuietly(QLabel* picture, const QString& path);

// The same, telling the user about a missing or undecodable file; a blank path just leaves
// the picture empty. True when a picture is shown.
bool LoadPicture(QLabel* picture, const QString& path);

} // namespace duv
