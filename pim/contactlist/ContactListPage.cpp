/*
 * Keeps an editable contact list in a table owned by the caller, next to a text card, a picture
 * box and a strip of business cards. The constructor builds the widgets, binds the edit fields to
 * the table through m_form and connects the signals. When m_form shows a record, its recordShown
 * signal leads to showContactExtras, which rebuilds the card from the fields. Add, Save, Delete
 * and both imports follow one path: copy the rows, change the table under a RecordForm::Hold, then
 * pass the copy to writeOrRestore and stop if that fails.
 */
#include "pim/contactlist/ContactListPage.h"

#include "pim/ContactCard.h"
#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "platform/TextFile.h"
#include "services/PictureStrip.h"
#include "services/Printing.h"
#include "services/VCardExchange.h"
#include "store/GridTable.h"
#include "store/PictureLoader.h"
#include "store/RecordForm.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"
#include "store/TableImport.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace duv {

namespace {

// The page's data map, in column order.
constexpr ContactField kFields[] = {
    {ContactListPage::ColFirstName, "Edit_FirstName", "Full Name:", "Full Name: "},
    {ContactListPage::ColLastName, "Edit_LastName", "LastName:", "Last Name: "},
    {ContactListPage::ColCompany, "Edit_Company", "Company:", "Company: "},
    {ContactListPage::ColAddress, "Edit_Address", "Address:", "Address: "},
    {ContactListPage::ColCity, "Edit_City", "City/State-Province:", "City: "},
    {ContactListPage::ColState, "Edit_State", "", "State: "},
    {ContactListPage::ColZip, "Edit_Zip", "Zip/Postal", "Zip: "},
    {ContactListPage::ColCountry, "Edit_Country", "Country:", "Country: "},
    {ContactListPage::ColWork, "Edit_Work", "Work phone:", "Work: "},
    {ContactListPage::ColWorkFax, "Edit_WorkFax", "Work Fax:", "Work Fax: "},
    {ContactListPage::ColMobile, "Edit_Mobile", "Mobile Phone:", "Mobile: "},
    {ContactListPage::ColHome, "Edit_Home", "Home Phone:", "Home: "},
    {ContactListPage::ColEmail, "Edit_Email", "Email Address:", "Email: "},
    {ContactListPage::ColPosition, "Edit_Position", "Position:", "Position: "},
    {ContactListPage::ColNotes, "Memo_Notes", "Notes:", ""},
    {ContactListPage::ColWeb, "Edit_Web", "Web Address:", "Website: "},
};

// The card's lines before the notes.
constexpr int kCardOrder[] = {
    ContactListPage::ColFirstName, ContactListPage::ColLastName, ContactListPage::ColCompany,
    ContactListPage::ColAddress,   ContactListPage::ColCity,     ContactListPage::ColState,
    ContactListPage::ColZip,       ContactListPage::ColCountry,  ContactListPage::ColWork,
    ContactListPage::ColWorkFax,   ContactListPage::ColMobile,   ContactListPage::ColHome,
    ContactListPage::ColEmail,     ContactListPage::ColPosition, ContactListPage::ColWeb,
};

// The same map serves reading in vcardContact and writing in rowOf, so both directions agree.
// First name, last name, position, city and state are missing here because those two functions set
// them by hand. The entries are matched by position, so their order must not change.
constexpr VCardColumns kVCardColumns = {
    ContactListPage::ColCompany, ContactListPage::ColAddress, ContactListPage::ColZip,
    ContactListPage::ColCountry, ContactListPage::ColWork,    ContactListPage::ColWorkFax,
    ContactListPage::ColMobile,  ContactListPage::ColHome,    ContactListPage::ColEmail,
    ContactListPage::ColWeb,     ContactListPage::ColNotes,
};

// File and folder names are relative; each use passes them through DataPath first.
const QString kTableFile = QStringLiteral("Contacts_Main_2022.csv");
const QString kCardFolder = QStringLiteral("Contact_List");
const QString kSelectFirst = QStringLiteral("Please select a contact first.");
const QString kSaveError = QStringLiteral("Error saving contacts: ");

// The caption may be as short as "@", so the spoken text is given separately for screen readers.
QToolButton* toolButton(const char* name, const QString& caption, const QString& spoken,
                        QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    setAccessible(b, spoken);
    return b;
}

} // namespace

