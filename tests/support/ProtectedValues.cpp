/*
 * Builds and opens sealed values with libsodium directly, so that a test can compare the program's
 * handling of them with an independent one. The key functions supply the different keys, sealWith
 * and openWith are each other's inverse for the same key, and windowsBlob makes bytes that carry
 * no marker at all. Functions that call libsodium go through ensureSodium first.
 */
#include "tests/support/ProtectedValues.h"

#include "platform/Secrets.h"

#include <QFile>
#include <QStandardPaths>
#include <sodium.h>

namespace duv::test {

namespace {

const QByteArray kMarker = QByteArrayLiteral("DUVPROT1:");

void ensureSodium()
{
    // A function's static is initialised once, on the first call. sodium_init returns 1 when the
    // library was already set up elsewhere, so anything from 0 up is success.
    static const bool ready = sodium_init() >= 0;
    Q_UNUSED(ready);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QString keyFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/duvbelvix/protect.key");
}

QByteArray userKey()
{
    // Called for its side effect, the creation of the key file; the protected text itself is
    // dropped.
    if (!QFile::exists(keyFilePath()))
        ProtectValue(QString());
    const QByteArray key = fileBytes(keyFilePath());
    // A missing or odd-sized file is only logged and its bytes are returned as they are. sealWith
    // and openWith need a key of exactly crypto_secretbox_KEYBYTES, which is 32.
    if (key.size() != crypto_secretbox_KEYBYTES)
        qWarning("no usable key file at %s", qPrintable(keyFilePath()));
    return key;
}

QByteArray machineBoundKey(const QByteArray& keyFileBytes)
{
    ensureSodium();
    QByteArray id;
    // The first of the two files that opens supplies the id, and the second is then not looked at.
    // Trimming keeps the file's final newline out of the hash.
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly)) {
            id = file.readAll().trimmed();
            break;
        }
    }
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    // The id is the hashed message and the key file's bytes are the hash key. Swapping the two
    // would give a different result, and values sealed with this key would no longer open.
    crypto_generichash(reinterpret_cast<unsigned char*>(key.data()), size_t(key.size()),
                       reinterpret_cast<const unsigned char*>(id.constData()), size_t(id.size()),
                       reinterpret_cast<const unsigned char*>(keyFileBytes.constData()),
                       size_t(keyFileBytes.size()));
    return key;
}

QByteArray otherKey()
{
    ensureSodium();
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    return key;
}

QString sealWith(const QString& plain, const QByteArray& key)
{
    ensureSodium();
    const QByteArray message = plain.toUtf8();
    // The box holds a 24-byte nonce, a 16-byte authentication tag and the text in UTF-8. For "abc"
    // that is 43 bytes, so 60 Base64 characters after the 9 of the marker.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(),
                   Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    // A fresh nonce for each call means that the same text sealed twice gives two different
    // values.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          quint64(message.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key.constData()));
    return QString::fromLatin1(kMarker + box.toBase64());
}

std::optional<QString> openWith(const QString& stored, const QByteArray& key)
{
    ensureSodium();
    const QByteArray text = stored.trimmed().toLatin1();
    if (!text.startsWith(kMarker))
        return std::nullopt;
    const QByteArray box = QByteArray::fromBase64(text.mid(kMarker.size()));
    // The overhead is 40 bytes. A box of exactly that size holds an empty text; a shorter one
    // would make the message size below negative.
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (box.size() < overhead)
        return std::nullopt;
    QByteArray message(box.size() - overhead, Qt::Uninitialized);
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    // The tag is checked before anything is decrypted, so a wrong key or an altered byte ends in
    // nullopt and not in garbled text.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   quint64(box.size() - crypto_secretbox_NONCEBYTES), nonce,
                                   reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        return std::nullopt;
    return QString::fromUtf8(message);
}

QByteArray windowsBlob()
{
    ensureSodium();
    QByteArray body(120, Qt::Uninitialized);
    randombytes_buf(body.data(), size_t(body.size()));
    // The result is raw bytes, 20 of header and 120 random, with neither marker nor Base64.
    return QByteArray::fromHex("01000000d08c9ddf0115d1118c7a00c04fc297eb") + body;
}

} // namespace duv::test
