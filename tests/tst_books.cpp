// The "Book Collection" page, driven through its controls by their designer names, with the
// dialogs and the desktop scripted and a stand-in for the main window.
#include "collections/BookPage.h"
#include "platform/Settings.h"
#include "services/PageHost.h"
#include "services/PictureStrip.h"
#include "store/GridTable.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"
#include "tests/support/GridInput.h"
#include "tests/support/PageFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <memory>

using namespace duv;
using namespace duv::test;

Q_DECLARE_METATYPE(duv::test::GridMove)

namespace {

// The tests compare the whole list of shown dialogs with these texts, so an extra dialog fails a
// test just as a changed word does.
const QString kAdded = QStringLiteral("Confirmation, You have added your Book info");
const QString kChanged = QStringLiteral("Confirmation, You have changed your Book info");
const QString kDeleted = QStringLiteral("Confirmation, You have deleted your Book info");
// The scripted dialogs record a question in both "questions" and "shown", while confirmations also
// go to "messages".
const QString kQuestion = QStringLiteral("Delete selected book?");
// Twelve cells for the twelve columns, the last without a caption and so written as a quoted empty
// cell. Some tests compare whole files byte for byte with this line, so its quoting and line
// ending matter.
const QByteArray kHeaderLine = "#,Book Title:,Author:,Subject:,Publisher:,Binding:,Released Date:,"
                               "Pages:,Cost:,Synopsis:,Book Cover:,\"\"\r\n";

// A book row of the file: column 0 empty, then the ten fields, then the empty column 11.
QByteArray bookLine(const QString& title, const QString& author, const QString& cover = {})
{
    // Only title, author and cover can be given. Columns 3 to 9 stay empty, so a test that needs a
    // price or a synopsis sets the cell in the table after start().
    const QStringList cells = {QString(), title,     author,    QString(), QString(), QString(),
                               QString(), QString(), QString(), QString(), cover,     QString()};
    // The store's own encoder is used so that a line built here equals what a save writes for the
    // same cells, which deleteAsksFirst relies on when it compares bytes.
    QStringList encoded;
    for (const QString& cell : cells)
        encoded << EncodeTableCell(cell);
    return encoded.join(QLatin1Char(',')).toUtf8() + "\r\n";
}

// Returns the path it was given, so that a test can write the picture and put its name into a book
// row in one step. The default size is portrait, like a cover.
QString writeJpeg(const QString& path, const QColor& colour, const QSize& size = QSize(60, 80))
{
    return writeSolidJpeg(path, colour, size);
}

// Splits at CR LF and drops the empty piece after the last line end: "a\r\nb\r\n" gives two lines,
// not three. A line break inside a quoted cell would count as a line too, so it suits only files
// without a multi-line synopsis.
QStringList fileLines(const QByteArray& bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// A test usually writes Book.csv, calls start() to load it into m_books and build the page on that
// table, then works the controls. Results are checked in three places: the table in memory, the
// file read back from disk, and what the scripted dialogs, shell and host recorded. Answers to
// dialogs must be queued before the click that opens them. Table row 0 is the header, so the first
// book is row 1.
class TestBooks : public QObject, private PageFixture<BookPage>
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void addBook_data();
    void addBook();
    void withoutCurrentRowNothingHappens_data();
    void withoutCurrentRowNothingHappens();
    void rowClickShowsBookAndSideBarCover();
    void missingCoverIsReported();
    void coverNamedTheWindowsWayIsShown();
    void saveWritesTheCurrentBook();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void deleteLastBookLeavesOneEmptyRow();
    void deleteSelectedRange();
    void synopsisSurvivesRestart();
    void pickersCopyTheirChoice_data();
    void pickersCopyTheirChoice();
    void coverWebSearch_data();
    void coverWebSearch();
    void narrowDownKeepsHiddenBooksInTheFile();
    void loadBookCover();
    void coverStripListsTheBookFolder();
    void coverStripDecodesOnlyWhatIsShown();
    void largeCoverOpensAndCloses();
    void clearEdits();
    void saveWritesTheBookShownWhateverMovedTheCursor_data();
    void saveWritesTheBookShownWhateverMovedTheCursor();
    void restoringTheWindowKeepsWhatWasTyped();
    void saveAfterClearOrDeleteWritesNothing_data();
    void saveAfterClearOrDeleteWritesNothing();
    void deleteWhileTheSearchHidesTheBookDoesNothing();
    void printBookInfo_data();
    void printBookInfo();

private:
    // Not part of init(), because a test has to put its Book.csv and settings in place before the
    // table is loaded.
    void start();
    void restart();
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {}) const;
    void type(const char* editName, const QString& text) const;
    QString bookFile() const { return m_env->dataPath(QStringLiteral("Book.csv")); }

    // Owned by the test rather than by the page, so that rows can be inspected after a button
    // press. It has to outlive the page that works on it.
    std::unique_ptr<GridTable> m_books;
};

