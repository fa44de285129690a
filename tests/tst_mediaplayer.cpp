// The movie home server, the video player and the image viewer: listings of real folder trees,
// playback of a real video made with ffmpeg, the hand-over to the movie lookup against a
// loopback server, and the picture strip of a real folder.
#include "app/TForm1.h"
#include "media/movies/MoviesPage.h"
#include "media/player/ImageViewerPage.h"
#include "media/player/MoviePlayerPage.h"
#include "media/player/VideoPlayer.h"
#include "media/player/VideoPlayerPage.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "services/PageIndex.h"
#include "services/PictureStrip.h"
#include "tests/support/PeerServer.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMediaPlayer>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace duv;
using namespace duv::test;

namespace {

// Writes five bytes that no player could open, which is enough for the listing tests because they
// go by name. Callers pass paths such as A/sub1/deep/Deep.mp4 without making the folders first, so
// this relies on writeFile() creating them. Tests that play something use makeVideo() instead.
void touch(const QString& path)
{
    writeFile(path, "movie");
}

// save() gets no format here and picks it from the suffix, so .jpg, .JPG and .JPEG all become JPEG
// files. A failed QVERIFY in this helper returns to the caller, which then runs on, so the first
// reported failure is the one to read.
void writePicture(const QString& path)
{
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(path));
}

} // namespace

// Qt Test calls init() and cleanup() around each test and around each row of its _data() function,
// so no folder, dialog script or window carries over. Pages are driven alone where that is enough,
// and inside a complete TForm1 where two pages must work together or a setting has to last.
class TestMediaPlayer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    // Movie home server.
    void titleFromFileName_data();
    void titleFromFileName();
    void listingOwnFilesBeforeSubFolders();
    void listingRefusals_data();
    void listingRefusals();
    void cancelledListingListsNothing();
    void openServerFolderRemembersTheFile();
    void clickShowsDoubleClickPlays();
    void addToMovieProgramReachesTheLookup_data();
    void addToMovieProgramReachesTheLookup();
    void serverSettingRoundTrip();

    // Video player.
    void videoPlays();
    void unplayableFileShowsTheError();
    void sideBarHideAndShow();

    // Image viewer.
    void pictureKinds_data();
    void pictureKinds();
    void pictureClickShowsItLarge();

private:
    MoviePlayerPage* makeServerPage();
    void listPreset(MoviePlayerPage* page, const QString& preset);
    QString makeVideo();

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<QTemporaryDir> m_share;
    // The server page is built on this string, and listingRefusals() clears it afterwards and
    // expects the page to notice. The page therefore has to read this very string when it lists,
    // and the string must outlive the page.
    QString m_serverRoot;
};

void TestMediaPlayer::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_env->createDataRoot();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_host = std::make_unique<RecordingHost>();
    m_share = std::make_unique<QTemporaryDir>();
    // path() comes without a trailing separator, while the tests append names such as
    // "A/First.mp4" straight to the root.
    m_serverRoot = m_share->path() + QLatin1Char('/');
}

// The host goes first because its window holds the page from makeServerPage(). The page is thus
// gone before the dialogs it reports to and the folder it lists.
void TestMediaPlayer::cleanup()
{
    m_host.reset();
    m_dialogs.reset();
    m_share.reset();
    m_env.reset();
}

// The page hangs on the host's window, so callers must not delete it; cleanup() ends it together
// with the host.
MoviePlayerPage* TestMediaPlayer::makeServerPage()
{
    auto* page = new MoviePlayerPage(m_serverRoot, nullptr, *m_host, &m_host->window);
    return page;
}

// Runs one complete listing and returns when it has ended. The spy exists before the start, so a
// quick end cannot be missed, and it is new for each call, so the count of 1 stands for this
// listing alone.
void TestMediaPlayer::listPreset(MoviePlayerPage* page, const QString& preset)
{
    QSignalSpy finished(page, &MoviePlayerPage::listingFinished);
    // findText() gives -1 for a preset the box lacks. That clears the selection, the page refuses
    // to list, and the wait below runs its full 20 seconds before failing.
    page->ComboBox_Folders->setCurrentIndex(page->ComboBox_Folders->findText(preset));
    page->listPresetFolder();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
}

