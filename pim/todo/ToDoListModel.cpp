/*
 * Shows a list of tasks as an editable table and supplies the painting and editors of its cells.
 * An edit runs in a circle: the delegate fills an editor from data under EditRole, setModelData
 * hands the result to setData, and setData limits it, stores it and signals a real change. The
 * model works on a list it does not own, so that list must outlive it, and rows added or removed
 * other than through the model go unannounced to the views. The delegate also remembers the editor
 * last opened, so that finishEditing can commit it from outside.
 */
#include "pim/todo/ToDoListModel.h"

#include "platform/WindowsDate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <array>

namespace duv {

namespace {

// Stands for "no date" in three places that must agree: data gives it for a stored 0, the date
// editor has it as its minimum, and setData turns it back into 0.
const QDate kDayZero(1899, 12, 30);

// The position of an entry in kPictures is the imageIndex stored in a task, so "Warning" is 1. New
// entries go at the end; any other order would change the pictures of saved tasks.
struct Picture
{
    const char* name;
    QStyle::StandardPixmap pixmap;
};

// The pictures offered in the picture column: the desktop style's own small icons, so they
// match the rest of the window in every theme.
constexpr std::array<Picture, 10> kPictures = {{
    {"Information", QStyle::SP_MessageBoxInformation},
    {"Warning", QStyle::SP_MessageBoxWarning},
    {"Important", QStyle::SP_MessageBoxCritical},
    {"Question", QStyle::SP_MessageBoxQuestion},
    {"Done", QStyle::SP_DialogApplyButton},
    {"Cancelled", QStyle::SP_DialogCancelButton},
    {"Document", QStyle::SP_FileIcon},
    {"Folder", QStyle::SP_DirIcon},
    {"Computer", QStyle::SP_ComputerIcon},
    {"Trash", QStyle::SP_TrashIcon},
}};

// A combo box of named values; a value without a name (read from a file) is offered as its
// number, so opening the editor and leaving it does not change the task.
QComboBox* valueCombo(QWidget* parent, const QStringList& names, int first = 0)
{
    // Each item carries its value as item data, which selectValue searches and setModelData reads
    // back; the text is only for show. With first at 0, "High" carries 3.
    auto* combo = new QComboBox(parent);
    for (int i = 0; i < names.size(); ++i)
        combo->addItem(names[i], first + i);
    return combo;
}

void selectValue(QComboBox* combo, int value)
{
    // findData gives -1 when no item has the value. A priority of 9 then adds a sixth item "9",
    // selected at position 5, and leaving the editor stores 9 again.
    int at = combo->findData(value);
    if (at < 0) {
        combo->addItem(QString::number(value), value);
        at = combo->count() - 1;
    }
    combo->setCurrentIndex(at);
}

} // namespace

ToDoListModel::ToDoListModel(QList<ToDoTask>& tasks, QObject* parent)
    : QAbstractTableModel(parent), m_tasks(tasks)
{
}

int ToDoListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children; the same test is in
    // columnCount.
    return parent.isValid() ? 0 : int(m_tasks.size());
}

int ToDoListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ToDoListModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against the list as it is now, since an index may have been made before
    // the list got shorter.
    if (!index.isValid() || index.row() >= m_tasks.size())
        return {};
    const ToDoTask& t = m_tasks.at(index.row());
    // The tooltip repeats the cell's text, so a text too long for its column can still be read.
    const bool shown = role == Qt::DisplayRole || role == Qt::ToolTipRole;
    switch (index.column()) {
    case ColComplete:
        if (role == Qt::CheckStateRole)
            return t.complete ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::AccessibleTextRole)
            return t.complete ? QStringLiteral("Complete") : QStringLiteral("Not complete");
        break;
    case ColImage:
        if (role == Qt::DecorationRole)
            return picture(t.imageIndex);
        if (role == Qt::EditRole)
            return t.imageIndex;
        // value gives an empty string for a position outside the list, so -1 and unknown pictures
        // have no text.
        if (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
            return pictureNames().value(t.imageIndex);
        break;
    case ColSubject:
        if (shown || role == Qt::EditRole)
            return t.subject;
        break;
    case ColResource:
        if (shown || role == Qt::EditRole)
            return t.resource;
        break;
    case ColPriority:
        if (shown)
            return ToDoPriorityText(t.priority);
        if (role == Qt::EditRole)
            return int(t.priority);
        break;
    case ColCreationDate:
    case ColDueDate: {
        const double days = index.column() == ColDueDate ? t.dueDate : t.creationDate;
        if (shown)
            return ToDoDateText(days);
        // A date of 0 is handed over as kDayZero, the editor's minimum, and the editor then shows
        // "None".
        if (role == Qt::EditRole)
            return days == 0 ? kDayZero : WindowsDateTime(days).date();
        break;
    }
    case ColStatus:
        if (shown)
            return ToDoStatusText(t.status);
        if (role == Qt::EditRole)
            return int(t.status);
        break;
    case ColCompletion:
        // Only %1 is replaced; the second percent sign has no digit after it and stays, so 40
        // shows as "40%".
        if (shown)
            return QStringLiteral("%1%").arg(t.completion);
        if (role == Qt::EditRole)
            return int(t.completion);
        break;
    case ColNotes:
        if (shown || role == Qt::EditRole)
            return ToDoNotesEditText(t.notes);
        break;
    default:
        break;
    }
    return {};
}

