/*
 * Builds a row of checkable buttons whose group ids are their list positions, so one index names
 * an item in captions, marks and signals. A click on an item passes through the button group to
 * markItem(), then goes out as itemClicked and barClicked in that order; a press on the bar beside
 * the items emits barClicked alone.
 */
#include "app/MegaMenuBar.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace duv {

MegaMenuBar::MegaMenuBar(const QString& name, const QStringList& items, QWidget* parent)
    : QWidget(parent), m_buttons(new QButtonGroup(this))
{
    setObjectName(name);
    setFixedHeight(25);
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QToolButton(this);
        item->setObjectName(name + QStringLiteral("_Item") + QString::number(i));
        item->setText(items[i]);
        item->setAccessibleName(items[i]);
        item->setCheckable(true);
        item->setAutoRaise(true);
        item->setFocusPolicy(Qt::TabFocus);
        item->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_buttons->addButton(item, i);
        row->addWidget(item);
    }
    row->addStretch(1);
    m_buttons->setExclusive(false);
    connect(m_buttons, &QButtonGroup::idClicked, this, [this](int index) {
        markItem(index);
        // Qt has already toggled the button by now. Clicking the marked item unchecks it, and
        // markItem() returns early for the same index, so the check is put back here.
        if (QAbstractButton* b = m_buttons->button(index))
            b->setChecked(true);
        Q_EMIT itemClicked(index);
        Q_EMIT barClicked();
    });
}

int MegaMenuBar::itemCount() const
{
    return int(m_buttons->buttons().size());
}

QString MegaMenuBar::itemCaption(int index) const
{
    const QAbstractButton* b = m_buttons->button(index);
    return b ? b->text() : QString();
}

void MegaMenuBar::markItem(int index)
{
    if (index == m_marked)
        return;
    // An id without a button, such as the initial -1, gives null and there is nothing to uncheck.
    if (QAbstractButton* old = m_buttons->button(m_marked))
        old->setChecked(false);
    m_marked = index;
    if (QAbstractButton* b = m_buttons->button(index))
        b->setChecked(true);
    update();
}

void MegaMenuBar::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    Q_EMIT barClicked();
}

} // namespace duv
