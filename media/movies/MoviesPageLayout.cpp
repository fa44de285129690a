// The movie page's controls, panels and menu.
#include "media/movies/MovieLookup.h"
#include "media/movies/MovieWindows.h"
#include "media/movies/MoviesPage.h"
#include "platform/Accessible.h"
#include "platform/Shell.h"
#include "services/PageHost.h"
#include "services/PictureStrip.h"
#include "services/ToolPanelTab.h"
#include "services/WebSearch.h"
#include "store/StringGrid.h"

#include <QAction>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <initializer_list>

namespace duv {

using namespace movie;

namespace {

// Number handed to the host's navigationPanel(); buildWatcherPanel() does nothing when the host
// returns no panel for it.
constexpr int kMovieWatcherPanel = 7;

// The help text of the key panel, line by line.
QStringList keyHelpLines()
{
    // buildKeyPanel() joins the entries with newlines, so each one becomes a line of the help box
    // and the address from OmdbKeyPage() stands on a line of its own.
    return {QStringLiteral("To download movie information, you need a "),
            QStringLiteral("FREE OMDb API key."),
            QStringLiteral("Visit this "),
            OmdbKeyPage(),
            QStringLiteral("Request a free key (email required"),
            QStringLiteral("Paste the key into the box above and click Test "),
            QStringLiteral("and Save."),
            QStringLiteral("Free tier limit: approx. 1,000 Movie requests per "),
            QStringLiteral("day"),
            QStringLiteral("That's it.")};
}

// One search row of the watcher panel. The address opened is the host for service, then path, the
// typed text and suffix, joined without separators, so each part must bring its own punctuation.
struct WatcherSearch
{
    const char* label;
    const char* hint;
    // A lookup name for MovieHost(), not a host or an address itself.
    const char* service;
    // Begins with the slash that follows the host and ends with an open query parameter, because
    // the typed text is appended straight after it.
    const char* path;
    // Further parameters after the typed text, beginning with their own "&"; an empty string, not
    // null, where there are none.
    const char* suffix;
};

// The row index is also the index into WatcherBox and WatcherButton, so a sixth search needs
// larger arrays in the header and a longer loop in buildWatcherPanel(). The texts are read through
// QLatin1String and must therefore stay within Latin-1.
const WatcherSearch kWatcherSearches[5] = {
    {"Rotten Tomatoes:", "Find Movie", "RottenTomatoes", "/search?search=", ""},
    {"YouTube Trailer:", "Viw the Trailer on YouTube", "YouTube", "/results?search_query=", ""},
    {"Google DVD Cover Search:", "Search for a DVD Cover for your Movie",
     kBrowserImageSearch.service, kBrowserImageSearch.search, ""},
    {"Search IMDb:", "Search for information from IMDb", "IMDb", "/find?q=", "&ref_=nv_sr_sm"},
    {"Moviefone Media: ", "Click Here to View a Trailer from IMDb", "Moviefone", "/search/?q=", ""},
};

// Gives the box its object name and parent only; the caller still has to put it into a layout, or
// leave it out as is done for Image_Add22.
QLineEdit* lineEdit(const char* name, QWidget* parent)
{
    return named(new QLineEdit(parent), name);
}

} // namespace

// Fills the page from top to bottom: caption row, three columns, search panel, then the poster
// strip, which may end up in the host's tool panel instead. The key panel, watcher panel and menu
// have builders of their own that are not called from here. The public control pointers are null
// until their builder has run.
void MoviesPage::buildPage()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);

    auto* top = new QHBoxLayout;
    lblMovieCount = named(new QLabel(this), "lblMovieCount");
    lblMovieTitle = named(new QLabel(this), "lblMovieTitle");
    lblMovieTitle->setAlignment(Qt::AlignCenter);
    lblMovieRow = named(new QLabel(this), "lblMovieRow");
    lblMovieRow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Stretches 1, 2 and 1 give the title the middle half: of 800 pixels about 200, 400 and 200,
    // as far as the labels' minimum sizes allow.
    top->addWidget(lblMovieCount, 1);
    top->addWidget(lblMovieTitle, 2);
    top->addWidget(lblMovieRow, 1);
    outer->addLayout(top);

    auto* columns = new QHBoxLayout;
    // List and form share the spare width equally; the poster column has no stretch and keeps the
    // width its fixed-size contents need.
    columns->addWidget(buildListColumn(), 1);
    columns->addWidget(buildPosterColumn());
    columns->addWidget(buildForm(), 1);
    // The only stretch in the outer layout, so spare height goes to the columns and not to the
    // captions or the search panel.
    outer->addLayout(columns, 1);

    PanelSearching = named(new QWidget(this), "PanelSearching");
    auto* searching = new QHBoxLayout(PanelSearching);
    searching->addWidget(
        new QLabel(QStringLiteral("Searching server for movie files..."), PanelSearching));
    ProgressBar2 = named(new QProgressBar(PanelSearching), "ProgressBar2");
    setAccessible(ProgressBar2, QStringLiteral("Server search progress"));
    // A real range makes the bar show a share of the whole: a value of 1250 reads as 25 %. With 0
    // to 0 Qt would show a busy indicator instead.
    ProgressBar2->setRange(0, 5000);
    searching->addWidget(ProgressBar2, 1);
    btnCancelSearch = NamedButton("btnCancelSearch", QStringLiteral("Cancel"), PanelSearching);
    searching->addWidget(btnCancelSearch);
    // A hidden widget takes no room in a layout, so the columns use this space until the panel is
    // shown.
    PanelSearching->hide();
    outer->addWidget(PanelSearching);

    // Created without a parent because its place is not known yet; the steps below decide who owns
    // it.
    MovieImages = new PictureStrip(QStringLiteral("AdvSmoothImageListBox_Movies"));
    MovieImages->setSpokenName(QStringLiteral("Movie posters"));
    MovieImages->setToolTip(QStringLiteral("Double Click for larger image"));
    // The host may have no tool panels, and indexOf() may find no "Movie Images" tab; in both
    // cases the strip is still without a parent afterwards.
    if (ToolPanelTab* panels = m_host.toolPanels()) {
        const int index = panels->indexOf(QStringLiteral("Movie Images"));
        if (index >= 0)
            panels->setPanelContent(index, MovieImages);
    }
    // Fallback for ownership: a strip that no panel has taken becomes a child of the page and is
    // destroyed with it. It joins no layout here.
    if (!MovieImages->parent())
        MovieImages->setParent(this);
}

