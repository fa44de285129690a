#pragma once
// The theme chooser: a small panel over the main window with one check box per theme. The
// checked box is the theme in use; it is stored per user and applied again at every start.
#include <QFrame>
#include <QList>
#include <QPoint>

class QCheckBox;

namespace duv {

class ThemeChooser : public QFrame
{
    Q_OBJECT
public:
    explicit ThemeChooser(QWidget* parent = nullptr);

    // Applies the stored theme and checks its box. A number outside the table leaves every
    // box clear and the current look as it is.
    void applySavedTheme();
    // Shows the panel at that position of its parent, above its siblings.
    void showAt(const QPoint& position);

    // The box of a theme number, or nullptr.
    QCheckBox* checkBox(int number) const;

protected:
    // The panel has no caption bar of its own: any free spot of it drags it around.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Box
    {
        int number;
        QCheckBox* box;
    };

    void boxClicked(int number, bool checked);
    void clearBoxes();

    QList<Box> m_boxes;
    bool m_dragging = false;
    QPoint m_dragStart;  // global mouse position when the drag began
    QPoint m_panelStart; // the panel's position then
};

} // namespace duv