// Makes a three second test pattern of 160x120 at 25 frames a second, 75 frames in all. The result
// is empty when ffmpeg is missing, takes longer than a minute or ends with an error, so callers
// check for that before they use the path.
QString TestMediaPlayer::makeVideo()
{
    const QString path = m_share->filePath(QStringLiteral("clip.mp4"));
    QProcess ffmpeg;
    // The pixel format is set because testsrc delivers RGB, from which libx264 would choose 4:4:4
    // video, and many decoders do not take that.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("testsrc=size=160x120:rate=25"), QStringLiteral("-t"),
                  QStringLiteral("3"), QStringLiteral("-c:v"), QStringLiteral("libx264"),
                  QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return {};
    return path;
}

// ---- Movie home server -------------------------------------------------------------------

void TestMediaPlayer::titleFromFileName_data()
{
    // The rows agree with one rule: cut at the first "19", or at the first "20" if there is no
    // "19", then drop the blank or bracket left at the end. "The Matrix (1999)" is cut to "The
    // Matrix (" and ends as "The Matrix".
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::newRow("year in brackets") << "The Matrix (1999)"
                                      << "The Matrix";
    QTest::newRow("year after a blank") << "Heat 1995"
                                        << "Heat";
    // Without a "19" the cut falls at the "20" of 2049, not at the real year 2017, so the number
    // in the title is lost.
    QTest::newRow("first 20 wins when no 19") << "Blade Runner 2049 (2017)"
                                              << "Blade Runner";
    // The "19" of 1917 stands at the very start, so nothing remains.
    // addToMovieProgramReachesTheLookup() uses the same name to show what an empty title leads to.
    QTest::newRow("title that is a year") << "1917 (2019)"
                                          << "";
    QTest::newRow("no year") << "Home Movie"
                             << "Home Movie";
    // "19" is looked for in the whole name before "20" is tried, so the cut falls at 1999 although
    // 2009 comes earlier.
    QTest::newRow("19 before 20") << "Avatar 2009 1999 cut"
                                  << "Avatar 2009";
}

void TestMediaPlayer::titleFromFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QCOMPARE(MovieTitleFromFileName(name), title);
}

void TestMediaPlayer::listingOwnFilesBeforeSubFolders()
{
    // The folder's own movies come first, then each sub-folder's, depth first; other files and
    // folders that only look like movies stay out.
    const QString a = m_serverRoot + QStringLiteral("A/");
    // The files are made in another order than the one expected below, so a listing that merely
    // kept the order of creation would fail. The endings .MP4 and .Mp4 show that case does not
    // matter.
    touch(a + QStringLiteral("sub1/deep/Deep.mp4"));
    touch(a + QStringLiteral("sub1/Alien (1979).mp4"));
    touch(a + QStringLiteral("sub0/Brazil 1985.MP4"));
    touch(a + QStringLiteral("Zulu (1964).mp4"));
    touch(a + QStringLiteral("Amadeus (1984).Mp4"));
    touch(a + QStringLiteral("notes.txt"));
    // This listing takes MP4 files alone, unlike FindServerVideos() of the movie tools, which also
    // finds .mkv and .avi.
    touch(a + QStringLiteral("Arrival.mkv"));
    // A folder whose name ends in .mp4 must not be listed as a movie.
    QVERIFY(QDir().mkpath(a + QStringLiteral("folder.mp4")));
    // Lies beside the chosen folder, so it may not appear until preset B is listed.
    touch(m_serverRoot + QStringLiteral("B/Other.mp4"));

    MoviePlayerPage* page = makeServerPage();
    listPreset(page, QStringLiteral("A"));
    QStringList listed;
    for (int row = 0; row < page->FileListBoxEx1_Movies->count(); ++row)
        listed << page->FileListBoxEx1_Movies->item(row)->text();
    // Within one level names are in order: Amadeus before Zulu, sub0 before sub1. Alien comes
    // before Deep because sub1 lists its own file before it goes down into sub1/deep.
    QCOMPARE(listed, (QStringList{a + QStringLiteral("Amadeus (1984).Mp4"),
                                  a + QStringLiteral("Zulu (1964).mp4"),
                                  a + QStringLiteral("sub0/Brazil 1985.MP4"),
                                  a + QStringLiteral("sub1/Alien (1979).mp4"),
                                  a + QStringLiteral("sub1/deep/Deep.mp4")}));
    QVERIFY(m_dialogs->shown.isEmpty());
    // The window is not shown in this test, so isVisible() would be false in any case.
    // isVisibleTo(page) tells whether the bar itself has been hidden.
    QVERIFY(!page->ProgressBar_Listing->isVisibleTo(page));

    // A new listing replaces the old one.
    listPreset(page, QStringLiteral("B"));
    QCOMPARE(page->FileListBoxEx1_Movies->count(), 1);
}

