/*
 * Holds the table of themes and turns one row of it into the look of the whole application.
 * ApplyThemeStyle() works in three layers: ThemeStyle draws indicators and frames, ThemePalette()
 * supplies the plain colours, and ThemeStyleSheet() adds gradients, borders and corner radii.
 * Around that, GrownWindows records window sizes before the change and puts them back after it.
 * Rows are found by theme number, not by position, because the numbers have gaps. The style object
 * and the recorded sizes outlive a call, so the applying belongs on the GUI thread.
 */
#include "services/Themes.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QSettings>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

namespace duv {

namespace {

struct ThemeRow
{
    Theme theme;
    // Colours are plain 0xRRGGBB values. QColor ignores the top byte of such a number and makes
    // the colour opaque, so no row has to give an alpha.
    ThemeColours colours;
};

// clang-format off
const QList<ThemeRow>& themeRows()
{
    // Built once, at the first call, and never changed, so pointers to its rows stay valid for the
    // life of the program. The row order is the order of the boxes in the chooser. The number is
    // what gets stored, so renumbering a theme would change what a saved setting selects. The
    // colours use designated initialisers, which C++ accepts only in the order the struct declares
    // its fields.
    static const QList<ThemeRow> rows = {
        {{1, QStringLiteral("AdvOfficeCheckBox1_Theme"),
          QStringLiteral("Office 2003 style on a blue XP theme "), QStringLiteral("Office 2003 blue")},
         {.window = 0xD6E6FA, .windowText = 0x000000,
          .base = 0xFFFFFF, .alternateBase = 0xEEF4FD, .text = 0x000000,
          .buttonTop = 0xEEF5FE, .buttonBottom = 0xA9C8F0, .buttonText = 0x000000, .buttonBorder = 0x6A8CCB,
          .barTop = 0xDDECFE, .barBottom = 0x81A9E2, .barText = 0x000000,
          .border = 0x7F9DB9,
          .hoverTop = 0xFFF4CC, .hoverBottom = 0xFFD28C, .hoverBorder = 0x000080, .hoverText = 0x000000,
          .pressedTop = 0xFE9E4F, .pressedBottom = 0xFFD38E,
          .highlight = 0x316AC5, .highlightText = 0xFFFFFF,
          .menuBase = 0xF6F9FE, .menuText = 0x000000,
          .titleText = 0x1E3F7A, .accent = 0x316AC5,
          .toolTipBase = 0xFFFFE1, .toolTipText = 0x000000,
          .radius = 2, .monospace = false}},
        {{2, QStringLiteral("AdvOfficeCheckBox2_Theme"),
          QStringLiteral("Office 2003 style on a silver XP theme"), QStringLiteral("Office 2003 silver")},
         {.window = 0xE8E8EE, .windowText = 0x000000,
          .base = 0xFFFFFF, .alternateBase = 0xF3F3F7, .text = 0x000000,
          .buttonTop = 0xFBFBFD, .buttonBottom = 0xC8C8D8, .buttonText = 0x000000, .buttonBorder = 0x8C8CA4,
          .barTop = 0xF4F4F8, .barBottom = 0xBDBCCF, .barText = 0x000000,
          .border = 0x9D9DA1,
          .hoverTop = 0xFFF4CC, .hoverBottom = 0xFFD28C, .hoverBorder = 0x4B4B6F, .hoverText = 0x000000,
          .pressedTop = 0xFE9E4F, .pressedBottom = 0xFFD38E,
          .highlight = 0x6F7196, .highlightText = 0xFFFFFF,
          .menuBase = 0xFCFCFD, .menuText = 0x000000,
          .titleText = 0x4B4B6F, .accent = 0x6F7196,
          .toolTipBase = 0xFFFFE1, .toolTipText = 0x000000,
          .radius = 2, .monospace = false}},
        {{3, QStringLiteral("AdvOfficeCheckBox3_Theme"),
          QStringLiteral("Office 2003 style on an olive XP theme "), QStringLiteral("Office 2003 olive")},
         {.window = 0xECEEDB, .windowText = 0x000000,
          .base = 0xFFFFFF, .alternateBase = 0xF4F6E8, .text = 0x000000,
          .buttonTop = 0xFAFBF1, .buttonBottom = 0xC6D4A4, .buttonText = 0x000000, .buttonBorder = 0x7E9363,
          .barTop = 0xF4F7DE, .barBottom = 0xB7C691, .barText = 0x000000,
          .border = 0x8FA476,
          .hoverTop = 0xFFF4CC, .hoverBottom = 0xFFD28C, .hoverBorder = 0x3F5D38, .hoverText = 0x000000,
          .pressedTop = 0xFE9E4F, .pressedBottom = 0xFFD38E,
          .highlight = 0x5E7A3A, .highlightText = 0xFFFFFF,
          .menuBase = 0xFCFCF6, .menuText = 0x000000,
          .titleText = 0x3F5D38, .accent = 0x5E7A3A,
          .toolTipBase = 0xFFFFE1, .toolTipText = 0x000000,
          .radius = 2, .monospace = false}},
        {{4, QStringLiteral("AdvOfficeCheckBox4_Theme"),
          QStringLiteral("Office 2003 style on a non themed XP"), QStringLiteral("Office 2003 classic")},
         {.window = 0xD4D0C8, .windowText = 0x000000,
          .base = 0xFFFFFF, .alternateBase = 0xF1EFE9, .text = 0x000000,
          .buttonTop = 0xF6F5F2, .buttonBottom = 0xD4D0C8, .buttonText = 0x000000, .buttonBorder = 0x808080,
          .barTop = 0xECE9E2, .barBottom = 0xD4D0C8, .barText = 0x000000,
          .border = 0x808080,
          .hoverTop = 0xC1D2EE, .hoverBottom = 0xB6BDD2, .hoverBorder = 0x0A246A, .hoverText = 0x000000,
          .pressedTop = 0x8592B5, .pressedBottom = 0x98A4C2,
          .highlight = 0x0A246A, .highlightText = 0xFFFFFF,
          .menuBase = 0xF9F8F7, .menuText = 0x000000,
          .titleText = 0x0A246A, .accent = 0x0A246A,
          .toolTipBase = 0xFFFFE1, .toolTipText = 0x000000,
          .radius = 0, .monospace = false}},
        {{5, QStringLiteral("AdvOfficeCheckBox5_Theme"),
          QStringLiteral("Office 2007 Luna style"), QStringLiteral("Office 2007 Luna")},
         {.window = 0xDCE7F5, .windowText = 0x000000,
          .base = 0xFFFFFF, .alternateBase = 0xEEF4FB, .text = 0x000000,
          .buttonTop = 0xF5F9FE, .buttonBottom = 0xC7DCF5, .buttonText = 0x15428B, .buttonBorder = 0x8DB2E3,
          .barTop = 0xE3EFFF, .barBottom = 0xC4DDFF, .barText = 0x15428B,
          .border = 0x9DB7DC,
          .hoverTop = 0xFFFCD9, .hoverBottom = 0xFFD767, .hoverBorder = 0xFFBD69, .hoverText = 0x000000,
          .pressedTop = 0xFFC26E, .pressedBottom = 0xFFE2A8,
          .highlight = 0x2F6DBF, .highlightText = 0xFFFFFF,
          .menuBase = 0xFAFAFA, .menuText = 0x000000,
          .titleText = 0x15428B, .accent = 0x2F6DBF,
          .toolTipBase = 0xFFFFFF, .toolTipText = 0x4C4C4C,
          .radius = 3, .monospace = false}},
        {{6, QStringLiteral("AdvOfficeCheckBox6_Theme"),
          QStringLiteral("Office 2007 Obsidian style"), QStringLiteral("Office 2007 Obsidian")},
         {.window = 0x45474B, .windowText = 0xF2F2F2,
          .base = 0x2B2C2F, .alternateBase = 0x333438, .text = 0xF2F2F2,
          .buttonTop = 0x6A6D72, .buttonBottom = 0x3E4045, .buttonText = 0xFFFFFF, .buttonBorder = 0x1F2023,
          .barTop = 0x5F6166, .barBottom = 0x2E2F33, .barText = 0xFFFFFF,
          .border = 0x77797F,
          .hoverTop = 0xFFFCD9, .hoverBottom = 0xFFD767, .hoverBorder = 0xFFBD69, .hoverText = 0x000000,
          .pressedTop = 0xFFC26E, .pressedBottom = 0xFFE2A8,
          .highlight = 0x3B6DB3, .highlightText = 0xFFFFFF,
          .menuBase = 0x3A3B3F, .menuText = 0xF2F2F2,
          .titleText = 0xFFD767, .accent = 0xFFBD69,
          .toolTipBase = 0x2B2C2F, .toolTipText = 0xF2F2F2,
          .radius = 3, .monospace = false}},
        {{7, QStringLiteral("AdvOfficeCheckBox7_Theme"),
          QStringLiteral("Office 2007 Silver style"), QStringLiteral("Office 2007 silver")},
         {.window = 0xE4E6EA, .windowText = 0x000000,
          .base = 0xFFFFFF, .alternateBase = 0xF2F3F5, .text = 0x000000,
          .buttonTop = 0xFBFBFC, .buttonBottom = 0xD4D8DE, .buttonText = 0x3C3C3C, .buttonBorder = 0xA8ADB6,
          .barTop = 0xF2F3F5, .barBottom = 0xC9CED6, .barText = 0x3B3B3B,
          .border = 0xA5ACB5,
          .hoverTop = 0xFFFCD9, .hoverBottom = 0xFFD767, .hoverBorder = 0xFFBD69, .hoverText = 0x000000,
          .pressedTop = 0xFFC26E, .pressedBottom = 0xFFE2A8,
          .highlight = 0x5D6B82, .highlightText = 0xFFFFFF,
          .menuBase = 0xFAFAFA, .menuText = 0x000000,
          .titleText = 0x4C535C, .accent = 0x7A8699,
          .toolTipBase = 0xFFFFFF, .toolTipText = 0x4C4C4C,
          .radius = 3, .monospace = false}},
        {{8, QStringLiteral("AdvOfficeCheckBox8_Theme"),
          QStringLiteral("Windows XP / Office XP style "), QStringLiteral("Windows XP")},
         {.window = 0xECE9D8, .windowText = 0x000000,
          .base = 0xFFFFFF, .alternateBase = 0xF7F6EF, .text = 0x000000,
          .buttonTop = 0xFFFFFF, .buttonBottom = 0xDCD8C8, .buttonText = 0x000000, .buttonBorder = 0x003C74,
          .barTop = 0xFAF9F3, .barBottom = 0xE3E0CF, .barText = 0x000000,
          .border = 0x7F9DB9,
          .hoverTop = 0x316AC5, .hoverBottom = 0x2457AE, .hoverBorder = 0x1C4793, .hoverText = 0xFFFFFF,
          .pressedTop = 0x2457AE, .pressedBottom = 0x1C4793,
          .highlight = 0x316AC5, .highlightText = 0xFFFFFF,
          .menuBase = 0xFFFFFF, .menuText = 0x000000,
          .titleText = 0x0046D5, .accent = 0x316AC5,
          .toolTipBase = 0xFFFFE1, .toolTipText = 0x000000,
          .radius = 3, .monospace = false}},
        {{9, QStringLiteral("AdvOfficeCheckBox9_Theme"),
          QStringLiteral("Visual Studio 2005 style"), QStringLiteral("Visual Studio 2005")},
         {.window = 0xEEEDE5, .windowText = 0x000000,
          .base = 0xFFFFFF, .alternateBase = 0xF7F7F2, .text = 0x000000,
          .buttonTop = 0xFDFCF9, .buttonBottom = 0xDEDBCB, .buttonText = 0x000000, .buttonBorder = 0xACA899,
          .barTop = 0xFBFAF6, .barBottom = 0xDDDAC9, .barText = 0x000000,
          .border = 0xACA899,
          .hoverTop = 0xC1D2EE, .hoverBottom = 0xC1D2EE, .hoverBorder = 0x316AC5, .hoverText = 0x000000,
          .pressedTop = 0x98B5E2, .pressedBottom = 0x98B5E2,
          .highlight = 0x316AC5, .highlightText = 0xFFFFFF,
          .menuBase = 0xFCFCF9, .menuText = 0x000000,
          .titleText = 0x4B4A3F, .accent = 0x316AC5,
          .toolTipBase = 0xFFFFE1, .toolTipText = 0x000000,
          .radius = 0, .monospace = false}},
        {{11, QStringLiteral("AdvOfficeCheckBox11_Theme"),
          QStringLiteral("Windows Vista style"), QStringLiteral("Windows Vista")},
         {.window = 0xEEF2F7, .windowText = 0x000000,
          .base = 0xFFFFFF, .alternateBase = 0xF3F7FC, .text = 0x000000,
          .buttonTop = 0xF2F2F2, .buttonBottom = 0xCFCFCF, .buttonText = 0x000000, .buttonBorder = 0x707070,
          .barTop = 0x4D6175, .barBottom = 0x1C2A38, .barText = 0xFFFFFF,
          .border = 0xABADB3,
          .hoverTop = 0xEAF6FD, .hoverBottom = 0xA7D9F5, .hoverBorder = 0x3C7FB1, .hoverText = 0x000000,
          .pressedTop = 0xC4E5F6, .pressedBottom = 0x6DC1F0,
          .highlight = 0x1E6FD9, .highlightText = 0xFFFFFF,
          .menuBase = 0xF5F6F7, .menuText = 0x000000,
          .titleText = 0x003399, .accent = 0x3C7FB1,
          .toolTipBase = 0xF7F8FB, .toolTipText = 0x3C3C3C,
          .radius = 3, .monospace = false}},
        {{12, QStringLiteral("AdvOfficeCheckBox12_Theme"),
          QStringLiteral("Windows 7 style"), QStringLiteral("Windows 7")},
         {.window = 0xF0F0F0, .windowText = 0x000000,
          .base = 0xFFFFFF, .alternateBase = 0xF5F8FC, .text = 0x000000,
          .buttonTop = 0xF6F6F6, .buttonBottom = 0xDDDDDD, .buttonText = 0x000000, .buttonBorder = 0x8E8F8F,
          .barTop = 0xF5F9FD, .barBottom = 0xDAE5F3, .barText = 0x1E395B,
          .border = 0xABADB3,
          .hoverTop = 0xEAF6FD, .hoverBottom = 0xBEE6FD, .hoverBorder = 0x3C7FB1, .hoverText = 0x000000,
          .pressedTop = 0xE5F4FC, .pressedBottom = 0x98D1EF,
          .highlight = 0xCCE8FF, .highlightText = 0x000000,
          .menuBase = 0xF5F5F5, .menuText = 0x000000,
          .titleText = 0x1E395B, .accent = 0x3399FF,
          .toolTipBase = 0xFFFFFF, .toolTipText = 0x4C4C4C,
          .radius = 3, .monospace = false}},
        {{13, QStringLiteral("AdvOfficeCheckBox13_Theme"),
          QStringLiteral("Windows 8 style"), QStringLiteral("Windows 8")},
         {.window = 0xFAFAFA, .windowText = 0x000000,
          .base = 0xFFFFFF, .alternateBase = 0xF2F2F2, .text = 0x000000,
          .buttonTop = 0xE1E1E1, .buttonBottom = 0xE1E1E1, .buttonText = 0x000000, .buttonBorder = 0xADADAD,
          .barTop = 0x1F5FAA, .barBottom = 0x1F5FAA, .barText = 0xFFFFFF,
          .border = 0xABABAB,
          .hoverTop = 0xE5F1FB, .hoverBottom = 0xE5F1FB, .hoverBorder = 0x0078D7, .hoverText = 0x000000,
          .pressedTop = 0xCCE4F7, .pressedBottom = 0xCCE4F7,
          .highlight = 0x006CC1, .highlightText = 0xFFFFFF,
          .menuBase = 0xFFFFFF, .menuText = 0x000000,
          .titleText = 0x006CC1, .accent = 0x0078D7,
          .toolTipBase = 0xFFFFFF, .toolTipText = 0x1F1F1F,
          .radius = 0, .monospace = false}},
        {{14, QStringLiteral("AdvOfficeCheckBox14_Theme"),
          QStringLiteral("Terminal "), QStringLiteral("terminal (plain)")},
         {.window = 0x000000, .windowText = 0xD0D0D0,
          .base = 0x0C0C0C, .alternateBase = 0x161616, .text = 0xD0D0D0,
          .buttonTop = 0x1A1A1A, .buttonBottom = 0x1A1A1A, .buttonText = 0xE0E0E0, .buttonBorder = 0x808080,
          .barTop = 0x101010, .barBottom = 0x101010, .barText = 0xE0E0E0,
          .border = 0x808080,
          .hoverTop = 0xD0D0D0, .hoverBottom = 0xD0D0D0, .hoverBorder = 0xD0D0D0, .hoverText = 0x000000,
          .pressedTop = 0xFFFFFF, .pressedBottom = 0xFFFFFF,
          .highlight = 0xD0D0D0, .highlightText = 0x000000,
          .menuBase = 0x0C0C0C, .menuText = 0xD0D0D0,
          .titleText = 0xFFFFFF, .accent = 0xFFFFFF,
          .toolTipBase = 0x000000, .toolTipText = 0xD0D0D0,
          .radius = 0, .monospace = true}},
        {{15, QStringLiteral("AdvOfficeCheckBox15_Theme"),
          QStringLiteral("Office 2010 Blue style"), QStringLiteral("Office 2010 blue")},
         {.window = 0xCFDDEE, .windowText = 0x000000,
          .base = 0xFFFFFF, .alternateBase = 0xEEF3FA, .text = 0x000000,
          .buttonTop = 0xFFFFFF, .buttonBottom = 0xDDE7F4, .buttonText = 0x1E395B, .buttonBorder = 0x8BA0BC,
          .barTop = 0xE4ECF7, .barBottom = 0xC7D7EC, .barText = 0x1E395B,
          .border = 0x8BA0BC,
          .hoverTop = 0xFDEEB3, .hoverBottom = 0xFDE38A, .hoverBorder = 0xF2C55C, .hoverText = 0x000000,
          .pressedTop = 0xFCD578, .pressedBottom = 0xF8B84C,
          .highlight = 0x3C6EB4, .highlightText = 0xFFFFFF,
          .menuBase = 0xFCFCFC, .menuText = 0x000000,
          .titleText = 0x1E395B, .accent = 0x5A8BD0,
          .toolTipBase = 0xFFFFFF, .toolTipText = 0x4C4C4C,
          .radius = 2, .monospace = false}},
        {{16, QStringLiteral("AdvOfficeCheckBox16_Theme"),
          QStringLiteral("Office 2010 Silver style"), QStringLiteral("Office 2010 silver")},
         {.window = 0xE9ECF0, .windowText = 0x000000,
          .base = 0xFFFFFF, .alternateBase = 0xF4F5F7, .text = 0x000000,
          .buttonTop = 0xFFFFFF, .buttonBottom = 0xE4E7EB, .buttonText = 0x3B3B3B, .buttonBorder = 0xA7ABB0,
          .barTop = 0xFFFFFF, .barBottom = 0xE5E9EE, .barText = 0x3B3B3B,
          .border = 0xB1B5BA,
          .hoverTop = 0xFDEEB3, .hoverBottom = 0xFDE38A, .hoverBorder = 0xF2C55C, .hoverText = 0x000000,
          .pressedTop = 0xFCD578, .pressedBottom = 0xF8B84C,
          .highlight = 0x5C6E85, .highlightText = 0xFFFFFF,
          .menuBase = 0xFFFFFF, .menuText = 0x000000,
          .titleText = 0x46505C, .accent = 0x8B96A3,
          .toolTipBase = 0xFFFFFF, .toolTipText = 0x4C4C4C,
          .radius = 2, .monospace = false}},
        {{18, QStringLiteral("AdvOfficeCheckBox18_Theme"),
          QStringLiteral("Office 2010 Blackstyle"), QStringLiteral("Office 2010 black")},
         {.window = 0x3E3E3E, .windowText = 0xF0F0F0,
          .base = 0x262626, .alternateBase = 0x2E2E2E, .text = 0xF0F0F0,
          .buttonTop = 0x6A6A6A, .buttonBottom = 0x454545, .buttonText = 0xFFFFFF, .buttonBorder = 0x1A1A1A,
          .barTop = 0x595959, .barBottom = 0x383838, .barText = 0xFFFFFF,
          .border = 0x6E6E6E,
          .hoverTop = 0xFDEEB3, .hoverBottom = 0xFDE38A, .hoverBorder = 0xF2C55C, .hoverText = 0x000000,
          .pressedTop = 0xFCD578, .pressedBottom = 0xF8B84C,
          .highlight = 0xD9A53D, .highlightText = 0x000000,
          .menuBase = 0x333333, .menuText = 0xF0F0F0,
          .titleText = 0xFDE38A, .accent = 0xF2C55C,
          .toolTipBase = 0x262626, .toolTipText = 0xF0F0F0,
          .radius = 2, .monospace = false}},
    };
    return rows;
}
// clang-format on

const ThemeRow* findRow(int number)
{
    // A search by number, since index and number drift apart after 9: the table skips 10 and 17,
    // so number 11 sits at index 9 and number 18 at index 15. A number without a row gives null,
    // which callers must test for.
    for (const ThemeRow& row : themeRows())
        if (row.theme.number == number)
            return &row;
    return nullptr;
}

// A straight blend per channel: an amount of 0 gives the first colour, 1 the second, 0.25 a
// quarter of the way between them. Nothing clamps the amount.
QColor mix(QRgb from, QRgb to, qreal amount)
{
    const QColor a(from), b(to);
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * amount,
                            a.greenF() + (b.greenF() - a.greenF()) * amount,
                            a.blueF() + (b.blueF() - a.blueF()) * amount);
}

bool isDark(QRgb colour)
{
    // HSL lightness is the mean of the largest and the smallest channel. Window 0x45474B gives (75
    // + 69) / 2 = 72 of 255, about 0.28 and dark; 0xD4D0C8 gives 206, about 0.81 and light.
    return QColor(colour).lightnessF() < 0.5;
}

QString name(QRgb colour)
{
    return QColor(colour).name();
}

// A fill for the style sheet, running downwards, or from left to right with across set. The
// vertical scroll bar handle uses the second form, so its shading lies across its narrow side.
QString gradient(QRgb top, QRgb bottom, bool across = false)
{
    // Equal ends need no gradient: the Windows 8 buttons, 0xE1E1E1 at both ends, become plain
    // "#e1e1e1".
    if (top == bottom)
        return name(top);
    // The coordinates are fractions of the painted box: downwards gives x2:0, y2:1 and across
    // gives x2:1, y2:0. Each arg() call fills the lowest place marker still open, so the two
    // numbers must come before the pair of colours.
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:%1, y2:%2, stop:0 %3, stop:1 %4)")
        .arg(across ? 1 : 0)
        .arg(across ? 0 : 1)
        .arg(name(top), name(bottom));
}

