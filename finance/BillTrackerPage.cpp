/*
 * Shows a table of bills beside the picture of the current one and a strip of document pictures,
 * with commands to add, change, delete, print and read them. The strip is filled in the
 * constructor, the table from its file on the first pageShown. A record form bound to the edit
 * fields signals recordShown, and the page then adds labels and picture. Adding, saving and
 * deleting share one path: copy the rows, change the table under a Hold, then pass the copy to
 * writeOrRestore. showImage keeps the picture in m_image, which saving, printing and text
 * recognition all work from.
 */
#include "finance/BillTrackerPage.h"

#include "finance/FinanceText.h"
#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/TextRecognition.h"
#include "services/PageIndex.h"
#include "services/PictureStrip.h"
#include "services/Printing.h"
#include "services/ScanPanel.h"
#include "services/ToolPanelTab.h"
#include "store/GridTable.h"
#include "store/Lists.h"
#include "store/PictureLoader.h"
#include "store/RecordForm.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QListView>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QThread>
#include <QVBoxLayout>

namespace duv {

namespace {

// These three names are relative; each goes through DataPath before it is used.
const QString kTableFile = QStringLiteral("Invoice.csv");
const QString kDocFolder = QStringLiteral("Doc_Images");
const QString kImageList = QStringLiteral("Doc_Images/imagelist.txt");
const QString kSaveError = QStringLiteral("Error saving the bills: ");

// The edit panel's labels, which also head the columns of a new table file.
const QStringList kLabels = {
    QStringLiteral("Company:"),        QStringLiteral("Date Saved:"),
    QStringLiteral("Amount of Bill:"), QStringLiteral("Image of Your Bill:"),
    QStringLiteral("Currency:"),       QStringLiteral("Notes:")};
const QStringList kCurrencies = {
    QStringLiteral("CAD"), QStringLiteral("USD"), QStringLiteral("RSD"), QStringLiteral("CZK"),
    QStringLiteral("RUB"), QStringLiteral("SZL"), QStringLiteral("TRY"), QStringLiteral("CNY")};

QString pictureFilter()
{
    return QStringLiteral("Pictures (*.jpg *.jpeg *.bmp *.png *.gif *.tif *.tiff);;All files (*)");
}

// Every cell blank: the cells' texts back to back hold nothing but blanks.
bool rowIsBlank(const GridRow& row)
{
    return QString::fromUtf8(row.text()).trimmed().isEmpty();
}

// A QLabel has no clicked signal, so the caller must also install the page's event filter for the
// promised click to work.
QLabel* pictureBox(const char* name, const QString& spoken, QWidget* parent)
{
    auto* label = named(new QLabel(parent), name);
    setAccessible(label, spoken, QStringLiteral("Click here to Show Image Larger"));
    label->setToolTip(QStringLiteral("Click here to Show Image Larger"));
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::StyledPanel);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

// The order of the steps matters: the menu connects to the grid and strip that buildPage creates,
// the record form binds the edit fields, and wireEvents connects to that form. Filling the strip
// also writes Label_DocCount, so it has to follow buildPage as well.
BillTrackerPage::BillTrackerPage(GridTable& bills, QStringList& docImages, PageHost& host,
                                 QWidget* parent)
    : QWidget(parent), m_bills(bills), m_docImages(docImages), m_host(host)
{
    setObjectName(QStringLiteral("Bill_Tracker"));
    setAccessibleName(QStringLiteral("Bill Tracker"));
    // The edit fields address cells up to the notes column, so a narrower table is widened before
    // anything is bound to it.
    if (m_bills.columnCount() < ColumnCount)
        m_bills.setColumnCount(ColumnCount);
    m_bills.setColumnWidths({270, 0, 0, 0, 0, 0});
    buildPage();
    buildMenu();
    bindRecordForm();
    wireEvents();
    fillStripAtStart();
    AdvSmoothPanel1_Doc->hide();
}

// The worker holds a pointer to m_cancelOcr, a member of this page, so the page must not go away
// before the thread has ended. Disconnecting first keeps the finished handler from running on a
// half-destroyed page; that handler would also have deleted the thread, so it is deleted here
// instead.
BillTrackerPage::~BillTrackerPage()
{
    if (m_ocr) {
        m_cancelOcr = true;
        m_ocr->disconnect(this);
        m_ocr->wait();
        delete m_ocr;
    }
}

void BillTrackerPage::buildPage()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);

