// The notepad "DUV Notes:", its file forms, and the "DUV News" panel with the web requests
// under it, against loopback HTTP servers.
#include "pim/diary/NewsPanel.h"
#include "pim/diary/NotePadPanel.h"
#include "pim/diary/NoteText.h"
#include "platform/Net.h"
#include "platform/Settings.h"
#include "services/PageHost.h"
#include "services/ToolPanelTab.h"
#include "tests/support/PeerServer.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <memory>

using namespace duv;
using namespace duv::test;

namespace {

// The heading and the paragraph are looked for separately in the panel's plain text, while the web
// request tests compare the whole string with the body received.
const QString kNews = QStringLiteral("<html><body><h3>Version 9 is out</h3>"
                                     "<p>Backups are twice as fast.</p></body></html>");

void pointMakerSiteAt(int port, const QString& scheme = QStringLiteral("http"))
{
    SetUserSetting(QStringLiteral("Hosts/MakerSite"),
                   QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(port));
}

// The maker's site, answering every request with the news.
bool serveNews(PeerServer& server, const QStringList& arguments = {})
{
    // The port is known only once the server runs, so the setting is written after a successful
    // start. Extra arguments, such as a log file, follow the body.
    if (!server.start(QStringLiteral("http_server.py"),
                      QStringList{QStringLiteral("--body"), kNews} + arguments))
        return false;
    pointMakerSiteAt(server.port());
    return true;
}

// A news panel in the host's side tool strip, the window shown.
NewsPanel* attachNews(RecordingHost& host)
{
    // The panel is created before it joins the strip, so it is in place when a test slides it out.
    // Callers use the returned pointer while their host lives and do not delete it.
    auto* news = new NewsPanel;
    news->attach(host.toolPanels());
    host.window.show();
    return news;
}

} // namespace

class TestNotes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void fileFormsAreRecognised_data();
    void fileFormsAreRecognised();
    void rtfGivesItsText_data();
    void rtfGivesItsText();
    void plainFileIsShownAsItIs();
    void richTextRoundTrips();
    void unchangedNotepadKeepsItsFile();
    void addNotesAppendsUntilEmptyAnswer_data();
    void addNotesAppendsUntilEmptyAnswer();
    void addNotesReportsWriteFailure();
    void typingMarksTheFileForTheClose();

    void newsArrivesOnSlideOut();
    void newsIsEmptyAndSilentOnFailure_data();
    void newsIsEmptyAndSilentOnFailure();
    void newsScrollsOnceShown();
    void slideInStopsAFetch();
    void otherPanelsDoNotFetch();

    void requestStopsAtItsTimeAndEventsRun();
    void certificatesAreVerified();
    void answersAreCappedAndRedirectsFollowed();

private:
    // Both are made anew for each test and data row. The dialogs are created after the environment
    // and released before it.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_box;
};

// Runs once before the tests. A QSettings object built without arguments takes its file from these
// two names, so they must be set before the first setting is written.
void TestNotes::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("DUVContactManager"));
    QCoreApplication::setApplicationName(QStringLiteral("DUVBelvixTest"));
}

void TestNotes::init()
{
    // The environment comes first because the settings path below is read from XDG_CONFIG_HOME
    // after it has been set up.
    m_env = std::make_unique<TestEnvironment>();
    // Settings keep the folder they first found; each test has its own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")));
    m_env->createDataRoot();
    m_box = std::make_unique<ScriptedDialogs>();
}

// Also runs after a failed check, so one test's scripted answers and data folder do not reach the
// next.
void TestNotes::cleanup()
{
    m_box.reset();
    m_env.reset();
}

// -------------------------------------------------------------------------------------------
// The notepad

