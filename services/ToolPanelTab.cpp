/*
 * Shows a strip of vertical tabs, each opening a panel that slides out over a neighbouring widget,
 * one at a time. The panels share a single frame, lock state and animation; m_open holds the open
 * index or -1, and it decides whether a click opens, switches or closes. Tabs, pages and widths
 * are matched by index, so panels are added before they are opened or given content. Event filters
 * on the frame and the overlay drive the delayed closing and keep the frame in position.
 */
#include "services/ToolPanelTab.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace duv {

// The frame is a child of overlayParent, not of this strip, so it can cover the overlay's content
// without taking layout space. overlayParent must not be null and must share a window with this
// widget, because place() maps coordinates through that window.
ToolPanelTab::ToolPanelTab(const QString& name, QWidget* overlayParent, QWidget* parent)
    : QWidget(parent), m_tabs(new QTabBar(this)), m_panel(new QFrame(overlayParent)),
      m_caption(new QLabel(m_panel)), m_lockButton(new QToolButton(m_panel)),
      m_closeButton(new QToolButton(m_panel)), m_pages(new QStackedWidget(m_panel)),
      m_slide(new QPropertyAnimation(m_panel, "geometry", this)), m_leaveTimer(new QTimer(this)),
      m_overlay(overlayParent)
{
    setObjectName(name);
    m_tabs->setObjectName(name + QStringLiteral("_Tabs"));
    m_tabs->setShape(QTabBar::RoundedEast);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    // The strip may be shorter than all its tabs; the tab bar then scrolls them.
    m_tabs->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* strip = new QVBoxLayout(this);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->addWidget(m_tabs);
    strip->addStretch(1);

    m_panel->setObjectName(name + QStringLiteral("_Panel"));
    m_panel->setFrameShape(QFrame::StyledPanel);
    m_panel->setAutoFillBackground(true);
    m_panel->hide();
    m_caption->setObjectName(name + QStringLiteral("_Caption"));
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    m_lockButton->setObjectName(name + QStringLiteral("_Lock"));
    m_lockButton->setText(QStringLiteral("Lock panel"));
    m_lockButton->setAccessibleName(QStringLiteral("Lock panel"));
    m_lockButton->setToolTip(QStringLiteral("Lock panel"));
    m_closeButton->setObjectName(name + QStringLiteral("_Close"));
    m_closeButton->setText(QStringLiteral("Close panel"));
    m_closeButton->setAccessibleName(QStringLiteral("Close panel"));
    m_closeButton->setToolTip(QStringLiteral("Close panel"));
    // The caption has the panel's whole width: beside the two buttons a long one
    // ("Reminder Notes/Documents") would be cut off.
    auto* header = new QHBoxLayout;
    header->addStretch(1);
    header->addWidget(m_lockButton);
    header->addWidget(m_closeButton);
    auto* body = new QVBoxLayout(m_panel);
    body->setContentsMargins(6, 6, 6, 6);
    body->addWidget(m_caption);
    body->addLayout(header);
    body->addWidget(m_pages, 1);

    m_slide->setDuration(150);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    // Stopping the animation midway does not emit finished, so a panel closed or replaced during
    // its 150 ms slide is not reported as done.
    connect(m_slide, &QPropertyAnimation::finished, this, [this] {
        if (m_open >= 0 && m_panel->width() > 0)
            Q_EMIT tabSlideOutDone(m_open);
    });
    m_leaveTimer->setSingleShot(true);
    m_leaveTimer->setInterval(600);
    // The conditions are tested again because in the 600 ms since the pointer left, the panel may
    // have been locked, entered again or covered by a modal box. The timer is single-shot, so a
    // panel spared here stays until another Leave starts it.
    connect(m_leaveTimer, &QTimer::timeout, this, [this] {
        if (!m_locked && !m_panel->underMouse() && !QApplication::activeModalWidget())
            slideIn();
    });

    // tabBarClicked also fires for the tab that is already current, which lets a second click
    // close its panel. A click beside the tabs gives index -1: it either equals m_open, and
    // slideIn() returns at once, or is rejected by slideOut().
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index == m_open)
            slideIn();
        else
            slideOut(index);
    });
    connect(m_lockButton, &QToolButton::clicked, this, [this] {
        if (m_locked)
            unlock();
        else
            lock();
    });
    connect(m_closeButton, &QToolButton::clicked, this, [this] {
        // The lock belongs to the shared frame, so without this the next panel opened would start
        // locked.
        unlock();
        slideIn();
    });
    m_panel->installEventFilter(this);
    m_overlay->installEventFilter(this);
}

// Page, width and tab are appended together, so the returned index is valid for all three. Adding
// to one without the others would shift every later lookup.
int ToolPanelTab::addPanel(const QString& caption, int width)
{
    auto* content = new QWidget;
    content->setAccessibleName(caption);
    m_pages->addWidget(content);
    m_widths << width;
    const int index = m_tabs->addTab(caption);
    m_tabs->setTabToolTip(index, caption);
    return index;
}

