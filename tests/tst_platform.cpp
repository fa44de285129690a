// The platform layer under the data files: INI files read and written the Windows way, text
// decoding of files from either system, and paths that must work on a data root copied from
// a file system that ignores case.
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/TextFile.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

using namespace duv;
using duv::test::readFile;
using duv::test::TestEnvironment;
using duv::test::writeFile;

namespace {

// Shared by iniValue and iniSectionsAndKeys, so a changed line can alter the expected results of
// both. ServerRoot stands in two sections on purpose, and the blanks after its first value are
// part of the test.
const QStringList kIniLines{
    QStringLiteral("; settings of the suite"),
    QStringLiteral("[Movies]"),
    QStringLiteral("ServerRoot = C:\\Movies\\Films\\  "),
    QStringLiteral("OMDbApiKey=\"abc,123\""),
    QStringLiteral("Single = 'quoted'"),
    QStringLiteral("Mismatched = \"left'"),
    QStringLiteral("Inner = \"a\" and \"b\""),
    QStringLiteral("Doubled = \"\"x\"\""),
    QStringLiteral("Equals = x=y"),
    QStringLiteral("Empty ="),
    QStringLiteral(";Commented=1"),
    QStringLiteral("List=a, b ,c"),
    QStringLiteral(""),
    QStringLiteral("[FTP]"),
    QStringLiteral("Host = ftp.example.com"),
    QStringLiteral("ServerRoot = other"),
    QStringLiteral("  [ Two Words ]  "),
    QStringLiteral("k=v"),
};

// Makes a set of files and folders ("name/" is a folder) under base.
void layOut(const QString& base, const QStringList& entries)
{
    // Entries such as "DUVCSV/Book/dune.jpg" come without their folders, so the tests rely on
    // writeFile making the parents. Files get the single byte "x", which createFolderPath later
    // compares to see that they were left alone.
    for (const QString& entry : entries) {
        if (entry.endsWith(u'/'))
            QDir().mkpath(base + u'/' + entry);
        else
            writeFile(base + u'/' + entry, QByteArray("x"));
    }
}

// Hidden entries are listed too, so a leftover temporary file with a leading dot would show up.
// Sorting by name makes the result comparable with a fixed list.
QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies rows to the slot
// named without that ending. The test slot runs afresh for each row, so a TestEnvironment made
// inside it belongs to that row alone.
class PlatformTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void iniValue_data();
    void iniValue();
    void iniSectionsAndKeys();
    void iniSetValue_data();
    void iniSetValue();
    void iniFileOnDisk();
    void iniNeverReplacesUnreadableFile();
    void decodeText_data();
    void decodeText();
    void textFileWrite();
    void readFileBytes();
    void resolvePath_data();
    void resolvePath();
    void dataPathsFollowTheDrive();
    void recordFilePath_data();
    void recordFilePath();
    void createFolderPath_data();
    void createFolderPath();
    void moveFileToTrash();
};

void PlatformTest::iniValue_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // the fallback is "(none)"

    // The value ends in a backslash followed by two blanks: the blanks go, the backslash stays. A
    // reader that treats backslashes as escapes, as QSettings does with INI files, would damage
    // such a Windows path.
    QTest::newRow("backslashes verbatim, blanks trimmed") << "Movies"
                                                          << "ServerRoot"
                                                          << "C:\\Movies\\Films\\";
    QTest::newRow("section and key without case") << "mOVIES"
                                                  << "serverROOT"
                                                  << "C:\\Movies\\Films\\";
    QTest::newRow("double quotes removed, comma kept") << "Movies"
                                                       << "OMDbApiKey"
                                                       << "abc,123";
    QTest::newRow("single quotes removed") << "Movies"
                                           << "Single"
                                           << "quoted";
    // The value opens with a double quote and closes with a single one. Quotes come off only as a
    // matching pair, so both characters stay.
    QTest::newRow("mismatched quotes kept") << "Movies"
                                            << "Mismatched"
                                            << "\"left'";
    // The line holds "a" and "b" with their quotes. Its first and last characters are both double
    // quotes, so these two go and the inner ones remain, which looks odd but is the expected
    // result.
    QTest::newRow("only the enclosing pair removed") << "Movies"
                                                     << "Inner"
                                                     << "a\" and \"b";
    QTest::newRow("one pair removed of two") << "Movies"
                                             << "Doubled"
                                             << "\"x\"";
    QTest::newRow("rest of line after the first =") << "Movies"
                                                    << "Equals"
                                                    << "x=y";
    // The key exists with nothing after the equals sign, so the result must be an empty string and
    // not the fallback.
    QTest::newRow("empty value is a value") << "Movies"
                                            << "Empty"
                                            << "";
    // QSettings would split this value into a list at the commas. Here it has to come back as one
    // string with its inner blanks.
    QTest::newRow("commas and inner blanks kept") << "Movies"
                                                  << "List"
                                                  << "a, b ,c";
    QTest::newRow("commented key is no key") << "Movies"
                                             << "Commented"
                                             << "(none)";
    QTest::newRow("same key in another section") << "FTP"
                                                 << "ServerRoot"
                                                 << "other";
    // Host stands in the FTP section, so a search in Movies has to end at the next header.
    QTest::newRow("key of the next section not seen") << "Movies"
                                                      << "Host"
                                                      << "(none)";
    // Blanks are dropped both outside and inside the brackets: "  [ Two Words ]  " gives the name
    // "Two Words", which then matches "two words" without case.
    QTest::newRow("blanks around section header") << "two words"
                                                  << "K"
                                                  << "v";
    QTest::newRow("missing key") << "FTP"
                                 << "User"
                                 << "(none)";
    QTest::newRow("missing section") << "Theme"
                                     << "Style"
                                     << "(none)";
}

