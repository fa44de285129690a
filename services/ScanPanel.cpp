/*
 * Runs the scan panel: lists scanners, scans a page to a JPEG in the scan folder and manages the
 * files there. A scan is a chain on the window's thread, scan, chooseScanner, pageScanned and
 * finishScan, with a worker thread run by startJob before each of the middle two. The steps share
 * one ScanJob, and m_cancel is non-null from the start of the chain to its end. Two paths carry
 * the panel's state and may differ: m_entry, the strip entry that rename, delete and open act on,
 * and m_shown, the picture that saving and printing read.
 */
#include "services/ScanPanel.h"

#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Scanner.h"
#include "platform/Shell.h"
#include "platform/TextFile.h"
#include "services/PictureStrip.h"
#include "services/Printing.h"
#include "services/ToolPanelTab.h"
#include "store/PictureFileFilter.h"
#include "store/PictureLoader.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QThread>
#include <QVBoxLayout>

namespace duv {

namespace {

const QString kStampFormat = QStringLiteral("yyyyMMdd_hhmmss");

// Puts the local time into the pattern's %1, so "Scan_%1.jpg" at 14:07:09 on 5 March 2024 gives
// "Scan_20240305_140709.jpg". Year first and fixed widths make the names sort in time order.
QString stampedName(const QString& pattern)
{
    return pattern.arg(QDateTime::currentDateTime().toString(kStampFormat));
}

// Writes the picture as JPEG in one step: the file appears whole or not at all.
bool writeJpeg(const QImage& image, const QString& path, QString* error)
{
    // QSaveFile collects the data in a temporary file and puts it under the real name only in
    // commit, so an existing file at path survives a failed write.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(90);
    if (!writer.write(image)) {
        *error = writer.errorString();
        // Drops the partly written data; the target path stays as it was.
        file.cancelWriting();
        return false;
    }
    // The last of the data can still fail to reach the disk here, so success is reported only
    // after commit.
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

// What the worker threads hand back to the window's thread.
struct ScanPanel::ScanJob
{
    // Shared with the panel's m_cancel and atomic, because the window's thread sets it while a
    // worker reads it. The other fields need no lock: the window's thread touches them only before
    // a worker starts or after it has finished.
    std::shared_ptr<std::atomic<bool>> cancel;
    QList<ScannerDevice> devices;
    QString device;
    QString path;
    QString error;
};

ScanPanel::ScanPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ScanPanel"));
    // The widgets must exist first, since fillStrip writes to the strip, the picture label and the
    // file name box.
    buildPanel();
    fillStrip();
}

ScanPanel::~ScanPanel()
{
    // The worker holds only its job; it must not outlive the program's SANE session though.
    if (m_thread) {
        *m_cancel = true;
        m_thread->wait();
        // The finished handler that normally disposes of the thread is tied to this panel and will
        // not run any more, so the thread is deleted here, once wait has seen it end.
        delete m_thread;
    }
}

QString ScanPanel::scanFolder()
{
    // Only works out the path. The constructor's fillStrip, scan, addDocument and openFolder
    // create the folder before they use it.
    return ProgramPath(QStringLiteral("Scan"));
}

void ScanPanel::buildPanel()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    Image_Scan = new QLabel(this);
    Image_Scan->setObjectName(QStringLiteral("Image_Scan"));
    setAccessible(Image_Scan, QStringLiteral("Scanned document"));
    Image_Scan->setMinimumSize(200, 160);
    Image_Scan->setAlignment(Qt::AlignCenter);
    Image_Scan->setFrameShape(QFrame::StyledPanel);
    Image_Scan->setContextMenuPolicy(Qt::CustomContextMenu);
    // The stretch factors share the spare height 2 to 3 between the picture and the strip; the
    // rows added without a factor keep their own height.
    layout->addWidget(Image_Scan, 2);

    Edit_ScanFile = new QLineEdit(this);
    Edit_ScanFile->setObjectName(QStringLiteral("Edit_ScanFile"));
    Edit_ScanFile->setToolTip(QStringLiteral("Your Saved File"));
    setAccessible(Edit_ScanFile, QStringLiteral("Your Saved File"));
    layout->addWidget(Edit_ScanFile);

