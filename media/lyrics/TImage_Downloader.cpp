/*
 * Finds an album cover through a web search and saves it as a JPEG, in two user steps linked by
 * one value, m_coverAddress. search() sends artist and album as one term and finishSearch() stores
 * the address found in the answer; download() needs that address, asks for a target file, and
 * finishDownload() previews the result and passes its path to TLyricsMain. Each step runs its
 * request on a QThread and returns to the window's thread through the finished signal. One worker
 * exists at a time, and a non-null m_worker is what "busy" means.
 */
#include "media/lyrics/TImage_Downloader.h"

#include "media/lyrics/TLyricsMain.h"
#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Net.h"
#include "platform/Paths.h"
#include "platform/Settings.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

namespace duv {

namespace {

// The search and the cover download share these limits: 15 s to connect, 60 s in all and 16 * 1024
// * 1024 = 16777216 bytes of body. The two headers ask caches on the way for a fresh answer.
HttpRequest freshRequest(const QUrl& address)
{
    HttpRequest request;
    request.url = address;
    request.connectTimeoutMs = 15000;
    request.totalTimeoutMs = 60000;
    request.headers = {QByteArrayLiteral("Cache-Control: no-cache"),
                       QByteArrayLiteral("Pragma: no-cache")};
    request.maxBytes = 16 * 1024 * 1024;
    return request;
}

// search() appends "/search?term=" directly, so a host value ending in a slash would put a double
// slash into the address.
QString searchHost()
{
    QString host =
        HostSetting(QStringLiteral("Hosts/iTunes"), QStringLiteral("https://itunes.apple.com"));
    return host;
}

} // namespace

// Works on the UTF-8 bytes, so a character outside ASCII becomes several escapes: "Café 4" gives
// "Caf%C3%A9+4". A literal "+" or "&" in a name becomes %2B or %26 and so cannot be read as a
// blank or as the start of another parameter.
QString EncodeSearchTerm(const QString& text)
{
    static const char hex[] = "0123456789ABCDEF";
    QString encoded;
    for (const char c : text.toUtf8()) {
        // Where char is signed, a byte such as 0xC3 would be negative without this cast and would
        // index hex out of range.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9')) {
            encoded += QLatin1Char(c);
        } else if (byte == ' ') {
            encoded += QLatin1Char('+');
        } else {
            encoded += QLatin1Char('%');
            encoded += QLatin1Char(hex[byte >> 4]);
            encoded += QLatin1Char(hex[byte & 0x0F]);
        }
    }
    return encoded;
}

// Unparsable text or a missing key needs no check of its own: Qt's JSON accessors then give an
// empty object, array or string, and the result is an empty address.
QString CoverAddressFromAnswer(const QByteArray& answer)
{
    const QJsonArray results = QJsonDocument::fromJson(answer).object().value(u"results").toArray();
    if (results.isEmpty())
        return {};
    QString address = results.first().toObject().value(u"artworkUrl100").toString();
    // Strict mode rejects a malformed address instead of repairing it, and the scheme test turns
    // away anything but http and https, for example a file: address.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return {};
    // The 13 characters of "100x100bb.jpg" are swapped for the larger size; an address without
    // that part is returned as it came.
    const qsizetype small = address.indexOf(QLatin1String("100x100bb.jpg"));
    if (small >= 0)
        address.replace(small, 13, QStringLiteral("600x600bb.jpg"));
    return address;
}

bool IsCompleteJpeg(const QByteArray& bytes)
{
    // Four bytes are the two markers alone. The markers expose a body that was cut short before
    // any decoding is tried; the read below must then still yield an image.
    if (bytes.size() < 4 || !bytes.startsWith("\xFF\xD8") || !bytes.endsWith("\xFF\xD9"))
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "jpeg");
    return !reader.read().isNull();
}

