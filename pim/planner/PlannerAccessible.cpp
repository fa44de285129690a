/*
 * Presents the day and month views to Qt's accessibility layer as tables whose contents are worked
 * out on demand. Qt calls plannerFactory for a view, which wraps it in a PlannerTable holding a
 * DaySource or MonthSource; that source turns a row and column into text, a rectangle and a
 * selection state. PlannerTable makes a cell when it is first asked for and registers it with Qt,
 * while a PlannerCell keeps just the view and its position and goes back through the table for the
 * rest. The factory has to be installed before Qt builds an interface for a view, since Qt caches
 * what it gets.
 */
#include "pim/planner/PlannerAccessible.h"

#include "pim/planner/PlannerDayView.h"
#include "pim/planner/PlannerMonthView.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <algorithm>
#include <memory>

namespace duv {

namespace {

// What a view shows as a table. Column 0 holds the row headers.
class TableSource
{
public:
    virtual ~TableSource() = default;
    virtual int rows() const = 0;
    virtual int columns() const = 0;
    virtual QString columnHeader(int column) const = 0;
    virtual QString text(int row, int column) const = 0;
    // In the widget's own coordinates.
    virtual QRect rect(int row, int column) const = 0;
    virtual bool isSelected(int row, int column) const = 0;
};

// The subjects of the items that overlap [from, to); an item without length is where it starts.
QString subjectsBetween(const QList<PlannerItem>& items, const QDateTime& from, const QDateTime& to)
{
    QStringList subjects;
    for (const PlannerItem& item : items) {
        // The extra millisecond gives an item without length something to overlap with: one at
        // 10:00 falls in the slot from 10:00 to 10:30. An item that ends at 10:00 stays out of
        // that slot, because its end is not after from.
        const QDateTime end = std::max(item.end, item.start.addMSecs(1));
        if (item.start < to && end > from)
            subjects << item.subject;
    }
    return subjects.join(QStringLiteral(", "));
}

class DaySource : public TableSource
{
public:
    explicit DaySource(PlannerDayView* view) : m_view(view) {}
    int rows() const override { return m_view->slotCount(); }
    int columns() const override { return m_view->dayCount() + 1; }
    QString columnHeader(int column) const override
    {
        return column == 0 ? QStringLiteral("Time")
                           : PlannerDayView::dayCaption(m_view->firstDay().addDays(column - 1));
    }
    QString text(int row, int column) const override
    {
        if (column == 0)
            return m_view->slotLabel(row);
        const QDateTime from = m_view->slotStart(column - 1, row);
        return subjectsBetween(m_view->items(), from, from.addSecs(m_view->slotMinutes() * 60));
    }
    QRect rect(int row, int column) const override
    {
        // Column 0 has no day of its own, so it borrows the first day's slot for its vertical
        // place; a bare column - 1 would ask for day -1.
        const QRect slot = m_view->slotRect(std::max(column - 1, 0), row);
        // slotRect answers in viewport coordinates, while a TableSource rectangle is in the
        // widget's own, so the viewport's position inside the widget is added.
        const QPoint offset = m_view->viewport()->pos();
        if (column > 0)
            return slot.translated(offset);
        // The time sidebar runs from the view's left edge up to the first day.
        return QRect(QPoint(0, slot.top() + offset.y()),
                     QPoint(slot.left() + offset.x() - 1, slot.bottom() + offset.y()));
    }
    bool isSelected(int row, int column) const override
    {
        const auto ranges = m_view->selectedRanges();
        // With no ranges picked, the single selection stands in for them. Column 0 looks for day
        // -1, which is no shown day.
        for (const auto& range : ranges.isEmpty() ? QList{m_view->selection()} : ranges)
            if (range.day == column - 1 && row >= range.first && row <= range.last)
                return true;
        return false;
    }

private:
    PlannerDayView* m_view;
};

class MonthSource : public TableSource
{
public:
    explicit MonthSource(PlannerMonthView* view) : m_view(view) {}
    int rows() const override { return 6; }
    int columns() const override { return 8; }
    QString columnHeader(int column) const override
    {
        return column == 0 ? QStringLiteral("Wk") : PlannerMonthView::dayNames()[column - 1];
    }
    QString text(int row, int column) const override
    {
        // The week's number is taken from the first day of the row.
        if (column == 0)
            return QString::number(date(row, 1).weekNumber());
        const QDate day = date(row, column);
        const QString subjects = subjectsBetween(m_view->items(), QDateTime(day, QTime(0, 0)),
                                                 QDateTime(day.addDays(1), QTime(0, 0)));
        const QString caption = PlannerMonthView::dateText(day);
        return subjects.isEmpty() ? caption : caption + QStringLiteral(": ") + subjects;
    }
    QRect rect(int row, int column) const override
    {
        const QRect day = m_view->dayRect(date(row, std::max(column, 1)));
        if (column > 0)
            return day;
        return QRect(QPoint(0, day.top()), QPoint(day.left() - 1, day.bottom()));
    }
    bool isSelected(int row, int column) const override
    {
        // Without the column test a row header would pass for the last day of the row above:
        // date(2, 0) is the same day as date(1, 7).
        return column > 0 && m_view->selectedDates().contains(date(row, column));
    }

private:
    QDate date(int row, int column) const
    {
        // Row 2, column 3 is 2 * 7 + 3 - 1 = 16 days after the grid's start.
        return m_view->gridStart().addDays(row * 7 + column - 1);
    }
    PlannerMonthView* m_view;
};

class PlannerTable;

// A cell known by its position alone. PlannerTable::cellAt creates it and hands it to Qt's
// interface cache. The view can change shape or be destroyed while a cell is still held, so the
// methods that read content check isValid first.
class PlannerCell : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    PlannerCell(QWidget* view, int row, int column) : m_view(view), m_row(row), m_column(column) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_view);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override
    {
        return m_column == 0 ? QAccessible::RowHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: with two base classes the cell interface lies at another address than
        // this, and Qt turns the void pointer straight back into it.
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    const TableSource* source() const;

