#pragma once
// The web side of the movie page: OMDb searches and records, poster downloads and YouTube
// trailer look-ups. Every call here blocks and runs off the window's thread; the hosts are
// settings ("Hosts/OMDb", "Hosts/YouTube", ...) with the public services as defaults.
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <atomic>

namespace duv {

// Poster folder + letters and digits of the title, lower-cased, "_" + identifier + ".jpg".
QString PosterFileName(const QString& title, const QString& imdbId);

// Base addresses, without a trailing slash.
QString MovieHost(const QString& service);
QString OmdbKeyPage();

struct MovieHit
{
    QString title;
    QString year;
    QString imdbId;
};

// What a request came to: the answer's text, or why there is none (never naming the key).
struct WebResult
{
    bool ok = false;
    QString error;
    // The HTTP status; 0 when no answer came.
    long status = 0;
    QByteArray body;
};

class MovieLookup
{
public:
    // key: the OMDb key; cancel, when given, stops a request early.
    explicit MovieLookup(QString key, const std::atomic_bool* cancel = nullptr)
        : m_key(std::move(key)), m_cancel(cancel)
    {
    }

    QUrl searchUrl(const QString& title) const;
    QUrl detailsUrl(const QString& imdbId) const;
    QUrl titleUrl(const QString& title) const;
    QUrl keyTestUrl() const;

    WebResult get(const QUrl& url) const;
    // The "Search" list of a search answer in its order; none for "Response":"False". An answer
    // that is not JSON gives ok false.
    WebResult search(const QString& title, QList<MovieHit>* hits) const;
    // The record of a details or title answer; a refusal of the service ("Response":"False")
    // is a record too, for the caller to judge.
    WebResult record(const QUrl& url, QJsonObject* fields) const;
    // Downloads the poster into path: an existing file of that name goes first, and the
    // download is written only when it is a whole picture.
    WebResult downloadPoster(const QString& address, const QString& path) const;
    // The YouTube watch page of the title's first trailer result, or empty.
    QString FindTrailerUrl(const QString& title, const QString& year) const;

private:
    QString withoutKey(QString text) const;

    QString m_key;
    const std::atomic_bool* m_cancel;
};

// One text field of an answer's record (an absent field is empty).
QString RecordText(const QJsonObject& fields, const QString& name);

} // namespace duv
