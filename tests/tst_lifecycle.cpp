// Start-up and close of the main window against real data roots.
#include "app/Installer.h"
#include "app/SignalClose.h"
#include "app/TForm1.h"
#include "pim/planner/PlannerStore.h"
#include "pim/todo/ToDoFile.h"
#include "platform/IniFile.h"
#include "platform/Secrets.h"
#include "tests/support/ProtectedValues.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QDirIterator>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace duv;
using namespace duv::test;

namespace {

// Every file under a folder with its bytes, to see that nothing was touched.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    // Keys are paths with the folder's own prefix cut off, so they start with a slash, as in
    // "/Movies.txt". Hidden files count too, but empty folders leave no trace in the map.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path.mid(folder.size()), readFile(path));
    }
    return files;
}

// The bytes of a SQLite database whose one table is not the planner's.
QByteArray sqliteWithoutPlanner()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("other.db"));
    {
        // The connection object must be gone before removeDatabase() is called, or Qt warns that
        // the connection is still in use; the inner block sees to that. Closing it first also
        // means the file is complete when it is read.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        db.setDatabaseName(file);
        if (db.open())
            QSqlQuery(QStringLiteral("CREATE TABLE Appointments (Subject TEXT)"), db);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    // The bytes are returned by value, as the temporary folder is deleted when the function ends.
    return readFile(file);
}

// One path has a blank and no quotes, the other has a comma and therefore needs them. Both must
// come back in exactly this form.
const QByteArray kAttach = "Image File:\r\n/home/me/car/oil change.jpg\r\n\"receipt, 2019.jpg\"\r\n";

// The first data row starts with "Bank", which is what the tests look for in cell (1, 0) once the
// list has been opened.
const QString kPasswordList =
    QStringLiteral("Description:,User Name:,Website:,Password:,Category,Comment:\r\n"
                   "Bank,alice,https://bank.example,pw,Money,\r\n");

// The value goes in as raw bytes, so the same helper serves plain, sealed and foreign passwords.
QByteArray ftpSettings(const QByteArray& pass)
{
    return "[FTP]\r\nHost=h\r\nUser=u\r\nPass=" + pass + "\r\n";
}

QByteArray omdbSettings(const QByteArray& key)
{
    return "[Movies]\r\nOMDbApiKey=" + key + "\r\n";
}

} // namespace

// The tests share no state: each sets up its own data root. Where dialogs and a window are used,
// the dialogs are declared before the window, so that they outlive it and still catch what it
// reports while closing. QTest calls the slots in the order declared, and a slot ending in _data
// supplies the rows for its namesake.
class TestLifecycle : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void missingDatabaseStopsWithoutWriting();
    void databaseWithoutPlannerStopsWithoutWriting_data();
    void databaseWithoutPlannerStopsWithoutWriting();
    void firstStartLaysOutDataRoot();
    void untouchedFilesComeBackUnchanged();
    void everyLoadedFileRoundTrips();
    void unreadableSecretsAreKeptAndToldOnce_data();
    void unreadableSecretsAreKeptAndToldOnce();
    void machineBoundSecretsAreReadAndProtectedAgainAtClose();
    void missingFilesAreNotCreatedAtClose();
    void headerOnlyLyricsAreNotWritten();
    void writeErrorStopsTheCloseAndKeepsTheWindow();
    void signalClosesWritingEverything();
    void signalDuringStartWritesNothing();
    void dataRootWithOtherLetterCase();
    void windowsFilesGoBackByteForByte();
    void changedTablesAreWrittenAtClose();
};

void TestLifecycle::missingDatabaseStopsWithoutWriting()
{
    TestEnvironment env;
    env.writeDataFile(QStringLiteral("Book.csv"), "#,Title\r\n1,Dune\r\n");
    // Taken after Book.csv is written and over the whole drive, not just the data root, so a file
    // created beside the root would be noticed too.
    const auto before = snapshot(env.drive());
    ScriptedDialogs box;
    TForm1 window;
    QVERIFY(!window.started());
    QCOMPARE(box.shown, QStringList{QStringLiteral("Database not found: ") +
                                    env.dataPath(QStringLiteral("Database/DUVPlanner.mdb"))});
    // Closing is where tables are written back, so a window that did not start must be closed as
    // well to show that it leaves Book.csv alone.
    window.close();
    QCOMPARE(snapshot(env.drive()), before);
}

