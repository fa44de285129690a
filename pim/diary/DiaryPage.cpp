/*
 * Keeps a diary as a table of notes, each with a name, a text and a picture path, behind a
 * password. The content starts hidden; the right password opens it, a wrong one shuts it until the
 * next start, and the methods that change the table test m_unlocked first. The main fields are
 * what gets stored: the add panel's name and text are mirrored into them, and Add and Save read
 * them there. Every change copies the rows, edits, sorts and saves the table, and puts the copy
 * back if the write fails.
 */
#include "pim/diary/DiaryPage.h"

#include "pim/passwords/PasswordLock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "services/PageHost.h"
#include "services/PictureStrip.h"
#include "services/Printing.h"
#include "services/ToolPanelTab.h"
#include "store/GridTable.h"
#include "store/PictureLoader.h"
#include "store/RecordForm.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>
#include <filesystem>

namespace duv {

namespace {

const QString kTableFile = QStringLiteral("Diary.csv");
const QString kLockFile = QStringLiteral("Diary/Password.ini");
const QString kImagesFolder = QStringLiteral("Diary/Images");
const QString kPlaceholder = QStringLiteral("Diary/Pic.jpg");
const QString kPickDate = QStringLiteral("Pick a Date");
const QString kPickedDateFormat = QStringLiteral("ddd, MMM d, yyyy");
const QString kIncorrect = QStringLiteral("Incorrect password ");
const QString kPasswordChanged = QStringLiteral("Your password is changed");
const QString kAdded = QStringLiteral("Confirmation, You have added your Diary info");
const QString kSaved = QStringLiteral("Confirmation, You have saved your Diary info");
const QString kDeleteQuestion = QStringLiteral("Delete this Diary Note?");
const QString kDeleted =
    QStringLiteral("Confirmation, You have deleted Diary Note from your list.");
const QString kImageSaved =
    QStringLiteral("Confirmation, Your image has been saved in the Diary folder");
const QString kScanPanel = QStringLiteral("Scan Documents:");

// Copies over an existing file of the name; the chosen file may already be that file.
bool copyOver(const QString& from, const QString& to, QString* error)
{
    // The error_code forms report a file error in code instead of throwing. Copying a file onto
    // itself would fail, so a source that already is the target counts as done. error is written
    // only on failure and must not be null.
    std::error_code code;
    const std::filesystem::path source(QFile::encodeName(from).toStdString());
    const std::filesystem::path target(QFile::encodeName(to).toStdString());
    if (std::filesystem::exists(target, code) && std::filesystem::equivalent(source, target, code))
        return true;
    if (std::filesystem::copy_file(source, target,
                                   std::filesystem::copy_options::overwrite_existing, code))
        return true;
    *error = QStringLiteral("Cannot copy \"%1\" to \"%2\": %3")
                 .arg(from, to, QString::fromLocal8Bit(code.message().c_str()));
    return false;
}

} // namespace

DiaryPage::DiaryPage(GridTable& diary, const QString& diaryLockText, PageHost& host,
                     QWidget* parent)
    : QWidget(parent), m_diary(diary), m_host(host),
      m_lock(std::make_unique<PasswordLock>(kLockFile, diaryLockText))
{
    setObjectName(QStringLiteral("Diary"));
    m_diary.setColumnCount(std::max<int>(ColumnCount, m_diary.columnCount()));
    m_diary.setColumnWidths({10, 235, 0, 0});
    buildPage();
    wireEvents();
    // Locked until the diary password is given.
    m_content->hide();
    Panel_DiaryPassword->show();
}

DiaryPage::~DiaryPage() = default;

QString DiaryPage::lockText() const
{
    return m_lock->storedText();
}

// The overlays are placed at each showing, but the password field takes the focus only the first
// time, so coming back to the page does not move it there.
void DiaryPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeOverlays();
    m_strip->setVisibleRows(1);
    if (!m_shownOnce) {
        m_shownOnce = true;
        Edit_DiaryPassword->setFocus();
    }
}

void DiaryPage::pageShown()
{
    showCurrentNote();
}

void DiaryPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}

// Turns left-button releases on the watched pictures and close labels into actions. The release is
// not consumed: it goes on to the base class after the action.
bool DiaryPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Image_Diary)
            openPicture();
        else if (watched == Image_AddImage)
            addImage();
        else if (watched == Label_CloseAdd)
            hideAddPanel();
        else if (watched == Label_CloseNewPassword)
            Panel_NewPassword->hide();
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// The lock

