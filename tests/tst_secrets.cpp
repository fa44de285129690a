// Secrets at rest: password hashes, plain-text locks from before hashing, values protected with
// the user's key, and the secure random source. Each test runs with its own config folder, so
// each has its own key.
#include "pim/passwords/PasswordLock.h"
#include "platform/Paths.h"
#include "platform/Secrets.h"
#include "tests/support/ProtectedValues.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTest>
#include <memory>
#include <unistd.h>

using namespace duv;
using namespace duv::test;

namespace {

// An empty result means failure and nothing else, because even an empty text is stored with a
// marker in front. Tests therefore check the result with isEmpty() or IsProtectedValue().
QString protect(const QString& plain)
{
    QString error;
    const auto value = ProtectValue(plain, &error);
    if (!value)
        qWarning("ProtectValue failed: %s", qPrintable(error));
    return value.value_or(QString());
}

// A hash string HashPassword wrote, with other parameters put in.
QString withParameters(const QString& hash, const QString& parameters)
{
    QStringList fields = hash.split(QLatin1Char('$'));
    // The string starts with '$', so field 0 is empty. The algorithm is field 1, the version 2,
    // the parameters 3, the salt 4 and the digest 5. Joining puts the leading '$' back. The digest
    // still belongs to the old parameters, so the result can be judged for its form but no longer
    // opens with the password.
    fields[3] = parameters;
    return fields.join(QLatin1Char('$'));
}

} // namespace

// Covers two mechanisms. Passwords go through HashPassword and VerifyPassword, and PasswordLock
// builds on stored texts of that kind; other values go through ProtectValue and UnprotectValue,
// which depend on a key file. No key file exists at the start of a test: the first protect() makes
// it, so tests that inspect or damage the file protect something first. Qt Test calls a _data slot
// once, before init(), so those slots run without m_env and must not rely on the user's key.
class TestSecrets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void hashVerifiesOnlyItsPassword_data();
    void hashVerifiesOnlyItsPassword();
    void hashesAreSaltedEachTime();
    void plainLockTexts_data();
    void plainLockTexts();
    void damagedHashOpensNothing();
    void hashForms_data();
    void hashForms();
    void unsoundLockIsReportedAndStaysShut_data();
    void unsoundLockIsReportedAndStaysShut();

    void protectRoundTrips_data();
    void protectRoundTrips();
    void protectedValueRevealsNothing();
    void unprotectedValuePassesThrough_data();
    void unprotectedValuePassesThrough();
    void damagedValuesAreReported_data();
    void damagedValuesAreReported();
    void valueFromAnotherKeyIsReported();
    void machineBoundValuesAreRead_data();
    void machineBoundValuesAreRead();
    void keyFileAloneOpensValues();
    void windowsValuesAreProtectedButNotOpened_data();
    void windowsValuesAreProtectedButNotOpened();
    void readingWithoutKeyMakesNone();
    void keyFileIsTheUsersAlone();
    void keyIsMadeOnceAndKept();
    void emptyKeyFileIsReplaced();
    void damagedKeyFileIsNotReplaced();
    void unreadableKeyFileIsNotReplaced();

    void randomStaysInRangeAndCoversIt_data();
    void randomStaysInRangeAndCoversIt();
    void constantTimeEquals_data();
    void constantTimeEquals();

private:
    // Made anew for each data row, so a key file damaged or removed by one row cannot affect the
    // next.
    std::unique_ptr<TestEnvironment> m_env;
};

void TestSecrets::init()
{
    m_env = std::make_unique<TestEnvironment>();
}

void TestSecrets::cleanup()
{
    m_env.reset();
}

// The second text in a row is a near miss of the first, to show that nothing is folded, trimmed or
// cut before hashing.
void TestSecrets::hashVerifiesOnlyItsPassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("other");
    QTest::newRow("word") << "Secret1"
                          << "secret1";
    QTest::newRow("empty") << ""
                           << " ";
    QTest::newRow("accents") << QStringLiteral("pässwörd ✓") << QStringLiteral("passwörd ✓");
    // Line breaks inside a password are not normalised: LF and CR LF make different passwords.
    QTest::newRow("line break") << "two\nlines"
                                << "two\r\nlines";
    // Differs only in length, 500 against 499 characters, so a password cut to some shorter length
    // would be caught.
    QTest::newRow("long") << QString(500, QLatin1Char('x')) << QString(499, QLatin1Char('x'));
    // A password that resembles a hash is still hashed like any other text.
    QTest::newRow("looks like a hash") << "$argon2id$v=19$"
                                       << "";
}