// Fusion, with two corrections that keep controls visible on dark windows: check and radio
// indicators are drawn from the text and base colours, and frames of edits, combo and spin
// boxes are drawn in the theme's frame colour. Fusion shades both from the window colour,
// which vanishes on a black window.
class ThemeStyle : public QProxyStyle
{
public:
    // The proxy style owns the Fusion style passed to it and deletes it with itself.
    ThemeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void setFrameColour(const QColor& colour) { m_frame = colour; }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        switch (element) {
        // Free-standing check boxes and the ones inside list and table items share one drawing, so
        // they look alike.
        case PE_IndicatorCheckBox:
        case PE_IndicatorItemViewItemCheck:
            drawIndicator(option, painter, false);
            return;
        case PE_IndicatorRadioButton:
            drawIndicator(option, painter, true);
            return;
        case PE_Frame:
        case PE_FrameLineEdit:
        case PE_PanelLineEdit:
            // The cast gives null when the option is not of the frame type; the element then drops
            // out of the switch and is drawn by Fusion unchanged.
            if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
                // The option belongs to the caller and is const, so the palette is changed in a
                // copy that lasts for this one call.
                QStyleOptionFrame framed(*frame);
                useFrameColour(framed.palette);
                QProxyStyle::drawPrimitive(element, &framed, painter, widget);
                return;
            }
            break;
        default:
            break;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    // Combo and spin boxes are told apart by the type of their option, not by the control value.
    // Each is copied as its full type, because Fusion casts the option back and could not read a
    // combo's or spin box's own fields from a copy of the base type.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override
    {
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            QStyleOptionComboBox framed(*combo);
            useFrameColour(framed.palette);
            QProxyStyle::drawComplexControl(control, &framed, painter, widget);
        } else if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option)) {
            QStyleOptionSpinBox framed(*spin);
            useFrameColour(framed.palette);
            QProxyStyle::drawComplexControl(control, &framed, painter, widget);
        } else {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
        }
    }

