#pragma once
// The web side of the actors page: the photo and biography look-ups of the Wikipedia API and
// the addresses the page's browser opens. The look-ups block and run off the window's thread;
// the hosts are the settings "Hosts/Wikipedia" and "Hosts/GoogleSearch".
#include <QString>
#include <QUrl>
#include <atomic>

namespace duv {

// The page title of a name as the API is asked for it: trimmed, every blank turned into "_".
QString ActorTitle(const QString& name);
// The file an actor's downloaded photo is stored as: the title reduced to a plain file name
// (no folder separators, no leading dots) + ".jpg", inside the actors' photo folder.
QString ActorPhotoPath(const QString& title);

QUrl ActorPhotoQueryUrl(const QString& title);
QUrl ActorBiographyQueryUrl(const QString& title);
// The pages the page's browser shows for a name as typed.
QUrl ActorArticleUrl(const QString& name);
QUrl ActorImageSearchUrl(const QString& name);

// The address of the first page picture in a photo look-up answer; empty when there is none.
QString PhotoAddressFromAnswer(const QByteArray& answer);
// The biography in a biography look-up answer, shortened for the information box: paragraphs
// separated by a blank line, citation marks ("[1]") removed, at most 600 characters, trimmed.
QString BiographyFromAnswer(const QByteArray& answer);

class ActorLookup
{
public:
    // cancel, when given, stops a request early.
    explicit ActorLookup(const std::atomic_bool* cancel = nullptr) : m_cancel(cancel) {}

    enum class Outcome { Found, NotFound, Failed, DownloadFailed };

    struct Photo
    {
        Outcome outcome = Outcome::Failed;
        // The stored photo once found.
        QString path;
        // Why a picture the answer named was not stored.
        QString error;
    };
    // Looks the title's page picture up and stores it at ActorPhotoPath(title). Failed when the
    // look-up brings no answer; NotFound when the answer names no picture; DownloadFailed when
    // the picture cannot be fetched whole or stored (an older photo of the name stays).
    Photo fetchPhoto(const QString& title) const;

    struct Biography
    {
        Outcome outcome = Outcome::Failed;
        QString text;
    };
    Biography fetchBiography(const QString& title) const;

private:
    // The answer's body, empty when the request failed.
    QByteArray get(const QUrl& url) const;

    const std::atomic_bool* m_cancel;
};

} // namespace duv
