#include "store/GridTable.h"
#include "store/PictureLoader.h"
#include "store/RecordForm.h"
#include "store/TableFile.h"
#include "store/TableImport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TableCells.h"
#include "tests/support/TestEnvironment.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

using namespace duv;
using duv::test::cellsOf;
using duv::test::loadedRows;

using Rows = QList<QStringList>;
Q_DECLARE_METATYPE(Rows)

namespace {

const QString kAdded = QStringLiteral("Confirmation, You have added your Book info");
const QString kChanged = QStringLiteral("Confirmation, You have changed your Book info");
const QString kDeleted = QStringLiteral("Confirmation, You have deleted your Book info");
const QString kQuestion = QStringLiteral("Delete selected book?");

// A small book page: title, author, notes and a kind list, plus a picture path column.
struct BookPage
{
    BookPage(int fixedColumns, const QString& path)
        : table(fixedColumns + 5, fixedColumns), form(table, path)
    {
        const int f = fixedColumns;
        QStringList headers;
        if (f > 0)
            headers << "#";
        headers += QStringList{"Title", "Author", "Notes", "Kind", "Picture"};
        table.setHeaders(headers);
        kind.addItems({"Novel", "Poetry"});
        form.bindField(f + 0, &title, "Title:");
        form.bindField(f + 1, &author, "Author");
        form.bindField(f + 2, &notes, "Notes:");
        form.bindField(f + 3, &kind, "Kind:");
        form.bindField(f + 4, &picturePath);
        form.setSummaryBox(&summary);
        form.setPicture(f + 4, &picture, &pictureSearch);
        form.setMessages(kAdded, kChanged, kDeleted);
        form.setDeleteQuestion(kQuestion);
    }

    void fill(const QString& t, const QString& a = {})
    {
        title.setText(t);
        author.setText(a);
        kind.setCurrentIndex(-1);
    }

    GridTable table;
    QLineEdit title, author, picturePath, pictureSearch;
    QPlainTextEdit notes, summary;
    QComboBox kind;
    QLabel picture;
    RecordForm form;
};

// The table as the given rows (header first), each padded to the column count.
void setRows(GridTable& table, const Rows& rows)
{
    Rows padded = rows;
    for (QStringList& r : padded)
        r.resize(table.columnCount());
    table.replaceRows(std::move(padded), table.columnCount());
}

Rows header(int fixed)
{
    QStringList h;
    if (fixed > 0)
        h << "#";
    h += QStringList{"Title", "Author", "Notes", "Kind", "Picture"};
    return {h};
}

QStringList book(int fixed, const QString& number, const QString& title, const QString& author)
{
    QStringList r;
    if (fixed > 0)
        r << number;
    r += QStringList{title, author, "", "", ""};
    return r;
}

} // namespace

class TestRecordForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void addRecord_data();
    void addRecord();
    void showRecordFillsFieldsAndSummary();
    void saveRecordWritesFieldsBack();
    void withoutCurrentRowNothingHappens_data();
    void withoutCurrentRowNothingHappens();
    void deleteRecord_data();
    void deleteRecord();
    void deleteSuspendsRowClicks();
    void removeCurrentRow_data();
    void removeCurrentRow();
    void clearRecordFields();
    void pictureLoader_data();
    void pictureLoader();
    void failedSaveLeavesTableUnchanged_data();
    void failedSaveLeavesTableUnchanged();
    void writeOrRestore_data();
    void writeOrRestore();
    void readImportRows_data();
    void readImportRows();
};