void DiaryPage::unlock()
{
    // There is one attempt per start: whichever flag it sets, this returns at once from then on.
    if (m_unlocked || m_lockedOut)
        return;
    const QString typed = Edit_DiaryPassword->text();
    // The typed password is taken out of the field before it is checked, so it does not stay there
    // whether right or wrong.
    Edit_DiaryPassword->clear();
    Panel_DiaryPassword->hide();
    if (!m_lock->unlock(typed)) {
        // Hidden until the next start.
        m_lockedOut = true;
        dialogs().showMessage(kIncorrect);
        return;
    }
    m_unlocked = true;
    m_form->setEnabled(true);
    m_content->show();
    placeOverlays();
    showCurrentNote();
}

bool DiaryPage::confirmRelease()
{
    // After a wrong password the diary stays shut until the next start, for this too.
    if (m_lockedOut && !m_unlocked) {
        dialogs().showMessage(
            QStringLiteral("The diary stays locked: nothing was exported, printed or imported."));
        return false;
    }
    // An open diary and one whose password was not yet tried both come here; the flag tells the
    // lock which of the two it is.
    return m_lock->confirmRelease(m_unlocked, QStringLiteral("diary"));
}

void DiaryPage::showNewPasswordPanel()
{
    if (!m_unlocked)
        return;
    // The current password is never shown.
    Edit_NewDiaryPassword->clear();
    placeOverlays();
    Panel_NewPassword->show();
    Panel_NewPassword->raise();
    Edit_NewDiaryPassword->setFocus();
}

void DiaryPage::changePassword()
{
    if (!m_unlocked)
        return;
    // A refused password leaves the panel open with the text still in it.
    if (!m_lock->change(Edit_NewDiaryPassword->text()))
        return;
    Edit_NewDiaryPassword->clear();
    Panel_NewPassword->hide();
    dialogs().showMessage(kPasswordChanged);
}

// ---------------------------------------------------------------------------------------------
// Showing notes

void DiaryPage::showNotePicture()
{
    LoadPictureQuietly(Image_Diary, Edit_PicturePath->text());
}

void DiaryPage::showCurrentNote()
{
    m_form->ShowRecord();
}

// Day and month names are English whatever the system's language. addNote stores this text as part
// of the note's name, so a change of the format shows up in the table.
void DiaryPage::pickDate(const QDate& date)
{
    const QString text = QLocale(QLocale::English).toString(date, kPickedDateFormat);
    Label_PickDate->setText(text);
    Label_AddPickDate->setText(text);
}

// A preview only: the path field is not changed, so saving the note keeps its own picture.
void DiaryPage::showStripPhoto(const QString& path)
{
    if (QFileInfo(path).isFile())
        LoadPictureQuietly(Image_Diary, path);
}

void DiaryPage::openPicture()
{
    const QString path = RecordFilePath(Edit_PicturePath->text());
    if (!path.trimmed().isEmpty() && QFileInfo(path).isFile())
        shell().openFile(path);
}

// ---------------------------------------------------------------------------------------------
// The add panel

void DiaryPage::mirrorName(const QString& text)
{
    // Setting the text again would move the cursor to the end, so equal texts are left alone.
    // Through this and mirrorNotes the panel's input reaches the fields that addNote and
    // writeShownNote read.
    if (Edit_DiaryName->text() != text)
        Edit_DiaryName->setText(text);
}

void DiaryPage::mirrorNotes()
{
    const QString text = Memo_AddNotes->toPlainText();
    if (Memo_Diary->toPlainText() != text)
        Memo_Diary->setPlainText(text);
}

// Once cleared, the form shows no record, so a Save before the next Add writes nothing over the
// current note.
void DiaryPage::clearNote()
{
    m_form->ClearRecordFields();
    Image_Diary->clear();
}

void DiaryPage::newNote()
{
    if (!m_unlocked)
        return;
    clearNote();
    Edit_AddName->clear();
    Memo_AddNotes->clear();
    Image_AddImage->clear();
    placeOverlays();
    Panel_AddNote->show();
    Panel_AddNote->raise();
    Edit_AddName->setFocus();
}

void DiaryPage::editNote()
{
    if (!m_unlocked)
        return;
    Edit_AddName->setText(Edit_DiaryName->text());
    Memo_AddNotes->setPlainText(Memo_Diary->toPlainText());
    LoadPictureQuietly(Image_AddImage, Edit_PicturePath->text());
    placeOverlays();
    Panel_AddNote->show();
    Panel_AddNote->raise();
}