// Creates the letter bar, the movie grid, the three related-movie slots and their paging buttons.
// The column is returned unplaced; buildPage() puts it into the row of columns.
QWidget* MoviesPage::buildListColumn()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* listRow = new QHBoxLayout;
    // The alphabet bar beside the titles.
    auto* letters = new QVBoxLayout;
    letters->setSpacing(0);
    // Counts through the character codes, so A to Z yields 26 buttons, named LookupBar_A to
    // LookupBar_Z.
    for (char c = 'A'; c <= 'Z'; ++c) {
        auto* letter = new QToolButton(column);
        letter->setText(QString(QLatin1Char(c)));
        letter->setObjectName(QStringLiteral("LookupBar_") + QLatin1Char(c));
        letter->setAccessibleName(QStringLiteral("Titles starting with ") + QLatin1Char(c));
        letter->setAutoRaise(true);
        // The letter is captured by value, since the loop variable is gone by the time of a click.
        // Naming the page as context ends the connection when the page is destroyed.
        connect(letter, &QToolButton::clicked, this, [this, c] { jumpToLetter(QLatin1Char(c)); });
        letters->addWidget(letter);
    }
    // Takes up the spare height below Z, which keeps the letters packed together at the top.
    letters->addStretch();
    listRow->addLayout(letters);
    StringGrid122 = new StringGrid(m_movies, QStringLiteral("StringGrid122"), column);
    StringGrid122->setBanded(true);
    setAccessible(StringGrid122, QStringLiteral("Movies"));
    StringGrid122->setMinimumHeight(120);
    listRow->addWidget(StringGrid122, 1);
    layout->addLayout(listRow, 1);

    auto* strip = new QGridLayout;
    // Each slot is one grid column, picture in row 0 and title in row 1. Array indexes start at 0
    // but object names at 1: RelatedImage[0] is "RelatedImage1".
    for (int k = 0; k < 3; ++k) {
        RelatedImage[k] = new QLabel(column);
        RelatedImage[k]->setObjectName(QStringLiteral("RelatedImage%1").arg(k + 1));
        setAccessible(RelatedImage[k], QStringLiteral("Related movie %1").arg(k + 1));
        // The fixed size keeps the column from changing width with the picture shown or when a
        // slot is empty.
        RelatedImage[k]->setFixedSize(80, 120);
        RelatedImage[k]->setAlignment(Qt::AlignCenter);
        RelatedImage[k]->setFrameShape(QFrame::StyledPanel);
        // QLabel has no clicked signal, so the mouse events of picture and title reach the page
        // through its eventFilter().
        RelatedImage[k]->installEventFilter(this);
        RelatedTitle[k] = new QLabel(column);
        RelatedTitle[k]->setObjectName(QStringLiteral("RelatedTitle%1").arg(k + 1));
        // Fixed width together with word wrap lets a long title grow downwards instead of widening
        // the slot.
        RelatedTitle[k]->setFixedWidth(80);
        RelatedTitle[k]->setWordWrap(true);
        RelatedTitle[k]->installEventFilter(this);
        strip->addWidget(RelatedImage[k], 0, k, Qt::AlignHCenter);
        strip->addWidget(RelatedTitle[k], 1, k, Qt::AlignHCenter);
    }
    auto* paging = new QHBoxLayout;
    btnRelatedPrev = NamedButton("btnRelatedPrev", QStringLiteral("<"), column);
    btnRelatedPrev->setAccessibleName(QStringLiteral("Previous related movies"));
    btnRelatedNext = NamedButton("btnRelatedNext", QStringLiteral(">"), column);
    btnRelatedNext->setAccessibleName(QStringLiteral("Next related movies"));
    // Both buttons start disabled because the related list is empty at first and there is nothing
    // to page through.
    btnRelatedPrev->setEnabled(false);
    btnRelatedNext->setEnabled(false);
    paging->addWidget(btnRelatedPrev);
    paging->addStretch();
    paging->addWidget(btnRelatedNext);
    layout->addLayout(strip);
    layout->addLayout(paging);
    return column;
}

