/*
 * Builds the page on which one game collection is browsed and edited, and keeps four things in
 * step: the grid, the entry fields, the cover pictures and the table behind them. The table is
 * shared: RecordForm moves a row between it and the bound fields, while the grid shows it and
 * draws its last bound column as stars. The constructor first shapes the table, then makes the
 * widgets, then binds them to the form and connects the signals last, because each stage uses
 * pointers set by the one before. After that, menus, buttons and clicks drive the page, and the
 * form's signals report back which record is shown or was written. Searches and the HTML export
 * read the table, not the fields, so they work with what the table holds at that moment.
 */
#include "collections/games/GamePage.h"

#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "services/HtmlExport.h"
#include "services/PictureStrip.h"
#include "services/WebSearch.h"
#include "store/GridTable.h"
#include "store/PictureLoader.h"
#include "store/RecordForm.h"
#include "store/StringGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>
#include <tuple>

namespace duv {

namespace {

// These three texts go to the record form in bindRecordForm, in the order added, changed, deleted.
const QString kAdded = QStringLiteral("Confirmation, You have added your Game info");
const QString kChanged = QStringLiteral("Confirmation, You have changed your Game info");
const QString kDeleted = QStringLiteral("Confirmation, You have Deleted your Game info");
// One name for two uses: the form's file path is built from it, and the host is told under the
// same name that the file is now present. If the two differed, the host would mark a file other
// than the one the form was given.
const QString kTableFile = QStringLiteral("Game.csv");

// The presets as the collection has always offered them, trailing blanks included: a record
// saved with "DS Nintendo " must find its entry again.
const QStringList kPlatforms = {
    QStringLiteral("3D SWii "),
    QStringLiteral("Advance Game Cube "),
    QStringLiteral("DS Nintendo "),
    QStringLiteral("Famicom Disk System"),
    QStringLiteral("Game Boy"),
    QStringLiteral("Nintendo 64"),
    QStringLiteral("Nintendo Entertainment System"),
    QStringLiteral("Nintendo Switch 2"),
    QStringLiteral("PC"),
    QStringLiteral("Playstation 3"),
    QStringLiteral("Super Nintendo Entertainment System"),
    QStringLiteral("Switch"),
    QStringLiteral("U Nintendo "),
    QStringLiteral("Wii Nintendo "),
};
const QStringList kMediaTypes = {QStringLiteral("Blu-ray"), QStringLiteral("DVD-ROM")};
const QStringList kSeries = {QStringLiteral("Unreal Tournament")};
const QStringList kCategories = {QStringLiteral("Action Games"),
                                 QStringLiteral("Shooter Action Games")};
const QStringList kClassifications = {QStringLiteral("Mature")};
const QStringList kLanguages = {QStringLiteral("English")};
// Both the entries of the rating drop-down and the test in chooseRating, which compares text with
// this list. A sixth rating would also need kStars raised, or the delegate would show "6" as plain
// text, and the "of 5" label beside the field changed.
const QStringList kRatings = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                              QStringLiteral("4"), QStringLiteral("5")};

// Sets the number of stars drawn, the highest value accepted as a rating and the width asked for
// in sizeHint, so these three cannot drift apart.
constexpr int kStars = 5;

// The rating column as five stars, grey and green, for every row however long the list.
class StarRatingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Works from the cell's display text alone. An empty cell counts as 0 and gives five grey
    // stars, "3" gives three green and two grey, and "7", "3.5" or "good" fall through to the
    // ordinary text drawing.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        bool isNumber = false;
        const QString text = index.data(Qt::DisplayRole).toString().trimmed();
        // An empty text skips the conversion and leaves isNumber false, which is why the test
        // below asks for non-empty text before it looks at the flag.
        const int value = text.isEmpty() ? 0 : text.toInt(&isNumber);
        if (!text.isEmpty() && (!isNumber || value < 0 || value > kStars)) {
            // Typed text that is no rating shows as it is.
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The cell's background and selection as the view draws them, without its text.
        QStyleOptionViewItem plain = option;
        // Has to come before the text is cleared, since it fills the option from the model,
        // display text included. Clearing first would let the text come back and be drawn beneath
        // the stars.
        initStyleOption(&plain, index);
        plain.text.clear();
        const QWidget* view = plain.widget;
        // An option may carry no widget; the application's style then draws the cell instead.
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, view);
        // The view uses the same painter for its other cells, so the pen, brush and antialiasing
        // set here must be undone by the restore at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect box = option.rect.adjusted(2, 2, -2, -2);
        // A star's square is limited by the height or by a fifth of the width, whichever is
        // smaller, so five fit. A cell of 100 by 24 leaves a box of 96 by 20, and min(20, 19.2)
        // gives squares of 19.2.
        const qreal size = std::min<qreal>(box.height(), box.width() / qreal(kStars));
        for (int i = 0; i < kStars; ++i) {
            // Centres lie half a square in from the left edge and then one square apart: with
            // squares of 19.2 they are at 9.6, 28.8, 48 and so on. QRect::center() gives whole
            // pixels, so half a pixel is added to reach the middle of that pixel row.
            const QPointF centre(box.left() + size * (i + 0.5), box.center().y() + 0.5);
            painter->setPen(Qt::NoPen);
            // Star i is green while i is below the value, so a value of 2 colours the stars 0 and
            // 1.
            painter->setBrush(i < value ? QColor(0, 255, 0) : QColor(192, 192, 192));
            painter->drawPath(star(centre, size / 2));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The normal hint sets the height, and the width is widened to five squares of that
        // height: a hint 20 high asks for at least 100 across. Without this a short text such as
        // "4" would ask for a column too narrow for full-sized stars.
        const QSize hint = QStyledItemDelegate::sizeHint(option, index);
        return {std::max(hint.width(), hint.height() * kStars), hint.height()};
    }

private:
    // Walks ten corners around the centre, 36 degrees apart, switching between the outer radius
    // and 0.45 of it. With a radius of 10 the points lie at 10 and the notches at 4.5.
    static QPainterPath star(const QPointF& centre, qreal radius)
    {
        QPainterPath path;
        for (int i = 0; i < 10; ++i) {
            const qreal r = i % 2 == 0 ? radius : radius * 0.45;
            // Starts at 90 degrees so that the first point is at the top. The sine is subtracted
            // below because y grows downwards in painter coordinates; adding it would turn the
            // star upside down.
            const qreal angle = std::numbers::pi / 2 + i * std::numbers::pi / 5;
            const QPointF point(centre.x() + r * std::cos(angle), centre.y() - r * std::sin(angle));
            if (i == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        path.closeSubpath();
        return path;
    }
};

// Makes an editable list, so the entries are suggestions and a record may hold a value that is not
// among them.
QComboBox* dropDown(const char* name, const QStringList& items, QWidget* parent)
{
    auto* box = named(new QComboBox(parent), name);
    box->setEditable(true);
    // Typed text goes into the record, never into the presets.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    // Adding items to an empty combo box selects the first one. Without this reset a new form
    // would start with a preset already filled in, and a game could be saved with it unnoticed.
    box->setCurrentIndex(-1);
    return box;
}

QPlainTextEdit* memo(const char* name, QWidget* parent)
{
    auto* edit = named(new QPlainTextEdit(parent), name);
    // A plain text edit takes the Tab key as a character by default, which would trap keyboard
    // users in the field.
    edit->setTabChangesFocus(true);
    edit->setMinimumHeight(edit->fontMetrics().lineSpacing() * 3);
    return edit;
}

// A QLabel has no clicked signal. The hand cursor and the hint promise a click, and eventFilter
// delivers it once wireEvents has installed the filter on the label.
QLabel* pictureBox(const char* name, const QString& spoken, const QString& hint, QWidget* parent)
{
    auto* box = named(new QLabel(parent), name);
    setAccessible(box, spoken, hint);
    box->setToolTip(hint);
    box->setAlignment(Qt::AlignCenter);
    box->setCursor(Qt::PointingHandCursor);
    box->setFrameShape(QFrame::StyledPanel);
    box->setBackgroundRole(QPalette::Base);
    box->setAutoFillBackground(true);
    return box;
}

// A form row whose label names its field for screen readers.
void addRow(QFormLayout* form, const QString& label, QWidget* field, QWidget* buddy = nullptr)
{
    auto* caption = new QLabel(label, form->parentWidget());
    // The buddy gets the focus from the label's shortcut, as with "&Original Title:". When the
    // field is a holder widget with buttons inside, the caller passes the inner drop-down as
    // buddy, because the holder is not the part one types in.
    caption->setBuddy(buddy ? buddy : field);
    form->addRow(caption, field);
}

// A labelled row of a line field, a memo or a drop-down list, made in the form's widget.
QLineEdit* lineRow(QFormLayout* form, const char* name, const QString& label)
{
    // The form layout must already be set on its widget, as all callers here do by passing the
    // widget to the layout's constructor. Otherwise parentWidget() is null and the field is made
    // without a parent.
    auto* edit = named(new QLineEdit(form->parentWidget()), name);
    addRow(form, label, edit);
    return edit;
}

QPlainTextEdit* memoRow(QFormLayout* form, const char* name, const QString& label)
{
    QPlainTextEdit* edit = memo(name, form->parentWidget());
    addRow(form, label, edit);
    return edit;
}

QComboBox* dropDownRow(QFormLayout* form, const char* name, const QStringList& items,
                       const QString& label)
{
    QComboBox* box = dropDown(name, items, form->parentWidget());
    addRow(form, label, box);
    return box;
}

} // namespace

// The position in this list is what ties a menu entry to its search: buildPopupMenus captures the
// index and searchShop looks it up again. The list is built once and not changed afterwards, so a
// captured index stays valid. The last value of an entry says whether a partner tag may be added
// to its address.
const QList<GamePage::ShopSearch>& GamePage::shopSearches()
{
    static const char* const amazonPath = "/gp/search?ie=UTF8&keywords=";
    static const char* const amazonTail = "&index=videogames";
    static const QList<ShopSearch> searches = {
        {"AmazonUS_Games", "[en-US] Amazon.com", "AmazonUS", "https://www.amazon.com", amazonPath,
         amazonTail, true},
        {"AmazonCA_Games", "[en-CA] Amazon.ca", "AmazonCA", "https://www.amazon.ca", amazonPath,
         amazonTail, true},
        {"AmazonUK_Games", "[en-GB] Amazon.co.uk", "AmazonUK", "https://www.amazon.co.uk",
         amazonPath, amazonTail, true},
        {"AmazonDE_Games", "[de-DE] Amazon.de", "AmazonDE", "https://www.amazon.de", amazonPath,
         amazonTail, true},
        {"AmazonFR_Games", "[fr-FR] Amazon.fr", "AmazonFR", "https://www.amazon.fr", amazonPath,
         amazonTail, true},
        {"GameFAQs_Games", "[en-US] GameFAQs", "GameFAQs", "https://gamefaqs.gamespot.com",
         "/search/index.html?game=", "&platform=0", false},
        {"Spieletipps_Games", "[de-DE] Spieletipps", "Spieletipps", "https://www.spieletipps.de",
         "/suche/?keyword=", "&send=Suchen&log=0", false},
    };
    return searches;
}

// Keeps references to the table, the three lists and the host, so the caller must keep them alive
// as long as the page. The build steps must stay in this order: bindRecordForm needs the fields
// from buildPage, and wireEvents needs the form, the menus and the large cover.
GamePage::GamePage(GridTable& games, QStringList& websites, QStringList& borrowers,
                   QStringList& customValues, PageHost& host, QWidget* parent)
    : QWidget(parent), m_games(games), m_websites(websites), m_borrowers(borrowers),
      m_customValues(customValues), m_host(host)
{
    setObjectName(QStringLiteral("Game_Collection"));
    setAccessibleName(QStringLiteral("Game Collection"));
    // Only ever widens the table. Extra columns from a file are kept, and a narrower file gets the
    // columns that the fields are bound to before anything reads them.
    if (m_games.columnCount() < ColumnCount)
        m_games.setColumnCount(ColumnCount);
    showDesignedHeaders();
    // The list shows the title and the stars; the other columns are hidden at start.
    m_games.setColumnWidth(ColOriginalTitle, 220);
    m_games.setColumnWidth(ColStars, 100);
    buildPage();
    buildLargeCover();
    buildPopupMenus();
    bindRecordForm();
    wireEvents();
}

GamePage::~GamePage() = default;

// Row 0 is the header row. One filled cell in it is enough to leave the whole row alone, so a
// partly filled header row is not completed either.
void GamePage::showDesignedHeaders()
{
    // A collection without a file yet shows the designed headers; a file's own header row wins.
    for (int c = 0; c < m_games.columnCount(); ++c)
        if (!m_games.cell(0, c).isEmpty())
            return;
    // Must be read before the headers are set, to tell changes that were already waiting from the
    // one made here. A table that came in with unsaved changes is left marked as changed, so they
    // are not lost.
    const bool unchanged = !m_games.hasChanges();
    m_games.setHeaders(designedHeaders());
    // Part of the design, not a change that would make the close write a file nobody asked for.
    if (unchanged)
        m_games.markUnchanged();
}

// One text per column, in column order, because setHeaders receives only the texts and no column
// numbers. A column inserted in the middle needs its text at the same place, or the headers after
// it move to the wrong column.
QStringList GamePage::designedHeaders()
{
    return {QStringLiteral("Media Label:"),
            QStringLiteral("Original Title:"),
            QStringLiteral("TranslatedTitle:"),
            QStringLiteral("Platform:"),
            QStringLiteral("Media Type:"),
            QStringLiteral("Date Added:"),
            QStringLiteral("Game Description:"),
            QStringLiteral("Website:"),
            QStringLiteral("Game Cover:"),
            QStringLiteral("Game Series:"),
            QStringLiteral("Category:"),
            QStringLiteral("Classification:"),
            QStringLiteral("Languages:"),
            QStringLiteral("Developer:"),
            QStringLiteral("Publisher:"),
            QStringLiteral("Year:"),
            QStringLiteral("Disks/Media:"),
            QStringLiteral("Max. local players:"),
            QStringLiteral("Max. network players:"),
            QStringLiteral("Comments:"),
            QStringLiteral("Rating:"),
            QStringLiteral("Awards:"),
            QStringLiteral("Reviews:"),
            QStringLiteral("Solutions:"),
            QStringLiteral("Cheats:"),
            QStringLiteral("Borrower:"),
            QStringLiteral("Custom Field 1:"),
            QStringLiteral("Custom Field 2:"),
            QStringLiteral("Custom Field 3:"),
            QStringLiteral("Ratings:")};
}

// Lays out three columns. The grid and the fields share the free width two to three, and the cover
// column has a fixed width, so only the first two grow with the window.
void GamePage::buildPage()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    AdvStringGrid1_Game = new StringGrid(m_games, QStringLiteral("AdvStringGrid1_Game"), this);
    AdvStringGrid1_Game->setBanded(true);
    setAccessible(AdvStringGrid1_Game, QStringLiteral("Games"));
    // The view does not take ownership of a column delegate; making the grid its parent has it
    // deleted together with the grid.
    AdvStringGrid1_Game->setItemDelegateForColumn(ColStars,
                                                  new StarRatingDelegate(AdvStringGrid1_Game));
    AdvStringGrid1_Game->setMinimumWidth(220);
    layout->addWidget(AdvStringGrid1_Game, 2);