void TestBooks::init()
{
    setUp();
}

void TestBooks::cleanup()
{
    // The table is released last because the page was built on it.
    tearDown();
    m_books.reset();
}

// As the main window prepares the table at start-up, then the page.
void TestBooks::start()
{
    // Twelve columns and only the header row to begin with; loading adds the data rows.
    m_books = std::make_unique<GridTable>(12, 1);
    LoadTable(*m_books, bookFile());
    // Eleven widths, and below them eleven captions, for twelve columns: column 11 gets neither,
    // which is why the header line in the file ends with an empty cell.
    m_books->setColumnWidths({37, 225, 100, 100, 100, 100, 100, 100, 100, 200, 100});
    m_books->setHeaders({"#", "Book Title:", "Author:", "Subject:", "Publisher:", "Binding:",
                         "Released Date:", "Pages:", "Cost:", "Synopsis:", "Book Cover:"});
    m_page = std::make_unique<BookPage>(*m_books, *m_host);
    showPage({1000, 800});
}

void TestBooks::restart()
{
    // The page goes before the table it works on. start() then builds both anew from Book.csv, so
    // only what reached the disk is still there afterwards.
    m_page.reset();
    m_books.reset();
    start();
}

void TestBooks::clickRow(int row, Qt::KeyboardModifiers modifiers) const
{
    // The row is a table row, header included, not a position in the view: with row 1 hidden by
    // the search, clickRow(2) still reaches the second book.
    clickGridRow(child<StringGrid>("StringGrid_Book"), row, 1, modifiers);
}

void TestBooks::type(const char* editName, const QString& text) const
{
    // Replaces the whole text in one step instead of sending key strokes. For a line edit that
    // emits textChanged but not textEdited. A widget that is neither a line edit nor a text edit
    // is left alone.
    QWidget* field = child<QWidget>(editName);
    QVERIFY(field);
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->setText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(field))
        rich->setPlainText(text);
}

void TestBooks::addBook_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("newRow");

    // Two rows are the header and the filled row 1. An empty byte array means that no file is
    // written at all, which differs from a file holding an empty row.
    QTest::newRow("no file: the empty first row is filled") << QByteArray() << 2 << 1;
    QTest::newRow("empty first row in the file is filled")
        << (kHeaderLine + bookLine({}, {})) << 2 << 1;
    // Header, Emma and the new book make three rows, with the new one at the end in row 2.
    QTest::newRow("after data a row is added")
        << (kHeaderLine + bookLine("Emma", "Austen")) << 3 << 2;
}

void TestBooks::addBook()
{
    QFETCH(QByteArray, file);
    QFETCH(int, rows);
    QFETCH(int, newRow);
    if (!file.isEmpty())
        m_env->writeDataFile(QStringLiteral("Book.csv"), file);
    start();

    type("Edit1_book", "Dune");
    type("Edit2_book", "Frank Herbert");
    // The numbers in the field names do not follow the columns: Edit5_book is column 3, Edit4_book
    // column 4, Edit8_book column 5 and Edit3book column 6. The closing colon belongs to the value
    // and is stored with it.
    type("Edit5_book", "Fantasy:");
    type("Edit4_book", "Chilton");
    type("Edit8_book", "Hardcover:");
    type("Edit3book", "1965");
    type("Edit6_book", "412");
    type("Edit7_book", "9.99");
    type("RichEdit_Synopsis", "Desert planet");
    click("Book_2");

    QCOMPARE(m_dialogs->shown, QStringList{kAdded});
    QCOMPARE(m_books->rowCount(), rows);
    const QStringList expected = {QString(), "Dune",          "Frank Herbert", "Fantasy:",
                                  "Chilton", "Hardcover:",    "1965",          "412",
                                  "9.99",    "Desert planet", QString(),       QString()};
    // Compares all twelve cells, so a value landing in a neighbouring column or a filled cover
    // column fails here.
    QCOMPARE(m_books->row(newRow), expected);

    // Reading the file into a second table shows that the add was written at once, not only made
    // in memory.
    GridTable saved(12, 1);
    QCOMPARE(LoadTable(saved, bookFile()), LoadResult::Loaded);
    QCOMPARE(saved.rowCount(), rows);
    // A file the page created is written at close from now on.
    QVERIFY(m_host->filesPresent.contains(QStringLiteral("Book.csv")));
    QCOMPARE(saved.row(newRow), expected);
    // The "#" column is the page's to leave alone.
    QVERIFY(saved.cell(newRow, 0).isEmpty());
}

void TestBooks::withoutCurrentRowNothingHappens_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Save") << QStringLiteral("Book_1");
    QTest::newRow("Delete") << QStringLiteral("Book_1a");
}