// The order of the calls matters: buildPage creates the grid and the fields, bindRecordForm needs
// both to make m_form, wireEvents connects to m_form, and clearForm uses the fields, the card box
// and m_form together.
ContactListPage::ContactListPage(GridTable& contacts, PageHost& host, QWidget* parent)
    : QWidget(parent), m_contacts(contacts), m_host(host)
{
    setObjectName(QStringLiteral("Contac_tList"));
    setAccessibleName(QStringLiteral("Contact List"));
    // Every column up to ColumnCount gets a field bound to it, so a narrower table is widened
    // first. A table that is already wider keeps its extra columns.
    if (m_contacts.columnCount() < ColumnCount)
        m_contacts.setColumnCount(ColumnCount);
    buildPage();
    bindRecordForm();
    wireEvents();
    clearForm();
}

ContactListPage::~ContactListPage() = default;

void ContactListPage::buildPage()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    auto* top = new QHBoxLayout;
    StringGrid1 = new StringGrid(m_contacts, QStringLiteral("StringGrid1"), this);
    StringGrid1->setBanded(true);
    setAccessible(StringGrid1, QStringLiteral("Business contacts"));
    // The letter bar and the find bar both work on the first name, the column that pageShown sorts
    // by.
    m_letterBar = new GridLetterBar(m_contacts, ColFirstName, this);
    m_letterBar->setObjectName(QStringLiteral("AdvGridLookupBar1"));
    setAccessible(m_letterBar, QStringLiteral("Go to letter"));
    top->addWidget(m_letterBar);
    auto* gridColumn = new QVBoxLayout;
    gridColumn->addWidget(StringGrid1, 1);
    m_findBar = new GridFindBar(*StringGrid1, ColFirstName, this);
    m_findBar->setMatchCaseCaption(QStringLiteral("Match Case"));
    gridColumn->addWidget(m_findBar);
    top->addLayout(gridColumn, 1);
    top->addWidget(buildInfoPanel());
    layout->addLayout(top, 3);

    // Building the panel also fills m_fields, which bindRecordForm and clearForm read later. It
    // starts hidden and opens on a double click in the grid.
    Panel_Edit = buildEditPanel();
    Panel_Edit->hide();
    layout->addWidget(Panel_Edit);

    m_strip = new PictureStrip(QStringLiteral("AdvSmoothImageListBox_ContactList"), this);
    m_strip->setHeader(QStringLiteral("COMPANY BUSINESS CARD VIEWER"));
    m_strip->setSpokenName(QStringLiteral("Business cards"));
    m_strip->fillFromFolder(DataPath(kCardFolder));
    m_strip->setMinimumHeight(120);
    // The stretch factors 3 and 1 give the upper area three parts of the spare height for each one
    // the strip gets.
    layout->addWidget(m_strip, 1);

    m_menu = NewContactMenu(QStringLiteral("PopupMenu_ContactList"), StringGrid1, this);
    // Each action gets an object name as well as its caption, so it can be found without depending
    // on the wording. The slots passed in must be members without arguments.
    const auto add = [this](const char* name, const QString& caption,
                            void (ContactListPage::*slot)()) {
        m_menu->addAction(caption, this, slot)->setObjectName(QLatin1String(name));
    };
    add("AddContacttoOutlook1", QStringLiteral("Add Contact to Outlook"),
        &ContactListPage::addContactToOutlook);
    add("PrintNotes1", QStringLiteral("Print Notes"), &ContactListPage::printNotes);
    m_menu->addSeparator();
    AddVCardEntries(
        m_menu, this, [this] { exportVCards(); }, [this] { importVCards(); });
}

