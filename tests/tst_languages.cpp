// Interface languages: the language files and the captions they set on the main menu.
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "services/Languages.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

// The installed data is a resource of a static library; it has to be registered by hand, and
// Q_INIT_RESOURCE only works from the global namespace.
static void registerInstallData()
{
    Q_INIT_RESOURCE(install);
}

using namespace duv;
using namespace duv::test;

namespace {

// The trailing slash matters, because file names are appended to this string directly.
const QString kShippedFolder = QStringLiteral(":/install/Languages/");

// The translated menu entries built the way the main window builds them, plus entries that no
// language file touches.
class MenuWindow : public QMainWindow
{
public:
    // Each entry gets the tag by which the tests find it again: "File" entries an object name,
    // import/export entries a property holding their key. The tags, not the visible texts,
    // identify an entry, since the texts are what the tests change.
    MenuWindow()
    {
        QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
        for (const LanguageKey& key : MenuFileKeys())
            file->addAction(key.defaultText)->setObjectName(key.entryName);
        file->addAction(QStringLiteral("Game Collection"))
            ->setObjectName(QStringLiteral("GameCollection1"));
        // The result of findChild is used unchecked, so the key list must hold an entry named
        // CloseDUVBelvix1, and the loop above must run first.
        findChild<QAction*>(QStringLiteral("CloseDUVBelvix1"))
            ->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));

        QMenu* importExport = menuBar()->addMenu(QStringLiteral("Import/Export"));
        // Three catalogues give three entries per import/export key, which is where the 3 in the
        // QStringList(3, ...) comparisons comes from. Adding a catalogue here means changing those
        // counts.
        for (const char* catalogue : {"Bill Tracker", "Diary", "Song Lyrics"}) {
            QMenu* sub = importExport->addMenu(QLatin1String(catalogue));
            // The same key occurs under three submenus, so it goes into a property instead of an
            // object name, which would stand for one entry.
            for (const LanguageKey& key : MenuIEKeys())
                sub->addAction(key.defaultText)->setProperty(kMenuIEKeyProperty, key.key);
        }
        // The book catalogue's entries stay English: they carry no key.
        QMenu* books = importExport->addMenu(QStringLiteral("Book Collection"));
        // Shows the same English text as the ImportTo entries but has no key property, so it
        // reveals a translation that goes by text.
        books->addAction(QStringLiteral("Import To..."))
            ->setObjectName(QStringLiteral("BookImportTo"));
    }

    // An unknown name yields a readable placeholder instead of a null dereference, so a failed
    // QCOMPARE prints which entry was not found.
    QString caption(const QString& entryName) const
    {
        const QAction* action = findChild<QAction*>(entryName);
        return action ? action->text() : QStringLiteral("<no entry %1>").arg(entryName);
    }

    // The captions of every entry of one import/export kind; all must agree.
    QStringList ieCaptions(const QString& key) const
    {
        // The texts are gathered as a list and not reduced to one, so a submenu that was skipped
        // shows up as a differing element and a lost entry as a wrong length.
        QStringList out;
        for (const QAction* action : findChildren<QAction*>())
            if (action->property(kMenuIEKeyProperty).toString() == key)
                out << action->text();
        return out;
    }

    // A failing QCOMPARE returns from this helper alone. The test is marked as failed, but the
    // calling test goes on with its next line.
    void verifyEnglish() const
    {
        for (const LanguageKey& key : MenuFileKeys())
            QCOMPARE(caption(key.entryName), key.defaultText);
        for (const LanguageKey& key : MenuIEKeys())
            QCOMPARE(ieCaptions(key.key), QStringList(3, key.defaultText));
    }
};