void TestNotes::fileFormsAreRecognised_data()
{
    QTest::addColumn<QString>("text");
    // The format travels as an int, which QFETCH can handle without the enum being registered as a
    // metatype.
    QTest::addColumn<int>("format");
    QTextEdit edit;
    edit.setHtml(QStringLiteral("<b>bold</b> text"));
    // Produced by a live QTextEdit and not written out by hand, so the row follows whatever form
    // the Qt in use writes.
    QTest::newRow("our rich text") << edit.toHtml() << int(NoteFormat::QtRichText);
    QTest::newRow("rtf") << QStringLiteral("{\\rtf1\\ansi hello}") << int(NoteFormat::Rtf);
    QTest::newRow("rtf after blank line")
        << QStringLiteral("\r\n{\\rtf1 x}") << int(NoteFormat::Rtf);
    QTest::newRow("plain") << QStringLiteral("milk\r\neggs") << int(NoteFormat::Plain);
    QTest::newRow("empty") << QString() << int(NoteFormat::Plain);
    // Tags typed by a user are text. Taking them for rich text would make them vanish from the
    // note on the next start.
    QTest::newRow("typed tags") << QStringLiteral("<b>not bold</b>") << int(NoteFormat::Plain);
    // A doctype and an html tag are not enough: only HTML in the form Qt itself writes counts as
    // rich text.
    QTest::newRow("other html") << QStringLiteral("<!DOCTYPE html><html><body>x</body></html>")
                                << int(NoteFormat::Plain);
    // An opening brace followed by "rtf" without the backslash is ordinary writing.
    QTest::newRow("braces") << QStringLiteral("{rtf is a format}") << int(NoteFormat::Plain);
}

void TestNotes::fileFormsAreRecognised()
{
    QFETCH(QString, text);
    QFETCH(int, format);
    QCOMPARE(int(DetectNoteFormat(text)), format);
}

void TestNotes::rtfGivesItsText_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("text");
    // The font table, colour table and generator groups must give no text, bold and colour marks
    // vanish, and raw line breaks in the file do not count. Each \par ends a line, yet the last
    // one leaves no empty line behind.
    QTest::newRow("rich edit document")
        << QStringLiteral(
               "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil"
               "\\fcharset0 Tahoma;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
               "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
               "\\pard\\f0\\fs20 Buy \\b milk\\b0\\par\r\n\\cf1 Call Bob\\cf0\\par\r\n}\r\n")
        << QStringLiteral("Buy milk\nCall Bob");
    // Two hex digits name a character of code page 1252: e9 is é and 80 is the euro sign. The
    // space after the euro is real text, since a hex escape takes no delimiter.
    QTest::newRow("code page escapes")
        << QStringLiteral("{\\rtf1 caf\\'e9 \\'80 5\\par}") << QStringLiteral("café € 5");
    QTest::newRow("unicode with stand-in")
        << QStringLiteral("{\\rtf1\\uc1 \\u26085?\\u26412?\\par}") << QStringLiteral("日本");
    QTest::newRow("negative unicode")
        << QStringLiteral("{\\rtf1 \\u-3913?}") << QString(QChar(0xF0B7));
    QTest::newRow("escaped braces")
        << QStringLiteral("{\\rtf1 a\\{b\\}c\\\\d}") << QStringLiteral("a{b}c\\d");
    // The space after a control word ends it and is not text, so one tab stands between a and b
    // with no space beside it.
    QTest::newRow("tab and line") << QStringLiteral("{\\rtf1 a\\tab b\\line c}")
                                  << QStringLiteral("a\tb\nc");
    // The picture's hex digits must not show up as text. The space before the group belongs to the
    // text and stays.
    QTest::newRow("picture left out")
        << QStringLiteral("{\\rtf1 before {\\pict\\pngblip 89504e47}after}")
        << QStringLiteral("before after");
    // With the closing brace missing, the text read so far is still given back, so a cut-off file
    // does not lose its content.
    QTest::newRow("unbalanced") << QStringLiteral("{\\rtf1 cut off \\b bold")
                                << QStringLiteral("cut off bold");
}

void TestNotes::rtfGivesItsText()
{
    QFETCH(QString, rtf);
    QFETCH(QString, text);
    QCOMPARE(RtfToPlainText(rtf), text);
}

void TestNotes::plainFileIsShownAsItIs()
{
    // Contains a tag, an ampersand and braces, the characters that would change if the text were
    // loaded as HTML or RTF.
    const QString text = QStringLiteral("Shopping: <b>milk</b> & {eggs}\nsecond line");
    NotePadPanel notes(text);
    QCOMPARE(notes.editor()->toPlainText(), text);
    QCOMPARE(notes.fileText(), text);
}

