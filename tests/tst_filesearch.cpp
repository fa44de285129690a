// File search: the wildcard rules, the walk over real folders, and the page with its panel.
#include "filetools/FileSearch.h"
#include "filetools/SearchCriteriaPanel.h"
#include "filetools/SearchFilesPage.h"
#include "filetools/WildcardMask.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

using namespace duv;
using namespace duv::test;

namespace {

// The tree most cases search: hidden files, a folder whose name looks like a hit, names
// without extension, letters in both cases, and two levels of subfolders.
const QStringList kTree{
    QStringLiteral("a.txt"),
    QStringLiteral("B.TXT"),
    QStringLiteral(".hidden.txt"),
    QStringLiteral("abc.tXt"),
    QStringLiteral("a.text"),
    QStringLiteral("readme"),
    QStringLiteral("photo.jpg.bak"),
    QStringLiteral("sub1/c.txt"),
    QStringLiteral("sub1/x.jpg"),
    QStringLiteral("sub1/deep/d.txt"),
    QStringLiteral("sub1/deep/ab.tst"),
    QStringLiteral("sub2/e.txt"),
    QStringLiteral("sub2/README"),
};

// No folder is made before the files, so writeFile has to create missing parents itself:
// "sub1/deep/d.txt" is written without any mkpath for sub1 or deep.
void makeTree(const QString& root)
{
    for (const QString& file : kTree)
        writeFile(root + QLatin1Char('/') + file, "x");
    QDir(root).mkpath(QStringLiteral("folder.txt")); // a folder is never a hit
    // An empty folder gives the recursive walk a place with nothing to report.
    QDir(root).mkpath(QStringLiteral("empty"));
}

// Collects the hits in the order in which the walk reports them. It leaves them unsorted because
// verifyDepthFirst judges that very order. The result of run is dropped here, so the cases that
// care whether the walk reached its end call FileSearch::run themselves.
QStringList search(const QString& folder, const QString& mask, bool recursive)
{
    QStringList hits;
    FileSearch::run(folder, mask, recursive, [&](const QString& path) { hits << path; });
    return hits;
}

// Takes the list by value, so the caller keeps its own copy in walk order while this one is cut
// and sorted.
QStringList relative(const QString& root, QStringList hits)
{
    // Cuts the root and the one slash after it, so root must come without a trailing slash. With
    // root "/t/x" the hit "/t/x/sub1/c.txt" loses 5 characters and becomes "sub1/c.txt".
    for (QString& hit : hits)
        hit = hit.mid(root.size() + 1);
    // QString sorts by character code here: "." comes before capitals and capitals before small
    // letters. The expected lists in walk_data must be written in that order.
    hits.sort();
    return hits;
}

// A path without any slash comes back whole, because lastIndexOf then gives -1 and left returns
// the entire string for a negative length.
QString folderOf(const QString& path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

// Depth-first, files first: the hits below any folder are one unbroken run, and the folder's
// own files open it.
void verifyDepthFirst(const QStringList& hits)
{
    // Each hit's folder is checked against the whole list. For the hits /r/a.txt, /r/s/b.txt,
    // /r/s/d/c.txt and the folder /r/s, the scan gives first 1, last 2, lastOwn 1 and firstDeeper
    // 2. The run from 1 to 2 holds nothing foreign and the folder's own file comes before the
    // deeper one, so this order passes.
    for (const QString& hit : hits) {
        const QString folder = folderOf(hit);
        qsizetype first = -1;
        qsizetype last = -1;
        qsizetype lastOwn = -1;
        qsizetype firstDeeper = -1;
        for (qsizetype i = 0; i < hits.size(); ++i) {
            const QString f = folderOf(hits[i]);
            const bool own = f == folder;
            // The added slash keeps a sibling with a longer name apart: without it "/r/sub10"
            // would count as lying below "/r/sub1".
            const bool deeper = f.startsWith(folder + QLatin1Char('/'));
            if (own || deeper) {
                if (first < 0)
                    first = i;
                last = i;
            }
            if (own)
                lastOwn = i;
            if (deeper && firstDeeper < 0)
                firstDeeper = i;
        }
        // The hit under test lies in folder itself, so first is at least 0 here. An entry from
        // elsewhere between first and last means that the walk left the folder and came back to
        // it.
        for (qsizetype i = first; i <= last; ++i)
            QVERIFY2(folderOf(hits[i]) == folder ||
                         folderOf(hits[i]).startsWith(folder + QLatin1Char('/')),
                     qPrintable(hits.join(QLatin1Char('\n'))));
        // A value of -1 means that nothing was found below this folder, so there is no order to
        // check. A failing QVERIFY2 returns only from this helper, though the test is still marked
        // as failed; code placed after the call in a test would go on running.
        if (firstDeeper >= 0)
            QVERIFY2(lastOwn < firstDeeper, qPrintable(hits.join(QLatin1Char('\n'))));
    }
}

} // namespace

// QTest runs the private slots in the order of their declaration and calls a slot once for each
// row of the _data slot of the same name. The first group calls WildcardMask and FileSearch
// directly; the second drives the page through SearchUi.
class TestFileSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wildcard_data();
    void wildcard();
    void walk_data();
    void walk();
    void trailingSlashGivesSameHits();
    void missingFolderHasNoHits();
    void linkedFolderIsNotEntered();
    void stopEndsTheWalk();

