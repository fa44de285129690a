#pragma once
// One e-mail through the user's own SMTP server (libcurl): TLS always, the server's certificate
// verified - STARTTLS, or TLS from the first byte.
#include <QByteArray>
#include <QString>
#include <atomic>

namespace duv {

struct SmtpAccount
{
    QString host;
    int port = 26;
    // TLS from the first byte (the submission port 465) instead of STARTTLS.
    bool implicitTls = false;
    QString user;
    QString password;
    // Certificates to trust besides the system's (a private or test authority).
    QString caFile;
    int timeoutMs = 60000;
};

struct MailBox
{
    QString name;
    QString address;
};

struct MailMessage
{
    MailBox from;
    MailBox to;
    MailBox replyTo;
    // Asks for a read receipt to this box when its address is set.
    MailBox readReceiptTo;
    QString subject;
    QString body;
};

// Why the message cannot go out as it stands, for the user; empty when it can. A line break in
// a name or address would add header lines or SMTP commands of the sender's choosing.
QString MailMessageProblem(const MailMessage& message);

// The message as sent: headers (non-ASCII names as RFC 2047 words) and the body as UTF-8 with
// CR LF line ends, Base64 encoded so no server rewraps or mangles its lines.
QByteArray ComposeMail(const MailMessage& message);

struct MailResult
{
    bool ok = false;
    QString error;
};

// Connects, logs in when a user is set, and sends. Blocks the calling thread; keepGoing false
// stops it early.
MailResult SendMail(const SmtpAccount& account, const MailMessage& message,
                    const std::atomic<bool>* keepGoing = nullptr);

} // namespace duv