void TestLifecycle::databaseWithoutPlannerStopsWithoutWriting_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    // Two messages are told apart: the file cannot be read as a database at all, or it is a proper
    // database that lacks the planner's table.
    const QString notPlanner = QStringLiteral("Not a planner database: ");
    const QString noTable = QStringLiteral("The planner table \"DUVPlanner\" is missing in: ");
    QTest::newRow("text") << QByteArray("Appointments 2019\r\n") << notPlanner;
    QTest::newRow("empty file") << QByteArray() << notPlanner;
    // The length of 16 is 4 header bytes plus the 12 letters of "Standard Jet". It has to be given
    // because the array contains zero bytes, the first of them at the very start.
    QTest::newRow("Jet header cut short")
        << QByteArray("\x00\x01\x00\x00Standard Jet", 16) << notPlanner;
    QTest::newRow("SQLite without the table") << sqliteWithoutPlanner() << noTable;
    QTest::newRow("Access without the table")
        << readFile(QStringLiteral(DUV_FIXTURES "/DateTestDatabase.mdb")) << noTable;
}

void TestLifecycle::databaseWithoutPlannerStopsWithoutWriting()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    TestEnvironment env;
    const QString database = env.dataPath(QStringLiteral("Database/DUVPlanner.mdb"));
    // The bytes go to the planner's usual path under its .mdb name even when they are SQLite or
    // text, so the content decides the outcome and not the extension.
    writeFile(database, bytes);
    env.writeDataFile(QStringLiteral("Book.csv"), "#,Title\r\n1,Dune\r\n");
    const auto before = snapshot(env.drive());
    ScriptedDialogs box;
    TForm1 window;
    QVERIFY(!window.started());
    QCOMPARE(box.shown, QStringList{message + database});
    window.close();
    QCOMPARE(snapshot(env.drive()), before);
}

void TestLifecycle::firstStartLaysOutDataRoot()
{
    TestEnvironment env;
    QString error;
    // The data root has to be laid out before the window is built. Without the planner database
    // the start stops, as missingDatabaseStopsWithoutWriting() shows.
    QVERIFY2(InstallDataRoot(&error), qPrintable(error));
    QVERIFY(QFileInfo::exists(env.dataPath(QStringLiteral("Database/DUVPlanner.mdb"))));
    QVERIFY(QFileInfo::exists(env.dataPath(QStringLiteral("Sports/questionmark.jpg"))));
    // Loading the picture proves that its bytes arrived intact, which a test for existence would
    // not.
    QVERIFY(!QImage(env.dataPath(QStringLiteral("Food/Food.jpg"))).isNull());
    ScriptedDialogs box;
    TForm1 window;
    QVERIFY(window.started());
    PlannerStore store;
    QVERIFY(store.database().tables().contains(QStringLiteral("DUVPlanner")));
    QVERIFY(box.shown.isEmpty());
}

void TestLifecycle::untouchedFilesComeBackUnchanged()
{
    TestEnvironment env;
    env.createDataRoot();
    env.writeDataFile(QStringLiteral("Attach.csv"), kAttach);
    // The table's single cell is empty and written as a pair of quotes. Written without them, the
    // row would become a blank line and the file would differ.
    env.writeDataFile(QStringLiteral("Attach_Misc.csv"), "Image File:\r\n\"\"\r\n");
    ScriptedDialogs box;
    {
        TForm1 window;
        QVERIFY(window.started());
        QVERIFY(window.close());
    }
    QCOMPARE(env.readDataFile(QStringLiteral("Attach.csv")), kAttach);
    QCOMPARE(env.readDataFile(QStringLiteral("Attach_Misc.csv")), QByteArray("Image File:\r\n\"\"\r\n"));
    QVERIFY(box.shown.isEmpty());
}