void TestRecordForm::addRecord_data()
{
    QTest::addColumn<int>("fixed");
    QTest::addColumn<Rows>("before");
    QTest::addColumn<Rows>("after");

    const int n = 0;
    const int f = 1;
    QTest::newRow("empty table reuses row 1")
        << n << (header(n) << book(n, "", "", "")) << (header(n) << book(n, "", "Dune", "Herbert"));
    QTest::newRow("header only gains a row")
        << n << header(n) << (header(n) << book(n, "", "Dune", "Herbert"));
    QTest::newRow("table with data appends")
        << n << (header(n) << book(n, "", "Emma", "Austen"))
        << (header(n) << book(n, "", "Emma", "Austen") << book(n, "", "Dune", "Herbert"));
    QTest::newRow("fixed column left alone in row 1")
        << f << (header(f) << book(f, "7", "", ""))
        << (header(f) << book(f, "7", "Dune", "Herbert"));
    QTest::newRow("fixed column of a new row empty")
        << f << (header(f) << book(f, "1", "Emma", "Austen"))
        << (header(f) << book(f, "1", "Emma", "Austen") << book(f, "", "Dune", "Herbert"));
}

void TestRecordForm::addRecord()
{
    test::TestEnvironment env;
    test::ScriptedDialogs dialogs;
    QFETCH(int, fixed);
    QFETCH(Rows, before);
    QFETCH(Rows, after);
    const QString path = env.dataPath("Books.csv");
    QDir().mkpath(env.dataRoot());
    BookPage page(fixed, path);
    setRows(page.table, before);
    page.fill("Dune", "Herbert");

    QVERIFY(page.form.AddRecord());

    QCOMPARE(cellsOf(page.table), after);
    QCOMPARE(loadedRows(path, page.table.columnCount()), after);
    QCOMPARE(dialogs.shown, QStringList{kAdded});
}

void TestRecordForm::showRecordFillsFieldsAndSummary()
{
    test::TestEnvironment env;
    test::ScriptedDialogs dialogs;
    BookPage page(0, env.dataPath("Books.csv"));
    setRows(page.table, header(0) << QStringList{"Dune", "Herbert", "Sand\r\nSpice", "Poetry", ""}
                                  << QStringList{"Emma", "Austen", "", "Diary", ""});

    page.table.setCurrentRow(1);
    QVERIFY(page.form.ShowRecord());
    QCOMPARE(page.title.text(), "Dune");
    QCOMPARE(page.notes.toPlainText(), "Sand\nSpice");
    QCOMPARE(page.kind.currentText(), "Poetry");
    // A label ending in a colon keeps a single one; a field without a label is not listed.
    QCOMPARE(page.summary.toPlainText(),
             "Title: Dune\nAuthor: Herbert\nNotes: Sand\nSpice\nKind: Poetry");

    // Text the list does not hold cannot be chosen in a list the user cannot type into.
    page.table.setCurrentRow(2);
    QVERIFY(page.form.ShowRecord());
    QCOMPARE(page.kind.currentIndex(), -1);
    page.kind.setEditable(true);
    QVERIFY(page.form.ShowRecord());
    QCOMPARE(page.kind.currentText(), "Diary");
    QVERIFY(dialogs.shown.isEmpty());
}

void TestRecordForm::saveRecordWritesFieldsBack()
{
    test::TestEnvironment env;
    test::ScriptedDialogs dialogs;
    const QString path = env.dataPath("Books.csv");
    QDir().mkpath(env.dataRoot());
    BookPage page(0, path);
    setRows(page.table, header(0) << book(0, "", "Emma", "Austen") << book(0, "", "Dune", "X"));
    page.table.setCurrentRow(2);
    page.form.ShowRecord();
    page.author.setText("Herbert");
    page.notes.setPlainText("Sand\nSpice");
    page.kind.setCurrentText("Poetry");

    QVERIFY(page.form.SaveRecord());

    const QStringList expected{"Dune", "Herbert", "Sand\r\nSpice", "Poetry", ""};
    QCOMPARE(page.table.row(2), expected);
    QCOMPARE(loadedRows(path, 5).value(2), expected);
    QCOMPARE(page.table.row(1), book(0, "", "Emma", "Austen"));
    QCOMPARE(dialogs.shown, QStringList{kChanged});
}

