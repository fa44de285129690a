/*
 * Runs FTP requests one after another through a single libcurl handle. connectTo makes the login
 * request and learns the starting folder; after that, listings, transfers, deletes and folder
 * moves work from m_folder and hand perform a URL plus a small function that sets the options of
 * that request. perform blocks until curl is done, but curl calls back into onProgress meanwhile,
 * so the idle hook can run other code in the middle of a request; m_performing turns a nested one
 * away. Failures come back as false with the reason in m_error, and some also end the connection.
 */
#include "filetools/FtpSession.h"

#include "filetools/TreeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cctype>
#include <cerrno>
#include <curl/curl.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace duv {

namespace {

constexpr long kConnectSeconds = 15;
constexpr long kIdleSeconds = 60;

// libcurl's global setup has to come before its first handle and is needed once per process;
// call_once keeps to that even if sessions are built on several threads.
void initCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Collects a listing in memory. curl treats any return value other than the byte count it offered
// as a failed write, so the full count goes back.
size_t appendTo(char* data, size_t size, size_t count, void* target)
{
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// Borrows the descriptor and the error string and closes neither; it must stay alive until perform
// returns.
struct FileSink
{
    int fd;
    QString* error;
};

size_t writeToFile(char* data, size_t size, size_t count, void* target)
{
    auto* sink = static_cast<FileSink*>(target);
    const size_t length = size * count;
    for (size_t done = 0; done < length;) {
        // write may take only part of the block, so the loop goes on from the first unwritten
        // byte.
        const ssize_t n = ::write(sink->fd, data + done, length - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *sink->error = qt_error_string(errno);
            // A count short of what was offered makes curl stop the transfer. The reason stored in
            // the sink reaches the user because perform prefers m_localError to curl's generic
            // write error.
            return 0;
        }
        done += size_t(n);
    }
    return length;
}

size_t readFromFile(char* buffer, size_t size, size_t count, void* source)
{
    auto* file = static_cast<QFile*>(source);
    const qint64 n = file->read(buffer, qint64(size * count));
    // Zero means end of file to curl, so a read error needs the abort code, or a truncated upload
    // would look complete. The abort surfaces as CURLE_ABORTED_BY_CALLBACK, which also drops the
    // connection.
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

// Failures after which the control connection is gone (or was never usable).
bool losesConnection(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_LOGIN_DENIED:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_URL_MALFORMAT:
    case CURLE_ABORTED_BY_CALLBACK:
        return true;
    // Other failures, such as a refused delete or folder change, leave the login usable.
    default:
        return false;
    }
}

} // namespace

FtpSession::FtpSession()
{
    initCurl();
}

FtpSession::~FtpSession()
{
    disconnect();
}

// Judges the text alone, without touching the disk: "a.txt" and "..." pass, "../a.txt" and "a\b"
// do not.
bool FtpSession::isPlainFileName(const QString& name)
{
    // A leading ":" names a Qt resource, which Qt's path joining takes for absolute.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.startsWith(QLatin1Char(':')) && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// The old session is dropped before the new host is checked, so a rejected host name also leaves
// the object disconnected.
bool FtpSession::connectTo(const QString& host, const QString& user, const QString& password)
{
    disconnect();
    m_host = host.trimmed();
    m_user = user;
    m_password = password;
    // These characters would end or reshape the host part of the URL; with "a/b", for instance,
    // curl would connect to "a".
    static const QString forbidden = QStringLiteral("/?#@[] \t\r\n\\");
    for (QChar c : m_host) {
        if (forbidden.contains(c)) {
            m_error = QStringLiteral("Invalid host name: ") + host;
            return false;
        }
    }
    if (m_host.isEmpty()) {
        m_error = QStringLiteral("No host name given.");
        return false;
    }
    m_connected = true; // the login request is the connection's first request
    // Stands as the current folder if the server reports no absolute login folder below.
    m_folder = QStringLiteral("/");
    const bool ok = perform(folderUrl(QString()),
                            [](CURL* curl) { curl_easy_setopt(curl, CURLOPT_NOBODY, 1L); });
    // perform drops the connection only for some error codes, so a failed login request is cleaned
    // up here whatever its code.
    if (!ok) {
        const QString error = m_error;
        disconnect();
        m_error = error;
        return false;
    }
    // The string belongs to the curl handle, so it is copied into m_folder at once.
    char* entry = nullptr;
    if (curl_easy_getinfo(m_curl, CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry &&
        entry[0] == '/')
        m_folder = QString::fromUtf8(entry);
    return true;
}

void FtpSession::disconnect()
{
    // While a request runs, curl is still using the handle further up the stack, so only the
    // session state is reset and the handle stays for a later call.
    if (m_curl && !m_performing) {
        curl_easy_cleanup(m_curl); // says QUIT to a live connection
        m_curl = nullptr;
    }
    m_connected = false;
    m_folder.clear();
}

bool FtpSession::requireConnection()
{
    if (m_connected)
        return true;
    m_error = QStringLiteral("Not connected.");
    return false;
}

bool FtpSession::refuseControlCharacters(const QString& name)
{
    // A line break in a name would smuggle a second command onto the control connection.
    for (QChar c : name) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0)) {
            m_error = QStringLiteral("Invalid file name: ") + name;
            return true;
        }
    }
    return false;
}

