// The "Movies" page: its local tools on real files and the online lookup against a loopback
// server replaying recorded OMDb and YouTube answers, with the dialogs and the desktop scripted.
#include "app/TForm1.h"
#include "media/movies/MovieHtml.h"
#include "media/movies/MovieLookup.h"
#include "media/movies/MovieTools.h"
#include "media/movies/MovieWindows.h"
#include "media/movies/MoviesPage.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Secrets.h"
#include "platform/Settings.h"
#include "services/PageIndex.h"
#include "services/PictureStrip.h"
#include "services/ToolPanelTab.h"
#include "services/WebSearch.h"
#include "store/GridTable.h"
#include "store/TableFile.h"
#include "tests/support/PeerServer.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace duv;
using namespace duv::test;
using namespace duv::movie;

namespace {

// Makes a row of full width with the named cells filled and the others empty. The running number
// stays empty too; fillTable() has the table assign it.
QStringList movieRow(const QString& title, const QString& year, const QString& actors,
                     const QString& imdb = {})
{
    QStringList row(ColumnCount);
    row[ColTitle] = title;
    row[ColYear] = year;
    row[ColActors] = actors;
    row[ColImdb] = imdb;
    return row;
}

// Puts a header into row 0, so rows[0] becomes table row 1 and the numbers given to selectMovie()
// and cell() start at 1. renumber() fills the number column but does not sort: the rows keep the
// order in which the test lists them.
void fillTable(GridTable& table, const QList<QStringList>& rows)
{
    QList<QStringList> all{QStringList(ColumnCount)};
    all.first()[ColTitle] = QStringLiteral("Movie Title");
    all << rows;
    table.replaceRows(std::move(all), ColumnCount);
    table.renumber();
}

// Creates the folder first, as QImage::save() does not. The default of 40x60 has the shape of a
// poster, two to three, which the test of the large poster relies on.
void writeJpeg(const QString& path, const QSize& size = QSize(40, 60))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QVERIFY(image.save(path, "JPG"));
}

// One answer of the loopback server, used when the request contains the text in match. Answers
// that come from a file or drop the connection need other fields, so those tests build the object
// themselves.
QJsonObject route(const QString& match, const QString& body, int status = 200,
                  const QString& type = QStringLiteral("application/json"))
{
    return {{QStringLiteral("match"), match},
            {QStringLiteral("body"), body},
            {QStringLiteral("status"), status},
            {QStringLiteral("type"), type}};
}

// A text that turns up nowhere else by chance, so the tests can search messages and files for it
// to prove that the key did not leak.
const QString kKey = QStringLiteral("s3cretKey42");

// Recorded answers of the services, as they answer.
const QString kSearchMatrix = QStringLiteral(
    R"({"Search":[{"Title":"The Matrix","Year":"1999","imdbID":"tt0133093","Type":"movie"},)"
    R"({"Title":"The Matrix Reloaded","Year":"2003","imdbID":"tt0234215","Type":"movie"},)"
    R"({"Title":"The Matrix Revolutions","Year":"2003","imdbID":"tt0242653","Type":"movie"}],)"
    R"("totalResults":"3","Response":"True"})");
// The backslashes inside the raw string belong to the JSON, not to C++: the parser must turn them
// into quotation marks and an accent, as the row expected in addNewMovieAddsThenUpdates() shows.
// {PORT} stands where the port of the running server belongs, which is not known here.
const QString kDetailsMatrix = QStringLiteral(
    R"({"Title":"The Matrix","Year":"1999","Rated":"R","Released":"31 Mar 1999",)"
    R"("Runtime":"136 min","Genre":"Action, Sci-Fi","Director":"Lana Wachowski, Lilly Wachowski",)"
    R"("Writer":"Lilly Wachowski","Actors":"Keanu Reeves, Laurence Fishburne",)"
    R"("Plot":"Neo says \"whoa\" at the caf\u00e9.","Language":"English","Country":"United States",)"
    R"("Awards":"Won 4 Oscars","Poster":"http://127.0.0.1:{PORT}/poster.jpg",)"
    R"("imdbID":"tt0133093","Type":"movie","Response":"True"})");
const QString kSearchAmelie = QStringLiteral(
    R"({"Search":[{"Title":"Amélie","Year":"2001","imdbID":"tt0211915"}],"Response":"True"})");
// "N/A" is how the service says that it has no poster. It must not be taken for an address to
// download.
const QString kDetailsAmelie =
    QStringLiteral(R"({"Title":"Amélie","Year":"2001","Actors":"Audrey Tautou","Poster":"N/A",)"
                   R"("imdbID":"tt0211915","Response":"True"})");
const QString kNotFound = QStringLiteral(R"({"Response":"False","Error":"Movie not found!"})");
const QString kYouTubePage = QStringLiteral(
    "<html><script>var d={\"url\":\"/watch?v=abc123XYZ_-\\u0026pp=ygU\"};</script></html>");

} // namespace

// Each test fills m_movies and m_serverRoot, starts the server if it needs one, and then calls
// makePage(). Results are checked in three places: the form and the table in memory, the dialogs
// and the desktop as recorded, and Movie.csv read back into a second table, which proves that a
// change was saved and not just shown.
class TestMovies : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    // Local tools.
    void relatedMoviesPageByThree();
    void actorsComparedTrimmedWithoutCase();
    void actorReport();
    void runtimes_data();
    void runtimes();
    void formatRuntimeMessages();
    void filter_data();
    void filter();
    void loadPosterNamesTheCopy();
    void serverVideos();
    void cleanDuplicatePostersKeepsNamesUsedElsewhere();
    void deleteRules();
    void editMovie();
    void htmlPagesEscapeHostileTitles_data();
    void htmlPagesEscapeHostileTitles();
    void encodeQueryText_data();
    void encodeQueryText();
    void detailsWindowAndLargePoster();
    void missingVideosAndPicker();
    void addVideoManually();
    void watcherSearches();
    void keyIsStoredProtected();
    void keyPanelAndPosterStrip();
    void changesSurviveARestart();

    // The lookup.
    void addNewMovieAddsThenUpdates();
    void insertOrUpdate_data();
    void insertOrUpdate();
    void oneResultStillAsksAndNoPoster();
    void searchFailuresKeepTheForm_data();
    void searchFailuresKeepTheForm();
    void testKey_data();
    void testKey();
    void fillAllYouTubeLinksSkips();
    void imdbIdLookup_data();
    void imdbIdLookup();

private:
    void makePage(const QString& key = kKey);
    void startServer(const QJsonArray& routes);
    // Looks on the page first and then in the whole host window, because the page puts some of its
    // widgets into panels of the host. Gives null if neither has one of that name and type.
    template <typename T> T* child(const char* name) const
    {
        T* found = m_page->findChild<T*>(QLatin1String(name));
        if (!found)
            found = m_host->window.findChild<T*>(QLatin1String(name));
        return found;
    }
    void runAndWait(QPushButton* button);
    QStringList serverLog() const;

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<RecordingShell> m_shell;
    std::unique_ptr<RecordingHost> m_host;
    // The page works on this table itself, not on a copy, so tests can change it behind the page
    // and read results from it. It must outlive the page.
    std::unique_ptr<GridTable> m_movies;
    QString m_serverRoot;
    // Deleted by hand in cleanup(). Deleting a widget also takes it from its parent, so the host's
    // window does not delete it again.
    MoviesPage* m_page = nullptr;
    std::unique_ptr<PeerServer> m_server;
    std::unique_ptr<QTemporaryDir> m_serverDir;
};

void TestMovies::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_env->createDataRoot();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_shell = std::make_unique<RecordingShell>();
    m_host = std::make_unique<RecordingHost>();
    // One row, the header: a table without movies, which the tests of the empty case use as it is.
    m_movies = std::make_unique<GridTable>(ColumnCount, 1);
    m_serverRoot.clear();
}

// The page goes first because it holds references to the table and the host. The server ends after
// it, so no page is left that could still send a request to it.
void TestMovies::cleanup()
{
    delete m_page;
    m_page = nullptr;
    m_server.reset();
    m_serverDir.reset();
    m_host.reset();
    m_movies.reset();
    m_shell.reset();
    m_dialogs.reset();
    m_env.reset();
}

// Called after the table, the server folder and the host settings are prepared, so that the page
// finds them when it is built. An empty key gives a page on which none was saved yet.
void TestMovies::makePage(const QString& key)
{
    m_page = new MoviesPage(*m_movies, m_serverRoot, key, *m_host, &m_host->window);
}

