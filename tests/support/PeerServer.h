#pragma once
// Starts a loopback peer server (a script of tests/peers run by Debian's python3) on a free
// port and stops it at the end of the test.
#include <QJsonArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace duv::test {

class PeerServer
{
public:
    ~PeerServer();

    // Runs tests/peers/<script> with the arguments and "--port" set to a free loopback port;
    // waits until the script prints "READY" on its standard output.
    bool start(const QString& script, const QStringList& arguments = {}, int timeoutMs = 15000);
    // Runs http_routes.py over the routes, written to routes.json in folder; with a log, each
    // path asked for is appended to it.
    bool startRoutes(const QJsonArray& routes, const QString& folder, const QString& log = {});
    // The requests a peer appended to its log, one a line; none before the first.
    static QStringList logLines(const QString& log);
    void stop();
    int port() const { return m_port; }
    QString output() const { return m_output; }

    static int freePort();

private:
    QProcess m_process;
    QString m_output;
    int m_port = 0;
};

} // namespace duv::test
