// The widgets of the "Diary" page and their wiring; the operations are in DiaryPage.cpp.
#include "pim/diary/DiaryPage.h"
#include "platform/Accessible.h"
#include "platform/Paths.h"
#include "services/PictureStrip.h"
#include "store/GridTable.h"
#include "store/RecordForm.h"
#include "store/StringGrid.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFontComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace duv {

namespace {

// The buddy link ties the caption to its field, so a field without an accessible name of its own
// is announced by the caption. The buddy must already exist, which is why fields are created
// before their captions.
QLabel* labelFor(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// A picture box: a framed label that scales what it shows and reacts to clicks.
QLabel* pictureBox(const char* name, const QString& spoken, const QString& hint, const QSize& size,
                   QWidget* parent)
{
    // A QLabel has no click signal: the clicks come from the event filter that wireEvents installs
    // on the box. The explicit minimum size takes the place of the label's own minimum hint, so a
    // large pixmap cannot force the layout wider.
    auto* box = named(new QLabel(parent), name);
    setAccessible(box, spoken, hint);
    box->setToolTip(hint);
    box->setFrameShape(QFrame::StyledPanel);
    box->setAlignment(Qt::AlignCenter);
    box->setMinimumSize(size);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    box->setCursor(Qt::PointingHandCursor);
    // The base colour is painted only because auto-fill is switched on in the next line; the two
    // belong together.
    box->setBackgroundRole(QPalette::Base);
    box->setAutoFillBackground(true);
    return box;
}

// A caption that acts as a button ("X", "Close").
QLabel* closeLabel(const char* name, const QString& text, const QString& spoken, QWidget* parent)
{
    // Like the picture boxes, this label is clickable only through the page's event filter, so a
    // new one must also be added to the list at the end of wireEvents.
    auto* label = named(new QLabel(text, parent), name);
    setAccessible(label, spoken);
    label->setCursor(Qt::PointingHandCursor);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QFrame* overlayFrame(const char* name, QWidget* parent)
{
    // Overlays lie on top of other widgets and belong to no layout; placeOverlays positions them.
    // Without the filled background the widgets below would show through.
    auto* frame = named(new QFrame(parent), name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(2);
    frame->setAutoFillBackground(true);
    return frame;
}

// Draws a 16 by 16 colour square for the colour button and its menu. The grey outline keeps White
// visible on a light menu.
QIcon swatch(const QColor& color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    QPainter p(&pixmap);
    p.setPen(Qt::darkGray);
    // A one-pixel pen draws the right and bottom edges at x + width and y + height, so 15 puts
    // them on the last pixels, 0 to 15; with 16 they would fall outside the pixmap.
    p.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

// The colours of the colour selector, as a word processor's palette offers them.
const std::pair<const char*, QRgb> kColours[] = {
    {"Black", 0x000000},  {"Maroon", 0x800000},  {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080},  {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},     {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF},  {"White", 0xFFFFFF},
};

} // namespace

// Creates the widgets and lays them out; wireEvents has to run afterwards, since it connects the
// pointers filled here. The ordinary widgets go into m_content, while the three password and add
// panels stay outside the layouts and float above it.
void DiaryPage::buildPage()
{
    // A container of its own lets the whole page be hidden or shown in one step while the lock
    // panel, a direct child of the page, stays independent of it.
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("DiaryContent"));
    m_content->setContextMenuPolicy(Qt::CustomContextMenu);

    StringGrid_Diary = new StringGrid(m_diary, QStringLiteral("StringGrid_Diary"), m_content);
    StringGrid_Diary->setBanded(true);
    setAccessible(StringGrid_Diary, QStringLiteral("Diary notes"));
    // The grid needs its own custom policy besides that of m_content, because wireEvents opens the
    // menu from the grid's own signal with the grid's coordinates.
    StringGrid_Diary->setContextMenuPolicy(Qt::CustomContextMenu);
    StringGrid_Diary->setFixedWidth(265);

    Calendar_Diary = named(new QCalendarWidget(m_content), "Calendar_Diary");
    setAccessible(Calendar_Diary, QStringLiteral("Diary calendar"),
                  QStringLiteral("Picks the date of the note"));
    // Keeps day and month names in English whatever the system language is, in step with the
    // footer below.
    Calendar_Diary->setLocale(QLocale(QLocale::English));
    // Set after the locale, or the marked day sits one column off.
    Calendar_Diary->setFirstDayOfWeek(Qt::Sunday);
    // Selecting a date from code emits neither clicked nor activated, the two signals wired to
    // pickDate, so presetting today writes no date into a note.
    Calendar_Diary->setSelectedDate(QDate::currentDate());
    Calendar_Diary->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar_Diary->setGridVisible(true);
    Calendar_Diary->setFixedWidth(265);
    Calendar_Diary->setFixedHeight(200);
    Label_CalendarFooter = named(new QLabel(m_content), "Label_CalendarFooter");
    Label_CalendarFooter->setAlignment(Qt::AlignCenter);
    // Worked out from the date at the time the page is built. The commas are literal and "dd" pads
    // the day, so the seventh of a month reads 07.
    Label_CalendarFooter->setText(
        QLocale(QLocale::English)
            .toString(QDate::currentDate(), QStringLiteral("dddd,MMMM,dd,yyyy")));

    // The grid has the stretch and takes the spare height; the calendar stays at its fixed 200.
    // Both are fixed at 265 wide, so their edges line up.
    auto* left = new QVBoxLayout;
    left->addWidget(StringGrid_Diary, 1);
    left->addWidget(Calendar_Diary);
    left->addWidget(Label_CalendarFooter);

    Edit_DiaryName = named(new QLineEdit(m_content), "Edit_DiaryName");
    Edit_DiaryName->setToolTip(QStringLiteral("Type in the name of the note"));
    Label_PickDate = named(new QLabel(QStringLiteral("Pick a Date"), m_content), "Label_PickDate");
    QFont dateFont = Label_PickDate->font();
    dateFont.setBold(true);
    Label_PickDate->setFont(dateFont);
    Memo_Diary = named(new QTextEdit(m_content), "Memo_Diary");
    setAccessible(Memo_Diary, QStringLiteral("Diary note"));
    // Pasted text arrives without its own fonts and colours, in keeping with formatting that
    // applies to the whole memo and a note that is stored as one column of text.
    Memo_Diary->setAcceptRichText(false);
    QFont memoFont = Memo_Diary->font();
    // Must agree with the "10" that buildToolBar puts into the size box, or the box shows a wrong
    // size at the start.
    memoFont.setPointSize(10);
    Memo_Diary->setFont(memoFont);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(labelFor(QStringLiteral("Diary Name:"), Edit_DiaryName, m_content));
    nameRow->addWidget(Edit_DiaryName, 1);
    nameRow->addSpacing(12);
    nameRow->addWidget(Label_PickDate);
    auto* middle = new QVBoxLayout;
    middle->addLayout(nameRow);
    middle->addWidget(Memo_Diary, 1);

    Image_Diary = pictureBox("Image_Diary", QStringLiteral("Note picture"),
                             QStringLiteral("Click for larger image"), QSize(240, 200), m_content);
    Edit_PicturePath = named(new QLineEdit(m_content), "Edit_PicturePath");
    setAccessible(Edit_PicturePath, QStringLiteral("Picture file"));
    // Read-only stops typing, but code can still set the text, which lets the form show the
    // picture column here.
    Edit_PicturePath->setReadOnly(true);
    auto* right = new QVBoxLayout;
    right->addWidget(Image_Diary, 1);
    right->addWidget(Edit_PicturePath);
    // A layout cannot be given a fixed width, so the picture column is wrapped in a widget. Its
    // 280 leaves room for the picture box's minimum of 240.
    auto* rightBox = new QWidget(m_content);
    rightBox->setLayout(right);
    rightBox->setFixedWidth(280);
    right->setContentsMargins(0, 0, 0, 0);

    // Only the middle column stretches: the left and right ones have fixed widths, and the memo
    // takes up whatever a wider window adds.
    auto* main = new QHBoxLayout;
    main->addLayout(left);
    main->addLayout(middle, 1);
    main->addWidget(rightBox);

    m_strip = new PictureStrip(QStringLiteral("AdvSmoothImageListBox_Diary"), m_content);
    m_strip->setHeader(QStringLiteral("DUV DIARY PHOTO VIEWER"));
    m_strip->setSpokenName(QStringLiteral("Diary photos"));
    m_strip->setFixedHeight(150);
    m_strip->fillFromFolder(DataPath(QStringLiteral("Diary/Images")));

    auto* contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(4, 4, 4, 4);
    // This call has to come before the two addWidget calls: it creates both tool bars, stores the
    // first in ToolBar_Diary and returns just the second.
    QToolBar* format = buildToolBar();
    contentLayout->addWidget(ToolBar_Diary);
    contentLayout->addWidget(format);
    contentLayout->addLayout(main, 1);
    contentLayout->addWidget(m_strip);

    // The panels are added to no layout, so showing or hiding one does not shift the page. Being
    // created after the content, they also start above it in the stacking order.
    buildAddPanel();
    buildNewPasswordPanel();
    buildLockPanel();
    buildContextMenu();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
}

// The panel's parent is the page, not m_content, so it can be seen while the content is hidden.
// Unlike the other two panels it is not hidden here.
QWidget* DiaryPage::buildLockPanel()
{
    Panel_DiaryPassword = overlayFrame("Panel_DiaryPassword", this);
    Edit_DiaryPassword = named(new QLineEdit(Panel_DiaryPassword), "Edit_DiaryPassword");
    Edit_DiaryPassword->setEchoMode(QLineEdit::Password);
    Button_DiaryOK =
        named(new QPushButton(QStringLiteral("OK"), Panel_DiaryPassword), "Button_DiaryOK");
    Button_DiaryOK->setDefault(true);
    auto* title = labelFor(QStringLiteral("Please Enter Diary Password"), Edit_DiaryPassword,
                           Panel_DiaryPassword);
    QFont font = title->font();
    font.setBold(true);
    // Scales the platform's own font size instead of fixing one: a 10 point font gives a 12 point
    // title.
    font.setPointSizeF(font.pointSizeF() * 1.2);
    title->setFont(font);
    auto* layout = new QGridLayout(Panel_DiaryPassword);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(title, 0, 0, 1, 2);
    layout->addWidget(Edit_DiaryPassword, 1, 0);
    layout->addWidget(Button_DiaryOK, 1, 1);
    // The width is fixed first, so adjustSize has only the height left to settle. The other two
    // panels follow the same order.
    Panel_DiaryPassword->setFixedWidth(340);
    Panel_DiaryPassword->adjustSize();
    return Panel_DiaryPassword;
}

// A child of m_content, so it cannot be seen while the content is hidden, even if it is itself set
// to show.
QWidget* DiaryPage::buildNewPasswordPanel()
{
    Panel_NewPassword = overlayFrame("Panel_NewPassword", m_content);
    Edit_NewDiaryPassword = named(new QLineEdit(Panel_NewPassword), "Edit_NewDiaryPassword");
    Edit_NewDiaryPassword->setEchoMode(QLineEdit::Password);
    Button_ChangePassword = named(new QPushButton(QStringLiteral("Change"), Panel_NewPassword),
                                  "Button_ChangePassword");
    Label_CloseNewPassword = closeLabel("Label_CloseNewPassword", QStringLiteral("Close"),
                                        QStringLiteral("Close password panel"), Panel_NewPassword);
    auto* title = labelFor(QStringLiteral("Please Enter New password"), Edit_NewDiaryPassword,
                           Panel_NewPassword);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    auto* layout = new QGridLayout(Panel_NewPassword);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(title, 0, 0);
    layout->addWidget(Label_CloseNewPassword, 0, 1, Qt::AlignRight);
    layout->addWidget(Edit_NewDiaryPassword, 1, 0);
    layout->addWidget(Button_ChangePassword, 1, 1);
    Panel_NewPassword->setFixedWidth(340);
    Panel_NewPassword->adjustSize();
    // Without an explicit hide, a child widget appears together with its parent.
    Panel_NewPassword->hide();
    return Panel_NewPassword;
}

// Fills both bars but returns the format bar alone; the command bar is reached through
// ToolBar_Diary.
QToolBar* DiaryPage::buildToolBar()
{
    // Two rows: the note and clipboard commands, then the memo's format.
    ToolBar_Diary = named(new QToolBar(m_content), "ToolBar_Diary");
    ToolBar_Diary->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* format = named(new QToolBar(m_content), "ToolBar_DiaryFormat");
    format->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The slot type is left open so that a member function and a lambda both fit. The checked flag
    // sent by triggered is dropped, as the slots take no argument; the toggle functions therefore
    // cannot rely on the button's state being passed in.
    const auto add = [this](QToolBar* bar, const char* name, const QString& text, auto slot) {
        QAction* action = bar->addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    QToolBar* bar = ToolBar_Diary;
    // "New" runs clearNote, not the newNote of the context menu, and "Save" runs saveQuietly, not
    // the saveNote of the add panel's button. Keep the pairs apart when changing one of them.
    add(bar, "Action_New", QStringLiteral("New"), &DiaryPage::clearNote);
    add(bar, "Action_Save", QStringLiteral("Save"), &DiaryPage::saveQuietly);
    bar->addSeparator();
    // These five act on Memo_Diary even when the cursor is in the add panel's memo. The pointer is
    // read at the click, so the memo need not exist while the bar is being built.
    add(bar, "Action_Copy", QStringLiteral("Copy"), [this] { Memo_Diary->copy(); });
    add(bar, "Action_Cut", QStringLiteral("Cut"), [this] { Memo_Diary->cut(); });
    add(bar, "Action_Paste", QStringLiteral("Paste"), [this] { Memo_Diary->paste(); });
    add(bar, "Action_Undo", QStringLiteral("Undo"), [this] { Memo_Diary->undo(); });
    add(bar, "Action_Redo", QStringLiteral("Redo"), [this] { Memo_Diary->redo(); });
    bar->addSeparator();
    add(bar, "Action_PrintNote", QStringLiteral("Print Note"), &DiaryPage::printNote);
    add(bar, "Action_ChangePassword", QStringLiteral("Change Password"),
        &DiaryPage::showNewPasswordPanel);

    // Shows the button's caption in the style it applies, such as a bold "Bold", and makes the
    // button stay down. The font is copied, changed by the callback and set again, because an
    // action's font cannot be edited in place.
    const auto styled = [](QAction* action, auto apply) {
        QFont f = action->font();
        apply(f);
        action->setFont(f);
        action->setCheckable(true);
    };
    styled(add(format, "Action_Bold", QStringLiteral("Bold"), &DiaryPage::toggleBold),
           [](QFont& f) { f.setBold(true); });
    styled(add(format, "Action_Italic", QStringLiteral("Italic"), &DiaryPage::toggleItalic),
           [](QFont& f) { f.setItalic(true); });
    styled(
        add(format, "Action_Underline", QStringLiteral("Underline"), &DiaryPage::toggleUnderline),
        [](QFont& f) { f.setUnderline(true); });
    styled(
        add(format, "Action_StrikeOut", QStringLiteral("StrikeOut"), &DiaryPage::toggleStrikeOut),
        [](QFont& f) { f.setStrikeOut(true); });
    format->addSeparator();
    add(format, "Action_AlignLeft", QStringLiteral("Align Left"),
        [this] { setMemoAlignment(Qt::AlignLeft); });
    add(format, "Action_AlignCenter", QStringLiteral("Align Center"),
        [this] { setMemoAlignment(Qt::AlignHCenter); });
    add(format, "Action_AlignRight", QStringLiteral("Align Right"),
        [this] { setMemoAlignment(Qt::AlignRight); });
    format->addSeparator();

    FontComboBox_Diary = named(new QFontComboBox(format), "FontComboBox_Diary");
    setAccessible(FontComboBox_Diary, QStringLiteral("Font"));
    // A font box is editable by default. The placeholder needs a non-editable box with no current
    // entry, hence this line and the index of -1; otherwise a font would seem to be chosen
    // already.
    FontComboBox_Diary->setEditable(false);
    FontComboBox_Diary->setPlaceholderText(QStringLiteral("Select Font"));
    FontComboBox_Diary->setCurrentIndex(-1);
    FontComboBox_Diary->setMinimumWidth(170);
    format->addWidget(FontComboBox_Diary);
    ComboBox_FontSize = named(new QComboBox(format), "ComboBox_FontSize");
    setAccessible(ComboBox_FontSize, QStringLiteral("Font size"));
    // Sizes outside the list can be typed and confirmed with Enter. By Qt's default insert policy
    // a typed 13 is also appended to the list, and setMemoFontSize receives the text as typed, so
    // it may not be a number.
    ComboBox_FontSize->setEditable(true);
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        ComboBox_FontSize->addItem(QString::number(size));
    ComboBox_FontSize->setCurrentText(QStringLiteral("10"));
    ComboBox_FontSize->setMinimumWidth(60);
    format->addWidget(ComboBox_FontSize);

    ColorSelector_Diary = named(new QToolButton(format), "ColorSelector_Diary");
    ColorSelector_Diary->setText(QStringLiteral("Color Selector"));
    setAccessible(ColorSelector_Diary, QStringLiteral("Colour: black"),
                  QStringLiteral("Chooses the colour of the note's text"));
    ColorSelector_Diary->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ColorSelector_Diary->setIcon(swatch(Qt::black));
    // The button has no action of its own, so a click anywhere on it opens the menu at once.
    ColorSelector_Diary->setPopupMode(QToolButton::InstantPopup);
    // setMenu does not take ownership; the button as parent is what deletes the menu.
    auto* colours = new QMenu(ColorSelector_Diary);
    colours->setObjectName(QStringLiteral("Menu_Colors"));
    for (const auto& [name, rgb] : kColours) {
        // The table's values carry no alpha byte; fromRgb ignores alpha and yields an opaque
        // colour, so 0xFF0000 becomes solid red.
        const QColor colour = QColor::fromRgb(rgb);
        QAction* action = colours->addAction(swatch(colour), QLatin1String(name));
        action->setObjectName(QStringLiteral("Color_") + QLatin1String(name));
        // Announced by the palette's own name for the colour.
        const QString spoken = QStringLiteral("Colour: ") + QString::fromLatin1(name).toLower();
        // The colour and the spoken name are captured by copy because the loop's variables are
        // gone by the time of a click. After Red is picked, the memo, the button's icon and its
        // accessible name, now "Colour: red", change together.
        connect(action, &QAction::triggered, this, [this, colour, spoken] {
            setMemoColor(colour);
            ColorSelector_Diary->setIcon(swatch(colour));
            ColorSelector_Diary->setAccessibleName(spoken);
        });
    }
    ColorSelector_Diary->setMenu(colours);
    format->addWidget(ColorSelector_Diary);
    return format;
}

// One panel serves both Add Note and Save Note, and starts hidden. Its fields are plain inputs not
// bound to the form; wireEvents connects the name and the text to mirrorName and mirrorNotes
// instead.
QWidget* DiaryPage::buildAddPanel()
{
    Panel_AddNote = overlayFrame("Panel_AddNote", m_content);
    QWidget* p = Panel_AddNote;
    Edit_AddName = named(new QLineEdit(p), "Edit_AddName");
    Memo_AddNotes = named(new QPlainTextEdit(p), "Memo_AddNotes");
    Memo_AddNotes->setMinimumHeight(120);
    Label_AddPickDate = named(new QLabel(QStringLiteral("Pick a Date"), p), "Label_AddPickDate");
    Label_AddPickDate->setToolTip(QStringLiteral("Click on the Calendar to add date"));
    QFont bold = Label_AddPickDate->font();
    bold.setBold(true);
    Label_AddPickDate->setFont(bold);
    Image_AddImage = pictureBox("Image_AddImage", QStringLiteral("Add Image"),
                                QStringLiteral("Add Image"), QSize(150, 110), p);
    // Overrides the expanding policy that pictureBox sets, so the box keeps its size when the grid
    // has room to spare.
    Image_AddImage->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Image_AddImage->setFixedSize(150, 110);
    Label_CloseAdd =
        closeLabel("Label_CloseAdd", QStringLiteral("X"), QStringLiteral("Close note panel"), p);
    Button_SaveNote = named(new QPushButton(QStringLiteral("Save Note"), p), "Button_SaveNote");
    Button_AddNote = named(new QPushButton(QStringLiteral("Add Note"), p), "Button_AddNote");

    auto* layout = new QGridLayout(p);
    layout->setContentsMargins(12, 8, 12, 12);
    layout->addWidget(Label_CloseAdd, 0, 1, Qt::AlignRight);
    layout->addWidget(labelFor(QStringLiteral("Diary Name:"), Edit_AddName, p), 1, 0, 1, 2);
    layout->addWidget(Edit_AddName, 2, 0, 1, 2);
    layout->addWidget(labelFor(QStringLiteral("Diary Notes:"), Memo_AddNotes, p), 3, 0, 1, 2);
    layout->addWidget(Memo_AddNotes, 4, 0, 1, 2);
    layout->addWidget(Label_AddPickDate, 5, 0, 1, 2);
    layout->addWidget(labelFor(QStringLiteral("Add Image:"), Image_AddImage, p), 6, 0, 1, 2);
    layout->addWidget(Image_AddImage, 7, 0, 1, 2, Qt::AlignLeft);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_SaveNote);
    buttons->addWidget(Button_AddNote);
    layout->addLayout(buttons, 8, 0, 1, 2);
    // This size is provisional: placeOverlays works out the height again from the space below the
    // name line.
    p->setFixedWidth(300);
    p->adjustSize();
    p->hide();
    return p;
}

// Builds the single menu that both the grid and the empty page area open. Its print entry runs the
// same printNote as the tool bar.
void DiaryPage::buildContextMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu_Diary"));
    const auto add = [this](const char* name, const QString& text, auto slot) {
        QAction* action = m_menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, slot);
    };
    add("NewNote1", QStringLiteral("New Note"), &DiaryPage::newNote);
    add("EditNote1", QStringLiteral("Edit Note"), &DiaryPage::editNote);
    add("DeleteNote1", QStringLiteral("Delete Note"), &DiaryPage::deleteNote);
    m_menu->addSeparator();
    add("ScanImage1", QStringLiteral("Scan Image to Diary Folder"), &DiaryPage::scanImage);
    add("PrintDiary1", QStringLiteral("Print Diary Information"), &DiaryPage::printNote);
}

// Runs once, after buildPage. Because the starting texts, dates and indexes are set before
// anything is connected, building the page triggers none of these handlers.
void DiaryPage::wireEvents()
{
    connect(Button_DiaryOK, &QPushButton::clicked, this, &DiaryPage::unlock);
    // Enter in the field does the same as the button; the new password field is wired the same
    // way.
    connect(Edit_DiaryPassword, &QLineEdit::returnPressed, this, &DiaryPage::unlock);
    connect(Button_ChangePassword, &QPushButton::clicked, this, &DiaryPage::changePassword);
    connect(Edit_NewDiaryPassword, &QLineEdit::returnPressed, this, &DiaryPage::changePassword);

    m_form = new RecordForm(m_diary, DataPath(QStringLiteral("Diary.csv")), this);
    m_form->bindField(ColName, Edit_DiaryName);
    m_form->bindField(ColText, Memo_Diary);
    m_form->bindField(ColPicture, Edit_PicturePath);
    // The page starts locked, so the form is switched off before the grid is attached to it.
    m_form->setEnabled(false);
    m_form->attachGrid(StringGrid_Diary);
    // The form binds the picture's path, not the image itself. Loading the image hangs on this
    // signal, so a record shown through the form brings its picture along.
    connect(m_form, &RecordForm::recordShown, this, &DiaryPage::showNotePicture);
    connect(StringGrid_Diary, &StringGrid::cellDoubleClicked, this, &DiaryPage::editNote);
    connect(Calendar_Diary, &QCalendarWidget::clicked, this, &DiaryPage::pickDate);
    // Enter on a day sends activated without clicked, so this connection is what lets the keyboard
    // pick a date.
    connect(Calendar_Diary, &QCalendarWidget::activated, this, &DiaryPage::pickDate);
    connect(m_strip, &PictureStrip::pictureClicked, this, &DiaryPage::showStripPhoto);

    // textChanged also fires when code alters the text, so filling or clearing the panel's fields
    // runs the mirror functions just as typing does.
    connect(Edit_AddName, &QLineEdit::textChanged, this, &DiaryPage::mirrorName);
    connect(Memo_AddNotes, &QPlainTextEdit::textChanged, this, &DiaryPage::mirrorNotes);
    connect(Button_AddNote, &QPushButton::clicked, this, &DiaryPage::addNote);
    connect(Button_SaveNote, &QPushButton::clicked, this, &DiaryPage::saveNote);

    // textActivated reports the user's choices only. Code can change either box without
    // reformatting the memo.
    connect(FontComboBox_Diary, &QFontComboBox::textActivated, this, &DiaryPage::setMemoFontFamily);
    connect(ComboBox_FontSize, &QComboBox::textActivated, this, &DiaryPage::setMemoFontSize);

    // Returns a handler tied to one source widget, since the signal's point is relative to that
    // widget and the menu needs screen coordinates.
    const auto popUp = [this](QWidget* source) {
        return [this, source](const QPoint& at) { m_menu->popup(source->mapToGlobal(at)); };
    };
    connect(m_content, &QWidget::customContextMenuRequested, this, popUp(m_content));
    // A scroll area reports the point in its viewport's coordinates. Mapping it from the grid
    // itself would shift the menu by the frame and any headers.
    connect(StringGrid_Diary, &QWidget::customContextMenuRequested, this,
            popUp(StringGrid_Diary->viewport()));

    // All four labels share the page's eventFilter, which has to tell them apart by the watched
    // pointer. A further clickable label needs an entry here and a branch there.
    for (QWidget* clickable :
         {static_cast<QWidget*>(Image_Diary), static_cast<QWidget*>(Image_AddImage),
          static_cast<QWidget*>(Label_CloseAdd), static_cast<QWidget*>(Label_CloseNewPassword)})
        clickable->installEventFilter(this);
}

// Stands in for a layout for the three floating panels, so it has to run again whenever the page's
// size changes. The two panels inside m_content are measured against m_content, the lock panel
// against the page.
void DiaryPage::placeOverlays()
{
    // The pointers start as null, so the checks let this run before the panels are built.
    if (Panel_DiaryPassword) {
        Panel_DiaryPassword->adjustSize();
        // Centres the panel across and puts its middle a third of the way down: on a 900 by 600
        // page a 340 by 100 panel lands at 280, 150. On a page 120 high the sum is 40 - 50, and
        // the limit of 0 keeps the top edge in view.
        Panel_DiaryPassword->move((width() - Panel_DiaryPassword->width()) / 2,
                                  std::max(0, height() / 3 - Panel_DiaryPassword->height() / 2));
        Panel_DiaryPassword->raise();
    }
    if (Panel_NewPassword) {
        Panel_NewPassword->adjustSize();
        Panel_NewPassword->move(
            (m_content->width() - Panel_NewPassword->width()) / 2,
            std::max(0, m_content->height() / 3 - Panel_NewPassword->height() / 2));
        Panel_NewPassword->raise();
    }
    if (Panel_AddNote) {
        // Over the picture column, below the name line.
        Panel_AddNote->adjustSize();
        // The name field's bottom edge in m_content's coordinates plus a gap of 6. It is right
        // only once the layout has placed the field.
        const int top =
            Edit_DiaryName->mapTo(m_content, QPoint(0, Edit_DiaryName->height())).y() + 6;
        // Uses the preferred height if it fits. With a content height of 400 and top at 90, 302 is
        // left, so a preferred 420 is cut to 302. The floor of 200 applies to the space, so on a
        // very low page the panel runs past the bottom edge. The local name hides
        // QWidget::height().
        const int height = std::min(Panel_AddNote->sizeHint().height(),
                                    std::max(200, m_content->height() - top - 8));
        // Leaves 8 pixels at the right: with content 1200 wide, the 300 wide panel starts at 892.
        Panel_AddNote->setGeometry(m_content->width() - Panel_AddNote->width() - 8, top,
                                   Panel_AddNote->width(), height);
        // Raised after the new password panel, its sibling, so the add panel is on top where the
        // two overlap.
        Panel_AddNote->raise();
    }
}

} // namespace duv
