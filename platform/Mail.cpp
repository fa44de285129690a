/*
 * Builds one plain-text e-mail in memory and hands it to libcurl, which sends it over SMTP with
 * TLS. SendMail first has MailMessageProblem refuse line breaks in the header fields, then checks
 * the server name, composes the whole message and blocks in curl_easy_perform. During that call
 * libcurl pulls the message through readUpload and asks progress whether to go on. Failures come
 * back as text in MailResult.
 */
#include "platform/Mail.h"

#include <QDateTime>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <cstring>
#include <curl/curl.h>
#include <memory>

namespace duv {

namespace {

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// Control characters, tab included, count as not plain, so such text takes the encoded form. Empty
// text is plain.
bool isPlainAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// RFC 2047 words of at most 75 characters, never splitting a character's UTF-8 bytes.
QByteArray encodedWords(const QString& text)
{
    // The wrapper adds 10 characters before and 2 after the Base64 text, so a full word has 72. As
    // 45 is a multiple of 3, a full chunk needs no padding.
    constexpr qsizetype kMaxBytes = 45; // 60 Base64 characters inside "=?UTF-8?B?…?="
    QByteArray words;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        // Later words go on a folded line. The leading blank marks the continuation, and mail
        // readers drop the white space between neighbouring encoded words when decoding.
        if (!words.isEmpty())
            words += "\r\n ";
        words += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype length = 1;
        // A surrogate pair is converted as one character of 4 UTF-8 bytes; its halves converted
        // singly would be invalid.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            length = 2;
        const QByteArray bytes = text.mid(i, length).toUtf8();
        // Flushing before the append keeps a character whole: with 44 bytes held, a 2-byte
        // character would make 46, so it starts the next word.
        if (chunk.size() + bytes.size() > kMaxBytes)
            flush();
        chunk += bytes;
        i += length - 1;
    }
    flush();
    return words;
}

QByteArray displayName(const QString& name)
{
    if (isPlainAscii(name)) {
        QByteArray quoted = name.toLatin1();
        // Backslashes are doubled first; the other way round, those just added before quotes would
        // be doubled too. Encoded words get no quotes, since RFC 2047 does not allow them inside a
        // quoted string.
        quoted.replace('\\', "\\\\").replace('"', "\\\"");
        return '"' + quoted + '"';
    }
    return encodedWords(name);
}

QByteArray mailbox(const MailBox& box)
{
    const QByteArray address = '<' + box.address.trimmed().toUtf8() + '>';
    if (box.name.trimmed().isEmpty())
        return address;
    return displayName(box.name.trimmed()) + ' ' + address;
}

QByteArray headerText(const QString& text)
{
    return isPlainAscii(text) ? text.toLatin1() : encodedWords(text);
}

struct Upload
{
    QByteArray data;
    qsizetype sent = 0;
};

// Copies the next piece, at most what libcurl's buffer holds, and moves sent forward. Once
// everything is sent it returns 0, which libcurl takes as the end of the message.
size_t readUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto* upload = static_cast<Upload*>(user);
    const qsizetype room = qsizetype(size * count);
    const qsizetype bytes = std::min(room, upload->data.size() - upload->sent);
    memcpy(buffer, upload->data.constData() + upload->sent, size_t(bytes));
    upload->sent += bytes;
    return size_t(bytes);
}

// A nonzero return makes libcurl abort the transfer. A null flag means the caller gave no way to
// stop, so sending goes on.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* keepGoing = static_cast<const std::atomic<bool>*>(user);
    return keepGoing && !*keepGoing ? 1 : 0;
}

struct EasyDeleter
{
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

} // namespace

QString MailMessageProblem(const MailMessage& message)
{
    for (const MailBox* box :
         {&message.from, &message.to, &message.replyTo, &message.readReceiptTo})
        if (hasLineBreak(box->name) || hasLineBreak(box->address))
            return QStringLiteral(
                "A name or e-mail address must be a single line. Please remove the line break.");
    if (hasLineBreak(message.subject))
        return QStringLiteral("The subject must be a single line.");
    return {};
}

