/*
 * Edits one table of contacts through a set of fields kept by column. When the record form shows a
 * row it fills the fields and signals it, and the photo, the card and the count label are then
 * refreshed from them. Add, Edit, Delete and the vCard import share one way back to the file: copy
 * the rows, change the table, sort by name and save, with the copy put back if the write fails.
 * The constructor must build the widgets before it binds and wires them, and clear the form last.
 */
#include "pim/contacts/ContactsPage.h"

#include "pim/ContactCard.h"
#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "services/PageHost.h"
#include "services/PictureStrip.h"
#include "services/Printing.h"
#include "services/ToolPanelTab.h"
#include "services/VCardExchange.h"
#include "store/GridTable.h"
#include "store/PictureLoader.h"
#include "store/RecordForm.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace duv {

namespace {

// The page's data map of the line fields, in column order.
constexpr ContactField kFields[] = {
    {ContactsPage::ColFullName, "Edit_FullName", "Full Name:", "Full Name: "},
    {ContactsPage::ColCompany, "Edit_Company", "Company:", "Company: "},
    {ContactsPage::ColCityState, "Edit_CityState", "City/State-Province:", "City/State: "},
    {ContactsPage::ColAddress, "Edit_Address", "Address:", "Address: "},
    {ContactsPage::ColCountry, "Edit_Country", "Country:", "Country: "},
    {ContactsPage::ColZip, "Edit_Zip", "Zip/Postal", "Zip: "},
    {ContactsPage::ColEmail, "Edit_Email", "Email Address:", "Email: "},
    {ContactsPage::ColWork, "Edit_Work", "Work phone:", "Work: "},
    {ContactsPage::ColMobile, "Edit_Mobile", "Mobile Phone:", "Mobile: "},
    {ContactsPage::ColWorkFax, "Edit_WorkFax", "Work Fax:", "Work Fax: "},
    {ContactsPage::ColHome, "Edit_Home", "Home Phone:", "Home: "},
    {ContactsPage::ColWeb, "Edit_Web", "Web Address:", "Web: "},
};

// The card's lines before the notes, in this order (Web comes before the mobile and home
// numbers).
constexpr int kCardOrder[] = {
    ContactsPage::ColFullName, ContactsPage::ColCompany, ContactsPage::ColCityState,
    ContactsPage::ColAddress,  ContactsPage::ColCountry, ContactsPage::ColZip,
    ContactsPage::ColEmail,    ContactsPage::ColWork,    ContactsPage::ColWorkFax,
    ContactsPage::ColWeb,      ContactsPage::ColMobile,  ContactsPage::ColHome,
};

// Where the form sits on the page: two columns of fields.
constexpr int kLeftColumn[] = {ContactsPage::ColFullName, ContactsPage::ColCompany,
                               ContactsPage::ColAddress,  ContactsPage::ColCityState,
                               ContactsPage::ColZip,      ContactsPage::ColCountry};
// Read side by side with kLeftColumn: entry i of both lands on grid row i, so each list must keep
// the six entries that buildForm counts on.
constexpr int kRightColumn[] = {ContactsPage::ColEmail,   ContactsPage::ColWeb,
                                ContactsPage::ColWork,    ContactsPage::ColMobile,
                                ContactsPage::ColWorkFax, ContactsPage::ColHome};

// The columns a vCard carries one to one, given by position, so the order here must follow the
// members of VCardColumns. The name, the city with its state and the picture are not listed
// because vcardBinding converts them itself.
constexpr VCardColumns kVCardColumns = {
    ContactsPage::ColCompany, ContactsPage::ColAddress, ContactsPage::ColZip,
    ContactsPage::ColCountry, ContactsPage::ColWork,    ContactsPage::ColWorkFax,
    ContactsPage::ColMobile,  ContactsPage::ColHome,    ContactsPage::ColEmail,
    ContactsPage::ColWeb,     ContactsPage::ColNotes,
};

const QString kWebPrefill = QStringLiteral("http://www.");
const QString kAdded = QStringLiteral("Confirmation, You have added your Contact info");
const QString kChanged = QStringLiteral("Confirmation, You have changed your Contact info");
const QString kDeleted = QStringLiteral("Confirmation, You have deleted your Contact info");
const QString kSelectToSave = QStringLiteral("Please select a contact to save.");
const QString kSelectToDelete = QStringLiteral("Please select a contact to delete.");
constexpr int kUnsetColumnWidth = 125;

} // namespace

