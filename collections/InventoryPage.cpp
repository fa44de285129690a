/*
 * Builds and runs the home inventory page: a grid of items, a form with a field per column, a
 * location list that filters the grid, a text summary and a picture. Selecting a location filters
 * the table and shows its first item; the form's recordShown signal then redraws the picture and
 * the summary from the fields. Adding, saving and moving an item share one path: copy the rows,
 * change the table under a RecordForm::Hold, then save through saveOrRollBack, which takes the
 * copy in case the write fails. The location methods share m_fillingList, which is raised while
 * code, not the user, changes the list.
 */
#include "collections/InventoryPage.h"

#include "collections/InventoryReport.h"
#include "finance/FinanceText.h"
#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/TextFile.h"
#include "services/HtmlExport.h"
#include "services/Printing.h"
#include "services/ScanPanel.h"
#include "services/ToolPanelTab.h"
#include "store/GridTable.h"
#include "store/Lists.h"
#include "store/PictureLoader.h"
#include "store/RecordForm.h"
#include "store/StringGrid.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QUrl>
#include <QVBoxLayout>

namespace duv {

namespace {

// Both file names are relative to the data folder: DataPath makes the full path, while
// markFilePresent is given this short form.
const QString kFile = QStringLiteral("Home_Inventory.csv");
const QString kLocationsFile = QStringLiteral("Inventory/TreeLocations.txt");
const QString kAdded = QStringLiteral("Confirmation, You have added your Inventory info");
const QString kChanged = QStringLiteral("Confirmation, You have changed your Inventory info");
const QString kDeleted = QStringLiteral("Confirmation, You have deleted your Inventory info");
// The location an added item gets when none is selected in the location list.
const QString kHome = QStringLiteral("Home");

// The drop-downs show entries in the order written here, since dropDown adds them without sorting;
// that is why "Printer" comes last.
const QStringList kCategories = {"Antique",
                                 "Auto Equipment",
                                 "Bed",
                                 "Bedding",
                                 "Bikes",
                                 "Bookcases",
                                 "Bowling Equipment",
                                 "Bracelets",
                                 "Bric-a-brac",
                                 "Brooches",
                                 "Buffet",
                                 "Cabinets and Contents",
                                 "Calculators",
                                 "Card Table",
                                 "Chairs",
                                 "Chests and Contents",
                                 "China",
                                 "Closet Contents",
                                 "Collections (Coin, etc.)",
                                 "Computer Accessories",
                                 "Computers",
                                 "Couch",
                                 "Craft Materials",
                                 "Crystal",
                                 "Cutlery",
                                 "Dehumidifier",
                                 "Desk",
                                 "Dining Room Set",
                                 "Dishes",
                                 "Dressers and Contents",
                                 "Dressing Table",
                                 "Dryer",
                                 "Earrings",
                                 "Electronics",
                                 "Fireplace Equipment",
                                 "Freezer",
                                 "Furniture",
                                 "Game Systems",
                                 "Games",
                                 "Garden Tools",
                                 "Glassware",
                                 "Golf Equipment",
                                 "Guns",
                                 "Hand Tools",
                                 "Hardware",
                                 "Heating Unit",
                                 "Jewelry",
                                 "Kitchen Equipment",
                                 "Kitchen Utensils",
                                 "Lamps",
                                 "Lawn Furniture",
                                 "Lawn Games",
                                 "Lawn Mower",
                                 "Linens",
                                 "Luggage",
                                 "Musical Instruments",
                                 "Necklaces",
                                 "Organ",
                                 "Photography",
                                 "Piano",
                                 "Portable Dishwasher",
                                 "Pots and Pans",
                                 "Power Tools",
                                 "Refrigerator",
                                 "Rings",
                                 "Rug",
                                 "Sewing Machine",
                                 "Silverware/Goldware",
                                 "Software",
                                 "Stereo Equipment",
                                 "Storage",
                                 "Stove",
                                 "Swim and Diving Gear",
                                 "Table Linens",
                                 "Tables",
                                 "Televisions",
                                 "Tennis Rackets",
                                 "Toys",
                                 "VCR-DVD Players",
                                 "Video Equipment",
                                 "Wall Shelves",
                                 "Washing Machine",
                                 "Watches",
                                 "Workbench",
                                 "Printer"};
const QStringList kRooms = {
    "Attic",      "Basement",     "Bathrooms",   "Bedroom #2",     "Bedroom #3", "Bedroom #4",
    "Bedroom #5", "Den",          "Dining Room", "Family Room",    "Garage",     "Halls",
    "Kitchen",    "Laundry Room", "Living Room", "Master Bedroom", "Office"};
const QStringList kMethods = {"AMEX",        "Bank",         "Cash",       "Check",  "Debit",
                              "Diners Club", "DiscoverCard", "MasterCard", "Paypal", "VISA"};
const QStringList kShops = {"Antique Depot", "Best Buy",   "Costco", "Furniture Outlet",
                            "FutureShop",    "Home Depot", "Lows",   "Mall",
                            "Rona",          "Saples",     "Sears",  "Target",
                            "Wal-Mart"};
const QStringList kConditions = {"Brand New", "Dented", "Excellent", "Fair",
                                 "Good",      "Rusty",  "Very Good", "Cracked"};
const QStringList kWarranties = {"1 Month",   "3 Months",  "6 Months", "12 Months",
                                 "18 Months", "24 Months", "48 Months"};
// Used only when the page is given an empty location list; a list with even one name is left
// alone.
const QStringList kDefaultLocations = {"1st Room",         "2nd Bedroom",  "2nd Floor Hall",
                                       "2nd Room",         "3rd Room",     "Attic",
                                       "Attic-Moms",       "Barn Area",    "Bathroom",
                                       "Bathroom-Mom",     "Dining Room",  "Equipment Room",
                                       "First Floor Hall", "Garage",       "Garage Tool Crib",
                                       "Kitchen",          "Kitchen-Mom",  "Living Room",
                                       "Living Room-Mom",  "Main Bedroom", "Main Bedroom-Mom",
                                       "Office",           "Porch",        "Storage ",
                                       "Tool Crib"};

// The summary's name for each field, in the summary's order (the field's column).
const char* const kSummaryLabels[] = {
    "Item Name: ",      "Model: ",         "Serial No: ",       "Category: ",
    "Location: ",       "Owner: ",         "Purchase Method: ", "Purchase Date: ",
    "Purchased From: ", "Condition: ",     "Quantity: ",        "Replacement Cost: ",
    "Insured: ",        "Original Cost: ", "Personal Use: ",    "Weight: ",
    "Warranty: ",       "Picture: "};

// Makes location names comparable whatever their case or outer blanks: "Storage " from the default
// list and "storage" in an item both become "storage".
QString folded(const QString& text)
{
    return text.trimmed().toCaseFolded();
}

QComboBox* dropDown(const char* name, const QStringList& entries, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    // The entries are suggestions: any text may be typed.
    box->setEditable(true);
    // Without this, pressing Enter on a typed text would add it to the entries for as long as the
    // page lives.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(entries);
    // Adding entries to an empty box selects the first one; -1 undoes that, so a fresh form shows
    // no value the user did not choose.
    box->setCurrentIndex(-1);
    return box;
}

QLineEdit* line(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QPushButton* toolButton(const QString& caption, const QString& hint, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setToolTip(hint);
    return b;
}

// A money field: two decimals once the user leaves it, "0.00" when left empty.
QLineEdit* moneyEdit(const char* name, QWidget* parent)
{
    QLineEdit* edit = line(name, parent);
    // Typing is held to 0 through 1e12 with two decimals. Standard notation keeps out exponents
    // such as 1e5, and the C locale makes the point the decimal sign whatever the system's
    // language.
    auto* validator = new QDoubleValidator(0, 1e12, 2, edit);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    edit->setValidator(validator);
    edit->setPlaceholderText(QStringLiteral("0.00"));
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] {
        // "12.5" turns into "12.50", and a text in which ParseAmount finds no amount turns into
        // "0.00". Because setText emits textChanged when the text differs, the summary follows the
        // tidied value too.
        const std::optional<double> value = ParseAmount(edit->text());
        edit->setText(QLocale::c().toString(value.value_or(0), 'f', 2));
    });
    return edit;
}

} // namespace

