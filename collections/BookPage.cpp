/*
 * Builds the book collection page and joins its widgets to one record form over the shared book
 * table. The constructor creates the widgets first, then binds them to table columns, then
 * connects the signals, and each stage uses pointers set by the one before. From then on a shown
 * record flows from the table through the form into the fields, the summary box and the cover box,
 * while add, save and delete are handed to the form. The text in Edit58 is the page's working copy
 * of the cover path: the file dialog, the picture strip, the large view and printing all go
 * through it. Table and host are held by reference, so both must outlive the page.
 */
#include "collections/BookPage.h"

#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "services/PageHost.h"
#include "services/PictureStrip.h"
#include "services/Printing.h"
#include "services/WebSearch.h"
#include "store/GridTable.h"
#include "store/PictureLoader.h"
#include "store/RecordForm.h"
#include "store/StringGrid.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace duv {

namespace {

// The page's data map: each edit field's column and its name in the summary box.
struct FieldEntry
{
    // Index into the book table, one of the Col constants; bindRecordForm hands it to the form
    // together with the widget.
    int column;
    // Null for a field that gets no label in the summary; bindRecordForm turns that into an empty
    // string. The text is a literal, so the pointer stays good for the whole run.
    const char* summaryLabel;
};

const QString kAdded = QStringLiteral("Confirmation, You have added your Book info");
const QString kChanged = QStringLiteral("Confirmation, You have changed your Book info");
const QString kDeleted = QStringLiteral("Confirmation, You have deleted your Book info");
const QString kDeleteQuestion = QStringLiteral("Delete selected book?");

// The colon is part of each entry. A choice is copied as it stands into Edit5_book, so "Horror:"
// is what the subject field then holds. A change here affects later choices, not the text of books
// already in the table.
const QStringList kSubjects = {
    QStringLiteral("Action:"),
    QStringLiteral("Adventure:"),
    QStringLiteral("Business &amp; Economics:"),
    QStringLiteral("Children:"),
    QStringLiteral("Computer Programming:"),
    QStringLiteral("Computer software:"),
    QStringLiteral("Development:"),
    QStringLiteral("Fantasy:"),
    QStringLiteral("Health:"),
    QStringLiteral("History:"),
    QStringLiteral("Horror:"),
    QStringLiteral("Humorous Stories:"),
    QStringLiteral("Magic:"),
    QStringLiteral("Programming:"),
    QStringLiteral("Romance:"),
    QStringLiteral("School & Education:"),
    QStringLiteral("Travel:"),
    QStringLiteral("Wizards:"),
};

// Copied whole into Edit8_book on a choice, colon included, as the subjects are into theirs.
const QStringList kBindings = {
    QStringLiteral("Audiobook:"), QStringLiteral("Compact Disc:"), QStringLiteral("Hardcover:"),
    QStringLiteral("Paperback:"), QStringLiteral("Textbook:"),
};

// Makes an edit with its object name set. The parent owns it, so the members that keep these
// pointers must not delete them.
QLineEdit* lineEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// A picture box of fixed size that shows its picture centred and whole.
QLabel* pictureBox(const char* name, const QString& spoken, const QSize& size, const QString& hint,
                   QWidget* parent)
{
    auto* box = new QLabel(parent);
    box->setObjectName(QLatin1String(name));
    setAccessible(box, spoken, hint);
    // The fixed size keeps the layout still: without it a label's size hint follows its pixmap,
    // and the column would shift with each new cover.
    box->setFixedSize(size);
    box->setAlignment(Qt::AlignCenter);
    box->setToolTip(hint);
    box->setCursor(Qt::PointingHandCursor);
    box->setFrameShape(QFrame::StyledPanel);
    box->setBackgroundRole(QPalette::Base);
    // A label paints no background of its own by default, so the Base role set above would have no
    // visible effect without this.
    box->setAutoFillBackground(true);
    return box;
}

// A magnifier drawn in the palette's text colour, so the button needs no icon theme.
QIcon magnifierIcon(const QColor& colour)
{
    QPixmap pixmap(32, 32);
    // A new pixmap holds undefined pixels, so it has to be cleared before the painter draws on it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 3.5));
    painter.drawEllipse(QRectF(5, 5, 15, 15));
    painter.setPen(QPen(colour, 4.5, Qt::SolidLine, Qt::RoundCap));
    // The ring is centred on 12.5, 12.5 with radius 7.5, and its 3.5 wide pen reaches out to 9.25.
    // The handle starts at 19, 19, about 9.2 from that centre, so it meets the ring's outer edge
    // without crossing into the glass. At the other end the round cap reaches about 29.3, still
    // inside the 32 pixel canvas.
    painter.drawLine(QPointF(19, 19), QPointF(27, 27));
    return QIcon(pixmap);
}

} // namespace

