// The "Import/Export" menu: CSV import into each catalogue, the CSV export of a "Select List"
// table, and the HTML/PDF export, with the dialogs and the desktop scripted and a stand-in
// for the main window.
#include "platform/Paths.h"
#include "services/Catalogues.h"
#include "services/ImportExport.h"
#include "services/PageHost.h"
#include "services/PageIndex.h"
#include "services/TForm2.h"
#include "store/GridTable.h"
#include "store/TableFile.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TableCells.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace duv;
using namespace duv::test;

namespace {

// The reminder shown before the import's file chooser. The contacts have a text of their own that
// lists the headers, so tests covering several catalogues take the expected text from their data.
const QString kReminder =
    QStringLiteral("Make sure your Header Titles are in this order as Export!");

// The grids as the main window designs them: column counts of their tables.
struct Grids
{
    // Keeps the tables alive for the pointers in grids. The vector may move its unique_ptrs as it
    // grows, but the tables themselves stay where they are, so pointers handed out earlier remain
    // valid.
    std::vector<std::unique_ptr<GridTable>> owned;
    CatalogueGrids grids;

    // Returns a plain pointer to a table this struct owns. It is valid until the struct is
    // destroyed, so the catalogues built from it must be gone by then.
    GridTable* make(int columns, int fixed = 0)
    {
        owned.push_back(std::make_unique<GridTable>(columns, fixed));
        return owned.back().get();
    }
    Grids()
    {
        // The members are filled by position, and every value is a pointer to the same type, so
        // two swapped entries would compile and give a catalogue the wrong table. The braces
        // guarantee evaluation from left to right, so owned has the same order.
        grids = {make(8),    make(6),    make(6), make(12, 1), make(60), make(16), make(14),
                 make(4, 1), make(5, 1), make(9), make(5, 1),  make(10), make(20), make(19, 1),
                 make(12),   make(6),    make(6), make(5),     make(4)};
    }
};

} // namespace