void TestBooks::withoutCurrentRowNothingHappens()
{
    QFETCH(QString, button);
    // A file of only its header: no data row, so no current row.
    m_env->writeDataFile(QStringLiteral("Book.csv"), kHeaderLine);
    start();
    QCOMPARE(m_books->rowCount(), 1);
    // Gives Save something it could write, so that an unchanged file means it really held back.
    type("Edit1_book", "Dune");
    // With a yes waiting, a Delete that wrongly asked would go ahead and be noticed, instead of
    // being declined quietly.
    m_dialogs->yesNoAnswers << true;
    click(button.toLatin1().constData());
    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(m_books->rowCount(), 1);
    QCOMPARE(m_env->readDataFile(QStringLiteral("Book.csv")), kHeaderLine);
}

void TestBooks::rowClickShowsBookAndSideBarCover()
{
    const QString cover = writeJpeg(m_env->drive() + QStringLiteral("/covers/emma.jpg"), Qt::blue);
    m_env->writeDataFile(QStringLiteral("Book.csv"), kHeaderLine + bookLine("Dune", "Herbert") +
                                                         bookLine("Emma", "Austen", cover));
    start();
    // Set directly in the table because bookLine() has no place for them. The page reads the row
    // when it is clicked, so the change shows without a reload. The table keeps CR LF between
    // lines, while the edit gives back a plain LF.
    m_books->setCell(2, BookPage::ColSynopsis, QStringLiteral("Line one\r\nLine two"));
    m_books->setCell(2, BookPage::ColCost, QStringLiteral("5"));
    // Row 2 is clicked because the page already shows the current book when it opens; a click on
    // another row proves that the click loads the form.
    clickRow(2);

    QCOMPARE(child<QLineEdit>("Edit1_book")->text(), QStringLiteral("Emma"));
    QCOMPARE(child<QLineEdit>("Edit2_book")->text(), QStringLiteral("Austen"));
    QCOMPARE(child<QLineEdit>("Edit58")->text(), cover);
    QCOMPARE(child<QTextEdit>("RichEdit_Synopsis")->toPlainText(),
             QStringLiteral("Line one\nLine two"));
    QVERIFY(!child<QLabel>("Image12345")->pixmap().isNull());
    // The summary keeps the label of an empty field, with the blank after the colon, and uses its
    // own labels: "Release" here, "Released Date:" in the grid header.
    QCOMPARE(child<QPlainTextEdit>("AdvMemo2_book")->toPlainText(),
             QStringLiteral("Title: Emma\nAuthor: Austen\nSubject: \nPublisher: \nBinding: \n"
                            "Release: \nPages: \nCost: 5\n\nSynopsis:\nLine one\nLine two"));
    QVERIFY(m_host->floatingShown);
    // Only the last picture is compared, since showing the page may have handed the side bar one
    // earlier.
    QCOMPARE(m_host->floatingPictures.last(), cover);
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestBooks::missingCoverIsReported()
{
    // Only the name is made up; no file is written under it.
    const QString missing = m_env->drive() + QStringLiteral("/gone.jpg");
    m_env->writeDataFile(QStringLiteral("Book.csv"),
                         kHeaderLine + bookLine("Dune", "Herbert", missing));
    start();
    m_dialogs->shown.clear(); // showing the page shows the current book already
    clickRow(1);
    QCOMPARE(m_dialogs->shown, QStringList{QStringLiteral("Image file missing: ") + missing});
    QVERIFY(child<QLabel>("Image12345")->pixmap().isNull());
    // The side bar is given the path even though the file is not there; only the page's own
    // picture stays empty.
    QCOMPARE(m_host->floatingPictures.last(), missing);
}

void TestBooks::coverNamedTheWindowsWayIsShown()
{
    // A book file from the Windows program, its cover copied along with the data root.
    const QString windowsCover = QStringLiteral("C:\\DUVCSV\\Book\\Dune.JPG");
    // The stored name ends in Dune.JPG and the file is dune.jpg, so finding it takes more than
    // swapping the drive and the slashes: the case of the letters must not matter either.
    writeJpeg(m_env->dataPath(QStringLiteral("Book/dune.jpg")), Qt::blue);
    m_env->writeDataFile(QStringLiteral("Book.csv"),
                         kHeaderLine + bookLine("Dune", "Herbert", windowsCover));
    start();
    m_dialogs->shown.clear();
    clickRow(1);
    QVERIFY(!child<QLabel>("Image12345")->pixmap().isNull());
    QVERIFY(m_dialogs->shown.isEmpty());
    // The field shows the stored name, not the local path found for it. Save writes the field
    // back, so a translated path here would end up in the file.
    QCOMPARE(child<QLineEdit>("Edit58")->text(), windowsCover);

    // Saved back as the other computer expects it.
    click("Book_1");
    QCOMPARE(m_dialogs->shown, QStringList{kChanged});
    GridTable saved(12, 1);
    LoadTable(saved, bookFile());
    QCOMPARE(saved.cell(1, BookPage::ColCover), windowsCover);
}

void TestBooks::saveWritesTheCurrentBook()
{
    m_env->writeDataFile(QStringLiteral("Book.csv"),
                         kHeaderLine + bookLine("Dune", "Herbert") + bookLine("Emma", "Austen"));
    start();
    clickRow(1);
    // Changes one field of the first book, so that the file can be checked for the new author as
    // well as for an untouched second book.
    type("Edit2_book", "Frank Herbert");
    click("Book_1");
    QCOMPARE(m_dialogs->shown, QStringList{kChanged});
    GridTable saved(12, 1);
    LoadTable(saved, bookFile());
    QCOMPARE(saved.cell(1, 2), QStringLiteral("Frank Herbert"));
    QCOMPARE(saved.cell(2, 2), QStringLiteral("Austen"));
}

void TestBooks::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestBooks::deleteAsksFirst()
{
    QFETCH(bool, yes);
    const QByteArray file = kHeaderLine + bookLine("Dune", "Herbert") + bookLine("Emma", "Austen");
    m_env->writeDataFile(QStringLiteral("Book.csv"), file);
    start();
    clickRow(1);
    // Queued before the click, because the question is asked and answered while click() is still
    // running.
    m_dialogs->yesNoAnswers << yes;
    click("Book_1a");
    QCOMPARE(m_dialogs->questions, QStringList{kQuestion});
    if (!yes) {
        // After a no, the question is the only dialog: no confirmation follows, and table, file
        // and form stay as they were.
        QCOMPARE(m_dialogs->shown, QStringList{kQuestion});
        QCOMPARE(m_books->rowCount(), 3);
        QCOMPARE(m_env->readDataFile(QStringLiteral("Book.csv")), file);
        QCOMPARE(child<QLineEdit>("Edit1_book")->text(), QStringLiteral("Dune"));
        return;
    }
    QCOMPARE(m_dialogs->messages, QStringList{kDeleted});
    QCOMPARE(m_books->rowCount(), 2);
    QCOMPARE(m_books->cell(1, 1), QStringLiteral("Emma"));
    // The file equals the original without Dune's line, so the remaining book is written back
    // unchanged to the byte.
    QCOMPARE(m_env->readDataFile(QStringLiteral("Book.csv")),
             kHeaderLine + bookLine("Emma", "Austen"));
    // Emma has moved up into row 1, but the form does not switch to her; it is emptied.
    // saveAfterClearOrDeleteWritesNothing covers what Save does in that state.
    QVERIFY(child<QLineEdit>("Edit1_book")->text().isEmpty());
    QVERIFY(child<QPlainTextEdit>("AdvMemo2_book")->toPlainText().isEmpty());
}

void TestBooks::deleteLastBookLeavesOneEmptyRow()
{
    m_env->writeDataFile(QStringLiteral("Book.csv"), kHeaderLine + bookLine("Dune", "Herbert"));
    start();
    clickRow(1);
    m_dialogs->yesNoAnswers << true;
    click("Book_1a");
    QCOMPARE(m_books->rowCount(), 2);
    // The grid never drops to its header alone after a delete: the last book is replaced by a row
    // of twelve empty cells, which a later add fills instead of appending.
    QCOMPARE(m_books->row(1), QStringList(12));
    const QStringList lines = fileLines(m_env->readDataFile(QStringLiteral("Book.csv")));
    QCOMPARE(lines.size(), 2);
    // The empty row is written out too, each of its twelve cells as a pair of quotes.
    QCOMPARE(lines.at(1), QStringList(12, QStringLiteral("\"\"")).join(QLatin1Char(',')));
}

void TestBooks::deleteSelectedRange()
{
    m_env->writeDataFile(QStringLiteral("Book.csv"), kHeaderLine + bookLine("A", "1") +
                                                         bookLine("B", "2") + bookLine("C", "3"));
    start();
    clickRow(1);
    // The shift-click extends the selection from row 1 to row 2, so one delete with one answer
    // takes A and B. Of the four rows the header and C remain, and C moves from row 3 to row 1.
    clickRow(2, Qt::ShiftModifier);
    m_dialogs->yesNoAnswers << true;
    click("Book_1a");
    QCOMPARE(m_books->rowCount(), 2);
    QCOMPARE(m_books->cell(1, 1), QStringLiteral("C"));
    QCOMPARE(fileLines(m_env->readDataFile(QStringLiteral("Book.csv"))).size(), 2);
}

void TestBooks::synopsisSurvivesRestart()
{
    start();
    // Holds what a comma-separated file can trip over: commas, quotes, a line break and an empty
    // line inside one cell.
    const QString synopsis =
        QStringLiteral("First line, with a comma\nSecond \"quoted\", line\n\nAfter a blank line");
    type("Edit1_book", "Dune");
    type("RichEdit_Synopsis", synopsis);
    click("Book_2");
    restart();
    clickRow(1);
    QCOMPARE(child<QTextEdit>("RichEdit_Synopsis")->toPlainText(), synopsis);
    // endsWith also shows that nothing is added to or trimmed from the end of the synopsis.
    QVERIFY(child<QPlainTextEdit>("AdvMemo2_book")
                ->toPlainText()
                .endsWith(QStringLiteral("\n\nSynopsis:\n") + synopsis));
}

void TestBooks::pickersCopyTheirChoice_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("column");
    // Each row names the picker, the entry to choose, the line edit that must receive it, and the
    // table column where it must be after adding the book.
    QTest::newRow("binding") << "ComboBox1_Book8"
                             << "Paperback:"
                             << "Edit8_book" << int(BookPage::ColBinding);
    QTest::newRow("subject") << "ComboBox1_Book"
                             << "School & Education:"
                             << "Edit5_book" << int(BookPage::ColSubject);
}

