/*
 * Edits the tasks of a to-do list page in a window whose fields serve both to show the selected
 * task and to enter a new one. The page's signals fill the fields and bring the window up; Add and
 * Edit collect the fields through readFields(), pass the task to the page, have the list saved,
 * and hide the window only when that succeeds. Dates are kept in a task as day numbers and
 * converted on the way into and out of the pickers. Changes the code makes to the pickers are
 * silent, so the text lines under them follow only the user's changes and each showing of the
 * window.
 */
#include "pim/todo/TToDoList_Add.h"

#include "pim/todo/ToDoFile.h"
#include "pim/todo/ToDoListModel.h"
#include "pim/todo/ToDoListPage.h"
#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/WindowsDate.h"
#include "services/Printing.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace duv {

namespace {

const QString kAdded = QStringLiteral("Confirmation, You have added your TO Do Item info");
const QString kChanged = QStringLiteral("Confirmation, You have changed your To Do Item info");
const QString kDeleted = QStringLiteral("Confirmation, You have deleted your To Do Item info");
// The line under a picker: when the window opens, and after the user changes the date.
const QString kShownFormat = QStringLiteral("MMMM.d.yyyy");
// For 5 March 2024 the line reads "2024-03-05" after a change by the user, and "March.5.2024"
// (with the English month name) when the window opens.
const QString kChangedFormat = QStringLiteral("yyyy-MM-dd");

QDateTimeEdit* datePicker(const char* name, QWidget* parent)
{
    auto* picker = named(new QDateTimeEdit(parent), name);
    // Day and month names are English, as every text of the program is.
    picker->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // Only the date is displayed, but the value set below also has a time of day, and readFields()
    // takes both.
    picker->setDisplayFormat(QStringLiteral("ddd MMMM d yyyy"));
    picker->setCalendarPopup(true);
    picker->setDateTime(QDateTime::currentDateTime());
    return picker;
}

// Read-only because it merely repeats its picker; text in it is never read back into a task.
QLineEdit* dateLine(const char* name, QWidget* parent)
{
    auto* line = named(new QLineEdit(parent), name);
    line->setReadOnly(true);
    return line;
}

QPushButton* button(const QString& caption, const QString& hint, const char* name, QWidget* parent)
{
    auto* b = named(new QPushButton(caption, parent), name);
    b->setToolTip(hint);
    // In a dialog, Qt would otherwise let Enter in a line edit press one of the buttons, such as
    // Add, before the user has finished.
    b->setAutoDefault(false);
    return b;
}

void setPicker(QDateTimeEdit* picker, double days)
{
    // A day number that gives no valid date leaves the picker at the value it had.
    const QDateTime when = WindowsDateTime(days);
    if (!when.isValid())
        return;
    // Programmatic changes leave the line under the picker as it is.
    const QSignalBlocker quiet(picker);
    // Rebuilt from the plain date and time as local time, so the picker shows the same figures
    // whatever time zone the converted value carries.
    picker->setDateTime(QDateTime(when.date(), when.time()));
}

} // namespace

// The page is kept by reference and used by the button handlers, so it has to outlive the use of
// this window.
TToDoList_Add::TToDoList_Add(ToDoListPage& page, QWidget* parent)
    : SecondaryWindow(QStringLiteral("TToDoList_Add"), QStringLiteral("To Do List"), parent),
      m_page(page)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Comes before wireEvents(), which connects the widgets created here and would find null
    // pointers otherwise. The pickers also get their first value before anything listens to them.
    buildWindow();
    wireEvents();
}

