#pragma once
// The main window: it owns the suite's data for the run, runs the start-up steps when it is
// created and the close steps when it closes.
#include "app/Lifecycle.h"
#include "app/SuiteData.h"
#include "pim/PlannerStore.h"

#include <QMainWindow>

class QStackedWidget;

namespace duv {

class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    // False when start-up stopped (the planner database is missing).
    bool started() const { return m_started; }
    SuiteData& data() { return m_data; }
    Lifecycle& lifecycle() { return m_lifecycle; }

    // The close sequence of a signal: nobody is asked, messages go to standard error, every
    // file is tried. True when everything was written.
    bool closeForSignal();

    // "Close DUV Belvix": the same as the window's close button.
    void closeDUV();

Q_SIGNALS:
    // Emitted once, the first time the window is shown.
    void firstShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildWindow();

    SuiteData m_data;
    PlannerStore m_planner;
    Lifecycle m_lifecycle;
    QStackedWidget* AdvPageControl1 = nullptr;
    bool m_started = false;
    bool m_shown = false;
    bool m_closed = false;
};

} // namespace duv
