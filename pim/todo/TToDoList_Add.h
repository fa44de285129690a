#pragma once
// The "To Do List" window: adds, edits, clears, deletes and prints the tasks of the "To Do
// List" page. Created once at start and kept while hidden; selecting a task in the list
// refills it, "Menu" in the navigation panel shows it.
#include "services/SecondaryWindow.h"

class QDateTimeEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace duv {

class ToDoListPage;
struct ToDoTask;

class TToDoList_Add : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit TToDoList_Add(ToDoListPage& page, QWidget* parent = nullptr);

    // The user operations.
    void showWindow();
    void addTask();
    void editTask();
    void clearFields();
    void deleteTask();
    void printTask();

    // Fills the fields from a task (a task was selected in the list).
    void showTask(const ToDoTask& task);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildWindow();
    void wireEvents();
    // The task's own fields from the window's: subject, resource, notes and the two dates.
    void readFields(ToDoTask& task) const;
    void setPickersToNow();

    ToDoListPage& m_page;

    QLineEdit* Edit_Subject = nullptr;
    QLineEdit* Edit_Resource = nullptr;
    QDateTimeEdit* DateTimePicker_Creation = nullptr;
    QLineEdit* Edit_CreationDate = nullptr;
    QDateTimeEdit* DateTimePicker_Due = nullptr;
    QLineEdit* Edit_DueDate = nullptr;
    QGroupBox* GroupBox_Notes = nullptr;
    QPlainTextEdit* Memo_Notes = nullptr;
    QPushButton* Button_Add = nullptr;
    QPushButton* Button_Edit = nullptr;
    QPushButton* Button_Clear = nullptr;
    QPushButton* Button_Delete = nullptr;
    QPushButton* Button_Print = nullptr;
};

} // namespace duv
