// The update check against a loopback web server: each kind of version file, a server that is
// not there and one that never answers.
#include "platform/Settings.h"
#include "services/TUpdater.h"
#include "tests/support/PeerServer.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace duv;
using namespace duv::test;

// Qt Test runs init() before and cleanup() after each test function and each data row, so no row
// sees another's settings or recorded dialogs. The tests that fetch write the update server's
// address to the user settings, queue an answer, build a TUpdater and pass it to check(). What the
// user would have seen is then read from m_box and m_shell, which must exist before the updater is
// used.
class TestUpdater : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void windowShowsTheRelease();
    void versionFile_data();
    void versionFile();
    void failedFetchIsAnError_data();
    void failedFetchIsAnError();

private:
    // Clicks "Check Update" and waits for the check's message.
    void check(TUpdater& updater);

    // Declared first so that implicit destruction also takes it last, the same order cleanup()
    // uses.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_box;
    std::unique_ptr<RecordingShell> m_shell;
};

void TestUpdater::initTestCase()
{
    // A QSettings built without names takes them from the application object. They hold for the
    // whole run, so setting them once is enough.
    QCoreApplication::setOrganizationName(QStringLiteral("DUVContactManager"));
    QCoreApplication::setApplicationName(QStringLiteral("DUVBelvixTest"));
}

void TestUpdater::init()
{
    m_env = std::make_unique<TestEnvironment>();
    // This comes after the TestEnvironment, so XDG_CONFIG_HOME is read with whatever value that
    // leaves, and before SetUserSetting(), because setPath() has no effect on QSettings objects
    // that already exist.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")));
    // versionFile() expects this address plus Downloads/DUV_Belvix.exe to be opened, with the
    // closing slash not doubled.
    SetUserSetting(QStringLiteral("Hosts/DownloadServer"),
                   QStringLiteral("https://downloads.duvbelvix.example/"));
    m_box = std::make_unique<ScriptedDialogs>();
    m_shell = std::make_unique<RecordingShell>();
}

void TestUpdater::cleanup()
{
    // Reverse order of init(). Without these resets, the next init() would build each new object
    // while the old one was still alive, since make_unique runs before the assignment frees the
    // old pointer.
    m_shell.reset();
    m_box.reset();
    m_env.reset();
}

void TestUpdater::check(TUpdater& updater)
{
    // The spy records signals from its construction on, so it has to be in place before the click.
    QSignalSpy finished(&updater, &TUpdater::checkFinished);
    QTest::mouseClick(updater.AdvGlow_Update, Qt::LeftButton);
    // The window is free while the fetch runs on its thread.
    QCOMPARE(updater.lblStatus->text(), QStringLiteral("Checking for updates..."));
    QVERIFY(!updater.AdvGlow_Update->isEnabled());
    // wait() runs the event loop and returns as soon as the signal arrives, so 20000 ms is a
    // ceiling and not a delay.
    QVERIFY(finished.wait(20000));
    QVERIFY(updater.AdvGlow_Update->isEnabled());
}

void TestUpdater::windowShowsTheRelease()
{
    TUpdater updater;
    QCOMPARE(updater.windowTitle(), QStringLiteral("Check for DUV Belvix Updates"));
    // The rows of versionFile_data() are built around this same release, 10003, so the two have to
    // change together.
    QCOMPARE(updater.Label1->text(), QStringLiteral("Current Version: v10003"));
    QVERIFY(updater.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    updater.show();
    QCOMPARE(updater.lblStatus->text(), QStringLiteral("Click to check for updates"));
    QCOMPARE(updater.size(), QSize(348, 288));
}

void TestUpdater::versionFile_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("newer");

    QTest::newRow("same release") << QByteArray("10003") << false;
    QTest::newRow("same release with spaces and line end") << QByteArray(" 10003\r\n") << false;
    // Tells a numeric comparison from a text one: as text, "9999" sorts after "10003" and would
    // look newer.
    QTest::newRow("older release") << QByteArray("9999\n") << false;
    QTest::newRow("next release") << QByteArray("10004") << true;
    QTest::newRow("next release with line end") << QByteArray("10004\n") << true;
    // A body that is not a plain whole number counts as "not newer", not as an error. Read
    // loosely, this one would pass for 10004 and offer a download.
    QTest::newRow("decimal") << QByteArray("10004.5") << false;
    QTest::newRow("signed") << QByteArray("+10004") << false;
    QTest::newRow("empty") << QByteArray() << false;
    // The page contains 10004, so picking digits out of the text would wrongly report a release.
    QTest::newRow("error page")
        << QByteArray("<html><body><h1>Site under maintenance</h1>10004</body></html>") << false;
    QTest::newRow("digits beyond a kilobyte") << QByteArray(2048, '9') << false;
    // Twenty nines do not fit in 64 bits. Wrapped around they would give 7766279631452241919,
    // which is above 10003, so overflow has to be detected.
    QTest::newRow("too large for a number") << QByteArray("99999999999999999999") << false;
}