void TestBooks::pickersCopyTheirChoice()
{
    QFETCH(QString, picker);
    QFETCH(QString, entry);
    QFETCH(QString, field);
    QFETCH(int, column);
    start();
    auto* combo = child<QComboBox>(picker.toLatin1().constData());
    QVERIFY(combo);
    const int index = combo->findText(entry);
    // Greater than 0, not just found, because the next step selects the entry before it.
    QVERIFY(index > 0);
    // The user moves onto the entry with the keyboard, as with the mouse it is chosen.
    combo->setCurrentIndex(index - 1);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(child<QLineEdit>(field.toLatin1().constData())->text(), entry);
    // Adding, not saving: no book file was written, so the choice lands in row 1 of a new one.
    click("Book_2");
    GridTable saved(12, 1);
    LoadTable(saved, bookFile());
    QCOMPARE(saved.cell(1, column), entry);
}

void TestBooks::coverWebSearch_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("url");
    // A title of nothing but blanks counts as empty. An empty expected address tells the test to
    // look for the refusal instead.
    QTest::newRow("empty title") << QStringLiteral("   ") << QString() << QString();
    // The outer blanks are trimmed, the inner one becomes a plus, and "Book Cover" is added to the
    // search.
    QTest::newRow("two words")
        << QStringLiteral(" Dune Messiah ") << QString()
        << QStringLiteral("https://www.google.com/search?tbm=isch&q=Dune+Messiah+Book+Cover");
    // The host ends in a slash, yet the expected address has only one before "search".
    QTest::newRow("host from the settings")
        << QStringLiteral("Emma") << QStringLiteral("http://127.0.0.1:8080/")
        << QStringLiteral("http://127.0.0.1:8080/search?tbm=isch&q=Emma+Book+Cover");
    QTest::newRow("ampersand stays in the title")
        << QStringLiteral("War & Peace") << QString()
        << QStringLiteral("https://www.google.com/search?tbm=isch&q=War+%26+Peace+Book+Cover");
    // A "+" left as it is would be read as a blank ("C++" searched as "C").
    QTest::newRow("plus stays in the title")
        << QStringLiteral("C++ Primer") << QString()
        << QStringLiteral("https://www.google.com/search?tbm=isch&q=C%2B%2B+Primer+Book+Cover");
}