void TestSecrets::hashVerifiesOnlyItsPassword()
{
    QFETCH(QString, password);
    QFETCH(QString, other);
    const auto hash = HashPassword(password);
    QVERIFY(hash);
    QVERIFY(IsPasswordHash(*hash));
    QVERIFY(VerifyPassword(*hash, password));
    QVERIFY(!VerifyPassword(*hash, other));
    // A lock file written by an editor may end with a line break.
    QVERIFY(VerifyPassword(*hash + QStringLiteral("\r\n"), password));
}

// Two hashes of one password differ, so comparing hash strings says nothing about the passwords;
// that takes VerifyPassword.
void TestSecrets::hashesAreSaltedEachTime()
{
    const auto first = HashPassword(QStringLiteral("same"));
    const auto second = HashPassword(QStringLiteral("same"));
    QVERIFY(first && second);
    QVERIFY(*first != *second);
}

// A plain text has to be typed exactly as stored. Unlike a hash, it gets no allowance for a line
// break at its end: "letmein\r\n" opens only when the line break is typed too.
void TestSecrets::plainLockTexts_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
    QTest::newRow("same") << "letmein"
                          << "letmein" << true;
    QTest::newRow("case counts") << "LetMeIn"
                                 << "letmein" << false;
    QTest::newRow("trailing CR LF") << "letmein\r\n"
                                    << "letmein" << false;
    QTest::newRow("trailing LF") << "letmein\n"
                                 << "letmein" << false;
    QTest::newRow("whole content typed") << "letmein\r\n"
                                         << "letmein\r\n"
                                         << true;
    QTest::newRow("leading blank") << " letmein"
                                   << "letmein" << false;
    QTest::newRow("prefix") << "letmein"
                            << "letme" << false;
    QTest::newRow("longer") << "letme"
                            << "letmein" << false;
    // An empty file is a plain text like the others, so the empty password opens it and "x" does
    // not.
    QTest::newRow("empty file, empty password") << ""
                                                << "" << true;
    QTest::newRow("empty file, some password") << ""
                                               << "x" << false;
    QTest::newRow("accents") << QStringLiteral("clé") << QStringLiteral("clé") << true;
}

void TestSecrets::plainLockTexts()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    // This answer is what sends VerifyPassword to the plain comparison; a text taken for a hash
    // would never be compared literally.
    QVERIFY(!IsPasswordHash(stored));
    QCOMPARE(VerifyPassword(stored, typed), opens);
}

void TestSecrets::damagedHashOpensNothing()
{
    auto hash = HashPassword(QStringLiteral("pw"));
    QVERIFY(hash);
    QString damaged = *hash;
    // Shortens the digest but leaves the start intact, so the text still counts as a hash.
    damaged.chop(4);
    QVERIFY(!VerifyPassword(damaged, QStringLiteral("pw")));
    // If a damaged hash fell back to the plain comparison, typing the contents of the lock file
    // would open the lock.
    QVERIFY(!VerifyPassword(damaged, damaged));
    QVERIFY(!VerifyPassword(QStringLiteral("$argon2id$"), QStringLiteral("$argon2id$")));
}