// Carries a bold, coloured line through fileText into a second notepad. The tag and ampersand in
// it check that text is escaped on writing and comes back as typed.
void TestNotes::richTextRoundTrips()
{
    NotePadPanel first(QStringLiteral("plain start"));
    QTextCursor cursor(first.editor()->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(200, 0, 0));
    // Starts block 1, counted from 0, which is the block that is looked up again in the second
    // notepad.
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("important <tag> & more"), bold);
    const QString written = first.fileText();
    QCOMPARE(DetectNoteFormat(written), NoteFormat::QtRichText);

    NotePadPanel second(written);
    QCOMPARE(second.editor()->toPlainText(), first.editor()->toPlainText());
    QTextCursor check(second.editor()->document()->findBlockByNumber(1));
    // QTextCursor::charFormat describes the character before the cursor, so one step to the right
    // selects the first letter of the bold line.
    check.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(check.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(check.charFormat().foreground().color(), QColor(200, 0, 0));
    // Read and written again, the file does not change.
    second.editor()->document()->setModified(true);
    // The modified mark forces the text to be built anew. Without it fileText would return the
    // string the notepad was given, and the comparison would prove nothing.
    QCOMPARE(second.fileText(), written);
}

// An RTF note that is only looked at goes back to disk exactly as it came, formatting included.
// The first change turns it into Qt's rich text, since the editor holds just the extracted text.
void TestNotes::unchangedNotepadKeepsItsFile()
{
    const QString rtf = QStringLiteral("{\\rtf1\\ansi kept as it was\\par}");
    NotePadPanel notes(rtf);
    QCOMPARE(notes.editor()->toPlainText(), QStringLiteral("kept as it was"));
    QCOMPARE(notes.fileText(), rtf);
    notes.editor()->append(QStringLiteral("changed"));
    QCOMPARE(DetectNoteFormat(notes.fileText()), NoteFormat::QtRichText);
}

void TestNotes::addNotesAppendsUntilEmptyAnswer_data()
{
    QTest::addColumn<QString>("start");
    // An empty string is a dialog accepted with nothing typed, std::nullopt a cancelled one.
    // Either ends the loop.
    QTest::addColumn<QList<std::optional<QString>>>("answers");
    QTest::addColumn<QString>("text");
    // How many queued answers must be left over. In the first row milk, bread and the empty answer
    // are used up, so "never asked" remains and the count is 1.
    QTest::addColumn<int>("unasked");
    using Answers = QList<std::optional<QString>>;
    QTest::newRow("two notes") << QStringLiteral("first")
                               << Answers{QStringLiteral("milk"), QStringLiteral("bread"),
                                          QString(), QStringLiteral("never asked")}
                               << QStringLiteral("first\nmilk\nbread") << 1;
    // The first note must not be preceded by an empty line when the notepad starts empty.
    QTest::newRow("into an empty notepad")
        << QString() << Answers{QStringLiteral("only"), QString()} << QStringLiteral("only") << 0;
    QTest::newRow("cancel ends too")
        << QStringLiteral("x") << Answers{QStringLiteral("y"), std::nullopt, QStringLiteral("z")}
        << QStringLiteral("x\ny") << 1;
    QTest::newRow("nothing added")
        << QStringLiteral("x") << Answers{QString()} << QStringLiteral("x") << 0;
}

void TestNotes::addNotesAppendsUntilEmptyAnswer()
{
    QFETCH(QString, start);
    QFETCH(QList<std::optional<QString>>, answers);
    QFETCH(QString, text);
    QFETCH(int, unasked);
    RecordingHost host;
    auto* notes = new NotePadPanel(start);
    notes->attach(host);
    for (const auto& answer : answers)
        m_box->textAnswers.enqueue(answer);

    notes->addNotes();

    // Each note starts a new line under the earlier text, and the empty or cancelled answer that
    // ends the loop adds nothing.
    QCOMPARE(notes->editor()->toPlainText(), text);
    // The loop asked until the first empty answer and no further.
    QCOMPARE(int(m_box->textAnswers.size()), unasked);
    // Adding notes also slides the notepad out and locks it, so the user sees the result.
    QCOMPARE(host.toolPanels()->openPanel(),
             host.toolPanels()->indexOf(QStringLiteral("DUV Notes:")));
    QVERIFY(host.toolPanels()->isLocked());
    QCOMPARE(host.toolPanels()->panelContent(host.toolPanels()->openPanel()), notes);
    // Saved now, and written at every close from now on.
    const QString onDisk = QString::fromUtf8(m_env->readDataFile(QStringLiteral("NotePad.txt")));
    // Compares the file with fileText, so what was saved is exactly what a later write would
    // produce, and the text is then read back through a second notepad.
    QCOMPARE(onDisk, notes->fileText());
    NotePadPanel reread(onDisk);
    QCOMPARE(reread.editor()->toPlainText(), text);
    QVERIFY(host.filesPresent.contains(QStringLiteral("NotePad.txt")));
    QVERIFY(m_box->errors.isEmpty());
}