QWidget* MoviesPage::buildPosterColumn()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    Image_Poster = named(new QLabel(column), "Image_Poster");
    setAccessible(Image_Poster, QStringLiteral("Movie poster"),
                  QStringLiteral("Right Click for Info"));
    Image_Poster->setToolTip(QStringLiteral("Right Click for Info"));
    // Has the same width as the report below, 232, so the two line up and together set the width
    // of the column.
    Image_Poster->setFixedSize(232, 302);
    Image_Poster->setAlignment(Qt::AlignCenter);
    Image_Poster->setFrameShape(QFrame::StyledPanel);
    Image_Poster->setCursor(Qt::PointingHandCursor);
    // A plain label reports no clicks of its own; the page sees them in eventFilter(), and the
    // hand cursor shows that the poster reacts.
    Image_Poster->installEventFilter(this);
    layout->addWidget(Image_Poster);
    Memo_CastBrowser = named(new QPlainTextEdit(column), "Memo_CastBrowser");
    setAccessible(Memo_CastBrowser, QStringLiteral("Movie report"));
    Memo_CastBrowser->setReadOnly(true);
    Memo_CastBrowser->setFixedWidth(232);
    layout->addWidget(Memo_CastBrowser, 1);
    return column;
}

// Builds the edit form, its buttons, the lookup progress bar and the search box. PanelForm has to
// be assigned first, because the helpers below use it as parent for the fields they create.
QWidget* MoviesPage::buildForm()
{
    PanelForm = named(new QWidget(this), "PanelForm");
    auto* outer = new QVBoxLayout(PanelForm);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    // Lets the fields widen with the form on every platform; the default policy depends on the
    // style, and some styles keep fields at their preferred size.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // A captioned row: the field, and after it on the same line the buttons that act on it.
    const auto row = [form](const QString& label, QWidget* field,
                            std::initializer_list<QWidget*> buttons = {}) {
        auto* caption = new QLabel(label);
        // The buddy link ties caption and field together, so that assistive software can announce
        // the field by its caption.
        caption->setBuddy(field);
        // Without buttons the field goes into the form row directly. With buttons, a nested line
        // holds both and stretch 1 gives the field the width they leave.
        if (buttons.size() == 0) {
            form->addRow(caption, field);
            return;
        }
        auto* line = new QHBoxLayout;
        line->addWidget(field, 1);
        for (QWidget* button : buttons)
            line->addWidget(button);
        form->addRow(caption, line);
    };
    // Creates the box and adds its row in one step. Fields with buttons, and the multi-line ones,
    // call row() themselves because they need more set up first.
    const auto lineRow = [this, &row](const char* name, const QString& label) {
        QLineEdit* edit = lineEdit(name, PanelForm);
        row(label, edit);
        return edit;
    };
    // The order of these calls is the order of the rows on screen, and by Qt's default the order
    // of creation is also the tab order.
    edtTitle = lineRow("edtTitle", QStringLiteral("Title:"));
    edtYear = lineRow("edtYear", QStringLiteral("Year"));
    edtReleased = lineRow("edtReleased", QStringLiteral("Release Date:"));
    edtGenre = lineRow("edtGenre", QStringLiteral("Genre:"));
    edtDirector = lineRow("edtDirector", QStringLiteral("Director:"));
    edtActors = named(new QPlainTextEdit(PanelForm), "edtActors");
    edtActors->setMaximumHeight(60);
    row(QStringLiteral("Actors:"), edtActors);
    edtRated = lineRow("edtRated", QStringLiteral("Ratings:"));
    edtRuntime = lineRow("edtRuntime", QStringLiteral("Duration:"));
    memPlot = named(new QPlainTextEdit(PanelForm), "memPlot");
    memPlot->setMaximumHeight(90);
    row(QStringLiteral("Synopsis:"), memPlot);
    edtWriter = lineRow("edtWriter", QStringLiteral("Writer:"));
    edtCountry = lineRow("edtCountry", QStringLiteral("Country:"));
    edtLanguage = lineRow("edtLanguage", QStringLiteral("Language:"));
    edtAwards = lineRow("edtAwards", QStringLiteral("Awards:"));

    Edit11a = lineEdit("Edit11a", PanelForm);
    btnGoImdb = NamedButton("btnGoImdb", QStringLiteral("GO"), PanelForm);
    row(QStringLiteral("IMDb Link:"), Edit11a, {btnGoImdb});

    You_Tube = lineEdit("You_Tube", PanelForm);
    btnYouTube = NamedButton("btnYouTube", QStringLiteral("YouTube"), PanelForm);
    row(QStringLiteral("You Tube Link:"), You_Tube, {btnYouTube});

    Edit17 = lineEdit("Edit17", PanelForm);
    btnGetVideo = NamedButton("btnGetVideo", QStringLiteral("Get Video"), PanelForm);
    SpeedButton_Video = named(new QToolButton(PanelForm), "SpeedButton_Video");
    SpeedButton_Video->setText(QStringLiteral("…"));
    SpeedButton_Video->setToolTip(QStringLiteral("Load My Book Movie"));
    setAccessible(SpeedButton_Video, QStringLiteral("Choose the movie file"));
    row(QStringLiteral("Movie Link:"), Edit17, {btnGetVideo, SpeedButton_Video});

    edtFormat = lineEdit("edtFormat", PanelForm);
    // Fixed text in a read-only box: the user can see and copy the format but not type another.
    edtFormat->setText(QStringLiteral("MP4"));
    edtFormat->setReadOnly(true);
    row(QStringLiteral("Format:"), edtFormat);

    // Belongs to the form but is hidden and in no layout, so it can hold the poster file's text
    // without taking up a row.
    Image_Add22 = lineEdit("Image_Add22", PanelForm);
    Image_Add22->setAccessibleName(QStringLiteral("Poster file"));
    Image_Add22->hide();
    // From here on the captions, created without a parent in row(), belong to PanelForm: adding
    // the layout reparents the widgets it holds.
    outer->addLayout(form);

    auto* buttons = new QHBoxLayout;
    btnAddMovie = NamedButton("btnAddMovie", QStringLiteral("Add New Movie"), PanelForm);
    btnEditMovie = NamedButton("btnEditMovie", QStringLiteral("Edit Movie"), PanelForm);
    btnDeleteMovie = NamedButton("btnDeleteMovie", QStringLiteral("Delete"), PanelForm);
    buttons->addWidget(btnAddMovie);
    buttons->addWidget(btnEditMovie);
    buttons->addWidget(btnDeleteMovie);
    outer->addLayout(buttons);
    ProgressBar1 = named(new QProgressBar(PanelForm), "ProgressBar1");
    setAccessible(ProgressBar1, QStringLiteral("Lookup progress"));
    ProgressBar1->hide();
    outer->addWidget(ProgressBar1);

    auto* searchRow = new QHBoxLayout;
    edtGridSearch = lineEdit("edtGridSearch", PanelForm);
    edtGridSearch->setClearButtonEnabled(true);
    auto* searchLabel = new QLabel(QStringLiteral("Search:"), PanelForm);
    searchLabel->setBuddy(edtGridSearch);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(edtGridSearch, 1);
    outer->addLayout(searchRow);
    outer->addStretch();
    return PanelForm;
}

