/*
 * Shows the birthday table as a page for browsing, editing and exporting it, with photos and a
 * list of coming birthdays. When the form shows a record, its recordShown signal makes
 * showRecordExtras add the notes, photos and summary. Edits go from the fields into the table and
 * then through the form's sort and save, and a failed save ends the operation before its success
 * message. m_fields, indexed by column, ties the edit panel, the form and the summary together, so
 * the constructor builds the page before it binds the form, and binds the form before it wires the
 * signals.
 */
#include "pim/birthdays/BirthdaysPage.h"

#include "pim/birthdays/Birthdays.h"
#include "platform/Accessible.h"
#include "platform/DesktopNotification.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "services/PictureStrip.h"
#include "services/ScanPanel.h"
#include "services/ToolPanelTab.h"
#include "store/GridTable.h"
#include "store/PictureLoader.h"
#include "store/RecordForm.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace duv {

namespace {

const QString kTableFile = QStringLiteral("BirthDay.csv");
const QString kPhotoFolder = QStringLiteral("BirthDay");
const QString kPlaceholder = QStringLiteral("BirthDay/image/Pic.jpg");
const QString kPhotoHint = QStringLiteral("Click for larger image.");

// The page's data map: each column's edit field and its label on the edit panel.
struct FieldEntry
{
    int column;
    const char* name;
    const char* label;
};

// Needs an entry for each column below BirthColumnCount: bindRecordForm and replaceBirthday walk
// m_fields by column and would otherwise meet a slot without a field. The order here is the order
// of the rows on the edit panel.
constexpr FieldEntry kFields[] = {
    {BirthName, "Edit_BirthName", "Full Name:"},  {BirthDate, "Edit_BirthDate", "Birth Date:"},
    {BirthTime, "Edit_BirthTime", "Birth Time:"}, {BirthAge, "Edit_BirthAge", "Age:"},
    {BirthImage, "Edit_BirthImage", "Image:"},    {BirthNotes, "Memo_BirthEditNotes", "Notes:"},
};

// The summary's captions: short after a row click, padded when the page is shown or the list
// double-clicked.
struct SummaryCaption
{
    int column;
    const char* caption;
    const char* padded;
};

// setSummaryLabels pairs these entries with its labels by position, so both lists must keep the
// same order.
constexpr SummaryCaption kSummary[] = {
    {BirthName, "Full Name: ", "Full Name:      "},
    {BirthDate, "Birth Date: ", "Birth Date:      "},
    {BirthTime, "Time of Birth: ", "Time of Birth:  "},
    {BirthAge, "Age Now: ", "Age Now:        "},
};

// A QLabel has no clicked signal, so the click promised here is caught by eventFilter, which
// wireEvents installs on both boxes. The fixed size keeps the layout still whatever picture is
// loaded.
QLabel* photoBox(const char* name, const QString& spoken, QWidget* parent)
{
    auto* box = named(new QLabel(parent), name);
    setAccessible(box, spoken, QStringLiteral("Click to open the photo"));
    box->setToolTip(kPhotoHint);
    box->setFixedSize(150, 170);
    box->setAlignment(Qt::AlignCenter);
    box->setCursor(Qt::PointingHandCursor);
    box->setFrameShape(QFrame::StyledPanel);
    return box;
}

} // namespace

BirthdaysPage::BirthdaysPage(GridTable& birthdays, PageHost& host, QWidget* parent)
    : QWidget(parent), m_birthdays(birthdays), m_host(host)
{
    setObjectName(QStringLiteral("Family"));
    setAccessibleName(QStringLiteral("Family"));
    // Cells up to BirthNotes are read and written by column number, so a narrower table is widened
    // before anything uses it. A wider one keeps its extra columns.
    if (m_birthdays.columnCount() < BirthColumnCount)
        m_birthdays.setColumnCount(BirthColumnCount);
    buildPage();
    bindRecordForm();
    wireEvents();
    // m_photoPath stays empty here, so a click on the placeholder opens nothing.
    LoadPictureQuietly(Image27, DataPath(kPlaceholder));
    // The table may already hold rows, and changes made before wireEvents sent no signal to this
    // page, so the list is filled directly once.
    refreshUpcoming();
}