void DiaryPage::hideAddPanel()
{
    Panel_AddNote->hide();
}

// Copies the chosen picture into the diary's image folder and puts the path of the copy in the
// field; the table gets it only with Add or Save. The copy keeps its file name, so a second
// cat.jpg takes the place of the first.
void DiaryPage::addImage()
{
    const QString chosen = dialogs().openFileName(QStringLiteral("Add Image"), QString(),
                                                  QStringLiteral("JPEG Image (*.jpg)"));
    if (chosen.isEmpty())
        return;
    LoadPictureQuietly(Image_AddImage, chosen);
    const QString folder = DataPath(kImagesFolder);
    CreateFolderPath(folder);
    const QString copy = folder + QLatin1Char('/') + QFileInfo(chosen).fileName();
    QString error;
    if (!copyOver(chosen, copy, &error)) {
        dialogs().showError(error);
        return;
    }
    Edit_PicturePath->setText(copy);
    LoadPictureQuietly(Image_Diary, copy);
    // A copy that replaced a file of the same name is already in the strip and must not appear
    // twice.
    if (!m_strip->paths().contains(copy)) {
        QStringList paths = m_strip->paths();
        paths.append(copy);
        m_strip->setPaths(paths);
    }
    dialogs().showMessage(kImageSaved);
}

// ---------------------------------------------------------------------------------------------
// Changing the table

bool DiaryPage::sortAndSave(const GridRows& before, int currentBefore)
{
    // The table is sorted before the lambda writes it, so the file holds the notes in name order.
    // The host is told of the file only once it has been written.
    return m_form->sortAndSave(ColName, before, currentBefore, [this] {
        if (!SaveTable(m_diary, DataPath(kTableFile)))
            return false;
        m_host.markFilePresent(kTableFile);
        return true;
    });
}

void DiaryPage::addNote()
{
    if (!m_unlocked)
        return;
    const GridRows before = m_diary.rows();
    const int current = m_diary.currentRow();
    // The date has no column of its own but becomes part of the name: "Trip" with the label at
    // "Pick a Date" is stored as "Trip - Pick a Date".
    const QStringList texts = {Edit_DiaryName->text() + QStringLiteral(" - ") +
                                   Label_PickDate->text(),
                               RecordForm::fieldText(Memo_Diary), Edit_PicturePath->text()};
    {
        // The new note becomes the current one: the fields show it.
        const RecordForm::Hold hold(*m_form);
        AppendGridRow(m_diary, texts);
        // A table that grew from 5 rows to 6 makes row 5 current. If the count did not grow, the
        // current row is row 1, the first below the header.
        m_diary.setCurrentRow(m_diary.rowCount() > before.size() ? m_diary.rowCount() - 1 : 1);
    }
    if (!sortAndSave(before, current))
        return;
    m_form->ShowRecord();
    dialogs().showMessage(kAdded);
    hideAddPanel();
}

// Returns false both when there is nothing to write and when the save failed. saveNote then keeps
// the panel open and confirms nothing; saveQuietly drops the result.
bool DiaryPage::writeShownNote()
{
    // Only into the note the fields show: emptied by "New" or a delete they show none.
    if (!m_unlocked || !m_form->showsCurrentRecord())
        return false;
    const int row = m_diary.currentRow();
    const GridRows before = m_diary.rows();
    // The name goes back as it stands in the field; unlike addNote, nothing is appended, or each
    // save would add the date again.
    m_diary.setCell(row, ColName, Edit_DiaryName->text());
    m_diary.setCell(row, ColText, RecordForm::fieldText(Memo_Diary));
    m_diary.setCell(row, ColPicture, Edit_PicturePath->text());
    if (!sortAndSave(before, row))
        return false;
    m_form->ShowRecord();
    return true;
}

void DiaryPage::saveQuietly()
{
    writeShownNote();
}

void DiaryPage::saveNote()
{
    if (!writeShownNote())
        return;
    dialogs().showMessage(kSaved);
    hideAddPanel();
}

