// The "FTP Magic" page against a real FTP server on loopback (active mode, port per test).
#include "filetools/FtpPage.h"
#include "tests/support/PeerServer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

using namespace duv;
using namespace duv::test;

namespace {

// Server, page and folders for one test. Members are built from top to bottom and destroyed in
// reverse: the widget pointers can be looked up because page already exists, and the server is
// gone before the folder it serves is removed.
struct FtpUi
{
    QTemporaryDir serverRoot;
    QTemporaryDir work; // holds the local folder, so nothing may appear beside it
    PeerServer server;
    FtpPage page;
    QListWidget* local = page.findChild<QListWidget*>(QStringLiteral("FileListBox1_FTP"));
    QListWidget* remote = page.findChild<QListWidget*>(QStringLiteral("FileListBox2_FTP"));
    QPlainTextEdit* memo = page.findChild<QPlainTextEdit*>(QStringLiteral("Memo1_FTP"));
    QProgressBar* progress = page.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));

    QString localFolder() const { return work.filePath(QStringLiteral("local")); }
    // Joined as text: QTemporaryDir::filePath refuses a name with a leading ":".
    QString onServer(const QString& name) const
    {
        return serverRoot.path() + QLatin1Char('/') + name;
    }

    // Brings up the server and fills in the page, but does not connect. The port is known only
    // once the server runs, so setPort has to follow server.start. If the server does not start,
    // the page is left untouched and the false result ends the test through QVERIFY.
    bool start(const QStringList& arguments = {},
               const QString& password = QStringLiteral("secret"))
    {
        // The local folder must exist before setLocalFolder shows it. It lies one level inside
        // "work", so a file that escapes upwards by one step lands where a test can see it.
        QDir().mkpath(localFolder());
        if (!server.start(QStringLiteral("ftp_server.py"),
                          QStringList{QStringLiteral("--root"), serverRoot.path()} + arguments))
            return false;
        page.setPort(server.port());
        page.hostEdit()->setText(QStringLiteral("127.0.0.1"));
        page.userEdit()->setText(QStringLiteral("duv"));
        page.passEdit()->setText(password);
        page.setLocalFolder(localFolder());
        return true;
    }

    // Returns null for an unknown name, and the callers click the result without checking, so the
    // name must match an object name on the page.
    QPushButton* button(const char* name) const
    {
        return page.findChild<QPushButton*>(QLatin1String(name));
    }
    QStringList lines() const
    {
        const QString text = memo->toPlainText();
        // Splitting an empty text would give a list with one empty string. The special case makes
        // an empty log count as 0 lines.
        return text.isEmpty() ? QStringList{} : text.split(QLatin1Char('\n'));
    }
    QStringList remoteNames() const
    {
        QStringList names;
        for (int row = 0; row < remote->count(); ++row)
            names << remote->item(row)->text();
        return names;
    }
    // Replaces the selection instead of adding to it. Names that are not in the list are passed
    // over silently, so a misspelt name shows up only in what the operation then does.
    static void select(QListWidget* list, const QStringList& names)
    {
        list->clearSelection();
        for (int row = 0; row < list->count(); ++row)
            if (names.contains(list->item(row)->text()))
                list->item(row)->setSelected(true);
    }
};

// The permission bits of a file itself, not of what a link leads to.
int modeOf(const QString& path)
{
    // lstat describes a link itself where stat would follow it. Any failure, such as a missing
    // file, gives -1, which no real mode equals.
    struct stat st;
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky:
    // 0100600 becomes 0600.
    return int(st.st_mode & 07777);
}

// Makes folder the current one for as long as it lives: anything written by a relative path
// lands there.
class CurrentFolder
{
public:
    // The old folder is saved in the initialiser list, which runs before the body changes it. The
    // current folder belongs to the whole process, so it has to be put back even when a failed
    // check leaves the test early.
    explicit CurrentFolder(const QString& folder) : m_old(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~CurrentFolder() { QDir::setCurrent(m_old); }
    // A copy would restore the old folder as soon as it was destroyed, while the original still
    // needs the new one.
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    QString m_old;
};

} // namespace

