#pragma once
// The "Diary" page: dated notes, each with a name, free text and an optional photo, behind a
// password. The list shows the notes by name; the page's fields show the clicked note; the
// add panel writes a new note or the shown one back; photos are copied into "Diary/Images"
// and listed in the photo strip below.
//
// The page is locked at every start. A wrong password keeps it hidden until the next start.
//
// Where this page departs from the record-editing pattern: Add Note and Save Note hide the add
// panel and sort the list by name; a row click and the photo strip show pictures without
// messages; Delete Note removes the note's photo from the strip and moves its file to the
// trash, and gives the list back an empty row when the last note goes.
#include "services/PageHost.h"
#include "store/GridRow.h"

#include <QWidget>
#include <memory>

class QAction;
class QCalendarWidget;
class QComboBox;
class QFont;
class QFontComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class QToolBar;
class QToolButton;

namespace duv {

class GridTable;
class PasswordLock;
class PictureStrip;
class RecordForm;
class StringGrid;

class DiaryPage : public QWidget, public ShownPage
{
    Q_OBJECT
public:
    // The columns of "Diary.csv"; column 0 is the fixed column and holds nothing.
    enum Column { ColFixed, ColName, ColText, ColPicture, ColumnCount };

    // diary is the main window's table as loaded from "Diary.csv"; diaryLockText the text of
    // "Diary/Password.ini" as read at start.
    DiaryPage(GridTable& diary, const QString& diaryLockText, PageHost& host,
              QWidget* parent = nullptr);
    ~DiaryPage() override;

    bool isUnlocked() const { return m_unlocked; }
    // The diary may leave the program (export, print, import): unlocked, or its password
    // given now.
    bool confirmRelease();
    // What "Diary/Password.ini" holds now.
    QString lockText() const;
    PictureStrip* photoStrip() const { return m_strip; }
    QMenu* contextMenu() const { return m_menu; }

    // The user operations.
    void unlock();
    void showNewPasswordPanel();
    void changePassword();
    void showCurrentNote();
    void pickDate(const QDate& date);
    void newNote();
    void editNote();
    void addImage();
    void addNote();
    void saveNote();
    void saveQuietly();
    void deleteNote();
    void clearNote();
    void showStripPhoto(const QString& path);
    void openPicture();
    void printNote();
    void scanImage();
    void hideAddPanel();

    // Formatting of the whole memo.
    void toggleBold();
    void toggleItalic();
    void toggleUnderline();
    void toggleStrikeOut();
    void setMemoAlignment(Qt::Alignment alignment);
    void setMemoFontFamily(const QString& family);
    void setMemoFontSize(const QString& size);
    void setMemoColor(const QColor& color);

    // Shows the current note each time the page is displayed.
    void pageShown() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Turns one attribute of the memo's font on or off.
    void toggleFont(bool (QFont::*isOn)() const, void (QFont::*turn)(bool));

    // Building (DiaryPageUi.cpp).
    void buildPage();
    QWidget* buildLockPanel();
    QWidget* buildNewPasswordPanel();
    QToolBar* buildToolBar();
    QWidget* buildAddPanel();
    void buildContextMenu();
    void wireEvents();
    void placeOverlays();

    void showNotePicture();
    // Sorts by name, the current record staying current, and saves when the table has more
    // than the header; on a failed save the rows go back as they were before the operation.
    bool sortAndSave(const GridRows& before, int currentBefore);
    // Writes the fields into the note they show and saves; false when they show none.
    bool writeShownNote();
    void mirrorName(const QString& text);
    void mirrorNotes();

    GridTable& m_diary;
    PageHost& m_host;
    std::unique_ptr<PasswordLock> m_lock;
    // The name, the note and the picture path bound to their columns; on while unlocked.
    RecordForm* m_form = nullptr;
    bool m_unlocked = false;
    // A wrong password was given: no other try until the next start.
    bool m_lockedOut = false;
    bool m_shownOnce = false;

    QWidget* m_content = nullptr;
    QMenu* m_menu = nullptr;
    PictureStrip* m_strip = nullptr;

    // Lock panels.
    QFrame* Panel_DiaryPassword = nullptr;
    QLineEdit* Edit_DiaryPassword = nullptr;
    QPushButton* Button_DiaryOK = nullptr;
    QFrame* Panel_NewPassword = nullptr;
    QLineEdit* Edit_NewDiaryPassword = nullptr;
    QPushButton* Button_ChangePassword = nullptr;
    QLabel* Label_CloseNewPassword = nullptr;

    // The page.
    StringGrid* StringGrid_Diary = nullptr;
    QCalendarWidget* Calendar_Diary = nullptr;
    QLabel* Label_CalendarFooter = nullptr;
    QLabel* Label_PickDate = nullptr;
    QLineEdit* Edit_DiaryName = nullptr;
    QTextEdit* Memo_Diary = nullptr;
    QLabel* Image_Diary = nullptr;
    QLineEdit* Edit_PicturePath = nullptr;
    QToolBar* ToolBar_Diary = nullptr;
    QFontComboBox* FontComboBox_Diary = nullptr;
    QComboBox* ComboBox_FontSize = nullptr;
    QToolButton* ColorSelector_Diary = nullptr;

    // The add panel.
    QFrame* Panel_AddNote = nullptr;
    QLineEdit* Edit_AddName = nullptr;
    QPlainTextEdit* Memo_AddNotes = nullptr;
    QLabel* Label_AddPickDate = nullptr;
    QLabel* Image_AddImage = nullptr;
    QLabel* Label_CloseAdd = nullptr;
    QPushButton* Button_SaveNote = nullptr;
    QPushButton* Button_AddNote = nullptr;
};

} // namespace duv
