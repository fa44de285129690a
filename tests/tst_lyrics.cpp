// The "Lyrics" page with its "Song Lyrics" window and the artist image downloader, driven
// through their controls on a real main window: lyrics through a restart, the MP3 renamer,
// removing and playing MP3 files, and cover downloads from a loopback web server.
#include "app/TForm1.h"
#include "media/lyrics/LyricsPage.h"
#include "media/lyrics/TImage_Downloader.h"
#include "media/lyrics/TLyricsMain.h"
#include "platform/Settings.h"
#include "services/PageIndex.h"
#include "services/PictureStrip.h"
#include "store/CommaText.h"
#include "store/GridTable.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"
#include "tests/support/PeerServer.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QMediaPlayer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTest>
#include <memory>

using namespace duv;
using namespace duv::test;

namespace {

// The first line of Lyrics.csv. It becomes row 0 of the grid, so songs start at row 1 and a table
// with one song has a rowCount of 2. The columns count from 0, which makes the lyrics column 3,
// the picture path column 4 and the MP3 path column 5 in the cell() calls below.
const QByteArray kHeader = "Artist:,Title:,Album:,Lyrics:,Image,MP3 File\r\n";

// The main window with the two windows of the lyrics page, created as the program creates them.
struct Suite
{
    // The order of these members matters. The lyrics window takes the page of the main window, and
    // the downloader takes the lyrics window, so each must be constructed after the one it refers
    // to. Destruction runs in reverse, which keeps those references valid to the end.
    TForm1 window;
    TLyricsMain lyrics{*window.lyricsPage(), &window};
    TImage_Downloader downloader{lyrics, &window};

    // The data is loaded once all three windows exist. Tests therefore put their Lyrics.csv in
    // place before they create a Suite.
    Suite() { window.lifecycle().loadSecondaryWindowData(); }

    LyricsPage& page() { return *window.lyricsPage(); }
    // Looks for the entry by its exact text among the direct actions of the menu, not in
    // sub-menus. A missing entry marks the test as failed, but QFAIL returns from this function
    // alone, so the caller carries on with its next line.
    void trigger(QMenu* menu, const QString& entry)
    {
        for (QAction* action : menu->actions())
            if (action->text() == entry) {
                action->trigger();
                return;
            }
        QFAIL(qPrintable(QStringLiteral("no entry ") + entry));
    }
};

// Encodes a plain picture in memory, so that tests get a real JPEG without a fixture file.
QByteArray jpegBytes()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return buffer.data();
}

// A valid picture in the wrong format: when the downloader refuses it, the reason can only be that
// it is no JPEG, not that it is damaged.
QByteArray pngBytes()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// A short tone as a real MP3 file.
bool makeMp3(const QString& path)
{
    // ffmpeg doesn't create the folder of its output file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The lavfi input generates one second of a 440 Hz sine, so no sound file is needed as a
    // source. The -y option overwrites without a question that nobody would answer.
    // QProcess::execute returns a negative number when the program can't be started or crashes, so
    // a machine without ffmpeg also gives false.
    return QProcess::execute(QStringLiteral("ffmpeg"),
                             {QStringLiteral("-loglevel"), QStringLiteral("error"),
                              QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                              QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=1"),
                              QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), path}) == 0;
}

} // namespace

// Drives the lyrics windows the way a user does, with clicks, menu entries and text in the edit
// boxes. A test first puts its files in the data root, then creates a Suite, acts on it, and
// compares the grids, the dialogs recorded by m_box and the bytes on disk. Answers to dialogs are
// queued before the action that opens them. Files and dialog records are made anew for each test
// and each data row, so the tests don't depend on their order.
class TestLyrics : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void lyricsSurviveARestartByteForByte();
    void saveWithoutASongChangesNothing();
    void renameMp3_data();
    void renameMp3();
    void renameMp3AcrossFileSystems();
    void removeMp3FileTrashesItAndKeepsTheSong();
    void showingThePageTwiceKeepsEveryMp3();
    void playsARealMp3AndReportsAnUnplayableOne();
    void deleteArtistAsksForAPictureFirst();
    void printLyricsPrintsTheSong();
    void mp3SearchOpensTheSearchPage();
    void downloadCover_data();
    void downloadCover();