void PlatformTest::iniValue()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    // Each row is read three times, so every expected value has to hold whether lines end in CR
    // LF, LF or a lone CR.
    for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
        IniFile ini;
        ini.setText(kIniLines.join(QLatin1String(lineEnd)) + QLatin1String(lineEnd));
        // The fallback "(none)" differs from each value in the sample, which keeps a missing key
        // apart from a key with an empty value.
        QCOMPARE(ini.value(section, key, QStringLiteral("(none)")), value);
    }
}

void PlatformTest::iniSectionsAndKeys()
{
    IniFile ini;
    // Unlike in iniValue, no line end follows the last line, so its section must also be found in
    // a text that stops without one.
    ini.setText(kIniLines.join(QStringLiteral("\r\n")));
    // Names come in file order and in the spelling of the file, with the blanks around "Two Words"
    // removed.
    QCOMPARE(ini.sections(), (QStringList{"Movies", "FTP", "Two Words"}));
    // The section is looked up without case, but the keys are returned as the file spells them.
    QCOMPARE(ini.keys(QStringLiteral("ftp")), (QStringList{"Host", "ServerRoot"}));
    QCOMPARE(ini.keys(QStringLiteral("Nothing")), QStringList());
}

// The column "after" holds the whole text, not just the changed line, so a lost comment, a moved
// blank line or a touched neighbour section fails the row.
void PlatformTest::iniSetValue_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("after");

    // The comment between the two keys and the blank line before [FTP] are there to be preserved.
    // The blank line also decides where a new key of Movies goes.
    const QString file = QStringLiteral("; comment\r\n[Movies]\r\nServerRoot=old\r\n; note\r\n"
                                        "Other=1\r\n\r\n[FTP]\r\nHost=h\r\n");
    // Backslashes and the comma are written as they are, with no quotes or escapes added.
    QTest::newRow("existing key: only its line changes")
        << file << "Movies"
        << "ServerRoot"
        << "C:\\New\\Path, 2"
        << "; comment\r\n[Movies]\r\nServerRoot=C:\\New\\Path, 2\r\n; note\r\nOther=1\r\n\r\n"
           "[FTP]\r\nHost=h\r\n";
    // Section and key are matched without case, so neither a second [MOVIES] nor a second key line
    // may appear.
    QTest::newRow("existing key in other case: replaced, spelling kept")
        << file << "MOVIES"
        << "serverroot"
        << "new"
        << "; comment\r\n[Movies]\r\nServerRoot=new\r\n; note\r\nOther=1\r\n\r\n"
           "[FTP]\r\nHost=h\r\n";
    // The new line follows Other=1, the last line of the section with content, so the blank line
    // still separates Movies from FTP.
    QTest::newRow("new key goes before the blank line ending the section")
        << file << "Movies"
        << "Added"
        << "2"
        << "; comment\r\n[Movies]\r\nServerRoot=old\r\n; note\r\nOther=1\r\nAdded=2\r\n\r\n"
           "[FTP]\r\nHost=h\r\n";
    QTest::newRow("new key in the last section")
        << file << "ftp"
        << "Pass"
        << "p\\w"
        << "; comment\r\n[Movies]\r\nServerRoot=old\r\n; note\r\nOther=1\r\n\r\n"
           "[FTP]\r\nHost=h\r\nPass=p\\w\r\n";
    // The new header follows the last line directly; no blank line is put before it.
    QTest::newRow("new section appended")
        << file << "Theme"
        << "Style"
        << "3"
        << "; comment\r\n[Movies]\r\nServerRoot=old\r\n; note\r\nOther=1\r\n\r\n"
           "[FTP]\r\nHost=h\r\n[Theme]\r\nStyle=3\r\n";
    QTest::newRow("empty file") << ""
                                << "FTP"
                                << "Host"
                                << "ftp.example.com"
                                << "[FTP]\r\nHost=ftp.example.com\r\n";
    // All lines are rewritten with CR LF, including the header and Host, which the call did not
    // change.
    QTest::newRow("LF file written with CR LF") << "[FTP]\nHost=h\nUser=u\n"
                                                << "FTP"
                                                << "User"
                                                << "me"
                                                << "[FTP]\r\nHost=h\r\nUser=me\r\n";
    // The commented line must not count as the key: it stays as it is and the real key is added
    // after it.
    QTest::newRow("key only in a comment is added")
        << "[Movies]\r\n;ServerRoot=x\r\n"
        << "Movies"
        << "ServerRoot"
        << "y"
        << "[Movies]\r\n;ServerRoot=x\r\nServerRoot=y\r\n";
}

