#pragma once
// One running program per data root. Two programs on one data root would each write their
// own tables at close, and the later would undo the earlier's changes. The first start holds
// a lock and listens on a local socket, both named after the data root; a later start asks it
// to come to the front and leaves.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <memory>

namespace duv {

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString& dataRoot, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Claim {
        First,      // this program runs the data root
        Raised,     // the running program came to the front
        Unanswered, // a program holds the data root but does not answer
    };
    Claim claim();

Q_SIGNALS:
    // A later start asked this one to come to the front.
    void raiseRequested();

private:
    void answer();

    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
};

} // namespace duv
