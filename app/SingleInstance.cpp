#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace duv {

namespace {

const QByteArray kRaise = QByteArrayLiteral("raise\n");
const QByteArray kRaised = QByteArrayLiteral("raised\n");

// The data root as every start spells it, though it may not exist yet.
QString sameSpelling(const QString& dataRoot)
{
    const QFileInfo root(dataRoot);
    if (root.exists())
        return root.canonicalFilePath();
    const QString parent = QFileInfo(root.absolutePath()).canonicalFilePath();
    return (parent.isEmpty() ? root.absolutePath() : parent) + QLatin1Char('/') + root.fileName();
}

} // namespace

SingleInstance::SingleInstance(const QString& dataRoot, QObject* parent) : QObject(parent)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray key =
        QCryptographicHash::hash(sameSpelling(dataRoot).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(24);
    const QString base = folder + QStringLiteral("/duvbelvix-") + QString::fromLatin1(key);
    m_socketPath = base + QStringLiteral(".socket");
    m_lock = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
    // Only a dead program's lock is taken over, never one that is merely old: the program may
    // have run for days.
    m_lock->setStaleLockTime(0);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Claim SingleInstance::claim()
{
    // The lock, not the socket, decides: a lock left by a program that died is taken over,
    // and two starts at the same moment cannot both win.
    if (m_lock->tryLock(0)) {
        QLocalServer::removeServer(m_socketPath);
        m_server.listen(m_socketPath);
        return Claim::First;
    }
    // The holder may be starting and not listen yet: keep asking for a few seconds.
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(500)) {
            socket.write(kRaise);
            socket.flush();
            QByteArray reply;
            while (!reply.endsWith('\n') && socket.waitForReadyRead(int(deadline.remainingTime())))
                reply += socket.readAll();
            if (reply == kRaised)
                return Claim::Raised;
        }
        QThread::msleep(100);
    }
    return Claim::Unanswered;
}

void SingleInstance::answer()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == kRaise) {
                Q_EMIT raiseRequested();
                socket->write(kRaised);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}

} // namespace duv