    auto* middle = new QVBoxLayout;
    middle->addWidget(buildMainFields());
    middle->addWidget(buildPager(), 1);
    layout->addLayout(middle, 3);
    layout->addWidget(buildCoverColumn());
}

QWidget* GamePage::buildMainFields()
{
    auto* box = new QWidget(this);
    auto* form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    EMedia_Games = lineRow(form, "EMedia_Games", QStringLiteral("Media Label:"));
    EMedia_Games->setToolTip(QStringLiteral("Media label, number or barcode"));
    EOriginalTitle_Games =
        lineRow(form, "EOriginalTitle_Games", QStringLiteral("&Original Title:"));
    Edit1_Games = lineRow(form, "Edit1_Games", QStringLiteral("&TranslatedTitle:"));

    // This line field is what the record stores, as free text. The picker beside it is not bound
    // to the form; it only writes its date here, through the connection in wireEvents. An old
    // entry in another form is therefore shown as it was typed.
    Edit1Date_Games = named(new QLineEdit(box), "Edit1Date_Games");
    EDate = named(new QDateEdit(QDate::currentDate(), box), "EDate");
    EDate->setCalendarPopup(true);
    setAccessible(EDate, QStringLiteral("Date added picker"),
                  QStringLiteral("Puts the chosen date in the Date Added field"));
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(Edit1Date_Games, 1);
    dateRow->addWidget(EDate);
    auto* dateLabel = new QLabel(QStringLiteral("Date Added:"), box);
    dateLabel->setBuddy(Edit1Date_Games);
    // The row is a layout and not one widget, so addRow cannot make it, and the label and its
    // buddy are set by hand. The website and rating rows do the same.
    form->addRow(dateLabel, dateRow);

    EMediaType_Games =
        dropDownRow(form, "EMediaType_Games", kMediaTypes, QStringLiteral("Media Type:"));
    EPlatform_Games = dropDownRow(form, "EPlatform_Games", kPlatforms, QStringLiteral("Platform:"));
    EPlatform_Games->setToolTip(QStringLiteral("Hardware platform"));

    // Starts empty because its entries are the user's own. They come from the website list when
    // bindRecordForm sets up the pick lists; the borrower and first custom field drop-downs work
    // the same way.
    ComboBox1_Games = dropDown("ComboBox1_Games", {}, box);
    AddWeb_Games = NamedButton("AddWeb_Games", QStringLiteral("Add Website"), box);
    DeleteWeb_Games = NamedButton("DeleteWeb_Games", QStringLiteral("Delete Website"), box);
    OpenWeb_Games = NamedButton("OpenWeb_Games", QStringLiteral("Open WebSite"), box);
    auto* webRow = new QHBoxLayout;
    webRow->addWidget(ComboBox1_Games, 1);
    webRow->addWidget(AddWeb_Games);
    webRow->addWidget(DeleteWeb_Games);
    webRow->addWidget(OpenWeb_Games);
    auto* webLabel = new QLabel(QStringLiteral("Website:"), box);
    webLabel->setBuddy(ComboBox1_Games);
    form->addRow(webLabel, webRow);

    EDescription_Games = memoRow(form, "EDescription_Games", QStringLiteral("Game Description:"));
    EDescription_Games->setMaximumHeight(EDescription_Games->fontMetrics().lineSpacing() * 5);

    // The cover's path goes with the record but is not typed.
    Edit1_Pics_Games = named(new QLineEdit(box), "Edit1_Pics_Games");
    setAccessible(Edit1_Pics_Games, QStringLiteral("Game cover file"));
    Edit1_Pics_Games->hide();
    return box;
}