void TestMovies::startServer(const QJsonArray& routes)
{
    // The folder holds the server's working files and the log that serverLog() reads, so it is
    // made before the server and is removed after it.
    m_serverDir = std::make_unique<QTemporaryDir>();
    m_server = std::make_unique<PeerServer>();
    QVERIFY(m_server->startRoutes(routes, m_serverDir->path(),
                                  m_serverDir->filePath(QStringLiteral("log.txt"))));
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(m_server->port());
    // Films and trailers both go to the one loopback server, and the routes tell them apart.
    // Without these settings the page would not ask this server.
    SetUserSetting(QStringLiteral("Hosts/OMDb"), base);
    SetUserSetting(QStringLiteral("Hosts/YouTube"), base);
}

// One line for each request in the order of arrival, starting with path and query. Call it only
// after startServer(), which creates the folder of the log.
QStringList TestMovies::serverLog() const
{
    return PeerServer::logLines(m_serverDir->filePath(QStringLiteral("log.txt")));
}

// For clicks that start a background operation. A click that ends at a message sends no
// operationFinished, and the wait would then run for 30 seconds and fail; such tests click the
// button directly.
void TestMovies::runAndWait(QPushButton* button)
{
    QVERIFY(button);
    // Set up before the click, so that an operation that ends at once is counted too.
    QSignalSpy finished(m_page, &MoviesPage::operationFinished);
    button->click();
    QTRY_VERIFY_WITH_TIMEOUT(finished.count() == 1, 30000);
    QVERIFY(!m_page->isBusy());
}

// ---- Local tools -------------------------------------------------------------------------

void TestMovies::relatedMoviesPageByThree()
{
    QList<QStringList> rows{movieRow(QStringLiteral("Alpha"), QStringLiteral("2000"),
                                     QStringLiteral("Ann Roe, Ben Lake"))};
    // The shared actor is written in another case and stands second in the list, yet must be
    // found. Seven matches make pages of three, three and one.
    for (int i = 1; i <= 7; ++i)
        rows << movieRow(QStringLiteral("Related %1").arg(i), QStringLiteral("2001"),
                         QStringLiteral("Zed Zee, ann roe"));
    rows << movieRow(QStringLiteral("Unrelated"), QStringLiteral("2002"),
                     QStringLiteral("Cy Dunn"));
    fillTable(*m_movies, rows);
    makePage();
    m_page->selectMovie(1, false);
    QCOMPARE(m_page->relatedRows().size(), 7);

    auto* prev = child<QPushButton>("btnRelatedPrev");
    auto* next = child<QPushButton>("btnRelatedNext");
    const auto titles = [this] {
        QStringList shown;
        for (const char* name : {"RelatedTitle1", "RelatedTitle2", "RelatedTitle3"})
            shown << child<QLabel>(name)->text();
        return shown;
    };
    QCOMPARE(titles(), (QStringList{"Related 1", "Related 2", "Related 3"}));
    QVERIFY(!prev->isEnabled());
    QVERIFY(next->isEnabled());
    next->click();
    QCOMPARE(titles(), (QStringList{"Related 4", "Related 5", "Related 6"}));
    QVERIFY(prev->isEnabled());
    next->click();
    // The last page has one movie. The two other labels must be emptied, or they would go on
    // showing Related 5 and Related 6.
    QCOMPARE(titles(), (QStringList{"Related 7", "", ""}));
    QVERIFY(!next->isEnabled());
    // Two steps back from the third page reach the first one, where the button must be disabled
    // again.
    prev->click();
    prev->click();
    QVERIFY(!prev->isEnabled());

    // Opening a related movie keeps the strip as it was.
    QTest::mouseClick(child<QLabel>("RelatedTitle2"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>("edtTitle")->text(), QStringLiteral("Related 2"));
    QCOMPARE(m_page->relatedRows().size(), 7);
    // The size alone would prove nothing: Related 2 itself has seven related movies, Alpha and the
    // six others. A strip built anew would start with Alpha, so the titles show that it was kept.
    QCOMPARE(titles(), (QStringList{"Related 1", "Related 2", "Related 3"}));
}

void TestMovies::actorsComparedTrimmedWithoutCase()
{
    // Row 2 writes the shared actor in small letters with a blank before the comma and still
    // counts. Row 3 shares him as well but has no title, so it is left out.
    fillTable(
        *m_movies,
        {movieRow(QStringLiteral("One"), QStringLiteral("1"), QStringLiteral("Ann Roe, Ben Lake")),
         movieRow(QStringLiteral("Two"), QStringLiteral("2"), QStringLiteral("ben lake , Cy Dunn")),
         movieRow(QString(), QStringLiteral("3"), QStringLiteral("Ben Lake")),
         movieRow(QStringLiteral("Four"), QStringLiteral("4"), QString())});
    makePage();
    m_page->selectMovie(1, false);
    QCOMPARE(m_page->relatedRows(), (QList<int>{2}));
    // A movie without actors has no related movies.
    m_page->selectMovie(4, false);
    QVERIFY(m_page->relatedRows().isEmpty());
    // The index follows a change of the table.
    m_movies->setCell(4, ColActors, QStringLiteral("Cy Dunn"));
    m_page->selectMovie(4, false);
    QCOMPARE(m_page->relatedRows(), (QList<int>{2}));
}

void TestMovies::actorReport()
{
    // The report is about the first actor of the selected movie, Ann Roe. "Joann Roe" contains
    // that name as a part, so a plain text search would wrongly list Two; whole names have to be
    // compared.
    fillTable(*m_movies,
              {movieRow(QStringLiteral("One"), QStringLiteral("1990"),
                        QStringLiteral("Ann Roe, Ben Lake")),
               movieRow(QStringLiteral("Two"), QStringLiteral("1995"), QStringLiteral("Joann Roe")),
               movieRow(QStringLiteral("Three"), QStringLiteral("2000"),
                        QStringLiteral("Cy Dunn, Ann Roe"))});
    makePage();
    m_page->selectMovie(1, false);
    QCOMPARE(child<QPlainTextEdit>("Memo_CastBrowser")->toPlainText().split(QLatin1Char('\n')),
             (QStringList{"Movies For: Ann Roe", QString(38, QLatin1Char('-')), "One (1990)",
                          "Three (2000)"}));
}

void TestMovies::runtimes_data()
{
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<QString>("formatted");
    QTest::newRow("N/A stays") << "N/A"
                               << "N/A";
    // Below an hour there is no hour part. From 60 on both parts are written, even "0 m". 136 is
    // two hours of 60 and a rest of 16.
    QTest::newRow("59 min") << "59 min"
                            << "59 m";
    QTest::newRow("60 min") << "60 min"
                            << "1 h 0 m";
    QTest::newRow("136 MIN") << "136 MIN"
                             << "2 h 16 m";
    // A text already in the new form must come back unchanged, so that formatting the whole table
    // a second time does no harm.
    QTest::newRow("formatted stays") << "2 h 16 m"
                                     << "2 h 16 m";
    QTest::newRow("bare number") << "45"
                                 << "45 m";
}

// Checks the conversion of one text; formatRuntimeMessages() covers the run over the whole table.
void TestMovies::runtimes()
{
    QFETCH(QString, runtime);
    QFETCH(QString, formatted);
    QCOMPARE(FormatRuntimeText(runtime), formatted);
}

void TestMovies::formatRuntimeMessages()
{
    makePage();
    // Row 0 is the header and does not count as a movie, so both tools have to stop with a
    // message.
    m_page->formatRuntimes();
    QCOMPARE(m_dialogs->shown.last(), QStringLiteral("No movies found to reformat."));
    m_page->pickRandomMovie();
    QCOMPARE(m_dialogs->shown.last(), QStringLiteral("No movies available."));

    QStringList first = movieRow(QStringLiteral("A"), QStringLiteral("1"), {});
    first[ColRuntime] = QStringLiteral("136 min");
    QStringList second = movieRow(QStringLiteral("B"), QStringLiteral("2"), {});
    second[ColRuntime] = QStringLiteral("N/A");
    fillTable(*m_movies, {first, second});
    m_page->formatRuntimes();
    // Two movies, but "N/A" comes back unchanged, so only one is counted.
    QCOMPARE(m_dialogs->shown.last(), QStringLiteral("Reformatted 1 runtimes successfully."));
    // Reads the file into a fresh table, which shows that the new text was saved and is not just
    // in memory.
    GridTable reread(ColumnCount, 1);
    QCOMPARE(LoadTable(reread, DataPath(QStringLiteral("Movie.csv"))), LoadResult::Loaded);
    QCOMPARE(reread.cell(1, ColRuntime), QStringLiteral("2 h 16 m"));
    // Nothing is left to change on the second run, and that gets a message of its own instead of a
    // count of 0.
    m_page->formatRuntimes();
    QCOMPARE(m_dialogs->shown.last(), QStringLiteral("No runtimes required reformatting."));
}

void TestMovies::filter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("shown");
    // Only row 12 has "12" in its number or title: its title is "Movie 112", while the others run
    // from "Movie 101" to "Movie 111".
    QTest::newRow("running number") << "12" << QList<int>{12};
    // The blanks around the text are cut off before the search.
    QTest::newRow("title, any case") << "  GOLDEN " << QList<int>{3};
    QTest::newRow("actor") << "ann roe" << QList<int>{5};
    // Each row has this genre, so a search that included it would show all twelve.
    QTest::newRow("genre is not searched") << "western" << QList<int>{};
    // Number, title and actors are joined by single blanks and searched as one text, so a match
    // may reach from one column into the next. For row 12 that text starts with "12 Movie 112 Cy".
    QTest::newRow("number, title and actors read as one text")
        << "12 movie 112 cy" << QList<int>{12};
    QTest::newRow("empty shows all") << "" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
}

