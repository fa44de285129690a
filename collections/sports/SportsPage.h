#pragma once
// The "Sports" page: trading cards of five leagues, one list per league on tabs, one shared
// set of edit fields with five card pictures, and a strip of the sports picture folder. The
// card operations come from the pop-up menu, one sub-menu per league; they act on the league
// the entry names, whichever league's card the fields came from.
#include "collections/sports/SportsLeague.h"
#include "services/PageHost.h"

#include <QWidget>
#include <array>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;

namespace duv {

class GridTable;
class PictureStrip;

class SportsPage : public QWidget, public ShownPage
{
    Q_OBJECT
public:
    // The five league tables, NFL first, loaded at start-up and designed by DesignLeagueTable.
    SportsPage(const std::array<GridTable*, sports::kLeagueCount>& tables, PageHost& host,
               QWidget* parent = nullptr);
    ~SportsPage() override;

    SportsLeague& league(int index) const { return *m_leagues[index]; }
    QMenu* popupMenu() const { return PopupMenu1_sports; }

    // The user operations; league is the index into kLeagues.
    void addCard(int league);
    void saveCard(int league);
    void deleteCard(int league);
    void searchCards(int league);
    void scanCard();
    void clearFields();
    void chooseCardPicture(int picture);
    void takeStripPicture(const QString& path);

    // Lays the strip out as one row of eight thumbnails.
    void pageShown() override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage();
    QWidget* buildFields();
    QWidget* buildPictures();
    void buildPopupMenu();
    void bindLeagues();
    void wireEvents();
    // Makes the league's tab the shown one without filling the fields from it.
    void switchTo(int league);
    void leagueShown(int league);
    void leagueClicked(int league, int row);
    void showCardPictures();
    void showPlaceholders();

    PageHost& m_host;
    std::array<SportsLeague*, sports::kLeagueCount> m_leagues{};
    bool m_switching = false;

    // Designer names.
    QTabWidget* PageControl_sports = nullptr;
    QLabel* AdvSmoothLabel1_sports = nullptr;
    QLineEdit* s1_sports = nullptr;
    QLineEdit* s2_sports = nullptr;
    QLineEdit* s3_sports = nullptr;
    QLineEdit* s4_sports = nullptr;
    QLineEdit* s5_sports = nullptr;
    QLineEdit* s6_sports = nullptr;
    QLineEdit* s7_sports = nullptr;
    QLineEdit* s8_sports = nullptr;
    QLineEdit* s9_sports = nullptr;
    QLineEdit* s10_sports = nullptr;
    QLineEdit* s11_sports = nullptr;
    QComboBox* s12_sports = nullptr;
    QLineEdit* s13_sports = nullptr;
    QLineEdit* s14_sports = nullptr;
    QLineEdit* s15_sports = nullptr;
    QPlainTextEdit* Memo1_sports = nullptr;
    std::array<QLineEdit*, sports::kImageCount> m_pathEdits{}; // Edit1_sports … Edit5_sports
    std::array<QLabel*, sports::kImageCount> m_cardPictures{}; // card1_sports … card5_sports
    QLabel* Image77 = nullptr;
    QLineEdit* Edit77_sports = nullptr;
    PictureStrip* AdvSmoothImageListBox1_Sports = nullptr;
    QMenu* PopupMenu1_sports = nullptr;
};

} // namespace duv
