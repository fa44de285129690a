/*
 * Builds the sports card page: one tab per league list, beside a single set of edit fields and
 * pictures that all the leagues share. A click on a row makes its SportsLeague fill the fields
 * through its RecordForm, whose recordShown signal then has the page load the pictures from the
 * hidden path edits. Add and Save run the other way, from the fields into the table and its file.
 * Because the fields are shared, a menu command first switches to its league's tab without
 * refilling them. The widgets must exist before they are bound to the forms and wired.
 */
#include "collections/sports/SportsPage.h"

#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "services/PictureStrip.h"
#include "services/ScanPanel.h"
#include "services/ToolPanelTab.h"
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
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace duv {

using namespace sports;

namespace {

// Relative to the data root, so it is passed through DataPath before use.
const QString kImagesFolder = QStringLiteral("Sports/Images");
const QString kPlaceholder = QStringLiteral("Sports/questionmark.jpg");
const QString kPictureHint = QStringLiteral("Click to ad image");
const QStringList kCategories = {QStringLiteral("Baseball"), QStringLiteral("Basketball"),
                                 QStringLiteral("Football"), QStringLiteral("Hockey"),
                                 QStringLiteral("Soccer")};

QLineEdit* lineEdit(const char* name, QWidget* parent)
{
    return named(new QLineEdit(parent), name);
}

// The size is fixed so that loading a picture does not shift the layout, and the filled background
// keeps an empty box visible.
QLabel* pictureBox(const QString& name, const QString& spoken, const QSize& size, QWidget* parent)
{
    auto* box = new QLabel(parent);
    box->setObjectName(name);
    setAccessible(box, spoken);
    box->setFixedSize(size);
    box->setAlignment(Qt::AlignCenter);
    box->setFrameShape(QFrame::StyledPanel);
    box->setBackgroundRole(QPalette::Base);
    box->setAutoFillBackground(true);
    return box;
}

} // namespace

// Takes one table per league in the order of kLeagues; each pointer is dereferenced here and must
// not be null. The same index then stands for the league, its table and its tab throughout the
// page, so the tabs must be added in this order.
SportsPage::SportsPage(const std::array<GridTable*, kLeagueCount>& tables, PageHost& host,
                       QWidget* parent)
    : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("Sports"));
    setAccessibleName(QStringLiteral("Sports"));
    setToolTip(QStringLiteral("Right Click"));
    PageControl_sports = named(new QTabWidget(this), "PageControl_sports");
    setAccessible(PageControl_sports, QStringLiteral("Leagues"));
    for (int i = 0; i < kLeagueCount; ++i) {
        m_leagues[i] = new SportsLeague(kLeagues[i], *tables[i], PageControl_sports, this);
        setAccessible(m_leagues[i]->grid(),
                      QStringLiteral("%1 cards").arg(QLatin1String(kLeagues[i].name)));
        m_leagues[i]->grid()->setMinimumHeight(120);
        PageControl_sports->addTab(m_leagues[i]->grid(), QLatin1String(kLeagues[i].name));
    }
    buildPage();
    buildPopupMenu();
    bindLeagues();
    wireEvents();
    AdvSmoothImageListBox1_Sports->fillFromFolder(DataPath(kImagesFolder));
    // The banner is connected to changes of the name only, so it gets its first text by hand.
    AdvSmoothLabel1_sports->setText(s1_sports->text());
}

// The leagues and widgets go with the page through Qt's parent ownership; the tables are only
// referenced and stay with whoever passed them in.
SportsPage::~SportsPage() = default;

// Creates the widgets that bindLeagues and wireEvents rely on, so the constructor runs it before
// either.
void SportsPage::buildPage()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(PageControl_sports, 2);

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    AdvSmoothLabel1_sports = named(new QLabel(this), "AdvSmoothLabel1_sports");
    setAccessible(AdvSmoothLabel1_sports, QStringLiteral("Card name banner"));
    QFont bannerFont = AdvSmoothLabel1_sports->font();
    bannerFont.setPointSizeF(bannerFont.pointSizeF() * 2);
    bannerFont.setBold(true);
    AdvSmoothLabel1_sports->setFont(bannerFont);
    // Without an explicit minimum, a label asks for the width of its whole text, and a long card
    // name at this font size would push the page wider.
    AdvSmoothLabel1_sports->setMinimumWidth(100);
    right->addWidget(AdvSmoothLabel1_sports);
    right->addWidget(buildFields());
    right->addWidget(buildPictures());
    right->addStretch();
    top->addLayout(right, 3);
    layout->addLayout(top, 1);

    AdvSmoothImageListBox1_Sports =
        new PictureStrip(QStringLiteral("AdvSmoothImageListBox1_Sports"), this);
    AdvSmoothImageListBox1_Sports->setHeader(QStringLiteral("SPORTS CARD VIEWER"));
    AdvSmoothImageListBox1_Sports->setSpokenName(QStringLiteral("Sports card pictures"));
    AdvSmoothImageListBox1_Sports->setFixedHeight(150);
    layout->addWidget(AdvSmoothImageListBox1_Sports);
}

