/*
 * Holds the constant tables that tie captions, pages and menu positions together. A row of kPages
 * carries no page value, so its position is what ties it to its page. The two mega menus run
 * through the same pages in the same order: kMegaMenu1 covers rows 0 to 13 and kMegaMenu3 rows 14
 * to 26. kFileEntries names both a page and a bar position, so moving a row in one table means
 * checking the others.
 */
#include "app/Navigation.h"

namespace duv {

// The order has to follow the Page values. The size is PageCount: a surplus row fails to compile,
// but a missing one leaves null strings at the end.
const std::array<PageInfo, PageCount> kPages = {{
    {"Day_Calendar", "Day Calendar"},
    {"Bill_Tracker", "Bill Tracker"},
    {"ToDoLits", "To Do List"},
    {"Contacts", "Contacts"},
    {"Expences", "Expenses"},
    {"Contac_tList", "Contact List"},
    {"Month_Calendar", "Month Calendar"},
    {"Video_Player", "Video Player"},
    {"Viewer", "Image Viewer"},
    {"Search", "Search Files"},
    {"Drinks", "Drinks"},
    {"Movies", "Movies"},
    {"Sports", "Sports"},
    {"Game_Collection", "Game Collection"},
    {"Food", "Food"},
    {"Inventory", "Inventory"},
    {"Holidays", "Holidays"},
    {"Car", "Car"},
    {"Lyrics", "Lyrics"},
    {"Family", "Family"},
    {"Movie_Player", "Movie_Player"},
    {"Diary", "Diary"},
    {"Synchronize", "Sync"},
    {"FTP_Magic", "FTP Magic"},
    {"Music_Collection", "Music_Collection"},
    {"Book_Collection", "Book Collection"},
    {"Actors_Information", "Actors Information"},
}};

// Lines up with the first ten rows of kPages, though the wording may differ: index 7 is Movie
// Watcher here and Video Player there.
const std::array<const char*, 10> kNavPanels = {
    "Day Calendar", "Bill Tracker", "To Do List", "Contacts/Password Generator", "Expenses",
    "Contact List", "Month Calendar", "Movie Watcher", "Image Viewer", "Search Files"};

const std::array<MegaItem, 14> kMegaMenu1 = {{
    {"Day View", PageDayCalendar},
    {"Bill Tracker", PageBillTracker},
    {"To Do List", PageToDoList},
    {"Contacts", PageContacts},
    {"Expenses", PageExpenses},
    {"Contact List", PageContactList},
    {"Month View", PageMonthCalendar},
    {"Video Player", PageVideoPlayer},
    {"Image Viewer", PageImageViewer},
    {"Search Files", PageSearchFiles},
    {"Drinks", PageDrinks},
    {"Movie Organizer", PageMovies},
    {"Sports Cards", PageSports},
    {"Game Collection", PageGameCollection},
}};

// Item 4, Song Lyrics, is row 14 + 4 = 18 of kPages, counted from 0.
const std::array<MegaItem, 13> kMegaMenu3 = {{
    {"Food Recipes", PageFood},
    {"Home Inventory", PageInventory},
    {"Holidays", PageHolidays},
    {"Car Information", PageCar},
    {"Song Lyrics", PageLyrics},
    {"Family Birthday", PageFamily},
    {"Movie Player", PageMoviePlayer},
    {"Diary", PageDiary},
    {"Synchronize", PageSync},
    {"FTP Magic", PageFtpMagic},
    {"Music Collection", PageMusicCollection},
    {"Book Collection", PageBookCollection},
    {"Actors Info", PageActorsInformation},
}};

// Sorted by caption, so the row number says nothing about the page. With bar 1 or 3, item is the
// index from 0 in kMegaMenu1 or kMegaMenu3: HolidaysList1 has 3 and 2, which is Holidays. With bar
// 0 the item is only a filler, so BillTracker1 does not point at Day View. PasswordKeeper1 has
// page -1, so page must be tested before it is used as an index.
const std::array<FileEntry, 28> kFileEntries = {{
    {"ActorInformation1", "Actor Information", PageActorsInformation, 3, 12},
    {"BillTracker1", "Bill Tracker", PageBillTracker, 0, 0},
    {"BookCollection1", "Book Collection", PageBookCollection, 3, 11},
    {"VussinessContacts1", "Business Contacts", PageContactList, 1, 5},
    {"Calendar1", "Calendar", PageDayCalendar, 0, 0},
    {"CarInformation2", "Car Information", PageCar, 3, 3},
    {"Diary2", "Diary", PageDiary, 3, 7},
    {"DrinksRecipes1", "Drink Recipes", PageDrinks, 1, 10},
    {"Expences1", "Expenses", PageExpenses, 1, 4},
    {"FamilyBirthdays1", "Family Birthdays", PageFamily, 3, 5},
    {"FamilyContacts1", "Family Contacts", PageContacts, 1, 3},
    {"FoodRecipes1", "Food Recipes", PageFood, 3, 0},
    {"FTPMagic2", "FTP Magic", PageFtpMagic, 3, 9},
    {"GameCollection1", "Game Collection", PageGameCollection, 1, 13},
    {"HolidaysList1", "Holidays List", PageHolidays, 3, 2},
    {"HomeInventory1", "Home Inventory", PageInventory, 3, 1},
    {"MonthView1", "Month View", PageMonthCalendar, 1, 6},
    {"MovieOrganizer1", "Movie Organizer", PageMovies, 1, 11},
    {"MusicCollection1", "Music Collection", PageMusicCollection, 3, 10},
    {"PasswordKeeper1", "Password Keeper", -1, 0, 0},
    {"PicrureViewer1", "Picture Viewer", PageImageViewer, 1, 8},
    {"PlayHomeServerMovies1", "Play Home Server Movies", PageMoviePlayer, 3, 6},
    {"SearchFiles1", "Search Files", PageSearchFiles, 1, 9},
    {"SongLyrics1", "Song Lyrics", PageLyrics, 3, 4},
    {"SportsCardCollection1", "Sports Card Collection", PageSports, 1, 12},
    {"SyncFiles1", "Sync Files", PageSync, 3, 8},
    {"oDoList1", "To Do List", PageToDoList, 1, 2},
    {"VideoPlayer1", "Video Player", PageVideoPlayer, 1, 7},
}};

} // namespace duv
