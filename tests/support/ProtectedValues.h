#pragma once
// Protected values as other installations leave them, made and opened here with libsodium
// itself: sealed with the user's key file, with the machine-bound key earlier versions mixed
// from it, with a key from another computer, or by Windows.
#include <QByteArray>
#include <QString>
#include <optional>

namespace duv::test {

// The user's key file in the current config folder.
QString keyFilePath();
// Its bytes; the program makes the file first when there is none.
QByteArray userKey();
// The key earlier versions sealed with: the key file's bytes mixed with this machine's id.
QByteArray machineBoundKey(const QByteArray& keyFileBytes);
// A fresh random key, as another computer's key file holds.
QByteArray otherKey();

// "DUVPROT1:" followed by Base64 of a fresh nonce and the text sealed with key.
QString sealWith(const QString& plain, const QByteArray& key);
// The text of such a value when key opens it.
std::optional<QString> openWith(const QString& stored, const QByteArray& key);

// A Windows data-protection blob: its fixed header and a body no key here opens.
QByteArray windowsBlob();

} // namespace duv::test
