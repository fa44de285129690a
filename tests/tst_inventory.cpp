// The "Inventory" page driven through its controls, with the dialogs and the desktop scripted.
#include "collections/InventoryPage.h"
#include "platform/Paths.h"
#include "store/GridTable.h"
#include "store/Lists.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"
#include "tests/support/GridInput.h"
#include "tests/support/PageFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTest>
#include <memory>

using namespace duv;
using namespace duv::test;

namespace {

// The position in this list is the column number used across the tests: 0 is the name, 4 the
// location, 10 the quantity, 11 the replacement cost, 17 the image, 18 the notes. The 19 entries
// have to match the width given to each GridTable here.
const QStringList kHeaders = {
    "Item Name:", "Model #: :",        "Serial No:",     "Category:",      "Location:",
    "Owner:",     "Purchase Method:",  "Purchase Date:", "Purchased From", "Condition:",
    "Quantity:",  "Replacement Cost:", "Insured:",       "Original Cost:", "Personal Use:",
    "Weight:",    "Warranty:",         "Image",          "Notes"};

// Builds one 19-column row in the order of kHeaders. Model and serial derive from the name, so
// "Sofa" gives "Sofa-M" and "Sofa-S"; the cost goes to the replacement cost in column 11, not to
// the original cost in column 13. Columns left unset, such as category and quantity, stay empty.
QStringList item(const QString& name, const QString& location, const QString& cost = {},
                 const QString& image = {}, const QString& notes = {})
{
    QStringList cells(19);
    cells[0] = name;
    cells[1] = name + QStringLiteral("-M");
    cells[2] = name + QStringLiteral("-S");
    cells[4] = location;
    cells[11] = cost;
    cells[12] = QStringLiteral("Yes");
    cells[17] = image;
    cells[18] = notes;
    return cells;
}

// Encodes the rows with the program's own EncodeTable, so a test starts from a file in the format
// LoadTable reads. The headers go in as row 0 of the replaced rows, which puts the first item at
// table row 1.
QByteArray fileOf(const QList<QStringList>& rows)
{
    GridTable table(19);
    table.setHeaders(kHeaders);
    QList<QStringList> all = {kHeaders};
    all += rows;
    table.replaceRows(std::move(all), 19);
    return EncodeTable(table);
}

// Runs pdftotext, which has to be on the PATH, and returns what it prints. The callers pass "-" as
// the output name to send the text to standard output. If the tool can't start, the result is
// empty and the callers' checks on the text fail.
QString pdfText(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// Qt Test calls init and cleanup around each test function, and again around each row of a _data
// function, so no table or location list carries over. A test first writes its data file, then
// calls start, drives the page through the helpers, and compares the scripted dialogs, the table
// in memory and the file on disk.
class TestInventory : public QObject, private PageFixture<InventoryPage>
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void addSaveMoveDeleteRewriteTheFile();
    void addWithoutLocationFilesUnderHome();
    void saveAndDeleteNeedAShownItem_data();
    void saveAndDeleteNeedAShownItem();
    void locationFilter_data();
    void locationFilter();
    void deletingAUsedLocationIsRefused();
    void addedLocationsSurviveARestart();
    void insuranceReport_data();
    void insuranceReport();
    void htmlExportIsAGallery();
    void printItemRecord();
    void failedSaveLeavesTheTable();

private:
    void start();
    void press(const QString& caption) const;
    void selectLocation(const QString& name) const;
    void clickRow(int row) const;
    QList<QStringList> fileRows() const;

    // The table the page works on, handed over by reference in start. The page comes from the base
    // class, whose members are destroyed after the ones declared here, so the page has to be
    // dropped explicitly before this is replaced.
    std::unique_ptr<GridTable> m_items;
    // The location names, shared with the page: start fills the list from the file, and adding or
    // deleting a location on the page shows up here.
    QStringList m_locations;
};

void TestInventory::init()
{
    setUp(QStringLiteral("Inventory"));
}

// The fixture is taken down first, while the table and the list the page was built on still exist.
void TestInventory::cleanup()
{
    tearDown();
    m_items.reset();
    m_locations.clear();
}

// As the main window does: the table loaded with its headers, the page, then at the first
// showing the location file (when there is one) and the page shown.
void TestInventory::start()
{
    // A second start within one test acts as a program restart. The old page has to go before the
    // table it refers to is replaced on the next line.
    m_page.reset();
    m_items = std::make_unique<GridTable>(19);
    LoadTable(*m_items, m_env->dataPath(QStringLiteral("Home_Inventory.csv")));
    m_items->setHeaders(kHeaders);
    m_locations.clear();
    m_page = std::make_unique<InventoryPage>(*m_items, m_locations, *m_host);
    if (const auto list =
            ReadLineList(m_env->dataPath(QStringLiteral("Inventory/TreeLocations.txt"))))
        m_locations = *list;
    // The page was built while the list was still empty, so it has to be told to take the names
    // after they are read.
    m_page->takeLocations();
    showPage({1200, 900});
}

// Clicks the first button whose caption matches exactly, the ampersand of the shortcut included,
// as in "&Add". QFAIL records the failure and leaves only this helper; the calling test runs on.
void TestInventory::press(const QString& caption) const
{
    for (QPushButton* b : m_page->findChildren<QPushButton*>())
        if (b->text() == caption) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no button ") + caption));
}

// Making the entry current is what triggers the page's filter. The name has to equal the list
// entry to the letter, trailing blanks included, as with "Storage ". A failed QVERIFY leaves only
// this helper, so the test goes on with the former selection.
void TestInventory::selectLocation(const QString& name) const
{
    auto* list = child<QListWidget>("TreeView2");
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    list->setCurrentItem(found.first());
}

// The row counts as in the table, where 0 is the header and 1 the first item.
void TestInventory::clickRow(int row) const
{
    clickGridRow(child<StringGrid>("Home_Stringgrid"), row);
}

// Reads the file afresh into a table of its own, so a test sees what was really written and not
// what m_items holds. The header is skipped, so index 0 here is table row 1.
QList<QStringList> TestInventory::fileRows() const
{
    GridTable table(19);
    LoadTable(table, m_env->dataPath(QStringLiteral("Home_Inventory.csv")));
    QList<QStringList> rows;
    for (int r = 1; r < table.rowCount(); ++r)
        rows << table.row(r).mid(0, 19);
    return rows;
}

void TestInventory::addSaveMoveDeleteRewriteTheFile()
{
    m_env->writeDataFile(QStringLiteral("Home_Inventory.csv"),
                         fileOf({item("Sofa", "Living Room", "900.00"), item("Lamp", "Office")}));
    start();
    selectLocation(QStringLiteral("Office"));
    // The filter hides the sofa, and the first item left in Office fills the fields.
    QCOMPARE(child<QLineEdit>("h1")->text(), QStringLiteral("Lamp"));

    // Add: the fields as a new last row under the selected location.
    child<QLineEdit>("h1")->setText(QStringLiteral("Desk"));
    child<QComboBox>("h11")->setCurrentText(QStringLiteral("2"));
    child<QPlainTextEdit>("Memo4_Home")->setPlainText(QStringLiteral("oak\nfrom grandma"));
    press(QStringLiteral("&Add"));
    QCOMPARE(m_dialogs->messages.last(),
             QStringLiteral("Confirmation, You have added your Inventory info"));
    QList<QStringList> rows = fileRows();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[2][0], QStringLiteral("Desk"));
    QCOMPARE(rows[2][4], QStringLiteral("Office"));
    QCOMPARE(rows[2][10], QStringLiteral("2"));
    // The line break typed as a bare line feed is stored as carriage return plus line feed.
    QCOMPARE(rows[2][18], QStringLiteral("oak\r\nfrom grandma"));
    QVERIFY(
        child<QPlainTextEdit>("AdvMemo4")->toPlainText().contains(QStringLiteral("Quantity: 2")));