// The cases that need a server start their own through FtpUi, so none depends on what another left
// behind. Results are read in up to three places: the page's log, the dialogs that were asked for,
// and the files on both sides.
class TestFtp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void connectAndList();
    void wrongPasswordIsLogged();
    void uploadSelectedFiles();
    void downloadReplacesLocalCopy();
    void downloadReplacesLinkNotItsTarget_data();
    void downloadReplacesLinkNotItsTarget();
    void deleteSkipsNamesWithoutDot();
    void deleteDeclinedKeepsFiles();
    void failedListingAfterDeleteIsLogged();
    void changeFolderAndBack();
    void plainFileNames_data();
    void plainFileNames();
    void hostileNameIsNotWrittenOutside();
    void secondOperationIsRefusedWhileOneRuns();
    void emptySelectionsAreReported_data();
    void emptySelectionsAreReported();
};

void TestFtp::connectAndList()
{
    TestEnvironment env;
    ScriptedDialogs box;
    FtpUi ui;
    writeFile(ui.onServer(QStringLiteral("b.txt")), "b");
    writeFile(ui.onServer(QStringLiteral("a file.txt")), "a");
    QDir(ui.serverRoot.path()).mkpath(QStringLiteral("sub"));
    QVERIFY(ui.start());
    QCOMPARE(ui.page.objectName(), QStringLiteral("FTP_Magic"));
    QCOMPARE(ui.page.passEdit()->echoMode(), QLineEdit::Password);
    ui.button("btnConnect")->click();
    QCOMPARE(ui.lines(), QStringList{QStringLiteral("Connected to 127.0.0.1")});
    // Names with a space must survive the parsing of the listing in one piece. Folders stand in
    // the same list as files, without any mark.
    QCOMPARE(ui.remoteNames(), (QStringList{"a file.txt", "b.txt", "sub"}));
    // The connection stays: a second Connect only lists again.
    ui.button("btnConnect")->click();
    // Each login writes a line to the log, so a log that still has one line shows that the open
    // connection was used again.
    QCOMPARE(ui.lines().size(), 1);
    QVERIFY(box.shown.isEmpty());
}

void TestFtp::wrongPasswordIsLogged()
{
    TestEnvironment env;
    ScriptedDialogs box;
    FtpUi ui;
    writeFile(ui.onServer(QStringLiteral("a.txt")), "a");
    QVERIFY(ui.start({}, QStringLiteral("wrong")));
    ui.button("btnConnect")->click();
    QCOMPARE(ui.lines().size(), 1);
    // 530 is the FTP reply for a refused login. Only the start is compared, because the server's
    // own wording follows it. The failure goes to the log and opens no dialog.
    QVERIFY2(ui.lines().first().startsWith(QStringLiteral("Failed to connect: 530")),
             qPrintable(ui.lines().first()));
    QCOMPARE(ui.remote->count(), 0);
    QVERIFY(box.shown.isEmpty());
    // The next try uses the fields as they are then.
    ui.page.passEdit()->setText(QStringLiteral("secret"));
    ui.button("btnConnect")->click();
    QCOMPARE(ui.lines().last(), QStringLiteral("Connected to 127.0.0.1"));
    QCOMPARE(ui.remoteNames(), QStringList{QStringLiteral("a.txt")});
}

void TestFtp::uploadSelectedFiles()
{
    TestEnvironment env;
    ScriptedDialogs box;
    FtpUi ui;
    QVERIFY(ui.start());
    // Bytes that a text-mode transfer would change.
    const QByteArray binary("line\r\nnext\n\0\xff\x1a end", 18);
    // The array was built with an explicit length of 18 because it contains a zero byte; without
    // the length the data would end there. The line endings, 0xff and 0x1a are the other bytes
    // that have to arrive unchanged.
    writeFile(ui.localFolder() + QStringLiteral("/data.bin"), binary);
    writeFile(ui.localFolder() + QStringLiteral("/notes.txt"), "notes\r\n");
    // A leading colon is no resource path here, only part of the name.
    writeFile(ui.localFolder() + QStringLiteral("/:colon.txt"), "colon");
    writeFile(ui.localFolder() + QStringLiteral("/left.txt"), "stays here");
    // start() showed the folder while it was still empty, so it is set again to list the new
    // files.
    ui.page.setLocalFolder(ui.localFolder());
    QCOMPARE(ui.local->count(), 4);
    FtpUi::select(ui.local, {":colon.txt", "data.bin", "notes.txt"});
    ui.button("btnUpload")->click();
    // Upload connects by itself: Connect was not clicked, yet the login is the first line. The
    // files follow in the order of the list.
    QCOMPARE(ui.lines(), (QStringList{"Connected to 127.0.0.1", "Uploaded: :colon.txt",
                                      "Uploaded: data.bin", "Uploaded: notes.txt"}));
    QCOMPARE(readFile(ui.onServer(QStringLiteral("data.bin"))), binary);
    QCOMPARE(readFile(ui.onServer(QStringLiteral("notes.txt"))), QByteArray("notes\r\n"));
    QCOMPARE(readFile(ui.onServer(QStringLiteral(":colon.txt"))), QByteArray("colon"));
    QVERIFY(!QFileInfo::exists(ui.onServer(QStringLiteral("left.txt"))));
    // The bar counts files and not bytes: three were selected, so it ends at 3 of 3.
    QCOMPARE(ui.progress->maximum(), 3);
    QCOMPARE(ui.progress->value(), 3);
    // The remote list is not refreshed by an upload.
    QCOMPARE(ui.remote->count(), 0);
}

