#pragma once
// The file chooser's filter for pictures: every format this computer can read.
#include <QString>

namespace duv {

QString PictureFileFilter();

} // namespace duv