void TestRecordForm::withoutCurrentRowNothingHappens_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("save") << "save";
    QTest::newRow("delete") << "delete";
    QTest::newRow("remove") << "remove";
    QTest::newRow("show") << "show";
}

void TestRecordForm::withoutCurrentRowNothingHappens()
{
    test::TestEnvironment env;
    test::ScriptedDialogs dialogs;
    dialogs.yesNoAnswers << true;
    QFETCH(QString, operation);
    const QString path = env.dataPath("Books.csv");
    QDir().mkpath(env.dataRoot());
    BookPage page(0, path);
    const Rows rows = header(0) << book(0, "", "Emma", "Austen");
    setRows(page.table, rows);
    page.table.setCurrentRow(0);
    page.fill("Dune");

    bool done = true;
    if (operation == "save")
        done = page.form.SaveRecord();
    else if (operation == "delete")
        done = page.form.DeleteRecord();
    else if (operation == "remove")
        done = page.form.RemoveCurrentRow();
    else
        done = page.form.ShowRecord();

    QVERIFY(!done);
    QCOMPARE(cellsOf(page.table), rows);
    QVERIFY(!QFile::exists(path));
    QVERIFY(dialogs.shown.isEmpty());
    QCOMPARE(page.title.text(), "Dune");
}

void TestRecordForm::deleteRecord_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<Rows>("after");

    const QStringList a = book(0, "", "A", "1");
    const QStringList b = book(0, "", "B", "2");
    const QStringList c = book(0, "", "C", "3");
    const QStringList empty = book(0, "", "", "");
    QTest::newRow("no keeps all") << false << 2 << 2 << (header(0) << a << b << c);
    QTest::newRow("yes removes one") << true << 2 << 2 << (header(0) << a << c);
    QTest::newRow("yes removes the selected range") << true << 1 << 2 << (header(0) << c);
    QTest::newRow("last rows leave one empty row") << true << 1 << 3 << (header(0) << empty);
}

void TestRecordForm::deleteRecord()
{
    test::TestEnvironment env;
    test::ScriptedDialogs dialogs;
    QFETCH(bool, answer);
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(Rows, after);
    dialogs.yesNoAnswers << answer;
    const QString path = env.dataPath("Books.csv");
    QDir().mkpath(env.dataRoot());
    BookPage page(0, path);
    setRows(page.table,
            header(0) << book(0, "", "A", "1") << book(0, "", "B", "2") << book(0, "", "C", "3"));
    page.table.setCurrentRow(top);
    page.table.setSelection(top, bottom);
    page.form.ShowRecord();

    QCOMPARE(page.form.DeleteRecord(), answer);

    QCOMPARE(dialogs.questions, QStringList{kQuestion});
    QCOMPARE(cellsOf(page.table), after);
    if (answer) {
        QCOMPARE(loadedRows(path, 5), after);
        QCOMPARE(dialogs.messages, QStringList{kDeleted});
        QCOMPARE(page.title.text(), QString());
        QCOMPARE(page.summary.toPlainText(), QString());
    } else {
        QVERIFY(!QFile::exists(path));
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(page.title.text(), "B");
    }
}

void TestRecordForm::deleteSuspendsRowClicks()
{
    test::TestEnvironment env;
    test::ScriptedDialogs dialogs;
    dialogs.yesNoAnswers << true;
    QDir().mkpath(env.dataRoot());
    BookPage page(0, env.dataPath("Books.csv"));
    setRows(page.table, header(0) << book(0, "", "A", "1") << book(0, "", "B", "2"));
    page.table.setCurrentRow(2);
    QList<bool> reacting;
    connect(&page.table, &GridTable::currentRowChanged, &page.form,
            [&] { reacting << page.form.isReactingToClicks(); });

    QVERIFY(page.form.DeleteRecord());

    QVERIFY(!reacting.isEmpty());
    QVERIFY(!reacting.contains(true));
    QVERIFY(page.form.isReactingToClicks());
}