void TestBooks::coverWebSearch()
{
    QFETCH(QString, title);
    QFETCH(QString, host);
    QFETCH(QString, url);
    if (!host.isEmpty())
        SetUserSetting(QStringLiteral("Hosts/GoogleSearch"), host);
    start();
    type("Edit1_book", title);
    click("Search_book");
    if (url.isEmpty()) {
        // The message takes the place of the search, so nothing may reach the desktop.
        QCOMPARE(m_dialogs->shown, QStringList{QStringLiteral("Enter a book title first.")});
        QVERIFY(m_shell->openedUrls.isEmpty());
        return;
    }
    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(m_shell->openedUrls.size(), 1);
    // Compared in fully encoded form, since a decoded address could hide whether "%26" and "%2B"
    // were really sent that way.
    QCOMPARE(m_shell->openedUrls.first().toString(QUrl::FullyEncoded), url);
    SetUserSetting(QStringLiteral("Hosts/GoogleSearch"), QString());
}

void TestBooks::narrowDownKeepsHiddenBooksInTheFile()
{
    m_env->writeDataFile(QStringLiteral("Book.csv"),
                         kHeaderLine + bookLine("Dune", "Herbert") + bookLine("Emma", "Austen"));
    start();
    // Lower-case "aust" has to find "Austen", so the search ignores case and looks beyond the
    // title.
    QTest::keyClicks(child<QLineEdit>("Edit101_book"), QStringLiteral("aust"));
    QVERIFY(m_books->isRowHidden(1));
    QVERIFY(!m_books->isRowHidden(2));
    // The view's model leaves out hidden rows, while the table still holds the header and both
    // books.
    QCOMPARE(child<StringGrid>("StringGrid_Book")->model()->rowCount(), 1);

    clickRow(2);
    type("Edit7_book", "3.50");
    click("Book_1");
    GridTable saved(12, 1);
    LoadTable(saved, bookFile());
    // All three rows are in the file although one book was hidden while saving. Writing only what
    // the grid displays would lose Dune.
    QCOMPARE(saved.rowCount(), 3);
    QCOMPARE(saved.cell(1, 1), QStringLiteral("Dune"));
    QCOMPARE(saved.cell(2, 8), QStringLiteral("3.50"));

    child<QLineEdit>("Edit101_book")->clear();
    // Two and not three: the header row is not counted by the view's model.
    QCOMPARE(child<StringGrid>("StringGrid_Book")->model()->rowCount(), 2);
}