// Follows each kind of file through load, close and a second load. The inputs are chosen so that
// some must come back byte for byte, while others come back normalised: a full header, a protected
// password, a list without its dead entry.
void TestLifecycle::everyLoadedFileRoundTrips()
{
    TestEnvironment env;
    env.createDataRoot();
    const QByteArray cp1252Note = "Caf\xe9 at 5\r\n";
    // The header is deliberately wrong and a single column wide. The program puts its own captions
    // in row 0, which the check of cell (0, 1) confirms.
    env.writeDataFile(QStringLiteral("Book.csv"), "x\r\n1,Dune,\"Herbert, Frank\"\r\n");
    env.writeDataFile(QStringLiteral("Game.csv"), "Title\r\n");
    // Inside a quoted cell a doubled quote stands for one quote, so "Gretzky""99""" is read as
    // Gretzky"99".
    env.writeDataFile(QStringLiteral("Sports/NHL.csv"), "#,Player\r\n1,\"Gretzky\"\"99\"\"\"\r\n");
    env.writeDataFile(QStringLiteral("Reminder_Note.txt"), cp1252Note);
    env.writeDataFile(QStringLiteral("AdvListView2.csv"), "milk\r\n\"eggs, bread\"\r\n");
    env.writeDataFile(QStringLiteral("Inventory/TreeLocations.txt"), "Kitchen\r\nGarage\r\n");
    env.writeDataFile(QStringLiteral("FTPSettings.ini"), "[FTP]\r\nHost=ftp.example.org\r\nUser=me\r\nPass=secret\r\n");
    ToDoTask task;
    task.subject = QStringLiteral("Café");
    task.notes = {QStringLiteral("first"), QStringLiteral("second")};
    // The program's own encoder makes the input, so the comparison after the close checks that
    // decoding and encoding again loses nothing.
    const QByteArray todo = EncodeToDoList({task});
    env.writeDataFile(QStringLiteral("ToDoList.tod"), todo);
    // Only a.jpg gets a file. The entry gone.jpg is dropped on loading and is therefore absent
    // from the list written at close.
    env.writeDataFile(QStringLiteral("Car/imagelist.txt"), "a.jpg\r\ngone.jpg\r\n");
    env.writeDataFile(QStringLiteral("Car/a.jpg"), "jpg");

    ScriptedDialogs box;
    {
        TForm1 window;
        QVERIFY(window.started());
        window.show();
        SuiteData& d = window.data();
        QCOMPARE(d.books.cell(1, 2), QStringLiteral("Herbert, Frank"));
        QCOMPARE(d.books.cell(0, 1), QStringLiteral("Book Title:"));
        QCOMPARE(d.sports[3]->cell(1, 1), QStringLiteral("Gretzky\"99\""));
        QCOMPARE(d.reminderNote, QStringLiteral("Café at 5\r\n"));
        QCOMPARE(d.reminders1, (QStringList{QStringLiteral("milk"), QStringLiteral("eggs, bread")}));
        QCOMPARE(d.treeLocations, (QStringList{QStringLiteral("Kitchen"), QStringLiteral("Garage")}));
        QCOMPARE(d.ftpHost, QStringLiteral("ftp.example.org"));
        QCOMPARE(d.carImages, QStringList{QStringLiteral("a.jpg")});
        // Changed directly in the data, so that the second start has something to find that was
        // not in the original file.
        d.treeLocations << QStringLiteral("Attic");
        QVERIFY(window.close());
    }
    QVERIFY(box.shown.isEmpty());
    // The row is padded to the width of the header: 3 cells are given and 9 empty ones added,
    // making 12. Empty cells are written as a pair of quotes, including the unnamed last column of
    // the header.
    QCOMPARE(env.readDataFile(QStringLiteral("Book.csv")),
             QByteArray("#,Book Title:,Author:,Subject:,Publisher:,Binding:,Released Date:,Pages:,"
                        "Cost:,Synopsis:,Book Cover:,\"\"\r\n"
                        "1,Dune,\"Herbert, Frank\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"));
    // Read as Windows-1252, written back so: the Windows program still reads it.
    QCOMPARE(env.readDataFile(QStringLiteral("Reminder_Note.txt")), cp1252Note);
    QCOMPARE(env.readDataFile(QStringLiteral("AdvListView2.csv")), QByteArray("milk\r\n\"eggs, bread\"\r\n"));
    QCOMPARE(env.readDataFile(QStringLiteral("Car/imagelist.txt")), QByteArray("a.jpg\r\n"));
    QCOMPARE(env.readDataFile(QStringLiteral("ToDoList.tod")), todo);
    // Read through IniFile and not compared as bytes, because the stored password no longer has
    // its original text.
    const IniFile ftp(env.dataPath(QStringLiteral("FTPSettings.ini")));
    QCOMPARE(ftp.value(QStringLiteral("FTP"), QStringLiteral("Host")), QStringLiteral("ftp.example.org"));
    // The password read in plain text is stored protected from now on.
    const QString pass = ftp.value(QStringLiteral("FTP"), QStringLiteral("Pass"));
    QVERIFY(IsProtectedValue(pass));
    QCOMPARE(UnprotectValue(pass), std::optional<QString>(QStringLiteral("secret")));

    // What was written is read back the same at the next start.
    TForm1 again;
    // A second window on the same data root stands for the next start. It also shows that the
    // protected password is opened again without further help.
    again.show();
    QCOMPARE(again.data().treeLocations,
             (QStringList{QStringLiteral("Kitchen"), QStringLiteral("Garage"), QStringLiteral("Attic")}));
    QCOMPARE(again.data().sports[3]->cell(1, 1), QStringLiteral("Gretzky\"99\""));
    QCOMPARE(again.data().books.cell(1, 2), QStringLiteral("Herbert, Frank"));
    QCOMPARE(again.data().ftpPass, QStringLiteral("secret"));
}

