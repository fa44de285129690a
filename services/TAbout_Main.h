#pragma once
// "About_Main": the product and its release, the maker's home page, and a short message to the
// maker sent through the user's own mail server. The send runs on a worker thread.
#include "services/SecondaryWindow.h"

#include <atomic>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QThread;

namespace duv {

class TAbout_Main : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit TAbout_Main(QWidget* parent = nullptr);
    ~TAbout_Main() override;

    bool isSending() const { return m_worker != nullptr; }

    QLabel* Label1;                    // "DUV Belvix" in large type
    QLabel* Label2;                    // "DUV Belvix v10003"
    QPushButton* AdvGlowButton1;       // "DUV Belvix": the home page
    QPushButton* AdvGlowButton2;       // "Close"
    QPushButton* Image1;               // the picture, also the home page
    QGroupBox* GroupBox1;              // "Contact Us:"
    QLineEdit* a1_Mail1_Mail1;         // "Full Name:"
    QLineEdit* LabeledEdit1_Mail1;     // "Email:"
    QPlainTextEdit* Memo1_Mail1;       // "Comments:"
    QPushButton* AdvGlowButton3_Mail1; // send
    QPushButton* MailSettingsButton;   // "Mail Settings..."

Q_SIGNALS:
    // A send has ended and its message was shown.
    void sendFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openHomePage();
    void sendMail();
    void editMailSettings();

    QThread* m_worker = nullptr;
    std::shared_ptr<std::atomic<bool>> m_keepGoing;
    bool m_placed = false;
};

} // namespace duv
