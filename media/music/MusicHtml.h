#pragma once
// The music collection as one dark web page of album cards, with a search box, sorting, a
// letter filter on the title, a random pick and a light theme. Every text an album brings is
// escaped, and its pictures are linked as file: addresses.
#include <QString>

namespace duv {

class GridTable;

QString MusicCollectionPage(const GridTable& music);

} // namespace duv
