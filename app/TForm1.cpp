#include "app/TForm1.h"

#include "platform/Dialogs.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>

namespace duv {

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), m_lifecycle(m_data, m_planner)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("DUV Belvix"));
    m_started = m_lifecycle.create();
    if (!m_started)
        return;
    buildWindow();
}

void TForm1::buildWindow()
{
    AdvPageControl1 = new QStackedWidget(this);
    AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
    AdvPageControl1->setAccessibleName(QStringLiteral("AdvPageControl1"));
    setCentralWidget(AdvPageControl1);

    QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    fileMenu->setObjectName(QStringLiteral("File1"));
    QAction* closeAction = fileMenu->addAction(QStringLiteral("Close DUV Belvix"));
    closeAction->setObjectName(QStringLiteral("CloseDUV"));
    closeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(closeAction, &QAction::triggered, this, &TForm1::closeDUV);

    statusBar()->setObjectName(QStringLiteral("AdvOfficeStatusBar1"));

    // The outer size the window starts with, centred on the desktop.
    resize(1245 - 17, 955 - 37);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - QPoint(1245 / 2, 955 / 2));
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    m_lifecycle.firstShow();
    Q_EMIT firstShown();
}

void TForm1::closeDUV()
{
    close();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (m_closed || !m_started) {
        event->accept();
        return;
    }
    if (!m_lifecycle.close(Lifecycle::CloseMode::Window)) {
        event->ignore();
        return;
    }
    m_closed = true;
    m_planner.close();
    event->accept();
}

bool TForm1::closeForSignal()
{
    if (m_closed || !m_started)
        return true;
    ConsoleDialogs console;
    Dialogs* previous = Dialogs::install(&console);
    const bool ok = m_lifecycle.close(Lifecycle::CloseMode::Signal);
    Dialogs::install(previous);
    m_closed = true;
    m_planner.close();
    return ok;
}

} // namespace duv