private:
    // Draws a check box or a radio button from Text and Base, plus Window for the fill of a
    // disabled one. Text contrasts with Base in every row of the theme table, so outline and mark
    // stay visible on light and dark looks alike.
    static void drawIndicator(const QStyleOption* option, QPainter* painter, bool round)
    {
        const QPalette& palette = option->palette;
        const bool enabled = option->state & State_Enabled;
        const QColor text = palette.color(QPalette::Text);
        const QColor base = palette.color(QPalette::Base);
        // The Disabled group of ThemePalette() has already taken Text halfway to the window
        // colour, so for a disabled widget this second half step leaves the mark a quarter of the
        // full contrast.
        const QColor mark = enabled ? text : mix(text.rgb(), base.rgb(), 0.5);
        QColor fill = enabled ? base : palette.color(QPalette::Window);
        // While the box is held down, the fill moves 15 % towards the text colour: white under
        // black text becomes a grey of about 217.
        if (option->state & State_Sunken)
            fill = mix(base.rgb(), text.rgb(), 0.15);

        // One pixel less than the shorter side, so the box is square and fits inside the
        // rectangle. A 16x16 rectangle gives side 15, and the box starts half a pixel in from each
        // edge.
        const int side = qMin(option->rect.width(), option->rect.height()) - 1;
        const QRectF box(option->rect.x() + (option->rect.width() - side) / 2.0,
                         option->rect.y() + (option->rect.height() - side) / 2.0, side, side);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Taken from text and base, not from the window colour, so the outline shows on a black
        // window too: 0xD0D0D0 on 0x0C0C0C gives about 0x78 per channel.
        painter->setPen(QPen(mix(text.rgb(), base.rgb(), 0.45), 1));
        painter->setBrush(fill);
        // A pen one pixel wide paints half a pixel to each side of its line, so the frame is drawn
        // half a pixel further in and stays inside the box. With side 15 it is 14 wide.
        const QRectF frame = box.adjusted(0.5, 0.5, -0.5, -0.5);
        if (round)
            painter->drawEllipse(frame);
        else
            painter->drawRoundedRect(frame, 2, 2);

        // The mark is filled without an outline, except for the tick, which is stroked with a pen
        // of its own. An unchecked box matches none of the branches below and stays empty.
        painter->setPen(Qt::NoPen);
        painter->setBrush(mark);
        if (round && (option->state & State_On)) {
            painter->drawEllipse(box.center(), side * 0.22, side * 0.22);
        } else if (!round && (option->state & State_NoChange)) {
            // The partly checked state is tested before the checked one and drawn as a bar: with
            // side 15 it is 7.5 wide and 2.4 high.
            painter->drawRect(box.adjusted(side * 0.25, side * 0.42, -side * 0.25, -side * 0.42));
        } else if (!round && (option->state & State_On)) {
            // The tick runs from the left down to its low point and up to the right, in shares of
            // the side so that it scales with the box: for side 15 from 3.3,7.8 to 6.3,10.8 to
            // 11.7,4.2.
            QPainterPath tick;
            tick.moveTo(box.left() + side * 0.22, box.top() + side * 0.52);
            tick.lineTo(box.left() + side * 0.42, box.top() + side * 0.72);
            tick.lineTo(box.left() + side * 0.78, box.top() + side * 0.28);
            painter->strokePath(tick, QPen(mark, qMax(1.5, side / 7.0), Qt::SolidLine, Qt::RoundCap,
                                           Qt::RoundJoin));
        }
        painter->restore();
    }

    // Fusion outlines a control in its window colour darkened by 140 %; this window colour
    // makes that outline the frame colour. Combo and spin boxes take nothing else from it.
    void useFrameColour(QPalette& palette) const
    {
        // Nothing is changed until a frame colour has been set. The value comes from m_frame and
        // not from the palette handed in, so passing through here twice in one drawing gives the
        // same result. For 0x808080 the window colour becomes a grey of about 179, and 179 / 1.4
        // leads back to 128.
        if (m_frame.isValid())
            palette.setColor(QPalette::Window, m_frame.lighter(140));
    }

    QColor m_frame;
};