    m_strip = new PictureStrip(QStringLiteral("AdvSmoothImageListBox_Scan"), this);
    m_strip->setHeader(kScanPanelCaption);
    m_strip->setSpokenName(QStringLiteral("Scanned documents"));
    layout->addWidget(m_strip, 3);
    auto* footer = new QLabel(kScanPanelCaption, this);
    footer->setObjectName(QStringLiteral("Label_ScanFooter"));
    layout->addWidget(footer);

    auto* buttons = new QHBoxLayout;
    Button_Scan = NamedButton("Button_Scan", QStringLiteral("Scan"), this);
    Button_CancelScan = NamedButton("Button_CancelScan", QStringLiteral("Cancel"), this);
    setAccessible(Button_CancelScan, QStringLiteral("Cancel scan"));
    Button_CancelScan->setEnabled(false);
    Button_SaveTo = NamedButton("Button_SaveTo", QStringLiteral("Save To"), this);
    Button_OpenFolder = NamedButton("Button_OpenFolder", QStringLiteral("Open Folder"), this);
    for (QPushButton* b : {Button_Scan, Button_CancelScan, Button_SaveTo, Button_OpenFolder})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu_Scan"));
    // Ties a menu entry to a member function and gives the action an object name it can be found
    // by.
    const auto add = [this](const char* name, const QString& caption, void (ScanPanel::*slot)()) {
        QAction* action = m_menu->addAction(caption, this, slot);
        action->setObjectName(QLatin1String(name));
    };
    add("OpenandDeleteFile1", QStringLiteral("Open and Delete File"), &ScanPanel::openFile);
    add("AddDocument1", QStringLiteral("Add Document"), &ScanPanel::addDocument);
    add("RenameDocument1", QStringLiteral("Rename Document"), &ScanPanel::renameDocument);
    add("SaveScanImageto1", QStringLiteral("Save Scan Image to..."), &ScanPanel::saveTo);
    add("PrintDocument1", QStringLiteral("Print Document"), &ScanPanel::printDocument);
    add("DeleteImage1", QStringLiteral("Delete Image"), &ScanPanel::deleteImage);

    // The requested position is in the label's own coordinates, while a popup wants screen
    // coordinates.
    connect(Image_Scan, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(Image_Scan->mapToGlobal(at)); });
    connect(Edit_ScanFile, &QLineEdit::textChanged, this, &ScanPanel::captionChanged);
    connect(m_strip, &PictureStrip::pictureClicked, this, &ScanPanel::selectEntry);
    connect(m_strip, &PictureStrip::pictureDoubleClicked, this, &ScanPanel::openEntry);
    connect(Button_Scan, &QPushButton::clicked, this, &ScanPanel::scan);
    connect(Button_CancelScan, &QPushButton::clicked, this, &ScanPanel::cancelScan);
    connect(Button_SaveTo, &QPushButton::clicked, this, &ScanPanel::saveTo);
    connect(Button_OpenFolder, &QPushButton::clicked, this, &ScanPanel::openFolder);
}

void ScanPanel::attach(ToolPanelTab& panels)
{
    // Without a panel of that caption the index is negative and the tool strip is left as it is.
    const int index = panels.indexOf(kScanPanelCaption);
    if (index >= 0)
        panels.setPanelContent(index, this);
}

void ScanPanel::fillStrip()
{
    const QString folder = scanFolder();
    CreateFolderPath(folder);
    const QStringList paths = ListPictureFiles(folder, {QStringLiteral("*.jpg")}) +
                              ListPictureFiles(folder, {QStringLiteral("*.bmp")});
    QString newest;
    QDateTime newestTime;
    for (const QString& path : paths) {
        const QDateTime time = QFileInfo(path).lastModified();
        // The first path is taken unconditionally, as newestTime is not yet valid. On equal times
        // the earlier one in the list stays, so a JPEG wins over a bitmap of the same time.
        if (newest.isEmpty() || time > newestTime) {
            newest = path;
            newestTime = time;
        }
    }
    setEntries(paths, newest);
    m_entry = newest;
    if (!newest.isEmpty())
        showPicture(newest);
}