void ToolPanelTab::setPanelContent(int index, QWidget* content)
{
    QWidget* old = m_pages->widget(index);
    if (!old || old == content)
        return;
    // Inserting first pushes the old page to index + 1, and removing it then restores the count,
    // so the other pages keep their indexes. removeWidget() does not delete the page, hence
    // deleteLater().
    m_pages->insertWidget(index, content);
    m_pages->removeWidget(old);
    old->deleteLater();
    // The stack follows the old page when one is inserted before it and picks another once that is
    // removed, so the open panel's page must be selected again.
    if (index == m_open)
        m_pages->setCurrentIndex(index);
}

QWidget* ToolPanelTab::panelContent(int index) const
{
    return m_pages->widget(index);
}

int ToolPanelTab::panelCount() const
{
    return m_tabs->count();
}

QString ToolPanelTab::panelCaption(int index) const
{
    return m_tabs->tabText(index);
}

int ToolPanelTab::indexOf(const QString& caption) const
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->tabText(i) == caption)
            return i;
    return -1;
}

bool ToolPanelTab::slideOut(const QString& caption)
{
    const int index = indexOf(caption);
    if (index < 0)
        return false;
    slideOut(index);
    return true;
}

void ToolPanelTab::slideOut(int index)
{
    if (index < 0 || index >= panelCount())
        return;
    if (m_open >= 0 && m_open != index) {
        const int previous = m_open;
        // Cleared before the signal, so a slot that calls slideIn() finds nothing open and the
        // closing is not reported twice.
        m_open = -1;
        Q_EMIT tabSlideIn(previous);
    }
    // Reopening the open panel refreshes tab, page and caption but sends no signal and does not
    // restart the slide.
    const bool already = m_open == index;
    m_open = index;
    m_tabs->setCurrentIndex(index);
    m_pages->setCurrentIndex(index);
    m_caption->setText(panelCaption(index));
    if (already)
        return;
    Q_EMIT tabSlideOut(index);
    // place() needs m_open already set; it gives the frame its final geometry, which is read back
    // below as the end of the slide.
    place();
    m_panel->show();
    m_panel->raise();
    m_slide->stop();
    const QRect full = m_panel->geometry();
    // Starts as a zero-width strip at the right edge: a frame at x 660, 320 wide, grows leftwards
    // from x 979.
    m_slide->setStartValue(QRect(full.right(), full.top(), 0, full.height()));
    m_slide->setEndValue(full);
    m_slide->start();
}

void ToolPanelTab::slideIn()
{
    if (m_open < 0)
        return;
    const int index = m_open;
    m_open = -1;
    m_slide->stop();
    m_panel->hide();
    Q_EMIT tabSlideIn(index);
}

bool ToolPanelTab::isAboutToSlideIn() const
{
    return m_leaveTimer->isActive();
}

// Locking stops just the closing on pointer leave; a tab click or slideIn() still closes the
// panel.
void ToolPanelTab::lock()
{
    m_locked = true;
    m_lockButton->setText(QStringLiteral("Unlock panel"));
    m_lockButton->setAccessibleName(QStringLiteral("Unlock panel"));
    m_lockButton->setToolTip(QStringLiteral("Unlock panel"));
}

void ToolPanelTab::unlock()
{
    m_locked = false;
    m_lockButton->setText(QStringLiteral("Lock panel"));
    m_lockButton->setAccessibleName(QStringLiteral("Lock panel"));
    m_lockButton->setToolTip(QStringLiteral("Lock panel"));
}

// The panel stands at the overlay's right edge, next to the tab strip, full height.
void ToolPanelTab::place()
{
    if (m_open < 0)
        return;
    // With an overlay 1000 wide, a strip at x 980 and a panel width of 320, the frame runs from
    // 660 to 980. A strip beyond the overlay is capped to its right edge, giving 680 to 1000.
    const int width = std::min(m_widths.value(m_open, 320), m_overlay->width());
    const QPoint stripLeft = mapTo(m_overlay->window(), QPoint(0, 0));
    const QPoint inOverlay = m_overlay->mapFrom(m_overlay->window(), stripLeft);
    const int right = std::min(inOverlay.x(), m_overlay->width());
    m_panel->setGeometry(std::max(0, right - width), 0, width, m_overlay->height());
}

bool ToolPanelTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_overlay && event->type() == QEvent::Resize && m_open >= 0)
        place();
    if (watched == m_panel) {
        // A box the panel's own work opened (a confirmation, a question) takes the pointer and
        // the focus away; that is no reason to close the panel under it.
        if (event->type() == QEvent::Leave && !m_locked && !QApplication::activeModalWidget())
            m_leaveTimer->start();
        else if (event->type() == QEvent::Enter)
            m_leaveTimer->stop();
    }
    // Both widgets are merely observed: the event goes on to them as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace duv