// Builds its rows from one real hash, so that a row differs from a sound hash in a single respect.
// Hashing needs no key, so it can be done here before init().
void TestSecrets::hashForms_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("sound");
    const auto made = HashPassword(QStringLiteral("pw"));
    QVERIFY(made);
    const QString hash = *made;
    const QStringList fields = hash.split(QLatin1Char('$'));
    QCOMPARE(fields.size(), 6);
    // Many rows below spell these costs out. When HashPassword's costs change, the rows have to
    // change with them.
    QCOMPARE(fields[3], QStringLiteral("m=65536,t=2,p=1"));
    const QString salt = fields[4];
    const QString digest = fields[5];
    const auto form = [&](const QString& parameters) { return withParameters(hash, parameters); };

    QTest::newRow("as written") << hash << true;
    QTest::newRow("line break after it") << hash + QStringLiteral("\r\n") << true;
    // Both values lie exactly on their limits: 1048576 KiB of memory and 4 passes are still
    // allowed.
    QTest::newRow("the most work") << form(QStringLiteral("m=1048576,t=4,p=1")) << true;
    // Argon2 needs at least 8 KiB of memory for each lane: 4 lanes need 32, so m=32 is sound and
    // m=31 further down is not.
    QTest::newRow("least memory for its lanes") << form(QStringLiteral("m=32,t=1,p=4")) << true;
    // Costs beyond the limits.
    QTest::newRow("forty passes") << form(QStringLiteral("m=65536,t=40,p=1")) << false;
    // 4294967295 is the largest 32-bit number. It reads correctly and is refused for its cost,
    // whereas 4294967296 below does not fit and must not wrap round to 0.
    QTest::newRow("most passes a number holds")
        << form(QStringLiteral("m=65536,t=4294967295,p=1")) << false;
    QTest::newRow("memory beyond the limit") << form(QStringLiteral("m=1048577,t=1,p=1")) << false;
    QTest::newRow("most memory a number holds")
        << form(QStringLiteral("m=4294967295,t=1,p=1")) << false;
    // Not the form.
    QTest::newRow("passes beyond 32 bits")
        << form(QStringLiteral("m=65536,t=4294967296,p=1")) << false;
    // A number has just one accepted spelling, so "02" is refused although its value would be
    // within the limits.
    QTest::newRow("leading zero") << form(QStringLiteral("m=65536,t=02,p=1")) << false;
    QTest::newRow("sign") << form(QStringLiteral("m=65536,t=+2,p=1")) << false;
    QTest::newRow("blank") << form(QStringLiteral("m=65536, t=2,p=1")) << false;
    QTest::newRow("number with junk") << form(QStringLiteral("m=65536,t=2x,p=1")) << false;
    QTest::newRow("parameters swapped") << form(QStringLiteral("t=2,m=65536,p=1")) << false;
    QTest::newRow("parameter missing") << form(QStringLiteral("m=65536,t=2")) << false;
    QTest::newRow("parameter added") << form(QStringLiteral("m=65536,t=2,p=1,x=1")) << false;
    QTest::newRow("no passes") << form(QStringLiteral("m=65536,t=0,p=1")) << false;
    QTest::newRow("no lanes") << form(QStringLiteral("m=65536,t=2,p=0")) << false;
    QTest::newRow("too little memory for its lanes")
        << form(QStringLiteral("m=31,t=1,p=4")) << false;
    // From here on, other fields than the parameters change, so the string is put together from
    // its parts. 19 is the Argon2 version that HashPassword writes.
    QTest::newRow("other version")
        << QStringLiteral("$argon2id$v=16$m=65536,t=2,p=1$") + salt + '$' + digest << false;
    QTest::newRow("no version") << QStringLiteral("$argon2id$m=65536,t=2,p=1$") + salt + '$' +
                                       digest
                                << false;
    QTest::newRow("Argon2i") << QStringLiteral("$argon2i$v=19$m=65536,t=2,p=1$") + salt + '$' +
                                    digest
                             << false;
    QTest::newRow("field added") << hash + QStringLiteral("$AAAA") << false;
    // The Base64 in these strings carries no padding, so an added "=" is damage.
    QTest::newRow("padded hash") << hash + QStringLiteral("=") << false;
    QTest::newRow("not Base64") << hash.left(hash.size() - 1) + QStringLiteral("!") << false;
    // Seven Base64 characters decode to 5 bytes, and Argon2 asks for a salt of at least 8.
    QTest::newRow("salt too short")
        << QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$AAAAAAA$") + digest << false;
    // Eight Base64 characters give a digest of only 6 bytes.
    QTest::newRow("hash too short")
        << QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$") + salt + QStringLiteral("$AAAAAAAA")
        << false;
    // 64 characters make a salt of 48 bytes; well-formed Base64 is not enough when the field is
    // too long.
    QTest::newRow("longer than a hash string can be")
        << QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$") + QString(64, QLatin1Char('A')) + '$' +
               digest
        << false;
    // The euro sign has no place in Latin-1, so a conversion to 8-bit text must not turn it into
    // something that passes.
    QTest::newRow("letters beyond Latin-1") << hash.left(hash.size() - 1) + QChar(0x20ac) << false;
}

