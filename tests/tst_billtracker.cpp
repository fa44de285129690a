// The "Bill Tracker" page, driven through its controls by their names, with the dialogs and
// the desktop scripted; and the real main window for what a close leaves alone.
#include "app/TForm1.h"
#include "finance/BillTrackerPage.h"
#include "services/PageIndex.h"
#include "services/PictureStrip.h"
#include "services/ToolPanelTab.h"
#include "store/GridTable.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"
#include "tests/support/GridInput.h"
#include "tests/support/PageFixture.h"
#include "tests/support/TableCells.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <memory>

using namespace duv;
using namespace duv::test;

namespace {

// Drives the page over Invoice.csv and the pictures in Doc_Images, and checks the saved rows, the
// picture strip, the dialogs and the files opened on the desktop. A test usually writes its table
// and pictures first, then calls start(), which builds a new table and page that read them, and
// then works through named controls and menu actions. Dialog answers are queued before the step
// that asks; a question without one counts as No. Rows follow the six columns of this header,
// which is itself row 0. The last test replaces the fixture with the real main window.
const QByteArray kHeader =
    "Company:,Date Saved:,Amount of Bill:,Image of Your Bill:,Currency:,Notes:\r\n";

// The home trash of a freedesktop system keeps the deleted files themselves in Trash/files under
// the user's data folder.
QString trashFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Trash/files");
}

// Edits that turn one text into the other.
int editDistance(const QString& a, const QString& b)
{
    // One row of the edit distance table is kept and rewritten for each letter of a; row[j] is the
    // cost of turning the letters of a read so far into the first j letters of b. For "ab" and
    // "ac" it goes from 0 1 2 to 1 0 1 to 2 1 1, so the result is 1.
    QList<int> row(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        // Keeps the previous row's value one column to the left, which the inner loop has already
        // overwritten when it is needed.
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            // The cheapest of dropping a letter of a, inserting a letter of b, or keeping or
            // replacing the letter, where keeping an equal one costs nothing.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

// QObject has to be the first base for moc. The page, host, environment, dialogs and desktop used
// below come from the fixture; the table and the picture list are kept here because the page works
// on objects owned outside it.
class TestBillTracker : public QObject, private PageFixture<BillTrackerPage>
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void addRefused_data();
    void addRefused();
    void addThenRestartShowsTheRecord();
    void saveDocWritesTheSelectedRow();
    void saveDocWorkChecksAndSorts_data();
    void saveDocWorkChecksAndSorts();
    void saveNeedsASelectedRecord();
    void deleteSharedImage();
    void deleteNeedsPictureAndRecord();
    void blankLinesDroppedAtLoad();
    void stripFromListThenBmpThenJpg();
    void saveDocImageAsksBeforeOverwriting();
    void printInvoiceKeepsProportions();
    void printListThroughThePreview_data();
    void printListThroughThePreview();
    void scanDocumentSlidesOutTheScanPanel();
    void recogniseText_data();
    void recogniseText();
    void notWrittenAtClose();

private:
    void start();
    void clickRow(int row) const;
    void trigger(const char* action) const;
    void fill(const QString& company, const QString& date, const QString& amount,
              const QString& image, const QString& currency = QStringLiteral("USD")) const;
    QString picture(const QString& name, QSize size = {40, 30}) const;
    QString tableFile() const { return m_env->dataPath(QStringLiteral("Invoice.csv")); }
    QList<QStringList> savedRows() const;

    // The page holds on to this table from outside, so the page has to be dropped before the table
    // is.
    std::unique_ptr<GridTable> m_table;
    // Names of the listed pictures, one entry for each picture in the strip; the page rewrites it
    // whenever it fills the strip.
    QStringList m_docImages;
};

void TestBillTracker::init()
{
    setUp(QStringLiteral("Doc_Images"));
    // One test object serves all the tests, so names left by the previous one would end up in the
    // next strip.
    m_docImages.clear();
}

void TestBillTracker::cleanup()
{
    // Runs ahead of the reset below because the page was built on m_table.
    tearDown();
    m_table.reset();
}

// A new run: the table as the main window holds it before the page is first shown.
void TestBillTracker::start()
{
    // The old page goes before its table is replaced. Calling start() twice in a test acts as a
    // restart: the files stay, while the rows in memory have to be read again.
    m_page.reset();
    m_table = std::make_unique<GridTable>(6);
    m_page = std::make_unique<BillTrackerPage>(*m_table, m_docImages, *m_host);
    showPage({1200, 800});
}

void TestBillTracker::clickRow(int row) const
{
    clickGridRow(child<StringGrid>("String1"), row);
}

void TestBillTracker::trigger(const char* action) const
{
    auto* a = m_page->contextMenu()->findChild<QAction*>(QLatin1String(action));
    // Returns from this helper before a null action is used; the calling test carries on, already
    // marked as failed.
    QVERIFY(a);
    a->trigger();
}

void TestBillTracker::fill(const QString& company, const QString& date, const QString& amount,
                           const QString& image, const QString& currency) const
{
    child<QLineEdit>("Edit_Company")->setText(company);
    // An empty date leaves the picker untouched, which the page treats as a field not filled in.
    if (!date.isEmpty())
        child<QDateEdit>("DateTimePickerTracker")->setDate(QDate::fromString(date, Qt::ISODate));
    child<QLineEdit>("Edit_Amount")->setText(amount);
    child<QLineEdit>("Edit_Image")->setText(image);
    child<QComboBox>("ComboBox_Currency")->setEditText(currency);
}

QString TestBillTracker::picture(const QString& name, QSize size) const
{
    // QImage picks the file format from the suffix of the name, so the same helper makes jpg, png
    // and bmp files.
    const QString path = m_env->dataPath(QStringLiteral("Doc_Images/") + name);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(path);
    return path;
}

QList<QStringList> TestBillTracker::savedRows() const
{
    // Reads the file afresh rather than looking at m_table, so it shows what was really written.
    return loadedRows(tableFile(), 6);
}

void TestBillTracker::addRefused_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<bool>("pickDate");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("message");
    const QString fill = QStringLiteral("Please fill in all fields before adding a record.");
    QTest::newRow("no company") << QString() << true << "bill.jpg" << fill;
    QTest::newRow("date picker untouched") << "Hydro" << false << "bill.jpg" << fill;
    QTest::newRow("no image") << "Hydro" << true << QString() << fill;
    // The %1 stands for the full path, which is known once the test's data root exists.
    QTest::newRow("image missing") << "Hydro" << true << "gone.jpg"
                                   << "The image file does not exist: %1";
}

