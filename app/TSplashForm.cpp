/*
 * Draws the splash wholly in paintEvent, without child widgets or a picture file, over the fixed
 * size that the constructor sets.
 */
#include "app/TSplashForm.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace duv {

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TSplashForm"));
    setFixedSize(468, 159);
    // Subtracting the widget's own centre turns the screen's centre into a top-left corner.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplashForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, QColor(32, 74, 135));
    fill.setColorAt(1, QColor(12, 36, 72));
    p.fillRect(rect(), fill);
    p.setPen(Qt::white);
    QFont title = font();
    title.setPointSize(26);
    title.setBold(true);
    p.setFont(title);
    // Cutting 30 off the bottom lifts the centred title by 15 pixels; cutting 70 off the top
    // lowers the second line by 35.
    p.drawText(rect().adjusted(0, 0, 0, -30), Qt::AlignCenter, QStringLiteral("DUV Belvix"));
    QFont small = font();
    small.setPointSize(10);
    p.setFont(small);
    p.drawText(rect().adjusted(0, 70, 0, 0), Qt::AlignCenter, QStringLiteral("Loading your records..."));
}

} // namespace duv