// Returns the panel for buildPage to place. The card box made here must exist before the form is
// first cleared, since clearForm empties it too.
QWidget* ContactListPage::buildInfoPanel()
{
    Panel_ContactInfo = new QGroupBox(QStringLiteral("Contact Info"), this);
    Panel_ContactInfo->setObjectName(QStringLiteral("Panel_ContactInfo"));
    Panel_ContactInfo->setMaximumWidth(340);
    auto* layout = new QVBoxLayout(Panel_ContactInfo);
    Memo_Card = NewContactCardBox(Panel_ContactInfo);
    layout->addWidget(Memo_Card, 2);
    Label_SelectedContact = new QLabel(Panel_ContactInfo);
    Label_SelectedContact->setObjectName(QStringLiteral("Label_SelectedContact"));
    layout->addWidget(Label_SelectedContact);
    Image_Card = new QLabel(Panel_ContactInfo);
    Image_Card->setObjectName(QStringLiteral("Image_Card"));
    setAccessible(Image_Card, QStringLiteral("Business card"));
    Image_Card->setMinimumSize(160, 100);
    Image_Card->setAlignment(Qt::AlignCenter);
    Image_Card->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(Image_Card, 1);
    Label_CardPath = new QLabel(Panel_ContactInfo);
    Label_CardPath->setObjectName(QStringLiteral("Label_CardPath"));
    Label_CardPath->setWordWrap(true);
    layout->addWidget(Label_CardPath);
    Button_Print = NamedButton("Button_Print", QStringLiteral("Print"), Panel_ContactInfo);
    setAccessible(Button_Print, QStringLiteral("Print card"));
    layout->addWidget(Button_Print, 0, Qt::AlignRight);
    return Panel_ContactInfo;
}

QWidget* ContactListPage::buildEditPanel()
{
    auto* panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("Panel_Edit"));
    auto* grid = new QGridLayout(panel);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);

    // Sized before the loop because the fields are stored by column number, not appended.
    m_fields.resize(ColumnCount);
    for (const ContactField& entry : kFields) {
        // Notes is the one field with several lines. The casts to QPlainTextEdit below and in
        // rebuildCard rely on this choice, so changing the widget type here means changing them
        // too.
        QWidget* field = entry.column == ColNotes ? static_cast<QWidget*>(new QPlainTextEdit(panel))
                                                 : new QLineEdit(panel);
        field->setObjectName(QLatin1String(entry.name));
        m_fields[entry.column] = field;
    }
    // State has an empty label in kFields, so no label widget can name it; the spoken name is set
    // directly.
    setAccessible(m_fields[ColState], QStringLiteral("State"));
    static_cast<QPlainTextEdit*>(m_fields[ColNotes])->setFixedHeight(70);

    Button_Mail =
        toolButton("Button_Mail", QStringLiteral("@"), QStringLiteral("Send e-mail"), panel);
    Button_Web =
        toolButton("Button_Web", QStringLiteral("www"), QStringLiteral("Open web site"), panel);
    Button_Map =
        toolButton("Button_Map", QStringLiteral("Map"), QStringLiteral("Show on map"), panel);

    // Puts the label in gridColumn and the field in the column after it. With an extra button the
    // two share that cell: place(ColEmail, 4, 2, Button_Mail) gives a label at row 4, column 2,
    // and the field with its button at row 4, column 3.
    const auto place = [&](int column, int row, int gridColumn, QWidget* extra = nullptr) {
        // The column number is used as an index, so the entries of kFields must stay in column
        // order without gaps.
        const ContactField& entry = kFields[column];
        if (*entry.label) {
            auto* label = new QLabel(QLatin1String(entry.label), panel);
            label->setBuddy(m_fields[column]);
            grid->addWidget(label, row, gridColumn, Qt::AlignRight | Qt::AlignTop);
        }
        if (extra) {
            auto* box = new QHBoxLayout;
            box->addWidget(m_fields[column], 1);
            box->addWidget(extra);
            grid->addLayout(box, row, gridColumn + 1);
        } else {
            grid->addWidget(m_fields[column], row, gridColumn + 1);
        }
    };
    place(ColFirstName, 0, 0);
    place(ColLastName, 1, 0);
    place(ColCompany, 2, 0);
    place(ColPosition, 3, 0);
    place(ColAddress, 4, 0, Button_Map);
    place(ColCity, 5, 0);
    // State sits straight under City in the field column, with nothing beside it, as the City
    // label already names both.
    grid->addWidget(m_fields[ColState], 6, 1);
    place(ColZip, 7, 0);
    place(ColCountry, 8, 0);
    place(ColWork, 0, 2);
    place(ColWorkFax, 1, 2);
    place(ColMobile, 2, 2);
    place(ColHome, 3, 2);
    place(ColEmail, 4, 2, Button_Mail);
    place(ColWeb, 5, 2, Button_Web);
    auto* notesLabel = new QLabel(QLatin1String(kFields[ColNotes].label), panel);
    notesLabel->setBuddy(m_fields[ColNotes]);
    grid->addWidget(notesLabel, 6, 2, Qt::AlignRight | Qt::AlignTop);
    // Spans rows 6 to 8 on the right, level with State, Zip and Country on the left. That leaves
    // row 9 as the first free one for the buttons.
    grid->addWidget(m_fields[ColNotes], 6, 3, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    Button_Add = NamedButton("Button_Add", QStringLiteral("Add"), panel);
    Button_Save = NamedButton("Button_Save", QStringLiteral("Save"), panel);
    Button_Delete = NamedButton("Button_Delete", QStringLiteral("Delete"), panel);
    Button_Clear = NamedButton("Button_Clear", QStringLiteral("Clear"), panel);
    Button_Import = NamedButton("Button_Import", QStringLiteral("Import"), panel);
    Button_Hide = NamedButton("Button_Hide", QStringLiteral("Hide"), panel);
    buttons->addStretch();
    for (QPushButton* b :
         {Button_Add, Button_Save, Button_Delete, Button_Clear, Button_Import, Button_Hide})
        buttons->addWidget(b);
    grid->addLayout(buttons, 9, 0, 1, 4);
    return panel;
}