private:
    // Both objects are created in init() and released in cleanup(), so they span one run of a test
    // function. A Suite lives inside the test function and is gone before they are.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_box;
};

void TestLyrics::initTestCase()
{
    // A default QSettings derives its file from these two names, so they are set before the first
    // test runs and keep the tests apart from the settings of the real program.
    QCoreApplication::setOrganizationName(QStringLiteral("DUVContactManager"));
    QCoreApplication::setApplicationName(QStringLiteral("DUVBelvixTest"));
}

void TestLyrics::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_env->createDataRoot();
    // Qt works out the settings folder once per process, so a new value of XDG_CONFIG_HOME alone
    // would not take effect in later tests. The path is set again for each run, after the
    // environment has been created.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")));
    m_box = std::make_unique<ScriptedDialogs>();
}

void TestLyrics::cleanup()
{
    // Released in the reverse order of init().
    m_box.reset();
    m_env.reset();
}

void TestLyrics::lyricsSurviveARestartByteForByte()
{
    // The text combines what a table file can easily lose: a comma, quotes, a blank line, leading
    // spaces and a last line without a break.
    const QString lyrics = QStringLiteral("First line, with a comma\n"
                                          "She said \"hello\", then left\n"
                                          "\n"
                                          "  indented after a blank line\n"
                                          "last");
    QByteArray written;
    {
        Suite suite;
        suite.trigger(suite.page().PopupMenu7_Lyrics, QStringLiteral("New"));
        QVERIFY(suite.lyrics.isVisible());
        suite.lyrics.Edit1_AddLyrics->setText(QStringLiteral("Zed, \"The\" Band"));
        suite.lyrics.Edit2_AddLyrics->setText(QStringLiteral("Song"));
        suite.lyrics.Edit3_AddLyrics->setText(QStringLiteral("Album"));
        suite.lyrics.Memo1_AddLyrics->setPlainText(lyrics);
        QTest::mouseClick(suite.lyrics.Button1_AddLyrics, Qt::LeftButton);
        QCOMPARE(m_box->messages, QStringList{QStringLiteral(
                                      "Confirmation, You have added Lyrics to your collection.")});
        QVERIFY(!suite.lyrics.isVisible());
        // The file is read before the window is closed, which proves that adding a song writes it
        // at once and doesn't wait for the program to end.
        written = m_env->readDataFile(QStringLiteral("Lyrics.csv"));
        QVERIFY(written.contains("Zed"));
        QVERIFY(suite.window.close());
        // Closing must leave the file byte for byte as the button wrote it.
        QCOMPARE(m_env->readDataFile(QStringLiteral("Lyrics.csv")), written);
    }
    {
        // A second Suite stands for the restart. The block above has ended, so the first one is
        // fully destroyed and the song can only come from the file.
        Suite suite;
        GridTable& songs = suite.page().songs();
        QCOMPARE(songs.rowCount(), 2);
        suite.window.ShowPage(PageLyrics);
        // No row is selected here: showing the page must by itself bring the first song into both
        // the page and the lyrics window.
        QCOMPARE(suite.page().Memo1_Lyrics->toPlainText(), lyrics);
        QCOMPARE(suite.lyrics.Memo1_AddLyrics->toPlainText(), lyrics);
        QCOMPARE(suite.lyrics.Edit1_AddLyrics->text(), QStringLiteral("Zed, \"The\" Band"));
        QVERIFY(suite.window.close());
    }
    // Loading, showing and closing must not change the file either. Quoting that grew or shrank
    // with each load and save would show here.
    QCOMPARE(m_env->readDataFile(QStringLiteral("Lyrics.csv")), written);
}

void TestLyrics::saveWithoutASongChangesNothing()
{
    // The table has a header but no song, so there is no row that the save button could write to.
    m_env->writeDataFile(QStringLiteral("Lyrics.csv"), kHeader);
    Suite suite;
    suite.lyrics.show();
    suite.lyrics.Edit1_AddLyrics->setText(QStringLiteral("Nobody"));
    QTest::mouseClick(suite.lyrics.Button2_AddLyrics, Qt::LeftButton);
    QVERIFY(m_box->shown.isEmpty());
    // Row 0 is the header. A save that took it for the current song would put "Nobody" in this
    // cell.
    QCOMPARE(suite.page().songs().cell(0, 0), QStringLiteral("Artist:"));
    QCOMPARE(m_env->readDataFile(QStringLiteral("Lyrics.csv")), kHeader);
}

