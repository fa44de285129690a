#pragma once
// The main window's pages and every way of reaching them.
#include "services/PageIndex.h"

#include <QString>
#include <array>

namespace duv {

struct PageInfo {
    const char* component;
    const char* caption;
};
extern const std::array<PageInfo, PageCount> kPages;

// The navigation bar's panels; panel index = page index.
extern const std::array<const char*, 10> kNavPanels;

// The two mega-menu bars: item caption and the page it shows.
struct MegaItem {
    const char* caption;
    Page page;
};
extern const std::array<MegaItem, 14> kMegaMenu1;
extern const std::array<MegaItem, 13> kMegaMenu3;

// "File" menu entries: the page shown and the mega-menu item marked (bar 0 = none).
struct FileEntry {
    const char* name;    // the entry's component name
    const char* caption; // English caption
    int page;            // -1: none
    int bar;             // 1 or 3; 0: nothing marked
    int item;
};
extern const std::array<FileEntry, 28> kFileEntries;

} // namespace duv