// The order of the calls matters: bindRecordForm and wireEvents dereference or pass on widgets
// that the three build methods create, and wireEvents also needs m_form from bindRecordForm. A new
// field has to be created in a build method before it can be bound or connected.
BookPage::BookPage(GridTable& books, PageHost& host, QWidget* parent)
    : QWidget(parent), m_books(books), m_host(host)
{
    setObjectName(QStringLiteral("Book_Collection"));
    setAccessibleName(QStringLiteral("Book Collection"));
    // The table is only ever widened here. One that already has more columns keeps them, and one
    // with fewer gets enough for every Col index the page uses.
    if (m_books.columnCount() < ColumnCount)
        m_books.setColumnCount(ColumnCount);
    buildPage();
    buildLargeCover();
    buildPopupMenu();
    bindRecordForm();
    wireEvents();
    AdvSmoothImageListBox1_Books->fillFromFolder(DataPath(QStringLiteral("Book")));
}

BookPage::~BookPage() = default;

// Lays out two columns: on the left the search row, the list, the summary and the details, on the
// right the strip of covers. The left one has the stretch and the strip a fixed width, so extra
// window width goes to the list and the form.
void BookPage::buildPage()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    auto* searchRow = new QHBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("Search:"), this);
    Edit101_book = lineEdit("Edit101_book", this);
    Edit101_book->setToolTip(QStringLiteral("Serch for Books, Just Start Typing"));
    Edit101_book->setClearButtonEnabled(true);
    searchLabel->setBuddy(Edit101_book);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(Edit101_book, 1);
    left->addLayout(searchRow);

    StringGrid_Book = new StringGrid(m_books, QStringLiteral("StringGrid_Book"), this);
    StringGrid_Book->setBanded(true);
    setAccessible(StringGrid_Book, QStringLiteral("Books"));
    // On a short screen the list gives up height first, before the page has to scroll.
    StringGrid_Book->setMinimumHeight(100);
    left->addWidget(StringGrid_Book, 1);

    AdvMemo2_book = new QPlainTextEdit(this);
    AdvMemo2_book->setObjectName(QStringLiteral("AdvMemo2_book"));
    setAccessible(AdvMemo2_book, QStringLiteral("Book summary"),
                  QStringLiteral("The selected book's details"));
    AdvMemo2_book->setReadOnly(true);
    // Three text lines at least, whatever the font size, and 104 pixels at most, so that a long
    // synopsis scrolls inside the box and does not take height from the list.
    AdvMemo2_book->setMinimumHeight(AdvMemo2_book->fontMetrics().lineSpacing() * 3);
    AdvMemo2_book->setMaximumHeight(104);
    left->addWidget(AdvMemo2_book);

    auto* details = new QHBoxLayout;
    details->setSpacing(10);
    // These two calls also set the members for the edit fields, buttons and cover box, which the
    // binding and wiring stages rely on.
    details->addWidget(buildDetails(), 1);
    details->addWidget(buildCoverColumn());
    left->addLayout(details);
    layout->addLayout(left, 1);

    AdvSmoothImageListBox1_Books =
        new PictureStrip(QStringLiteral("AdvSmoothImageListBox1_Books"), this);
    AdvSmoothImageListBox1_Books->setHeader(QStringLiteral("DUV BOOK VIEWER"));
    AdvSmoothImageListBox1_Books->setSpokenName(QStringLiteral("Book covers"));
    AdvSmoothImageListBox1_Books->setFixedWidth(190);
    AdvSmoothImageListBox1_Books->setVisibleRows(9);
    layout->addWidget(AdvSmoothImageListBox1_Books);
}