void TestLyrics::renameMp3_data()
{
    QTest::addColumn<QString>("oldName"); // under the MP3 folder; empty for none
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("message"); // {old} and {new} stand for the full paths
    QTest::addColumn<QString>("result");  // the file that holds the song afterwards

    QTest::newRow("bare name") << "a.mp3"
                               << "My Song"
                               << "Renamed OK!"
                               << "My Song.mp3";
    // A typed extension other than MP3 is replaced, not extended: "My Song.wav" becomes "My
    // Song.mp3" and not "My Song.wav.mp3".
    QTest::newRow("other extension") << "a.mp3"
                                     << "My Song.wav"
                                     << "Renamed OK!"
                                     << "My Song.mp3";
    // The extension is compared without regard to case, so ".MP3" stays as typed, while the spaces
    // round the name are removed.
    QTest::newRow("upper-case extension kept") << "a.mp3"
                                               << " Loud.MP3 "
                                               << "Renamed OK!"
                                               << "Loud.MP3";
    // The extension is added before the check for an existing file: "taken" collides with
    // taken.mp3.
    QTest::newRow("existing destination") << "a.mp3"
                                          << "taken"
                                          << "Destination already exists:\n{new}"
                                          << "a.mp3";
    QTest::newRow("missing source") << "gone.mp3"
                                    << "My Song"
                                    << "Source file not found:\n{old}"
                                    << "";
    // A name of spaces counts as empty, because it is trimmed first.
    QTest::newRow("no new name") << "a.mp3"
                                 << "  "
                                 << "Please fill in both edit boxes."
                                 << "a.mp3";
    QTest::newRow("no old name") << ""
                                 << "My Song"
                                 << "Please fill in both edit boxes."
                                 << "";
}

void TestLyrics::renameMp3()
{
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(QString, message);
    QFETCH(QString, result);
    const QString folder = m_env->dataPath(QStringLiteral("Lyrics/MP3"));
    const QByteArray song = "ID3 song bytes";
    writeFile(folder + QStringLiteral("/a.mp3"), song);
    writeFile(folder + QStringLiteral("/taken.mp3"), "another song");
    // An empty name must leave the edit box empty. Joined to the folder, it would give the path of
    // the folder itself.
    const QString oldPath = oldName.isEmpty() ? QString() : folder + QLatin1Char('/') + oldName;

    Suite suite;
    suite.lyrics.Rename1_Old->setText(oldPath);
    suite.lyrics.Edit1_Rename1->setText(newName);
    QTest::mouseClick(suite.lyrics.Button_Rename, Qt::LeftButton);

    message.replace(QStringLiteral("{old}"), oldPath);
    // The row with the existing destination is the one that uses {new}, so the path of taken.mp3
    // is right wherever the placeholder occurs.
    message.replace(QStringLiteral("{new}"), folder + QStringLiteral("/taken.mp3"));
    QCOMPARE(m_box->messages, QStringList{message});
    // Whatever the row does, the other song must keep its content.
    QCOMPARE(readFile(folder + QStringLiteral("/taken.mp3")), QByteArray("another song"));
    // The rows without a result have no renamed or kept song to look at, so they end here.
    if (result.isEmpty())
        return;
    const QString resultPath = folder + QLatin1Char('/') + result;
    QCOMPARE(readFile(resultPath), song);
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    // The song and taken.mp3. A third file would be a copy left under the old name.
    QCOMPARE(files.size(), 2);
    // After a success the window follows the file: the old-name box holds the new full path, so
    // another rename can start from it, and the new-name box shows the name with its final
    // extension.
    if (message == QLatin1String("Renamed OK!")) {
        QCOMPARE(suite.lyrics.Rename1_Old->text(), resultPath);
        QCOMPARE(suite.lyrics.Edit1_Rename1->text(), result);
    }
}

