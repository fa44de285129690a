#pragma once
// The "To Do List" page: the user's tasks in a list of eleven columns (row handle, completion
// check box, picture, subject, resource, priority, creation and due dates, status, completion
// bar, notes), every cell but the handle editable in place. The list is the one the program
// loaded from "ToDoList.tod"; in-place edits, ticks and deletions reach the file at the next
// save (the to-do window's Add and Edit, or the close). Selecting a task shows it in the
// navigation bar's "To Do List" panel and in the to-do window.
#include <QWidget>

class QPushButton;
class QTableView;

namespace duv {

class PageHost;
class ToDoList;
class ToDoListDelegate;
class ToDoListModel;
class ToDoNavigationPanel;
struct ToDoTask;

class ToDoListPage : public QWidget
{
    Q_OBJECT
public:
    // The file, under the data root.
    static const QString kFile;

    // list is the main window's to-do list as loaded at start; the summary panel goes into the
    // host's "To Do List" navigation panel.
    ToDoListPage(ToDoList& list, PageHost& host, QWidget* parent = nullptr);
    ~ToDoListPage() override;

    QTableView* taskList() const { return TodoList1; }
    ToDoListModel* model() const { return m_model; }
    ToDoNavigationPanel* panel() const { return m_panel; }

    // The selected task's row, -1 when none is selected.
    int selectedRow() const;
    // Makes a task the selected one, as a click on it does.
    void selectTask(int row);

    // The operations of the to-do window.
    void addTask(const ToDoTask& task);
    // Replaces the selected task; false when none is selected.
    bool changeSelectedTask(const ToDoTask& task);
    // Removes the selected task; false when none is selected. The file is not written.
    bool removeSelectedTask();
    // Writes the whole list; a failure is shown and the list stays as it is.
    bool saveList();
    // The panel memo's lines, which the window prints.
    QStringList summaryLines() const;

    // Puts an open in-place editor's value into the list (before the close writes it).
    void finishEditing();

Q_SIGNALS:
    // A task was selected in the list.
    void taskSelected(const ToDoTask& task);
    // "Menu" in the navigation panel or "Add" on the page: show the to-do window.
    void windowRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage();
    void wireEvents();
    void showSelectedTask();

    ToDoList& m_list;
    PageHost& m_host;
    ToDoListModel* m_model = nullptr;
    ToDoListDelegate* m_delegate = nullptr;
    ToDoNavigationPanel* m_panel = nullptr;
    QTableView* TodoList1 = nullptr;
    QPushButton* Button_AddTask = nullptr;
    bool m_removing = false;
};

} // namespace duv
