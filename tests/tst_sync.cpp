// Two-way folder mirror: the run on real temporary trees, and the "Sync" page around it.
#include "filetools/SyncPage.h"
#include "filetools/TreeFiles.h"
#include "filetools/TwoWaySync.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace duv;
using namespace duv::test;

namespace {

// An even second, so "+1" stays in the same two-second step and "+2" starts the next.
constexpr time_t kBase = 1700000000;
const QString kRule(40, QLatin1Char('-'));

// Gives a file the same access and modification time, to the whole second. A link gets the time
// itself, not its target. QVERIFY2 marks the running test failed but returns just from this
// helper, so the caller carries on.
void setAge(const QString& path, time_t seconds)
{
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    QVERIFY2(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) ==
                 0,
             qPrintable(path));
}

// The age is set after the write, because writing stamps the file with the present time. Callers
// pass paths such as docs/deep/y.txt without making the folders first and rely on writeFile() for
// that.
void put(const QString& root, const QString& path, const QByteArray& bytes, time_t age = kBase)
{
    writeFile(root + QLatin1Char('/') + path, bytes);
    setAge(root + QLatin1Char('/') + path, age);
}

time_t ageOf(const QString& path)
{
    struct stat st;
    if (stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return st.st_mtim.tv_sec;
}

// Every file below root with its bytes.
QMap<QString, QByteArray> contents(const QString& root)
{
    QMap<QString, QByteArray> files;
    // QDir::System also lists pipes, sockets and broken links, which the check in the loop sorts
    // out again. Linked folders are not entered, as FollowSymlinks is not set.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // isFile() looks through a link to its target, so links need a check of their own.
        if (QFileInfo(path).isFile() && !QFileInfo(path).isSymLink())
            files.insert(path.mid(root.size() + 1), readFile(path));
    }
    // Keys are relative to root, which must come without a trailing slash; so the maps of two
    // trees can be compared directly.
    return files;
}

// A local clock with daylight saving time (US Eastern), for as long as it lives.
class EasternTime
{
public:
    // Remembers whether TZ was set at all: an empty value and a missing variable both read as an
    // empty array, yet the C library treats them differently.
    EasternTime() : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        // Standard time is five hours behind UTC; daylight time runs from the second Sunday of
        // March to the first Sunday of November. tzset() makes the C library take up the new
        // value.
        qputenv("TZ", "EST5EDT,M3.2.0,M11.1.0");
        tzset();
    }
    // Runs also when a failed check leaves the test early, so later tests in the process get the
    // former zone back.
    ~EasternTime()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }
    EasternTime(const EasternTime&) = delete;
    EasternTime& operator=(const EasternTime&) = delete;

private:
    QByteArray m_old;
    bool m_had;
};

// 5 November 2023, when US clocks went back from 02:00 EDT to 01:00 EST: 01:30 EDT came
// forty minutes before 01:10 EST.
constexpr time_t kRepeatedHourEarly = 1699162200; // 01:30 EDT = 05:30 UTC
// This is 2400 seconds after the early one, though a wall clock shows 01:10 against 01:30. Ages
// built from local clock fields would put the two in reverse order.
constexpr time_t kRepeatedHourLate = 1699164600;  // 01:10 EST = 06:10 UTC

struct Run
{
    QStringList log;
    int copied = 0;
    int failed = 0;
};

// Uses a fresh engine each time, so nothing but the files carries over from one run to the next.
// The log callback writes into run by reference, and the counters are read once the run has ended.
Run sync(const QString& a, const QString& b)
{
    Run run;
    TwoWaySync engine([&](const QString& line) { run.log << line; });
    engine.run(a, b);
    run.copied = engine.copied();
    run.failed = engine.failed();
    return run;
}

// Builds the whole log expected from a run: four opening lines, the given middle, then a rule and
// the closing line. The first line about a file is thus at index 4. Without a middle it describes
// a run that copied nothing and met no error.
QStringList frame(const QString& a, const QString& b, const QStringList& middle = {})
{
    return QStringList{QStringLiteral("Two-way mirror sync"), QStringLiteral("A: ") + a,
                       QStringLiteral("B: ") + b, kRule} +
           middle + QStringList{kRule, QStringLiteral("Two-way sync complete.")};
}