bool ToDoListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= m_tasks.size())
        return false;
    ToDoTask& t = m_tasks[index.row()];
    // Compared with the task at the end, so that an edit which changes nothing sends no signal.
    // The result is still true, because the value was accepted.
    const ToDoTask before = t;
    if (index.column() == ColComplete) {
        if (role != Qt::CheckStateRole)
            return false;
        // Only the flag changes here; status, completion and completionDate keep their values.
        t.complete = value.toInt() == Qt::Checked;
    } else {
        if (role != Qt::EditRole)
            return false;
        switch (index.column()) {
        case ColImage:
            // Any negative number becomes -1, no picture. There is no upper limit, so an index
            // from a file that has no picture here is kept.
            t.imageIndex = std::max(-1, value.toInt());
            break;
        case ColSubject:
            // Cut by its UTF-8 size, whatever encoding the list is saved in. A Windows-1252 text
            // never takes more bytes than the same text in UTF-8, so it fits either way.
            t.subject = FitToDoText(value.toString());
            break;
        case ColResource:
            t.resource = FitToDoText(value.toString());
            break;
        case ColPriority:
            // Limited before the cast, which would turn 300 into 44. The limit is the byte and not
            // the last name, so a value without a name survives an edit.
            t.priority = quint8(std::clamp(value.toInt(), 0, 255));
            break;
        case ColCreationDate:
        case ColDueDate: {
            // A reference into the task, so that the assignment below changes the chosen date
            // itself.
            double& days = index.column() == ColDueDate ? t.dueDate : t.creationDate;
            const QDate date = value.toDate();
            if (!date.isValid())
                return false;
            days = date == kDayZero ? 0 : ToDoWithDate(days, date);
            break;
        }
        case ColStatus:
            t.status = quint8(std::clamp(value.toInt(), 0, 255));
            break;
        case ColCompletion:
            t.completion = quint8(std::clamp(value.toInt(), 0, 100));
            break;
        case ColNotes:
            // The lines are split first and cut afterwards, because the cut has to count the two
            // bytes of break after each line.
            t.notes = FitToDoNotes(ToDoNotesFromEditText(value.toString()));
            break;
        default:
            return false;
        }
    }
    if (!(t == before))
        Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags ToDoListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The complete column can be ticked but opens no editor, in line with setData, which takes
    // only CheckStateRole there. The handle column can be selected and nothing more.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == ColComplete)
        return f | Qt::ItemIsUserCheckable;
    if (index.column() != ColHandle)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ToDoListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers are left to the base class, which numbers the rows from 1.
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Indexed by column number, so the captions must stand in the order of the Col constants.
    static const char* const kHeaders[ColumnCount] = {
        "",         "",       "",           "Subject", "Resource", "Priority", "Creation Date",
        "Due Date", "Status", "Completion", "Notes"};
    if (section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QLatin1String(kHeaders[section]);
    // The captionless columns still tell a screen reader what they are.
    if (role == Qt::AccessibleTextRole) {
        // Stands in for the three empty captions; createEditor asks for the same role to name its
        // editors.
        static const char* const kSpoken[3] = {"Row", "Complete", "Picture"};
        return section < 3 ? QLatin1String(kSpoken[section]) : QLatin1String(kHeaders[section]);
    }
    return {};
}

