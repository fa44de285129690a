/*
 * Copies single table files between the data root and its Backup folder, on menu actions that
 * ConnectBackupMenu wires up. Both directions ask for the file, run it through CopyFileReplacing
 * and tell the user how it ended. A restore goes on after the copy: whatever holds the replaced
 * file in memory is reloaded from it, found by comparing canonical paths with the held lists given
 * at construction.
 */
#include "services/Backup.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "store/TableFile.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace duv {

namespace {

const QString kCsvFilter = QStringLiteral("CSV files (*.csv)");

QString backupFolder()
{
    return DataPath(QStringLiteral("Backup"));
}

} // namespace

bool CopyFileReplacing(const QString& source, const QString& target, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(source + QStringLiteral(": ") + in.errorString());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(target + QStringLiteral(": ") + out.errorString());
    QByteArray chunk;
    // An empty chunk means either the end of the file or a read error; in.error() after the loop
    // tells which. With up to 65536 bytes a turn, a file of 150000 bytes takes chunks of 65536,
    // 65536 and 18928.
    while (!(chunk = in.read(1 << 16)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return fail(target + QStringLiteral(": ") + out.errorString());
        }
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return fail(source + QStringLiteral(": ") + in.errorString());
    }
    // The target's old content stays until commit renames the finished temporary file over it; a
    // return between open and here drops that file.
    if (!out.commit())
        return fail(target + QStringLiteral(": ") + out.errorString());
    return true;
}

// The grids in the lists are not owned and must stay valid for as long as a restore can run.
Backup::Backup(QList<HeldTable> held, QList<HeldFile> heldFiles)
    : m_held(std::move(held)), m_heldFiles(std::move(heldFiles))
{
}

void Backup::backupFile()
{
    const QString source =
        dialogs().openFileName(QStringLiteral("Backup File"), DataRoot(), kCsvFilter);
    if (source.isEmpty())
        return;
    const QString folder = backupFolder();
    if (!CreateFolderPath(folder)) {
        dialogs().showError(QStringLiteral("Backup failed:\n") + folder +
                            QStringLiteral(": the folder cannot be created."));
        return;
    }
    const QString target = folder + QLatin1Char('/') + QFileInfo(source).fileName();
    QString error;
    if (!CopyFileReplacing(source, target, &error)) {
        dialogs().showError(QStringLiteral("Backup failed:\n") + error);
        return;
    }
    dialogs().showMessage(QStringLiteral("Backup completed:\n") + target);
}

void Backup::restoreFile()
{
    const QString source =
        dialogs().openFileName(QStringLiteral("Restore File"), backupFolder(), kCsvFilter);
    if (source.isEmpty())
        return;
    // Resolved without case, as the table files themselves are: "book.csv" restores "Book.csv".
    const QString target = DataPath(QFileInfo(source).fileName());
    if (!dialogs().askYesNo(QStringLiteral("Restore this file?\n") + target))
        return;
    QString error;
    if (!CopyFileReplacing(source, target, &error)) {
        dialogs().showError(QStringLiteral("Restore failed:\n") + error);
        return;
    }
    // Taken after the copy, since the canonical path of a file that does not exist is empty. Links
    // and relative parts are resolved, so different spellings of one path compare equal.
    const QString restored = QFileInfo(target).canonicalFilePath();
    const auto isRestored = [&restored](const QString& file) {
        return QFileInfo(CatalogueFilePath(file)).canonicalFilePath() == restored;
    };
    for (const HeldTable& held : m_held) {
        if (!held.grid || !isRestored(held.file))
            continue;
        // The restored records make a new table: no cell of the old rows survives.
        if (ReloadTable(*held.grid, target, &error, held.load) == LoadResult::Unreadable)
            dialogs().showError(error);
    }
    for (const HeldFile& held : m_heldFiles)
        if (held.reload && isRestored(held.file))
            held.reload(target);
    dialogs().showMessage(QStringLiteral("Restore completed."));
}

void ConnectBackupMenu(QObject* window, Backup& backup)
{
    // The slots keep a plain pointer, so backup must outlive window, whose destruction ends the
    // connections. An action that is not found is skipped.
    Backup* b = &backup;
    if (QAction* action = window->findChild<QAction*>(QStringLiteral("BackupFile1"))) {
        action->setEnabled(true);
        QObject::connect(action, &QAction::triggered, window, [b] { b->backupFile(); });
    }
    if (QAction* action = window->findChild<QAction*>(QStringLiteral("RestoreFile1"))) {
        action->setEnabled(true);
        QObject::connect(action, &QAction::triggered, window, [b] { b->restoreFile(); });
    }
}

} // namespace duv
