/*
 * Shows one task twice: field by field in labels, and as a running text in a memo. showTask fills
 * both from the same task, and summaryLines later reads the memo back for printing. Dates pass
 * through panelDate in both places, so they look alike. The Menu button only emits menuClicked;
 * opening a window is left to whoever is connected.
 */
#include "pim/todo/ToDoNavigationPanel.h"

#include "pim/todo/ToDoFile.h"
#include "platform/Accessible.h"
#include "platform/WindowsDate.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace duv {

ToDoNavigationPanel::ToDoNavigationPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ToDoNavigationPanel"));
    auto* grid = new QGridLayout;
    // Adds one caption and value pair below the pairs already there and returns the value label,
    // which shows "?" until the first showTask.
    const auto row = [this, grid](const QString& caption, const char* name) {
        auto* value = named(new QLabel(QStringLiteral("?"), this), name);
        // Task text is the user's own, so anything in it that looks like markup must appear
        // literally.
        value->setTextFormat(Qt::PlainText);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto* label = new QLabel(caption, this);
        label->setBuddy(value);
        value->setAccessibleName(caption);
        // Read once for both widgets, because adding the first one raises the count. An empty
        // QGridLayout already reports one row, so the five pairs land in rows 1 to 5.
        const int r = grid->rowCount();
        grid->addWidget(label, r, 0, Qt::AlignTop);
        grid->addWidget(value, r, 1);
        return value;
    };
    Label_SubjectValue = row(QStringLiteral("Subject:"), "Label_SubjectValue");
    Label_ResourceValue = row(QStringLiteral("Resource:"), "Label_ResourceValue");
    Label_NotesValue = row(QStringLiteral("Notes:"), "Label_NotesValue");
    Label_CreatedDateValue = row(QStringLiteral("Created Date:"), "Label_CreatedDateValue");
    Label_DueDateValue = row(QStringLiteral("Due Date:"), "Label_DueDateValue");
    grid->setColumnStretch(1, 1);

    Memo_Summary = named(new QPlainTextEdit(this), "Memo_Summary");
    Memo_Summary->setAccessibleName(QStringLiteral("Task summary"));
    Button_Menu = named(new QPushButton(QStringLiteral("Menu"), this), "Button_Menu");
    Button_Menu->setToolTip(QStringLiteral("Menu"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(grid);
    layout->addWidget(Memo_Summary, 1);
    layout->addWidget(Button_Menu);

    connect(Button_Menu, &QPushButton::clicked, this, &ToDoNavigationPanel::menuClicked);
}

// Returns null for a null host widget, so callers must check the result. Otherwise the host widget
// owns the panel and deletes it.
ToDoNavigationPanel* ToDoNavigationPanel::mountInto(QWidget* navigationPanel)
{
    if (!navigationPanel)
        return nullptr;
    auto* panel = new ToDoNavigationPanel(navigationPanel);
    QLayout* layout = navigationPanel->layout();
    // A layout constructed with a widget installs itself there, so later callers find it.
    if (!layout)
        layout = new QVBoxLayout(navigationPanel);
    layout->addWidget(panel);
    return panel;
}

// A number that gives no valid date yields an empty string, leaving just the caption visible.
QString ToDoNavigationPanel::panelDate(double days)
{
    const QDateTime when = WindowsDateTime(days);
    return when.isValid() ? when.date().toString(QStringLiteral("MMMM.d.yyyy")) : QString();
}

QString ToDoNavigationPanel::summaryText(const ToDoTask& task)
{
    // Ends the current line with a space and adds a line holding one space. Five pairs whose
    // fields have no line breaks thus make nine lines.
    const QString gap = QStringLiteral(" \r\n \r\n");
    return QStringLiteral("Subject; ") + task.subject + gap + QStringLiteral("Resource; ") +
           task.resource + gap + QStringLiteral("Notes; ") + ToDoNotesText(task.notes) + gap +
           QStringLiteral("Created Date; ") + panelDate(task.creationDate) + gap +
           QStringLiteral("Due Date;     ") + panelDate(task.dueDate);
}

void ToDoNavigationPanel::showTask(const ToDoTask& task)
{
    Label_SubjectValue->setText(task.subject);
    Label_ResourceValue->setText(task.resource);
    Label_NotesValue->setText(ToDoNotesEditText(task.notes));
    Label_CreatedDateValue->setText(panelDate(task.creationDate));
    Label_DueDateValue->setText(panelDate(task.dueDate));
    QString text = summaryText(task);
    // summaryLines splits at a single line feed, so each pair is reduced to one before the memo
    // takes the text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo_Summary->setPlainText(text);
}

// The memo is not read-only, so what the user typed into it is returned too, until the next
// showTask replaces it.
QStringList ToDoNavigationPanel::summaryLines() const
{
    const QString text = Memo_Summary->toPlainText();
    // Splitting an empty text would give one empty line instead of none.
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

} // namespace duv