QWidget* GamePage::buildPager()
{
    AdvOfficePager_Games = named(new QTabWidget(this), "AdvOfficePager_Games");
    setAccessible(AdvOfficePager_Games, QStringLiteral("Game details pages"));

    // The pages are made without a parent because addTab takes them over. Their fields still need
    // the page as parent, which the row helpers get from the form layout.
    auto* details = new QWidget;
    auto* detailsForm = new QFormLayout(details);
    EGameSeries_Games =
        dropDownRow(detailsForm, "EGameSeries_Games", kSeries, QStringLiteral("Game Series:"));
    ECategory_Games =
        dropDownRow(detailsForm, "ECategory_Games", kCategories, QStringLiteral("Category:"));
    EClassification_Games = dropDownRow(detailsForm, "EClassification_Games", kClassifications,
                                        QStringLiteral("Classification:"));
    ELanguages_Games =
        dropDownRow(detailsForm, "ELanguages_Games", kLanguages, QStringLiteral("Languages:"));
    EDeveloper_Games = lineRow(detailsForm, "EDeveloper_Games", QStringLiteral("Developer:"));
    EPublisher_Games = lineRow(detailsForm, "EPublisher_Games", QStringLiteral("Publisher:"));
    Edit2_Games = lineRow(detailsForm, "Edit2_Games", QStringLiteral("Year:"));
    Edit3_Games = lineRow(detailsForm, "Edit3_Games", QStringLiteral("Disks/Media:"));
    Edit4_Games = lineRow(detailsForm, "Edit4_Games", QStringLiteral("Max. local players:"));
    Edit5_Games = lineRow(detailsForm, "Edit5_Games", QStringLiteral("Max. network players:"));
    AdvOfficePager_Games->addTab(details, QStringLiteral("Details:"));

    auto* ratings = new QWidget;
    auto* ratingsForm = new QFormLayout(ratings);
    Edit6_Games = dropDown("Edit6_Games", kRatings, ratings);
    auto* ratingRow = new QHBoxLayout;
    ratingRow->addWidget(Edit6_Games);
    ratingRow->addWidget(new QLabel(QStringLiteral("of 5"), ratings));
    ratingRow->addStretch();
    auto* ratingLabel = new QLabel(QStringLiteral("Rating:"), ratings);
    ratingLabel->setBuddy(Edit6_Games);
    ratingsForm->addRow(ratingLabel, ratingRow);
    EComments_Games = memoRow(ratingsForm, "EComments_Games", QStringLiteral("Comments:"));
    EAwards_Games = memoRow(ratingsForm, "EAwards_Games", QStringLiteral("Awards:"));
    EReviews_Games = memoRow(ratingsForm, "EReviews_Games", QStringLiteral("Reviews:"));
    // A single ampersand in a tab text marks a shortcut letter, so two are needed to show one.
    AdvOfficePager_Games->addTab(ratings, QStringLiteral("Ratings && Reviews:"));

    auto* tips = new QWidget;
    auto* tipsForm = new QFormLayout(tips);
    EHints_Games = memoRow(tipsForm, "EHints_Games", QStringLiteral("Solutions:"));
    ECheats_Games = memoRow(tipsForm, "ECheats_Games", QStringLiteral("Cheats:"));
    AdvOfficePager_Games->addTab(tips, QStringLiteral("Tips && Tricks:"));

    auto* more = new QWidget;
    auto* moreForm = new QFormLayout(more);
    // Puts a drop-down and its two buttons into one widget, so that the row can go through addRow.
    // The margins are set to zero because a layout's default ones would indent this row against
    // the others in the form.
    const auto listRow = [more](QComboBox* box, QPushButton* add, QPushButton* remove) {
        auto* row = new QHBoxLayout;
        row->addWidget(box, 1);
        row->addWidget(add);
        row->addWidget(remove);
        auto* holder = new QWidget(more);
        holder->setLayout(row);
        row->setContentsMargins(0, 0, 0, 0);
        return holder;
    };
    EBorrower_Games = dropDown("EBorrower_Games", {}, more);
    AddBorrower_Games = NamedButton("AddBorrower_Games", QStringLiteral("Add Borrower"), more);
    DeleteBorrower_Games =
        NamedButton("DeleteBorrower_Games", QStringLiteral("Delete Borrower"), more);
    addRow(moreForm, QStringLiteral("Borrower:"),
           listRow(EBorrower_Games, AddBorrower_Games, DeleteBorrower_Games), EBorrower_Games);
    ECustomize1_Games = dropDown("ECustomize1_Games", {}, more);
    AddCustom_Games = NamedButton("AddCustom_Games", QStringLiteral("Add Custom Field"), more);
    DeleteCustom_Games =
        NamedButton("DeleteCustom_Games", QStringLiteral("Delete Custom Field"), more);
    addRow(moreForm, QStringLiteral("Custom Field 1:"),
           listRow(ECustomize1_Games, AddCustom_Games, DeleteCustom_Games), ECustomize1_Games);
    ECustomize2_Games = lineRow(moreForm, "ECustomize2_Games", QStringLiteral("Custom Field 2:"));
    ECustomize3_Games = memoRow(moreForm, "ECustomize3_Games", QStringLiteral("Custom Field 3:"));
    AdvOfficePager_Games->addTab(more, QStringLiteral("Additional Information:"));

    // The strip is itself the last tab. It is left empty here and read from the folder when the
    // tab changes.
    AdvSmoothImageListBox_Games =
        new PictureStrip(QStringLiteral("AdvSmoothImageListBox_Games"), this);
    AdvSmoothImageListBox_Games->setSpokenName(QStringLiteral("Game covers"));
    AdvSmoothImageListBox_Games->setHeader(QString());
    AdvSmoothImageListBox_Games->setVisibleColumns(8);
    AdvOfficePager_Games->addTab(AdvSmoothImageListBox_Games, QStringLiteral("Game Covers:"));
    return AdvOfficePager_Games;
}

