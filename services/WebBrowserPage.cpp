#include "services/WebBrowserPage.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace duv {

namespace {

// Script alerts, confirmations, prompts and console errors stay inside the page.
class SilentPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override
    {
        return false;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override
    {
    }
};

} // namespace

WebBrowserPage::WebBrowserPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WebBrowser"));
    setAccessibleName(QStringLiteral("Web Browser"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void WebBrowserPage::load(const QUrl& url)
{
    if (!m_view) {
        m_view = new QWebEngineView(this);
        m_view->setObjectName(QStringLiteral("WebBrowser_VIN"));
        m_view->setAccessibleName(QStringLiteral("WebBrowser_VIN"));
        m_view->setPage(new SilentPage(m_view));
        m_view->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
        layout()->addWidget(m_view);
    }
    m_url = url;
    m_view->load(url);
}

QUrl WebBrowserPage::url() const
{
    return m_url;
}

} // namespace duv