// Builds the edit form and returns its group box for buildPage to place. Subject and binding each
// pair a free text edit with a list of suggestions; the edit is what gets bound to the record, the
// list merely fills it.
QWidget* BookPage::buildDetails()
{
    auto* group = new QGroupBox(this);
    // The list takes the height the form leaves.
    group->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    Edit1_book = lineEdit("Edit1_book", group);
    Search_book = new QToolButton(group);
    Search_book->setObjectName(QStringLiteral("Search_book"));
    setAccessible(Search_book, QStringLiteral("Search books"),
                  QStringLiteral("Searches the web for the cover of the title"));
    Search_book->setIcon(magnifierIcon(palette().color(QPalette::ButtonText)));
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(Edit1_book, 1);
    titleRow->addWidget(Search_book);
    form->addRow(QStringLiteral("TITLE:"), titleRow);
    // The field of this row is a layout, not a widget, so the form layout cannot choose a buddy by
    // itself. The label it made is looked up and pointed at the edit by hand, here and in the
    // subject and binding rows.
    qobject_cast<QLabel*>(form->labelForField(titleRow))->setBuddy(Edit1_book);

    Edit2_book = lineEdit("Edit2_book", group);
    form->addRow(QStringLiteral("AUTHOR:"), Edit2_book);

    Edit5_book = lineEdit("Edit5_book", group);
    ComboBox1_Book = new QComboBox(group);
    ComboBox1_Book->setObjectName(QStringLiteral("ComboBox1_Book"));
    setAccessible(ComboBox1_Book, QStringLiteral("Subject list"),
                  QStringLiteral("Puts the chosen subject in the subject field"));
    ComboBox1_Book->addItems(kSubjects);
    // Filling an empty combo box selects its first entry. Index -1 undoes that, so the list does
    // not seem to state a subject for a book that has another one or none.
    ComboBox1_Book->setCurrentIndex(-1);
    auto* subjectRow = new QHBoxLayout;
    subjectRow->addWidget(Edit5_book, 1);
    subjectRow->addWidget(ComboBox1_Book, 1);
    form->addRow(QStringLiteral("SUBJECT:"), subjectRow);
    qobject_cast<QLabel*>(form->labelForField(subjectRow))->setBuddy(Edit5_book);

    Edit4_book = lineEdit("Edit4_book", group);
    form->addRow(QStringLiteral("PUBLISHER:"), Edit4_book);

    Edit8_book = lineEdit("Edit8_book", group);
    ComboBox1_Book8 = new QComboBox(group);
    ComboBox1_Book8->setObjectName(QStringLiteral("ComboBox1_Book8"));
    setAccessible(ComboBox1_Book8, QStringLiteral("Binding list"),
                  QStringLiteral("Puts the chosen binding in the binding field"));
    ComboBox1_Book8->addItems(kBindings);
    ComboBox1_Book8->setCurrentIndex(-1);
    auto* bindingRow = new QHBoxLayout;
    bindingRow->addWidget(Edit8_book, 1);
    bindingRow->addWidget(ComboBox1_Book8, 1);
    form->addRow(QStringLiteral("BINDING:"), bindingRow);
    qobject_cast<QLabel*>(form->labelForField(bindingRow))->setBuddy(Edit8_book);

    Edit3book = lineEdit("Edit3book", group);
    form->addRow(QStringLiteral("RELEASE DATE:"), Edit3book);
    Edit6_book = lineEdit("Edit6_book", group);
    form->addRow(QStringLiteral("PAGES:"), Edit6_book);
    Edit7_book = lineEdit("Edit7_book", group);
    form->addRow(QStringLiteral("PRICE:"), Edit7_book);

    RichEdit_Synopsis = new QTextEdit(group);
    RichEdit_Synopsis->setObjectName(QStringLiteral("RichEdit_Synopsis"));
    // Pasted text loses its formatting, which suits a field whose content is read back as plain
    // text for the summary.
    RichEdit_Synopsis->setAcceptRichText(false);
    RichEdit_Synopsis->setMinimumHeight(RichEdit_Synopsis->fontMetrics().lineSpacing() * 3);
    RichEdit_Synopsis->setMaximumHeight(90);
    form->addRow(QStringLiteral("Synopsis:"), RichEdit_Synopsis);

    auto* buttons = new QHBoxLayout;
    Book_2 = NamedButton("Book_2", QStringLiteral("Add"), group);
    Book_1 = NamedButton("Book_1", QStringLiteral("Save"), group);
    Book_1a = NamedButton("Book_1a", QStringLiteral("Delete"), group);
    buttons->addStretch();
    buttons->addWidget(Book_2);
    buttons->addWidget(Book_1);
    buttons->addWidget(Book_1a);
    form->addRow(buttons);

    // Every field label names its field for screen readers.
    for (int row = 0; row < form->rowCount(); ++row) {
        // The row of buttons spans both columns and has no label item, so a null item is expected
        // here.
        auto* labelItem = form->itemAt(row, QFormLayout::LabelRole);
        auto* fieldItem = form->itemAt(row, QFormLayout::FieldRole);
        auto* label = labelItem ? qobject_cast<QLabel*>(labelItem->widget()) : nullptr;
        // Rows whose field is a layout have a null widget and got their buddy above, so they are
        // passed over, as is any label that already has one.
        if (label && !label->buddy() && fieldItem && fieldItem->widget())
            label->setBuddy(fieldItem->widget());
    }
    return group;
}

