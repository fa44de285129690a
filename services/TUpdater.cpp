/*
 * Fetches a small text file holding a release number and compares it with this program's own. A
 * click starts checkUpdate(), which runs FetchText() on a worker thread; the finished handler
 * passes the result to finishCheck() on the GUI thread, and that reports an error, says the
 * program is up to date, or offers to open the download address. m_worker is the busy flag as well
 * as the thread, and m_keepGoing stops a fetch when the window is destroyed.
 */
#include "services/TUpdater.h"

#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Net.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "services/ProgramIcon.h"
#include "services/Release.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <optional>

namespace duv {

namespace {

const QString kTitle = QStringLiteral("DUV Belvix");

// A host setting; unset, the maker's site.
QString hostSetting(const QString& key)
{
    return HostSetting(key, MakerSite());
}

// The release number in a version file: its trimmed text when that is digits only. Anything
// else - a decimal, an error page, a body too long to be one number - is no release number.
std::optional<int> releaseNumber(const QByteArray& body)
{
    if (body.size() > 1024)
        return std::nullopt;
    const QByteArray text = body.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // toInt() would also take a sign, so the digits are checked first: "10004" with a line end
    // gives 10004, while "-5" and "1.5" give nothing.
    for (const char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    bool ok = false;
    // Digits too many for an int, such as 99999999999, clear ok and count as no number.
    const int number = text.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace

FetchedText FetchText(const QUrl& address, int timeLimitMs, const std::atomic<bool>* keepGoing)
{
    HttpRequest request;
    request.url = address;
    request.userAgent = QByteArrayLiteral("DUVUpdater");
    // Asks caches on the way for a fresh copy, or a new release could stay unnoticed.
    request.headers = {QByteArrayLiteral("Cache-Control: no-cache"),
                       QByteArrayLiteral("Pragma: no-cache")};
    // Connecting alone may use up the whole limit; the total still holds.
    request.connectTimeoutMs = timeLimitMs;
    request.totalTimeoutMs = timeLimitMs;
    // Enough to tell a version file from a page that is none.
    request.maxBytes = 64 * 1024;
    // Blocks until the request ends. Without a flag the callback keeps answering true, so only the
    // limits end the fetch early.
    const HttpReply reply = HttpGet(request, [keepGoing] { return !keepGoing || *keepGoing; });
    FetchedText fetched;
    fetched.ok = reply.ok;
    fetched.body = reply.body;
    fetched.error = reply.error;
    return fetched;
}

TUpdater::TUpdater(QWidget* parent)
    : SecondaryWindow(QStringLiteral("TUpdater"), QStringLiteral("Check for DUV Belvix Updates"),
                      parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(348, 288);

    Image1 = named(new QLabel(this), "Image1");
    Image1->setFixedSize(145, 145);
    Image1->setPixmap(ProgramIcon().pixmap(145, 145));
    Image1->setAlignment(Qt::AlignCenter);
    setAccessible(Image1, QStringLiteral("DUV Belvix logo"));
    lblStatus = named(new QLabel(this), "lblStatus");
    lblStatus->setAlignment(Qt::AlignCenter);
    AdvGlow_Update = named(new QPushButton(QStringLiteral("Check Update"), this), "AdvGlow_Update");
    AdvGlow_Update->setDefault(true);
    Label1 = named(new QLabel(this), "Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setText(QStringLiteral("Current Version: v") + QString::number(kReleaseNumber));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image1, 0, Qt::AlignHCenter);
    layout->addWidget(lblStatus);
    layout->addWidget(AdvGlow_Update, 0, Qt::AlignHCenter);
    layout->addWidget(Label1);

    connect(AdvGlow_Update, &QPushButton::clicked, this, &TUpdater::checkUpdate);
}

TUpdater::~TUpdater()
{
    if (m_worker) {
        *m_keepGoing = false;
        // The flag asks the fetch to stop; the wait is needed because a QThread must not be
        // deleted while it runs. The GUI thread blocks here until FetchText() returns.
        m_worker->wait();
        delete m_worker;
    }
}

void TUpdater::showEvent(QShowEvent* event)
{
    SecondaryWindow::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    // A check goes on while the window is closed, so its status text must not be reset when the
    // window comes back.
    if (!isChecking())
        lblStatus->setText(QStringLiteral("Click to check for updates"));
}

void TUpdater::checkUpdate()
{
    if (isChecking())
        return;
    lblStatus->setText(QStringLiteral("Checking for updates..."));
    AdvGlow_Update->setEnabled(false);

    const QUrl address(hostSetting(QStringLiteral("Hosts/UpdateServer")) +
                       QStringLiteral("/update/version.txt"));
    // Copied, so that the worker never reads a member the GUI thread may change.
    const int limit = m_timeLimitMs;
    m_keepGoing = std::make_shared<std::atomic<bool>>(true);
    auto result = std::make_shared<FetchedText>();
    m_worker = QThread::create([address, limit, result, keepGoing = m_keepGoing] {
        *result = FetchText(address, limit, keepGoing.get());
    });
    // Connected before start(), so a quick fetch is not missed; the queued handler runs on the GUI
    // thread after the result is written.
    connect(m_worker, &QThread::finished, this, [this, result] {
        m_worker->deleteLater();
        // Cleared first, so isChecking() is already false during the message box and when
        // checkFinished() goes out.
        m_worker = nullptr;
        finishCheck(*result);
    });
    m_worker->start();
}

void TUpdater::finishCheck(const FetchedText& fetched)
{
    AdvGlow_Update->setEnabled(true);
    // A fetch that failed says nothing about the releases: reporting the latest version then
    // would tell someone offline that they are up to date.
    if (!fetched.ok) {
        lblStatus->setText(QStringLiteral("Error."));
        dialogs().showTitledMessage(
            kTitle, QStringLiteral("Unable to check for updates.\n") + fetched.error,
            Dialogs::BoxIcon::Error);
        Q_EMIT checkFinished();
        return;
    }
    // A body that is no release number counts as the current release, so no download is offered
    // for it.
    const int latest = releaseNumber(fetched.body).value_or(kReleaseNumber);
    // With release 10003, an answer of 10003 or less is up to date and 10004 brings the question.
    if (latest < kReleaseNumber + 1) {
        dialogs().showTitledMessage(kTitle, QStringLiteral("You are using the latest version."),
                                    Dialogs::BoxIcon::Information);
    } else if (dialogs().askTitledYesNo(QStringLiteral("DUV Belvix Update"),
                                        QStringLiteral("A new version of DUV Belvix is available.\n"
                                                       "Do you want to download it now?"))) {
        shell().openUrl(QUrl(hostSetting(QStringLiteral("Hosts/DownloadServer")) +
                             QStringLiteral("/Downloads/DUV_Belvix.exe")));
    }
    lblStatus->setText(QStringLiteral("Done."));
    Q_EMIT checkFinished();
}

} // namespace duv
