#pragma once
// The "Game Collection" page: one record per game in "Game.csv", three choice lists kept in
// their own files (websites, borrowers, values of custom field 1), the cover strip of the
// "Games" folder, a star rating in the list, the list as a web page, and shop searches.
#include "services/PageHost.h"
#include "services/PickList.h"

#include <QWidget>

class QAction;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace duv {

class GridTable;
class PictureStrip;
class RecordForm;
class StringGrid;

class GamePage : public QWidget, public ShownPage
{
    Q_OBJECT
public:
    // The columns of "Game.csv"; the list shows the title and the star rating.
    enum Column {
        ColMediaLabel,
        ColOriginalTitle,
        ColTranslatedTitle,
        ColPlatform,
        ColMediaType,
        ColDateAdded,
        ColDescription,
        ColWebsite,
        ColCover,
        ColSeries,
        ColCategory,
        ColClassification,
        ColLanguages,
        ColDeveloper,
        ColPublisher,
        ColYear,
        ColDisks,
        ColLocalPlayers,
        ColNetworkPlayers,
        ColComments,
        ColRating,
        ColAwards,
        ColReviews,
        ColSolutions,
        ColCheats,
        ColBorrower,
        ColCustom1,
        ColCustom2,
        ColCustom3,
        ColStars,
        ColumnCount
    };

    // One shop or guide search of the "Search Buy Game Online" menu.
    struct ShopSearch
    {
        const char* action;  // designer name of the menu entry
        const char* caption; // language tag and site
        const char* service; // settings key under "Hosts/" (and "Tags/" for the stores)
        const char* host;    // public default
        const char* path;    // path and query up to the title
        const char* tail;    // the rest of the query after the title
        bool partnerTag;     // an Amazon store: "&tag=" before the tail when the user set one
    };
    static const QList<ShopSearch>& shopSearches();
    // The header texts of a new collection.
    static QStringList designedHeaders();

    // The table and the three lists are the main window's, loaded at start.
    GamePage(GridTable& games, QStringList& websites, QStringList& borrowers,
             QStringList& customValues, PageHost& host, QWidget* parent = nullptr);
    ~GamePage() override;

    RecordForm& form() const { return *m_form; }
    QMenu* popupMenu() const { return AdvPopupMenu1_Game; }
    QMenu* shopMenu() const { return AdvPopupMenu3_Games; }

    // The user operations.
    void addGame();
    void saveGame();
    void deleteSelectedGame();
    void loadGameImage();
    void clearAll();
    void saveAsHtml();
    void searchBoxArt();
    void searchShop(int index);
    void chooseRating(const QString& rating);
    void openWebsite();
    void showLargeCover(const QString& path);
    void hideLargeCover();
    void takeStripCover(const QString& path);
    void reloadCoverStrip();

    // Shows the current game each time the page is displayed.
    void pageShown() override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showDesignedHeaders();
    void buildPage();
    QWidget* buildMainFields();
    QWidget* buildPager();
    QWidget* buildCoverColumn();
    void buildLargeCover();
    void buildPopupMenus();
    void bindRecordForm();
    void wireEvents();
    void onRecordShown(int row);
    void onCellClicked();
    // The title of the game under the cursor, or empty.
    QString currentTitle() const;
    void changeList(PickList& list, QStringList& held, bool add);

    GridTable& m_games;
    QStringList& m_websites;
    QStringList& m_borrowers;
    QStringList& m_customValues;
    PageHost& m_host;
    RecordForm* m_form = nullptr;
    PickList m_websiteList;
    PickList m_borrowerList;
    PickList m_customList;

    // Designer names.
    StringGrid* AdvStringGrid1_Game = nullptr;
    QLineEdit* EMedia_Games = nullptr;
    QLineEdit* EOriginalTitle_Games = nullptr;
    QLineEdit* Edit1_Games = nullptr;
    QComboBox* EPlatform_Games = nullptr;
    QComboBox* EMediaType_Games = nullptr;
    QLineEdit* Edit1Date_Games = nullptr;
    QDateEdit* EDate = nullptr;
    QPlainTextEdit* EDescription_Games = nullptr;
    QComboBox* ComboBox1_Games = nullptr;
    QLineEdit* Edit1_Pics_Games = nullptr;
    QComboBox* EGameSeries_Games = nullptr;
    QComboBox* ECategory_Games = nullptr;
    QComboBox* EClassification_Games = nullptr;
    QComboBox* ELanguages_Games = nullptr;
    QLineEdit* EDeveloper_Games = nullptr;
    QLineEdit* EPublisher_Games = nullptr;
    QLineEdit* Edit2_Games = nullptr;
    QLineEdit* Edit3_Games = nullptr;
    QLineEdit* Edit4_Games = nullptr;
    QLineEdit* Edit5_Games = nullptr;
    QPlainTextEdit* EComments_Games = nullptr;
    QComboBox* Edit6_Games = nullptr;
    QPlainTextEdit* EAwards_Games = nullptr;
    QPlainTextEdit* EReviews_Games = nullptr;
    QPlainTextEdit* EHints_Games = nullptr;
    QPlainTextEdit* ECheats_Games = nullptr;
    QComboBox* EBorrower_Games = nullptr;
    QComboBox* ECustomize1_Games = nullptr;
    QLineEdit* ECustomize2_Games = nullptr;
    QPlainTextEdit* ECustomize3_Games = nullptr;
    QPushButton* AddWeb_Games = nullptr;
    QPushButton* DeleteWeb_Games = nullptr;
    QPushButton* OpenWeb_Games = nullptr;
    QPushButton* AddBorrower_Games = nullptr;
    QPushButton* DeleteBorrower_Games = nullptr;
    QPushButton* AddCustom_Games = nullptr;
    QPushButton* DeleteCustom_Games = nullptr;
    QTabWidget* AdvOfficePager_Games = nullptr;
    PictureStrip* AdvSmoothImageListBox_Games = nullptr;
    QLabel* Image_Games = nullptr;
    QLabel* Label_Title_Games = nullptr;
    QFrame* AdvSmoothPanel110 = nullptr;
    QLabel* Image_Large_Games = nullptr;
    QMenu* AdvPopupMenu1_Game = nullptr;
    QMenu* AdvPopupMenu3_Games = nullptr;
};

} // namespace duv