void TToDoList_Add::buildWindow()
{
    Edit_Subject = named(new QLineEdit(this), "Edit_Subject");
    Edit_Resource = named(new QLineEdit(this), "Edit_Resource");
    DateTimePicker_Creation = datePicker("DateTimePicker_Creation", this);
    Edit_CreationDate = dateLine("Edit_CreationDate", this);
    DateTimePicker_Due = datePicker("DateTimePicker_Due", this);
    Edit_DueDate = dateLine("Edit_DueDate", this);
    // These two lines have no label of their own, so a screen reader needs a name for them.
    Edit_CreationDate->setAccessibleName(QStringLiteral("Creation Date text"));
    Edit_DueDate->setAccessibleName(QStringLiteral("Due Date text"));

    GroupBox_Notes = named(new QGroupBox(QStringLiteral("Notes:"), this), "GroupBox_Notes");
    Memo_Notes = named(new QPlainTextEdit(GroupBox_Notes), "Memo_Notes");
    Memo_Notes->setAccessibleName(QStringLiteral("Notes"));
    auto* notesLayout = new QVBoxLayout(GroupBox_Notes);
    notesLayout->addWidget(Memo_Notes);

    Button_Add =
        button(QStringLiteral("Add"), QStringLiteral("Add Information"), "Button_Add", this);
    Button_Edit = button(QStringLiteral("Edit"), QStringLiteral("Save Edit Information"),
                         "Button_Edit", this);
    Button_Clear =
        button(QStringLiteral("Clear"), QStringLiteral("Add Information"), "Button_Clear", this);
    Button_Delete = button(QStringLiteral("Delete"), QStringLiteral("Save Edit Information"),
                           "Button_Delete", this);
    Button_Print = button(QStringLiteral("Print"), QStringLiteral("Print"), "Button_Print", this);
    Button_Print->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));

    auto* fields = new QGridLayout;
    // Puts a caption in the given row and its field in the row below. The calls with rows 0 and 2
    // therefore fill rows 0 to 3, and row 4 is left for the date lines. Passing another row means
    // moving those lines too.
    const auto labelled = [this, fields](const QString& caption, QWidget* field, int row,
                                         int column) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        fields->addWidget(label, row, column);
        fields->addWidget(field, row + 1, column);
    };
    labelled(QStringLiteral("Subject"), Edit_Subject, 0, 0);
    labelled(QStringLiteral("Resource"), Edit_Resource, 0, 1);
    labelled(QStringLiteral("Creation Date"), DateTimePicker_Creation, 2, 0);
    labelled(QStringLiteral("Due Date"), DateTimePicker_Due, 2, 1);
    fields->addWidget(Edit_CreationDate, 4, 0);
    fields->addWidget(Edit_DueDate, 4, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button_Add, Button_Edit, Button_Clear, Button_Delete, Button_Print})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(GroupBox_Notes, 1);
    layout->addLayout(buttons);
    resize(460, 400);
    // A fixed dialog: the size it opens with is the size it keeps.
    setFixedSize(size());
}

void TToDoList_Add::wireEvents()
{
    connect(Button_Add, &QPushButton::clicked, this, &TToDoList_Add::addTask);
    connect(Button_Edit, &QPushButton::clicked, this, &TToDoList_Add::editTask);
    connect(Button_Clear, &QPushButton::clicked, this, &TToDoList_Add::clearFields);
    connect(Button_Delete, &QPushButton::clicked, this, &TToDoList_Add::deleteTask);
    connect(Button_Print, &QPushButton::clicked, this, &TToDoList_Add::printTask);
    // Fires for changes the user makes; setPicker() and setPickersToNow() block the signal, so
    // their values do not reach the line this way.
    connect(DateTimePicker_Creation, &QDateTimeEdit::dateTimeChanged, this,
            [this](const QDateTime& when) {
                Edit_CreationDate->setText(when.date().toString(kChangedFormat));
            });
    connect(DateTimePicker_Due, &QDateTimeEdit::dateTimeChanged, this,
            [this](const QDateTime& when) {
                Edit_DueDate->setText(when.date().toString(kChangedFormat));
            });
    // The page does not need to know this window: selecting a task there refills the fields even
    // while the window is hidden.
    connect(&m_page, &ToDoListPage::taskSelected, this, &TToDoList_Add::showTask);
    connect(&m_page, &ToDoListPage::windowRequested, this, &TToDoList_Add::showWindow);
}

void TToDoList_Add::showEvent(QShowEvent* event)
{
    // Both lines are written afresh at each showing, since the pickers may have been set silently
    // while the window was hidden. This also replaces the format left by a user's change.
    Edit_CreationDate->setText(DateTimePicker_Creation->date().toString(kShownFormat));
    Edit_DueDate->setText(DateTimePicker_Due->date().toString(kShownFormat));
    // Centres on the part of the screen that panels leave free. With a free area of 1920 by 1040
    // its centre is (959, 519), the window's own is (229, 199), and the top left corner goes to
    // (730, 320).
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    SecondaryWindow::showEvent(event);
}