// A test first queues the user's part and then makes the call. chooseList() sets a timer that
// fires once "Select List" is up, and fileAnswers holds the paths the file choosers will return.
// The import or export then runs to its end inside the call, and the test compares the files, the
// table, and what the dialogs, the host and the shell recorded. With no path queued, a file
// chooser counts as cancelled.
class TestImportExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_env->createDataRoot();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_shell = std::make_unique<RecordingShell>();
        m_grids = std::make_unique<Grids>();
        m_host = std::make_unique<RecordingHost>();
        m_selectList = std::make_unique<TForm2>();
        // Built last, because it is given the host, the list window and entries that point into
        // m_grids. Replacing one of those later would leave this object with the old one.
        m_io = std::make_unique<ImportExport>(*m_host, StandardCatalogues(m_grids->grids),
                                              StandardExportLists(m_grids->grids), *m_selectList);
    }
    void cleanup()
    {
        // Goes first, before the host, the list window and the tables it was given. The rest
        // follows in the reverse order of init(), with the environment last.
        m_io.reset();
        m_selectList.reset();
        m_host.reset();
        m_grids.reset();
        m_shell.reset();
        m_dialogs.reset();
        m_env.reset();
    }

    void standardTables()
    {
        const QList<CatalogueEntry> entries = StandardCatalogues(m_grids->grids);
        QCOMPARE(entries.size(), 17);
        QStringList ids;
        for (const CatalogueEntry& e : entries) {
            ids << e.id;
            // The tests take the grid of an entry without a null check, so a missing table is
            // reported here with the entry's id.
            QVERIFY2(e.grid, qPrintable(e.id));
        }
        QCOMPARE(ids,
                 QStringList({"Actors", "Bills", "Birthdays", "Books", "Cars", "CompanyContacts",
                              "Contacts", "Diary", "Drinks", "Expenses", "Food", "Games",
                              "Inventory", "Movies", "Music", "Passwords", "Lyrics"}));
        // The export lists do not match the catalogues one to one: there are 17 catalogues and 16
        // lists. "Holidays", for example, is a list but no catalogue id.
        QCOMPARE(StandardExportLists(m_grids->grids).size(), 16);
    }

    void selectListIsRefilledEachTime()
    {
        QCOMPARE(m_selectList->windowTitle(), QStringLiteral("Select List"));
        QCOMPARE(m_selectList->size(), QSize(283, 406));
        // This only queues the choice. The click happens inside the exec() that follows, when its
        // event loop reaches the timer.
        chooseList(QStringLiteral("Diary"));
        QCOMPARE(m_selectList->exec(), int(QDialog::Accepted));
        QCOMPARE(m_selectList->selectedName(), QStringLiteral("Diary"));
        // The next showing starts with the whole list and nothing chosen.
        m_selectList->ListBox1->addItem(QStringLiteral("stray"));
        // The stray item was added after the first showing, so it would make 17 if the window did
        // not refill its list. Pressing Button2 then ends the second exec() as rejected.
        QTimer::singleShot(0, m_selectList.get(), [this] {
            QCOMPARE(m_selectList->ListBox1->count(), 16);
            QCOMPARE(m_selectList->ListBox1->item(14)->text(), QStringLiteral("MP3 Files"));
            m_selectList->Button2->click();
        });
        QCOMPARE(m_selectList->exec(), int(QDialog::Rejected));
    }

    void roundTrip_data()
    {
        // A catalogue has three names here: the id the calls take, the name in "Select List", and
        // the table file in the data folder. For the contacts these are "Contacts", "Contacts
        // Personnel" and "Contacts_New.csv".
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("imported");
        QTest::addColumn<QString>("reminderStart");
        QTest::addColumn<int>("page");
        QTest::newRow("diary") << "Diary"
                               << "Diary"
                               << "Diary.csv"
                               << "Diary CSV Loaded Successfully!" << kReminder << int(PageDiary);
        QTest::newRow("contacts") << "Contacts"
                                  << "Contacts Personnel"
                                  << "Contacts_New.csv"
                                  << "Personnel Contacts CSV Loaded Successfully!"
                                  << "Make sure your CSV Header Order:\nFull Name\nCompany\n"
                                  << int(PageContacts);
        QTest::newRow("lyrics") << "Lyrics"
                                << "Song Lyrics"
                                << "Lyrics.csv"
                                << "Lyrics CSV Loaded Successfully!" << kReminder
                                << int(PageLyrics);
    }
    void roundTrip()
    {
        QFETCH(QString, id);
        QFETCH(QString, list);
        QFETCH(QString, file);
        QFETCH(QString, imported);
        QFETCH(QString, reminderStart);
        QFETCH(int, page);
        GridTable& grid = *m_io->entry(id)->grid;
        int columns = 0;
        // An export writes just the columns of its list. The grid is set to that same number,
        // since cells beyond it would be missing after the import and the comparison would fail.
        for (const ExportList& l : StandardExportLists(m_grids->grids))
            if (l.name == list)
                columns = l.columns;
        grid.setColumnCount(columns);
        QStringList header, first, second;
        for (int c = 0; c < columns; ++c) {
            header << QStringLiteral("Head %1").arg(c);
            // Every third cell, starting with column 0, is empty, and the others hold a comma and
            // quotes. Column 1, for example, gets: a, b "c" 1. That covers empty fields, quoting
            // and doubled quotes in one row.
            first << (c % 3 == 0 ? QString() : QStringLiteral("a, b \"c\" %1").arg(c));
            second << QStringLiteral("Ünïcode %1").arg(c);
        }
        grid.setRowCount(3);
        grid.setRow(0, header);
        grid.setRow(1, first);
        grid.setRow(2, second);
        const QList<QStringList> before = cellsOf(grid);

        const QString exported = m_env->drive() + QStringLiteral("/out/") + id + ".csv";
        // The chooser is scripted and hands the path back as it is, so the folder has to be there
        // before the export writes to it.
        QDir().mkpath(QFileInfo(exported).absolutePath());
        m_dialogs->fileAnswers << exported;
        // Must come before exportCsv(), which blocks in "Select List" until this queued choice
        // presses the button.
        chooseList(list);
        m_io->exportCsv(id);
        QVERIFY(QFileInfo::exists(exported));

        // Blanks the table, so that what is compared after the import can only have come from the
        // exported file.
        grid.setRowCount(2);
        grid.setRow(0, QStringList());
        grid.setRow(1, QStringList());
        // Drops what the export recorded. The import then has to account for exactly two messages,
        // the reminder first and the confirmation last, and for one page shown.
        m_dialogs->messages.clear();
        m_host->shownPages.clear();
        m_dialogs->fileAnswers << exported;
        m_io->importCsv(id);
        QCOMPARE(cellsOf(grid), before);
        QCOMPARE(m_host->shownPages, QList<int>{page});
        QCOMPARE(m_dialogs->messages.size(), 2);
        QVERIFY(m_dialogs->messages.first().startsWith(reminderStart));
        QCOMPARE(m_dialogs->messages.last(), imported);
        // The import chooser opens in this folder for all three catalogues of the data, not just
        // for the lyrics.
        QCOMPARE(m_dialogs->chooserFolders.last(), m_env->dataPath(QStringLiteral("Lyrics/MP3")));
        // The import is the table file now.
        GridTable reread(grid.designColumnCount());
        // Read into a fresh table, so the match is with what was written to disk and not with the
        // grid still in memory.
        QCOMPARE(LoadTable(reread, m_env->dataPath(file)), LoadResult::Loaded);
        QCOMPARE(cellsOf(reread), before);
        // The host must be told once that the table file now exists.
        QCOMPARE(m_host->filesPresent, QStringList{file});
    }

    void contactsReminderListsTheHeaders()
    {
        // No file answer is queued, so the chooser is cancelled. The reminder and the mark passed
        // to the host are expected even so, which means that both come before the chooser's result
        // matters.
        m_io->importCsv(QStringLiteral("Contacts"));
        QCOMPARE(m_dialogs->messages,
                 QStringList{"Make sure your CSV Header Order:\nFull Name\nCompany\nAddress\n"
                             "City/State\nZip\nCountry\nEmail\nWork\nWork Fax\nWeb\nMobile\nHome\n"
                             "Notes\nPicture"});
        QCOMPARE(m_host->megaMarks, (QList<QPair<int, int>>{{1, 3}}));
    }

    void importWithoutDataRows_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("saved");
        // The file holds nothing after its header, so the table is left with row 0 alone and no
        // table file is written.
        QTest::newRow("header only")
            << QByteArray("Name,Date,Time,Age,Image,Notes\r\n") << 1 << false;
        // The designed table keeps its one empty data row, and is saved with it.
        QTest::newRow("empty file") << QByteArray() << 2 << true;
    }
    void importWithoutDataRows()
    {
        // The header-only file empties the table and writes nothing; the empty file changes
        // nothing. Either way the import confirms.
        QFETCH(QByteArray, bytes);
        QFETCH(int, rows);
        QFETCH(bool, saved);
        const QString path = m_env->drive() + QStringLiteral("/in.csv");
        writeFile(path, bytes);
        m_dialogs->fileAnswers << path;
        m_io->importCsv(QStringLiteral("Birthdays"));
        // rowCount() includes the header row: 1 is a header with no data, and 2 is the header plus
        // the one empty row of the designed table.
        QCOMPARE(m_grids->grids.birthdays->rowCount(), rows);
        QCOMPARE(QFileInfo::exists(m_env->dataPath(QStringLiteral("BirthDay.csv"))), saved);
        QCOMPARE(m_dialogs->messages,
                 (QStringList{kReminder, QStringLiteral("Birthday CSV Loaded Successfully!")}));
        // The page is shown in both cases, whether or not a file was saved.
        QCOMPARE(m_host->shownPages, QList<int>{PageFamily});
        QCOMPARE(m_host->megaMarks, (QList<QPair<int, int>>{{3, 5}}));
    }

    void emptyFileSavesTheTableItHas()
    {
        GridTable& bills = *m_grids->grids.bills;
        // This row exists in memory and not in the imported file. Finding it in "Invoice.csv"
        // afterwards proves that the save took the table as it stood.
        bills.setRow(1, {"Power", "12.00"});
        const QString path = m_env->drive() + QStringLiteral("/empty.csv");
        writeFile(path, QByteArray());
        m_dialogs->fileAnswers << path;
        m_io->importCsv(QStringLiteral("Bills"));
        QCOMPARE(bills.cell(1, 0), QStringLiteral("Power"));
        QVERIFY(m_env->readDataFile(QStringLiteral("Invoice.csv")).contains("Power,12.00"));
        QCOMPARE(m_dialogs->messages.last(),
                 QStringLiteral("Bill Tracker CSV Loaded Successfully!"));
    }

    void importOfMissingFile()
    {
        GridTable& books = *m_grids->grids.books;
        books.setRow(1, {"1", "Dune"});
        const QString path = m_env->drive() + QStringLiteral("/nothing.csv");
        m_dialogs->fileAnswers << path;
        m_io->importCsv(QStringLiteral("Books"));
        // The reminder still comes first, since it is shown before a file is chosen. The missing
        // file then takes the place of the confirmation.
        QCOMPARE(m_dialogs->messages, (QStringList{kReminder, "File not found: " + path}));
        QCOMPARE(books.cell(1, 1), QStringLiteral("Dune"));
        // The chosen path is remembered although the import failed.
        QCOMPARE(m_io->lastImportPath(), path);
    }

    void importMakesANewTableAndTrashesTheOldFile()
    {
        GridTable& books = *m_grids->grids.books;
        m_env->writeDataFile(QStringLiteral("Book.csv"), "#,Title,Notes\r\n1,Dune,Ann's note\r\n");
        // The table and the file on disk start with the same book, so the import has both an old
        // row to clear and an old file to replace. The second argument keeps the table at its 12
        // columns.
        books.replaceRows({{"#", "Title", "Notes"}, {"1", "Dune", "Ann's note"}}, 12);
        // The new file's record is shorter than the old row: the old note must not survive.
        const QString path = m_env->drive() + QStringLiteral("/in.csv");
        writeFile(path, "#,Title\r\n1,Emma\r\n");
        m_dialogs->fileAnswers << path;
        m_io->importCsv(QStringLiteral("Books"));
        // The new record has two fields. If it were merely written over the old row, column 2
        // would still hold "Ann's note".
        QCOMPARE(books.cell(1, 1), QStringLiteral("Emma"));
        QCOMPARE(books.cell(1, 2), QString());
        // The imported file has two columns, but the table must keep its own twelve.
        QCOMPARE(books.columnCount(), 12);
        // The replaced file can be taken back from the trash.
        const QString trashed =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
            QStringLiteral("/Trash/files/Book.csv");
        // Trash/files below the user's data folder is where the desktop trash standard keeps
        // trashed files. The old bytes must be there unchanged, not a file written again from the
        // table.
        QCOMPARE(test::readFile(trashed), QByteArray("#,Title,Notes\r\n1,Dune,Ann's note\r\n"));
    }

    void importRefusesWhatIsNoTable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("size"); // grown to this size (sparse) when larger than bytes
        QTest::addColumn<QString>("reason");
        // The length is given because the bytes contain a NUL, where a plain C string would end: 9
        // for the header line, 2 for "1," and 3 control bytes make 14.
        QTest::newRow("binary") << QByteArray("#,Title\r\n1,\0\x01\x02", 14) << qint64(0)
                                << QStringLiteral("it is not a text file.");
        // One megabyte above the limit. The added part of the file reads as zero bytes, yet the
        // reason expected is the size and not the binary content.
        QTest::newRow("over 256 MB") << QByteArray("#,Title\r\n") << qint64(257) * 1024 * 1024
                                     << QStringLiteral("it is larger than 256 MB.");
    }

    void importRefusesWhatIsNoTable()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, size);
        QFETCH(QString, reason);
        GridTable& books = *m_grids->grids.books;
        books.setRow(1, {"1", "Dune"});
        const QString path = m_env->drive() + QStringLiteral("/in.csv");
        writeFile(path, bytes);
        // Resizing sets the length without writing the data, so on file systems with sparse files
        // the test needs neither the time nor the disk space of 257 MB.
        if (size > 0)
            QVERIFY(QFile::resize(path, size));
        m_dialogs->fileAnswers << path;
        m_io->importCsv(QStringLiteral("Books"));
        QCOMPARE(m_dialogs->errors.size(), 1);
        QVERIFY2(m_dialogs->errors.first().contains(reason), qPrintable(m_dialogs->errors.first()));
        // A refused import must leave both sides as they were: the old row is still in the table,
        // and no table file has been written.
        QCOMPARE(books.cell(1, 1), QStringLiteral("Dune"));
        QVERIFY(!QFileInfo::exists(m_env->dataPath(QStringLiteral("Book.csv"))));
    }

    void exportReadsAListItsPageHasNotLoaded()
    {
        // The bill tracker reads "Invoice.csv" only when its page is shown; an export before
        // that still writes the bills.
        m_env->writeDataFile(QStringLiteral("Invoice.csv"),
                             "Company:,Date Saved:,Amount of Bill:,Image:,Currency:,Notes:\r\n"
                             "Power,\"Jan, 05, 2026\",12.00,,CAD,\r\n");
        const QString exported = m_env->drive() + QStringLiteral("/bills.csv");
        chooseList(QStringLiteral("Bill Tracker"));
        m_dialogs->fileAnswers << exported;
        m_io->exportCsv(QStringLiteral("Bills"));
        // The date contains commas. It comes out like this only if it was read as one field and
        // quoted again when written.
        QVERIFY(test::readFile(exported).contains("Power,\"Jan, 05, 2026\",12.00"));
    }

    void lockedRecordsLeaveOnlyWhenReleased()
    {
        // The main window hands the lock's answer in; refused, nothing is asked or written.
        QList<CatalogueEntry> entries = StandardCatalogues(m_grids->grids);
        QList<ExportList> lists = StandardExportLists(m_grids->grids);
        int asked = 0;
        // The callbacks go into copies of the entries and lists, and a separate ImportExport is
        // built from them below. The one made by init() stays unlocked.
        for (CatalogueEntry& e : entries)
            if (e.id == QLatin1String("Passwords"))
                e.release = [&asked] { return ++asked, false; };
        for (ExportList& l : lists)
            if (l.name == QLatin1String("Password Keeper"))
                l.release = [&asked] { return ++asked, false; };
        ImportExport io(*m_host, entries, lists, *m_selectList);
        // Two paths are queued on purpose. If a call went on past the refusal it would use one up,
        // and the count checked at the end would drop below 2.
        m_dialogs->fileAnswers << m_env->drive() + QStringLiteral("/a.csv")
                               << m_env->drive() + QStringLiteral("/b.csv");
        io.importCsv(QStringLiteral("Passwords"));
        io.exportHtml(QStringLiteral("Passwords"));
        chooseList(QStringLiteral("Password Keeper"));
        // The export is started from the books, but the list chosen is the password keeper's. The
        // lock must follow the chosen list, not the entry the call came from.
        io.exportCsv(QStringLiteral("Books"));
        // One question for each call: the import, the HTML export and the CSV export.
        QCOMPARE(asked, 3);
        QVERIFY(m_dialogs->chooserCaptions.isEmpty());
        QCOMPARE(m_dialogs->fileAnswers.size(), 2);
    }

    void importCancelled()
    {
        // With no path queued the chooser is cancelled, so the reminder is the one dialog shown,
        // and the host is not asked for a page.
        m_io->importCsv(QStringLiteral("Passwords"));
        QCOMPARE(m_dialogs->shown, QStringList{kReminder});
        QVERIFY(m_host->shownPages.isEmpty());
    }

    void importSavesThroughTheEntrysWriter()
    {
        // The password keeper's table is written by its own (protected) writer.
        QList<CatalogueEntry> entries = StandardCatalogues(m_grids->grids);
        QStringList written;
        for (CatalogueEntry& e : entries)
            if (e.id == QLatin1String("Passwords"))
                e.save = [&written](const GridTable& t, const QString& path, QString*) {
                    written << path;
                    return WriteTableFile(t, path + QStringLiteral(".protected"), nullptr);
                };
        ImportExport io(*m_host, entries, StandardExportLists(m_grids->grids), *m_selectList);
        const QString path = m_env->drive() + QStringLiteral("/p.csv");
        writeFile(path, "Site,User\r\nexample,me\r\n");
        m_dialogs->fileAnswers << path;
        io.importCsv(QStringLiteral("Passwords"));
        // A list with one path means that the writer was called once, with the entry's own file in
        // the data folder.
        QCOMPARE(written, QStringList{m_env->dataPath(QStringLiteral("PasswordKeeper.csv"))});
        QVERIFY(!QFileInfo::exists(written.first()));
        QCOMPARE(m_dialogs->messages.last(),
                 QStringLiteral("Password Keeper CSV Loaded Successfully!"));
    }

    void exportFile_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QByteArray>("expected");
        // The lone empty data row of a fresh table counts as a trailing row, so just the header is
        // written.
        QTest::newRow("header only")
            << QList<QStringList>{{"A", "B"}, {"", ""}} << 2 << QByteArray("A,B\r\n");
        // Counting back from the end, the row without cells and the one holding two spaces are
        // blank and are dropped. The row with "3" stops the trimming, so the empty row before it
        // stays and becomes a single comma.
        QTest::newRow("trailing rows dropped, inner row kept")
            << QList<QStringList>{{"A", "B"}, {"1", "2"}, {"", ""}, {"3", ""}, {"  ", ""}, {}} << 2
            << QByteArray("A,B\r\n1,2\r\n,\r\n3,\r\n");
        // The last row has text in its third column alone. With two columns counted it is blank,
        // so it is dropped like any other trailing row.
        QTest::newRow("only the first columns count")
            << QList<QStringList>{{"A", "B", "C"}, {"1", "2", "3"}, {"", "", "x"}} << 2
            << QByteArray("A,B\r\n1,2\r\n");
        // A comma puts the field in quotes, and so does a quote, which is also doubled: say "hi"
        // becomes "say ""hi""".
        QTest::newRow("quoting") << QList<QStringList>{{"a,b", "say \"hi\"", "x\r\ny"}} << 3
                                 << QByteArray("\"a,b\",\"say \"\"hi\"\"\",x\r\ny\r\n");
        // A column count of -1 stands for the table's full width, here three. The accented letter
        // in the last column therefore keeps its row.
        QTest::newRow("all columns") << QList<QStringList>{{"A", "B", "C"}, {"", "", "é"}} << -1
                                     << QByteArray("A,B,C\r\n,,\xc3\xa9\r\n");
    }
    void exportFile()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(int, columns);
        QFETCH(QByteArray, expected);
        GridTable table(3);
        table.setRowCount(int(rows.size()));
        // The rows may be shorter than the table's three columns, down to no cells at all. The
        // export still writes as many fields as the column count asks for.
        for (int r = 0; r < rows.size(); ++r)
            table.setRow(r, rows[r]);
        QCOMPARE(EncodeExportFile(table, columns), expected);
    }

    void exportWritesTheListsColumns_data()
    {
        // An empty message means that the catalogue confirms no export. The bills do confirm
        // theirs, and the birthdays stay silent.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("message");
        QTest::newRow("birthdays") << "Birthdays"
                                   << "Birthdays" << QString();
        QTest::newRow("bills") << "Bills"
                               << "Bill Tracker"
                               << "Bill Tracker CSV Exported Successfully!";
    }
    void exportWritesTheListsColumns()
    {
        QFETCH(QString, id);
        QFETCH(QString, list);
        QFETCH(QString, message);
        GridTable& grid = *m_io->entry(id)->grid;
        // Both tables have six columns and their lists five, so the sixth cells, "f" and "6", must
        // be missing from the file.
        QCOMPARE(grid.columnCount(), 6);
        grid.setRow(0, {"a", "b", "c", "d", "e", "f"});
        grid.setRow(1, {"1", "2", "3", "4", "5", "6"});
        const QString path = m_env->drive() + QStringLiteral("/x.csv");
        m_dialogs->fileAnswers << path;
        chooseList(list);
        m_io->exportCsv(id);
        QCOMPARE(readFile(path), QByteArray("a,b,c,d,e\r\n1,2,3,4,5\r\n"));
        QCOMPARE(m_dialogs->messages, message.isEmpty() ? QStringList() : QStringList{message});
    }

    void listChosenDecidesTheTable()
    {
        GridTable& holidays = *m_grids->grids.holidays;
        holidays.setRow(0, {"Date", "Holiday", "Day", "Type", "Notes"});
        holidays.setRow(1, {"Jan 1", "New Year", "Monday", "Public", "x"});
        // Gives the food table a row of its own. If the export took the table of the id and not of
        // the chosen list, "Soup" would turn up in the file.
        m_grids->grids.food->setRow(1, {"", "Soup"});
        const QString path = m_env->drive() + QStringLiteral("/h.csv");
        m_dialogs->fileAnswers << path;
        chooseList(QStringLiteral("Holidays"));
        m_io->exportCsv(QStringLiteral("Food"));
        QCOMPARE(readFile(path),
                 QByteArray("Date,Holiday,Day,Type,Notes\r\nJan 1,New Year,Monday,Public,x\r\n"));
        // The chosen list decides which table is written, while the id passed in decides the page
        // shown and the message: holidays in the file, the food page on the screen.
        QCOMPARE(m_host->shownPages, QList<int>{PageFood});
        QVERIFY(m_dialogs->messages.isEmpty()); // the food entry confirms no export
    }

    void exportStopsWithoutAGrid()
    {
        // "OK" with nothing chosen keeps the window open.
        QTimer::singleShot(0, m_selectList.get(), [this] {
            // Nothing is selected yet, so this click must give the message and leave the window
            // open. The second button then ends the exec() that exportCsv() is waiting in.
            m_selectList->Button1->click();
            QVERIFY(m_selectList->isVisible());
            m_selectList->Button2->click();
        });
        m_io->exportCsv(QStringLiteral("Books"));
        QCOMPARE(m_dialogs->messages, QStringList{"Please select a list."});
        QVERIFY(m_dialogs->chooserCaptions.isEmpty());

        m_dialogs->messages.clear();
        // This name is in the list but has no table to export. The export must stop with the
        // message before a file chooser opens.
        chooseList(QStringLiteral("Actors Information"));
        m_io->exportCsv(QStringLiteral("Books"));
        QCOMPARE(m_dialogs->messages, QStringList{"No grid selected!"});
        QVERIFY(m_dialogs->chooserCaptions.isEmpty());
    }

    void lyricsExportShowsNoPage()
    {
        chooseList(QStringLiteral("Song Lyrics"));
        m_io->exportCsv(QStringLiteral("Lyrics")); // save dialog cancelled
        // An import into the same catalogue does show its page, as the round trip checks, so the
        // two directions differ here.
        QVERIFY(m_host->shownPages.isEmpty());
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    void htmlExportWithoutBrowser()
    {
        // No browser: the page is still written and opened, the message names both browsers.
        GridTable& books = *m_grids->grids.books;
        books.setRow(0, {"#", "Book Title:"});
        books.setRow(1, {"1", "Dune"});
        // Points the search at a folder without a browser, so the result does not depend on what
        // is installed on the test machine.
        PdfBrowserSearch nowhere;
        nowhere.names = {QStringLiteral("chromium")};
        nowhere.folders = {m_env->drive() + QStringLiteral("/nobrowser")};
        m_io->setPdfBrowserSearch(nowhere);
        // The test does not create this folder. The export has to do so before it writes, and it
        // also opens the chooser there.
        const QString path = m_env->drive() + QStringLiteral("/DUVHTMLPDF/Books.html");
        m_dialogs->fileAnswers << path;
        m_io->exportHtml(QStringLiteral("Books"));
        QCOMPARE(m_dialogs->chooserCaptions, QStringList{"Export Book Collection to HTML & PDF"});
        QCOMPARE(m_dialogs->chooserFolders, QStringList{m_env->drive() + "/DUVHTMLPDF"});
        QVERIFY(readFile(path).contains("<td>Dune</td>"));
        QCOMPARE(m_dialogs->messages,
                 QStringList{"Cannot find Chrome or Edge for PDF export.\n"
                             "Please install Google Chrome or Microsoft Edge."});
        // One address, the page's. Without a PDF there is nothing else to open, and the page is
        // opened in spite of the message.
        QCOMPARE(m_shell->openedUrls, QList<QUrl>{QUrl::fromLocalFile(path)});
        QCOMPARE(m_host->shownPages, QList<int>{PageBookCollection});
    }

    void htmlExportToUnwritablePathOpensNothing()
    {
        // The page cannot be written, so the export ends with one error, and there is no page to
        // open or print.
        m_dialogs->fileAnswers << m_env->drive() + QStringLiteral("/no/such/folder/a.html");
        m_io->exportHtml(QStringLiteral("Drinks"));
        QCOMPARE(m_dialogs->errors.size(), 1);
        QVERIFY(m_shell->openedUrls.isEmpty());
    }

    void htmlExportMakesAndOpensThePdf()
    {
        if (FindPdfBrowser(DefaultPdfBrowserSearch()).isEmpty())
            QSKIP("no Chromium-based browser installed");
        m_grids->grids.birthdays->setRow(0, {"Full Name", "Birth Date"});
        m_grids->grids.birthdays->setRow(1, {"Ann", "Monday,May,01,2000"});
        // ExportFolder() also creates the folder it names. The PDF is expected beside the page,
        // under the same base name.
        const QString path = ExportFolder() + QStringLiteral("/Birthdays.html");
        m_dialogs->fileAnswers << path;
        m_io->exportHtml(QStringLiteral("Birthdays"));
        QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->shown.join('\n')));
        const QString pdf = m_env->drive() + QStringLiteral("/DUVHTMLPDF/Birthdays.pdf");
        QVERIFY(readFile(pdf).startsWith("%PDF"));
        // The order matters in this comparison: the page is opened first and the PDF after it.
        QCOMPARE(m_shell->openedUrls,
                 (QList<QUrl>{QUrl::fromLocalFile(path), QUrl::fromLocalFile(pdf)}));
    }

    void menuActionsAreEnabledAndConnected()
    {
        QObject window;
        QStringList names;
        for (const CatalogueEntry& e : m_io->entries())
            for (const char* prefix : {"ImportCSV_", "ExportCSV_", "ExportHTML_"}) {
                auto* action = new QAction(&window);
                // The object name is what ties an action to its entry: prefix plus id, such as
                // "ImportCSV_Cars". With 17 entries and three prefixes the window gets 51 actions.
                action->setObjectName(QLatin1String(prefix) + e.id);
                // The actions start disabled, so finding them enabled below is the work of
                // ConnectImportExportMenu().
                action->setEnabled(false);
                names << action->objectName();
            }
        ConnectImportExportMenu(&window, *m_io);
        for (const QString& name : names)
            QVERIFY2(window.findChild<QAction*>(name)->isEnabled(), qPrintable(name));
        // No path is queued, so this import is cancelled after the reminder. The page is shown
        // even so, unlike the password keeper's in importCancelled().
        window.findChild<QAction*>(QStringLiteral("ImportCSV_Cars"))->trigger();
        QCOMPARE(m_dialogs->messages, QStringList{kReminder});
        QCOMPARE(m_host->shownPages, QList<int>{PageCar});
        window.findChild<QAction*>(QStringLiteral("ExportHTML_Games"))->trigger();
        QCOMPARE(m_dialogs->chooserCaptions.last(),
                 QStringLiteral("Export Game Collection to HTML & PDF"));
    }

private:
    // Picks a name in "Select List" and presses "OK" once the window is up.
    void chooseList(const QString& name)
    {
        // Call this before the export or exec() it is meant for, since those block until the
        // window closes. The name is captured by value because the timer fires after this method
        // has returned, and the window as context drops the timer if the window is destroyed
        // first.
        QTimer::singleShot(0, m_selectList.get(), [this, name] {
            const auto items = m_selectList->ListBox1->findItems(name, Qt::MatchExactly);
            // The name must match exactly one item, so a misspelt or doubled list name is reported
            // here.
            QCOMPARE(items.size(), 1);
            m_selectList->ListBox1->setCurrentItem(items.first());
            m_selectList->Button1->click();
        });
    }

    // Declared in the order init() builds them. Members are destroyed in reverse, so even without
    // cleanup() m_io would go before what it was given.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<RecordingShell> m_shell;
    std::unique_ptr<Grids> m_grids;
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<TForm2> m_selectList;
    std::unique_ptr<ImportExport> m_io;
};

QTEST_MAIN(TestImportExport)
#include "tst_importexport.moc"