// Builds the cover box, the path field beneath it, the load button and the cover search field. The
// path field is the one bound to the cover column; the picture box just displays what the path
// names.
QWidget* BookPage::buildCoverColumn()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    Image12345 = pictureBox("Image12345", QStringLiteral("Book cover"), QSize(256, 300),
                            QStringLiteral("Click for larger image"), column);
    layout->addWidget(Image12345, 0, Qt::AlignHCenter);

    // Holds the path of the cover and can be typed into. The large view and printing read it
    // afresh each time, so they follow a typed path even when the small box still shows an earlier
    // picture.
    Edit58 = lineEdit("Edit58", column);
    setAccessible(Edit58, QStringLiteral("Book cover file"));
    Edit58->setFixedWidth(256);
    layout->addWidget(Edit58, 0, Qt::AlignHCenter);

    Book_1image = NamedButton("Book_1image", QStringLiteral("Load Book Cover"), column);
    layout->addWidget(Book_1image);

    auto* searchLabel = new QLabel(QStringLiteral("Book Cover Image Search:"), column);
    Image11_book = lineEdit("Image11_book", column);
    Image11_book->setToolTip(QStringLiteral("Search for a book cover."));
    searchLabel->setBuddy(Image11_book);
    layout->addWidget(searchLabel);
    layout->addWidget(Image11_book);
    layout->addStretch();
    return column;
}

// The frame is a child of the page but in none of its layouts, so it can lie over the list without
// moving anything. showLargeCover places it and a click on its picture hides it again.
void BookPage::buildLargeCover()
{
    Book_imageup = new QFrame(this);
    Book_imageup->setObjectName(QStringLiteral("Book_imageup"));
    setAccessible(Book_imageup, QStringLiteral("Large book cover"));
    Book_imageup->setFixedSize(312, 425);
    Book_imageup->setFrameShape(QFrame::Box);
    Book_imageup->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(Book_imageup);
    layout->setContentsMargins(2, 2, 2, 2);
    Image3a = pictureBox("Image3a", QStringLiteral("Large book cover"), QSize(308, 421),
                         QStringLiteral("Click to close"), Book_imageup);
    // Undoes the panel border that pictureBox gives, since the surrounding frame already draws
    // one.
    Image3a->setFrameShape(QFrame::NoFrame);
    layout->addWidget(Image3a);
    // Without this the frame would appear along with the page, as child widgets do when their
    // parent is first shown.
    Book_imageup->hide();
}

void BookPage::buildPopupMenu()
{
    PopupMenu1_Books = new QMenu(this);
    PopupMenu1_Books->setObjectName(QStringLiteral("PopupMenu1_Books"));
    ClearEdits1 = PopupMenu1_Books->addAction(QStringLiteral("Clear Edits"));
    ClearEdits1->setObjectName(QStringLiteral("ClearEdits1"));
    PrintBookInfo1 = PopupMenu1_Books->addAction(QStringLiteral("Print Book Info"));
    PrintBookInfo1->setObjectName(QStringLiteral("PrintBookInfo1"));
}

// Ties each edit field to its table column and hands the form the summary box, the cover box, the
// messages and the list. To add a field to the record, add its widget and column to the array
// below.
void BookPage::bindRecordForm()
{
    m_form = new RecordForm(m_books, DataPath(QStringLiteral("Book.csv")), this);
    const std::pair<QWidget*, FieldEntry> fields[] = {
        {Edit1_book, {ColTitle, "Title"}},
        {Edit2_book, {ColAuthor, "Author"}},
        {Edit5_book, {ColSubject, "Subject"}},
        {Edit4_book, {ColPublisher, "Publisher"}},
        {Edit8_book, {ColBinding, "Binding"}},
        {Edit3book, {ColReleased, "Release"}},
        {Edit6_book, {ColPages, "Pages"}},
        {Edit7_book, {ColCost, "Cost"}},
        // The synopsis closes the summary under a heading of its own (see below).
        {RichEdit_Synopsis, {ColSynopsis, nullptr}},
        {Edit58, {ColCover, nullptr}},
    };
    // A null label becomes an empty string, which is how the synopsis and the cover path are
    // passed without a summary name.
    for (const auto& [widget, binding] : fields)
        m_form->bindField(binding.column, widget,
                          binding.summaryLabel ? QLatin1String(binding.summaryLabel) : QString());
    m_form->setSummaryBox(AdvMemo2_book);
    m_form->setPicture(ColCover, Image12345, Image11_book);
    m_form->setMessages(kAdded, kChanged, kDeleted);
    m_form->setDeleteQuestion(kDeleteQuestion);
    m_form->attachGrid(StringGrid_Book);
}

