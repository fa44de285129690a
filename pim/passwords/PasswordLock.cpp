/*
 * Checks typed passwords against the text in m_stored and rewrites the lock file when that text
 * has to change. unlock(), for a plain-text lock, and change() both go through store(), the one
 * method here that writes the file. confirmRelease() lets an open page through or prompts and
 * hands the answer to unlock().
 */
#include "pim/passwords/PasswordLock.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Secrets.h"
#include "platform/TextFile.h"

#include <QFileInfo>

namespace duv {

PasswordLock::PasswordLock(QString relativePath, QString stored)
    : m_relative(std::move(relativePath)), m_stored(std::move(stored))
{
    // A hash that cannot be checked is reported as a lock file that cannot be read is, and the
    // lock stays shut. Its text is kept, so the file is never written over with another.
    const QString damage = PasswordHashDamage(m_stored);
    if (!damage.isEmpty())
        dialogs().showError(QStringLiteral("Cannot read \"%1\": %2").arg(filePath(), damage));
}

QString PasswordLock::filePath() const
{
    return DataPath(m_relative);
}

bool PasswordLock::unlock(const QString& typed)
{
    if (!VerifyPassword(m_stored, typed))
        return false;
    // With "abc" stored as plain text and typed, the file ends up holding the hash of "abc". An
    // unset lock opened with the empty password is hashed too, so once that is stored isUnset()
    // returns false.
    if (!IsPasswordHash(m_stored.trimmed()))
        store(typed);
    return true;
}

bool PasswordLock::confirmRelease(bool pageUnlocked, const QString& what)
{
    if (pageUnlocked)
        return true;
    const std::optional<QString> typed =
        dialogs().inputPassword(QStringLiteral("Unlock"),
                                QStringLiteral("The %1 is locked. Enter its password:").arg(what));
    // No value means no password was given. An empty entry is still a value and goes on to
    // unlock().
    if (!typed) {
        dialogs().showMessage(
            QStringLiteral("The %1 stays locked: nothing was exported, printed or imported.")
                .arg(what));
        return false;
    }
    if (!unlock(*typed)) {
        dialogs().showMessage(
            QStringLiteral("Incorrect password: the %1 was not exported, printed or imported.")
                .arg(what));
        return false;
    }
    return true;
}

bool PasswordLock::change(const QString& newPassword)
{
    return store(newPassword);
}

bool PasswordLock::store(const QString& password)
{
    QString error;
    const auto hash = HashPassword(password, &error);
    if (hash) {
        const QString path = filePath();
        CreateFolderPath(QFileInfo(path).absolutePath());
        // m_stored changes only after the file was written, so memory and file keep agreeing on
        // the old password when hashing or writing fails.
        if (WriteTextFile(path, *hash, &error)) {
            m_stored = *hash;
            return true;
        }
    }
    dialogs().showError(error);
    return false;
}

} // namespace duv