// Puts names, addresses and subject in without looking for line breaks, so MailMessageProblem has
// to pass the message first, as it does in SendMail.
QByteArray ComposeMail(const MailMessage& message)
{
    QByteArray mail;
    const auto header = [&mail](const char* name, const QByteArray& value) {
        mail += name;
        mail += ": ";
        mail += value;
        mail += "\r\n";
    };
    header("Date", QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
    header("From", mailbox(message.from));
    header("To", mailbox(message.to));
    if (!message.replyTo.address.isEmpty())
        header("Reply-To", mailbox(message.replyTo));
    if (!message.readReceiptTo.address.trimmed().isEmpty())
        header("Disposition-Notification-To", mailbox(message.readReceiptTo));
    header("Subject", headerText(message.subject));
    header("Message-ID",
           '<' + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@duvbelvix.invalid>");
    header("MIME-Version", "1.0");
    header("Content-Type", "text/plain; charset=UTF-8");
    header("Content-Transfer-Encoding", "base64");
    // The empty line ends the headers; whatever follows is body.
    mail += "\r\n";

    QString body = message.body;
    // The order matters: all line ends are first brought to a single LF, so that "a\r\nb\rc"
    // becomes "a\nb\nc" and then gets exactly one CR LF per break. Expanding LF directly would
    // turn an existing CR LF into CR CR LF.
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    body.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const QByteArray encoded = body.toUtf8().toBase64();
    // MIME limits Base64 lines to 76 characters. mid stops at the end of the data, so 100
    // characters give lines of 76 and 24.
    for (qsizetype i = 0; i < encoded.size(); i += 76) {
        mail += encoded.mid(i, 76);
        mail += "\r\n";
    }
    return mail;
}

MailResult SendMail(const SmtpAccount& account, const MailMessage& message,
                    const std::atomic<bool>* keepGoing)
{
    // A static local is initialised once, even when several threads make their first call
    // together.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(ready);
    MailResult result;
    if (const QString problem = MailMessageProblem(message); !problem.isEmpty()) {
        result.error = problem;
        return result;
    }
    const std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) {
        result.error = QStringLiteral("The network library cannot be started.");
        return result;
    }
    CURL* e = easy.get();

    // Without TLS from the start, the server must switch to it with STARTTLS before the login.
    const bool implicitTls = account.implicitTls;
    QUrl server;
    server.setScheme(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    server.setHost(account.host.trimmed()); // brackets an IPv6 address, encodes a local name
    server.setPort(account.port);
    if (!server.isValid() || server.host().isEmpty()) {
        result.error = QStringLiteral("The mail server \"%1\" is not a valid host name.")
                           .arg(account.host.trimmed());
        return result;
    }
    const QByteArray url = server.toEncoded();
    const QByteArray from = '<' + message.from.address.trimmed().toUtf8() + '>';
    const QByteArray to = '<' + message.to.address.trimmed().toUtf8() + '>';
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    const QByteArray caFile = account.caFile.toLocal8Bit();
    // libcurl keeps only the pointer to this list, as it does for upload and errorText, so all
    // three must live until curl_easy_perform returns.
    std::unique_ptr<curl_slist, ListDeleter> recipients(curl_slist_append(nullptr, to.constData()));
    Upload upload{ComposeMail(message), 0};
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, implicitTls ? "smtps" : "smtp");
    // Over plain smtp this makes the transfer fail when the server offers no STARTTLS, instead of
    // going on unencrypted.
    curl_easy_setopt(e, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(e, CURLOPT_CAINFO, caFile.constData());
    if (!user.isEmpty()) {
        curl_easy_setopt(e, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(e, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(e, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(e, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(e, CURLOPT_READFUNCTION, &readUpload);
    curl_easy_setopt(e, CURLOPT_READDATA, &upload);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // The asterisk matches every host, so proxies named in the environment are bypassed.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
    // Connecting gets at most 20 seconds of the total: a timeout of 60000 gives 20000 here, one of
    // 5000 stays 5000.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(std::min(account.timeoutMs, 20000)));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(account.timeoutMs));
    // libcurl leaves the progress callback off by default; without this line keepGoing would never
    // be read.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &progress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, keepGoing);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(e);
    if (code == CURLE_OK) {
        result.ok = true;
        return result;
    }
    // The error buffer usually says more than the general text for the code, but it can stay
    // empty, hence the fallback.
    const QString detail = QString::fromUtf8(errorText).trimmed();
    result.error = detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail;
    return result;
}

} // namespace duv
