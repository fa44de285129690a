/*
 * Fetches one URL with libcurl while the calling thread keeps handling its window events. HttpGet
 * sets up the handle, then alternates between short network waits, pending events and the caller's
 * keepGoing test. Incoming data passes through collect, which gathers it in a Transfer and
 * enforces the size limit. After the loop, the outcome is turned into one HttpReply holding the
 * status, the error text and, where the answer arrived complete, the body.
 */
#include "platform/Net.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <curl/curl.h>
#include <memory>

namespace duv {

namespace {

// How long one wait for the network lasts before pending window events run again.
constexpr int kEventSliceMs = 25;

void ensureCurl()
{
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(ready);
}

struct Transfer
{
    QByteArray body;
    qint64 maxBytes = 0;
    bool tooLarge = false;
};

// The limit is tested before appending, so body never grows past maxBytes: with a limit of 1000
// and 900 held, 100 more bytes are taken and 101 are refused. The bytes counted are those after
// libcurl has undone any compression, so a small download cannot unpack past the limit.
size_t collect(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->body.size() + qint64(bytes) > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0; // libcurl stops with a write error
    }
    transfer->body.append(data, qsizetype(bytes));
    return bytes;
}

struct EasyDeleter
{
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter
{
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct ListDeleter
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Handlers run here while HttpGet is still on the stack, so they may change the caller's state or
// start another request before it returns. A program without an application object skips this.
void letEventsRun()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, kEventSliceMs);
}

} // namespace

QByteArray UserAgent()
{
    QByteArray version = QCoreApplication::applicationVersion().toUtf8();
    if (version.isEmpty())
        version = QByteArrayLiteral("1.0");
    return QByteArrayLiteral("DUVBelvix/") + version + QByteArrayLiteral(" (Linux)");
}

HttpReply HttpGet(const HttpRequest& request, const std::function<bool()>& keepGoing)
{
    ensureCurl();
    HttpReply reply;
    const std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    const std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) {
        reply.error = QStringLiteral("The network library cannot be started.");
        return reply;
    }

    Transfer transfer;
    transfer.maxBytes = request.maxBytes;
    const QByteArray url = request.url.toEncoded();
    const QByteArray agent = request.userAgent.isEmpty() ? UserAgent() : request.userAgent;
    const QByteArray caFile = request.caFile.toLocal8Bit();
    std::unique_ptr<curl_slist, ListDeleter> headers;
    for (const QByteArray& line : request.headers) {
        curl_slist* grown = curl_slist_append(headers.get(), line.constData());
        // curl_slist_append returns the head of the list, or null on failure with the old list
        // intact. From the second line on the head is the same pointer, so it must be released
        // first; a plain reset would free the list still in use.
        if (grown) {
            (void)headers.release();
            headers.reset(grown);
        }
    }

    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeoutMs));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(request.totalTimeoutMs));
    if (request.readTimeoutMs > 0) {
        // libcurl counts stalls in whole seconds: below one byte a second for that long.
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // Rounds up to whole seconds: 1500 ms gives 2499 / 1000 = 2, and 1 ms gives 1. Rounding
        // down would turn short limits into 0, which switches the stall check off.
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, long((request.readTimeoutMs + 999) / 1000));
    }
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(e, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(e, CURLOPT_USERAGENT, agent.constData());
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, ""); // every encoding libcurl can undo
    if (headers)
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);

    // libcurl's own blocking call looks at its progress only about once a second while it
    // waits; driving the transfer here lets the window's events run every few milliseconds.
    curl_multi_add_handle(multi.get(), e);
    int running = 1;
    CURLMcode multiResult = CURLM_OK;
    while (running) {
        multiResult = curl_multi_perform(multi.get(), &running);
        if (multiResult != CURLM_OK || !running)
            break;
        // Returns early when there is network activity and otherwise waits one slice, so the loop
        // neither spins nor holds up the window for long.
        multiResult = curl_multi_poll(multi.get(), nullptr, 0, kEventSliceMs, nullptr);
        if (multiResult != CURLM_OK)
            break;
        letEventsRun();
        // Asked after the events have run, so a cancel click handled in this round stops the
        // transfer at once.
        if (keepGoing && !keepGoing()) {
            reply.cancelled = true;
            break;
        }
    }

    CURLcode result = CURLE_OK;
    bool finished = false;
    int queued = 0;
    // The transfer's own result arrives only as a message here; curl_multi_perform reports just
    // the state of the multi handle. After a cancel there is normally no such message and finished
    // stays false. The messages must be read before the handle is removed, which invalidates them.
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == e) {
            result = message->data.result;
            finished = true;
        }
    }
    // Stays 0 when no response arrived, for example after a failed connection.
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    char* contentType = nullptr;
    curl_easy_getinfo(e, CURLINFO_CONTENT_TYPE, &contentType);
    curl_multi_remove_handle(multi.get(), e);

    reply.status = status;
    // The text belongs to the easy handle and goes away with it, so the reply takes its own copy.
    if (contentType)
        reply.contentType = QByteArray(contentType);
    // The order picks the most telling cause. A cancelled transfer is also unfinished, and an
    // oversized one also ends in a libcurl write error, so both are tested before those general
    // cases. The status counts only once the transfer itself succeeded: a complete 404 answer
    // leaves ok false but still hands over its body.
    if (reply.cancelled) {
        reply.error = QStringLiteral("The request was cancelled.");
    } else if (multiResult != CURLM_OK) {
        reply.error = QString::fromUtf8(curl_multi_strerror(multiResult));
    } else if (!finished) {
        reply.error = QStringLiteral("The request did not finish.");
    } else if (transfer.tooLarge) {
        reply.error = QStringLiteral("The answer from %1 is too large.").arg(request.url.host());
    } else if (result != CURLE_OK) {
        reply.error = QString::fromUtf8(curl_easy_strerror(result));
    } else if (status < 200 || status > 299) {
        reply.error = QStringLiteral("The server answered with status %1.").arg(status);
    } else {
        reply.ok = true;
    }
    // An error status comes with the server's own explanation; whoever wants it may read it.
    if (reply.ok || (finished && result == CURLE_OK && !transfer.tooLarge))
        reply.body = std::move(transfer.body);
    return reply;
}

} // namespace duv
