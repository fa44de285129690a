// The "Actors Information" page, driven through its controls by their designer names, with the
// dialogs scripted and a loopback server replaying recorded Wikipedia API answers.
#include "media/actors/ActorsPage.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "services/PictureStrip.h"
#include "store/GridTable.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"
#include "tests/support/PeerServer.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TableCells.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace duv;
using namespace duv::test;

namespace {

const QString kAdded = QStringLiteral("Confirmation, You have added your Actor info");
const QString kChanged = QStringLiteral("Confirmation, You have changed your Actor info");
const QString kDeleted = QStringLiteral("Confirmation, You have deleted your Actor info");

// Worked out on every call, not kept in a constant, because each test gets a new XDG data folder
// and the trash of the desktop standard lies inside it.
QString trashFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Trash/files");
}

QString writeJpeg(const QString& path, const QColor& colour = Qt::darkRed)
{
    return writeSolidJpeg(path, colour, QSize(60, 80));
}

// One entry for startServer. The defaults describe a successful JSON answer, so a test spells out
// only what differs. Pictures are not built here, since they name a file in "body_file" instead of
// carrying a text.
QJsonObject route(const QString& match, const QString& body, int status = 200,
                  const QString& type = QStringLiteral("application/json; charset=utf-8"))
{
    return {{QStringLiteral("match"), match},
            {QStringLiteral("body"), body},
            {QStringLiteral("status"), status},
            {QStringLiteral("type"), type}};
}

// Answers as the API gives them: one page object keyed by its page id, "/" escaped.
QString photoAnswer(const QString& title, const QString& source)
{
    // The title goes in as asked, "Ann_Roe", and comes back as the API normalizes it, "Ann Roe".
    // All three texts are filled in by a single arg call, so a percent sign inside one of them is
    // not taken for another placeholder.
    return QStringLiteral(R"({"batchcomplete":"","query":{"normalized":[{"from":"%1","to":"%2"}],)"
                          R"("pages":{"4711":{"pageid":4711,"ns":0,"title":"%2",)"
                          R"("thumbnail":{"source":"%3","width":400,"height":600},)"
                          R"("pageimage":"Photo.jpg"}}}})")
        .arg(title, QString(title).replace(QLatin1Char('_'), QLatin1Char(' ')), source);
}
// A page that exists but has no thumbnail.
const QString kNoPhotoAnswer = QStringLiteral(
    R"({"batchcomplete":"","query":{"pages":{"88":{"pageid":88,"ns":0,"title":"Ann Roe"}}}})");
// MediaWiki reports an unknown title as a normal answer with page id -1 and a "missing" mark, not
// as an HTTP error.
const QString kMissingPageAnswer = QStringLiteral(
    R"({"batchcomplete":"","query":{"pages":{"-1":{"ns":0,"title":"Ann Roe","missing":""}}}})");
// Sent with an error status and also with status 200, so the lookups have to judge the body too
// and cannot rely on the status alone.
const QString kHtmlErrorPage = QStringLiteral(
    "<!DOCTYPE html><html><head><title>Wikimedia Error</title></head><body><p>Our servers are "
    "currently under maintenance or experiencing a technical issue.</p></body></html>");

// The text is pasted between JSON quotes as it is, so the caller must escape it first: "\\n" in a
// C++ literal puts a backslash and an n into the answer, which the JSON reader turns into a line
// break.
QString biographyAnswer(const QString& escapedExtract)
{
    return QStringLiteral(R"({"batchcomplete":"","query":{"pages":{"4711":{"pageid":4711,"ns":0,)"
                          R"("title":"Ann Roe","extract":"%1"}}}})")
        .arg(escapedExtract);
}

} // namespace

// A test puts files, rows and server routes in place first and calls makePage after that, so the
// page meets them as it would at a real start. From then on it works on the controls, and queues
// dialog answers before the click that needs them, because the scripted dialogs answer at once.
class TestActors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void pageAsDesigned();
    void selectionFindsThePhoto_data();
    void selectionFindsThePhoto();
    void addSaveAndDeleteKeepTheListSorted();
    void deletingTheLastActorEmptiesTheFile();
    void saveListWritesAnUntouchedFileAsItWas();
    void stripClick();
    void photoLookup_data();
    void photoLookup();
    void brokenDownloadKeepsTheOldPhoto();
    void namesStayTitlesAndFileNames_data();
    void namesStayTitlesAndFileNames();
    void biographyLookup_data();
    void biographyLookup();
    void lookupsNeedAName();
    void browserPages();

