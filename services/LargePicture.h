#pragma once
// The large view of a poster or cover: the picture drawn stretched onto a fixed size, saved as
// "Cinevio_LargePoster.jpg" in the temporary folder and opened with the desktop's viewer.
#include <QSize>
#include <QString>

namespace duv {

// cell is the path as a record holds it. Reports "Poster not found: " + cell when it names no
// file, and a picture that does not decode or cannot be written as an error. True when opened.
bool OpenLargePicture(const QString& cell, const QSize& size);

} // namespace duv