// Each row names the files whose secret cannot be opened, and the test expects the notice to list
// exactly those. An empty passwordFile or omdbKey means that the file is not created at all.
void TestLifecycle::unreadableSecretsAreKeptAndToldOnce_data()
{
    QTest::addColumn<QByteArray>("ftpPass");
    QTest::addColumn<QByteArray>("passwordFile"); // none when empty
    QTest::addColumn<QByteArray>("omdbKey");      // no settings file when empty
    QTest::addColumn<QStringList>("named");
    const QString ftp = QStringLiteral("FTPSettings.ini");
    const QString keeper = QStringLiteral("PasswordKeeper.csv");
    const QString omdb = QStringLiteral("settings.ini");
    const QByteArray elsewhere = sealWith(QStringLiteral("secret"), otherKey()).toLatin1();
    const QByteArray listElsewhere = sealWith(kPasswordList, otherKey()).toLatin1() + "\r\n";
    // The settings files hold text, so the blob is put there in Base64, while PasswordKeeper.csv
    // gets the raw bytes.
    const QByteArray windows = windowsBlob().toBase64();
    // Rows about another file use this readable password, so FTPSettings.ini must then stay out of
    // the notice.
    const QByteArray plain = "plain";
    // Carries the prefix of a protected value but a payload that does not open, so it must not be
    // taken for a plain password.
    QTest::newRow("FTP password damaged")
        << QByteArray("DUVPROT1:AAAAbroken") << QByteArray() << QByteArray() << QStringList{ftp};
    QTest::newRow("FTP password from another computer")
        << elsewhere << QByteArray() << QByteArray() << QStringList{ftp};
    QTest::newRow("FTP password from Windows")
        << windows << QByteArray() << QByteArray() << QStringList{ftp};
    QTest::newRow("password list from another computer")
        << plain << listElsewhere << QByteArray() << QStringList{keeper};
    QTest::newRow("password list from Windows")
        << plain << windowsBlob() << QByteArray() << QStringList{keeper};
    QTest::newRow("OMDb key from another computer")
        << plain << QByteArray() << elsewhere << QStringList{omdb};
    QTest::newRow("all three from Windows")
        << windows << windowsBlob() << windows << QStringList{ftp, keeper, omdb};
}

