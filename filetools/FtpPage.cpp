/*
 * Runs FTP transfers between a local folder pane and a remote file list, all on the user interface
 * thread. Each button, the delete action and a double-click on the remote list begin by taking an
 * Operation, which refuses the request while another one is under way. The work then goes through
 * the one m_session, with results and errors written to the log memo. Because events are processed
 * in the middle of an operation, the page can be closed before it ends, so the loops test that it
 * still exists before going on.
 */
#include "filetools/FtpPage.h"

#include "filetools/FolderPane.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace duv {

namespace {

// How often the window repaints while one transfer runs.
constexpr qint64 kYieldMs = 30;

} // namespace

// Marks the page busy for one operation; a second one is refused while it runs.
class FtpPage::Operation
{
public:
    // A refused object leaves m_owner false, so its destructor cannot clear the flag that belongs
    // to the running operation. Callers must give the object a name: a temporary would end the
    // busy state within the same statement.
    explicit Operation(FtpPage* page) : m_page(page)
    {
        if (page->m_busy) {
            page->log(QStringLiteral("Please wait: another FTP operation is still running."));
            return;
        }
        page->m_busy = true;
        m_owner = true;
    }
    // Runs on every way out of an operation, also after the page was deleted, when the QPointer is
    // null and there is no flag left to clear.
    ~Operation()
    {
        if (m_owner && m_page)
            m_page->m_busy = false;
    }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;
    explicit operator bool() const { return m_owner; }
    // False once the page is gone (it was closed while events ran).
    bool alive() const { return !m_page.isNull(); }

private:
    QPointer<FtpPage> m_page;
    bool m_owner = false;
};

FtpPage::FtpPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FTP_Magic"));

    edtHost = new QLineEdit(this);
    edtHost->setObjectName(QStringLiteral("edtHost"));
    edtUser = new QLineEdit(this);
    edtUser->setObjectName(QStringLiteral("edtUser"));
    edtPass = new QLineEdit(this);
    edtPass->setObjectName(QStringLiteral("edtPass"));
    edtPass->setEchoMode(QLineEdit::Password);
    btnConnect = new QPushButton(QStringLiteral("Connect"), this);
    btnConnect->setObjectName(QStringLiteral("btnConnect"));
    btnUpload = new QPushButton(QStringLiteral("Upload ----->"), this);
    btnUpload->setObjectName(QStringLiteral("btnUpload"));
    btnDownload = new QPushButton(QStringLiteral("<----- Download"), this);
    btnDownload->setObjectName(QStringLiteral("btnDownload"));

    FileListBox2_FTP = new QListWidget(this);
    FileListBox2_FTP->setObjectName(QStringLiteral("FileListBox2_FTP"));
    FileListBox2_FTP->setAccessibleName(QStringLiteral("Remote files"));
    FileListBox2_FTP->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FileListBox2_FTP->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_deleteAction = new QAction(QStringLiteral("Delete Remote File"), FileListBox2_FTP);
    m_deleteAction->setObjectName(QStringLiteral("DeleteRemoteFile1"));
    FileListBox2_FTP->addAction(m_deleteAction);

    Memo1_FTP = new QPlainTextEdit(this);
    Memo1_FTP->setObjectName(QStringLiteral("Memo1_FTP"));
    Memo1_FTP->setAccessibleName(QStringLiteral("FTP log"));
    Memo1_FTP->setReadOnly(true);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(QStringLiteral("Transfer progress"));
    ProgressBar1->setValue(0);

    m_local = new FolderPane({QStringLiteral("DriveComboBox1_FTP"),
                              QStringLiteral("DirectoryListBox1_FTP"),
                              QStringLiteral("FileListBox1_FTP"), QStringLiteral("Local")},
                             true, this);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Host Name:"), edtHost);
    fields->addRow(QStringLiteral("User Name:"), edtUser);
    fields->addRow(QStringLiteral("PassWord:"), edtPass);
    auto* top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addWidget(btnConnect, 0, Qt::AlignBottom);

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnUpload);
    buttons->addWidget(btnDownload);
    buttons->addStretch();
    auto* panes = new QHBoxLayout;
    panes->addWidget(m_local, 1);
    panes->addLayout(buttons);
    panes->addWidget(FileListBox2_FTP, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(panes, 3);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Memo1_FTP, 1);

    // Handed to the session so that it can let the window repaint while a transfer is still
    // running.
    m_session.setIdle([this] { letEventsRun(); });
    connect(btnConnect, &QPushButton::clicked, this, &FtpPage::connectAndList);
    connect(btnUpload, &QPushButton::clicked, this, &FtpPage::uploadFiles);
    connect(btnDownload, &QPushButton::clicked, this, &FtpPage::downloadFiles);
    connect(m_deleteAction, &QAction::triggered, this, &FtpPage::deleteRemoteFiles);
    // text() returns a copy, which matters because refreshRemoteList() deletes the item while
    // changeRemoteFolder() may still need the name for its log line.
    connect(FileListBox2_FTP, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { changeRemoteFolder(item->text()); });
}

