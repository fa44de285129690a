/*
 * Shows web pages inside the program with script dialogs and console messages suppressed. The page
 * widget starts out as an empty layout and creates its browser view on the first load, then uses
 * that view for later loads.
 */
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
    // False answers the script as if the user had pressed Cancel.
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

QWebEngineView* CreateSilentBrowser(const QString& name, QWidget* parent)
{
    auto* view = new QWebEngineView(parent);
    view->setObjectName(name);
    view->setAccessibleName(QStringLiteral("Web page"));
    // The view owns the page, so both go together. The page is set before the attributes because
    // the view's settings are those of its current page.
    view->setPage(new SilentPage(view));
    view->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    view->settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
    return view;
}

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
        m_view = CreateSilentBrowser(QStringLiteral("WebBrowser_VIN"), this);
        layout()->addWidget(m_view);
    }
    // Keeps the address asked for; links followed in the view do not change it.
    m_url = url;
    m_view->load(url);
}

QUrl WebBrowserPage::url() const
{
    return m_url;
}

} // namespace duv