void TestMovies::filter()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, shown);
    QList<QStringList> rows;
    for (int i = 1; i <= 12; ++i) {
        QStringList row = movieRow(QStringLiteral("Movie %1").arg(i + 100), QStringLiteral("2000"),
                                   QStringLiteral("Cy Dunn"));
        row[ColGenre] = QStringLiteral("Western");
        rows << row;
    }
    // rows counts from 0 and the table from 1 below its header, so these become rows 3 and 5 of
    // the expected lists.
    rows[2][ColTitle] = QStringLiteral("Golden Road");
    rows[4][ColActors] = QStringLiteral("Ann Roe");
    fillTable(*m_movies, rows);
    makePage();
    // Setting the text is enough to filter; there is no button to press. Rows that do not match
    // are hidden and stay in the table.
    child<QLineEdit>("edtGridSearch")->setText(text);
    QList<int> visible;
    for (int row = 1; row < m_movies->rowCount(); ++row)
        if (!m_movies->isRowHidden(row))
            visible << row;
    QCOMPARE(visible, shown);
}

void TestMovies::loadPosterNamesTheCopy()
{
    fillTable(*m_movies, {movieRow(QStringLiteral("Alien"), QStringLiteral("1979"), {})});
    makePage();
    // A source outside the poster folder, so that a copy has to be made.
    const QString source = m_env->drive() + QStringLiteral("/pictures/x.png");
    QDir().mkpath(QFileInfo(source).absolutePath());
    QImage image(20, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(source, "PNG"));
    // The title in the form differs from the one in the table, and the copy must take its name
    // from the form. No movie is selected here.
    child<QLineEdit>("edtTitle")->setText(QStringLiteral("Alien: Director's Cut"));
    child<QLineEdit>("edtYear")->setText(QStringLiteral("1979"));
    m_dialogs->fileAnswers << source;
    m_page->loadPoster();
    // The name is title, underscore and year with the suffix of the source. The colon, which
    // Windows does not allow in file names, becomes an underscore, while the blank and the
    // apostrophe stay.
    const QString target = MoviePosterFolder() + QStringLiteral("/Alien_ Director's Cut_1979.png");
    QVERIFY(QFileInfo(target).isFile());
    // Equal bytes mean that the file was copied, not decoded and saved again.
    QCOMPARE(readFile(target), readFile(source));
    QCOMPARE(child<QLineEdit>("Image_Add22")->text(), target);
    QVERIFY(!child<QLabel>("Image_Poster")->pixmap().isNull());
}

void TestMovies::serverVideos()
{
    QTemporaryDir share;
    const QString root = share.path();
    // Three of the five fit: dots, underscores, hyphens and brackets count as blanks, and case
    // does not matter. "Matrix Reloaded" lacks the word "The", and the .txt is no video.
    for (const char* name :
         {"A/The.Matrix.1999.1080p.mkv", "A/Matrix Reloaded.mp4", "B/C/the matrix.MP4",
          "B/the matrix.txt", "the_matrix-(remastered).avi"}) {
        const QString path = root + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeFile(path, "x");
    }
    // A link back up the tree would walk for ever.
    QVERIFY(QFile::link(root, root + QStringLiteral("/B/loop")));
    // Full paths come back; the loop makes them relative so that the comparison does not depend on
    // the name of the temporary folder.
    QStringList found = FindServerVideos(root, QStringLiteral("The Matrix"));
    for (QString& path : found)
        path = QDir(root).relativeFilePath(path);
    // A folder's own files come before those of its sub-folders.
    QCOMPARE(found, (QStringList{"the_matrix-(remastered).avi", "A/The.Matrix.1999.1080p.mkv",
                                 "B/C/the matrix.MP4"}));
    // An empty root gives an empty result and must not be taken as the current folder.
    QVERIFY(FindServerVideos(QString(), QStringLiteral("The Matrix")).isEmpty());

    // Progress every 10th and 25th folder; a cancel stops the walk with no result.
    for (int i = 0; i < 30; ++i)
        QVERIFY(QDir().mkpath(root + QStringLiteral("/many/%1").arg(i)));
    QList<int> told;
    std::atomic_bool cancel{false};
    FindServerVideos(root, QStringLiteral("The Matrix"), [&told](int folders) { told << folders; });
    // There are now 34 folders below the root: A, B, B/C, many and its thirty. The multiples of 10
    // and 25 on the way are 10, 20, 25 and 30, and the next one, 40, is not reached. Following the
    // link would bring further reports.
    QCOMPARE(told, (QList<int>{10, 20, 25, 30}));
    // The first report, at the tenth folder, sets the flag that the walk watches. Matches found up
    // to then are dropped, so a caller cannot mistake a part for the complete result.
    const QStringList cancelled = FindServerVideos(
        root, QStringLiteral("The Matrix"), [&cancel](int) { cancel = true; }, &cancel);
    QVERIFY(cancelled.isEmpty());

    // Edit Movie without a link walks the share and lets the user choose among the matches.
    fillTable(*m_movies, {movieRow(QStringLiteral("The Matrix"), QStringLiteral("1999"), {})});
    // Set before the page is made. The slash at the end is the form in which the page expects the
    // folder.
    m_serverRoot = root + QLatin1Char('/');
    makePage();
    m_page->selectMovie(1, false);
    // Answers count from 0, so 1 picks the second match in the order shown above, the .mkv in
    // folder A.
    m_dialogs->itemAnswers << 1;
    runAndWait(child<QPushButton>("btnEditMovie"));
    QCOMPARE(m_dialogs->itemCaptions, (QStringList{"Select video file for \"The Matrix\""}));
    QVERIFY(m_movies->cell(1, ColVideo).endsWith(QStringLiteral("A/The.Matrix.1999.1080p.mkv")));
    QCOMPARE(m_dialogs->shown.last(), QStringLiteral("Movie \"The Matrix\" saved and MP4 linked."));
}

void TestMovies::cleanDuplicatePostersKeepsNamesUsedElsewhere()
{
    const QString folder = MoviePosterFolder();
    writeJpeg(folder + QStringLiteral("/used_here.jpg"));
    writeJpeg(folder + QStringLiteral("/used_elsewhere.jpg"));
    writeJpeg(folder + QStringLiteral("/orphan.jpg"));
    QStringList a = movieRow(QStringLiteral("A"), QStringLiteral("1"), {});
    a[ColPoster] = folder + QStringLiteral("/used_here.jpg");
    QStringList b = movieRow(QStringLiteral("B"), QStringLiteral("2"), {});
    // Another folder, Windows separators and another case. Posters are matched by file name alone,
    // so this entry protects used_elsewhere.jpg in the poster folder.
    b[ColPoster] = QStringLiteral("D:\\Other\\Used_Elsewhere.JPG");
    fillTable(*m_movies, {a, b});
    makePage();
    m_dialogs->yesNoAnswers << true;
    m_page->cleanDuplicatePosters();
    // The question names the files, so the user sees what goes before anything is deleted.
    QCOMPARE(m_dialogs->questions,
             (QStringList{"Delete these 1 unused posters?\n" + folder + "/orphan.jpg"}));
    QCOMPARE(m_dialogs->shown.last(), QStringLiteral("Deleted 1 unused poster files."));
    QVERIFY(!QFile::exists(folder + QStringLiteral("/orphan.jpg")));
    QVERIFY(QFile::exists(folder + QStringLiteral("/used_here.jpg")));
    QVERIFY(QFile::exists(folder + QStringLiteral("/used_elsewhere.jpg")));
    // With nothing left to delete there is no question, and no answer is prepared for one.
    m_page->cleanDuplicatePosters();
    QCOMPARE(m_dialogs->shown.last(), QStringLiteral("No unused posters found."));
}

