/*
 * Shows a table of actors beside the selected actor's text, photo and a strip of stored photos,
 * with a floating panel for editing and web pages. RecordForm links the table to the edit fields,
 * and onRecordShown() then fills the read-only header and the picture boxes. The hidden field
 * Edit1_Artists1 carries the photo path between the strip, the file dialog, the look-ups and the
 * record. Add, Save and Delete copy the rows before changing them, so a failed save can be taken
 * back. Web look-ups run one at a time on a worker and fill the edit fields; a record changes when
 * Add or Save is pressed.
 */
#include "media/actors/ActorsPage.h"

#include "media/actors/ActorLookup.h"
#include "platform/Accessible.h"
#include "platform/Background.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "services/PictureStrip.h"
#include "services/WebBrowserPage.h"
#include "store/GridTable.h"
#include "store/PictureLoader.h"
#include "store/RecordForm.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace duv {

namespace {

// Lies directly under the data folder; bindForm() hands its full path to the form.
const QString kTableFile = QStringLiteral("Artist_Main.csv");
// Relative to the data folder. ActorPhotoPath() stores downloaded photos under the same name, so
// the two have to stay equal for the strip to find them.
const QString kPhotoFolder = QStringLiteral("Actors/Images");

const QString kAdded = QStringLiteral("Confirmation, You have added your Actor info");
const QString kChanged = QStringLiteral("Confirmation, You have changed your Actor info");
const QString kDeleted = QStringLiteral("Confirmation, You have deleted your Actor info");

// Used as tab indexes, so the order must be the one in which buildEditPanel() adds the tabs.
enum EditPanelPage { PageAddEdit, PageBrowser };

// A picture box that shows its picture whole and centred.
QLabel* pictureBox(const char* name, const QString& spoken, const QSize& size, const QString& hint,
                   QWidget* parent)
{
    auto* box = named(new QLabel(parent), name);
    setAccessible(box, spoken, hint);
    box->setFixedSize(size);
    box->setAlignment(Qt::AlignCenter);
    box->setToolTip(hint);
    box->setFrameShape(QFrame::StyledPanel);
    // A label normally lets its parent show through. Filling it with the Base colour makes an
    // empty box look like an empty field.
    box->setBackgroundRole(QPalette::Base);
    box->setAutoFillBackground(true);
    return box;
}

// The panel is a child of the page but sits in no layout, so it floats over the other widgets and
// its opener has to place it. It fills its background because it covers what lies beneath, and it
// starts hidden.
QFrame* floatingPanel(const char* name, const QString& spoken, QWidget* parent)
{
    auto* panel = named(new QFrame(parent), name);
    setAccessible(panel, spoken);
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    panel->hide();
    return panel;
}

// The hint serves as both tooltip and spoken name, as it says more than the short caption.
QToolButton* toolButton(const char* name, const QString& caption, const QString& hint,
                        QWidget* parent)
{
    auto* button = named(new QToolButton(parent), name);
    button->setText(caption);
    button->setToolTip(hint);
    setAccessible(button, hint);
    return button;
}

// The object name is more than a label: wireEvents() finds the action by it.
QAction* menuEntry(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

} // namespace

// The cancel flag is held by a shared pointer because a look-up's worker keeps its own share of
// it.
ActorsPage::ActorsPage(GridTable& actors, QWidget* parent)
    : QWidget(parent), m_actors(actors), m_cancel(std::make_shared<std::atomic_bool>(false))
{
    setObjectName(QStringLiteral("Actors_Information"));
    setAccessibleName(QStringLiteral("Actors Information"));
    // The table may have fewer columns than the form binds, so it is widened before anything reads
    // or writes them.
    if (m_actors.columnCount() < ColumnCount)
        m_actors.setColumnCount(ColumnCount);
    // A table without a file gets the designed headers; a loaded one keeps its own.
    if (m_actors.row(0).join(QString()).isEmpty())
        m_actors.setHeaders(
            {QStringLiteral("Artist:"), QStringLiteral("Information:"), QStringLiteral("Photo")});
    // The name column alone gets a width; the information and photo are shown outside the grid.
    m_actors.setColumnWidths({150, 0, 0});
    // The order matters: bindForm() needs the grid and all three fields, and wireEvents() needs
    // the form, the buttons and the menu actions.
    buildPage();
    buildLargePhotoPanel();
    buildEditPanel();
    buildMenus();
    bindForm();
    wireEvents();
    Artist->fillFromFolder(DataPath(kPhotoFolder));
}

ActorsPage::~ActorsPage()
{
    // A look-up still running must not outlive the page it reports to.
    m_cancel->store(true);
    // There is no worker before the first look-up. The flag is raised before the wait, so a
    // running request can stop early instead of using up its time limits.
    if (m_worker)
        m_worker->wait();
}

// Puts the grid on the left and the header above the photo strip on the right; the strip takes the
// extra height.
void ActorsPage::buildPage()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    AdvStringGrid1_Artists1 =
        new StringGrid(m_actors, QStringLiteral("AdvStringGrid1_Artists1"), this);
    AdvStringGrid1_Artists1->setBanded(true);
    setAccessible(AdvStringGrid1_Artists1, QStringLiteral("Actors"));
    AdvStringGrid1_Artists1->setMinimumWidth(170);
    AdvStringGrid1_Artists1->setMaximumWidth(260);
    layout->addWidget(AdvStringGrid1_Artists1);

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    right->addWidget(buildHeader());
    Artist = new PictureStrip(QStringLiteral("Artist"), this);
    Artist->setHeader(QStringLiteral("DUV ACTOR  VIEWER"));
    Artist->setSpokenName(QStringLiteral("Actor photos"));
    Artist->setMinimumHeight(120);
    right->addWidget(Artist, 1);
    layout->addLayout(right, 1);

