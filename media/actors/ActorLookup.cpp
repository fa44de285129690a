#include "media/actors/ActorLookup.h"

#include "platform/Net.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "services/WebSearch.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace duv {

namespace {

constexpr int kTimeoutMs = 8000;
constexpr qsizetype kBiographyLength = 600;

QString wikipedia()
{
    return HostSetting(QStringLiteral("Hosts/Wikipedia"),
                       QStringLiteral("https://en.wikipedia.org"));
}

QUrl apiQuery(const QString& prop, const QString& title)
{
    // The title is encoded whole, so "&" or "#" in a name stay part of the title.
    return QUrl(wikipedia() + QStringLiteral("/w/api.php?action=query&prop=") + prop +
                QStringLiteral("&format=json&titles=") + EncodeQueryText(title, Blanks::Percent));
}

// The wiki asks API clients to name themselves and say where their makers can be reached.
QByteArray lookupAgent()
{
    QString release = QCoreApplication::applicationVersion();
    if (release.isEmpty())
        release = QStringLiteral("1.0");
    return QStringLiteral("DUVBelvix/%1 (%2; Linux)")
        .arg(release, MakerPage(QStringLiteral("Home"), QStringLiteral("/")))
        .toUtf8();
}

// The page objects of an API answer, in the answer's order; none when it is no API answer.
QList<QJsonObject> answerPages(const QByteArray& answer)
{
    const QJsonObject pages = QJsonDocument::fromJson(answer)
                                  .object()
                                  .value(QStringLiteral("query"))
                                  .toObject()
                                  .value(QStringLiteral("pages"))
                                  .toObject();
    QList<QJsonObject> list;
    for (auto it = pages.begin(); it != pages.end(); ++it)
        list << it.value().toObject();
    return list;
}

bool isApiAnswer(const QByteArray& answer)
{
    return QJsonDocument::fromJson(answer).isObject();
}

} // namespace

QString ActorTitle(const QString& name)
{
    return name.trimmed().replace(QLatin1Char(' '), QLatin1Char('_'));
}

QString ActorPhotoPath(const QString& title)
{
    QString file;
    for (const QChar c : title)
        file += (c == QLatin1Char('/') || c == QLatin1Char('\\') ||
                 c.category() == QChar::Other_Control)
                    ? QLatin1Char('_')
                    : c;
    // A leading dot would hide the file, and ".." would leave the folder.
    while (file.startsWith(QLatin1Char('.')))
        file.remove(0, 1);
    if (file.isEmpty())
        file = QStringLiteral("Actor");
    return DataPath(QStringLiteral("Actors/Images")) + QLatin1Char('/') + file +
           QStringLiteral(".jpg");
}

QUrl ActorPhotoQueryUrl(const QString& title)
{
    return apiQuery(QStringLiteral("pageimages&pithumbsize=600"), title);
}

QUrl ActorBiographyQueryUrl(const QString& title)
{
    return apiQuery(QStringLiteral("extracts&explaintext"), title);
}

QUrl ActorArticleUrl(const QString& name)
{
    return QUrl(wikipedia() + QStringLiteral("/wiki/") + EncodeQueryText(name, Blanks::Percent));
}

QUrl ActorImageSearchUrl(const QString& name)
{
    return WebSearchUrl(kBrowserImageSearch, name, Blanks::Percent);
}

QString PhotoAddressFromAnswer(const QByteArray& answer)
{
    for (const QJsonObject& page : answerPages(answer)) {
        const QString source = page.value(QStringLiteral("thumbnail"))
                                   .toObject()
                                   .value(QStringLiteral("source"))
                                   .toString();
        if (!source.isEmpty())
            return source;
    }
    return {};
}

QString BiographyFromAnswer(const QByteArray& answer)
{
    QString extract;
    for (const QJsonObject& page : answerPages(answer)) {
        extract = page.value(QStringLiteral("extract")).toString();
        if (!extract.isEmpty())
            break;
    }
    // Paragraphs get a blank line between them.
    extract.replace(QLatin1Char('\n'), QStringLiteral("\n\n"));
    // Citation marks go, up to and including their closing bracket; an unclosed one takes the
    // rest of the text.
    QString text;
    text.reserve(extract.size());
    qsizetype from = 0;
    while (from < extract.size()) {
        const qsizetype open = extract.indexOf(QLatin1Char('['), from);
        if (open < 0) {
            text += QStringView(extract).mid(from);
            break;
        }
        text += QStringView(extract).mid(from, open - from);
        const qsizetype close = extract.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            break;
        from = close + 1;
    }
    qsizetype length = std::min(text.size(), kBiographyLength);
    // Never half a character that takes two code units.
    if (length < text.size() && length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length).trimmed();
}

QByteArray ActorLookup::get(const QUrl& url) const
{
    HttpRequest request;
    request.url = url;
    request.connectTimeoutMs = kTimeoutMs;
    request.readTimeoutMs = kTimeoutMs;
    request.totalTimeoutMs = 4 * kTimeoutMs;
    request.userAgent = lookupAgent();
    // Always the wiki's current answer, never a cache's.
    request.headers << QByteArrayLiteral("Cache-Control: no-cache")
                    << QByteArrayLiteral("Pragma: no-cache");
    const HttpReply reply = HttpGet(request, [this] { return !(m_cancel && m_cancel->load()); });
    return reply.ok ? reply.body : QByteArray();
}

ActorLookup::Photo ActorLookup::fetchPhoto(const QString& title) const
{
    Photo photo;
    const QByteArray answer = get(ActorPhotoQueryUrl(title));
    if (answer.isEmpty() || !isApiAnswer(answer))
        return photo;
    photo.outcome = Outcome::NotFound;
    const QString address = PhotoAddressFromAnswer(answer);
    if (address.isEmpty())
        return photo;
    const QByteArray bytes = get(QUrl(address));
    // Written beside the old photo and put in its place only when whole.
    const QString path = ActorPhotoPath(title);
    photo.outcome = Outcome::DownloadFailed;
    photo.error = QStringLiteral("The photo at %1 could not be downloaded.").arg(address);
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull())
        return photo;
    photo.error = QStringLiteral("The photo cannot be stored in \"%1\".").arg(path);
    if (!CreateFolderPath(DataPath(QStringLiteral("Actors/Images"))))
        return photo;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return photo;
    // The folder holds JPEG files; a picture served in another format is converted.
    const bool written =
        format == "jpeg" ? file.write(bytes) == bytes.size() : image.save(&file, "JPG", 90);
    if (!written || !file.commit())
        return photo;
    photo.error.clear();
    photo.outcome = Outcome::Found;
    photo.path = path;
    return photo;
}

ActorLookup::Biography ActorLookup::fetchBiography(const QString& title) const
{
    Biography biography;
    const QByteArray answer = get(ActorBiographyQueryUrl(title));
    if (answer.isEmpty() || !isApiAnswer(answer))
        return biography;
    biography.text = BiographyFromAnswer(answer);
    biography.outcome = biography.text.isEmpty() ? Outcome::NotFound : Outcome::Found;
    return biography;
}

} // namespace duv
