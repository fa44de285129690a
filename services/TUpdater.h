#pragma once
// "Check for DUV Belvix Updates": reads the maker's version file and offers the download of a
// newer release. The fetch runs on a worker thread, so the window answers while it waits.
#include "services/SecondaryWindow.h"

#include <QString>
#include <QUrl>
#include <atomic>
#include <memory>

class QLabel;
class QPushButton;
class QThread;

namespace duv {

// What FetchText brought back: the whole body, or why there is none.
struct FetchedText
{
    bool ok = false;
    QByteArray body;
    QString error;
};

// The whole resource at the address, always from the server, with the user agent
// "DUVUpdater"; gives up after timeLimitMs. keepGoing false stops it early.
FetchedText FetchText(const QUrl& address, int timeLimitMs,
                      const std::atomic<bool>* keepGoing = nullptr);

class TUpdater : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit TUpdater(QWidget* parent = nullptr);
    ~TUpdater() override;

    // The limit of one check, 15 s.
    void setTimeLimit(int milliseconds) { m_timeLimitMs = milliseconds; }
    bool isChecking() const { return m_worker != nullptr; }

    QLabel* Image1;
    QLabel* lblStatus;
    QPushButton* AdvGlow_Update; // "Check Update"
    QLabel* Label1;

Q_SIGNALS:
    // A check has ended and its message was shown.
    void checkFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void checkUpdate();
    void finishCheck(const FetchedText& fetched);

    int m_timeLimitMs = 15000;
    QThread* m_worker = nullptr;
    std::shared_ptr<std::atomic<bool>> m_keepGoing;
    bool m_placed = false;
};

} // namespace duv
