/*
 * Sends desktop requests through one replaceable object: the installed one if there is one,
 * otherwise a DesktopShell built on first use. That one hands URLs and detached programs to Qt and
 * asks the file manager over D-Bus to select a file.
 */
#include "platform/Shell.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace duv {

namespace {

Shell* g_installed = nullptr;

DesktopShell& desktopShell()
{
    static DesktopShell instance;
    return instance;
}

} // namespace

Shell& Shell::instance()
{
    return g_installed ? *g_installed : desktopShell();
}

Shell* Shell::install(Shell* shell)
{
    // The previous pointer goes back to the caller, who can install it again afterwards.
    Shell* previous = g_installed;
    g_installed = shell;
    return previous;
}

Shell& shell()
{
    return Shell::instance();
}

bool DesktopShell::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool DesktopShell::showInFolder(const QString& path)
{
    // The freedesktop file-manager interface selects the file; without one, open its folder.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs, not paths, and a startup id, left empty here.
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // Blocks for up to 3000 ms; an error reply or a timeout leads to the folder below.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    return openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

bool DesktopShell::startProgram(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace duv