private:
    void makePage();
    void startServer(const QJsonArray& routes);
    QStringList serverLog() const;
    void runLookup(const char* action);
    void setRows(const QList<QStringList>& rows);
    // Looks for both the name and the type. A control that is not there ends the whole test
    // program, since qFatal aborts; in return callers can use the result without a null check.
    template <typename T> T* child(const char* name) const
    {
        T* found = m_page->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("The page has no %s.", name);
        return found;
    }
    // Fires the action itself, so no popup menu has to open, which would wait for the user.
    void trigger(const char* action) { child<QAction>(action)->trigger(); }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<GridTable> m_actors;
    // Not a smart pointer, because the host's window is its Qt parent; cleanup deletes it
    // explicitly, ahead of that window.
    ActorsPage* m_page = nullptr;
    std::unique_ptr<PeerServer> m_server;
    std::unique_ptr<QTemporaryDir> m_serverDir;
};

void TestActors::init()
{
    // The environment has to be first: the data root and the photo folder are created at paths
    // that depend on it.
    m_env = std::make_unique<TestEnvironment>();
    m_env->createDataRoot();
    QDir().mkpath(DataPath(QStringLiteral("Actors/Images")));
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_host = std::make_unique<RecordingHost>();
    m_actors = std::make_unique<GridTable>(3);
    // Just the heading row, which means an empty list: actors start at row 1.
    m_actors->setRowCount(1);
}

void TestActors::cleanup()
{
    // The page goes before the window that is its parent and before the table it works on. When a
    // test stops before makePage the pointer is null and the delete does nothing; setting it to
    // null again keeps the next cleanup from deleting the same page twice.
    delete m_page;
    m_page = nullptr;
    m_server.reset();
    m_serverDir.reset();
    m_host.reset();
    m_actors.reset();
    m_dialogs.reset();
    m_env.reset();
}

void TestActors::makePage()
{
    m_page = new ActorsPage(*m_actors, &m_host->window);
    m_host->window.resize(1200, 760);
    m_page->resize(1200, 760);
    m_host->window.show();
    // This returns from makePage only, so after a failure pageShown is not called although the
    // test goes on.
    QVERIFY(QTest::qWaitForWindowExposed(&m_host->window));
    // Called by hand, because no main window is there to switch to the page.
    m_page->pageShown();
}

void TestActors::setRows(const QList<QStringList>& rows)
{
    QList<QStringList> all{
        {QStringLiteral("Artist:"), QStringLiteral("Information:"), QStringLiteral("Photo")}};
    // Appends the rows one by one after the heading, so rows[0] becomes row 1, the one selected
    // below. The selection is set last because replaceRows puts new rows in the table.
    all << rows;
    m_actors->replaceRows(all, 3);
    m_actors->setCurrentRow(1);
}

void TestActors::startServer(const QJsonArray& routes)
{
    m_serverDir = std::make_unique<QTemporaryDir>();
    m_server = std::make_unique<PeerServer>();
    QVERIFY(m_server->startRoutes(routes, m_serverDir->path(),
                                  m_serverDir->filePath(QStringLiteral("log.txt"))));
    // The port is known only once the server runs, so the setting comes after the start. It
    // replaces the host the page would otherwise ask, which is why tests call startServer before
    // any lookup.
    SetUserSetting(QStringLiteral("Hosts/Wikipedia"),
                   QStringLiteral("http://127.0.0.1:%1/").arg(m_server->port()));
}

// The requests the server has received, in order. It needs startServer first, as the log lies in
// the folder made there.
QStringList TestActors::serverLog() const
{
    return PeerServer::logLines(m_serverDir->filePath(QStringLiteral("log.txt")));
}

void TestActors::runLookup(const char* action)
{
    // The spy has to be connected before the trigger, or a lookup that ends quickly would be
    // missed.
    QSignalSpy finished(m_page, &ActorsPage::lookupFinished);
    trigger(action);
    // The page must be busy as soon as the trigger returns, while the answer can arrive only when
    // the event loop runs again in the wait below.
    QVERIFY(m_page->isBusy());
    // Exactly one signal is expected, also for a photo lookup, which makes two requests: one for
    // the address and one for the picture.
    QTRY_VERIFY_WITH_TIMEOUT(finished.count() == 1, 30000);
    QVERIFY(!m_page->isBusy());
}