// Both paths go in through one arg() call, which fills the markers in a single pass; a path that
// itself holds "%2" is not filled in again.
QString copied(const QString& from, const QString& to)
{
    return QStringLiteral("Copied  \"%1\"  -->  \"%2\"").arg(from, to);
}

} // namespace

// The first group of slots covers the engine, often by comparing complete logs, so the order of
// work counts as well as its result. The second group, from missingSourceIsReported() on, drives
// SyncPage through its widgets; where a dialog can come up, ScriptedDialogs supplies the answers
// and records what was shown.
class TestSync : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void oneSidedFilesGoBothWays();
    void newerCopyWins_data();
    void newerCopyWins();
    void equalAgesAreLeftAlone();
    void namesDifferingInCaseAreOneFile();
    void sameFolderCopiesNothing();
    void failedCopyIsLoggedAndRunGoesOn();
    void secondRunCopiesNothing();
    void linksAreNotFollowedOutOfTheTrees();
    void leftoverTemporaryCopiesAreNotMirrored();
    void largeCopyLetsEventsRun();
    void packedAgeHasTwoSecondSteps();

    void missingSourceIsReported();
    void missingTarget_data();
    void missingTarget();
    void nestedFolders_data();
    void nestedFolders();
    void pictureRunsWithoutDisplayLine();
    void browseButtons();
    void treeChoiceFillsField();
};

void TestSync::oneSidedFilesGoBothWays()
{
    QTemporaryDir a;
    QTemporaryDir b;
    put(a.path(), QStringLiteral("x.txt"), "ax", kBase - 100);
    put(a.path(), QStringLiteral("docs/deep/y.txt"), "ay", kBase - 50);
    put(a.path(), QStringLiteral(".hidden"), "ah");
    put(b.path(), QStringLiteral("z.txt"), "bz", kBase - 10);
    // The explicit length keeps the zero byte at the front; taken as a plain C string, the array
    // would be empty.
    put(b.path(), QStringLiteral("other/w.bin"), QByteArray("\0\r\n\xff", 4), kBase - 20);
    QDir(a.path()).mkpath(QStringLiteral("empty"));

    const Run run = sync(a.path(), b.path());

    const auto ab = [&](const QString& p) {
        return copied(a.path() + QLatin1Char('/') + p, b.path() + QLatin1Char('/') + p);
    };
    const auto ba = [&](const QString& p) {
        return copied(b.path() + QLatin1Char('/') + p, a.path() + QLatin1Char('/') + p);
    };
    // A's files are all copied before B's, each group in path order, which is why x.txt comes
    // ahead of other/w.bin.
    QCOMPARE(run.log, frame(a.path(), b.path(),
                            {ab(QStringLiteral(".hidden")), ab(QStringLiteral("docs/deep/y.txt")),
                             ab(QStringLiteral("x.txt")), ba(QStringLiteral("other/w.bin")),
                             ba(QStringLiteral("z.txt"))}));
    QCOMPARE(contents(a.path()), contents(b.path()));
    QCOMPARE(contents(a.path()).size(), 5);
    // Copies keep the source's time, so the pair is equal next time.
    QCOMPARE(ageOf(b.filePath(QStringLiteral("docs/deep/y.txt"))), kBase - 50);
    QCOMPARE(ageOf(a.filePath(QStringLiteral("other/w.bin"))), kBase - 20);
    // Empty folders are not mirrored.
    QVERIFY(!QFileInfo::exists(b.filePath(QStringLiteral("empty"))));
}