    auto* listColumn = new QVBoxLayout;
    Label_Company = named(new QLabel(this), "Label_Company");
    listColumn->addWidget(Label_Company);
    String1 = new StringGrid(m_bills, QStringLiteral("String1"), this);
    String1->setBanded(true);
    setAccessible(String1, QStringLiteral("Bills"));
    String1->setMinimumWidth(200);
    listColumn->addWidget(String1, 1);
    m_findBar = new GridFindBar(*String1, ColCompany, this);
    listColumn->addWidget(m_findBar);
    Label_Amount = named(new QLabel(this), "Label_Amount");
    listColumn->addWidget(Label_Amount);
    layout->addLayout(listColumn, 1);

    auto* middle = new QVBoxLayout;
    Label_ImageCaption = named(new QLabel(this), "Label_ImageCaption");
    Label_ImageCaption->setWordWrap(true);
    middle->addWidget(Label_ImageCaption);
    Image_Doc = pictureBox("Image_Doc", QStringLiteral("Document picture"), this);
    Image_Doc->setMinimumSize(200, 200);
    Image_Doc->installEventFilter(this);
    middle->addWidget(Image_Doc, 2);
    AdvSmoothPanel1_Doc = buildEditPanel();
    middle->addWidget(AdvSmoothPanel1_Doc);
    layout->addLayout(middle, 2);

    auto* stripColumn = new QVBoxLayout;
    AdvSmoothListBox1 = new PictureStrip(QStringLiteral("AdvSmoothListBox1"), this);
    AdvSmoothListBox1->setSpokenName(QStringLiteral("Documents"));
    AdvSmoothListBox1->setVisibleColumns(4);
    AdvSmoothListBox1->setMinimumWidth(240);
    stripColumn->addWidget(AdvSmoothListBox1, 1);
    Label_DocCount = named(new QLabel(this), "Label_DocCount");
    Label_DocCount->setAlignment(Qt::AlignCenter);
    stripColumn->addWidget(Label_DocCount);
    layout->addLayout(stripColumn, 2);

    // The navigation bar's panel repeats the document larger.
    if (QWidget* panel = m_host.navigationPanel(PageBillTracker)) {
        // The panel belongs to the host and may already have a layout; a second one cannot be set
        // on it. When the host returns no panel, Image_NavDoc gets no label, which is why its
        // users test it for null.
        if (!panel->layout())
            new QVBoxLayout(panel);
        Image_NavDoc = pictureBox("Image_NavDoc", QStringLiteral("Bill document"), panel);
        Image_NavDoc->setMinimumSize(120, 160);
        Image_NavDoc->installEventFilter(this);
        panel->layout()->addWidget(Image_NavDoc);
    }
}

