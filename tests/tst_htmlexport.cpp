// The HTML export page, the pictures table, and the page printed to PDF by a real headless
// Chromium.
#include "platform/Settings.h"
#include "services/HtmlExport.h"
#include "store/GridTable.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <memory>
#include <unistd.h>

using namespace duv;
using namespace duv::test;

namespace {

// The opening bytes of an export page, compared byte for byte together with kTail. A test puts its
// expected rows between the two, so a changed attribute or a bare \n in place of \r\n makes the
// comparison fail.
const QByteArray kHead = "<html><head><meta charset=\"utf-8\"><title>DUV Export</title></head>"
                         "<body>\r\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\r\n";
const QByteArray kTail = "</table></body></html>\r\n";

// Runs pdftotext with "-" as its output file, so the text arrives on standard output and no extra
// file is made. The result is empty when the tool cannot start or needs more than 60 seconds. A
// check that some text is absent would pass on that empty result, so callers should first check
// for text that must be there.
QString pdfText(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each function
// and each data row. A slot ending in _data supplies the rows for the function of the same name.
// The tests write their pages below m_out and read them back as raw bytes or UTF-8, while the
// scripted dialogs record what would have been shown.
class TestHtmlExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_out = m_env->drive() + QStringLiteral("/out");
        // The folder has to exist beforehand, since the page writer reports a failure for a
        // missing folder and does not create it.
        QDir().mkpath(m_out);
    }
    void cleanup()
    {
        // Taken down in the reverse order of init(), so the dialogs do not outlive the environment
        // they were made in.
        m_dialogs.reset();
        m_env.reset();
    }

    void headerOnlyTableIsOneRowOfHeaderCells()
    {
        GridTable table(3);
        table.setHeaders({QStringLiteral("Title"), QStringLiteral("Author"), QString()});
        // Row 0 holds the headers, so a count of one means no data rows. The null third header
        // must still give an empty cell, which keeps the column count at three.
        table.setRowCount(1);
        const QString path = m_out + QStringLiteral("/books.html");
        QVERIFY(WriteExportPage(table, path));
        QCOMPARE(readFile(path), kHead +
                                     "<tr>\r\n<th>Title</th>\r\n<th>Author</th>\r\n<th></th>\r\n"
                                     "</tr>\r\n" +
                                     kTail);
    }

    void hiddenColumnsAndAccentsAreWrittenAsUtf8()
    {
        GridTable table(2);
        // Width 0 hides the column in the grid. The page is expected to contain it all the same,
        // as both the header and the cell of column 1 are compared below.
        table.setColumnWidth(1, 0);
        table.setHeaders({QStringLiteral("Subject"), QStringLiteral("Note")});
        table.setRow(1, {QStringLiteral("Economics"), QStringLiteral("Crème brûlée")});
        const QString path = m_out + QStringLiteral("/x.html");
        QVERIFY(WriteExportPage(table, path));
        // The expected bytes are split before the last "e" because a hex escape takes in every hex
        // digit that follows it. Written together, \xa9 and "e" would be read as one escape that
        // does not fit in a char.
        QCOMPARE(readFile(path),
                 kHead +
                     "<tr>\r\n<th>Subject</th>\r\n<th>Note</th>\r\n</tr>\r\n<tr>\r\n"
                     "<td>Economics</td>\r\n<td>Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9"
                     "e</td>\r\n</tr>\r\n" +
                     kTail);
    }