    // Save: the row under the cursor, the location from the list.
    QCOMPARE(m_items->currentRow(), 3);
    child<QLineEdit>("h12")->setText(QStringLiteral("250.00"));
    press(QStringLiteral("&Save"));
    QCOMPARE(m_dialogs->messages.last(),
             QStringLiteral("Confirmation, You have changed your Inventory info"));
    QCOMPARE(fileRows()[2][11], QStringLiteral("250.00"));

    // Move: the row's location only, written at once.
    m_dialogs->textAnswers << QStringLiteral("  Garage ");
    menu(QStringLiteral("Move Location"));
    QCOMPARE(fileRows()[2][4], QStringLiteral("Garage"));
    QCOMPARE(fileRows()[2][0], QStringLiteral("Desk"));

    // Delete: asked first; a No keeps everything.
    menu(QStringLiteral("Show All Items"));
    clickRow(1);
    QCOMPARE(child<QLineEdit>("h1")->text(), QStringLiteral("Sofa"));
    m_dialogs->yesNoAnswers << false;
    press(QStringLiteral("&Delete"));
    QCOMPARE(fileRows().size(), 3);
    m_dialogs->yesNoAnswers << true;
    press(QStringLiteral("&Delete"));
    QCOMPARE(m_dialogs->questions.last(),
             QStringLiteral("Are you sure you want to delete this item?"));
    QCOMPARE(m_dialogs->messages.last(),
             QStringLiteral("Confirmation, You have deleted your Inventory info"));
    // With the sofa gone the others move up, the lamp from index 1 to 0 and the desk from 2 to 1,
    // and the fields are cleared.
    rows = fileRows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0][0], QStringLiteral("Lamp"));
    QCOMPARE(rows[1][0], QStringLiteral("Desk"));
    QCOMPARE(child<QLineEdit>("h1")->text(), QString());
}

