#include "platform/Secrets.h"

#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sodium.h>

namespace duv {

namespace {

const QByteArray kMarker = QByteArrayLiteral("DUVPROT1:");

void ensureSodium()
{
    static const bool ready = sodium_init() >= 0;
    Q_UNUSED(ready);
}

QByteArray machineId()
{
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly))
            return file.readAll().trimmed();
    }
    return {};
}

QString keyPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/duvbelvix/protect.key");
}

// The user's random key, made on first use, mixed with the machine id.
std::optional<QByteArray> protectionKey(QString* error)
{
    ensureSodium();
    const QString path = keyPath();
    QByteArray secret;
    if (auto existing = ReadFileBytes(path); existing && existing->size() == crypto_secretbox_KEYBYTES) {
        secret = *existing;
    } else if (existing && !existing->isEmpty()) {
        if (error)
            *error = QStringLiteral("The key file \"%1\" is damaged.").arg(path);
        return std::nullopt;
    } else {
        secret.resize(crypto_secretbox_KEYBYTES);
        randombytes_buf(secret.data(), size_t(secret.size()));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::setPermissions(QFileInfo(path).absolutePath(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!WriteFileAtomic(path, secret, error))
            return std::nullopt;
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    const QByteArray id = machineId();
    crypto_generichash(reinterpret_cast<unsigned char*>(key.data()), size_t(key.size()),
                       reinterpret_cast<const unsigned char*>(id.constData()), size_t(id.size()),
                       reinterpret_cast<const unsigned char*>(secret.constData()),
                       size_t(secret.size()));
    sodium_memzero(secret.data(), size_t(secret.size()));
    return key;
}

} // namespace

QString HashPassword(const QString& password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        qFatal("Out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool IsPasswordHash(const QString& stored)
{
    return stored.startsWith(QStringLiteral("$argon2id$")) ||
           stored.startsWith(QStringLiteral("$argon2i$"));
}

bool VerifyPassword(const QString& stored, const QString& typed)
{
    ensureSodium();
    if (IsPasswordHash(stored.trimmed())) {
        const QByteArray hash = stored.trimmed().toLatin1();
        const QByteArray utf8 = typed.toUtf8();
        return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size())) == 0;
    }
    return ConstantTimeEquals(stored.toUtf8(), typed.toUtf8());
}

std::optional<QString> ProtectValue(const QString& plain, QString* error)
{
    const auto key = protectionKey(error);
    if (!key)
        return std::nullopt;
    const QByteArray message = plain.toUtf8();
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(),
                   Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          quint64(message.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key->constData()));
    return QString::fromLatin1(kMarker + box.toBase64());
}

bool IsProtectedValue(const QString& stored)
{
    return stored.startsWith(QLatin1String(kMarker));
}

std::optional<QString> UnprotectValue(const QString& stored, QString* error)
{
    if (!IsProtectedValue(stored))
        return stored;
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(kMarker.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    const auto key = protectionKey(error);
    if (!key)
        return std::nullopt;
    if (decoded && decoded.decoded.size() >= overhead) {
        const QByteArray& box = decoded.decoded;
        QByteArray message(box.size() - overhead, Qt::Uninitialized);
        const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
        if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                       nonce + crypto_secretbox_NONCEBYTES,
                                       quint64(box.size() - crypto_secretbox_NONCEBYTES), nonce,
                                       reinterpret_cast<const unsigned char*>(key->constData())) == 0)
            return QString::fromUtf8(message);
    }
    if (error)
        *error = QStringLiteral("A protected value cannot be read: it is damaged, or it was "
                                "stored by another user or on another computer.");
    return std::nullopt;
}

quint32 SecureRandomUniform(quint32 upperBound)
{
    ensureSodium();
    return upperBound == 0 ? 0 : randombytes_uniform(upperBound);
}

bool ConstantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    ensureSodium();
    // The length is not secret; the content is compared without early exit.
    if (a.size() != b.size())
        return false;
    return a.isEmpty() || sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace duv
