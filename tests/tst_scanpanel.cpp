// The "Scan Documents:" panel against SANE's "test" scanner, and its file operations on a real
// scan folder.
#include "services/PictureStrip.h"
#include "services/Printing.h"
#include "services/ScanPanel.h"
#include "services/ToolPanelTab.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace duv;
using namespace duv::test;

namespace {

// Gives bare file names in name order, or an empty list when the folder does not exist. Hidden and
// system entries count, so a stray dot file left by an operation shows up in a before-and-after
// comparison. Sub-folders do not appear.
QStringList folderListing(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Makes the parent folders first, so a test can place files in the scan folder before any panel
// exists. The path comes back unchanged, ready to compare with what the panel reports.
QString writePicture(const QString& path, const QColor& colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(colour);
    // The format argument overrides the suffix: a name ending in ".bmp" gets BMP data, and any
    // other name gets JPEG data, "letter.png" included.
    image.save(path, path.endsWith(QLatin1String(".bmp")) ? "BMP" : "JPG");
    return path;
}

} // namespace

// Drives a real ScanPanel through its buttons, its line edit and the actions of its picture menu.
// Answers are queued in m_dialogs beforehand, and results are read from the disk, the panel and
// the recording objects. Qt Test runs init() and cleanup() around each data row, so rows share
// nothing but the SANE folder. A test first writes its files and scanner settings, then calls
// startPanel(), because the panel picks up the folder's contents when it starts.
class TestScanPanel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void scanWritesOneJpeg_data();
    void scanWritesOneJpeg();
    void cancelInTheChooserChangesNothing();
    void cancelWhileReadingChangesNothing();
    void startShowsTheNewestFile();
    void renameRefused_data();
    void renameRefused();
    void renameMovesTheFile();
    void addDocumentCopiesIntoTheFolder();
    void deleteImageTakesTheEntryAway();
    void saveToWritesAJpeg();
    void openedFileIsShownAndKept();
    void folderAndEntryOpenOnTheDesktop();
    void printDocumentWithoutPicture();
    void printDocument();
    void pictureFillsThePage_data();
    void pictureFillsThePage();

private:
    void startPanel();
    // The test scanner as /etc/sane.d has it, with these settings on top.
    void configureScanner(const QByteArray& settings);
    void trigger(const char* action) const;
    void runScan(const QList<int>& answers);
    QString folder() const { return ScanPanel::scanFolder(); }

    // Lives for the whole run, as SANE_CONFIG_DIR points at it; the test.conf inside is written
    // anew by init().
    QTemporaryDir m_saneConfig;
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<RecordingShell> m_shell;
    std::unique_ptr<RecordingHost> m_host;
    // Not owned here. It is null until startPanel() runs, and the helpers use it without a check.
    ScanPanel* m_panel = nullptr;
};

void TestScanPanel::initTestCase()
{
    // Only SANE's test backend, whatever the machine has configured.
    QVERIFY(m_saneConfig.isValid());
    // dll.conf names the backends SANE loads. With "test" alone in it, answer 0 in the chooser
    // means the test scanner and not a device of this machine.
    QFile dll(m_saneConfig.filePath(QStringLiteral("dll.conf")));
    QVERIFY(dll.open(QIODevice::WriteOnly));
    dll.write("test\n");
    dll.close();
    QFile::copy(QStringLiteral("/etc/sane.d/test.conf"),
                m_saneConfig.filePath(QStringLiteral("test.conf")));
    // With no colon at its end, the value replaces SANE's default folders instead of going before
    // them.
    qputenv("SANE_CONFIG_DIR", m_saneConfig.path().toLocal8Bit());
}

// Starts from the system's file on each call, so a second call replaces the settings of the first
// and does not add to them. The line break in between keeps the first setting on its own line if
// the system file ends without one.
void TestScanPanel::configureScanner(const QByteArray& settings)
{
    writeFile(m_saneConfig.filePath(QStringLiteral("test.conf")),
              readFile(QStringLiteral("/etc/sane.d/test.conf")) + "\n" + settings);
}

void TestScanPanel::init()
{
    // Drops the settings the previous row left in the shared folder.
    configureScanner({});
    m_env = std::make_unique<TestEnvironment>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_shell = std::make_unique<RecordingShell>();
    m_host = std::make_unique<RecordingHost>();
}

