#pragma once
// The suite's visual themes: 16 looks, each a Fusion style with its own palette and style
// sheet, chosen by number and remembered per user.
#include <QList>
#include <QPalette>
#include <QRgb>
#include <QString>

namespace duv {

struct Theme
{
    int number;
    QString checkBoxName;
    QString caption;
    QString styleName;
};

// The 16 themes in chooser order; numbers 10 and 17 are not used.
const QList<Theme>& Themes();
// The theme of that number, or nullptr.
const Theme* FindTheme(int number);

inline constexpr int kDefaultThemeNumber = 5;

// The per-user theme number; kDefaultThemeNumber when nothing or no number is stored.
int StoredThemeNumber();
void StoreThemeNumber(int number);

// The colours one look is made of. Everything else (palette, style sheet) derives from them,
// so each look is a single row of colours rather than its own style sheet.
struct ThemeColours
{
    QRgb window, windowText;
    QRgb base, alternateBase, text;
    // Push buttons, table headers, idle tabs, scroll bar handles.
    QRgb buttonTop, buttonBottom, buttonText, buttonBorder;
    // Menu bar, tool bars, status bar.
    QRgb barTop, barBottom, barText;
    // Frames of edits, menus, group boxes, tab panes.
    QRgb border;
    // The item under the mouse; a pressed item keeps the hover text colour.
    QRgb hoverTop, hoverBottom, hoverBorder, hoverText;
    QRgb pressedTop, pressedBottom;
    QRgb highlight, highlightText;
    QRgb menuBase, menuText;
    QRgb titleText; // group box titles
    QRgb accent;    // default button frame, line over the current tab
    QRgb toolTipBase, toolTipText;
    int radius;
    bool monospace;
};

// The colours of a theme in the table; nullptr for any other number.
const ThemeColours* FindThemeColours(int number);
QPalette ThemePalette(const ThemeColours& colours);
QString ThemeStyleSheet(const ThemeColours& colours);

// Gives the whole application the look of that theme; an unknown number changes nothing.
void ApplyThemeStyle(int number);

} // namespace duv