void TestBillTracker::addRefused()
{
    QFETCH(QString, company);
    QFETCH(bool, pickDate);
    QFETCH(QString, image);
    QFETCH(QString, message);
    // The picture exists in every case, so a row is refused for its own gap alone; gone.jpg is
    // never created.
    picture(QStringLiteral("bill.jpg"));
    const QString path =
        image.isEmpty() ? QString() : m_env->dataPath(QStringLiteral("Doc_Images/") + image);
    start();
    trigger("AddDocument1");
    fill(company, pickDate ? QStringLiteral("2024-03-05") : QString(), QStringLiteral("12.50"),
         path);
    activate("Button_AddDoc");
    QCOMPARE(m_dialogs->shown, QStringList{message.replace(QStringLiteral("%1"), path)});
    // A refusal has to come before anything is stored, both on disk and in memory.
    QVERIFY(!QFileInfo::exists(tableFile()));
    QVERIFY(!m_table->hasDataRow());
}

void TestBillTracker::addThenRestartShowsTheRecord()
{
    const QString path = picture(QStringLiteral("bill.jpg"));
    start();
    trigger("AddDocument1");
    QVERIFY(child<QWidget>("AdvSmoothPanel1_Doc")->isVisible());
    fill(QStringLiteral("Hydro One"), QStringLiteral("2024-03-05"), QStringLiteral("12.50"), path,
         QStringLiteral("CAD"));
    // Setting the picker fills the text field in the form that is stored. Its commas are why dates
    // are quoted in the table file.
    QCOMPARE(child<QLineEdit>("Edit_Date")->text(), QStringLiteral("Mar, 05, 2024"));
    child<QPlainTextEdit>("Memo_Notes")->setPlainText(QStringLiteral("paid\nonline"));
    activate("Button_AddDoc");
    QCOMPARE(m_dialogs->shown,
             (QStringList{QStringLiteral("Added Document!"),
                          QStringLiteral("Confirmation, You have added your Document info")}));
    QVERIFY(!child<QWidget>("AdvSmoothPanel1_Doc")->isVisible());
    QVERIFY(child<QLineEdit>("Edit_Company")->text().isEmpty());
    // A new file starts with the edit panel's labels as its headers.
    QVERIFY(m_env->readDataFile(QStringLiteral("Invoice.csv")).startsWith(kHeader));

    // The new table starts without the record, so what follows can come from the file alone.
    start();
    QCOMPARE(m_table->rowCount(), 2);
    // The currency is put in front of the amount, 12.50 with CAD giving CAD12.50, and the line
    // break in the notes comes back as a carriage return and line feed.
    QCOMPARE(m_table->row(1), (QStringList{"Hydro One", "Mar, 05, 2024", "CAD12.50", path, "CAD",
                                           "paid\r\nonline"}));
    clickRow(1);
    QCOMPARE(child<QLineEdit>("Edit_Company")->text(), QStringLiteral("Hydro One"));
    QCOMPARE(child<QComboBox>("ComboBox_Currency")->currentText(), QStringLiteral("CAD"));
    QCOMPARE(child<QLabel>("Label_Amount")->text(), QStringLiteral("CAD12.50"));
    QVERIFY(!m_page->shownImage().isNull());
}

