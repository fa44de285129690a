#pragma once
// The "Scan Documents:" side panel: scans paper documents and business cards from a SANE
// scanner into the scan folder, adds picture files to it, and keeps a strip of what is there.
// The main window puts one into its tool strip; every page that scans slides that one out by
// its caption (kScanPanelCaption) and needs nothing else of it.
//
// Scanner progress and failures go into the main window's title, never into a box. The
// device list and the scan run off the window's thread; the panel refuses a second scan while
// one runs and can cancel it. Nothing but the finished JPEG is ever written to the folder.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <atomic>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QThread;

namespace duv {

class PictureStrip;
class ToolPanelTab;

inline const QString kScanPanelCaption = QStringLiteral("Scan Documents:");

class ScanPanel : public QWidget
{
    Q_OBJECT
public:
    // Fills the strip from the scan folder (created when missing) and shows its newest file.
    explicit ScanPanel(QWidget* parent = nullptr);
    ~ScanPanel() override;

    // Becomes the content of the strip's "Scan Documents:" panel.
    void attach(ToolPanelTab& panels);

    // The folder "Scan" in the per-user program folder.
    static QString scanFolder();

    // The strip entry the panel remembers (full path), empty for none; the picture shown.
    QString rememberedEntry() const { return m_entry; }
    QString shownPath() const { return m_shown; }
    PictureStrip* strip() const { return m_strip; }
    QMenu* pictureMenu() const { return m_menu; }
    bool isScanning() const { return bool(m_cancel); }
    // The last progress text put into the window title.
    QString progressText() const { return m_progress; }

    // The user operations.
    void scan();
    void cancelScan();
    void saveTo();
    void openFolder();
    void openFile();
    void addDocument();
    void renameDocument();
    void printDocument();
    void deleteImage();
    void selectEntry(const QString& path);
    void openEntry();

Q_SIGNALS:
    // A scan ended: the new file, or empty when it was cancelled or failed.
    void scanFinished(const QString& path);

private:
    struct ScanJob;

    void buildPanel();
    void fillStrip();
    void setProgress(const QString& text);
    void chooseScanner(const std::shared_ptr<ScanJob>& job);
    void pageScanned(const std::shared_ptr<ScanJob>& job);
    void finishScan(const QString& path);
    void startJob(const std::shared_ptr<ScanJob>& job,
                  void (ScanPanel::*next)(const std::shared_ptr<ScanJob>&));
    void showPicture(const QString& path);
    void captionChanged(const QString& text);
    // Adds the file to the strip (or finds it there) as the selected, remembered entry.
    void addEntry(const QString& path);
    void setEntries(const QStringList& paths, const QString& selected);

    QLabel* Image_Scan = nullptr;
    QLineEdit* Edit_ScanFile = nullptr;
    PictureStrip* m_strip = nullptr;
    QPushButton* Button_Scan = nullptr;
    QPushButton* Button_CancelScan = nullptr;
    QPushButton* Button_SaveTo = nullptr;
    QPushButton* Button_OpenFolder = nullptr;
    QMenu* m_menu = nullptr;

    QString m_entry;
    QString m_shown;
    QString m_progress;
    QPointer<QThread> m_thread;
    std::shared_ptr<std::atomic<bool>> m_cancel;
};

// Whether a name typed for a file may become one in its folder: no path separators, no "..",
// nothing the file system refuses.
bool IsPlainFileName(const QString& name);

} // namespace duv
