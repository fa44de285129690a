#pragma once
// The "Search Files" page: the hits of the criteria panel's search, in the order found, and a
// preview of the chosen file (pictures in the image viewer, documents in the browser).
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QTabWidget;
class QWebEngineView;

namespace duv {

class SearchCriteriaPanel;

class SearchFilesPage : public QWidget
{
    Q_OBJECT
public:
    explicit SearchFilesPage(QWidget* parent = nullptr);
    ~SearchFilesPage() override;

    // Connects the navigation bar's criteria panel: each folder or mask change searches.
    void attachCriteria(SearchCriteriaPanel* panel);

    // Searches with the panel's criteria. Called while a search runs, it abandons that one
    // and starts over with the criteria as they are now.
    void runSearch();
    bool searching() const { return m_running; }

    // Shows the selected result in the matching preview tab.
    void previewSelected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Kind { Picture, Document, Other };
    static Kind kindOf(const QString& path);
    void showPicture(const QString& path);
    void showDocument(const QString& path);
    void fitPicture();
    void flushHits();
    bool letEventsRun(quint64 generation);

    QPointer<SearchCriteriaPanel> m_criteria;
    QListWidget* FileListBoxEx1_Search = nullptr;
    QTabWidget* m_previewTabs = nullptr;
    QWidget* m_browserTab = nullptr;
    QWebEngineView* z1_Search = nullptr; // made on the first document shown
    QLabel* Image_Search = nullptr;
    QPixmap m_picture;

    QStringList m_pendingHits;
    quint64 m_generation = 0;
    bool m_running = false;
    bool m_firstYield = true;
    qint64 m_lastYield = 0;
};

} // namespace duv
