#pragma once
// "DUV News": the maker's news text in the side tool panel, scrolling upwards in a loop. Each
// time the panel slides out the text is fetched again from "/news.html" on the maker's site;
// when nothing comes back the panel stays empty and nobody is told.
#include <QWidget>

class QTextDocument;
class QTimer;

namespace duv {

class ToolPanelTab;

class NewsPanel : public QWidget
{
    Q_OBJECT
public:
    // Pixels the text moves per second.
    static constexpr int kSpeed = 30;

    explicit NewsPanel(QWidget* parent = nullptr);
    ~NewsPanel() override;

    // Becomes the content of the panels' "DUV News" and follows their slide events: sliding
    // out hides the text and fetches it again, the end of the slide shows it, sliding in hides
    // it and stops a fetch under way.
    void attach(ToolPanelTab* panels);

    // Hides and empties the text, then fetches it. Blocks until the answer or the time limit;
    // window events run meanwhile. Without slide events to wait for, the text shows at once.
    void refresh();
    // Stops a fetch under way and hides the text.
    void cancel();
    // Shows the text (the end of a slide-out).
    void showNews();

    QString plainText() const;
    bool isNewsShown() const { return m_shown; }
    bool isFetching() const { return m_fetching; }
    bool isScrolling() const;
    // How far the text has moved up since it last started at the top.
    int scrollOffset() const { return m_offset; }

Q_SIGNALS:
    // A fetch ended; ok when news came back.
    void refreshed(bool ok);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setNews(const QString& text);
    void step();
    int period() const;
    void updateTimer();

    QTextDocument* m_document;
    QTimer* m_timer;
    int m_newsIndex = -1;
    int m_generation = 0;
    int m_offset = 0;
    bool m_shown = false;
    bool m_sliding = false;
    bool m_fetching = false;
};

} // namespace duv
