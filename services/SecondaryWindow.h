#pragma once
// The base of the suite's secondary windows: created once at start, hidden until a page
// shows them, alive until the process ends.
#include <QDialog>

namespace duv {

class SecondaryWindow : public QDialog
{
    Q_OBJECT
public:
    SecondaryWindow(const QString& className, const QString& caption, QWidget* parent = nullptr)
        : QDialog(parent)
    {
        setObjectName(className);
        setWindowTitle(caption);
        setAccessibleName(caption);
    }
};

} // namespace duv