void TestLifecycle::unreadableSecretsAreKeptAndToldOnce()
{
    QFETCH(QByteArray, ftpPass);
    QFETCH(QByteArray, passwordFile);
    QFETCH(QByteArray, omdbKey);
    QFETCH(QStringList, named);
    TestEnvironment env;
    env.createDataRoot();
    userKey(); // this user has a key of their own, which opens none of them
    // Keeps the exact bytes of each file written, to compare with after the close.
    QMap<QString, QByteArray> written;
    written.insert(QStringLiteral("FTPSettings.ini"), ftpSettings(ftpPass));
    if (!passwordFile.isEmpty())
        written.insert(QStringLiteral("PasswordKeeper.csv"), passwordFile);
    if (!omdbKey.isEmpty())
        written.insert(QStringLiteral("settings.ini"), omdbSettings(omdbKey));
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        env.writeDataFile(it.key(), it.value());

    ScriptedDialogs box;
    {
        TForm1 window;
        // The start went through to its end without a box to answer.
        QVERIFY(window.started());
        QVERIFY(box.shown.isEmpty());
        // One notice covers the whole start, even in the row where three files are affected.
        QCOMPARE(box.notices.size(), 1);
        // Compares two truth values, so it fails both when an affected file is left out and when a
        // readable one is named.
        for (const QString& file :
             {QStringLiteral("FTPSettings.ini"), QStringLiteral("PasswordKeeper.csv"),
              QStringLiteral("settings.ini")})
            QCOMPARE(box.notices.first().contains(env.dataPath(file)), named.contains(file));
        const SuiteData& d = window.data();
        QCOMPARE(d.ftpPass, named.contains(QStringLiteral("FTPSettings.ini"))
                                ? QString()
                                : QStringLiteral("plain"));
        // Holds for all rows: the list is either not there or cannot be opened, and in both cases
        // the table has no entry.
        QCOMPARE(d.passwords.cell(1, 0), QString());
        QCOMPARE(d.omdbKey, QString());
        if (named.contains(QStringLiteral("PasswordKeeper.csv")))
            QVERIFY(
                box.notices.first().contains(QStringLiteral("exported there and imported here")));
        QVERIFY(window.close());
    }
    QVERIFY(box.shown.isEmpty());
    // In memory these secrets are empty. Writing them at close would replace the one stored copy
    // with nothing, so the files must be unchanged to the byte. Files not named are left out, as a
    // plain password is stored protected at close.
    for (const QString& file : named)
        QCOMPARE(env.readDataFile(file), written.value(file));
}

void TestLifecycle::machineBoundSecretsAreReadAndProtectedAgainAtClose()
{
    // As earlier versions stored them: sealed with the key file mixed with the machine id.
    TestEnvironment env;
    env.createDataRoot();
    // Both keys come from the same key file: "old" is derived from it and seals the input, while
    // "key" itself has to open the output.
    const QByteArray key = userKey();
    const QByteArray old = machineBoundKey(key);
    env.writeDataFile(QStringLiteral("FTPSettings.ini"),
                      ftpSettings(sealWith(QStringLiteral("secret"), old).toLatin1()));
    env.writeDataFile(QStringLiteral("PasswordKeeper.csv"),
                      sealWith(kPasswordList, old).toLatin1() + "\r\n");
    env.writeDataFile(QStringLiteral("settings.ini"),
                      omdbSettings(sealWith(QStringLiteral("0mdbKey"), old).toLatin1()));
    ScriptedDialogs box;
    {
        TForm1 window;
        QVERIFY(window.started());
        const SuiteData& d = window.data();
        QCOMPARE(d.ftpPass, QStringLiteral("secret"));
        QCOMPARE(d.passwords.cell(1, 0), QStringLiteral("Bank"));
        QCOMPARE(d.omdbKey, QStringLiteral("0mdbKey"));
        QVERIFY(window.close());
    }
    QVERIFY(box.shown.isEmpty());
    QVERIFY(box.notices.isEmpty());
    // Written again with the key file alone, which opens them on any computer.
    const IniFile ftp(env.dataPath(QStringLiteral("FTPSettings.ini")));
    // Opened with the plain key and not through the program's own reader, which also accepts the
    // old form and would hide a value that was not sealed anew.
    QCOMPARE(openWith(ftp.value(QStringLiteral("FTP"), QStringLiteral("Pass")), key),
             std::optional<QString>(QStringLiteral("secret")));
    const auto list =
        openWith(QString::fromLatin1(env.readDataFile(QStringLiteral("PasswordKeeper.csv"))), key);
    // The optional must be checked before the lines below dereference it.
    QVERIFY(list);
    QVERIFY(list->contains(QStringLiteral("alice")));
    QVERIFY(list->contains(QStringLiteral("https://bank.example")));
}