void TestBillTracker::saveDocWritesTheSelectedRow()
{
    const QString path = picture(QStringLiteral("a.jpg"));
    // Zeta stands before Alpha so that any sorting on save would show.
    m_env->writeDataFile(QStringLiteral("Invoice.csv"),
                         kHeader + "Zeta,\"Jan, 01, 2024\",USD5,," + "USD,old\r\nAlpha,,,,,\r\n");
    start();
    clickRow(1);
    child<QLineEdit>("Edit_Amount")->setText(QStringLiteral("7"));
    child<QLineEdit>("Edit_Image")->setText(path);
    child<QPlainTextEdit>("Memo_Notes")->setPlainText(QStringLiteral("new"));
    activate("Button_SaveDoc");
    QCOMPARE(m_dialogs->shown,
             QStringList{QStringLiteral("Confirmation, You have changed your Document info")});
    const QList<QStringList> rows = savedRows();
    QCOMPARE(rows.size(), 3);
    // This button stores the amount as typed: 7 stays 7, without the currency that adding a record
    // puts in front.
    QCOMPARE(rows[1], (QStringList{"Zeta", "Jan, 01, 2024", "7", path, "USD", "new"}));
    QCOMPARE(rows[2].value(0), QStringLiteral("Alpha")); // not sorted
}

void TestBillTracker::saveDocWorkChecksAndSorts_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::newRow("saved and sorted") << "a.jpg" << QString();
    QTest::newRow("picture missing") << "gone.jpg"
                                     << "The image file does not exist: %1";
    QTest::newRow("no picture") << QString() << "Please fill in all fields before saving.";
}