void TestActors::pageAsDesigned()
{
    // Two pictures and a text file: the strip has to count 2, so the ending is matched whatever
    // its case and other files are left out.
    writeJpeg(DataPath(QStringLiteral("Actors/Images/b.jpg")));
    writeJpeg(DataPath(QStringLiteral("Actors/Images/a.JPG")));
    m_env->writeDataFile(QStringLiteral("Actors/Images/notes.txt"), "x");
    makePage();
    // init leaves the heading row empty, so these texts come from the page.
    QCOMPARE(m_actors->row(0),
             (QStringList{QStringLiteral("Artist:"), QStringLiteral("Information:"),
                          QStringLiteral("Photo")}));
    QCOMPARE(m_actors->columnWidth(0), 150);
    // A width of 0 keeps the information and the photo path out of sight; the list shows names
    // only.
    QCOMPARE(m_actors->columnWidth(1), 0);
    QCOMPARE(m_actors->columnWidth(2), 0);
    auto* strip = child<PictureStrip>("Artist");
    QCOMPARE(strip->header(), QStringLiteral("DUV ACTOR  VIEWER"));
    QCOMPARE(strip->count(), 2);
    QVERIFY(child<QFrame>("AdvSmoothPanel1_Artist_Pic")->isHidden());
    QVERIFY(child<QFrame>("AdvSmoothPanel144_Actor1")->isHidden());
    QStringList entries;
    for (QAction* action : child<QMenu>("AdvPopupMenu1_Artists1")->actions())
        entries << action->text();
    // Compares the order of the entries as well as their texts.
    QCOMPARE(entries,
             (QStringList{"Add Info and Photo", "Edit Info", "Save List", "Delete Artist Info",
                          "Get Image of Actor", "Get Info about Actor"}));
    entries.clear();
    for (QAction* action : child<QMenu>("AdvPopupMenu23_Search")->actions())
        entries << action->text();
    QCOMPARE(entries, (QStringList{"Search Actors Image", "Search Actors Image #2",
                                   "Search Actors Information"}));
}

void TestActors::selectionFindsThePhoto_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("expected");
    // The folders appear as placeholders because Qt Test runs this function before init makes the
    // folders of the row; the real paths are put in by the test itself.
    QTest::newRow("full path") << QStringLiteral("{data}/Actors/Images/ann.jpg")
                               << QStringLiteral("{data}/Actors/Images/ann.jpg");
    // Mind the lower-case "images" in the program folder, unlike "Images" under the data root: on
    // Linux these are two different folders.
    QTest::newRow("bare name in the program folder")
        << QStringLiteral("x.jpg") << QStringLiteral("{program}/Actors/images/x.jpg");
    // A path to nothing is expected to behave just like no photo: an empty field, empty picture
    // boxes and no message.
    QTest::newRow("missing file") << QStringLiteral("{data}/Actors/Images/gone.jpg") << QString();
    QTest::newRow("no photo") << QString() << QString();
}