    void maskChangeSearchesAndCounts();
    void subfolderSwitchWaitsForNextChange();
    void newChangeAbandonsRunningSearch();
    void browseTakesChosenFolder();
    void picturePreview();
    void documentPreviewOpensInBrowser();
};

void TestFileSearch::wildcard_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("match");

    QTest::newRow("extension ignores case") << "*.jpg"
                                            << "a.JPG" << true;
    QTest::newRow("longer extension") << "*.jpg"
                                      << "a.jpeg" << false;
    QTest::newRow("only an extension") << "*.jpg"
                                       << ".jpg" << true;
    QTest::newRow("extension not last") << "*.jpg"
                                        << "a.jpg.bak" << false;
    QTest::newRow("extension twice") << "*.jpg"
                                     << "x.jpg.jpg" << true;
    QTest::newRow("two-part extension") << "*.tar.gz"
                                        << "x.TAR.GZ" << true;
    // A final ".*" may stand for nothing at all, dot included. That is why "*.*" takes README and,
    // further down, "a.*" takes "a".
    QTest::newRow("star dot star without dot") << "*.*"
                                               << "README" << true;
    QTest::newRow("star alone") << "*"
                                << "a.b.c" << true;
    // A mask that ends in a dot asks for names without an extension. The dot is not looked for in
    // the name, so README matches and a.txt does not.
    QTest::newRow("star dot: no extension") << "*."
                                            << "README" << true;
    QTest::newRow("star dot: extension") << "*."
                                         << "a.txt" << false;
    // Traced: "a" takes a, the star takes "bc", the dot and "t" take themselves, the question mark
    // takes "x" and the last "t" closes the name.
    QTest::newRow("two wildcards") << "a*.t?t"
                                   << "abc.txt" << true;
    QTest::newRow("two wildcards, case") << "a*.t?t"
                                         << "A.TXT" << true;
    QTest::newRow("two wildcards, other start") << "a*.t?t"
                                                << "b.txt" << false;
    // After the dot, "t" takes the first t and the question mark the second, which leaves nothing
    // for the last "t" of the mask. A question mark with more mask text behind it, other than at a
    // dot, cannot be empty.
    QTest::newRow("question mark needs a letter inside") << "a*.t?t"
                                                         << "a.tt" << false;
    QTest::newRow("question mark, one only") << "a*.t?t"
                                             << "a.text" << false;
    // Directly before the dot, question marks set an upper limit and not an exact length: "ab"
    // fills two of the four and the others stay empty, while "abcde" in the next row is one letter
    // too long.
    QTest::newRow("question marks before dot may be empty") << "????.txt"
                                                            << "ab.txt" << true;
    QTest::newRow("question marks, too long") << "????.txt"
                                              << "abcde.txt" << false;
    // The end of the mask behaves like the place before a dot: "file?" accepts no character or
    // one, but not two.
    QTest::newRow("trailing question mark, none") << "file?"
                                                  << "file" << true;
    QTest::newRow("trailing question mark, one") << "file?"
                                                 << "file1" << true;
    QTest::newRow("trailing question mark, two") << "file?"
                                                 << "file12" << false;
    QTest::newRow("dot star, no extension") << "a.*"
                                            << "a" << true;
    QTest::newRow("dot star, extension") << "a.*"
                                         << "a.b" << true;
    // The dot may be left out only together with the rest of the extension. In "ab" the letter b
    // follows where the mask wants a dot or the end.
    QTest::newRow("dot star, other name") << "a.*"
                                          << "ab" << false;
    QTest::newRow("star dot question, short") << "*.?"
                                              << "a.b" << true;
    QTest::newRow("star dot question, long") << "*.?"
                                             << "a.bc" << false;
    QTest::newRow("star in the middle") << "a*z"
                                        << "a.b.z" << true;
    QTest::newRow("exact name, case") << "Readme.md"
                                      << "README.MD" << true;
    QTest::newRow("exact name, other") << "Readme.md"
                                       << "Readme.mdx" << false;
    // Ignoring case has to work beyond ASCII. In the byte form these letters take two bytes each
    // in UTF-8, so folding single bytes would not be enough.
    QTest::newRow("accented letters") << "*.été"
                                      << "Photo.ÉTÉ" << true;
    QTest::newRow("accented name, ascii mask") << "*.txt"
                                               << "über.TXT" << true;
    QTest::newRow("empty mask") << ""
                                << "a" << false;
    // Names are compared without their folder, so a mask that contains a slash finds nothing.
    QTest::newRow("mask with a folder") << "sub/*.txt"
                                        << "a.txt" << false;
}

