#pragma once
// One of the two menu bars at the top of the main window: a row of page items, one of them
// marked. Clicking an item or the bar itself is reported; the window decides what it means.
#include <QStringList>
#include <QWidget>

class QButtonGroup;

namespace duv {

class MegaMenuBar : public QWidget
{
    Q_OBJECT
public:
    MegaMenuBar(const QString& name, const QStringList& items, QWidget* parent = nullptr);

    int itemCount() const;
    QString itemCaption(int index) const;
    int markedItem() const { return m_marked; }
    // Marks one item; marking the marked item again does nothing.
    void markItem(int index);

Q_SIGNALS:
    void itemClicked(int index);
    // Any click on the bar, on an item or beside them.
    void barClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QButtonGroup* m_buttons;
    int m_marked = -1;
};

} // namespace duv