void TestSecrets::hashForms()
{
    QFETCH(QString, stored);
    QFETCH(bool, sound);
    // Holds for the unsound rows too, Argon2i and the other version included: the text is
    // recognised as a hash first and judged afterwards, which keeps it away from the plain
    // comparison.
    QVERIFY(IsPasswordHash(stored));
    const QString damage = PasswordHashDamage(stored);
    // An empty text means a sound hash. Otherwise it says what is wrong, and it is printed here
    // when a row gets the wrong verdict.
    QVERIFY2(damage.isEmpty() == sound, qPrintable(damage));
    // An unsound hash opens nothing, its own text included, and its cost is never run.
    if (!sound) {
        QVERIFY(!VerifyPassword(stored, QStringLiteral("pw")));
        QVERIFY(!VerifyPassword(stored, stored));
    }
}

// The two kinds of refusal have different messages: costs beyond the limits are named with their
// numbers, and any other defect is simply called damage.
void TestSecrets::unsoundLockIsReportedAndStaysShut_data()
{
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("why");
    // Only the passes are too many, as 65536 KiB is below the limit, yet the message gives both
    // values and both limits.
    QTest::newRow("forty passes")
        << "m=65536,t=40,p=1"
        << "The password hash in it asks for more work than a lock may: 65536 KiB of memory and "
           "40 passes, where 1048576 KiB and 4 passes are the most.";
    QTest::newRow("not the form") << "m=65536,t=2,p=1,x"
                                  << "The password hash in it is damaged.";
}

void TestSecrets::unsoundLockIsReportedAndStaysShut()
{
    QFETCH(QString, parameters);
    QFETCH(QString, why);
    // Has to exist before the lock, whose constructor already reports the error.
    ScriptedDialogs box;
    const auto hash = HashPassword(QStringLiteral("pw"));
    QVERIFY(hash);
    // Ends with a line break like a file saved by an editor; storedText() below has to return that
    // too.
    const QString stored = withParameters(*hash, parameters) + QStringLiteral("\r\n");

    PasswordLock lock(QStringLiteral("Diary/Password.ini"), stored);
    QCOMPARE(box.errors,
             QStringList{QStringLiteral("Cannot read \"%1\": %2")
                             .arg(DataPath(QStringLiteral("Diary/Password.ini")), why)});
    // The password the hash was made from does not open the lock either, since altered parameters
    // make the whole hash unusable.
    QVERIFY(!lock.unlock(QStringLiteral("pw")));
    QVERIFY(!lock.unlock(stored));
    // Kept as it was, so the close writes back what the file held.
    QCOMPARE(lock.storedText(), stored);
    // The two failed attempts to unlock add no further message; the damage is reported once, on
    // loading.
    QCOMPARE(box.errors.size(), 1);

    // The sound hash it came from is no damage.
    PasswordLock sound(QStringLiteral("Password.ini"), *hash);
    QCOMPARE(box.errors.size(), 1);
    QVERIFY(sound.unlock(QStringLiteral("pw")));
}

// The rows cover an empty text, line breaks with doubled quotes, characters outside the 16-bit
// range and a text of 200000 characters.
void TestSecrets::protectRoundTrips_data()
{
    QTest::addColumn<QString>("plain");
    QTest::newRow("empty") << QString();
    QTest::newRow("word") << QStringLiteral("hunter2");
    QTest::newRow("csv with breaks")
        << QStringLiteral("Description:,Password:\r\n\"a, b\",\"x\"\"y\"\r\n");
    QTest::newRow("unicode") << QStringLiteral("€ ß 日本 😀");
    QTest::newRow("large") << QString(200000, QLatin1Char('q'));
}

void TestSecrets::protectRoundTrips()
{
    QFETCH(QString, plain);
    const QString stored = protect(plain);
    // Holds for the empty text as well, so a protected empty value can be told from one that was
    // never protected.
    QVERIFY(IsProtectedValue(stored));
    QString error;
    const auto back = UnprotectValue(stored, &error);
    QVERIFY2(back, qPrintable(error));
    QVERIFY(*back == plain);
    // Values read from line files keep their line end.
    QVERIFY(UnprotectValue(stored + QStringLiteral("\r\n")) == plain);
}

void TestSecrets::protectedValueRevealsNothing()
{
    const QString plain = QStringLiteral("my bank password 12345");
    const QString first = protect(plain);
    const QString second = protect(plain);
    QVERIFY(!first.contains(QStringLiteral("bank")));
    QVERIFY(!first.contains(QStringLiteral("12345")));
    // A fresh nonce each time: equal secrets do not look equal on disk.
    QVERIFY(first != second);
    QVERIFY(!QFile(keyFilePath()).readAll().contains(plain.toUtf8()));
}

