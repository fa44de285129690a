#pragma once
// One league of the sports card collection: its table, its list and the card operations on
// it. The page holds five of these (NFL, NBA, MLB, NHL, MLS), all bound to the one shared set
// of edit fields; what tells the leagues apart is only the data in kLeagues.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <iterator>
#include <utility>

class QWidget;

namespace duv {

class GridTable;
class RecordForm;
class StringGrid;

namespace sports {

// The columns of a league table. Column 0 is the fixed row-number column; 2 to 21 are hidden.
enum Column {
    ColNumber,
    ColName,
    ColLocation,
    ColSeries,
    ColTheme,
    ColCardNumber,
    ColValue,
    ColTeam,
    ColCardDate,
    ColAcquired,
    ColDrafted,
    ColCondition,
    ColCategory,
    ColBuyPrice,
    ColPosition,
    ColBuyDate,
    ColNotes,
    ColImage1,
    ColImage2,
    ColImage3,
    ColImage4,
    ColImage5,
    ColumnCount
};
constexpr int kImageCount = 5;
constexpr int kNumberWidth = 37;
constexpr int kNameWidth = 280;

struct League
{
    const char* name;     // tab caption, sub-menu and search entry
    const char* gridName; // designer name of its list
    const char* file;     // table file in the data root
    int previewColumn;    // picture repeated in the side bar on a row click
};

inline constexpr League kLeagues[] = {
    {"NFL", "StringGrid1_sports", "Sports/NFL.csv", ColImage1},
    {"NBA", "StringGrid2_sports", "Sports/NBA.csv", ColImage2},
    {"MLB", "StringGrid3_sports", "Sports/MLB.csv", ColImage3},
    {"NHL", "StringGrid4_sports", "Sports/NHL.csv", ColImage4},
    {"MLS", "StringGrid5_sports", "Sports/MLS.csv", ColImage5},
};
constexpr int kLeagueCount = int(std::size(kLeagues));

// A league table as designed, before any file is read: headers of a table never added to,
// the list's two visible columns, the rest hidden.
void DesignLeagueTable(GridTable& table, int league);

// Data rows holding a card; the one empty row a table without cards keeps counts for none.
int CardCount(const GridTable& table);

} // namespace sports

class SportsLeague : public QObject
{
    Q_OBJECT
public:
    // The list is made with gridParent as its parent widget.
    SportsLeague(const sports::League& league, GridTable& table, QWidget* gridParent,
                 QObject* parent = nullptr);

    const sports::League& league() const { return m_league; }
    GridTable& table() const { return m_table; }
    StringGrid* grid() const { return m_grid; }
    RecordForm& form() const { return *m_form; }

    // The shared edit fields, by column.
    void bindFields(const QList<std::pair<int, QWidget*>>& fields);

    // Fills the fields from the current row, unless that row holds no card name.
    bool fillFromRow();
    // The operations write the league's file; on a failed write the table stays as it was.
    bool addCard();
    // Only over a card: without one nothing is written, the header row least of all.
    bool saveCard();
    // Removes the current row; the numbers keep their gap until the next add or save.
    bool deleteCard();

Q_SIGNALS:
    // The league's file was written (and so exists from now on).
    void written();

private:
    void setCountHeader();
    bool writeFile() const;

    const sports::League& m_league;
    GridTable& m_table;
    StringGrid* m_grid = nullptr;
    RecordForm* m_form = nullptr;
};

} // namespace duv
