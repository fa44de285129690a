/*
 * Fills an editable memo with generated passwords, one to a line, and writes its lines to a text
 * file. The spin boxes give length and number; generate() also reads the type boxes and replaces
 * the memo's text, while random1() and random2() ignore them and add to its end. New lines go in
 * through appendLines(), and save() reads them back through lines(). Both share m_holdsEmptyLine
 * with the memo's textChanged handler, because one empty password and no password look the same in
 * the document.
 */
#include "pim/passwords/PasswordGeneratorPanel.h"

#include "pim/passwords/PasswordGenerator.h"
#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace duv {

namespace {

// Long enough for every distinct character of either set and then some; the memo stays a
// few megabytes at most.
constexpr int kMaxLength = 999;
// With all three types ticked, length 999 gives 999 + 999 + 2 * 500 = 2998 characters, so one
// generate() of 1000 pieces stays near three million.
constexpr int kMaxPieces = 1000;

} // namespace

PasswordGeneratorPanel::PasswordGeneratorPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PasswordGenerator"));

    auto* types =
        named(new QGroupBox(QStringLiteral("Password Type"), this), "GroupBox_PasswordType");
    CheckBox_Numeric = named(new QCheckBox(QStringLiteral("Numeric"), types), "CheckBox_Numeric");
    CheckBox_Char = named(new QCheckBox(QStringLiteral("Char"), types), "CheckBox_Char");
    CheckBox_AlfaNumeric =
        named(new QCheckBox(QStringLiteral("Alfa Numeric"), types), "CheckBox_AlfaNumeric");
    CheckBox_Numeric->setChecked(true);
    auto* typeLayout = new QVBoxLayout(types);
    typeLayout->addWidget(CheckBox_Numeric);
    typeLayout->addWidget(CheckBox_Char);
    typeLayout->addWidget(CheckBox_AlfaNumeric);

    SpinEdit_Length = named(new QSpinBox(this), "SpinEdit_Length");
    // Length 0 is allowed and gives empty passwords, the case m_holdsEmptyLine exists for.
    SpinEdit_Length->setRange(0, kMaxLength);
    SpinEdit_Length->setValue(7);
    SpinEdit_Piece = named(new QSpinBox(this), "SpinEdit_Piece");
    SpinEdit_Piece->setRange(0, kMaxPieces);
    SpinEdit_Piece->setValue(9);
    auto* lengthLabel = named(new QLabel(QStringLiteral("Password Length:"), this), "Label_Length");
    lengthLabel->setBuddy(SpinEdit_Length);
    auto* pieceLabel = named(new QLabel(QStringLiteral("Piece:"), this), "Label_Piece");
    pieceLabel->setBuddy(SpinEdit_Piece);

    Memo_Passwords = named(new QPlainTextEdit(this), "Memo_Passwords");
    setAccessible(Memo_Passwords, QStringLiteral("Generated passwords"));
    Memo_Passwords->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Without wrapping, a line on the screen is one password, however long.
    Memo_Passwords->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo_Passwords->setMinimumHeight(120);

    Button_Generate = named(new QPushButton(QStringLiteral("Generate"), this), "Button_Generate");
    Button_Random1 = named(new QPushButton(QStringLiteral("Random 1"), this), "Button_Random1");
    Button_Random2 = named(new QPushButton(QStringLiteral("Random 2"), this), "Button_Random2");
    Button_Save = named(new QPushButton(QStringLiteral("Save"), this), "Button_Save");

    auto* numbers = new QGridLayout;
    numbers->addWidget(lengthLabel, 0, 0);
    numbers->addWidget(SpinEdit_Length, 0, 1);
    numbers->addWidget(pieceLabel, 1, 0);
    numbers->addWidget(SpinEdit_Piece, 1, 1);
    auto* buttons = new QGridLayout;
    buttons->addWidget(Button_Generate, 0, 0);
    buttons->addWidget(Button_Save, 0, 1);
    buttons->addWidget(Button_Random1, 1, 0);
    buttons->addWidget(Button_Random2, 1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(types);
    layout->addLayout(numbers);
    layout->addWidget(Memo_Passwords, 1);
    layout->addLayout(buttons);

    // Once the document holds anything, typed text included, the flag has done its work. Dropping
    // it here means that a memo the user empties afterwards counts as no lines, not as one empty
    // line.
    connect(Memo_Passwords, &QPlainTextEdit::textChanged, this, [this] {
        if (!Memo_Passwords->document()->isEmpty())
            m_holdsEmptyLine = false;
    });
    connect(Button_Generate, &QPushButton::clicked, this, &PasswordGeneratorPanel::generate);
    connect(Button_Random1, &QPushButton::clicked, this, &PasswordGeneratorPanel::random1);
    connect(Button_Random2, &QPushButton::clicked, this, &PasswordGeneratorPanel::random2);
    connect(Button_Save, &QPushButton::clicked, this, &PasswordGeneratorPanel::save);
}