void DiaryPage::deleteNote()
{
    if (!m_unlocked)
        return;
    const int row = m_diary.currentRow();
    if (row < 1 || row >= m_diary.rowCount())
        return;
    if (!dialogs().askYesNo(kDeleteQuestion))
        return;
    const RecordForm::Hold hold(*m_form);
    // Picture, rows and selection are read before the removal: afterwards this row number may name
    // another note, and the other two are needed for the way back after a failed save.
    const QString picture = m_diary.cell(row, ColPicture);
    const GridRows before = m_diary.rows();
    const int top = m_diary.selectionTop();
    const int bottom = m_diary.selectionBottom();

    m_diary.removeSelectedRows();
    // The list keeps one row to type into, as a grid with a header row always has.
    if (!m_diary.hasDataRow())
        m_diary.setRowCount(2);
    m_diary.sortByColumn(ColName);
    // The table is saved before the photo goes: a failed save leaves the note and its photo.
    if (!m_form->saveOrRestore(before, row)) {
        m_diary.setSelection(top, bottom);
        return;
    }
    // From here the fields belong to no note, so what is still in them is not written over the row
    // that is now current.
    m_form->forgetRecord();
    m_host.markFilePresent(kTableFile);

    if (!picture.trimmed().isEmpty()) {
        const QString file = RecordFilePath(picture);
        const QString name = QFileInfo(file).fileName();
        QStringList paths = m_strip->paths();
        // Compared by file name alone, so the folder part of either path does not matter. The
        // search runs from the end and stops after one hit.
        for (qsizetype i = paths.size() - 1; i >= 0; --i)
            if (QFileInfo(paths.at(i)).fileName() == name) {
                paths.removeAt(i);
                m_strip->setPaths(paths);
                break;
            }
        if (QFileInfo::exists(file))
            MoveFileToTrash(file);
    }
    Edit_DiaryName->clear();
    Memo_Diary->clear();
    Edit_PicturePath->clear();
    LoadPictureQuietly(Image_Diary, DataPath(kPlaceholder));
    dialogs().showMessage(kDeleted);
}

// ---------------------------------------------------------------------------------------------
// Other pages and the printer

void DiaryPage::printNote()
{
    if (!m_unlocked)
        return;
    RecordSheet sheet;
    sheet.title = Edit_DiaryName->text();
    sheet.picturePath = Edit_PicturePath->text();
    sheet.lines = Memo_Diary->toPlainText().split(QLatin1Char('\n'));
    PrintRecordSheet(sheet);
}

void DiaryPage::scanImage()
{
    if (ToolPanelTab* panels = m_host.toolPanels())
        panels->slideOut(kScanPanel);
}

// ---------------------------------------------------------------------------------------------
// Formatting: the whole memo, not stored with the note

void DiaryPage::toggleFont(bool (QFont::*isOn)() const, void (QFont::*turn)(bool))
{
    // isOn reads one property of the font and turn writes it. With bold on, toggleBold's pair
    // gives true and then sets false. The change is made on a copy, which setFont puts on the
    // whole memo.
    QFont font = Memo_Diary->font();
    (font.*turn)(!(font.*isOn)());
    Memo_Diary->setFont(font);
}

void DiaryPage::toggleBold()
{
    toggleFont(&QFont::bold, &QFont::setBold);
}

void DiaryPage::toggleItalic()
{
    toggleFont(&QFont::italic, &QFont::setItalic);
}

void DiaryPage::toggleUnderline()
{
    toggleFont(&QFont::underline, &QFont::setUnderline);
}

void DiaryPage::toggleStrikeOut()
{
    toggleFont(&QFont::strikeOut, &QFont::setStrikeOut);
}

void DiaryPage::setMemoAlignment(Qt::Alignment alignment)
{
    // The present option is copied and only its alignment changed, so its other settings, such as
    // the wrap mode, stay.
    QTextOption option = Memo_Diary->document()->defaultTextOption();
    option.setAlignment(alignment);
    Memo_Diary->document()->setDefaultTextOption(option);
}

void DiaryPage::setMemoFontFamily(const QString& family)
{
    if (family.isEmpty())
        return;
    QFont font = Memo_Diary->font();
    font.setFamily(family);
    Memo_Diary->setFont(font);
    Memo_Diary->setFocus();
}

void DiaryPage::setMemoFontSize(const QString& size)
{
    // Takes whole sizes from 1 to 400, with or without spaces around them: " 12 " sets 12 points,
    // while "12pt", "0" and "500" leave the font as it is.
    bool ok = false;
    const int points = size.trimmed().toInt(&ok);
    if (!ok || points <= 0 || points > 400)
        return;
    QFont font = Memo_Diary->font();
    font.setPointSize(points);
    Memo_Diary->setFont(font);
    Memo_Diary->setFocus();
}

void DiaryPage::setMemoColor(const QColor& color)
{
    QPalette palette = Memo_Diary->palette();
    palette.setColor(QPalette::Text, color);
    Memo_Diary->setPalette(palette);
}

} // namespace duv
