/*
 * Runs a Python peer script as a child process and talks to it only through its command line, its
 * standard output and the files it is given. start picks a port, launches the script and polls its
 * output until it reports ready; startRoutes writes its routes to disk and then goes the same way.
 * Stopping is safe to repeat, and the destructor does it too.
 */
#include "tests/support/PeerServer.h"

#include "tests/support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTcpServer>

namespace duv::test {

PeerServer::~PeerServer()
{
    stop();
}

int PeerServer::freePort()
{
    // Listening on port 0 lets the system choose a free port. The probe closes when it goes out of
    // scope, which releases the port for the script to bind.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool PeerServer::start(const QString& script, const QStringList& arguments, int timeoutMs)
{
    m_port = freePort();
    const QString path = QStringLiteral(DUV_PEERS_DIR "/") + script;
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // -B: the peers share a module, and its bytecode is not to land next to the tests.
    m_process.start(
        QStringLiteral("/usr/bin/python3"),
        QStringList{QStringLiteral("-B"), path, QStringLiteral("--port"), QString::number(m_port)} +
            arguments);
    if (!m_process.waitForStarted(timeoutMs))
        return false;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        // Waiting in slices of at most 100 ms lets the loop look at the time limit and the process
        // state in between. The output accumulates, so a READY split over two reads is still
        // found.
        m_process.waitForReadyRead(100);
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        if (m_output.contains(QStringLiteral("READY")))
            return true;
        // Checked after the output, so a script that printed READY and ended at once still counts
        // as started.
        if (m_process.state() == QProcess::NotRunning)
            return false;
    }
    // After a timeout the process is still running; stop or the destructor ends it.
    return false;
}

void PeerServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // The script gets three seconds to end by itself before it is killed; the second wait lets
    // QProcess take note of the exit.
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool PeerServer::startRoutes(const QJsonArray& routes, const QString& folder, const QString& log)
{
    const QString file = folder + QStringLiteral("/routes.json");
    writeFile(file, QJsonDocument(routes).toJson());
    QStringList arguments{QStringLiteral("--routes"), file};
    if (!log.isEmpty())
        arguments << QStringLiteral("--log") << log;
    return start(QStringLiteral("http_routes.py"), arguments);
}

QStringList PeerServer::logLines(const QString& log)
{
    return QString::fromUtf8(readFile(log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace duv::test