void TestFtp::downloadReplacesLocalCopy()
{
    TestEnvironment env;
    ScriptedDialogs box;
    FtpUi ui;
    // Bytes that a text-mode transfer would change.
    const QByteArray fresh("new\r\ncontent\n\0\xfe", 15);
    writeFile(ui.onServer(QStringLiteral("report.txt")), fresh);
    writeFile(ui.onServer(QStringLiteral("other.txt")), "other");
    QVERIFY(ui.start());
    const QString local = ui.localFolder() + QStringLiteral("/report.txt");
    writeFile(local, "old copy");
    // A private file stays private.
    QVERIFY(QFile::setPermissions(local, QFile::ReadOwner | QFile::WriteOwner));
    // Connect is needed here for the remote list: without a listing there would be no row to
    // select.
    ui.button("btnConnect")->click();
    FtpUi::select(ui.remote, {QStringLiteral("report.txt")});
    ui.button("btnDownload")->click();
    QCOMPARE(ui.lines(), (QStringList{"Connected to 127.0.0.1", "Downloaded: report.txt",
                                      "Download complete."}));
    QCOMPARE(readFile(local), fresh);
    // The downloaded content takes over the permissions of the copy it replaces. A newly created
    // file would get the usual defaults and might be readable by others.
    QCOMPARE(modeOf(local), 0600);
    QVERIFY(!QFileInfo::exists(ui.localFolder() + QStringLiteral("/other.txt")));
    // Download ends the connection: the next operation connects again.
    FtpUi::select(ui.remote, {QStringLiteral("other.txt")});
    // The remote list is still filled although the connection has ended, so a file can be selected
    // without listing again. The check below skips the first three log lines, which belong to the
    // first download.
    ui.button("btnDownload")->click();
    QCOMPARE(ui.lines().mid(3), (QStringList{"Connected to 127.0.0.1", "Downloaded: other.txt",
                                             "Download complete."}));
}

void TestFtp::downloadReplacesLinkNotItsTarget_data()
{
    // What the local link of the downloaded name leads to, in the work folder beside "local".
    QTest::addColumn<QString>("leadsTo");
    // The three rows differ in what would happen if the link were followed: an existing file would
    // be overwritten, a missing one created, and a folder could not be opened as a file.
    QTest::newRow("a file") << "file";
    QTest::newRow("nothing") << "nothing";
    QTest::newRow("a folder") << "folder";
}

void TestFtp::downloadReplacesLinkNotItsTarget()
{
    QFETCH(QString, leadsTo);
    TestEnvironment env;
    ScriptedDialogs box;
    FtpUi ui;
    writeFile(ui.onServer(QStringLiteral("report.txt")), "from the server");
    QVERIFY(ui.start());
    const QString outside = ui.work.filePath(QStringLiteral("outside"));
    if (leadsTo == QLatin1String("file"))
        writeFile(outside, "not to be touched");
    else if (leadsTo == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(outside));
    const QString local = ui.localFolder() + QStringLiteral("/report.txt");
    // The link may lead to something that does not exist; creating it succeeds all the same, which
    // the row "nothing" relies on.
    QVERIFY(QFile::link(outside, local));

    ui.button("btnConnect")->click();
    FtpUi::select(ui.remote, {QStringLiteral("report.txt")});
    ui.button("btnDownload")->click();

    QCOMPARE(ui.lines(), (QStringList{"Connected to 127.0.0.1", "Downloaded: report.txt",
                                      "Download complete."}));
    // The link itself became the downloaded file; where it led is as it was.
    QVERIFY(!QFileInfo(local).isSymLink());
    QCOMPARE(readFile(local), QByteArray("from the server"));
    // The full listing must hold exactly one name. This also catches a temporary file left beside
    // the download; Hidden and System are included so that dot files and broken links are seen
    // too.
    QCOMPARE(QDir(ui.localFolder())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("report.txt")});
    // Each branch checks that the target is in the state it was given above: same content, still
    // empty, or still absent.
    if (leadsTo == QLatin1String("file"))
        QCOMPARE(readFile(outside), QByteArray("not to be touched"));
    else if (leadsTo == QLatin1String("folder"))
        QVERIFY(QDir(outside).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    else
        QVERIFY(!QFileInfo::exists(outside));
}