// Lays out one row for each table column, label on the left and field on the right, with the
// buttons below. Grid row and table column are the same number here.
QWidget* BillTrackerPage::buildEditPanel()
{
    auto* panel = named(new QGroupBox(this), "AdvSmoothPanel1_Doc");
    auto* grid = new QGridLayout(panel);
    Edit_Company = named(new QLineEdit(panel), "Edit_Company");
    Edit_Date = named(new QLineEdit(panel), "Edit_Date");
    DateTimePickerTracker =
        named(new QDateEdit(QDate::currentDate(), panel), "DateTimePickerTracker");
    DateTimePickerTracker->setCalendarPopup(true);
    setAccessible(DateTimePickerTracker, QStringLiteral("Pick the date saved"));
    Edit_Amount = named(new QLineEdit(panel), "Edit_Amount");
    Edit_Image = named(new QLineEdit(panel), "Edit_Image");
    ComboBox_Currency = named(new QComboBox(panel), "ComboBox_Currency");
    // Editable, so a currency outside the list can be typed or shown from a record.
    ComboBox_Currency->setEditable(true);
    ComboBox_Currency->addItems(kCurrencies);
    // Has to come after addItems, because a combo box selects its first entry when items are added
    // to an empty one. With -1 no currency is preselected.
    ComboBox_Currency->setCurrentIndex(-1);
    Memo_Notes = named(new QPlainTextEdit(panel), "Memo_Notes");
    Memo_Notes->setFixedHeight(70);

    // The order must follow the column constants, as the loop indexes this list and kLabels by
    // column. text() holds the same list, so a new column has to be added in both.
    const QList<QWidget*> fields = {Edit_Company, Edit_Date,         Edit_Amount,
                                    Edit_Image,   ComboBox_Currency, Memo_Notes};
    for (int column = 0; column < ColumnCount; ++column) {
        auto* label = new QLabel(kLabels[column], panel);
        label->setBuddy(fields[column]);
        grid->addWidget(label, column, 0, Qt::AlignRight | Qt::AlignTop);
        // The date row holds two widgets, the text field and the picker, so they go in through a
        // layout of their own. The label's buddy remains the text field.
        if (column == ColDate) {
            auto* box = new QHBoxLayout;
            box->addWidget(Edit_Date, 1);
            box->addWidget(DateTimePickerTracker);
            grid->addLayout(box, column, 1);
        } else {
            grid->addWidget(fields[column], column, 1);
        }
    }
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    Button_LoadImage =
        named(new QPushButton(QStringLiteral("Load Image"), panel), "Button_LoadImage");
    Button_AddDoc = named(new QPushButton(QStringLiteral("Add Doc"), panel), "Button_AddDoc");
    Button_SaveDoc = named(new QPushButton(QStringLiteral("Save Doc"), panel), "Button_SaveDoc");
    Button_ClosePanel = named(new QPushButton(QStringLiteral("X"), panel), "Button_ClosePanel");
    setAccessible(Button_ClosePanel, QStringLiteral("Hide the edit panel"));
    buttons->addWidget(Button_LoadImage);
    buttons->addStretch();
    buttons->addWidget(Button_AddDoc);
    buttons->addWidget(Button_SaveDoc);
    buttons->addWidget(Button_ClosePanel);
    // The fields take rows 0 to ColumnCount - 1, so row ColumnCount is the first free one; the
    // buttons span both grid columns.
    grid->addLayout(buttons, ColumnCount, 0, 1, 2);
    return panel;
}

void BillTrackerPage::buildMenu()
{
    m_menu = named(new QMenu(this), "PopupMenu_Doc");
    // Takes a pointer to a member function, so every command in the menu is a BillTrackerPage
    // method without arguments. The object name is set on the action that addAction returns.
    const auto add = [this](const char* name, const QString& caption,
                            void (BillTrackerPage::*slot)()) {
        m_menu->addAction(caption, this, slot)->setObjectName(QLatin1String(name));
    };
    add("AddDocument1", QStringLiteral("Add Document"), &BillTrackerPage::addDocument);
    add("EditDocument1", QStringLiteral("Edit Document"), &BillTrackerPage::showEditPanel);
    add("SaveDocWork1", QStringLiteral("Save Doc Work"), &BillTrackerPage::saveDocWork);
    add("AddDocImage1", QStringLiteral("Add Doc Image"), &BillTrackerPage::loadImage);
    add("SaveDocImage1", QStringLiteral("Save Doc Image"), &BillTrackerPage::saveDocImage);
    add("LoadBMP1", QStringLiteral("Load BMP"), &BillTrackerPage::loadBmp);
    add("LoadJPG1", QStringLiteral("Load JPG"), &BillTrackerPage::loadJpg);
    add("ScanDocument1", QStringLiteral("Scan Document"), &BillTrackerPage::scanDocument);
    add("PrintList1", QStringLiteral("Print List"), &BillTrackerPage::printList);
    add("PrintInvoice1", QStringLiteral("Print Invoice"), &BillTrackerPage::printInvoice);
    add("DeleteDocument1", QStringLiteral("Delete Document"), &BillTrackerPage::deleteDocument);
    m_menu->addSeparator();
    add("RecogniseText1", QStringLiteral("Recognise Text"), &BillTrackerPage::recogniseText);

    // Grid and strip draw in a viewport that receives the right click itself, so the policy is set
    // on the viewports and not on the outer widgets.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(String1->viewport()),
                       static_cast<QWidget*>(AdvSmoothListBox1->view()->viewport())}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        // The position arrives in the coordinates of the widget that was clicked, so each
        // connection captures its own w to map it to the screen.
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& at) { m_menu->popup(w->mapToGlobal(at)); });
    }
}