void TestSync::newerCopyWins_data()
{
    QTest::addColumn<qint64>("ageA");
    QTest::addColumn<qint64>("ageB");
    QTest::addColumn<bool>("aNewer");
    QTest::newRow("A newer") << qint64(kBase + 10) << qint64(kBase) << true;
    QTest::newRow("B newer") << qint64(kBase) << qint64(kBase + 10) << false;
    // The local clock reads 01:30 for the older and 01:10 for the newer file.
    QTest::newRow("A newer in the repeated hour")
        << qint64(kRepeatedHourLate) << qint64(kRepeatedHourEarly) << true;
    QTest::newRow("B newer in the repeated hour")
        << qint64(kRepeatedHourEarly) << qint64(kRepeatedHourLate) << false;
}

void TestSync::newerCopyWins()
{
    QFETCH(qint64, ageA);
    QFETCH(qint64, ageB);
    QFETCH(bool, aNewer);
    const EasternTime zone;
    QTemporaryDir a;
    QTemporaryDir b;
    put(a.path(), QStringLiteral("docs/f.txt"), "from A", time_t(ageA));
    put(b.path(), QStringLiteral("docs/f.txt"), "from B", time_t(ageB));

    const Run run = sync(a.path(), b.path());

    const QString pa = a.filePath(QStringLiteral("docs/f.txt"));
    const QString pb = b.filePath(QStringLiteral("docs/f.txt"));
    // A pair with different ages gets two lines: one naming the newer side with the relative path,
    // then the copy itself.
    const QStringList middle =
        aNewer ? QStringList{QStringLiteral("Newer in A -> B : docs/f.txt"), copied(pa, pb)}
               : QStringList{QStringLiteral("Newer in B -> A : docs/f.txt"), copied(pb, pa)};
    QCOMPARE(run.log, frame(a.path(), b.path(), middle));
    const QByteArray winner = aNewer ? "from A" : "from B";
    QCOMPARE(readFile(pa), winner);
    QCOMPARE(readFile(pb), winner);
    // The older side takes over the newer one's time along with its bytes, which makes the pair
    // equal for the next run.
    const time_t newest = time_t(qMax(ageA, ageB));
    QCOMPARE(ageOf(pa), newest);
    QCOMPARE(ageOf(pb), newest);
}

void TestSync::equalAgesAreLeftAlone()
{
    QTemporaryDir a;
    QTemporaryDir b;
    put(a.path(), QStringLiteral("same.txt"), "one", kBase);
    put(b.path(), QStringLiteral("same.txt"), "two", kBase);
    // Within one two-second step of the clock: equal too.
    put(a.path(), QStringLiteral("close.txt"), "one", kBase);
    // kBase is even, so kBase and kBase + 1 both halve to 850000000 and share a step; kBase + 2
    // would already be newer. The contents differ, so a copy in either direction would show.
    put(b.path(), QStringLiteral("close.txt"), "two", kBase + 1);

    const Run run = sync(a.path(), b.path());

    QCOMPARE(run.log, frame(a.path(), b.path()));
    QCOMPARE(readFile(a.filePath(QStringLiteral("same.txt"))), QByteArray("one"));
    QCOMPARE(readFile(b.filePath(QStringLiteral("same.txt"))), QByteArray("two"));
    QCOMPARE(readFile(b.filePath(QStringLiteral("close.txt"))), QByteArray("two"));
}

void TestSync::namesDifferingInCaseAreOneFile()
{
    QTemporaryDir a;
    QTemporaryDir b;
    put(a.path(), QStringLiteral("Docs/Readme.TXT"), "new", kBase + 10);
    put(b.path(), QStringLiteral("docs/readme.txt"), "old", kBase);
    put(a.path(), QStringLiteral("Docs/added.txt"), "added", kBase);

    // The order of work ignores case as well: added.txt comes before Readme.TXT, while in plain
    // byte order the capital R would be first.
    const Run run = sync(a.path(), b.path());

    // The file keeps its spelling on each side, and B's folder takes the new file.
    QCOMPARE(run.log, frame(a.path(), b.path(),
                            {copied(a.filePath(QStringLiteral("Docs/added.txt")),
                                    b.filePath(QStringLiteral("docs/added.txt"))),
                             QStringLiteral("Newer in A -> B : Docs/Readme.TXT"),
                             copied(a.filePath(QStringLiteral("Docs/Readme.TXT")),
                                    b.filePath(QStringLiteral("docs/readme.txt")))}));
    QCOMPARE(readFile(b.filePath(QStringLiteral("docs/readme.txt"))), QByteArray("new"));
    // There is one folder, in B's own spelling. On a case-sensitive file system a copy to "Docs"
    // would have made a second one beside it.
    QCOMPARE(QDir(b.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("docs")});
    QCOMPARE(contents(b.path()).size(), 2);
}