// Texts without the marker at their very start are plain. In the last row the marker stands
// further in and means nothing.
void TestSecrets::unprotectedValuePassesThrough_data()
{
    QTest::addColumn<QString>("plain");
    QTest::newRow("empty") << QString();
    QTest::newRow("word") << QStringLiteral("old password");
    QTest::newRow("blanks kept") << QStringLiteral("  padded  ");
    QTest::newRow("marker inside") << QStringLiteral("x DUVPROT1:abc");
}

void TestSecrets::unprotectedValuePassesThrough()
{
    QFETCH(QString, plain);
    QVERIFY(!IsProtectedValue(plain));
    QString error;
    // Plain text is not an error: it comes back as it was, outer blanks included, and no message
    // is set.
    const auto back = UnprotectValue(plain, &error);
    QVERIFY(back);
    QCOMPARE(*back, plain);
    QVERIFY(error.isEmpty());
}

void TestSecrets::damagedValuesAreReported_data()
{
    // A number picks the damage in the test itself, because a value protected here, before init(),
    // would not belong to the key the row runs with.
    QTest::addColumn<int>("damage");
    QTest::newRow("marker only") << 0;
    QTest::newRow("not base64") << 1;
    QTest::newRow("truncated") << 2;
    QTest::newRow("one character changed") << 3;
    QTest::newRow("too short for a nonce") << 4;
}

void TestSecrets::damagedValuesAreReported()
{
    QFETCH(int, damage);
    const QString good = protect(QStringLiteral("secret value"));
    QString bad;
    switch (damage) {
    case 0:
        bad = QStringLiteral("DUVPROT1:");
        break;
    case 1:
        bad = QStringLiteral("DUVPROT1:%%%not*base64%%%");
        break;
    case 2:
        // Eight characters are two whole Base64 groups, so the rest still decodes. The loss has to
        // be noticed in the decoded data.
        bad = good.left(good.size() - 8);
        break;
    case 3: {
        bad = good;
        const qsizetype at = bad.size() - 10;
        // The tenth character from the end lies before any padding. 'A' becomes 'B' and anything
        // else becomes 'A', so the character does change, and the text still decodes to the same
        // number of bytes.
        bad[at] = bad.at(at) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        break;
    }
    case 4:
        // Valid Base64, but only 5 bytes long, so the length has to be checked before the data are
        // taken apart.
        bad = QStringLiteral("DUVPROT1:") + QString::fromLatin1(QByteArray("short").toBase64());
        break;
    }
    QString error;
    QVERIFY(!UnprotectValue(bad, &error));
    QVERIFY(!error.isEmpty());
    // The message may be shown or logged, so it must not contain the secret.
    QVERIFY(!error.contains(QStringLiteral("secret value")));
}

void TestSecrets::valueFromAnotherKeyIsReported()
{
    const QString stored = protect(QStringLiteral("from elsewhere"));
    // Another user's (or another machine's) key.
    QVERIFY(QFile::remove(keyFilePath()));
    // Puts a different key in place. Without this step the reading would fail for lack of a key,
    // which is another test's case.
    QVERIFY(!protect(QStringLiteral("makes a new key")).isEmpty());
    QString error;
    QVERIFY(!UnprotectValue(stored, &error));
    QVERIFY(!error.isEmpty());
}

void TestSecrets::machineBoundValuesAreRead_data()
{
    QTest::addColumn<QString>("plain");
    QTest::newRow("empty") << QString();
    QTest::newRow("word") << QStringLiteral("hunter2");
    QTest::newRow("csv with breaks") << QStringLiteral("Description:\r\n\"a, b\"\r\n");
    QTest::newRow("unicode") << QStringLiteral("€ ß 日本 😀");
}

void TestSecrets::machineBoundValuesAreRead()
{
    // As earlier versions stored them: sealed with the key file mixed with the machine id.
    QFETCH(QString, plain);
    // Sealed by the test helper, because ProtectValue uses the key file's bytes alone.
    // UnprotectValue therefore has to open both kinds of value.
    const QString stored = sealWith(plain, machineBoundKey(userKey()));
    QString error;
    const auto back = UnprotectValue(stored + QStringLiteral("\r\n"), &error);
    QVERIFY2(back, qPrintable(error));
    QVERIFY(*back == plain);
}