void TestInventory::addWithoutLocationFilesUnderHome()
{
    // No inventory file is written first, and no location is selected, which is why the new item
    // ends up under "Home".
    start();
    child<QLineEdit>("h1")->setText(QStringLiteral("Piano"));
    menu(QStringLiteral("Add Item"));
    // The menu's add tells nothing; the designed empty first row stays as it is.
    QVERIFY(m_dialogs->messages.isEmpty());
    const QList<QStringList> rows = fileRows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1][0], QStringLiteral("Piano"));
    QCOMPARE(rows[1][4], QStringLiteral("Home"));
}

void TestInventory::saveAndDeleteNeedAShownItem_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("save") << QStringLiteral("&Save")
                          << QStringLiteral("Please select an item in the list before editing.");
    QTest::newRow("delete") << QStringLiteral("&Delete")
                            << QStringLiteral("Please select an item to delete.");
}

void TestInventory::saveAndDeleteNeedAShownItem()
{
    QFETCH(QString, button);
    QFETCH(QString, message);
    m_env->writeDataFile(QStringLiteral("Home_Inventory.csv"), fileOf({item("Sofa", "Den")}));
    start();
    // Taken after the start, so that the comparison at the end covers only what the button press
    // does.
    const QByteArray before = m_env->readDataFile(QStringLiteral("Home_Inventory.csv"));
    // An empty location hides every item, the one under the cursor too.
    selectLocation(QStringLiteral("Attic"));
    QVERIFY(m_items->isRowHidden(1));
    press(button);
    // The whole list is compared, so the refusal has to be the single entry.
    QCOMPARE(m_dialogs->shown, QStringList{message});
    QCOMPARE(m_env->readDataFile(QStringLiteral("Home_Inventory.csv")), before);
}

void TestInventory::locationFilter_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QStringList>("shown");
    // The kettle is stored as " kitchen " and still belongs to "Kitchen", as the pan does.
    QTest::newRow("exact") << QStringLiteral("Kitchen") << QStringList{"Pan", "Kettle"};
    QTest::newRow("case and blanks ignored")
        << QStringLiteral("Storage ") << QStringList{"Boxes", "Tent"};
    QTest::newRow("no items") << QStringLiteral("Porch") << QStringList{};
}