InventoryPage::InventoryPage(GridTable& items, QStringList& locations, PageHost& host,
                             QWidget* parent)
    : QWidget(parent), m_items(items), m_locations(locations), m_host(host)
{
    setObjectName(QStringLiteral("Inventory"));
    setAccessibleName(QStringLiteral("Inventory"));
    setToolTip(QStringLiteral("Right Click for Tools"));
    // Only widens: a table that already has more columns keeps them. The form binds every column
    // below ColumnCount, so they have to exist first.
    if (m_items.columnCount() < ColumnCount)
        m_items.setColumnCount(ColumnCount);
    if (m_locations.isEmpty())
        m_locations = kDefaultLocations;
    // The order counts: the menu and the form need the page built, bindForm stores the widgets'
    // pointers, and wireEvents connects to m_form, which bindForm creates.
    buildPage();
    buildPopupMenu();
    bindForm();
    wireEvents();
    // -1 selects no location, so the grid is not filtered at the start.
    fillLocationList(-1);
}

InventoryPage::~InventoryPage() = default;

// Creates widgets and layouts only; the signals are connected later in wireEvents, so nothing done
// here sets off a handler.
void InventoryPage::buildPage()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);

    auto* toolbar = new QHBoxLayout;
    m_addButton = toolButton(QStringLiteral("&Add"), QStringLiteral("Add New Item"), this);
    m_saveButton = toolButton(QStringLiteral("&Save"),
                              QStringLiteral("Edit or Chage Information on this  Item"), this);
    m_openButton = toolButton(QStringLiteral("&Open"), QStringLiteral("Load Image for Item"), this);
    m_deleteButton =
        toolButton(QStringLiteral("&Delete"), QStringLiteral("Delete Current Item"), this);
    m_htmlButton = toolButton(QStringLiteral("&HTML"),
                              QStringLiteral("Save your Movie List as HTML Page"), this);
    m_sortButton = toolButton(QStringLiteral("&Sort"), QStringLiteral("Sort your Items"), this);
    m_clearButton = toolButton(QStringLiteral("&Clear"), QStringLiteral("Clear List"), this);
    m_printButton = toolButton(QStringLiteral("Print"), QString(), this);
    // This button has no hint, so the accessible name is what says which thing gets printed.
    setAccessible(m_printButton, QStringLiteral("Print item record"));
    for (QPushButton* b : {m_addButton, m_saveButton, m_openButton, m_deleteButton, m_htmlButton,
                           m_sortButton, m_clearButton, m_printButton})
        toolbar->addWidget(b);
    toolbar->addStretch();
    layout->addLayout(toolbar);

    auto* top = new QHBoxLayout;
    Home_Stringgrid = new StringGrid(m_items, QStringLiteral("Home_Stringgrid"), this);
    Home_Stringgrid->setBanded(true);
    Home_Stringgrid->setMinimumHeight(100);
    setAccessible(Home_Stringgrid, QStringLiteral("Inventory items"));
    top->addWidget(Home_Stringgrid, 1);
    top->addWidget(buildFields());
    layout->addLayout(top, 1);

    auto* bottom = new QHBoxLayout;
    TreeView2 = new QListWidget(this);
    TreeView2->setObjectName(QStringLiteral("TreeView2"));
    setAccessible(TreeView2, QStringLiteral("Locations"),
                  QStringLiteral("Choose a room or area to show its items; F2 renames it"));
    // Only the edit key opens a name for renaming. A click or double-click just selects, because
    // selecting is how the user filters the grid.
    TreeView2->setEditTriggers(QAbstractItemView::EditKeyPressed);
    TreeView2->setMaximumWidth(220);
    // The selected location stays marked when the list loses the focus.
    QPalette palette = TreeView2->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, QColor(0, 0, 128));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    TreeView2->setPalette(palette);
    bottom->addWidget(TreeView2);

    AdvMemo4 = new QPlainTextEdit(this);
    AdvMemo4->setObjectName(QStringLiteral("AdvMemo4"));
    // The text is rebuilt from the fields at each change, so anything typed here would be lost.
    AdvMemo4->setReadOnly(true);
    setAccessible(AdvMemo4, QStringLiteral("Item summary"));
    bottom->addWidget(AdvMemo4, 1);

    Home_Image = new QLabel(this);
    Home_Image->setObjectName(QStringLiteral("Home_Image"));
    setAccessible(Home_Image, QStringLiteral("Item picture"), QStringLiteral("Click Here"));
    Home_Image->setToolTip(QStringLiteral("Click Here"));
    // A fixed size keeps the bottom row from shifting when a picture is loaded or cleared.
    Home_Image->setFixedSize(220, 180);
    Home_Image->setAlignment(Qt::AlignCenter);
    Home_Image->setFrameShape(QFrame::StyledPanel);
    Home_Image->setCursor(Qt::PointingHandCursor);
    bottom->addWidget(Home_Image);
    layout->addLayout(bottom);
}