void TestBooks::loadBookCover()
{
    const QString cover = writeJpeg(m_env->drive() + QStringLiteral("/elsewhere/c.jpg"), Qt::red);
    start();
    // One answer for two clicks: the second click finds none left, which the scripted chooser
    // treats as cancelled.
    m_dialogs->fileAnswers << cover;
    click("Book_1image");
    QCOMPARE(child<QLineEdit>("Edit58")->text(), cover);
    QVERIFY(!child<QLabel>("Image12345")->pixmap().isNull());
    // Referenced where it is, not copied into the data root.
    QVERIFY(QDir(m_env->dataPath(QStringLiteral("Book"))).entryList(QDir::Files).isEmpty());
    // The first chooser is opened without a suggested folder.
    QVERIFY(m_dialogs->chooserFolders.first().isEmpty());

    click("Book_1image"); // cancelled
    // Cancelling does not keep the earlier choice; it empties the cover field and the picture.
    QVERIFY(child<QLineEdit>("Edit58")->text().isEmpty());
    QVERIFY(child<QLabel>("Image12345")->pixmap().isNull());
}

void TestBooks::coverStripListsTheBookFolder()
{
    const QString folder = m_env->dataPath(QStringLiteral("Book"));
    // Written out of order, with one upper-case extension and one PNG, so the expected list checks
    // sorting, the match on .JPG and the leaving out of other formats together.
    writeJpeg(folder + QStringLiteral("/b.jpg"), Qt::green);
    writeJpeg(folder + QStringLiteral("/A.JPG"), Qt::red);
    writeJpeg(folder + QStringLiteral("/c.jpg"), Qt::blue);
    writeJpeg(folder + QStringLiteral("/not-a-cover.png"), Qt::blue);
    start();
    auto* strip = child<PictureStrip>("AdvSmoothImageListBox1_Books");
    QVERIFY(strip);
    QCOMPARE(strip->header(), QStringLiteral("DUV BOOK VIEWER"));
    QCOMPARE(strip->paths(),
             (QStringList{folder + "/A.JPG", folder + "/b.jpg", folder + "/c.jpg"}));

    // Index 1 is b.jpg in the sorted list. visualRect() is in viewport coordinates, so the click
    // goes to the viewport, not to the view.
    const QModelIndex second = strip->view()->model()->index(1, 0);
    QTest::mouseClick(strip->view()->viewport(), Qt::LeftButton, {},
                      strip->view()->visualRect(second).center());
    QCOMPARE(child<QLineEdit>("Edit58")->text(), folder + "/b.jpg");
    QVERIFY(!child<QLabel>("Image12345")->pixmap().isNull());
    QVERIFY(m_host->floatingShown);
    QCOMPARE(m_host->floatingPictures.last(), folder + "/b.jpg");
}

void TestBooks::coverStripDecodesOnlyWhatIsShown()
{
    const QString folder = m_env->dataPath(QStringLiteral("Book"));
    // Encoded once and then copied as bytes, which gives 3000 real pictures without encoding 3000
    // times.
    const QString first =
        writeJpeg(folder + QStringLiteral("/cover00000.jpg"), Qt::red, QSize(300, 400));
    QFile source(first);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    constexpr int kCount = 3000;
    // The number is padded to five digits, so i = 7 gives cover00007.jpg and name order equals
    // number order. The loop starts at 1 because cover00000.jpg is already there.
    for (int i = 1; i < kCount; ++i)
        writeFile(folder + QStringLiteral("/cover%1.jpg").arg(i, 5, 10, QLatin1Char('0')), bytes);
    start();
    auto* strip = child<PictureStrip>("AdvSmoothImageListBox1_Books");
    // Every file is listed from the start; only decoding is put off until an item is painted.
    QCOMPARE(strip->count(), kCount);
    // Lets pending paint events run, as decoding is counted from what has been painted.
    QCoreApplication::processEvents();
    const int shownAtStart = strip->model()->decodedCount();
    QVERIFY(shownAtStart > 0);
    // A loose limit, since the exact number depends on how many items fit into the view. Decoding
    // the whole folder would give 3000.
    QVERIFY2(shownAtStart < 100, qPrintable(QString::number(shownAtStart)));

    QScrollBar* bar = strip->view()->verticalScrollBar();
    // Jumps straight to the end. The covers in between are never on screen, so only about one more
    // view's worth may be decoded, hence the limit of 200 for both positions together.
    bar->setValue(bar->maximum());
    strip->view()->viewport()->repaint();
    QCoreApplication::processEvents();
    const int afterScroll = strip->model()->decodedCount();
    QVERIFY(afterScroll > shownAtStart);
    QVERIFY2(afterScroll < 200, qPrintable(QString::number(afterScroll)));
    // Painting again what was painted decodes nothing more.
    strip->view()->viewport()->repaint();
    QCoreApplication::processEvents();
    QCOMPARE(strip->model()->decodedCount(), afterScroll);
}

