#pragma once
// The "Family" page: the family's birthdays with a photo and notes each. The list beside a
// summary of the selected person with two photo boxes, a large photo panel, the birthdays of
// the coming days, a strip of the family's photos, and an edit panel opened from "Menu".
//
// The fields are bound through RecordForm. Where this page departs from the pattern: the list
// is sorted by name after every Add and Replace; Replace writes only the birthday the fields
// show (after a Delete they show none, so emptied fields never overwrite somebody); Delete
// asks, takes the photo file with the birthday (to the desktop trash) and writes the header
// row alone when the last birthday goes; messages are the page's own.
#include "services/PageHost.h"
#include "store/GridRow.h"

#include <QList>
#include <QWidget>

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace duv {

class GridTable;
class PictureStrip;
class RecordForm;
class StringGrid;

class BirthdaysPage : public QWidget, public ShownPage
{
    Q_OBJECT
public:
    // The table is the main window's, loaded from "BirthDay.csv" with its widths.
    BirthdaysPage(GridTable& birthdays, PageHost& host, QWidget* parent = nullptr);
    ~BirthdaysPage() override;

    RecordForm& form() const { return *m_form; }

    // The user operations.
    void addBirthday();
    void replaceBirthday();
    void deleteBirthday();
    void clearBirthday();
    void chooseImage();
    void scanImage();
    void showEditPanel();
    void hideEditPanel();
    void exportICalendar();
    // One desktop notice for the birthdays of the day, at start.
    void notifyTodaysBirthdays();

    void pageShown() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildPage();
    QWidget* buildSummary();
    QWidget* buildEditPanel();
    void bindRecordForm();
    void wireEvents();
    void showRecordExtras(int row);
    // Both photo boxes and the large panel; a path naming no file clears them when asked.
    void showPhotos(const QString& path, bool clearWhenMissing);
    void clearPhotos();
    // The summary labels from the fields, with the padded captions or the short ones.
    void setSummaryLabels(bool padded);
    void refreshUpcoming();
    void scheduleUpcoming();
    bool saveTable();
    bool sortAndSave(const GridRows& before, int currentBefore);

    GridTable& m_birthdays;
    PageHost& m_host;
    RecordForm* m_form = nullptr;
    QList<QWidget*> m_fields; // by column
    QString m_photoPath;
    bool m_upcomingDue = false;
    bool m_showingPage = false;

    StringGrid* AdvStringGrid1_Birth1 = nullptr;
    QLabel* Label_BirthName = nullptr;
    QLabel* Label_BirthDate = nullptr;
    QLabel* Label_BirthTime = nullptr;
    QLabel* Label_BirthAge = nullptr;
    QPlainTextEdit* Memo_BirthNotes = nullptr;
    QLabel* Image27 = nullptr;
    QLabel* Image_Birth2 = nullptr;
    QFrame* Panel_BirthLarge = nullptr;
    QLabel* Image_BirthLarge = nullptr;
    QListWidget* ListBox_Upcoming = nullptr;
    PictureStrip* AdvSmoothImageListBox1_Family = nullptr;
    QFrame* Panel_BirthEdit = nullptr;
    QDateEdit* DateTimePicker5 = nullptr;
    QPushButton* Button_BirthMenu = nullptr;
    QPushButton* Button_BirthClose = nullptr;
    QPushButton* Button_BirthImage = nullptr;
    QPushButton* Button_BirthAdd = nullptr;
    QPushButton* Button_BirthReplace = nullptr;
    QPushButton* Button_BirthDelete = nullptr;
    QPushButton* Button_BirthClear = nullptr;
    QPushButton* Button_BirthScan = nullptr;
    QPushButton* Button_BirthICal = nullptr;
};

} // namespace duv