BirthdaysPage::~BirthdaysPage() = default;

// The grid and the list of coming birthdays share the left column's spare height 3 to 1, and that
// column takes the spare width. The large photo panel is created hidden and waits for a click in
// the grid.
void BirthdaysPage::buildPage()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* top = new QHBoxLayout;

    auto* listColumn = new QVBoxLayout;
    AdvStringGrid1_Birth1 =
        new StringGrid(m_birthdays, QStringLiteral("AdvStringGrid1_Birth1"), this);
    AdvStringGrid1_Birth1->setBanded(true);
    setAccessible(AdvStringGrid1_Birth1, QStringLiteral("Birthdays"));
    listColumn->addWidget(AdvStringGrid1_Birth1, 3);
    auto* upcomingLabel = new QLabel(QStringLiteral("Upcoming birthdays"), this);
    ListBox_Upcoming = named(new QListWidget(this), "ListBox_Upcoming");
    upcomingLabel->setBuddy(ListBox_Upcoming);
    listColumn->addWidget(upcomingLabel);
    listColumn->addWidget(ListBox_Upcoming, 1);
    Button_BirthICal = NamedButton("Button_BirthICal",
                                   QStringLiteral("Export birthdays to iCalendar (.ics)…"), this);
    listColumn->addWidget(Button_BirthICal, 0, Qt::AlignLeft);
    top->addLayout(listColumn, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(buildSummary());
    side->addWidget(buildEditPanel());
    Panel_BirthLarge = named(new QFrame(this), "Panel_BirthLarge");
    Panel_BirthLarge->setFrameShape(QFrame::StyledPanel);
    auto* large = new QVBoxLayout(Panel_BirthLarge);
    Image_BirthLarge = named(new QLabel(Panel_BirthLarge), "Image_BirthLarge");
    setAccessible(Image_BirthLarge, QStringLiteral("Large photo"));
    Image_BirthLarge->setMinimumSize(240, 240);
    Image_BirthLarge->setAlignment(Qt::AlignCenter);
    large->addWidget(Image_BirthLarge);
    Panel_BirthLarge->hide();
    side->addWidget(Panel_BirthLarge);
    side->addStretch();
    top->addLayout(side);
    layout->addLayout(top, 1);

    AdvSmoothImageListBox1_Family =
        new PictureStrip(QStringLiteral("AdvSmoothImageListBox1_Family"), this);
    AdvSmoothImageListBox1_Family->setSpokenName(QStringLiteral("Family photos"));
    AdvSmoothImageListBox1_Family->setHeader(QStringLiteral("BIRTHDAY IMAGE VIEWER"));
    AdvSmoothImageListBox1_Family->setFixedHeight(150);
    AdvSmoothImageListBox1_Family->fillFromFolder(DataPath(kPhotoFolder));
    layout->addWidget(AdvSmoothImageListBox1_Family);
}

QWidget* BirthdaysPage::buildSummary()
{
    auto* group = new QGroupBox(this);
    auto* grid = new QVBoxLayout(group);
    Label_BirthName = named(new QLabel(group), "Label_BirthName");
    Label_BirthDate = named(new QLabel(group), "Label_BirthDate");
    Label_BirthTime = named(new QLabel(group), "Label_BirthTime");
    Label_BirthAge = named(new QLabel(group), "Label_BirthAge");
    for (QLabel* label : {Label_BirthName, Label_BirthDate, Label_BirthTime, Label_BirthAge})
        grid->addWidget(label);
    Memo_BirthNotes = named(new QPlainTextEdit(group), "Memo_BirthNotes");
    setAccessible(Memo_BirthNotes, QStringLiteral("Notes"));
    Memo_BirthNotes->setReadOnly(true);
    Memo_BirthNotes->setFixedHeight(80);
    grid->addWidget(Memo_BirthNotes);
    auto* photos = new QHBoxLayout;
    Image27 = photoBox("Image27", QStringLiteral("Photo"), group);
    Image_Birth2 = photoBox("Image_Birth2", QStringLiteral("Second photo"), group);
    photos->addWidget(Image27);
    photos->addWidget(Image_Birth2);
    photos->addStretch();
    grid->addLayout(photos);
    Button_BirthMenu = NamedButton("Button_BirthMenu", QStringLiteral("Menu"), group);
    Button_BirthMenu->setToolTip(QStringLiteral("Menu"));
    setAccessible(Button_BirthMenu, QStringLiteral("Menu"),
                  QStringLiteral("Opens the panel to edit birthdays"));
    grid->addWidget(Button_BirthMenu, 0, Qt::AlignLeft);
    return group;
}