void BillTrackerPage::bindRecordForm()
{
    // The form works on the same table and file that loadTable reads. All six fields are bound
    // before the grid is attached.
    m_form = new RecordForm(m_bills, DataPath(kTableFile), this);
    m_form->bindField(ColCompany, Edit_Company);
    m_form->bindField(ColDate, Edit_Date);
    m_form->bindField(ColAmount, Edit_Amount);
    m_form->bindField(ColImage, Edit_Image);
    m_form->bindField(ColCurrency, ComboBox_Currency);
    m_form->bindField(ColNotes, Memo_Notes);
    m_form->attachGrid(String1);
}

void BillTrackerPage::wireEvents()
{
    // Runs after the form reports a record, to fill what is not a bound field: the labels and the
    // picture.
    connect(m_form, &RecordForm::recordShown, this, &BillTrackerPage::showRecordExtras);
    connect(String1, &StringGrid::cellClicked, this, [this](int row) {
        // Row 0 holds the headings, and before the first load there are no records to complain
        // about.
        if (row < 1 || !m_loaded)
            return;
        // This is the place where a missing picture is reported; showRecordExtras passes over it
        // silently. An empty path is not an error, as a record may have no picture.
        const QString path = m_bills.cell(row, ColImage);
        if (!path.isEmpty() && !QFileInfo(RecordFilePath(path)).isFile())
            dialogs().showMessage(QStringLiteral("File not found: ") + path);
    });
    connect(String1, &StringGrid::cellDoubleClicked, this, &BillTrackerPage::showEditPanel);
    // One way only: picking a date writes its text into the field, while typing in the field does
    // not move the picker.
    connect(DateTimePickerTracker, &QDateEdit::dateChanged, this,
            [this](const QDate& date) { Edit_Date->setText(FinanceDateText(date)); });
    connect(Button_LoadImage, &QPushButton::clicked, this, &BillTrackerPage::loadImage);
    connect(Button_AddDoc, &QPushButton::clicked, this, &BillTrackerPage::addDoc);
    connect(Button_SaveDoc, &QPushButton::clicked, this, &BillTrackerPage::saveDoc);
    connect(Button_ClosePanel, &QPushButton::clicked, this, &BillTrackerPage::hideEditPanel);
    connect(AdvSmoothListBox1, &PictureStrip::pictureClicked, this,
            &BillTrackerPage::showStripPicture);
}

// Opens the document on release of the left button over either picture box. The event is still
// handed on, so the label receives it too. The right button is left to the context menu.
bool BillTrackerPage::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Image_Doc || watched == Image_NavDoc) &&
        event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        openImageFile();
    return QWidget::eventFilter(watched, event);
}

// --- loading -----------------------------------------------------------------------------------

void BillTrackerPage::pageShown()
{
    // The table is read once; later visits to the page keep the rows in memory, including changes
    // made since.
    if (m_loaded)
        return;
    // Set before the load, so a further pageShown that arrives while loadTable is still showing an
    // error returns at once.
    m_loaded = true;
    loadTable();
}

void BillTrackerPage::loadTable()
{
    const QString path = DataPath(kTableFile);
    QString error;
    // Held until the function returns, so the load, the new headings and the dropped rows all
    // happen under one hold.
    const RecordForm::Hold hold(*m_form);
    // A missing or empty file is a normal start and gives no message; only an unreadable one does.
    // All four results go on to the same clean-up, so the table ends up with enough columns and a
    // heading row in each case.
    switch (LoadTable(m_bills, path, &error)) {
    case LoadResult::Loaded:
    case LoadResult::Empty:
        break;
    case LoadResult::Unreadable:
        dialogs().showError(error);
        break;
    case LoadResult::Missing:
        break;
    }
    // Checked again here, since the loaded file may have fewer columns than the constructor
    // provided.
    if (m_bills.columnCount() < ColumnCount)
        m_bills.setColumnCount(ColumnCount);
    // A heading row that has text is kept as the file gives it; the labels stand in only when the
    // whole row is blank.
    if (rowIsBlank(m_bills.rows().at(0)))
        m_bills.setHeaders(kLabels);
    // Blank records (stray empty lines of the file) are dropped, in one pass.
    GridRows rows;
    rows.reserve(m_bills.rowCount());
    // The heading row is taken over without a test, so row 0 stays the heading and records start
    // at row 1.
    rows << m_bills.rows().at(0);
    for (int r = 1; r < m_bills.rowCount(); ++r)
        if (!rowIsBlank(m_bills.rows().at(r)))
            rows << m_bills.rows().at(r);
    // Equal sizes mean that nothing was dropped, and the table is left alone. With a heading and
    // five records, two of them blank, rowCount is 6 and rows holds 4, so the rows are replaced.
    if (rows.size() != m_bills.rowCount())
        m_bills.replaceRows(std::move(rows), m_bills.columnCount());
    m_bills.setColumnWidths({270, 0, 0, 0, 0, 0});
    // Comes last, because the headings and the dropped rows above alter the table although the
    // user has edited nothing.
    m_bills.markUnchanged();
}