QString FtpPage::localFolder() const
{
    return m_local->folder();
}

void FtpPage::setLocalFolder(const QString& folder)
{
    m_local->setFolder(folder);
}

void FtpPage::log(const QString& line)
{
    Memo1_FTP->appendPlainText(line);
}

// Limits how often events run: after a yield at 1000 ms, a call at 1020 returns at once and one at
// 1030 yields again. The time is noted before processEvents(), after which no member is touched,
// since the page may be gone by then.
void FtpPage::letEventsRun()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - m_lastYield < kYieldMs)
        return;
    m_lastYield = now;
    QCoreApplication::processEvents();
}

// Opens a session when none is open and logs either outcome, so callers just return on false
// without a message of their own.
bool FtpPage::ensureConnected()
{
    if (m_session.isConnected())
        return true;
    // The fields count only when a new connection is made.
    const QString host = edtHost->text();
    if (m_session.connectTo(host, edtUser->text(), edtPass->text())) {
        log(QStringLiteral("Connected to ") + host);
        return true;
    }
    log(QStringLiteral("Failed to connect: ") + m_session.errorText());
    return false;
}

// The list is emptied before the server is asked, so a failed listing leaves it blank instead of
// showing names from another folder. The failure is only returned; the caller decides whether to
// report it.
bool FtpPage::refreshRemoteList()
{
    FileListBox2_FTP->clear();
    QStringList names;
    if (!m_session.list(&names))
        return false;
    FileListBox2_FTP->addItems(names);
    return true;
}

QStringList FtpPage::selectedRemote() const
{
    QStringList names;
    for (int row = 0; row < FileListBox2_FTP->count(); ++row)
        if (FileListBox2_FTP->item(row)->isSelected())
            names.append(FileListBox2_FTP->item(row)->text());
    return names;
}

// count must be above zero, as a maximum of 0 turns a QProgressBar into an endless busy indicator.
// The callers return earlier when nothing is selected.
void FtpPage::startProgress(int count)
{
    ProgressBar1->setMaximum(count);
    ProgressBar1->setValue(0);
}

// Counts one file as done whether it succeeded or failed, so with three files the bar goes 1, 2,
// 3. False means the page was deleted while events ran; the caller must then return at once and
// use no member.
bool FtpPage::stepProgress()
{
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    const QPointer<FtpPage> self(this);
    QCoreApplication::processEvents();
    if (!self)
        return false;
    // Events have just run, so the next transfer starts with a fresh 30 ms interval.
    m_lastYield = QDateTime::currentMSecsSinceEpoch();
    return true;
}

void FtpPage::connectAndList()
{
    const Operation operation(this);
    if (!operation)
        return;
    // Connect reports its own failure; a failed listing after it stays quiet.
    if (ensureConnected())
        refreshRemoteList();
}

