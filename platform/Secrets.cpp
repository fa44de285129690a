#include "platform/Secrets.h"

#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <limits>
#include <sodium.h>
#include <unistd.h>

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

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The key file's secret: empty when there is no key file yet (or an empty one, which can have
// protected nothing), nullopt (error set) when there is one that cannot be used. Such a file is
// left alone: replacing it would make every value protected with it unreadable for good.
std::optional<QByteArray> readKeySecret(const QString& path, QString* error)
{
    QString readError;
    auto bytes = ReadFileBytes(path, &readError);
    if (!bytes) {
        if (readError.isEmpty() && !QFileInfo::exists(path))
            return QByteArray();
        if (error)
            *error = QStringLiteral("The key file \"%1\" cannot be read: %2").arg(path, readError);
        return std::nullopt;
    }
    if (bytes->isEmpty())
        return QByteArray();
    if (bytes->size() != crypto_secretbox_KEYBYTES) {
        sodium_memzero(bytes->data(), size_t(bytes->size()));
        if (error)
            *error = QStringLiteral("The key file \"%1\" is damaged.").arg(path);
        return std::nullopt;
    }
    // A key copied in by hand may have kept looser permissions.
    if ((QFile::permissions(path) & ~kOwnerOnly) != QFileDevice::Permissions())
        QFile::setPermissions(path, kOwnerOnly);
    return bytes;
}

// Another instance's key, read after it won the race to make one.
std::optional<QByteArray> usableKey(std::optional<QByteArray> secret, const QString& path,
                                    QString* error)
{
    if (secret && secret->isEmpty()) {
        if (error)
            *error = QStringLiteral("The key file \"%1\" cannot be made.").arg(path);
        return std::nullopt;
    }
    return secret;
}