void TestNotes::typingMarksTheFileForTheClose()
{
    RecordingHost host;
    // Declared after the host and so destroyed before it, as a widget on the stack must be when
    // another object may own it as a child.
    NotePadPanel notes{QString()};
    notes.attach(host);
    // Attaching the panel alone must not list the file, or a close would create it for a user who
    // typed nothing.
    QVERIFY(host.filesPresent.isEmpty());
    QTest::keyClicks(notes.editor(), QStringLiteral("x"));
    QCOMPARE(host.filesPresent, QStringList{QStringLiteral("NotePad.txt")});
    QCOMPARE(DetectNoteFormat(notes.fileText()), NoteFormat::QtRichText);
}

void TestNotes::addNotesReportsWriteFailure()
{
    RecordingHost host;
    NotePadPanel notes(QStringLiteral("x"));
    notes.attach(host);
    // A folder where the file should be: it cannot be written.
    QDir().mkpath(m_env->dataPath(QStringLiteral("NotePad.txt")));
    // Ensures that the answers queued here are the ones the loop gets: one note, then the empty
    // answer that ends it.
    m_box->textAnswers.clear();
    m_box->textAnswers.enqueue(QStringLiteral("y"));
    m_box->textAnswers.enqueue(QString());
    notes.addNotes();
    QCOMPARE(m_box->errors.size(), 1);
    // What was typed stays, and the close tries again.
    QVERIFY(host.filesPresent.contains(QStringLiteral("NotePad.txt")));
    QCOMPARE(notes.editor()->toPlainText(), QStringLiteral("x\ny"));
    // A failed write must leave the notepad marked as changed. Otherwise fileText would return the
    // original "x" and the next write would drop the new note.
    QVERIFY(notes.fileText() != QStringLiteral("x"));
}

// -------------------------------------------------------------------------------------------
// The news panel

void TestNotes::newsArrivesOnSlideOut()
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("requests.log"));
    PeerServer server;
    QVERIFY(serveNews(server, {QStringLiteral("--log"), log}));
    RecordingHost host;
    NewsPanel* news = attachNews(host);
    QCOMPARE(
        host.toolPanels()->panelContent(host.toolPanels()->indexOf(QStringLiteral("DUV News"))),
        news);

    // Connected before the slide starts, so the signal cannot be missed. Its one argument tells
    // whether the fetch succeeded.
    QSignalSpy done(news, &NewsPanel::refreshed);
    host.toolPanels()->slideOut(QStringLiteral("DUV News"));
    // QTRY_COMPARE keeps the event loop running until the count is reached or its time is up,
    // which the slide and the fetch both need.
    QTRY_COMPARE(done.size(), 1);
    QCOMPARE(done.first().first().toBool(), true);
    QVERIFY(news->plainText().contains(QStringLiteral("Version 9 is out")));
    QVERIFY(news->plainText().contains(QStringLiteral("Backups are twice as fast.")));
    // Waited for separately, because the news may arrive before the panel has finished sliding
    // out.
    QTRY_VERIFY(news->isNewsShown());

    const QStringList requests = PeerServer::logLines(log);
    // One slide out makes exactly one request.
    QCOMPARE(requests.size(), 1);
    // A log line is separated by tabs: first the path asked for, then a field that must start with
    // the program's own name and a slash.
    QCOMPARE(requests.first().section(QLatin1Char('\t'), 0, 0), QStringLiteral("/news.html"));
    QVERIFY(
        requests.first().section(QLatin1Char('\t'), 1).startsWith(QStringLiteral("DUVBelvix/")));
    QVERIFY(m_box->shown.isEmpty());
}

void TestNotes::newsIsEmptyAndSilentOnFailure_data()
{
    QTest::addColumn<QStringList>("serverArguments");
    // An empty list is the sign for the test to stop the good server instead of starting a bad
    // one.
    QTest::newRow("server down") << QStringList();
    // The error answer has a body on purpose: a page sent along with a 404 must not be shown as
    // news.
    QTest::newRow("not found") << QStringList{QStringLiteral("--status"), QStringLiteral("404"),
                                              QStringLiteral("--body"),
                                              QStringLiteral("<p>missing</p>")};
    QTest::newRow("server error") << QStringList{QStringLiteral("--status"), QStringLiteral("500"),
                                                 QStringLiteral("--body"), QStringLiteral("oops")};
}