// Replaces the strip's list and marks the selected path when it is in there; an empty or unknown
// path selects nothing. It leaves m_entry alone, so callers set that themselves.
void ScanPanel::setEntries(const QStringList& paths, const QString& selected)
{
    m_strip->setPaths(paths);
    const int index = int(paths.indexOf(selected));
    if (index >= 0)
        m_strip->view()->setCurrentIndex(m_strip->model()->index(index));
}

// A path already in the strip is not added twice, only selected again; a new one goes to the end.
// The large picture does not change here, so callers also call showPicture.
void ScanPanel::addEntry(const QString& path)
{
    QStringList paths = m_strip->paths();
    if (!paths.contains(path))
        paths << path;
    setEntries(paths, path);
    m_entry = path;
}

void ScanPanel::showPicture(const QString& path)
{
    m_shown = path;
    LoadPictureQuietly(Image_Scan, path);
    // Without the blocker, setting the text would run captionChanged and load the same picture a
    // second time.
    const QSignalBlocker quiet(Edit_ScanFile);
    Edit_ScanFile->setText(path);
}

// Runs while a path is typed or pasted, so text that names no file yet is ignored and the last
// picture stays. Only m_shown follows the text; the remembered strip entry does not change.
void ScanPanel::captionChanged(const QString& text)
{
    if (QFileInfo(text).isFile()) {
        m_shown = text;
        LoadPictureQuietly(Image_Scan, text);
    }
}

void ScanPanel::setProgress(const QString& text)
{
    m_progress = text;
    window()->setWindowTitle(text);
}

// --- scanning ---------------------------------------------------------------------------------

void ScanPanel::scan()
{
    // m_cancel, not m_thread, marks a running scan: m_thread is null while the user picks a
    // scanner, yet the scan is still going on.
    if (m_cancel)
        return; // one scan at a time
    CreateFolderPath(scanFolder());
    setProgress(QStringLiteral("Initializing scanner..."));
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    Button_Scan->setEnabled(false);
    Button_CancelScan->setEnabled(true);
    auto job = std::make_shared<ScanJob>();
    job->cancel = m_cancel;
    // The worker captures the job and not the panel, so it touches no widget. Its shared pointer
    // keeps the job alive until the thread is done.
    m_thread = QThread::create([job] { job->devices = ListScanners(&job->error); });
    startJob(job, &ScanPanel::chooseScanner);
}

void ScanPanel::startJob(const std::shared_ptr<ScanJob>& job,
                         void (ScanPanel::*next)(const std::shared_ptr<ScanJob>&))
{
    // Connected before the start so that a very short job cannot finish unnoticed. With the panel
    // as context, the handler runs on the window's thread, where next may use widgets.
    connect(m_thread, &QThread::finished, this, [this, job, next] {
        m_thread->deleteLater();
        // Cleared before next is called, because chooseScanner stores the second worker in the
        // same member.
        m_thread = nullptr;
        (this->*next)(job);
    });
    m_thread->start();
}

// Second step of a scan, after the device list is in. Each early exit goes through finishScan,
// without which the Scan button would stay disabled and later scans would be refused.
void ScanPanel::chooseScanner(const std::shared_ptr<ScanJob>& job)
{
    if (*job->cancel) {
        setProgress(QStringLiteral("No scanner selected."));
        finishScan({});
        return;
    }
    if (job->devices.isEmpty()) {
        setProgress(QStringLiteral("Error: ") +
                    (job->error.isEmpty() ? QStringLiteral("No scanner found.") : job->error));
        finishScan({});
        return;
    }
    setProgress(QStringLiteral("Select scanner..."));
    QStringList labels;
    for (const ScannerDevice& device : std::as_const(job->devices))
        labels << device.label;
    const std::optional<int> chosen = dialogs().chooseItem(QStringLiteral("Select scanner..."),
                                                           QStringLiteral("Scanner:"), labels);
    // The cancel flag is read again because it may have been set while the choice was open.
    if (!chosen || *chosen < 0 || *chosen >= job->devices.size() || *job->cancel) {
        setProgress(QStringLiteral("No scanner selected."));
        finishScan({});
        return;
    }
    job->device = job->devices.at(*chosen).name;
    // Clears anything the device listing left behind, so that pageScanned reports only errors of
    // the scan itself.
    job->error.clear();
    setProgress(QStringLiteral("Scanning..."));
    // The page is read and written as JPEG over there: encoding a large page takes a while.
    m_thread = QThread::create([job] {
        const QImage page = ScanPage(job->device, *job->cancel, &job->error);
        // Returning with an empty job->path is how the worker says there is no file; pageScanned
        // then works out the reason from the cancel flag and the error text.
        if (*job->cancel || page.isNull())
            return;
        const QString path =
            scanFolder() + QLatin1Char('/') + stampedName(QStringLiteral("Scan_%1.jpg"));
        if (writeJpeg(page, path, &job->error))
            job->path = path;
    });
    startJob(job, &ScanPanel::pageScanned);
}