// Makes the key file. The file is created readable by the user alone from its first byte,
// written in full under another name and only then linked in place, so nobody ever reads half
// a key; when another instance of the program made one meanwhile, that one is kept and used.
std::optional<QByteArray> createKeySecret(const QString& path, QString* error)
{
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, kOwnerOnly | QFileDevice::ExeOwner);
    if (QFileInfo(path).isFile() && QFileInfo(path).size() == 0)
        QFile::remove(path);

    QByteArray secret(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(secret.data(), size_t(secret.size()));
    const QString temporary =
        path + QStringLiteral(".new-") + QString::number(randombytes_random(), 16);
    QFile file(temporary);
    const auto fail = [&](const QString& why) -> std::optional<QByteArray> {
        if (error)
            *error = QStringLiteral("The key file \"%1\" cannot be made: %2").arg(path, why);
        file.remove();
        sodium_memzero(secret.data(), size_t(secret.size()));
        return std::nullopt;
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
        return fail(file.errorString());
    if (file.write(secret) != secret.size() || !file.flush() || ::fsync(file.handle()) != 0)
        return fail(file.errorString());
    file.close();

    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(path);
    if (::link(from.constData(), to.constData()) == 0) {
        file.remove();
        return secret;
    }
    const int linkError = errno;
    if (linkError == EEXIST) {
        file.remove();
        sodium_memzero(secret.data(), size_t(secret.size()));
        return usableKey(readKeySecret(path, error), path, error);
    }
    // File systems without hard links: a rename that refuses to replace an existing file.
    if (QFile::rename(temporary, path))
        return secret;
    if (QFileInfo::exists(path)) {
        file.remove();
        sodium_memzero(secret.data(), size_t(secret.size()));
        return usableKey(readKeySecret(path, error), path, error);
    }
    return fail(QString::fromLocal8Bit(std::strerror(linkError)));
}

// The user's key: the key file's secret as it is, so that the file alone, restored with the
// home folder, opens every value on any computer. Reading values never makes a key: without
// one there is nothing they could have been protected with.
std::optional<QByteArray> protectionKey(bool create, QString* error)
{
    ensureSodium();
    const QString path = keyPath();
    auto secret = readKeySecret(path, error);
    if (secret && secret->isEmpty()) {
        if (!create) {
            if (error)
                *error = QStringLiteral("There is no key file \"%1\".").arg(path);
            return std::nullopt;
        }
        secret = createKeySecret(path, error);
    }
    return secret;
}

// The key values were protected with before the key file alone was the key: its secret mixed
// with this machine's id. Values sealed with it are still opened where they were written.
QByteArray machineBoundKey(const QByteArray& secret)
{
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    const QByteArray id = machineId();
    crypto_generichash(reinterpret_cast<unsigned char*>(key.data()), size_t(key.size()),
                       reinterpret_cast<const unsigned char*>(id.constData()), size_t(id.size()),
                       reinterpret_cast<const unsigned char*>(secret.constData()),
                       size_t(secret.size()));
    return key;
}

void wipe(QByteArray& bytes)
{
    sodium_memzero(bytes.data(), size_t(bytes.size()));
}

// The message of a box (nonce, then ciphertext) when the key opens it.
std::optional<QByteArray> openBox(const QByteArray& box, const QByteArray& key)
{
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (box.size() < overhead)
        return std::nullopt;
    QByteArray message(box.size() - overhead, Qt::Uninitialized);
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   quint64(box.size() - crypto_secretbox_NONCEBYTES), nonce,
                                   reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        return std::nullopt;
    return message;
}

// A Windows data-protection blob starts with its version (1) and the id of its provider.
const QByteArray kWindowsBlobHeader =
    QByteArray::fromHex("01000000d08c9ddf0115d1118c7a00c04fc297eb");

// Base64 of a Windows data-protection blob. The header's Base64 form is checked first, so
// plain values are not decoded.
bool isWindowsValue(const QString& value)
{
    static const QString prefix = QString::fromLatin1(kWindowsBlobHeader.toBase64().left(26));
    if (!value.startsWith(prefix))
        return false;
    const auto decoded =
        QByteArray::fromBase64Encoding(value.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded && IsWindowsProtectedData(decoded.decoded);
}

// The costs a password hash string names.
struct HashCost
{
    quint32 memoryKiB = 0;
    quint32 passes = 0;
};

// A number as the hash string writes it: decimal digits only, no leading zero, 32 bits.
std::optional<quint32> decimal(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 10 || (text.size() > 1 && text.front() == '0'))
        return std::nullopt;
    quint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + quint64(c - '0');
    }
    if (value > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return quint32(value);
}

// "<name><number>", such as "t=2".
std::optional<quint32> parameter(QByteArrayView text, QByteArrayView name)
{
    if (!text.startsWith(name))
        return std::nullopt;
    return decimal(text.sliced(name.size()));
}

// Base64 without padding, every bit of it used, holding at least minBytes bytes.
bool isBase64(QByteArrayView text, size_t minBytes)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    size_t length = 0;
    return sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), size_t(bytes.size()),
                             text.data(), size_t(text.size()), nullptr, &length, nullptr,
                             sodium_base64_VARIANT_ORIGINAL_NO_PADDING) == 0 &&
           length >= minBytes;
}

// The costs of a hash in the form crypto_pwhash_str writes, and nothing else:
// "$argon2id$v=19$m=<memory in KiB>,t=<passes>,p=<lanes>$<salt>$<hash>", the salt and the hash in
// Base64 without padding, within the sizes Argon2 allows (a salt of 8 bytes or more, a hash of 16
// or more, 8 KiB of memory for each lane); nullopt for any other text.
std::optional<HashCost> parseHash(const QByteArray& text)
{
    if (text.size() >= qsizetype(crypto_pwhash_STRBYTES))
        return std::nullopt;
    const QList<QByteArray> fields = text.split('$');
    if (fields.size() != 6 || !fields[0].isEmpty() || fields[1] != "argon2id" ||
        fields[2] != "v=19" || !isBase64(fields[4], 8) || !isBase64(fields[5], 16))
        return std::nullopt;
    const QList<QByteArray> costs = fields[3].split(',');
    if (costs.size() != 3)
        return std::nullopt;
    const auto memory = parameter(costs[0], "m=");
    const auto passes = parameter(costs[1], "t=");
    const auto lanes = parameter(costs[2], "p=");
    if (!memory || !passes || !lanes || *passes == 0 || *lanes == 0 ||
        *memory < quint64(*lanes) * 8)
        return std::nullopt;
    return HashCost{*memory, *passes};
}

} // namespace