// The reference to lyrics is kept and used after each download, so that window must still exist
// then. Attaching comes last, when the fields that showFor() fills have been created.
TImage_Downloader::TImage_Downloader(TLyricsMain& lyrics, QWidget* parent)
    : SecondaryWindow(QStringLiteral("TImage_Downloader"),
                      QStringLiteral("Artist Image Downloader"), parent),
      m_lyrics(lyrics)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    Edit1_Artist = named(new QLineEdit(this), "Edit1_Artist");
    Edit2_Album = named(new QLineEdit(this), "Edit2_Album");
    auto* artistLabel = new QLabel(QStringLiteral("Artist:"), this);
    artistLabel->setBuddy(Edit1_Artist);
    auto* albumLabel = new QLabel(QStringLiteral("Album:"), this);
    albumLabel->setBuddy(Edit2_Album);
    fields->addWidget(artistLabel, 0, 0);
    fields->addWidget(Edit1_Artist, 0, 1);
    fields->addWidget(albumLabel, 1, 0);
    fields->addWidget(Edit2_Album, 1, 1);
    layout->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    Button1_Search = NamedButton("Button1_Search", QStringLiteral("Search"), this);
    Button2_Download = NamedButton("Button2_Download", QStringLiteral("Download"), this);
    buttons->addWidget(Button1_Search);
    buttons->addWidget(Button2_Download);
    layout->addLayout(buttons);
    Image1_Preview = named(new QLabel(this), "Image1_Preview");
    Image1_Preview->setAlignment(Qt::AlignCenter);
    Image1_Preview->setMinimumHeight(150);
    setAccessible(Image1_Preview, QStringLiteral("Cover preview"));
    layout->addWidget(Image1_Preview, 1);
    // The log is shown: it is where the user learns whether a cover was found and saved.
    Memo1_Log = named(new QPlainTextEdit(this), "Memo1_Log");
    Memo1_Log->setReadOnly(true);
    Memo1_Log->setMaximumHeight(90);
    setAccessible(Memo1_Log, QStringLiteral("Download log"));
    layout->addWidget(Memo1_Log);
    setFixedSize(283, 459);

    connect(Button1_Search, &QPushButton::clicked, this, &TImage_Downloader::search);
    connect(Button2_Download, &QPushButton::clicked, this, &TImage_Downloader::download);
    m_lyrics.attachDownloader(this);
}

TImage_Downloader::~TImage_Downloader()
{
    // Destroying a QThread that still runs aborts the program, so the flag is cleared and the
    // thread waited for first. The flag is what the callback given to HttpGet returns.
    if (m_worker) {
        *m_keepGoing = false;
        m_worker->wait();
        delete m_worker;
    }
}

