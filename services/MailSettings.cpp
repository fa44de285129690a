/*
 * Loads, saves and edits the account that the contact mail is sent through. The values live in
 * QSettings, with the password passed through ProtectValue on the way in and UnprotectValue on the
 * way out. The dialog loads them when constructed, keeps them as its working copy and writes them
 * back on OK; a typed password travels separately, so that an empty field can mean no change.
 */
#include "services/MailSettings.h"

#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Secrets.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

namespace duv {

namespace {

const QString kHost = QStringLiteral("Mail/SmtpHost");
const QString kPort = QStringLiteral("Mail/SmtpPort");
const QString kUser = QStringLiteral("Mail/SmtpUser");
const QString kPassword = QStringLiteral("Mail/SmtpPassword");
const QString kContact = QStringLiteral("Mail/ContactAddress");
// Certificates to trust besides the system's, for a server with a private authority.
const QString kCaFile = QStringLiteral("Mail/CaFile");
// Used when the stored port is missing, is not a number or lies outside 1 to 65535.
constexpr int kDefaultPort = 26;

} // namespace

std::optional<ContactMailSettings> LoadContactMailSettings(QString* error)
{
    const QSettings store;
    ContactMailSettings settings;
    settings.account.host = store.value(kHost).toString().trimmed();
    bool ok = false;
    const int port = store.value(kPort).toInt(&ok);
    // A stored "587" is used as it is, while "70000", "0" and "abc" all give 26.
    settings.account.port = ok && port > 0 && port < 65536 ? port : kDefaultPort;
    // The submission port that speaks TLS at once; every other port uses STARTTLS.
    settings.account.implicitTls = settings.account.port == 465;
    settings.account.user = store.value(kUser).toString();
    settings.account.caFile = store.value(kCaFile).toString();
    settings.contactAddress = store.value(kContact).toString().trimmed();
    const QString stored = store.value(kPassword).toString();
    // Set from the stored text before it is opened, so it says that a password exists, not that it
    // could be read.
    settings.hasPassword = !stored.isEmpty();
    if (settings.hasPassword) {
        const auto plain = UnprotectValue(stored, error);
        if (!plain)
            return std::nullopt;
        settings.account.password = *plain;
    }
    return settings;
}

bool SaveContactMailSettings(const ContactMailSettings& settings,
                             const std::optional<QString>& newPassword, QString* error)
{
    QSettings store;
    std::optional<QString> protectedPassword;
    // There are three cases: a new password is protected, an empty new one clears the stored
    // password, and none at all leaves it alone unless it is still plain text. Protection comes
    // before the first setValue, so a failure leaves every stored setting unchanged.
    if (newPassword) {
        protectedPassword = newPassword->isEmpty() ? QString() : ProtectValue(*newPassword, error);
        if (!protectedPassword)
            return false;
    } else if (settings.hasPassword && !IsProtectedValue(store.value(kPassword).toString())) {
        // A password someone put there in plain text is protected at this write.
        protectedPassword = ProtectValue(settings.account.password, error);
        if (!protectedPassword)
            return false;
    }
    // implicitTls is not stored because loading derives it from the port; the certificate file
    // setting is not written here either.
    store.setValue(kHost, settings.account.host.trimmed());
    store.setValue(kPort, settings.account.port);
    store.setValue(kUser, settings.account.user);
    store.setValue(kContact, settings.contactAddress.trimmed());
    if (protectedPassword)
        store.setValue(kPassword, *protectedPassword);
    store.sync();
    return true;
}

MailSettingsDialog::MailSettingsDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MailSettingsDialog"));
    setWindowTitle(QStringLiteral("Mail Settings"));
    QString error;
    if (const auto stored = LoadContactMailSettings(&error))
        m_settings = *stored;
    else
        m_settings.hasPassword = true; // unreadable, but there: an empty field keeps it

    EditHost = named(new QLineEdit(m_settings.account.host, this), "EditHost");
    EditPort = named(new QSpinBox(this), "EditPort");
    // The spin box keeps the port within the range that loading accepts.
    EditPort->setRange(1, 65535);
    EditPort->setValue(m_settings.account.port);
    EditUser = named(new QLineEdit(m_settings.account.user, this), "EditUser");
    EditPassword = named(new QLineEdit(this), "EditPassword");
    EditPassword->setEchoMode(QLineEdit::Password);
    if (m_settings.hasPassword)
        EditPassword->setPlaceholderText(QStringLiteral("(stored; type to replace)"));
    EditContact = named(new QLineEdit(m_settings.contactAddress, this), "EditContact");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("SMTP &server:"), EditHost);
    form->addRow(QStringLiteral("&Port:"), EditPort);
    form->addRow(QStringLiteral("&User name:"), EditUser);
    form->addRow(QStringLiteral("Pass&word:"), EditPassword);
    form->addRow(QStringLiteral("&Contact address:"), EditContact);
    auto* layout = new QVBoxLayout(this);
    // A password that could not be opened is reported inside the dialog, above the fields, so a
    // new one can still be typed.
    if (!error.isEmpty())
        layout->addWidget(new QLabel(error, this));
    layout->addLayout(form);
    AddOkCancelButtons(*this, *layout);
}

void MailSettingsDialog::accept()
{
    m_settings.account.host = EditHost->text();
    m_settings.account.port = EditPort->value();
    m_settings.account.user = EditUser->text();
    m_settings.contactAddress = EditContact->text();
    // Stays unset for an empty field, which tells the save to keep the stored password; the dialog
    // therefore cannot clear one.
    std::optional<QString> password;
    if (!EditPassword->text().isEmpty())
        password = EditPassword->text();
    QString error;
    if (!SaveContactMailSettings(m_settings, password, &error)) {
        dialogs().showError(error);
        // Returning before QDialog::accept() keeps the dialog open with everything the user typed.
        return;
    }
    QDialog::accept();
}

} // namespace duv
