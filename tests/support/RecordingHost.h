#pragma once
// The main window's side of the page interface for page tests: a plain window with the side
// tool panels, the reminder panel and the ten navigation panels, recording what pages ask.
#include "services/PageHost.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QWidget>

namespace duv::test {

class RecordingHost : public PageHost
{
public:
    // The side tool strip carries the main window's panels, "DUV Notes:" … "DUV News".
    RecordingHost();
    ~RecordingHost() override;

    void ShowPage(int page) override { shownPages << page; }
    void markMegaItem(int bar, int item) override { megaMarks << qMakePair(bar, item); }
    void showFloatingPicture(const QString& path) override;
    void hideFloatingPicture() override { floatingShown = false; }
    ToolPanelTab* toolPanels() const override { return m_toolPanels; }
    ToolPanelTab* reminderPanels() const override { return m_reminderPanels; }
    QWidget* navigationPanel(int index) const override;
    void selectNavigationPanel(int index) override { selectedPanels << index; }
    void markFilePresent(const QString& relative) override { filesPresent << relative; }

    QWidget window;
    QList<int> shownPages;
    QList<int> selectedPanels;
    QList<QPair<int, int>> megaMarks;
    QStringList floatingPictures;
    QStringList filesPresent;
    bool floatingShown = false;

private:
    ToolPanelTab* m_toolPanels = nullptr;
    ToolPanelTab* m_reminderPanels = nullptr;
    QList<QWidget*> m_navigation;
};

} // namespace duv::test