void TestMediaPlayer::listingRefusals_data()
{
    QTest::addColumn<bool>("pathBox");
    QTest::addColumn<bool>("server");
    QTest::addColumn<bool>("preset");
    QTest::addColumn<QString>("message");
    // Each row takes away one of the three things a listing needs and leaves the other two, so the
    // message can be traced to that one.
    QTest::newRow("empty path box") << false << true << true << "You must insert a search string";
    QTest::newRow("no server") << true << false << true
                               << "Please select your Movie Server folder first.";
    QTest::newRow("no preset") << true << true << false << "Please choose a letter";
}

void TestMediaPlayer::listingRefusals()
{
    QFETCH(bool, pathBox);
    QFETCH(bool, server);
    QFETCH(bool, preset);
    QFETCH(QString, message);
    touch(m_serverRoot + QStringLiteral("A/Kept.mp4"));
    MoviePlayerPage* page = makeServerPage();
    QCOMPARE(page->MediaURL_Movies->text(), m_serverRoot);
    // An entry from an earlier listing. If the count is still 1 at the end, the refusal neither
    // emptied the list nor added Kept.mp4.
    page->FileListBoxEx1_Movies->addItem(QStringLiteral("/earlier/Listed.mp4"));
    if (!pathBox)
        page->MediaURL_Movies->clear();
    // Cleared after the page was made, so the path box still has its text and the missing server
    // is the one thing wrong.
    if (!server)
        m_serverRoot.clear();
    // Index 1 has to be the preset "A", the folder that really holds a movie; the next line checks
    // this. Index -1 leaves nothing selected and the current text empty.
    page->ComboBox_Folders->setCurrentIndex(preset ? 1 : -1);
    QCOMPARE(page->ComboBox_Folders->currentText(), preset ? QStringLiteral("A") : QString());
    page->listPresetFolder();
    QCOMPARE(m_dialogs->messages, QStringList{message});
    QVERIFY(!page->isListing());
    QCOMPARE(page->FileListBoxEx1_Movies->count(), 1);
}

void TestMediaPlayer::cancelledListingListsNothing()
{
    // arg() replaces both %1 marks, so i = 7 gives C/7/Movie 7.mp4. Fifty folders give the walk
    // something to do.
    for (int i = 0; i < 50; ++i)
        touch(m_serverRoot + QStringLiteral("C/%1/Movie %1.mp4").arg(i));
    MoviePlayerPage* page = makeServerPage();
    // Lives through the whole test, while listPreset() has a spy of its own. It counts 1 after the
    // cancel and 2 after the complete listing, so the refused second start must not send a signal.
    QSignalSpy finished(page, &MoviePlayerPage::listingFinished);
    page->ComboBox_Folders->setCurrentIndex(page->ComboBox_Folders->findText(QStringLiteral("C")));
    page->listPresetFolder();
    // From the start to the click on Cancel the test does not go back to the event loop, so these
    // checks see the page in the middle of its work.
    QVERIFY(page->isListing());
    QVERIFY(page->ProgressBar_Listing->isVisibleTo(page));
    QVERIFY(!page->ComboBox_Folders->isEnabled());
    // A second start while the walk runs is refused.
    page->listPresetFolder();
    page->Button_CancelListing->click();
    // A cancelled listing must still send listingFinished. Without it nobody waiting for the end
    // would learn of it, and this wait would time out.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QCOMPARE(page->FileListBoxEx1_Movies->count(), 0);
    QVERIFY(!page->isListing());
    QVERIFY(page->ComboBox_Folders->isEnabled());
    QVERIFY(!page->ProgressBar_Listing->isVisibleTo(page));

    // The next listing is whole again.
    listPreset(page, QStringLiteral("C"));
    QCOMPARE(page->FileListBoxEx1_Movies->count(), 50);
    QCOMPARE(finished.count(), 2);
}

