/*
 * Runs a password list behind a master-password prompt: a grid over m_passwords, edit fields tied
 * to its current row, and buttons to add, change, delete and copy. lock() puts the prompt in front
 * and openKeeper() opens the list; m_unlocked records which holds, and the operations that change,
 * copy or print records check it. m_form carries texts between table and fields, and a change to
 * the table keeps a copy of the old rows until save() has run. mount() places the panel among the
 * host's tool panels, whose slide-out signal locks it again, and puts the password generator on
 * the contacts page.
 */
#include "pim/passwords/PasswordKeeperPanel.h"

#include "pim/passwords/PasswordGeneratorPanel.h"
#include "pim/passwords/PasswordLock.h"
#include "pim/passwords/PasswordTableFile.h"
#include "pim/passwords/SecretClipboard.h"
#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "services/PageHost.h"
#include "services/PageIndex.h"
#include "services/Printing.h"
#include "services/ToolPanelTab.h"
#include "store/GridTable.h"
#include "store/RecordForm.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace duv {

namespace {

const QString kPanelCaption = QStringLiteral("Password Keeper:");
// The form's path, the path in save() and the name reported to the host all come from this
// constant, so they cannot drift apart.
const QString kTableFile = QStringLiteral("PasswordKeeper.csv");
const QString kLockFile = QStringLiteral("Password.ini");
const QString kIncorrect = QStringLiteral("Incorrect password ");
const QString kAdded = QStringLiteral("Confirmation, You have added your password info");
const QString kChanged = QStringLiteral("Confirmation, You have changed your password info");
const QString kDeleted = QStringLiteral("Confirmation, You have deleted your password info");
const QString kDeleteQuestion = QStringLiteral("Delete selected password?");
const QString kPasswordChanged = QStringLiteral("You have changed your password");
const QString kFirstUse = QStringLiteral(
    "No master password has been set yet: it is empty. Press OK to open the keeper, or type a "
    "master password and press \"Set Password\" to protect your logins with it now.");
// Points one key press adds to the strength bar: 12 presses give 96, and the 13th fills it to 100.
constexpr int kStrengthStep = 8;
// Masked fields show "*" for every character, whatever the style's own mask.
const QString kStarMask = QStringLiteral("QLineEdit { lineedit-password-character: 42; }");

QLineEdit* maskedLine(const char* name, QWidget* parent)
{
    auto* line = named(new QLineEdit(parent), name);
    line->setEchoMode(QLineEdit::Password);
    line->setStyleSheet(kStarMask);
    return line;
}

QLabel* labelFor(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// The generator button's picture: a key.
QIcon keyIcon()
{
    // A desktop without an icon theme, or with one that lacks this icon, gives a null icon; the
    // key is then drawn by hand.
    const QIcon themed = QIcon::fromTheme(QStringLiteral("dialog-password"));
    if (!themed.isNull())
        return themed;
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 110, 20), 2.5));
    p.setBrush(QColor(240, 190, 60));
    // The key's head and the ring inside it share the centre (10, 16): 3 + 7 and 8 + 2 across, 9 +
    // 7 and 14 + 2 down. The shaft starts at the head's right edge, 3 + 14 = 17, at the same
    // height.
    p.drawEllipse(QRectF(3, 9, 14, 14));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(8, 14, 4, 4));
    QPainterPath shaft;
    shaft.moveTo(17, 16);
    shaft.lineTo(29, 16);
    shaft.moveTo(25, 16);
    shaft.lineTo(25, 21);
    shaft.moveTo(28, 16);
    shaft.lineTo(28, 20);
    p.drawPath(shaft);
    return QIcon(pixmap);
}

} // namespace

// The order of the calls matters: wireEvents() needs the widgets of buildPanel() and creates
// m_form, mount() connects signals to lock(), and lock() uses both m_form and m_content. Ending
// with lock() makes the panel start closed, with the prompt that fits the stored password.
PasswordKeeperPanel::PasswordKeeperPanel(GridTable& passwords, const QString& lockText,
                                         PageHost& host, QWidget* parent)
    : QWidget(parent), m_passwords(passwords), m_host(host),
      m_lock(std::make_unique<PasswordLock>(kLockFile, lockText))
{
    setObjectName(QStringLiteral("PasswordKeeper"));
    buildPanel();
    wireEvents();
    mount();
    lock();
}