void TestMovies::deleteRules()
{
    makePage();
    // No movie in the table: there is a message, and no file is written, so an empty table cannot
    // replace a saved one.
    child<QPushButton>("btnDeleteMovie")->click();
    QCOMPARE(m_dialogs->shown, (QStringList{"No Movies to save — skipping write!"}));
    QVERIFY(!QFile::exists(DataPath(QStringLiteral("Movie.csv"))));

    fillTable(*m_movies, {movieRow(QStringLiteral("Zulu"), QStringLiteral("1"), {}),
                          movieRow(QStringLiteral("Alpha"), QStringLiteral("2"), {}),
                          movieRow(QStringLiteral("Mike"), QStringLiteral("3"), {})});
    // Row 2 is Alpha, since fillTable() does not sort. Zulu and Mike remain.
    m_page->selectMovie(2, false);
    m_dialogs->shown.clear();
    child<QPushButton>("btnDeleteMovie")->click();
    QCOMPARE(m_dialogs->shown, (QStringList{"Deleted Movie"}));
    QCOMPARE(child<QLineEdit>("edtTitle")->text(), QString());
    GridTable reread(ColumnCount, 1);
    QCOMPARE(LoadTable(reread, DataPath(QStringLiteral("Movie.csv"))), LoadResult::Loaded);
    // The header and two movies. Deleting also sorts by title and numbers again, so Mike comes
    // before Zulu although he was entered last.
    QCOMPARE(reread.rowCount(), 3);
    QCOMPARE(reread.row(1).mid(0, 2), (QStringList{"1", "Mike"}));
    QCOMPARE(reread.row(2).mid(0, 2), (QStringList{"2", "Zulu"}));
    QCOMPARE(child<QLabel>("lblMovieCount")->text(), QStringLiteral("2 - Total Movies"));

    // The menu entry deletes the last ones without a word about the file.
    m_page->selectMovie(1, false);
    m_page->deleteMovie(true);
    // Mike is gone by now, so row 1 is Zulu, the last movie. The message about an empty table,
    // seen at the start of this test, must not appear here.
    m_page->selectMovie(1, false);
    m_dialogs->shown.clear();
    m_page->deleteMovie(true);
    QCOMPARE(m_dialogs->shown, (QStringList{"Deleted Movie"}));
    QCOMPARE(m_movies->rowCount(), 1);
}

void TestMovies::editMovie()
{
    fillTable(*m_movies, {movieRow(QStringLiteral("Alpha"), QStringLiteral("1"), {})});
    makePage();
    m_page->selectMovie(1, false);
    // Blanks alone count as no title. The refusal comes before any work is started, so a plain
    // click is enough.
    child<QLineEdit>("edtTitle")->setText(QStringLiteral("  "));
    child<QPushButton>("btnEditMovie")->click();
    QCOMPARE(m_dialogs->shown.last(), QStringLiteral("Please enter a movie title."));

    child<QLineEdit>("edtTitle")->setText(QStringLiteral(" Alpha Two "));
    child<QLineEdit>("Edit11a")->setText(QStringLiteral(" tt01 "));
    // No server folder: no walk, the link stays empty.
    runAndWait(child<QPushButton>("btnEditMovie"));
    QVERIFY(m_dialogs->shown.contains(
        "No MP4 file was found automatically for \"Alpha Two\".\nPlease right-click and choose "
        "Add MP4 Movie Manually, or use the Add button."));
    QCOMPARE(m_movies->rowCount(), 2);
    // Title and identifier are stored without the blanks typed around them.
    QCOMPARE(m_movies->cell(1, ColTitle), QStringLiteral("Alpha Two"));
    QCOMPARE(m_movies->cell(1, ColImdb), QStringLiteral("tt01"));
    GridTable reread(ColumnCount, 1);
    QCOMPARE(LoadTable(reread, DataPath(QStringLiteral("Movie.csv"))), LoadResult::Loaded);
    QCOMPARE(reread.cell(1, ColTitle), QStringLiteral("Alpha Two"));

    // A table that cannot be written is told; the change stays in memory for the close.
    QVERIFY(QFile::remove(DataPath(QStringLiteral("Movie.csv"))));
    // A folder in the place of the file makes every attempt to write it fail, whatever rights the
    // test runs with.
    QVERIFY(QDir().mkpath(DataPath(QStringLiteral("Movie.csv"))));
    child<QLineEdit>("edtGenre")->setText(QStringLiteral("Drama"));
    // With a link in the form there is no search, so the edit is finished when click() returns.
    child<QLineEdit>("Edit17")->setText(QStringLiteral("/films/alpha.mp4"));
    child<QPushButton>("btnEditMovie")->click();
    QCOMPARE(m_dialogs->errors.size(), 1);
    QVERIFY(m_dialogs->errors.first().startsWith(QStringLiteral("Error saving CSV: ")));
    QCOMPARE(m_movies->cell(1, ColGenre), QStringLiteral("Drama"));
    QVERIFY(QDir().rmdir(DataPath(QStringLiteral("Movie.csv"))));

    // After Clear Information the form is a new movie.
    m_page->clearInformation();
    child<QLineEdit>("edtTitle")->setText(QStringLiteral("Beta"));
    child<QLineEdit>("Edit17")->setText(QStringLiteral("/films/beta.mp4"));
    child<QPushButton>("btnEditMovie")->click();
    QCOMPARE(m_movies->rowCount(), 3);
    QCOMPARE(m_movies->cell(2, ColNumber), QStringLiteral("2"));
    QCOMPARE(m_dialogs->shown.last(), QStringLiteral("Movie \"Beta\" saved and MP4 linked."));
}

void TestMovies::htmlPagesEscapeHostileTitles_data()
{
    QTest::addColumn<int>("page");
    // How many script blocks the page has by itself. One more would mean that the title got
    // through as markup.
    QTest::addColumn<int>("ourScripts");
    QTest::newRow("Open Movie List") << 0 << 0;
    QTest::newRow("Open Large Posters List") << 1 << 1;
    QTest::newRow("More Tools HTML") << 2 << 1;
}

