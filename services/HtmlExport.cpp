/*
 * Turns grid records into HTML pages and prints a page to PDF with an installed Chromium-family
 * browser. Row 0 of a grid gives the header cells and the rest are data; cell text is escaped by
 * HtmlText before it enters the page. WriteExportPage writes text alone, while gridHtmlTable also
 * copies pictures beside the page and serves both the plain picture table and the gallery, which
 * StyleGalleryPage then dresses up. MakePdfFromPage works from a page already on disk: it finds a
 * browser, runs it with a temporary profile and waits in a local event loop until it ends or the
 * time is up.
 */
#include "services/HtmlExport.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/TextFile.h"
#include "store/GridTable.h"

#include <QCursor>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>
#include <unistd.h>

namespace duv {

namespace {

// Milliseconds, 120 seconds in all; the timeout message in MakePdfFromPage spells out the seconds
// and must follow a change.
constexpr int kPdfTimeoutMs = 120 * 1000;

const QByteArray kCrLf = "\r\n";
const QByteArray kPageStart = "<html><head><meta charset=\"utf-8\"><title>DUV Export</title>"
                              "</head><body>";
const QByteArray kTableStart = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">";
const QByteArray kPageEnd = "</table></body></html>";

// Copies a row's picture next to the page; the address the page shows it from, or empty.
QString copyPicture(const QString& source, const QString& imagesFolder,
                    const QString& imagesFolderName, int row)
{
    const QFileInfo info(RecordFilePath(source.trimmed()));
    if (source.trimmed().isEmpty() || !info.isFile())
        return {};
    if (!CreateFolderPath(imagesFolder))
        return {};
    // Named by row, so two records with pictures of the same name do not overwrite each other: row
    // 3 with "Photo.JPG" becomes "img3.jpg", shown from "images/img3.jpg" when the folder is
    // "images". Exporting the same page again reuses the names.
    QString name = QStringLiteral("img") + QString::number(row);
    if (!info.suffix().isEmpty())
        name += QLatin1Char('.') + info.suffix().toLower();
    const QString target = imagesFolder + QLatin1Char('/') + name;
    // A record may already point at the copy in the images folder; removing the target first would
    // then delete the source itself. Otherwise the removal is needed because QFile::copy does not
    // overwrite.
    if (QFileInfo(target).absoluteFilePath() != info.absoluteFilePath()) {
        QFile::remove(target);
        if (!QFile::copy(info.absoluteFilePath(), target))
            return {};
    }
    // The suffix comes from the user's file name: percent-encoded it cannot end the
    // attribute or turn the rest of the address into a query or fragment.
    return QString::fromLatin1(QUrl::toPercentEncoding(imagesFolderName)) + QLatin1Char('/') +
           QString::fromLatin1(QUrl::toPercentEncoding(name));
}

// A throw-away browser profile that runs no script of the page: cell texts come from files
// the user imported. Chromium's own "--blink-settings=scriptEnabled=false" would also stop the
// scripts headless printing runs in the page itself, and no PDF would be made.
bool makeScriptlessProfile(const QString& folder)
{
    // Chromium reads the settings of its default profile from Default/Preferences under the user
    // data folder, so folder must be the one passed as --user-data-dir.
    return CreateFolderPath(folder + QStringLiteral("/Default")) &&
           WriteFileAtomic(folder + QStringLiteral("/Default/Preferences"),
                           R"({"profile":{"default_content_setting_values":{"javascript":2}}})");
}

// Shows the busy cursor while a long step runs, restored whichever way the step ends.
class BusyCursor
{
public:
    // The cast gives null when the application object has no GUI or does not exist; m_gui is then
    // false, and the cursor calls are skipped in both constructor and destructor.
    BusyCursor() : m_gui(qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    {
        if (m_gui)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor()
    {
        if (m_gui)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool m_gui;
};

} // namespace

QString HtmlText(const QString& text)
{
    // Apostrophes too, so the text is safe in any attribute, quoted either way.
    QString html = text.toHtmlEscaped();
    // The replacements follow the escaping, or the ampersand of the apostrophe's entity and the
    // angle brackets of the line breaks would be escaped in turn.
    html.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    // The pair goes first: taken singly, its two characters would make two breaks out of one line
    // end.
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    html.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
    return html;
}

bool WriteExportPage(const GridTable& table, const QString& path, QString* error)
{
    QByteArray page = kPageStart + kCrLf + kTableStart + kCrLf;
    for (int r = 0; r < table.rowCount(); ++r) {
        const char* open = r == 0 ? "<th>" : "<td>";
        const char* close = r == 0 ? "</th>" : "</td>";
        page += "<tr>" + kCrLf;
        for (int c = 0; c < table.columnCount(); ++c)
            page += open + HtmlText(table.cell(r, c)).toUtf8() + close + kCrLf;
        page += "</tr>" + kCrLf;
    }
    page += kPageEnd + kCrLf;
    return WriteFileAtomic(path, page, error);
}

namespace {

// Copies pictures while it builds the text, so calling it already changes the disk: files appear
// in picturesFolder beside path before the page itself is written. A pictureColumn of -1 matches
// no column and copies nothing.
QString gridHtmlTable(const GridTable& table, int pictureColumn, const QString& path,
                      const QString& picturesFolder)
{
    const QString imagesFolder = QFileInfo(path).absolutePath() + QLatin1Char('/') + picturesFolder;
    QString page = QString::fromUtf8(kPageStart + kCrLf + kTableStart + kCrLf);
    for (int r = 0; r < table.rowCount(); ++r) {
        page += QStringLiteral("<tr>");
        for (int c = 0; c < table.columnCount(); ++c) {
            const QString text = table.cell(r, c);
            if (r == 0) {
                page += QStringLiteral("<th>") + HtmlText(text) + QStringLiteral("</th>");
                continue;
            }
            QString content = HtmlText(text);
            if (c == pictureColumn) {
                const QString picture = copyPicture(text, imagesFolder, picturesFolder, r);
                if (!picture.isEmpty())
                    content = QStringLiteral("<img src=\"") + picture +
                              QStringLiteral("\" alt=\"") + HtmlText(table.cell(r, 0)) +
                              QStringLiteral("\" width=\"120\">");
            }
            page += QStringLiteral("<td>") + content + QStringLiteral("</td>");
        }
        page += QStringLiteral("</tr>\r\n");
    }
    page += QString::fromUtf8(kPageEnd + kCrLf);
    return page;
}

} // namespace

bool WriteGridHtmlTable(const GridTable& table, int pictureColumn, const QString& path,
                        QString* error)
{
    return WriteFileAtomic(
        path, gridHtmlTable(table, pictureColumn, path, QStringLiteral("images")).toUtf8(), error);
}

bool WriteGalleryPage(const GridTable& table, int pictureColumn, const QString& path,
                      const QString& picturesFolder, QString* error)
{
    const QString page = gridHtmlTable(table, pictureColumn, path, picturesFolder);
    return WriteFileAtomic(path, StyleGalleryPage(page).toUtf8(), error);
}

QString StyleGalleryPage(const QString& html)
{
    // Replaces just the start of each image tag, so the src and alt already there follow it. The
    // inline 300px wins over the tag's own width of 120, as CSS outranks that attribute.
    static const QString kImage = QStringLiteral(
        "<img style=\"width:300px;height:300px;border-radius:10px;cursor:pointer;\" "
        "onclick=\"showPopup(this.src)\"");
    static const QString kStyle = QStringLiteral(
        "<style>body{font-family:Segoe UI,Arial;background-color:#f0f4f8;margin:20px;}"
        "table{border-collapse:collapse;margin:auto;width:98%;box-shadow:0 2px 10px "
        "rgba(0,0,0,0.2);}th{background:#00754F;color:white;padding:10px;font-size:16px;border:"
        "1px solid #004d36;}td{padding:8px;font-size:14px;border:1px solid #b3b3b3;background:"
        "#ffffff;}tr:nth-child(even) td{background-color:#e8f6f1;}tr:hover "
        "td{background-color:#c9eadd !important;cursor:pointer;}#popup{position:fixed;top:0;"
        "left:0;width:100%;height:100%;background:rgba(0,0,0,0.8);display:none;justify-content:"
        "center;align-items:center;}#popupImg{max-width:90%;max-height:90%;border-radius:10px;"
        "border:5px solid white;}</style><div id=\"popup\" onclick=\"hidePopup()\"><img "
        "id=\"popupImg\"></div><script>function "
        "showPopup(src){document.getElementById(\"popupImg\").src=src;document.getElementById("
        "\"popup\").style.display=\"flex\";}function "
        "hidePopup(){document.getElementById(\"popup\").style.display=\"none\";}</script>");
    QString page = html;
    // Must come before kStyle is inserted: the popup's own image would otherwise be given the size
    // and the click handler meant for the pictures in the table.
    page.replace(QStringLiteral("<img"), kImage);
    // The page's own cells are escaped, so the only "</body>" is the page's end.
    const qsizetype end = page.lastIndexOf(QStringLiteral("</body>"));
    if (end >= 0)
        page.insert(end, kStyle + QStringLiteral("\r\n"));
    return page;
}

QString ExportFolder()
{
    const QString folder = DrivePath(QStringLiteral("DUVHTMLPDF"));
    CreateFolderPath(folder);
    return folder;
}

QString PdfPathFor(const QString& htmlPath)
{
    const QString suffix = QFileInfo(htmlPath).suffix();
    if (suffix.isEmpty())
        return htmlPath + QStringLiteral(".pdf");
    // The dot is kept because suffix does not include it: "Book.html" loses 4 characters to
    // "Book." and becomes "Book.pdf", and "a.b.html" becomes "a.b.pdf".
    return htmlPath.left(htmlPath.size() - suffix.size()) + QStringLiteral("pdf");
}

PdfBrowserSearch DefaultPdfBrowserSearch()
{
    PdfBrowserSearch search;
    search.preferred = UserSetting(QStringLiteral("Export/PdfBrowser"), QString());
    search.names = {QStringLiteral("chromium"),       QStringLiteral("chromium-browser"),
                    QStringLiteral("google-chrome"),  QStringLiteral("google-chrome-stable"),
                    QStringLiteral("microsoft-edge"), QStringLiteral("microsoft-edge-stable")};
    search.folders = qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (!search.folders.contains(QStringLiteral("/usr/bin")))
        search.folders << QStringLiteral("/usr/bin");
    return search;
}

QString FindPdfBrowser(const PdfBrowserSearch& search)
{
    const QString preferred = search.preferred.trimmed();
    if (!preferred.isEmpty()) {
        // With a slash it is a path and is checked as it stands; without one it is a program name
        // looked up in PATH. A preference that is not found is no error: the search goes on with
        // the standard names.
        if (preferred.contains(QLatin1Char('/'))) {
            if (QFileInfo(preferred).isFile())
                return preferred;
        } else if (const QString found = QStandardPaths::findExecutable(preferred);
                   !found.isEmpty()) {
            return found;
        }
    }
    // Name goes before folder: chromium in the last folder is taken ahead of google-chrome in the
    // first.
    for (const QString& name : search.names)
        for (const QString& folder : search.folders) {
            const QString candidate = QDir(folder).filePath(name);
            if (QFileInfo(candidate).isFile())
                return candidate;
        }
    return {};
}

QStringList PdfBrowserArguments(const QString& htmlPath, const QString& pdfPath,
                                const QString& profileFolder)
{
    QStringList arguments = {
        QStringLiteral("--headless"),
        QStringLiteral("--disable-gpu"),
        QStringLiteral("--no-pdf-header-footer"),
        QStringLiteral("--print-to-pdf=") + pdfPath,
        QStringLiteral("--user-data-dir=") + profileFolder,
        QStringLiteral("--no-first-run"),
        QStringLiteral("--disable-background-networking"),
        QStringLiteral("--disable-component-update"),
        QStringLiteral("--disable-sync"),
    };
    // Chromium refuses to run as root with its sandbox on, so without this switch it would exit
    // with no PDF.
    if (geteuid() == 0)
        arguments << QStringLiteral("--no-sandbox");
    // As an absolute, encoded file URL, a name with spaces, '#' or '?' stays one address, and a
    // name that starts with a dash is not read as a switch.
    arguments
        << QUrl::fromLocalFile(QFileInfo(htmlPath).absoluteFilePath()).toString(QUrl::FullyEncoded);
    return arguments;
}

bool MakePdfFromPage(const QString& htmlPath, const QString& pdfPath,
                     const PdfBrowserSearch& search)
{
    const QString browser = FindPdfBrowser(search);
    if (browser.isEmpty()) {
        dialogs().showMessage(QStringLiteral("Cannot find Chrome or Edge for PDF export.\n"
                                             "Please install Google Chrome or Microsoft Edge."));
        return false;
    }

    // The browser prints into a new file beside the target, renamed over it only when
    // complete: a failed run must neither leave half a PDF nor pass an old one off as new.
    const QFileInfo target(pdfPath);
    // In the same folder as the target, so the final rename stays within one file system. For
    // "Book.pdf" the template is ".Book.XXXXXX.pdf", its X's replaced by a unique part.
    QTemporaryFile part(target.absolutePath() + QStringLiteral("/.") + target.completeBaseName() +
                        QStringLiteral(".XXXXXX.pdf"));
    if (!part.open())
        return false;
    // Closing keeps the empty file and its name for the browser to write to; part deletes it at a
    // return before setAutoRemove(false).
    part.close();
    QTemporaryDir profile;
    if (!profile.isValid() || !makeScriptlessProfile(profile.path()))
        return false;

    QProcess process;
    process.setProgram(browser);
    process.setArguments(PdfBrowserArguments(htmlPath, part.fileName(), profile.path()));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());

    BusyCursor busy;
    process.start();
    if (!process.waitForStarted()) {
        dialogs().showMessage(QStringLiteral("Could not run Chrome/Edge for PDF export."));
        return false;
    }
    // The window keeps repainting while the browser prints, but takes no input: a second
    // export must not start on top of this one.
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    timeout.start(kPdfTimeoutMs);
    // If the browser has already ended, finished may have been emitted before it was connected,
    // and the loop would then run until the timeout.
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (timedOut) {
        // kill does not wait; allowing up to 5 seconds lets the process end before its profile
        // folder and part file are removed.
        process.kill();
        process.waitForFinished(5000);
        dialogs().showMessage(QStringLiteral(
            "Chrome/Edge did not finish the PDF export within 120 seconds and was stopped."));
        return false;
    }

    if (QFileInfo(part.fileName()).size() <= 0)
        return false;
    // QFile::rename does not replace an existing file, so the old PDF has to go first, and it goes
    // just when the browser has written something to take its place.
    if (QFileInfo::exists(pdfPath) && !QFile::remove(pdfPath))
        return false;
    if (!QFile::rename(part.fileName(), pdfPath))
        return false;
    part.setAutoRemove(false);
    return true;
}

} // namespace duv
