#pragma once
// The password generator of the navigation bar's panel "Contacts/Password Generator": a batch
// of random passwords into a memo, which can be saved to a text file.
#include <QWidget>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace duv {

struct PasswordRecipe;

class PasswordGeneratorPanel : public QWidget
{
    Q_OBJECT
public:
    explicit PasswordGeneratorPanel(QWidget* parent = nullptr);

    // Puts the generator at the end of a navigation-bar panel's content.
    static PasswordGeneratorPanel* mountInto(QWidget* navigationPanel);

    QPlainTextEdit* resultMemo() const { return Memo_Passwords; }
    // The memo's lines as "Save" writes them.
    QStringList lines() const;

    // The user operations.
    void generate();
    void random1();
    void random2();
    void save();

private:
    PasswordRecipe recipe() const;
    void appendLines(const QStringList& lines);

    QCheckBox* CheckBox_Numeric;
    QCheckBox* CheckBox_Char;
    QCheckBox* CheckBox_AlfaNumeric;
    QSpinBox* SpinEdit_Length;
    QSpinBox* SpinEdit_Piece;
    QPlainTextEdit* Memo_Passwords;
    QPushButton* Button_Generate;
    QPushButton* Button_Random1;
    QPushButton* Button_Random2;
    QPushButton* Button_Save;
    bool m_holdsEmptyLine = false;
};

} // namespace duv
