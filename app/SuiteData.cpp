#include "app/SuiteData.h"

namespace duv {

SuiteData::SuiteData()
{
    for (auto& league : sports)
        league = std::make_unique<GridTable>(22, 1);
    // Without its file the actors table is a bare header row.
    artists.setRowCount(1);
}

QList<GridTable*> SuiteData::tables()
{
    QList<GridTable*> all = {&artists,     &attach,   &attachMisc, &birthdays, &books,  &cars,
                             &contactList, &contacts, &drinks,     &expenses,  &food,   &inventory,
                             &movies,      &music,    &diary,      &passwords, &lyrics, &games,
                             &bills,       &holidays, &mp3Files};
    for (auto& league : sports)
        all << league.get();
    return all;
}

} // namespace duv