void TestScanPanel::cleanup()
{
    // Cleared before the host goes, so it never points at a deleted panel.
    m_panel = nullptr;
    m_host.reset(); // the panel goes with the host's window
    m_shell.reset();
    m_dialogs.reset();
    m_env.reset();
}

// Kept apart from init() so that a test can prepare the folder and the scanner first.
void TestScanPanel::startPanel()
{
    m_panel = new ScanPanel;
    m_panel->attach(*m_host->toolPanels());
    // The panel must sit inside the host's window: that parentage is what deletes it in cleanup().
    QCOMPARE(m_panel->window(), &m_host->window);
}

// Finds the action by its object name, so a renamed action fails here. A failed check leaves this
// helper only; the calling test is marked as failed but runs on.
void TestScanPanel::trigger(const char* action) const
{
    auto* a = m_panel->pictureMenu()->findChild<QAction*>(QLatin1String(action));
    QVERIFY(a);
    a->trigger();
}

// An empty list leaves the chooser without an answer, which counts as cancelling it; {0} takes the
// first scanner offered.
void TestScanPanel::runScan(const QList<int>& answers)
{
    for (int answer : answers)
        m_dialogs->itemAnswers << answer;
    // Set up before the click, so that no emission goes uncounted.
    QSignalSpy finished(m_panel, &ScanPanel::scanFinished);
    m_panel->findChild<QPushButton*>(QStringLiteral("Button_Scan"))->click();
    // No events have been processed since the click, so the click itself has to set this text.
    QCOMPARE(m_panel->progressText(), QStringLiteral("Initializing scanner..."));
    // A second press while it runs starts nothing.
    m_panel->scan();
    // wait() counts only signals that arrive while it runs, so the scan has to finish through the
    // event loop and not inside click() or scan().
    QVERIFY(finished.wait(120000));
    QCOMPARE(finished.size(), 1);
}

void TestScanPanel::scanWritesOneJpeg_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QSize>("size"); // the test scanner's 80 x 100 mm at 150 dpi; or any

    // 80 mm at 150 dpi is 80 / 25.4 * 150 = 472.4 pixels and 100 mm is 590.6; the parts of a pixel
    // are cut off, not rounded, hence 590.
    const QSize page(472, 590);
    QTest::newRow("one colour frame") << QByteArray() << page;
    QTest::newRow("three passes, one per colour") << QByteArray("three-pass true\n") << page;
    QTest::newRow("16 bits a sample") << QByteArray("depth 16\n") << page;
    // QSize() is invalid, which sends the test to its loose check of width and height.
    QTest::newRow("a hand scanner, height known at the end")
        << QByteArray("hand-scanner true\n") << QSize();
}