void TestLifecycle::missingFilesAreNotCreatedAtClose()
{
    TestEnvironment env;
    env.createDataRoot();
    const auto before = snapshot(env.dataRoot());
    ScriptedDialogs box;
    {
        TForm1 window;
        QVERIFY(window.started());
        QVERIFY(window.close());
    }
    // Only the FTP page's settings file and the movie server's path box file are made: their
    // pages write them at every close. The program's holiday and language files are laid out
    // at start.
    auto after = snapshot(env.dataRoot());
    // remove() returns false for a key that is not there, so each of these lines both demands that
    // the file was made and takes it out of the comparison.
    QVERIFY(after.remove(QStringLiteral("/FTPSettings.ini")));
    QVERIFY(after.remove(QStringLiteral("/Movies.txt")));
    QVERIFY(after.remove(QStringLiteral("/Holidays/2025.csv")));
    // erase() returns the iterator after the removed element, so the loop must step forward itself
    // only when it keeps an entry.
    for (auto it = after.begin(); it != after.end();)
        it = it.key().startsWith(QStringLiteral("/Holidays/")) ||
                     it.key().startsWith(QStringLiteral("/Languages/"))
                 ? after.erase(it)
                 : std::next(it);
    // What is left must equal the earlier state, so a new file and a changed old one both fail
    // here.
    QCOMPARE(after, before);
}

void TestLifecycle::headerOnlyLyricsAreNotWritten()
{
    TestEnvironment env;
    env.createDataRoot();
    // Ends in a bare line feed. Tables written by the program end their lines in CR LF, so a
    // rewritten file would show even if its text were the same.
    env.writeDataFile(QStringLiteral("Lyrics.csv"), "Artist:,Title:,Album:,Lyrics:,Image,MP3 File\n");
    env.writeDataFile(QStringLiteral("Attach.csv"), kAttach);
    ScriptedDialogs box;
    {
        TForm1 window;
        // The lyrics are loaded through this call, and without it the close would have no lyrics
        // table to judge.
        window.lifecycle().loadSecondaryWindowData();
        QVERIFY(window.close());
    }
    // The message does not stop the close: close() has already returned true above.
    QCOMPARE(box.messages, QStringList{QStringLiteral("No lyric data to save.")});
    QCOMPARE(env.readDataFile(QStringLiteral("Lyrics.csv")),
             QByteArray("Artist:,Title:,Album:,Lyrics:,Image,MP3 File\n"));
    QCOMPARE(env.readDataFile(QStringLiteral("Attach.csv")), kAttach);
}

// Relies on the order in which the close writes the tables: Movie.csv before Book.csv, and
// Diary.csv after it. If that order changes, the files used here must change too.
void TestLifecycle::writeErrorStopsTheCloseAndKeepsTheWindow()
{
    TestEnvironment env;
    env.createDataRoot();
    env.writeDataFile(QStringLiteral("Book.csv"), "#,Title\r\n1,Dune\r\n");
    env.writeDataFile(QStringLiteral("Diary.csv"), "#,Name\r\n");
    env.writeDataFile(QStringLiteral("Movie.csv"), "#,Title\r\n");
    ScriptedDialogs box;
    TForm1 window;
    window.show();
    // Book.csv turns into a folder: it can no longer be replaced.
    QFile::remove(env.dataPath(QStringLiteral("Book.csv")));
    // A folder with the same name makes the write fail without depending on permissions, which
    // would not hold back a privileged user.
    QDir().mkpath(env.dataPath(QStringLiteral("Book.csv")));
    // Deleted after loading, so its existence tells whether the close got as far as writing it.
    QFile::remove(env.dataPath(QStringLiteral("Diary.csv")));
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QCOMPARE(box.errors.size(), 1);
    // The error has to name the file, so that the user knows what to mend.
    QVERIFY(box.errors.first().contains(QStringLiteral("Book.csv")));
    // Written before the failure, not after it.
    QVERIFY(env.readDataFile(QStringLiteral("Movie.csv")).startsWith("#,Movie Title"));
    QVERIFY(!QFileInfo::exists(env.dataPath(QStringLiteral("Diary.csv"))));

    // Mended, the next close goes through.
    QDir(env.dataPath(QStringLiteral("Book.csv"))).removeRecursively();
    QVERIFY(window.close());
    // The file is made again because its table was loaded at start and was still waiting to be
    // written.
    QVERIFY(QFileInfo::exists(env.dataPath(QStringLiteral("Diary.csv"))));
}