void TImage_Downloader::showFor(const QString& artist, const QString& album)
{
    Edit1_Artist->setText(artist);
    Edit2_Album->setText(album);
    // Only the first call centres the window; later ones leave it where the user moved it. With a
    // 1920 x 1080 area at (0, 0) the centres are (959, 539) and (141, 229), so the window goes to
    // (818, 310).
    if (!m_placed) {
        m_placed = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    show();
    raise();
}

void TImage_Downloader::log(const QString& line)
{
    Memo1_Log->appendPlainText(line);
}

void TImage_Downloader::setBusy(bool busy)
{
    Button1_Search->setEnabled(!busy);
    Button2_Download->setEnabled(!busy);
}

void TImage_Downloader::search()
{
    // The disabled buttons stop clicks only; this also stops direct calls, which would overwrite
    // m_worker while its thread runs.
    if (isBusy())
        return;
    Memo1_Log->clear();
    const QString term = EncodeSearchTerm(Edit1_Artist->text().trimmed() + QLatin1Char(' ') +
                                          Edit2_Album->text().trimmed());
    const QString request = searchHost() + QStringLiteral("/search?term=") + term +
                            QStringLiteral("&entity=album&limit=1");
    log(QStringLiteral("Search URL: ") + request);
    const QUrl address(request);
    setBusy(true);
    // Each run gets its own flag. The thread holds a share of it, so the flag stays valid however
    // long the request takes.
    m_keepGoing = std::make_shared<std::atomic<bool>>(true);
    // The worker fills this buffer and the window reads it only after finished, so no lock is
    // needed. A failed request leaves it empty, which finishSearch() treats like an answer without
    // a cover.
    auto answer = std::make_shared<QByteArray>();
    m_worker = QThread::create([address, answer, keepGoing = m_keepGoing] {
        const HttpReply reply =
            HttpGet(freshRequest(address), [keepGoing] { return bool(*keepGoing); });
        if (reply.ok)
            *answer = reply.body;
    });
    connect(m_worker, &QThread::finished, this, [this, answer] {
        // Cleared before finishSearch(), so that isBusy() is already false when searchFinished is
        // emitted and a receiver may start a download at once.
        m_worker->deleteLater();
        m_worker = nullptr;
        finishSearch(*answer);
    });
    m_worker->start();
}

void TImage_Downloader::finishSearch(const QByteArray& answer)
{
    setBusy(false);
    dialogs().showMessage(QStringLiteral("Please click on download to save your image"));
    // An empty result also replaces the address of an earlier search, so download() cannot fetch
    // the previous album's cover.
    m_coverAddress = CoverAddressFromAnswer(answer);
    if (m_coverAddress.isEmpty()) {
        log(QStringLiteral("No cover found."));
    } else {
        log(QStringLiteral("Cover URL found:"));
        log(m_coverAddress);
        log(QStringLiteral("Now click Download."));
    }
    Q_EMIT searchFinished();
}

void TImage_Downloader::download()
{
    if (isBusy())
        return;
    if (m_coverAddress.isEmpty()) {
        log(QStringLiteral("Click Search first."));
        Q_EMIT downloadFinished();
        return;
    }
    // A slash in a name would make the proposal a folder.
    QString proposal =
        Edit1_Artist->text() + QStringLiteral(" - ") + Edit2_Album->text() + QStringLiteral(".jpg");
    proposal.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString path =
        dialogs().saveFileName(QStringLiteral("Save Image"),
                               DataPath(QStringLiteral("Lyrics")) + QLatin1Char('/') + proposal,
                               QStringLiteral("JPEG Image (*.jpg)"), QStringLiteral("jpg"));
    if (path.isEmpty())
        return;

    setBusy(true);
    m_keepGoing = std::make_shared<std::atomic<bool>>(true);
    // Carries the outcome from the worker to finishDownload(). The worker gets copies of address
    // and path and touches no widget, since widgets belong to the window's thread.
    auto saved = std::make_shared<Saved>();
    const QUrl address(m_coverAddress);
    m_worker = QThread::create([address, path, saved, keepGoing = m_keepGoing] {
        const HttpReply reply =
            HttpGet(freshRequest(address), [keepGoing] { return bool(*keepGoing); });
        saved->fetched = reply.ok && !reply.body.isEmpty();
        if (!saved->fetched)
            return;
        saved->jpeg = IsCompleteJpeg(reply.body);
        if (!saved->jpeg)
            return;
        // Written beside the target and renamed over it only once complete.
        QSaveFile file(path);
        // Until commit() succeeds the target keeps its old content. The error text is the only
        // sign of a failed write that finishDownload() gets.
        if (!file.open(QIODevice::WriteOnly) || file.write(reply.body) != reply.body.size() ||
            !file.commit())
            saved->error = file.errorString();
    });
    connect(m_worker, &QThread::finished, this, [this, path, saved] {
        m_worker->deleteLater();
        m_worker = nullptr;
        finishDownload(path, *saved);
    });
    m_worker->start();
}

void TImage_Downloader::finishDownload(const QString& path, const Saved& saved)
{
    setBusy(false);
    // The fetch is tested before the format because a failed fetch leaves jpeg false as well and
    // would otherwise be reported as an invalid JPEG.
    if (!saved.fetched || !saved.error.isEmpty()) {
        log(QStringLiteral("Download FAILED"));
        if (!saved.error.isEmpty())
            log(saved.error);
    } else if (!saved.jpeg) {
        log(QStringLiteral("Downloaded file is NOT a valid JPEG."));
    } else {
        log(QStringLiteral("Saved to: ") + path);
        // The preview is read back from the saved file, and the format is given explicitly so that
        // it does not depend on the extension the user chose.
        QImageReader reader(path, "jpeg");
        const QImage image = reader.read();
        Image1_Preview->setPixmap(QPixmap::fromImage(
            image.scaled(Image1_Preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        m_lyrics.takeDownloadedImage(path);
        log(QStringLiteral("Image loaded into preview."));
    }
    Q_EMIT downloadFinished();
}

} // namespace duv