void ContactListPage::bindRecordForm()
{
    // The fields only: the card, the messages and the saving are this page's own.
    m_form = new RecordForm(m_contacts, DataPath(kTableFile), this);
    // Needs a widget in m_fields for every column, which holds as long as kFields has an entry for
    // each.
    for (int column = 0; column < ColumnCount; ++column)
        m_form->bindField(column, m_fields[column]);
    m_form->attachGrid(StringGrid1);
}

void ContactListPage::wireEvents()
{
    // This connection keeps the counters, the picture and the card in step with the record; the
    // operations below call ShowRecord and leave those parts to it.
    connect(m_form, &RecordForm::recordShown, this, &ContactListPage::showContactExtras);
    connect(StringGrid1, &StringGrid::cellDoubleClicked, this, &ContactListPage::showEditPanel);
    connect(Button_Add, &QPushButton::clicked, this, &ContactListPage::addContact);
    connect(Button_Save, &QPushButton::clicked, this, &ContactListPage::saveContact);
    connect(Button_Delete, &QPushButton::clicked, this, &ContactListPage::deleteContacts);
    connect(Button_Clear, &QPushButton::clicked, this, &ContactListPage::clearContact);
    connect(Button_Import, &QPushButton::clicked, this, &ContactListPage::importContacts);
    connect(Button_Print, &QPushButton::clicked, this, &ContactListPage::printCard);
    connect(Button_Hide, &QPushButton::clicked, this, &ContactListPage::hideEditPanel);
    connect(Button_Mail, &QToolButton::clicked, this, &ContactListPage::mailContact);
    connect(Button_Web, &QToolButton::clicked, this, &ContactListPage::openWebSite);
    connect(Button_Map, &QToolButton::clicked, this, &ContactListPage::lookUpAddress);
    // Only the file name of the clicked path is kept and joined to the card folder, so the path
    // shown under the picture lies in that folder whatever directory the strip reported.
    connect(m_strip, &PictureStrip::pictureClicked, this, [this](const QString& path) {
        showCard(DataPath(kCardFolder) + QLatin1Char('/') + QFileInfo(path).fileName());
    });
}

