#pragma once
// "Backup File" and "Restore File": one table file at a time copied into the data root's
// "Backup" folder and back.
#include "services/Catalogues.h"

#include <QList>
#include <QString>

class QObject;

namespace duv {

class Backup
{
public:
    explicit Backup(QList<HeldTable> held, QList<HeldFile> heldFiles = {});

    void backupFile();
    // A restored table that a grid holds is read into that grid at once: the close writes
    // every held table, which would otherwise put the old table back over the restore.
    void restoreFile();

private:
    QList<HeldTable> m_held;
    QList<HeldFile> m_heldFiles;
};

// Copies source over target through a temporary file in the target's folder, so a failed
// copy leaves the target as it was. False with the reason otherwise.
bool CopyFileReplacing(const QString& source, const QString& target, QString* error);

// Enables the main window's "BackupFile1" and "RestoreFile1" actions and connects them.
void ConnectBackupMenu(QObject* window, Backup& backup);

} // namespace duv