void TestMediaPlayer::openServerFolderRemembersTheFile()
{
    MoviePlayerPage* page = makeServerPage();
    const QString first = m_serverRoot + QStringLiteral("A/First.mp4");
    // Two answers for two dialogs: a file, then an empty string, which stands for Cancel.
    // First.mp4 is not created anywhere, as the box just takes the path.
    m_dialogs->fileAnswers << first << QString();
    page->Button_OpenServer->click();
    QCOMPARE(page->MediaURL_Movies->text(), first);
    // Cancelled: the box keeps what it had, and the dialog opened where the last file was.
    page->Button_OpenServer->click();
    QCOMPARE(page->MediaURL_Movies->text(), first);
    // The folders the dialog was opened with: the server root at first, then the path left in the
    // box by the first choice.
    QCOMPARE(m_dialogs->chooserFolders, (QStringList{m_serverRoot, first}));
}

void TestMediaPlayer::clickShowsDoubleClickPlays()
{
    const QString video = makeVideo();
    QVERIFY2(!video.isEmpty(), "ffmpeg could not make the test video");
    // QFile::rename() does not create folders, so A must exist before the clip is moved there.
    // Both places lie in the same temporary folder.
    QVERIFY(QDir().mkpath(m_serverRoot + QStringLiteral("A")));
    QVERIFY(QFile::rename(video, m_serverRoot + QStringLiteral("A/Clip (2001).mp4")));
    MoviePlayerPage* page = makeServerPage();
    // The list must be shown and laid out before visualItemRect() gives a place that can be
    // clicked.
    m_host->window.show();
    listPreset(page, QStringLiteral("A"));
    QListWidget* list = page->FileListBoxEx1_Movies;
    QCOMPARE(list->count(), 1);
    const QString path = m_serverRoot + QStringLiteral("A/Clip (2001).mp4");

    const QRect itemRect = list->visualItemRect(list->item(0));
    // Item rectangles are in the coordinates of the viewport, so the clicks go to the viewport and
    // not to the list widget.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemRect.center());
    QCOMPARE(page->MediaURL_Movies->text(), path);
    QCOMPARE(page->Label_MovieName->text(), QStringLiteral("Clip (2001).mp4"));

    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, itemRect.center());
    QCOMPARE(page->currentWidget(), page->MediaPlayer_Movies);
    QMediaPlayer* player = page->MediaPlayer_Movies->player();
    QCOMPARE(player->source(), QUrl::fromLocalFile(path));
    QTRY_COMPARE_WITH_TIMEOUT(player->playbackState(), QMediaPlayer::PlayingState, 10000);
    // Stops the player before cleanup() removes the file it has open.
    page->MediaPlayer_Movies->stop();
}

void TestMediaPlayer::addToMovieProgramReachesTheLookup_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("messages");
    // The server answers the search with "not found", so the lookup reports no movies and the
    // hand-over then adds its own message. The comparison is by order too.
    QTest::newRow("title found") << "The Matrix (1999).mp4"
                                 << "s=The+Matrix"
                                 << QStringList{"No movies found.",
                                                "Movie \"The Matrix\" sent to OMDb fetch."};
    // Nothing is fetched for an empty title, so nothing is said to be sent.
    QTest::newRow("empty title") << "1917 (2019).mp4" << QString()
                                 << QStringList{"Please enter a movie title."};
}

