#pragma once
// "Password Keeper:", the side panel that keeps the user's logins behind a master password.
// The panel locks itself whenever a side panel slides out; the master password opens it until
// the next slide-out. The table is stored protected (pim/PasswordTableFile.h) after every Add,
// Edit and Delete.
#include "store/GridRow.h"

#include <QWidget>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace duv {

class GridTable;
class PageHost;
class PasswordGeneratorPanel;
class PasswordLock;
class RecordForm;
class StringGrid;

class PasswordKeeperPanel : public QWidget
{
    Q_OBJECT
public:
    // The columns of "PasswordKeeper.csv", in the order the fields write them.
    enum Column {
        ColDescription,
        ColUserName,
        ColWebsite,
        ColPassword,
        ColCategory,
        ColComment,
        ColumnCount
    };

    // passwords is the main window's table as loaded at start; lockText the text of
    // "Password.ini". The panel becomes the content of the host's "Password Keeper:" side
    // panel and follows its slide events; the generator goes into navigation panel 3.
    PasswordKeeperPanel(GridTable& passwords, const QString& lockText, PageHost& host,
                        QWidget* parent = nullptr);
    ~PasswordKeeperPanel() override;

    // What goes into "Password.ini" at close: the master password's hash (or the plain text
    // it was read as, until it is first used).
    QString lockText() const;
    PasswordGeneratorPanel* generator() const { return m_generator; }
    bool isUnlocked() const { return m_unlocked; }
    // The table may leave the program (export, print, import): unlocked, or the master
    // password given now.
    bool confirmRelease();
    int strength() const;

    // Slide events: a panel slides out, a panel slides in.
    void lock();
    void clearPrompt();

    // The user operations.
    void unlock();
    // First use only (no master password set yet): the typed text becomes the master password
    // and the keeper opens.
    void setFirstPassword();
    void showRecord();
    void addPassword();
    void editPassword();
    void clearFields();
    void deletePassword();
    void showPassword();
    void hidePassword();
    void openWebsite();
    void copyPassword();
    void showGenerator();
    void printPasswords();
    void showChangePassword();
    void changePassword();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanel();
    QWidget* buildEditGroup();
    void wireEvents();
    void mount();
    void setStrength(int value);
    // Shows the table and its fields after the master password was given.
    void openKeeper();
    // Sorts by description with the given record current, then saves; on a failed save the
    // rows go back to what they were and the error is shown.
    bool sortAndSave(const GridRows& before, int currentBefore);
    bool save();

    GridTable& m_passwords;
    PageHost& m_host;
    std::unique_ptr<PasswordLock> m_lock;
    PasswordGeneratorPanel* m_generator = nullptr;
    bool m_unlocked = false;
    // The six fields bound to their columns; on only while unlocked.
    RecordForm* m_form = nullptr;

    QFrame* Panel_EnterPassword = nullptr;
    QLineEdit* Edit_EnterPassword = nullptr;
    QPushButton* Button_OK = nullptr;
    QLabel* Label_FirstUse = nullptr;
    QPushButton* Button_SetPassword = nullptr;
    QFrame* Panel_ChangePassword = nullptr;
    QLineEdit* Edit_NewPassword = nullptr;
    QPushButton* Button_Change = nullptr;

    QWidget* m_content = nullptr;
    StringGrid* StringGrid_Password = nullptr;
    QFrame* GroupBox_Password = nullptr;
    QLineEdit* Edit_Description = nullptr;
    QLineEdit* Edit_UserName = nullptr;
    QLineEdit* Edit_Website = nullptr;
    QToolButton* Button_Website = nullptr;
    QLineEdit* Edit_Password = nullptr;
    QPushButton* Button_ShowPassword = nullptr;
    QPushButton* Button_HidePassword = nullptr;
    QToolButton* Button_CopyPassword = nullptr;
    QLineEdit* Edit_Category = nullptr;
    QPlainTextEdit* Memo_Comment = nullptr;
    QProgressBar* ProgressBar_Strength = nullptr;
    QPushButton* Button_Add = nullptr;
    QPushButton* Button_Edit = nullptr;
    QPushButton* Button_Clear = nullptr;
    QPushButton* Button_Delete = nullptr;
    QToolButton* Image_Generator = nullptr;
};

} // namespace duv