// ---------------------------------------------------------------------------------------------
// ContactsPage

ContactsPage::ContactsPage(GridTable& contacts, PageHost& host, QWidget* parent)
    : QWidget(parent), m_contacts(contacts), m_host(host)
{
    setObjectName(QStringLiteral("Contacts"));
    setAccessibleName(QStringLiteral("Contacts"));
    // The form binds a field to every column below ColumnCount, so a shorter table is widened
    // first. A table of 10 columns grows to 14; one of 16 keeps columns 14 and 15, which get a
    // width but no field.
    if (m_contacts.columnCount() < ColumnCount)
        m_contacts.setColumnCount(ColumnCount);
    // Columns a user's file brings beyond the designed ones show at the grid's default width.
    for (int c = ColumnCount; c < m_contacts.columnCount(); ++c)
        m_contacts.setColumnWidth(c, kUnsetColumnWidth);
    buildPage();
    bindRecordForm();
    wireEvents();
    mountStrip();
    clearForm();
    showContactCount();
}

ContactsPage::~ContactsPage() = default;

// Lays out list, photo and card side by side with the form below them. The photo column has to be
// built before buildForm is called, because that method puts Edit_Picture into m_fields.
void ContactsPage::buildPage()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);

    auto* listColumn = new QVBoxLayout;
    StringGrid2 = new StringGrid(m_contacts, QStringLiteral("StringGrid2"), this);
    StringGrid2->setBanded(true);
    setAccessible(StringGrid2, QStringLiteral("Contacts"));
    // Wide enough for the two visible columns and nothing else.
    StringGrid2->setFixedWidth(201 + 201 + 2 * StringGrid2->frameWidth() +
                               style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
    listColumn->addWidget(StringGrid2, 1);
    m_findBar = new GridFindBar(*StringGrid2, ColFullName, this);
    m_findBar->setFixedWidth(StringGrid2->width());
    listColumn->addWidget(m_findBar);
    Label40 = new QLabel(this);
    Label40->setObjectName(QStringLiteral("Label40"));
    listColumn->addWidget(Label40);
    top->addLayout(listColumn);

    auto* photoColumn = new QVBoxLayout;
    Image_Contact = new QLabel(this);
    Image_Contact->setObjectName(QStringLiteral("Image_Contact"));
    setAccessible(Image_Contact, QStringLiteral("Contact photo"),
                  QStringLiteral("Click to open the photo"));
    Image_Contact->setFixedSize(200, 230);
    Image_Contact->setAlignment(Qt::AlignCenter);
    Image_Contact->setToolTip(QStringLiteral("Click Here"));
    Image_Contact->setCursor(Qt::PointingHandCursor);
    Image_Contact->setFrameShape(QFrame::StyledPanel);
    Image_Contact->setBackgroundRole(QPalette::Base);
    Image_Contact->setAutoFillBackground(true);
    photoColumn->addWidget(Image_Contact);
    Edit_Picture = new QLineEdit(this);
    Edit_Picture->setObjectName(QStringLiteral("Edit_Picture"));
    setAccessible(Edit_Picture, QStringLiteral("Photo file"));
    Edit_Picture->setFixedWidth(200);
    photoColumn->addWidget(Edit_Picture);
    Button_LoadImage = NamedButton("Button_LoadImage", QStringLiteral("Load Image"), this);
    Button_ScanImage = NamedButton("Button_ScanImage", QStringLiteral("Scan Image"), this);
    Button_ScanImage->setToolTip(QStringLiteral("Scan photo to Contact folder."));
    photoColumn->addWidget(Button_LoadImage);
    photoColumn->addWidget(Button_ScanImage);
    photoColumn->addStretch();
    top->addLayout(photoColumn);

    auto* cardColumn = new QVBoxLayout;
    Memo_Card = NewContactCardBox(this);
    cardColumn->addWidget(Memo_Card, 1);
    auto* printRow = new QHBoxLayout;
    // Both buttons are captioned "Print"; the accessible names and descriptions are what tells the
    // sheet from the card text.
    Button_PrintSheet = NamedButton("Button_PrintSheet", QStringLiteral("Print"), this);
    setAccessible(Button_PrintSheet, QStringLiteral("Print contact sheet"),
                  QStringLiteral("Prints the contact sheet"));
    Button_PrintCard = NamedButton("Button_PrintCard", QStringLiteral("Print"), this);
    setAccessible(Button_PrintCard, QStringLiteral("Print card"),
                  QStringLiteral("Prints the card text"));
    printRow->addStretch();
    printRow->addWidget(Button_PrintSheet);
    printRow->addWidget(Button_PrintCard);
    cardColumn->addLayout(printRow);
    top->addLayout(cardColumn, 1);

    layout->addLayout(top, 1);
    layout->addWidget(buildForm());

    m_menu = NewContactMenu(QStringLiteral("PopupMenu_Contacts"), StringGrid2, this);
    AddVCardEntries(
        m_menu, this, [this] { exportVCards(); }, [this] { importVCards(); });
}

