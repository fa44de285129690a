/*
 * Builds the two-folder mirror page and drives a TwoWaySync run from it on the window's own
 * thread. A run reads its roots from the two path edits; the folder panes fill those edits through
 * folderChosen, and the browse buttons set edit and pane together. Because the run blocks, its
 * idle callback goes to letEventsRun, which pumps the event loop, so clicks and even the page's
 * destruction can arrive in mid-run. m_running turns away a second run, and QPointer guards come
 * before members are touched after such a pump.
 */
#include "filetools/SyncPage.h"

#include "filetools/FolderPane.h"
#include "filetools/TwoWaySync.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace duv {

namespace {

// The log and the window repaint this often during a long run.
constexpr qint64 kYieldMs = 50;

} // namespace

SyncPage::SyncPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Synchronize"));

    // The edits, the log and the icon-only button show no caption, so assistive tools need a
    // spoken name for them; the captioned buttons are read by their text.
    auto named = [](QWidget* w, const QString& name, const QString& spoken) {
        w->setObjectName(name);
        w->setAccessibleName(spoken);
    };
    btnBrowseSource = new QPushButton(QStringLiteral("Source"), this);
    btnBrowseSource->setObjectName(QStringLiteral("btnBrowseSource"));
    Target = new QPushButton(QStringLiteral("Target"), this);
    Target->setObjectName(QStringLiteral("Target"));
    edtSource = new QLineEdit(this);
    named(edtSource, QStringLiteral("edtSource"), QStringLiteral("Source folder"));
    edtTarget = new QLineEdit(this);
    named(edtTarget, QStringLiteral("edtTarget"), QStringLiteral("Target folder"));
    btnSync = new QPushButton(QStringLiteral("<-----Sync----->"), this);
    btnSync->setObjectName(QStringLiteral("btnSync"));
    AdvOfficeImage1 = new QToolButton(this);
    named(AdvOfficeImage1, QStringLiteral("AdvOfficeImage1"), QStringLiteral("Sync"));
    AdvOfficeImage1->setAccessibleDescription(
        QStringLiteral("Synchronises the source and target folders"));
    AdvOfficeImage1->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    AdvOfficeImage1->setIconSize(QSize(48, 48));
    AdvOfficeImage1->setAutoRaise(true);
    memoLog = new QPlainTextEdit(this);
    named(memoLog, QStringLiteral("memoLog"), QStringLiteral("Sync log"));
    memoLog->setReadOnly(true);
    DateTimePicker1 = new QTimeEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto* timeLabel = new QLabel(QStringLiteral("Current Time"), this);
    timeLabel->setBuddy(DateTimePicker1);

    m_source = new FolderPane({QStringLiteral("DriveComboBox_Source"),
                               QStringLiteral("DirectoryTree_Source"),
                               QStringLiteral("FileListBox_Source"), QStringLiteral("Source")},
                              false, this);
    m_target = new FolderPane({QStringLiteral("DriveComboBox_Target"),
                               QStringLiteral("DirectoryTree_Target"),
                               QStringLiteral("FileListBox_Target"), QStringLiteral("Target")},
                              false, this);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(btnSync);
    middle->addWidget(timeLabel);
    middle->addWidget(DateTimePicker1);
    middle->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addWidget(btnBrowseSource, 0, 0);
    grid->addWidget(Target, 0, 2);
    grid->addWidget(edtSource, 1, 0);
    grid->addWidget(edtTarget, 1, 2);
    grid->addWidget(m_source, 2, 0);
    grid->addLayout(middle, 2, 1);
    grid->addWidget(m_target, 2, 2);
    grid->addWidget(memoLog, 3, 0, 1, 2);
    grid->addWidget(AdvOfficeImage1, 3, 2, Qt::AlignLeft | Qt::AlignTop);
    // Spare height goes three parts to the panes and one to the log; the outer columns share the
    // spare width equally.
    grid->setRowStretch(2, 3);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    connect(btnBrowseSource, &QPushButton::clicked, this, &SyncPage::browseSource);
    connect(Target, &QPushButton::clicked, this, &SyncPage::browseTarget);
    connect(btnSync, &QPushButton::clicked, this, &SyncPage::syncAndUpdateDisplay);
    connect(AdvOfficeImage1, &QToolButton::clicked, this, &SyncPage::syncFromPicture);
    // One way only: a folder chosen in a pane fills the edit, but typing in the edit moves no pane
    // by itself.
    connect(m_source, &FolderPane::folderChosen, edtSource, &QLineEdit::setText);
    connect(m_target, &FolderPane::folderChosen, edtTarget, &QLineEdit::setText);
}