void TestLyrics::renameMp3AcrossFileSystems()
{
    // /dev/shm is usually a file system in memory, apart from the one that holds the data root. A
    // plain rename can't cross that border, so the song has to be copied and the source removed.
    QTemporaryDir other(QStringLiteral("/dev/shm/duv-lyrics-XXXXXX"));
    const QString source = m_env->dataPath(QStringLiteral("Lyrics/MP3/a.mp3"));
    writeFile(source, "ID3 song bytes");
    // Without a second file system the test would only repeat the ordinary rename, so it is
    // skipped.
    if (!other.isValid() || QStorageInfo(other.path()) == QStorageInfo(source))
        QSKIP("no second file system to move to");

    Suite suite;
    suite.lyrics.Rename1_Old->setText(source);
    // The box also takes a full path, and its folder then decides the destination. The extension
    // rule still holds, so Moved.wav arrives as Moved.mp3.
    suite.lyrics.Edit1_Rename1->setText(other.filePath(QStringLiteral("Moved.wav")));
    QTest::mouseClick(suite.lyrics.Button_Rename, Qt::LeftButton);
    QCOMPARE(m_box->messages, QStringList{QStringLiteral("Renamed OK!")});
    QVERIFY(!QFileInfo::exists(source));
    QCOMPARE(readFile(other.filePath(QStringLiteral("Moved.mp3"))), QByteArray("ID3 song bytes"));
    // Exactly one file may be there: no partial or temporary copy stays behind.
    QCOMPARE(QDir(other.path()).entryList(QDir::Files), QStringList{QStringLiteral("Moved.mp3")});
}

void TestLyrics::removeMp3FileTrashesItAndKeepsTheSong()
{
    const QString first = m_env->dataPath(QStringLiteral("Lyrics/MP3/first.mp3"));
    const QString second = m_env->dataPath(QStringLiteral("Lyrics/MP3/second.mp3"));
    writeFile(first, "first song");
    writeFile(second, "second song");
    // The songs are written with B before A on purpose. The MP3 list keeps this order, so
    // second.mp3 is in row 1, while the lyrics table is sorted and has the same song in row 2.
    // Mixing up the two row numbers would therefore hit the wrong song.
    m_env->writeDataFile(QStringLiteral("Lyrics.csv"), kHeader + "B,Two,,,," + second.toUtf8() +
                                                           "\r\nA,One,,,," + first.toUtf8() +
                                                           "\r\n");
    Suite suite;
    suite.window.ShowPage(PageLyrics);
    GridTable& list = suite.page().mp3Files();
    QCOMPARE(list.rowCount(), 3);
    QCOMPARE(list.cell(1, 5), second);

    // "No" keeps the file.
    list.setCurrentRow(1);
    // No answer is queued for this first question, which counts as "No".
    suite.trigger(suite.page().PopupMenu1_Mp3_Play, QStringLiteral("Remove MP3 File"));
    QCOMPARE(m_box->questions, QStringList{QStringLiteral("Delete this MP3 file?\nsecond.mp3")});
    QVERIFY(QFileInfo::exists(second));
    QCOMPARE(list.rowCount(), 3);

    m_box->yesNoAnswers << true;
    suite.trigger(suite.page().PopupMenu1_Mp3_Play, QStringLiteral("Remove MP3 File"));
    QVERIFY(!QFileInfo::exists(second));
    // On a freedesktop system, files moved to the trash of the user lie in Trash/files below
    // XDG_DATA_HOME. Finding the content there proves that the song was moved and not erased.
    const QString trashed = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) +
                            QStringLiteral("/Trash/files/second.mp3");
    QCOMPARE(readFile(trashed), QByteArray("second song"));
    // The row of the removed file is gone, and first.mp3 moves up from row 2 to row 1.
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(list.cell(1, 5), first);
    // The song keeps its path; the lyrics table is sorted, the song of "second" is row 2.
    QCOMPARE(suite.page().songs().cell(2, 5), second);
    QVERIFY(m_box->errors.isEmpty());
}