void TestNotes::newsIsEmptyAndSilentOnFailure()
{
    QFETCH(QStringList, serverArguments);
    PeerServer good;
    // A first, successful fetch fills the panel, so the later checks for empty text show that old
    // news was removed.
    QVERIFY(serveNews(good));
    RecordingHost host;
    NewsPanel* news = attachNews(host);
    QSignalSpy done(news, &NewsPanel::refreshed);
    host.toolPanels()->slideOut(QStringLiteral("DUV News"));
    QTRY_COMPARE(done.size(), 1);
    QVERIFY(!news->plainText().isEmpty());
    // The panel has to be in again, or the next slideOut would not be a new opening that fetches.
    host.toolPanels()->slideIn();

    PeerServer bad;
    if (serverArguments.isEmpty()) {
        // The setting still names the stopped server's port, so the request finds nobody
        // listening.
        good.stop();
    } else {
        QVERIFY(bad.start(QStringLiteral("http_server.py"), serverArguments));
        pointMakerSiteAt(bad.port());
    }
    host.toolPanels()->slideOut(QStringLiteral("DUV News"));
    // The old news went as the panel started to slide.
    QVERIFY(news->plainText().isEmpty());
    // The spy also counted the first fetch, so the failed one makes two; a failure is reported
    // through the signal and not through a dialog.
    QTRY_COMPARE(done.size(), 2);
    QCOMPARE(done.last().first().toBool(), false);
    QVERIFY(news->plainText().isEmpty());
    QVERIFY(m_box->shown.isEmpty());
}

void TestNotes::newsScrollsOnceShown()
{
    PeerServer server;
    QVERIFY(serveNews(server));
    NewsPanel news;
    news.resize(300, 200);
    news.show();
    // The panel stands alone here, without a host, and must really be on screen before its
    // scrolling can be checked.
    QVERIFY(QTest::qWaitForWindowExposed(&news));
    // Without slide events to wait for, the news shows when it arrives.
    news.refresh();
    // No waiting is needed: refresh returns after the fetch has ended, having run the event loop
    // meanwhile.
    QVERIFY(news.isNewsShown());
    QVERIFY(news.isScrolling());
    const int start = news.scrollOffset();
    // Scrolling is driven by the event loop, so the offset is polled until it has grown.
    QTRY_VERIFY(news.scrollOffset() > start);
    // Hiding must stop the scrolling, so a panel out of sight does no work.
    news.hide();
    QVERIFY(!news.isScrolling());
}

void TestNotes::slideInStopsAFetch()
{
    PeerServer server;
    QVERIFY(server.start(QStringLiteral("http_server.py"), {QStringLiteral("--hang")}));
    pointMakerSiteAt(server.port());
    RecordingHost host;
    NewsPanel* news = attachNews(host);

    // The panel slides back in while the fetch waits for an answer that never comes.
    bool fetching = false;
    bool slidIn = false;
    // Fires while the fetch is under way, inside the event loop that the fetch itself runs. The
    // lambda writes to local variables by reference, so the test must not return before it has
    // run.
    QTimer::singleShot(400, host.toolPanels(), [&] {
        fetching = news->isFetching();
        host.toolPanels()->slideIn();
        slidIn = true;
    });
    QSignalSpy done(news, &NewsPanel::refreshed);
    host.toolPanels()->slideOut(QStringLiteral("DUV News"));
    // The fetch runs inside the event loop; this returns once it has given up.
    QTRY_VERIFY(slidIn && !news->isFetching());
    // Proves that the slide in came in the middle of a fetch; otherwise the checks below could
    // pass without anything having been stopped.
    QVERIFY(fetching);
    // Given up, not timed out: a fetch that ran to its time limit would have reported.
    QCOMPARE(done.size(), 0);
    // A stopped fetch leaves the panel as an unopened one: no news shown and no text.
    QVERIFY(!news->isNewsShown());
    QVERIFY(news->plainText().isEmpty());
}

void TestNotes::otherPanelsDoNotFetch()
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("requests.log"));
    PeerServer server;
    QVERIFY(serveNews(server, {QStringLiteral("--log"), log}));
    RecordingHost host;
    NewsPanel* news = attachNews(host);
    host.toolPanels()->slideOut(QStringLiteral("DUV Notes:"));
    // A request that must not happen gives no signal to wait for, so the test allows a wrong one
    // 200 ms to reach the log.
    QTest::qWait(200);
    QVERIFY(readFile(log).isEmpty());
    QVERIFY(!news->isFetching());
}

// -------------------------------------------------------------------------------------------
// Web requests