// Only what a palette cannot say is written here: gradients, frames, corner radii, and the
// text colour of anything drawn on a bar or hot background. Plain colours come from the
// palette, so widgets that set their own palette keep it.
const char kStyleSheetTemplate[] = R"(
@font@
QMenuBar { background: @barFill@; color: @barText@; border-bottom: 1px solid @border@; }
QMenuBar::item { background: transparent; color: @barText@; padding: 3px 9px;
    border: 1px solid transparent; border-radius: @radius@px; }
QMenuBar::item:selected { background: @hoverFill@; color: @hoverText@; border-color: @hoverBorder@; }
QMenuBar::item:pressed { background: @pressedFill@; color: @hoverText@; border-color: @hoverBorder@; }
QMenu { background: @menuBase@; color: @menuText@; border: 1px solid @border@; padding: 2px; }
QMenu::item { background: transparent; padding: 4px 24px 4px 26px;
    border: 1px solid transparent; border-radius: @radius@px; }
QMenu::item:selected { background: @hoverFill@; color: @hoverText@; border-color: @hoverBorder@; }
QMenu::item:disabled { color: @disabledText@; }
QMenu::separator { height: 1px; background: @border@; margin: 3px 6px; }

QToolBar { background: @barFill@; border: none; border-bottom: 1px solid @border@; spacing: 2px; }
QToolBar QToolButton, QToolBar QLabel { color: @barText@; }
QStatusBar { background: @barFill@; color: @barText@; border-top: 1px solid @border@; }
QStatusBar QLabel, QStatusBar QCheckBox { color: @barText@; }
QStatusBar::item { border: none; }