QWidget* GamePage::buildCoverColumn()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    Label_Title_Games = named(new QLabel(column), "Label_Title_Games");
    setAccessible(Label_Title_Games, QStringLiteral("Selected game"));
    Label_Title_Games->setWordWrap(true);
    Label_Title_Games->setAlignment(Qt::AlignHCenter);
    QFont font = Label_Title_Games->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    Label_Title_Games->setFont(font);
    layout->addWidget(Label_Title_Games);
    Image_Games = pictureBox("Image_Games", QStringLiteral("Game cover"),
                             QStringLiteral("Click to view larger image"), column);
    Image_Games->setFixedSize(220, 280);
    layout->addWidget(Image_Games, 0, Qt::AlignHCenter);
    layout->addStretch();
    // Twelve wider than the cover, which leaves six on each side of the centred picture. The fixed
    // width also makes a long title wrap instead of pushing the fields aside.
    column->setFixedWidth(232);
    return column;
}

// The panel is a child of the page but is added to no layout, so it can float above the other
// widgets. showLargeCover places it, and it stays hidden until then.
void GamePage::buildLargeCover()
{
    AdvSmoothPanel110 = named(new QFrame(this), "AdvSmoothPanel110");
    setAccessible(AdvSmoothPanel110, QStringLiteral("Large game cover"));
    AdvSmoothPanel110->setFrameShape(QFrame::Box);
    AdvSmoothPanel110->setAutoFillBackground(true);
    AdvSmoothPanel110->setFixedSize(420, 520);
    auto* layout = new QVBoxLayout(AdvSmoothPanel110);
    layout->setContentsMargins(2, 2, 2, 2);
    Image_Large_Games = pictureBox("Image_Large_Games", QStringLiteral("Large game cover"),
                                   QStringLiteral("Click to close"), AdvSmoothPanel110);
    Image_Large_Games->setFrameShape(QFrame::NoFrame);
    layout->addWidget(Image_Large_Games);
    AdvSmoothPanel110->hide();
}