// Last step of a scan. A non-empty path counts as success even if Cancel was pressed after the
// worker's check, since the file is then already written.
void ScanPanel::pageScanned(const std::shared_ptr<ScanJob>& job)
{
    if (job->path.isEmpty()) {
        // Cancelling is tested first, so an error text left by an interrupted scan is not shown as
        // a failure.
        if (*job->cancel)
            setProgress(QStringLiteral("Scan cancelled."));
        else if (job->error.isEmpty())
            setProgress(QStringLiteral("No image scanned."));
        else
            setProgress(QStringLiteral("Error: ") + job->error);
        finishScan({});
        return;
    }
    showPicture(job->path);
    setProgress(QStringLiteral("Scan complete. Saved to ") + job->path);
    addEntry(job->path);
    shell().showInFolder(job->path);
    finishScan(job->path);
}

void ScanPanel::finishScan(const QString& path)
{
    // Released before the signal goes out, so a receiver sees isScanning() false and may start the
    // next scan at once. The job holds its own reference to the flag.
    m_cancel.reset();
    Button_Scan->setEnabled(true);
    Button_CancelScan->setEnabled(false);
    Q_EMIT scanFinished(path);
}

// Only raises the flag and returns. The buttons and m_cancel are reset later by finishScan, when
// the current step has noticed it.
void ScanPanel::cancelScan()
{
    if (m_cancel)
        *m_cancel = true;
}

// --- the folder and its files ------------------------------------------------------------------

void ScanPanel::openFolder()
{
    CreateFolderPath(scanFolder());
    shell().openFile(scanFolder());
}

void ScanPanel::selectEntry(const QString& path)
{
    if (path.isEmpty())
        return;
    m_entry = path;
    // Shows the file of that name in the scan folder, while m_entry keeps the path as the strip
    // gave it.
    showPicture(scanFolder() + QLatin1Char('/') + QFileInfo(path).fileName());
}

void ScanPanel::openEntry()
{
    if (!m_entry.isEmpty())
        shell().openFile(m_entry);
}

void ScanPanel::openFile()
{
    const QString path = dialogs().openFileName(QStringLiteral("Open and Delete File"),
                                                scanFolder(), PictureFileFilter());
    if (!path.isEmpty())
        showPicture(path);
}

void ScanPanel::addDocument()
{
    const QString source =
        dialogs().openFileName(QStringLiteral("Add Document"), QString(), PictureFileFilter());
    if (source.isEmpty())
        return;
    CreateFolderPath(scanFolder());
    const QString target =
        scanFolder() + QLatin1Char('/') + stampedName(QStringLiteral("Doc_%1.jpg"));
    QString error;
    // Copies the bytes as they are, with no decoding and re-encoding, and leaves the source file
    // in place.
    const std::optional<QByteArray> bytes = ReadFileBytes(source, &error);
    if (!bytes || !WriteFileAtomic(target, *bytes, &error)) {
        dialogs().showError(error.isEmpty() ? QStringLiteral("%1 does not exist.").arg(source)
                                            : error);
        return;
    }
    addEntry(target);
    showPicture(target);
}