QPushButton { background: @buttonFill@; color: @buttonText@; border: 1px solid @buttonBorder@;
    border-radius: @radius@px; padding: 3px 12px; }
QPushButton:default { border-color: @accent@; }
QToolButton { background: transparent; border: 1px solid transparent; border-radius: @radius@px;
    padding: 2px; }
QToolButton[autoRaise="false"] { background: @buttonFill@; color: @buttonText@;
    border-color: @buttonBorder@; }
QPushButton:hover, QToolButton:hover { background: @hoverFill@; color: @hoverText@;
    border-color: @hoverBorder@; }
QPushButton:pressed, QPushButton:checked, QToolButton:pressed, QToolButton:checked {
    background: @pressedFill@; color: @hoverText@; border-color: @hoverBorder@; }
QPushButton:disabled, QToolButton:disabled { color: @disabledText@; }

QComboBox QAbstractItemView { border: 1px solid @border@; }

QTableView { gridline-color: @grid@; }
QHeaderView::section { background: @buttonFill@; color: @buttonText@; padding: 3px 5px;
    border: none; border-right: 1px solid @border@; border-bottom: 1px solid @border@; }
QHeaderView::section:hover { background: @hoverFill@; color: @hoverText@; }
QTableCornerButton::section { background: @buttonFill@; border: none;
    border-right: 1px solid @border@; border-bottom: 1px solid @border@; }