void TestSync::sameFolderCopiesNothing()
{
    QTemporaryDir a;
    put(a.path(), QStringLiteral("x.txt"), "x");
    put(a.path(), QStringLiteral("sub/y.txt"), "y", kBase + 7);
    const auto before = contents(a.path());
    // The trailing slash makes the two path strings differ although they name one folder; the log
    // repeats each path as it was given.
    const Run run = sync(a.path(), a.path() + QLatin1Char('/'));
    QCOMPARE(run.copied, 0);
    QCOMPARE(run.log, frame(a.path(), a.path() + QLatin1Char('/')));
    QCOMPARE(contents(a.path()), before);
}

void TestSync::failedCopyIsLoggedAndRunGoesOn()
{
    QTemporaryDir a;
    QTemporaryDir b;
    // Where A has a file, B has a folder of that name, and the other way round: neither copy
    // can be made, whoever runs the test.
    put(a.path(), QStringLiteral("blocked.txt"), "file in A");
    // This makes blocked.txt a folder in B, so one name is a file on one side and a folder on the
    // other. It yields two separate failures, one for each direction.
    put(b.path(), QStringLiteral("blocked.txt/inner.txt"), "file in B's folder");
    put(a.path(), QStringLiteral("ok.txt"), "fine");
    // Pipes and sockets are no files to copy, and must not stall the run.
    QVERIFY(mkfifo(QFile::encodeName(a.filePath(QStringLiteral("pipe.txt"))).constData(), 0600) ==
            0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(b.filePath(QStringLiteral("s.sock")));
    // sun_path has a fixed size. Demanding a strictly shorter path keeps room for the terminating
    // zero, which the zeroed struct already holds.
    QVERIFY(size_t(socketPath.size()) < sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    QVERIFY(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0);

    // The pipe has no writer, so an ordinary open for reading would wait here without end.
    const Run run = sync(a.path(), b.path());
    ::close(sock);

    const QString fileA = a.filePath(QStringLiteral("blocked.txt"));
    // EISDIR appears because the target name is taken by a folder, ENOTDIR because the target's
    // parent, A's blocked.txt, is a file. The copy of ok.txt stands between the two errors, which
    // shows that the run went on after the first.
    QCOMPARE(run.log, frame(a.path(), b.path(),
                            {QStringLiteral("ERROR copying \"%1\" to \"%2\"  WinError=%3")
                                 .arg(fileA, b.filePath(QStringLiteral("blocked.txt")))
                                 .arg(EISDIR),
                             copied(a.filePath(QStringLiteral("ok.txt")),
                                    b.filePath(QStringLiteral("ok.txt"))),
                             QStringLiteral("ERROR copying \"%1\" to \"%2\"  WinError=%3")
                                 .arg(b.filePath(QStringLiteral("blocked.txt/inner.txt")),
                                      a.filePath(QStringLiteral("blocked.txt/inner.txt")))
                                 .arg(ENOTDIR)}));
    QCOMPARE(run.failed, 2);
    QCOMPARE(readFile(b.filePath(QStringLiteral("ok.txt"))), QByteArray("fine"));
    QCOMPARE(readFile(fileA), QByteArray("file in A"));
    // No temporary copy is left behind by the failed one.
    QCOMPARE(QDir(b.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{QStringLiteral("ok.txt"), QStringLiteral("s.sock")}));
}

void TestSync::secondRunCopiesNothing()
{
    QTemporaryDir a;
    QTemporaryDir b;
    put(a.path(), QStringLiteral("one/x.txt"), "x", kBase - 3);
    put(b.path(), QStringLiteral("two/y.txt"), "y", kBase - 5);
    put(a.path(), QStringLiteral("both.txt"), "a", kBase + 1);
    put(b.path(), QStringLiteral("both.txt"), "b", kBase + 9);
    // x.txt goes to B, y.txt goes to A, and both.txt goes from B to A because it is eight seconds
    // newer there: three copies in all.
    QCOMPARE(sync(a.path(), b.path()).copied, 3);
    const Run second = sync(a.path(), b.path());
    // The middle is empty: the copies took over their sources' times, so no pair differs any more.
    QCOMPARE(second.log, frame(a.path(), b.path()));

    // A file deleted on one side comes back from the other.
    QVERIFY(QFile::remove(a.filePath(QStringLiteral("two/y.txt"))));
    // To the run, a deletion looks just like a file that has so far existed on one side, so it is
    // undone rather than passed on.
    QCOMPARE(sync(a.path(), b.path()).copied, 1);
    QCOMPARE(readFile(a.filePath(QStringLiteral("two/y.txt"))), QByteArray("y"));
}

void TestSync::linksAreNotFollowedOutOfTheTrees()
{
    QTemporaryDir outside;
    QTemporaryDir a;
    QTemporaryDir b;
    put(outside.path(), QStringLiteral("secret.txt"), "secret");
    // A links out: neither the linked folder nor the linked file is read.
    QVERIFY(QFile::link(outside.path(), a.filePath(QStringLiteral("out"))));
    QVERIFY(QFile::link(outside.filePath(QStringLiteral("secret.txt")),
                        a.filePath(QStringLiteral("link.txt"))));
    // B links out where A has a real folder: the copy must not land outside.
    QVERIFY(QFile::link(outside.path(), b.filePath(QStringLiteral("evil"))));
    put(a.path(), QStringLiteral("evil/new.txt"), "new");

    const Run run = sync(a.path(), b.path());

    QCOMPARE(run.copied, 0);
    // The one failure is evil/new.txt; A's two links are passed over without being counted as
    // errors.
    QCOMPARE(run.failed, 1);
    // Index 4 is the first line after the log's four opening lines. The error number itself is
    // left open.
    QVERIFY(run.log.at(4).startsWith(QStringLiteral("ERROR copying \"%1\" to \"%2\"  WinError=")
                                         .arg(a.filePath(QStringLiteral("evil/new.txt")),
                                              b.filePath(QStringLiteral("evil/new.txt")))));
    QCOMPARE(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("secret.txt")});
    QVERIFY(!QFileInfo::exists(b.filePath(QStringLiteral("out"))));
    QVERIFY(!QFileInfo::exists(b.filePath(QStringLiteral("link.txt"))));
}

void TestSync::leftoverTemporaryCopiesAreNotMirrored()
{
    QTemporaryDir a;
    QTemporaryDir b;
    put(a.path(), QStringLiteral(".duvsync-1234abcd.part"), "half a file");
    put(a.path(), QStringLiteral("real.txt"), "real");
    QCOMPARE(sync(a.path(), b.path()).copied, 1);
    QCOMPARE(contents(b.path()).keys(), QStringList{QStringLiteral("real.txt")});
}

void TestSync::largeCopyLetsEventsRun()
{
    QTemporaryDir a;
    QTemporaryDir b;
    // One byte past three slices, so the copy needs several rounds and ends on a partial one. The
    // bytes may start uninitialised because the loop below sets each of them.
    QByteArray big(3 * kCopySlice + 1, Qt::Uninitialized);
    // i * 7 alone would repeat every 256 bytes; the slowly growing i / 4093 breaks that up. Byte
    // 256 still gives 0 like byte 0, but byte 8192 gives 2.
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 4093);
    writeFile(a.filePath(QStringLiteral("big.bin")), big);

    // A timer of the window's thread, firing whenever events run: count the times it finds
    // the copy half made.
    int firedMidCopy = 0;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const QFileInfoList parts = QDir(b.path()).entryInfoList(
            {QStringLiteral(".duvsync-*.part")}, QDir::Files | QDir::Hidden);
        // Half made means exactly one temporary file that is neither empty nor full size, so a
        // file just created or just completed does not count.
        if (parts.size() == 1 && parts.first().size() > 0 && parts.first().size() < big.size())
            ++firedMidCopy;
    });
    timer.start();
    // Nothing else runs events between start() and stop(), so the timer can fire only when the
    // engine calls this second function during its work.
    TwoWaySync engine([](const QString&) {}, [] { QCoreApplication::processEvents(); });
    engine.run(a.path(), b.path());
    timer.stop();

    QCOMPARE(engine.copied(), 1);
    QVERIFY(firedMidCopy > 0);
    QCOMPARE(readFile(b.filePath(QStringLiteral("big.bin"))), big);
}