    // Cell texts come from imported files: whatever they hold is shown as text in both pages,
    // headers included, and never becomes markup of the page.
    void cellTextsAreEscaped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::newRow("markup") << "<b>Crème</b>"
                                << "&lt;b&gt;Crème&lt;/b&gt;";
        // Text that already looks like an entity is escaped again: "&amp;" becomes "&amp;amp;", so
        // the browser shows the five characters the cell holds and not a lone ampersand.
        QTest::newRow("entity") << "Business &amp; Economics:"
                                << "Business &amp;amp; Economics:";
        QTest::newRow("quotes") << "\"Jo's\" <img src=x onerror=alert(1)>"
                                << "&quot;Jo&#39;s&quot; &lt;img src=x onerror=alert(1)&gt;";
        // The carriage return and line feed count as one break, so the pair gives a single <br>.
        QTest::newRow("line break") << "a\r\nb"
                                    << "a<br>b";
    }
    void cellTextsAreEscaped()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        GridTable table(2);
        // The same text goes into a header and a data cell, because both kinds of cell have to be
        // escaped.
        table.setHeaders({text, QStringLiteral("Picture")});
        table.setRow(1, {text, QString()});
        const QString exportPage = m_out + QStringLiteral("/export.html");
        const QString gridPage = m_out + QStringLiteral("/grid.html");
        QVERIFY(WriteExportPage(table, exportPage));
        // Column 1 is passed as the picture column and its data cell is empty, so the text under
        // test in column 0 goes through the ordinary cell path.
        QVERIFY(WriteGridHtmlTable(table, 1, gridPage));
        for (const QString& path : {exportPage, gridPage}) {
            const QString page = QString::fromUtf8(readFile(path));
            QVERIFY2(page.contains(QStringLiteral("<th>") + html + QStringLiteral("</th>")),
                     qPrintable(page));
            QVERIFY2(page.contains(QStringLiteral("<td>") + html + QStringLiteral("</td>")),
                     qPrintable(page));
        }
    }

    void unwritablePathFailsWithReason()
    {
        GridTable table(1);
        QString error;
        // m_out exists but "missing/folder" does not. The writer must return false and fill in the
        // reason, which a caller can then show to the user.
        QVERIFY(!WriteExportPage(table, m_out + QStringLiteral("/missing/folder/x.html"), &error));
        QVERIFY(!error.isEmpty());
    }

    void pdfPathReplacesTheExtension_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("pdf");
        QTest::newRow("html") << "/d/DUVHTMLPDF/Books.html"
                              << "/d/DUVHTMLPDF/Books.pdf";
        // Just the last suffix is replaced: "my.books.htm" gives "my.books.pdf", and the earlier
        // dot stays part of the name.
        QTest::newRow("two dots") << "/d/my.books.htm"
                                  << "/d/my.books.pdf";
        // The dot in the folder "d.x" must not be taken for the start of an extension. The file
        // name has none, so ".pdf" is appended.
        QTest::newRow("none") << "/d.x/books"
                              << "/d.x/books.pdf";
    }
    void pdfPathReplacesTheExtension()
    {
        QFETCH(QString, html);
        QFETCH(QString, pdf);
        QCOMPARE(PdfPathFor(html), pdf);
    }

    void exportFolderIsCreatedInTheDrive()
    {
        // The folder must exist by the time the call returns, because callers write a page
        // straight into it and the page writer makes no folders.
        const QString folder = ExportFolder();
        QCOMPARE(folder, m_env->drive() + QStringLiteral("/DUVHTMLPDF"));
        QVERIFY(QFileInfo(folder).isDir());
    }

    void browserSearchOrder()
    {
        const QString a = m_env->drive() + QStringLiteral("/a");
        const QString b = m_env->drive() + QStringLiteral("/b");
        // The candidates are one-byte files, so the search goes by a file being there and not by
        // what it contains. "chromium" lies in the second folder and "google-chrome" in the first,
        // which sets the order of names against the order of folders.
        writeFile(b + QStringLiteral("/chromium"), "x");
        writeFile(a + QStringLiteral("/google-chrome"), "x");
        writeFile(a + QStringLiteral("/mine"), "x");
        PdfBrowserSearch search;
        search.names = {QStringLiteral("chromium"), QStringLiteral("google-chrome")};
        search.folders = {a, b};
        // A name earlier in the list wins over a folder earlier in the list.
        QCOMPARE(FindPdfBrowser(search), b + QStringLiteral("/chromium"));
        // The preferred browser is a full path and its name need not be in the list: "mine" is
        // not, and still wins over both listed names.
        search.preferred = a + QStringLiteral("/mine");
        QCOMPARE(FindPdfBrowser(search), a + QStringLiteral("/mine"));
        // A preferred browser that is not there falls back to the list.
        search.preferred = a + QStringLiteral("/gone");
        QCOMPARE(FindPdfBrowser(search), b + QStringLiteral("/chromium"));
        // With no preferred path and no candidate in the folders the result is an empty string,
        // which the tests that need a real browser use as their sign to skip.
        search.folders = {m_env->drive() + QStringLiteral("/empty")};
        search.preferred.clear();
        QVERIFY(FindPdfBrowser(search).isEmpty());
    }

    void settingNamesThePreferredBrowser()
    {
        // The path is not created here and still comes back as the preferred one. The default
        // search passes the setting on unchecked, and FindPdfBrowser() decides whether the file is
        // there.
        SetUserSetting(QStringLiteral("Export/PdfBrowser"), QStringLiteral("/opt/x/browser"));
        QCOMPARE(DefaultPdfBrowserSearch().preferred, QStringLiteral("/opt/x/browser"));
        QVERIFY(DefaultPdfBrowserSearch().folders.contains(QStringLiteral("/usr/bin")));
    }

    void browserArguments()
    {
        // Both paths contain a space. The PDF path stays as it is, since it travels inside one
        // argument of its own, while the page is given as a file address and needs the space as
        // %20.
        const QStringList args =
            PdfBrowserArguments(QStringLiteral("/d/My Books.html"),
                                QStringLiteral("/d/My Books.pdf"), QStringLiteral("/tmp/p"));
        QVERIFY(args.contains(QStringLiteral("--headless")));
        QVERIFY(args.contains(QStringLiteral("--no-pdf-header-footer")));
        QVERIFY(args.contains(QStringLiteral("--print-to-pdf=/d/My Books.pdf")));
        QVERIFY(args.contains(QStringLiteral("--user-data-dir=/tmp/p")));
        // Chromium refuses to start as root with its sandbox on, so the switch must be present for
        // user id 0 and absent for everyone else.
        QCOMPARE(args.contains(QStringLiteral("--no-sandbox")), geteuid() == 0);
        QCOMPARE(args.last(), QStringLiteral("file:///d/My%20Books.html"));
    }

    void realChromiumPrintsThePage()
    {
        if (FindPdfBrowser(DefaultPdfBrowserSearch()).isEmpty())
            QSKIP("no Chromium-based browser installed");
        GridTable table(2);
        table.setHeaders({QStringLiteral("Title"), QStringLiteral("Author")});
        table.setRow(1, {QStringLiteral("Crème Brûlée Façade"), QStringLiteral("Zoë Ångström")});
        // The accents and the space in the name also take the page's address and the PDF path
        // through their encoding in a real run.
        const QString html = m_out + QStringLiteral("/Été export.html");
        QVERIFY(WriteExportPage(table, html));
        const QString pdf = PdfPathFor(html);
        // An earlier PDF of the name is replaced by the new one.
        writeFile(pdf, "old");
        QVERIFY(MakePdfFromPage(html, pdf));
        // The file held "old" a moment ago, so the signature proves that the browser's output has
        // taken its place.
        QVERIFY(readFile(pdf).startsWith("%PDF"));
        QVERIFY(m_dialogs->shown.isEmpty());
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Crème Brûlée Façade")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Zoë Ångström")), qPrintable(text));
        // Nothing of the run is left in the folder but the page and its PDF.
        QCOMPARE(QDir(m_out).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void realChromiumRunsNoScripts()
    {
        if (FindPdfBrowser(DefaultPdfBrowserSearch()).isEmpty())
            QSKIP("no Chromium-based browser installed");
        const QString html = m_out + QStringLiteral("/script.html");
        // The second text is added to the page by the script, and the source of a script is not
        // drawn, so "Script ran" can reach the PDF only when the script is executed.
        writeFile(html, "<html><body><p>Static text</p><script>document.body.appendChild("
                        "document.createTextNode('Script ran'));</script></body></html>");
        QVERIFY(MakePdfFromPage(html, PdfPathFor(html)));
        const QString text = pdfText(PdfPathFor(html));
        // This check has to come with the next one: if pdfText() failed and returned nothing, the
        // check for missing text would pass by itself.
        QVERIFY2(text.contains(QStringLiteral("Static text")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Script ran")), qPrintable(text));
    }

    // The two ways to end without a browser run: no candidate file is found, or one is found but
    // cannot be started. They have different messages, since installing a browser helps only in
    // the first case.
    void browserFailures_data()
    {
        QTest::addColumn<bool>("browserFileExists");
        QTest::addColumn<QString>("message");
        QTest::newRow("none found") << false
                                    << "Cannot find Chrome or Edge for PDF export.\n"
                                       "Please install Google Chrome or Microsoft Edge.";
        QTest::newRow("cannot start") << true << "Could not run Chrome/Edge for PDF export.";
    }
    void browserFailures()
    {
        QFETCH(bool, browserFileExists);
        QFETCH(QString, message);
        const QString html = m_out + QStringLiteral("/a.html");
        QVERIFY(WriteExportPage(GridTable(1), html));
        // The search is passed in explicitly, so a browser installed on the test machine cannot be
        // picked up.
        PdfBrowserSearch search;
        search.names = {QStringLiteral("chromium")};
        search.folders = {m_out + QStringLiteral("/bin")};
        if (browserFileExists) // there, but not a program
            writeFile(m_out + QStringLiteral("/bin/chromium"), "not a program");
        QVERIFY(!MakePdfFromPage(html, PdfPathFor(html), search));
        // The whole list is compared, so the failure must be told once, with no second dialog
        // after it.
        QCOMPARE(m_dialogs->shown, QStringList{message});
        QVERIFY(!QFileInfo::exists(PdfPathFor(html)));
    }

    void birthdayTableCopiesItsPictures()
    {
        GridTable table(6);
        // Column 4 holds the picture paths and is hidden in the grid. It is also the column passed
        // to the writer as the picture column, so hiding it must not keep the pictures out of the
        // page.
        table.setColumnWidth(4, 0);
        table.setHeaders({QStringLiteral("Full Name"), QStringLiteral("Birth Date"),
                          QStringLiteral("Birth Time"), QStringLiteral("Age"),
                          QStringLiteral("Image"), QStringLiteral("Notes")});
        const QString photo = m_env->dataPath(QStringLiteral("BirthDay/Ann.JPG"));
        // QImage::save() does not create folders, so the picture's folder is made first.
        QDir().mkpath(QFileInfo(photo).absolutePath());
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(photo, "JPG"));
        table.setRow(1,
                     {QStringLiteral("Ann & Bo"), QStringLiteral("Monday,May,01,2000"), QString(),
                      QStringLiteral("24"), photo, QStringLiteral("line 1\r\nline 2")});
        // This row goes after Ann's and names a picture that does not exist, to cover the fallback
        // checked at the end.
        table.appendRow({QStringLiteral("Cy"), QString(), QString(), QString(),
                         m_env->drive() + QStringLiteral("/gone.jpg"), QString()});
        const QString path = m_out + QStringLiteral("/birthdays.html");
        QVERIFY(WriteGridHtmlTable(table, 4, path));
        const QString page = QString::fromUtf8(readFile(path));
        QVERIFY(page.startsWith(QStringLiteral("<html><head><meta charset=\"utf-8\">")));
        QVERIFY(page.contains(QStringLiteral("<th>Full Name</th>")));
        QVERIFY(page.contains(QStringLiteral("<td>Ann &amp; Bo</td>")));
        // The source is "Ann.JPG" and the copy "img1.jpg": the name is replaced by a numbered one
        // and the suffix is put in lower case.
        QVERIFY(page.contains(QStringLiteral("<img src=\"images/img1.jpg\"")));
        QVERIFY(page.contains(QStringLiteral("<td>line 1<br>line 2</td>")));
        // Equal bytes mean that the picture is copied as a file and not decoded and saved again.
        QCOMPARE(readFile(m_out + QStringLiteral("/images/img1.jpg")), readFile(photo));
        // A picture that is gone keeps its path as text and copies nothing.
        QVERIFY(page.contains(QStringLiteral("/gone.jpg</td>")));
        QCOMPARE(QDir(m_out + QStringLiteral("/images")).entryList(QDir::Files).size(), 1);
    }

    // The picture's name keeps the suffix of the user's file; in the page's address it is
    // percent-encoded, so it can neither end the attribute nor be read as a query or fragment.
    void pictureAddressIsUrlSafe_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("src");
        QTest::newRow("plain") << "Ann.JPG"
                               << "img1.jpg"
                               << "images/img1.jpg";
        // The copy on disk keeps the raw quote in its suffix, while the address has it as %22.
        // Written raw, it would close the src attribute early.
        QTest::newRow("quote") << "Ann.j\"g"
                               << "img1.j\"g"
                               << "images/img1.j%22g";
        // The suffix is what follows the last dot, here "a b#c". An unencoded "#" would start a
        // fragment, and the browser would look for a file named "img1.a b".
        QTest::newRow("space, hash") << "Ann.a b#c"
                                     << "img1.a b#c"
                                     << "images/img1.a%20b%23c";
        QTest::newRow("apostrophe, angle") << "Ann.x'<y"
                                           << "img1.x'<y"
                                           << "images/img1.x%27%3Cy";
    }
    void pictureAddressIsUrlSafe()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, copy);
        QFETCH(QString, src);
        const QString photo = m_env->drive() + QStringLiteral("/pictures/") + fileName;
        // The contents are not an image, so a copy made without an error shows that the writer
        // does not need to decode the picture.
        writeFile(photo, "picture");
        GridTable table(2);
        table.setHeaders({QStringLiteral("Name"), QStringLiteral("Image")});
        table.setRow(1, {QStringLiteral("Ann"), photo});
        const QString path = m_out + QStringLiteral("/birthdays.html");
        QVERIFY(WriteGridHtmlTable(table, 1, path));
        const QString page = QString::fromUtf8(readFile(path));
        QVERIFY2(page.contains(QStringLiteral("<td><img src=\"") + src +
                               QStringLiteral("\" alt=\"Ann\" width=\"120\"></td>")),
                 qPrintable(page));
        QCOMPARE(readFile(m_out + QStringLiteral("/images/") + copy), QByteArray("picture"));
    }

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // The folder the tests write their pages into, set again by init() from the current
    // environment's drive.
    QString m_out;
};

// The .moc file is included below because the Q_OBJECT class is defined in this .cpp and not in a
// header.
QTEST_MAIN(TestHtmlExport)
#include "tst_htmlexport.moc"