// Returns null for a null panel and builds nothing. Otherwise navigationPanel becomes the parent
// and so the owner of the generator; a panel without a layout gets one first, since the generator
// is added through it.
PasswordGeneratorPanel* PasswordGeneratorPanel::mountInto(QWidget* navigationPanel)
{
    if (!navigationPanel)
        return nullptr;
    auto* generator = new PasswordGeneratorPanel(navigationPanel);
    QLayout* layout = navigationPanel->layout();
    if (!layout)
        layout = new QVBoxLayout(navigationPanel);
    layout->addWidget(generator);
    return generator;
}

PasswordRecipe PasswordGeneratorPanel::recipe() const
{
    PasswordRecipe r;
    r.length = SpinEdit_Length->value();
    r.numeric = CheckBox_Numeric->isChecked();
    r.letters = CheckBox_Char->isChecked();
    r.alfaNumeric = CheckBox_AlfaNumeric->isChecked();
    return r;
}

void PasswordGeneratorPanel::appendLines(const QStringList& lines)
{
    // A memo of one empty line looks like an empty memo; the flag tells them apart, so every
    // password, empty ones included, is a line of its own.
    QTextDocument* document = Memo_Passwords->document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    for (const QString& line : lines) {
        // The first line goes into the block a document starts with; later ones open a new block.
        // Appending "", "", "ab" sets the flag, then makes a second block, which renders the
        // document non-empty and clears the flag, then a third.
        if (document->isEmpty() && !m_holdsEmptyLine) {
            cursor.insertText(line);
            m_holdsEmptyLine = line.isEmpty();
        } else {
            cursor.insertBlock();
            cursor.insertText(line);
        }
    }
}

QStringList PasswordGeneratorPanel::lines() const
{
    // split() on an empty text returns one empty string, so a memo without lines is answered here.
    // With the flag set, that one empty string is the right answer.
    if (Memo_Passwords->document()->isEmpty() && !m_holdsEmptyLine)
        return {};
    return Memo_Passwords->toPlainText().split(QLatin1Char('\n'));
}

void PasswordGeneratorPanel::generate()
{
    Memo_Passwords->clear();
    // clear() leaves an empty document, for which the textChanged handler keeps the flag, so it is
    // reset by hand before appendLines() reads it.
    m_holdsEmptyLine = false;
    appendLines(GeneratePasswords(recipe(), SpinEdit_Piece->value()));
}

void PasswordGeneratorPanel::random1()
{
    appendLines(RandomPasswords(kRandomSet1, SpinEdit_Length->value(), SpinEdit_Piece->value()));
}

void PasswordGeneratorPanel::random2()
{
    appendLines(RandomPasswords(kRandomSet2, SpinEdit_Length->value(), SpinEdit_Piece->value()));
}

void PasswordGeneratorPanel::save()
{
    const QString path = dialogs().saveFileName(
        QStringLiteral("Save"), QString(), QStringLiteral("Text Files (*.txt);;All Files (*.*)"),
        QStringLiteral("txt"));
    if (path.isEmpty())
        return;
    QString text;
    // Each line ends in CR LF, the last one too, so three passwords give three complete lines and
    // a memo without lines gives an empty text.
    for (const QString& line : lines())
        text += line + QStringLiteral("\r\n");
    QString error;
    if (!WriteTextFile(path, text, &error))
        dialogs().showError(error);
}

} // namespace duv