// Makes the entry fields and returns the box that holds them. The order of the rows is only what
// the user sees; which column a field belongs to is settled in bindForm.
QWidget* InventoryPage::buildFields()
{
    auto* box = new QWidget(this);
    auto* form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 0, 0);
    h1 = line("h1", box);
    h2 = line("h2", box);
    h3 = line("h3", box);
    h4 = dropDown("h4", kCategories, box);
    h5 = dropDown("h5", kRooms, box);
    // The item's location comes from the location list; the field only shows it.
    h5->lineEdit()->setReadOnly(true);
    h6 = new QPlainTextEdit(box);
    h6->setObjectName(QStringLiteral("h6"));
    // One text line plus 12 pixels for frame and margins: with a line spacing of 15 the editor is
    // 27 high. It looks like a line edit but can still hold several lines.
    h6->setFixedHeight(h6->fontMetrics().lineSpacing() + 12);
    h7 = dropDown("h7", kMethods, box);
    h8 = line("h8", box);
    // Today's date is set before wireEvents connects dateChanged, so it does not spill into h8,
    // which stays empty until the picker's date changes.
    DateTimePicker1 = new QDateEdit(QDate::currentDate(), box);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    setAccessible(DateTimePicker1, QStringLiteral("Pick the purchase date"));
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(h8, 1);
    dateRow->addWidget(DateTimePicker1);
    h9 = dropDown("h9", kShops, box);
    h10 = dropDown("h10", kConditions, box);
    QStringList quantities;
    for (int i = 1; i <= 16; ++i)
        quantities << QString::number(i);
    h11 = dropDown("h11", quantities, box);
    h12 = moneyEdit("h12", box);
    h13 = dropDown("h13", {QStringLiteral("No"), QStringLiteral("Yes")}, box);
    h14 = moneyEdit("h14", box);
    h15 =
        dropDown("h15", {QStringLiteral("No"), QStringLiteral("Yes"), QStringLiteral("Both")}, box);
    h16 = line("h16", box);
    h17 = dropDown("h17", kWarranties, box);
    h36_Home = line("h36_Home", box);
    setAccessible(h36_Home, QStringLiteral("Item picture file"));
    // Hidden but bound like the visible fields: it carries the picture's file name between the
    // stored record, choosePicture and showItemPicture, and so gets saved with the item.
    h36_Home->hide();
    Memo4_Home = new QPlainTextEdit(box);
    Memo4_Home->setObjectName(QStringLiteral("Memo4_Home"));
    Memo4_Home->setMaximumHeight(80);

    // A null field marks the purchase date, whose row is a layout of two widgets rather than a
    // single one.
    const std::pair<const char*, QWidget*> rows[] = {
        {"Item Name:", h1},      {"Model", h2},
        {"Serial No", h3},       {"Category", h4},
        {"Location", h5},        {"Owner", h6},
        {"Purchase Method", h7}, {"Purchase Date", nullptr},
        {"Purchased From", h9},  {"Condition", h10},
        {"Quantity", h11},       {"Replacement Cost", h12},
        {"Insured", h13},        {"Original Cost", h14},
        {"Personal Use", h15},   {"Weight", h16},
        {"Warranty", h17},       {"Notes:", Memo4_Home}};
    for (const auto& [caption, field] : rows) {
        auto* label = new QLabel(QLatin1String(caption), box);
        if (field) {
            form->addRow(label, field);
            label->setBuddy(field);
        } else {
            form->addRow(label, dateRow);
            // A buddy must be a widget, not a layout, so the date label points at the text field
            // of its row.
            label->setBuddy(h8);
        }
    }
    return box;
}