void TestNotes::requestStopsAtItsTimeAndEventsRun()
{
    PeerServer server;
    QVERIFY(server.start(QStringLiteral("http_server.py"), {QStringLiteral("--hang")}));
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    // At 20 ms a tick, a wait of 700 ms has room for about 35. Asking for more than three leaves a
    // wide margin on a slow machine.
    timer.start(20);
    HttpRequest request;
    request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/news.html").arg(server.port()));
    // The server accepts the request and does not answer, so this limit is what ends the call.
    request.totalTimeoutMs = 700;
    const HttpReply reply = HttpGet(request);
    QVERIFY(!reply.ok);
    // Running out of time is an error with its own text and must not look like a cancelled
    // request, which callers can tell apart by this flag.
    QVERIFY(!reply.cancelled);
    QVERIFY(!reply.error.isEmpty());
    // The window's timers ran while the request waited.
    QVERIFY(ticks > 3);
}

void TestNotes::certificatesAreVerified()
{
    QTemporaryDir dir;
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    // Makes a certificate that signs itself, valid for two days, with a key that needs no
    // password. The address is also given as subjectAltName, since the host check needs an IP
    // entry there to match a URL made of an IP address.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                   key, QStringLiteral("-out"), cert, QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    // Without the openssl tool the test is reported as skipped, not failed.
    if (!openssl.waitForStarted())
        QSKIP("openssl is not installed");
    QVERIFY(openssl.waitForFinished(60000));
    QCOMPARE(openssl.exitCode(), 0);

    PeerServer server;
    QVERIFY(server.start(QStringLiteral("http_server.py"),
                         {QStringLiteral("--body"), kNews, QStringLiteral("--cert"), cert,
                          QStringLiteral("--key"), key}));
    HttpRequest request;
    request.url = QUrl(QStringLiteral("https://127.0.0.1:%1/news.html").arg(server.port()));
    // Long enough for the handshake, so a refusal comes from the certificate and not from the
    // clock.
    request.totalTimeoutMs = 10000;
    // A certificate nobody vouches for is refused.
    const HttpReply refused = HttpGet(request);
    QVERIFY(!refused.ok);
    // Nothing received over a refused connection may reach the caller.
    QVERIFY(refused.body.isEmpty());
    // Trusted, the same server answers.
    request.caFile = cert;
    // The same request with the certificate named as its authority. Only caFile differs from the
    // refused one, so that is what decides the result.
    const HttpReply trusted = HttpGet(request);
    QVERIFY2(trusted.ok, qPrintable(trusted.error));
    QCOMPARE(QString::fromUtf8(trusted.body), kNews);
}

void TestNotes::answersAreCappedAndRedirectsFollowed()
{
    PeerServer target;
    QVERIFY(target.start(QStringLiteral("http_server.py"), {QStringLiteral("--body"), kNews}));
    PeerServer redirect;
    // The second server does nothing but point to the first, so the body can come only from
    // following the redirect.
    QVERIFY(redirect.start(QStringLiteral("http_server.py"),
                           {QStringLiteral("--redirect"),
                            QStringLiteral("http://127.0.0.1:%1/news.html").arg(target.port())}));
    HttpRequest request;
    request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/old.html").arg(redirect.port()));
    HttpReply reply = HttpGet(request);
    QVERIFY2(reply.ok, qPrintable(reply.error));
    QCOMPARE(QString::fromUtf8(reply.body), kNews);

    // Far shorter than kNews. An answer over the limit fails as a whole with an empty body and is
    // not cut to its first ten bytes.
    request.maxBytes = 10;
    reply = HttpGet(request);
    QVERIFY(!reply.ok);
    QVERIFY(reply.body.isEmpty());

    // Only the web's own protocols, asked for or redirected to.
    request.url = QUrl::fromLocalFile(QStringLiteral("/etc/hostname"));
    // Raised again so that the refusal below is due to the file scheme and not to the size limit
    // left from the step before.
    request.maxBytes = 1024;
    reply = HttpGet(request);
    QVERIFY(!reply.ok);
    QVERIFY(reply.body.isEmpty());
    PeerServer toFile;
    QVERIFY(toFile.start(QStringLiteral("http_server.py"),
                         {QStringLiteral("--redirect"), QStringLiteral("file:///etc/hostname")}));
    // The request itself is plain http and thus allowed; the scheme must be checked again at the
    // redirect, or a server could have a local file read.
    request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(toFile.port()));
    reply = HttpGet(request);
    QVERIFY(!reply.ok);
    QVERIFY(reply.body.isEmpty());
}

QTEST_MAIN(TestNotes)
#include "tst_notes.moc"