void TestRecordForm::removeCurrentRow_data()
{
    QTest::addColumn<Rows>("before");
    QTest::addColumn<int>("current");
    QTest::addColumn<Rows>("after");
    QTest::addColumn<bool>("written");

    const QStringList a = book(0, "", "A", "1");
    const QStringList b = book(0, "", "B", "2");
    const QStringList c = book(0, "", "C", "3");
    QTest::newRow("middle row") << (header(0) << a << b << c) << 2 << (header(0) << a << c) << true;
    QTest::newRow("last row") << (header(0) << a << b) << 2 << (header(0) << a) << true;
    QTest::newRow("only row leaves the header") << (header(0) << a) << 1 << header(0) << false;
}

void TestRecordForm::removeCurrentRow()
{
    test::TestEnvironment env;
    test::ScriptedDialogs dialogs;
    QFETCH(Rows, before);
    QFETCH(int, current);
    QFETCH(Rows, after);
    QFETCH(bool, written);
    const QString path = env.dataPath("Books.csv");
    QDir().mkpath(env.dataRoot());
    BookPage page(0, path);
    setRows(page.table, before);
    page.table.setCurrentRow(current);
    page.form.ShowRecord();

    QVERIFY(page.form.RemoveCurrentRow());

    QCOMPARE(cellsOf(page.table), after);
    QCOMPARE(QFile::exists(path), written);
    if (written)
        QCOMPARE(loadedRows(path, 5), after);
    QVERIFY(dialogs.questions.isEmpty());
    QCOMPARE(dialogs.messages, QStringList{kDeleted});
    QCOMPARE(page.title.text(), QString());
}

void TestRecordForm::clearRecordFields()
{
    test::TestEnvironment env;
    test::ScriptedDialogs dialogs;
    const QString picturePath = env.drive() + "/cover.png";
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(picturePath));
    BookPage page(0, env.dataPath("Books.csv"));
    setRows(page.table, header(0) << QStringList{"Dune", "Herbert", "Sand", "Novel", picturePath});
    page.table.setCurrentRow(1);
    page.form.ShowRecord();
    page.pictureSearch.setText("dune cover");
    QVERIFY(!page.picture.pixmap().isNull());

    page.form.ClearRecordFields();

    for (QWidget* field : std::initializer_list<QWidget*>{&page.title, &page.author, &page.notes,
                                                          &page.kind, &page.picturePath})
        QCOMPARE(RecordForm::fieldText(field), QString());
    QCOMPARE(page.summary.toPlainText(), QString());
    QCOMPARE(page.pictureSearch.text(), QString());
    QVERIFY(page.picture.pixmap().isNull());
    QCOMPARE(page.table.row(1).value(0), "Dune");
}

void TestRecordForm::pictureLoader_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("shown");

    QTest::newRow("empty path") << "" << QByteArray() << "" << false;
    QTest::newRow("blank path") << "   " << QByteArray() << "" << false;
    QTest::newRow("missing") << "%1/none.jpg" << QByteArray() << "Image file missing: " << false;
    // Named as the record holds it, not as it was looked for here.
    QTest::newRow("missing, named the Windows way")
        << "C:\\DUVCSV\\Book\\none.jpg" << QByteArray() << "Image file missing: " << false;
    QTest::newRow("undecodable") << "%1/broken.jpg" << QByteArray("not a picture at all")
                                 << "Image format not supported: " << false;
    QTest::newRow("picture") << "%1/ok.png" << QByteArray() << "" << true;
}