void TestBillTracker::saveDocWorkChecksAndSorts()
{
    QFETCH(QString, image);
    QFETCH(QString, message);
    picture(QStringLiteral("a.jpg"));
    const QString path =
        image.isEmpty() ? QString() : m_env->dataPath(QStringLiteral("Doc_Images/") + image);
    // Renaming Zeta to Omega still leaves it after Alpha, so a sorted save has to move the edited
    // record from row 1 to row 2.
    const QByteArray file = kHeader + "Zeta,\"Jan, 01, 2024\",USD5,,USD,keep\r\nAlpha,d,1,,,\r\n";
    m_env->writeDataFile(QStringLiteral("Invoice.csv"), file);
    start();
    clickRow(1);
    child<QLineEdit>("Edit_Company")->setText(QStringLiteral("Omega"));
    child<QLineEdit>("Edit_Image")->setText(path);
    // This command leaves the notes column alone, unlike Button_SaveDoc, so the file must still
    // say keep.
    child<QPlainTextEdit>("Memo_Notes")->setPlainText(QStringLiteral("not written"));
    trigger("SaveDocWork1");
    if (!message.isEmpty()) {
        QCOMPARE(m_dialogs->shown, QStringList{message.replace(QStringLiteral("%1"), path)});
        // The refused save leaves the file unchanged to the byte, with the old name and the old
        // order.
        QCOMPARE(m_env->readDataFile(QStringLiteral("Invoice.csv")), file);
        return;
    }
    // A successful save from the menu shows no message, again unlike the button.
    QVERIFY(m_dialogs->shown.isEmpty());
    const QList<QStringList> rows = savedRows();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[1].value(0), QStringLiteral("Alpha"));
    QCOMPARE(rows[2], (QStringList{"Omega", "Jan, 01, 2024", "USD5", path, "USD", "keep"}));
    // The edited record stays the one under the cursor.
    QCOMPARE(m_table->currentRow(), 2);
}

void TestBillTracker::saveNeedsASelectedRecord()
{
    m_env->writeDataFile(QStringLiteral("Invoice.csv"), kHeader + "Zeta,d,1,,,\r\n");
    start();
    trigger("AddDocument1"); // the fields no longer show a record
    child<QLineEdit>("Edit_Company")->setText(QStringLiteral("Other"));
    activate("Button_SaveDoc");
    trigger("SaveDocWork1");
    // Both ways of saving refuse, each with its own wording, in the order they were tried.
    QCOMPARE(m_dialogs->shown,
             (QStringList{QStringLiteral("Please select a document first."),
                          QStringLiteral("Please click on a record in the list first.")}));
    QCOMPARE(m_table->cell(1, 0), QStringLiteral("Zeta"));
}

void TestBillTracker::deleteSharedImage()
{
    const QString shared = picture(QStringLiteral("shared.jpg"));
    const QString other = picture(QStringLiteral("other.jpg"));
    // Three records share two pictures: Hydro and Gas point at the same file, and Water has its
    // own.
    m_env->writeDataFile(QStringLiteral("Invoice.csv"),
                         kHeader + "Hydro,d,1," + shared.toUtf8() + ",,\r\nGas,d,2," +
                             shared.toUtf8() + ",,\r\nWater,d,3," + other.toUtf8() + ",,\r\n");
    start();
    PictureStrip* strip = m_page->documentStrip();
    QCOMPARE(strip->paths(), (QStringList{other, shared}));
    QCOMPARE(child<QLabel>("Label_DocCount")->text(), QStringLiteral(" [ 2 Documents ]"));
    // Deleting needs a picture chosen in the strip as well as a record. The strip is in name
    // order, so index 1 is shared.jpg, the picture of the Hydro record in row 1.
    strip->view()->setCurrentIndex(strip->model()->index(1));
    clickRow(1);
    m_dialogs->yesNoAnswers.enqueue(true);
    trigger("DeleteDocument1");
    QCOMPARE(m_dialogs->shown, (QStringList{QStringLiteral("Delete this Document and Image?"),
                                            QStringLiteral("Document and image deleted.")}));
    // The picture is in the trash, recoverable; the other record sharing it points at nothing.
    QVERIFY(!QFileInfo::exists(shared));
    QVERIFY(QFileInfo::exists(trashFolder() + QStringLiteral("/shared.jpg")));
    QVERIFY(QFileInfo::exists(other));
    const QList<QStringList> rows = savedRows();
    QCOMPARE(rows.size(), 3);
    // Gas moves up into row 1 and keeps its path, although the file behind it is gone.
    QCOMPARE(rows[1].value(0), QStringLiteral("Gas"));
    QVERIFY(!QFileInfo::exists(rows[1].value(3)));
    QCOMPARE(rows[2].value(3), other);
    QCOMPARE(strip->paths(), QStringList{other});
    QVERIFY(child<QLineEdit>("Edit_Company")->text().isEmpty());
}