void ScanPanel::renameDocument()
{
    if (m_entry.isEmpty())
        return;
    const QFileInfo old(m_entry);
    const std::optional<QString> answer = dialogs().inputText(
        QStringLiteral("Rename Document"), QStringLiteral("Enter new name (without extension):"),
        old.completeBaseName());
    // A dismissed dialog and a blank name both end up as an empty string and quietly change
    // nothing.
    QString name = answer ? answer->trimmed() : QString();
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    // Drops a typed extension, so "invoice.pdf" becomes "invoice"; a dot in first place is kept.
    // The check comes before the cut because "../x" would be cut to ".", which would then pass the
    // check below.
    if (dot > 0 && IsPlainFileName(name))
        name = name.left(dot).trimmed();
    if (name.isEmpty())
        return;
    // The name must stay a name: no way out of the scan folder.
    if (!IsPlainFileName(name)) {
        dialogs().showMessage(QStringLiteral("Rename failed."));
        return;
    }
    const QString target = scanFolder() + QLatin1Char('/') + name + QStringLiteral(".jpg");
    if (QFileInfo::exists(target)) {
        dialogs().showMessage(QStringLiteral("A file with that name already exists."));
        return;
    }
    Image_Scan->clear();
    // A rename within the folder: the file is never in two places or in none.
    if (!QFile::rename(m_entry, target)) {
        // Brings back the picture cleared above, as the file still has its old name.
        showPicture(m_entry);
        dialogs().showMessage(QStringLiteral("Rename failed."));
        return;
    }
    QStringList paths = m_strip->paths();
    // Replaced in place, so the renamed entry keeps its position in the strip.
    paths.replace(paths.indexOf(m_entry), target);
    setEntries(paths, target);
    m_entry = target;
    showPicture(target);
}

void ScanPanel::saveTo()
{
    // Reads the file again at full size instead of using the label's picture; a file that is gone
    // or cannot be decoded gives a null image.
    const QImage picture(m_shown);
    if (m_shown.isEmpty() || picture.isNull()) {
        dialogs().showMessage(QStringLiteral("No image to save."));
        return;
    }
    const QString path =
        dialogs().saveFileName(QStringLiteral("Save To"), scanFolder(),
                               QStringLiteral("JPEG (*.jpg)"), QStringLiteral("jpg"));
    if (path.isEmpty())
        return;
    // Ensures exactly one extension: "letter" becomes "letter.jpg", while "letter.JPG" is kept
    // because case is ignored.
    const QString target = path.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive)
                               ? path
                               : path + QStringLiteral(".jpg");
    QString error;
    if (!writeJpeg(picture, target, &error)) {
        dialogs().showError(QStringLiteral("Cannot write %1: %2").arg(target, error));
        return;
    }
    // Signals are not blocked here, so captionChanged picks up the new text and the saved copy
    // becomes the shown picture.
    Edit_ScanFile->setText(target);
}

void ScanPanel::printDocument()
{
    const QImage picture(m_shown);
    if (m_shown.isEmpty() || !QFileInfo(m_shown).isFile() || picture.isNull()) {
        dialogs().showMessage(QStringLiteral("No image to print."));
        return;
    }
    PrintAfterDialog([&picture](QPainter& painter, QPrinter& printer) {
        DrawFittedPicture(painter, PageGeometry::of(printer), picture);
    });
}

void ScanPanel::deleteImage()
{
    if (m_entry.isEmpty())
        return;
    Image_Scan->clear();
    // A file that has already vanished is skipped, but its entry still leaves the strip below.
    if (QFileInfo(m_entry).isFile())
        MoveFileToTrash(m_entry);
    QStringList paths = m_strip->paths();
    paths.removeAll(m_entry);
    // The empty path selects no other entry, so a second Delete does nothing until an entry is
    // chosen again.
    setEntries(paths, {});
    m_shown.clear();
    m_entry.clear();
}

// Refuses ".." anywhere, so "a..b" fails too. Length is counted in UTF-8 bytes, not characters:
// 125 two-byte letters take 250 + 4 = 254 and fit, 126 take 256 and do not.
bool IsPlainFileName(const QString& name)
{
    if (name.isEmpty() || name.contains(QLatin1String("..")) || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')) || name.contains(QChar(u'\0')))
        return false;
    // Room for ".jpg" within the longest name the file system takes.
    return name.toUtf8().size() + 4 <= 255;
}

} // namespace duv
