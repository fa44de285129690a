#pragma once
// The navigation bar's "To Do List" panel: the selected task's subject, resource, notes and
// dates, a summary of it in a memo (what the to-do window prints), and "Menu", which opens the
// "To Do List" window.
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace duv {

struct ToDoTask;

class ToDoNavigationPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ToDoNavigationPanel(QWidget* parent = nullptr);

    // A panel inside the navigation bar's content widget.
    static ToDoNavigationPanel* mountInto(QWidget* navigationPanel);

    // Shows a task in the value labels and the summary memo.
    void showTask(const ToDoTask& task);
    // The summary memo's lines, as printed.
    QStringList summaryLines() const;

    // The summary of a task as the memo holds it: five label-value pairs, " \r\n" twice
    // after each but the last.
    static QString summaryText(const ToDoTask& task);
    // The panel's date format: the full month name, the day and the year, "March.5.2024".
    static QString panelDate(double days);

Q_SIGNALS:
    void menuClicked();

private:
    QLabel* Label_SubjectValue = nullptr;
    QLabel* Label_ResourceValue = nullptr;
    QLabel* Label_NotesValue = nullptr;
    QLabel* Label_CreatedDateValue = nullptr;
    QLabel* Label_DueDateValue = nullptr;
    QPlainTextEdit* Memo_Summary = nullptr;
    QPushButton* Button_Menu = nullptr;
};

} // namespace duv
