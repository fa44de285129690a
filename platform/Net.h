#pragma once
// Web requests. A request blocks the thread that made it. Made on the window's thread, it lets
// pending window events run every few milliseconds while it waits, so the window repaints,
// animates and answers until the request ends or its time runs out; made on a worker thread, it
// simply waits there.
//
// Whoever starts a request must be ready for events to run meanwhile: a second request may be
// started from one of them, and the caller's own state may change under it. The keepGoing
// callback lets the caller stop a request it no longer wants.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

namespace duv {

struct HttpRequest
{
    QUrl url;
    int connectTimeoutMs = 10000;
    // The whole request, connection included.
    int totalTimeoutMs = 30000;
    // Fails the request when no data arrives for this long (0 = only the total time counts).
    int readTimeoutMs = 0;
    // A larger answer is cut off and the request fails.
    qint64 maxBytes = 32 * 1024 * 1024;
    // Extra header lines ("Accept: text/html").
    QList<QByteArray> headers;
    // Certificates to trust besides the system's (a test server's own certificate).
    QString caFile;
    // Sent instead of the program's own user agent.
    QByteArray userAgent;
};

struct HttpReply
{
    // The answer arrived in full with a 2xx status.
    bool ok = false;
    long status = 0;
    // The answer's body; also kept for an error status the server explained.
    QByteArray body;
    QByteArray contentType;
    // Why it failed; empty when ok.
    QString error;
    // Stopped by the caller's keepGoing.
    bool cancelled = false;
};

// GET over HTTP or HTTPS (certificates and host names verified, redirects followed to HTTP(S)
// only). keepGoing is asked between waits; false stops the request.
HttpReply HttpGet(const HttpRequest& request, const std::function<bool()>& keepGoing = {});

// "DUVBelvix/<version> (Linux)", sent with every request.
QByteArray UserAgent();

} // namespace duv