void TestScanPanel::scanWritesOneJpeg()
{
    QFETCH(QByteArray, settings);
    QFETCH(QSize, size);
    configureScanner(settings);
    startPanel();
    runScan({0});
    QCOMPARE(m_dialogs->itemsOffered.size(), 1);
    QVERIFY(m_dialogs->itemsOffered.first().first().contains(QStringLiteral("test:0")));
    const QStringList files = folderListing(folder());
    QCOMPARE(files.size(), 1);
    // Anchored at both ends: eight digits of date and six of time, as in Scan_20240101_101010.jpg,
    // with nothing added.
    QVERIFY2(QRegularExpression(QStringLiteral("^Scan_\\d{8}_\\d{6}\\.jpg$"))
                 .match(files.first())
                 .hasMatch(),
             qPrintable(files.first()));
    const QString path = folder() + QLatin1Char('/') + files.first();
    QImageReader reader(path);
    // Looks past the name: the data must be something the JPEG reader accepts.
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    QVERIFY(!image.isNull());
    if (size.isValid())
        QCOMPARE(image.size(), size);
    else
        QVERIFY(image.width() > 100 && image.height() > 10);
    // One and the same path has to reach the window title, the remembered entry, the strip and the
    // desktop's file manager, with no message box on the way.
    QCOMPARE(m_host->window.windowTitle(), QStringLiteral("Scan complete. Saved to ") + path);
    QCOMPARE(m_panel->rememberedEntry(), path);
    QCOMPARE(m_panel->strip()->paths(), QStringList{path});
    QCOMPARE(m_shell->shownInFolder, QStringList{path});
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestScanPanel::cancelInTheChooserChangesNothing()
{
    // Gives the folder and the strip something that a cancelled scan could disturb.
    const QString kept =
        writePicture(folder() + QStringLiteral("/Scan_20240101_101010.jpg"), Qt::blue);
    startPanel();
    // Taken after the start, so anything the panel does to the folder on starting is not put down
    // to the scan.
    const QStringList before = folderListing(folder());
    runScan({});
    QCOMPARE(m_host->window.windowTitle(), QStringLiteral("No scanner selected."));
    QCOMPARE(folderListing(folder()), before);
    QCOMPARE(m_panel->strip()->paths(), QStringList{kept});
    QVERIFY(m_shell->shownInFolder.isEmpty());
}

// Does not use runScan(), which returns only after the scan has ended; this test has to step in
// halfway.
void TestScanPanel::cancelWhileReadingChangesNothing()
{
    // A slow scanner: small reads with a pause after each.
    configureScanner("read-limit true\nread-limit-size 4096\nread-delay true\n"
                     "read-delay-duration 20000\n");
    startPanel();
    const QStringList before = folderListing(folder());
    m_dialogs->itemAnswers << 0;
    QSignalSpy finished(m_panel, &ScanPanel::scanFinished);
    m_panel->findChild<QPushButton*>(QStringLiteral("Button_Scan"))->click();
    // Runs the event loop until reading has begun; a cancel before that would test the
    // initializing stage instead.
    QTRY_COMPARE_WITH_TIMEOUT(m_panel->progressText(), QStringLiteral("Scanning..."), 60000);
    auto* cancel = m_panel->findChild<QPushButton*>(QStringLiteral("Button_CancelScan"));
    QVERIFY(cancel->isEnabled());
    cancel->click();
    QVERIFY(finished.wait(60000));
    // The signal carries the saved path, which is empty when nothing was saved.
    QCOMPARE(finished.first().first().toString(), QString());
    QCOMPARE(m_host->window.windowTitle(), QStringLiteral("Scan cancelled."));
    QCOMPARE(folderListing(folder()), before);
    QVERIFY(!cancel->isEnabled());
}

void TestScanPanel::startShowsTheNewestFile()
{
    // Written in the order old, new, middle, and the newest ends up last in the strip. Neither the
    // last file written nor the first entry is therefore the right answer; only the file times
    // lead to it.
    const QString older = writePicture(folder() + QStringLiteral("/b_old.jpg"), Qt::red);
    const QString newest = writePicture(folder() + QStringLiteral("/c_new.bmp"), Qt::green);
    const QString middle = writePicture(folder() + QStringLiteral("/a_mid.jpg"), Qt::blue);
    const QDateTime now = QDateTime::currentDateTime();
    for (const auto& [path, age] : {std::pair{older, 300}, {middle, 200}, {newest, 10}}) {
        // setFileTime() needs an open file. ReadWrite keeps the contents, where WriteOnly would
        // empty the picture.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(now.addSecs(-age), QFileDevice::FileModificationTime));
    }
    startPanel();
    // Pictures first, then bitmaps.
    QCOMPARE(m_panel->strip()->paths(), (QStringList{middle, older, newest}));
    QCOMPARE(m_panel->rememberedEntry(), newest);
    QCOMPARE(m_panel->shownPath(), newest);
}

void TestScanPanel::renameRefused_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message");

    // Typed without an extension, "other" becomes "other.jpg" and meets the file the test has
    // placed there.
    QTest::newRow("an existing name")
        << QStringLiteral("other") << QStringLiteral("A file with that name already exists.");
    QTest::newRow("an existing name with its extension")
        << QStringLiteral("other.jpg") << QStringLiteral("A file with that name already exists.");
    QTest::newRow("up a folder") << QStringLiteral("../x") << QStringLiteral("Rename failed.");
    QTest::newRow("dots alone") << QStringLiteral("..") << QStringLiteral("Rename failed.");
    QTest::newRow("into a sub-folder")
        << QStringLiteral("sub/x") << QStringLiteral("Rename failed.");
    // On Linux a backslash is an ordinary character in a file name, so the refusal has to come
    // from the panel's own check and not from the file system.
    QTest::newRow("a Windows path") << QStringLiteral("..\\x") << QStringLiteral("Rename failed.");
}

