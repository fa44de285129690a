#pragma once
// The pages of the main window's page control, by index.
namespace duv {

enum Page {
    PageDayCalendar, PageBillTracker, PageToDoList, PageContacts, PageExpenses, PageContactList,
    PageMonthCalendar, PageVideoPlayer, PageImageViewer, PageSearchFiles, PageDrinks, PageMovies,
    PageSports, PageGameCollection, PageFood, PageInventory, PageHolidays, PageCar, PageLyrics,
    PageFamily, PageMoviePlayer, PageDiary, PageSync, PageFtpMagic, PageMusicCollection,
    PageBookCollection, PageActorsInformation, PageCount
};

} // namespace duv