void TestSecrets::keyFileAloneOpensValues()
{
    // Nothing of the machine goes into the key: the key file, restored with the home folder
    // on another computer, opens what was protected here.
    const QString stored = protect(QStringLiteral("moves with the home folder"));
    const QByteArray key = readFile(keyFilePath());
    // Opens the value with nothing but the bytes of the key file, without going through
    // UnprotectValue.
    QCOMPARE(openWith(stored, key),
             std::optional<QString>(QStringLiteral("moves with the home folder")));
    // The reverse check: a key mixed with the machine id must not open a new value.
    QVERIFY(!openWith(stored, machineBoundKey(key)));
}

// The first two rows are a whole blob without and with a line end. The last two break off early,
// after 20 and 30 characters, the second continuing with "!", which Base64 does not know.
void TestSecrets::windowsValuesAreProtectedButNotOpened_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("isProtected");
    const QString blob = QString::fromLatin1(windowsBlob().toBase64());
    QTest::newRow("Windows blob") << blob << true;
    QTest::newRow("Windows blob with line end") << blob + QStringLiteral("\r\n") << true;
    // Plain passwords that only look like the start of one.
    QTest::newRow("header only, cut") << blob.left(20) << false;
    QTest::newRow("header then no Base64") << blob.left(30) + QStringLiteral("!pw") << false;
}

void TestSecrets::windowsValuesAreProtectedButNotOpened()
{
    QFETCH(QString, stored);
    QFETCH(bool, isProtected);
    // IsProtectedValue gets the text without its line end, while UnprotectValue below gets it as
    // stored and has to deal with the line end itself.
    QCOMPARE(IsProtectedValue(stored.trimmed()), isProtected);
    QString error;
    const auto back = UnprotectValue(stored, &error);
    if (!isProtected) {
        // Only a complete blob counts as protected. A plain password that happens to begin like
        // one has to come back unchanged, or its owner would lose it.
        QCOMPARE(back, std::optional<QString>(stored));
        return;
    }
    // Never taken for a plain password, which the next write would protect in its place.
    QVERIFY(!back);
    QVERIFY(error.contains(QStringLiteral("Windows")));
}

void TestSecrets::readingWithoutKeyMakesNone()
{
    const QString stored = protect(QStringLiteral("x"));
    QVERIFY(QFile::remove(keyFilePath()));
    QString error;
    QVERIFY(!UnprotectValue(stored, &error));
    QVERIFY(!error.isEmpty());
    // A key made now could not open the value anyway. Only protecting a value may create the file.
    QVERIFY(!QFileInfo::exists(keyFilePath()));
}

