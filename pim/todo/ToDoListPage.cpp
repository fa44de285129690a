/*
 * Shows the tasks in a table and carries the to-do window's add, change, remove and save requests
 * to the model and the list. The model works on the task list by reference, so table edits and
 * saveList meet in the same data. A new current row or a click goes through showSelectedTask,
 * which fills the navigation panel and emits taskSelected. The panel may be absent, and its uses
 * here check for null. Changes stay in memory until saveList writes them.
 */
#include "pim/todo/ToDoListPage.h"

#include "pim/todo/ToDoFile.h"
#include "pim/todo/ToDoListModel.h"
#include "pim/todo/ToDoNavigationPanel.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "services/PageHost.h"
#include "services/PageIndex.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace duv {

namespace {

constexpr int kRowHeight = 22;
constexpr int kHeaderHeight = 22;
// Also the header's minimum section size, so a user cannot drag a column narrower than this.
constexpr int kNarrowColumn = 30; // handle, check box, picture
constexpr int kColumnWidth = 100;

} // namespace

const QString ToDoListPage::kFile = QStringLiteral("ToDoList.tod");

// The order matters: wireEvents connects to the table, the button and the panel, so all of them
// must exist before it runs. The page keeps references to list and host, which must therefore
// outlive it.
ToDoListPage::ToDoListPage(ToDoList& list, PageHost& host, QWidget* parent)
    : QWidget(parent), m_list(list), m_host(host)
{
    setObjectName(QStringLiteral("ToDoLits"));
    setAccessibleName(QStringLiteral("To Do List"));
    buildPage();
    m_panel = ToDoNavigationPanel::mountInto(m_host.navigationPanel(PageToDoList));
    wireEvents();
}

ToDoListPage::~ToDoListPage() = default;

void ToDoListPage::buildPage()
{
    m_model = new ToDoListModel(m_list.tasks, this);
    m_delegate = new ToDoListDelegate(this);

    TodoList1 = new QTableView(this);
    TodoList1->setObjectName(QStringLiteral("TodoList1"));
    TodoList1->setAccessibleName(QStringLiteral("Tasks"));
    // The model has to be set before the column setup below and before wireEvents: the header has
    // no sections to size without it, and setting a model gives the view a new selection model.
    TodoList1->setModel(m_model);
    TodoList1->setItemDelegate(m_delegate);
    TodoList1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TodoList1->setSelectionMode(QAbstractItemView::SingleSelection);
    TodoList1->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::SelectedClicked);
    TodoList1->setWordWrap(false);
    // The handle column is the row header; the view's own stays hidden.
    TodoList1->verticalHeader()->hide();
    QHeaderView* rows = TodoList1->verticalHeader();
    rows->setMinimumSectionSize(kRowHeight);
    rows->setDefaultSectionSize(kRowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = TodoList1->horizontalHeader();
    header->setFixedHeight(kHeaderHeight);
    header->setHighlightSections(false);
    // Programmatic sizes are bounded by this minimum too, so it must not exceed the 30 pixels
    // given to the narrow columns next.
    header->setMinimumSectionSize(kNarrowColumn);
    // Relies on the order of the Column enum: sections 0 to 2 (handle, check box, picture) get 30
    // pixels, and from ColSubject, section 3, on they get 100. The last section then stretches
    // over the space left.
    for (int c = 0; c < ToDoListModel::ColumnCount; ++c)
        header->resizeSection(c, c <= ToDoListModel::ColImage ? kNarrowColumn : kColumnWidth);
    header->setStretchLastSection(true);
    header->setSectionResizeMode(ToDoListModel::ColHandle, QHeaderView::Fixed);

    // A new user sees at once how a task is added, without finding the navigation panel's menu.
    Button_AddTask = new QPushButton(QStringLiteral("Add"), this);
    Button_AddTask->setObjectName(QStringLiteral("Button_AddTask"));
    Button_AddTask->setToolTip(QStringLiteral("Add a task in the To Do List window"));
    auto* hint =
        new QLabel(QStringLiteral("Add a task, or double-click a cell to change it."), this);
    hint->setObjectName(QStringLiteral("Label_AddTaskHint"));
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 0);
    bar->addWidget(Button_AddTask);
    bar->addWidget(hint, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(TodoList1);
}

// The connections belong to the selection model the view has now; setting another model later
// would leave them on the old one.
void ToDoListPage::wireEvents()
{
    connect(TodoList1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showSelectedTask(); });
    // A click on the task already selected shows it again: the window may have been changed.
    connect(TodoList1, &QTableView::clicked, this, [this] { showSelectedTask(); });
    // The handle's marker follows the current row.
    connect(TodoList1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { TodoList1->viewport()->update(); });
    // The filter sits on the view and not on its viewport, because the view is what receives the
    // keyboard focus.
    TodoList1->installEventFilter(this);
    if (m_panel)
        connect(m_panel, &ToDoNavigationPanel::menuClicked, this, &ToDoListPage::windowRequested);
    connect(Button_AddTask, &QPushButton::clicked, this, &ToDoListPage::windowRequested);
}

bool ToDoListPage::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the list opens its navigation panel.
    if (watched == TodoList1 && event->type() == QEvent::FocusIn)
        m_host.selectNavigationPanel(PageToDoList);
    // The base class lets the event through, so the table still handles its own focus change.
    return QWidget::eventFilter(watched, event);
}

// Goes by the selection, not by the current row, as the two can differ. With single selection the
// first entry is the only one.
int ToDoListPage::selectedRow() const
{
    const QModelIndexList selected = TodoList1->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ToDoListPage::selectTask(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex index = m_model->index(row, ToDoListModel::ColSubject);
    TodoList1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    TodoList1->scrollTo(index);
    // Called directly because no currentRowChanged comes when the row is already current. When the
    // row does change, taskSelected is emitted twice for the same task, so its receivers must bear
    // a repeat.
    showSelectedTask();
}

void ToDoListPage::showSelectedTask()
{
    const int row = selectedRow();
    if (row < 0 || m_removing)
        return;
    // This is a reference into the list itself, and the signal passes it on; a slot must not add
    // or remove tasks while it still uses it.
    const ToDoTask& task = m_model->task(row);
    if (m_panel)
        m_panel->showTask(task);
    Q_EMIT taskSelected(task);
}

void ToDoListPage::addTask(const ToDoTask& task)
{
    m_model->appendTask(task);
}

bool ToDoListPage::changeSelectedTask(const ToDoTask& task)
{
    const int row = selectedRow();
    if (row < 0)
        return false;
    m_model->replaceTask(row, task);
    return true;
}

bool ToDoListPage::removeSelectedTask()
{
    const int row = selectedRow();
    if (row < 0)
        return false;
    // The list moves its current row on by itself; that is no selection by the user, and no
    // task stays selected: a second Delete must not take the next one.
    m_removing = true;
    m_model->removeTask(row);
    TodoList1->selectionModel()->clearSelection();
    // Clearing the selection leaves the current index where the view moved it, so that is reset as
    // well. NoUpdate suffices since nothing is selected any more.
    TodoList1->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    m_removing = false;
    return true;
}

bool ToDoListPage::saveList()
{
    QString error;
    if (!m_list.save(DataPath(kFile), &error)) {
        dialogs().showError(error);
        return false;
    }
    // The host is told of the file only after a successful write; a failed save has returned
    // above.
    m_host.markFilePresent(kFile);
    return true;
}

QStringList ToDoListPage::summaryLines() const
{
    return m_panel ? m_panel->summaryLines() : QStringList();
}

void ToDoListPage::finishEditing()
{
    m_delegate->finishEditing();
}

} // namespace duv