QWidget* SportsPage::buildFields()
{
    auto* fields = new QWidget(this);
    auto* columns = new QHBoxLayout(fields);
    columns->setContentsMargins(0, 0, 0, 0);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    // Stores the new edit in the member passed by reference. Rows appear in the order of the
    // calls, which is why the category box is added by hand between s11_sports and s13_sports.
    const auto addLine = [fields](QFormLayout* form, QLineEdit*& edit, const char* name,
                                  const char* label) {
        edit = lineEdit(name, fields);
        form->addRow(QLatin1String(label), edit);
    };
    addLine(left, s1_sports, "s1_sports", "Card Name:");
    addLine(left, s2_sports, "s2_sports", "Location:");
    addLine(left, s3_sports, "s3_sports", "Series:");
    addLine(left, s4_sports, "s4_sports", "Theme:");
    addLine(left, s5_sports, "s5_sports", "Card #:");
    addLine(left, s6_sports, "s6_sports", "Value:");
    addLine(left, s7_sports, "s7_sports", "Team:");
    addLine(left, s8_sports, "s8_sports", "Card Date:");
    addLine(right, s9_sports, "s9_sports", "Aquired:");
    addLine(right, s10_sports, "s10_sports", "Drafted:");
    addLine(right, s11_sports, "s11_sports", "Condition:");
    s12_sports = named(new QComboBox(fields), "s12_sports");
    // Editable, so a category outside the five suggestions can be typed as well.
    s12_sports->setEditable(true);
    s12_sports->addItems(kCategories);
    // Adding items to an empty combo box selects the first one. Without this reset, a card added
    // without touching the box would be stored as "Baseball".
    s12_sports->setCurrentIndex(-1);
    right->addRow(QStringLiteral("Category:"), s12_sports);
    addLine(right, s13_sports, "s13_sports", "Buy Price:");
    addLine(right, s14_sports, "s14_sports", "Position:");
    addLine(right, s15_sports, "s15_sports", "Buy Date:");

    // Every field label names its field for screen readers.
    for (QFormLayout* form : {left, right})
        for (int row = 0; row < form->rowCount(); ++row)
            if (auto* label =
                    qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget()))
                label->setBuddy(form->itemAt(row, QFormLayout::FieldRole)->widget());
    return fields;
}

QWidget* SportsPage::buildPictures()
{
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* notesRow = new QHBoxLayout;
    auto* notes = new QGroupBox(QStringLiteral("Notes:"), box);
    auto* notesLayout = new QVBoxLayout(notes);
    Memo1_sports = named(new QPlainTextEdit(notes), "Memo1_sports");
    setAccessible(Memo1_sports, QStringLiteral("Notes"));
    Memo1_sports->setMinimumHeight(Memo1_sports->fontMetrics().lineSpacing() * 3);
    Memo1_sports->setMaximumHeight(140);
    notesLayout->addWidget(Memo1_sports);
    notesRow->addWidget(notes, 1);
    Image77 =
        pictureBox(QStringLiteral("Image77"), QStringLiteral("Card picture"), QSize(90, 125), box);
    notesRow->addWidget(Image77);
    layout->addLayout(notesRow);

    layout->addWidget(new QLabel(QStringLiteral("Click on images to add..."), box));
    auto* cards = new QHBoxLayout;
    for (int k = 0; k < kImageCount; ++k) {
        const QString number = QString::number(k + 1);
        m_cardPictures[k] =
            pictureBox(QStringLiteral("card%1_sports").arg(number),
                       QStringLiteral("Card picture %1").arg(number), QSize(90, 125), box);
        m_cardPictures[k]->setToolTip(kPictureHint);
        m_cardPictures[k]->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so the page watches its mouse events in eventFilter.
        m_cardPictures[k]->installEventFilter(this);
        cards->addWidget(m_cardPictures[k]);
        // The picture's path, kept out of sight as the table keeps it.
        m_pathEdits[k] = new QLineEdit(box);
        m_pathEdits[k]->setObjectName(QStringLiteral("Edit%1_sports").arg(number));
        setAccessible(m_pathEdits[k], QStringLiteral("Card picture %1 file").arg(number));
        m_pathEdits[k]->hide();
    }
    cards->addStretch();
    layout->addLayout(cards);

    Edit77_sports = lineEdit("Edit77_sports", box);
    setAccessible(Edit77_sports, QStringLiteral("Viewed picture file"));
    Edit77_sports->hide();
    return box;
}

