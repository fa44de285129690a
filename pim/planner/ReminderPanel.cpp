/*
 * Shows the note and the two reminder lists, with buttons and a right-click menu that lead to the
 * same methods. Each edit is copied at once into the strings the caller passed by reference, so
 * those must outlive the panel. The host is then told that the file concerned counts as present.
 * For the lists the widget is changed first and listChanged copies it back, while reloadList goes
 * the other way.
 */
#include "pim/planner/ReminderPanel.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "services/PageHost.h"
#include "services/Printing.h"
#include "services/ToolPanelTab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace duv {

namespace {

const QString kNoteFile = QStringLiteral("Reminder_Note.txt");
constexpr int kToolColumns = 4;
// The position matches the list index used throughout: 0 is the first list, 1 the second.
const QString kListFiles[] = {QStringLiteral("AdvListView2.csv"),
                              QStringLiteral("AdvListView3.csv")};

} // namespace

ReminderPanel::ReminderPanel(QString& note, QStringList& list1, QStringList& list2, PageHost& host,
                             QWidget* parent)
    : QWidget(parent), m_noteText(note), m_entries1(list1), m_entries2(list2), m_host(host)
{
    setObjectName(QStringLiteral("ReminderPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    // The panel is narrow: the eleven buttons stand in rows of four, so every caption is whole.
    auto* tools = new QGridLayout;
    tools->setSpacing(1);
    layout->addLayout(tools);
    const auto button = [&](const QString& hint, const QString& text, auto slot) {
        auto* b = new QToolButton(this);
        // Blanks are dropped from the object name: "Change Font" gives "ReminderChangeFont".
        b->setObjectName(QStringLiteral("Reminder") + QString(hint).remove(QLatin1Char(' ')));
        b->setText(text);
        b->setToolTip(hint);
        b->setAccessibleName(hint);
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(b, &QToolButton::clicked, this, slot);
        // The count is taken before the button is added, so it is the button's own position. The
        // eleventh has position 10 and lands in row 2, column 2, both counted from 0.
        const int placed = tools->count();
        tools->addWidget(b, placed / kToolColumns, placed % kToolColumns);
        return b;
    };

    // The text is set before textChanged is connected, so showing the stored note does not count
    // as an edit.
    m_note = new QPlainTextEdit(m_noteText, this);
    m_note->setObjectName(QStringLiteral("ReminderNote"));
    m_note->setToolTip(QStringLiteral("Reminder will save automatically."));
    m_note->setAccessibleName(QStringLiteral("Reminder note"));
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
        m_noteText = m_note->toPlainText();
        // The note is the panel's: once edited, the close writes it even if it had no file.
        m_host.markFilePresent(kNoteFile);
    });

    button(QStringLiteral("New"), QStringLiteral("New"), &ReminderPanel::newNote);
    button(QStringLiteral("Open"), QStringLiteral("Open"), &ReminderPanel::openNote);
    button(QStringLiteral("Save"), QStringLiteral("Save"), &ReminderPanel::saveNote);
    // The editing buttons use lambdas that read m_note when clicked and pass the work to the
    // editor.
    button(QStringLiteral("Cut"), QStringLiteral("Cut"), [this] { m_note->cut(); });
    button(QStringLiteral("Copy"), QStringLiteral("Copy"), [this] { m_note->copy(); });
    button(QStringLiteral("Paste"), QStringLiteral("Paste"), [this] { m_note->paste(); });
    button(QStringLiteral("Undo"), QStringLiteral("Undo"), [this] { m_note->undo(); });
    button(QStringLiteral("Redo"), QStringLiteral("Redo"), [this] { m_note->redo(); });
    button(QStringLiteral("Print"), QStringLiteral("Print"), &ReminderPanel::printNote);
    button(QStringLiteral("Change Font"), QStringLiteral("Font"), &ReminderPanel::changeFont);

    // The colour list: common colours, the last entry opens the colour chooser.
    QToolButton* colours =
        button(QStringLiteral("Change Font Color"), QStringLiteral("Color"), [] {});
    colours->setPopupMode(QToolButton::InstantPopup);
    auto* colourMenu = new QMenu(colours);
    colourMenu->setObjectName(QStringLiteral("ReminderColorList"));
    const std::pair<const char*, QColor> named[] = {{"Black", Qt::black},
                                                    {"Maroon", QColor(128, 0, 0)},
                                                    {"Green", QColor(0, 128, 0)},
                                                    {"Navy", QColor(0, 0, 128)},
                                                    {"Purple", QColor(128, 0, 128)},
                                                    {"Red", Qt::red},
                                                    {"Blue", Qt::blue},
                                                    {"Gray", Qt::gray}};
    for (const auto& [name, colour] : named) {
        // The lambda needs a copy of its own: the array ends with the constructor, and a
        // structured binding cannot be captured before C++20.
        const QColor c = colour;
        colourMenu->addAction(QLatin1String(name), this, [this, c] { changeFontColor(c); });
    }
    colourMenu->addAction(QStringLiteral("More Colors..."), this, &ReminderPanel::chooseFontColor);
    colours->setMenu(colourMenu);

    layout->addWidget(m_note, 1);

    // The lists are filled from the caller's entries here. No change is reported, so neither file
    // is marked by building the panel.
    m_list1 = makeList(QStringLiteral("AdvListView2"), m_entries1);
    m_list2 = makeList(QStringLiteral("AdvListView3"), m_entries2);
    for (auto [list, title] :
         {std::pair{m_list1, "ListView 1"}, std::pair{m_list2, "ListView 2"}}) {
        auto* group = new QGroupBox(QLatin1String(title), this);
        list->setAccessibleName(QLatin1String(title));
        auto* box = new QVBoxLayout(group);
        box->setContentsMargins(2, 2, 2, 2);
        box->addWidget(list);
        layout->addWidget(group);
    }

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("ReminderMenu"));
    m_menu->addAction(QStringLiteral("Open"), this, &ReminderPanel::openNote);
    m_menu->addAction(QStringLiteral("Save As"), this, &ReminderPanel::saveNoteAs);
    m_menu->addAction(QStringLiteral("Clear"), this, &ReminderPanel::newNote);
    m_menu->addAction(QStringLiteral("Print"), this, &ReminderPanel::printNote);
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("Add to Listview 1 Item"), this, [this] { addReminder(0); });
    m_menu->addAction(QStringLiteral("Add to Listview 2 Item"), this, [this] { addReminder(1); });
    m_menu->addAction(QStringLiteral("Delete Listbiew 1 Item"), this,
                      [this] { deleteReminder(0); });
    m_menu->addAction(QStringLiteral("Delete Listbiew 2 Item"), this,
                      [this] { deleteReminder(1); });
    // One menu serves all three widgets, so its entries name the list they act on instead of
    // depending on where the click fell. The custom policy replaces the note's built-in edit menu.
    for (QWidget* w : {static_cast<QWidget*>(m_note), static_cast<QWidget*>(m_list1),
                       static_cast<QWidget*>(m_list2)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& at) { m_menu->popup(w->mapToGlobal(at)); });
    }
}