// Connects the form, the list, the buttons and the menu to the page's methods. The form's three
// change signals share one handler, so adding, saving and deleting all mark "Book.csv" as present.
void BookPage::wireEvents()
{
    connect(m_form, &RecordForm::recordShown, this, &BookPage::appendSynopsisToSummary);
    // Once the page has written "Book.csv", the close writes it too, even if it was new.
    const auto written = [this] { m_host.markFilePresent(QStringLiteral("Book.csv")); };
    connect(m_form, &RecordForm::recordAdded, this, written);
    connect(m_form, &RecordForm::recordSaved, this, written);
    connect(m_form, &RecordForm::recordsDeleted, this, written);
    connect(StringGrid_Book, &StringGrid::cellClicked, this,
            [this](int row, int) { onCellClicked(row); });
    connect(Book_2, &QPushButton::clicked, this, &BookPage::addBook);
    connect(Book_1, &QPushButton::clicked, this, &BookPage::saveBook);
    connect(Book_1a, &QPushButton::clicked, this, &BookPage::deleteSelectedBooks);
    connect(Book_1image, &QPushButton::clicked, this, &BookPage::loadBookCover);
    connect(Search_book, &QToolButton::clicked, this, &BookPage::searchCoverOnWeb);
    // Goes straight to the table on each change of the text, the clear button included. An emptied
    // field thus passes an empty search text.
    connect(Edit101_book, &QLineEdit::textChanged, &m_books, &GridTable::narrowDown);
    // textActivated fires when the user picks an entry, even the same one twice, and not when code
    // changes the index. The choice replaces whatever was typed in the subject field.
    connect(ComboBox1_Book, &QComboBox::textActivated, Edit5_book, &QLineEdit::setText);
    connect(ComboBox1_Book8, &QComboBox::textActivated, Edit8_book, &QLineEdit::setText);
    connect(AdvSmoothImageListBox1_Books, &PictureStrip::pictureClicked, this,
            &BookPage::takeStripCover);
    connect(ClearEdits1, &QAction::triggered, this, &BookPage::clearEdits);
    connect(PrintBookInfo1, &QAction::triggered, this, &BookPage::printBookInfo);
    // A label has no clicked signal, so the page watches the events of both picture boxes and acts
    // on them in eventFilter.
    Image12345->installEventFilter(this);
    Image3a->installEventFilter(this);
}

void BookPage::pageShown()
{
    showCurrentBook();
}

// Reached for right clicks that no child has handled. The text fields answer with their own edit
// menu, so this one appears over the other parts of the page. popup returns at once, and the
// actions arrive through their triggered signals.
void BookPage::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu1_Books->popup(event->globalPos());
}