void SportsPage::buildPopupMenu()
{
    PopupMenu1_sports = named(new QMenu(this), "PopupMenu1_sports");
    // The slot parameter is auto because each lambda passed in has its own type. Those lambdas
    // capture the league index by value, since they run long after the loop has ended. The object
    // names combine league and command, as in "NFL_AddCard".
    const auto add = [this](QMenu* menu, const QString& text, const QString& name, auto slot) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
    };
    for (int i = 0; i < kLeagueCount; ++i) {
        const QString league = QLatin1String(kLeagues[i].name);
        QMenu* sub = PopupMenu1_sports->addMenu(league);
        add(sub, QStringLiteral("Add Card"), league + QStringLiteral("_AddCard"),
            [this, i] { addCard(i); });
        add(sub, QStringLiteral("Save Card"), league + QStringLiteral("_SaveCard"),
            [this, i] { saveCard(i); });
        add(sub, QStringLiteral("Delete Card"), league + QStringLiteral("_DeleteCard"),
            [this, i] { deleteCard(i); });
    }
    QMenu* search = PopupMenu1_sports->addMenu(QStringLiteral("Search Sport Cards"));
    for (int i = 0; i < kLeagueCount; ++i) {
        const QString league = QLatin1String(kLeagues[i].name);
        add(search, league + QStringLiteral(" Player Card"), league + QStringLiteral("_Search"),
            [this, i] { searchCards(i); });
    }
    add(PopupMenu1_sports, QStringLiteral("Scan Sports Card"), QStringLiteral("ScanSportsCard"),
        [this] { scanCard(); });
    add(PopupMenu1_sports, QStringLiteral("Clear All Fields"), QStringLiteral("ClearAllFields"),
        [this] { clearFields(); });
}

// Ties columns 1 to 21 to the shared widgets, in column order and without a gap: s1_sports to
// s15_sports are columns 1 to 15 and the notes column 16. SportsLeague::saveCard takes the text
// for column c from position c - 1, so a new column needs its field in the matching place.
void SportsPage::bindLeagues()
{
    QList<std::pair<int, QWidget*>> fields = {
        {ColName, s1_sports},      {ColLocation, s2_sports},   {ColSeries, s3_sports},
        {ColTheme, s4_sports},     {ColCardNumber, s5_sports}, {ColValue, s6_sports},
        {ColTeam, s7_sports},      {ColCardDate, s8_sports},   {ColAcquired, s9_sports},
        {ColDrafted, s10_sports},  {ColCondition, s11_sports}, {ColCategory, s12_sports},
        {ColBuyPrice, s13_sports}, {ColPosition, s14_sports},  {ColBuyDate, s15_sports},
        {ColNotes, Memo1_sports},
    };
    // The hidden path edits are bound, not the picture labels: k = 0 gives column 17 (ColImage1)
    // and k = 4 gives column 21 (ColImage5).
    for (int k = 0; k < kImageCount; ++k)
        fields.append({ColImage1 + k, m_pathEdits[k]});
    for (SportsLeague* league : m_leagues) {
        league->bindFields(fields);
        // The picture labels are not bound fields, so they have to be reloaded whenever a form
        // shows a record.
        connect(&league->form(), &RecordForm::recordShown, this, &SportsPage::showCardPictures);
    }
}

void SportsPage::wireEvents()
{
    for (int i = 0; i < kLeagueCount; ++i) {
        connect(m_leagues[i]->grid(), &StringGrid::cellClicked, this,
                [this, i](int row) { leagueClicked(i, row); });
        // Once the page has written a league's file, the close writes it too.
        connect(m_leagues[i], &SportsLeague::written, this,
                [this, i] { m_host.markFilePresent(QLatin1String(kLeagues[i].file)); });
    }
    // Adding the first tab moves the index from -1 to 0 and emits currentChanged. Connecting only
    // now keeps leagueShown from running while the page is still being built.
    connect(PageControl_sports, &QTabWidget::currentChanged, this, &SportsPage::leagueShown);
    connect(s1_sports, &QLineEdit::textChanged, AdvSmoothLabel1_sports, &QLabel::setText);
    connect(AdvSmoothImageListBox1_Sports, &PictureStrip::pictureClicked, this,
            &SportsPage::takeStripPicture);
}

void SportsPage::pageShown()
{
    AdvSmoothImageListBox1_Sports->setVisibleColumns(8);
}

