/*
 * Runs the vehicle page: one wide table row per car, edited through tabs of fields, with pictures,
 * two attachment lists, a text summary and a list of dates coming due. The build functions create
 * one widget per column and store it in m_fields; bindForm then ties those widgets to the table
 * through RecordForm. Showing a record fills the fields, and the form's recordShown signal then
 * rebuilds the summary and the pictures from them. Adding or saving goes through the form as well,
 * whose signals write the attachment lists and refresh the due list. Picture and attachment paths
 * travel in hidden fields, so the form handles them like typed text. The attachment lists are
 * tables of their own, shared by all the cars.
 */
#include "collections/CarPage.h"

#include "collections/CarDueDates.h"
#include "platform/Accessible.h"
#include "platform/DesktopNotification.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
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

#include <QAction>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace duv {

namespace {

// These names serve twice: DataPath turns them into the path to write, and the host is told the
// bare name once the file has been written.
const QString kCarFile = QStringLiteral("Car1.csv");
const QString kAttachFile = QStringLiteral("Attach.csv");
const QString kAttachMiscFile = QStringLiteral("Attach_Misc.csv");

// Line and Memo fields are built by buildTab with a visible label. Hidden ones are path holders
// that buildGeneral creates itself, so they must not appear in a column list given to buildTab.
enum class Kind { Line, Memo, Hidden };

// One record field: its table column, the object name of its widget, the label text and the widget
// kind. For a hidden field the label is used only as the accessible name.
struct FieldEntry
{
    int column;
    const char* name;
    const char* label;
    Kind kind;
};

// The record's fields; column 37 repeats column 34's field.
const FieldEntry kFields[] = {
    {0, "z1", "Year:", Kind::Line},
    {1, "z2", "Odometer:", Kind::Line},
    {2, "z3", "Miles/Kms.", Kind::Line},
    {3, "z4", "Make:", Kind::Line},
    {4, "z5", "VIN #:", Kind::Line},
    {5, "z6", "Model:", Kind::Line},
    {6, "z7", "Vehical #:", Kind::Line},
    {7, "z8", "Color:", Kind::Line},
    {8, "z9", "Owner:", Kind::Line},
    {9, "z10", "Plate/Tag #:", Kind::Line},
    {10, "z11", "Renewal:", Kind::Line},
    {11, "z12", "Company:", Kind::Line},
    {12, "z13", "Account #", Kind::Line},
    {13, "z14", "Premium:", Kind::Line},
    {14, "z15", "Due Date:", Kind::Line},
    {15, "z16", "Engine:", Kind::Line},
    {16, "z17", "Transmission:", Kind::Line},
    {17, "z18", "Tire Size:", Kind::Line},
    {18, "z19", "Notes:", Kind::Memo},
    {19, "Edit1_Car1", "Vehicle picture file", Kind::Hidden},
    {20, "z20", "Fill Up Date:", Kind::Line},
    {21, "z21", "Starting Odometer:", Kind::Line},
    {22, "z22", "Gallons/Liters:", Kind::Line},
    {23, "z23", "Ending Odometer:", Kind::Line},
    {24, "z24", "Total Cost:", Kind::Line},
    {25, "z25", "Odometer: Change:", Kind::Line},
    {26, "z26", "Notes:", Kind::Memo},
    {27, "z27", "Brand:", Kind::Line},
    {28, "z28", "Type:", Kind::Line},
    {29, "z29", "State/Province:", Kind::Line},
    {30, "z30", "Service Item:", Kind::Line},
    {31, "z31", "Repeat Every:", Kind::Line},
    {32, "z32", "Repeat unit:", Kind::Line},
    {33, "z33", "or Miles/Kms.:", Kind::Line},
    {34, "Edit1_Car1a", "Next Due:", Kind::Line},
    {35, "z35", "or Miles/Kms. :", Kind::Line},
    {36, "z36", "Notes:", Kind::Memo},
    {38, "Edit111_Car1", "Schedule attachment", Kind::Hidden},
    {39, "Edit1111_Car3", "Misc attachment", Kind::Hidden},
    {40, "z39", "Service Item:", Kind::Line},
    {41, "z40", "Service Date:", Kind::Line},
    {42, "z41", "Total Cost:", Kind::Line},
    {43, "z42", "Odometer:", Kind::Line},
    {44, "z43", "Notes:", Kind::Memo},
    {45, "z44", "Part Name:", Kind::Line},
    {46, "z45", "Part Number:", Kind::Line},
    {47, "z46", "Manufacturer:", Kind::Line},
    {48, "z47", "Vendor:", Kind::Line},
    {49, "z48", "Price:", Kind::Line},
    {50, "Edit2_Car_Info", "Part picture file", Kind::Hidden},
    {51, "Edit2_Car11", "Schedule picture file", Kind::Hidden},
    {52, "Memo1_Carinfo", "Service log notes:", Kind::Memo},
};

// The summary's entries: label and column.
const std::pair<const char*, int> kSummary[] = {{"Make/Year:", 0},       {"Odometer:", 1},
                                                {"Miles:", 2},           {"Make:", 3},
                                                {"VIN #:", 4},           {"Model:", 5},
                                                {"Vehical #:", 6},       {"Color:", 7},
                                                {"Owner:", 8},           {"Plate/Tag #:", 9},
                                                {"Renewal:", 10},        {"Company:", 11},
                                                {"Account #", 12},       {"Premium:", 13},
                                                {"Due Date:", 14},       {"Engine:", 15},
                                                {"Transmission:", 16},   {"Tire Size:", 17},
                                                {"Notes:", 18},          {"Image of Car:", 19},
                                                {"Fill Up Date:", 20},   {"Starting Odometer:", 21},
                                                {"Gallons/Liters:", 22}, {"Ending Odometer:", 23},
                                                {"Total Cost:", 24},     {"Odometer: Change:", 25},
                                                {"Notes:", 26},          {"Brand:", 27},
                                                {"Type:", 28},           {"State/Province: ", 29},
                                                {"Service Item: ", 30},  {"Repeat Every: ", 31},
                                                {"Repeat Months: ", 32}, {"Miles/Kms: ", 33},
                                                {"Next Due: ", 34},      {"Miles/Kms: ", 35},
                                                {"My Notes: ", 36},      {"Next Due: ", 37},
                                                {"Service Item: ", 40},  {"Service Date: ", 41},
                                                {"Total Cost: ", 42},    {"Odometer: ", 43},
                                                {"Notes: ", 44},         {"Part Name: ", 45},
                                                {"Part Number: ", 46},   {"Manufacturer: ", 47},
                                                {"Vender: ", 48}};

// The position in this array is the table column. The array is sized by kColumns, so a surplus
// entry does not compile, while a missing one would leave a null pointer at the end; change both
// together.
const char* const kHeaders[CarPage::kColumns] = {"Make/Year",
                                                 "Odometer",
                                                 "Miles",
                                                 "Make",
                                                 "VIN#",
                                                 "Model",
                                                 "Vehical#",
                                                 "Color",
                                                 "Owner",
                                                 "Plate/Tag#",
                                                 "Renewal",
                                                 "Company",
                                                 "Account#",
                                                 "Premium",
                                                 "Due Date",
                                                 "Engine",
                                                 "Transmission",
                                                 "Tire Size",
                                                 "Notes",
                                                 "Vehical Image",
                                                 "Fill Up Date:",
                                                 "Starting Odometer:",
                                                 "Gallons/Liters:",
                                                 "Ending Odometer:",
                                                 "Total Cost:",
                                                 "Odometer Change:",
                                                 "Brand:",
                                                 "Type:",
                                                 "State/Province:",
                                                 "Notes:",
                                                 "Service Item:",
                                                 "Times;",
                                                 "Days, Weeks, Months, Years:",
                                                 "Miles/Kms.",
                                                 "Next Due Date:",
                                                 "Miles/Kms.",
                                                 "Notes:",
                                                 "Attachments:",
                                                 "Attachments Misc:",
                                                 "Service Item:",
                                                 "Service Date:",
                                                 "Total Cost:",
                                                 "Odometer:",
                                                 "Notes:",
                                                 "Part Name:",
                                                 "Part Number:",
                                                 "Manufacurer:",
                                                 "Vendor:",
                                                 "Price:",
                                                 "Part Image:",
                                                 "Image1",
                                                 "Image2",
                                                 ""};

// Used when a picture is chosen for a record. deleteImageFile has a wider filter of its own, which
// also offers PNG and BMP files.
const QString kPickerFilter = QStringLiteral("JPEG (*.jpg)");

// Writes the form that ParsePickerDate reads back, so the two must change together. 3 August 2013
// becomes "Aug, 03, 2013", with English month names even on a system set to another language;
// otherwise the due list could not read the date.
QString pickerText(const QDate& date)
{
    return QLocale(QLocale::English).toString(date, QStringLiteral("MMM, dd, yyyy"));
}

// The fixed size keeps the layout still whether a picture is loaded, cleared or missing. The box
// does nothing on a click by itself: the constructor installs the page's event filter on those
// that should react.
QLabel* pictureBox(const char* name, const QString& spoken, QWidget* parent)
{
    auto* box = new QLabel(parent);
    box->setObjectName(QLatin1String(name));
    setAccessible(box, spoken, QStringLiteral("Click to load Vehical Image"));
    box->setToolTip(QStringLiteral("Click to load Vehical Image"));
    box->setFixedSize(200, 150);
    box->setAlignment(Qt::AlignCenter);
    box->setFrameShape(QFrame::StyledPanel);
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

// Asks Qt whether it recognises an image in the file instead of going by the extension. An
// attachment can be a file of any type, so this check comes before one is loaded as a preview. A
// missing file or a folder gives false.
bool isPicture(const QString& path)
{
    return QFileInfo(path).isFile() && !QImageReader::imageFormat(path).isEmpty();
}

} // namespace

// Order matters here: the table gets its columns first, then the tabs create the fields, then
// bindForm connects them. The tables and the image list are held by reference, so they must
// outlive the page, and changes made here reach their owner directly.
CarPage::CarPage(GridTable& cars, GridTable& attach, GridTable& attachMisc, QStringList& carImages,
                 PageHost& host, QWidget* parent)
    : QWidget(parent), m_cars(cars), m_attach(attach), m_attachMisc(attachMisc),
      m_carImages(carImages), m_host(host)
{
    setObjectName(QStringLiteral("Car"));
    setAccessibleName(QStringLiteral("Car"));
    // Only ever widens the table. One that already has more columns keeps them.
    if (m_cars.columnCount() < kColumns)
        m_cars.setColumnCount(kColumns);
    // A table that was never written starts with the designed header texts.
    if (m_cars.row(0).join(QString()).isEmpty()) {
        QStringList headers;
        for (const char* header : kHeaders)
            headers << QLatin1String(header);
        m_cars.setHeaders(headers);
        // Headers alone are no reason to create the file at close.
        m_cars.markUnchanged();
    }
    // Every slot starts as null, so a column that has no widget can be told apart by field() and
    // skipped in bindForm. It must be sized before the build functions run, because they store
    // widgets by index.
    m_fields.resize(kColumns, nullptr);

    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(
        QStringLiteral("        Manage your vehicle, fuel log, service, parts etc..."), this);
    layout->addWidget(header);
    auto* labels = new QHBoxLayout;
    AdvSmoothLabel7 = new QLabel(this);
    AdvSmoothLabel7->setObjectName(QStringLiteral("AdvSmoothLabel7"));
    AdvSmoothLabel8 = new QLabel(this);
    AdvSmoothLabel8->setObjectName(QStringLiteral("AdvSmoothLabel8"));
    labels->addWidget(AdvSmoothLabel7);
    labels->addWidget(AdvSmoothLabel8);
    labels->addStretch();
    layout->addLayout(labels);

    m_pager = new QTabWidget(this);
    m_pager->setObjectName(QStringLiteral("CarPager"));
    // buildGeneral also builds the schedule attachment list inside its Service Schedule tab; the
    // misc list gets a tab of its own here. Both calls must come before bindForm, which needs the
    // finished fields and the vehicle grid.
    m_pager->addTab(buildGeneral(), QStringLiteral("General"));
    m_pager->addTab(buildAttachments(true), QStringLiteral("Misc. File Attachment"));
    AdvSmoothImageListBox1_Home_Image =
        new PictureStrip(QStringLiteral("AdvSmoothImageListBox1_Home_Image"), this);
    AdvSmoothImageListBox1_Home_Image->setHeader(
        QStringLiteral("Images that you deleted will stay here until you restart."));
    AdvSmoothImageListBox1_Home_Image->setSpokenName(QStringLiteral("Car pictures"));
    m_pager->addTab(AdvSmoothImageListBox1_Home_Image, QStringLiteral("Images of Car Info"));
    layout->addWidget(m_pager, 1);

    auto* bottom = new QHBoxLayout;
    AdvMemo1_Car = new QPlainTextEdit(this);
    AdvMemo1_Car->setObjectName(QStringLiteral("AdvMemo1_Car"));
    AdvMemo1_Car->setReadOnly(true);
    AdvMemo1_Car->setMaximumHeight(140);
    setAccessible(AdvMemo1_Car, QStringLiteral("Vehicle summary"));
    bottom->addWidget(AdvMemo1_Car, 1);
    // This preview shares its frame with two sources: the vehicle picture and a clicked or
    // selected attachment that is an image. It gets no event filter below, so clicking it opens
    // nothing.
    Image2_Car = pictureBox("Image2_Car", QStringLiteral("Preview picture"), this);
    bottom->addWidget(Image2_Car);
    auto* dueBox = new QVBoxLayout;
    auto* dueLabel = new QLabel(QStringLiteral("Coming due:"), this);
    m_comingDue = new QListWidget(this);
    m_comingDue->setObjectName(QStringLiteral("ComingDue_Car"));
    m_comingDue->setMaximumHeight(140);
    dueLabel->setBuddy(m_comingDue);
    dueBox->addWidget(dueLabel);
    dueBox->addWidget(m_comingDue);
    bottom->addLayout(dueBox, 1);
    layout->addLayout(bottom);

    // The strip: the image list's pictures, then every picture of the car folder.
    const QString listPath = DataPath(QStringLiteral("Car/imagelist.txt"));
    QStringList paths;
    for (const QString& caption : std::as_const(m_carImages))
        paths << ImageListEntryPath(listPath, caption);
    paths += ListPictureFiles(DataPath(QStringLiteral("car")), {QStringLiteral("*.jpg")});
    AdvSmoothImageListBox1_Home_Image->setPaths(paths);

    // bindForm comes after every field, summary and picture widget exists, since its handlers
    // write to them. refreshComingDue needs the m_comingDue list created above.
    buildPopupMenu();
    bindForm();
    refreshComingDue();
    // Exactly these three labels are watched. eventFilter takes any label that is not one of the
    // first two for the part picture, so a further label added here needs a case there.
    for (QLabel* picture : {AdvPicture_Car1, Image1_Carinfo, Image2_Carinfo})
        picture->installEventFilter(this);
}

CarPage::~CarPage() = default;

// The repeated next due column answers with the widget of the first one, so a single edit stands
// for both columns. An index outside the list gives null instead of failing, because QList::value
// is used.
QWidget* CarPage::field(int column) const
{
    return m_fields.value(column == ColNextDueAgain ? ColNextDue : column);
}

// Builds one tab of labelled fields in the order of the given columns and records each widget in
// m_fields. The page's layout is a QFormLayout, and buildGeneral relies on that when it casts the
// layout back to add buttons and pictures.
QWidget* CarPage::buildTab(const QList<int>& columns)
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    for (int column : columns) {
        // Each column in the list must have an entry in kFields, because the result is used
        // without a null check. The repeated next due column has no entry and so cannot be passed
        // here; field() covers it.
        const FieldEntry* entry = nullptr;
        for (const FieldEntry& f : kFields)
            if (f.column == column)
                entry = &f;
        QWidget* widget = nullptr;
        if (entry->kind == Kind::Memo) {
            auto* memo = new QPlainTextEdit(page);
            memo->setMaximumHeight(80);
            widget = memo;
        } else {
            widget = new QLineEdit(page);
        }
        widget->setObjectName(QLatin1String(entry->name));
        // A column belongs to one tab only. Listing it twice would leave the first widget on
        // screen but unbound, because the later one takes its slot.
        m_fields[column] = widget;
        auto* label = new QLabel(QLatin1String(entry->label), page);
        label->setBuddy(widget);
        // The text edit remains the bound field and the picker merely writes into it, so a date
        // typed by hand or an odd text from the file is kept as it is. Nothing flows back from the
        // edit to the picker.
        if (column == ColNextDue || column == ColServiceDate) {
            auto* picker = new QDateEdit(QDate::currentDate(), page);
            picker->setCalendarPopup(true);
            // The cast holds only while both date columns are Kind::Line in kFields; as a memo the
            // widget would be a QPlainTextEdit.
            auto* edit = static_cast<QLineEdit*>(widget);
            // Connected after the picker has been given today's date, so building the page does
            // not put today into the field.
            connect(picker, &QDateEdit::dateChanged, edit,
                    [edit](const QDate& date) { edit->setText(pickerText(date)); });
            (column == ColNextDue ? m_dueDatePicker : m_serviceDatePicker) = picker;
            picker->setObjectName(column == ColNextDue
                                      ? QStringLiteral("DateTimePicker_NextDue")
                                      : QStringLiteral("DateTimePicker_ServiceDate"));
            setAccessible(picker, QStringLiteral("Pick the ") + QString::fromLatin1(entry->label));
            auto* row = new QHBoxLayout;
            row->addWidget(widget, 1);
            row->addWidget(picker);
            form->addRow(label, row);
        } else {
            form->addRow(label, widget);
        }
    }
    return page;
}

