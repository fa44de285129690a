#include "app/Application.h"

#include "app/Installer.h"
#include "app/SignalClose.h"
#include "app/TForm1.h"
#include "app/TSplashForm.h"
#include "finance/FinanceWindows.h"
#include "media/MediaWindows.h"
#include "pim/todo/TToDoList_Add.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "services/ServiceWindows.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <memory>

namespace duv {

int RunApplication(int argc, char** argv)
{
    SignalClose::install();
    // The embedded browser shares its GL context with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("DUVContactManager"));
    QApplication::setApplicationName(QStringLiteral("duvbelvix"));

    QPointer<TSplashForm> splash = new TSplashForm;
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    QApplication::setApplicationDisplayName(QStringLiteral("DUV Belvix"));

    if (!QFileInfo::exists(DataRoot())) {
        QString error;
        if (!InstallDataRoot(&error)) {
            delete splash;
            dialogs().showError(error);
            return 1;
        }
    }

    TForm1 window;
    if (!window.started()) {
        delete splash;
        return 1;
    }
    // Every secondary window lives until the process ends.
    TForm2 selectList(&window);
    window.connectServices(selectList);
    TBudget_Main1 expensesAdd(&window);
    TAbout_Main about(&window);
    TArtistMain artistAdd(&window);
    TLyricsMain lyrics(&window);
    window.lifecycle().loadSecondaryWindowData();
    TImage_Downloader imageDownloader(&window);
    TUpdater updater(&window);
    TToDoList_Add toDoAdd(window.toDoList(), &window);

    QObject::connect(&window, &TForm1::firstShown, [&splash] { delete splash; });
    SignalClose signalClose(window);
    window.show();
    return app.exec();
}

} // namespace duv
