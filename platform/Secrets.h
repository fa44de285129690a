#pragma once
// Secrets at rest. Passwords that lock something are kept as salted Argon2id hashes; stored
// secrets (the password table, account passwords, API keys) are encrypted with a key of the
// user's own, kept in the user's config folder (mode 0600). That file is the whole key, so it
// travels with the home folder to another computer. Values protected while the key was still
// mixed with the machine id are read as well, and the next write protects them with the key
// alone. Values written before either existed are plain text: they are still read, and the
// next write protects them.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace duv {

// An Argon2id hash string of the password (random salt and work factor inside); nullopt (error
// set) when the memory the hash needs cannot be had. A caller must then keep the lock it had:
// storing an empty text would mean the empty password.
std::optional<QString> HashPassword(const QString& password, QString* error = nullptr);
// True when the stored text is meant as a hash (it names an Argon2 hash), sound or not.
bool IsPasswordHash(const QString& stored);
// Why a stored hash cannot be checked, for the user; empty for a sound hash and for text that
// is no hash. A sound hash is the whole "$argon2id$v=19$m=…,t=…,p=…$<salt>$<hash>" form that
// HashPassword writes, asking for no more memory and passes than libsodium's "sensitive"
// limits; a line break around it is no damage.
QString PasswordHashDamage(const QString& stored);
// Checks a typed password against a lock's stored text: a hash is verified, and one that
// PasswordHashDamage finds fault with opens nothing; any other text is the password itself in
// plain (empty text = the empty password). Compared in constant time.
bool VerifyPassword(const QString& stored, const QString& typed);

// "DUVPROT1:" followed by Base64 of nonce and ciphertext; nullopt (error set) when the key
// cannot be made or read. The key is made on first use and never replaced: a key file that
// cannot be read or is damaged is reported, since a new key would lose every stored secret.
std::optional<QString> ProtectValue(const QString& plain, QString* error = nullptr);
// True for a value ProtectValue wrote, and for Base64 of a Windows data-protection blob (as the
// Windows program stores its secrets), which is no plain text either.
bool IsProtectedValue(const QString& stored);
// True when the bytes are a Windows data-protection blob, which only Windows can open.
bool IsWindowsProtectedData(QByteArrayView bytes);
// The plain text of a stored value; a value that is not protected is returned as it is.
// nullopt (error set) when a protected value is damaged or was protected elsewhere (another
// user, a key that is gone, Windows). Reading never makes a key.
std::optional<QString> UnprotectValue(const QString& stored, QString* error = nullptr);

// A uniformly distributed number in [0, upperBound) from the system's secure source.
quint32 SecureRandomUniform(quint32 upperBound);
bool ConstantTimeEquals(const QByteArray& a, const QByteArray& b);

} // namespace duv