void TestMovies::htmlPagesEscapeHostileTitles()
{
    QFETCH(int, page);
    QFETCH(int, ourScripts);
    // Tries both ways out: the tags would add a script to the text, and the quotation mark would
    // end an attribute and start a new one named onx. The "&" checks that escaping is done once
    // and not twice.
    const QString hostile = QStringLiteral("Tom & Jerry <script>alert(1)</script>\" onx=\"1");
    QStringList row = movieRow(hostile, QStringLiteral("1999"), QStringLiteral("A <b>Roe</b>"));
    row[ColPlot] = QStringLiteral("Plot with </p> & more");
    // The blank and above all the "#" have to be encoded in the link, because a browser would take
    // the text after "#" for a place in the page.
    row[ColPoster] = m_env->drive() + QStringLiteral("/My Posters/a #1.jpg");
    writeJpeg(row[ColPoster]);
    row[ColVideo] = QStringLiteral("/films/a & b (1).mp4");
    // A link that would run as script when clicked; it must not reach any attribute of the page.
    row[ColYouTube] = QStringLiteral("javascript:alert(1)");
    fillTable(*m_movies, {row});
    makePage();
    m_page->exportHtml(page);
    // In the order of the page numbers, so that the number picks the file.
    const QStringList files = {"MovieList.html", "MovieList_Posters.html", "MovieList_Tools.html"};
    const QString path = MoviePosterFolder() + QLatin1Char('/') + files[page];
    QVERIFY(QFile::exists(path));
    QCOMPARE(m_shell->openedUrls.last(), QUrl::fromLocalFile(path));
    // A real HTML parser reads the page: our scripts only, the title as text, links as given.
    const QString checker = QStringLiteral(R"(
import sys, json
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(self):
        super().__init__(); self.scripts = 0; self.text = []; self.attrs = []; self.tag = None
    def handle_starttag(self, tag, attrs):
        self.tag = tag
        if tag == 'script': self.scripts += 1
        self.attrs += [(tag, k, v) for k, v in attrs]
    def handle_data(self, data): self.text.append(data)
p = P(); p.feed(open(sys.argv[1], encoding='utf-8').read()); p.close()
print(json.dumps({'scripts': p.scripts, 'text': ''.join(p.text), 'attrs': p.attrs}))
)");
    QProcess python;
    // Python's parser turns entities back into characters, so the text can be compared with the
    // original, however the page has escaped it.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), checker, path});
    QVERIFY(python.waitForFinished(20000));
    const QJsonObject parsed = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    QCOMPARE(parsed.value(QStringLiteral("scripts")).toInt(), ourScripts);
    const QString text = parsed.value(QStringLiteral("text")).toString();
    QVERIFY(text.contains(hostile));
    QVERIFY(text.contains(QStringLiteral("Plot with </p> & more")));
    QVERIFY(text.contains(QStringLiteral("A <b>Roe</b>")));
    bool posterLinked = false;
    for (const QJsonValue& value : parsed.value(QStringLiteral("attrs")).toArray()) {
        const QJsonArray attr = value.toArray();
        const QString name = attr.at(1).toString();
        const QString v = attr.at(2).toString();
        // Fails on an attribute whose name starts with "on" and whose value contains "1", which is
        // what onx="1" would become if the quotation mark broke out. The page's own onclick
        // handlers are let through.
        QVERIFY2(!name.startsWith(QStringLiteral("on")) || !v.contains(QStringLiteral("1")) ||
                     name == QLatin1String("onclick"),
                 qPrintable(name));
        QVERIFY(!v.startsWith(QStringLiteral("javascript:")));
        // Compared as addresses and not as text, so it does not matter how the page spells the
        // encoded characters.
        if (name == QLatin1String("src"))
            posterLinked = QUrl(v) == QUrl::fromLocalFile(row[ColPoster]);
        if (name == QLatin1String("data-title"))
            QCOMPARE(v, hostile);
    }
    QVERIFY(posterLinked);
}

void TestMovies::encodeQueryText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    // The accented e is C3 A9 in UTF-8, and each byte is written as a percent code.
    QTest::newRow("accent as UTF-8") << "Amélie"
                                     << "Am%C3%A9lie";
    QTest::newRow("colon and blanks") << "Spider-Man: No Way Home"
                                      << "Spider-Man%3A+No+Way+Home";
    QTest::newRow("kept marks") << "a.b_c~d"
                                << "a.b_c~d";
    // A bare "&" would end the title and start the next parameter of the request.
    QTest::newRow("ampersand") << "Tom & Jerry"
                               << "Tom+%26+Jerry";
}

void TestMovies::encodeQueryText()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(EncodeQueryText(text), encoded);
}

void TestMovies::detailsWindowAndLargePoster()
{
    const QString poster = m_env->drive() + QStringLiteral("/posters/alpha.jpg");
    writeJpeg(poster);
    QStringList row =
        movieRow(QStringLiteral("Alpha"), QStringLiteral("1999"), QStringLiteral("Ann Roe"));
    row[ColPoster] = poster;
    row[ColPlot] = QStringLiteral("A plot.");
    fillTable(*m_movies, {row, movieRow(QStringLiteral("Beta"), QStringLiteral("2000"), {})});
    makePage();
    auto* grid = child<QTableView>("StringGrid122");
    // The grid leaves out the header row of the table, so its row 0 is table row 1.
    const QModelIndex cell = grid->model()->index(0, ColTitle);
    // A cell outside the visible part has no place that a click could hit.
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QCOMPARE(child<QLineEdit>("edtTitle")->text(), QStringLiteral("Alpha"));
    QVERIFY(!child<QLabel>("Image_Poster")->pixmap().isNull());
    QCOMPARE(m_host->floatingPictures.last(), poster);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    auto* details = m_page->findChild<TDetails*>(QStringLiteral("TDetails"));
    QVERIFY(details && details->isVisible());
    QCOMPARE(details->windowTitle(), QStringLiteral("Alpha"));
    QCOMPARE(details->findChild<QPlainTextEdit*>(QStringLiteral("memDetailsPlot"))->toPlainText(),
             QStringLiteral("A plot."));
    // A click anywhere on the window closes it.
    QTest::mouseClick(details, Qt::LeftButton);
    QVERIFY(!details->isVisible());

    QTest::mouseClick(child<QLabel>("Image_Poster"), Qt::LeftButton);
    // The enlarged copy has a fixed name in the temporary folder, so each call replaces the one
    // before.
    const QString large = QDir::tempPath() + QStringLiteral("/Cinevio_LargePoster.jpg");
    QCOMPARE(m_shell->openedUrls.last(), QUrl::fromLocalFile(large));
    // 40x60 grows by twenty in both directions and keeps its shape.
    QCOMPARE(QImage(large).size(), QSize(800, 1200));

    // Beta has no poster, so the message ends with an empty path and nothing is opened.
    m_page->selectMovie(2, false);
    QTest::mouseClick(child<QLabel>("Image_Poster"), Qt::LeftButton);
    QCOMPARE(m_dialogs->shown.last(), QStringLiteral("Poster not found: "));
}

void TestMovies::missingVideosAndPicker()
{
    const QString video = m_env->drive() + QStringLiteral("/films/here.mp4");
    // The file must exist, since the check goes to the disk and not just to the cell.
    writeFile(video, "x");
    QStringList here = movieRow(QStringLiteral("Here"), QStringLiteral("1"), {});
    here[ColVideo] = video;
    QStringList gone = movieRow(QStringLiteral("Gone"), QStringLiteral("2"), {});
    gone[ColVideo] = QStringLiteral("/nowhere/gone.mp4");
    fillTable(*m_movies, {here, gone, movieRow(QStringLiteral("Empty"), QStringLiteral("3"), {})});
    makePage();
    m_page->showMissingVideos();
    // The list has a count of its own: Gone and Empty are rows 2 and 3 of the table but entries 1
    // and 2 here. A missing link counts just like a link to a file that is not there.
    QCOMPARE(child<QPlainTextEdit>("Memo_CastBrowser")->toPlainText().split(QLatin1Char('\n')),
             (QStringList{"?? MISSING MP4 FILES", QString(45, QLatin1Char('-')), "1. Gone",
                          "2. Empty", QString(45, QLatin1Char('-')), "Total Missing: 2"}));

    m_page->pickRandomMovie();
    auto* picker = m_page->findChild<MoviePicker*>();
    QVERIFY(picker && picker->isVisible());
    // The pick is random, so the test reads the title from the form instead of expecting a certain
    // movie.
    const QString picked = child<QLineEdit>("edtTitle")->text();
    QCOMPARE(picker->windowTitle(), picked);
    picker->findChild<QPushButton*>(QStringLiteral("btnPlayTrailer"))->click();
    QCOMPARE(m_dialogs->shown.last(), QStringLiteral("No trailer available."));
    QVERIFY(picker->isVisible());
    // Turns null by itself when the window is deleted. That happens later in the event loop, hence
    // the wait below.
    QPointer<MoviePicker> first = picker;
    picker->findChild<QPushButton*>(QStringLiteral("btnPickAgain"))->click();
    QTRY_VERIFY(!first);
    QTRY_VERIFY(m_page->findChild<MoviePicker*>());
    picker = m_page->findChild<MoviePicker*>();
    // The second pick may be any of the three. Only Here has a file that can be played; for the
    // two others the message is expected.
    const QString again = child<QLineEdit>("edtTitle")->text();
    m_dialogs->shown.clear();
    picker->findChild<QPushButton*>(QStringLiteral("btnPlayMovie"))->click();
    if (again == QLatin1String("Here"))
        QCOMPARE(m_shell->openedUrls.last(), QUrl::fromLocalFile(video));
    else
        QVERIFY(m_dialogs->shown.last().startsWith(QStringLiteral("MP4 file not found: ")));
}