void TestFileSearch::wildcard()
{
    QFETCH(QString, mask);
    QFETCH(QString, name);
    QFETCH(bool, match);
    const WildcardMask wildcard(mask);
    QCOMPARE(wildcard.matches(name), match);
    // The same row is asked again through the byte interface, which gets a pointer and a length.
    // Both forms must agree, or the answer would depend on which one a caller uses. The array is
    // kept in a variable so that the pointer stays valid during the call.
    const QByteArray local = name.toUtf8();
    QCOMPARE(wildcard.matchesLocal(local.constData(), size_t(local.size())), match);
}

void TestFileSearch::walk_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("recursive");
    // The lists are in the sorted order that relative() produces; walk() sorts the hits but not
    // these. A new row with its names in another order fails even if the set is right.
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("folder only, hidden included")
        << "*.txt" << false << QStringList{".hidden.txt", "B.TXT", "a.txt", "abc.tXt"};
    QTest::newRow("with subfolders")
        << "*.txt" << true << QStringList{".hidden.txt", "B.TXT",           "a.txt",     "abc.tXt",
                                          "sub1/c.txt",  "sub1/deep/d.txt", "sub2/e.txt"};
    // In "ab.tst" the star takes "b" and the question mark "s". The file a.text stays out because
    // its extension has four letters, and one question mark covers a single character.
    QTest::newRow("several wildcards")
        << "a*.t?t" << true << QStringList{"a.txt", "abc.tXt", "sub1/deep/ab.tst"};
    // All seven files of the top folder are expected, "readme" without a dot among them. The
    // folders "folder.txt" and "empty" must not show up.
    QTest::newRow("every file of the folder")
        << "*.*" << false << QStringList{".hidden.txt", "B.TXT",         "a.text", "a.txt",
                                         "abc.tXt",     "photo.jpg.bak", "readme"};
    QTest::newRow("names without extension")
        << "*." << true << QStringList{"readme", "sub2/README"};
    QTest::newRow("nothing matches") << "*.zip" << true << QStringList{};
}

void TestFileSearch::walk()
{
    QFETCH(QString, mask);
    QFETCH(bool, recursive);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    makeTree(dir.path());
    // The raw list is kept because it serves twice: a sorted copy is compared with the expected
    // names, then the untouched order goes to verifyDepthFirst.
    const QStringList hits = search(dir.path(), mask, recursive);
    QCOMPARE(relative(dir.path(), hits), expected);
    verifyDepthFirst(hits);
}

