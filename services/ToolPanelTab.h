#pragma once
// A tab strip at the window's edge whose panels slide out over the pages. A panel slides in
// again when the pointer leaves it, unless it is locked open. Pages hook into the slide
// events (to lock a panel's content, to refresh it) and slide panels out by caption.
#include <QFrame>
#include <QStringList>

class QLabel;
class QPropertyAnimation;
class QStackedWidget;
class QTabBar;
class QTimer;
class QToolButton;

namespace duv {

class ToolPanelTab : public QWidget
{
    Q_OBJECT
public:
    ToolPanelTab(const QString& name, QWidget* overlayParent, QWidget* parent = nullptr);

    // Adds a panel; its content may be replaced later by the page that owns it.
    int addPanel(const QString& caption, int width = 320);
    void setPanelContent(int index, QWidget* content);
    QWidget* panelContent(int index) const;
    int panelCount() const;
    QString panelCaption(int index) const;
    int indexOf(const QString& caption) const;

    void slideOut(int index);
    bool slideOut(const QString& caption);
    void slideIn();
    void lock();
    void unlock();
    bool isLocked() const { return m_locked; }
    // The pointer left the panel: it slides in unless the pointer comes back.
    bool isAboutToSlideIn() const;
    // The panel that is out, or -1.
    int openPanel() const { return m_open; }

Q_SIGNALS:
    void tabSlideOut(int index);     // a panel starts to slide out
    void tabSlideOutDone(int index); // it is fully out
    void tabSlideIn(int index);      // it went back in

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QTabBar* m_tabs;
    QFrame* m_panel;
    QLabel* m_caption;
    QToolButton* m_lockButton;
    QToolButton* m_closeButton;
    QStackedWidget* m_pages;
    QPropertyAnimation* m_slide;
    QTimer* m_leaveTimer;
    QWidget* m_overlay;
    QList<int> m_widths;
    int m_open = -1;
    bool m_locked = false;
};

} // namespace duv