void TestFtp::deleteSkipsNamesWithoutDot()
{
    TestEnvironment env;
    ScriptedDialogs box;
    // The answer has to be queued before the delete, because the confirmation is asked for inside
    // that call.
    box.yesNoAnswers << true;
    FtpUi ui;
    writeFile(ui.onServer(QStringLiteral("README")), "a file without a dot");
    writeFile(ui.onServer(QStringLiteral("a.txt")), "a");
    writeFile(ui.onServer(QStringLiteral("keep.txt")), "k");
    QDir(ui.serverRoot.path()).mkpath(QStringLiteral("dir.d"));
    QVERIFY(ui.start());
    ui.button("btnConnect")->click();
    FtpUi::select(ui.remote, {"README", "a.txt", "dir.d"});
    ui.page.deleteRemoteFiles();
    QCOMPARE(box.questions,
             QStringList{QStringLiteral("Are you sure you want to delete the selected file(s)?")});
    const QStringList lines = ui.lines();
    // One line for the login, one for each of the three selected names and one for the end. A name
    // that is skipped or fails does not stop the others.
    QCOMPARE(lines.size(), 5);
    // The test for a folder looks only at the name: README is a real file but has no dot, so it is
    // left on the server.
    QCOMPARE(lines[1], QStringLiteral("Skipped: appears to be a folder ? README"));
    QCOMPARE(lines[2], QStringLiteral("Deleted: a.txt"));
    // A folder with a dot gets the delete command, and its failure is logged.
    QVERIFY2(lines[3].startsWith(QStringLiteral("Error deleting \"dir.d\": 550")),
             qPrintable(lines[3]));
    QCOMPARE(lines[4], QStringLiteral("Delete operation completed."));
    QVERIFY(!QFileInfo::exists(ui.onServer(QStringLiteral("a.txt"))));
    QVERIFY(QFileInfo::exists(ui.onServer(QStringLiteral("README"))));
    // The list is read again after the delete: a.txt is gone, and the two names that were not
    // deleted are still there next to keep.txt.
    QCOMPARE(ui.remoteNames(), (QStringList{"README", "dir.d", "keep.txt"}));
}

void TestFtp::deleteDeclinedKeepsFiles()
{
    TestEnvironment env;
    ScriptedDialogs box;
    box.yesNoAnswers << false;
    FtpUi ui;
    writeFile(ui.onServer(QStringLiteral("a.txt")), "a");
    QVERIFY(ui.start());
    ui.button("btnConnect")->click();
    FtpUi::select(ui.remote, {"a.txt"});
    ui.page.deleteRemoteFiles();
    QCOMPARE(box.questions.size(), 1);
    QVERIFY(QFileInfo::exists(ui.onServer(QStringLiteral("a.txt"))));
    // Only the login is in the log. Declining leaves before any work starts, so not even the
    // closing line of a delete is written.
    QCOMPARE(ui.lines().size(), 1);
}

