#include "pim/diary/NewsPanel.h"

#include "platform/Net.h"
#include "platform/Settings.h"
#include "platform/TextFile.h"
#include "services/ToolPanelTab.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPointer>
#include <QTextDocument>
#include <QTimer>

namespace duv {

namespace {

const QString kNewsCaption = QStringLiteral("DUV News");
const QString kNewsPath = QStringLiteral("/news.html");
constexpr int kMargin = 8;
constexpr int kGap = 40;
// A pixel per tick at kSpeed pixels a second.
constexpr int kTickMs = 1000 / NewsPanel::kSpeed;

// The news is somebody else's HTML: it may lay text out, but it gets nothing else, no pictures
// and no files, from here or anywhere.
class NewsDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

} // namespace

NewsPanel::NewsPanel(QWidget* parent)
    : QWidget(parent), m_document(new NewsDocument(this)), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("ScrollText_News"));
    setAccessibleName(kNewsCaption);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setMinimumHeight(120);
    m_document->setDocumentMargin(0);
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &NewsPanel::step);
}

NewsPanel::~NewsPanel()
{
    // A fetch that is still waiting further down the stack must stop, not come back here.
    ++m_generation;
}

void NewsPanel::attach(ToolPanelTab* panels)
{
    if (!panels)
        return;
    m_newsIndex = panels->indexOf(kNewsCaption);
    if (m_newsIndex < 0)
        return;
    panels->setPanelContent(m_newsIndex, this);
    connect(panels, &ToolPanelTab::tabSlideOut, this, [this](int index) {
        if (index != m_newsIndex)
            return;
        // The old text goes at once; the fetch starts once the slide has begun, so the panel
        // moves while the request waits.
        m_sliding = true;
        const int scheduled = ++m_generation;
        m_shown = false;
        setNews(QString());
        QTimer::singleShot(0, this, [this, scheduled] {
            if (scheduled == m_generation)
                refresh();
        });
    });
    connect(panels, &ToolPanelTab::tabSlideOutDone, this, [this](int index) {
        if (index != m_newsIndex)
            return;
        m_sliding = false;
        showNews();
    });
    connect(panels, &ToolPanelTab::tabSlideIn, this, [this] {
        m_sliding = false;
        cancel();
    });
}

void NewsPanel::refresh()
{
    const int generation = ++m_generation;
    m_shown = false;
    setNews(QString());
    m_fetching = true;

    HttpRequest request;
    request.url = QUrl(MakerSite() + kNewsPath);
    request.connectTimeoutMs = 5000;
    request.totalTimeoutMs = 10000;
    request.maxBytes = 1024 * 1024;
    request.headers = {QByteArrayLiteral("Accept: text/html, text/plain;q=0.5")};
    const QPointer<NewsPanel> self(this);
    const HttpReply reply =
        HttpGet(request, [self, generation] { return self && self->m_generation == generation; });
    // The panel may be gone, or a newer fetch or a slide-in may have taken over, while the
    // window's events ran.
    if (!self || m_generation != generation)
        return;
    m_fetching = false;
    if (reply.ok)
        setNews(DecodeText(reply.body));
    if (!m_sliding)
        showNews();
    Q_EMIT refreshed(reply.ok);
}

void NewsPanel::cancel()
{
    ++m_generation;
    m_fetching = false;
    m_shown = false;
    updateTimer();
    update();
}

void NewsPanel::showNews()
{
    m_shown = true;
    updateTimer();
    update();
}

QString NewsPanel::plainText() const
{
    return m_document->toPlainText();
}

bool NewsPanel::isScrolling() const
{
    return m_timer->isActive();
}

void NewsPanel::setNews(const QString& text)
{
    if (text.isEmpty())
        m_document->clear();
    else if (Qt::mightBeRichText(text))
        m_document->setHtml(text);
    else
        m_document->setPlainText(text);
    m_document->setDefaultFont(font());
    m_document->setTextWidth(std::max(0, width() - 2 * kMargin));
    // New text starts readable at the top.
    m_offset = 0;
    updateTimer();
    update();
}

int NewsPanel::period() const
{
    // The text comes round from the bottom as it leaves at the top, at least a panel apart.
    return std::max(std::max(1, height()), int(m_document->size().height()) + kGap);
}

void NewsPanel::step()
{
    m_offset = (m_offset + 1) % period();
    update();
}

void NewsPanel::updateTimer()
{
    const bool run = m_shown && isVisible() && !m_document->isEmpty();
    if (run && !m_timer->isActive())
        m_timer->start();
    else if (!run)
        m_timer->stop();
}

void NewsPanel::paintEvent(QPaintEvent*)
{
    if (!m_shown || m_document->isEmpty())
        return;
    QPainter painter(this);
    painter.setClipRect(rect());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    const int top = kMargin - m_offset;
    for (const int y : {top, top + period()}) {
        if (y >= height())
            continue;
        painter.save();
        painter.translate(kMargin, y);
        m_document->documentLayout()->draw(&painter, context);
        painter.restore();
    }
}

void NewsPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_document->setTextWidth(std::max(0, width() - 2 * kMargin));
}

void NewsPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTimer();
}

void NewsPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateTimer();
}

} // namespace duv
