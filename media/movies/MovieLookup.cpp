/*
 * Finds movies, their records, posters and trailers on the web. The address builders join a host
 * from the settings with an encoded query; search, record, downloadPoster and FindTrailerUrl then
 * fetch through get, the one place that sets time limits, heeds the cancel flag and masks the key
 * in error texts. Each of them checks the fetch before it reads the body, and the first three turn
 * a body of the wrong kind into a failed result.
 */
#include "media/movies/MovieLookup.h"

#include "media/movies/MovieTools.h"
#include "platform/Net.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "services/WebSearch.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <cctype>

namespace duv {

namespace {

struct ServiceHost
{
    const char* service;
    const char* fallback;
};

// The addresses end without a slash because the paths appended to them begin with one.
constexpr ServiceHost kHosts[] = {
    {"OMDb", "https://www.omdbapi.com"},
    {"IMDb", "https://www.imdb.com"},
    {"YouTube", "https://www.youtube.com"},
    {"RottenTomatoes", "https://www.rottentomatoes.com"},
    {"GoogleSearch", "https://www.google.com"},
    {"Moviefone", "https://www.moviefone.com"},
};

constexpr int kTimeoutMs = 8000;

} // namespace

// Only ASCII letters and digits of the title are kept, so Spider-Man 2 with the id tt1 gives
// spiderman2_tt1.jpg. A title without such characters leaves just the underscore and the id, which
// keeps those names apart.
QString PosterFileName(const QString& title, const QString& imdbId)
{
    QString key;
    for (const QChar c : title)
        if (c.unicode() < 0x80 && c.isLetterOrNumber())
            key += c.toLower();
    return MoviePosterFolder() + QLatin1Char('/') + key + QLatin1Char('_') + imdbId +
           QStringLiteral(".jpg");
}

// The service name is matched exactly, including case, and is also the settings key after Hosts/.
// A name that is not in the table gets an empty fallback.
QString MovieHost(const QString& service)
{
    QString fallback;
    for (const ServiceHost& host : kHosts)
        if (service == QLatin1String(host.service))
            fallback = QLatin1String(host.fallback);
    return HostSetting(QStringLiteral("Hosts/") + service, fallback);
}

QString OmdbKeyPage()
{
    return UserSetting(QStringLiteral("Hosts/OMDbKeyPage"),
                       QStringLiteral("https://www.omdbapi.com/apikey.aspx"));
}

// Title and key are encoded separately, so that the & in Tom & Jerry does not end the search text
// and start a new parameter.
QUrl MovieLookup::searchUrl(const QString& title) const
{
    return QUrl(MovieHost(QStringLiteral("OMDb")) + QStringLiteral("/?s=") +
                EncodeQueryText(title) + QStringLiteral("&type=movie&apikey=") +
                EncodeQueryText(m_key) + QStringLiteral("&r=json"));
}

QUrl MovieLookup::detailsUrl(const QString& imdbId) const
{
    return QUrl(MovieHost(QStringLiteral("OMDb")) + QStringLiteral("/?i=") +
                EncodeQueryText(imdbId) + QStringLiteral("&plot=full&apikey=") +
                EncodeQueryText(m_key) + QStringLiteral("&r=json"));
}

QUrl MovieLookup::titleUrl(const QString& title) const
{
    return QUrl(MovieHost(QStringLiteral("OMDb")) + QStringLiteral("/?t=") +
                EncodeQueryText(title) + QStringLiteral("&apikey=") + EncodeQueryText(m_key) +
                QStringLiteral("&r=json"));
}

// The title is fixed, so the answer depends on the key and not on anything the user typed.
QUrl MovieLookup::keyTestUrl() const
{
    return titleUrl(QStringLiteral("Inception"));
}

QString MovieLookup::withoutKey(QString text) const
{
    // Whatever a library puts in an error text, the key stays out of messages.
    if (!m_key.isEmpty())
        text.replace(m_key, QStringLiteral("***"));
    return text;
}

WebResult MovieLookup::get(const QUrl& url) const
{
    HttpRequest request;
    request.url = url;
    request.connectTimeoutMs = kTimeoutMs;
    request.readTimeoutMs = kTimeoutMs;
    // Connecting and reading may take 8000 ms each, the whole request 32000 ms.
    request.totalTimeoutMs = 4 * kTimeoutMs;
    request.headers << QByteArrayLiteral("Accept: text/html, */*");
    // The callback returns true as long as the request may go on; without a cancel flag it stays
    // true.
    const HttpReply reply = HttpGet(request, [this] { return !(m_cancel && m_cancel->load()); });
    WebResult result;
    result.ok = reply.ok;
    result.error = reply.error;
    // The service says why it refused ("Invalid API key!") in the body of an error status.
    if (!reply.ok && reply.status >= 400) {
        // A body that is not JSON gives an empty object and so an empty reason, which leaves the
        // plain error as it is.
        const QString reason =
            RecordText(QJsonDocument::fromJson(reply.body).object(), QStringLiteral("Error"));
        if (!reason.isEmpty())
            result.error += QLatin1Char(' ') + reason;
    }
    // Masking comes after the reason is appended, so a key repeated in the service's own text is
    // covered as well.
    result.error = withoutKey(result.error);
    result.status = reply.status;
    result.body = reply.body;
    return result;
}

WebResult MovieLookup::search(const QString& title, QList<MovieHit>* hits) const
{
    WebResult result = get(searchUrl(title));
    if (!result.ok)
        return result;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(result.body, &parseError);
    if (!document.isObject()) {
        result.ok = false;
        result.error = QStringLiteral("The answer is not a movie list.");
        return result;
    }
    // Hits are added to the list without clearing it. An object without a Search array adds
    // nothing and still counts as ok, so callers must look at the list too.
    for (const QJsonValue& entry : document.object().value(QStringLiteral("Search")).toArray()) {
        const QJsonObject hit = entry.toObject();
        const QString hitTitle = RecordText(hit, QStringLiteral("Title"));
        if (hitTitle.isEmpty())
            continue;
        hits->append({hitTitle, RecordText(hit, QStringLiteral("Year")),
                      RecordText(hit, QStringLiteral("imdbID"))});
    }
    return result;
}

WebResult MovieLookup::record(const QUrl& url, QJsonObject* fields) const
{
    WebResult result = get(url);
    if (!result.ok)
        return result;
    const QJsonDocument document = QJsonDocument::fromJson(result.body);
    if (!document.isObject()) {
        result.ok = false;
        result.error = QStringLiteral("The answer is not a movie record.");
        return result;
    }
    *fields = document.object();
    return result;
}

WebResult MovieLookup::downloadPoster(const QString& address, const QString& path) const
{
    // The earlier picture is removed before the request, so once that succeeds a failed download
    // leaves no file at path.
    QFile::remove(path);
    WebResult result = get(QUrl(address));
    if (!result.ok)
        return result;
    // Decoding serves only as a test, for instance against an error page sent as a success; the
    // bytes are stored as received.
    if (QImage::fromData(result.body).isNull()) {
        result.ok = false;
        result.error = QStringLiteral("The answer is no picture.");
        return result;
    }
    // QSaveFile puts the file in place only on commit, so a short write leaves no partial picture
    // at path.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(result.body) != result.body.size() ||
        !file.commit()) {
        result.ok = false;
        result.error = file.errorString();
    }
    return result;
}