// Builds a panel that floats over the page. It is not added to the page's layout, so nothing sizes
// or places it automatically: the size is set below, the position by the menu entry that opens it.
void MoviesPage::buildKeyPanel()
{
    PanelApiKey = named(new QFrame(this), "PanelApiKey");
    // The member is declared as QWidget, hence the cast; it is valid because the object was
    // created as a QFrame just above.
    static_cast<QFrame*>(PanelApiKey)->setFrameShape(QFrame::Box);
    // Child widgets do not paint a background by default; without this the controls underneath
    // would show through the floating panel.
    PanelApiKey->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(PanelApiKey);
    auto* keyRow = new QHBoxLayout;
    edtApiKey = lineEdit("edtApiKey", PanelApiKey);
    // Masks the key on screen only; text() still returns the real characters.
    edtApiKey->setEchoMode(QLineEdit::Password);
    auto* keyLabel = new QLabel(QStringLiteral("OMDb API Key:"), PanelApiKey);
    keyLabel->setBuddy(edtApiKey);
    keyRow->addWidget(keyLabel);
    keyRow->addWidget(edtApiKey, 1);
    layout->addLayout(keyRow);
    auto* buttons = new QHBoxLayout;
    btnTestKey = NamedButton("btnTestKey", QStringLiteral("Test Key"), PanelApiKey);
    btnSaveKey = NamedButton("btnSaveKey", QStringLiteral("Save Key"), PanelApiKey);
    lblCloseKey = named(new QLabel(QStringLiteral("Close:"), PanelApiKey), "lblCloseKey");
    lblCloseKey->setCursor(Qt::PointingHandCursor);
    // Clicks on this label arrive in eventFilter(), as those on the poster do.
    lblCloseKey->installEventFilter(this);
    buttons->addWidget(btnTestKey);
    buttons->addWidget(btnSaveKey);
    buttons->addStretch();
    buttons->addWidget(lblCloseKey);
    layout->addLayout(buttons);
    auto* help = named(new QPlainTextEdit(PanelApiKey), "memKeyHelp");
    help->setReadOnly(true);
    setAccessible(help, QStringLiteral("How to get a key"));
    help->setPlainText(keyHelpLines().join(QLatin1Char('\n')));
    layout->addWidget(help);
    PanelApiKey->resize(420, 300);
    PanelApiKey->hide();
}