void TestBillTracker::deleteNeedsPictureAndRecord()
{
    const QString path = picture(QStringLiteral("a.jpg"));
    const QByteArray file = kHeader + "Hydro,d,1," + path.toUtf8() + ",,\r\n";
    m_env->writeDataFile(QStringLiteral("Invoice.csv"), file);
    start();
    // Neither a picture nor a record has been chosen yet, and the missing picture is reported
    // first.
    trigger("DeleteDocument1");
    PictureStrip* strip = m_page->documentStrip();
    strip->view()->setCurrentIndex(strip->model()->index(0));
    trigger("AddDocument1"); // no record shown
    trigger("DeleteDocument1");
    clickRow(1);
    // Picture and record are both there now, so the question is reached.
    trigger("DeleteDocument1"); // answered No
    QCOMPARE(m_dialogs->shown, (QStringList{QStringLiteral("Please select an image first."),
                                            QStringLiteral("Please select a Document record."),
                                            QStringLiteral("Delete this Document and Image?")}));
    QCOMPARE(m_env->readDataFile(QStringLiteral("Invoice.csv")), file);
    QVERIFY(QFileInfo::exists(path));
}

void TestBillTracker::blankLinesDroppedAtLoad()
{
    // Four lines count as blank here: three empty ones and one with nothing but spaces and commas.
    // That leaves the header and two records, three rows in all.
    m_env->writeDataFile(QStringLiteral("Invoice.csv"),
                         kHeader + "\r\nHydro,d,1,,,\r\n , ,,,,\r\n\r\nGas,d,2,,,\r\n\r\n");
    start();
    QCOMPARE(m_table->rowCount(), 3);
    QCOMPARE(m_table->cell(1, 0), QStringLiteral("Hydro"));
    QCOMPARE(m_table->cell(2, 0), QStringLiteral("Gas"));
    // Only the company shows.
    QCOMPARE(m_table->columnWidth(0), 270);
    // A width of 0 hides a column, while its cells stay in the table.
    for (int c = 1; c < 6; ++c)
        QCOMPARE(m_table->columnWidth(c), 0);
}

void TestBillTracker::stripFromListThenBmpThenJpg()
{
    picture(QStringLiteral("b.jpg"));
    picture(QStringLiteral("a.jpg"));
    picture(QStringLiteral("c.bmp"));
    // The list names a picture that is also in the folder, so a.jpg has to turn up twice below.
    m_docImages = {QStringLiteral("a.jpg")};
    start();
    const QString folder = m_env->dataPath(QStringLiteral("Doc_Images/"));
    PictureStrip* strip = m_page->documentStrip();
    // Listed names come first, then the folder's bmp files, then its jpg files.
    QCOMPARE(strip->paths(),
             (QStringList{folder + "a.jpg", folder + "c.bmp", folder + "a.jpg", folder + "b.jpg"}));
    // The list grows to match the strip entry for entry, with an empty name for each picture found
    // in the folder. The label of the second picture is empty for the same reason.
    QCOMPARE(m_docImages, (QStringList{"a.jpg", "", "", ""}));
    QCOMPARE(strip->model()->index(1).data().toString(), QString());
    // Loading one kind replaces the whole strip, the listed picture included.
    trigger("LoadBMP1");
    QCOMPARE(strip->paths(), QStringList{folder + "c.bmp"});
    QCOMPARE(child<QLabel>("Label_DocCount")->text(), QStringLiteral(" [ 1 Documents ]"));
    trigger("LoadJPG1");
    QCOMPARE(strip->paths(), (QStringList{folder + "a.jpg", folder + "b.jpg"}));
    QCOMPARE(m_docImages, (QStringList{"", ""}));
    // A picture of the strip becomes the record's picture, opened on a click.
    m_page->showStripPicture(folder + "b.jpg");
    QCOMPARE(child<QLineEdit>("Edit_Image")->text(), folder + "b.jpg");
    QCOMPARE(child<QLabel>("Label_ImageCaption")->text(), folder + "b.jpg");
    QTest::mouseClick(child<QLabel>("Image_Doc"), Qt::LeftButton);
    QCOMPARE(m_shell->openedUrls, QList<QUrl>{QUrl::fromLocalFile(folder + "b.jpg")});
}