void TestMovies::addVideoManually()
{
    fillTable(*m_movies, {movieRow(QStringLiteral("Alpha"), QStringLiteral("1"), {})});
    makePage();
    // Nothing is selected after makePage(), although the table has a movie.
    child<QToolButton>("SpeedButton_Video")->click();
    QCOMPARE(m_dialogs->shown.last(), QStringLiteral("Please select a movie first."));
    m_page->selectMovie(1, false);
    m_dialogs->fileAnswers << QStringLiteral("/films/alpha.mkv");
    child<QToolButton>("SpeedButton_Video")->click();
    QCOMPARE(m_dialogs->shown.last(), QStringLiteral("MP4 Movie file has been saved."));
    QCOMPARE(child<QLineEdit>("Edit17")->text(), QStringLiteral("/films/alpha.mkv"));
    // The link is saved at once, without a click on Edit Movie.
    GridTable reread(ColumnCount, 1);
    QCOMPARE(LoadTable(reread, DataPath(QStringLiteral("Movie.csv"))), LoadResult::Loaded);
    QCOMPARE(reread.cell(1, ColVideo), QStringLiteral("/films/alpha.mkv"));
}

void TestMovies::watcherSearches()
{
    // Replaces the address of the service, so the links can be checked without depending on the
    // real one.
    SetUserSetting(QStringLiteral("Hosts/IMDb"), QStringLiteral("https://imdb.example"));
    fillTable(*m_movies, {movieRow(QStringLiteral("Up & Away"), QStringLiteral("1"), {}, "tt42")});
    makePage();
    m_page->selectMovie(1, false);
    // The boxes live in the host's navigation panel, outside the page. Selecting a movie fills all
    // five with its title.
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(m_host->navigationPanel(7)
                     ->findChild<QLineEdit*>(QStringLiteral("WatcherBox%1").arg(i))
                     ->text(),
                 QStringLiteral("Up & Away"));
    m_host->navigationPanel(7)->findChild<QToolButton*>(QStringLiteral("WatcherButton4"))->click();
    const QUrl opened = m_shell->openedUrls.last();
    QCOMPARE(opened.host(), QStringLiteral("imdb.example"));
    QCOMPARE(opened.path(), QStringLiteral("/find"));
    // With an identifier the button goes straight to the page of the movie, not to a search.
    child<QPushButton>("btnGoImdb")->click();
    QCOMPARE(m_shell->openedUrls.last(), QUrl(QStringLiteral("https://imdb.example/title/tt42")));
    child<QLineEdit>("You_Tube")->clear();
    child<QPushButton>("btnYouTube")->click();
    QCOMPARE(m_dialogs->shown.last(), QStringLiteral("No YouTube trailer found."));
}

void TestMovies::keyIsStoredProtected()
{
    makePage(QString());
    QCOMPARE(child<QLineEdit>("edtApiKey")->echoMode(), QLineEdit::Password);
    child<QPushButton>("btnSaveKey")->click();
    QCOMPARE(m_dialogs->shown.last(), QStringLiteral("Please enter your OMDb API key."));
    // The blanks around the key must go before it is stored; the last line compares with the bare
    // key.
    child<QLineEdit>("edtApiKey")->setText(QStringLiteral("  ") + kKey + QStringLiteral(" "));
    child<QPushButton>("btnSaveKey")->click();
    QCOMPARE(m_dialogs->shown.last(), QStringLiteral("OMDb API key saved successfully."));
    const QString stored = ReadIniValue(DataPath(QStringLiteral("settings.ini")),
                                        QStringLiteral("Movies"), QStringLiteral("OMDbApiKey"));
    // Searches the raw bytes of the file, so the key would be found under any name or section.
    QVERIFY(!readFile(DataPath(QStringLiteral("settings.ini"))).contains(kKey.toUtf8()));
    // The stored form must lead back to the key, or the next start would have none.
    QCOMPARE(UnprotectValue(stored).value_or(QString()), kKey);
}

void TestMovies::keyPanelAndPosterStrip()
{
    // There before the page is made, so the strip has to show both from the beginning.
    writeJpeg(MoviePosterFolder() + QStringLiteral("/b.jpg"));
    writeJpeg(MoviePosterFolder() + QStringLiteral("/a.jpg"));
    makePage();
    auto* strip =
        m_host->window.findChild<PictureStrip*>(QStringLiteral("AdvSmoothImageListBox_Movies"));
    QVERIFY(strip);
    QCOMPARE(strip->count(), 2);
    // A new file does not show up by itself; showAllMovies() reads the folder again.
    writeJpeg(MoviePosterFolder() + QStringLiteral("/c.jpg"));
    m_page->showAllMovies();
    QCOMPARE(strip->count(), 3);
    QCOMPARE(m_host->toolPanels()->panelCaption(m_host->toolPanels()->openPanel()),
             QStringLiteral("Movie Images"));

    m_page->findChild<QAction*>(QStringLiteral("GetMovieAPIKey1"))->trigger();
    // The panel belongs to a page that the test does not show, so the question is whether it is
    // hidden relative to the page.
    QWidget* panel = child<QWidget>("PanelApiKey");
    QVERIFY(panel->isVisibleTo(m_page));
    QVERIFY(child<QPlainTextEdit>("memKeyHelp")
                ->toPlainText()
                .contains(QStringLiteral(
                    "FREE OMDb API key.\nVisit this \nhttps://www.omdbapi.com/apikey.aspx")));
    QTest::mouseClick(child<QLabel>("lblCloseKey"), Qt::LeftButton);
    QVERIFY(!panel->isVisibleTo(m_page));
}

void TestMovies::changesSurviveARestart()
{
    // A file from Windows: its header, Windows-1252 text and CR LF; a plain key from an
    // older settings file.
    const QByteArray header =
        "#,Movie Title,Year,Released,Genre,Director,Actors,Rating,Runtime,"
        "Plot,Poster,IMDb,Writer,MP4 Path,Country,Language,Awards,YouTube\r\n";
    // \xe9 is the accented e in Windows-1252. The escape ends there because the "l" after it is
    // not a hexadecimal digit; a letter from a to f would be swallowed.
    const QByteArray file = header +
                            "1,Am\xe9lie,2001,\"\",\"\",\"\",Audrey Tautou,\"\",122 min,\"\",\"\","
                            "\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                            "2,Brazil,1985,\"\",\"\",\"\",Jonathan Pryce,\"\",132 min,\"\",\"\","
                            "\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    m_env->writeDataFile(QStringLiteral("Movie.csv"), file);
    m_env->writeDataFile(QStringLiteral("settings.ini"), "[Movies]\r\nOMDbApiKey=plainKey\r\n");
    {
        TForm1 window;
        QVERIFY(window.started());
        window.show();
        window.ShowPage(PageMovies);
        auto* page = window.findChild<MoviesPage*>();
        QVERIFY(page);
        QCOMPARE(page->findChild<QLineEdit*>(QStringLiteral("edtApiKey"))->text(),
                 QStringLiteral("plainKey"));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("lblMovieCount"))->text(),
                 QStringLiteral("2 - Total Movies"));
        QVERIFY(window.close());
    }
    // Nothing changed: the file comes back as it was.
    QCOMPARE(m_env->readDataFile(QStringLiteral("Movie.csv")), file);
    {
        TForm1 window;
        window.show();
        auto* page = window.findChild<MoviesPage*>();
        page->selectMovie(1, false);
        QCOMPARE(page->findChild<QLineEdit*>(QStringLiteral("edtTitle"))->text(),
                 QStringLiteral("Amélie"));
        page->formatRuntimes();
        // The key box holds the plain key from the file. Saving it again, unchanged, replaces it
        // with the protected form.
        page->findChild<QPushButton*>(QStringLiteral("btnSaveKey"))->click();
        QVERIFY(window.close());
    }
    QVERIFY(IsProtectedValue(ReadIniValue(DataPath(QStringLiteral("settings.ini")),
                                          QStringLiteral("Movies"), QStringLiteral("OMDbApiKey"))));
    // A third start takes everything from the files: 122 and 132 minutes have become 2 h 2 m and 2
    // h 12 m, and the protected key reads as it did before.
    TForm1 again;
    again.show();
    QCOMPARE(again.data().movies.cell(1, ColRuntime), QStringLiteral("2 h 2 m"));
    QCOMPARE(again.data().movies.cell(2, ColRuntime), QStringLiteral("2 h 12 m"));
    QCOMPARE(again.data().omdbKey, QStringLiteral("plainKey"));
    QVERIFY(again.close());
}

