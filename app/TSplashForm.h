#pragma once
// The splash: a borderless picture centred on the desktop while the suite loads.
#include <QWidget>

namespace duv {

class TSplashForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace duv