void TestBooks::largeCoverOpensAndCloses()
{
    const QString cover = writeJpeg(m_env->drive() + QStringLiteral("/c.jpg"), Qt::red);
    m_env->writeDataFile(QStringLiteral("Book.csv"),
                         kHeaderLine + bookLine("Dune", "Herbert", cover));
    start();
    clickRow(1);
    // The overlay is created with the page and only shown and hidden: a click on the small cover
    // opens it, a click on the large one closes it.
    auto* overlay = child<QFrame>("Book_imageup");
    QVERIFY(!overlay->isVisible());
    QTest::mouseClick(child<QLabel>("Image12345"), Qt::LeftButton);
    QVERIFY(overlay->isVisible());
    QVERIFY(!child<QLabel>("Image3a")->pixmap().isNull());
    QTest::mouseClick(child<QLabel>("Image3a"), Qt::LeftButton);
    QVERIFY(!overlay->isVisible());
}

void TestBooks::clearEdits()
{
    const QString cover = writeJpeg(m_env->drive() + QStringLiteral("/c.jpg"), Qt::red);
    m_env->writeDataFile(QStringLiteral("Book.csv"),
                         kHeaderLine + bookLine("Dune", "Herbert", cover));
    start();
    // bookLine() leaves the price empty, so it is set here for the click to load. Otherwise an
    // empty price field after clearing would prove nothing.
    m_books->setCell(1, BookPage::ColCost, QStringLiteral("7.50"));
    clickRow(1);
    type("Image11_book", "dune cover");
    m_page->findChild<QAction*>(QStringLiteral("ClearEdits1"))->trigger();
    // The price is the one field "Clear Edits" leaves as it is.
    QCOMPARE(child<QLineEdit>("Edit7_book")->text(), QStringLiteral("7.50"));
    for (const char* name : {"Edit1_book", "Edit2_book", "Edit58", "Image11_book"})
        QVERIFY2(child<QLineEdit>(name)->text().isEmpty(), name);
    QVERIFY(child<QPlainTextEdit>("AdvMemo2_book")->toPlainText().isEmpty());
    QVERIFY(child<QLabel>("Image12345")->pixmap().isNull());
    // Clearing touches only the form; the book stays in the table.
    QCOMPARE(m_books->cell(1, 1), QStringLiteral("Dune"));
}

void TestBooks::saveWritesTheBookShownWhateverMovedTheCursor_data()
{
    QTest::addColumn<GridMove>("move");
    QTest::newRow("arrow key") << GridMove::ArrowDown;
    QTest::newRow("type-ahead") << GridMove::TypeAhead;
    QTest::newRow("right-click") << GridMove::RightClick;
}

void TestBooks::saveWritesTheBookShownWhateverMovedTheCursor()
{
    QFETCH(GridMove, move);
    m_env->writeDataFile(QStringLiteral("Book.csv"), kHeaderLine + bookLine("Dune", "Herbert") +
                                                         bookLine("Emma", "Austen") +
                                                         bookLine("Ulysses", "Joyce"));
    start();
    clickRow(1);
    // Every move has to end on row 2. "Em" is the text for the type-ahead case and matches only
    // Emma.
    moveGridCursor(*child<StringGrid>("StringGrid_Book"), move, 2, QStringLiteral("Em"));
    QCOMPARE(m_books->currentRow(), 2);
    // The form shows the book the cursor is on before anything is typed.
    QCOMPARE(child<QLineEdit>("Edit1_book")->text(), QStringLiteral("Emma"));
    QCOMPARE(child<QLineEdit>("Edit2_book")->text(), QStringLiteral("Austen"));
    type("Edit1_book", "Emma (2nd ed.)");
    click("Book_1");
    GridTable saved(12, 1);
    LoadTable(saved, bookFile());
    // All three rows are compared, because a save that still aimed at the clicked row 1 would turn
    // Dune into "Emma (2nd ed.)" and leave row 2 alone.
    const QStringList titles = {saved.cell(1, 1), saved.cell(2, 1), saved.cell(3, 1)};
    const QStringList authors = {saved.cell(1, 2), saved.cell(2, 2), saved.cell(3, 2)};
    QCOMPARE(titles, QStringList({"Dune", "Emma (2nd ed.)", "Ulysses"}));
    QCOMPARE(authors, QStringList({"Herbert", "Austen", "Joyce"}));
}