void InventoryPage::buildPopupMenu()
{
    m_menu = new QMenu(this);
    // Passing the page as the connection's context ends the connection when the page is destroyed,
    // so a slot cannot run on a deleted page.
    const auto add = [this](const QString& text, auto slot) {
        QAction* action = m_menu->addAction(text);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(QStringLiteral("New Item"), [this] { clearFields(); });
    // From the menu an item is added without the confirming message; the toolbar button passes
    // true and shows it.
    add(QStringLiteral("Add Item"), [this] { addItem(false); });
    add(QStringLiteral("Save Item"), [this] { saveItem(); });
    add(QStringLiteral("Open Image"), [this] { choosePicture(); });
    QAction* scan = add(QStringLiteral("Scan Image"), [this] {
        // The host may have no tool panels, in which case the action does nothing.
        if (ToolPanelTab* panels = m_host.toolPanels())
            panels->slideOut(kScanPanelCaption);
    });
    scan->setToolTip(QStringLiteral("Scan Image and save it in the Inventory folder."));
    add(QStringLiteral("Add Item in TreeView"), [this] { addLocation(); });
    add(QStringLiteral("Show All Items"), [this] { showAllItems(); });
    add(QStringLiteral("Export to HTML"), [this] { exportHtml(); });
    add(QStringLiteral("Full Inventory Report"), [this] { insuranceReport(kAllItems); });
    add(QStringLiteral("Single Inventory Report"), [this] {
        // The location is read when the action runs, not when the menu is built. With none
        // selected the report covers the whole inventory, the same as the full one.
        const QString location = selectedLocation();
        insuranceReport(location.isEmpty() ? kAllItems : location);
    });
    add(QStringLiteral("Sort Items"), [this] { sortItems(); });
    add(QStringLiteral("Delete Item in TreeView"), [this] { deleteLocation(); });
    add(QStringLiteral("Move Location"), [this] { moveItem(); });
    add(QStringLiteral("Print Item Information"), [this] { printItem(); });
    add(QStringLiteral("Delete Inventory Item"), [this] { deleteItem(); });
}

void InventoryPage::bindForm()
{
    m_form = new RecordForm(m_items, DataPath(kFile), this);
    // The position in this array is the column number: h1 is column 0, h17 is 16, h36_Home is 17
    // and Memo4_Home is 18, so the order must match the Column values. If ColumnCount grew without
    // a widget added here, the last entries would be null pointers.
    QWidget* const fields[ColumnCount] = {h1,  h2,  h3,  h4,       h5,        h6,  h7,
                                          h8,  h9,  h10, h11,      h12,       h13, h14,
                                          h15, h16, h17, h36_Home, Memo4_Home};
    for (int column = 0; column < ColumnCount; ++column)
        m_form->bindField(column, fields[column]);
    m_form->attachGrid(Home_Stringgrid);
}

void InventoryPage::wireEvents()
{
    // Both steps read the fields, not the table, so they belong after the form has been filled
    // with the new record.
    connect(m_form, &RecordForm::recordShown, this, [this] {
        showItemPicture();
        rebuildSummary();
    });
    // Takes the picture name from the clicked row of the table rather than from h36_Home, so it
    // does not depend on the form having loaded that row yet.
    connect(Home_Stringgrid, &StringGrid::cellClicked, this, [this](int row, int) {
        m_host.showFloatingPicture(InventoryPicturePath(m_items.cell(row, ColImage)));
    });
    // The lambda is needed because clicked carries a checked flag, which a direct connection would
    // hand to addItem as its confirm argument. The other slots take no argument, so they are
    // connected directly.
    connect(m_addButton, &QPushButton::clicked, this, [this] { addItem(true); });
    connect(m_saveButton, &QPushButton::clicked, this, &InventoryPage::saveItem);
    connect(m_openButton, &QPushButton::clicked, this, &InventoryPage::choosePicture);
    connect(m_deleteButton, &QPushButton::clicked, this, &InventoryPage::deleteItem);
    connect(m_htmlButton, &QPushButton::clicked, this, &InventoryPage::exportHtml);
    connect(m_sortButton, &QPushButton::clicked, this, &InventoryPage::sortItems);
    connect(m_clearButton, &QPushButton::clicked, this, &InventoryPage::clearFields);
    connect(m_printButton, &QPushButton::clicked, this, &InventoryPage::printItem);
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        // The English locale keeps the month names the same on every system: 5 March 2024 is
        // written "Mar, 05, 2024".
        h8->setText(QLocale(QLocale::English).toString(date, QStringLiteral("MMM, dd, yyyy")));
    });
    // Every change of a field shows in the summary.
    const auto changed = [this] {
        // With no visible current item the summary is left as it is while the user types;
        // printItem rebuilds it before use.
        if (currentItem() > 0)
            rebuildSummary();
    };
    // These three loops together cover each widget bound in bindForm. A new field has to be added
    // in both places, or its edits will not reach the summary.
    for (QLineEdit* edit : {h1, h2, h3, h8, h12, h14, h16, h36_Home})
        connect(edit, &QLineEdit::textChanged, this, changed);
    for (QComboBox* box : {h4, h5, h7, h9, h10, h11, h13, h15, h17})
        connect(box, &QComboBox::currentTextChanged, this, changed);
    for (QPlainTextEdit* memo : {h6, Memo4_Home})
        connect(memo, &QPlainTextEdit::textChanged, this, changed);
    connect(TreeView2, &QListWidget::itemSelectionChanged, this, &InventoryPage::locationSelected);
    connect(TreeView2, &QListWidget::itemChanged, this, &InventoryPage::locationRenamed);
    // A QLabel has no click signal, so the page watches its events and opens the picture from
    // eventFilter.
    Home_Image->installEventFilter(this);
}

