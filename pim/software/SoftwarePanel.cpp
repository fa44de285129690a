/*
 * Shows the installed programs in a tree with one row for each and starts the user's operations on
 * the selected row. A load runs ListInstalledPrograms in the background; its callback turns the
 * result into rows and emits loaded(). Each row carries all that the operations need later: the
 * uninstall command and the entry's file in hidden columns, the Exec line in a data role.
 * Uninstalling, showing the program file and removing the entry all begin with selectedEntry() and
 * do nothing without a selection.
 */
#include "pim/software/SoftwarePanel.h"

#include "pim/software/InstalledSoftware.h"
#include "platform/Accessible.h"
#include "platform/Background.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "services/ToolPanelTab.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace duv {

namespace {

const QString kCaption = QStringLiteral("Software");
// The order must match both the strings load() builds a row from and the columns the constructor
// hides, as uninstall() and remove() read the row back through these numbers.
enum Column { ColName, ColUninstall, ColFile };
// The Exec line is stored under this role on the name column, so it needs no column of its own.
constexpr int kExecRole = Qt::UserRole + 1;

const QString kUninstallTitle = QStringLiteral("Uninstall Application");
const QString kCriticalTitle = QStringLiteral("CRITICAL WARNING");
const QString kCriticalText = QStringLiteral(
    "?? CRITICAL SYSTEM OPERATION ??\n\n"
    "THIS ACTION DOES NOT UNINSTALL THE SOFTWARE.\n\n"
    "It permanently removes the application's entry (its .desktop file) from the desktop's "
    "application menu.\n"
    "After this operation, the application may no longer appear in the application menu\n"
    "and may become impossible to uninstall normally.\n\n"
    "This can cause system instability, orphaned files, and software conflicts.\n\n"
    "THIS FEATURE IS FOR ADVANCED USERS ONLY.\n"
    "DUV Belvix and its authors assume NO responsibility for any damage or data loss.\n\n"
    "Do you want to continue?");
// In these texts the Registry stands for the entry's .desktop file, the one thing remove() takes
// away. The title also heads the message that reports the result.
const QString kRemoveTitle = QStringLiteral("Remove uninstall information from Registry");
const QString kRemoveQuestion = QStringLiteral(
    "Are you sure you want to remove this application's uninstalling information from the "
    "Registry?\n\nDoing so may prevent you from uninstalling the application at a later time.");
const QString kRemoved = QStringLiteral("Information successfully removed from the Registry.");
const QString kRemoveFailed = QStringLiteral(
    "There was an error removing the information from the Registry.\nCheck your user rights.");

// Only the user's own entries may go: a system entry belongs to its package, and nothing is
// ever run as root to remove one.
bool isUserEntry(const QString& file)
{
    // Both paths are cleaned first, so a ".." cannot make a file outside look like one inside. The
    // added slash keeps a sibling folder out: with "/home/u/.local/share", the file
    // "/home/u/.local/share-old/a.desktop" does not match. An empty data folder is refused,
    // because the prefix would then be "/" and fit every absolute path.
    const QString own =
        QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return !own.isEmpty() && QDir::cleanPath(file).startsWith(own + QLatin1Char('/'));
}

} // namespace

SoftwarePanel::SoftwarePanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel_Software"));
    setAccessibleName(kCaption);
    auto* layout = new QVBoxLayout(this);
    // No parent is needed here: the layout already belongs to the panel, so addWidget() makes the
    // label its child.
    auto* title = new QLabel(QStringLiteral("All Software that is installed on your computer"));
    title->setWordWrap(true);
    layout->addWidget(title);

    ListView_Software = named(new QTreeWidget(this), "ListView_Software");
    ListView_Software->setColumnCount(3);
    ListView_Software->setHeaderHidden(true);
    ListView_Software->setRootIsDecorated(false);
    // The hidden columns are storage: the user sees the name alone.
    ListView_Software->setColumnHidden(ColUninstall, true);
    ListView_Software->setColumnHidden(ColFile, true);
    ListView_Software->setToolTip(QStringLiteral("Double Click on FileName to Open EXE File"));
    title->setBuddy(ListView_Software);
    layout->addWidget(ListView_Software, 1);

    auto* buttons = new QHBoxLayout;
    Button_LoadSoftware = NamedButton("Button_LoadSoftware", QStringLiteral("Load"), this);
    Button_LoadSoftware->setToolTip(QStringLiteral("Load Software"));
    Button_Uninstall = NamedButton("Button_Uninstall", QStringLiteral("Uninstall"), this);
    Button_Uninstall->setToolTip(QStringLiteral("Uninstall Software"));
    Button_RemoveSoftware = NamedButton("Button_RemoveSoftware", QStringLiteral("Remove"), this);
    Button_RemoveSoftware->setToolTip(QStringLiteral("Remove Software"));
    for (QPushButton* b : {Button_LoadSoftware, Button_Uninstall, Button_RemoveSoftware})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(Button_LoadSoftware, &QPushButton::clicked, this, &SoftwarePanel::load);
    connect(Button_Uninstall, &QPushButton::clicked, this, &SoftwarePanel::uninstall);
    connect(Button_RemoveSoftware, &QPushButton::clicked, this, &SoftwarePanel::remove);
    connect(ListView_Software, &QTreeWidget::itemDoubleClicked, this,
            &SoftwarePanel::showProgramFile);
}

