/*
 * Installs itself as the Shell on construction and reinstalls the previous one on destruction, so
 * nested doubles must go in reverse order. Calls in between are only recorded and answer with
 * succeed.
 */
#include "tests/support/RecordingShell.h"

namespace duv::test {

RecordingShell::RecordingShell() : m_previous(Shell::install(this)) {}

RecordingShell::~RecordingShell()
{
    Shell::install(m_previous);
}

bool RecordingShell::openUrl(const QUrl& url)
{
    openedUrls << url;
    return succeed;
}

bool RecordingShell::showInFolder(const QString& path)
{
    shownInFolder << path;
    return succeed;
}

bool RecordingShell::startProgram(const QString& program, const QStringList& arguments)
{
    started << (QStringList{program} + arguments);
    return succeed;
}

} // namespace duv::test