void TestBooks::restoringTheWindowKeepsWhatWasTyped()
{
    m_env->writeDataFile(QStringLiteral("Book.csv"), kHeaderLine + bookLine("Dune", "Herbert"));
    start();
    clickRow(1);
    type("Edit1_book", "Dune Messiah");
    // Minimising and restoring hides and shows the page without the main window's ShowPage.
    m_page->hide();
    m_page->show();
    // Waits until the window is really on screen, so that whatever the page does when shown has
    // happened before the check.
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    QCOMPARE(child<QLineEdit>("Edit1_book")->text(), QStringLiteral("Dune Messiah"));
}

void TestBooks::saveAfterClearOrDeleteWritesNothing_data()
{
    QTest::addColumn<bool>("deleteFirst");
    QTest::newRow("after Clear Edits") << false;
    QTest::newRow("after a delete") << true;
}

void TestBooks::saveAfterClearOrDeleteWritesNothing()
{
    QFETCH(bool, deleteFirst);
    m_env->writeDataFile(QStringLiteral("Book.csv"),
                         kHeaderLine + bookLine("Dune", "Herbert") + bookLine("Emma", "Austen"));
    start();
    clickRow(1);
    if (deleteFirst) {
        m_dialogs->yesNoAnswers.enqueue(true);
        click("Book_1a");
    } else {
        child<QAction>("ClearEdits1")->trigger();
    }
    // Taken after the delete, which itself rewrites the file; only the Save that follows must
    // leave it alone.
    const QByteArray before = m_env->readDataFile(QStringLiteral("Book.csv"));
    // Drops the question and confirmation of the delete, so that anything recorded from here on
    // comes from Save.
    m_dialogs->shown.clear();
    // The empty fields show no book: typing a new one and pressing Save overwrites none.
    type("Edit1_book", "Persuasion");
    click("Book_1");
    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(m_env->readDataFile(QStringLiteral("Book.csv")), before);
}

void TestBooks::deleteWhileTheSearchHidesTheBookDoesNothing()
{
    const QByteArray file = kHeaderLine + bookLine("Dune", "Herbert") + bookLine("Emma", "Austen");
    m_env->writeDataFile(QStringLiteral("Book.csv"), file);
    start();
    clickRow(1);
    // Hides Dune after she was clicked: the table's current row and the form are still on her, but
    // the grid no longer shows her.
    type("Edit101_book", "Austen");
    QVERIFY(m_books->isRowHidden(1));
    click("Book_1a");
    // Nothing the user sees is selected: no question, no message, nothing removed or cleared.
    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(m_books->rowCount(), 3);
    QCOMPARE(child<QLineEdit>("Edit1_book")->text(), QStringLiteral("Dune"));
    QCOMPARE(m_env->readDataFile(QStringLiteral("Book.csv")), file);
}

void TestBooks::printBookInfo_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("printed") << true;
    QTest::newRow("cancelled") << false;
}

void TestBooks::printBookInfo()
{
    QFETCH(bool, accept);
    m_env->writeDataFile(QStringLiteral("Book.csv"), kHeaderLine + bookLine("Dune", "Herbert"));
    start();
    clickRow(1);
    const QString pdf = m_env->drive() + QStringLiteral("/book.pdf");
    // The scripted print dialog directs the output to this file, so the page can be printed
    // without a printer and read back.
    m_dialogs->printFile = pdf;
    m_dialogs->printAnswers << accept;
    m_page->findChild<QAction*>(QStringLiteral("PrintBookInfo1"))->trigger();
    // The dialog opens exactly once in both cases; what differs is whether a file and a message
    // follow.
    QCOMPARE(m_dialogs->printDialogs, 1);
    if (!accept) {
        QVERIFY(m_dialogs->shown.isEmpty());
        QVERIFY(!QFile::exists(pdf));
        return;
    }
    QCOMPARE(m_dialogs->shown, QStringList{QStringLiteral("Book printed successfully.")});
    // Needs the pdftotext tool on the search path; "-" sends the text to standard output. If it
    // cannot be started, waitForFinished() returns false and the test fails.
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(printed.contains(QStringLiteral("Book Details:")), qPrintable(printed));
    QVERIFY(printed.contains(QStringLiteral("Title: Dune")));
    QVERIFY(printed.contains(QStringLiteral("Author: Herbert")));
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestBooks)
#include "tst_books.moc"