void TestActors::selectionFindsThePhoto()
{
    QFETCH(QString, cell);
    QFETCH(QString, expected);
    // Takes the text by value, since replace changes the string it is called on.
    const auto place = [](QString text) {
        return text.replace(QStringLiteral("{data}"), DataRoot())
            .replace(QStringLiteral("{program}"), ProgramFolder());
    };
    writeJpeg(DataPath(QStringLiteral("Actors/Images/ann.jpg")));
    writeJpeg(ProgramFolder() + QStringLiteral("/Actors/images/x.jpg"));
    setRows({{QStringLiteral("Ann Roe"), QStringLiteral("Line one\r\nLine two"), place(cell)},
             {QStringLiteral("Zed Zee"), QStringLiteral("Other"), QString()}});
    // Start on the other actor, so that selecting row 1 below is a real change and the page has to
    // react to it.
    m_actors->setCurrentRow(2);
    makePage();
    // Shown on purpose: the check further down that it is hidden then proves that the selection
    // closed it.
    child<QFrame>("AdvSmoothPanel1_Artist_Pic")->show();
    m_actors->setCurrentRow(1);

    QCOMPARE(child<QLineEdit>("Edit_Actor1")->text(), QStringLiteral("Ann Roe"));
    // The cell keeps Windows line ends, while the text controls give back plain "\n".
    QCOMPARE(child<QPlainTextEdit>("Memo_Actor1")->toPlainText(),
             QStringLiteral("Line one\nLine two"));
    QCOMPARE(child<QPlainTextEdit>("Memo_Artists1")->toPlainText(),
             QStringLiteral("Line one\nLine two"));
    QCOMPARE(child<QLabel>("Label_Artists1")->text(), QStringLiteral("Line one\nLine two"));
    // The field holds the path that was resolved, not the cell: "x.jpg" becomes a full path in the
    // program folder, and a missing file leaves it empty.
    QCOMPARE(child<QLineEdit>("Edit1_Artists1")->text(), place(expected));
    // All three picture boxes have to agree: empty exactly when no photo is expected.
    for (const char* box : {"Image_Artists1", "Image_Artist_Pic", "Image_Actor1"})
        QCOMPARE(child<QLabel>(box)->pixmap().isNull(), expected.isEmpty());
    QVERIFY(child<QFrame>("AdvSmoothPanel1_Artist_Pic")->isHidden());
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestActors::addSaveAndDeleteKeepTheListSorted()
{
    // The photo already lies in the photo folder before the page is made, so the strip lists it
    // and the delete further down has something to take out of it.
    const QString photo = writeJpeg(DataPath(QStringLiteral("Actors/Images/Cy_Dunn.jpg")));
    makePage();
    auto* name = child<QLineEdit>("Edit_Actor1");
    auto* info = child<QPlainTextEdit>("Memo_Actor1");

    // Save with nothing selected says nothing and writes nothing.
    child<QPushButton>("Button_Save_Actor1")->click();
    QVERIFY(m_dialogs->shown.isEmpty());
    // The file must not even be created by a Save that has nothing to change.
    QVERIFY(!QFileInfo::exists(DataPath(QStringLiteral("Artist_Main.csv"))));

    trigger("AddInfoandPhoto1");
    QVERIFY(!child<QFrame>("AdvSmoothPanel144_Actor1")->isHidden());
    name->setText(QStringLiteral("Zed Zee"));
    info->setPlainText(QStringLiteral("Plays villains.\nTall."));
    child<QPushButton>("Button_Add_Actor1")->click();
    QVERIFY(child<QFrame>("AdvSmoothPanel144_Actor1")->isHidden());

    trigger("AddInfoandPhoto1");
    // The second Add starts with an empty name, so nothing of the first actor is left in the
    // panel.
    QVERIFY(name->text().isEmpty());
    name->setText(QStringLiteral("Cy Dunn"));
    // The chooser takes its answer from this queue during the click, so the path has to be queued
    // first.
    m_dialogs->fileAnswers << photo;
    child<QToolButton>("SpeedButton_Photo_Actor1")->click();
    QVERIFY(!child<QLabel>("Image_Actor1")->pixmap().isNull());
    child<QPushButton>("Button_Add_Actor1")->click();
    QCOMPARE(m_dialogs->messages, (QStringList{kAdded, kAdded}));

    const QByteArray header = "Artist:,Information:,Photo\r\n";
    // Cy Dunn was added second but comes first, so the list is sorted before it is written. A line
    // break inside a cell is stored as a vertical tab, "\x0b", which keeps each actor on one line
    // of the file; an empty cell is written as two quotes.
    QCOMPARE(m_env->readDataFile(QStringLiteral("Artist_Main.csv")),
             header + "Cy Dunn,\"\"," + EncodeTableCell(photo).toUtf8() +
                 "\r\nZed Zee,\"Plays villains.\x0bTall.\",\"\"\r\n");
    // The actor just added is the selected one: Save changes it.
    QCOMPARE(m_actors->currentRow(), 1);
    name->setText(QStringLiteral("Ann Roe"));
    child<QPushButton>("Button_Save_Actor1")->click();
    QCOMPARE(m_dialogs->messages.last(), kChanged);
    // The table holds the line break as "\r\n", where the file has "\x0b". mid(1) leaves out the
    // heading.
    QCOMPARE(
        cellsOf(*m_actors).mid(1),
        (QList<QStringList>{{"Ann Roe", "", photo}, {"Zed Zee", "Plays villains.\r\nTall.", ""}}));

    // A picture given to the panel since is the user's own; the actor's photo goes, not it.
    const QString own = writeJpeg(m_env->drive() + QStringLiteral("/Pictures/own.jpg"));
    // From here the photo field differs from the photo stored for the actor. The delete has to
    // follow the stored one, or it would remove a picture from the user's own folder.
    m_dialogs->fileAnswers << own;
    child<QToolButton>("SpeedButton_Photo_Actor1")->click();
    QCOMPARE(child<QLineEdit>("Edit1_Artists1")->text(), own);

    // Delete asks; No keeps everything.
    m_dialogs->yesNoAnswers << false;
    trigger("DeleteArtistInfo1");
    QCOMPARE(m_dialogs->questions, (QStringList{"Delete selected artist?"}));
    // The heading and both actors.
    QCOMPARE(m_actors->rowCount(), 3);
    m_dialogs->yesNoAnswers << true;
    trigger("DeleteArtistInfo1");
    QCOMPARE(m_dialogs->messages.last(), kDeleted);
    QCOMPARE(cellsOf(*m_actors).mid(1),
             (QList<QStringList>{{"Zed Zee", "Plays villains.\r\nTall.", ""}}));
    // The delete rewrites the file at once, with no Save in between.
    QCOMPARE(m_env->readDataFile(QStringLiteral("Artist_Main.csv")),
             header + "Zed Zee,\"Plays villains.\x0bTall.\",\"\"\r\n");
    // The photo went to the trash, out of the strip too.
    QVERIFY(!QFileInfo::exists(photo));
    // Moved and not erased: the file is found under the same name in the trash of the test's own
    // data folder.
    QVERIFY(QFileInfo::exists(trashFolder() + QStringLiteral("/Cy_Dunn.jpg")));
    QVERIFY(QFileInfo::exists(own));
    QVERIFY(!child<PictureStrip>("Artist")->paths().contains(photo));
    // The panel is cleared even though Zed Zee is still in the list, so no text or picture of the
    // deleted actor remains on show.
    QVERIFY(name->text().isEmpty());
    QVERIFY(child<QPlainTextEdit>("Memo_Artists1")->toPlainText().isEmpty());
    QVERIFY(child<QLabel>("Image_Artists1")->pixmap().isNull());
}

void TestActors::deletingTheLastActorEmptiesTheFile()
{
    m_env->writeDataFile(QStringLiteral("Artist_Main.csv"),
                         "Artist:,Information:,Photo\r\nAnn Roe,Bio,\"\"\r\n");
    QVERIFY(LoadTable(*m_actors, DataPath(QStringLiteral("Artist_Main.csv"))) ==
            LoadResult::Loaded);
    // The load alone is not relied on to select the actor, and the delete works on the current
    // row.
    m_actors->setCurrentRow(1);
    makePage();
    m_dialogs->yesNoAnswers << true;
    trigger("DeleteArtistInfo1");
    QCOMPARE(m_dialogs->messages, (QStringList{kDeleted}));
    // The file is not written at close: it must lose the actor now, or the actor comes back.
    QCOMPARE(m_env->readDataFile(QStringLiteral("Artist_Main.csv")),
             QByteArray("Artist:,Information:,Photo\r\n"));
    // Nothing left to delete: no question.
    trigger("DeleteArtistInfo1");
    // The count is still that of the first delete. Checking the messages would not be enough,
    // because an unanswered question counts as No and would end without one.
    QCOMPARE(m_dialogs->questions.size(), 1);
}

void TestActors::saveListWritesAnUntouchedFileAsItWas()
{
    // As the Windows program left it: Windows-1252 accents, a multi-line cell, a Windows path.
    const QByteArray bytes =
        "Artist:,Information:,Photo\r\n"
        "Zo\xe9 Roe,\"First.\x0bSecond, with a comma.\",C:\\DUVCSV\\Actors\\Images\\Zoe.jpg\r\n"
        "Ann Roe,\"\",x.jpg\r\n";
    m_env->writeDataFile(QStringLiteral("Artist_Main.csv"), bytes);
    QVERIFY(LoadTable(*m_actors, DataPath(QStringLiteral("Artist_Main.csv"))) ==
            LoadResult::Loaded);
    // Removes the photo folder that init made, so that the last check shows it is created again.
    QDir(DataPath(QStringLiteral("Actors"))).removeRecursively();
    makePage();
    trigger("SaveList1");
    QCOMPARE(m_dialogs->messages, (QStringList{"Artist list saved."}));
    // Compared byte for byte: the accent stays the single byte "\xe9" instead of turning into
    // UTF-8, the Windows path is not rewritten, and Zoé stays ahead of Ann, so saving an unchanged
    // list does not sort it either.
    QCOMPARE(m_env->readDataFile(QStringLiteral("Artist_Main.csv")), bytes);
    QVERIFY(QFileInfo(DataPath(QStringLiteral("Actors/Images"))).isDir());
}

void TestActors::stripClick()
{
    const QString photo = writeJpeg(DataPath(QStringLiteral("Actors/Images/ann.jpg")));
    makePage();
    auto* strip = child<PictureStrip>("Artist");
    QCOMPARE(strip->paths(), QStringList{photo});
    // Sends the strip's signal directly, which spares the test from working out where the picture
    // is drawn.
    Q_EMIT strip->pictureClicked(photo);
    QCOMPARE(child<QLineEdit>("Edit1_Artists1")->text(), photo);
    QVERIFY(!child<QFrame>("AdvSmoothPanel1_Artist_Pic")->isHidden());
    QVERIFY(!child<QLabel>("Image_Artist_Pic")->pixmap().isNull());
    // A click on the large photo hides it.
    QTest::mouseClick(child<QLabel>("Image_Artist_Pic"), Qt::LeftButton);
    QVERIFY(child<QFrame>("AdvSmoothPanel1_Artist_Pic")->isHidden());

    // A bare name is a file of the photo folder.
    Q_EMIT strip->pictureClicked(QStringLiteral("ann.jpg"));
    QCOMPARE(child<QLineEdit>("Edit1_Artists1")->text(),
             DataPath(QStringLiteral("Actors/Images")) + QStringLiteral("/ann.jpg"));

    // The strip was filled while the file existed, so this is a click on a picture that has been
    // removed since.
    QFile::remove(photo);
    Q_EMIT strip->pictureClicked(photo);
    // Only the last of the three clicks may say anything, and the message has to carry the full
    // path.
    QCOMPARE(m_dialogs->messages, (QStringList{QStringLiteral("Image not found: ") + photo}));
}

void TestActors::photoLookup_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("stored");
    // The API writes "/" as "\/" in its JSON, so the address is usable only after the answer has
    // been decoded.
    QTest::newRow("photo found") << photoAnswer(QStringLiteral("Ann_Roe"),
                                                QStringLiteral("http:\\/\\/127.0.0.1:{PORT}"
                                                               "\\/thumb\\/Ann_Roe.jpg"))
                                 << 200 << QString() << true;
    // A page without a photo and a title that does not exist are both proper answers and share one
    // message; the rows after them cannot be read as an answer at all and get another.
    QTest::newRow("page without photo")
        << kNoPhotoAnswer << 200 << QStringLiteral("No image found for this actor.") << false;
    QTest::newRow("no such page") << kMissingPageAnswer << 200
                                  << QStringLiteral("No image found for this actor.") << false;
    QTest::newRow("HTML error page")
        << kHtmlErrorPage << 503 << QStringLiteral("Unable to fetch image info.") << false;
    QTest::newRow("HTML instead of an answer")
        << kHtmlErrorPage << 200 << QStringLiteral("Unable to fetch image info.") << false;
    // An empty body with status 200 counts as a failed request, not as an actor without a photo.
    QTest::newRow("empty answer") << QString() << 200
                                  << QStringLiteral("Unable to fetch image info.") << false;
}