void PlatformTest::iniSetValue()
{
    QFETCH(QString, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, after);
    IniFile ini;
    ini.setText(before);
    ini.setValue(section, key, value);
    QCOMPARE(ini.text(), after);
    // Reading back from the same object shows that the changed lines are at once visible to
    // value(), not just to text().
    QCOMPARE(ini.value(section, key), value);
}

void PlatformTest::iniFileOnDisk()
{
    TestEnvironment env;
    const QString path = env.dataPath(QStringLiteral("FTPSettings.ini"));
    QDir().mkpath(env.dataRoot());
    QString error;
    // The file does not exist yet, so this call has to create it together with its section.
    QVERIFY2(WriteIniValue(path, QStringLiteral("FTP"), QStringLiteral("Host"),
                           QStringLiteral("C:\\a,b"), &error),
             qPrintable(error));
    // "ftp" has to land in the existing [FTP] section. The name with an accent shows the encoding
    // on disk: ë becomes the two UTF-8 bytes C3 AB.
    QVERIFY(
        WriteIniValue(path, QStringLiteral("ftp"), QStringLiteral("User"), QStringLiteral("Zoë")));
    QCOMPARE(readFile(path), QByteArray("[FTP]\r\nHost=C:\\a,b\r\nUser=Zo\xc3\xab\r\n"));
    QCOMPARE(ReadIniValue(path, QStringLiteral("Ftp"), QStringLiteral("HOST")),
             QStringLiteral("C:\\a,b"));

    // A file from Windows: its own code page, its own line ends, a byte-order mark or not.
    writeFile(path, QByteArray("[FTP]\r\nUser=Jos\xe9\r\n"));
    // The byte E9 followed by a line end is not valid UTF-8, so the file is read as Windows-1252,
    // where E9 is é.
    QCOMPARE(ReadIniValue(path, QStringLiteral("FTP"), QStringLiteral("User")),
             QStringLiteral("José"));
    // If the byte-order mark stayed in the text, the first line would no longer start with the
    // bracket and the section could be missed.
    writeFile(path, QByteArray("\xef\xbb\xbf[FTP]\r\nUser=x\r\n"));
    QCOMPARE(ReadIniValue(path, QStringLiteral("FTP"), QStringLiteral("User")),
             QStringLiteral("x"));
    QCOMPARE(ReadIniValue(env.dataPath(QStringLiteral("none.ini")), QStringLiteral("FTP"),
                          QStringLiteral("User"), QStringLiteral("fallback")),
             QStringLiteral("fallback"));
}