// When the window is already visible, show() has no effect and the other two calls bring it to the
// front; position and date lines then stay as they are.
void TToDoList_Add::showWindow()
{
    show();
    raise();
    activateWindow();
}

void TToDoList_Add::showTask(const ToDoTask& task)
{
    Edit_Subject->setText(task.subject);
    Edit_Resource->setText(task.resource);
    Memo_Notes->setPlainText(ToDoNotesEditText(task.notes));
    setPicker(DateTimePicker_Creation, task.creationDate);
    setPicker(DateTimePicker_Due, task.dueDate);
}

// Sets five members and leaves the others alone. addTask() relies on this to keep the defaults,
// editTask() to keep the values of the existing task.
void TToDoList_Add::readFields(ToDoTask& task) const
{
    task.subject = FitToDoText(Edit_Subject->text());
    task.resource = FitToDoText(Edit_Resource->text());
    // The notes are first turned back from the editor's form and then fitted, so the fitting
    // applies to the text as the task holds it.
    task.notes = FitToDoNotes(ToDoNotesFromEditText(Memo_Notes->toPlainText()));
    task.dueDate = WindowsDays(DateTimePicker_Due->dateTime());
    task.creationDate = WindowsDays(DateTimePicker_Creation->dateTime());
}

void TToDoList_Add::setPickersToNow()
{
    // Read once, so both pickers get exactly the same moment. The two blockers last until the end
    // of the method and keep the date lines unchanged.
    const QDateTime now = QDateTime::currentDateTime();
    const QSignalBlocker quietCreation(DateTimePicker_Creation);
    const QSignalBlocker quietDue(DateTimePicker_Due);
    DateTimePicker_Creation->setDateTime(now);
    DateTimePicker_Due->setDateTime(now);
}

void TToDoList_Add::addTask()
{
    ToDoTask task; // the defaults: not complete, not started, lowest priority, no picture
    readFields(task);
    task.completion = 0;
    // The page receives the task before the list is saved. If saving fails, the window stays open
    // with its fields and no confirmation appears.
    m_page.addTask(task);
    if (!m_page.saveList())
        return;
    // Hidden first because this window stays on top of others and could cover the confirmation.
    hide();
    dialogs().showMessage(kAdded);
}

void TToDoList_Add::editTask()
{
    const int row = m_page.selectedRow();
    if (row < 0)
        return;
    // Completion, status and priority stay as they are.
    ToDoTask task = m_page.model()->task(row);
    // Works on a copy of the selected task; the list changes only when the copy is handed back in
    // the next step.
    readFields(task);
    m_page.changeSelectedTask(task);
    if (!m_page.saveList())
        return;
    hide();
    dialogs().showMessage(kChanged);
}

// Touches the window only: the selected task and the saved list stay as they are.
void TToDoList_Add::clearFields()
{
    Edit_Subject->clear();
    Edit_Resource->clear();
    Memo_Notes->clear();
    setPickersToNow();
}

void TToDoList_Add::deleteTask()
{
    // The removal reaches the file at the next Add, Edit or close.
    m_page.removeSelectedTask();
    // Only highlighted text is removed from these two fields; the rest stays. The check is needed
    // because del() without a selection deletes the character to the right of the cursor.
    for (QLineEdit* edit : {Edit_Subject, Edit_Resource})
        if (edit->hasSelectedText())
            edit->del();
    Memo_Notes->clear();
    setPickersToNow();
    hide();
    dialogs().showMessage(kDeleted);
}

// The lines come from the page and not from the fields, so text typed here has no part in the
// printout until it is added or saved to a task.
void TToDoList_Add::printTask()
{
    QFont font(QStringLiteral("Arial"), 18);
    font.setBold(true);
    PrintPlainLines(m_page.summaryLines(), font, QPoint(200, 200), 4);
}

} // namespace duv