    // The photo path the operations work on; the user sees the photo, not the path.
    Edit1_Artists1 = named(new QLineEdit(this), "Edit1_Artists1");
    setAccessible(Edit1_Artists1, QStringLiteral("Actor photo file"));
    // Kept out of every layout, yet fully in use: bindForm() ties it to the photo column, and the
    // photo operations read or set its text.
    Edit1_Artists1->hide();
}

// Builds the read-only view of the selected actor: a bold heading, the full text and the photo.
// Editing happens in the floating panel.
QWidget* ActorsPage::buildHeader()
{
    auto* header = new QFrame(this);
    header->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(header);

    auto* texts = new QVBoxLayout;
    Label_Artists1 = named(new QLabel(header), "Label_Artists1");
    // The text can come from the web, and with automatic detection a label would take tags in it
    // as formatting.
    Label_Artists1->setTextFormat(Qt::PlainText);
    Label_Artists1->setWordWrap(true);
    QFont bold = Label_Artists1->font();
    bold.setBold(true);
    Label_Artists1->setFont(bold);
    // Only the start of a long biography fits; the box below holds all of it.
    Label_Artists1->setMaximumHeight(Label_Artists1->fontMetrics().lineSpacing() * 3);
    // Ignoring the width hint lets the label shrink, so a long text cannot force the page wider.
    Label_Artists1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setAccessible(Label_Artists1, QStringLiteral("Actor information heading"));
    texts->addWidget(Label_Artists1);

    Memo_Artists1 = named(new QPlainTextEdit(header), "Memo_Artists1");
    Memo_Artists1->setReadOnly(true);
    setAccessible(Memo_Artists1, QStringLiteral("Actor information"),
                  QStringLiteral("The selected actor's information"));
    texts->addWidget(Memo_Artists1, 1);
    layout->addLayout(texts, 1);

    Image_Artists1 = pictureBox("Image_Artists1", QStringLiteral("Actor photo"), QSize(200, 250),
                                QStringLiteral("Click to view larger image"), header);
    // A label has no click signal; eventFilter() handles the click that this cursor promises.
    Image_Artists1->setCursor(Qt::PointingHandCursor);
    layout->addWidget(Image_Artists1, 0, Qt::AlignTop);
    return header;
}

