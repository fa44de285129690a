/*
 * Fills in what the member initialisers leave open, the five league tables and the artists row
 * count, and lists all the tables as pointers that SuiteData still owns.
 */
#include "app/SuiteData.h"

#include "collections/sports/SportsLeague.h"

namespace duv {

SuiteData::SuiteData()
{
    for (int i = 0; i < int(sports.size()); ++i) {
        sports[i] = std::make_unique<GridTable>(duv::sports::ColumnCount, 1);
        duv::sports::DesignLeagueTable(*sports[i], i);
    }
    // Without its file the actors table is a bare header row.
    artists.setRowCount(1);
}

QList<GridTable*> SuiteData::tables()
{
    // A new table member must be added here by hand; the league tables follow below.
    QList<GridTable*> all = {&artists,     &attach,   &attachMisc, &birthdays, &books,  &cars,
                             &contactList, &contacts, &drinks,     &expenses,  &food,   &inventory,
                             &movies,      &music,    &diary,      &passwords, &lyrics, &games,
                             &bills,       &holidays, &mp3Files};
    for (auto& league : sports)
        all << league.get();
    return all;
}

} // namespace duv
