#include "app/SuiteData.h"

namespace duv {

SuiteData::SuiteData()
{
    for (auto& league : sports)
        league = std::make_unique<GridTable>(22, 1);
    // Without its file the actors table is a bare header row.
    artists.setRowCount(1);
}

} // namespace duv
