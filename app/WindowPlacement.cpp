/*
 * Turns the saved text into a window placement and back. Text that does not parse, including an
 * empty one, leads to the designed size, centred; either way the result is clamped to the work
 * area.
 */
#include "app/WindowPlacement.h"

#include <QStringList>
#include <QWidget>
#include <algorithm>

namespace duv {

namespace {

bool parse(const QString& saved, WindowPlacement& out)
{
    const QStringList parts = saved.split(QLatin1Char(','));
    if (parts.size() != 5)
        return false;
    int v[5];
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        v[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    if (v[2] <= 0 || v[3] <= 0)
        return false;
    // Written only after all five numbers passed, so a rejected text leaves the caller's placement
    // untouched.
    out.geometry = QRect(v[0], v[1], v[2], v[3]);
    out.maximized = v[4] != 0;
    return true;
}

// Shrinks the framed window to the work area, then moves it in.
QRect clampTo(const QRect& available, const QRect& client)
{
    const QRect area = available.marginsRemoved(kAssumedFrame);
    QRect r(client.topLeft(), client.size().boundedTo(area.size()));
    // The size was cut to the area above, so the upper bound cannot fall below the lower one, as
    // std::clamp requires. The +1 is there because QRect::right() is left + width - 1.
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() - r.height() + 1));
    return r;
}

} // namespace

WindowPlacement PlaceMainWindow(const QRect& available, const QString& saved)
{
    WindowPlacement placement;
    if (parse(saved, placement)) {
        placement.geometry = clampTo(available, placement.geometry);
        return placement;
    }
    const QSize client = kDesignedOuterSize.shrunkBy(kAssumedFrame);
    QRect designed(QPoint(), client);
    designed.moveCenter(available.center());
    placement.geometry = clampTo(available, designed);
    // The designed client size is 1228 by 918. A 1366 by 768 work area leaves 731 for the height,
    // so the window opens maximised.
    placement.maximized = placement.geometry.size() != client;
    return placement;
}

QString SavedPlacement(const WindowPlacement& placement)
{
    const QRect& g = placement.geometry;
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height())
        .arg(placement.maximized ? 1 : 0);
}

void BringToFront(QWidget& window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace duv
