#pragma once
// The "Software" side panel: the programs installed on this computer (the desktop's
// application entries), with their removal started from here, their program file shown in
// the file manager, or their menu entry removed.
//
// The list is read off the window's thread (the entries and one dpkg-query for all of them);
// a second Load while one runs is refused. The removal runs the program's own uninstall
// command as the desktop does it (pkexec for a package); removing an entry only ever touches
// the user's own files.
#include <QPointer>
#include <QWidget>

class QPushButton;
class QThread;
class QTreeWidget;
class QTreeWidgetItem;

namespace duv {

class ToolPanelTab;

class SoftwarePanel : public QWidget
{
    Q_OBJECT
public:
    explicit SoftwarePanel(QWidget* parent = nullptr);
    ~SoftwarePanel() override;

    // Becomes the content of the strip's "Software" panel.
    void attach(ToolPanelTab& panels);

    // The user operations, on the selected entry.
    void load();
    void uninstall();
    void showProgramFile();
    void remove();

    bool isLoading() const { return m_loader != nullptr; }
    QTreeWidget* list() const { return ListView_Software; }

Q_SIGNALS:
    // A load finished and the list shows its result.
    void loaded();

private:
    QTreeWidgetItem* selectedEntry() const;

    QPointer<QThread> m_loader;
    QTreeWidget* ListView_Software = nullptr;
    QPushButton* Button_LoadSoftware = nullptr;
    QPushButton* Button_Uninstall = nullptr;
    QPushButton* Button_RemoveSoftware = nullptr;
};

} // namespace duv