void TestFtp::failedListingAfterDeleteIsLogged()
{
    TestEnvironment env;
    ScriptedDialogs box;
    box.yesNoAnswers << true;
    FtpUi ui;
    writeFile(ui.onServer(QStringLiteral("sub/x.txt")), "x");
    QVERIFY(ui.start());
    ui.button("btnConnect")->click();
    ui.page.changeRemoteFolder(QStringLiteral("sub"));
    FtpUi::select(ui.remote, {QStringLiteral("x.txt")});
    // Someone else removes the emptied folder on the server while the window's events run.
    QTimer remover;
    remover.setInterval(0);
    // With an interval of 0 the timer fires whenever events are processed. Until x.txt is gone it
    // does nothing; then it removes the folder, which rmdir can do only when it is empty, and
    // stops. The page's next listing therefore asks for a folder that no longer exists.
    QObject::connect(&remover, &QTimer::timeout, [&] {
        if (!QFileInfo::exists(ui.onServer(QStringLiteral("sub/x.txt")))) {
            QDir(ui.serverRoot.path()).rmdir(QStringLiteral("sub"));
            remover.stop();
        }
    });
    remover.start();

    ui.page.deleteRemoteFiles();

    QVERIFY(!QFileInfo::exists(ui.onServer(QStringLiteral("sub"))));
    const QStringList lines = ui.lines();
    // The lines are the login, the change to "sub", the deleted file, the failed listing and the
    // end of the operation. The delete itself still counts as completed.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[2], QStringLiteral("Deleted: x.txt"));
    QVERIFY2(lines[3].startsWith(QStringLiteral("List error: 550")), qPrintable(lines[3]));
    QCOMPARE(lines[4], QStringLiteral("Delete operation completed."));
    QVERIFY(box.errors.isEmpty());
    // The confirmation was the only dialog, so the listing error was reported in the log alone.
    QCOMPARE(box.shown, box.questions);
    // The connection was closed all the same: the next operation logs in again.
    ui.button("btnConnect")->click();
    QCOMPARE(ui.lines().last(), QStringLiteral("Connected to 127.0.0.1"));
}

void TestFtp::changeFolderAndBack()
{
    TestEnvironment env;
    ScriptedDialogs box;
    FtpUi ui;
    writeFile(ui.onServer(QStringLiteral("top.txt")), "t");
    writeFile(ui.onServer(QStringLiteral("sub folder/inner.txt")), "i");
    QVERIFY(ui.start());

    // Without a connection there is no folder to change to.
    ui.page.changeRemoteFolder(QStringLiteral("sub folder"));
    QCOMPARE(ui.lines(),
             QStringList{QStringLiteral("Not a directory or failed to open: sub folder")});
    ui.memo->clear();

    ui.button("btnConnect")->click();
    // value(0) gives null for an empty result, where an index would be out of range. The check
    // after it then ends the test properly.
    QListWidgetItem* folder =
        ui.remote->findItems(QStringLiteral("sub folder"), Qt::MatchExactly).value(0);
    QVERIFY(folder);
    // Sends the signal directly in place of a real double click, which would need the row's
    // position on screen. It reaches the same handler as the mouse would.
    Q_EMIT ui.remote->itemDoubleClicked(folder);
    QCOMPARE(ui.lines().last(), QStringLiteral("Changed to directory: sub folder"));
    QCOMPARE(ui.remoteNames(), QStringList{QStringLiteral("inner.txt")});

    ui.page.changeRemoteFolder(QStringLiteral(".."));
    QCOMPARE(ui.lines().last(), QStringLiteral("Went up one directory."));
    QCOMPARE(ui.remoteNames(), (QStringList{"sub folder", "top.txt"}));

    // The name exists but is a file. After the refusal the page must stay where it was, with its
    // list still filled.
    ui.page.changeRemoteFolder(QStringLiteral("top.txt"));
    QCOMPARE(ui.lines().last(), QStringLiteral("Not a directory or failed to open: top.txt"));
    QCOMPARE(ui.remoteNames(), (QStringList{"sub folder", "top.txt"}));
}

void TestFtp::plainFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("name") << "report.txt" << true;
    QTest::newRow("hidden") << ".profile" << true;
    // A colon is refused only at the start, where Qt would read the name as a resource path.
    // Inside a name it is an ordinary character.
    QTest::newRow("colon inside") << "a:b.txt" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("up") << "../evil" << false;
    QTest::newRow("absolute") << "/etc/evil" << false;
    // Backslashes are refused too, although they do not separate folders on Unix, so a name is
    // judged the same way on every platform.
    QTest::newRow("backslash") << "..\\evil" << false;
    QTest::newRow("resource") << ":evil" << false;
    // The name is put together from parts because a plain string literal would end at the zero
    // character. Such a name could be cut short when it is passed on as a C string.
    QTest::newRow("nul") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << false;
}

void TestFtp::plainFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(FtpSession::isPlainFileName(name), plain);
}