QTreeWidget* ReminderPanel::makeList(const QString& name, const QStringList& entries)
{
    auto* list = new QTreeWidget(this);
    list->setObjectName(name);
    list->setColumnCount(1);
    list->setHeaderLabels({QStringLiteral("Notes - Reminders:")});
    list->setRootIsDecorated(false);
    fillList(list, entries);
    return list;
}

void ReminderPanel::fillList(QTreeWidget* list, const QStringList& entries)
{
    // clear deletes the old items. A new item made with the list as its parent is appended to it
    // and owned by it, so the pointer is not kept.
    list->clear();
    for (const QString& entry : entries)
        new QTreeWidgetItem(list, {entry});
}

void ReminderPanel::reloadList(int index, const QStringList& entries)
{
    (index == 0 ? m_entries1 : m_entries2) = entries;
    // The list is filled directly, without listChanged, so the host is not told of a change.
    fillList(list(index), entries);
}

void ReminderPanel::attach()
{
    ToolPanelTab* panels = m_host.reminderPanels();
    // The panel's place is looked up by its title, so this text must match the host's exactly.
    panels->setPanelContent(panels->indexOf(QStringLiteral("Reminder Notes/Documents")), this);
}

void ReminderPanel::newNote()
{
    // Clearing fires textChanged, which empties the caller's string as well. It also drops the
    // editor's undo history, so Undo cannot bring the text back.
    m_note->clear();
}