void TestScanPanel::renameRefused()
{
    QFETCH(QString, answer);
    QFETCH(QString, message);
    writePicture(folder() + QStringLiteral("/other.jpg"), Qt::red);
    const QString scan = writePicture(folder() + QStringLiteral("/scan.jpg"), Qt::blue);
    // The folder exists, so moving the file to "sub/x.jpg" would work if the name were let
    // through.
    QDir().mkpath(folder() + QStringLiteral("/sub"));
    startPanel();
    m_panel->selectEntry(scan);
    const QStringList before = folderListing(folder());
    // "../x" would land in the parent folder, so that is compared as well.
    const QStringList parent = folderListing(QFileInfo(folder()).absolutePath());
    m_dialogs->textAnswers << answer;
    trigger("RenameDocument1");
    QCOMPARE(m_dialogs->messages, QStringList{message});
    QCOMPARE(folderListing(folder()), before);
    QCOMPARE(folderListing(QFileInfo(folder()).absolutePath()), parent);
    QVERIFY(folderListing(folder() + QStringLiteral("/sub")).isEmpty());
    QCOMPARE(m_panel->rememberedEntry(), scan);
}

void TestScanPanel::renameMovesTheFile()
{
    const QString scan = writePicture(folder() + QStringLiteral("/Scan_1.jpg"), Qt::blue);
    const QByteArray bytes = readFile(scan);
    startPanel();
    m_panel->selectEntry(scan);
    // The blanks around the name are trimmed, the one inside stays, and the typed ".pdf" gives way
    // to the file's own ".jpg", which makes "Invoice March.jpg".
    m_dialogs->textAnswers << QStringLiteral("  Invoice March.pdf ");
    trigger("RenameDocument1");
    const QString target = folder() + QStringLiteral("/Invoice March.jpg");
    QVERIFY(m_dialogs->messages.isEmpty());
    QCOMPARE(folderListing(folder()), QStringList{QStringLiteral("Invoice March.jpg")});
    // Equal bytes show a move; saving the picture again would change them.
    QCOMPARE(readFile(target), bytes);
    QCOMPARE(m_panel->strip()->paths(), QStringList{target});
    QCOMPARE(m_panel->rememberedEntry(), target);
}

void TestScanPanel::addDocumentCopiesIntoTheFolder()
{
    const QString source = writePicture(m_env->drive() + QStringLiteral("/letter.png"), Qt::yellow);
    startPanel();
    m_dialogs->fileAnswers << source;
    trigger("AddDocument1");
    const QStringList files = folderListing(folder());
    QCOMPARE(files.size(), 1);
    QVERIFY(QRegularExpression(QStringLiteral("^Doc_\\d{8}_\\d{6}\\.jpg$"))
                .match(files.first())
                .hasMatch());
    const QString copy = folder() + QLatin1Char('/') + files.first();
    // The copy gets a new name ending in ".jpg" but the source's exact bytes: the file is copied,
    // not converted.
    QCOMPARE(readFile(copy), readFile(source));
    QVERIFY(QFileInfo::exists(source));
    QCOMPARE(m_panel->rememberedEntry(), copy);
    QCOMPARE(m_panel->shownPath(), copy);
}

void TestScanPanel::deleteImageTakesTheEntryAway()
{
    const QString a = writePicture(folder() + QStringLiteral("/a.jpg"), Qt::red);
    const QString b = writePicture(folder() + QStringLiteral("/b.jpg"), Qt::blue);
    startPanel();
    m_panel->selectEntry(a);
    trigger("DeleteImage1");
    // The file goes without a question to the user.
    QVERIFY(m_dialogs->questions.isEmpty());
    QVERIFY(!QFileInfo::exists(a));
    QCOMPARE(m_panel->strip()->paths(), QStringList{b});
    // The other picture is still in the strip but is not selected in place of the deleted one.
    QVERIFY(m_panel->rememberedEntry().isEmpty());
    // Nothing remembered: a second delete does nothing.
    trigger("DeleteImage1");
    QVERIFY(QFileInfo::exists(b));
}

void TestScanPanel::saveToWritesAJpeg()
{
    const QString scan = writePicture(folder() + QStringLiteral("/a.bmp"), Qt::red);
    startPanel();
    m_panel->selectEntry(scan);
    // Has no extension, so the panel has to add ".jpg", and the BMP source has to be converted on
    // the way.
    const QString target = m_env->drive() + QStringLiteral("/copy");
    m_dialogs->fileAnswers << target;
    m_panel->findChild<QPushButton*>(QStringLiteral("Button_SaveTo"))->click();
    QImageReader reader(target + QStringLiteral(".jpg"));
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), QSize(30, 20));
    QCOMPARE(m_panel->findChild<QLineEdit*>(QStringLiteral("Edit_ScanFile"))->text(),
             target + QStringLiteral(".jpg"));
    QCOMPARE(m_panel->shownPath(), target + QStringLiteral(".jpg"));
    QVERIFY(QFileInfo::exists(scan));
}