void TestActors::photoLookup()
{
    QFETCH(QString, answer);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(bool, stored);
    // The served picture lies outside the data root, so a file in the photo folder can only have
    // come from the lookup.
    QTemporaryDir pictures;
    const QString jpeg = writeJpeg(pictures.filePath(QStringLiteral("served.jpg")), Qt::darkBlue);
    QJsonObject picture{{QStringLiteral("match"), QStringLiteral("/thumb/Ann_Roe.jpg")},
                        {QStringLiteral("body_file"), jpeg},
                        {QStringLiteral("type"), QStringLiteral("image/jpeg")}};
    // The content type follows the body: JSON for a 200 answer that does not start with "<", HTML
    // otherwise. The empty answer is therefore sent as JSON.
    startServer({route(QStringLiteral("prop=pageimages"), answer, status,
                       status == 200 && !answer.startsWith(QLatin1Char('<'))
                           ? QStringLiteral("application/json; charset=utf-8")
                           : QStringLiteral("text/html")),
                 picture});
    makePage();
    trigger("AddInfoandPhoto1");
    // Blanks around the name must go and the one inside becomes an underscore: "  Ann Roe " is
    // asked for as "Ann_Roe" and stored as "Ann_Roe.jpg".
    child<QLineEdit>("Edit_Actor1")->setText(QStringLiteral("  Ann Roe "));
    runLookup("SearchActorsImage1");

    const QStringList log = serverLog();
    QVERIFY(!log.isEmpty());
    // Only the first line is compared, because a photo that is found adds a second request for the
    // picture.
    QCOMPARE(log.first(), QStringLiteral("/w/api.php?action=query&prop=pageimages&pithumbsize=600"
                                         "&format=json&titles=Ann_Roe"));
    const QString path = DataPath(QStringLiteral("Actors/Images")) + QStringLiteral("/Ann_Roe.jpg");
    QCOMPARE(QFileInfo::exists(path), stored);
    QCOMPARE(m_dialogs->messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(child<QLabel>("Image_Actor1")->pixmap().isNull(), !stored);
    QCOMPARE(child<QLineEdit>("Edit1_Artists1")->text(), stored ? path : QString());
    if (stored) {
        // The picture is stored exactly as received; decoding it and saving it again as a JPEG
        // would change the bytes.
        QCOMPARE(readFile(path), readFile(jpeg));
        // The photo field is what Add stores.
        child<QPushButton>("Button_Add_Actor1")->click();
        // Ties the lookup to the list: the path it left in the photo field ends up in the new
        // actor's photo cell.
        QCOMPARE(m_actors->cell(1, ActorsPage::ColPhoto), path);
    }
}

void TestActors::brokenDownloadKeepsTheOldPhoto()
{
    // The file has the very name this lookup would write, so a download that opened it too early
    // would destroy it.
    const QString path = writeJpeg(DataPath(QStringLiteral("Actors/Images/Ann_Roe.jpg")));
    const QByteArray before = readFile(path);
    // The second route claims to be a JPEG but sends HTML, so the bytes have to be checked and not
    // just the type.
    startServer({route(QStringLiteral("prop=pageimages"),
                       photoAnswer(QStringLiteral("Ann_Roe"),
                                   QStringLiteral("http://127.0.0.1:{PORT}/thumb/x.jpg"))),
                 route(QStringLiteral("/thumb/x.jpg"), QStringLiteral("<html>Not a picture</html>"),
                       200, QStringLiteral("image/jpeg"))});
    makePage();
    child<QLineEdit>("Edit_Actor1")->setText(QStringLiteral("Ann Roe"));
    runLookup("SearchActorsImage1");
    QCOMPARE(m_dialogs->errors.size(), 1);
    QCOMPARE(readFile(path), before);
    // The old photo stays on disk but is not shown as if it were the result.
    QVERIFY(child<QLabel>("Image_Actor1")->pixmap().isNull());
    QVERIFY(child<QLineEdit>("Edit1_Artists1")->text().isEmpty());
    // No half-written or temporary file may stay behind in the photo folder, where the strip looks
    // for pictures.
    QCOMPARE(QDir(DataPath(QStringLiteral("Actors/Images"))).entryList(QDir::Files),
             QStringList{QStringLiteral("Ann_Roe.jpg")});
}

void TestActors::namesStayTitlesAndFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("titleInRequest");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("blanks") << "Ann Roe"
                            << "Ann_Roe"
                            << "Ann_Roe.jpg";
    // In the request a bare "&" would start a new parameter and "#" would cut the address short,
    // so both are percent-encoded. The file name keeps them, since a file system allows them.
    QTest::newRow("ampersand and hash") << "Tom & Jerry #2"
                                        << "Tom_%26_Jerry_%232"
                                        << "Tom_&_Jerry_#2.jpg";
    // The title is sent whole, with its slash encoded. In the file name the slash becomes an
    // underscore and the leading dots go: "../x", ".._x", "_x.jpg".
    QTest::newRow("parent folder") << "../x"
                                   << "..%2Fx"
                                   << "_x.jpg";
    // Only the dots at the start are dropped; those between the two replaced backslashes stay.
    QTest::newRow("backslashes and dots") << "..\\..\\y"
                                          << "..%5C..%5Cy"
                                          << "_.._y.jpg";
    // The request carries the two UTF-8 bytes of the letter, C3 and A9, while the file name has
    // the letter itself.
    QTest::newRow("accent") << "Zoé Roe"
                            << "Zo%C3%A9_Roe"
                            << "Zoé_Roe.jpg";
}