void TestLifecycle::signalClosesWritingEverything()
{
    TestEnvironment env;
    env.createDataRoot();
    // A header without lyrics makes the close report that there is nothing to save, which in an
    // ordinary close goes to a dialog.
    env.writeDataFile(QStringLiteral("Lyrics.csv"), "Artist:\r\n");
    env.writeDataFile(QStringLiteral("Food.csv"), "#,Title,Picture,Recipe\r\n1,Toast,\"\",\"\"\r\n");
    ScriptedDialogs box;
    // Must come before raise(): by default SIGTERM would end the test program itself.
    SignalClose::install();
    TForm1 window;
    window.lifecycle().loadSecondaryWindowData();
    // An unsaved change, so that the file's new content proves that the close wrote it.
    window.data().food.setCell(1, 1, QStringLiteral("Pancakes"));
    SignalClose watcher(window);
    std::raise(SIGTERM);
    // QTRY_VERIFY processes events while it waits, which lets a close that runs through the event
    // loop finish. A plain QVERIFY would look once, straight after the signal.
    QTRY_VERIFY(env.readDataFile(QStringLiteral("Food.csv")).contains("Pancakes"));
    // Nobody is asked: the message went to standard error, not to a box.
    QVERIFY(box.shown.isEmpty());
    QCOMPARE(env.readDataFile(QStringLiteral("Lyrics.csv")), QByteArray("Artist:\r\n"));
}

// Runs the real program as a separate process, since its exit code is part of what is tested. The
// child inherits this process's environment.
void TestLifecycle::signalDuringStartWritesNothing()
{
    TestEnvironment env;
    env.writeDataFile(QStringLiteral("Book.csv"), "#,Title\r\n1,Dune\r\n");
    const auto before = snapshot(env.drive());
    // Without the planner database the program waits on its message; a signal ends it.
    QProcess program;
    program.setProgram(QStringLiteral(DUV_PROGRAM));
    program.start();
    QVERIFY(program.waitForStarted());
    // waitForStarted() tells only that the process exists. The pause gives it time to get to its
    // message before the signal arrives.
    QTest::qWait(1500);
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
    // The shell's convention for a program ended by a signal: with SIGTERM as 15 this is 143. The
    // program has to return it itself, since exitCode() is meaningful only after a normal exit.
    QCOMPARE(program.exitCode(), 128 + SIGTERM);
    QCOMPARE(snapshot(env.drive()), before);
}

// Assumes a file system that tells upper from lower case. Folders and files are spelt differently
// from the names the program uses, and the program must find them and add to them without making a
// second set.
void TestLifecycle::dataRootWithOtherLetterCase()
{
    TestEnvironment env;
    const QString root = env.drive() + QStringLiteral("/duvcsv");
    QDir().mkpath(root + QStringLiteral("/database"));
    QVERIFY(PlannerStore::create(root + QStringLiteral("/database/duvplanner.MDB")));
    writeFile(root + QStringLiteral("/BOOK.csv"), "#,Title\r\n1,Emma\r\n");
    writeFile(root + QStringLiteral("/car/imagelist.txt"), "x.jpg\r\n");
    writeFile(root + QStringLiteral("/car/x.jpg"), "jpg");
    writeFile(root + QStringLiteral("/holidays/2025.csv"), "Name,Date\r\n");
    writeFile(root + QStringLiteral("/languages/Lang_EN.ini"), "[MenuFile]\r\n");
    ScriptedDialogs box;
    TForm1 window;
    QVERIFY(window.started());
    // The program's missing files join the folders the data root has.
    QVERIFY(QFileInfo::exists(root + QStringLiteral("/holidays/2026.csv")));
    QVERIFY(QFileInfo::exists(root + QStringLiteral("/languages/Lang_DE.ini")));
    // A second folder in the program's own spelling would split the data between two places.
    QVERIFY(!QFileInfo::exists(root + QStringLiteral("/Holidays")));
    QVERIFY(!QFileInfo::exists(root + QStringLiteral("/Languages")));
    // The start adds files that are absent but keeps those that exist, even one with nothing but a
    // header.
    QCOMPARE(readFile(root + QStringLiteral("/holidays/2025.csv")), QByteArray("Name,Date\r\n"));
    QCOMPARE(window.data().books.cell(1, 1), QStringLiteral("Emma"));
    QCOMPARE(window.data().carImages, QStringList{QStringLiteral("x.jpg")});
    QVERIFY(window.close());
    QCOMPARE(readFile(root + QStringLiteral("/car/imagelist.txt")), QByteArray("x.jpg\r\n"));
    // Checked after the close, so that writing the tables back is covered as well as the start.
    QVERIFY(!QFileInfo::exists(env.drive() + QStringLiteral("/DUVCSV")));
}