// Defined here because unique_ptr needs the complete PasswordLock to delete it, and this file
// includes its header.
PasswordKeeperPanel::~PasswordKeeperPanel() = default;

QString PasswordKeeperPanel::lockText() const
{
    return m_lock->storedText();
}

int PasswordKeeperPanel::strength() const
{
    return ProgressBar_Strength->value();
}

void PasswordKeeperPanel::buildPanel()
{
    Panel_EnterPassword = named(new QFrame(this), "Panel_EnterPassword");
    Panel_EnterPassword->setFrameShape(QFrame::StyledPanel);
    Edit_EnterPassword = maskedLine("Edit_EnterPassword", Panel_EnterPassword);
    Button_OK = named(new QPushButton(QStringLiteral("OK"), Panel_EnterPassword), "Button_OK");
    Button_OK->setDefault(true);
    auto* promptLayout = new QGridLayout(Panel_EnterPassword);
    auto* promptTitle =
        labelFor(QStringLiteral("Enter Password"), Edit_EnterPassword, Panel_EnterPassword);
    QFont titleFont = promptTitle->font();
    titleFont.setBold(true);
    promptTitle->setFont(titleFont);
    // Shown while no master password was ever set, so a new user knows what to type.
    Label_FirstUse = named(new QLabel(kFirstUse, Panel_EnterPassword), "Label_FirstUse");
    Label_FirstUse->setWordWrap(true);
    Button_SetPassword = named(new QPushButton(QStringLiteral("Set Password"), Panel_EnterPassword),
                               "Button_SetPassword");
    Button_SetPassword->setToolTip(QStringLiteral("Make the typed text the master password"));
    promptLayout->addWidget(promptTitle, 0, 0, 1, 2);
    promptLayout->addWidget(Label_FirstUse, 1, 0, 1, 2);
    promptLayout->addWidget(Edit_EnterPassword, 2, 0);
    promptLayout->addWidget(Button_OK, 2, 1);
    promptLayout->addWidget(Button_SetPassword, 3, 1);

    Panel_ChangePassword = named(new QFrame(this), "Panel_ChangePassword");
    Panel_ChangePassword->setFrameShape(QFrame::StyledPanel);
    Edit_NewPassword = maskedLine("Edit_NewPassword", Panel_ChangePassword);
    Button_Change =
        named(new QPushButton(QStringLiteral("Change"), Panel_ChangePassword), "Button_Change");
    auto* changeLayout = new QGridLayout(Panel_ChangePassword);
    auto* changeTitle =
        labelFor(QStringLiteral("Change Password"), Edit_NewPassword, Panel_ChangePassword);
    QFont bold = changeTitle->font();
    bold.setBold(true);
    changeTitle->setFont(bold);
    changeLayout->addWidget(changeTitle, 0, 0, 1, 2);
    changeLayout->addWidget(Edit_NewPassword, 1, 0);
    changeLayout->addWidget(Button_Change, 1, 1);

    // Grid and edit fields share this one parent, so lock() hides them and openKeeper() shows them
    // together.
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("PasswordKeeperContent"));
    StringGrid_Password =
        new StringGrid(m_passwords, QStringLiteral("StringGrid_Password"), m_content);
    StringGrid_Password->setToolTip(QStringLiteral("Right Click to Print"));
    StringGrid_Password->setBanded(true);
    setAccessible(StringGrid_Password, QStringLiteral("Passwords"));
    StringGrid_Password->gridModel()->setSecretColumn(ColPassword);
    // Without this policy Qt would not emit customContextMenuRequested, on which wireEvents()
    // builds the menu for printing and changing the password.
    StringGrid_Password->setContextMenuPolicy(Qt::CustomContextMenu);
    StringGrid_Password->setMinimumHeight(140);
    auto* contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(StringGrid_Password, 1);
    contentLayout->addWidget(buildEditGroup());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Panel_EnterPassword);
    layout->addWidget(Panel_ChangePassword);
    layout->addWidget(m_content, 1);
    // While m_content is hidden, this spacer takes the free height and keeps the prompt at the
    // top. Once m_content is shown, its stretch of 1 wins over the 0 here and the list gets the
    // space.
    layout->addStretch(0);
}

