#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, kill, Ctrl+C) close the suite the way the window's
// close does, so nothing is lost. Before the window runs, a signal ends the process at once:
// nothing has been loaded that could be written back.
#include <QObject>

class QSocketNotifier;

namespace duv {

class TForm1;

class SignalClose : public QObject
{
    Q_OBJECT
public:
    // Installs the handlers; until watch() a signal ends the process without writing.
    static void install();
    // From now on a signal runs the window's signal close and then quits with the status.
    explicit SignalClose(TForm1& window, QObject* parent = nullptr);
    ~SignalClose() override;

private:
    void onSignal();

    TForm1& m_window;
    QSocketNotifier* m_notifier;
};

} // namespace duv