void TestInventory::locationFilter()
{
    QFETCH(QString, location);
    QFETCH(QStringList, shown);
    // The locations differ in case and in blanks at either end. "Storage " has to find both
    // "storage" and "STORAGE  ", while the car in the garage matches none of the cases.
    m_env->writeDataFile(
        QStringLiteral("Home_Inventory.csv"),
        fileOf({item("Pan", "Kitchen"), item("Boxes", "storage"), item("Kettle", " kitchen "),
                item("Tent", "STORAGE  "), item("Car", "Garage")}));
    start();
    // The first location is selected at the first showing; showing the page shows all.
    QCOMPARE(m_page->selectedLocation(), QString());
    selectLocation(location);
    QStringList visible;
    for (int r = 1; r < m_items->rowCount(); ++r)
        if (!m_items->isRowHidden(r))
            visible << m_items->cell(r, 0);
    QCOMPARE(visible, shown);
    // Five items and the header make 6.
    QCOMPARE(m_items->rowCount(), 6); // rows are hidden, never removed
    if (!shown.isEmpty())
        QCOMPARE(child<QLineEdit>("h1")->text(), shown.first());
    menu(QStringLiteral("Show All Items"));
    for (int r = 1; r < m_items->rowCount(); ++r)
        QVERIFY(!m_items->isRowHidden(r));
}

void TestInventory::deletingAUsedLocationIsRefused()
{
    // Stored in lower case on purpose: the check for items in use has to match "kitchen" with the
    // list's "Kitchen", and the message quotes the name from the list.
    m_env->writeDataFile(QStringLiteral("Home_Inventory.csv"), fileOf({item("Pan", "kitchen")}));
    start();
    auto* list = child<QListWidget>("TreeView2");
    const int count = list->count();
    selectLocation(QStringLiteral("Kitchen"));
    menu(QStringLiteral("Delete Item in TreeView"));
    QCOMPARE(m_dialogs->shown, QStringList{QStringLiteral(
                                   "Cannot delete. Items exist in \"Kitchen\". Move them first.")});
    QCOMPARE(list->count(), count);
    QCOMPARE(fileRows().size(), 1);

    // An empty one goes after a Yes.
    selectLocation(QStringLiteral("Porch"));
    m_dialogs->yesNoAnswers << true;
    menu(QStringLiteral("Delete Item in TreeView"));
    QCOMPARE(m_dialogs->questions.last(), QStringLiteral("Delete \"Porch\"?"));
    QCOMPARE(list->count(), count - 1);
    QVERIFY(!m_locations.contains(QStringLiteral("Porch")));
}

void TestInventory::addedLocationsSurviveARestart()
{
    start();
    m_dialogs->textAnswers << QStringLiteral("  Boat House ");
    menu(QStringLiteral("Add Item in TreeView"));
    QCOMPARE(m_page->selectedLocation(), QStringLiteral("Boat House"));
    // The list is kept in order and written.
    QVERIFY(m_locations.indexOf(QStringLiteral("Boat House")) <
            m_locations.indexOf(QStringLiteral("Dining Room")));
    // The restart empties m_locations and fills it from the file, so the name can only be found
    // again if it was saved. The 26 names include the added one.
    start();
    QVERIFY(m_locations.contains(QStringLiteral("Boat House")));
    QCOMPARE(m_locations.size(), 26);
}

void TestInventory::insuranceReport_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("total");
    // 1,000.00 and 250.50 make 1,250.50 for the living room. The full report adds the drill's 100
    // for 1,350.50; the vase counts as the fourth item but adds nothing, since its cost is not a
    // number.
    QTest::newRow("one location") << QStringLiteral("Single Inventory Report")
                                  << QStringLiteral("Living Room") << 2
                                  << QStringLiteral("1,250.50");
    QTest::newRow("all items") << QStringLiteral("Full Inventory Report")
                               << QStringLiteral("All Items") << 4 << QStringLiteral("1,350.50");
}

