#pragma once
// The embedded browser without address bar that the help entries, the import instructions and
// the movie player show pages in. It is silent: script dialogs and errors never pop up. The
// browser engine starts only when a page is first loaded, so a start without it stays light.
#include <QUrl>
#include <QWidget>

class QWebEngineView;

namespace duv {

// An embedded browser that keeps script boxes and console noise to itself and shows PDFs
// with its own viewer; every embedded browser of the suite is made here.
QWebEngineView* CreateSilentBrowser(const QString& name, QWidget* parent);

class WebBrowserPage : public QWidget
{
    Q_OBJECT
public:
    explicit WebBrowserPage(QWidget* parent = nullptr);

    void load(const QUrl& url);
    QUrl url() const;
    // The view, once a page has been loaded; nullptr before.
    QWebEngineView* view() const { return m_view; }

private:
    QWebEngineView* m_view = nullptr;
    QUrl m_url;
};

} // namespace duv