void TestUpdater::versionFile()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, newer);
    // Declared before the server and so destroyed after it, which keeps the body file and the log
    // in place while the server runs.
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("requests.log"));
    const QString bodyFile = dir.filePath(QStringLiteral("version.txt"));
    writeFile(bodyFile, body);
    PeerServer server;
    QVERIFY(server.start(QStringLiteral("http_server.py"),
                         {QStringLiteral("--body-file"), bodyFile, QStringLiteral("--log"), log,
                          QStringLiteral("--content-type"), QStringLiteral("text/plain")}));
    // The port is known once the server has started, so the setting is written here, before the
    // updater is built.
    SetUserSetting(QStringLiteral("Hosts/UpdateServer"),
                   QStringLiteral("http://127.0.0.1:%1/").arg(server.port()));
    // Queued for the rows that expect no question too: if one were asked by mistake, the accepted
    // download would show up in openedUrls.
    m_box->yesNoAnswers.enqueue(true);

    TUpdater updater;
    updater.show();
    check(updater);

    if (newer) {
        // Comparing whole lists also checks the count: a second question or an extra title would
        // fail.
        QCOMPARE(m_box->questions,
                 QStringList{QStringLiteral("A new version of DUV Belvix is available.\n"
                                            "Do you want to download it now?")});
        QCOMPARE(m_box->titles, QStringList{QStringLiteral("DUV Belvix Update")});
        QCOMPARE(m_shell->openedUrls,
                 QList<QUrl>{QUrl(QStringLiteral(
                     "https://downloads.duvbelvix.example/Downloads/DUV_Belvix.exe"))});
    } else {
        QCOMPARE(m_box->messages, QStringList{QStringLiteral("You are using the latest version.")});
        QCOMPARE(m_box->titles, QStringList{QStringLiteral("DUV Belvix")});
        QVERIFY(m_shell->openedUrls.isEmpty());
    }
    QVERIFY(m_box->errors.isEmpty());
    QCOMPARE(updater.lblStatus->text(), QStringLiteral("Done."));

    // The whole log is split at once, so it must hold a single request; a second line would yield
    // more than three fields.
    const QStringList request = QString::fromUtf8(readFile(log)).trimmed().split(QLatin1Char('\t'));
    QCOMPARE(request, (QStringList{QStringLiteral("/update/version.txt"),
                                   QStringLiteral("DUVUpdater"), QStringLiteral("no-cache")}));
}

void TestUpdater::failedFetchIsAnError_data()
{
    QTest::addColumn<QStringList>("serverArguments"); // empty: no server at all
    QTest::addColumn<QString>("reason");

    QTest::newRow("closed port") << QStringList() << QStringLiteral("connect");
    QTest::newRow("slow server") << QStringList{QStringLiteral("--hang")}
                                 << QStringLiteral("Timeout");
    // The body alone would count as a newer release, so this row passes only if the status decides
    // before the body is read.
    QTest::newRow("not found") << QStringList{QStringLiteral("--status"), QStringLiteral("404"),
                                              QStringLiteral("--body"), QStringLiteral("10004")}
                               << QStringLiteral("404");
}

void TestUpdater::failedFetchIsAnError()
{
    QFETCH(QStringList, serverArguments);
    QFETCH(QString, reason);
    PeerServer server;
    // Used as it stands when the row has no server, so nothing of ours listens there; otherwise
    // the started server's port replaces it.
    int port = PeerServer::freePort();
    if (!serverArguments.isEmpty()) {
        QVERIFY(server.start(QStringLiteral("http_server.py"), serverArguments));
        port = server.port();
    }
    // No closing slash here, unlike in versionFile(), so both spellings of the setting are
    // exercised.
    SetUserSetting(QStringLiteral("Hosts/UpdateServer"),
                   QStringLiteral("http://127.0.0.1:%1").arg(port));
    m_box->yesNoAnswers.enqueue(true);

    TUpdater updater;
    // Set before check() starts the fetch. It ends the hanging row after about a second, well
    // inside the 20000 ms that check() waits.
    updater.setTimeLimit(1000);
    updater.show();
    check(updater);

    // Saying "latest version" here would tell someone offline that they are up to date.
    QCOMPARE(m_box->errors.size(), 1);
    QVERIFY2(m_box->errors.first().startsWith(QStringLiteral("Unable to check for updates.\n")),
             qPrintable(m_box->errors.first()));
    // The first line of the message is fixed, but the wording of the cause is not, so a key word
    // in either case is enough.
    QVERIFY2(m_box->errors.first().contains(reason, Qt::CaseInsensitive),
             qPrintable(m_box->errors.first()));
    QCOMPARE(m_box->titles, QStringList{QStringLiteral("DUV Belvix")});
    QVERIFY(m_box->messages.isEmpty());
    QVERIFY(m_box->questions.isEmpty());
    QVERIFY(m_shell->openedUrls.isEmpty());
    QCOMPARE(updater.lblStatus->text(), QStringLiteral("Error."));
}

// The updater is a widget, so the main function made here has to provide a QApplication. The moc
// file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