QTabWidget::pane { border: 1px solid @border@; }
QTabBar::tab { background: @buttonFill@; color: @buttonText@; border: 1px solid @border@;
    padding: 4px 12px; }
QTabBar::tab:top { border-bottom: none; border-top-left-radius: @radius@px;
    border-top-right-radius: @radius@px; margin: 2px 1px 0 0; }
QTabBar::tab:bottom { border-top: none; border-bottom-left-radius: @radius@px;
    border-bottom-right-radius: @radius@px; margin: 0 1px 2px 0; }
QTabBar::tab:left, QTabBar::tab:right { margin-bottom: 1px; }
QTabBar::tab:hover { background: @hoverFill@; color: @hoverText@; }
QTabBar::tab:selected { background: @window@; color: @windowText@; }
QTabBar::tab:top:selected { margin-top: 0; border-top: 2px solid @accent@; }
QTabBar::tab:bottom:selected { margin-bottom: 0; border-bottom: 2px solid @accent@; }

QGroupBox { border: 1px solid @border@; border-radius: @radius@px; margin-top: 0.7em;
    padding-top: 0.3em; }
QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 8px;
    padding: 0 3px; color: @titleText@; }

QScrollBar:vertical { background: @groove@; width: 15px; margin: 0; border: none; }
QScrollBar:horizontal { background: @groove@; height: 15px; margin: 0; border: none; }
QScrollBar::handle { border: 1px solid @buttonBorder@; border-radius: @radius@px; margin: 2px; }
QScrollBar::handle:vertical { background: @buttonFillAcross@; min-height: 24px; }
QScrollBar::handle:horizontal { background: @buttonFill@; min-width: 24px; }
QScrollBar::handle:hover { background: @hoverFill@; border-color: @hoverBorder@; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }

QToolTip { background-color: @toolTipBase@; color: @toolTipText@; border: 1px solid @border@;
    padding: 2px; }
)";

} // namespace

const QList<Theme>& Themes()
{
    // Copied out of the table once, in table order and without the colours. ThemeChooser places
    // its boxes by index in this list: with 16 entries in two columns, index 9, which is number
    // 11, lands in the second row of the second column.
    static const QList<Theme> themes = [] {
        QList<Theme> list;
        for (const ThemeRow& row : themeRows())
            list.append(row.theme);
        return list;
    }();
    return themes;
}

// Null for a number outside the table; otherwise a pointer into the static table, not to be
// deleted.
const Theme* FindTheme(int number)
{
    const ThemeRow* row = findRow(number);
    return row ? &row->theme : nullptr;
}

const ThemeColours* FindThemeColours(int number)
{
    const ThemeRow* row = findRow(number);
    return row ? &row->colours : nullptr;
}

int StoredThemeNumber()
{
    // QSettings without arguments finds its store by the organisation and application names set on
    // the application, so those must be set before this runs.
    QSettings settings;
    bool ok = false;
    // Read as text so that a value with blanks around it still counts: " 7 " gives 7. A missing
    // key reads as an empty text, which is no number and gives the default.
    const int number =
        settings.value(QStringLiteral("Theme/Style")).toString().trimmed().toInt(&ok);
    // Only an unreadable number falls back to the default. A readable one outside the table, such
    // as 99, is returned as it is, and ThemeChooser then leaves the look alone.
    return ok ? number : kDefaultThemeNumber;
}

void StoreThemeNumber(int number)
{
    QSettings settings;
    settings.setValue(QStringLiteral("Theme/Style"), QString::number(number));
}

// Translates a theme's colours into Qt's roles. setColor() without a group sets the active,
// inactive and disabled groups together, so the lines for a single group must come after the
// general ones or they would be overwritten.
QPalette ThemePalette(const ThemeColours& c)
{
    // A palette role takes one plain colour here, so the gradient's middle stands for the button;
    // the style sheet still draws the full gradient.
    const QColor button = mix(c.buttonTop, c.buttonBottom, 0.5);
    // The two-colour constructor derives the bevel shades Fusion draws frames with.
    QPalette palette(button, QColor(c.window));
    palette.setColor(QPalette::Window, QColor(c.window));
    palette.setColor(QPalette::WindowText, QColor(c.windowText));
    palette.setColor(QPalette::Base, QColor(c.base));
    palette.setColor(QPalette::AlternateBase, QColor(c.alternateBase));
    palette.setColor(QPalette::Text, QColor(c.text));
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, QColor(c.buttonText));
    palette.setColor(QPalette::BrightText, isDark(c.window) ? Qt::white : Qt::red);
    palette.setColor(QPalette::Highlight, QColor(c.highlight));
    palette.setColor(QPalette::HighlightedText, QColor(c.highlightText));
    palette.setColor(QPalette::ToolTipBase, QColor(c.toolTipBase));
    palette.setColor(QPalette::ToolTipText, QColor(c.toolTipText));
    // The hint in an empty field is text faded 45 % towards the field's background, about 115 for
    // black on white, so it is not taken for an entry.
    palette.setColor(QPalette::PlaceholderText, mix(c.text, c.base, 0.45));
    // Links are judged against the field background, so its lightness, not the window's, picks the
    // pair: light blue and violet on a dark base, deeper ones on a light base.
    const bool darkBase = isDark(c.base);
    palette.setColor(QPalette::Link, QColor(darkBase ? 0x8AB4F8 : 0x0645AD));
    palette.setColor(QPalette::LinkVisited, QColor(darkBase ? 0xC58AF9 : 0x5A3696));

    // Halfway between text and window, for example 107, 115, 125 for black on 0xD6E6FA.
    // ThemeStyleSheet() computes @disabledText@ by the same formula, and the two must stay equal,
    // as some widgets take the colour from the palette and others from the sheet.
    const QColor disabledText = mix(c.windowText, c.window, 0.5);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    // A disabled field takes on the window colour, the very background its faded text was mixed
    // for.
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(c.window));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, mix(c.highlight, c.window, 0.5));
    // A window without focus keeps showing its selection in the same colours.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(c.highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(c.highlightText));
    return palette;
}