// An unreadable file comes back as an empty array; callers check the content before they rely on
// it.
QByteArray shippedFile(const QString& fileName)
{
    QFile file(kShippedFolder + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

class TestLanguages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void germanFileTranslatesTheMenus();
    void missingFileTurnsEveryCaptionBackToEnglish();
    void changedEnglishFileChangesItsCaption();
    void fileVariants_data();
    void fileVariants();
    void shippedFileHasEveryCaption_data();
    void shippedFileHasEveryCaption();
};

void TestLanguages::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("DUVContactManager"));
    QCoreApplication::setApplicationName(QStringLiteral("duvbelvix"));
    registerInstallData();
    QVERIFY(QFile::exists(kShippedFolder + QStringLiteral("Lang_EN.ini")));
}

void TestLanguages::germanFileTranslatesTheMenus()
{
    MenuWindow window;
    ApplyLanguage(kShippedFolder + QStringLiteral("Lang_DE.ini"), &window);

    QCOMPARE(window.caption(QStringLiteral("Diary2")), QStringLiteral("Tagebuch"));
    QCOMPARE(window.caption(QStringLiteral("VussinessContacts1")),
             QStringLiteral("Geschäftskontakte"));
    QCOMPARE(window.caption(QStringLiteral("PicrureViewer1")), QStringLiteral("Bildbetrachter"));
    QCOMPARE(window.caption(QStringLiteral("oDoList1")), QStringLiteral("Aufgabenliste"));
    QCOMPARE(window.caption(QStringLiteral("Expences1")), QStringLiteral("Ausgaben"));
    QCOMPARE(window.caption(QStringLiteral("CloseDUVBelvix1")),
             QStringLiteral("DUV Belvix schließen"));
    // A new caption keeps the entry's shortcut.
    QCOMPARE(window.findChild<QAction*>(QStringLiteral("CloseDUVBelvix1"))->shortcut(),
             QKeySequence(QStringLiteral("Ctrl+Q")));

    QCOMPARE(window.ieCaptions(QStringLiteral("ImportTo")),
             QStringList(3, QStringLiteral("Importieren in...")));
    QCOMPARE(window.ieCaptions(QStringLiteral("ExportHTML")),
             QStringList(3, QStringLiteral("Als HTML-PDF exportieren...")));

    // Entries without a key stay English.
    QCOMPARE(window.caption(QStringLiteral("GameCollection1")), QStringLiteral("Game Collection"));
    // The keyed entries with this same English text have just become "Importieren in...", and this
    // one must not follow them.
    QCOMPARE(window.caption(QStringLiteral("BookImportTo")), QStringLiteral("Import To..."));
}

void TestLanguages::missingFileTurnsEveryCaptionBackToEnglish()
{
    TestEnvironment env;
    MenuWindow window;
    // French is applied first so that the captions differ from English. Without this step the
    // English check below would pass even if the second call did nothing.
    ApplyLanguage(kShippedFolder + QStringLiteral("Lang_FR.ini"), &window);
    QCOMPARE(window.caption(QStringLiteral("Diary2")), QStringLiteral("Journal intime"));

    // Nothing in this test writes Lang_DE.ini into the data root, so the call gets a path with no
    // file behind it.
    ApplyLanguage(DataPath(QStringLiteral("Languages/Lang_DE.ini")), &window);
    window.verifyEnglish();
    QCOMPARE(window.findChild<QAction*>(QStringLiteral("CloseDUVBelvix1"))->shortcut(),
             QKeySequence(QStringLiteral("Ctrl+Q")));
}

void TestLanguages::changedEnglishFileChangesItsCaption()
{
    TestEnvironment env;
    QByteArray bytes = shippedFile(QStringLiteral("Lang_EN.ini"));
    // QByteArray::replace does nothing when the pattern is absent, so the line is checked first.
    // The line ends on both sides restrict the match to the whole line "Diary=Diary".
    QVERIFY(bytes.contains("\r\nDiary=Diary\r\n"));
    bytes.replace("\r\nDiary=Diary\r\n", "\r\nDiary=My Journal\r\n");
    env.writeDataFile(QStringLiteral("Languages/Lang_EN.ini"), bytes);

    MenuWindow window;
    ApplyLanguage(DataPath(QStringLiteral("Languages/Lang_EN.ini")), &window);
    QCOMPARE(window.caption(QStringLiteral("Diary2")), QStringLiteral("My Journal"));
    // A neighbouring caption shows that the edit affected one key and not the rest of the file.
    QCOMPARE(window.caption(QStringLiteral("Calendar1")), QStringLiteral("Calendar"));
}