// Builds the vehicle list, the inner tabs and the side column, then the hidden path fields and the
// picture buttons. Together with the buildTab calls this gives each kFields entry its widget.
QWidget* CarPage::buildGeneral()
{
    auto* general = new QWidget(this);
    auto* layout = new QHBoxLayout(general);

    auto* listColumn = new QVBoxLayout;
    auto* listLabel = new QLabel(QStringLiteral("     Vehicles:"), general);
    // The grid shows m_cars itself, not a copy. It is handed to the form in bindForm.
    Car_Add1 = new StringGrid(m_cars, QStringLiteral("Car_Add1"), general);
    Car_Add1->setBanded(true);
    Car_Add1->setMaximumWidth(190);
    setAccessible(Car_Add1, QStringLiteral("Vehicles"));
    listLabel->setBuddy(Car_Add1);
    listColumn->addWidget(listLabel);
    listColumn->addWidget(Car_Add1, 1);
    layout->addLayout(listColumn);

    auto* inner = new QTabWidget(general);
    inner->setObjectName(QStringLiteral("CarInnerPager"));
    QWidget* vehicleTab = buildTab({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    auto* vehicleButtons = new QHBoxLayout;
    const auto button = [](const QString& caption, const QString& hint, QWidget* parent) {
        auto* b = new QPushButton(caption, parent);
        b->setToolTip(hint);
        return b;
    };
    QPushButton* getInfo =
        button(QStringLiteral("Get Info"), QStringLiteral("Add Car Infor"), vehicleTab);
    QPushButton* add = button(QStringLiteral("Add Info"), QStringLiteral("Add Car Infor"), vehicleTab);
    QPushButton* edit = button(QStringLiteral("Edit Info"), QStringLiteral("Edit Car Info"), vehicleTab);
    QPushButton* remove =
        button(QStringLiteral("Delete Info"), QStringLiteral("Edit Car Info"), vehicleTab);
    QPushButton* print = button(QStringLiteral("Print Info"), QStringLiteral("Print Info"), vehicleTab);
    for (QPushButton* b : {getInfo, add, edit, remove, print})
        vehicleButtons->addWidget(b);
    // Added after the fields, so the buttons form the last row of the tab. The cast relies on
    // buildTab laying out its page with a QFormLayout.
    static_cast<QFormLayout*>(vehicleTab->layout())->addRow(vehicleButtons);
    connect(getInfo, &QPushButton::clicked, this, &CarPage::getVinInfo);
    connect(add, &QPushButton::clicked, this, &CarPage::addCar);
    connect(edit, &QPushButton::clicked, this, &CarPage::saveCar);
    connect(remove, &QPushButton::clicked, this, &CarPage::deleteSelectedCars);
    connect(print, &QPushButton::clicked, this, &CarPage::printSummary);
    inner->addTab(vehicleTab, QStringLiteral("Specifications:"));
    inner->addTab(buildTab({20, 21, 22, 23, 24, 25, 26, 27, 28, 29}), QStringLiteral("Fuel Logs:"));

    QWidget* schedule = buildTab({30, 31, 32, 33, 34, 35, 36});
    Image1_Carinfo = pictureBox("Image1_Carinfo", QStringLiteral("Schedule picture"), schedule);
    auto* scheduleForm = static_cast<QFormLayout*>(schedule->layout());
    scheduleForm->addRow(QStringLiteral("Image:"), Image1_Carinfo);
    QPushButton* schedulePicture = button(QStringLiteral("Open Car Image"), QString(), schedule);
    scheduleForm->addRow(schedulePicture);
    scheduleForm->addRow(QStringLiteral("File Attachments:"), buildAttachments(false));
    inner->addTab(schedule, QStringLiteral("Service Schedule:"));
    inner->addTab(buildTab({40, 41, 42, 43, 44, 52}), QStringLiteral("Service Log:"));
    QWidget* parts = buildTab({45, 46, 47, 48, 49});
    Image2_Carinfo = pictureBox("Image2_Carinfo", QStringLiteral("Part picture"), parts);
    auto* partsForm = static_cast<QFormLayout*>(parts->layout());
    partsForm->addRow(QStringLiteral("Image:"), Image2_Carinfo);
    QPushButton* partPicture = button(QStringLiteral("Open Car Image"), QString(), parts);
    partsForm->addRow(partPicture);
    inner->addTab(parts, QStringLiteral("Parts/Material:"));
    layout->addWidget(inner, 1);

    auto* side = new QVBoxLayout;
    AdvPicture_Car1 = pictureBox("AdvPicture_Car1", QStringLiteral("Vehicle picture"), general);
    side->addWidget(AdvPicture_Car1);
    QPushButton* vehiclePicture = button(QStringLiteral("Open Car Image"), QString(), general);
    side->addWidget(vehiclePicture);
    // These fields sit outside the tabs so that they stay visible while the user moves between
    // them. buildTab still creates them, which puts them into m_fields like the others.
    auto* mechanical = new QGroupBox(QStringLiteral("Mechanical Information:"), general);
    auto* mechanicalLayout = new QVBoxLayout(mechanical);
    mechanicalLayout->setContentsMargins(0, 0, 0, 0);
    mechanicalLayout->addWidget(buildTab({15, 16, 17}));
    side->addWidget(mechanical);
    auto* notes = new QGroupBox(QStringLiteral("Notes:"), general);
    auto* notesLayout = new QVBoxLayout(notes);
    notesLayout->setContentsMargins(0, 0, 0, 0);
    notesLayout->addWidget(buildTab({18}));
    side->addWidget(notes);
    layout->addLayout(side);

    // The hidden path fields.
    for (const FieldEntry& f : kFields)
        if (f.kind == Kind::Hidden) {
            // Hidden edits rather than plain strings: the form can then show, save and clear the
            // paths like any other column. They are the source for the picture boxes and for the
            // attachment that Open uses.
            auto* edit = new QLineEdit(general);
            edit->setObjectName(QLatin1String(f.name));
            setAccessible(edit, QLatin1String(f.label));
            edit->hide();
            m_fields[f.column] = edit;
        }

    // Puts the chosen path into the hidden field and previews the picture. The record itself
    // changes only when the user adds or saves it. A cancelled dialog returns an empty path and
    // leaves field and picture alone.
    const auto choose = [this](int column, QLabel* picture) {
        const QString path = dialogs().openFileName(QStringLiteral("Open Car Image"),
                                                    DataPath(QStringLiteral("car")), kPickerFilter);
        if (path.isEmpty())
            return;
        RecordForm::setFieldText(m_fields[column], path);
        LoadPictureQuietly(picture, path);
    };
    // The lambdas hold their own copy of choose, because the local one is gone when buildGeneral
    // returns. The picture label is read from the member at the click.
    connect(vehiclePicture, &QPushButton::clicked, this,
            [this, choose] { choose(ColVehicleImage, AdvPicture_Car1); });
    connect(schedulePicture, &QPushButton::clicked, this,
            [this, choose] { choose(ColScheduleImage, Image1_Carinfo); });
    connect(partPicture, &QPushButton::clicked, this,
            [this, choose] { choose(ColPartImage, Image2_Carinfo); });
    return general;
}

// Builds one of the two attachment panels. The flag misc picks the grid, the table and the button
// names here, and it is passed on to every handler, so one set of functions serves both lists.
QWidget* CarPage::buildAttachments(bool misc)
{
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    // A reference to the member pointer, so the assignment below sets z38 or z37 itself.
    StringGrid*& grid = misc ? z38 : z37;
    grid = new StringGrid(misc ? m_attachMisc : m_attach,
                          misc ? QStringLiteral("z38") : QStringLiteral("z37"), box);
    grid->setMinimumHeight(80);
    setAccessible(grid, misc ? QStringLiteral("Misc. file attachments")
                             : QStringLiteral("Schedule file attachments"));
    (misc ? m_attachMisc : m_attach).setColumnWidth(0, 400);
    layout->addWidget(grid, 1);
    auto* buttons = new QHBoxLayout;
    const QString suffix = misc ? QStringLiteral("_Misc") : QStringLiteral("_Schedule");
    const std::tuple<QString, QString, void (CarPage::*)(bool)> entries[] = {
        {QStringLiteral("Add"), QStringLiteral("Add Attachment"), &CarPage::addAttachment},
        {QStringLiteral("Remove"), QStringLiteral("Remove Attachment"), &CarPage::removeAttachment},
        {QStringLiteral("Open"), QStringLiteral("Open  Attachment"), &CarPage::openAttachment}};
    for (const auto& [caption, hint, slot] : entries) {
        auto* b = new QPushButton(caption, box);
        // The caption and the suffix make the object names unique across the two panels, for
        // example "AttachAdd_Misc" and "AttachAdd_Schedule".
        b->setObjectName(QStringLiteral("Attach") + caption + suffix);
        b->setToolTip(hint);
        // The slot is copied into a capture of its own because C++17 does not let a lambda capture
        // a structured binding by name.
        connect(b, &QPushButton::clicked, this, [this, misc, slot = slot] { (this->*slot)(misc); });
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    // A click stores the row's path in the hidden field, and opening reads that field. The double
    // click therefore needs no row number of its own and uses the path the field holds.
    connect(grid, &StringGrid::cellClicked, this,
            [this, misc](int row, int) { attachmentClicked(misc, row); });
    connect(grid, &StringGrid::cellDoubleClicked, this, [this, misc] { openAttachment(misc); });
    return box;
}

// The menu reaches the same operations as the buttons for adding and saving. Its delete entry is a
// different one: deleteCarAndPictures asks first and removes the picture files too, while the
// button's deleteSelectedCars removes rows alone.
void CarPage::buildPopupMenu()
{
    m_menu = new QMenu(this);
    const auto add = [this](const QString& text, auto slot) {
        QAction* action = m_menu->addAction(text);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(QStringLiteral("Add Car Information"), [this] { addCar(); });
    add(QStringLiteral("Save Car Information"), [this] { saveCar(); });
    add(QStringLiteral("Clear all Fields"), [this] { clearFields(); });
    QAction* scan = add(QStringLiteral("Scan Car Image"), [this] {
        // The host may have no tool panels, in which case the entry does nothing.
        if (ToolPanelTab* panels = m_host.toolPanels())
            panels->slideOut(kScanPanelCaption);
    });
    scan->setToolTip(QStringLiteral("Scan Car image and save it in the Car folder."));
    add(QStringLiteral("Delete Image"), [this] { deleteImageFile(); });
    add(QStringLiteral("Delete Car Information"), [this] { deleteCarAndPictures(); });
    add(QStringLiteral("Print All Car List"), [this] { printCarList(); });
    add(QStringLiteral("Print Car Information"), [this] { printCarRecord(); });
}

// Connects the finished widgets, the grid and the follow-up work to the form. It must run once,
// after the tabs are built.
void CarPage::bindForm()
{
    m_form = new RecordForm(m_cars, DataPath(kCarFile), this);
    // Goes through field() and not m_fields, so the repeated next due column is bound to the same
    // edit as the first. Columns without a widget are passed over.
    for (int column = 0; column < kColumns; ++column)
        if (QWidget* widget = field(column))
            m_form->bindField(column, widget);
    m_form->setMessages(QStringLiteral("Confirmation, You have Added your Car info"),
                        QStringLiteral("Confirmation, You have changed your Car info"), QString());
    m_form->attachGrid(Car_Add1);
    // Summary and pictures are both read from the fields, not from the table, so they belong to
    // the signal that reports a shown record and not to the change of row.
    connect(m_form, &RecordForm::recordShown, this, [this] {
        AdvMemo1_Car->setPlainText(summaryText());
        showPictures();
    });
    // Shared by adding and saving. The due list is computed from the table, so it can only be
    // refreshed once the record is in there.
    const auto written = [this] {
        m_host.markFilePresent(kCarFile);
        writeAttachmentLists();
        refreshComingDue();
    };
    connect(m_form, &RecordForm::recordAdded, this, written);
    connect(m_form, &RecordForm::recordSaved, this, written);
}

void CarPage::pageShown()
{
    showRow();
}

void CarPage::contextMenuEvent(QContextMenuEvent* event)
{
    m_menu->popup(event->globalPos());
}

// A left click on one of the three picture boxes opens its file with the system's program. The
// event is consumed even when no path is set; everything else goes on to the base class.
bool CarPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const int column = watched == AdvPicture_Car1  ? ColVehicleImage
                           : watched == Image1_Carinfo ? ColScheduleImage
                                                       : ColPartImage;
        // The field may hold the path in the form the record stores it, so RecordFilePath turns it
        // into a file path before it becomes a URL.
        const QString path = RecordFilePath(RecordForm::fieldText(m_fields[column]));
        if (!path.isEmpty())
            shell().openUrl(QUrl::fromLocalFile(path));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// One line per kSummary entry, label directly followed by the field's text. With year 2009 and
// odometer 52000 it starts "Make/Year:2009", space, line break, "Odometer:52000". It reads the
// fields through field(), so both next due entries show the same text.
QString CarPage::summaryText() const
{
    QStringList entries;
    for (const auto& [label, column] : kSummary)
        entries << QLatin1String(label) + RecordForm::fieldText(field(column));
    return entries.join(QStringLiteral(" \r\n"));
}

// Does nothing for the header row, a row number past the end or a row whose cells are all empty.
// The fields then keep what they held.
void CarPage::showRow()
{
    const int row = m_cars.currentRow();
    if (row < 1 || row >= m_cars.rowCount() || m_cars.row(row).join(QString()).isEmpty())
        return;
    m_form->ShowRecord();
}

// Runs after the fields are filled. A picture that is missing or does not load clears its box, so
// that the previous car's picture does not remain beside the new record.
void CarPage::showPictures()
{
    const auto load = [this](QLabel* picture, int column) {
        const QString path = RecordForm::fieldText(m_fields[column]);
        if (path.isEmpty() || LoadPictureQuietly(picture, path) != PictureLoad::Loaded)
            picture->clear();
    };
    load(AdvPicture_Car1, ColVehicleImage);
    load(Image2_Car, ColVehicleImage);
    load(Image2_Carinfo, ColPartImage);
    load(Image1_Carinfo, ColScheduleImage);
    const QString year = RecordForm::fieldText(field(ColYear));
    AdvSmoothLabel7->setText(year + QLatin1Char(' ') + RecordForm::fieldText(field(ColModel)));
    AdvSmoothLabel8->setText(QStringLiteral("VIN #:") + RecordForm::fieldText(field(ColVin)));
    // Must follow the loads above: an image selected in the misc list replaces the vehicle picture
    // in the preview. An entry that is not an image leaves the vehicle picture there.
    const int misc = m_attachMisc.currentRow();
    if (misc >= 1 && misc < m_attachMisc.rowCount()) {
        const QString path = RecordFilePath(m_attachMisc.cell(misc, 0));
        if (isPicture(path))
            LoadPictureQuietly(Image2_Car, path);
    }
}

// A list without data rows is not written here, and the host hears of a file only after it was
// saved. The misc list emptied by the user is written by removeAttachment.
void CarPage::writeAttachmentLists()
{
    if (m_attach.hasDataRow() && SaveTable(m_attach, DataPath(kAttachFile)))
        m_host.markFilePresent(kAttachFile);
    if (m_attachMisc.hasDataRow() && SaveTable(m_attachMisc, DataPath(kAttachMiscFile)))
        m_host.markFilePresent(kAttachMiscFile);
}

// The follow-up work hangs on the form's recordAdded signal, so it is skipped when the form does
// not report an added record. saveCar works the same way through recordSaved.
void CarPage::addCar()
{
    m_form->AddRecord();
}

void CarPage::saveCar()
{
    m_form->SaveRecord();
}

// Removes the selected rows and saves, keeping a copy of the rows until the save has worked.
// Picture files are not touched.
void CarPage::deleteSelectedCars()
{
    if (!m_cars.hasDataRow())
        return;
    // Rows and current row are taken before anything changes, since saveOrRestore needs the state
    // from before the removal.
    GridRows before = m_cars.rows();
    const int current = m_cars.currentRow();
    {
        // The hold is limited to this block: it covers the selection change, the removal and the
        // save, and has ended before clearFields works on the form.
        const RecordForm::Hold hold(*m_form);
        const int top = std::max(1, m_cars.selectionTop());
        const int bottom = std::max(top, m_cars.selectionBottom());
        // The current record counts when it lies outside the selection. With rows 2 to 3 selected
        // and row 5 current, only row 5 is removed; with row 3 current, both 2 and 3 go. The lower
        // limit of 1 keeps the header row out of the range.
        if (!(current >= top && current <= bottom))
            m_cars.setSelection(current, current);
        m_cars.removeSelectedRows();
        // When the last record has gone the save is skipped, and the function goes on to clear the
        // fields. If the save fails, it stops before the confirmation.
        if (m_cars.hasDataRow() && !m_form->saveOrRestore(std::move(before), current))
            return;
    }
    clearFields();
    writeAttachmentLists();
    refreshComingDue();
    dialogs().showMessage(QStringLiteral("Confirmation, You have deleted your selected Car info"));
}

// Needs both a selected thumbnail and a current record, and asks before it changes anything. The
// steps run from record to strip to files, so that a record which could not be removed keeps its
// pictures.
void CarPage::deleteCarAndPictures()
{
    // The strip is brought to the front first, so the user sees which thumbnail is selected, or
    // where to select one when the message asks for it.
    m_pager->setCurrentWidget(AdvSmoothImageListBox1_Home_Image);
    const QModelIndexList chosen =
        AdvSmoothImageListBox1_Home_Image->view()->selectionModel()->selectedIndexes();
    const QModelIndex thumbnail = chosen.isEmpty() ? QModelIndex() : chosen.first();
    if (!thumbnail.isValid()) {
        dialogs().showMessage(QStringLiteral("Please select an image first."));
        return;
    }
    const int row = m_cars.currentRow();
    if (row < 1 || row >= m_cars.rowCount()) {
        dialogs().showMessage(QStringLiteral("Please select a Car Info record."));
        return;
    }
    if (!dialogs().askYesNo(QStringLiteral("Delete this Car Info and Image?")))
        return;
    // Every picture the record names goes, from the record's cells, not from the fields.
    QStringList pictures;
    // Collected now because the row and its cells no longer exist after RemoveCurrentRow. Empty
    // cells are skipped, so that no path is built from an empty text and handed to the trash.
    for (int column : {int(ColVehicleImage), int(ColPartImage), int(ColScheduleImage)}) {
        const QString cell = m_cars.cell(row, column).trimmed();
        if (!cell.isEmpty())
            pictures << RecordFilePath(cell);
    }
    // A refusal ends the operation with the strip, the image list and the files as they were.
    if (!m_form->RemoveCurrentRow())
        return;
    // The thumbnail leaves the strip; its file stays where it is.
    QStringList paths = AdvSmoothImageListBox1_Home_Image->paths();
    // The position is used on the copied list before setPaths replaces the strip's contents, after
    // which the old index would no longer fit.
    const QString listed = paths.takeAt(thumbnail.row());
    AdvSmoothImageListBox1_Home_Image->setPaths(paths);
    // The image list holds captions, which are matched here by file name without the folder. All
    // entries with that name go, not just the first.
    m_carImages.removeAll(QFileInfo(listed).fileName());
    QStringList failed;
    // One failure does not stop the others; the paths that failed are gathered and shown together.
    for (const QString& path : std::as_const(pictures))
        if (!MoveFileToTrash(path))
            failed << path;
    clearFields();
    refreshComingDue();
    if (!failed.isEmpty())
        dialogs().showError(QStringLiteral("Could not remove:\n") + failed.join(QLatin1Char('\n')));
    dialogs().showMessage(QStringLiteral("Car Info and image deleted."));
}

// Works on a file chosen in the dialog and not on a record, so records naming the picture keep
// their path. The strip is not rebuilt either: the thumbnail stays until the next start, as the
// strip's header tells the user.
void CarPage::deleteImageFile()
{
    m_pager->setCurrentWidget(AdvSmoothImageListBox1_Home_Image);
    const QString path = dialogs().openFileName(QStringLiteral("Select image to delete"),
                                                DataPath(QStringLiteral("car")),
                                                QStringLiteral("Images (*.jpg *.png *.bmp)"));
    if (path.isEmpty())
        return;
    if (!dialogs().askYesNo(QStringLiteral("Delete this image from disk?\r\n") + path))
        return;
    // A file already gone was not deleted now, so nothing is reported as done.
    if (!QFileInfo::exists(path))
        return;
    if (MoveFileToTrash(path))
        dialogs().showMessage(QStringLiteral("Image deleted from disk."));
    else
        dialogs().showError(QStringLiteral("Could not delete \"%1\".").arg(path));
}

// The summary and the pictures are cleared by hand because they are derived from the fields and
// not bound to the form. Image2_Car is included, so an attachment preview goes as well.
void CarPage::clearFields()
{
    m_form->ClearRecordFields();
    AdvMemo1_Car->clear();
    for (QLabel* picture : {AdvPicture_Car1, Image1_Carinfo, Image2_Carinfo, Image2_Car})
        picture->clear();
}

// Opens the decoder page with the typed VIN and model year. Nothing comes back into the fields;
// the user reads the result in the browser.
void CarPage::getVinInfo()
{
    // The address can be replaced through the setting; the default is used when it is not set. The
    // path is appended with a leading slash, so the setting should end without one.
    QString host = HostSetting(QStringLiteral("Hosts/VinDecoder"),
                               QStringLiteral("https://vpic.nhtsa.dot.gov"));
    QUrl url(host + QStringLiteral("/decoder/VinDecoder"));
    // The typed texts are query values, escaped, never part of the address itself.
    QUrlQuery query;
    // Escaped before it is added because QUrlQuery leaves some characters as they are: a typed "+"
    // would stay "+", which many servers read as a space, while here it goes out as "%2B".
    query.addQueryItem(QStringLiteral("VIN"), QString::fromLatin1(QUrl::toPercentEncoding(
                                                  RecordForm::fieldText(field(ColVin)))));
    query.addQueryItem(QStringLiteral("ModelYear"), QString::fromLatin1(QUrl::toPercentEncoding(
                                                        RecordForm::fieldText(field(ColYear)))));
    url.setQuery(query);
    shell().openUrl(url);
}

void CarPage::printCarList()
{
    PrintGridList(m_cars, QStringLiteral("Car Information"));
}

// The title and the picture come from the fields as they are now, while the lines come from the
// summary as last built. Edits that have not been followed by a shown record can therefore appear
// in the title and not in the lines.
void CarPage::printCarRecord()
{
    RecordSheet sheet;
    sheet.title = RecordForm::fieldText(field(ColYear)) + QLatin1Char(' ') +
                  RecordForm::fieldText(field(ColMake)) + QLatin1Char(' ') +
                  RecordForm::fieldText(field(ColModel));
    sheet.picturePath = RecordFilePath(RecordForm::fieldText(field(ColVehicleImage)));
    // The text edit returns plain line feeds even though the summary was set with "\r\n", so
    // splitting at the line feed leaves no carriage return behind. A memo with several lines gives
    // several printed lines.
    sheet.lines = AdvMemo1_Car->toPlainText().split(QLatin1Char('\n'));
    PrintRecordSheet(sheet);
}

// Prints the summary text as it stands in the box. Cancelling the print dialog leaves before the
// font is touched.
void CarPage::printSummary()
{
    QPrinter printer;
    if (!dialogs().printDialog(printer))
        return;
    // A copy of the box's font, so the family stays and only the size changes. The same font is
    // given to the box and to the printer.
    QFont font = AdvMemo1_Car->font();
    font.setPointSize(14);
    AdvMemo1_Car->setFont(font);
    PrintTextStream(printer, AdvMemo1_Car->toPlainText(), font);
}

// Appends the chosen path to the list and saves at once, independently of the car's record. A
// cancelled dialog changes nothing.
void CarPage::addAttachment(bool misc)
{
    GridTable& list = misc ? m_attachMisc : m_attach;
    const QString path = dialogs().openFileName(QStringLiteral("Add Attachment"), QString(),
                                                QStringLiteral("All files (*)"));
    if (path.isEmpty())
        return;
    const GridRows before = list.rows();
    AppendGridRow(list, {path});
    const QString file = misc ? kAttachMiscFile : kAttachFile;
    // When the file cannot be written the rows go back to what they were, so the list on screen
    // does not show an entry that was never stored.
    if (!SaveTable(list, DataPath(file))) {
        GridRows rows = before;
        list.replaceRows(std::move(rows), list.columnCount());
        return;
    }
    m_host.markFilePresent(file);
    // Forgets the attachment clicked before. Open then does nothing until a click or a shown
    // record fills the field again.
    RecordForm::setFieldText(m_fields[misc ? ColMiscAttachment : ColScheduleAttachment], QString());
}

// Removes the current entry from the list and saves; the attached file itself is left alone. The
// header row and a row number past the end are ignored.
void CarPage::removeAttachment(bool misc)
{
    GridTable& list = misc ? m_attachMisc : m_attach;
    const int row = list.currentRow();
    if (row < 1 || row >= list.rowCount())
        return;
    // Copied before the removal, so that a failed save can put the entry back.
    GridRows before = list.rows();
    list.removeRow(row);
    // The schedule list keeps its file until the close when its last entry goes.
    if (!misc && !list.hasDataRow())
        return;
    const QString file = misc ? kAttachMiscFile : kAttachFile;
    if (!SaveTable(list, DataPath(file)))
        list.replaceRows(std::move(before), list.columnCount());
}

// Remembers the clicked path for openAttachment and previews it when it is an image. An empty cell
// leaves both the remembered path and the preview as they were.
void CarPage::attachmentClicked(bool misc, int row)
{
    const GridTable& list = misc ? m_attachMisc : m_attach;
    const QString cell = list.cell(row, 0);
    if (cell.isEmpty())
        return;
    RecordForm::setFieldText(m_fields[misc ? ColMiscAttachment : ColScheduleAttachment], cell);
    const QString path = RecordFilePath(cell);
    if (isPicture(path))
        LoadPictureQuietly(Image2_Car, path);
}

// Opens what the hidden field holds, not the grid's current row. The field is filled by a click in
// the list or by showing a record that has an attachment path.
void CarPage::openAttachment(bool misc)
{
    const QString cell =
        RecordForm::fieldText(m_fields[misc ? ColMiscAttachment : ColScheduleAttachment]);
    if (!cell.isEmpty())
        shell().openUrl(QUrl::fromLocalFile(RecordFilePath(cell)));
}

// Rebuilds the whole list from the table with the default reach of 30 days. Edits not yet saved
// are not in the table and so do not count.
void CarPage::refreshComingDue()
{
    m_comingDue->clear();
    // Taken once, so that a change of day during the loop cannot make selection and wording
    // disagree.
    const QDate today = QDate::currentDate();
    for (const DueItem& item : ComingDue(m_cars, today))
        m_comingDue->addItem(item.text(today));
}

// Raises one desktop notification for everything due within 7 days or overdue, one line per date.
// With nothing to report it stays silent.
void CarPage::notifyComingDue()
{
    const QDate today = QDate::currentDate();
    QStringList soon;
    for (const DueItem& item : ComingDue(m_cars, today, 7))
        if (item.date.isValid())
            soon << item.text(today);
    if (!soon.isEmpty())
        NotifyDesktop(QStringLiteral("appointment-soon"),
                      QStringLiteral("Vehicle dates coming due"), soon.join(QLatin1Char('\n')));
}

} // namespace duv