// Listed pictures come first, then the folder's BMP files, then its JPG files. Paths and captions
// grow in step, and only listed entries have a caption: two listed, one BMP and three JPG give six
// paths and six captions, the last four empty.
void BillTrackerPage::fillStripAtStart()
{
    const QString folder = DataPath(kDocFolder);
    const QString listPath = DataPath(kImageList);
    QStringList paths;
    QStringList captions;
    for (const QString& entry : std::as_const(m_docImages)) {
        // Entries are resolved against the location of the list file, while the caption shows the
        // entry as it is written in the list.
        paths << ImageListEntryPath(listPath, entry);
        captions << entry;
    }
    for (const QString& mask : {QStringLiteral("*.bmp"), QStringLiteral("*.jpg")})
        for (const QString& path : ListPictureFiles(folder, {mask})) {
            paths << path;
            captions << QString();
        }
    fillStrip(paths, captions);
}

// Both lists must have the same length, entry i of one describing entry i of the other. All
// changes to the strip's contents go through here, so m_docImages and the count stay in step with
// it.
void BillTrackerPage::fillStrip(const QStringList& paths, const QStringList& captions)
{
    AdvSmoothListBox1->setEntries(paths, captions);
    m_docImages = captions;
    Label_DocCount->setText(QStringLiteral(" [ %1 Documents ]").arg(paths.size()));
}

void BillTrackerPage::loadBmp()
{
    const QStringList paths = ListPictureFiles(DataPath(kDocFolder), {QStringLiteral("*.bmp")});
    // Makes one empty caption for each path, which keeps the two lists equally long.
    fillStrip(paths, QStringList(paths.size()));
}

void BillTrackerPage::loadJpg()
{
    const QStringList paths = ListPictureFiles(DataPath(kDocFolder), {QStringLiteral("*.jpg")});
    fillStrip(paths, QStringList(paths.size()));
}

// --- showing -----------------------------------------------------------------------------------

QString BillTrackerPage::text(int column) const
{
    // Same order as the list in buildEditPanel; column must lie between 0 and ColumnCount - 1, as
    // the index is not checked.
    const QList<QWidget*> fields = {Edit_Company, Edit_Date,         Edit_Amount,
                                    Edit_Image,   ComboBox_Currency, Memo_Notes};
    return RecordForm::fieldText(fields[column]);
}

// Returns the table row that the edit fields belong to, or -1 when the form does not show the
// current record or the row is the heading or past the end. Callers that write to or remove a row
// depend on this, or the fields of one bill could land in another.
int BillTrackerPage::selectedRow() const
{
    const int row = m_bills.currentRow();
    return m_form->showsCurrentRecord() && row >= 1 && row < m_bills.rowCount() ? row : -1;
}

void BillTrackerPage::showRecordExtras(int row)
{
    const QString company = m_bills.cell(row, ColCompany);
    Label_Amount->setText(m_bills.cell(row, ColAmount));
    Label_Company->setText(company);
    Label_ImageCaption->setText(company);
    // The cell's path goes through RecordFilePath before the disk is asked, as it does wherever
    // this page looks for a record's file.
    const QString path = RecordFilePath(m_bills.cell(row, ColImage));
    // A missing picture leaves the boxes as they were (the click says so).
    if (!path.isEmpty() && QFileInfo(path).isFile())
        showImage(path);
}