// An absolute name replaces the folder. Otherwise exactly one slash joins them: "/pub" and "a.txt"
// give "/pub/a.txt", "/" and "a.txt" give "/a.txt".
QString FtpSession::joinRemote(const QString& folder, const QString& name)
{
    if (name.startsWith(QLatin1Char('/')))
        return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QByteArray FtpSession::folderUrl(const QString& folder) const
{
    QByteArray host;
    if (m_host.contains(QLatin1Char(':'))) // an IPv6 address
        host = '[' + m_host.toUtf8() + ']';
    else
        host = QUrl::toAce(m_host);
    // toAce yields nothing for a name it cannot convert; the name then goes to the resolver as
    // typed.
    if (host.isEmpty())
        host = m_host.toUtf8();
    QByteArray url = "ftp://" + host + ':' + QByteArray::number(m_port) + '/';
    if (folder.isEmpty())
        return url;
    // "%2F" makes the path absolute; one CWD to the whole folder.
    const QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return url + "%2F/";
    url += "%2F";
    for (const QString& part : parts)
        url += QUrl::toPercentEncoding(part) + '/';
    return url;
}

// Encoding keeps characters with a meaning in URLs inside the name: "a#1.txt" is sent as
// "a%231.txt" instead of being cut at the "#".
QByteArray FtpSession::fileUrl(const QString& name) const
{
    return folderUrl(m_folder) + QUrl::toPercentEncoding(name);
}

size_t FtpSession::onReply(char* data, size_t size, size_t count, void* self)
{
    // Every reply line of the server passes here; the last one explains a failure best.
    auto* session = static_cast<FtpSession*>(self);
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    // A reply starts with its three-digit code, as in "550 No such file"; lines that begin
    // otherwise do not replace the last one kept.
    if (line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])))
        session->m_lastReply = line;
    return size * count;
}

// Returning 0 lets the transfer go on; another value would make curl abort it. The idle hook may
// re-enter this object, which is why perform checks m_performing.
int FtpSession::onProgress(void* self, long long, long long, long long, long long)
{
    auto* session = static_cast<FtpSession*>(self);
    if (session->m_idle)
        session->m_idle();
    return 0;
}