void GamePage::buildPopupMenus()
{
    AdvPopupMenu1_Game = named(new QMenu(this), "AdvPopupMenu1_Game");
    // Appends one entry to the first menu and connects it. The menu shows entries in the order
    // they are added, which is why the shop entry is made between two calls of this helper.
    const auto add = [this](const char* name, const QString& caption, void (GamePage::*slot)()) {
        QAction* action = AdvPopupMenu1_Game->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, slot);
    };
    add("AddGame1", QStringLiteral("Add Game"), &GamePage::addGame);
    add("SaveGame1", QStringLiteral("Save Game"), &GamePage::saveGame);
    add("LoadGameImage1", QStringLiteral("Load Game Image"), &GamePage::loadGameImage);
    add("ClearAll1", QStringLiteral("Clear All"), &GamePage::clearAll);
    add("SaveasHTML1", QStringLiteral("Save as HTML"), &GamePage::saveAsHtml);
    AdvPopupMenu3_Games = named(new QMenu(this), "AdvPopupMenu3_Games");
    QAction* shops = AdvPopupMenu1_Game->addAction(QStringLiteral("Search Buy Game Online"));
    shops->setObjectName(QStringLiteral("SearchBuyGameOnline1"));
    // The second menu opens where the mouse is, as its own menu rather than a sub-menu.
    connect(shops, &QAction::triggered, this,
            [this] { AdvPopupMenu3_Games->popup(QCursor::pos()); });
    add("SearchGameBoxArt1", QStringLiteral("Search Game Box Art"), &GamePage::searchBoxArt);
    add("DeleteGameSelected1", QStringLiteral("Delete Game Selected"),
        &GamePage::deleteSelectedGame);

    const QList<ShopSearch>& searches = shopSearches();
    for (int i = 0; i < searches.size(); ++i) {
        QAction* action = AdvPopupMenu3_Games->addAction(QLatin1String(searches[i].caption));
        action->setObjectName(QLatin1String(searches[i].action));
        // The index is captured by value, since the loop variable is gone by the time the entry is
        // chosen.
        connect(action, &QAction::triggered, this, [this, i] { searchShop(i); });
    }
}