void TestMediaPlayer::addToMovieProgramReachesTheLookup()
{
    QFETCH(QString, file);
    QFETCH(QString, query);
    QFETCH(QStringList, messages);

    QTemporaryDir serverDir;
    // This one route answers any request that contains "s=". The test is about the hand-over, so a
    // "not found" answer is enough and no movie has to be chosen.
    const QJsonArray routes{
        QJsonObject{{QStringLiteral("match"), QStringLiteral("s=")},
                    {QStringLiteral("status"), 200},
                    {QStringLiteral("type"), QStringLiteral("application/json")},
                    {QStringLiteral("body"),
                     QStringLiteral(R"({"Response":"False","Error":"Movie not found!"})")}}};
    const QString log = serverDir.filePath(QStringLiteral("log.txt"));
    PeerServer server;
    QVERIFY(server.startRoutes(routes, serverDir.path(), log));
    SetUserSetting(QStringLiteral("Hosts/OMDb"),
                   QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    // Both files must be there before the window is made, since it takes the key and the server
    // folder from them when it starts.
    m_env->writeDataFile(QStringLiteral("settings.ini"), "[Movies]\r\nOMDbApiKey=plainKey\r\n");
    // Written without the trailing slash, while m_serverRoot has one. The comparison of Edit17
    // with the complete path below holds only if the slash is added on loading.
    m_env->writeDataFile(QStringLiteral("DUVSettings.ini"),
                         "[Movies]\r\nServerRoot=" + m_share->path().toUtf8() + "\r\n");
    const QString path = m_serverRoot + QStringLiteral("M/") + file;
    touch(path);

    TForm1 window;
    QVERIFY(window.started());
    auto* page = window.findChild<MoviePlayerPage*>();
    auto* movies = window.findChild<MoviesPage*>();
    QVERIFY(page && movies);
    // The link of an earlier movie, which the hand-over has to replace with the selected file.
    movies->Edit17->setText(QStringLiteral("/old/link.mp4"));
    listPreset(page, QStringLiteral("M"));
    QCOMPARE(page->FileListBoxEx1_Movies->count(), 1);

    // Nothing selected yet.
    page->addToMovieProgram();
    QCOMPARE(m_dialogs->messages, QStringList{QStringLiteral("Please select a movie first.")});
    // Emptied so that the comparison below sees the messages of the hand-over alone.
    m_dialogs->messages.clear();

    page->FileListBoxEx1_Movies->setCurrentRow(0);
    auto* action = page->findChild<QAction*>(QStringLiteral("AddtoMovieProgram1"));
    QVERIFY(action);
    action->trigger();
    QCOMPARE(window.currentPage(), int(PageMovies));
    // Both conditions are needed. The row with the empty title sends no request, so not being busy
    // proves little there, and the number of messages alone could be right while the lookup still
    // runs.
    QTRY_VERIFY_WITH_TIMEOUT(!movies->isBusy() && m_dialogs->messages.size() == messages.size(),
                             20000);
    QCOMPARE(m_dialogs->messages, messages);
    QCOMPARE(movies->Edit17->text(), path);
    QCOMPARE(movies->edtTitle->text(), MovieTitleFromFileName(QFileInfo(file).completeBaseName()));
    const QString requests = QString::fromUtf8(readFile(log));
    if (query.isEmpty())
        QVERIFY(requests.isEmpty());
    else
        QVERIFY2(requests.contains(query), qPrintable(requests));
}

void TestMediaPlayer::serverSettingRoundTrip()
{
    const QString share = m_share->path(); // chosen without the trailing separator
    {
        TForm1 window;
        QVERIFY(window.started());
        auto* page = window.findChild<MoviePlayerPage*>();
        QVERIFY(page);
        QCOMPARE(page->MediaURL_Movies->text(), QString());
        // The folder is chosen without a trailing slash; the message, the settings file and the
        // next start must all show it with one.
        m_dialogs->fileAnswers << share;
        window.findChild<MoviesPage*>()->selectMovieServer();
        QCOMPARE(m_dialogs->messages,
                 QStringList{QStringLiteral("Movie server set to:\n") + share + QLatin1Char('/')});
        // The listing uses the new server at once.
        touch(share + QStringLiteral("/K/Kin.mp4"));
        // Serves two checks. An empty path box would make the listing refuse, and this text is
        // what must be in Movies.txt after the close. The listing itself still goes to the server
        // folder.
        page->MediaURL_Movies->setText(QStringLiteral("/typed/path.mp4"));
        listPreset(page, QStringLiteral("K"));
        QCOMPARE(page->FileListBoxEx1_Movies->count(), 1);
        QVERIFY(window.close());
    }
    QCOMPARE(ReadIniValue(DataPath(QStringLiteral("DUVSettings.ini")), QStringLiteral("Movies"),
                          QStringLiteral("ServerRoot")),
             share + QLatin1Char('/'));
    // The path box's line goes to its file at close; it is never read back.
    QCOMPARE(m_env->readDataFile(QStringLiteral("Movies.txt")), QByteArray("/typed/path.mp4\r\n"));
    // A second window reads what the first one stored. Its box shows the server folder and not the
    // typed path.
    TForm1 window;
    QVERIFY(window.started());
    QCOMPARE(window.findChild<MoviePlayerPage*>()->MediaURL_Movies->text(),
             share + QLatin1Char('/'));
}

// ---- Video player ------------------------------------------------------------------------

void TestMediaPlayer::videoPlays()
{
    const QString video = makeVideo();
    QVERIFY2(!video.isEmpty(), "ffmpeg could not make the test video");
    VideoPlayerPage page;
    page.show();
    m_dialogs->fileAnswers << video;
    page.Button_LoadMovie->click();
    QCOMPARE(page.MediaURL->text(), video);
    QMediaPlayer* player = page.MediaPlayer1->player();
    QTRY_COMPARE_WITH_TIMEOUT(player->playbackState(), QMediaPlayer::PlayingState, 10000);
    // The playing state alone could be reported without any progress; a position above zero shows
    // that the clip really runs.
    QTRY_VERIFY_WITH_TIMEOUT(player->position() > 0, 10000);
    QVERIFY(m_dialogs->notices.isEmpty());
    auto* stop = page.findChild<QAction*>(QStringLiteral("StopPlay1"));
    QVERIFY(stop);
    stop->trigger();
    QCOMPARE(player->playbackState(), QMediaPlayer::StoppedState);
}

void TestMediaPlayer::unplayableFileShowsTheError()
{
    const QString broken = m_share->filePath(QStringLiteral("broken.mp4"));
    // The letter Z 4096 times: the file exists and is not empty, but holds no media format, so the
    // failure comes from the player and not from opening the file.
    writeFile(broken, QByteArray(4096, '\x5a'));
    VideoPlayerPage page;
    page.show();
    m_dialogs->fileAnswers << broken;
    page.Button_LoadMovie->click();
    QMediaPlayer* player = page.MediaPlayer1->player();
    QTRY_COMPARE_WITH_TIMEOUT(player->mediaStatus(), QMediaPlayer::InvalidMedia, 10000);
    // The media framework's own words, once for the file however many errors it reports.
    QCOMPARE(m_dialogs->noticeTitles, QStringList{QStringLiteral("Video Player")});
    QCOMPARE(m_dialogs->notices.size(), 1);
    QVERIFY(!m_dialogs->notices.first().isEmpty());
    // The error goes out as a notice under the title of the player, not as an ordinary message.
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestMediaPlayer::sideBarHideAndShow()
{
    TForm1 window;
    QVERIFY(window.started());
    // isVisible() is true only when all parents are shown too, so the window and the page must be
    // up before the panels are checked.
    window.show();
    window.ShowPage(PageVideoPlayer);
    auto* page = window.findChild<VideoPlayerPage*>();
    QVERIFY(page);
    auto* sideBar = window.findChild<QWidget*>(QStringLiteral("AdvSmoothPanel17"));
    page->findChild<QAction*>(QStringLiteral("MovieSideBarHide1"))->trigger();
    QVERIFY(!sideBar->isVisible());
    QVERIFY(!page->Panel_Video->isVisible());
    page->findChild<QAction*>(QStringLiteral("MovieSideBarShow1"))->trigger();
    QVERIFY(sideBar->isVisible());
    QVERIFY(page->Panel_Video->isVisible());
}

// ---- Image viewer ------------------------------------------------------------------------

void TestMediaPlayer::pictureKinds_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("footer");
    // a.jpg before B.JPG shows an order without regard to case; by character codes the capital B
    // would come first.
    QTest::newRow("both cases of JPG")
        << "ViewJPG1" << QStringList{"a.jpg", "B.JPG"} << " [ 2 JPG Images ]";
    QTest::newRow("none of the kind") << "ViewGIF1" << QStringList{} << " [ 0 GIF Images ]";
    // .JPEG counts as a kind of its own, although the format is the same as that of .jpg. The
    // footer keeps "Images" for a single one.
    QTest::newRow("JPEG apart from JPG")
        << "ViewJPEG1" << QStringList{"c.JPEG"} << " [ 1 JPEG Images ]";
}

void TestMediaPlayer::pictureKinds()
{
    QFETCH(QString, action);
    QFETCH(QStringList, listed);
    QFETCH(QString, footer);
    const QString folder = m_share->path();
    // One folder holds all the kinds, so each action has something to leave out. No action asks
    // for the .png.
    writePicture(folder + QStringLiteral("/a.jpg"));
    writePicture(folder + QStringLiteral("/B.JPG"));
    writePicture(folder + QStringLiteral("/c.JPEG"));
    writePicture(folder + QStringLiteral("/d.png"));
    ImageViewerPage page(*m_host);
    page.setFolder(folder);
    page.findChild<QAction*>(action)->trigger();
    QStringList names;
    for (const QString& path : page.AdvSmoothImageListBox1_im->paths())
        names << QFileInfo(path).fileName();
    QCOMPARE(names, listed);
    QCOMPARE(page.Label_Footer_im->text(), footer);
    QCOMPARE(page.AdvSmoothImageListBox1_im->header(), QStringLiteral("DUV IMAGE VIWER"));
    // Nothing is decoded until the strip is seen.
    QCOMPARE(page.AdvSmoothImageListBox1_im->model()->decodedCount(), 0);
}

void TestMediaPlayer::pictureClickShowsItLarge()
{
    const QString folder = m_share->path();
    writePicture(folder + QStringLiteral("/a.jpg"));
    ImageViewerPage page(*m_host);
    page.setFolder(folder);
    // Pretends that the floating picture of another page is still up; pageShown() has to take it
    // down.
    m_host->floatingShown = true;
    page.pageShown();
    QVERIFY(!m_host->floatingShown);
    QCOMPARE(page.folder(), folder); // showing the page keeps the chosen folder

    // A file gone since the listing leaves the large view as it was.
    page.showPicture(folder + QStringLiteral("/gone.jpg"));
    QVERIFY(page.picturePath().isEmpty());
    // Sends the signal of the strip directly, which checks its connection to the large view
    // without needing a shown and decoded strip.
    Q_EMIT page.AdvSmoothImageListBox1_im->pictureClicked(folder + QStringLiteral("/a.jpg"));
    QCOMPARE(page.picturePath(), folder + QStringLiteral("/a.jpg"));
    QVERIFY(page.Image_im);
    // The large view sits in the host's navigation panel, not on the page, either directly or
    // inside another widget there.
    QVERIFY(page.Image_im->parent() == m_host->navigationPanel(PageImageViewer) ||
            m_host->navigationPanel(PageImageViewer)->isAncestorOf(page.Image_im));
    QVERIFY(!page.Image_im->pixmap().isNull());
}

QTEST_MAIN(TestMediaPlayer)
#include "tst_mediaplayer.moc"
