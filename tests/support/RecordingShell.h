#pragma once
// The test double of the Shell seam: records what would have been opened or started.
#include "platform/Shell.h"

#include <QList>
#include <QStringList>

namespace duv::test {

class RecordingShell : public Shell
{
public:
    RecordingShell();
    ~RecordingShell() override;

    QList<QUrl> openedUrls;
    QStringList shownInFolder;
    QList<QStringList> started; // program first, then its arguments
    bool succeed = true;        // what every call reports

    bool openUrl(const QUrl& url) override;
    bool showInFolder(const QString& path) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;

private:
    Shell* m_previous;
};

} // namespace duv::test