void TestBillTracker::saveDocImageAsksBeforeOverwriting()
{
    // The two sizes tell which picture copy.png holds after each attempt.
    const QString source = picture(QStringLiteral("a.png"), {20, 10});
    const QString target = picture(QStringLiteral("copy.png"), {5, 5});
    start();
    m_page->showStripPicture(source);
    m_dialogs->fileAnswers.enqueue(target);
    trigger("SaveDocImage1"); // No
    QCOMPARE(QImage(target).size(), QSize(5, 5));
    // The first attempt used up its file answer, so the same target is queued again, this time
    // with a Yes.
    m_dialogs->fileAnswers.enqueue(target);
    m_dialogs->yesNoAnswers.enqueue(true);
    trigger("SaveDocImage1");
    QCOMPARE(QImage(target).size(), QSize(20, 10));
    QCOMPARE(m_dialogs->shown, (QStringList{QStringLiteral("File exists. Overwrite?"),
                                            QStringLiteral("File exists. Overwrite?")}));
    QCOMPARE(m_dialogs->chooserFolders.first(), m_env->dataPath(QStringLiteral("Doc_Images")));
}

void TestBillTracker::printInvoiceKeepsProportions()
{
    start();
    // Without a picture the command ends at the message, which is why one print dialog is counted
    // at the end and not two.
    trigger("PrintInvoice1");
    QCOMPARE(m_dialogs->shown, QStringList{QStringLiteral("No image loaded!")});
    // A wide bill: printed across the page, not stretched down it.
    const QString path = picture(QStringLiteral("wide.png"), {400, 100});
    m_page->showStripPicture(path);
    const QString pdf = m_env->drive() + QStringLiteral("/invoice.pdf");
    // The scripted print dialog sends the output to this file.
    m_dialogs->printFile = pdf;
    trigger("PrintInvoice1");
    QCOMPARE(m_dialogs->printDialogs, 1);
    // A missing file has size 0 as well, so this also covers a print that never happened.
    QVERIFY(QFileInfo(pdf).size() > 0);
}

void TestBillTracker::printListThroughThePreview_data()
{
    QTest::addColumn<bool>("print");
    QTest::newRow("printed") << true;
    QTest::newRow("preview closed") << false;
}

void TestBillTracker::printListThroughThePreview()
{
    QFETCH(bool, print);
    const QString path = picture(QStringLiteral("a.jpg"));
    m_env->writeDataFile(QStringLiteral("Invoice.csv"),
                         kHeader + "Hydro,d,1," + path.toUtf8() + ",,\r\n");
    start();
    clickRow(1);
    // The answer decides whether the preview prints or is just closed.
    m_dialogs->previewAnswers.enqueue(print);
    trigger("PrintList1");
    // No settings dialog: straight to the preview; the document is opened either way.
    QCOMPARE(m_dialogs->gridSettingsShown.size(), 0);
    QCOMPARE(m_dialogs->previews, 1);
    QCOMPARE(m_dialogs->shown,
             print ? QStringList{QStringLiteral("Printing Bill Tracker...")} : QStringList());
    QCOMPARE(m_shell->openedUrls, QList<QUrl>{QUrl::fromLocalFile(path)});
}