// Drops a location filter left from the last visit, along with any floating picture.
void InventoryPage::pageShown()
{
    showAllItems();
    m_host.hideFloatingPicture();
}

void InventoryPage::contextMenuEvent(QContextMenuEvent* event)
{
    m_menu->popup(event->globalPos());
}

bool InventoryPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Home_Image && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // An empty path means there is no picture to open. The click is still consumed, so the
        // label does not handle it further.
        const QString path = InventoryPicturePath(h36_Home->text());
        if (!path.isEmpty())
            shell().openUrl(QUrl::fromLocalFile(path));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the location list ----

void InventoryPage::takeLocations()
{
    // Selecting row 0 runs locationSelected, so the grid ends up filtered by the first location.
    // With no locations, -1 leaves nothing selected.
    fillLocationList(m_locations.isEmpty() ? -1 : 0);
}

// Rebuilds the list widget from m_locations. A select outside the list's range, such as -1, leaves
// no location selected.
void InventoryPage::fillLocationList(int select)
{
    // setFlags on an item already in the list emits itemChanged, which locationRenamed would take
    // for a rename, writing a half-filled list to disk.
    m_fillingList = true;
    TreeView2->clear();
    for (const QString& name : std::as_const(m_locations)) {
        auto* item = new QListWidgetItem(name, TreeView2);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    m_fillingList = false;
    redrawLocations();
    // Done after the flag is lowered, because this selection is meant to run locationSelected and
    // filter the grid.
    if (select >= 0 && select < TreeView2->count())
        TreeView2->setCurrentRow(select);
}

// Marks each location: bold on sky blue when an item is there, grey when empty, and bold as well
// while selected. Rows hidden by a filter are counted too, so the marks do not depend on what the
// grid shows.
void InventoryPage::redrawLocations()
{
    // One pass over the items, then one look-up per location.
    QSet<QString> used;
    // Row 0 is the header, so items start at row 1.
    for (int r = 1; r < m_items.rowCount(); ++r)
        used.insert(folded(m_items.cell(r, ColLocation)));
    // Changing an item's font or colours emits itemChanged, so the flag is raised for the loop.
    // The old value is put back, not plain false, so a caller that had already raised it keeps its
    // guard.
    const bool was = m_fillingList;
    m_fillingList = true;
    for (int i = 0; i < TreeView2->count(); ++i) {
        QListWidgetItem* item = TreeView2->item(i);
        const bool holds = used.contains(folded(item->text()));
        // Starting from the list's own font each time lets a location lose its bold once its last
        // item is gone or it is deselected.
        QFont font = TreeView2->font();
        font.setBold(holds || item->isSelected());
        item->setFont(font);
        // An empty brush removes the item's own colour and brings back the list's default.
        item->setBackground(holds ? QColor(135, 206, 235) : QBrush());
        item->setForeground(holds ? QBrush() : QBrush(Qt::gray));
    }
    m_fillingList = was;
}

// Goes by the selection, not the current item, and returns an empty string when nothing is
// selected; callers take that as "no location".
QString InventoryPage::selectedLocation() const
{
    const QList<QListWidgetItem*> selected = TreeView2->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void InventoryPage::locationSelected()
{
    if (m_fillingList)
        return;
    // Comes before the empty check because bold follows the selection, so the marks must also
    // change when a location is deselected.
    redrawLocations();
    const QString location = selectedLocation();
    if (location.isEmpty())
        return;
    // Kept so the cursor can be put back when the filter leaves no visible row.
    const int before = m_items.currentRow();
    {
        // Filtering and moving the cursor happen under the Hold; the record is then shown by one
        // explicit call, once the first visible row is current.
        const RecordForm::Hold hold(*m_form);
        m_items.filterByColumn(ColLocation, location);
        for (int r = 1; r < m_items.rowCount(); ++r)
            if (!m_items.isRowHidden(r)) {
                m_items.setCurrentRow(r);
                m_items.setSelection(r, r);
                m_form->ShowRecord();
                return;
            }
    }
    // No item there: the cursor and the fields stay where they were.
    m_items.setCurrentRow(before);
}

void InventoryPage::showAllItems()
{
    // Clearing the selection must not run locationSelected, so the flag is up; the redraw it would
    // have done is made at the end instead.
    m_fillingList = true;
    TreeView2->clearSelection();
    TreeView2->setCurrentItem(nullptr);
    m_fillingList = false;
    // Column -1 with an empty text stands for no filter, so every row shows again.
    m_items.filterByColumn(-1, QString());
    redrawLocations();
}

// Copies the names back from the widget, in the order shown. After an edit the widget is ahead of
// m_locations until this has run.
void InventoryPage::keepLocations()
{
    m_locations.clear();
    for (int i = 0; i < TreeView2->count(); ++i)
        m_locations << TreeView2->item(i)->text();
}

void InventoryPage::writeLocations()
{
    // The list in memory is updated before the write, so it holds the new names even when writing
    // fails and only an error is shown.
    keepLocations();
    const QString path = DataPath(kLocationsFile);
    // The folder is made first, since the file lies in a subfolder that may not exist yet.
    CreateFolderPath(QFileInfo(path).absolutePath());
    QString error;
    if (!WriteLineList(path, m_locations, &error)) {
        dialogs().showError(error);
        return;
    }
    // Once written, the close writes it too.
    m_host.markFilePresent(kLocationsFile);
}

void InventoryPage::locationRenamed(QListWidgetItem* item)
{
    // Besides a rename, itemChanged also comes from filling and redrawing the list; the flag tells
    // these apart.
    if (m_fillingList || !item)
        return;
    // The items keep the old name: a rename only changes the list.
    writeLocations();
    // The marks compare names, so renaming "Attic" to "Loft" turns it grey if the items still say
    // "Attic" and none says "Loft".
    redrawLocations();
}

void InventoryPage::addLocation()
{
    const std::optional<QString> answer = dialogs().inputText(
        QStringLiteral("Add Location"), QStringLiteral("Enter new room / area name:"), QString());
    // Cancelling and entering only blanks both end up as an empty name and add nothing.
    const QString name = answer.value_or(QString()).trimmed();
    if (name.isEmpty())
        return;
    // Inserting, setting flags and sorting would otherwise be taken for user edits while the list
    // is still changing.
    m_fillingList = true;
    auto* item = new QListWidgetItem(name, TreeView2);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    TreeView2->sortItems();
    m_fillingList = false;
    // With the flag down, this filters the grid by the new location, and an item added next goes
    // there.
    TreeView2->setCurrentItem(item);
    writeLocations();
}

void InventoryPage::deleteLocation()
{
    const QString location = selectedLocation();
    if (location.isEmpty())
        return;
    // Looks through hidden rows as well and ignores case, so an item in "attic" blocks the
    // deletion of "Attic".
    for (int r = 1; r < m_items.rowCount(); ++r)
        if (m_items.cell(r, ColLocation).compare(location, Qt::CaseInsensitive) == 0) {
            dialogs().showMessage(
                QStringLiteral("Cannot delete. Items exist in \"%1\". Move them first.")
                    .arg(location));
            return;
        }
    if (!dialogs().askYesNo(QStringLiteral("Delete \"%1\"?").arg(location)))
        return;
    // Deleting the item also takes it out of the list and changes the selection, which must not
    // filter the grid by a neighbouring location.
    m_fillingList = true;
    delete TreeView2->selectedItems().first();
    m_fillingList = false;
    // Updates the list in memory only; unlike adding or renaming, this does not write the
    // locations file.
    keepLocations();
    // The grid was still filtered by the location just deleted, so the filter is dropped.
    showAllItems();
}

// ---- the items ----

int InventoryPage::currentItem() const
{
    // Row 0 is the header, so 0 can stand for "no item". A row hidden by the location filter
    // counts as none too, which keeps Save, Delete and Move from changing an item the user cannot
    // see.
    const int row = m_items.currentRow();
    return row >= 1 && row < m_items.rowCount() && !m_items.isRowHidden(row) ? row : 0;
}

// One text per column, indexed by column number; addItem and saveItem rely on this when they
// assign texts[ColLocation].
QStringList InventoryPage::fieldTexts() const
{
    return m_form->recordTexts();
}

// The last step of each change to an item. Takes the rows as they were before the change and the
// row to return to. When it returns false the caller must stop, without a success message or
// further changes to the fields.
bool InventoryPage::saveOrRollBack(const GridRows& before, int current)
{
    const RecordForm::Hold hold(*m_form);
    if (!m_form->saveOrRestore(before, current)) {
        m_items.setSelection(current, current);
        return false;
    }
    // Reached only after a successful write, so a failed first save does not mark the file as
    // present.
    m_host.markFilePresent(kFile);
    return true;
}

// Adds a new item from whatever the fields hold now, so an existing record can serve as a pattern.
// Its location comes from the selected location, or "Home", not from the location field.
void InventoryPage::addItem(bool confirm)
{
    const QString selected = selectedLocation().trimmed();
    QStringList texts = fieldTexts();
    texts[ColLocation] = selected.isEmpty() ? kHome : selected;
    // Copied before the row is appended; a copy taken later would contain the very row a failed
    // save has to remove.
    const GridRows before = m_items.rows();
    const int current = m_items.currentRow();
    {
        const RecordForm::Hold hold(*m_form);
        // Always a new last row, even after an empty first one.
        m_items.appendRow(texts);
        // The new row is the last one: five items and the header make six rows, so after appending
        // there are seven and the new item is row 6.
        const int row = m_items.rowCount() - 1;
        m_items.setCurrentRow(row);
        m_items.setSelection(row, row);
    }
    if (!saveOrRollBack(before, current))
        return;
    redrawLocations();
    if (confirm)
        dialogs().showMessage(kAdded);
}

void InventoryPage::saveItem()
{
    // Checked before the current row so that an empty table gets its own message instead of a
    // request to select something.
    if (!m_items.hasDataRow()) {
        dialogs().showMessage(QStringLiteral("There are no items to edit."));
        return;
    }
    const int row = currentItem();
    if (row == 0) {
        dialogs().showMessage(QStringLiteral("Please select an item in the list before editing."));
        return;
    }
    const QString selected = selectedLocation().trimmed();
    QStringList texts = fieldTexts();
    // With no location selected the item keeps its stored location; with one selected it takes
    // that one. The text in the location field is not used.
    texts[ColLocation] = selected.isEmpty() ? m_items.cell(row, ColLocation) : selected;
    const GridRows before = m_items.rows();
    {
        // The Hold ends with this block, before saveOrRollBack takes one of its own.
        const RecordForm::Hold hold(*m_form);
        m_items.setRow(row, texts);
    }
    showItemPicture();
    if (!saveOrRollBack(before, row))
        return;
    redrawLocations();
    dialogs().showMessage(kChanged);
}

void InventoryPage::deleteItem()
{
    const int row = currentItem();
    if (row == 0) {
        dialogs().showMessage(QStringLiteral("Please select an item to delete."));
        return;
    }
    if (!dialogs().askYesNo(QStringLiteral("Are you sure you want to delete this item?")))
        return;
    // Holds the deleted row too, so it can come back at its old place if the save fails.
    const GridRows before = m_items.rows();
    {
        const RecordForm::Hold hold(*m_form);
        m_items.removeRow(row);
    }
    // With no item left the file keeps its rows until the close writes the empty table.
    if (m_items.hasDataRow() && !saveOrRollBack(before, row))
        return;
    // The fields are emptied only after the save has succeeded, so a failed deletion leaves the
    // item on view.
    m_form->ClearRecordFields();
    Home_Image->clear();
    AdvMemo4->clear();
    redrawLocations();
    dialogs().showMessage(kDeleted);
}

void InventoryPage::moveItem()
{
    const int row = currentItem();
    // With no locations there is also no first name to suggest in the dialog below.
    if (row == 0 || TreeView2->count() == 0)
        return;
    const std::optional<QString> answer =
        dialogs().inputText(QStringLiteral("Move Item"), QStringLiteral("Move to which location?"),
                            TreeView2->item(0)->text());
    // Cancelling and a blank answer both leave the item where it is.
    const QString location = answer.value_or(QString()).trimmed();
    if (location.isEmpty())
        return;
    const GridRows before = m_items.rows();
    {
        const RecordForm::Hold hold(*m_form);
        m_items.setCell(row, ColLocation, location);
    }
    if (!saveOrRollBack(before, row))
        return;
    // Only the location changed, so only its field is updated, and not before the save has
    // succeeded. The change of text also refreshes the summary.
    h5->setEditText(location);
    redrawLocations();
}

void InventoryPage::clearFields()
{
    // Emptying the fields can set off the change handler, which writes the summary again; the
    // summary is therefore cleared after them.
    m_form->ClearRecordFields();
    Home_Image->clear();
    AdvMemo4->clear();
    // The cursor goes back to the first item, but no ShowRecord follows, so that the fields stay
    // empty for a new entry.
    const RecordForm::Hold hold(*m_form);
    if (m_items.hasDataRow())
        m_items.setCurrentRow(1);
}

void InventoryPage::choosePicture()
{
    const QString folder = DataPath(QStringLiteral("Inventory"));
    const QString path = dialogs().openFileName(QStringLiteral("Open Image"), folder,
                                                QStringLiteral("JPEG (*.jpg)"));
    if (path.isEmpty())
        return;
    // Puts the full path in the hidden field, and through its change signal in the summary. The
    // table and the file get it only when the item is added or saved.
    h36_Home->setText(path);
    LoadPictureQuietly(Home_Image, path);
}

void InventoryPage::sortItems()
{
    m_items.sortByColumn(ColName);
    // The sorting is done by the table, not by a click on the header, so the arrow has to be set
    // by hand to match it.
    Home_Stringgrid->horizontalHeader()->setSortIndicatorShown(true);
    Home_Stringgrid->horizontalHeader()->setSortIndicator(ColName, Qt::AscendingOrder);
}

void InventoryPage::showItemPicture()
{
    const QString path = InventoryPicturePath(h36_Home->text());
    // A missing or unreadable picture clears the label; otherwise the previous item's picture
    // would stay beside the new record.
    if (path.isEmpty() || LoadPictureQuietly(Home_Image, path) != PictureLoad::Loaded)
        Home_Image->clear();
}

// Builds the text from the fields rather than the table, so edits not yet saved show up in it and
// in the printed record.
void InventoryPage::rebuildSummary()
{
    QStringList lines = {QString(), QStringLiteral("Inventory Notes:"), QString()};
    const QStringList texts = fieldTexts();
    // Each column from 0 to ColImage takes the label at the same index, so kSummaryLabels needs an
    // entry for each of them, in column order. The notes have no label there and are added after
    // the loop. value() gives an empty text if the list is shorter.
    for (int column = 0; column <= ColImage; ++column)
        lines << QLatin1String(kSummaryLabels[column]) +
                     QString(texts.value(column))
                         .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines << QString() << QStringLiteral("Inventory Notes:") << Memo4_Home->toPlainText();
    AdvMemo4->setPlainText(lines.join(QLatin1Char('\n')));
}

// ---- pages for the outside ----

void InventoryPage::insuranceReport(const QString& location)
{
    // The file name is fixed, so each report replaces the one before, whichever location it
    // covers.
    const QString path = ProgramPath(QStringLiteral("InsuranceReport.html"));
    CreateFolderPath(ProgramFolder());
    QString error;
    if (!WriteFileAtomic(
            path, InsuranceReportHtml(m_items, location, QDateTime::currentDateTime()).toUtf8(),
            &error)) {
        dialogs().showError(error);
        return;
    }
    // Opened only after a successful write, so an old report is not shown as if it were the new
    // one.
    shell().openUrl(QUrl::fromLocalFile(path));
}

void InventoryPage::exportHtml()
{
    // Keeps the button from being pressed again while the page is written. It is enabled again
    // before the result is checked, so a failure does not leave it disabled.
    m_htmlButton->setEnabled(false);
    const QString path = DataPath(QStringLiteral("Inventory/Inventory.html"));
    CreateFolderPath(QFileInfo(path).absolutePath());
    QString error;
    const bool done = WriteGalleryPage(m_items, ColImage, path, QStringLiteral("images"), &error);
    m_htmlButton->setEnabled(true);
    if (!done) {
        dialogs().showError(error);
        return;
    }
    shell().openUrl(QUrl::fromLocalFile(path));
}

void InventoryPage::printItem()
{
    // The summary may have been cleared, or not refreshed while no item was current, so it is
    // rebuilt before its text is printed.
    rebuildSummary();
    RecordSheet sheet;
    sheet.title = QStringLiteral("Inventory Record");
    sheet.picturePath = InventoryPicturePath(h36_Home->text());
    // Splits at the same newline rebuildSummary joins with, so a note of three lines becomes three
    // lines on the sheet.
    sheet.lines = AdvMemo4->toPlainText().split(QLatin1Char('\n'));
    sheet.bodyPointSize = 14;
    PrintRecordSheet(sheet);
}

} // namespace duv