void TestFtp::hostileNameIsNotWrittenOutside()
{
    TestEnvironment env;
    ScriptedDialogs box;
    FtpUi ui;
    writeFile(ui.onServer(QStringLiteral("good.txt")), "good");
    writeFile(ui.onServer(QStringLiteral("evil")), "planted");
    writeFile(ui.onServer(QStringLiteral(":evil")), "planted");
    // With this switch the server lists the file "evil" as "../evil", as the remote names below
    // show. The ":evil" entry is a real file name and needs no help from the server.
    QVERIFY(ui.start({QStringLiteral("--hostile")}));
    // A name taken for a path of its own would land in the current folder.
    const CurrentFolder current(ui.work.path());
    ui.button("btnConnect")->click();
    QCOMPARE(ui.remoteNames(), (QStringList{"../evil", ":evil", "good.txt"}));
    FtpUi::select(ui.remote, {"../evil", ":evil", "good.txt"});
    ui.button("btnDownload")->click();
    const QStringList lines = ui.lines();
    // Each refused name gets its own line that quotes it, and the download goes on: good.txt still
    // arrives after two failures.
    QCOMPARE(lines.size(), 5);
    QVERIFY2(lines[1].startsWith(QStringLiteral("Download error: ")), qPrintable(lines[1]));
    QVERIFY(lines[1].contains(QStringLiteral("\"../evil\"")));
    QVERIFY2(lines[2].startsWith(QStringLiteral("Download error: ")), qPrintable(lines[2]));
    QVERIFY(lines[2].contains(QStringLiteral("\":evil\"")));
    QCOMPARE(lines[3], QStringLiteral("Downloaded: good.txt"));
    QCOMPARE(lines[4], QStringLiteral("Download complete."));
    // Joined to the local folder, "../evil" would land right here in "work". A name used as a
    // relative path would do so as well, since "work" is the current folder. Only "local" may be
    // present.
    QCOMPARE(QDir(ui.work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("local")});
    QCOMPARE(
        QDir(ui.localFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList{QStringLiteral("good.txt")});
}

void TestFtp::secondOperationIsRefusedWhileOneRuns()
{
    TestEnvironment env;
    ScriptedDialogs box;
    FtpUi ui;
    writeFile(ui.onServer(QStringLiteral("one.txt")), "1");
    writeFile(ui.onServer(QStringLiteral("two.txt")), "2");
    QVERIFY(ui.start());
    ui.button("btnConnect")->click();
    FtpUi::select(ui.remote, {"one.txt", "two.txt"});
    // A click that arrives while the download lets the window's events run.
    bool clicked = false;
    // The function runs inside the download, because click() below returns only after it has
    // finished and the timer needs events to be processed. The inner click must return at once
    // with a message; starting a second operation would disturb the one in progress.
    QTimer::singleShot(0, &ui.page, [&] {
        QVERIFY(ui.page.busy());
        ui.button("btnConnect")->click();
        clicked = true;
    });
    ui.button("btnDownload")->click();
    QVERIFY(clicked);
    QVERIFY(!ui.page.busy());
    const QStringList lines = ui.lines();
    // The message appears exactly once, and both files are still downloaded: the refused click
    // neither stopped the operation nor was kept for later.
    QCOMPARE(lines.count(QStringLiteral("Please wait: another FTP operation is still running.")),
             1);
    QVERIFY(lines.contains(QStringLiteral("Downloaded: one.txt")));
    QVERIFY(lines.contains(QStringLiteral("Downloaded: two.txt")));
    QCOMPARE(lines.last(), QStringLiteral("Download complete."));
    QCOMPARE(readFile(ui.localFolder() + QStringLiteral("/two.txt")), QByteArray("2"));
}

void TestFtp::emptySelectionsAreReported_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("upload") << "btnUpload"
                            << "Please select files on the left (local) to upload.";
    QTest::newRow("download") << "btnDownload"
                              << "Please select files on the right (remote) to download.";
    // There is no button name for this row; the empty text tells the test to call
    // deleteRemoteFiles directly.
    QTest::newRow("delete") << ""
                            << "Please select file(s) to delete.";
}

void TestFtp::emptySelectionsAreReported()
{
    QFETCH(QString, button);
    QFETCH(QString, message);
    TestEnvironment env;
    ScriptedDialogs box;
    FtpUi ui;
    // The server is running and the login data are right, so a connection would succeed and leave
    // a line in the log. That is what makes the empty log at the end a real proof.
    QVERIFY(ui.start());
    if (button.isEmpty())
        ui.page.deleteRemoteFiles();
    else
        ui.page.findChild<QPushButton*>(button)->click();
    QCOMPARE(box.shown, QStringList{message});
    // Nothing connected for it.
    QVERIFY(ui.lines().isEmpty());
}

QTEST_MAIN(TestFtp)
#include "tst_ftp.moc"
