#pragma once
// The "FTP Magic" page: local folder and files on one side, the server's current folder on
// the other, and the operations between them. One operation at a time: the window stays
// live during transfers, and a second operation started meanwhile is refused with a log line
// rather than run nested on the same connection.
#include "filetools/FtpSession.h"

#include <QWidget>

class QAction;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace duv {

class FolderPane;

class FtpPage : public QWidget
{
    Q_OBJECT
public:
    explicit FtpPage(QWidget* parent = nullptr);

    // The connection fields, which the main window fills at start and saves at close.
    QLineEdit* hostEdit() const { return edtHost; }
    QLineEdit* userEdit() const { return edtUser; }
    QLineEdit* passEdit() const { return edtPass; }

    // The server's control port (21).
    void setPort(int port) { m_session.setPort(port); }
    QString localFolder() const;
    void setLocalFolder(const QString& folder);
    bool busy() const { return m_busy; }

    // The page's operations, as its buttons, list and menu start them.
    void connectAndList();
    void uploadFiles();
    void downloadFiles();
    void deleteRemoteFiles();
    void changeRemoteFolder(const QString& entry);

private:
    class Operation;
    bool ensureConnected();
    bool refreshRemoteList();
    QStringList selectedRemote() const;
    void startProgress(int count);
    bool stepProgress();
    void letEventsRun();
    void log(const QString& line);

    QLineEdit* edtHost = nullptr;
    QLineEdit* edtUser = nullptr;
    QLineEdit* edtPass = nullptr;
    QPushButton* btnConnect = nullptr;
    QPushButton* btnUpload = nullptr;
    QPushButton* btnDownload = nullptr;
    QListWidget* FileListBox2_FTP = nullptr;
    QAction* m_deleteAction = nullptr;
    QPlainTextEdit* Memo1_FTP = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    FolderPane* m_local = nullptr;

    FtpSession m_session;
    bool m_busy = false;
    qint64 m_lastYield = 0;
};

} // namespace duv
