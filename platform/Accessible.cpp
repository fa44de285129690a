/*
 * Sets the names and descriptions that assistive tools read from controls, and turns a colour into
 * an English word by its hue, lightness and saturation.
 */
#include "platform/Accessible.h"

#include <QColor>
#include <QPushButton>
#include <QWidget>

namespace duv {

QPushButton* NamedButton(const char* name, const QString& caption, QWidget* parent)
{
    return named(new QPushButton(caption, parent), name);
}

// An empty description leaves an earlier one in place instead of clearing it.
void setAccessible(QWidget* widget, const QString& name, const QString& description)
{
    widget->setAccessibleName(name);
    if (!description.isEmpty())
        widget->setAccessibleDescription(description);
}

// Pale or hueless colours are named by lightness alone, others by hue with an optional prefix. For
// example RGB 255, 255, 153 has hue 60 and lightness 0.8, which gives "light yellow".
QString ColourWord(const QColor& colour)
{
    const QColor hsl = colour.toHsl();
    const double light = hsl.lightnessF();
    const double saturation = hsl.hslSaturationF();
    // Qt reports hue -1 for a colour without one, which would otherwise count as red below.
    if (saturation < 0.15 || hsl.hslHue() < 0) {
        if (light > 0.9)
            return QStringLiteral("white");
        if (light < 0.1)
            return QStringLiteral("black");
        return light > 0.65   ? QStringLiteral("light grey")
               : light < 0.35 ? QStringLiteral("dark grey")
                              : QStringLiteral("grey");
    }
    const int hue = hsl.hslHue();
    QString word;
    // Red lies across the end of the colour circle, so hues 355 and 5 both belong here.
    if (hue < 15 || hue >= 352)
        word = QStringLiteral("red");
    else if (hue < 45)
        // Dark orange is what people call brown.
        return light < 0.35 ? QStringLiteral("brown") : QStringLiteral("orange");
    else if (hue < 70)
        word = QStringLiteral("yellow");
    else if (hue < 160)
        word = QStringLiteral("green");
    else if (hue < 195)
        word = QStringLiteral("cyan");
    else if (hue < 260)
        word = QStringLiteral("blue");
    else if (hue < 315)
        word = QStringLiteral("purple");
    else
        word = QStringLiteral("pink");
    if (light > 0.75)
        return QStringLiteral("light ") + word;
    if (light < 0.25)
        return QStringLiteral("dark ") + word;
    return word;
}

} // namespace duv