void TestActors::namesStayTitlesAndFileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, titleInRequest);
    QFETCH(QString, fileName);
    QTemporaryDir pictures;
    const QString jpeg = writeJpeg(pictures.filePath(QStringLiteral("served.jpg")));
    // The answer names another title on purpose: the file has to be named after what the user
    // typed, not after what the server says.
    startServer({route(QStringLiteral("prop=pageimages"),
                       photoAnswer(QStringLiteral("Whoever"),
                                   QStringLiteral("http://127.0.0.1:{PORT}/thumb/p.jpg"))),
                 QJsonObject{{QStringLiteral("match"), QStringLiteral("/thumb/p.jpg")},
                             {QStringLiteral("body_file"), jpeg},
                             {QStringLiteral("type"), QStringLiteral("image/jpeg")}}});
    makePage();
    child<QLineEdit>("Edit_Actor1")->setText(name);
    runLookup("SearchActorsImage1");
    // value(0) gives an empty text when nothing was logged, so the check fails cleanly where
    // first() would be invalid. The title is the last parameter, so endsWith also shows that
    // nothing follows it.
    QVERIFY(serverLog().value(0).endsWith(QStringLiteral("&titles=") + titleInRequest));
    const QString folder = DataPath(QStringLiteral("Actors/Images"));
    // Exactly one file, under the expected name; a second copy under another name would fail here.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{fileName});
    QCOMPARE(child<QLineEdit>("Edit1_Artists1")->text(), folder + QLatin1Char('/') + fileName);
    // Nothing was written beside the photo folder.
    QCOMPARE(
        QDir(DataPath(QStringLiteral("Actors"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("Images")});
}

void TestActors::biographyLookup_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("biography");
    QTest::addColumn<QString>("message");
    // What the test types into the memo before the lookup. The rows that find nothing expect it
    // back unchanged.
    const QString kept = QStringLiteral("Typed before.");
    // One line break in the extract becomes two, which leaves an empty line between paragraphs.
    QTest::newRow("paragraphs")
        << biographyAnswer(QStringLiteral("Ann Roe is an actress.\\nShe was born in Leeds.")) << 200
        << QStringLiteral("Ann Roe is an actress.\n\nShe was born in Leeds.") << QString();
    // Anything in square brackets goes, "[note 2]" as well as plain numbers, and the punctuation
    // after it closes up.
    QTest::newRow("citation marks")
        << biographyAnswer(QStringLiteral("Born 1970.[1] Known for Dunes[note 2], Hills[3]."))
        << 200 << QStringLiteral("Born 1970. Known for Dunes, Hills.") << QString();
    // Without a closing bracket everything from "[" on is dropped, and the blank that was in front
    // of it goes too.
    QTest::newRow("unclosed bracket takes the rest")
        << biographyAnswer(QStringLiteral("Ann Roe acts. [citation needed")) << 200
        << QStringLiteral("Ann Roe acts.") << QString();
    QTest::newRow("escapes") << biographyAnswer(QStringLiteral(
                                    R"(Zo\u00e9 \"Zee\" Roe\\Lake, a caf\u00e9 owner.)"))
                             << 200 << QStringLiteral("Zoé \"Zee\" Roe\\Lake, a café owner.")
                             << QString();
    // The extract has 400 + 1 + 599 = 1,000 characters and the result 400 + 1 + 199 = 600. The
    // accent is six characters in the JSON but counts as one, so the cut has to come after
    // decoding.
    QTest::newRow("1,000 characters cut to 600")
        << biographyAnswer(QString(400, QLatin1Char('a')) + QStringLiteral("\\u00e9") +
                           QString(599, QLatin1Char('b')))
        << 200
        << QString(400, QLatin1Char('a')) + QStringLiteral("é") + QString(199, QLatin1Char('b'))
        << QString();
    QTest::newRow("no such page") << kMissingPageAnswer << 200 << kept
                                  << QStringLiteral("No biography found.");
    // An empty extract is treated like a missing page, so it does not wipe out what the user
    // typed.
    QTest::newRow("empty extract")
        << biographyAnswer(QString()) << 200 << kept << QStringLiteral("No biography found.");
    QTest::newRow("HTML error page")
        << kHtmlErrorPage << 502 << kept << QStringLiteral("Unable to fetch Wikipedia data.");
    QTest::newRow("HTML instead of an answer")
        << kHtmlErrorPage << 200 << kept << QStringLiteral("Unable to fetch Wikipedia data.");
}