// Sorts in memory without writing the file. The inner block ends the hold before ShowRecord runs,
// so the form is refreshed once the rows are in their final order.
void ContactListPage::pageShown()
{
    {
        const RecordForm::Hold hold(*m_form);
        m_contacts.sortByColumn(ColFirstName);
    }
    // Eight cards across, one row high.
    m_strip->setVisibleRows(1);
    m_form->ShowRecord();
}

void ContactListPage::showContactExtras(int row)
{
    // Row 0 is the header and is not counted: 41 rows in the table are 40 contacts, numbered from
    // 1.
    const int count = m_contacts.rowCount() - 1;
    // The picture goes back to this one for every record shown, so a card picked in the strip
    // stays up only until the next record.
    showCard(DataPath(kCardFolder + QStringLiteral("/image/Capture.JPG")));
    Label_SelectedContact->setText(QStringLiteral("Selected Contact: %1 / %2").arg(row).arg(count));
    Panel_ContactInfo->setTitle(QStringLiteral("Total Contacts: %1").arg(count));
    rebuildCard();
}

// The path label is set whether or not the picture loads, so a missing file can still be seen by
// its path.
void ContactListPage::showCard(const QString& path)
{
    LoadPictureQuietly(Image_Card, path);
    Label_CardPath->setText(path);
}

// Reads the fields and not the table, so the card follows what the form holds. Notes are passed
// separately because kCardOrder leaves them out.
void ContactListPage::rebuildCard()
{
    Memo_Card->setPlainText(ContactCardLines(kFields, kCardOrder, m_fields,
                                             static_cast<QPlainTextEdit*>(m_fields[ColNotes]))
                                .join(QLatin1Char('\n')));
}

void ContactListPage::clearForm()
{
    ClearContactForm(m_fields, Memo_Card, *m_form);
}

