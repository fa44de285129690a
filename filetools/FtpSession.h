#pragma once
// One FTP connection for the "FTP Magic" page, over libcurl: log in on port 21, list the
// current remote folder by bare names (in ASCII), send and fetch files (image type), delete,
// and move between folders. Data connections are active (the server connects back to us);
// no proxy, no TLS. Connecting gives up after 15 s, and a connection that stays silent for
// 60 s counts as lost.
//
// The remote folder is kept here as an absolute path (starting from the folder the server
// logs us into), so every request names its folder and no request depends on where an
// earlier one left the server.
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>

typedef void CURL;

namespace duv {

class FtpSession
{
public:
    FtpSession();
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    // The control port; 21 unless told otherwise.
    void setPort(int port) { m_port = port; }
    int port() const { return m_port; }
    // Called while a request waits on the network, so the window can breathe.
    void setIdle(std::function<void()> idle) { m_idle = std::move(idle); }

    bool isConnected() const { return m_connected; }
    // Connects and logs in; drops any earlier connection first.
    bool connectTo(const QString& host, const QString& user, const QString& password);
    void disconnect();
    QString currentFolder() const { return m_folder; }

    // Each returns false on failure and leaves the reason in errorText(). All need an open
    // connection.
    bool list(QStringList* names);
    // Fetches name from the current remote folder into localFolder under the same name,
    // replacing a file there. Only a plain name is accepted: server input never chooses where
    // on this machine a file is written.
    bool retrieve(const QString& name, const QString& localFolder);
    bool store(const QString& localPath, const QString& name);
    bool remove(const QString& name);
    bool changeFolder(const QString& name);
    bool changeFolderUp();
    QString errorText() const { return m_error; }

    // The names of a bare listing (NLST): one a line, a line's CR dropped, no empty names.
    static QStringList listedNames(QByteArrayView listing);
    // A name that stays inside a local folder: no path separator, not "." or "..".
    static bool isPlainFileName(const QString& name);

private:
    bool perform(const QByteArray& url, const std::function<void(CURL*)>& setup);
    bool requireConnection();
    bool refuseControlCharacters(const QString& name);
    QByteArray folderUrl(const QString& folder) const;
    QByteArray fileUrl(const QString& name) const;
    static QString joinRemote(const QString& folder, const QString& name);
    static size_t onReply(char* data, size_t size, size_t count, void* self);
    static int onProgress(void* self, long long, long long, long long, long long);

    CURL* m_curl = nullptr;
    QString m_host;
    QString m_user;
    QString m_password;
    int m_port = 21;
    bool m_connected = false;
    bool m_performing = false;
    QString m_folder;
    QString m_error;
    QString m_localError;
    QByteArray m_lastReply;
    char m_curlError[256] = {};
    std::function<void()> m_idle;
};

} // namespace duv