// Sends one request and blocks until it ends. The options set here are common to all requests;
// setup adds its own last, and whatever it points curl at must live until perform returns.
bool FtpSession::perform(const QByteArray& url, const std::function<void(CURL*)>& setup)
{
    if (!requireConnection())
        return false;
    if (m_performing) {
        m_error = QStringLiteral("Another request is still running.");
        return false;
    }
    if (!m_curl)
        m_curl = curl_easy_init();
    if (!m_curl) {
        m_error = QStringLiteral("Out of memory.");
        return false;
    }
    CURL* curl = m_curl;
    // A reset keeps the live connection; only the options of the last request go.
    curl_easy_reset(curl);
    m_curlError[0] = 0;
    // Cleared for each request, so a reply or local error from an earlier one cannot explain this
    // failure.
    m_lastReply.clear();
    m_localError.clear();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, m_user.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, m_password.toUtf8().constData());
    // "-" selects active mode with the machine's default address, so the server opens the data
    // connection to us.
    curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    // This option counts in milliseconds: 15 * 1000 = 15000. It limits the wait for the server to
    // open the data connection.
    curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, kConnectSeconds * 1000);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, kIdleSeconds);
    // Together with the next option: a transfer that averages less than 1 byte per second for 60
    // seconds is given up as a timeout.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kIdleSeconds);
    // Keeps curl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_curlError);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &FtpSession::onReply);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    // curl calls the progress function only when this is switched off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &FtpSession::onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    setup(curl);

    m_performing = true;
    const CURLcode code = curl_easy_perform(curl);
    m_performing = false;
    if (code == CURLE_OK)
        return true;

    // The most specific reason wins: a local disk error, then the server's own 4xx or 5xx reply,
    // then curl's detailed message, and last the general text for the code.
    if (!m_localError.isEmpty())
        m_error = m_localError;
    else if (!m_lastReply.isEmpty() && (m_lastReply[0] == '4' || m_lastReply[0] == '5'))
        m_error = QString::fromUtf8(m_lastReply);
    else if (m_curlError[0])
        m_error = QString::fromUtf8(m_curlError);
    else
        m_error = QString::fromUtf8(curl_easy_strerror(code));
    // From here on requests fail with "Not connected." until connectTo succeeds again.
    if (losesConnection(code)) {
        const QString error = m_error;
        disconnect();
        m_error = error;
    }
    return false;
}

// The result is emptied first, so a failure leaves an empty list rather than the previous one.
bool FtpSession::list(QStringList* names)
{
    names->clear();
    QByteArray data;
    if (!perform(folderUrl(m_folder), [&data](CURL* curl) {
            curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 1L);
            curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 1L);
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendTo);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &data);
        }))
        return false;
    *names = listedNames(data);
    return true;
}

// "a.txt\r\nb.txt" gives "a.txt" and "b.txt": the first line ends at index 6 and loses its CR, and
// the last one, having no line feed, runs to the end of the data.
QStringList FtpSession::listedNames(QByteArrayView listing)
{
    QStringList names;
    qsizetype start = 0;
    while (start < listing.size()) {
        qsizetype end = listing.indexOf('\n', start);
        if (end < 0)
            end = listing.size();
        QByteArrayView name = listing.sliced(start, end - start);
        if (name.endsWith('\r'))
            name.chop(1);
        if (!name.isEmpty())
            names.append(QString::fromUtf8(name));
        start = end + 1;
    }
    return names;
}

