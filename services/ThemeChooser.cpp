#include "services/ThemeChooser.h"

#include "services/Themes.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace duv {

ThemeChooser::ThemeChooser(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("AdvSmoothPanel_Theme"));
    const QString title = QStringLiteral("Change Theme ");
    setAccessibleName(title);
    setFixedSize(497, 369);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    // A child panel is transparent unless told otherwise; the page below must not show through.
    setAutoFillBackground(true);

    // The captions fill the fixed width only in a proportional face; the fixed-pitch terminal
    // look would cut the longest ones off.
    setStyleSheet(
        QStringLiteral("QWidget { font-family: \"%1\"; }").arg(QApplication::font().family()));

    // A caption band in the selection colours, so it reads as a title bar in every theme.
    auto* caption = new QLabel(title, this);
    caption->setObjectName(QStringLiteral("Label_Theme"));
    caption->setAccessibleName(title);
    caption->setAutoFillBackground(true);
    caption->setBackgroundRole(QPalette::Highlight);
    caption->setForegroundRole(QPalette::HighlightedText);
    caption->setContentsMargins(12, 6, 12, 6);
    caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QFont captionFont = caption->font();
    captionFont.setBold(true);
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.15);
    caption->setFont(captionFont);

    // Two columns of eight keep every caption whole within the panel's width.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(16, 12, 16, 4);
    grid->setHorizontalSpacing(16);
    const QList<Theme>& themes = Themes();
    const int rows = int((themes.size() + 1) / 2);
    for (int i = 0; i < themes.size(); ++i) {
        const Theme& theme = themes[i];
        auto* box = new QCheckBox(theme.caption, this);
        box->setObjectName(theme.checkBoxName);
        box->setAccessibleName(theme.caption);
        // Rows share the panel's height evenly.
        box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        grid->addWidget(box, i % rows, i / rows);
        m_boxes.append({theme.number, box});
        // clicked, unlike toggled, comes only from the user, so setting boxes in code never
        // runs the click rule.
        connect(box, &QCheckBox::clicked, this,
                [this, number = theme.number](bool checked) { boxClicked(number, checked); });
    }

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Close_Theme"));
    close->setAccessibleName(QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, &QWidget::hide);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 4, 16, 12);
    buttons->addStretch();
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(caption);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);

    hide();
}

QCheckBox* ThemeChooser::checkBox(int number) const
{
    for (const Box& entry : m_boxes)
        if (entry.number == number)
            return entry.box;
    return nullptr;
}

void ThemeChooser::clearBoxes()
{
    for (const Box& entry : m_boxes)
        entry.box->setChecked(false);
}

void ThemeChooser::applySavedTheme()
{
    const int number = StoredThemeNumber();
    clearBoxes();
    QCheckBox* box = checkBox(number);
    if (!box)
        return;
    box->setChecked(true);
    ApplyThemeStyle(number);
}

void ThemeChooser::boxClicked(int number, bool checked)
{
    // Clicking the box of the theme in use only clears it; the look and the setting stay.
    if (!checked)
        return;
    ApplyThemeStyle(number);
    clearBoxes();
    checkBox(number)->setChecked(true);
    StoreThemeNumber(number);
}

void ThemeChooser::showAt(const QPoint& position)
{
    move(position);
    show();
    raise();
}

void ThemeChooser::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_dragStart = event->globalPosition().toPoint();
    m_panelStart = pos();
    raise();
    event->accept();
}

void ThemeChooser::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    QPoint target = m_panelStart + (event->globalPosition().toPoint() - m_dragStart);
    // Keep the whole panel inside the window, so it can always be grabbed again.
    if (const QWidget* area = parentWidget()) {
        target.setX(qBound(0, target.x(), qMax(0, area->width() - width())));
        target.setY(qBound(0, target.y(), qMax(0, area->height() - height())));
    }
    move(target);
    event->accept();
}

void ThemeChooser::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QFrame::mouseReleaseEvent(event);
}

} // namespace duv