// ---- The lookup --------------------------------------------------------------------------

void TestMovies::addNewMovieAddsThenUpdates()
{
    const QString posterSource = m_env->drive() + QStringLiteral("/answers/poster.jpg");
    writeJpeg(posterSource);
    // Built by hand because the picture comes from a file, which route() does not offer.
    QJsonObject poster{{QStringLiteral("match"), QStringLiteral("/poster.jpg")},
                       {QStringLiteral("body_file"), posterSource},
                       {QStringLiteral("type"), QStringLiteral("image/jpeg")}};
    // The "&" at the end of a match closes the value, so the route answers exactly this title or
    // identifier and not a longer one that starts the same way.
    startServer({route(QStringLiteral("s=The+Matrix&"), kSearchMatrix),
                 route(QStringLiteral("i=tt0133093&"), kDetailsMatrix), poster,
                 route(QStringLiteral("/results?search_query=The+Matrix+1999+Official+Trailer"),
                       kYouTubePage, 200, QStringLiteral("text/html"))});
    makePage();
    child<QLineEdit>("edtTitle")->setText(QStringLiteral("The Matrix"));
    // Picks the first film offered, whose identifier tt0133093 the second route answers.
    m_dialogs->itemAnswers << 0;
    runAndWait(child<QPushButton>("btnAddMovie"));

    QCOMPARE(m_dialogs->itemCaptions, (QStringList{"Select a Movie"}));
    QCOMPARE(m_dialogs->itemsOffered.first(),
             (QStringList{"The Matrix (1999)", "The Matrix Reloaded (2003)",
                          "The Matrix Revolutions (2003)"}));
    QVERIFY(m_dialogs->errors.isEmpty());
    // No server folder is set, so the film is added without a video and the user is told so.
    QVERIFY(m_dialogs->shown.contains(
        QStringLiteral("No MP4 found for \"The Matrix\" on the server.")));
    QCOMPARE(m_dialogs->shown.last(), QStringLiteral("Movie \"The Matrix\" added."));
    for (const QString& text : m_dialogs->shown)
        QVERIFY(!text.contains(kKey));

    QCOMPARE(m_movies->rowCount(), 2);
    // The name is the title in small letters without blanks, an underscore and the identifier.
    const QString posterFile = MoviePosterFolder() + QStringLiteral("/thematrix_tt0133093.jpg");
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(m_server->port());
    // All 18 columns in their order. The runtime stays as the service wrote it, and the column of
    // the video path gets a text instead of a path. The trailer link carries the loopback address
    // because the YouTube host points there.
    const QStringList expected = {"1",
                                  "The Matrix",
                                  "1999",
                                  "31 Mar 1999",
                                  "Action, Sci-Fi",
                                  "Lana Wachowski, Lilly Wachowski",
                                  "Keanu Reeves, Laurence Fishburne",
                                  "R",
                                  "136 min",
                                  "Neo says \"whoa\" at the café.",
                                  posterFile,
                                  "tt0133093",
                                  "Lilly Wachowski",
                                  "File not found on server",
                                  "United States",
                                  "English",
                                  "Won 4 Oscars",
                                  base + "/watch?v=abc123XYZ_-"};
    QCOMPARE(m_movies->row(1), expected);
    QCOMPARE(readFile(posterFile), readFile(posterSource));
    GridTable reread(ColumnCount, 1);
    QCOMPARE(LoadTable(reread, DataPath(QStringLiteral("Movie.csv"))), LoadResult::Loaded);
    // The same row after writing and reading, including the quotation marks and the accent in the
    // plot.
    QCOMPARE(reread.row(1), expected);

    // The same lookup again changes the row it made.
    m_dialogs->itemAnswers << 0;
    // Found again by its identifier, so the number of rows stays at the header and one movie.
    runAndWait(child<QPushButton>("btnAddMovie"));
    QCOMPARE(m_dialogs->shown.last(), QStringLiteral("Movie \"The Matrix\" updated."));
    QCOMPARE(m_movies->rowCount(), 2);
}

void TestMovies::insertOrUpdate_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("rowCount");
    // Identifiers are compared without regard to case, and a match outweighs a different title and
    // year. The row counts of this table include the header.
    QTest::newRow("same identifier")
        << QList<QStringList>{movieRow("Old Name", "1990", {}, "TT0133093")}
        << "Movie \"The Matrix\" updated." << 2;
    // If the row has no identifier, title and year decide, again without regard to case.
    QTest::newRow("no identifier, same title and year")
        << QList<QStringList>{movieRow("the matrix", "1999", {})} << "Movie \"The Matrix\" updated."
        << 2;
    // The year keeps apart two films of the same name.
    QTest::newRow("same title, another year")
        << QList<QStringList>{movieRow("The Matrix", "2021", {})} << "Movie \"The Matrix\" added."
        << 3;
    // Two different identifiers are two films, even when title and year agree.
    QTest::newRow("another identifier")
        << QList<QStringList>{movieRow("The Matrix", "1999", {}, "tt9999999")}
        << "Movie \"The Matrix\" added." << 3;
}

void TestMovies::insertOrUpdate()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, message);
    QFETCH(int, rowCount);
    startServer({route(QStringLiteral("s=The+Matrix&"), kSearchMatrix),
                 route(QStringLiteral("i=tt0133093&"), kDetailsMatrix)});
    // One movie is in the table beforehand, so a count of 2 means that it was changed and 3 that a
    // new one was added.
    fillTable(*m_movies, rows);
    makePage();
    child<QLineEdit>("edtTitle")->setText(QStringLiteral("The Matrix"));
    m_dialogs->itemAnswers << 0;
    runAndWait(child<QPushButton>("btnAddMovie"));
    QCOMPARE(m_dialogs->shown.last(), message);
    QCOMPARE(m_movies->rowCount(), rowCount);
    // Sorted by title and numbered again.
    for (int row = 1; row < m_movies->rowCount(); ++row)
        QCOMPARE(m_movies->cell(row, ColNumber), QString::number(row));
}

void TestMovies::oneResultStillAsksAndNoPoster()
{
    startServer({route(QStringLiteral("s=Am%C3%A9lie&"), kSearchAmelie),
                 route(QStringLiteral("i=tt0211915&"), kDetailsAmelie)});
    makePage();
    child<QLineEdit>("edtTitle")->setText(QStringLiteral("Amélie"));
    // One answer more than needed. Should the page ask twice, it would go on instead of stopping,
    // and the list of offers below would show the second question.
    m_dialogs->itemAnswers << 0 << 0;
    QSignalSpy finished(m_page, &MoviesPage::operationFinished);
    child<QPushButton>("btnAddMovie")->click();
    // The request runs off the window's thread; a second start meanwhile is refused.
    QVERIFY(m_page->isBusy());
    QVERIFY(!child<QPushButton>("btnAddMovie")->isEnabled());
    // Called directly because the disabled button would swallow a click; the page itself has to
    // refuse.
    m_page->addNewMovie();
    QTRY_VERIFY_WITH_TIMEOUT(finished.count() == 1, 30000);
    // Leaves time for a second operation to show itself, since the wait above ends with the first.
    QTest::qWait(200);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(m_dialogs->itemsOffered, (QList<QStringList>{{"Amélie (2001)"}}));
    QVERIFY(m_dialogs->shown.contains(QStringLiteral("No poster available.")));
    QCOMPARE(m_movies->cell(1, ColTitle), QStringLiteral("Amélie"));
    // The "N/A" of the service must not end up in the table as a path.
    QCOMPARE(m_movies->cell(1, ColPoster), QString());
    QVERIFY(QDir(MoviePosterFolder()).entryList(QDir::Files).isEmpty());
    // The search was sent as the service expects it.
    // One search, one record, one trailer search: no second lookup, no poster.
    QCOMPARE(serverLog().size(), 3);
    // The complete start of the request, so the order of the parameters and the encoding of the
    // title are fixed too.
    QVERIFY(serverLog().first().startsWith(QStringLiteral("/?s=Am%C3%A9lie&type=movie&apikey=") +
                                           kKey + QStringLiteral("&r=json")));
}