void TestLyrics::showingThePageTwiceKeepsEveryMp3()
{
    m_env->writeDataFile(QStringLiteral("Lyrics.csv"),
                         kHeader + "A,One,,,,/music/one.mp3\r\nB,Two,,,,/music/two.mp3\r\n");
    Suite suite;
    // The MP3 list is already filled by loading, before the page is shown: the header and two
    // songs make three rows.
    const GridRows before = suite.page().mp3Files().rows();
    QCOMPARE(before.size(), 3);
    suite.window.ShowPage(PageLyrics);
    suite.window.ShowPage(PageBookCollection);
    // Coming back to the page must neither add the songs a second time nor drop them. The test
    // doesn't create the two MP3 files, so the list has to keep paths whose files are missing.
    suite.window.ShowPage(PageLyrics);
    QCOMPARE(suite.page().mp3Files().rowCount(), 3);
    QCOMPARE(suite.page().mp3Files().cell(1, 5), QStringLiteral("/music/one.mp3"));
    QCOMPARE(suite.page().mp3Files().cell(2, 5), QStringLiteral("/music/two.mp3"));
}

void TestLyrics::playsARealMp3AndReportsAnUnplayableOne()
{
    const QString good = m_env->dataPath(QStringLiteral("Lyrics/MP3/tone.mp3"));
    const QString bad = m_env->dataPath(QStringLiteral("Lyrics/MP3/broken.mp3"));
    QVERIFY(makeMp3(good));
    writeFile(bad, "this is not sound at all");
    // The three songs cover the three cases: row 1 can be played, row 2 names a file that isn't
    // sound, and row 3 has no MP3 path.
    m_env->writeDataFile(QStringLiteral("Lyrics.csv"), kHeader + "A,Tone,,,," + good.toUtf8() +
                                                           "\r\nB,Broken,,,," + bad.toUtf8() +
                                                           "\r\nC,Silent,,,,\r\n");
    Suite suite;
    suite.window.ShowPage(PageLyrics);
    LyricsPage& page = suite.page();

    // A song without an MP3 file is no error.
    page.songs().setCurrentRow(3);
    QCOMPARE(suite.lyrics.Edit1_AddLyrics->text(), QStringLiteral("C"));

    page.songs().setCurrentRow(1);
    QCOMPARE(suite.lyrics.Edit17_MP3->text(), good);
    suite.trigger(page.PopupMenu7_Lyrics, QStringLiteral("Play MP3 File"));
    QMediaPlayer* player = page.player();
    // The tone lasts one second and may end between two polls, so having reached the end counts as
    // well as a position above 0.
    QTRY_VERIFY_WITH_TIMEOUT(
        player->position() > 0 || player->mediaStatus() == QMediaPlayer::EndOfMedia, 20000);
    // This also covers the song without a file selected above: neither it nor the playable one may
    // have opened a dialog.
    QVERIFY2(m_box->shown.isEmpty(), qPrintable(m_box->shown.join(QLatin1Char('|'))));
    suite.trigger(page.PopupMenu7_Lyrics, QStringLiteral("Stop Play"));
    QCOMPARE(player->playbackState(), QMediaPlayer::StoppedState);

    // The broken file is reported once, and the window goes on.
    page.songs().setCurrentRow(2);
    // Nothing triggers "Play MP3 File" for this row. Selecting the song is enough for the broken
    // file to be reported.
    QTRY_VERIFY_WITH_TIMEOUT(!m_box->messages.isEmpty(), 20000);
    // The report arrives asynchronously, so a second message for the same file could follow the
    // first. The pause gives it time to appear before the messages are counted.
    QTest::qWait(200);
    QCOMPARE(m_box->messages.size(), 1);
    QVERIFY(!m_box->messages.first().isEmpty());
    // After the error, selecting a playable song must still fill the lyrics window.
    page.songs().setCurrentRow(1);
    QCOMPARE(suite.lyrics.Edit17_MP3->text(), good);
}