void PlatformTest::iniNeverReplacesUnreadableFile()
{
    TestEnvironment env;
    const QString path = env.dataPath(QStringLiteral("settings.ini"));
    // Writing a file below the path turns the path itself into a folder. This gives something that
    // exists but cannot be read as an INI file, without depending on file permissions.
    writeFile(path + QStringLiteral("/inside"), QByteArray("keep"));
    QString error;
    // The write has to stop when the old content cannot be read. Treating it as empty would
    // replace the user's other settings with this single key.
    QVERIFY(!WriteIniValue(path, QStringLiteral("Movies"), QStringLiteral("OMDbApiKey"),
                           QStringLiteral("k"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(readFile(path + QStringLiteral("/inside")), QByteArray("keep"));
}

// The rows show one decision for the whole input: valid UTF-8 is decoded as such, anything else as
// Windows-1252. When adding rows, note that a hex escape in C++ takes in every hex digit after it,
// so the text that follows must not begin with 0-9 or a-f.
void PlatformTest::decodeText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("ASCII") << QByteArray("plain,text\r\n") << "plain,text\r\n";
    QTest::newRow("UTF-8") << QByteArray("Caf\xc3\xa9 5 \xe2\x82\xac \xf0\x9f\x8e\xac")
                           << QString::fromUtf8("Café 5 € 🎬");
    QTest::newRow("UTF-8 byte-order mark dropped") << QByteArray("\xef\xbb\xbfName") << "Name";
    // The byte 80 is the euro sign in Windows-1252 but a control character in Latin-1, so this row
    // tells the two code pages apart.
    QTest::newRow("Windows-1252 accents") << QByteArray("Caf\xe9 5 \x80") << "Café 5 €";
    QTest::newRow("Windows-1252 punctuation")
        << QByteArray("\x93quoted\x94 \x96 \x85 \x99") << "“quoted” – … ™";
    QTest::newRow("Windows-1252 letters above 0x9F") << QByteArray("\x9f\xc6\xff") << "ŸÆÿ";
    // Windows-1252 gives these five bytes no character. Each becomes the code point of the same
    // number, such as U+0081 for 81, so no byte is lost or turned into a replacement character.
    QTest::newRow("Windows-1252 unassigned bytes kept")
        << QByteArray("\x81\x8d\x8f\x90\x9d")
        << QString(QChar(0x81)) + QChar(0x8d) + QChar(0x8f) + QChar(0x90) + QChar(0x9d);
    // C3 A9 alone would be a valid é, but the E9 at the end is not valid UTF-8. The earlier pair
    // is therefore read as two characters, Ã and ©, instead of mixing encodings within one file.
    QTest::newRow("one stray byte turns the whole file to Windows-1252")
        << QByteArray("Caf\xc3\xa9 \xe9") << "CafÃ© é";
    // C3 starts a two-byte character whose second byte is missing, so the input is not valid UTF-8
    // and C3 is read as Ã.
    QTest::newRow("UTF-8 cut short at the end") << QByteArray("caf\xc3") << "cafÃ";
    // C0 AF is a two-byte spelling of the slash, which UTF-8 forbids, so it has to be refused and
    // read as two Windows-1252 characters.
    QTest::newRow("overlong UTF-8") << QByteArray("\xc0\xaf") << "À¯";
    // The length 3 is needed because QByteArray would otherwise take the literal only up to the
    // NUL.
    QTest::newRow("NUL kept") << QByteArray("a\0b", 3) << QString(u'a') + QChar(0) + u'b';
}

void PlatformTest::decodeText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(DecodeText(bytes), text);
}

void PlatformTest::textFileWrite()
{
    TestEnvironment env;
    const QString path = env.drive() + QStringLiteral("/NotePad.txt");
    // The old text is longer than the new one, so a write that did not cut the file would leave a
    // visible tail.
    writeFile(path, QByteArray("a much longer old text that must go entirely"));
    QString error;
    QVERIFY2(WriteTextFile(path, QStringLiteral("Zoë\r\n€"), &error), qPrintable(error));
    // The bytes carry no byte-order mark, and CR LF is neither doubled nor reduced.
    QCOMPARE(readFile(path), QByteArray("Zo\xc3\xab\r\n\xe2\x82\xac"));
    QCOMPARE(ReadTextFile(path), std::optional<QString>(QStringLiteral("Zoë\r\n€")));
    // The temporary file of the atomic write is gone.
    QCOMPARE(folderEntries(env.drive()), QStringList{"NotePad.txt"});

    // WriteTextFile does not make missing parent folders: it fails, fills the error text and
    // leaves nothing behind in the drive folder.
    QVERIFY(!WriteTextFile(env.drive() + QStringLiteral("/missing/folder/x.txt"),
                           QStringLiteral("x"), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(folderEntries(env.drive()), QStringList{"NotePad.txt"});
}

void PlatformTest::readFileBytes()
{
    TestEnvironment env;
    // The text is set beforehand so that the check below proves the function clears it. Callers
    // need this to tell two failures apart: no result with an empty error means the file is
    // missing, no result with a text means it could not be read.
    QString error = QStringLiteral("not cleared");
    QVERIFY(!ReadFileBytes(env.drive() + QStringLiteral("/nothing"), &error));
    QVERIFY(error.isEmpty()); // missing is no error

    writeFile(env.drive() + QStringLiteral("/zero"), QByteArray());
    // An empty file gives a result that holds no bytes, as opposed to the absent result of a
    // missing file.
    const auto zero = ReadFileBytes(env.drive() + QStringLiteral("/zero"), &error);
    QVERIFY(zero.has_value());
    QVERIFY(zero->isEmpty());

    QVERIFY(!ReadFileBytes(env.drive(), &error)); // a folder cannot be read as a file
    QVERIFY(!error.isEmpty());
}

void PlatformTest::resolvePath_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("resolved");

    QTest::newRow("car for Car") << QStringList{"car/"} << "Car"
                                 << "car";
    QTest::newRow("Actors/images for Actors\\Images")
        << QStringList{"Actors/images/"} << "Actors\\Images"
        << "Actors/images";
    QTest::newRow("every component")
        << QStringList{"actors/images/Pic.JPG"} << "Actors\\Images\\pic.jpg"
        << "actors/images/Pic.JPG";
    // Both spellings exist side by side, which needs a file system that respects case. Together
    // with the next row it catches a search that takes the first match in the folder listing.
    QTest::newRow("exact spelling preferred") << QStringList{"Car/", "car/"} << "car"
                                              << "car";
    QTest::newRow("exact spelling preferred, other order") << QStringList{"Car/", "car/"} << "Car"
                                                           << "Car";
    // "Car" is matched to the existing "car", and from the first missing part on, "New/File.txt"
    // is kept as asked, so the result can serve as the path of a file yet to be created.
    QTest::newRow("missing parts keep their spelling") << QStringList{"car/"} << "Car/New/File.txt"
                                                       << "car/New/File.txt";
    QTest::newRow("nothing there") << QStringList{} << "Music\\imagelist.txt"
                                   << "Music/imagelist.txt";
    QTest::newRow("doubled and trailing separators")
        << QStringList{"Actors/images/"} << "Actors\\\\Images/"
        << "Actors/images";
    QTest::newRow("letters beyond ASCII") << QStringList{"Écoles/"} << "écoles"
                                          << "Écoles";
    QTest::newRow("file matched without case") << QStringList{"Sports/nfl.CSV"} << "Sports/NFL.csv"
                                               << "Sports/nfl.CSV";
}

void PlatformTest::resolvePath()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, relative);
    QFETCH(QString, resolved);
    TestEnvironment env;
    const QString base = env.drive() + QStringLiteral("/base");
    // Made separately because the row "nothing there" lays out no entries, and the base would
    // otherwise not exist.
    QDir().mkpath(base);
    layOut(base, existing);
    // The base is passed with a trailing slash, and the result must still have a single slash
    // between base and path.
    QCOMPARE(ResolvePath(base + u'/', relative), base + u'/' + resolved);
}

