/*
 * Builds the product window with its contact form and sends the form's message without blocking
 * the GUI. sendMail() loads the stored mail settings, checks the message and hands copies to a
 * worker thread; the result comes back through a shared object once the thread has finished.
 * m_worker is both the thread and the busy flag, set and cleared on the GUI thread, and
 * m_keepGoing tells a running send to stop when the window is destroyed.
 */
#include "services/TAbout_Main.h"

#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Mail.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "services/MailSettings.h"
#include "services/ProgramIcon.h"
#include "services/Release.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

namespace duv {

TAbout_Main::TAbout_Main(QWidget* parent)
    : SecondaryWindow(QStringLiteral("TAbout_Main"), QStringLiteral("About_Main"), parent)
{
    resize(533, 392);
    const QString homeHint = QStringLiteral("DUV Belvix Home");

    Label1 = named(new QLabel(QStringLiteral("DUV Belvix"), this), "Label1");
    QFont large = Label1->font();
    large.setPointSize(24);
    large.setBold(true);
    Label1->setFont(large);
    Label2 =
        named(new QLabel(QStringLiteral("DUV Belvix v") + QString::number(kReleaseNumber), this),
              "Label2");
    // A flat button instead of a label, so the picture can be clicked and reached by keyboard.
    Image1 = named(new QPushButton(this), "Image1");
    Image1->setFlat(true);
    Image1->setIcon(ProgramIcon());
    Image1->setIconSize(QSize(96, 96));
    Image1->setToolTip(homeHint);
    setAccessible(Image1, QStringLiteral("DUV Belvix logo"), homeHint);
    AdvGlowButton1 = named(new QPushButton(QStringLiteral("DUV Belvix"), this), "AdvGlowButton1");
    AdvGlowButton1->setToolTip(homeHint);
    AdvGlowButton2 = named(new QPushButton(QStringLiteral("Close"), this), "AdvGlowButton2");

    GroupBox1 = named(new QGroupBox(QStringLiteral("Contact Us:"), this), "GroupBox1");
    a1_Mail1_Mail1 = named(new QLineEdit(GroupBox1), "a1_Mail1_Mail1");
    LabeledEdit1_Mail1 = named(new QLineEdit(GroupBox1), "LabeledEdit1_Mail1");
    Memo1_Mail1 = named(new QPlainTextEdit(GroupBox1), "Memo1_Mail1");
    AdvGlowButton3_Mail1 =
        named(new QPushButton(QStringLiteral("Send"), GroupBox1), "AdvGlowButton3_Mail1");
    AdvGlowButton3_Mail1->setToolTip(QStringLiteral("Send us email"));
    MailSettingsButton =
        named(new QPushButton(QStringLiteral("Mail Settings..."), GroupBox1), "MailSettingsButton");
    MailSettingsButton->setToolTip(QStringLiteral("The mail server your message goes out through"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Full Name:"), a1_Mail1_Mail1);
    fields->addRow(QStringLiteral("Email:"), LabeledEdit1_Mail1);
    fields->addRow(QStringLiteral("Comments:"), Memo1_Mail1);
    auto* mailButtons = new QHBoxLayout;
    mailButtons->addWidget(MailSettingsButton);
    mailButtons->addStretch();
    mailButtons->addWidget(AdvGlowButton3_Mail1);
    auto* contact = new QVBoxLayout(GroupBox1);
    contact->addLayout(fields);
    contact->addLayout(mailButtons);

    auto* product = new QVBoxLayout;
    product->addWidget(Image1, 0, Qt::AlignHCenter);
    product->addWidget(Label1, 0, Qt::AlignHCenter);
    product->addWidget(Label2, 0, Qt::AlignHCenter);
    product->addStretch();
    product->addWidget(AdvGlowButton1);
    product->addWidget(AdvGlowButton2);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(product);
    layout->addWidget(GroupBox1, 1);

    connect(AdvGlowButton1, &QPushButton::clicked, this, &TAbout_Main::openHomePage);
    connect(Image1, &QPushButton::clicked, this, &TAbout_Main::openHomePage);
    // Closing only hides the window, and nothing here clears the fields, so a typed message is
    // still there at the next show.
    connect(AdvGlowButton2, &QPushButton::clicked, this, &QDialog::close);
    connect(AdvGlowButton3_Mail1, &QPushButton::clicked, this, &TAbout_Main::sendMail);
    connect(MailSettingsButton, &QPushButton::clicked, this, &TAbout_Main::editMailSettings);
}

TAbout_Main::~TAbout_Main()
{
    if (m_worker) {
        *m_keepGoing = false;
        // A running QThread must not be destroyed, so wait first. The finished handler is queued
        // to this thread, which is blocked here, so it cannot delete the worker as well.
        m_worker->wait();
        delete m_worker;
    }
}

void TAbout_Main::showEvent(QShowEvent* event)
{
    SecondaryWindow::showEvent(event);
    if (m_placed)
        return;
    // Centred at the first show only; later shows keep the place the user moved it to. On a
    // 1920x1040 area at 0,0 the 533x392 window goes to 959 - 266, 519 - 195, that is 693,324.
    m_placed = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TAbout_Main::openHomePage()
{
    shell().openUrl(QUrl(MakerPage(QStringLiteral("Home"), QStringLiteral("/"))));
    close();
}

void TAbout_Main::editMailSettings()
{
    MailSettingsDialog box(this);
    box.exec();
}

void TAbout_Main::sendMail()
{
    // A second send would overwrite m_worker and lose the running thread.
    if (isSending())
        return;
    QString error;
    const auto settings = LoadContactMailSettings(&error);
    if (!settings) {
        dialogs().showError(error);
        return;
    }
    if (settings->account.host.isEmpty() || settings->contactAddress.isEmpty()) {
        dialogs().showError(QStringLiteral(
            "Please enter your mail server and the contact address under \"Mail Settings...\" "
            "first."));
        return;
    }
    const MailBox maker{QStringLiteral("DUV Belvix"), settings->contactAddress};
    const MailBox user{a1_Mail1_Mail1->text(), LabeledEdit1_Mail1->text()};
    // The boxes go by position, so a swapped pair of them would still compile.
    const MailMessage message{
        user, maker, maker, user, QStringLiteral("DUV Belvix Mail"), Memo1_Mail1->toPlainText()};
    // Checked before the thread starts, so a refused message leaves the button and the busy state
    // untouched.
    if (const QString problem = MailMessageProblem(message); !problem.isEmpty()) {
        dialogs().showError(problem);
        return;
    }

    AdvGlowButton3_Mail1->setEnabled(false);
    m_keepGoing = std::make_shared<std::atomic<bool>>(true);
    auto result = std::make_shared<MailResult>();
    // The worker gets copies, since widgets may be read only on the GUI thread; sharing the result
    // and the flag keeps both alive for whichever side finishes last.
    m_worker =
        QThread::create([account = settings->account, message, result, keepGoing = m_keepGoing] {
            *result = SendMail(account, message, keepGoing.get());
        });
    // Connected before start(), or a quick send could finish unheard. With this as context the
    // handler runs on the GUI thread, after the worker has written the result.
    connect(m_worker, &QThread::finished, this, [this, result] {
        m_worker->deleteLater();
        // Cleared before the message box, so isSending() is already false while the box is open.
        m_worker = nullptr;
        AdvGlowButton3_Mail1->setEnabled(true);
        if (result->ok)
            dialogs().showMessage(QStringLiteral("Your eMail has been sent."));
        else
            dialogs().showError(result->error);
        Q_EMIT sendFinished();
    });
    m_worker->start();
}

} // namespace duv