// Turns a left button release on a cover box into a click: the small box opens the large view, the
// large one closes it. The event type is tested before the cast, because only mouse events may be
// treated as QMouseEvent. Returning true ends the handling of that release; everything else goes
// on to the base class.
bool BookPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Image12345) {
            showLargeCover();
            return true;
        }
        if (watched == Image3a) {
            hideLargeCover();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BookPage::showCurrentBook()
{
    m_form->ShowRecord();
}

// Shows the clicked book's cover through the host, unless the form reports that it is not reacting
// to clicks. The path comes from the table row, not from Edit58, so an unsaved path in the form
// has no influence here.
void BookPage::onCellClicked(int row)
{
    if (!m_form->isReactingToClicks())
        return;
    m_host.showFloatingPicture(m_books.cell(row, ColCover));
}

// Runs on each recordShown and relies on the form having filled the synopsis field and rewritten
// the summary box before that signal. If the box still held the earlier text, a second synopsis
// would be added below the first.
void BookPage::appendSynopsisToSummary()
{
    // The generic summary lists "label: value" lines; the synopsis follows them after an
    // empty line under its own heading, keeping its line breaks.
    QString text = AdvMemo2_book->toPlainText();
    // The heading is added even when the synopsis is empty. Printing takes its lines from this
    // box, so it gets the heading and the synopsis too.
    text += QStringLiteral("\n\nSynopsis:\n") + RichEdit_Synopsis->toPlainText();
    AdvMemo2_book->setPlainText(text);
}

void BookPage::addBook()
{
    m_form->AddRecord();
}

void BookPage::saveBook()
{
    m_form->SaveRecord();
}

void BookPage::deleteSelectedBooks()
{
    m_form->DeleteRecord();
}

void BookPage::loadBookCover()
{
    const QString path =
        dialogs().openFileName(QStringLiteral("Load Book Cover"), QString(), PictureFileFilter());
    // An empty path is what a cancelled dialog gives. Field and box are emptied together, so the
    // box does not go on showing a picture that the path no longer names.
    if (path.isEmpty()) {
        Edit58->clear();
        Image12345->clear();
        return;
    }
    // The cover stays where the user keeps it; the record only refers to it.
    Edit58->setText(path);
    // This changes the form alone; no row of the table is written here.
    LoadPicture(Image12345, path);
}

// Takes a cover clicked in the strip into the form. The path is entered and passed to the host in
// either case, but the box is loaded only if the path names an existing file.
void BookPage::takeStripCover(const QString& path)
{
    Edit58->setText(path);
    if (QFileInfo(path).isFile())
        LoadPicture(Image12345, path);
    m_host.showFloatingPicture(path);
}

void BookPage::showLargeCover()
{
    // Loaded from the path on each opening, not copied from the small box, so the picture is
    // scaled from the file and not from a smaller copy.
    LoadPicture(Image3a, Edit58->text());
    // Over the top left corner of the list.
    Book_imageup->move(StringGrid_Book->mapTo(this, QPoint(0, 0)));
    // The position is worked out anew each time, since the list moves and resizes with the window.
    Book_imageup->show();
    // Frame and list are siblings and overlap, so the stacking order decides which of them is
    // seen.
    Book_imageup->raise();
}

void BookPage::hideLargeCover()
{
    Book_imageup->hide();
}

void BookPage::searchCoverOnWeb()
{
    // Trimming makes a title of blanks count as empty, which ends in the message below. A title
    // typed as "  Night River " is searched for as "Night River Book Cover".
    const QString title = Edit1_book->text().trimmed();
    if (title.isEmpty()) {
        dialogs().showMessage(QStringLiteral("Enter a book title first."));
        return;
    }
    shell().openUrl(
        WebSearchUrl(kImageSearch, title + QStringLiteral(" Book Cover"), Blanks::Plus));
}

void BookPage::clearEdits()
{
    // "Clear Edits" empties every field but the price, which stays for the next book typed.
    const QString price = Edit7_book->text();
    // The price field is bound to the form like the others and is cleared here as well, so its
    // text has to be read before this call and put back after it.
    m_form->ClearRecordFields();
    Edit7_book->setText(price);
}

// Prints the text of the summary box together with the cover. Edits in the fields that have not
// reached the summary are therefore not in the printed lines, whereas the cover follows the path
// now in Edit58.
void BookPage::printBookInfo()
{
    QImage cover;
    // An empty box means no cover: the image stays null and is passed on like that, even if the
    // path field has text.
    if (!Image12345->pixmap().isNull()) {
        // The file gives the sharp picture; the box holds only a screen-sized copy.
        QImageReader reader(RecordFilePath(Edit58->text()));
        // Must be set before reading. It applies the orientation stored in the file, without which
        // a photo taken sideways would print sideways.
        reader.setAutoTransform(true);
        cover = reader.read();
        // If the file cannot be read, perhaps because it was moved since the record was shown, the
        // smaller picture from the box is printed instead.
        if (cover.isNull())
            cover = Image12345->pixmap().toImage();
    }
    const QString summary = AdvMemo2_book->toPlainText();
    // Splitting an empty string gives a list with one empty line, not an empty list, so that case
    // is handled apart.
    const QStringList lines = summary.isEmpty() ? QStringList() : summary.split(QLatin1Char('\n'));
    // The message appears only when printing reports success; otherwise this page says nothing.
    if (PrintBookDetails(cover, lines))
        dialogs().showMessage(QStringLiteral("Book printed successfully."));
}

} // namespace duv