// Pairs each column with the widget that edits it; from here on the form does the moving between
// them. A new column needs a line here as well as a header text, or its value is neither shown nor
// taken from the page.
void GamePage::bindRecordForm()
{
    m_form = new RecordForm(m_games, DataPath(kTableFile), this);
    const std::pair<int, QWidget*> fields[] = {
        {ColMediaLabel, EMedia_Games},
        {ColOriginalTitle, EOriginalTitle_Games},
        {ColTranslatedTitle, Edit1_Games},
        {ColPlatform, EPlatform_Games},
        {ColMediaType, EMediaType_Games},
        {ColDateAdded, Edit1Date_Games},
        {ColDescription, EDescription_Games},
        {ColWebsite, ComboBox1_Games},
        {ColCover, Edit1_Pics_Games},
        {ColSeries, EGameSeries_Games},
        {ColCategory, ECategory_Games},
        {ColClassification, EClassification_Games},
        {ColLanguages, ELanguages_Games},
        {ColDeveloper, EDeveloper_Games},
        {ColPublisher, EPublisher_Games},
        {ColYear, Edit2_Games},
        {ColDisks, Edit3_Games},
        {ColLocalPlayers, Edit4_Games},
        {ColNetworkPlayers, Edit5_Games},
        {ColComments, EComments_Games},
        {ColRating, Edit6_Games},
        {ColAwards, EAwards_Games},
        {ColReviews, EReviews_Games},
        {ColSolutions, EHints_Games},
        {ColCheats, ECheats_Games},
        {ColBorrower, EBorrower_Games},
        {ColCustom1, ECustomize1_Games},
        {ColCustom2, ECustomize2_Games},
        {ColCustom3, ECustomize3_Games},
        // The rating drop-down again, last: it shows the stars' value, and a game added with
        // a rating gets its stars.
        {ColStars, Edit6_Games},
    };
    for (const auto& [column, widget] : fields)
        m_form->bindField(column, widget);
    // The cover column is bound twice for different ends: to the hidden field as a path, and here
    // to the label as a picture.
    m_form->setPicture(ColCover, Image_Games);
    m_form->setMessages(kAdded, kChanged, kDeleted);
    m_form->setSavesEmptyTable(true);
    m_form->attachGrid(AdvStringGrid1_Game);

    // The lists were read at start; from now on the page writes them, in the order kept.
    m_websiteList = {ComboBox1_Games, QStringLiteral("Game_Web.csv"), {}, false};
    m_borrowerList = {EBorrower_Games, QStringLiteral("Game_Borrower.csv"), {}, false};
    m_customList = {ECustomize1_Games, QStringLiteral("Game_Custom.csv"), {}, false};
    m_websiteList.setEntries(m_websites);
    m_borrowerList.setEntries(m_borrowers);
    m_customList.setEntries(m_customValues);
}