// Reads the picture twice on purpose: m_image holds it in full for saving, printing and text
// recognition, while the boxes load their own from the path. An empty or unreadable path leaves
// m_image null, which those three commands test for.
void BillTrackerPage::showImage(const QString& path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file, so a photo taken sideways is also saved, printed
    // and read upright.
    reader.setAutoTransform(true);
    m_image = path.isEmpty() ? QImage() : reader.read();
    LoadPictureQuietly(Image_Doc, path);
    if (Image_NavDoc)
        LoadPictureQuietly(Image_NavDoc, path);
}

void BillTrackerPage::showStripPicture(const QString& path)
{
    // The field gets a path inside the document folder, built from the file name alone, whereas
    // the picture is read from the strip's own path.
    const QString shown = DataPath(kDocFolder) + QLatin1Char('/') + QFileInfo(path).fileName();
    showImage(path);
    Edit_Image->setText(shown);
    Label_ImageCaption->setText(shown);
}

void BillTrackerPage::openImageFile()
{
    // Follows the text in the edit field, not m_image, so a path typed by hand is opened too. An
    // empty field or a missing file does nothing.
    const QString path = RecordFilePath(Edit_Image->text().trimmed());
    if (!path.isEmpty() && QFileInfo(path).isFile())
        shell().openFile(path);
}

void BillTrackerPage::showEditPanel()
{
    AdvSmoothPanel1_Doc->show();
}

void BillTrackerPage::hideEditPanel()
{
    AdvSmoothPanel1_Doc->hide();
}

// The currency is not among the cleared fields, so it carries over to the next bill.
void BillTrackerPage::clearFields()
{
    for (QWidget* field : {static_cast<QWidget*>(Edit_Company), static_cast<QWidget*>(Edit_Date),
                           static_cast<QWidget*>(Edit_Amount), static_cast<QWidget*>(Edit_Image),
                           static_cast<QWidget*>(Memo_Notes)})
        RecordForm::setFieldText(field, QString());
    // Follows the clearing, so the empty fields are no longer tied to the record they came from.
    m_form->forgetRecord();
}

void BillTrackerPage::addDocument()
{
    clearFields();
    showEditPanel();
}

void BillTrackerPage::loadImage()
{
    const QString path =
        dialogs().openFileName(QStringLiteral("Load Image"), DataPath(kDocFolder), pictureFilter());
    Edit_Image->setText(path);
    showImage(path);
}

void BillTrackerPage::scanDocument()
{
    // A host without tool panels gives null, and the command then does nothing.
    if (ToolPanelTab* panels = m_host.toolPanels())
        panels->slideOut(kScanPanelCaption);
}

// --- changing the table ------------------------------------------------------------------------

bool BillTrackerPage::fieldsReady(const QString& incomplete) const
{
    // Currency and notes may stay empty; the other four fields are required. The caller passes the
    // wording, since adding and saving ask differently.
    if (text(ColCompany).isEmpty() || text(ColDate).isEmpty() || text(ColAmount).isEmpty() ||
        text(ColImage).isEmpty()) {
        dialogs().showMessage(incomplete);
        return false;
    }
    const QString path = text(ColImage);
    if (!QFileInfo(RecordFilePath(path)).isFile()) {
        dialogs().showMessage(QStringLiteral("The image file does not exist: ") + path);
        return false;
    }
    return true;
}

void BillTrackerPage::addDoc()
{
    if (!fieldsReady(QStringLiteral("Please fill in all fields before adding a record.")))
        return;
    // Path, rows and current row are taken before the table changes: the first for showing the
    // picture afterwards, the other two for writeOrRestore.
    const QString path = text(ColImage);
    const GridRows before = m_bills.rows();
    const int current = m_bills.currentRow();
    {
        const RecordForm::Hold hold(*m_form);
        const QString currency = text(ColCurrency);
        // The amount is stored with the currency in front, and the currency also gets its own
        // column: "USD" and "45.10" become "USD45.10" and "USD". saveDoc and saveDocWork write the
        // amount field as it stands, so a stored prefix is not added twice.
        AppendGridRow(m_bills, {text(ColCompany), text(ColDate), currency + text(ColAmount), path,
                                currency, text(ColNotes)});
    }
    showImage(RecordFilePath(path));
    // The hold's block has ended by now, as in the other methods that write. On false the method
    // returns before the fields are cleared and the panel hidden, so the user can try again.
    if (!m_form->writeOrRestore(before, current, kSaveError))
        return;
    dialogs().showMessage(QStringLiteral("Added Document!"));
    clearFields();
    dialogs().showMessage(QStringLiteral("Confirmation, You have added your Document info"));
    hideEditPanel();
}