void FtpPage::uploadFiles()
{
    const Operation operation(this);
    if (!operation)
        return;
    const QStringList names = m_local->selectedFiles();
    if (names.isEmpty()) {
        dialogs().showMessage(QStringLiteral("Please select files on the left (local) to upload."));
        return;
    }
    if (!ensureConnected())
        return;
    // Names and folder are both fixed before the loop, as the user can select other files or
    // another folder while events run between transfers.
    const QString folder = m_local->folder();
    startProgress(int(names.size()));
    for (const QString& name : names) {
        // Joined as text: QDir would take a name with a leading ":" for a resource path.
        if (m_session.store(folder + QLatin1Char('/') + name, name))
            log(QStringLiteral("Uploaded: ") + name);
        else
            log(QStringLiteral("Upload error: ") + m_session.errorText());
        if (!stepProgress())
            return;
    }
}

void FtpPage::downloadFiles()
{
    const Operation operation(this);
    if (!operation)
        return;
    const QStringList names = selectedRemote();
    if (names.isEmpty()) {
        dialogs().showMessage(
            QStringLiteral("Please select files on the right (remote) to download."));
        return;
    }
    if (!ensureConnected())
        return;
    const QString folder = m_local->folder();
    startProgress(int(names.size()));
    for (const QString& name : names) {
        if (m_session.retrieve(name, folder))
            log(QStringLiteral("Downloaded: ") + name);
        else
            log(QStringLiteral("Download error: ") + m_session.errorText());
        if (!stepProgress())
            return;
    }
    // Ends the session, so the next operation that connects reads the host, user and password
    // fields afresh; uploadFiles() leaves it open instead.
    m_session.disconnect();
    log(QStringLiteral("Download complete."));
    m_local->refresh();
}

void FtpPage::deleteRemoteFiles()
{
    const Operation operation(this);
    if (!operation)
        return;
    // Taken before the question is asked, so a selection that changes while the dialog is open has
    // no effect.
    const QStringList names = selectedRemote();
    if (names.isEmpty()) {
        dialogs().showMessage(QStringLiteral("Please select file(s) to delete."));
        return;
    }
    if (!dialogs().askYesNo(
            QStringLiteral("Are you sure you want to delete the selected file(s)?")))
        return;
    // The order matters: ensureConnected() uses members, so it may run only once the page is known
    // to have survived the dialog.
    if (!operation.alive() || !ensureConnected())
        return;
    for (const QString& name : names) {
        // A name with a dot is taken for a file; one without for a folder, which DELE would
        // not remove anyway.
        if (!name.contains(QLatin1Char('.'))) {
            log(QStringLiteral("Skipped: appears to be a folder ? ") + name);
            continue;
        }
        if (m_session.remove(name))
            log(QStringLiteral("Deleted: ") + name);
        else
            log(QStringLiteral("Error deleting \"") + name + QStringLiteral("\": ") +
                m_session.errorText());
        // Deletions do not move the progress bar, so events are run here instead of through
        // stepProgress(), with the same test for a deleted page.
        const QPointer<FtpPage> self(this);
        QCoreApplication::processEvents();
        if (!self)
            return;
    }
    // Like every other failure of the loop, a listing that fails is told in the log.
    if (!refreshRemoteList())
        log(QStringLiteral("List error: ") + m_session.errorText());
    // Closed only after the new listing, which needs the connection.
    m_session.disconnect();
    log(QStringLiteral("Delete operation completed."));
}

// Tries an entry other than ".." as a folder name, so double-clicking a plain file ends in the
// last log line. A folder that opens but cannot be listed ends there too, after the line that
// reported the change.
void FtpPage::changeRemoteFolder(const QString& entry)
{
    const Operation operation(this);
    if (!operation)
        return;
    if (entry == QLatin1String("..")) {
        if (m_session.changeFolderUp()) {
            log(QStringLiteral("Went up one directory."));
            if (refreshRemoteList())
                return;
        }
        log(QStringLiteral("Error going up: ") + m_session.errorText());
        return;
    }
    if (m_session.changeFolder(entry)) {
        log(QStringLiteral("Changed to directory: ") + entry);
        if (refreshRemoteList())
            return;
    }
    log(QStringLiteral("Not a directory or failed to open: ") + entry);
}

} // namespace duv