// Makes one line edit for each kFields entry and files it in m_fields under its column. The notes
// and picture widgets then complete m_fields, which afterwards has no null entry: line fields at 0
// to 11, notes at 12, picture at 13.
QWidget* ContactsPage::buildForm()
{
    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);

    m_fields.resize(ColumnCount);
    for (const ContactField& binding : kFields) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QLatin1String(binding.name));
        m_fields[binding.column] = edit;
    }
    Edit_Web = static_cast<QLineEdit*>(m_fields[ColWeb]);
    // Looks the caption up with the column number as the index, which works only while kFields
    // stands in column order without a gap: kFields[5] must be the entry of ColZip, which is 5.
    const auto place = [&](int column, int row, int gridColumn) {
        const ContactField& binding = kFields[column];
        auto* label = new QLabel(QLatin1String(binding.label), group);
        label->setBuddy(m_fields[column]);
        grid->addWidget(label, row, gridColumn, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(m_fields[column], row, gridColumn + 1);
    };
    for (int i = 0; i < 6; ++i) {
        place(kLeftColumn[i], i, 0);
        place(kRightColumn[i], i, 2);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    Memo_Notes = new QPlainTextEdit(group);
    Memo_Notes->setObjectName(QStringLiteral("Memo_Notes"));
    Memo_Notes->setFixedHeight(80);
    m_fields[ColNotes] = Memo_Notes;
    // This widget sits under the photo box, outside the form's grid, but it counts as a field here
    // so that the path is shown and saved with the rest of the record.
    m_fields[ColPicture] = Edit_Picture;
    auto* notesLabel = new QLabel(QStringLiteral("Notes:"), group);
    notesLabel->setBuddy(Memo_Notes);
    grid->addWidget(notesLabel, 6, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(Memo_Notes, 6, 1, 1, 3);

    auto* buttons = new QHBoxLayout;
    Button_Add = NamedButton("Button_Add", QStringLiteral("Add"), group);
    Button_Edit = NamedButton("Button_Edit", QStringLiteral("Edit"), group);
    Button_Delete = NamedButton("Button_Delete", QStringLiteral("Delete"), group);
    Button_Clear = NamedButton("Button_Clear", QStringLiteral("Clear"), group);
    buttons->addStretch();
    for (QPushButton* b : {Button_Add, Button_Edit, Button_Delete, Button_Clear})
        buttons->addWidget(b);
    grid->addLayout(buttons, 7, 0, 1, 4);
    return group;
}

void ContactsPage::bindRecordForm()
{
    // The fields only: the card, the photo, the messages and the saving are this page's own.
    m_form = new RecordForm(m_contacts, DataPath(QStringLiteral("Contacts_New.csv")), this);
    // Walks all 14 columns, so a column added to the enum also needs a widget in m_fields, or a
    // null pointer is bound here.
    for (int column = 0; column < ColumnCount; ++column)
        m_form->bindField(column, m_fields[column]);
    m_form->attachGrid(StringGrid2);
}

void ContactsPage::wireEvents()
{
    // This signal keeps photo, card and label in step with the record: a method that calls
    // ShowRecord does not refresh those three itself.
    connect(m_form, &RecordForm::recordShown, this, &ContactsPage::showContactExtras);
    connect(StringGrid2, &StringGrid::cellDoubleClicked, this, &ContactsPage::showContactsStrip);
    connect(Button_Add, &QPushButton::clicked, this, &ContactsPage::addContact);
    connect(Button_Edit, &QPushButton::clicked, this, &ContactsPage::editContact);
    connect(Button_Delete, &QPushButton::clicked, this, &ContactsPage::deleteContact);
    connect(Button_Clear, &QPushButton::clicked, this, &ContactsPage::clearContact);
    connect(Button_LoadImage, &QPushButton::clicked, this, &ContactsPage::loadImage);
    connect(Button_ScanImage, &QPushButton::clicked, this, &ContactsPage::scanImage);
    connect(Button_PrintSheet, &QPushButton::clicked, this, &ContactsPage::printContactSheet);
    connect(Button_PrintCard, &QPushButton::clicked, this, &ContactsPage::printCardText);
    Image_Contact->installEventFilter(this);
}

// Fills the strip as a hidden child of the page and hands it to the host's panel if there is one
// named "Contacts". Without panels or without that name, index is -1 and the strip stays hidden.
void ContactsPage::mountStrip()
{
    m_strip = new PictureStrip(QStringLiteral("AdvSmoothImageListBox1_Contacts"), this);
    m_strip->setSpokenName(QStringLiteral("Contact photos"));
    m_strip->fillFromFolder(DataPath(QStringLiteral("Contact_Images")));
    m_strip->hide();
    ToolPanelTab* panels = m_host.toolPanels();
    const int index = panels ? panels->indexOf(QStringLiteral("Contacts")) : -1;
    if (index >= 0) {
        panels->setPanelContent(index, m_strip);
        // Undoes the hide above, which would otherwise keep the strip invisible inside its panel.
        m_strip->show();
    }
}

void ContactsPage::pageShown()
{
    showSelectedContact();
}

// Opens the photo on a left click and consumes that release; every other event goes on to the base
// class. The type is tested before the cast, since only a mouse event may be read as QMouseEvent.
bool ContactsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image_Contact && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        openPhoto();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ContactsPage::showSelectedContact()
{
    m_form->ShowRecord();
}

// Runs when the form has filled the fields, from which the photo and the card are read. Row 0 is
// the header, so row is already the contact's number and the total is one less than the rows: row
// 3 in a table of 21 rows gives "3 / 20".
void ContactsPage::showContactExtras(int row)
{
    showPhoto();
    rebuildCard();
    Label40->setText(
        QStringLiteral("Selected Contact: %1 / %2").arg(row).arg(m_contacts.rowCount() - 1));
}

void ContactsPage::showPhoto()
{
    // A missing photo just leaves the box empty: no message here.
    LoadPictureQuietly(Image_Contact, Edit_Picture->text());
}

void ContactsPage::rebuildCard()
{
    QStringList lines = ContactCardLines(kFields, kCardOrder, m_fields, Memo_Notes);
    lines << QString() << QStringLiteral("Picture: ") + Edit_Picture->text();
    Memo_Card->setPlainText(lines.join(QLatin1Char('\n')));
}

// Puts the bare number of contacts, without the header row, in place of the "Selected Contact"
// text until the form shows a record again.
void ContactsPage::showContactCount()
{
    Label40->setText(QString::number(m_contacts.rowCount() - 1));
}

// Leaves the photo box alone, so a caller that wants it empty clears it too. The prefill must come
// after the clearing, which would otherwise wipe it.
void ContactsPage::clearForm()
{
    ClearContactForm(m_fields, Memo_Card, *m_form);
    Edit_Web->setText(kWebPrefill);
}

// Leaves the sort and the way back to the form and supplies only the writing step. The lambda's
// false reports a failed write; a caller that gets false must skip its confirmation and its
// follow-up steps.
bool ContactsPage::sortAndSave(const GridRows& before, int currentBefore)
{
    return m_form->sortAndSave(ColFullName, before, currentBefore, [this] {
        if (!SaveTable(m_contacts, m_form->tableFilePath()))
            return false;
        // From now on the close writes the file too, even if it was new.
        m_host.markFilePresent(QStringLiteral("Contacts_New.csv"));
        return true;
    });
}

void ContactsPage::addContact()
{
    // Both are taken before the row is appended, because a failed save has to bring back the table
    // and the current row as they were.
    const GridRows before = m_contacts.rows();
    const int current = m_contacts.currentRow();
    {
        const RecordForm::Hold hold(*m_form);
        AppendGridRow(m_contacts, m_form->recordTexts());
    }
    if (!sortAndSave(before, current))
        return;
    showContactCount();
    // The photo box keeps showing the picture just added.
    clearForm();
    dialogs().showMessage(kAdded);
}

void ContactsPage::editContact()
{
    // The form must show the selected contact; emptied by Add, Delete or Clear it shows none.
    const int row = m_form->showsCurrentRecord() ? m_form->currentRecord() : -1;
    if (row < 0) {
        dialogs().showMessage(kSelectToSave);
        return;
    }
    const GridRows before = m_contacts.rows();
    for (int column = 0; column < ColumnCount; ++column)
        m_contacts.setCell(row, column, RecordForm::fieldText(m_fields[column]));
    if (!sortAndSave(before, row))
        return;
    // Sorting may have moved the contact, so row must not be used any more: one renamed from Anna
    // to Zoe can go from the first row to the last.
    m_form->ShowRecord();
    dialogs().showMessage(kChanged);
}

void ContactsPage::deleteContact()
{
    const int row = m_form->currentRecord();
    if (row < 0 || !m_contacts.hasDataRow()) {
        dialogs().showMessage(kSelectToDelete);
        return;
    }
    // Read before the removal, since afterwards this row number belongs to the next contact or to
    // none.
    const QString photo = m_contacts.cell(row, ColPicture);
    const GridRows before = m_contacts.rows();
    // The only contact goes too; the header row stays alone and the file keeps the old row
    // until the close writes the table.
    {
        const RecordForm::Hold hold(*m_form);
        m_contacts.removeRow(row);
    }
    // A contact the file still holds keeps its photo.
    if (!sortAndSave(before, row))
        return;
    // Otherwise the photo goes with its contact, wherever it lies; to the desktop's trash
    // where there is one, so a slip can still be undone there.
    const QString photoFile = RecordFilePath(photo);
    // The stored text is tested for blanks before the resolved path is used, and isFile leaves a
    // folder or a missing file alone.
    if (!photo.trimmed().isEmpty() && QFileInfo(photoFile).isFile())
        MoveFileToTrash(photoFile);
    showContactCount();
    clearForm();
    Image_Contact->clear();
    dialogs().showMessage(kDeleted);
}

// Empties the form and the photo box without touching the table. An Edit after this finds no shown
// record and asks for a contact.
void ContactsPage::clearContact()
{
    clearForm();
    Image_Contact->clear();
}

void ContactsPage::loadImage()
{
    const QString path =
        dialogs().openFileName(QStringLiteral("Load Image"),
                               DataPath(QStringLiteral("Contact_Images")), PictureFileFilter());
    if (path.isEmpty())
        return;
    // Only a later Add or Edit stores the path; the file itself stays where it is.
    Edit_Picture->setText(path);
    showPhoto();
}

void ContactsPage::scanImage()
{
    if (ToolPanelTab* panels = m_host.toolPanels())
        panels->slideOut(QStringLiteral("Scan Documents:"));
}

// Uses the path in the field, so a photo just picked can be opened before it is saved. A blank
// path or one with no file behind it is ignored without a message.
void ContactsPage::openPhoto()
{
    const QString path = RecordFilePath(Edit_Picture->text());
    if (!path.trimmed().isEmpty() && QFileInfo(path).isFile())
        shell().openFile(path);
}

void ContactsPage::showContactsStrip()
{
    if (ToolPanelTab* panels = m_host.toolPanels())
        panels->slideOut(QStringLiteral("Contacts"));
}

// Draws on two sources: title and picture come from the fields as they stand, the lines from the
// card box, which is rebuilt only when the form shows a record.
void ContactsPage::printContactSheet()
{
    RecordSheet sheet;
    sheet.title = RecordForm::fieldText(m_fields[ColFullName]);
    sheet.picturePath = Edit_Picture->text();
    sheet.lines = CardBoxLines(Memo_Card);
    PrintRecordSheet(sheet);
}

void ContactsPage::printCardText()
{
    QPrinter printer(QPrinter::HighResolution);
    // The card prints even when the set-up is cancelled, then at the size it has on screen.
    if (dialogs().printDialog(printer)) {
        QFont font = Memo_Card->font();
        font.setPointSize(14);
        Memo_Card->setFont(font);
    }
    PrintTextStream(printer, Memo_Card->toPlainText(), Memo_Card->font());
}

// Describes this table to the vCard code for both directions: contactOf turns a row into a
// contact, rowOf turns a contact into cells, and keyOf gives the text a row is compared by.
// contactOf captures the page, so the binding must not be used after the page is gone.
VCardBinding ContactsPage::vcardBinding() const
{
    VCardBinding b;
    b.contactOf = [this](int row) {
        const auto cell = [this, row](int column) { return m_contacts.cell(row, column); };
        VCardContact c;
        c.formattedName = cell(ColFullName);
        // The list keeps one name.
        const SplitName name = SplitAtLastWord(c.formattedName);
        c.givenName = name.given;
        c.familyName = name.family;
        // City and state share one column, so the whole text goes out as the locality and the
        // region is not set here. rowOf takes such a contact back unchanged: "Austin, TX" with no
        // region stays "Austin, TX".
        c.locality = cell(ColCityState);
        ReadVCardColumns(c, m_contacts, row, kVCardColumns);
        QFile photo(RecordFilePath(cell(ColPicture)));
        if (!cell(ColPicture).trimmed().isEmpty() && photo.open(QIODevice::ReadOnly)) {
            c.photo = photo.readAll();
            c.photoType = QString::fromLatin1(QImageReader::imageFormat(&photo));
        }
        return c;
    };
    b.rowOf = [](const VCardContact& c, const QString& photoPath) {
        QStringList cells(ColumnCount);
        // Falls back to the given and family names when the vCard has no formatted one. Trimming
        // drops the space left over when one of them is missing, so an empty given name and
        // "Smith" give "Smith".
        cells[ColFullName] =
            c.formattedName.isEmpty()
                ? QStringList{c.givenName, c.familyName}.join(QLatin1Char(' ')).trimmed()
                : c.formattedName;
        // The comma appears only between two filled parts: "Austin" and "TX" give "Austin, TX",
        // while "TX" alone stays "TX".
        cells[ColCityState] = c.region.isEmpty() || c.locality.isEmpty()
                                  ? c.locality + c.region
                                  : c.locality + QStringLiteral(", ") + c.region;
        WriteVCardColumns(cells, c, kVCardColumns);
        cells[ColPicture] = photoPath;
        return cells;
    };
    // Rows that differ only in case or outer spaces in name and e-mail get the same key: " Mary
    // Smith" without an e-mail becomes "mary smith|".
    b.keyOf = [](const QStringList& cells) {
        return (cells.value(ColFullName).trimmed() + QLatin1Char('|') +
                cells.value(ColEmail).trimmed())
            .toLower();
    };
    b.photoFolder = DataPath(QStringLiteral("Contact_Images"));
    return b;
}

void ContactsPage::exportVCards()
{
    ExportVCardFile(m_contacts, vcardBinding());
}

// Works like Add with many rows: copy, change the table under a hold, then sort and save once. An
// import that added nothing skips the save but still reports. After a failed save neither the
// strip nor the count is refreshed.
void ContactsPage::importVCards()
{
    const GridRows before = m_contacts.rows();
    const int current = m_contacts.currentRow();
    std::optional<VCardImport> result;
    {
        const RecordForm::Hold hold(*m_form);
        result = ImportVCardFile(m_contacts, vcardBinding());
    }
    if (!result)
        return;
    // Saved as Add saves: sorted by name.
    if (result->added > 0 && !sortAndSave(before, current))
        return;
    if (!result->photos.isEmpty())
        m_strip->fillFromFolder(DataPath(QStringLiteral("Contact_Images")));
    showContactCount();
    dialogs().showMessage(VCardImportMessage(*result));
}

} // namespace duv