SoftwarePanel::~SoftwarePanel()
{
    // The walk holds nothing of the panel's, but must not outlive the program's objects.
    if (m_loader)
        m_loader->wait();
}

// The panel's place is found by its caption, so kCaption has to equal the caption used in the
// strip. When there is no such panel, nothing is attached and nothing is reported.
void SoftwarePanel::attach(ToolPanelTab& panels)
{
    const int index = panels.indexOf(kCaption);
    if (index >= 0)
        panels.setPanelContent(index, this);
}

void SoftwarePanel::load()
{
    // Checked before the list is cleared, so a refused second load changes nothing.
    if (m_loader)
        return;
    // The list stays empty until the callback runs; with no row to select, the other operations
    // return at once in the meantime.
    ListView_Software->clear();
    m_loader = RunInBackground<QList<InstalledProgram>>(
        this, &ListInstalledPrograms, [this](QList<InstalledProgram> programs) {
            // Reset before loaded() is emitted, so a receiver sees isLoading() as false and may
            // start another load.
            m_loader = nullptr;
            // The rows are collected first and added in one call, which spares the view an update
            // for each program. They have no parent until addTopLevelItems() gives them to the
            // tree, which then owns them.
            QList<QTreeWidgetItem*> items;
            items.reserve(programs.size());
            for (const InstalledProgram& program : programs) {
                auto* item =
                    new QTreeWidgetItem(QStringList{program.name, program.uninstall, program.file});
                item->setData(ColName, kExecRole, program.exec);
                items << item;
            }
            ListView_Software->addTopLevelItems(items);
            Q_EMIT loaded();
        });
}

// The current item can be unselected, for example after a Ctrl+click on it, so being current is
// not enough to be acted on.
QTreeWidgetItem* SoftwarePanel::selectedEntry() const
{
    QTreeWidgetItem* item = ListView_Software->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

void SoftwarePanel::uninstall()
{
    QTreeWidgetItem* item = selectedEntry();
    if (!item)
        return;
    if (!dialogs().askTitledYesNo(kUninstallTitle,
                                  QStringLiteral("Are you sure you want to uninstall \"") +
                                      item->text(ColName) + QStringLiteral("\" ?"),
                                  Dialogs::BoxIcon::Warning))
        return;
    // "pkexec apt-get remove gimp" gives the program "pkexec" and the parameters "apt-get remove
    // gimp", which splitCommand() turns into three arguments. A program with no known command has
    // an empty column and ends at the check below.
    const CommandLine command = SplitCommandLine(item->text(ColUninstall));
    if (command.program.trimmed().isEmpty())
        return;
    // Started as it is, without a shell: nothing in the line is read as shell syntax.
    if (!shell().startProgram(command.program, QProcess::splitCommand(command.parameters)))
        dialogs().showError(QStringLiteral("Could not start \"%1\".").arg(command.program));
}

// Runs nothing: an Exec line "gimp %U" leads to the file "gimp" found on PATH, and that file is
// shown in its folder. An entry whose program file is not found is passed over silently.
void SoftwarePanel::showProgramFile()
{
    QTreeWidgetItem* item = selectedEntry();
    if (!item)
        return;
    const QString program = ProgramFileOf(item->data(ColName, kExecRole).toString());
    if (!program.isEmpty())
        shell().showInFolder(program);
}

void SoftwarePanel::remove()
{
    QTreeWidgetItem* item = selectedEntry();
    if (!item)
        return;
    // Two questions must both be answered with yes before the file is touched; this first one has
    // No as its default answer.
    if (!dialogs().askTitledYesNo(kCriticalTitle, kCriticalText, Dialogs::BoxIcon::Error,
                                  Dialogs::DefaultAnswer::No))
        return;
    if (!dialogs().askTitledYesNo(kRemoveTitle, kRemoveQuestion, Dialogs::BoxIcon::Warning))
        return;
    const QString file = item->text(ColFile);
    // The order matters: a file outside the user's data folder fails the first test and never
    // reaches MoveFileToTrash(). Both failures give the same message and keep the row.
    if (!isUserEntry(file) || !MoveFileToTrash(file)) {
        dialogs().showTitledMessage(kRemoveTitle, kRemoveFailed, Dialogs::BoxIcon::Error);
        return;
    }
    dialogs().showTitledMessage(kRemoveTitle, kRemoved, Dialogs::BoxIcon::Warning);
    // Deleting the item also takes it out of the tree. This happens only once the file has gone,
    // so the list does not lose an entry that still exists.
    delete item;
}

} // namespace duv