void TestLifecycle::windowsFilesGoBackByteForByte()
{
    TestEnvironment env;
    env.createDataRoot();
    // Written by the Windows program: Windows-1252, apostrophes, a "#" in the header, a
    // one-column table of paths with a hyphen.
    const QByteArray attachments = "Image File:\r\nC:\\DUVCSV\\Zo\xe9's-front.jpg\r\n";
    // Quotes stand just where the writer puts them: around the date with commas and for the empty
    // cell, but not around apostrophes, the "#" or the blank in "Women's clothing". Another
    // quoting rule would break the comparison at the end.
    const QByteArray expenses =
        "Payee:,Category:,Due Date:,Date Paid:,Account #:,Paid By:,Ammount:,Notes:\r\n"
        "Macy's,Women's clothing,\"Dec, 01, 2026\",\"\",#4471,Visa,120.00,caf\xe9\r\n";
    const QByteArray note = "Caf\xe9 at 5\r\n";
    env.writeDataFile(QStringLiteral("Attach.csv"), attachments);
    env.writeDataFile(QStringLiteral("Expences_Good.csv"), expenses);
    env.writeDataFile(QStringLiteral("NotePad.txt"), note);
    ScriptedDialogs box;
    {
        TForm1 window;
        QVERIFY(window.started());
        // Read in the middle of the run to show that the "#" belongs to the cell's text and does
        // not start a comment.
        QCOMPARE(window.data().expenses.cell(1, 4), QStringLiteral("#4471"));
        QCOMPARE(window.data().attach.cell(1, 0), QStringLiteral("C:\\DUVCSV\\Zoé's-front.jpg"));
        QVERIFY(window.close());
    }
    QVERIFY(box.shown.isEmpty());
    // These comparisons cover encoding, quoting and line ends together: é must be written as the
    // single byte E9 and not as the two bytes of UTF-8.
    QCOMPARE(env.readDataFile(QStringLiteral("Attach.csv")), attachments);
    QCOMPARE(env.readDataFile(QStringLiteral("Expences_Good.csv")), expenses);
    QCOMPARE(env.readDataFile(QStringLiteral("NotePad.txt")), note);
}

void TestLifecycle::changedTablesAreWrittenAtClose()
{
    TestEnvironment env;
    env.createDataRoot();
    // A table the program cannot hold is refused at start and never written over.
    const QByteArray huge = QByteArray("\"\r\n").repeated(4 * 1000 * 1000);
    // Three bytes repeated 4,000,000 times make 12 MB, and the quote on every line keeps opening
    // and closing quoted cells across line ends.
    env.writeDataFile(QStringLiteral("Movie.csv"), huge);
    ScriptedDialogs box;
    {
        TForm1 window;
        QVERIFY(window.started());
        SuiteData& d = window.data();
        // Changed with no page saying so: a table that had no file, one that could not be read.
        d.games.setCell(1, 0, QStringLiteral("Chess"));
        // This change must not reach the disk, since the table in memory does not stand for what
        // Movie.csv contains.
        d.movies.setCell(1, 1, QStringLiteral("Dune"));
        QVERIFY(window.close());
    }
    // Told without a box to answer: start-up went on.
    QVERIFY(box.shown.isEmpty());
    QCOMPARE(box.notices.size(), 1);
    QVERIFY2(box.notices[0].contains(env.dataPath(QStringLiteral("Movie.csv"))),
             qPrintable(box.notices[0]));
    // Here a table without a file does get one, because it was changed;
    // missingFilesAreNotCreatedAtClose() covers the unchanged case. "Chess" starts the line
    // because it was put in column 0.
    QVERIFY(env.readDataFile(QStringLiteral("Game.csv")).contains("\r\nChess,"));
    // Compared with == inside QVERIFY, so a failure does not try to print two arrays of 12 MB.
    QVERIFY(env.readDataFile(QStringLiteral("Movie.csv")) == huge);
}

QTEST_MAIN(TestLifecycle)
#include "tst_lifecycle.moc"
