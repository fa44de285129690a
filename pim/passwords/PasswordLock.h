#pragma once
// A lock kept in a small file of the data root: the diary's and the password keeper's. The
// file holds an Argon2id hash of the password; a file written before hashing holds the
// password itself (its whole content) and an empty or missing file means the empty password.
// A plain file that opens the lock is rewritten hashed at once. A hash that cannot be checked
// (damaged, or asking for more work than a lock may) is reported when the lock is made, and
// then no password opens the lock.
#include <QString>

namespace duv {

class PasswordLock
{
public:
    // relativePath is under the data root ("Password.ini", "Diary/Password.ini"); stored is
    // the file's text as read at start.
    PasswordLock(QString relativePath, QString stored);

    // What the file holds now (a hash once the lock was opened or changed).
    const QString& storedText() const { return m_stored; }
    QString filePath() const;
    // An empty or missing file: nobody has set a password yet, the empty one opens the lock.
    bool isUnset() const { return m_stored.isEmpty(); }

    // True when the typed password opens the lock. A plain-text lock that opens is rewritten
    // hashed; when that write fails the error is shown and the lock still opens.
    bool unlock(const QString& typed);
    // Stores the hash of the new password in the file. False (error shown) when it could not
    // be stored; the old password then still holds.
    bool change(const QString& newPassword);
    // Lets the locked records leave the program (export, print, import) when the page is open
    // or the password is given now; otherwise says why not and returns false. `what` names
    // the records ("password list", "diary").
    bool confirmRelease(bool pageUnlocked, const QString& what);

private:
    bool store(const QString& password);

    QString m_relative;
    QString m_stored;
};

} // namespace duv