void PlatformTest::dataPathsFollowTheDrive()
{
    TestEnvironment env;
    QCOMPARE(DriveFolder(), env.drive());
    // Nothing has been laid out yet, so the paths come back in their default spelling. This relies
    // on the fresh environment having no data root on disk.
    QCOMPARE(DataRoot(), env.drive() + QStringLiteral("/DUVCSV"));
    QCOMPARE(DataPath(QStringLiteral("Sports\\NFL.csv")),
             env.drive() + QStringLiteral("/DUVCSV/Sports/NFL.csv"));
    QCOMPARE(DrivePath(QStringLiteral("MoviePosters")),
             env.drive() + QStringLiteral("/MoviePosters"));
    // The added slash makes sure the folder lies inside the data home and does not merely share
    // the beginning of its name.
    QVERIFY(ProgramFolder().startsWith(qEnvironmentVariable("XDG_DATA_HOME") + u'/'));

    // A data root copied from Windows with its own spelling.
    layOut(env.drive(), {"duvcsv/sports/nfl.csv", "moviePosters/"});
    // The same calls now give other results within one process, so the spelling found on disk must
    // not be remembered from the first call.
    QCOMPARE(DataRoot(), env.drive() + QStringLiteral("/duvcsv"));
    QCOMPARE(DataPath(QStringLiteral("Sports\\NFL.csv")),
             env.drive() + QStringLiteral("/duvcsv/sports/nfl.csv"));
    QCOMPARE(DrivePath(QStringLiteral("MoviePosters")),
             env.drive() + QStringLiteral("/moviePosters"));
}

