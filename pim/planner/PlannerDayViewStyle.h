#pragma once
// The day view's measures and colours, shared by its behaviour and its painting.
#include <QColor>

namespace duv::dayview {

constexpr int kHeader = 30;
constexpr int kSidebar = 76;
constexpr int kFooter = 22;
constexpr int kRow = 22;
constexpr int kMinColumn = 124;
constexpr int kEdge = 5;       // pointer distance from an item's edge that resizes it
constexpr int kSlotMargin = 8; // right of each day, left free so slots stay clickable
constexpr int kHeaderPixels = 12; // day captions' font
constexpr int kHeaderPadding = 2;
constexpr int kNowMarker = 8; // the current time's mark at the sidebar's edge
constexpr int kBusinessStart = 8 * 60;
constexpr int kBusinessEnd = 17 * 60;

inline const QColor kOffHours(238, 238, 242);
inline const QColor kGridLine(214, 214, 222);
inline const QColor kHourLine(170, 170, 185);
inline const QColor kSelected(190, 215, 245);
inline const QColor kNowSlot(255, 244, 190);
inline const QColor kNowLine(220, 30, 30);
inline const QColor kHeaderBack(232, 236, 245);
inline const QColor kTodayHeader(255, 225, 150);

} // namespace duv::dayview