// Walks kFields to make one labelled row per column; the date and image rows get a helper beside
// the text field. The text field is the one bound to the form, while the picker and the image
// button only write into it.
QWidget* BirthdaysPage::buildEditPanel()
{
    Panel_BirthEdit = named(new QFrame(this), "Panel_BirthEdit");
    Panel_BirthEdit->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(Panel_BirthEdit);
    Button_BirthClose = NamedButton("Button_BirthClose", QStringLiteral("X"), Panel_BirthEdit);
    Button_BirthClose->setToolTip(QStringLiteral("Close"));
    setAccessible(Button_BirthClose, QStringLiteral("Close"),
                  QStringLiteral("Closes the edit panel"));
    layout->addWidget(Button_BirthClose, 0, Qt::AlignRight);

    auto* form = new QFormLayout;
    m_fields.resize(BirthColumnCount);
    for (const FieldEntry& entry : kFields) {
        QWidget* field = entry.column == BirthNotes
                             ? static_cast<QWidget*>(new QPlainTextEdit(Panel_BirthEdit))
                             : new QLineEdit(Panel_BirthEdit);
        field->setObjectName(QLatin1String(entry.name));
        m_fields[entry.column] = field;
        auto* label = new QLabel(QLatin1String(entry.label), Panel_BirthEdit);
        // addRow sets no buddy for a label made beforehand, so the label is tied to its field
        // here. In the date and image rows the field also sits inside a nested layout.
        label->setBuddy(field);
        if (entry.column == BirthDate) {
            // The picker beside the text it writes.
            auto* row = new QHBoxLayout;
            DateTimePicker5 =
                named(new QDateEdit(QDate::currentDate(), Panel_BirthEdit), "DateTimePicker5");
            DateTimePicker5->setDisplayFormat(kBirthDateFormat);
            // English names whatever the computer's language, to match the text FormatBirthDate
            // writes.
            DateTimePicker5->setLocale(QLocale(QLocale::English));
            DateTimePicker5->setCalendarPopup(true);
            setAccessible(DateTimePicker5, QStringLiteral("Pick the birth date"));
            row->addWidget(field, 1);
            row->addWidget(DateTimePicker5);
            form->addRow(label, row);
        } else if (entry.column == BirthImage) {
            auto* row = new QHBoxLayout;
            Button_BirthImage =
                NamedButton("Button_BirthImage", QStringLiteral("…"), Panel_BirthEdit);
            Button_BirthImage->setToolTip(QStringLiteral("Open Image"));
            setAccessible(Button_BirthImage, QStringLiteral("Open Image"));
            row->addWidget(field, 1);
            row->addWidget(Button_BirthImage);
            form->addRow(label, row);
        } else {
            form->addRow(label, field);
        }
    }
    // The cast holds because the loop made the notes field a QPlainTextEdit; the other columns
    // have line edits.
    static_cast<QPlainTextEdit*>(m_fields[BirthNotes])->setFixedHeight(70);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    const auto button = [this](const char* name, const char* caption, const char* hint) {
        QPushButton* b = NamedButton(name, QLatin1String(caption), Panel_BirthEdit);
        b->setToolTip(QLatin1String(hint));
        return b;
    };
    Button_BirthAdd = button("Button_BirthAdd", "Add", "Add Birthday");
    Button_BirthReplace = button("Button_BirthReplace", "Replace", "Replace Birthday");
    Button_BirthDelete = button("Button_BirthDelete", "Delete", "Remove Birthday");
    Button_BirthClear = button("Button_BirthClear", "Clear", "Clear Edits");
    Button_BirthScan =
        button("Button_BirthScan", "Scan Image", "Scan Image and save it in the Family folder");
    for (QPushButton* b : {Button_BirthAdd, Button_BirthReplace, Button_BirthDelete,
                           Button_BirthClear, Button_BirthScan})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    Panel_BirthEdit->hide();
    return Panel_BirthEdit;
}