void ActorsPage::buildLargePhotoPanel()
{
    AdvSmoothPanel1_Artist_Pic =
        floatingPanel("AdvSmoothPanel1_Artist_Pic", QStringLiteral("Large actor photo"), this);
    // The 400 by 500 picture plus a margin of 2 on every side: 400 + 2 + 2 = 404 and 500 + 2 + 2 =
    // 504.
    AdvSmoothPanel1_Artist_Pic->setFixedSize(404, 504);
    auto* layout = new QVBoxLayout(AdvSmoothPanel1_Artist_Pic);
    layout->setContentsMargins(2, 2, 2, 2);
    Image_Artist_Pic =
        pictureBox("Image_Artist_Pic", QStringLiteral("Large actor photo"), QSize(400, 500),
                   QStringLiteral("Click to close"), AdvSmoothPanel1_Artist_Pic);
    // Takes back the frame that pictureBox() gives, since the panel draws its own.
    Image_Artist_Pic->setFrameShape(QFrame::NoFrame);
    Image_Artist_Pic->setCursor(Qt::PointingHandCursor);
    layout->addWidget(Image_Artist_Pic);
}

// Builds the two-tab panel. The name and information fields and the photo preview are on the first
// tab; the second is an empty holder until browse() first needs it.
void ActorsPage::buildEditPanel()
{
    AdvSmoothPanel144_Actor1 =
        floatingPanel("AdvSmoothPanel144_Actor1", QStringLiteral("Actor editor"), this);
    auto* layout = new QVBoxLayout(AdvSmoothPanel144_Actor1);
    layout->setContentsMargins(4, 4, 4, 4);
    AdvPageControl_Actor1 =
        named(new QTabWidget(AdvSmoothPanel144_Actor1), "AdvPageControl_Actor1");
    layout->addWidget(AdvPageControl_Actor1);

    // Made without a parent; the tab widget takes it over in addTab().
    auto* edit = new QWidget;
    auto* form = new QVBoxLayout(edit);
    auto* nameLabel = new QLabel(QStringLiteral("Actors Name:"), edit);
    Edit_Actor1 = named(new QLineEdit(edit), "Edit_Actor1");
    Edit_Actor1->setToolTip(QStringLiteral("Type Actors Name"));
    nameLabel->setBuddy(Edit_Actor1);
    SpeedButton_Search_Actor1 = toolButton("SpeedButton_Search_Actor1", QStringLiteral("Search"),
                                           QStringLiteral("Search Actors Info and Photo"), edit);
    SpeedButton_Photo_Actor1 = toolButton("SpeedButton_Photo_Actor1", QStringLiteral("Photo…"),
                                          QStringLiteral("Load Photo of Actor"), edit);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(Edit_Actor1, 1);
    nameRow->addWidget(SpeedButton_Search_Actor1);
    nameRow->addWidget(SpeedButton_Photo_Actor1);
    form->addLayout(nameRow);

    Image_Actor1 = pictureBox("Image_Actor1", QStringLiteral("Actor photo preview"),
                              QSize(180, 220), QString(), edit);
    form->addWidget(Image_Actor1, 0, Qt::AlignHCenter);

    auto* infoLabel = new QLabel(QStringLiteral("Artist Information:"), edit);
    Memo_Actor1 = named(new QPlainTextEdit(edit), "Memo_Actor1");
    infoLabel->setBuddy(Memo_Actor1);
    form->addWidget(infoLabel);
    form->addWidget(Memo_Actor1, 1);

    auto* buttons = new QHBoxLayout;
    Button_Add_Actor1 = NamedButton("Button_Add_Actor1", QStringLiteral("Add"), edit);
    Button_Add_Actor1->setToolTip(QStringLiteral("Add Actor Info"));
    Button_Save_Actor1 = NamedButton("Button_Save_Actor1", QStringLiteral("Save"), edit);
    Button_Save_Actor1->setToolTip(QStringLiteral("Edit Actor Info"));
    Button_Close_Actor1 = NamedButton("Button_Close_Actor1", QStringLiteral("X"), edit);
    // The caption is a bare "X", so the button gets a spoken name that says what it does.
    setAccessible(Button_Close_Actor1, QStringLiteral("Close"));
    buttons->addStretch();
    buttons->addWidget(Button_Add_Actor1);
    buttons->addWidget(Button_Save_Actor1);
    buttons->addWidget(Button_Close_Actor1);
    form->addLayout(buttons);
    // Tab 0, which is PageAddEdit; the browser page added next becomes tab 1, PageBrowser.
    AdvPageControl_Actor1->addTab(edit, QStringLiteral("Add/Edit Artist Info."));

    // The browser itself starts with the first page it shows.
    m_browserPage = new QWidget;
    (new QVBoxLayout(m_browserPage))->setContentsMargins(0, 0, 0, 0);
    AdvPageControl_Actor1->addTab(m_browserPage, QStringLiteral("Browser"));
}

