#pragma once
// The movie list as three web pages: a light list, a dark poster wall with a search box, and
// a dark page with search, sort, letters, a random pick and a theme switch. Every text a
// movie brings is escaped, and pictures and videos are linked as file: addresses.
#include <QString>

namespace duv {

class GridTable;

QString MovieListPage(const GridTable& movies);
QString MoviePostersPage(const GridTable& movies);
QString MovieToolsPage(const GridTable& movies);

} // namespace duv