bool FtpSession::retrieve(const QString& name, const QString& localFolder)
{
    if (!requireConnection())
        return false;
    if (!isPlainFileName(name)) {
        m_error = QStringLiteral("Refused: \"") + name +
                  QStringLiteral("\" is not a plain file name and would be written outside ") +
                  localFolder;
        return false;
    }
    if (refuseControlCharacters(name))
        return false;
    // The name is only ever the last component inside the open local folder, and the file is
    // written beside it and renamed over it: a failed transfer leaves the old file, and a link
    // of that name is replaced rather than written through to wherever it points.
    const int folder = ::open(QFile::encodeName(QFileInfo(localFolder).absoluteFilePath()),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        m_error = qt_error_string(errno);
        return false;
    }
    const QByteArray localName = QFile::encodeName(name);
    // A file replaced keeps its permissions; a new one gets the usual ones.
    struct stat old;
    // A symbolic link is not followed and does not count as a regular file, so its target's mode
    // is never taken over.
    const bool replacesFile =
        fstatat(folder, localName.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(old.st_mode);
    // Tells a failed request, whose reason perform has stored, from a failure of the replacement
    // itself, which comes back only as an error number.
    bool transferFailed = false;
    const auto transfer = [&](int fd) {
        FileSink sink{fd, &m_localError};
        transferFailed = !perform(fileUrl(name), [&sink](CURL* curl) {
            curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &writeToFile);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        });
        // EIO serves only as a nonzero result to make ReplaceFileAt report failure; its text is
        // not shown to the user.
        return transferFailed ? EIO : 0;
    };
    const int error =
        ReplaceFileAt(folder, localName, replacesFile ? old.st_mode & 07777 : 0666, transfer);
    ::close(folder);
    // A failed transfer has left its reason already.
    if (error && !transferFailed)
        m_error = qt_error_string(error);
    return error == 0;
}

bool FtpSession::store(const QString& localPath, const QString& name)
{
    if (!requireConnection() || refuseControlCharacters(name))
        return false;
    // fileUrl would encode the slash, but it is decoded again for the server and would name a file
    // in another folder.
    if (name.contains(QLatin1Char('/'))) {
        m_error = QStringLiteral("Invalid file name: ") + name;
        return false;
    }
    // A pipe or device would block the read; only plain files are sent.
    if (!QFileInfo(localPath).isFile()) {
        m_error = QStringLiteral("Not a file: ") + localPath;
        return false;
    }
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    return perform(fileUrl(name), [&file](CURL* curl) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &readFromFile);
        curl_easy_setopt(curl, CURLOPT_READDATA, &file);
        // Announces the size at opening, so curl knows how many bytes the upload should have.
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    });
}

// Sends DELE with an absolute path as an extra command of a request that transfers nothing. The
// request itself names the login folder, so the delete does not depend on entering m_folder.
bool FtpSession::remove(const QString& name)
{
    if (!requireConnection() || refuseControlCharacters(name))
        return false;
    const QByteArray command = "DELE " + joinRemote(m_folder, name).toUtf8();
    // curl keeps only the pointer to this list, so it is freed after perform has returned.
    curl_slist* commands = curl_slist_append(nullptr, command.constData());
    const bool ok = perform(folderUrl(QString()), [commands](CURL* curl) {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_QUOTE, commands);
    });
    curl_slist_free_all(commands);
    return ok;
}

// Resolves the name locally first: from "/pub", "a" gives "/pub/a" and "../etc" gives "/etc". The
// request without a body then makes the server enter that folder, and m_folder moves only if it
// agrees.
bool FtpSession::changeFolder(const QString& name)
{
    if (!requireConnection() || refuseControlCharacters(name))
        return false;
    const QString folder = QDir::cleanPath(joinRemote(m_folder, name));
    if (!perform(folderUrl(folder), [](CURL* curl) { curl_easy_setopt(curl, CURLOPT_NOBODY, 1L); }))
        return false;
    m_folder = folder;
    return true;
}

// Works like changeFolder on the parent: "/pub/a" becomes "/pub", and "/pub" becomes "/".
bool FtpSession::changeFolderUp()
{
    if (!requireConnection())
        return false;
    QString parent = QDir::cleanPath(m_folder + QStringLiteral("/.."));
    if (parent.isEmpty() || parent == QLatin1String(".."))
        parent = QStringLiteral("/");
    if (!perform(folderUrl(parent), [](CURL* curl) { curl_easy_setopt(curl, CURLOPT_NOBODY, 1L); }))
        return false;
    m_folder = parent;
    return true;
}

} // namespace duv
