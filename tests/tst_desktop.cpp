// The program as the desktop sees it: the installed tree passes the desktop's own validators,
// the command line answers without a window, and a second start on one data root hands over to
// the running program.
#include "tests/support/TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

using namespace duv::test;

namespace {

// Outcome of one finished child process. The exit code stays -1 unless the program ended by
// itself, so a check for 0 also catches a crash, a timeout and a program that could not be
// started.
struct Run
{
    int exitCode = -1;
    QString output;
};

// Runs a program to its end and blocks meanwhile, for two minutes at most. Standard output and
// error are merged, so the text can serve directly as the failure message of a check.
Run run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run result;
    // False comes back for a program that never started as well as for one that ran too long. Both
    // leave with exit code -1 and no output.
    if (!process.waitForFinished(120000)) {
        process.kill();
        // Waits for the killed child to be gone before the QProcess is destroyed.
        process.waitForFinished();
        return result;
    }
    result.output = QString::fromUtf8(process.readAll());
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

// Gives the bare file name of the first matching socket, without the folder, or an empty string
// while there is none. The QDir::System filter is needed because Unix sockets are listed neither
// as plain files nor as folders.
QString socketIn(const QString& folder)
{
    const QStringList sockets =
        QDir(folder).entryList({QStringLiteral("duvbelvix-*.socket")}, QDir::System);
    return sockets.isEmpty() ? QString() : sockets.first();
}

} // namespace

// Works on the built program from outside, through child processes. The two start tests poll the
// runtime folder for the program's socket, since a started process is not yet one that can take a
// hand-over.
class TestDesktop : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void installedTreeValidates();
    void commandLineAnswersWithoutAWindow_data();
    void commandLineAnswersWithoutAWindow();
    void secondStartRaisesTheFirst();
    void otherDataRootsAndCrashedProgramsDoNotHoldAStart();
};

// Installs the build into a temporary prefix first and checks only what arrived there, so a file
// that exists in the source tree but has no install rule makes the test fail.
void TestDesktop::installedTreeValidates()
{
    QTemporaryDir prefix;
    const Run install =
        run(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(DUV_BUILD_DIR),
                                      QStringLiteral("--prefix"), prefix.path()});
    QVERIFY2(install.exitCode == 0, qPrintable(install.output));
    const QString share = prefix.path() + QStringLiteral("/share/");
    const QString id = QStringLiteral(DUV_APP_ID);

    QVERIFY(QFileInfo(prefix.path() + QStringLiteral("/bin/duvbelvix")).isExecutable());
    QVERIFY(QFileInfo::exists(share + QStringLiteral("duvbelvix/help/index.html")));
    QVERIFY(QFileInfo::exists(share + QStringLiteral("duvbelvix/help/import-instructions.html")));
    // The help pages are read offline: every link and style sheet they name is installed too.
    const QDir help(share + QStringLiteral("duvbelvix/help"));
    // Captures targets such as index.html from href="index.html". A value holding a colon or a #
    // does not match at all, so web addresses and jumps within a page are not looked up on disk.
    static const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"#:]+)\""));
    for (const QString& page : help.entryList({QStringLiteral("*.html")})) {
        const QString text = QString::fromUtf8(readFile(help.filePath(page)));
        for (auto match = reference.globalMatch(text); match.hasNext();) {
            const QString target = match.next().captured(1);
            QVERIFY2(help.exists(target), qPrintable(page + QStringLiteral(" -> ") + target));
        }
    }

    const QString entry = share + QStringLiteral("applications/") + id + QStringLiteral(".desktop");
    const Run desktop = run(QStringLiteral("desktop-file-validate"), {entry});
    // The validator can print warnings and still exit with 0, so its output has to be empty too.
    QVERIFY2(desktop.exitCode == 0 && desktop.output.trimmed().isEmpty(),
             qPrintable(desktop.output));
    const Run appstream =
        run(QStringLiteral("appstreamcli"),
            {QStringLiteral("validate"), QStringLiteral("--no-net"),
             share + QStringLiteral("metainfo/") + id + QStringLiteral(".metainfo.xml")});
    QVERIFY2(appstream.exitCode == 0, qPrintable(appstream.output));

    // The entry names the icon that is installed and the window class the program announces.
    const QSettings keys(entry, QSettings::IniFormat);
    // A desktop entry has INI syntax, so its section name becomes the first part of the key.
    QCOMPARE(keys.value(QStringLiteral("Desktop Entry/Icon")).toString(),
             QStringLiteral("duvbelvix"));
    QCOMPARE(keys.value(QStringLiteral("Desktop Entry/StartupWMClass")).toString(),
             QStringLiteral("duvbelvix"));
    const QString icons = share + QStringLiteral("icons/hicolor/");
    QVERIFY(QFileInfo::exists(icons + QStringLiteral("scalable/apps/duvbelvix.svg")));
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QImage icon(icons + QStringLiteral("%1x%1/apps/duvbelvix.png").arg(size));
        // A missing or unreadable file loads as a null image of size 0x0, so this one comparison
        // covers presence, format and size. For 16 the path holds 16x16.
        QCOMPARE(icon.size(), QSize(size, size));
    }
}