    // Turns null when the view is destroyed, which makes isValid answer false.
    QPointer<QWidget> m_view;
    int m_row;
    int m_column;
};

class PlannerTable : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    PlannerTable(QWidget* view, std::unique_ptr<TableSource> source)
        : QAccessibleWidget(view, QAccessible::Table), m_source(std::move(source))
    {
    }
    ~PlannerTable() override
    {
        // The cells live in Qt's cache and are not children of this object, so they have to be
        // removed there by id.
        for (QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
    }

    const TableSource& source() const { return *m_source; }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return rowCount() * columnCount(); }
    QAccessibleInterface* child(int index) const override
    {
        const int columns = columnCount();
        // Children are numbered row by row: with 8 columns, index 19 is row 2, column 3. An index
        // out of range comes back as null from cellAt; -1, for example, gives column -1.
        return columns > 0 ? cellAt(index / columns, index % columns) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // The inverse of child(). A cell of another table is turned away, as its position says
        // nothing about this one.
        if (const auto* cell = dynamic_cast<const PlannerCell*>(child);
            cell && cell->table() == this)
            return cell->rowIndex() * columnCount() + cell->columnIndex();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        for (int row = 0; row < rowCount(); ++row)
            for (int column = 0; column < columnCount(); ++column)
                if (m_source->rect(row, column).contains(at))
                    return cellAt(row, column);
        return nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        // Row in the upper 32 bits and column in the lower, so no two positions share a key.
        const quint64 key = (quint64(row) << 32) | quint32(column);
        if (const auto found = m_cells.constFind(key); found != m_cells.cend())
            return QAccessible::accessibleInterface(*found);
        auto* cell = new PlannerCell(widget(), row, column);
        // Registering hands the cell to Qt's cache; the id kept here is the means to find it again
        // and to delete it.
        m_cells.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    int columnCount() const override { return m_source->columns(); }
    int rowCount() const override { return m_source->rows(); }
    QString columnDescription(int column) const override { return m_source->columnHeader(column); }
    QString rowDescription(int row) const override { return m_source->text(row, 0); }

    int selectedCellCount() const override { return int(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        for (int row = 0; row < rowCount(); ++row)
            for (int column = 1; column < columnCount(); ++column)
                if (m_source->isSelected(row, column))
                    cells << cellAt(row, column);
        return cells;
    }
    // Whole rows and columns are never selected: a selection is a run of slots or days.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Cells are read live, so a change only drops the cells of a table that changed shape.
    void modelChange(QAccessibleTableModelChangeEvent*) override
    {
        // Runs for a change of any type: all registered cells are deleted and cellAt builds new
        // ones when asked again. Cell pointers handed out before are dead after this.
        for (QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
        // The ids must go too, or the destructor would delete them a second time and cellAt would
        // look up interfaces that no longer exist.
        m_cells.clear();
    }

private:
    std::unique_ptr<TableSource> m_source;
    // Cells keep their identity while the table lives, as screen readers expect.
    mutable QHash<quint64, QAccessible::Id> m_cells;
};

// Null when the view is gone or when the interface Qt holds for it is not a PlannerTable.
const TableSource* PlannerCell::source() const
{
    auto* table = m_view ? dynamic_cast<PlannerTable*>(parent()) : nullptr;
    return table ? &table->source() : nullptr;
}

bool PlannerCell::isValid() const
{
    const TableSource* s = source();
    // The upper bounds are what can fail: cellAt makes no cell with a negative position, but the
    // row count drops when slots get longer and the column count when fewer days are shown.
    return s && m_row < s->rows() && m_column < s->columns();
}

QString PlannerCell::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name || !isValid())
        return {};
    return source()->text(m_row, m_column);
}

QRect PlannerCell::rect() const
{
    if (!isValid())
        return {};
    const QRect local = source()->rect(m_row, m_column);
    return QRect(m_view->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State PlannerCell::state() const
{
    QAccessible::State state;
    if (!isValid())
        return state;
    state.selectable = m_column > 0;
    state.selected = isSelected();
    const QRect local = source()->rect(m_row, m_column);
    // A cell scrolled out of the view can still be read; it is just flagged invisible, as are the
    // cells of a hidden view.
    state.invisible = !m_view->isVisible() || !m_view->rect().intersects(local);
    return state;
}

bool PlannerCell::isSelected() const
{
    return isValid() && source()->isSelected(m_row, m_column);
}

QList<QAccessibleInterface*> PlannerCell::rowHeaderCells() const
{
    if (m_column == 0 || !isValid())
        return {};
    // The static cast holds because isValid has just found the parent to be a PlannerTable.
    return {static_cast<PlannerTable*>(parent())->cellAt(m_row, 0)};
}

QAccessibleInterface* plannerFactory(const QString&, QObject* object)
{
    if (auto* day = qobject_cast<PlannerDayView*>(object))
        return new PlannerTable(day, std::make_unique<DaySource>(day));
    if (auto* month = qobject_cast<PlannerMonthView*>(object))
        return new PlannerTable(month, std::make_unique<MonthSource>(month));
    // Null lets Qt go on to the next factory; a table returned above belongs to Qt from then on.
    return nullptr;
}

} // namespace

void NotifyPlannerTableChanged(QWidget* view)
{
    QAccessibleTableModelChangeEvent event(view, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&event);
}

void NotifyPlannerCellFocused(QWidget* view, int row, int column)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* table = iface ? iface->tableInterface() : nullptr;
    if (!table)
        return;
    QAccessibleEvent event(view, QAccessible::Focus);
    // Same numbering as PlannerTable::child: with three days shown there are 4 columns, so row 5,
    // column 2 is child 22.
    event.setChild(row * table->columnCount() + column);
    QAccessible::updateAccessibility(&event);
}

void InstallPlannerAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(plannerFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace duv