void PlatformTest::recordFilePath_data()
{
    QTest::addColumn<QStringList>("existing"); // under the drive folder
    QTest::addColumn<QString>("uncRoot");      // under the drive folder; empty: not set
    QTest::addColumn<QString>("cell");         // "<drive>" stands for the drive folder
    QTest::addColumn<QString>("found");        // under the drive folder; empty: the cell as it is

    const QStringList dune{"DUVCSV/Book/dune.jpg"};
    QTest::newRow("drive letter") << dune << ""
                                  << "C:\\DUVCSV\\Book\\dune.jpg"
                                  << "DUVCSV/Book/dune.jpg";
    QTest::newRow("lower-case drive, forward slashes") << QStringList{"x/y.jpg"} << ""
                                                       << "c:/x/y.jpg"
                                                       << "x/y.jpg";
    // The letter itself does not matter: D: leads to the same drive folder as C:.
    QTest::newRow("another drive letter") << QStringList{"Music/a.mp3"} << ""
                                          << "D:\\Music\\a.mp3"
                                          << "Music/a.mp3";
    QTest::newRow("mixed case in folders and file name") << dune << ""
                                                         << "C:\\duvcsv\\BOOK\\Dune.JPG"
                                                         << "DUVCSV/Book/dune.jpg";
    QTest::newRow("mixed slashes") << QStringList{"MoviePosters/Alien.jpg"} << ""
                                   << "C:\\movieposters/ALIEN.jpg"
                                   << "MoviePosters/Alien.jpg";
    QTest::newRow("blanks around the cell") << dune << ""
                                            << "  C:\\DUVCSV\\Book\\dune.jpg "
                                            << "DUVCSV/Book/dune.jpg";
    // "Old Data" does not exist under the drive folder, so the path as a whole finds nothing. The
    // search then keeps what follows the folder DuvCsv, here Book\Dune.jpg, and looks for it in
    // the present data root.
    QTest::newRow("data root that lived elsewhere") << dune << ""
                                                    << "E:\\Old Data\\DuvCsv\\Book\\Dune.jpg"
                                                    << "DUVCSV/Book/dune.jpg";
    QTest::newRow("data root spelt otherwise here") << QStringList{"duvcsv/book/DUNE.jpg"} << ""
                                                    << "D:\\x\\DUVCSV\\Book\\dune.jpg"
                                                    << "duvcsv/book/DUNE.jpg";
    // Both candidates exist. The full path below the drive folder is tried first, so the copy in
    // Backup wins over the file in the data root.
    QTest::newRow("the drive comes before the data root")
        << QStringList{"Backup/DUVCSV/Book/dune.jpg", "DUVCSV/Book/dune.jpg"} << ""
        << "C:\\Backup\\DUVCSV\\Book\\dune.jpg"
        << "Backup/DUVCSV/Book/dune.jpg";
    QTest::newRow("missing file") << QStringList{"DUVCSV/Book/emma.jpg"} << ""
                                  << "C:\\DUVCSV\\Book\\dune.jpg"
                                  << "";
    // Book/dune.jpg exists, but the cell names Pictures\Book\dune.jpg. Leading folders are not
    // dropped one by one until something fits; a folder named like the data root is needed for
    // that.
    QTest::newRow("missing without a data root in the path") << QStringList{"Book/dune.jpg"} << ""
                                                             << "C:\\Pictures\\Book\\dune.jpg"
                                                             << "";
    // Server and share become the first two folders below the configured root, and these are
    // matched without case like the rest.
    QTest::newRow("UNC under the setting") << QStringList{"mnt/server/Share/dir/f.jpg"} << "mnt"
                                           << "\\\\SERVER\\share\\Dir\\F.JPG"
                                           << "mnt/server/Share/dir/f.jpg";
    // Files lie in both places where a guess might look, yet without the setting the cell must
    // come back unchanged.
    QTest::newRow("UNC without the setting")
        << QStringList{"mnt/server/share/dir/f.jpg", "server/share/dir/f.jpg"} << ""
        << "\\\\server\\share\\dir\\f.jpg"
        << "";
    QTest::newRow("UNC missing under the setting") << QStringList{"mnt/server/share/f.jpg"} << "mnt"
                                                   << "\\\\server\\share\\dir\\f.jpg"
                                                   << "";
    // The file exists in another spelling, but a path that already has the Linux form is not
    // searched without case.
    QTest::newRow("Linux path as it is") << dune << ""
                                         << "<drive>/DUVCSV/book/Dune.jpg"
                                         << "";
    QTest::newRow("relative name as it is") << dune << ""
                                            << "DUVCSV\\Book\\dune.jpg"
                                            << "";
    // Without a slash after the colon, Windows takes the path relative to the current folder of
    // that drive, so it is not mapped to the drive folder.
    QTest::newRow("drive-relative name as it is") << dune << ""
                                                  << "C:DUVCSV\\Book\\dune.jpg"
                                                  << "";
    QTest::newRow("blank") << dune << ""
                           << ""
                           << "";
}