void TestFileSearch::trailingSlashGivesSameHits()
{
    QTemporaryDir dir;
    makeTree(dir.path());
    const QStringList plain = search(dir.path(), QStringLiteral("*.txt"), true);
    const QStringList slashed =
        search(dir.path() + QLatin1Char('/'), QStringLiteral("*.txt"), true);
    // Neither list is sorted, so this compares the order as well as the spelling of the paths. A
    // doubled slash in the second search would make it fail. The check after it makes sure that
    // the two are not just equally empty.
    QCOMPARE(slashed, plain);
    QVERIFY(plain.contains(dir.path() + QStringLiteral("/sub1/c.txt")));
}

void TestFileSearch::missingFolderHasNoHits()
{
    QTemporaryDir dir;
    bool stopped = false;
    // A folder that does not exist counts as a finished walk: run returns true, as opposed to the
    // false of a walk that was stopped. Despite its name, the flag "stopped" records that a hit
    // was reported.
    QVERIFY(FileSearch::run(dir.path() + QStringLiteral("/missing"), QStringLiteral("*.*"), true,
                            [&](const QString&) { stopped = true; }));
    QVERIFY(!stopped);
    // An empty folder name finds nothing; it does not stand for the current folder.
    QVERIFY(search(QString(), QStringLiteral("*.*"), true).isEmpty());
}

void TestFileSearch::linkedFolderIsNotEntered()
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("real/a.txt")), "x");
    // A link back to the top would loop forever if it were followed.
    QVERIFY(QFile::link(dir.path(), dir.filePath(QStringLiteral("real/loop"))));
    // QFile::link takes the target first and the new link second. A link to a file is a hit under
    // its own name, whereas the link to a folder is not entered; otherwise paths such as
    // real/loop/real/a.txt would be listed too.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("real/a.txt")),
                        dir.filePath(QStringLiteral("real/link.txt"))));
    QCOMPARE(relative(dir.path(), search(dir.path(), QStringLiteral("*.txt"), true)),
             (QStringList{"real/a.txt", "real/link.txt"}));
}

void TestFileSearch::stopEndsTheWalk()
{
    QTemporaryDir dir;
    for (int i = 0; i < 20; ++i)
        writeFile(dir.filePath(QStringLiteral("f%1/a.txt").arg(i)), "x");
    int checks = 0;
    QStringList hits;
    // The last argument is asked during the walk whether to go on. It says yes four times and no
    // at the fifth call, after which run returns false. The test only demands fewer than 20 hits,
    // since the exact number depends on how often the walk asks.
    const bool finished = FileSearch::run(
        dir.path(), QStringLiteral("*.txt"), true, [&](const QString& p) { hits << p; },
        [&] { return ++checks < 5; });
    QVERIFY(!finished);
    QVERIFY(hits.size() < 20);
}

namespace {

// The order of the members matters: panel and page are built first, so findChild in the
// initialisers already has widgets to look through. A pointer is null if no child has that object
// name. The page is destroyed before the panel it was attached to.
struct SearchUi
{
    SearchCriteriaPanel panel;
    SearchFilesPage page;
    QLineEdit* folder;
    QComboBox* mask;
    QCheckBox* subfolders;
    QLabel* counter;
    QListWidget* results;

    SearchUi()
        : folder(panel.findChild<QLineEdit*>(QStringLiteral("AdvDirectoryEdit1_tabs"))),
          mask(panel.findChild<QComboBox*>(QStringLiteral("Edit5"))),
          subfolders(panel.findChild<QCheckBox*>(QStringLiteral("CheckBox2"))),
          counter(panel.findChild<QLabel*>(QStringLiteral("lblNumberFound"))),
          results(page.findChild<QListWidget*>(QStringLiteral("FileListBoxEx1_Search")))
    {
        // From here on a change of folder or mask in the panel makes the page search and fill its
        // list.
        page.attachCriteria(&panel);
    }
};

} // namespace