// Runs last in the constructor, so filling the drop-downs and binding the form cannot set off
// these handlers on a half-built page.
void GamePage::wireEvents()
{
    // Adding a game also goes to onRecordShown, so the title above the cover follows the new row
    // as it does when a record is shown.
    connect(m_form, &RecordForm::recordShown, this, &GamePage::onRecordShown);
    connect(m_form, &RecordForm::recordAdded, this, &GamePage::onRecordShown);
    // Once the page has written "Game.csv", the close writes it too, even if it was new.
    const auto written = [this] { m_host.markFilePresent(kTableFile); };
    connect(m_form, &RecordForm::recordAdded, this, written);
    connect(m_form, &RecordForm::recordSaved, this, written);
    connect(m_form, &RecordForm::recordsDeleted, this, written);
    connect(AdvStringGrid1_Game, &StringGrid::cellClicked, this, &GamePage::onCellClicked);
    connect(AdvStringGrid1_Game, &StringGrid::cellDoubleClicked, this,
            [this] { AdvPopupMenu1_Game->popup(QCursor::pos()); });
    // The date is written with English month names whatever the user's locale, so entries stay
    // alike in a file used on several machines. The 5th of March 2024 becomes "March, 05, 2024".
    connect(EDate, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        Edit1Date_Games->setText(
            QLocale(QLocale::English).toString(date, QStringLiteral("MMMM, dd, yyyy")));
    });
    // textActivated is sent for a choice by the user, not when code sets the value. With a signal
    // that also reports changes made by code, merely showing a record could write to the table.
    connect(Edit6_Games, &QComboBox::textActivated, this, &GamePage::chooseRating);
    const std::tuple<QPushButton*, QPushButton*, PickList*, QStringList*> lists[] = {
        {AddWeb_Games, DeleteWeb_Games, &m_websiteList, &m_websites},
        {AddBorrower_Games, DeleteBorrower_Games, &m_borrowerList, &m_borrowers},
        {AddCustom_Games, DeleteCustom_Games, &m_customList, &m_customValues},
    };
    // The pointers are copied into the lambdas because the loop's own names end with each pass.
    // What they point to, the page's pick lists and the caller's string lists, lives on.
    for (const auto& [add, remove, list, held] : lists) {
        connect(add, &QPushButton::clicked, this,
                [this, list = list, held = held] { changeList(*list, *held, true); });
        connect(remove, &QPushButton::clicked, this,
                [this, list = list, held = held] { changeList(*list, *held, false); });
    }
    connect(OpenWeb_Games, &QPushButton::clicked, this, &GamePage::openWebsite);
    // Every change of tab reads the folder again, whichever tab is opened, so a picture file added
    // meanwhile appears without a restart.
    connect(AdvOfficePager_Games, &QTabWidget::currentChanged, this, &GamePage::reloadCoverStrip);
    connect(AdvSmoothImageListBox_Games, &PictureStrip::pictureClicked, this,
            &GamePage::takeStripCover);
    Image_Games->installEventFilter(this);
    Image_Large_Games->installEventFilter(this);
}

void GamePage::pageShown()
{
    m_form->ShowRecord();
}

// Arrives here only when the widget under the mouse leaves the event unused. Text fields, for
// instance, show their own editing menu instead.
void GamePage::contextMenuEvent(QContextMenuEvent* event)
{
    AdvPopupMenu1_Game->popup(event->globalPos());
}

