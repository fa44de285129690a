#include "tests/support/RecordingHost.h"

#include "services/ToolPanelTab.h"

namespace duv::test {

RecordingHost::RecordingHost(const QStringList& toolPanelCaptions)
{
    window.resize(1200, 820);
    if (!toolPanelCaptions.isEmpty()) {
        m_toolPanels = new ToolPanelTab(QStringLiteral("AdvToolPanel_Notes"), &window, &window);
        for (const QString& caption : toolPanelCaptions)
            m_toolPanels->addPanel(caption);
    }
    m_reminderPanels = new ToolPanelTab(QStringLiteral("AdvToolPanelTab_Rem"), &window, &window);
    m_reminderPanels->addPanel(QStringLiteral("Reminder Notes/Documents"));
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
    floatingPictures << path;
    floatingShown = true;
}

QWidget* RecordingHost::navigationPanel(int index) const
{
    return m_navigation.value(index, nullptr);
}

} // namespace duv::test