void ReminderPanel::openNote()
{
    const QString path = dialogs().openFileName(
        QStringLiteral("Open"), DataRoot(), QStringLiteral("Text files (*.txt);;All files (*)"));
    // An empty path means the dialog was cancelled, and the note stays.
    if (path.isEmpty())
        return;
    QString error;
    // The test is whether a text came back, not whether it has content, so an empty file empties
    // the note. The text set here passes through textChanged and becomes the reminder note itself;
    // the opened file is not remembered.
    if (const auto text = ReadTextFile(path, &error))
        m_note->setPlainText(*text);
    else
        dialogs().showError(QStringLiteral("Could not read \"%1\": %2").arg(path, error));
}

void ReminderPanel::saveNote()
{
    QString error;
    // The target is the fixed note file even after another file was opened: with "plan.txt"
    // loaded, Save still writes "Reminder_Note.txt". The file is marked only once the write has
    // succeeded.
    if (!WriteTextFile(DataPath(kNoteFile), m_note->toPlainText(), &error)) {
        dialogs().showError(
            QStringLiteral("Could not write \"%1\": %2").arg(DataPath(kNoteFile), error));
        return;
    }
    m_host.markFilePresent(kNoteFile);
    dialogs().showMessage(QStringLiteral("Work Saved"));
}

void ReminderPanel::saveNoteAs()
{
    // This writes a copy under another name. The host is not told, and later edits still belong to
    // the fixed note file.
    const QString chosen = dialogs().saveFileName(QStringLiteral("Save As"), DataRoot(),
                                                  QStringLiteral("Text files (*.txt)"), QString());
    if (chosen.isEmpty())
        return;
    // The ending is always added, as the note has always been saved.
    const QString path = chosen + QStringLiteral(".txt");
    QString error;
    if (!WriteTextFile(path, m_note->toPlainText(), &error))
        dialogs().showError(QStringLiteral("Could not write \"%1\": %2").arg(path, error));
}

void ReminderPanel::printNote()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!dialogs().printDialog(printer))
        return;
    // Family and style come from the note's current font; only the size is set, to 10 points, on
    // the note as well as on paper.
    QFont font = m_note->font();
    font.setPointSize(10);
    m_note->setFont(font);
    PrintTextStream(printer, m_note->toPlainText(), font);
}

void ReminderPanel::changeFont()
{
    // Font and colour apply to the whole note and live in the widget alone, since the note is
    // saved as plain text.
    if (const auto font = dialogs().chooseFont(m_note->font()))
        m_note->setFont(*font);
}

void ReminderPanel::changeFontColor(const QColor& colour)
{
    // The palette is changed as a copy and set back, so its other colours stay.
    QPalette palette = m_note->palette();
    palette.setColor(QPalette::Text, colour);
    m_note->setPalette(palette);
}

void ReminderPanel::chooseFontColor()
{
    if (const auto colour = dialogs().chooseColor(m_note->palette().color(QPalette::Text)))
        changeFontColor(*colour);
}

void ReminderPanel::addReminder(int index)
{
    const auto answer = dialogs().inputText(QStringLiteral("New Reminder"),
                                            QStringLiteral("Enter reminder text:"), QString());
    // Trimming serves only this test. An entry of blanks is refused, but " call " is stored with
    // its blanks.
    if (!answer || answer->trimmed().isEmpty())
        return;
    new QTreeWidgetItem(list(index), {*answer});
    listChanged(index);
}

void ReminderPanel::deleteReminder(int index)
{
    QTreeWidget* entries = list(index);
    QTreeWidgetItem* item = entries->currentItem();
    // An item can be current without being selected. Nothing would then be highlighted, so nothing
    // is deleted.
    if (!item || !item->isSelected())
        return;
    if (!dialogs().askYesNo(QStringLiteral("Delete selected reminder?")))
        return;
    // Deleting the item also takes it out of the tree. This has to come before listChanged, which
    // would otherwise copy it back.
    delete item;
    listChanged(index);
}

void ReminderPanel::listChanged(int index)
{
    QTreeWidget* entries = list(index);
    QStringList& target = index == 0 ? m_entries1 : m_entries2;
    // The entries are rebuilt from the widget in the order shown, so adding and deleting share
    // this path. Removing the last entry leaves an empty list, and its file is marked all the
    // same.
    target.clear();
    for (int i = 0; i < entries->topLevelItemCount(); ++i)
        target << entries->topLevelItem(i)->text(0);
    m_host.markFilePresent(kListFiles[index]);
}

} // namespace duv