// Adds the five web searches to a panel that belongs to the host. If the host has no such panel,
// WatcherBox and WatcherButton stay null, so code that uses them has to check first.
void MoviesPage::buildWatcherPanel()
{
    QWidget* panel = m_host.navigationPanel(kMovieWatcherPanel);
    if (!panel)
        return;
    // An existing vertical layout is kept and the searches are added after its items; a panel
    // without a layout yields null here and gets a new one.
    auto* layout = qobject_cast<QVBoxLayout*>(panel->layout());
    if (!layout)
        layout = new QVBoxLayout(panel);
    for (int i = 0; i < 5; ++i) {
        const WatcherSearch& search = kWatcherSearches[i];
        auto* label = new QLabel(QLatin1String(search.label), panel);
        WatcherBox[i] = new QLineEdit(panel);
        WatcherBox[i]->setObjectName(QStringLiteral("WatcherBox%1").arg(i + 1));
        label->setBuddy(WatcherBox[i]);
        WatcherButton[i] = new QToolButton(panel);
        WatcherButton[i]->setObjectName(QStringLiteral("WatcherButton%1").arg(i + 1));
        WatcherButton[i]->setText(QStringLiteral("Go"));
        WatcherButton[i]->setToolTip(QLatin1String(search.hint));
        setAccessible(WatcherButton[i], QLatin1String(search.hint));
        auto* row = new QHBoxLayout;
        row->addWidget(WatcherBox[i], 1);
        row->addWidget(WatcherButton[i]);
        layout->addWidget(label);
        layout->addLayout(row);
        // The row number is captured by value. The buttons live in the host's panel, so the page
        // as context matters: once it is gone, a click no longer calls into it.
        connect(WatcherButton[i], &QToolButton::clicked, this, [this, i] {
            // With "Alien" in the fourth box, the part after the host becomes
            // "/find?q=Alien&ref_=nv_sr_sm". The box is read at the click, so its current text
            // counts.
            const WatcherSearch& s = kWatcherSearches[i];
            // The box text goes into the address as typed; QUrl encodes what must be encoded.
            shell().openUrl(QUrl(MovieHost(QLatin1String(s.service)) + QLatin1String(s.path) +
                                 WatcherBox[i]->text() + QLatin1String(s.suffix)));
        });
    }
    layout->addStretch();
}