void TestDesktop::commandLineAnswersWithoutAWindow_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expected");
    QTest::newRow("version") << QStringLiteral("--version") << QStringLiteral("10003");
    QTest::newRow("help") << QStringLiteral("--help") << QStringLiteral("--version");
}

void TestDesktop::commandLineAnswersWithoutAWindow()
{
    QFETCH(QString, argument);
    QFETCH(QString, expected);
    TestEnvironment env;
    // No display of any kind: a window could not open.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes as well, because a value such as "offscreen" would let windows open
    // without a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    const Run answer = run(QStringLiteral(DUV_PROGRAM), {argument}, environment);
    QCOMPARE(answer.exitCode, 0);
    QVERIFY2(answer.output.contains(expected), qPrintable(answer.output));
    // Nothing was laid out on disk for a question on the terminal.
    QVERIFY(!QFileInfo::exists(env.dataRoot()));
}

// The second start must end by itself with 0 while the first keeps running. Had it become a
// program of its own, run() would time out and report -1.
void TestDesktop::secondStartRaisesTheFirst()
{
    TestEnvironment env;
    env.createDataRoot();
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));

    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QStringLiteral(DUV_PROGRAM), QStringList());
    QVERIFY(first.waitForStarted());
    // The socket marks the first program as ready to be asked. A second start before that would
    // test a race between two starts.
    QTRY_VERIFY_WITH_TIMEOUT(!socketIn(runtime).isEmpty(), 60000);
    // A program that has run for hours holds the data root as firmly as one just started.
    const QStringList locks = QDir(runtime).entryList({QStringLiteral("duvbelvix-*.lock")});
    // Exactly one lock, so that the file aged below is surely the one the first program holds.
    QCOMPARE(locks.size(), 1);
    QFile lock(runtime + QLatin1Char('/') + locks.first());
    // setFileTime works only on an open file, and ReadWrite opens it without emptying it.
    QVERIFY(lock.open(QIODevice::ReadWrite));
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3 * 3600),
                             QFileDevice::FileModificationTime));
    lock.close();

    const Run second = run(QStringLiteral(DUV_PROGRAM), QStringList());
    QCOMPARE(second.exitCode, 0);
    QVERIFY(first.state() == QProcess::Running);

    first.terminate();
    QVERIFY(first.waitForFinished(60000));
}

void TestDesktop::otherDataRootsAndCrashedProgramsDoNotHoldAStart()
{
    TestEnvironment env;
    env.createDataRoot();
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));

    QProcess crashed;
    crashed.start(QStringLiteral(DUV_PROGRAM), QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(!socketIn(runtime).isEmpty(), 60000);
    // Taken while the program is alive, and used again below to show that its successor answers at
    // the same path.
    const QString socket = runtime + QLatin1Char('/') + socketIn(runtime);
    // A kill gives the program no chance to tidy up, so its lock and socket stay behind.
    crashed.kill();
    QVERIFY(crashed.waitForFinished());

    // The dead program's lock and socket are taken over: the new one answers on it.
    QProcess first;
    first.start(QStringLiteral(DUV_PROGRAM), QStringList());
    QVERIFY(first.waitForStarted());
    // Makes one attempt with a fresh client: connect, send the line "raise", expect the line
    // "raised". Any failure just returns false, so the caller can try again.
    const auto answers = [&socket] {
        QLocalSocket client;
        client.connectToServer(socket);
        if (!client.waitForConnected(1000))
            return false;
        client.write("raise\n");
        return client.waitForReadyRead(5000) && client.readAll() == "raised\n";
    };
    // Looking for the socket file would prove nothing here, as the dead program left one. Only an
    // answer shows that the new program listens.
    QTRY_VERIFY_WITH_TIMEOUT(answers(), 60000);

    // Another data root is another program's to run.
    const QString otherDrive = env.drive() + QStringLiteral("-other");
    QVERIFY(QDir().mkpath(otherDrive));
    QProcessEnvironment elsewhere = QProcessEnvironment::systemEnvironment();
    elsewhere.insert(QStringLiteral("DUV_DRIVE"), otherDrive);
    QProcess other;
    other.setProcessEnvironment(elsewhere);
    other.start(QStringLiteral(DUV_PROGRAM), QStringList());
    // It lays out its own data root, which it does only once it runs it.
    QTRY_VERIFY_WITH_TIMEOUT(
        QFileInfo::exists(otherDrive + QStringLiteral("/DUVCSV/Database/DUVPlanner.mdb")), 60000);
    // Neither program handed over to the other and quit: they run side by side on separate data
    // roots.
    QVERIFY(first.state() == QProcess::Running);
    QVERIFY(other.state() == QProcess::Running);

    for (QProcess* program : {&first, &other}) {
        program->terminate();
        QVERIFY(program->waitForFinished(60000));
    }
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