void TestRecordForm::pictureLoader()
{
    test::TestEnvironment env;
    test::ScriptedDialogs dialogs;
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(bool, shown);
    const QString path = file.contains("%1") ? file.arg(env.drive()) : file;
    if (!bytes.isEmpty())
        test::writeFile(path, bytes);
    if (shown) {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(path));
    }
    QLabel picture;
    picture.resize(20, 20);
    QImage old(4, 4, QImage::Format_RGB32);
    old.fill(Qt::green);
    picture.setPixmap(QPixmap::fromImage(old));

    QCOMPARE(LoadPicture(&picture, path), shown);

    QCOMPARE(dialogs.shown, message.isEmpty() ? QStringList{} : QStringList{message + path});
    if (shown) {
        // Scaled to fit the label with its proportions kept.
        QCOMPARE(picture.pixmap().size(), QSize(20, 10));
    } else {
        QVERIFY(picture.pixmap().isNull());
    }
}

void TestRecordForm::failedSaveLeavesTableUnchanged_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<Rows>("before");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<QString>("search");

    const QStringList a = book(0, "", "A", "1");
    const QStringList b = book(0, "", "B", "2");
    const QStringList c = book(0, "", "C", "3");
    const QStringList empty = book(0, "", "", "");
    QTest::newRow("add into empty row") << "add" << (header(0) << empty) << 1 << 1 << "";
    QTest::newRow("add at end") << "add" << (header(0) << a << b) << 1 << 1 << "";
    QTest::newRow("save") << "save" << (header(0) << a << b) << 2 << 2 << "";
    QTest::newRow("delete range") << "delete" << (header(0) << a << b << c) << 1 << 2 << "";
    QTest::newRow("delete all") << "delete" << (header(0) << a << b) << 1 << 2 << "";
    QTest::newRow("remove middle") << "remove" << (header(0) << a << b << c) << 2 << 2 << "";
    // The search hides the middle row of the range: it was never removed and must not come
    // back twice.
    QTest::newRow("delete range over a hidden row")
        << "delete"
        << (header(0) << book(0, "", "Red apple", "1") << book(0, "", "Banana", "2")
                      << book(0, "", "Red cherry", "3"))
        << 1 << 3 << "red";
}

void TestRecordForm::failedSaveLeavesTableUnchanged()
{
    test::TestEnvironment env;
    test::ScriptedDialogs dialogs;
    dialogs.yesNoAnswers << true;
    QFETCH(QString, operation);
    QFETCH(Rows, before);
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(QString, search);
    // A folder where the file should be: no one, not even root, can write the table there.
    const QString path = env.dataPath("Books.csv");
    QVERIFY(QDir().mkpath(path));
    test::writeFile(path + "/keep.txt", "kept");
    BookPage page(0, path);
    setRows(page.table, before);
    page.table.setCurrentRow(bottom);
    page.table.setSelection(top, bottom);
    page.table.narrowDown(search);
    // The user looks at the current record and types over it.
    page.form.ShowRecord();
    page.fill("Dune", "Herbert");

    bool done = true;
    if (operation == "add")
        done = page.form.AddRecord();
    else if (operation == "save")
        done = page.form.SaveRecord();
    else if (operation == "delete")
        done = page.form.DeleteRecord();
    else
        done = page.form.RemoveCurrentRow();

    QVERIFY(!done);
    QCOMPARE(dialogs.errors.size(), 1);
    QVERIFY(dialogs.messages.isEmpty());
    QCOMPARE(cellsOf(page.table), before);
    QCOMPARE(page.table.currentRow(), bottom);
    QCOMPARE(page.table.selectionTop(), top);
    QCOMPARE(page.table.selectionBottom(), bottom);
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(QDir(path).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{"keep.txt"});
}

void TestRecordForm::writeOrRestore_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("written") << true;
    QTest::newRow("write fails") << false;
}