void SyncPage::showEvent(QShowEvent* event)
{
    // Set afresh at each show, replacing whatever was typed there; it does not tick on while the
    // page stays visible.
    DateTimePicker1->setTime(QTime::currentTime());
    QWidget::showEvent(event);
}

void SyncPage::browseSource()
{
    const QString chosen =
        dialogs().folderName(QStringLiteral("Select Source Folder"), edtSource->text());
    if (!chosen.isEmpty())
        edtSource->setText(chosen);
    // Reached after a cancelled dialog too, so a path typed by hand then takes effect in the pane.
    // browseTarget differs: cancelling there changes nothing.
    m_source->setFolder(edtSource->text());
    memoLog->clear();
}

void SyncPage::browseTarget()
{
    const QString chosen =
        dialogs().folderName(QStringLiteral("Select Target Folder"), edtTarget->text());
    if (chosen.isEmpty())
        return;
    edtTarget->setText(chosen);
    m_target->setFolder(chosen);
    memoLog->clear();
}

void SyncPage::syncAndUpdateDisplay()
{
    // Tested here as well as in runSync, which would return at once and let the lines below reload
    // the target pane in the middle of the other run.
    if (m_running)
        return;
    // runSync pumps events, and one of them may delete this page; after that no member may be
    // touched.
    const QPointer<SyncPage> self(this);
    runSync();
    if (!self)
        return;
    m_target->setFolder(edtTarget->text());
    log(QStringLiteral("Sync display updated."));
}

void SyncPage::syncFromPicture()
{
    if (m_running)
        return;
    const QPointer<SyncPage> self(this);
    runSync();
    if (!self)
        return;
    m_target->setFolder(edtTarget->text());
}

void SyncPage::runSync()
{
    // One run at a time: a click that arrives while the window breathes is not a second run.
    if (m_running)
        return;
    memoLog->clear();
    const QString a = edtSource->text();
    const QString b = edtTarget->text();
    // An empty edit is refused here too, since an empty path is no folder.
    if (!QFileInfo(a).isDir()) {
        dialogs().showMessage(QStringLiteral("Source directory does not exist."));
        return;
    }
    if (!QFileInfo(b).isDir()) {
        if (!dialogs().askYesNo(QStringLiteral("Target directory does not exist. Create it?")))
            return;
        if (b.isEmpty() || !CreateFolderPath(b)) {
            dialogs().showError(QStringLiteral("Unable to create directory ") + b);
            return;
        }
    }
    // Must follow the creation of the target: nesting compares canonical paths, which are empty
    // for a folder that does not exist, and would then answer None.
    switch (TwoWaySync::nesting(a, b)) {
    case TwoWaySync::Nesting::TargetInSource:
        dialogs().showMessage(QStringLiteral("The target directory lies inside the source "
                                             "directory. Choose two separate folders."));
        return;
    case TwoWaySync::Nesting::SourceInTarget:
        dialogs().showMessage(QStringLiteral("The source directory lies inside the target "
                                             "directory. Choose two separate folders."));
        return;
    case TwoWaySync::Nesting::None:
        break;
    }
    // Set only after the last early return, so a refused run cannot leave the page locked.
    m_running = true;
    const QPointer<SyncPage> self(this);
    m_lastYield = QDateTime::currentMSecsSinceEpoch();
    // The object lives on this stack frame, so it outlasts a page deleted in mid-run; the run then
    // goes on to its end, with both callbacks doing nothing.
    TwoWaySync sync(
        [this, self](const QString& line) {
            if (self)
                log(line);
        },
        [this, self] {
            if (self)
                letEventsRun();
        });
    sync.run(a, b);
    if (self)
        m_running = false;
}

void SyncPage::log(const QString& line)
{
    memoLog->appendPlainText(line);
}

void SyncPage::letEventsRun()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // With the last yield at 1000 ms, a call at 1030 returns at once and one at 1050 pumps events.
    // The idle callback comes after every file and folder, so most of its cost is avoided here.
    if (now - m_lastYield < kYieldMs)
        return;
    const QPointer<SyncPage> self(this);
    QCoreApplication::processEvents();
    // Taken again after the events, so that time spent handling them does not count towards the
    // next interval.
    if (self)
        m_lastYield = QDateTime::currentMSecsSinceEpoch();
}

} // namespace duv