void ContactListPage::showSavedAt()
{
    // The status bar belongs to the main window. If the page sits in some other kind of window the
    // cast gives null and the message is dropped.
    if (auto* main = qobject_cast<QMainWindow*>(window()))
        main->statusBar()->showMessage(QStringLiteral("Saved at ") +
                                       QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
}

// --- the table operations --------------------------------------------------------------------

void ContactListPage::addContact()
{
    // Trimmed first, so a name made of spaces alone is refused as well.
    if (RecordForm::fieldText(m_fields[ColFirstName]).trimmed().isEmpty()) {
        dialogs().showMessage(QStringLiteral("Please enter a first name."));
        return;
    }
    // The copy and the cursor row must be taken before the append, as they describe the state to
    // return to when the file can't be written.
    const GridRows before = m_contacts.rows();
    const int current = m_contacts.currentRow();
    {
        const RecordForm::Hold hold(*m_form);
        // A new table's designed blank row takes the first contact rather than staying as an
        // empty record in the file.
        const int rowsBefore = m_contacts.rowCount();
        AppendGridRow(m_contacts, m_form->recordTexts());
        // If the table grew from 5 rows to 6, the new contact is in row 5, the last. If the count
        // stayed the same, the contact went into the blank row, which is row 1 just below the
        // header.
        const int row = m_contacts.rowCount() > rowsBefore ? m_contacts.rowCount() - 1 : 1;
        m_contacts.setCurrentRow(row);
        m_contacts.setSelection(row, row);
    }
    StringGrid1->scrollTo(StringGrid1->currentIndex());
    // On failure the method ends here, so neither the success message nor the sort below is
    // reached.
    if (!m_form->writeOrRestore(before, current, kSaveError))
        return;
    dialogs().showMessage(QStringLiteral("Contact added safely."));
    {
        // The file keeps the order of entry until the next save.
        const RecordForm::Hold hold(*m_form);
        // Sorting moves the new contact away from the end of the table, so the row number worked
        // out above must not be used after this.
        m_contacts.sortByColumn(ColFirstName);
    }
    m_form->ShowRecord();
}

void ContactListPage::saveContact()
{
    // The fields must show the contact under the cursor; emptied they show none.
    const int row = m_form->showsCurrentRecord() ? m_form->currentRecord() : -1;
    // Covers both having no current record and a form that was cleared while a row is still
    // selected; in the second case saving would overwrite that contact with empty cells.
    if (row < 0) {
        dialogs().showMessage(kSelectFirst);
        return;
    }
    const GridRows before = m_contacts.rows();
    {
        const RecordForm::Hold hold(*m_form);
        // The fields are the source for the whole row, so they must stay unchanged until the last
        // column is copied. Sorting has to wait for the same reason: row is valid only in the old
        // order.
        for (int column = 0; column < ColumnCount; ++column)
            m_contacts.setCell(row, column, RecordForm::fieldText(m_fields[column]));
        m_contacts.sortByColumn(ColFirstName);
    }
    // Here row is the position before the sort and belongs with the rows in before. The saved
    // contact may be in another row by now.
    if (!m_form->writeOrRestore(before, row, kSaveError))
        return;
    dialogs().showMessage(QStringLiteral("Contact updated and saved."));
}

void ContactListPage::deleteContacts()
{
    // Without a current record nothing is removed, and no message appears.
    if (m_form->currentRecord() < 0)
        return;
    const GridRows before = m_contacts.rows();
    const int current = m_contacts.currentRow();
    {
        const RecordForm::Hold hold(*m_form);
        // Takes out the whole selection, so several contacts can go at once, not just the one
        // under the cursor.
        m_contacts.removeSelectedRows();
        m_contacts.sortByColumn(ColFirstName);
    }
    // Written even when the last contact went, so the file never brings it back.
    if (!m_form->writeOrRestore(before, current, kSaveError))
        return;
    // The time is shown only if contacts remain, while the form is cleared and the deletion
    // reported in either case.
    if (m_contacts.hasDataRow())
        showSavedAt();
    clearForm();
    dialogs().showMessage(QStringLiteral("Contact deleted."));
}

void ContactListPage::clearContact()
{
    clearForm();
}

void ContactListPage::importContacts()
{
    dialogs().showMessage(
        QStringLiteral("Make sure your Header Titles are in this order as this Grid!"));
    const QString path = dialogs().openFileName(QStringLiteral("Import"), DataRoot(),
                                                QStringLiteral("CSV files (*.csv);;All files (*)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    std::optional<GridRows> rows =
        ReadImportRows(path, m_contacts, ColumnCount,
                       {QStringLiteral("contacts"), QStringLiteral("the contact list has"),
                        QStringLiteral("Error loading contacts: ")});
    // Up to this point the table is untouched, so a file that can't be used leaves the present
    // contacts as they were.
    if (!rows)
        return;
    const GridRows before = m_contacts.rows();
    const int current = m_contacts.currentRow();
    {
        const RecordForm::Hold hold(*m_form);
        // The imported rows take the place of all present contacts; nothing is merged. The rows
        // are moved out of the optional, so it must not be read afterwards.
        m_contacts.replaceRows(std::move(*rows), ColumnCount);
        m_contacts.sortByColumn(ColLastName);
    }
    if (!m_form->writeOrRestore(before, current, kSaveError))
        return;
    if (m_contacts.hasDataRow())
        showSavedAt();
    m_form->ShowRecord();
    dialogs().showMessage(QStringLiteral("Contacts imported successfully."));
}

// --- printing ------------------------------------------------------------------------------

void ContactListPage::printCard()
{
    PrintMemoLines(CardBoxLines(Memo_Card), Memo_Card->font());
}

// Prints the complete text of the card box, notes included, on the printer picked in the dialog;
// cancelling the dialog prints nothing.
void ContactListPage::printNotes()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!dialogs().printDialog(printer))
        return;
    // A copy of the font is changed to 12 points, so the card on the screen keeps its own size.
    QFont font = Memo_Card->font();
    font.setPointSize(12);
    PrintTextStream(printer, Memo_Card->toPlainText(), font);
}

// --- the edit panel and its links ------------------------------------------------------------

void ContactListPage::showEditPanel()
{
    Panel_Edit->show();
}

void ContactListPage::hideEditPanel()
{
    Panel_Edit->hide();
}

void ContactListPage::mailContact()
{
    shell().openUrl(
        QUrl(QStringLiteral("mailto:") + RecordForm::fieldText(m_fields[ColEmail]).trimmed()));
}

void ContactListPage::openWebSite()
{
    const QString text = RecordForm::fieldText(m_fields[ColWeb]).trimmed();
    if (text.isEmpty())
        return;
    QUrl url(text);
    if (url.scheme().isEmpty())
        url = QUrl(QStringLiteral("http://") + text);
    // Only a web site: a field naming a local file or program is not run.
    if ((url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) ||
        url.host().isEmpty()) {
        dialogs().showMessage(QStringLiteral("Not a web address: ") + text);
        return;
    }
    shell().openUrl(url);
}

QString ContactListPage::mapQuery() const
{
    const auto field = [this](int column) {
        return RecordForm::fieldText(m_fields[column]).trimmed();
    };
    // Tested on the fields alone, because the joined text has its commas and is never empty.
    if ((field(ColAddress) + field(ColCity) + field(ColState) + field(ColZip) + field(ColCountry))
            .isEmpty())
        return {};
    // "1 Main St", "Springfield", "IL", "62701" and "USA" become
    // "1+Main+St,+Springfield,+IL+62701,+USA". Empty fields keep their separators: "Paris" alone
    // as the city gives ",+Paris,++,+".
    QString joined = field(ColAddress) + QStringLiteral(", ") + field(ColCity) +
                     QStringLiteral(", ") + field(ColState) + QLatin1Char(' ') + field(ColZip) +
                     QStringLiteral(", ") + field(ColCountry);
    joined.replace(QLatin1Char(' '), QLatin1Char('+'));
    return joined;
}

void ContactListPage::lookUpAddress()
{
    const QString query = mapQuery();
    if (query.isEmpty()) {
        dialogs().showMessage(QStringLiteral("Please enter an address first."));
        return;
    }
    const QString host =
        UserSetting(QStringLiteral("Hosts/GoogleMaps"), QStringLiteral("https://www.google.com"));
    // The address is data, not part of the address: "&" or "#" in it stays in the query.
    const QByteArray encoded = QUrl::toPercentEncoding(query, "+,");
    // "+" and "," were left out of the encoding, so the "+" signs that mapQuery put in for spaces
    // arrive as such, while "&" is sent as "%26". fromEncoded is used because the text is already
    // encoded.
    shell().openUrl(QUrl::fromEncoded(host.toUtf8() + "/maps/search/?api=1&query=" + encoded));
}

// --- vCards ----------------------------------------------------------------------------------

VCardContact ContactListPage::vcardContact(int row) const
{
    // The cells come from the table, so edits in the fields that were not saved do not reach the
    // vCard.
    const auto cell = [this, row](int column) { return m_contacts.cell(row, column); };
    VCardContact c;
    c.givenName = cell(ColFirstName);
    c.familyName = cell(ColLastName);
    // Trimming removes the space left over when one name is missing: "Ann" with no last name gives
    // "Ann", not "Ann ".
    c.formattedName = QStringList{c.givenName, c.familyName}.join(QLatin1Char(' ')).trimmed();
    c.title = cell(ColPosition);
    c.locality = cell(ColCity);
    c.region = cell(ColState);
    ReadVCardColumns(c, m_contacts, row, kVCardColumns);
    return c;
}

// Gathers what the vCard import and export need to know about this page. contactOf captures this,
// so a binding must not be kept longer than the page lives.
VCardBinding ContactListPage::vcardBinding() const
{
    VCardBinding b;
    b.contactOf = [this](int row) { return vcardContact(row); };
    b.rowOf = [](const VCardContact& c, const QString&) {
        // Starts with ColumnCount empty strings, so cells can be set by index and columns the card
        // says nothing about stay empty.
        QStringList cells(ColumnCount);
        cells[ColFirstName] = c.givenName;
        cells[ColLastName] = c.familyName;
        // A card with only a formatted name: its last word is taken for the last name.
        if (c.givenName.isEmpty() && c.familyName.isEmpty()) {
            const SplitName name = SplitAtLastWord(c.formattedName);
            cells[ColFirstName] = name.given;
            cells[ColLastName] = name.family;
        }
        cells[ColPosition] = c.title;
        cells[ColCity] = c.locality;
        cells[ColState] = c.region;
        WriteVCardColumns(cells, c, kVCardColumns);
        return cells;
    };
    // Builds the text by which contacts are compared: "Ann" and "Lee" without an e-mail give "ann
    // lee|". Case and outer spaces make no difference, but another e-mail address makes another
    // key. value() yields an empty string for a row that is too short, where an index would fail.
    b.keyOf = [](const QStringList& cells) {
        return (cells.value(ColFirstName).trimmed() + QLatin1Char(' ') +
                cells.value(ColLastName).trimmed() + QLatin1Char('|') +
                cells.value(ColEmail).trimmed())
            .toLower();
    };
    // A business card that comes with a contact joins the card strip.
    b.photoFolder = DataPath(kCardFolder);
    return b;
}

void ContactListPage::exportVCards()
{
    ExportVCardFile(m_contacts, vcardBinding());
}

void ContactListPage::importVCards()
{
    // Copied before the import, since that changes the table directly.
    const GridRows before = m_contacts.rows();
    const int current = m_contacts.currentRow();
    std::optional<VCardImport> result;
    {
        const RecordForm::Hold hold(*m_form);
        result = ImportVCardFile(m_contacts, vcardBinding());
        // No result means there is nothing to sort, save or report.
        if (!result)
            return;
        m_contacts.sortByColumn(ColFirstName);
    }
    // The file is written only when contacts were added. With none added the test stops at the
    // count, and the message below still tells the user the outcome.
    if (result->added > 0 && !m_form->writeOrRestore(before, current, kSaveError))
        return;
    // The strip is filled again only if pictures came with the cards, as otherwise its folder
    // gained nothing.
    if (!result->photos.isEmpty())
        m_strip->fillFromFolder(DataPath(kCardFolder));
    dialogs().showMessage(VCardImportMessage(*result));
}

void ContactListPage::addContactToOutlook()
{
    const int row = m_form->currentRecord();
    if (row < 0) {
        dialogs().showMessage(kSelectFirst);
        return;
    }
    // Linux desktops take a contact as a vCard handed to the address book that opens them.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                           QStringLiteral("/duvbelvix");
    // The name carries the time down to the millisecond, so a later call does not overwrite a file
    // the address book may still be reading.
    const QString path =
        folder +
        QStringLiteral("/Contact_%1.vcf")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss_zzz")));
    QString error;
    // The folder must exist before the write, and on first use it may not.
    CreateFolderPath(folder);
    if (!WriteFileAtomic(path, WriteVCards({vcardContact(row)}), &error)) {
        dialogs().showMessage(QStringLiteral("Outlook error: ") + error);
        return;
    }
    // The file is left in the cache folder afterwards, because the address book may read it after
    // this method has returned.
    if (!shell().openFile(path)) {
        dialogs().showMessage(QStringLiteral("Outlook error: ") +
                              QStringLiteral("no address book here opens vCard files."));
        return;
    }
    dialogs().showMessage(QStringLiteral("Contact added to Outlook successfully."));
}

} // namespace duv