// Needs the grid and a filled m_fields, so it must follow buildPage. The form it creates must in
// turn exist before wireEvents connects to recordShown.
void BirthdaysPage::bindRecordForm()
{
    // The fields only: the summary, the photos, the messages and the saving are the page's.
    m_form = new RecordForm(m_birthdays, DataPath(kTableFile), this);
    for (int column = 0; column < BirthColumnCount; ++column)
        m_form->bindField(column, m_fields[column]);
    m_form->attachGrid(AdvStringGrid1_Birth1);
}

void BirthdaysPage::wireEvents()
{
    connect(m_form, &RecordForm::recordShown, this, &BirthdaysPage::showRecordExtras);
    // A click in the grid is what opens the large photo; when pageShown shows a record, the
    // picture is loaded but the panel is not opened.
    connect(AdvStringGrid1_Birth1, &StringGrid::cellClicked, Panel_BirthLarge, &QWidget::show);
    connect(AdvStringGrid1_Birth1, &StringGrid::cellDoubleClicked, this, [this] {
        showEditPanel();
        setSummaryLabels(true);
    });
    // The picked date goes through FormatBirthDate, so 1 May 2000 arrives in the field as
    // "Monday,May,01,2000". The link runs one way: text typed into the field does not move the
    // picker.
    connect(DateTimePicker5, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        RecordForm::setFieldText(m_fields[BirthDate], FormatBirthDate(date));
    });
    connect(Button_BirthMenu, &QPushButton::clicked, this, &BirthdaysPage::showEditPanel);
    connect(Button_BirthClose, &QPushButton::clicked, this, &BirthdaysPage::hideEditPanel);
    connect(Button_BirthImage, &QPushButton::clicked, this, &BirthdaysPage::chooseImage);
    connect(Button_BirthAdd, &QPushButton::clicked, this, &BirthdaysPage::addBirthday);
    connect(Button_BirthReplace, &QPushButton::clicked, this, &BirthdaysPage::replaceBirthday);
    connect(Button_BirthDelete, &QPushButton::clicked, this, &BirthdaysPage::deleteBirthday);
    connect(Button_BirthClear, &QPushButton::clicked, this, &BirthdaysPage::clearBirthday);
    connect(Button_BirthScan, &QPushButton::clicked, this, &BirthdaysPage::scanImage);
    connect(Button_BirthICal, &QPushButton::clicked, this, &BirthdaysPage::exportICalendar);
    // Imports and restores change the table too; the list follows once they are done.
    connect(&m_birthdays, &GridTable::tableReset, this, &BirthdaysPage::scheduleUpcoming);
    connect(&m_birthdays, &GridTable::cellChanged, this, &BirthdaysPage::scheduleUpcoming);
    Image27->installEventFilter(this);
    Image_Birth2->installEventFilter(this);
}

void BirthdaysPage::pageShown()
{
    hideEditPanel();
    // The page keeps the photo it shows when the record names none that exists.
    m_showingPage = true;
    // The flag is true only during this call, so a recordShown sent within it makes showPhotos
    // keep the old picture where a later one would clear it.
    m_form->ShowRecord();
    m_showingPage = false;
    // Must follow ShowRecord, because showRecordExtras puts the short captions in place.
    setSummaryLabels(true);
}

// The large photo closes with the page, so it is not standing open when the user comes back.
void BirthdaysPage::hideEvent(QHideEvent* event)
{
    Panel_BirthLarge->hide();
    QWidget::hideEvent(event);
}

// Opens the photo when the left button is released over either small box. m_photoPath is empty
// while no record's photo is shown, and the file is tested again because it may have gone since it
// was loaded.
bool BirthdaysPage::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Image27 || watched == Image_Birth2) &&
        event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const QString path = RecordFilePath(m_photoPath);
        if (!m_photoPath.trimmed().isEmpty() && QFileInfo(path).isFile())
            shell().openFile(path);
        // The release counts as handled even when there was nothing to open; other events go on to
        // the base class.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Answers recordShown. The notes and the image path come from the table, but setSummaryLabels