void ToDoListModel::appendTask(const ToDoTask& task)
{
    // The new row's number is the size before the append: with three tasks it is 3. The list may
    // change only between the begin and end calls, or the views would work with a wrong row count.
    const int row = int(m_tasks.size());
    beginInsertRows({}, row, row);
    m_tasks.append(task);
    endInsertRows();
}

void ToDoListModel::replaceTask(int row, const ToDoTask& task)
{
    if (row < 0 || row >= m_tasks.size())
        return;
    // Signals the whole row without comparing, unlike setData. Texts are not cut here;
    // EncodeToDoList does that when the list is written.
    m_tasks[row] = task;
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void ToDoListModel::removeTask(int row)
{
    if (row < 0 || row >= m_tasks.size())
        return;
    // Must come before the task leaves the list, so that views can let go of the row while it
    // still exists.
    beginRemoveRows({}, row, row);
    m_tasks.removeAt(row);
    endRemoveRows();
}

// Keeps the order of kPictures, so a name's position is its image index; the tooltip and the
// picture combo box rely on that.
QStringList ToDoListModel::pictureNames()
{
    QStringList names;
    for (const Picture& p : kPictures)
        names << QLatin1String(p.name);
    return names;
}

QIcon ToDoListModel::picture(int index)
{
    // An index without a picture, -1 included, gives an empty icon and leaves the cell blank.
    if (index < 0 || index >= int(kPictures.size()))
        return {};
    // Asked of the current style at each call and not stored, so the icons follow a change of
    // style.
    return QApplication::style()->standardIcon(kPictures[index].pixmap);
}

void ToDoListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    if (index.column() == ToDoListModel::ColCompletion) {
        // option is const and initStyleOption writes into its argument, so a copy is filled.
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        cell.text.clear();
        // Draws only the cell's background, with any selection colour; the bar then goes on top,
        // two pixels in from each edge.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, option.widget);
        QStyleOptionProgressBar bar;
        bar.initFrom(option.widget);
        bar.rect = option.rect.adjusted(2, 2, -2, -2);
        bar.minimum = 0;
        bar.maximum = 100;
        // EditRole gives the plain number, whereas the display text "40%" would convert to 0. The
        // limit is needed because a percentage read from a file can be as high as 255.
        bar.progress = std::clamp(index.data(Qt::EditRole).toInt(), 0, 100);
        bar.text = QStringLiteral("%1%").arg(bar.progress);
        bar.textVisible = true;
        bar.textAlignment = Qt::AlignCenter;
        // The style takes the bar's direction from this flag; without it the bar counts as
        // vertical.
        bar.state |= QStyle::State_Horizontal;
        style->drawControl(QStyle::CE_ProgressBar, &bar, painter, option.widget);
        return;
    }
    if (index.column() == ToDoListModel::ColNotes) {
        // Only one line fits the row: the first, marked when more follow.
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const qsizetype lineEnd = cell.text.indexOf(QLatin1Char('\n'));
        if (lineEnd >= 0)
            cell.text = cell.text.left(lineEnd) + QStringLiteral(" …");
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);
        return;
    }
    if (index.column() == ToDoListModel::ColHandle) {
        // The row handle: a button-coloured cell with a marker on the current row.
        painter->fillRect(option.rect, option.palette.button());
        painter->setPen(option.palette.mid().color());
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        // Compares rows only, so the marker shows whichever column holds the current cell. Without
        // a view as the widget there is no marker.
        if (view && view->currentIndex().row() == index.row()) {
            const QRect r = option.rect;
            const QPointF c = QRectF(r).center();
            // A triangle pointing right, 6 wide and 10 high: around a centre of (10, 12) its
            // corners are (7, 7), (13, 12) and (7, 17).
            const QPolygonF arrow{c + QPointF(-3, -5), c + QPointF(3, 0), c + QPointF(-3, 5)};
            // The painter is used for other cells too, so smoothing, pen and brush are put back
            // after the arrow.
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(option.palette.buttonText());
            painter->drawPolygon(arrow);
            painter->restore();
        }
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

QWidget* ToDoListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    // The class chosen here also decides how values travel: setEditorData and setModelData look at
    // the editor's type, not at the column. A new kind of editor needs a branch in both, unless
    // the base class can handle it.
    QWidget* editor = nullptr;
    switch (index.column()) {
    case ToDoListModel::ColImage: {
        auto* combo = new QComboBox(parent);
        // The item data is the image index itself, so "(none)" carries -1 although it stands at
        // position 0.
        combo->addItem(QStringLiteral("(none)"), -1);
        const QStringList names = ToDoListModel::pictureNames();
        for (int i = 0; i < names.size(); ++i)
            combo->addItem(ToDoListModel::picture(i), names[i], i);
        editor = combo;
        break;
    }
    case ToDoListModel::ColPriority:
        editor = valueCombo(parent, ToDoPriorityNames());
        break;
    case ToDoListModel::ColStatus:
        editor = valueCombo(parent, ToDoStatusNames());
        break;
    case ToDoListModel::ColCreationDate:
    case ToDoListModel::ColDueDate: {
        auto* date = new QDateEdit(parent);
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        date->setCalendarPopup(true);
        // The first day of the count stands for "no date".
        date->setMinimumDate(kDayZero);
        // Qt shows this text in place of the date whenever the date equals the minimum.
        date->setSpecialValueText(QStringLiteral("None"));
        editor = date;
        break;
    }
    case ToDoListModel::ColCompletion: {
        auto* spin = new QSpinBox(parent);
        spin->setRange(0, 100);
        spin->setSuffix(QStringLiteral("%"));
        editor = spin;
        break;
    }
    case ToDoListModel::ColNotes: {
        auto* notes = new QPlainTextEdit(parent);
        // Tab moves the focus on instead of putting a tab character into the notes.
        notes->setTabChangesFocus(true);
        editor = notes;
        break;
    }
    default:
        editor = QStyledItemDelegate::createEditor(parent, option, index);
        break;
    }
    // The base class may return no editor, and null is then passed on.
    if (editor) {
        editor->setObjectName(QStringLiteral("ToDoCellEditor"));
        editor->setAccessibleName(
            index.model()
                ->headerData(index.column(), Qt::Horizontal, Qt::AccessibleTextRole)
                .toString());
    }
    m_editor = editor;
    return editor;
}

void ToDoListDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // Another editor may have been opened before this one is destroyed; m_editor then points to
    // the newer one and must stay.
    if (m_editor == editor)
        m_editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void ToDoListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // EditRole gives raw values: the spin box gets 40 and adds its own percent sign, and a combo
    // box gets the number to look up in its item data.
    const QVariant value = index.data(Qt::EditRole);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        selectValue(combo, value.toInt());
    } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        date->setDate(value.toDate());
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        spin->setValue(value.toInt());
    } else if (auto* notes = qobject_cast<QPlainTextEdit*>(editor)) {
        notes->setPlainText(value.toString());
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void ToDoListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Hands over the item's number and not its text. Like the calls below it leaves out the
        // role, which is then EditRole, the one setData expects.
        model->setData(index, combo->currentData());
    } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        model->setData(index, date->date());
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        // Takes in text that was typed but not yet turned into a number, before value is read.
        spin->interpretText();
        model->setData(index, spin->value());
    } else if (auto* notes = qobject_cast<QPlainTextEdit*>(editor)) {
        model->setData(index, notes->toPlainText());
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

void ToDoListDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    if (index.column() != ToDoListModel::ColNotes) {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        return;
    }
    // Several lines of notes need more than a row: the editor opens downwards, or upwards when
    // the row is near the bottom of the list.
    QRect r = option.rect;
    // Five rows high but at least 110 pixels: a row of 24 gives 120, a row of 20 gives 110.
    r.setHeight(std::max(5 * r.height(), 110));
    if (const QWidget* area = editor->parentWidget()) {
        // In an area 300 high, a row from 270 to 293 would open an editor down to 389; moved up,
        // it spans 180 to 299. The larger of the two bottoms is taken so that a row reaching below
        // the area is still covered.
        if (r.bottom() > area->rect().bottom())
            r.moveBottom(std::max(option.rect.bottom(), area->rect().bottom()));
        // Trims the editor to a small area, then widens it again so that it covers at least the
        // edited cell.
        r = r.intersected(area->rect()).united(option.rect);
    }
    editor->setGeometry(r);
}

// Until this runs, what stands in an open editor is not in the list, and a save would miss it.
// Without an open editor it does nothing.
void ToDoListDelegate::finishEditing()
{
    if (QWidget* editor = m_editor) {
        // The commit has to come first, because closing discards the editor and its content. The
        // local pointer is used for both signals, as m_editor may be cleared in between. NoHint
        // keeps the view from opening the next cell.
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, NoHint);
    }
}

} // namespace duv