void TestInventory::insuranceReport()
{
    QFETCH(QString, entry);
    QFETCH(QString, location);
    QFETCH(int, count);
    QFETCH(QString, total);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(m_env->dataPath(QStringLiteral("Inventory/tv.jpg")), "JPG"));
    // The first item carries markup, accents, a thousands separator and a bare picture name, each
    // checked in the report below. The rug's location differs in case and has a trailing blank,
    // yet it has to count for the living room.
    m_env->writeDataFile(
        QStringLiteral("Home_Inventory.csv"),
        fileOf({item("<script>alert(1)</script> Café", "Living Room", "1,000.00", "tv.jpg",
                     "crème brûlée — stain"),
                item("Rug", "living room ", "250.50"), item("Drill", "Garage", "100"),
                item("Vase", "Den", "priceless")}));
    start();
    // "All Items" is the heading of the full report and not a location to select.
    if (location != QStringLiteral("All Items"))
        selectLocation(location);
    menu(entry);
    const QString path = ProgramPath(QStringLiteral("InsuranceReport.html"));
    QCOMPARE(m_shell->openedUrls.last(), QUrl::fromLocalFile(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A decoder is used because it remembers invalid bytes, where QString::fromUtf8 would replace
    // them without a word. The bytes are decoded when the result becomes a QString, so hasError
    // has to be asked after that.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString html = utf8.decode(bytes);
    QVERIFY(!utf8.hasError());
    QVERIFY(html.contains(QStringLiteral("<meta charset=\"UTF-8\">")));
    QVERIFY(html.contains(QStringLiteral("<h2>Location: ") + location + QStringLiteral("</h2>")));
    // The name has to appear as text: escaped, with its accent intact, and without a live script
    // tag anywhere in the page.
    QVERIFY(html.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt; Café")));
    QVERIFY(!html.contains(QStringLiteral("<script>")));
    QVERIFY(html.contains(QStringLiteral("crème brûlée — stain")));
    QVERIFY(html.contains(QStringLiteral("<td>$1,000.00</td>")));
    // The bare "tv.jpg" has to come out as the full, encoded file URL in the picture folder.
    QVERIFY(html.contains(QUrl::fromLocalFile(m_env->dataPath(QStringLiteral("Inventory/tv.jpg")))
                              .toString(QUrl::FullyEncoded)));
    QVERIFY2(
        html.contains(
            QStringLiteral("TOTAL: %1 items \u2014 Estimated value $%2").arg(count).arg(total)),
        qPrintable(html));
    // An amount nobody can read counts nothing and is marked.
    QCOMPARE(html.contains(QStringLiteral("not understood: priceless")), count == 4);
}

void TestInventory::htmlExportIsAGallery()
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // The item holds the full path here, where the report and print tests store a bare file name.
    const QString jpg = m_env->dataPath(QStringLiteral("Inventory/lamp.jpg"));
    QVERIFY(picture.save(jpg, "JPG"));
    m_env->writeDataFile(QStringLiteral("Home_Inventory.csv"),
                         fileOf({item("Lamp <b>", "Office", "5", jpg)}));
    start();
    menu(QStringLiteral("Export to HTML"));
    const QString path = m_env->dataPath(QStringLiteral("Inventory/Inventory.html"));
    QCOMPARE(m_shell->openedUrls.last(), QUrl::fromLocalFile(path));
    const QString html =
        QString::fromUtf8(m_env->readDataFile(QStringLiteral("Inventory/Inventory.html")));
    QVERIFY(html.contains(QStringLiteral("<img style=\"width:300px;height:300px;border-radius:10px;"
                                         "cursor:pointer;\" onclick=\"showPopup(this.src)\"")));
    QVERIFY(html.contains(QStringLiteral("Lamp &lt;b&gt;")));
    // A missing style block gives -1 and fails the first check; the second makes sure it comes
    // before the closing body tag.
    const int style = html.indexOf(QStringLiteral("<style>body{font-family:Segoe UI"));
    QVERIFY(style > 0);
    QVERIFY(style < html.lastIndexOf(QStringLiteral("</body>")));
    QVERIFY(html.contains(QStringLiteral("<img id=\"popupImg\">")));
    for (QPushButton* b : m_page->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("&HTML"))
            QVERIFY(b->isEnabled());
}

void TestInventory::printItemRecord()
{
    QImage picture(350, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(picture.save(m_env->dataPath(QStringLiteral("Inventory/chair.jpg")), "JPG"));
    // A bare file name is found in the picture folder.
    m_env->writeDataFile(QStringLiteral("Home_Inventory.csv"),
                         fileOf({item("Chair", "Den", "80.00", "chair.jpg")}));
    start();
    clickRow(1);
    QCOMPARE(child<QLineEdit>("h1")->text(), QStringLiteral("Chair"));
    const QString pdf = m_env->drive() + QStringLiteral("/item.pdf");
    // The scripted print dialog sends the output to this file, which the PDF tools then examine.
    m_dialogs->printFile = pdf;
    menu(QStringLiteral("Print Item Information"));
    QCOMPARE(m_dialogs->printDialogs, 1);
    const QString text = pdfText({pdf, QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("Inventory Record")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Item Name: Chair")));
    QVERIFY(text.contains(QStringLiteral("Picture: chair.jpg")));

    // The picture 3.5 inches wide: 350 pixels at 100 per inch.
    QProcess images;
    // The listing starts with a heading line and a line of dashes, so index 2 is the first
    // picture. After the runs of blanks are collapsed, field 3 is its width in pixels and field 12
    // its horizontal resolution.
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    QVERIFY(images.waitForFinished(30000));
    const QStringList listed = QString::fromUtf8(images.readAllStandardOutput()).split('\n');
    QVERIFY(listed.size() > 2);
    const QStringList fields = listed[2].simplified().split(' ');
    QCOMPARE(fields.value(3).toInt(), 350);
    // 350 pixels over 3.5 inches give 100 per inch; the tolerance of 1 allows for rounding.
    QVERIFY2(qAbs(fields.value(12).toInt() - 100) <= 1, qPrintable(listed[2]));

    // The body at 14 points against the 20-point title.
    const QString boxes = pdfText({QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // With -bbox, pdftotext writes each word with the edges of its box; the height is yMax minus
    // yMin. The pattern needs the whole word, so "Chair" does not match "Chair-M". A word not
    // found gives 0, which the check on title and body turns into a failure.
    const auto height = [&boxes](const QString& word) {
        const QRegularExpression box(QStringLiteral("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" "
                                                    "yMax=\"([0-9.]+)\">%1<")
                                         .arg(word));
        const QRegularExpressionMatch m = box.match(boxes);
        return m.hasMatch() ? m.captured(2).toDouble() - m.captured(1).toDouble() : 0.0;
    };
    const double title = height(QStringLiteral("Record"));
    const double body = height(QStringLiteral("Chair"));
    QVERIFY(title > 0 && body > 0);
    // The ratio is compared because a box's height depends on the font's metrics as well as on its
    // size. 14 / 20 is 0.7, so values between 0.67 and 0.73 pass.
    QVERIFY2(qAbs(body / title - 14.0 / 20.0) < 0.03, qPrintable(QString::number(body / title)));
}

void TestInventory::failedSaveLeavesTheTable()
{
    m_env->writeDataFile(QStringLiteral("Home_Inventory.csv"), fileOf({item("Sofa", "Den")}));
    start();
    // A copy of the rows, so later changes to the table do not reach it.
    const GridRows before = m_items->rows();
    // A folder where the file should be: every write fails.
    QFile::remove(m_env->dataPath(QStringLiteral("Home_Inventory.csv")));
    QDir().mkpath(m_env->dataPath(QStringLiteral("Home_Inventory.csv")));
    child<QLineEdit>("h1")->setText(QStringLiteral("Bed"));
    press(QStringLiteral("&Add"));
    QCOMPARE(m_dialogs->errors.size(), 1);
    // The new row must not stay in memory when it could not be written, or the table and the file
    // would differ.
    QCOMPARE(m_items->rows(), before);
    // Save needs a shown item, so the sofa is selected again before its name is changed.
    clickRow(1);
    child<QLineEdit>("h1")->setText(QStringLiteral("Couch"));
    press(QStringLiteral("&Save"));
    QCOMPARE(m_items->rows(), before);
    // The confirmation may appear only after a successful write.
    QVERIFY(!m_dialogs->messages.contains(
        QStringLiteral("Confirmation, You have changed your Inventory info")));
}

// Supplies main with an application object for the widgets. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestInventory)
#include "tst_inventory.moc"