void TestActors::biographyLookup()
{
    QFETCH(QString, answer);
    QFETCH(int, status);
    QFETCH(QString, biography);
    QFETCH(QString, message);
    startServer({route(QStringLiteral("prop=extracts"), answer, status,
                       answer.startsWith(QLatin1Char('<')) ? QStringLiteral("text/html")
                                                           : QStringLiteral("application/json"))});
    makePage();
    child<QLineEdit>("Edit_Actor1")->setText(QStringLiteral("Ann Roe"));
    // Text that a successful lookup replaces and a failed one has to leave alone.
    child<QPlainTextEdit>("Memo_Actor1")->setPlainText(QStringLiteral("Typed before."));
    runLookup("SearchActorsInformation1");
    // Compares the whole log, so one biography lookup may send one request and no more.
    QCOMPARE(serverLog(), QStringList{QStringLiteral(
                              "/w/api.php?action=query&prop=extracts&explaintext&format=json"
                              "&titles=Ann_Roe")});
    QCOMPARE(child<QPlainTextEdit>("Memo_Actor1")->toPlainText(), biography);
    QCOMPARE(m_dialogs->messages, message.isEmpty() ? QStringList() : QStringList{message});
}

void TestActors::lookupsNeedAName()
{
    makePage();
    // Blanks only: the name counts as empty once it is trimmed.
    child<QLineEdit>("Edit_Actor1")->setText(QStringLiteral("   "));
    trigger("SearchActorsImage1");
    trigger("SearchActorsInformation1");
    // The lookup is refused before it starts. runLookup cannot be used here, since it expects the
    // page to become busy.
    QVERIFY(!m_page->isBusy());
    QCOMPARE(m_dialogs->messages,
             (QStringList{"Please enter an actor name.", "Please enter an actor name."}));
}