void SportsPage::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu1_sports->popup(event->globalPos());
}

// The event type is tested first because the cast to QMouseEvent holds only for mouse events. A
// left release on a card picture opens the file dialog and is consumed; everything else goes on as
// usual, including the right click that brings up the menu.
bool SportsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int k = 0; k < kImageCount; ++k)
            if (watched == m_cardPictures[k]) {
                chooseCardPicture(k);
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

// setCurrentIndex emits currentChanged before it returns, and leagueShown would then fill the
// shared fields from the new tab's current row. The flag stops that: a card typed while NFL is
// open and added through the NBA menu keeps its text instead of being replaced by an NBA card.
void SportsPage::switchTo(int league)
{
    m_switching = true;
    PageControl_sports->setCurrentIndex(league);
    m_switching = false;
}

// Runs for tab changes by the user; an index of -1 would mean no tab. If the league's current row
// has no card name, fillFromRow changes nothing and the fields keep their previous contents.
void SportsPage::leagueShown(int league)
{
    if (!m_switching && league >= 0)
        m_leagues[league]->fillFromRow();
}

// Reads the path from the clicked row of the table, not from the fields. The preview column
// differs by league: NFL uses column 17, NBA column 18, and so on to MLS with column 21. Only the
// first league also repeats the picture in Image77.
void SportsPage::leagueClicked(int league, int row)
{
    const QString path = m_leagues[league]->table().cell(row, kLeagues[league].previewColumn);
    if (league == 0)
        LoadPictureQuietly(Image77, path);
    m_host.showFloatingPicture(path);
}

// Depends on the form having put the record's paths into the hidden edits first.
void SportsPage::showCardPictures()
{
    // A missing or unreadable picture stays empty without a word.
    for (int k = 0; k < kImageCount; ++k)
        LoadPictureQuietly(m_cardPictures[k], m_pathEdits[k]->text());
    AdvSmoothLabel1_sports->setText(s1_sports->text());
}

// Changes only what the labels show. The path edits are left alone, so the placeholder's path does
// not end up in a card.
void SportsPage::showPlaceholders()
{
    const QString placeholder = DataPath(kPlaceholder);
    for (QLabel* picture : m_cardPictures)
        LoadPictureQuietly(picture, placeholder);
}

void SportsPage::addCard(int league)
{
    switchTo(league);
    m_leagues[league]->addCard();
}

void SportsPage::saveCard(int league)
{
    switchTo(league);
    m_leagues[league]->saveCard();
}

// The fields are cleared only when the delete was written, so after a failure the card is still
// there to see. Once they are empty, a Save right after the delete writes nothing over the row
// that has become current.
void SportsPage::deleteCard(int league)
{
    switchTo(league);
    if (m_leagues[league]->deleteCard())
        clearFields();
}

void SportsPage::clearFields()
{
    // Every league's form is bound to these same fields; one clears them for all.
    m_leagues[0]->form().ClearRecordFields();
    showPlaceholders();
}

// Cancelling, or choosing something that is not an existing file, keeps the earlier picture.
// Otherwise the path goes into the hidden edit, from where the next Add or Save takes it into the
// table.
void SportsPage::chooseCardPicture(int picture)
{
    const QString path = dialogs().openFileName(QStringLiteral("Choose Card Image"),
                                                DataPath(kImagesFolder), PictureFileFilter());
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    m_pathEdits[picture]->setText(path);
    LoadPictureQuietly(m_cardPictures[picture], path);
}

// Keeps just the file name and puts it behind the images folder the strip was filled from, so
// "x/card.jpg" becomes "card.jpg" in Sports/Images. This is for viewing: the five pictures of the
// card and their paths do not change.
void SportsPage::takeStripPicture(const QString& path)
{
    const QString picture = DataPath(kImagesFolder) + QLatin1Char('/') + QFileInfo(path).fileName();
    Edit77_sports->setText(picture);
    LoadPictureQuietly(Image77, picture);
    m_host.showFloatingPicture(picture);
}

// Searches for the name now in the shared field, which switchTo leaves untouched, so the league
// decides only which tab is shown. "Rookie" is looked up as "Rookie sports cards".
void SportsPage::searchCards(int league)
{
    switchTo(league);
    shell().openUrl(WebSearchUrl(kImageSearch, s1_sports->text() + QStringLiteral(" sports cards"),
                                 Blanks::Plus));
}

void SportsPage::scanCard()
{
    // A host may return no tool panels; the command then does nothing.
    if (ToolPanelTab* panels = m_host.toolPanels())
        panels->slideOut(kScanPanelCaption);
}

} // namespace duv