QWidget* PasswordKeeperPanel::buildEditGroup()
{
    GroupBox_Password = named(new QFrame(m_content), "GroupBox_Password");
    GroupBox_Password->setFrameShape(QFrame::StyledPanel);
    QWidget* g = GroupBox_Password;

    Edit_Description = named(new QLineEdit(g), "Edit_Description");
    Edit_UserName = named(new QLineEdit(g), "Edit_UserName");
    Edit_Website = named(new QLineEdit(g), "Edit_Website");
    Button_Website = named(new QToolButton(g), "Button_Website");
    setAccessible(Button_Website, QStringLiteral("Open Website"));
    Button_Website->setIcon(style()->standardIcon(QStyle::SP_DirLinkIcon));
    Button_Website->setToolTip(QStringLiteral("Open Website"));
    Edit_Password = maskedLine("Edit_Password", g);
    Button_ShowPassword =
        named(new QPushButton(QStringLiteral("Show Password"), g), "Button_ShowPassword");
    Button_HidePassword =
        named(new QPushButton(QStringLiteral("Hide Password"), g), "Button_HidePassword");
    Button_CopyPassword = named(new QToolButton(g), "Button_CopyPassword");
    setAccessible(Button_CopyPassword, QStringLiteral("Copy Password"),
                  QStringLiteral("The clipboard is emptied again after 30 seconds"));
    Button_CopyPassword->setIcon(QIcon::fromTheme(
        QStringLiteral("edit-copy"), style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
    Button_CopyPassword->setToolTip(
        QStringLiteral("Copy Password (the clipboard is emptied again after 30 seconds)"));
    Edit_Category = named(new QLineEdit(g), "Edit_Category");
    Memo_Comment = named(new QPlainTextEdit(g), "Memo_Comment");
    Memo_Comment->setFixedHeight(Memo_Comment->fontMetrics().lineSpacing() * 4 + 12);
    ProgressBar_Strength = named(new QProgressBar(g), "ProgressBar_Strength");
    ProgressBar_Strength->setRange(0, 100);
    ProgressBar_Strength->setValue(0);
    ProgressBar_Strength->setTextVisible(false);
    ProgressBar_Strength->setMaximumHeight(12);
    Button_Add = named(new QPushButton(QStringLiteral("Add"), g), "Button_Add");
    Button_Edit = named(new QPushButton(QStringLiteral("Edit"), g), "Button_Edit");
    Button_Clear = named(new QPushButton(QStringLiteral("Clear"), g), "Button_Clear");
    Button_Delete = named(new QPushButton(QStringLiteral("Delete"), g), "Button_Delete");
    Image_Generator = named(new QToolButton(g), "Image_Generator");
    setAccessible(Image_Generator, QStringLiteral("Password Generator"),
                  QStringLiteral("Opens the password generator"));
    Image_Generator->setToolTip(QStringLiteral("Password Generator"));
    Image_Generator->setIcon(keyIcon());
    Image_Generator->setIconSize(QSize(28, 28));
    Image_Generator->setAutoRaise(true);

    auto* grid = new QGridLayout(g);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setVerticalSpacing(4);
    // row moves on with the last widget of each line, so the widgets before it use plain row. A
    // row++ on a label would push its field one line down.
    int row = 0;
    grid->addWidget(labelFor(QStringLiteral("Description:"), Edit_Description, g), row, 0);
    grid->addWidget(Edit_Description, row++, 1, 1, 2);
    grid->addWidget(labelFor(QStringLiteral("User Name:"), Edit_UserName, g), row, 0);
    grid->addWidget(Edit_UserName, row++, 1, 1, 2);
    grid->addWidget(labelFor(QStringLiteral("Website:"), Edit_Website, g), row, 0);
    grid->addWidget(Edit_Website, row, 1);
    grid->addWidget(Button_Website, row++, 2);
    grid->addWidget(labelFor(QStringLiteral("Password:"), Edit_Password, g), row, 0);
    grid->addWidget(Edit_Password, row, 1);
    grid->addWidget(Button_CopyPassword, row++, 2);
    auto* passwordButtons = new QHBoxLayout;
    passwordButtons->addWidget(Button_ShowPassword);
    passwordButtons->addWidget(Button_HidePassword);
    grid->addLayout(passwordButtons, row++, 0, 1, 3);
    grid->addWidget(labelFor(QStringLiteral("Strength:"), ProgressBar_Strength, g), row, 0);
    grid->addWidget(ProgressBar_Strength, row++, 1, 1, 2);
    grid->addWidget(labelFor(QStringLiteral("Category"), Edit_Category, g), row, 0);
    grid->addWidget(Edit_Category, row++, 1, 1, 2);
    auto* commentLabel = labelFor(QStringLiteral("Comment:"), Memo_Comment, g);
    grid->addWidget(commentLabel, row, 0, Qt::AlignTop);
    grid->addWidget(Memo_Comment, row++, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (QWidget* b : {static_cast<QWidget*>(Button_Add), static_cast<QWidget*>(Button_Edit),
                       static_cast<QWidget*>(Button_Clear), static_cast<QWidget*>(Button_Delete)})
        buttons->addWidget(b);
    buttons->addWidget(Image_Generator);
    grid->addLayout(buttons, row++, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    return g;
}

void PasswordKeeperPanel::wireEvents()
{
    connect(Button_OK, &QPushButton::clicked, this, &PasswordKeeperPanel::unlock);
    connect(Edit_EnterPassword, &QLineEdit::returnPressed, this, &PasswordKeeperPanel::unlock);
    connect(Button_SetPassword, &QPushButton::clicked, this,
            &PasswordKeeperPanel::setFirstPassword);
    // The button follows the rule of setFirstPassword(), which ignores an empty text.
    connect(Edit_EnterPassword, &QLineEdit::textChanged, this,
            [this](const QString& text) { Button_SetPassword->setEnabled(!text.isEmpty()); });
    connect(Button_Change, &QPushButton::clicked, this, &PasswordKeeperPanel::changePassword);
    connect(Edit_NewPassword, &QLineEdit::returnPressed, this,
            &PasswordKeeperPanel::changePassword);
    m_form = new RecordForm(m_passwords, DataPath(kTableFile), this);
    // The position in this list is the column number in the table, so the list must follow the
    // column enum and hold at least ColumnCount widgets. Swapping two entries would store each
    // field's text in the other's column, also for files already written. editPassword() relies on
    // the same numbering when it copies recordTexts() back cell by cell.
    const QList<QWidget*> fields = {Edit_Description, Edit_UserName, Edit_Website,
                                    Edit_Password,    Edit_Category, Memo_Comment};
    for (int column = 0; column < ColumnCount; ++column)
        m_form->bindField(column, fields[column]);
    m_form->attachGrid(StringGrid_Password);
    connect(m_form, &RecordForm::recordShown, this, &PasswordKeeperPanel::showRecord);
    // The menu lives on the stack for one exec() call, which returns when it closes. The point
    // arrives in viewport coordinates, as for other Qt scroll areas, so the viewport and not the
    // grid maps it to the screen.
    connect(StringGrid_Password, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                QMenu menu(this);
                menu.addAction(QStringLiteral("Print Passwords"), this,
                               &PasswordKeeperPanel::printPasswords);
                menu.addAction(QStringLiteral("Change Password"), this,
                               &PasswordKeeperPanel::showChangePassword);
                menu.exec(StringGrid_Password->viewport()->mapToGlobal(at));
            });
    connect(Button_Add, &QPushButton::clicked, this, &PasswordKeeperPanel::addPassword);
    connect(Button_Edit, &QPushButton::clicked, this, &PasswordKeeperPanel::editPassword);
    connect(Button_Clear, &QPushButton::clicked, this, &PasswordKeeperPanel::clearFields);
    connect(Button_Delete, &QPushButton::clicked, this, &PasswordKeeperPanel::deletePassword);
    connect(Button_ShowPassword, &QPushButton::clicked, this, &PasswordKeeperPanel::showPassword);
    connect(Button_HidePassword, &QPushButton::clicked, this, &PasswordKeeperPanel::hidePassword);
    connect(Button_CopyPassword, &QToolButton::clicked, this, &PasswordKeeperPanel::copyPassword);
    connect(Button_Website, &QToolButton::clicked, this, &PasswordKeeperPanel::openWebsite);
    connect(Image_Generator, &QToolButton::clicked, this, &PasswordKeeperPanel::showGenerator);
    Edit_Password->installEventFilter(this);
}

void PasswordKeeperPanel::mount()
{
    // A host without tool panels leaves the keeper unmounted, and no slide signal then locks it or
    // clears the prompt. When only the caption is not found, the signals are still connected.
    if (ToolPanelTab* panels = m_host.toolPanels()) {
        const int index = panels->indexOf(kPanelCaption);
        if (index >= 0)
            panels->setPanelContent(index, this);
        // Every side panel that slides out locks the keeper, not only its own.
        connect(panels, &ToolPanelTab::tabSlideOut, this, &PasswordKeeperPanel::lock);
        // lock() leaves the prompt's text alone, so whatever was typed there without being
        // confirmed is removed on this signal.
        connect(panels, &ToolPanelTab::tabSlideIn, this, &PasswordKeeperPanel::clearPrompt);
    }
    m_generator = PasswordGeneratorPanel::mountInto(m_host.navigationPanel(PageContacts));
}

// The strength bar counts key presses in the password field and does not look at the text: five
// presses give 40. The key is not swallowed, since the base class returns false and the field
// still handles it.
bool PasswordKeeperPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit_Password && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Every key that types or deletes a character counts, deletions included.
        if (!key->text().isEmpty() || key->key() == Qt::Key_Backspace ||
            key->key() == Qt::Key_Delete)
            setStrength(strength() + kStrengthStep);
    }
    return QWidget::eventFilter(watched, event);
}

void PasswordKeeperPanel::setStrength(int value)
{
    // QProgressBar ignores a value outside its range, so without the clamp the 13th key press, 96
    // + 8 = 104, would leave the bar at 96 instead of filling it. The bounds must match the
    // setRange() call in buildEditGroup().
    ProgressBar_Strength->setValue(std::clamp(value, 0, 100));
}

// ---------------------------------------------------------------------------------------------
// Lock

void PasswordKeeperPanel::lock()
{
    // From here on the record operations refuse to run, before the widgets are even hidden. The
    // slide-out signal can arrive while the keeper is already locked; the steps below then just
    // set the same state again.
    m_unlocked = false;
    m_form->setEnabled(false);
    m_content->hide();
    Panel_ChangePassword->hide();
    Edit_NewPassword->clear();
    // Nothing of the last record stays behind the prompt.
    m_form->ClearRecordFields();
    // Undoes showPassword(), so the next opening starts with the password masked.
    Edit_Password->setEchoMode(QLineEdit::Password);
    setStrength(0);
    const bool firstUse = m_lock->isUnset();
    Label_FirstUse->setVisible(firstUse);
    Button_SetPassword->setVisible(firstUse);
    // textChanged fires only when the text changes, so the button's state is set here for a prompt
    // nobody has typed in yet, such as the empty one at start-up.
    Button_SetPassword->setEnabled(!Edit_EnterPassword->text().isEmpty());
    Panel_EnterPassword->show();
}

bool PasswordKeeperPanel::confirmRelease()
{
    return m_lock->confirmRelease(m_unlocked, QStringLiteral("password list"));
}

void PasswordKeeperPanel::clearPrompt()
{
    Edit_EnterPassword->clear();
}

void PasswordKeeperPanel::unlock()
{
    // The typed text is copied out before the field is cleared, so it is gone from the prompt
    // whether or not it proves right.
    const QString typed = Edit_EnterPassword->text();
    Edit_EnterPassword->clear();
    Panel_EnterPassword->hide();
    Panel_ChangePassword->hide();
    // The prompt is already hidden at this point and stays so after a wrong password. lock()
    // brings it back, for instance when a side panel next slides out.
    if (!m_lock->unlock(typed)) {
        dialogs().showMessage(kIncorrect);
        return;
    }
    openKeeper();
}

// Works only while no master password is set. Later changes go through changePassword(), which
// asks for an open keeper instead.
void PasswordKeeperPanel::setFirstPassword()
{
    const QString typed = Edit_EnterPassword->text();
    if (typed.isEmpty() || !m_lock->isUnset())
        return;
    // The prompt is cleared only after the change has succeeded; when it fails, the prompt and the
    // typed text stay for another try.
    if (!m_lock->change(typed))
        return;
    Edit_EnterPassword->clear();
    Panel_EnterPassword->hide();
    Panel_ChangePassword->hide();
    openKeeper();
    dialogs().showMessage(kPasswordChanged);
}

void PasswordKeeperPanel::openKeeper()
{
    // lock() disabled the form, so it is enabled again before ShowRecord() is asked to fill the
    // fields.
    m_unlocked = true;
    m_form->setEnabled(true);
    // The list opens with its edit fields, so the first record can be typed into an empty one;
    // a current record is shown in them, so what an Edit writes is what the user sees.
    m_content->show();
    GroupBox_Password->show();
    m_form->ShowRecord();
}

void PasswordKeeperPanel::showChangePassword()
{
    if (!m_unlocked)
        return;
    // A text left over from an earlier change that was never confirmed is dropped before the field
    // is shown.
    Edit_NewPassword->clear();
    Panel_ChangePassword->show();
    Edit_NewPassword->setFocus();
}

void PasswordKeeperPanel::changePassword()
{
    if (!m_unlocked)
        return;
    const QString password = Edit_NewPassword->text();
    // As in setFirstPassword(), a failed change leaves the field and its text in place.
    if (!m_lock->change(password))
        return;
    Edit_NewPassword->clear();
    Panel_ChangePassword->hide();
    dialogs().showMessage(kPasswordChanged);
}

// ---------------------------------------------------------------------------------------------
// Records

void PasswordKeeperPanel::showRecord()
{
    // Runs on the form's recordShown signal. The strength counts the typing into one record, so a
    // newly shown record starts at 0.
    GroupBox_Password->show();
    setStrength(0);
}

bool PasswordKeeperPanel::save()
{
    QString error;
    // The result steers the callers: false holds back their success message, and after a delete it
    // also brings the selection back. The host is told about the file only once it has been
    // written.
    if (!WritePasswordTable(m_passwords, DataPath(kTableFile), &error)) {
        dialogs().showError(error);
        return false;
    }
    m_host.markFilePresent(kTableFile);
    return true;
}

// The old rows and the old current row go to the form along with the save callback, for the case
// that the write fails. Sorting by description can move the record to another row, so after a
// success the fields are filled again.
bool PasswordKeeperPanel::sortAndSave(const GridRows& before, int currentBefore)
{
    if (!m_form->sortAndSave(ColDescription, before, currentBefore, [this] { return save(); }))
        return false;
    m_form->ShowRecord();
    return true;
}

void PasswordKeeperPanel::addPassword()
{
    if (!m_unlocked)
        return;
    // A copy, not a reference: it has to keep the rows as they were while the table changes below.
    const GridRows before = m_passwords.rows();
    const int current = m_passwords.currentRow();
    {
        // The new record becomes the current one: the fields show it.
        const RecordForm::Hold hold(*m_form);
        AppendGridRow(m_passwords, m_form->recordTexts());
        // Row 0 is the header. With a header and 3 records, before.size() is 4; the append makes 5
        // rows, and the new record is row 5 - 1 = 4. When the row count has not grown, the record
        // went into the empty row of a list without records, which is row 1.
        m_passwords.setCurrentRow(
            m_passwords.rowCount() > before.size() ? m_passwords.rowCount() - 1 : 1);
    }
    if (sortAndSave(before, current))
        dialogs().showMessage(kAdded);
}

void PasswordKeeperPanel::editPassword()
{
    // Only into the record the fields show: after a lock, a delete or "Clear" they show none.
    if (!m_unlocked || !m_form->showsCurrentRecord())
        return;
    const int row = m_passwords.currentRow();
    const GridRows before = m_passwords.rows();
    // The texts are copied out before the first setCell(), so no change to the table can alter
    // them halfway through the loop.
    const QStringList texts = m_form->recordTexts();
    for (int c = 0; c < ColumnCount; ++c)
        m_passwords.setCell(row, c, texts.at(c));
    if (sortAndSave(before, row))
        dialogs().showMessage(kChanged);
}

void PasswordKeeperPanel::clearFields()
{
    m_form->ClearRecordFields();
    setStrength(0);
}

void PasswordKeeperPanel::deletePassword()
{
    if (!m_unlocked)
        return;
    const int row = m_passwords.currentRow();
    // Records occupy rows 1 to rowCount() - 1; a current row on the header or outside the table
    // leaves nothing to delete.
    if (row < 1 || row >= m_passwords.rowCount())
        return;
    if (!dialogs().askYesNo(kDeleteQuestion))
        return;
    // Taken after the question, so answering No leaves the form untouched. It then lasts until the
    // function returns, through the save and the clearing of the fields.
    const RecordForm::Hold hold(*m_form);
    const GridRows before = m_passwords.rows();
    // The selection's bounds are read before the removal, because a failed save has to select the
    // same rows again.
    const int top = m_passwords.selectionTop();
    const int bottom = m_passwords.selectionBottom();
    m_passwords.removeSelectedRows();
    // Deleting the last record leaves no data row. The table then goes back to two rows, the
    // header and an empty one, and addPassword() treats that empty row as row 1.
    if (!m_passwords.hasDataRow())
        m_passwords.setRowCount(2);
    if (!m_form->saveOrRestore(before, row, [this] { return save(); })) {
        m_passwords.setSelection(top, bottom);
        return;
    }
    // Reached only after a successful save; on failure the return above leaves the fields as they
    // were.
    clearFields();
    dialogs().showMessage(kDeleted);
}

void PasswordKeeperPanel::showPassword()
{
    // Only the echo mode changes, so the text stays readable, also while typing, until
    // hidePassword() or lock() masks it.
    Edit_Password->setEchoMode(QLineEdit::Normal);
    setStrength(0);
}

void PasswordKeeperPanel::hidePassword()
{
    Edit_Password->setEchoMode(QLineEdit::Password);
    setStrength(0);
}

void PasswordKeeperPanel::openWebsite()
{
    const QString address = Edit_Website->text().trimmed();
    if (address.isEmpty())
        return;
    shell().openUrl(QUrl::fromUserInput(address));
}

void PasswordKeeperPanel::copyPassword()
{
    // The test for an empty field keeps a click without a password from replacing what the
    // clipboard holds.
    if (m_unlocked && !Edit_Password->text().isEmpty())
        CopySecretToClipboard(Edit_Password->text());
}

void PasswordKeeperPanel::showGenerator()
{
    // The navigation bar follows the page shown: the contacts page's panel is the generator's.
    m_host.ShowPage(PageContacts);
}

void PasswordKeeperPanel::printPasswords()
{
    // The menu that leads here belongs to a grid lock() hides; the check covers other callers too,
    // so a locked list is not printed.
    if (m_unlocked)
        PrintGridList(m_passwords, QStringLiteral("Password Keeper"));
}

} // namespace duv