// reads the edit fields, so the summary relies on the form having filled them for this row.
void BirthdaysPage::showRecordExtras(int row)
{
    RecordForm::setFieldText(Memo_BirthNotes, m_birthdays.cell(row, BirthNotes));
    showPhotos(m_birthdays.cell(row, BirthImage), !m_showingPage);
    setSummaryLabels(false);
}

// Puts one file into both small boxes and the large one. With clearWhenMissing false, a blank path
// or a missing file leaves the pictures and m_photoPath alone, so the two still belong together.
void BirthdaysPage::showPhotos(const QString& path, bool clearWhenMissing)
{
    const QString file = RecordFilePath(path);
    if (path.trimmed().isEmpty() || !QFileInfo(file).isFile()) {
        if (clearWhenMissing)
            clearPhotos();
        return;
    }
    // Kept as stored rather than resolved; eventFilter passes it through RecordFilePath again at
    // the click.
    m_photoPath = path;
    for (QLabel* box : {Image27, Image_Birth2, Image_BirthLarge})
        LoadPictureQuietly(box, file);
}

void BirthdaysPage::clearPhotos()
{
    m_photoPath.clear();
    for (QLabel* box : {Image27, Image_Birth2, Image_BirthLarge})
        box->clear();
}

// The text comes from the edit fields, not the table, and is a copy made at the time of the call:
// typing in a field does not change the summary by itself.
void BirthdaysPage::setSummaryLabels(bool padded)
{
    QLabel* const labels[] = {Label_BirthName, Label_BirthDate, Label_BirthTime, Label_BirthAge};
    for (int i = 0; i < 4; ++i) {
        const SummaryCaption& s = kSummary[i];
        labels[i]->setText(QLatin1String(padded ? s.padded : s.caption) +
                           RecordForm::fieldText(m_fields[s.column]));
    }
}

void BirthdaysPage::scheduleUpcoming()
{
    // A load or an import changes many cells at once: the list is worked out once after them.
    if (m_upcomingDue)
        return;
    // Stays set until refreshUpcoming runs, so 200 cell changes in a row start one timer, not 200.
    // The zero delay leaves the work to the event loop, and with the page as receiver nothing runs
    // once the page is gone.
    m_upcomingDue = true;
    QTimer::singleShot(0, this, &BirthdaysPage::refreshUpcoming);
}

void BirthdaysPage::refreshUpcoming()
{
    // Cleared first, so a change that arrives from here on schedules a new pass.
    m_upcomingDue = false;
    ListBox_Upcoming->clear();
    for (const UpcomingBirthday& entry : UpcomingBirthdays(m_birthdays, QDate::currentDate()))
        ListBox_Upcoming->addItem(entry.text());
}

// Today's birthdays go into a single notification, one line each; on a day without any, nothing is
// sent.
void BirthdaysPage::notifyTodaysBirthdays()
{
    const QStringList today = TodaysBirthdayNotices(m_birthdays, QDate::currentDate());
    if (!today.isEmpty())
        NotifyDesktop(QStringLiteral("appointment-soon"), QStringLiteral("Family birthdays"),
                      today.join(QLatin1Char('\n')));
}

// This is the save step that sortAndSave and deleteBirthday hand to the form. The host is told
// that the file is present only after a successful write, and the result goes back to the form.
bool BirthdaysPage::saveTable()
{
    if (!SaveTable(m_birthdays, m_form->tableFilePath()))
        return false;
    // From now on the close writes the file too, even if it was new.
    m_host.markFilePresent(kTableFile);
    return true;
}

// Callers must take before and currentBefore ahead of their change, since these stand for the
// table as it was; taken later they would already contain the edit. Rows are ordered by name, so a
// record can have another row number afterwards.
bool BirthdaysPage::sortAndSave(const GridRows& before, int currentBefore)
{
    return m_form->sortAndSave(BirthName, before, currentBefore, [this] { return saveTable(); });
}