void TestFileSearch::maskChangeSearchesAndCounts()
{
    TestEnvironment env;
    SearchUi ui;
    QVERIFY(ui.folder && ui.mask && ui.subfolders && ui.counter && ui.results);
    QCOMPARE(ui.counter->text(), QStringLiteral("Files Found....."));
    QCOMPARE(ui.mask->count(), 16);
    QCOMPARE(ui.mask->itemText(0), QStringLiteral("*.avi"));
    QCOMPARE(ui.mask->itemText(15), QStringLiteral("*.zip"));
    QTemporaryDir dir;
    makeTree(dir.path());

    ui.folder->setText(dir.path());
    ui.mask->setCurrentIndex(ui.mask->findText(QStringLiteral("*.txt")));
    // The count is read straight after the change with no event loop in between, so the search has
    // to be done when the setter returns. The four are a.txt, B.TXT, .hidden.txt and abc.tXt;
    // subfolders are not searched yet.
    QCOMPARE(ui.results->count(), 4);
    QCOMPARE(ui.counter->text(), QStringLiteral("4 files found."));

    // A typed mask is used as typed.
    ui.mask->lineEdit()->clear();
    // Keys arrive one by one, so the mask passes through "a", "a*" and so on. The counter must
    // belong to the last text, which a.txt and abc.tXt match.
    QTest::keyClicks(ui.mask->lineEdit(), QStringLiteral("a*.t?t"));
    QCOMPARE(ui.counter->text(), QStringLiteral("2 files found."));
    // The letter is appended, which makes the mask "a*.t?tx". The old hits must be gone from the
    // list, not just from the counter.
    QTest::keyClicks(ui.mask->lineEdit(), QStringLiteral("x"));
    QCOMPARE(ui.results->count(), 0);
    QCOMPARE(ui.counter->text(), QStringLiteral("0 files found."));
}

void TestFileSearch::subfolderSwitchWaitsForNextChange()
{
    TestEnvironment env;
    SearchUi ui;
    QTemporaryDir dir;
    makeTree(dir.path());
    ui.mask->setEditText(QStringLiteral("*.txt"));
    ui.folder->setText(dir.path());
    QCOMPARE(ui.results->count(), 4);
    ui.subfolders->setChecked(true);
    QCOMPARE(ui.results->count(), 4);
    // The slash changes the text but not the folder it names, so this is a change that starts a
    // search without altering where it looks. The new total is the former 4 plus sub1/c.txt,
    // sub1/deep/d.txt and sub2/e.txt.
    ui.folder->setText(dir.path() + QLatin1Char('/'));
    QCOMPARE(ui.results->count(), 7);
    QCOMPARE(ui.results->item(0)->text().left(dir.path().size() + 1),
             dir.path() + QLatin1Char('/'));
}

void TestFileSearch::newChangeAbandonsRunningSearch()
{
    TestEnvironment env;
    SearchUi ui;
    QTemporaryDir dir;
    for (int i = 0; i < 200; ++i) {
        writeFile(dir.filePath(QStringLiteral("f%1/a.txt").arg(i)), "x");
        // This holds for 0, 50, 100 and 150, hence the 4 files expected at the end. They are
        // spread over the tree, so the second search has to walk it again to find them all.
        if (i % 50 == 0)
            writeFile(dir.filePath(QStringLiteral("f%1/b.dat").arg(i)), "x");
    }
    ui.subfolders->setChecked(true);
    ui.mask->setEditText(QStringLiteral("*.txt"));
    // The change arrives while the first search lets the window's events run.
    bool changed = false;
    // The timer can fire only when events are processed. As setText below returns after the
    // search, the function runs in the middle of it. A failing QVERIFY in here leaves only this
    // function, and "changed" then stays false, which the test body notices.
    QTimer::singleShot(0, &ui.page, [&] {
        QVERIFY(ui.page.searching());
        ui.mask->setEditText(QStringLiteral("*.dat"));
        changed = true;
    });
    ui.folder->setText(dir.path());
    QVERIFY(changed);
    QVERIFY(!ui.page.searching());
    // Hits of the abandoned search must not remain in the list or be added later: 4 rows, all
    // b.dat, and no a.txt among them.
    QCOMPARE(ui.results->count(), 4);
    for (int row = 0; row < ui.results->count(); ++row)
        QVERIFY(ui.results->item(row)->text().endsWith(QStringLiteral("/b.dat")));
    QCOMPARE(ui.counter->text(), QStringLiteral("4 files found."));
}

