// "Backup File" and "Restore File": single table files copied into the backup folder and
// back, with the dialogs scripted.
#include "platform/Paths.h"
#include "services/Backup.h"
#include "services/Catalogues.h"
#include "store/GridTable.h"
#include "store/TableFile.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <memory>

using namespace duv;
using namespace duv::test;

// Copies single table files into the Backup folder of the data root and back, and checks the files
// on disk, the dialog texts and the table held in memory. init() and cleanup() give each test its
// own environment, dialog script and Backup. A test queues its answers in m_dialogs before it
// calls backupFile() or restoreFile(), because an unanswered chooser counts as cancelled and an
// unanswered question as No. m_books is registered under Book.csv, so restoring that file must
// also replace the rows in memory.
class TestBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_env->createDataRoot();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_books = std::make_unique<GridTable>(3, 1);
        // Backup gets a plain pointer to the table, which stays owned by m_books and so has to
        // outlive it.
        m_backup = std::make_unique<Backup>(
            QList<HeldTable>{{QStringLiteral("Book.csv"), m_books.get(), {}}});
    }
    void cleanup()
    {
        // Backup goes first because it still points at the table dropped after it.
        m_backup.reset();
        m_books.reset();
        m_dialogs.reset();
        m_env.reset();
    }

    void backupTwiceKeepsOneCopyOfTheLaterContent()
    {
        const QString book = m_env->dataPath(QStringLiteral("Book.csv"));
        const QString copy = m_env->dataPath(QStringLiteral("Backup/Book.csv"));
        m_env->writeDataFile(QStringLiteral("Book.csv"), "#,Title\r\n1,Dune\r\n");
        m_dialogs->fileAnswers << book;
        m_backup->backupFile();
        QCOMPARE(m_dialogs->chooserFolders, QStringList{m_env->dataRoot()});
        QCOMPARE(m_dialogs->messages, QStringList{"Backup completed:\n" + copy});

        // Dune and Emma are equally long, so both versions have the same size and the byte
        // comparison is what shows that the copy was replaced.
        m_env->writeDataFile(QStringLiteral("Book.csv"), "#,Title\r\n1,Emma\r\n");
        m_dialogs->fileAnswers << book;
        m_backup->backupFile();
        QCOMPARE(readFile(copy), QByteArray("#,Title\r\n1,Emma\r\n"));
        // A second copy under another name would show up in this listing.
        QCOMPARE(QDir(m_env->dataPath(QStringLiteral("Backup"))).entryList(QDir::Files),
                 QStringList{"Book.csv"});
    }

    void backupFromOutsideTheDataRoot()
    {
        // Just the file name is carried over: /elsewhere/Notes.csv becomes Backup/Notes.csv.
        const QString outside = m_env->drive() + QStringLiteral("/elsewhere/Notes.csv");
        writeFile(outside, "a,b\r\n");
        m_dialogs->fileAnswers << outside;
        m_backup->backupFile();
        QCOMPARE(m_env->readDataFile(QStringLiteral("Backup/Notes.csv")), QByteArray("a,b\r\n"));
    }

    void cancelShowsNothing()
    {
        // No file answer is queued, so both choosers are cancelled.
        m_backup->backupFile();
        m_backup->restoreFile();
        QVERIFY(m_dialogs->shown.isEmpty());
        // The last chooser is the one for the restore, which opens in the backup folder rather
        // than in the data root.
        QCOMPARE(m_dialogs->chooserFolders.last(), m_env->dataPath(QStringLiteral("Backup")));
    }

    void restoreReloadsTheHeldTable()
    {
        // The table starts with one record, so the two records of the backup can't be mistaken for
        // what it held before.
        m_env->writeDataFile(QStringLiteral("Book.csv"), "#,Title,Author\r\n1,Dune,Herbert\r\n");
        QCOMPARE(LoadTable(*m_books, m_env->dataPath(QStringLiteral("Book.csv"))),
                 LoadResult::Loaded);
        m_env->writeDataFile(QStringLiteral("Backup/Book.csv"),
                             "#,Title,Author\r\n1,Emma,Austen\r\n2,Ulysses,Joyce\r\n");
        m_dialogs->fileAnswers << m_env->dataPath(QStringLiteral("Backup/Book.csv"));
        m_dialogs->yesNoAnswers << true;
        m_backup->restoreFile();
        const QString target = m_env->dataPath(QStringLiteral("Book.csv"));
        // The question names the file about to be overwritten, not the copy that was picked.
        QCOMPARE(m_dialogs->questions, QStringList{"Restore this file?\n" + target});
        QCOMPARE(m_dialogs->messages, QStringList{"Restore completed."});
        // The header is row 0, so two records make three rows.
        QCOMPARE(m_books->rowCount(), 3);
        QCOMPARE(m_books->cell(2, 1), QStringLiteral("Ulysses"));
        // The close writes the held table: the restored rows are what it writes.
        QVERIFY(SaveTable(*m_books, target));
        QCOMPARE(m_env->readDataFile(QStringLiteral("Book.csv")),
                 QByteArray("#,Title,Author\r\n1,Emma,Austen\r\n2,Ulysses,Joyce\r\n"));
    }

    void restoreOfAnUnheldFile()
    {
        // Other.csv isn't the name m_books is held under, so this row must survive the restore.
        m_books->setRow(1, {"1", "Dune"});
        m_env->writeDataFile(QStringLiteral("Backup/Other.csv"), "x\r\n");
        m_dialogs->fileAnswers << m_env->dataPath(QStringLiteral("Backup/Other.csv"));
        m_dialogs->yesNoAnswers << true;
        m_backup->restoreFile();
        QCOMPARE(m_env->readDataFile(QStringLiteral("Other.csv")), QByteArray("x\r\n"));
        QCOMPARE(m_books->cell(1, 1), QStringLiteral("Dune"));
    }

    void restoreAnsweredNo()
    {
        m_env->writeDataFile(QStringLiteral("Book.csv"), "old\r\n");
        m_env->writeDataFile(QStringLiteral("Backup/Book.csv"), "new\r\n");
        m_dialogs->fileAnswers << m_env->dataPath(QStringLiteral("Backup/Book.csv"));
        // No answer is queued for the question, which makes it a No.
        m_backup->restoreFile();
        QCOMPARE(m_env->readDataFile(QStringLiteral("Book.csv")), QByteArray("old\r\n"));
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    void failedCopyLeavesTheTarget_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("backup") << false;
        QTest::newRow("restore") << true;
    }
    void failedCopyLeavesTheTarget()
    {
        // A source that cannot be read as a file (a folder of that name).
        QFETCH(bool, restore);
        const QString source = restore ? m_env->dataPath(QStringLiteral("Backup/Book.csv"))
                                       : m_env->drive() + QStringLiteral("/x/Book.csv");
        // mkpath() also makes the parent folders, so in the restore case Backup exists from here
        // on; the backup case has to make it separately below.
        QVERIFY(QDir().mkpath(source));
        const QString target =
            restore ? QStringLiteral("Book.csv") : QStringLiteral("Backup/Book.csv");
        if (!restore)
            QDir().mkpath(m_env->dataPath(QStringLiteral("Backup")));
        m_env->writeDataFile(target, "kept\r\n");
        // A table reloaded in spite of the failed copy would lose this row.
        m_books->setRow(1, {"1", "Dune"});
        m_dialogs->fileAnswers << source;
        m_dialogs->yesNoAnswers << true;
        restore ? m_backup->restoreFile() : m_backup->backupFile();
        QCOMPARE(m_env->readDataFile(target), QByteArray("kept\r\n"));
        QCOMPARE(m_dialogs->errors.size(), 1);
        QVERIFY(m_dialogs->errors.first().startsWith(restore ? "Restore failed:\n"
                                                             : "Backup failed:\n"));
        QVERIFY(m_dialogs->errors.first().contains(source));
        QVERIFY(m_dialogs->messages.isEmpty());
        QCOMPARE(m_books->cell(1, 1), QStringLiteral("Dune"));
    }

    void menuActions()
    {
        // The window is the parent of both actions and deletes them when the test ends.
        QObject window;
        auto* backup = new QAction(&window);
        backup->setObjectName(QStringLiteral("BackupFile1"));
        backup->setEnabled(false);
        auto* restore = new QAction(&window);
        restore->setObjectName(QStringLiteral("RestoreFile1"));
        restore->setEnabled(false);
        ConnectBackupMenu(&window, *m_backup);
        QVERIFY(backup->isEnabled());
        QVERIFY(restore->isEnabled());
        // Each action stops at its cancelled chooser, and the order of the captions shows which
        // action leads to which command.
        backup->trigger();
        restore->trigger();
        QCOMPARE(m_dialogs->chooserCaptions, (QStringList{"Backup File", "Restore File"}));
    }

private:
    // Members are destroyed in reverse order of declaration, so Backup would go before its table
    // here too.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<GridTable> m_books;
    std::unique_ptr<Backup> m_backup;
};

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
