#pragma once
// Where and how large the main window opens: where it was left, else its designed size,
// always inside the screen's work area, maximised when even the designed size does not fit.
#include <QRect>
#include <QString>

class QWidget;

namespace duv {

struct WindowPlacement
{
    QRect geometry; // client area; the normal geometry when maximised
    bool maximized = false;
};

// The designed outer size and the frame the window manager is assumed to add around the
// client area.
inline constexpr QSize kDesignedOuterSize{1245, 955};
inline constexpr QMargins kAssumedFrame{8, 29, 9, 8};

// The placement for a work area. `saved` is what SavedPlacement wrote, or empty.
WindowPlacement PlaceMainWindow(const QRect& available, const QString& saved);
// The text that PlaceMainWindow reads back on the next start.
QString SavedPlacement(const WindowPlacement& placement);

// Shows a window in front of the others, restored if it was minimised.
void BringToFront(QWidget& window);

} // namespace duv
