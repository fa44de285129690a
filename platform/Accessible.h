#pragma once
// What a screen reader announces for a control. The designer name stays the objectName; the
// accessible name is what a person would call the control, and the description says what it
// does where the name does not. Labelled fields get their label as buddy instead, so Qt takes
// the label's text.
#include <QString>

class QColor;
class QPushButton;
class QWidget;

namespace duv {

// A control with its designer name as objectName, for the pages built in code.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A push button with its designer name.
QPushButton* NamedButton(const char* name, const QString& caption, QWidget* parent);

void setAccessible(QWidget* widget, const QString& name, const QString& description = {});

// A colour as a person would say it ("blue", "light yellow"), never "#0078d7".
QString ColourWord(const QColor& colour);

} // namespace duv