void BirthdaysPage::addBirthday()
{
    const GridRows before = m_birthdays.rows();
    const int current = m_birthdays.currentRow();
    {
        // No field is required; the new birthday becomes the current one.
        const RecordForm::Hold hold(*m_form);
        const int oldCount = m_birthdays.rowCount();
        AppendGridRow(m_birthdays, m_form->recordTexts());
        // When the append made the table longer, the new row is the last: 5 rows become 6 and row
        // 5 is made current. When the count stayed the same, row 1, the first below the header, is
        // made current.
        m_birthdays.setCurrentRow(m_birthdays.rowCount() > oldCount ? m_birthdays.rowCount() - 1
                                                                    : 1);
    }
    if (!sortAndSave(before, current))
        return;
    m_form->ShowRecord();
    hideEditPanel();
    dialogs().showMessage(QStringLiteral("Birthday Added Successfully."));
}

void BirthdaysPage::replaceBirthday()
{
    // The loop below overwrites a whole row, so the fields must belong to the current record;
    // otherwise text from elsewhere could replace a birthday.
    if (!m_form->showsCurrentRecord())
        return;
    const int row = m_birthdays.currentRow();
    const GridRows before = m_birthdays.rows();
    // Several cells may signal a change here; scheduleUpcoming folds them into one refresh of the
    // list.
    for (int column = 0; column < BirthColumnCount; ++column)
        m_birthdays.setCell(row, column, RecordForm::fieldText(m_fields[column]));
    if (!sortAndSave(before, row))
        return;
    m_form->ShowRecord();
    hideEditPanel();
    dialogs().showMessage(QStringLiteral("Birthday Updated."));
}

void BirthdaysPage::deleteBirthday()
{
    const int row = m_form->currentRecord();
    if (row < 0)
        return;
    if (!dialogs().askYesNo(QStringLiteral("Delete this birthday and image?")))
        return;
    // Read before the row goes, because afterwards the same index names the next birthday or none
    // at all.
    const QString photo = m_birthdays.cell(row, BirthImage);
    GridRows before = m_birthdays.rows();
    {
        const RecordForm::Hold hold(*m_form);
        m_birthdays.removeRow(row);
    }
    // The last birthday leaves the header row alone, and that is what the file gets.
    if (!m_form->saveOrRestore(std::move(before), row, [this] { return saveTable(); }))
        return;
    // The photo goes with its birthday wherever it lies; to the desktop's trash, so a slip
    // can still be undone there.
    const QString photoFile = RecordFilePath(photo);
    // Reached only when the form reports the deletion as saved, so a failed save does not cost a
    // birthday its photo. A blank path or a missing file leaves nothing to move.
    if (!photo.trimmed().isEmpty() && QFileInfo(photoFile).isFile())
        MoveFileToTrash(photoFile);
    // The fields and boxes still hold the deleted birthday, so they are emptied by hand before the
    // form forgets the record.
    for (QWidget* field : std::as_const(m_fields))
        RecordForm::setFieldText(field, QString());
    Memo_BirthNotes->clear();
    clearPhotos();
    m_form->forgetRecord();
    Panel_BirthLarge->hide();
    hideEditPanel();
    dialogs().showMessage(QStringLiteral("Birthday Deleted."));
}

// Empties the input and the notes on show. Unlike deleteBirthday it leaves the table and the
// photos alone and does not make the form forget its record.
void BirthdaysPage::clearBirthday()
{
    for (QWidget* field : std::as_const(m_fields))
        RecordForm::setFieldText(field, QString());
    Memo_BirthNotes->clear();
}

void BirthdaysPage::chooseImage()
{
    const QString path = dialogs().openFileName(QStringLiteral("Open Image"),
                                                DataPath(kPhotoFolder), PictureFileFilter());
    if (path.isEmpty())
        return;
    // Only the path is kept; the file stays where it is.
    RecordForm::setFieldText(m_fields[BirthImage], path);
    // Shown at once, before Add or Replace stores the path; true clears the old photo if the
    // chosen file is not found.
    showPhotos(path, true);
}

void BirthdaysPage::scanImage()
{
    // The host may have no tool panels; in that case the edit panel still closes.
    if (ToolPanelTab* panels = m_host.toolPanels())
        panels->slideOut(kScanPanelCaption);
    hideEditPanel();
}

void BirthdaysPage::showEditPanel()
{
    Panel_BirthEdit->show();
}

void BirthdaysPage::hideEditPanel()
{
    Panel_BirthEdit->hide();
}

void BirthdaysPage::exportICalendar()
{
    ExportBirthdaysICalendar(m_birthdays);
}

} // namespace duv