void TestSecrets::keyFileIsTheUsersAlone()
{
    QVERIFY(!protect(QStringLiteral("x")).isEmpty());
    const QFileInfo key(keyFilePath());
    QVERIFY(key.exists());
    QCOMPARE(key.size(), qint64(32));
    // Owner bits, then group and other bits.
    QCOMPARE(int(key.permissions() & 0x7077), int(QFile::ReadOwner | QFile::WriteOwner));
    const QFileInfo folder(key.absolutePath());
    // The folder needs the owner's execute bit as well, without which its files could not be
    // reached: 0x7000 in all.
    QCOMPARE(int(folder.permissions() & 0x7077),
             int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // No temporary key file stays behind.
    QCOMPARE(QDir(key.absolutePath()).entryList(QDir::Files),
             QStringList{QStringLiteral("protect.key")});
}

void TestSecrets::keyIsMadeOnceAndKept()
{
    const QString first = protect(QStringLiteral("one"));
    const QByteArray key = readFile(keyFilePath());
    // Loosened by hand (a copy from a backup); the next use tightens it and keeps the key.
    QFile::setPermissions(keyFilePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    const QString second = protect(QStringLiteral("two"));
    QCOMPARE(readFile(keyFilePath()), key);
    QVERIFY(!(QFileInfo(keyFilePath()).permissions() & QFile::ReadOther));
    // Both values open with the one key: tightening the rights did not replace it.
    QVERIFY(UnprotectValue(first) == QStringLiteral("one"));
    QVERIFY(UnprotectValue(second) == QStringLiteral("two"));
}

void TestSecrets::emptyKeyFileIsReplaced()
{
    // An empty key file protected nothing; it is made again.
    writeFile(keyFilePath(), QByteArray());
    const QString stored = protect(QStringLiteral("fresh"));
    QVERIFY(IsProtectedValue(stored));
    QCOMPARE(QFileInfo(keyFilePath()).size(), qint64(32));
    QVERIFY(UnprotectValue(stored) == QStringLiteral("fresh"));
}

void TestSecrets::damagedKeyFileIsNotReplaced()
{
    const QString stored = protect(QStringLiteral("kept"));
    // 20 of the 32 bytes. Values sealed with the whole key may still exist, and a new key written
    // over the rest would open none of them.
    const QByteArray damaged = readFile(keyFilePath()).left(20);
    writeFile(keyFilePath(), damaged);
    QString error;
    QVERIFY(!ProtectValue(QStringLiteral("new"), &error));
    // The message names the file, so the user can find it and put a good copy back.
    QVERIFY(error.contains(keyFilePath()));
    // Emptied so that the message from ProtectValue cannot satisfy the check after UnprotectValue.
    error.clear();
    QVERIFY(!UnprotectValue(stored, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readFile(keyFilePath()), damaged);
}

void TestSecrets::unreadableKeyFileIsNotReplaced()
{
    // File rights do not hold root back, so the key would stay readable and the test would prove
    // nothing.
    if (::geteuid() == 0)
        QSKIP("root reads every file");
    const QString stored = protect(QStringLiteral("kept"));
    const QByteArray key = readFile(keyFilePath());
    // The file can be written but not read: replacing it would be possible, and exactly that must
    // not happen.
    QVERIFY(QFile::setPermissions(keyFilePath(), QFile::WriteOwner));
    QString error;
    QVERIFY(!ProtectValue(QStringLiteral("new"), &error));
    QVERIFY(!error.isEmpty());
    // Reading has to be allowed again before the key can be compared and the old value opened.
    QVERIFY(QFile::setPermissions(keyFilePath(), QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(readFile(keyFilePath()), key);
    QVERIFY(UnprotectValue(stored) == QStringLiteral("kept"));
}

void TestSecrets::randomStaysInRangeAndCoversIt_data()
{
    QTest::addColumn<quint32>("bound");
    QTest::newRow("2") << quint32(2);
    QTest::newRow("9") << quint32(9);
    QTest::newRow("90") << quint32(90);
    QTest::newRow("122") << quint32(122);
}

void TestSecrets::randomStaysInRangeAndCoversIt()
{
    QFETCH(quint32, bound);
    QSet<quint32> seen;
    // With the largest bound, 122, a value comes up about 20000 / 122 = 164 times on average, so a
    // correct source practically never misses one by chance.
    for (int i = 0; i < 20000; ++i) {
        const quint32 value = SecureRandomUniform(bound);
        QVERIFY(value < bound);
        seen.insert(value);
    }
    // The values were all below the bound, so as many different ones as the bound means that each
    // possible value appeared.
    QCOMPARE(quint32(seen.size()), bound);
    // No number lies below 0, so a bound of 0 has an answer of its own: 0.
    QCOMPARE(SecureRandomUniform(0), quint32(0));
}

void TestSecrets::constantTimeEquals_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("both empty") << QByteArray() << QByteArray() << true;
    QTest::newRow("same") << QByteArray("abc") << QByteArray("abc") << true;
    QTest::newRow("last differs") << QByteArray("abc") << QByteArray("abd") << false;
    QTest::newRow("first differs") << QByteArray("abc") << QByteArray("xbc") << false;
    // Texts of different length are unequal even when the shorter one matches throughout.
    QTest::newRow("prefix") << QByteArray("abc") << QByteArray("ab") << false;
    QTest::newRow("empty and not") << QByteArray() << QByteArray("a") << false;
    // The length is given because the constructor would otherwise stop at the NUL: both would be
    // "a" and equal, and the difference behind the NUL would go untested.
    QTest::newRow("embedded NUL") << QByteArray("a\0b", 3) << QByteArray("a\0c", 3) << false;
}

void TestSecrets::constantTimeEquals()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, equal);
    QCOMPARE(ConstantTimeEquals(a, b), equal);
    // Asked both ways round, so that a shorter first or second argument makes no difference. Only
    // the answers are checked, not the time taken.
    QCOMPARE(ConstantTimeEquals(b, a), equal);
}

// Runs with a QCoreApplication, so no display is needed. The .moc follows because the class with
// Q_OBJECT is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestSecrets)
#include "tst_secrets.moc"