void ActorsPage::buildMenus()
{
    AdvPopupMenu1_Artists1 = named(new QMenu(this), "AdvPopupMenu1_Artists1");
    // The first of each pair is the object name wireEvents() searches for. An entry renamed in one
    // place alone would no longer be connected.
    const std::pair<const char*, const char*> entries[] = {
        {"AddInfoandPhoto1", "Add Info and Photo"},
        {"EditInfo1", "Edit Info"},
        {"SaveList1", "Save List"},
        {"DeleteArtistInfo1", "Delete Artist Info"},
        {"GetImageofActor1", "Get Image of Actor"},
        {"GetInfoaboutActor1", "Get Info about Actor"}};
    for (const auto& [name, caption] : entries)
        menuEntry(AdvPopupMenu1_Artists1, name, QLatin1String(caption));

    // Opened by the Search button. setBusy() disables all of its entries while a look-up runs.
    AdvPopupMenu23_Search = named(new QMenu(this), "AdvPopupMenu23_Search");
    menuEntry(AdvPopupMenu23_Search, "SearchActorsImage1", QStringLiteral("Search Actors Image"));
    menuEntry(AdvPopupMenu23_Search, "SearchActorsImage21",
              QStringLiteral("Search Actors Image #2"));
    menuEntry(AdvPopupMenu23_Search, "SearchActorsInformation1",
              QStringLiteral("Search Actors Information"));
}

// Ties three table columns to their fields. The photo column goes to the hidden path field, so a
// picture chosen on the page reaches the record like typed text.
void ActorsPage::bindForm()
{
    m_form = new RecordForm(m_actors, DataPath(kTableFile), this);
    m_form->bindField(ColName, Edit_Actor1);
    m_form->bindField(ColInformation, Memo_Actor1);
    m_form->bindField(ColPhoto, Edit1_Artists1);
    m_form->attachGrid(AdvStringGrid1_Artists1);
}

void ActorsPage::wireEvents()
{
    connect(m_form, &RecordForm::recordShown, this, &ActorsPage::onRecordShown);
    connect(AdvStringGrid1_Artists1, &StringGrid::cellDoubleClicked, this, &ActorsPage::editInfo);
    connect(Artist, &PictureStrip::pictureClicked, this, &ActorsPage::takeStripPhoto);
    connect(Button_Add_Actor1, &QPushButton::clicked, this, &ActorsPage::addActor);
    connect(Button_Save_Actor1, &QPushButton::clicked, this, &ActorsPage::saveActor);
    // Closing just hides the panel: the typed values are neither stored nor cleared.
    connect(Button_Close_Actor1, &QPushButton::clicked, AdvSmoothPanel144_Actor1, &QWidget::hide);
    connect(SpeedButton_Photo_Actor1, &QToolButton::clicked, this, &ActorsPage::loadPhotoOfActor);
    connect(SpeedButton_Search_Actor1, &QToolButton::clicked, this,
            [this] { AdvPopupMenu23_Search->popup(QCursor::pos()); });

    const std::pair<const char*, void (ActorsPage::*)()> actions[] = {
        {"AddInfoandPhoto1", &ActorsPage::addInfoAndPhoto},
        {"EditInfo1", &ActorsPage::editInfo},
        {"SaveList1", &ActorsPage::saveList},
        {"DeleteArtistInfo1", &ActorsPage::deleteArtistInfo},
        {"GetImageofActor1", &ActorsPage::getImageOfActor},
        {"GetInfoaboutActor1", &ActorsPage::getInfoAboutActor},
        {"SearchActorsImage1", &ActorsPage::searchActorsImage},
        {"SearchActorsImage21", &ActorsPage::searchActorsImage2},
        {"SearchActorsInformation1", &ActorsPage::searchActorsInformation}};
    // findChild() also searches below the menus, so one loop serves the actions of both. Each of
    // the nine names has to exist by now, which is why buildMenus() runs earlier.
    for (const auto& [name, operation] : actions)
        connect(findChild<QAction*>(QLatin1String(name)), &QAction::triggered, this, operation);

    // The preview in the edit panel is not watched, so a click on it does nothing.
    Image_Artists1->installEventFilter(this);
    Image_Artist_Pic->installEventFilter(this);
}