void TestSync::packedAgeHasTwoSecondSteps()
{
    QCOMPARE(PackedAge(kBase), PackedAge(kBase + 1));
    QVERIFY(PackedAge(kBase + 2) > PackedAge(kBase + 1));
    QVERIFY(PackedAge(kBase + 86400 * 400) > PackedAge(kBase));
    QVERIFY(PackedAge(0) >= 0); // before 1980 is still a readable age
    // The hour a clock change repeats keeps its order.
    const EasternTime zone;
    // The zone object has to exist before these calls, because only in a zone that repeats an hour
    // do local and real order disagree.
    QVERIFY(PackedAge(kRepeatedHourLate) > PackedAge(kRepeatedHourEarly));
}

namespace {

// Holds the page and the widgets the tests touch, found by object name. page must stay the first
// member: members are initialised in order of declaration and the lookups need it. The widgets
// belong to the page, and a name that no longer matches leaves a null pointer here.
struct SyncUi
{
    SyncPage page;
    QLineEdit* source = page.findChild<QLineEdit*>(QStringLiteral("edtSource"));
    QLineEdit* target = page.findChild<QLineEdit*>(QStringLiteral("edtTarget"));
    QPlainTextEdit* log = page.findChild<QPlainTextEdit*>(QStringLiteral("memoLog"));
    QPushButton* syncButton = page.findChild<QPushButton*>(QStringLiteral("btnSync"));

