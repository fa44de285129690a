#pragma once
// The columns of "Music_Collection.csv", one album per row.
namespace duv::music {

enum Column {
    ColArtist,
    ColTitle,
    ColRatings,
    ColFormat,
    ColReleased,
    ColGenre,
    ColLabel,
    ColCover,
    ColImage1,
    ColImage2,
    ColImage3,
    ColImage4,
    // Free text (track list, notes, lyrics) as comma text, although its header reads "Image5:".
    ColText,
    ColumnCount
};

} // namespace duv::music
