#pragma once
// What a page may ask of the main window. Pages never include each other or the window:
// cross-page links (showing another page, the floating picture panel, the side tool panels,
// the navigation panels) go through this interface, which the main window implements.
#include <QString>

class QWidget;

namespace duv {

class ToolPanelTab;

// A page with something to do each time the main window makes it the displayed page
// (ShowPage). Not on every QWidget show: restoring a minimised window shows the page again, and
// must not copy the record back over what the user is typing.
class ShownPage
{
public:
    virtual ~ShownPage() = default;
    virtual void pageShown() = 0;
};

class PageHost
{
public:
    virtual ~PageHost() = default;

    // Makes a page (index of the page control) the displayed page.
    virtual void ShowPage(int page) = 0;
    // Marks an item of mega-menu bar 1 or 3.
    virtual void markMegaItem(int bar, int item) = 0;
    // The floating picture panel of the side bar.
    virtual void showFloatingPicture(const QString& path) = 0;
    virtual void hideFloatingPicture() = 0;
    // The side tool panels ("DUV Notes:" … "DUV News") and the reminder panel.
    virtual ToolPanelTab* toolPanels() const = 0;
    virtual ToolPanelTab* reminderPanels() const = 0;
    // The content widget of a navigation-bar panel (panel index = page index, 0 to 9).
    virtual QWidget* navigationPanel(int index) const = 0;
    // Opens a navigation-bar panel (which shows its page, as a click on it does).
    virtual void selectNavigationPanel(int index) = 0;
    // A page that creates its data file says so, so the close writes it from then on.
    virtual void markFilePresent(const QString& relativePath) = 0;
};

} // namespace duv