void TestFileSearch::browseTakesChosenFolder()
{
    TestEnvironment env;
    ScriptedDialogs box;
    SearchUi ui;
    QTemporaryDir dir;
    makeTree(dir.path());
    ui.mask->setEditText(QStringLiteral("*.jpg"));
    // One answer is queued for the folder chooser. The second browseFolder finds none left, which
    // counts as a cancelled dialog.
    box.fileAnswers << dir.filePath(QStringLiteral("sub1"));
    ui.panel.browseFolder();
    QCOMPARE(box.chooserCaptions, QStringList{QStringLiteral("Select Directory")});
    QCOMPARE(ui.folder->text(), dir.filePath(QStringLiteral("sub1")));
    // The one hit is sub1/x.jpg. The test changes nothing after choosing the folder, so the choice
    // itself must start the search.
    QCOMPARE(ui.results->count(), 1);
    ui.panel.browseFolder(); // cancelled: nothing changes
    QCOMPARE(ui.folder->text(), dir.filePath(QStringLiteral("sub1")));
}

void TestFileSearch::picturePreview()
{
    TestEnvironment env;
    SearchUi ui;
    QTemporaryDir dir;
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(dir.filePath(QStringLiteral("a.png"))));
    // The name fits the mask but the content cannot be decoded, so the page must cope with a
    // picture that fails to load, not only with an unknown extension.
    writeFile(dir.filePath(QStringLiteral("b.png")), "not a picture");
    ui.mask->setEditText(QStringLiteral("*.PNG"));
    ui.folder->setText(dir.path());
    QCOMPARE(ui.results->count(), 2);
    auto* tabs = ui.page.findChild<QTabWidget*>();
    auto* picture = ui.page.findChild<QLabel*>(QStringLiteral("Image_Search"));
    QVERIFY(tabs && picture);
    ui.page.resize(800, 600);

    // Looks a row up by the end of its path, so the test does not depend on the order of the list.
    // The names are passed with their slash, which ties the match to the whole file name.
    const auto rowOf = [&](const QString& name) {
        for (int row = 0; row < ui.results->count(); ++row)
            if (ui.results->item(row)->text().endsWith(name))
                return row;
        return -1;
    };
    ui.results->setCurrentRow(rowOf(QStringLiteral("/a.png")));
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Image Viewer"));
    QVERIFY(!picture->pixmap().isNull());
    QCOMPARE(picture->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
    // The cache key identifies the content of a pixmap. An equal key later shows that the picture
    // was left alone and not replaced by an empty one.
    const qint64 shown = picture->pixmap().cacheKey();

    // A file that is no picture leaves the viewer as it was.
    ui.results->setCurrentRow(rowOf(QStringLiteral("/b.png")));
    QCOMPARE(picture->pixmap().cacheKey(), shown);
}

void TestFileSearch::documentPreviewOpensInBrowser()
{
    TestEnvironment env;
    SearchUi ui;
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("notes.TXT")), "hello");
    writeFile(dir.filePath(QStringLiteral("data.bin")), "x");
    ui.mask->setEditText(QStringLiteral("*.*"));
    ui.folder->setText(dir.path());
    QCOMPARE(ui.results->count(), 2);
    auto* tabs = ui.page.findChild<QTabWidget*>();
    // The viewer is looked for after this selection and must not exist: it is created when a
    // document first needs it. The capital extension of notes.TXT, selected later, shows that the
    // kind of file is recognised whatever its case.
    for (int row = 0; row < ui.results->count(); ++row)
        if (ui.results->item(row)->text().endsWith(QStringLiteral("data.bin")))
            ui.results->setCurrentRow(row);
    // Other kinds have no preview.
    QVERIFY(!ui.page.findChild<QWebEngineView*>(QStringLiteral("z1_Search")));
    tabs->setCurrentIndex(1);
    for (int row = 0; row < ui.results->count(); ++row)
        if (ui.results->item(row)->text().endsWith(QStringLiteral("notes.TXT")))
            ui.results->setCurrentRow(row);
    auto* browser = ui.page.findChild<QWebEngineView*>(QStringLiteral("z1_Search"));
    QVERIFY(browser);
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Web Browser"));
    // The page loads asynchronously, so the address may not be set yet. QTRY_COMPARE keeps
    // processing events and repeats the comparison until it holds or its time runs out.
    QTRY_COMPARE(browser->url(), QUrl::fromLocalFile(dir.filePath(QStringLiteral("notes.TXT"))));
}

// The class with Q_OBJECT is declared in a .cpp file, so the generated moc code has to be included
// after it.
QTEST_MAIN(TestFileSearch)
#include "tst_filesearch.moc"
