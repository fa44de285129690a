/*
 * Stands in for the main window by building its panels under a plain widget and noting each
 * request in a public list that a test reads afterwards. The constructor makes all panels up
 * front, so a page can ask for them at once.
 */
#include "tests/support/RecordingHost.h"

#include "services/ToolPanelTab.h"

namespace duv::test {

RecordingHost::RecordingHost()
{
    window.resize(1200, 820);
    m_toolPanels = new ToolPanelTab(QStringLiteral("AdvToolPanel_Notes"), &window, &window);
    for (const char* caption :
         {"DUV Notes:", "4 Months Calendar:", "Password Keeper:", "Scan Documents:", "Food Images",
          "Drink Images", "Movie Images", "Contacts", "Software", "DUV News"})
        m_toolPanels->addPanel(QLatin1String(caption));
    m_reminderPanels = new ToolPanelTab(QStringLiteral("AdvToolPanelTab_Rem"), &window, &window);
    m_reminderPanels->addPanel(QStringLiteral("Reminder Notes/Documents"));
    // Objects are named AdvNavBarPanel0 to AdvNavBarPanel9. The window owns them as their parent;
    // m_navigation only points at them.
    for (int i = 0; i < 10; ++i) {
        auto* panel = new QWidget(&window);
        panel->setObjectName(QStringLiteral("AdvNavBarPanel") + QString::number(i));
        panel->hide();
        m_navigation << panel;
    }
}

RecordingHost::~RecordingHost() = default;

void RecordingHost::showFloatingPicture(const QString& path)
{
    // Hiding clears just the flag, so the paths shown stay listed.
    floatingPictures << path;
    floatingShown = true;
}

QWidget* RecordingHost::navigationPanel(int index) const
{
    // An index outside 0 to 9 gives null.
    return m_navigation.value(index, nullptr);
}

} // namespace duv::test