// Reloads the record just when the form does not already show the current one, so coming back to
// the page leaves edits in progress alone.
void ActorsPage::pageShown()
{
    if (!m_form->showsCurrentRecord())
        showSelectedActor();
}

void ActorsPage::contextMenuEvent(QContextMenuEvent* event)
{
    AdvPopupMenu1_Artists1->popup(event->globalPos());
}

bool ActorsPage::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested before the cast, as other events are no QMouseEvent. Releases of
    // other buttons fall through to the base class.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Image_Artists1) {
            showLargePhoto();
            return true;
        }
        if (watched == Image_Artist_Pic) {
            AdvSmoothPanel1_Artist_Pic->hide();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Selection ---------------------------------------------------------------------------

void ActorsPage::showSelectedActor()
{
    m_form->ShowRecord();
}

// Completes what the form does for its bound fields: fills the read-only text and heading, finds
// the photo file and shows it.
void ActorsPage::onRecordShown(int row)
{
    RecordForm::setFieldText(Memo_Artists1, m_actors.cell(row, ColInformation));
    Label_Artists1->setText(Memo_Artists1->toPlainText());

    const QString found = actorPhoto(row);
    // Replaces the raw cell text by the path that was found, or by nothing when there is no such
    // file. saveActor() writes this field back to the photo column.
    Edit1_Artists1->setText(found);
    showPhoto(found);
    // The large view was opened for the earlier selection, so it closes with it.
    AdvSmoothPanel1_Artist_Pic->hide();
}

QString ActorsPage::actorPhoto(int row) const
{
    // A bare file name, or a path that leads nowhere here, is looked for among the photos kept
    // in the program's own folder.
    const QString photo = m_actors.cell(row, ColPhoto);
    // A blank cell means no photo, and the folder itself must not be taken for one.
    if (photo.trimmed().isEmpty())
        return {};
    const QFileInfo direct(RecordFilePath(photo));
    // A relative path is not accepted, as it would depend on the working directory. The cell's own
    // text is returned, so a caller that touches the file has to pass it through RecordFilePath()
    // again.
    if (direct.isAbsolute() && direct.isFile())
        return photo;
    // Another folder than kPhotoFolder: it lies under the program folder and is spelled with a
    // small "images", which counts on a case-sensitive file system. A cell with "x.jpg" is looked
    // for here as Actors/images/x.jpg.
    const QString kept = ProgramPath(QStringLiteral("Actors/images/") + photo);
    return QFileInfo(kept).isFile() ? kept : QString();
}

// Loads one file into the header photo, the large view and the editor's preview, so the three
// agree.
void ActorsPage::showPhoto(const QString& path)
{
    for (QLabel* box : {Image_Artists1, Image_Artist_Pic, Image_Actor1})
        LoadPictureQuietly(box, path);
}

void ActorsPage::clearPhotos()
{
    for (QLabel* box : {Image_Artists1, Image_Artist_Pic, Image_Actor1})
        box->clear();
}

// Switches to the given tab, then sizes, centres and raises the panel. On a page of 1000 by 700 it
// becomes 640 by 620 at x (1000 - 640) / 2 = 180 and y (700 - 620) / 2 = 40.
void ActorsPage::showEditPanel(int page)
{
    AdvPageControl_Actor1->setCurrentIndex(page);
    // As large as the page allows, up to a comfortable size, over the page's middle.
    const QSize size(std::min(width() - 16, 640), std::min(height() - 16, 620));
    // The lower limit wins over the page size: a page 300 wide gives 284, raised to 320. The
    // centre would then be at -10, so the position is held at 0 and the left edge stays visible.
    AdvSmoothPanel144_Actor1->resize(size.expandedTo(QSize(320, 320)));
    AdvSmoothPanel144_Actor1->move(
        std::max(0, (width() - AdvSmoothPanel144_Actor1->width()) / 2),
        std::max(0, (height() - AdvSmoothPanel144_Actor1->height()) / 2));
    AdvSmoothPanel144_Actor1->show();
    // The panel has to lie above its sibling widgets, as no layout keeps them apart.
    AdvSmoothPanel144_Actor1->raise();
}

void ActorsPage::browse(const QUrl& url)
{
    // Made on first use and kept, so later calls load into the same view.
    if (!m_browser) {
        m_browser = CreateSilentBrowser(QStringLiteral("WebBrowser_Actor1"), m_browserPage);
        m_browser->setAccessibleName(QStringLiteral("Actor web page"));
        m_browserPage->layout()->addWidget(m_browser);
    }
    m_browserUrl = url;
    m_browser->load(url);
}

// ---- The page's menu ---------------------------------------------------------------------

void ActorsPage::addInfoAndPhoto()
{
    // The hidden photo path is cleared with the visible fields, or the new actor would take over
    // the last one's photo. No row exists until Add is pressed.
    Edit_Actor1->clear();
    Memo_Actor1->clear();
    Edit1_Artists1->clear();
    Image_Actor1->clear();
    showEditPanel(PageAddEdit);
}

void ActorsPage::editInfo()
{
    // Reads the record anew, so leftovers from an abandoned edit do not show up in the panel.
    showSelectedActor();
    showEditPanel(PageAddEdit);
}

void ActorsPage::saveList()
{
    CreateFolderPath(DataPath(kPhotoFolder));
    // The message appears after a successful save alone.
    if (SaveTable(m_actors, m_form->tableFilePath()))
        dialogs().showMessage(QStringLiteral("Artist list saved."));
}

// Removes the selected actor in a fixed order: ask, remove the row, write the table, then trash
// the photo and empty the fields. A save that fails stops before the photo, so the actor and the
// file stay together.
void ActorsPage::deleteArtistInfo()
{
    const int row = m_actors.currentRow();
    // Row 0 holds the headers and must never be removed.
    if (!m_actors.hasDataRow() || row < 1 || row >= m_actors.rowCount())
        return;
    if (!dialogs().askYesNo(QStringLiteral("Delete selected artist?")))
        return;
    // The actor's own photo goes with it, not whatever picture the panel was last given.
    const QString photo = actorPhoto(row);
    // Copied before the removal, for putting the table back. Just one of the two branches below
    // uses it up by moving from it.
    GridRows before = m_actors.rows();
    {
        // The hold lasts for this block alone, so it has ended before the table is sorted and
        // saved.
        const RecordForm::Hold hold(*m_form);
        m_actors.removeRow(row);
    }
    // The last actor's removal is written too: the file is not written at close, and the
    // actor would otherwise come back at the next start.
    if (m_actors.hasDataRow()) {
        // Gets the old rows and the old current row along with the sort column; on false nothing
        // more is done.
        if (!m_form->sortAndSave(ColName, std::move(before), row))
            return;
    } else if (!SaveTable(m_actors, m_form->tableFilePath())) {
        // With no actor left there is nothing to sort, so this branch saves directly and does its
        // own undoing: the old rows come back and the same row becomes current again.
        const RecordForm::Hold hold(*m_form);
        m_actors.replaceRows(std::move(before), ColumnCount);
        m_actors.setCurrentRow(row);
        return;
    }
    // The photo goes to the desktop's trash, so a slip can still be undone there.
    const QString photoFile = RecordFilePath(photo);
    // The strip loses its entry once the file has really moved; if the move fails, the picture
    // stays listed.
    if (!photo.isEmpty() && MoveFileToTrash(photoFile))
        Artist->model()->removeEntry(int(Artist->paths().indexOf(photoFile)));
    Edit_Actor1->clear();
    Memo_Actor1->clear();
    Memo_Artists1->clear();
    Edit1_Artists1->clear();
    Label_Artists1->clear();
    clearPhotos();
    // The fields were emptied by hand, so the form must stop treating them as the record it last
    // showed.
    m_form->forgetRecord();
    dialogs().showMessage(kDeleted);
}

void ActorsPage::getImageOfActor()
{
    // The name field holds the selected record's name even while the panel is hidden, so this
    // works straight from the context menu.
    browse(ActorImageSearchUrl(Edit_Actor1->text()));
    Artist->setVisibleColumns(8);
    showEditPanel(PageBrowser);
}

void ActorsPage::getInfoAboutActor()
{
    // Searches for the name as the field holds it; nothing is downloaded or stored.
    browse(ActorArticleUrl(Edit_Actor1->text()));
    showEditPanel(PageBrowser);
}

// ---- The add/edit panel ------------------------------------------------------------------

void ActorsPage::addActor()
{
    // Remembered so a failed save can return to the actor that was selected before.
    const int current = m_actors.currentRow();
    GridRows before = m_actors.rows();
    {
        // The new actor becomes the current one and stays so through the sort.
        const RecordForm::Hold hold(*m_form);
        const int oldCount = m_actors.rowCount();
        AppendGridRow(m_actors, m_form->recordTexts());
        // Appending need not make the table longer, so the row counts are compared. From 5 rows to
        // 6 the new actor is in row 5; with an unchanged count it is taken to be in row 1.
        m_actors.setCurrentRow(m_actors.rowCount() > oldCount ? m_actors.rowCount() - 1 : 1);
    }
    // On failure the panel stays open with the typed values, ready for another try.
    if (!m_form->sortAndSave(ColName, std::move(before), current))
        return;
    m_form->ShowRecord();
    AdvSmoothPanel144_Actor1->hide();
    dialogs().showMessage(kAdded);
}

// Writes the fields over the current row, then sorts and saves. A renamed actor can move to
// another row, so the record is shown again afterwards.
void ActorsPage::saveActor()
{
    const int row = m_actors.currentRow();
    if (row < 1 || row >= m_actors.rowCount())
        return;
    GridRows before = m_actors.rows();
    const std::pair<int, QWidget*> fields[] = {
        {ColName, Edit_Actor1}, {ColInformation, Memo_Actor1}, {ColPhoto, Edit1_Artists1}};
    // Set cell by cell, so further columns in a loaded table keep their contents.
    for (const auto& [column, field] : fields)
        m_actors.setCell(row, column, RecordForm::fieldText(field));
    if (!m_form->sortAndSave(ColName, std::move(before), row))
        return;
    m_form->ShowRecord();
    AdvSmoothPanel144_Actor1->hide();
    dialogs().showMessage(kChanged);
}

// Takes a picture from disk for the actor in the editor. The file is not copied to the photo
// folder: its path goes into the hidden field, and Add or Save stores it.
void ActorsPage::loadPhotoOfActor()
{
    const QString path = dialogs().openFileName(
        QStringLiteral("Load Photo of Actor"), DataPath(kPhotoFolder),
        QStringLiteral("Pictures (*.jpg *.jpeg *.png *.bmp *.gif *.webp);;All files (*)"));
    if (path.isEmpty())
        return;
    Edit1_Artists1->setText(path);
    showPhoto(path);
    AdvPageControl_Actor1->setCurrentIndex(PageAddEdit);
}

// ---- Photos ------------------------------------------------------------------------------

void ActorsPage::showLargePhoto()
{
    // Loaded again from the path field, so the large view shows the photo that is now chosen.
    LoadPictureQuietly(Image_Artist_Pic, Edit1_Artists1->text());
    // Beside the list, over the header.
    AdvSmoothPanel1_Artist_Pic->move(AdvStringGrid1_Artists1->geometry().topRight() + QPoint(8, 0));
    AdvSmoothPanel1_Artist_Pic->show();
    AdvSmoothPanel1_Artist_Pic->raise();
}

// Opens a clicked strip picture in the large view and makes it the chosen photo. The record keeps
// its old one until Add or Save.
void ActorsPage::takeStripPhoto(const QString& path)
{
    QString file = path;
    // Of a relative path the file name alone counts: "a/b/x.jpg" is looked for as x.jpg in the
    // photo folder under the data folder.
    if (QDir::isRelativePath(path))
        file = DataPath(kPhotoFolder) + QLatin1Char('/') + QFileInfo(path).fileName();
    // Checked before anything changes, so a picture that has vanished leaves the chosen photo as
    // it was.
    if (!QFileInfo(RecordFilePath(file)).isFile()) {
        dialogs().showMessage(QStringLiteral("Image not found: ") + file);
        return;
    }
    LoadPictureQuietly(Image_Artist_Pic, file);
    Edit1_Artists1->setText(file);
    AdvSmoothPanel1_Artist_Pic->move(AdvStringGrid1_Artists1->geometry().topRight() + QPoint(8, 0));
    AdvSmoothPanel1_Artist_Pic->show();
    AdvSmoothPanel1_Artist_Pic->raise();
}

// ---- Look-ups ----------------------------------------------------------------------------

void ActorsPage::setBusy(bool busy)
{
    m_busy = busy;
    SpeedButton_Search_Actor1->setEnabled(!busy);
    // The whole search menu is blocked, the entry that merely opens a web page included.
    for (QAction* action : AdvPopupMenu23_Search->actions())
        action->setEnabled(!busy);
    if (busy) {
        // Each look-up starts with the flag down; the page's destructor is what raises it.
        m_cancel->store(false);
    } else {
        // Sent after the controls are enabled and m_busy is false, so a receiver may start the
        // next look-up at once.
        Q_EMIT lookupFinished();
    }
}

// Runs either look-up: fetch is the ActorLookup method to call on the worker, and show puts its
// answer on the page. The result type follows from fetch, so both must agree on Answer.
template <typename Answer, typename Show>
void ActorsPage::lookUp(Answer (ActorLookup::*fetch)(const QString&) const, Show show)
{
    // The disabled buttons do not stop a direct call, so a second look-up is refused here as well.
    if (m_busy)
        return;
    const QString name = Edit_Actor1->text().trimmed();
    if (name.isEmpty()) {
        dialogs().showMessage(QStringLiteral("Please enter an actor name."));
        return;
    }
    setBusy(true);
    const QString title = ActorTitle(name);
    // The worker gets its own share of the flag and a copy of the title. It never reads the page's
    // fields, which belong to the window's thread.
    const auto cancel = m_cancel;
    m_worker = RunInBackground<Answer>(
        this, [fetch, title, cancel] { return (ActorLookup(cancel.get()).*fetch)(title); },
        [this, show = std::move(show)](Answer answer) {
            // The answer is shown first and the controls are released after it, so no new look-up
            // starts while the old result is being handled.
            show(answer);
            setBusy(false);
        });
}

// Downloads the actor's page picture and offers it in the editor. When no picture is found or no
// answer comes, the photo chosen so far stays in place.
void ActorsPage::searchActorsImage()
{
    lookUp(&ActorLookup::fetchPhoto, [this](const ActorLookup::Photo& photo) {
        switch (photo.outcome) {
        case ActorLookup::Outcome::Found:
            // The photo field takes the stored photo, so Add and Save keep it.
            Edit1_Artists1->setText(photo.path);
            LoadPictureQuietly(Image_Actor1, photo.path);
            break;
        case ActorLookup::Outcome::NotFound:
            dialogs().showMessage(QStringLiteral("No image found for this actor."));
            break;
        case ActorLookup::Outcome::DownloadFailed:
            // An answer did name a picture, but it could not be fetched or stored, so the preview
            // is emptied and the error text says which step failed.
            Image_Actor1->clear();
            dialogs().showError(photo.error);
            break;
        case ActorLookup::Outcome::Failed:
            dialogs().showMessage(QStringLiteral("Unable to fetch image info."));
            break;
        }
    });
}

// Opens the actor's article in the browser tab instead of downloading, so it needs no worker and
// leaves the photo field alone.
void ActorsPage::searchActorsImage2()
{
    browse(ActorArticleUrl(Edit_Actor1->text()));
    showEditPanel(PageBrowser);
}

void ActorsPage::searchActorsInformation()
{
    lookUp(&ActorLookup::fetchBiography, [this](const ActorLookup::Biography& biography) {
        switch (biography.outcome) {
        case ActorLookup::Outcome::Found:
            // Replaces whatever was typed in the information field. The table is unchanged until
            // Add or Save.
            Memo_Actor1->setPlainText(biography.text);
            break;
        case ActorLookup::Outcome::NotFound:
            dialogs().showMessage(QStringLiteral("No biography found."));
            break;
        // fetchBiography() does not return this outcome; it is listed so the switch covers the
        // whole enum.
        case ActorLookup::Outcome::DownloadFailed:
        case ActorLookup::Outcome::Failed:
            dialogs().showMessage(QStringLiteral("Unable to fetch Wikipedia data."));
            break;
        }
    });
}

} // namespace duv
