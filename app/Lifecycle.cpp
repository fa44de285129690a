/*
 * Moves the suite's data between its files and the shared SuiteData object. At start, create()
 * queues the table files on the thread pool, prepares and opens the planner, then takes what was
 * read into the tables in a fixed order on its own thread. The lyrics and the tree locations
 * follow in two later calls. Loading marks in SuiteData which files were found, and close() asks
 * SuiteData before it writes a file back. Tables are marked unchanged after their columns and
 * first sorting are set, so that close() can tell the user's changes from the program's own.
 */
#include "app/Lifecycle.h"

#include "app/Installer.h"
#include "app/SuiteData.h"
#include "pim/passwords/PasswordTableFile.h"
#include "pim/planner/PlannerJetImport.h"
#include "pim/planner/PlannerStore.h"
#include "pim/todo/ToDoFile.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Secrets.h"
#include "platform/TextFile.h"
#include "store/Lists.h"
#include "store/TableFile.h"

#include <QFileInfo>
#include <QPromise>
#include <QThreadPool>
#include <functional>
#include <memory>

namespace duv {

namespace {

// Both bounds are included: 2 to 28 sets 27 widths to zero. The cells are not touched, so a hidden
// column can still be read and written back.
void hideColumns(GridTable& table, int from, int to)
{
    for (int c = from; c <= to; ++c)
        table.setColumnWidth(c, 0);
}

} // namespace

// Start-up goes on: the user learns of the file without having to answer, and the file stays
// as it is until its page writes a new one.
void Lifecycle::reportUnreadable(const QString& path, const QString& error)
{
    // The two-argument arg() fills both places in one pass, so a path that itself contains "%2" is
    // not expanded.
    dialogs().notify(QStringLiteral("File not read"),
                     QStringLiteral("Cannot read \"%1\": %2\n\nThe file is kept as it is.")
                         .arg(path, error));
}

// Queues the reading of one table file and keeps its future under the relative name, where
// loadTable() looks for it. The table is asked for its column count here and is not touched by the
// worker.
void Lifecycle::startReading(const GridTable& table, const QString& relative)
{
    // A QPromise cannot be copied; the shared pointer lets the task be copied and keeps the
    // promise alive until the task has finished, even if nobody takes the result.
    auto promise = std::make_shared<QPromise<TableFileContent>>();
    m_reading.insert(relative, promise->future());
    promise->start();
    // Path and column count are captured by value, so the worker needs neither this object nor the
    // table while it runs.
    QThreadPool::globalInstance()->start(
        [promise, path = DataPath(relative), columns = table.designColumnCount()] {
            promise->addResult(ReadTableFile(path, columns));
            promise->finish();
        });
}

// Fills a table from the reading begun by startReading(), or reads the file on the spot when none
// was begun. Both ways end in the same ApplyTableFile() call, so the table changes on the calling
// thread.
void Lifecycle::loadTable(GridTable& table, const QString& relative)
{
    QString error;
    const QString path = DataPath(relative);
    // take() also removes the entry. For a name that is not there it gives a default future, which
    // is not valid and leads to the direct read below.
    QFuture<TableFileContent> reading = m_reading.take(relative);
    TableFileContent content;
    if (reading.isValid()) {
        // Waits for this one file; other readings may still be going on.
        reading.waitForFinished();
        content = reading.takeResult();
    } else {
        content = ReadTableFile(path, table.designColumnCount());
    }
    switch (ApplyTableFile(table, std::move(content), &error)) {
    case LoadResult::Loaded:
    // An empty file counts as present, just like one with rows; a missing file gets no mark at
    // all.
    case LoadResult::Empty:
        m_data.markPresent(relative);
        break;
    case LoadResult::Unreadable:
        // The mark is what SuiteData has to go by when close() later asks whether this file may be
        // written.
        m_data.markUnreadable(relative);
        reportUnreadable(path, error);
        break;
    case LoadResult::Missing:
        break;
    }
}

// Reads one file with the reader into target; a missing file leaves target as it was, an
// unreadable one is reported. False only when the file exists but could not be read.
template <typename T, typename Reader>
bool Lifecycle::loadWith(T& target, const QString& relative, Reader read)
{
    QString error;
    const QString path = DataPath(relative);
    if (auto value = read(path, &error)) {
        target = std::move(*value);
        m_data.markPresent(relative);
        return true;
    }
    // No value and no error text together mean that the file is missing. That is no failure, so
    // the caller gets true and keeps the value it came with.
    if (error.isEmpty())
        return true;
    reportUnreadable(path, error);
    return false;
}

void Lifecycle::loadText(QString& text, const QString& relative)
{
    loadWith(text, relative, ReadTextFile);
}

void Lifecycle::loadLockText(QString& text, const QString& relative)
{
    // True covers a missing file too: the lock text then stays as it was and no random lock is
    // made.
    if (loadWith(text, relative, ReadTextFile))
        return;
    // Empty would mean the empty password: a lock that cannot be read stays shut.
    QByteArray random(32, Qt::Uninitialized);
    // The buffer starts uninitialised, so this loop has to fill all 32 bytes before they are used.
    for (char& c : random)
        c = char(SecureRandomUniform(256));
    // The lock becomes the hash of a random password that is kept nowhere. Base64 turns the 32
    // bytes into 44 plain ASCII characters, so the Latin-1 conversion loses nothing. If hashing
    // itself fails, the fallback is still a text that is not empty, for the reason given above.
    text = HashPassword(QString::fromLatin1(random.toBase64())).value_or(QStringLiteral("\x01"));
}

void Lifecycle::loadLineList(QStringList& list, const QString& relative)
{
    loadWith(list, relative, ReadLineList);
}

// Loads the suite in order and returns false at two points: when the database file is missing and
// when PreparePlannerDatabase() refuses it. Other failures are shown or collected and start-up
// goes on, so a true result does not mean that each file was read.
bool Lifecycle::create()
{
    SuiteData& d = m_data;

    // General settings: the movie server folder. Reading them makes the data root.
    CreateFolderPath(DataRoot());
    d.serverRoot = ReadIniValue(DataPath(files::kGeneralSettings), QStringLiteral("Movies"),
                                QStringLiteral("ServerRoot"))
                       .trimmed();
    // File names can then be appended directly: "/srv/films" becomes "/srv/films/". An empty
    // setting stays empty, since a lone slash would point at the file system's root.
    if (!d.serverRoot.isEmpty() && !d.serverRoot.endsWith(QLatin1Char('/')))
        d.serverRoot += QLatin1Char('/');

    // The tables read at start are independent files: they are read side by side on the
    // thread pool while start-up goes on, and each goes into its table here, on the window's
    // thread, at its place in the order.
    const QString gameTable = QStringLiteral("Game.csv");
    // One list serves both passes, starting the reads and later loading the tables, so the names
    // used as keys agree. The order here is the order in which the tables are filled.
    const std::pair<GridTable*, QString> catalogues[] = {
        {&d.artists, QStringLiteral("Artist_Main.csv")},
        {&d.attach, QStringLiteral("Attach.csv")},
        {&d.attachMisc, QStringLiteral("Attach_Misc.csv")},
        {&d.birthdays, QStringLiteral("BirthDay.csv")},
        {&d.books, QStringLiteral("Book.csv")},
        {&d.cars, QStringLiteral("Car1.csv")},
        {&d.contactList, QStringLiteral("Contacts_Main_2022.csv")},
        {&d.contacts, QStringLiteral("Contacts_New.csv")},
        {&d.drinks, QStringLiteral("Drinks.csv")},
        {&d.expenses, QStringLiteral("Expences_Good.csv")},
        {&d.food, QStringLiteral("Food.csv")},
        {&d.inventory, QStringLiteral("Home_Inventory.csv")},
        {&d.movies, QStringLiteral("Movie.csv")},
        {&d.music, QStringLiteral("Music_Collection.csv")},
        {&d.diary, QStringLiteral("Diary.csv")}};
    // Kept out of the list because the games table is loaded earlier than the others, together
    // with its own lists.
    startReading(d.games, gameTable);
    for (const auto& [table, relative] : catalogues)
        startReading(*table, relative);
    for (int i = 0; i < 5; ++i)
        startReading(*d.sports[i], files::kSports[i]);
    // Taken when the "Song Lyrics" window is created, after the main window.
    startReading(d.lyrics, files::kLyrics);

    // The planner store; without it the program does not start.
    const QString database = PlannerStore::path();
    // Readings queued above may still be running when this function returns early. They own their
    // promise and path, so they can finish on their own.
    if (!QFileInfo::exists(database)) {
        dialogs().showMessage(QStringLiteral("Database not found: ") + database);
        return false;
    }
    // A database from the Windows program is imported here once; a file that holds no
    // planner is refused.
    if (!PreparePlannerDatabase(database))
        return false;
    QString error;
    // Unlike a missing database, one that does not open is reported without ending the start.
    if (!m_planner.open(&error))
        dialogs().showError(QStringLiteral("Cannot open \"%1\": %2").arg(database, error));

    // Holiday years and language files come with the program; a data root without them gets
    // them now.
    if (!InstallMissingProgramData(&error))
        dialogs().showError(error);

    // Game page lists and table.
    loadLineList(d.gameWeb, QStringLiteral("Game_Web.csv"));
    loadLineList(d.gameBorrower, QStringLiteral("Game_Borrower.csv"));
    loadLineList(d.gameCustom, QStringLiteral("Game_Custom.csv"));
    loadTable(d.games, gameTable);
    // Of columns 0 to 28 this leaves column 1, the second one, as the only one shown.
    d.games.setColumnWidth(0, 0);
    hideColumns(d.games, 2, 28);

    // Protected values that cannot be read here (another user's, another key's, Windows')
    // leave their field empty and their file as it is; they are told in one notice that
    // stops nothing.
    QStringList secretsNotRead;
    const QString omdbPath = DataPath(files::kOmdbSettings);
    QString omdbError;
    if (const auto key = UnprotectValue(
            ReadIniValue(omdbPath, QStringLiteral("Movies"), QStringLiteral("OMDbApiKey")),
            &omdbError))
        d.omdbKey = *key;
    else
        secretsNotRead << QStringLiteral("The OMDb API key in \"%1\" cannot be read here. %2 It "
                                         "is kept as it is; enter the key again and save it.")
                              .arg(omdbPath, omdbError);

    CreateFolderPath(DataRoot());
    // Each call waits for its own file, so the tables are filled in list order, whichever reading
    // finishes first.
    for (const auto& [table, relative] : catalogues)
        loadTable(*table, relative);
    {
        // The password table is stored protected; a file that cannot be decrypted here is
        // never written over.
        QString error;
        const QString path = DataPath(QStringLiteral("PasswordKeeper.csv"));
        // The kind is looked at in the unreadable case alone; it tells a file that cannot be
        // decrypted from one that cannot be read.
        PasswordFileKind kind = PasswordFileKind::Missing;
        switch (LoadPasswordTable(d.passwords, path, &error, &kind)) {
        case LoadResult::Loaded:
        case LoadResult::Empty:
            d.markPresent(QStringLiteral("PasswordKeeper.csv"));
            break;
        case LoadResult::Unreadable:
            // Marked before the two causes part, so both keep the file from counting as present.
            // They differ in how the user is told: a decryption failure joins the common notice,
            // another failure gets its own.
            d.markUnreadable(QStringLiteral("PasswordKeeper.csv"));
            if (kind == PasswordFileKind::Undecryptable)
                secretsNotRead << error;
            else
                reportUnreadable(path, error);
            break;
        case LoadResult::Missing:
            break;
        }
    }
    loadWith(d.reminders1, QStringLiteral("AdvListView2.csv"), ReadReminderList);
    loadWith(d.reminders2, QStringLiteral("AdvListView3.csv"), ReadReminderList);
    loadText(d.reminderNote, QStringLiteral("Reminder_Note.txt"));

    // Picture-strip image lists.
    const auto loadImageList = [&d](QStringList& captions, const QString& relative) {
        const QString path = DataPath(relative);
        // ReadImageList() is given no place for an error, so whether the file is there is checked
        // separately. Without a file the captions still take whatever the reader returns.
        if (QFileInfo::exists(path))
            d.markPresent(relative);
        captions = ReadImageList(path);
    };
    loadImageList(d.lyricsImages, QStringLiteral("Lyrics/imagelist.txt"));
    loadImageList(d.musicImages, QStringLiteral("Music/imagelist.txt"));
    // This folder lies under the program path, not under the data root like the folders above.
    CreateFolderPath(ProgramPath(QStringLiteral("Scan")));
    loadImageList(d.carImages, QStringLiteral("Car/imagelist.txt"));

    loadText(d.notePad, QStringLiteral("NotePad.txt"));

    // Row 1 is taken as the first data row, so nothing is selected in a table that has none.
    if (d.artists.hasDataRow())
        d.artists.setCurrentRow(1);

    loadImageList(d.docImages, QStringLiteral("Doc_Images/imagelist.txt"));

    for (int i = 0; i < 5; ++i)
        loadTable(*d.sports[i], files::kSports[i]);

    // Has to follow the loading, because the first sortings work on the rows. It also has to come
    // before the marking below, or the sorting and new columns would count as changes and have the
    // files rewritten at close.
    prepareTables();
    // What start-up did to the tables is their design, not a change of the user's.
    for (GridTable* table : d.tables())
        table->markUnchanged();

    CreateFolderPath(DataRoot());
    IniFile ftp(DataPath(files::kFtpSettings));
    // Without this mark the file counts as one that was not there at start; the values below are
    // read in either case.
    if (QFileInfo::exists(DataPath(files::kFtpSettings)))
        d.markPresent(files::kFtpSettings);
    d.ftpHost = ftp.value(QStringLiteral("FTP"), QStringLiteral("Host"));
    d.ftpUser = ftp.value(QStringLiteral("FTP"), QStringLiteral("User"));
    const QString storedPass = ftp.value(QStringLiteral("FTP"), QStringLiteral("Pass"));
    QString passError;
    if (const auto pass = UnprotectValue(storedPass, &passError)) {
        d.ftpPass = *pass;
    } else {
        // The protected text is kept exactly as stored, so close() can put it back while the user
        // has not entered a new password.
        d.ftpPassUnreadable = storedPass;
        secretsNotRead << QStringLiteral("The FTP password in \"%1\" cannot be read here. %2 It "
                                         "is kept as it is; enter it again on the FTP page.")
                              .arg(DataPath(files::kFtpSettings), passError);
    }
    // The OMDb key, the password table and the FTP password have all been tried by now, so up to
    // three texts are joined with a blank line between them.
    if (!secretsNotRead.isEmpty())
        dialogs().notify(QStringLiteral("Stored secrets not read"),
                         secretsNotRead.join(QStringLiteral("\n\n")));

    loadLockText(d.diaryLock, QStringLiteral("Diary/Password.ini"));
    loadLockText(d.passwordLock, QStringLiteral("Password.ini"));

    {
        // A damaged to-do file gives the tasks before the damage and is kept aside; when it
        // cannot be kept, the close leaves it alone.
        QString error;
        const QString relative = QStringLiteral("ToDoList.tod");
        const QString path = DataPath(relative);
        // A damaged list is told to the user in any case, but is marked present just when
        // canSave() allows it to be written. Unreadable and missing lists get no mark.
        switch (d.todo.load(path, &error)) {
        case ToDoList::LoadResult::Loaded:
            d.markPresent(relative);
            break;
        case ToDoList::LoadResult::Damaged:
            dialogs().notify(QStringLiteral("To-do list damaged"), error);
            if (d.todo.canSave())
                d.markPresent(relative);
            break;
        case ToDoList::LoadResult::Unreadable:
            reportUnreadable(path, error);
            break;
        case ToDoList::LoadResult::Missing:
            break;
        }
    }
    return true;
}

// Column widths, header texts and first orderings the pages are designed with.
void Lifecycle::prepareTables()
{
    // Widths and headers go by position, so an entry added or moved in one list has to be added or
    // moved in its partner. Sorting here relies on rows already being loaded.
    SuiteData& d = m_data;
    d.books.setColumnWidths({37, 225, 100, 100, 100, 100, 100, 100, 100, 200, 100});
    d.books.setHeaders({QStringLiteral("#"), QStringLiteral("Book Title:"), QStringLiteral("Author:"),
                        QStringLiteral("Subject:"), QStringLiteral("Publisher:"),
                        QStringLiteral("Binding:"), QStringLiteral("Released Date:"),
                        QStringLiteral("Pages:"), QStringLiteral("Cost:"),
                        QStringLiteral("Synopsis:"), QStringLiteral("Book Cover:")});

    hideColumns(d.music, 7, 11);
    d.music.sortByColumn(0);

    // The count is fixed first so that columns 0 to 17 exist for the widths and the 18 headers.
    // Column 1, the title, is then shown again after all of them were hidden.
    d.movies.setColumnCount(18);
    hideColumns(d.movies, 0, 17);
    d.movies.setColumnWidth(1, 320);
    d.movies.setHeaders({QStringLiteral("#"), QStringLiteral("Movie Title"), QStringLiteral("Year"),
                         QStringLiteral("Released"), QStringLiteral("Genre"),
                         QStringLiteral("Director"), QStringLiteral("Actors"),
                         QStringLiteral("Rating"), QStringLiteral("Runtime"), QStringLiteral("Plot"),
                         QStringLiteral("Poster"), QStringLiteral("IMDb"), QStringLiteral("Writer"),
                         QStringLiteral("MP4 Path"), QStringLiteral("Country"),
                         QStringLiteral("Language"), QStringLiteral("Awards"),
                         QStringLiteral("YouTube")});

    d.birthdays.setColumnWidths({235, 235, 235, 238, 0, 0});
    hideColumns(d.diary, 2, 3);

    // Of these six columns the first is the one with a width, and the table is sorted by it.
    d.passwords.setColumnWidths({300, 0, 0, 0, 0, 0});
    d.passwords.sortByColumn(0);

    d.cars.setColumnWidth(0, 55);
    // Columns 1 to 52 are hidden first and column 5 gets its width afterwards. The other way
    // round, the range would set it back to zero.
    hideColumns(d.cars, 1, 52);
    d.cars.setColumnWidth(5, 93);

    // Column 1 is the visible one and also the one sorted by; the food table below follows the
    // same pattern.
    d.drinks.setColumnWidths({0, 300, 0, 0});
    d.drinks.sortByColumn(1);
    d.food.setColumnWidths({0, 320, 0, 0});
    d.food.sortByColumn(1);

    d.inventory.setHeaders(
        {QStringLiteral("Item Name:"), QStringLiteral("Model #: :"), QStringLiteral("Serial No:"),
         QStringLiteral("Category:"), QStringLiteral("Location:"), QStringLiteral("Owner:"),
         QStringLiteral("Purchase Method:"), QStringLiteral("Purchase Date:"),
         QStringLiteral("Purchased From"), QStringLiteral("Condition:"), QStringLiteral("Quantity:"),
         QStringLiteral("Replacement Cost:"), QStringLiteral("Insured:"),
         QStringLiteral("Original Cost:"), QStringLiteral("Personal Use:"), QStringLiteral("Weight:"),
         QStringLiteral("Warranty:"), QStringLiteral("Image"), QStringLiteral("Notes")});

    // Sixteen columns are set before the sixteen headers and widths, whatever number the file
    // brought.
    d.contactList.setColumnCount(16);
    d.contactList.setHeaders(
        {QStringLiteral("First Name"), QStringLiteral("Last Name"), QStringLiteral("Company"),
         QStringLiteral("Address"), QStringLiteral("City"), QStringLiteral("State"),
         QStringLiteral("Zip"), QStringLiteral("Country"), QStringLiteral("Work"),
         QStringLiteral("Work Fax"), QStringLiteral("Mobile"), QStringLiteral("Home"),
         QStringLiteral("Email"), QStringLiteral("Position"), QStringLiteral("Notes"),
         QStringLiteral("Web")});
    d.contactList.setColumnWidths(QList<int>(16, 100));

    // The first two columns stay visible and 2 to 13 are hidden, which together make the 14
    // columns named below.
    d.contacts.setColumnWidths({201, 201});
    hideColumns(d.contacts, 2, 13);
    d.contacts.setHeaders({QStringLiteral("Full Name"), QStringLiteral("Company"),
                           QStringLiteral("City/State"), QStringLiteral("Address"),
                           QStringLiteral("Country"), QStringLiteral("Zip"), QStringLiteral("Email"),
                           QStringLiteral("Work"), QStringLiteral("Mobile"), QStringLiteral("Work Fax"),
                           QStringLiteral("Home"), QStringLiteral("Web"), QStringLiteral("Notes"),
                           QStringLiteral("Picture")});

    d.expenses.setColumnWidths({100, 100, 100, 100, 70, 100, 70, 330});
    d.expenses.setHeaders({QStringLiteral("Payee:"), QStringLiteral("Category:"),
                           QStringLiteral("Due Date:"), QStringLiteral("Date Paid:"),
                           QStringLiteral("Account #:"), QStringLiteral("Paid By:"),
                           QStringLiteral("Ammount:"), QStringLiteral("Notes:")});
}

// Fills the lyrics table and its MP3 copy. Both are marked unchanged here because create() did its
// own marking before these rows were loaded.
void Lifecycle::loadSecondaryWindowData()
{
    // The "Song Lyrics" window loads its table when it is created.
    loadTable(m_data.lyrics, files::kLyrics);
    // The MP3 list is a second copy of the rows in file order; it is never written.
    m_data.mp3Files.replaceRows(m_data.lyrics.rows(), m_data.lyrics.columnCount());
    // Column 5 alone is shown here, while the lyrics table below shows columns 0 and 1 and hides
    // column 5.
    m_data.mp3Files.setColumnWidths({0, 0, 0, 0, 0, 670});
    m_data.mp3Files.markUnchanged();
    m_data.lyrics.setColumnWidths({130, 145, 0, 0, 0, 0});
    // Must stay after the rows were copied above, or the MP3 list would take over the sorted
    // order.
    m_data.lyrics.sortByColumn(0);
    m_data.lyrics.markUnchanged();
}

void Lifecycle::firstShow()
{
    loadLineList(m_data.treeLocations, QStringLiteral("Inventory/TreeLocations.txt"));
}

// Writes the FTP settings first and then the steps in their order. A failed write turns the result
// to false; a file passed over by mayWrite() does not. The mode decides whether a failed step ends
// the loop.
bool Lifecycle::close(CloseMode mode)
{
    SuiteData& d = m_data;
    Dialogs& box = dialogs();
    bool allWritten = true;

    // Step one: the FTP settings; a failure is reported after the tables.
    QString ftpError;
    if (d.mayWrite(files::kFtpSettings)) {
        CreateFolderPath(DataRoot());
        IniFile ftp;
        const QString path = DataPath(files::kFtpSettings);
        // The file is loaded again before it is saved, so the three values are set over its
        // present content and not in an empty file.
        if (ftp.load(path)) {
            ftp.setValue(QStringLiteral("FTP"), QStringLiteral("Host"), d.ftpHost);
            ftp.setValue(QStringLiteral("FTP"), QStringLiteral("User"), d.ftpUser);
            // Chooses the password text to store. If the old one was unreadable and the user
            // entered nothing, the stored text goes back as it was. If a new one was entered, or
            // the old one was readable, the current password is protected afresh, even when it is
            // empty.
            std::optional<QString> pass = d.ftpPassUnreadable;
            if (d.ftpPassUnreadable.isEmpty() || !d.ftpPass.isEmpty())
                pass = ProtectValue(d.ftpPass, &ftpError);
            // When protecting fails there is no value, so nothing is saved, host and user
            // included. The error text waits for the end of the function.
            if (pass) {
                ftp.setValue(QStringLiteral("FTP"), QStringLiteral("Pass"), *pass);
                ftp.save(path, &ftpError);
            }
        } else {
            ftpError = QStringLiteral("Cannot read \"%1\"").arg(path);
        }
    }

    using Writer = std::function<bool(const QString& path, QString* error)>;
    // The writers made here and below hold references, not copies. Pass them members of the suite
    // data, which outlive the steps; a temporary would be gone before the loop runs.
    const auto table = [](const GridTable& t) -> Writer {
        return [&t](const QString& path, QString* error) { return WriteTableFile(t, path, error); };
    };
    const auto text = [](const QString& t) -> Writer {
        return [&t](const QString& path, QString* error) { return WriteTextFile(path, t, error); };
    };
    const auto lines = [](const QStringList& l) -> Writer {
        return [&l](const QString& path, QString* error) { return WriteLineList(path, l, error); };
    };
    const auto images = [](const QStringList& l) -> Writer {
        return [&l](const QString& path, QString* error) { return WriteImageList(path, l, error); };
    };
    const auto reminders = [](const QStringList& l) -> Writer {
        return [&l](const QString& path, QString* error) { return WriteReminderList(path, l, error); };
    };

    struct Step {
        QString relative;
        Writer write;
        const GridTable* table = nullptr; // a table is also written when it changed
    };
    // The order matters when a write fails in Window mode, since the steps after it are then not
    // reached.
    const Step steps[] = {
        {QStringLiteral("AdvListView2.csv"), reminders(d.reminders1)},
        {QStringLiteral("AdvListView3.csv"), reminders(d.reminders2)},
        {QStringLiteral("Reminder_Note.txt"), text(d.reminderNote)},
        {QStringLiteral("NotePad.txt"), text(d.notePad)},
        {QStringLiteral("Music/imagelist.txt"), images(d.musicImages)},
        {QStringLiteral("Lyrics/imagelist.txt"), images(d.lyricsImages)},
        {QStringLiteral("Car/imagelist.txt"), images(d.carImages)},
        {QStringLiteral("Doc_Images/imagelist.txt"), images(d.docImages)},
        {files::kLyrics, table(d.lyrics), &d.lyrics},
        {QStringLiteral("Movie.csv"), table(d.movies), &d.movies},
        {QStringLiteral("Book.csv"), table(d.books), &d.books},
        {QStringLiteral("Movies.txt"), lines(d.movieServerBox)},
        {QStringLiteral("BirthDay.csv"), table(d.birthdays), &d.birthdays},
        {QStringLiteral("PasswordKeeper.csv"),
         [&d](const QString& path, QString* error) { return WritePasswordTable(d.passwords, path, error); },
         &d.passwords},
        {QStringLiteral("Password.ini"), text(d.passwordLock)},
        {QStringLiteral("Car1.csv"), table(d.cars), &d.cars},
        {QStringLiteral("Attach.csv"), table(d.attach), &d.attach},
        {QStringLiteral("Attach_Misc.csv"), table(d.attachMisc), &d.attachMisc},
        {QStringLiteral("Drinks.csv"), table(d.drinks), &d.drinks},
        {QStringLiteral("Music_Collection.csv"), table(d.music), &d.music},
        {QStringLiteral("Expences_Good.csv"), table(d.expenses), &d.expenses},
        {QStringLiteral("ToDoList.tod"),
         [&d](const QString& path, QString* error) { return d.todo.save(path, error); }},
        {QStringLiteral("Game.csv"), table(d.games), &d.games},
        {QStringLiteral("Contacts_New.csv"), table(d.contacts), &d.contacts},
        {QStringLiteral("Food.csv"), table(d.food), &d.food},
        {QStringLiteral("Inventory/TreeLocations.txt"), lines(d.treeLocations)},
        {QStringLiteral("Home_Inventory.csv"), table(d.inventory), &d.inventory},
        {QStringLiteral("Diary.csv"), table(d.diary), &d.diary},
        {files::kSports[0], table(*d.sports[0]), d.sports[0].get()},
        {files::kSports[1], table(*d.sports[1]), d.sports[1].get()},
        {files::kSports[2], table(*d.sports[2]), d.sports[2].get()},
        {files::kSports[3], table(*d.sports[3]), d.sports[3].get()},
        {files::kSports[4], table(*d.sports[4]), d.sports[4].get()},
    };

    for (const Step& step : steps) {
        // A step with a table uses the form of mayWrite() that also sees the table, so a change in
        // it can count. The other steps are judged by their name alone.
        if (step.table ? !d.mayWrite(step.relative, *step.table) : !d.mayWrite(step.relative))
            continue;
        // An empty lyrics table leaves its file alone. This is told to the user but does not count
        // as a failed write.
        if (step.relative == files::kLyrics && !d.lyrics.hasDataRow()) {
            box.showMessage(QStringLiteral("No lyric data to save."));
            continue;
        }
        QString error;
        if (step.write(DataPath(step.relative), &error))
            continue;
        allWritten = false;
        box.showError(error);
        // If "Book.csv" fails when the user closes the window, "Movie.csv" has already been tried,
        // while "Movies.txt" and the rest are left for the next attempt. On a signal the loop goes
        // on to the end.
        if (mode == CloseMode::Window)
            break;
    }

    // Reached after a broken-off loop too, so an FTP failure is shown and counted even when a
    // table failed before it.
    if (!ftpError.isEmpty()) {
        box.showError(ftpError);
        allWritten = false;
    }
    return allWritten;
}

} // namespace duv