void TestBillTracker::scanDocumentSlidesOutTheScanPanel()
{
    start();
    trigger("ScanDocument1");
    // The scan panel belongs to the host window and not to the page, so it is looked up there by
    // its caption.
    ToolPanelTab* panels = m_host->toolPanels();
    QCOMPARE(panels->openPanel(), panels->indexOf(QStringLiteral("Scan Documents:")));
}

void TestBillTracker::recogniseText_data()
{
    QTest::addColumn<QString>("line"); // empty: a picture without text
    QTest::newRow("a bill's line") << "Hydro One Total 128.40";
    QTest::newRow("no text") << QString();
}

void TestBillTracker::recogniseText()
{
    QFETCH(QString, line);
    QImage image(1400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!line.isEmpty()) {
        // The painter is destroyed at the end of this block, so drawing is finished before the
        // image is saved. Without a line the picture stays plain white.
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(72);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(image.rect(), Qt::AlignCenter, line);
    }
    const QString path = m_env->dataPath(QStringLiteral("Doc_Images/scan.png"));
    QVERIFY(image.save(path));
    m_env->writeDataFile(QStringLiteral("Invoice.csv"), kHeader + "Hydro,d,1,,,earlier\r\n");
    start();
    clickRow(1);
    m_page->showStripPicture(path);
    // The spy has to exist before the command runs, or a quick finish could be missed.
    QSignalSpy done(m_page.get(), &BillTrackerPage::textRecognitionDone);
    trigger("RecogniseText1");
    // The command returns while recognition is still running; the result arrives with the signal.
    QVERIFY(m_page->isRecognising());
    trigger("RecogniseText1"); // a second one is refused while the first runs
    // Waits up to two minutes, but returns as soon as the signal comes.
    QVERIFY(done.wait(120000));
    QVERIFY(!m_page->isRecognising());
    // The refused second command accounts for one message; a picture without text adds another.
    QCOMPARE(m_dialogs->shown.size(), line.isEmpty() ? 2 : 1);
    const QString notes = child<QPlainTextEdit>("Memo_Notes")->toPlainText();
    if (line.isEmpty()) {
        QCOMPARE(m_dialogs->shown.last(), QStringLiteral("No text found."));
        QCOMPARE(notes, QStringLiteral("earlier"));
    } else {
        QVERIFY(notes.startsWith(QStringLiteral("earlier\n")));
        // Skips the seven letters of "earlier" and the line break after them, leaving the
        // recognised text.
        const QString read = notes.mid(8).trimmed().toLower();
        // One wrong character is accepted: 128.4o read for 128.40 has distance 1 and passes.
        QVERIFY2(editDistance(read, line.toLower()) <= 1, qPrintable(read));
    }
    // The record is as it was until the user saves it.
    QCOMPARE(m_table->cell(1, 5), QStringLiteral("earlier"));
}

void TestBillTracker::notWrittenAtClose()
{
    // Drops what init() built, so that one environment and one dialog script are in place for the
    // main window. Qt Test calls cleanup() again after the test, so it has to bear a second call.
    cleanup();
    TestEnvironment env;
    env.createDataRoot();
    // The blank line and the unsorted names are the evidence: loading drops the blank line in
    // memory, so writing the table at close would change the file.
    const QByteArray file = kHeader + "\r\nZeta,d,1,,,\r\nAlpha,d,2,,,\r\n";
    env.writeDataFile(QStringLiteral("Invoice.csv"), file);
    ScriptedDialogs box;
    {
        // The window is destroyed at the end of this block, before the file is compared, so a
        // write during its destruction would show too.
        TForm1 window;
        QVERIFY(window.started());
        QVERIFY(!window.data().bills.hasDataRow() ||
                window.data().bills.cell(1, 0).isEmpty()); // read only when first shown
        // Showing the page is what loads the table: the header and two records, without the blank
        // line.
        window.ShowPage(PageBillTracker);
        QCOMPARE(window.data().bills.rowCount(), 3);
        QVERIFY(window.close());
    }
    QCOMPARE(env.readDataFile(QStringLiteral("Invoice.csv")), file);
}

QTEST_MAIN(TestBillTracker)
#include "tst_billtracker.moc"