// Takes the first video named on the results page; every failure gives an empty string.
QString MovieLookup::FindTrailerUrl(const QString& title, const QString& year) const
{
    const QString youtube = MovieHost(QStringLiteral("YouTube"));
    const WebResult page = get(QUrl(
        youtube + QStringLiteral("/results?search_query=") +
        EncodeQueryText(title + QLatin1Char(' ') + year + QStringLiteral(" Official Trailer"))));
    if (!page.ok)
        return {};
    const QByteArray marker = QByteArrayLiteral("/watch?v=");
    const qsizetype at = page.body.indexOf(marker);
    if (at < 0)
        return {};
    // The identifier ends where its alphabet does: a results page embeds the address in
    // script text, where a quote, "\u0026" or "&" follows it.
    qsizetype end = at + marker.size();
    while (end < page.body.size()) {
        const char c = page.body.at(end);
        // The cast is needed because isalnum is undefined for negative values, which bytes from
        // 0x80 up have where char is signed.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            break;
        ++end;
    }
    const QString id =
        QString::fromLatin1(page.body.mid(at + marker.size(), end - at - marker.size()));
    if (id.isEmpty())
        return {};
    return youtube + QStringLiteral("/watch?v=") + id;
}

// A missing field and one that is not a string, such as the number 1999, both give an empty text.
QString RecordText(const QJsonObject& fields, const QString& name)
{
    return fields.value(name).toString();
}

} // namespace duv
