#pragma once
// The "Book Collection" page: the plainest catalogue, the record-editing pattern step by step.
// Other catalogue pages copy its shape: the column map at the top, the form bound through
// RecordForm, one function per user operation, the wiring in one place, and only the
// deviations from the pattern written out.
#include "services/PageHost.h"

#include <QWidget>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace duv {

class GridTable;
class PictureStrip;
class RecordForm;
class StringGrid;

class BookPage : public QWidget, public ShownPage
{
    Q_OBJECT
public:
    // The columns of "Book.csv". Column 0 is the fixed "#" column, which the page never writes;
    // column 11 has no header and stays empty.
    enum Column {
        ColNumber,
        ColTitle,
        ColAuthor,
        ColSubject,
        ColPublisher,
        ColBinding,
        ColReleased,
        ColPages,
        ColCost,
        ColSynopsis,
        ColCover,
        ColSpare,
        ColumnCount
    };

    // The table is the main window's, loaded from "Book.csv" with its header texts and widths.
    BookPage(GridTable& books, PageHost& host, QWidget* parent = nullptr);
    ~BookPage() override;

    RecordForm& form() const { return *m_form; }

    // The user operations, named after what the user does.
    void showCurrentBook();
    void addBook();
    void saveBook();
    void deleteSelectedBooks();
    void loadBookCover();
    void searchCoverOnWeb();
    void clearEdits();
    void printBookInfo();
    void showLargeCover();
    void hideLargeCover();
    void takeStripCover(const QString& path);

    // Shows the current book each time the page is displayed; leaving the page hides the
    // side-bar cover (the main window does that for every page).
    void pageShown() override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage();
    QWidget* buildDetails();
    QWidget* buildCoverColumn();
    void buildLargeCover();
    void buildPopupMenu();
    void bindRecordForm();
    void wireEvents();
    void onCellClicked(int row);
    void appendSynopsisToSummary();

    GridTable& m_books;
    PageHost& m_host;
    RecordForm* m_form = nullptr;

    // Designer names.
    StringGrid* StringGrid_Book = nullptr;
    QLineEdit* Edit1_book = nullptr; // title
    QLineEdit* Edit2_book = nullptr; // author
    QLineEdit* Edit5_book = nullptr; // subject
    QLineEdit* Edit4_book = nullptr; // publisher
    QLineEdit* Edit8_book = nullptr; // binding
    QLineEdit* Edit3book = nullptr;  // release date
    QLineEdit* Edit6_book = nullptr; // pages
    QLineEdit* Edit7_book = nullptr; // cost
    QTextEdit* RichEdit_Synopsis = nullptr;
    QLineEdit* Edit58 = nullptr; // cover path
    QComboBox* ComboBox1_Book = nullptr;
    QComboBox* ComboBox1_Book8 = nullptr;
    QLabel* Image12345 = nullptr;
    QFrame* Book_imageup = nullptr;
    QLabel* Image3a = nullptr;
    QPlainTextEdit* AdvMemo2_book = nullptr;
    QLineEdit* Image11_book = nullptr;
    QLineEdit* Edit101_book = nullptr;
    PictureStrip* AdvSmoothImageListBox1_Books = nullptr;
    QPushButton* Book_2 = nullptr;      // "Add"
    QPushButton* Book_1 = nullptr;      // "Save"
    QPushButton* Book_1a = nullptr;     // "Delete"
    QPushButton* Book_1image = nullptr; // "Load Book Cover"
    QToolButton* Search_book = nullptr;
    QMenu* PopupMenu1_Books = nullptr;
    QAction* ClearEdits1 = nullptr;
    QAction* PrintBookInfo1 = nullptr;
};

} // namespace duv