    QStringList lines() const
    {
        const QString text = log->toPlainText();
        // split() turns an empty text into a list with one empty string, so an empty log needs a
        // case of its own.
        return text.isEmpty() ? QStringList{} : text.split(QLatin1Char('\n'));
    }
};

} // namespace

void TestSync::missingSourceIsReported()
{
    TestEnvironment env;
    ScriptedDialogs box;
    SyncUi ui;
    QCOMPARE(ui.page.objectName(), QStringLiteral("Synchronize"));
    QTemporaryDir b;
    ui.source->setText(b.filePath(QStringLiteral("nowhere")));
    ui.target->setText(b.path());
    ui.syncButton->click();
    QCOMPARE(box.shown, QStringList{QStringLiteral("Source directory does not exist.")});
    // There are no opening lines because the run never began, yet the button still adds its own
    // last line.
    QCOMPARE(ui.lines(), QStringList{QStringLiteral("Sync display updated.")});
}

void TestSync::missingTarget_data()
{
    QTest::addColumn<bool>("create");
    QTest::newRow("declined") << false;
    QTest::newRow("created") << true;
}

void TestSync::missingTarget()
{
    QFETCH(bool, create);
    TestEnvironment env;
    ScriptedDialogs box;
    // The answer is queued before the click, because the question is asked and answered inside
    // click().
    box.yesNoAnswers << create;
    SyncUi ui;
    QTemporaryDir a;
    QTemporaryDir parent;
    put(a.path(), QStringLiteral("x.txt"), "x");
    // Two levels are missing, so creating the target has to make its parent folder too.
    const QString b = parent.filePath(QStringLiteral("new/deeper"));
    ui.source->setText(a.path());
    ui.target->setText(b);
    ui.syncButton->click();
    QCOMPARE(box.questions,
             QStringList{QStringLiteral("Target directory does not exist. Create it?")});
    QCOMPARE(QFileInfo::exists(b + QStringLiteral("/x.txt")), create);
    if (create)
        QCOMPARE(ui.lines().mid(ui.lines().size() - 2),
                 (QStringList{QStringLiteral("Two-way sync complete."),
                              QStringLiteral("Sync display updated.")}));
    else
        QCOMPARE(ui.lines(), QStringList{QStringLiteral("Sync display updated.")});
}