void PlatformTest::recordFilePath()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, uncRoot);
    QFETCH(QString, cell);
    QFETCH(QString, found);
    TestEnvironment env;
    // Settings keep the folder they first found; each case has its own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       qEnvironmentVariable("XDG_CONFIG_HOME"));
    // Written only after setPath has pointed QSettings at this row's own configuration folder, and
    // only for rows that name a root, so the others run with the setting absent.
    if (!uncRoot.isEmpty())
        SetUserSetting(QStringLiteral("Paths/UncRoot"), env.drive() + u'/' + uncRoot);
    layOut(env.drive(), existing);
    cell.replace(QStringLiteral("<drive>"), env.drive());

    const QString path = RecordFilePath(cell);
    // When nothing is found, the cell has to come back unchanged rather than as a half-converted
    // path.
    QCOMPARE(path, found.isEmpty() ? cell : env.drive() + u'/' + found);
    if (!found.isEmpty())
        QVERIFY(QFileInfo(path).isFile());
}

void PlatformTest::createFolderPath_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("created");

    QTest::newRow("every missing parent") << QStringList{} << "DUVCSV/Diary/Images" << true;
    // A folder that is already there counts as success, and the file in it must survive.
    QTest::newRow("existing folder left alone")
        << QStringList{"DUVCSV/Backup/old.csv"} << "DUVCSV/Backup" << true;
    QTest::newRow("part of it exists") << QStringList{"DUVCSV/x.csv"} << "DUVCSV/Music" << true;
    // "Car" is a file here, so no folder can be made below it. The call has to report failure and
    // must not remove the file to make room.
    QTest::newRow("a file in the way") << QStringList{"DUVCSV/Car"} << "DUVCSV/Car/Sub" << false;
}

void PlatformTest::createFolderPath()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, folder);
    QFETCH(bool, created);
    TestEnvironment env;
    layOut(env.drive(), existing);
    QCOMPARE(CreateFolderPath(env.drive() + u'/' + folder), created);
    // The reported result is checked against the disk, so the function can neither claim a folder
    // it did not make nor deny one that exists.
    QCOMPARE(QFileInfo(env.drive() + u'/' + folder).isDir(), created);
    // The entries are read back as files, so rows for this test must not use the "name/" form for
    // folders.
    for (const QString& file : existing)
        QCOMPARE(readFile(env.drive() + u'/' + file), QByteArray("x"));
}

void PlatformTest::moveFileToTrash()
{
    TestEnvironment env;
    const QString path = env.drive() + QStringLiteral("/old.jpg");
    writeFile(path, QByteArray("picture"));
    QVERIFY(MoveFileToTrash(path));
    QVERIFY(!QFileInfo::exists(path));
    // The second call finds no file and still reports success, so a caller can repeat a removal
    // without checking first.
    QVERIFY(MoveFileToTrash(path)); // already gone is fine
}

// This main function creates a QCoreApplication, so the tests run without a display. The moc
// include after it is needed because a class with Q_OBJECT is defined in this source file rather
// than in a header.
QTEST_GUILESS_MAIN(PlatformTest)
#include "tst_platform.moc"