// Each row fills either entryName or ieKey and leaves the other empty; fileVariants() uses the
// empty entryName to tell that an import/export kind is meant.
void TestLanguages::fileVariants_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("entryName"); // a "File" entry, or empty for an import/export kind
    QTest::addColumn<QString>("ieKey");
    QTest::addColumn<QString>("expected");

    const QString none;
    QTest::newRow("section and key in lower case")
        << QByteArray("[menufile]\r\ndiary=Journal\r\n") << QStringLiteral("Diary2") << none
        << QStringLiteral("Journal");
    QTest::newRow("import/export section and key in upper case")
        << QByteArray("[MENUIE]\r\nEXPORTCSV=Nach CSV...\r\n") << none
        << QStringLiteral("ExportCSV") << QStringLiteral("Nach CSV...");
    // The byte E9 is é in Windows-1252. Followed by "t" it is not valid UTF-8, so reading this
    // file as UTF-8 would damage the caption.
    QTest::newRow("Windows-1252 accents")
        << QByteArray("[MenuFile]\r\nCalendar=Calendrier d\xe9taill\xe9\r\n")
        << QStringLiteral("Calendar1") << none << QStringLiteral("Calendrier détaillé");
    // The mark EF BB BF stands directly before "[". If it stayed in the text, the first line would
    // no longer begin with the section's bracket.
    QTest::newRow("UTF-8 with byte-order mark")
        << QByteArray("\xef\xbb\xbf[MenuFile]\r\nDiary=\xd0\x94\xd0\xbd\xd0\xb5\xd0\xb2\xd0\xbd\xd0"
                      "\xb8\xd0\xba\r\n")
        << QStringLiteral("Diary2") << none << QStringLiteral("Дневник");
    // Notepad on Windows saves "Unicode" as UTF-16 with a mark.
    const QString greek = QStringLiteral("[MenuFile]\r\nDiary=Ημερολόγιο\r\n");
    QTest::newRow("UTF-16 little-endian with byte-order mark")
        << QByteArray(QStringEncoder(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom)
                          .encode(greek))
        << QStringLiteral("Diary2") << none << QStringLiteral("Ημερολόγιο");
    QTest::newRow("UTF-16 big-endian with byte-order mark")
        << QByteArray(QStringEncoder(QStringConverter::Utf16BE, QStringEncoder::Flag::WriteBom)
                          .encode(greek))
        << QStringLiteral("Diary2") << none << QStringLiteral("Ημερολόγιο");
    QTest::newRow("line feeds only")
        << QByteArray("[MenuFile]\nFTPMagic=FTP-Magie\n") << QStringLiteral("FTPMagic2") << none
        << QStringLiteral("FTP-Magie");
    QTest::newRow("blanks around the value")
        << QByteArray("[MenuFile]\r\nToDoList =  Takenlijst \r\n") << QStringLiteral("oDoList1")
        << none << QStringLiteral("Takenlijst");
    // This row and the next use the same bytes, with both keys present but swapped between
    // sections. One row checks the "File" side, the other the import/export side, and both expect
    // the English default.
    QTest::newRow("key in the other section")
        << QByteArray("[MenuIE]\r\nDiary=Wrong\r\n[MenuFile]\r\nImportTo=Wrong\r\n")
        << QStringLiteral("Diary2") << none << QStringLiteral("Diary");
    QTest::newRow("import key in the other section")
        << QByteArray("[MenuIE]\r\nDiary=Wrong\r\n[MenuFile]\r\nImportTo=Wrong\r\n") << none
        << QStringLiteral("ImportTo") << QStringLiteral("Import To...");
    // The length is given explicitly because the data starts with a zero byte, where a plain C
    // string would end. FF FE comes third and fourth here, so it is not a byte-order mark at the
    // start.
    QTest::newRow("binary garbage") << QByteArray("\x00\x01\xff\xfe[Menu\x00File]\r\n", 14)
                                    << QStringLiteral("Diary2") << none << QStringLiteral("Diary");
}