void BillTrackerPage::saveDoc()
{
    const int row = selectedRow();
    if (row < 0) {
        dialogs().showMessage(QStringLiteral("Please select a document first."));
        return;
    }
    const GridRows before = m_bills.rows();
    {
        // Writes every column, notes included, and leaves the record in its place. Empty fields
        // are accepted here; saveDocWork is the one that checks them first.
        const RecordForm::Hold hold(*m_form);
        for (int column = 0; column < ColumnCount; ++column)
            m_bills.setCell(row, column, text(column));
    }
    if (!m_form->writeOrRestore(before, row, kSaveError))
        return;
    dialogs().showMessage(QStringLiteral("Confirmation, You have changed your Document info"));
    hideEditPanel();
}

void BillTrackerPage::saveDocWork()
{
    const int row = selectedRow();
    if (row < 0) {
        dialogs().showMessage(QStringLiteral("Please click on a record in the list first."));
        return;
    }
    if (!fieldsReady(QStringLiteral("Please fill in all fields before saving.")))
        return;
    // Read before the sort, after which the same row number may stand for another bill.
    const QString path = text(ColImage);
    const GridRows before = m_bills.rows();
    {
        const RecordForm::Hold hold(*m_form);
        // Stops at the currency, so the stored notes are left as they are.
        for (int column = ColCompany; column <= ColCurrency; ++column)
            m_bills.setCell(row, column, text(column));
        m_bills.sortByColumn(ColCompany);
    }
    showImage(RecordFilePath(path));
    // The row number counts in the order before the sort, the same order as the copied rows it is
    // passed with.
    m_form->writeOrRestore(before, row, kSaveError);
}

void BillTrackerPage::deleteDocument()
{
    // Needs two selections, a picture in the strip and a record in the table, and both are checked
    // before the question is asked.
    const int picture = AdvSmoothListBox1->selectedRow();
    if (picture < 0) {
        dialogs().showMessage(QStringLiteral("Please select an image first."));
        return;
    }
    const int row = selectedRow();
    if (row < 0) {
        dialogs().showMessage(QStringLiteral("Please select a Document record."));
        return;
    }
    if (!dialogs().askYesNo(QStringLiteral("Delete this Document and Image?")))
        return;
    const GridRows before = m_bills.rows();
    // Taken while the row still exists; once it is removed, the number belongs to the next record.
    const QString file = RecordFilePath(m_bills.cell(row, ColImage));
    {
        const RecordForm::Hold hold(*m_form);
        m_bills.removeRow(row);
    }
    // Written even when the last record went, so the file never brings it back.
    if (!m_form->writeOrRestore(before, row, kSaveError))
        return;
    // The picture goes to the desktop trash, so one shared with another record can be
    // brought back from there.
    const QString trashed = QFileInfo(file).isFile() && MoveFileToTrash(file)
                                ? QFileInfo(file).absoluteFilePath()
                                : QString();
    // From here on the table is already written. An empty trashed means that no file was moved,
    // and then only the selected strip entry is dropped.
    QStringList paths = AdvSmoothListBox1->paths();
    QStringList captions = AdvSmoothListBox1->model()->captions();
    // The model may have no captions at all; padding to the length of paths keeps removeAt valid
    // for both lists.
    if (captions.isEmpty())
        captions = QStringList(paths.size());
    // Runs backwards so that a removal does not shift entries still to be visited. With picture 1
    // selected and the trashed file at 3, entry 3 goes first and index 1 still means the selected
    // one. Paths are compared in absolute form, so two spellings relative to different folders
    // still match.
    for (qsizetype i = paths.size() - 1; i >= 0; --i)
        if (i == picture ||
            (!trashed.isEmpty() && QFileInfo(paths[i]).absoluteFilePath() == trashed)) {
            paths.removeAt(i);
            captions.removeAt(i);
        }
    fillStrip(paths, captions);
    clearFields();
    if (Image_NavDoc)
        Image_NavDoc->clear();
    dialogs().showMessage(QStringLiteral("Document and image deleted."));
}