std::optional<QString> HashPassword(const QString& password, QString* error)
{
    ensureSodium();
    QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int result =
        crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    if (result != 0) {
        if (error)
            *error = QStringLiteral("There is not enough memory to protect the password.");
        return std::nullopt;
    }
    return QString::fromLatin1(out);
}

bool IsPasswordHash(const QString& stored)
{
    return stored.startsWith(QStringLiteral("$argon2id$")) ||
           stored.startsWith(QStringLiteral("$argon2i$"));
}

QString PasswordHashDamage(const QString& stored)
{
    ensureSodium();
    const QString text = stored.trimmed();
    if (!IsPasswordHash(text))
        return {};
    // Characters beyond Latin-1 become "?", which the form has no place for.
    const auto cost = parseHash(text.toLatin1());
    if (!cost)
        return QStringLiteral("The password hash in it is damaged.");
    constexpr quint64 kMostKiB = crypto_pwhash_argon2id_MEMLIMIT_SENSITIVE / 1024;
    constexpr quint32 kMostPasses = crypto_pwhash_argon2id_OPSLIMIT_SENSITIVE;
    if (cost->memoryKiB > kMostKiB || cost->passes > kMostPasses)
        return QStringLiteral("The password hash in it asks for more work than a lock may: %1 KiB "
                              "of memory and %2 passes, where %3 KiB and %4 passes are the most.")
            .arg(cost->memoryKiB)
            .arg(cost->passes)
            .arg(kMostKiB)
            .arg(kMostPasses);
    return {};
}

bool VerifyPassword(const QString& stored, const QString& typed)
{
    ensureSodium();
    const QString text = stored.trimmed();
    if (IsPasswordHash(text)) {
        // Checking a hash that names a greater cost would stall the program for minutes or
        // for good; one that cannot be checked opens nothing.
        if (!PasswordHashDamage(text).isEmpty())
            return false;
        const QByteArray hash = text.toLatin1();
        const QByteArray utf8 = typed.toUtf8();
        return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size())) ==
               0;
    }
    return ConstantTimeEquals(stored.toUtf8(), typed.toUtf8());
}

std::optional<QString> ProtectValue(const QString& plain, QString* error)
{
    auto key = protectionKey(true, error);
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
    wipe(*key);
    return QString::fromLatin1(kMarker + box.toBase64());
}

bool IsProtectedValue(const QString& stored)
{
    return stored.startsWith(QLatin1String(kMarker)) || isWindowsValue(stored);
}

bool IsWindowsProtectedData(QByteArrayView bytes)
{
    return bytes.startsWith(kWindowsBlobHeader);
}

std::optional<QString> UnprotectValue(const QString& stored, QString* error)
{
    // Values come from line-based files; a line end or blank around one is not part of it.
    const QString value = stored.trimmed();
    if (!IsProtectedValue(value))
        return stored;
    if (isWindowsValue(value)) {
        if (error)
            *error = QStringLiteral("A protected value cannot be read: the Windows program "
                                    "protected it, and only Windows can open it.");
        return std::nullopt;
    }
    const auto decoded = QByteArray::fromBase64Encoding(value.mid(kMarker.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    QString keyError;
    auto key = protectionKey(false, &keyError);
    if (key && decoded) {
        auto message = openBox(decoded.decoded, *key);
        if (!message) {
            QByteArray oldKey = machineBoundKey(*key);
            message = openBox(decoded.decoded, oldKey);
            wipe(oldKey);
        }
        wipe(*key);
        if (message) {
            QString plain = QString::fromUtf8(*message);
            wipe(*message);
            return plain;
        }
    }
    if (error) {
        *error = QStringLiteral("A protected value cannot be read: it is damaged, or it was "
                                "stored by another user or with a key that is not here.");
        if (!key)
            *error += QLatin1Char(' ') + keyError;
    }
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