// Runs once per row with a new environment and window, so no caption carries over from the row
// before.
void TestLanguages::fileVariants()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, entryName);
    QFETCH(QString, ieKey);
    QFETCH(QString, expected);
    TestEnvironment env;
    env.writeDataFile(QStringLiteral("Languages/Lang_XX.ini"), bytes);

    MenuWindow window;
    ApplyLanguage(DataPath(QStringLiteral("Languages/Lang_XX.ini")), &window);
    if (!entryName.isEmpty())
        QCOMPARE(window.caption(entryName), expected);
    else
        QCOMPARE(window.ieCaptions(ieKey), QStringList(3, expected));

    // Every caption the file does not give falls back to English.
    for (const LanguageKey& key : MenuFileKeys())
        if (key.entryName != entryName)
            QCOMPARE(window.caption(key.entryName), key.defaultText);
    for (const LanguageKey& key : MenuIEKeys())
        if (key.key != ieKey)
            QCOMPARE(window.ieCaptions(key.key), QStringList(3, key.defaultText));
}

// The rows come from Languages(), so a language added to that list is tested without a change
// here.
void TestLanguages::shippedFileHasEveryCaption_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("fileName");
    for (const Language& language : Languages())
        QTest::newRow(qPrintable(language.menuEntry)) << language.code << language.fileName;
}

void TestLanguages::shippedFileHasEveryCaption()
{
    QFETCH(QString, code);
    QFETCH(QString, fileName);
    const QByteArray bytes = shippedFile(fileName);
    QVERIFY2(!bytes.isEmpty(), qPrintable(fileName));

    // UTF-8 throughout, CR LF line ends.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder has to run before hasError() is asked, as the error state is set while decoding.
    const QString text = utf8(bytes);
    QVERIFY(!utf8.hasError());
    // Equal counts mean that no line feed stands without a carriage return: "a\r\nb\n" would give
    // 2 against 1.
    QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));
    QVERIFY(bytes.endsWith("\r\n"));

    IniFile file;
    file.setText(text);
    // The check macros return from the lambda and not from the test, hence the currentTestFailed()
    // tests after each call.
    const auto checkSection = [&](const char* section, const QList<LanguageKey>& keys) {
        // Equal sizes together with the lookups below also catch surplus keys, such as a misspelt
        // one left beside the right one.
        QCOMPARE(file.keys(QLatin1String(section)).size(), keys.size());
        // English values must equal the defaults. In the other languages a value equal to its
        // English default counts as untranslated, so even a word spelt alike in both languages
        // fails here.
        int untranslated = 0;
        for (const LanguageKey& key : keys) {
            const QString value = file.value(QLatin1String(section), key.key);
            QVERIFY2(!value.isEmpty(), qPrintable(key.key));
            if (code == QLatin1String("EN"))
                QCOMPARE(value, key.defaultText);
            else if (value == key.defaultText)
                ++untranslated;
        }
        QCOMPARE(untranslated, 0);
    };
    checkSection(kMenuFileSection, MenuFileKeys());
    if (QTest::currentTestFailed())
        return;
    checkSection(kMenuIESection, MenuIEKeys());
    if (QTest::currentTestFailed())
        return;
    // The product's name is never translated.
    QVERIFY(file.value(QLatin1String(kMenuFileSection), QStringLiteral("CloseDUV"))
                .contains(QLatin1String("DUV Belvix")));
}

// The windows need a QApplication, which QTEST_MAIN creates when the widgets module is in use. The
// moc file is included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