// Builds the page's menu, a child of the page. Its entries call the same public methods that other
// code can call, except the key entry, which opens the key panel itself.
void MoviesPage::buildPopupMenu()
{
    PopupMenu1_Movies_Clear = named(new QMenu(this), "PopupMenu1_Movies_Clear");
    QMenu* m = PopupMenu1_Movies_Clear;
    // The menu is a parameter so that the same helper fills both the main menu and the ExportHTML
    // submenu.
    const auto entry = [this](QMenu* menu, const char* name, const QString& caption,
                              std::function<void()> action) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, std::move(action));
    };
    entry(m, "ClearInformation1", QStringLiteral("Clear Information:"),
          [this] { clearInformation(); });
    entry(m, "LoadPoster1", QStringLiteral("Load Poster"), [this] { loadPoster(); });
    entry(m, "IMDBID1", QStringLiteral("IMDB ID"), [this] { lookUpImdbId(); });
    entry(m, "FormatRuntime1", QStringLiteral("Format Runtime"), [this] { formatRuntimes(); });
    entry(m, "CleanDuplicatePosters1", QStringLiteral("Clean Duplicate Posters"),
          [this] { cleanDuplicatePosters(); });
    entry(m, "ShowMissingMP41", QStringLiteral("Show Missing MP4"),
          [this] { showMissingVideos(); });
    entry(m, "ShowAllMovies1", QStringLiteral("Show All Movies"), [this] { showAllMovies(); });
    entry(m, "RandomMoviePicker1", QStringLiteral("Random Movie Picker"),
          [this] { pickRandomMovie(); });
    entry(m, "FillAllYouTubeLinks1", QStringLiteral("Fill All YouTube Links"),
          [this] { fillAllYouTubeLinks(); });
    QMenu* html = m->addMenu(QStringLiteral("ExportHTML"));
    html->setObjectName(QStringLiteral("ExportHTML1"));
    // The argument selects the page to export: 0 for the movie list, 1 for the large posters, 2
    // for the tools page.
    entry(html, "OpenMovieList1", QStringLiteral("Open Movie List"), [this] { exportHtml(0); });
    entry(html, "OpenLargePostersList1", QStringLiteral("Open Large Posters List"),
          [this] { exportHtml(1); });
    entry(html, "MoreToolsHTML1", QStringLiteral("More Tools HTML"), [this] { exportHtml(2); });
    entry(m, "AddMP4MovieManualy1", QStringLiteral("Add MP4 Movie Manualy"),
          [this] { addVideoManually(); });
    entry(m, "SelectYourMovieServer1", QStringLiteral("Select Your Movie Server"),
          [this] { selectMovieServer(); });
    entry(m, "GetMovieAPIKey1", QStringLiteral("Get Movie API Key"), [this] {
        // Centres the panel at each opening, so it follows the current page width: at 1000 pixels
        // and a panel of 420, x is (1000 - 420) / 2 = 290. The top edge is always 40 below the
        // page's.
        PanelApiKey->move((width() - PanelApiKey->width()) / 2, 40);
        PanelApiKey->show();
        // Puts the panel above its sibling widgets, which could otherwise cover it.
        PanelApiKey->raise();
    });
    // Passes true for fromMenu, which lets deleteMovie() tell this call from others.
    entry(m, "DeleteMovie1", QStringLiteral("Delete Movie"), [this] { deleteMovie(true); });
}

} // namespace duv
