#pragma once
// The "Sync" page: two folders, each with its drive, folder tree and file list, mirrored both
// ways by the sync button; the run is told line by line in the log.
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
class QToolButton;

namespace duv {

class FolderPane;

class SyncPage : public QWidget
{
    Q_OBJECT
public:
    explicit SyncPage(QWidget* parent = nullptr);

    // "Source" and "Target": choose a folder.
    void browseSource();
    void browseTarget();
    // The sync button: run, then show the target again and say so.
    void syncAndUpdateDisplay();
    // The picture beside the log: run, then show the target again.
    void syncFromPicture();
    // Checks both folders (asking to create a missing target) and mirrors them.
    void runSync();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void log(const QString& line);
    void letEventsRun();

    QLineEdit* edtSource = nullptr;
    QLineEdit* edtTarget = nullptr;
    QPushButton* btnBrowseSource = nullptr;
    QPushButton* Target = nullptr;
    QPushButton* btnSync = nullptr;
    QToolButton* AdvOfficeImage1 = nullptr;
    QPlainTextEdit* memoLog = nullptr;
    QTimeEdit* DateTimePicker1 = nullptr;
    FolderPane* m_source = nullptr;
    FolderPane* m_target = nullptr;
    bool m_running = false;
    qint64 m_lastYield = 0;
};

} // namespace duv