void TestMovies::searchFailuresKeepTheForm_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("message");
    QTest::newRow("no result") << "Nothing" << QString() << "No movies found.";
    QTest::newRow("HTML error page")
        << "Broken"
        << "Error fetching movie list: The answer is not a movie list." << QString();
    // The reason after the colon comes from the network library and is not fixed here; the size
    // check in the test makes sure that there is one.
    QTest::newRow("dropped connection") << "Dropped"
                                        << "Error fetching movie list: " << QString();
    // The search succeeds and the details fail, so the message names the second step and passes on
    // the words of the service.
    QTest::newRow("details refused")
        << "Refused"
        << "Error fetching movie details: Movie not found!" << QString();
}

void TestMovies::searchFailuresKeepTheForm()
{
    QFETCH(QString, title);
    QFETCH(QString, error);
    QFETCH(QString, message);
    // The server ends the connection without an answer for this title.
    QJsonObject dropped{{QStringLiteral("match"), QStringLiteral("s=Dropped&")},
                        {QStringLiteral("drop"), true}};
    startServer(
        {route(QStringLiteral("s=Nothing&"), kNotFound),
         route(QStringLiteral("s=Broken&"), QStringLiteral("<html><body>Oops</body></html>"), 200,
               QStringLiteral("text/html")),
         dropped,
         route(QStringLiteral("s=Refused&"),
               QStringLiteral(R"({"Search":[{"Title":"R","Year":"1","imdbID":"tt1"}]})")),
         route(QStringLiteral("i=tt1&"), kNotFound)});
    makePage();
    child<QLineEdit>("edtTitle")->setText(title);
    // Typed by the user and not part of the lookup. A failure must leave it in the form.
    child<QLineEdit>("edtGenre")->setText(QStringLiteral("typed genre"));
    // Used by the row "Refused", the one in which a list is offered.
    m_dialogs->itemAnswers << 0;
    runAndWait(child<QPushButton>("btnAddMovie"));
    if (error.isEmpty()) {
        QVERIFY(m_dialogs->errors.isEmpty());
    } else {
        QCOMPARE(m_dialogs->errors.size(), 1);
        QVERIFY2(m_dialogs->errors.first().startsWith(error),
                 qPrintable(m_dialogs->errors.first()));
        // Proves that a text follows the prefix, which startsWith() alone would not show for the
        // dropped connection.
        QVERIFY(m_dialogs->errors.first().size() >
                QStringLiteral("Error fetching movie list: ").size());
        // The key is part of the address asked for, so an error text that quoted the address would
        // reveal it.
        QVERIFY(!m_dialogs->errors.first().contains(kKey));
    }
    if (!message.isEmpty())
        QCOMPARE(m_dialogs->shown.last(), message);
    QCOMPARE(child<QLineEdit>("edtTitle")->text(), title);
    QCOMPARE(child<QLineEdit>("edtGenre")->text(), QStringLiteral("typed genre"));
    QVERIFY(!m_movies->hasDataRow() || m_movies->cell(1, ColTitle).isEmpty());
}

void TestMovies::testKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");
    QTest::newRow("valid") << "good"
                           << "API key is valid and working!";
    // The service refuses a bad key with status 401 and a JSON text; the user gets a clear message
    // instead of a network error.
    QTest::newRow("invalid") << "bad"
                             << "API key is invalid or quota exceeded.";
    QTest::newRow("empty") << "  "
                           << "Please enter an API key first.";
}

void TestMovies::testKey()
{
    QFETCH(QString, key);
    QFETCH(QString, shown);
    startServer({route(QStringLiteral("t=Inception&apikey=good&"),
                       QStringLiteral(R"({"Title":"Inception","Response":"True"})")),
                 route(QStringLiteral("t=Inception&apikey=bad&"),
                       QStringLiteral(R"({"Response":"False","Error":"Invalid API key!"})"), 401)});
    makePage(key);
    auto* test = child<QPushButton>("btnTestKey");
    // Without a key no request is started, so there is no end of an operation to wait for.
    if (key.trimmed().isEmpty())
        test->click();
    else
        runAndWait(test);
    // value(0) gives an empty text if nothing was shown, so the comparison fails properly instead
    // of reading past the end of the list.
    QCOMPARE(m_dialogs->shown.value(0), shown);
    // Testing stores nothing.
    QVERIFY(!QFile::exists(DataPath(QStringLiteral("settings.ini"))));
}

void TestMovies::fillAllYouTubeLinksSkips()
{
    // Routes for two of the four movies. The others must not be asked for: one has no year and one
    // already has a trailer.
    startServer(
        {route(QStringLiteral("search_query=With+Year+2001+Official"), kYouTubePage, 200,
               QStringLiteral("text/html")),
         route(QStringLiteral("search_query=No+Match"), QStringLiteral("<html>nothing here</html>"),
               200, QStringLiteral("text/html"))});
    QStringList withTrailer = movieRow(QStringLiteral("Has Trailer"), QStringLiteral("2000"), {});
    withTrailer[ColYouTube] = QStringLiteral("https://example.org/keep");
    fillTable(*m_movies, {movieRow(QStringLiteral("With Year"), QStringLiteral("2001"), {}),
                          movieRow(QStringLiteral("Without Year"), QString(), {}), withTrailer,
                          movieRow(QStringLiteral("No Match"), QStringLiteral("2002"), {})});
    makePage();
    // The question comes first, as the tool goes through the whole table.
    m_dialogs->yesNoAnswers << true;
    QSignalSpy finished(m_page, &MoviesPage::operationFinished);
    m_page->fillAllYouTubeLinks();
    QTRY_VERIFY_WITH_TIMEOUT(finished.count() == 1, 30000);
    QCOMPARE(m_dialogs->questions, (QStringList{"Fill YouTube trailer links for ALL movies?"}));
    QCOMPARE(m_dialogs->shown.last(), QStringLiteral("YouTube trailer update complete."));
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(m_server->port());
    QCOMPARE(m_movies->cell(1, ColYouTube), base + QStringLiteral("/watch?v=abc123XYZ_-"));
    QCOMPARE(m_movies->cell(2, ColYouTube), QString());
    QCOMPARE(m_movies->cell(3, ColYouTube), QStringLiteral("https://example.org/keep"));
    // A page without a link leaves the cell empty and does not stop the run.
    QCOMPARE(m_movies->cell(4, ColYouTube), QString());
    // One request each for With Year and No Match, which proves that the two others were skipped
    // and not merely left unchanged.
    QCOMPARE(serverLog().size(), 2);
    GridTable reread(ColumnCount, 1);
    QCOMPARE(LoadTable(reread, DataPath(QStringLiteral("Movie.csv"))), LoadResult::Loaded);
    QCOMPARE(reread.cell(1, ColYouTube), base + QStringLiteral("/watch?v=abc123XYZ_-"));
}

void TestMovies::imdbIdLookup_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("imdb");
    // The title is typed in small letters and still finds the row "Inception"; the message repeats
    // it as typed.
    QTest::newRow("found") << "inception"
                           << "IMDb ID tt1375666 added for \"inception\"."
                           << "tt1375666";
    QTest::newRow("not found") << "Nothing"
                               << "No IMDb ID found for \"Nothing\"."
                               << "";
}

void TestMovies::imdbIdLookup()
{
    QFETCH(QString, title);
    QFETCH(QString, shown);
    QFETCH(QString, imdb);
    startServer(
        {route(QStringLiteral("t=inception&"),
               QStringLiteral(R"({"Title":"Inception","imdbID":"tt1375666","Response":"True"})")),
         route(QStringLiteral("t=Nothing&"), kNotFound)});
    fillTable(*m_movies, {movieRow(QStringLiteral("Inception"), QStringLiteral("2010"), {})});
    // No movie is selected, so the row for the identifier has to be found by the title in the
    // form.
    makePage();
    child<QLineEdit>("edtTitle")->setText(title);
    QSignalSpy finished(m_page, &MoviesPage::operationFinished);
    m_page->lookUpImdbId();
    QTRY_VERIFY_WITH_TIMEOUT(finished.count() == 1, 30000);
    QCOMPARE(m_dialogs->shown.last(), shown);
    // The lookup fills in an existing movie and adds none, whether or not the service knows the
    // title.
    QCOMPARE(m_movies->rowCount(), 2);
    QCOMPARE(m_movies->cell(1, ColImdb), imdb);
}

// Provides main() with the application object that widgets need. The .moc file is included because
// the test class with its Q_OBJECT stands in this source and not in a header.
QTEST_MAIN(TestMovies)
#include "tst_movies.moc"