void TestLyrics::deleteArtistAsksForAPictureFirst()
{
    const QString picture = m_env->dataPath(QStringLiteral("Lyrics/singer.jpg"));
    writeFile(picture, jpegBytes());
    // Song A names the picture and song B has none, which is why the image list below holds one
    // entry.
    const QByteArray table = kHeader + "A,One,,," + picture.toUtf8() + ",\r\nB,Two,,,,\r\n";
    m_env->writeDataFile(QStringLiteral("Lyrics.csv"), table);
    Suite suite;
    suite.window.ShowPage(PageLyrics);
    LyricsPage& page = suite.page();
    QCOMPARE(page.AdvSmoothImageListBox1_Lyrics->count(), 1);

    // With no picture selected the command must stop before it asks anything, and both songs stay
    // in the table.
    suite.trigger(page.PopupMenu7_Lyrics, QStringLiteral("Delete Artist"));
    QCOMPARE(m_box->messages, QStringList{QStringLiteral("Please select an image first.")});
    QVERIFY(m_box->questions.isEmpty());
    QCOMPARE(page.songs().rowCount(), 3);

    // The picture and the song are selected separately, one in the image list and one in the grid.
    page.AdvSmoothImageListBox1_Lyrics->view()->setCurrentIndex(
        page.AdvSmoothImageListBox1_Lyrics->model()->index(0, 0));
    page.songs().setCurrentRow(1);
    m_box->yesNoAnswers << true;
    suite.trigger(page.PopupMenu7_Lyrics, QStringLiteral("Delete Artist"));
    // One question in total: the first attempt ended without reaching it.
    QCOMPARE(m_box->questions, QStringList{QStringLiteral("Delete this Lyrics and Image?")});
    QCOMPARE(m_box->messages.last(), QStringLiteral("Lyrics and image deleted."));
    QVERIFY(!QFileInfo::exists(picture));
    QCOMPARE(page.AdvSmoothImageListBox1_Lyrics->count(), 0);
    const QByteArray written = m_env->readDataFile(QStringLiteral("Lyrics.csv"));
    // The row of B follows the header directly, so the row of A was taken out and not just
    // emptied.
    QVERIFY(written.startsWith(kHeader + "B,Two,"));
    QVERIFY(!written.contains("One"));
    QCOMPARE(page.songs().rowCount(), 2);
    // The lyrics window must not go on showing the deleted song, from where it could be saved
    // again.
    QVERIFY(suite.lyrics.Edit1_AddLyrics->text().isEmpty());
}