// Turns a left-button release on one of the two cover labels into a click. Returning true ends the
// event there; other buttons and events go on as usual, so a right click can still open the
// context menu. The type is tested first because the cast to a mouse event is only valid after it.
bool GamePage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Image_Games) {
            showLargeCover(Edit1_Pics_Games->text());
            return true;
        }
        if (watched == Image_Large_Games) {
            hideLargeCover();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GamePage::onRecordShown(int row)
{
    Label_Title_Games->setText(m_games.cell(row, ColOriginalTitle));
}

// Another game was clicked, so a large cover still open would belong to the previous one. The
// strip is emptied too, and is filled again at the next change of tab.
void GamePage::onCellClicked()
{
    hideLargeCover();
    AdvSmoothImageListBox_Games->setPaths({});
}

// Gives the title for the web searches, or an empty text when there is no usable row: below 1
// means no row or the header row, and a hidden row is not one the user can see as chosen. Both
// callers stop on an empty title, so no search is opened without one.
QString GamePage::currentTitle() const
{
    const int row = m_games.currentRow();
    if (row < 1 || row >= m_games.rowCount() || m_games.isRowHidden(row))
        return {};
    return m_games.cell(row, ColOriginalTitle).trimmed();
}

void GamePage::addGame()
{
    m_form->AddRecord();
}

void GamePage::saveGame()
{
    m_form->SaveRecord();
}

void GamePage::deleteSelectedGame()
{
    // A false result means no row was removed, so the fields must keep what they show.
    if (!m_form->RemoveCurrentRow())
        return;
    m_form->ClearRecordFields();
    // The label is not among the fields bound to the form, so it needs clearing by itself, or the
    // deleted game's title would stay above the cover.
    Label_Title_Games->clear();
}

void GamePage::clearAll()
{
    m_form->ClearRecordFields();
}

// Writes the stars column straight into the table, so the grid can show the new rating before the
// record is saved: choosing "4" gives four green stars and one grey. The rating column itself is
// left to the form, and a text outside the presets, such as "6", is ignored.
void GamePage::chooseRating(const QString& rating)
{
    // Only a rating, and only into the game the form shows: a form being filled for a new game
    // must not rate the row the cursor happens to be on.
    if (!kRatings.contains(rating) || !m_form->showsCurrentRecord())
        return;
    m_games.setCell(m_games.currentRow(), ColStars, rating);
}

void GamePage::loadGameImage()
{
    const QString folder = DataPath(QStringLiteral("Games"));
    const QString path =
        dialogs().openFileName(QStringLiteral("Load Game Image"), folder, PictureFileFilter());
    // Cancelling keeps the cover the record had.
    if (path.isEmpty())
        return;
    // Only the field and the small picture change here. The path is kept as chosen, without
    // copying the file, and does not reach the table until the form takes the fields over.
    Edit1_Pics_Games->setText(path);
    LoadPicture(Image_Games, path);
}

void GamePage::showLargeCover(const QString& path)
{
    LoadPicture(Image_Large_Games, path);
    // The panel's position counts from the page's corner, so the grid's corner is translated into
    // page coordinates first. The panel then covers the grid from its top left.
    AdvSmoothPanel110->move(AdvStringGrid1_Game->mapTo(this, QPoint(0, 0)));
    AdvSmoothPanel110->show();
    // Brings the panel in front of its sibling widgets, which could otherwise be drawn over it.
    AdvSmoothPanel110->raise();
}

void GamePage::hideLargeCover()
{
    AdvSmoothPanel110->hide();
}

void GamePage::reloadCoverStrip()
{
    AdvSmoothImageListBox_Games->fillFromFolder(DataPath(QStringLiteral("Games")));
}

void GamePage::takeStripCover(const QString& path)
{
    // Keeps only the file name of the clicked picture and puts it under the "Games" data folder,
    // the one the strip is filled from. A click on "cover.jpg" therefore stores that folder's path
    // followed by "/cover.jpg".
    const QString cover =
        DataPath(QStringLiteral("Games")) + QLatin1Char('/') + QFileInfo(path).fileName();
    showLargeCover(cover);
    Edit1_Pics_Games->setText(cover);
}

void GamePage::changeList(PickList& list, QStringList& held, bool add)
{
    // The caller's list is updated only if the pick list reports success. Otherwise it keeps its
    // earlier entries, so a refused add or delete leaves it untouched.
    if (add ? list.addEntry() : list.deleteEntry())
        held = list.entries();
}

void GamePage::openWebsite()
{
    const QString text = ComboBox1_Games->currentText().trimmed();
    if (text.isEmpty())
        return;
    // Only web pages: the field may come from an imported file, and a local path or another
    // scheme would hand the desktop something to run.
    const QUrl url = QUrl::fromUserInput(text);
    // fromUserInput completes what was typed: a bare host name gets "http", while an absolute
    // local path becomes a "file" address and is turned away here. QUrl stores the scheme in lower
    // case, so "HTTPS" passes as well.
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        dialogs().showMessage(QStringLiteral("Not a web address: ") + text);
        return;
    }
    shell().openUrl(url);
}

void GamePage::searchBoxArt()
{
    const QString title = currentTitle();
    if (title.isEmpty())
        return;
    // The search words are the title with a fixed ending, so "Tetris" is looked up as "Tetris Game
    // Box Art".
    shell().openUrl(
        WebSearchUrl(kImageSearch, title + QStringLiteral(" Game Box Art"), Blanks::Plus));
}

void GamePage::searchShop(int index)
{
    const QString title = currentTitle();
    const QList<ShopSearch>& searches = shopSearches();
    // The bounds are tested before the list is indexed, as reading a QList outside its range is
    // not allowed.
    if (title.isEmpty() || index < 0 || index >= searches.size())
        return;
    const ShopSearch& shop = searches[index];
    // No partner tag is built in; a user who has one sets it.
    const QString tag =
        shop.partnerTag
            ? UserSetting(QStringLiteral("Tags/") + QLatin1String(shop.service), QString())
            : QString();
    // With no tag the whole item is left out, rather than sending an empty "&tag=". A tag is
    // encoded because it is user text placed inside a query, where a blank or an ampersand would
    // change the address.
    const QString tagItem =
        tag.isEmpty() ? QString() : QStringLiteral("&tag=") + EncodeQueryText(tag, Blanks::Percent);
    shell().openUrl(WebSearchUrl({shop.service, shop.host, shop.path, shop.tail}, title,
                                 Blanks::Percent, tagItem));
}

// Writes the whole table as a gallery page and opens it only if the writing succeeded; otherwise
// the error is shown and nothing is opened.
void GamePage::saveAsHtml()
{
    const QString path = DataPath(QStringLiteral("Inventory/Game.html"));
    // The folder is made first because writing a file does not create the folders above it, and a
    // new collection may not have "Inventory" yet.
    CreateFolderPath(QFileInfo(path).absolutePath());
    QString error;
    // The inventory's page lives in the same folder with its pictures in "images".
    if (!WriteGalleryPage(m_games, ColCover, path, QStringLiteral("Game_images"), &error)) {
        dialogs().showError(error);
        return;
    }
    shell().openFile(path);
}

} // namespace duv