// The desktop's fixed font when it really is fixed-pitch; some families that fontconfig
// offers for "monospace" are not reported fixed by Qt, so well-known ones are tried first.
static QString fixedPitchFamily()
{
    const QString system = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    // QFontInfo describes the font Qt really finds, so a family that is not installed is judged by
    // its replacement. The family returned is the one found, not the one asked for.
    for (const QString& family : {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"), system})
        if (QFontInfo(QFont(family)).fixedPitch())
            return QFontInfo(QFont(family)).family();
    return system;
}

// Fills the template by text replacement. A new placeholder in the template needs an entry in the
// table below, or it would reach Qt's style sheet parser as it stands.
QString ThemeStyleSheet(const ThemeColours& c)
{
    QString font;
    // Without the monospace flag the font stays empty and its line in the template becomes blank,
    // so the sheet names no font. With it, one rule on QWidget reaches the widgets that have no
    // font rule of their own.
    if (c.monospace) {
        const QString family = fixedPitchFamily();
        font = QStringLiteral("QWidget { font-family: \"%1\"; }").arg(family);
    }
    // Each name is closed by a second @, so no placeholder can match inside a longer one:
    // replacing @window@ leaves @windowText@ alone. The radius is a bare number because the
    // template adds the px, and 0 gives square corners.
    const std::pair<const char*, QString> tokens[] = {
        {"@font@", font},
        {"@barFill@", gradient(c.barTop, c.barBottom)},
        {"@buttonFill@", gradient(c.buttonTop, c.buttonBottom)},
        {"@buttonFillAcross@", gradient(c.buttonTop, c.buttonBottom, true)},
        {"@hoverFill@", gradient(c.hoverTop, c.hoverBottom)},
        {"@pressedFill@", gradient(c.pressedTop, c.pressedBottom)},
        {"@window@", name(c.window)},
        {"@windowText@", name(c.windowText)},
        {"@barText@", name(c.barText)},
        {"@buttonText@", name(c.buttonText)},
        {"@buttonBorder@", name(c.buttonBorder)},
        {"@border@", name(c.border)},
        {"@hoverBorder@", name(c.hoverBorder)},
        {"@hoverText@", name(c.hoverText)},
        {"@menuBase@", name(c.menuBase)},
        {"@menuText@", name(c.menuText)},
        {"@titleText@", name(c.titleText)},
        {"@accent@", name(c.accent)},
        {"@toolTipBase@", name(c.toolTipBase)},
        {"@toolTipText@", name(c.toolTipText)},
        {"@disabledText@", mix(c.windowText, c.window, 0.5).name()},
        {"@groove@", mix(c.window, c.windowText, 0.07).name()},
        {"@grid@", mix(c.base, c.border, 0.6).name()},
        {"@radius@", QString::number(c.radius)},
    };
    QString sheet = QString::fromLatin1(kStyleSheetTemplate);
    for (const auto& [token, value] : tokens)
        sheet.replace(QLatin1String(token), value);
    return sheet;
}

// A wider face raises a window's minimum size, and the window grows to it. The growth is the
// theme's, not the user's: when a later theme needs less room the window returns to the size
// it had before, as far as its new minimum allows.
class GrownWindows
{
public:
    // Before a theme is applied: the size each window has by the user's choice. A size kept
    // from before still stands while the look in use needs more room than it gives.
    void remember()
    {
        // An entry is dropped when its window is gone or when the current look fits into the kept
        // size; the size on screen is then taken as the user's own and recorded afresh below. If
        // 500x400 is kept and the look needs 620x400, the entry stays, as the 620 is the theme's
        // doing.
        m_sizes.removeIf([](const Size& kept) {
            const QWidget* window = kept.window;
            if (!window)
                return true;
            // The larger of the explicit minimum and the layout's hint, taken per direction, since
            // either can ask for more room.
            const QSize needed = window->minimumSize().expandedTo(window->minimumSizeHint());
            return kept.size.width() >= needed.width() && kept.size.height() >= needed.height();
        });
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // Hidden windows are left out, and so are maximised and full-screen ones, whose size
            // comes from the screen and not from the user's choice.
            if (!window->isVisible() || window->isMaximized() || window->isFullScreen())
                continue;
            // A window that still has an entry is not recorded again, or the size forced on it by
            // the look in use would replace the user's.
            if (std::none_of(m_sizes.begin(), m_sizes.end(),
                             [window](const Size& kept) { return kept.window == window; }))
                m_sizes.append({window, window->size()});
        }
    }

    // After it: every window back to its size, or as near as its minimum lets it come.
    void restore()
    {
        // With no sizes to put back, for example before the first window is shown, no events are
        // run from here.
        if (m_sizes.isEmpty())
            return;
        // The new face reaches the layouts through posted events, and a window's minimum size
        // follows in more than one round: let them through before sizing the windows.
        QCoreApplication::sendPostedEvents();
        // User input is held back, so a click cannot start another theme change in the middle of
        // this one. Timers and calls queued from threads can still run here.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        for (const Size& kept : std::as_const(m_sizes))
            if (kept.window && kept.window->size() != kept.size)
                kept.window->resize(kept.size);
        // Only windows that could not return stay listed. A window kept at 500x400 but held at
        // 620x400 remains; once a later theme needs only 480x400, the resize brings it back to
        // 500x400 and its entry goes.
        m_sizes.removeIf(
            [](const Size& kept) { return !kept.window || kept.window->size() == kept.size; });
    }

private:
    struct Size
    {
        // Becomes null when the window is destroyed, since entries can outlive windows between two
        // theme changes.
        QPointer<QWidget> window;
        QSize size;
    };
    QList<Size> m_sizes;
};

// Changes the look only; the stored setting and the chooser's boxes are left to the caller. The
// steps below depend on their order.
void ApplyThemeStyle(int number)
{
    // An unknown number changes nothing at all, as this comes before the first step with an
    // effect.
    const ThemeColours* colours = FindThemeColours(number);
    if (!colours)
        return;
    // Static, because a size that could not be restored has to wait for a later theme.
    static GrownWindows grown;
    // Must come before any change, while the windows still have the old look's sizes and minimums.
    grown.remember();
    // Every look is drawn by the same style; create it once and keep it while nobody replaces
    // it, as switching the style repolishes every widget of the suite.
    static QPointer<ThemeStyle> style;
    // The application owns its style and deletes it when another is set. The pointer then turns
    // null, and the next theme creates a new style instead of using a deleted one.
    if (!style) {
        style = new ThemeStyle;
        QApplication::setStyle(style);
    }
    // Storing the colour repaints nothing by itself, so it is set before the palette and the
    // sheet, and the repaint they cause already uses it.
    style->setFrameColour(QColor(colours->border));
    QApplication::setPalette(ThemePalette(*colours));
    // Without this a widget keeps a style sheet's font after the sheet stops naming one, and
    // a window never learns of its children's font changes.
    QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
    // Replaces the whole previous sheet, so no rule of the last theme is left behind.
    qApp->setStyleSheet(ThemeStyleSheet(*colours));
    grown.restore();
}

} // namespace duv