void TestSync::nestedFolders_data()
{
    // Folders below one root: data/a.txt, data/inner/i.txt, data2/, "link" leads to
    // data/inner, "Data" is a folder of its own.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message"); // empty: the run goes ahead
    const QString targetInside = QStringLiteral(
        "The target directory lies inside the source directory. Choose two separate folders.");
    const QString sourceInside = QStringLiteral(
        "The source directory lies inside the target directory. Choose two separate folders.");
    // A run on nested folders would meet its own copies as new files: with data mirrored into
    // data/inner, a.txt lands at data/inner/a.txt, which is itself part of data. The page
    // therefore refuses such a pair before anything is copied.
    QTest::newRow("target inside source") << "data"
                                          << "data/inner" << targetInside;
    QTest::newRow("source inside target") << "data/inner/"
                                          << "data" << sourceInside;
    // As typed, the two paths are neighbours; the nesting shows only once the link is resolved to
    // data/inner.
    QTest::newRow("target inside source by a link") << "data"
                                                    << "link" << targetInside;
    QTest::newRow("source inside target by a link") << "link"
                                                    << "data/" << sourceInside;
    // As typed, this path starts in data2; resolved, it is data/inner.
    QTest::newRow("source inside target by dots") << "data2/../data/inner"
                                                  << "data" << sourceInside;
    // "data2" begins with "data", so a bare prefix comparison would refuse this pair too; the
    // match has to end at a folder boundary.
    QTest::newRow("a name that begins like the other") << "data"
                                                       << "data2" << QString();
    // Case counts here, unlike for file names inside the two trees: Data is not the parent of
    // data/inner.
    QTest::newRow("a name differing in case") << "Data"
                                              << "data/inner" << QString();
    // One folder under two names is not nesting; the run goes ahead and has nothing to copy.
    QTest::newRow("the same folder by a link") << "link"
                                               << "data/inner" << QString();
}

void TestSync::nestedFolders()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, message);
    TestEnvironment env;
    ScriptedDialogs box;
    SyncUi ui;
    QTemporaryDir root;
    put(root.path(), QStringLiteral("data/a.txt"), "a");
    put(root.path(), QStringLiteral("data/inner/i.txt"), "i");
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("data2")));
    // This needs a file system that tells "data" and "Data" apart.
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("Data")));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("data/inner")),
                        root.filePath(QStringLiteral("link"))));
    const auto before = contents(root.path());
    ui.source->setText(root.filePath(source));
    ui.target->setText(root.filePath(target));

    ui.syncButton->click();

    if (!message.isEmpty()) {
        QCOMPARE(box.shown, QStringList{message});
        QCOMPARE(ui.lines(), QStringList{QStringLiteral("Sync display updated.")});
        QCOMPARE(contents(root.path()), before);
    } else {
        QVERIFY(box.shown.isEmpty());
        QCOMPARE(ui.lines().mid(ui.lines().size() - 2),
                 (QStringList{QStringLiteral("Two-way sync complete."),
                              QStringLiteral("Sync display updated.")}));
    }
}

