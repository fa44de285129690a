#pragma once
// The contact mail's settings: the user's SMTP server and account and the maker's contact
// address, kept with the other per-user settings; the password only ever protected.
#include "platform/Mail.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QSpinBox;

namespace duv {

struct ContactMailSettings
{
    SmtpAccount account;
    QString contactAddress;
    bool hasPassword = false;
};

// The stored settings with the password opened; nullopt (error set) when the stored password
// cannot be opened.
std::optional<ContactMailSettings> LoadContactMailSettings(QString* error);
// Writes the settings; the password is replaced only when newPassword is set. False (error
// set) when the password cannot be protected: it is then not stored at all.
bool SaveContactMailSettings(const ContactMailSettings& settings,
                             const std::optional<QString>& newPassword, QString* error);

// "Mail Settings": where the contact mail goes out. A stored password is never shown: the
// field stays empty, and an empty field keeps it.
class MailSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MailSettingsDialog(QWidget* parent = nullptr);

    QLineEdit* EditHost;
    QSpinBox* EditPort;
    QLineEdit* EditUser;
    QLineEdit* EditPassword;
    QLineEdit* EditContact;

    void accept() override;

private:
    ContactMailSettings m_settings;
};

} // namespace duv