void TestActors::browserPages()
{
    // Nothing listens there: the pages only have to be asked for.
    SetUserSetting(QStringLiteral("Hosts/Wikipedia"), QStringLiteral("http://127.0.0.1:9"));
    // This host ends in a slash and the one above does not; both addresses below must still have
    // exactly one slash before the path.
    SetUserSetting(QStringLiteral("Hosts/GoogleSearch"), QStringLiteral("http://127.0.0.1:9/"));
    makePage();
    child<QLineEdit>("Edit_Actor1")->setText(QStringLiteral("Ann Roe & Co #1"));
    trigger("GetInfoaboutActor1");
    QVERIFY(!child<QFrame>("AdvSmoothPanel144_Actor1")->isHidden());
    QCOMPARE(child<QTabWidget>("AdvPageControl_Actor1")->currentIndex(), 1);
    // Fully encoded, because the default form of toString would show some of the escapes decoded
    // and hide a mistake. Here the blanks are sent as "%20", unlike the underscores in the
    // lookups; "&" and "#" have to be escaped or the name would end early.
    QCOMPARE(m_page->browserUrl().toString(QUrl::FullyEncoded),
             QStringLiteral("http://127.0.0.1:9/wiki/Ann%20Roe%20%26%20Co%20%231"));
    trigger("GetImageofActor1");
    // The name is now the value of the last query parameter, so an unescaped "&" would split it in
    // two.
    QCOMPARE(m_page->browserUrl().toString(QUrl::FullyEncoded),
             QStringLiteral("http://127.0.0.1:9/search?site=&tbm=isch&source=hp&biw=1920&bih=921"
                            "&q=Ann%20Roe%20%26%20Co%20%231"));
}

// This creates the application object before the first init runs, so the application itself starts
// with the variables the process was given; each test's own folders apply from init on.
QTEST_MAIN(TestActors)
#include "tst_actors.moc"