void TestScanPanel::openedFileIsShownAndKept()
{
    const QString other = writePicture(m_env->drive() + QStringLiteral("/other.jpg"), Qt::red);
    startPanel();
    m_dialogs->fileAnswers << other;
    trigger("OpenandDeleteFile1");
    QCOMPARE(m_panel->shownPath(), other);
    // Despite the action's name, the opened file has to remain on the disk.
    QVERIFY(QFileInfo::exists(other));
    // Typing a file's path shows it too; a path to nothing changes nothing.
    const QString typed = writePicture(m_env->drive() + QStringLiteral("/typed.jpg"), Qt::blue);
    auto* caption = m_panel->findChild<QLineEdit*>(QStringLiteral("Edit_ScanFile"));
    // setText() sends textChanged at once, and the panel must react to that; the checks follow
    // without running the event loop.
    caption->setText(m_env->drive() + QStringLiteral("/nothing.jpg"));
    QCOMPARE(m_panel->shownPath(), other);
    caption->setText(typed);
    QCOMPARE(m_panel->shownPath(), typed);
}

void TestScanPanel::folderAndEntryOpenOnTheDesktop()
{
    const QString scan = writePicture(folder() + QStringLiteral("/a.jpg"), Qt::red);
    startPanel();
    m_panel->findChild<QPushButton*>(QStringLiteral("Button_OpenFolder"))->click();
    // Sent by hand in place of a real double click, so only the panel's answer to the signal is
    // tested.
    Q_EMIT m_panel->strip()->pictureDoubleClicked(scan);
    QCOMPARE(m_shell->openedUrls,
             (QList<QUrl>{QUrl::fromLocalFile(folder()), QUrl::fromLocalFile(scan)}));
}

void TestScanPanel::printDocumentWithoutPicture()
{
    startPanel();
    trigger("PrintDocument1");
    // The message replaces the print dialog, which must not open at all.
    QCOMPARE(m_dialogs->shown, QStringList{QStringLiteral("No image to print.")});
    QCOMPARE(m_dialogs->printDialogs, 0);
}

void TestScanPanel::printDocument()
{
    const QString scan = writePicture(folder() + QStringLiteral("/a.jpg"), Qt::red);
    startPanel();
    m_panel->selectEntry(scan);
    trigger("PrintDocument1");
    QCOMPARE(m_dialogs->printDialogs, 1);
    QVERIFY(m_dialogs->messages.isEmpty());
    QVERIFY(QFileInfo(m_dialogs->printedFile()).size() > 0);
}

void TestScanPanel::pictureFillsThePage_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("placed"); // on a page 1000 x 1400

    // The smaller of the two scales wins: 1000 / 200 = 5 against 1400 / 100 = 14. The picture
    // becomes 1000 x 500, and (1400 - 500) / 2 = 450 is left above it.
    QTest::newRow("wider than the page: centred down")
        << QSize(200, 100) << QRect(0, 450, 1000, 500);
    // Here the height decides: 1400 / 400 = 3.5 gives 350 x 1400, and (1000 - 350) / 2 = 325 on
    // the left.
    QTest::newRow("taller than the page: centred across")
        << QSize(100, 400) << QRect(325, 0, 350, 1400);
    QTest::newRow("the page's own proportions") << QSize(10, 14) << QRect(0, 0, 1000, 1400);
}

void TestScanPanel::pictureFillsThePage()
{
    QFETCH(QSize, picture);
    QFETCH(QRect, placed);
    QImage page(1000, 1400, QImage::Format_RGB32);
    page.fill(Qt::white);
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&page);
    QCOMPARE(DrawFittedPicture(painter, PageGeometry::of(page), image), placed);
    // Ends the painting before the page's pixels are read.
    painter.end();
    // The returned rectangle does not prove that anything was drawn; a black pixel on the white
    // page does.
    QCOMPARE(page.pixelColor(placed.center()), QColor(Qt::black));
}

// Q_OBJECT stands in a .cpp file, so the generated .moc has to be included after the class.
QTEST_MAIN(TestScanPanel)
#include "tst_scanpanel.moc"