void TestRecordForm::writeOrRestore()
{
    test::TestEnvironment env;
    test::ScriptedDialogs dialogs;
    QFETCH(bool, writable);
    const QString path = env.dataPath("Books.csv");
    // A folder where the file should be cannot be written over.
    QVERIFY(QDir().mkpath(writable ? QFileInfo(path).absolutePath() : path));
    BookPage page(0, path);
    const Rows before = header(0) << book(0, "", "A", "1") << book(0, "", "B", "2")
                                  << book(0, "", "C", "3");
    setRows(page.table, before);
    page.table.setCurrentRow(2);
    page.form.ShowRecord();
    page.fill("Typed");
    const GridRows rows = page.table.rows();
    {
        const RecordForm::Hold hold(page.form);
        page.table.removeRow(2);
    }
    const Rows after = cellsOf(page.table);
    Rows whileError;
    int currentWhileError = -1;
    dialogs.whileShown = [&] {
        whileError = cellsOf(page.table);
        currentWhileError = page.table.currentRow();
    };

    QCOMPARE(page.form.writeOrRestore(rows, 2, QStringLiteral("Error saving books: ")), writable);

    // The fields keep what was typed: the rows moved under them, not the record they show.
    QCOMPARE(page.title.text(), QStringLiteral("Typed"));
    if (writable) {
        QVERIFY(dialogs.errors.isEmpty());
        QCOMPARE(cellsOf(page.table), after);
        QCOMPARE(loadedRows(path, 5), after);
    } else {
        // The rows and the cursor are back before the error shows, with the page's own words.
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY(dialogs.errors.first().startsWith(QStringLiteral("Error saving books: ")));
        QVERIFY(dialogs.errors.first().size() > QStringLiteral("Error saving books: ").size());
        QCOMPARE(whileError, before);
        QCOMPARE(currentWhileError, 2);
        QCOMPARE(cellsOf(page.table), before);
        QCOMPARE(page.table.currentRow(), 2);
        QVERIFY(QFileInfo(path).isDir());
    }
    QVERIFY(dialogs.messages.isEmpty());
}

void TestRecordForm::readImportRows_data()
{
    QTest::addColumn<QByteArray>("file"); // none: the file is missing
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("error"); // after the path

    QTest::newRow("narrower: padded, own header")
        << QByteArray("A,B\r\nx,y\r\n") << (header(0) << QStringList{"x", "y", "", "", ""}) << "";
    QTest::newRow("as wide") << QByteArray("A,B,C,D,E\r\n1,2,3,4,5\r\n")
                             << (header(0) << QStringList{"1", "2", "3", "4", "5"}) << "";
    QTest::newRow("wider") << QByteArray("A,B,C,D,E,F\r\n1,2,3,4,5,6\r\n") << Rows()
                           << " has 6 columns; the shelf has 5.";
    QTest::newRow("empty") << QByteArray("") << Rows() << " holds no books.";
    QTest::newRow("missing") << QByteArray() << Rows() << " does not exist.";
}

void TestRecordForm::readImportRows()
{
    test::TestEnvironment env;
    test::ScriptedDialogs dialogs;
    QFETCH(QByteArray, file);
    QFETCH(Rows, rows);
    QFETCH(QString, error);
    const QString path = env.dataPath("import.csv");
    if (!file.isNull())
        test::writeFile(path, file);
    BookPage page(0, env.dataPath("Books.csv"));
    setRows(page.table, header(0) << book(0, "", "Old", "1"));

    const std::optional<GridRows> read =
        ReadImportRows(path, page.table, 5, {"books", "the shelf has", "Error importing books: "});

    QCOMPARE(read.has_value(), error.isEmpty());
    if (read) {
        GridTable table(5);
        table.replaceRows(*read, 5);
        QCOMPARE(cellsOf(table), rows);
        QVERIFY(dialogs.errors.isEmpty());
    } else {
        QCOMPARE(dialogs.errors, QStringList{"Error importing books: " + path + error});
    }
    // Reading changes no table.
    QCOMPARE(cellsOf(page.table), header(0) << book(0, "", "Old", "1"));
}

QTEST_MAIN(TestRecordForm)
#include "tst_recordform.moc"