void TestSync::pictureRunsWithoutDisplayLine()
{
    TestEnvironment env;
    ScriptedDialogs box;
    SyncUi ui;
    QTemporaryDir a;
    QTemporaryDir b;
    put(b.path(), QStringLiteral("y.txt"), "y");
    ui.source->setText(a.path());
    ui.target->setText(b.path());
    auto* picture = ui.page.findChild<QToolButton*>(QStringLiteral("AdvOfficeImage1"));
    QVERIFY(picture);
    picture->click();
    // The picture starts the same run as the button but does not add "Sync display updated.", so
    // the run's own closing line comes last.
    QCOMPARE(ui.lines().last(), QStringLiteral("Two-way sync complete."));
    QCOMPARE(readFile(a.filePath(QStringLiteral("y.txt"))), QByteArray("y"));
    // The log starts afresh with each run.
    picture->click();
    // y.txt is equal on both sides by now, so a full match with the empty frame also shows that
    // the first run's copy line is gone.
    QCOMPARE(ui.lines(), frame(a.path(), b.path()));
}

void TestSync::browseButtons()
{
    TestEnvironment env;
    ScriptedDialogs box;
    SyncUi ui;
    QTemporaryDir a;
    QTemporaryDir b;
    put(b.path(), QStringLiteral("t.txt"), "t");
    auto* sourceButton = ui.page.findChild<QPushButton*>(QStringLiteral("btnBrowseSource"));
    auto* targetButton = ui.page.findChild<QPushButton*>(QStringLiteral("Target"));
    QVERIFY(sourceButton && targetButton);
    QCOMPARE(sourceButton->text(), QStringLiteral("Source"));
    QCOMPARE(ui.syncButton->text(), QStringLiteral("<-----Sync----->"));

    ui.log->setPlainText(QStringLiteral("old"));
    box.fileAnswers << a.path();
    sourceButton->click();
    QCOMPARE(ui.source->text(), a.path());
    QVERIFY(ui.log->toPlainText().isEmpty());
    // Cancel keeps the field but still clears the log.
    ui.log->setPlainText(QStringLiteral("old"));
    // The one queued answer was used up by the first click, so this chooser returns as if
    // cancelled.
    sourceButton->click();
    QCOMPARE(ui.source->text(), a.path());
    QVERIFY(ui.log->toPlainText().isEmpty());

    // The target's cancel does nothing at all.
    ui.log->setPlainText(QStringLiteral("old"));
    targetButton->click();
    QCOMPARE(ui.log->toPlainText(), QStringLiteral("old"));
    box.fileAnswers << b.path();
    targetButton->click();
    QCOMPARE(ui.target->text(), b.path());
    QVERIFY(ui.log->toPlainText().isEmpty());
    auto* targetFiles = ui.page.findChild<QListWidget*>(QStringLiteral("FileListBox_Target"));
    QVERIFY(targetFiles);
    QCOMPARE(targetFiles->count(), 1);
    // Cancelled choosers are recorded too, which gives four captions for four clicks, in click
    // order.
    QCOMPARE(box.chooserCaptions, (QStringList{QStringLiteral("Select Source Folder"),
                                               QStringLiteral("Select Source Folder"),
                                               QStringLiteral("Select Target Folder"),
                                               QStringLiteral("Select Target Folder")}));
}

void TestSync::treeChoiceFillsField()
{
    TestEnvironment env;
    SyncUi ui;
    QTemporaryDir a;
    put(a.path(), QStringLiteral("in/f.txt"), "f");
    auto* tree = ui.page.findChild<QTreeView*>(QStringLiteral("DirectoryTree_Source"));
    auto* files = ui.page.findChild<QListWidget*>(QStringLiteral("FileListBox_Source"));
    QVERIFY(tree && files);
    // The index must come from the tree's own model, since a view accepts only indexes of the
    // model it shows.
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    QVERIFY(model);
    const QModelIndex index = model->index(a.filePath(QStringLiteral("in")));
    QVERIFY(index.isValid());
    // Setting the current index in code raises the same signal as a move by the user, and the page
    // fills both the field and the file list in response.
    tree->setCurrentIndex(index);
    QCOMPARE(ui.source->text(), a.filePath(QStringLiteral("in")));
    QCOMPARE(files->count(), 1);
    QCOMPARE(files->item(0)->text(), QStringLiteral("f.txt"));
}

QTEST_MAIN(TestSync)
#include "tst_sync.moc"