// --- pictures and printing ---------------------------------------------------------------------

void BillTrackerPage::saveDocImage()
{
    if (m_image.isNull()) {
        dialogs().showMessage(QStringLiteral("No image loaded!"));
        return;
    }
    const QString path =
        dialogs().saveFileName(QStringLiteral("Save Doc Image"), DataPath(kDocFolder),
                               pictureFilter(), QStringLiteral("jpg"));
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) && !dialogs().askYesNo(QStringLiteral("File exists. Overwrite?")))
        return;
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed save
    // leaves an existing picture as it was.
    QSaveFile file(path);
    // The name's extension picks the format; an unknown one gets a JPEG.
    QByteArray format = QFileInfo(path).suffix().toLatin1().toLower();
    // Qt lists its formats in lower case, hence the folding above: "bill.PNG" gives "png" and is
    // found, while a name without extension gives an empty format and falls back to "jpg".
    if (!QImageWriter::supportedImageFormats().contains(format))
        format = "jpg";
    // The tests stop at the first failure, so commit is reached only after the whole picture has
    // been encoded.
    if (!file.open(QIODevice::WriteOnly) || !m_image.save(&file, format.constData()) ||
        !file.commit()) {
        dialogs().showError(
            QStringLiteral("Cannot save the picture to %1: %2").arg(path, file.errorString()));
    }
}

void BillTrackerPage::printList()
{
    if (PrintGridList(m_bills, QStringLiteral("Bill Tracker"), GridListMode::PreviewOnly))
        dialogs().showMessage(QStringLiteral("Printing Bill Tracker..."));
    // Runs whether or not the list was printed, and opens the picture named in the edit field.
    openImageFile();
}

void BillTrackerPage::printInvoice()
{
    if (m_image.isNull()) {
        dialogs().showMessage(QStringLiteral("No image loaded!"));
        return;
    }
    // Fitted, not stretched: a bill printed out of proportion is hard to read.
    PrintAfterDialog([this](QPainter& painter, QPrinter& printer) {
        DrawFittedPicture(painter, PageGeometry::of(printer), m_image);
    });
}

// --- text recognition --------------------------------------------------------------------------

void BillTrackerPage::recogniseText()
{
    if (m_image.isNull()) {
        dialogs().showMessage(QStringLiteral("No image loaded!"));
        return;
    }
    // m_ocr also serves as the busy mark: it is set while a run is under way and goes back to null
    // in the finished handler.
    if (m_ocr) {
        dialogs().showMessage(QStringLiteral("The text of a document is being read already."));
        return;
    }
    // Keeps failure and an empty page apart: no text at all means that recognition failed and
    // error says why, an empty text means that it ran and found nothing.
    struct Outcome
    {
        std::optional<QString> text;
        QString error;
    };
    // Shared by the worker, which fills it, and the finished handler, which reads it once the
    // worker is done, so neither has to outlive the other and no lock is needed.
    auto outcome = std::make_shared<Outcome>();
    // Reset before the thread exists, so a new run does not start out cancelled.
    m_cancelOcr = false;
    m_ocr = QThread::create(
        [outcome, picture = m_image, language = TextRecognitionLanguage(), cancel = &m_cancelOcr] {
            outcome->text = RecogniseText(picture, language, &outcome->error, cancel);
        });
    // With the page as context the handler runs on the page's thread, where it may touch widgets.
    connect(m_ocr, &QThread::finished, this, [this, outcome] {
        m_ocr->deleteLater();
        m_ocr = nullptr;
        if (!outcome->text) {
            dialogs().showError(outcome->error);
        } else if (outcome->text->isEmpty()) {
            dialogs().showMessage(QStringLiteral("No text found."));
        } else {
            const QString notes = Memo_Notes->toPlainText();
            // Recognised text is added below existing notes, never in place of them: "Paid" and
            // "Total 12" become two lines.
            Memo_Notes->setPlainText(notes.isEmpty() ? *outcome->text
                                                     : notes + QLatin1Char('\n') + *outcome->text);
            showEditPanel();
        }
        // Sent after success, failure and an empty result alike, so a listener can rely on it to
        // mark the end of a run.
        Q_EMIT textRecognitionDone();
    });
    // Started only after the connection is made, so even a very short run is not missed.
    m_ocr->start();
}

} // namespace duv
