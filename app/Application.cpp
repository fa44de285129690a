/*
 * Runs one process from its arguments to its exit code. A help or version request is answered
 * without a window; otherwise the run claims the data root for this instance, shows a splash, lays
 * out a data root that does not exist yet, and builds the main window and the windows that hang on
 * it. These windows are locals of one function, so they live through the event loop and are
 * destroyed in reverse order once it returns. Secondary windows take the main window or its parts,
 * so it has to be built and started first.
 */
#include "app/Application.h"

#include "app/Installer.h"
#include "app/SignalClose.h"
#include "app/SingleInstance.h"
#include "app/TForm1.h"
#include "app/TSplashForm.h"
#include "app/WindowPlacement.h"
#include "media/lyrics/TImage_Downloader.h"
#include "media/lyrics/TLyricsMain.h"
#include "media/music/MusicPage.h"
#include "media/music/TArtistMain.h"
#include "pim/todo/TToDoList_Add.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "services/ProgramIcon.h"
#include "services/Release.h"
#include "services/ServiceWindows.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <memory>

namespace duv {

namespace {

void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("DUVContactManager"));
    QCoreApplication::setApplicationName(QStringLiteral("duvbelvix"));
    QCoreApplication::setApplicationVersion(QString::number(kReleaseNumber));
}

// The program takes no arguments of its own; --help and --version answer on the terminal,
// where there may be no display to open a window on.
bool answersOnTerminal(int argc, char** argv)
{
    // Index 0 is the program's own name. The match is exact: "--version" is answered on the
    // terminal, while "--versions" goes on to a normal start.
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "-h" || argument == "--help" || argument == "--help-all" ||
            argument == "-v" || argument == "--version")
            return true;
    }
    return false;
}

int answerOnTerminal(int argc, char** argv)
{
    QCoreApplication core(argc, argv);
    // The name and version must be set before process(), which prints them for --version.
    nameApplication();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "DUV Belvix keeps a household's and a person's records in one place: planner, "
        "contacts, finances, collections and file tools.\n"
        "Its data lives in the folder DUVCSV of $DUV_DRIVE, or of the home folder when "
        "DUV_DRIVE is not set."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(core); // prints and exits
    return 0;
}

} // namespace

int RunApplication(int argc, char** argv)
{
    if (answersOnTerminal(argc, argv))
        return answerOnTerminal(argc, argv);
    SignalClose::install();
    // The embedded browser shares its GL context with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Qt reads the sharing attribute when the application object is built, so it has to be set
    // above this line.
    QApplication app(argc, argv);
    nameApplication();
    QApplication::setApplicationDisplayName(QStringLiteral("DUV Belvix"));
    // The desktop finds the entry, its name and icon by this, and groups the windows under it.
    QGuiApplication::setDesktopFileName(QStringLiteral(DUV_APP_ID));
    QApplication::setWindowIcon(ProgramIcon());

    // Claimed before the splash and the installer, so a second start on the same data root returns
    // before it lays out a folder.
    SingleInstance instance(DataRoot());
    switch (instance.claim()) {
    case SingleInstance::Claim::First:
        break;
    case SingleInstance::Claim::Raised:
        return 0;
    case SingleInstance::Claim::Unanswered:
        dialogs().showError(QStringLiteral("DUV Belvix is already running with the data folder ") +
                            QDir::toNativeSeparators(DataRoot()) +
                            QStringLiteral(", but does not answer. Close it first."));
        return 1;
    }

    // The QPointer turns null when the splash is deleted, so a later delete through it does
    // nothing.
    QPointer<TSplashForm> splash = new TSplashForm;
    splash->show();
    // The event loop does not run yet, so the splash is painted by hand before the long
    // construction below blocks this thread.
    splash->repaint();
    QApplication::processEvents();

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
    TAbout_Main about(&window);
    TArtistMain artistAdd(&window);
    window.musicPage().attachArtistWindow(artistAdd);
    TLyricsMain lyrics(*window.lyricsPage(), &window);
    // Takes up the lyrics file whose reading Lifecycle::create() began.
    window.lifecycle().loadSecondaryWindowData();
    TImage_Downloader imageDownloader(lyrics, &window);
    TUpdater updater(&window);
    TToDoList_Add toDoAdd(window.toDoList(), &window);
    window.connectHelpWindows(about, updater);
    QObject::connect(&instance, &SingleInstance::raiseRequested, &window,
                     [&window] { BringToFront(window); });

    // Connected before show(), so the first showing cannot be missed.
    QObject::connect(&window, &TForm1::firstShown, [&splash] { delete splash; });
    SignalClose signalClose(window);
    window.show();
    return app.exec();
}

} // namespace duv