void TestLyrics::printLyricsPrintsTheSong()
{
    // Lyrics are wrapped twice: ToCommaText joins the lines into one text, and EncodeTableCell
    // then makes that fit into a table cell. The page has to undo both layers, including the
    // quotes round "star".
    const QString cell = EncodeTableCell(
        ToCommaText({QStringLiteral("Morning light"), QStringLiteral("evening \"star\"")}));
    m_env->writeDataFile(QStringLiteral("Lyrics.csv"),
                         kHeader + "Singer,Song,," + cell.toUtf8() + ",,\r\n");
    Suite suite;
    suite.window.ShowPage(PageLyrics);
    QCOMPARE(suite.page().Memo1_Lyrics->toPlainText(),
             QStringLiteral("Morning light\nevening \"star\""));
    suite.trigger(suite.page().PopupMenu7_Lyrics, QStringLiteral("Print Lyrics"));
    QCOMPARE(m_box->printDialogs, 1);
    QProcess text;
    // The print goes to a file, whose text pdftotext writes to its standard output because of the
    // "-". If the tool isn't installed, the process doesn't start and waitForFinished() returns
    // false, so the test fails here.
    text.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
               {m_box->printedFile(), QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // The artist must be printed along with the lyrics.
    for (const char* line : {"Singer", "Morning light", "evening \"star\""})
        QVERIFY2(printed.contains(QLatin1String(line)), qPrintable(printed));
}

void TestLyrics::mp3SearchOpensTheSearchPage()
{
    RecordingShell shell;
    Suite suite;
    suite.lyrics.show();
    // The spaces at the ends must be dropped, the inner space becomes %20, and the slash must
    // become %2F, since a bare one would split the search text into two path segments.
    suite.lyrics.Edit_SearchMp3->setText(QStringLiteral(" Queen Bohemian/Rhapsody "));
    QTest::mouseClick(suite.lyrics.Button_SearchMp3, Qt::LeftButton);
    QCOMPARE(shell.openedUrls.size(), 1);
    // Without FullyEncoded, toString() would show %20 as a space again and hide the encoding under
    // test.
    QCOMPARE(shell.openedUrls.first().toString(QUrl::FullyEncoded),
             QStringLiteral("https://pixabay.com/music/search/Queen%20Bohemian%2FRhapsody"));
}

void TestLyrics::downloadCover_data()
{
    QTest::addColumn<QByteArray>("answer"); // the search answer; {PORT} is the server's port
    QTest::addColumn<int>("answerStatus");
    QTest::addColumn<QByteArray>("artwork"); // what the cover address serves
    QTest::addColumn<QStringList>("log");    // after the download
    QTest::addColumn<bool>("saved");

    // The answer offers a cover of 100x100, while the server below has a route for 600x600bb.jpg
    // alone. The download succeeds only if the downloader asks for the larger size by changing the
    // address.
    const QByteArray hit =
        R"({"resultCount":1,"results":[{"wrapperType":"collection",)"
        R"("artworkUrl100":"http://127.0.0.1:{PORT}/image/thumb/100x100bb.jpg"}]})";
    const QString found = QStringLiteral("Cover URL found:");
    QTest::newRow("one hit") << hit << 200 << jpegBytes()
                             << QStringList{found, "*", "Now click Download.", "Saved to: *",
                                            "Image loaded into preview."}
                             << true;
    // The server sends this PNG as image/jpeg too, so the refusal has to come from the bytes and
    // not from the declared type.
    QTest::newRow("artwork is a PNG")
        << hit << 200 << pngBytes()
        << QStringList{found, "*", "Now click Download.", "Downloaded file is NOT a valid JPEG."}
        << false;
    // Empty artwork means that no route is added for the cover: the search succeeds and the
    // download then fails.
    QTest::newRow("artwork missing")
        << hit << 200 << QByteArray()
        << QStringList{found, "*", "Now click Download.", "Download FAILED"} << false;
    QTest::newRow("no hit") << QByteArray(R"({"resultCount":0,"results":[]})") << 200
                            << QByteArray() << QStringList{"No cover found.", "Click Search first."}
                            << false;
    // The page contains the wanted key, but it isn't JSON. An answer searched as plain text would
    // yield an address here.
    QTest::newRow("HTML error page")
        << QByteArray("<html><body>\"artworkUrl100\":\"http://x/100x100bb.jpg\"</body></html>")
        << 200 << QByteArray() << QStringList{"No cover found.", "Click Search first."} << false;
}

void TestLyrics::downloadCover()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, answerStatus);
    QFETCH(QByteArray, artwork);
    QFETCH(QStringList, log);
    QFETCH(bool, saved);

    QTemporaryDir dir;
    const QString artworkFile = dir.filePath(QStringLiteral("artwork.bin"));
    writeFile(artworkFile, artwork);
    QJsonArray routes;
    routes << QJsonObject{
        {"match", "/search?"},
        {"status", answerStatus},
        {"type", answerStatus == 200 ? "text/javascript; charset=utf-8" : "text/html"},
        {"body", QString::fromUtf8(answer)}};
    if (!artwork.isEmpty())
        routes << QJsonObject{{"match", "/image/thumb/600x600bb.jpg"},
                              {"type", "image/jpeg"},
                              {"body_file", artworkFile}};
    const QString requests = dir.filePath(QStringLiteral("requests.log"));
    PeerServer server;
    QVERIFY(server.startRoutes(routes, dir.path(), requests));
    // The search host comes from the user settings, so this directs the requests to the loopback
    // server. It is set before the windows are created.
    SetUserSetting(QStringLiteral("Hosts/iTunes"),
                   QStringLiteral("http://127.0.0.1:%1/").arg(server.port()));

    // A picture already at the chosen place is replaced only by a real JPEG.
    const QString target = m_env->dataPath(QStringLiteral("Lyrics/AC_DC - Back in Black.jpg"));
    // The added bytes make the old picture differ from the artwork, which is made by the same
    // function. Otherwise the comparison at the end couldn't tell whether the file was replaced.
    const QByteArray old = jpegBytes() + "old";
    writeFile(target, old);

    Suite suite;
    // The slash tests two rules at once: it has to be encoded as %2F in the search address and
    // become an underscore in the suggested file name.
    suite.lyrics.Edit1_AddLyrics->setText(QStringLiteral("AC/DC"));
    suite.lyrics.Edit3_AddLyrics->setText(QStringLiteral("Back in Black"));
    // A recognisable old value: it must give way to the new path after a save and stay untouched
    // otherwise.
    suite.lyrics.Edit17_Lyrics->setText(QStringLiteral("/old/picture.jpg"));
    QTest::mouseClick(suite.lyrics.Button3_AddLyrics, Qt::LeftButton);
    TImage_Downloader& downloader = suite.downloader;
    QVERIFY(downloader.isVisible());
    QCOMPARE(downloader.Edit1_Artist->text(), QStringLiteral("AC/DC"));

    // The spy exists before the click, so a signal sent during the click isn't missed.
    QSignalSpy searched(&downloader, &TImage_Downloader::searchFinished);
    QTest::mouseClick(downloader.Button1_Search, Qt::LeftButton);
    QVERIFY(searched.wait(20000));
    // The same message is expected for all rows, with or without a cover found.
    QCOMPARE(m_box->messages,
             QStringList{QStringLiteral("Please click on download to save your image")});
    // Spaces become "+" in the query, and the log of the server must hold this one request and no
    // other.
    QCOMPARE(QString::fromUtf8(readFile(requests)).trimmed(),
             QStringLiteral("/search?term=AC%2FDC+Back+in+Black&entity=album&limit=1"));

    m_box->fileAnswers << target;
    QSignalSpy downloaded(&downloader, &TImage_Downloader::downloadFinished);
    QTest::mouseClick(downloader.Button2_Download, Qt::LeftButton);
    // The signal may already have come during the click, for instance when there is no address to
    // download. wait() looks for a further signal and would then run into its timeout.
    if (downloaded.isEmpty())
        QVERIFY(downloaded.wait(20000));

    QStringList lines = downloader.Memo1_Log->toPlainText().split(QLatin1Char('\n'));
    // The first log line contains the port of this run, which the data rows can't know, so it is
    // taken off and compared here. The remaining lines are matched against the patterns.
    QCOMPARE(
        lines.takeFirst(),
        QStringLiteral("Search URL: "
                       "http://127.0.0.1:%1/search?term=AC%2FDC+Back+in+Black&entity=album&limit=1")
            .arg(server.port()));
    QCOMPARE(lines.size(), log.size());
    // In Qt's wildcards "*" stops at a slash, so an anchored pattern would fail on lines with an
    // address or a path. Unanchored, "Saved to: *" needs to match only the start of such a line.
    for (int i = 0; i < log.size(); ++i)
        QVERIFY2(
            QRegularExpression(QRegularExpression::wildcardToRegularExpression(
                                   log.at(i), QRegularExpression::UnanchoredWildcardConversion))
                .match(lines.at(i))
                .hasMatch(),
            qPrintable(lines.at(i)));
    if (saved) {
        QCOMPARE(readFile(target), artwork);
        QCOMPARE(suite.lyrics.Edit17_Lyrics->text(), target);
        // The file dialog opened once and suggested a name made of artist and album, with the
        // slash in AC/DC replaced.
        QCOMPARE(m_box->chooserFolders.size(), 1);
        QVERIFY(m_box->chooserFolders.first().endsWith(
            QStringLiteral("/Lyrics/AC_DC - Back in Black.jpg")));
    } else {
        // A failed or refused download must leave both the existing picture and the path in the
        // lyrics window as they were.
        QCOMPARE(readFile(target), old);
        QCOMPARE(suite.lyrics.Edit17_Lyrics->text(), QStringLiteral("/old/picture.jpg"));
    }
    // One file in the folder in either case: a download that was refused or broken off must not
    // leave a temporary file there.
    QCOMPARE(QDir(m_env->dataPath(QStringLiteral("Lyrics"))).entryList(QDir::Files).size(), 1);
}

// The tests create real windows, so they need the full application object and not the one without
// a GUI.
QTEST_MAIN(TestLyrics)
#include "tst_lyrics.moc"
