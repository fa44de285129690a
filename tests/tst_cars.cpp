// The "Car" page driven through its controls, and its two attachment lists through a start and
// a close of the main window.
#include "app/TForm1.h"
#include "collections/CarDueDates.h"
#include "collections/CarPage.h"
#include "platform/Paths.h"
#include "services/PictureStrip.h"
#include "store/GridTable.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"
#include "tests/support/GridInput.h"
#include "tests/support/PageFixture.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace duv;
using namespace duv::test;

namespace {

// Writes a date as the page's date fields hold it, so 13 August 2013 becomes "Aug, 13, 2013". The
// English locale is fixed, because month names from the machine's locale would not match.
QString pickerDate(const QDate& date)
{
    return QLocale(QLocale::English).toString(date, QStringLiteral("MMM, dd, yyyy"));
}

// The content does not matter to these tests, only that a picture exists under the path, which is
// returned for use in a record.
QString writeJpeg(const QString& path)
{
    return writeSolidJpeg(path, Qt::gray, QSize(30, 20));
}

} // namespace

// The page tests write Car1.csv where they need records, call start() to load three tables and
// build the page on them, and check the file after using buttons or menus. A car record has 53
// columns and row 0 is the header. The last test leaves start() aside and runs the real main
// window, because the attachment lists are read at its start and written at its close.
class TestCars : public QObject, private PageFixture<CarPage>
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void recordWithEveryColumnSurvivesARestart();
    void addIntoTheEmptyFirstRow();
    void deleteCarInformationTrashesTheRecordsPictures();
    void deleteImageReportsOnlyWhatWasDeleted();
    void deleteInfoAsksNothing();
    void getInfoOpensTheDecoder_data();
    void getInfoOpensTheDecoder();
    void comingDue_data();
    void comingDue();
    void attachmentListsThroughStartAndClose();

private:
    // May be called again within a test to act as a restart of the program.
    void start();
    void press(const QString& caption) const;
    void clickRow(int row) const;

    std::unique_ptr<GridTable> m_cars;
    std::unique_ptr<GridTable> m_attach;
    std::unique_ptr<GridTable> m_attachMisc;
    QStringList m_images;
};

void TestCars::init()
{
    setUp(QStringLiteral("car"));
}

void TestCars::cleanup()
{
    // The fixture is taken down before the tables the page was built on.
    tearDown();
    m_cars.reset();
    m_attach.reset();
    m_attachMisc.reset();
}

void TestCars::start()
{
    // On a second call the old page has to go before the tables under it are replaced.
    m_page.reset();
    m_cars = std::make_unique<GridTable>(53);
    m_attach = std::make_unique<GridTable>(1);
    m_attachMisc = std::make_unique<GridTable>(1);
    // A test need not write any of the three files; a table without its file simply starts out
    // empty.
    LoadTable(*m_cars, m_env->dataPath(QStringLiteral("Car1.csv")));
    LoadTable(*m_attach, m_env->dataPath(QStringLiteral("Attach.csv")));
    LoadTable(*m_attachMisc, m_env->dataPath(QStringLiteral("Attach_Misc.csv")));
    m_page = std::make_unique<CarPage>(*m_cars, *m_attach, *m_attachMisc, m_images, *m_host);
    showPage({1300, 900});
}

// Finds a button by its caption, for buttons the tests do not address by name. The first match is
// clicked, and a caption that is not found fails the test.
void TestCars::press(const QString& caption) const
{
    for (QPushButton* b : m_page->findChildren<QPushButton*>())
        if (b->text() == caption) {
            b->click();
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no button ") + caption));
}

void TestCars::clickRow(int row) const
{
    clickGridRow(child<StringGrid>("Car_Add1"), row);
}

void TestCars::recordWithEveryColumnSurvivesARestart()
{
    start();
    QList<QWidget*> fields;
    // Collects every named input field of the page. Names starting with "qt_" belong to Qt's own
    // inner widgets, and AdvMemo1_Car is the summary the page writes itself.
    for (QWidget* w : m_page->findChildren<QWidget*>())
        if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) &&
            !w->objectName().isEmpty() && !w->objectName().startsWith(QStringLiteral("qt_")) &&
            w->objectName() != QStringLiteral("AdvMemo1_Car"))
            fields << w;
    // 52 fields: column 37 repeats column 34's.
    QCOMPARE(fields.size(), 52);
    for (QWidget* w : std::as_const(fields)) {
        // Each field gets its own name as its value, for example "v-z48", so two swapped columns
        // are noticed. The memos also get a line break, a comma and quotes, which the file has to
        // carry inside one cell.
        const QString text = QStringLiteral("v-") + w->objectName();
        if (auto* line = qobject_cast<QLineEdit*>(w))
            line->setText(text);
        else
            static_cast<QPlainTextEdit*>(w)->setPlainText(text +
                                                          QStringLiteral("\nsecond, \"line\""));
    }
    press(QStringLiteral("Add Info"));
    QCOMPARE(m_dialogs->messages,
             QStringList{QStringLiteral("Confirmation, You have Added your Car info")});

    // Fresh tables and a fresh page, so everything checked below came from Car1.csv.
    start();
    clickRow(1);
    // Runs over columns 0 to 52. Column 37 is excused here because it has no field of its own, and
    // is compared with column 34 afterwards.
    for (int column = 0; column < 53; ++column)
        QVERIFY2(!m_cars->cell(1, column).isEmpty() || column == 37,
                 qPrintable(QString::number(column)));
    QCOMPARE(m_cars->cell(1, 37), m_cars->cell(1, 34));
    // The table holds the memo's line break as CR LF, while the memo itself gives back a plain LF,
    // as the check of z43 shows.
    QCOMPARE(m_cars->cell(1, 52), QStringLiteral("v-Memo1_Carinfo\r\nsecond, \"line\""));
    QCOMPARE(child<QLineEdit>("z48")->text(), QStringLiteral("v-z48"));
    QCOMPARE(child<QPlainTextEdit>("z43")->toPlainText(),
             QStringLiteral("v-z43\nsecond, \"line\""));
    QCOMPARE(child<QLineEdit>("Edit2_Car11")->text(), QStringLiteral("v-Edit2_Car11"));
    const QString summary = child<QPlainTextEdit>("AdvMemo1_Car")->toPlainText();
    // The expected text includes the blank before each line break. Only the beginning and the end
    // of the summary are compared.
    QVERIFY(summary.startsWith(QStringLiteral("Make/Year:v-z1 \nOdometer:v-z2 \n")));
    QVERIFY(summary.endsWith(QStringLiteral("Vender: v-z47")));
    QCOMPARE(child<QLabel>("AdvSmoothLabel8")->text(), QStringLiteral("VIN #:v-z5"));
}

void TestCars::addIntoTheEmptyFirstRow()
{
    start();
    child<QLineEdit>("z1")->setText(QStringLiteral("2019"));
    child<QLineEdit>("z6")->setText(QStringLiteral("Civic"));
    // Adds through the menu, where the restart test uses the "Add Info" button.
    menu(QStringLiteral("Add Car Information"));
    GridTable saved(53);
    QCOMPARE(LoadTable(saved, m_env->dataPath(QStringLiteral("Car1.csv"))), LoadResult::Loaded);
    // Header and one record: the empty row 1 was filled, not followed by a second one.
    QCOMPARE(saved.rowCount(), 2);
    // start() sets no captions and there was no file, so the header comes from the code under
    // test.
    QCOMPARE(saved.cell(0, 0), QStringLiteral("Make/Year"));
    QCOMPARE(saved.cell(1, 5), QStringLiteral("Civic"));
}

void TestCars::deleteCarInformationTrashesTheRecordsPictures()
{
    const QString vehicle = writeJpeg(m_env->dataPath(QStringLiteral("car/vehicle.jpg")));
    const QString part = writeJpeg(m_env->dataPath(QStringLiteral("car/part.jpg")));
    // Lies outside the data root and is expected to be deleted all the same, since the record
    // names it.
    const QString schedule = writeJpeg(m_env->drive() + QStringLiteral("/elsewhere/schedule.jpg"));
    const QString thumbnail = writeJpeg(m_env->dataPath(QStringLiteral("car/thumb.jpg")));
    const QString attachment = writeJpeg(m_env->drive() + QStringLiteral("/docs/invoice.jpg"));
    GridTable cars(53);
    QStringList first(53), second(53);
    first[0] = QStringLiteral("2019");
    // Columns 19, 50 and 51 hold the record's pictures, which go with it. Column 38 holds an
    // attachment, which must stay.
    first[19] = vehicle;
    first[38] = attachment;
    first[50] = part;
    first[51] = schedule;
    second[0] = QStringLiteral("2005");
    // The first row stands for the header; its text is irrelevant, but without it the first car
    // would be taken for the header.
    cars.replaceRows(QList<QStringList>{QStringList(53, QStringLiteral("h")), first, second}, 53);
    QVERIFY(WriteTableFile(cars, m_env->dataPath(QStringLiteral("Car1.csv")), nullptr));
    start();
    clickRow(1);

    // Nothing goes before a thumbnail is chosen.
    menu(QStringLiteral("Delete Car Information"));
    QCOMPARE(m_dialogs->shown, QStringList{QStringLiteral("Please select an image first.")});
    auto* strip = child<PictureStrip>("AdvSmoothImageListBox1_Home_Image");
    // The strip orders its own list, so the thumbnail is looked up; indexOf() gives -1 if it is
    // not listed.
    const int thumb = strip->paths().indexOf(thumbnail);
    QVERIFY(thumb >= 0);
    // Selecting through the view is enough here, without a mouse click on the thumbnail.
    strip->view()->setCurrentIndex(strip->model()->index(thumb));
    m_dialogs->yesNoAnswers << true;
    menu(QStringLiteral("Delete Car Information"));
    QCOMPARE(m_dialogs->questions.last(), QStringLiteral("Delete this Car Info and Image?"));
    QCOMPARE(m_dialogs->messages.last(), QStringLiteral("Car Info and image deleted."));
    QVERIFY(m_dialogs->errors.isEmpty());
    for (const QString& gone : {vehicle, part, schedule})
        QVERIFY2(!QFileInfo::exists(gone), qPrintable(gone));
    // The thumbnail's own file and the attachment stay; the thumbnail leaves the strip.
    QVERIFY(QFileInfo::exists(thumbnail));
    QVERIFY(QFileInfo::exists(attachment));
    QVERIFY(!strip->paths().contains(thumbnail));
    GridTable saved(53);
    LoadTable(saved, m_env->dataPath(QStringLiteral("Car1.csv")));
    // Header and the second car. The 2005 car has moved up from row 2 to row 1.
    QCOMPARE(saved.rowCount(), 2);
    QCOMPARE(saved.cell(1, 0), QStringLiteral("2005"));
}

void TestCars::deleteImageReportsOnlyWhatWasDeleted()
{
    const QString picture = writeJpeg(m_env->dataPath(QStringLiteral("car/old.jpg")));
    start();
    // The same file is chosen and confirmed twice, so the second attempt meets a picture that no
    // longer exists.
    m_dialogs->fileAnswers << picture << picture;
    m_dialogs->yesNoAnswers << true << true;
    menu(QStringLiteral("Delete Image"));
    QCOMPARE(m_dialogs->questions.last(),
             QStringLiteral("Delete this image from disk?\r\n") + picture);
    QVERIFY(!QFileInfo::exists(picture));
    QCOMPARE(m_dialogs->messages, QStringList{QStringLiteral("Image deleted from disk.")});
    // Already gone: no success claimed.
    menu(QStringLiteral("Delete Image"));
    // Still one message, the one from the first attempt.
    QCOMPARE(m_dialogs->messages.size(), 1);
}

void TestCars::deleteInfoAsksNothing()
{
    GridTable cars(53);
    QStringList first(53), second(53);
    first[0] = QStringLiteral("2019");
    second[0] = QStringLiteral("2005");
    cars.replaceRows(QList<QStringList>{QStringList(53, QStringLiteral("h")), first, second}, 53);
    QVERIFY(WriteTableFile(cars, m_env->dataPath(QStringLiteral("Car1.csv")), nullptr));
    start();
    clickRow(1);
    // The button removes the selected record straight away, unlike the "Delete Car Information"
    // menu entry, which wants a thumbnail and a yes.
    press(QStringLiteral("Delete Info"));
    QVERIFY(m_dialogs->questions.isEmpty());
    QCOMPARE(m_dialogs->messages,
             QStringList{QStringLiteral("Confirmation, You have deleted your selected Car info")});
    // The form is emptied rather than moved on to the remaining car.
    QCOMPARE(child<QLineEdit>("z1")->text(), QString());
    GridTable saved(53);
    LoadTable(saved, m_env->dataPath(QStringLiteral("Car1.csv")));
    QCOMPARE(saved.rowCount(), 2);
    QCOMPARE(saved.cell(1, 0), QStringLiteral("2005"));
}

void TestCars::getInfoOpensTheDecoder_data()
{
    QTest::addColumn<QString>("vin");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("query");
    // Nothing typed still opens the decoder, with both parameters present and empty.
    QTest::newRow("empty") << QString() << QString() << QStringLiteral("VIN=&ModelYear=");
    QTest::newRow("typed") << QStringLiteral("1HGCM82633A004352") << QStringLiteral("2003")
                           << QStringLiteral("VIN=1HGCM82633A004352&ModelYear=2003");
    // What is typed stays a value: it cannot add parameters or cut the address short.
    QTest::newRow("hostile") << QStringLiteral("1HG&x=1#top") << QStringLiteral("20 03")
                             << QStringLiteral("VIN=1HG%26x%3D1%23top&ModelYear=20%2003");
}

void TestCars::getInfoOpensTheDecoder()
{
    QFETCH(QString, vin);
    QFETCH(QString, year);
    QFETCH(QString, query);
    start();
    // z5 is the VIN and z1 the year, so the two values are entered in the reverse order of the
    // table's first and fifth columns.
    child<QLineEdit>("z5")->setText(vin);
    child<QLineEdit>("z1")->setText(year);
    press(QStringLiteral("Get Info"));
    QCOMPARE(m_shell->openedUrls.size(), 1);
    const QUrl url = m_shell->openedUrls.first();
    QCOMPARE(url.path(), QStringLiteral("/decoder/VinDecoder"));
    // Compared fully encoded: "&" has to arrive as %26, "=" as %3D, "#" as %23 and a blank as %20.
    QCOMPARE(url.query(QUrl::FullyEncoded), query);
    // A "#" passed on as typed would begin a fragment and cut off the model year.
    QVERIFY(url.fragment().isEmpty());
}

void TestCars::comingDue_data()
{
    QTest::addColumn<QStringList>("premium");
    QTest::addColumn<QStringList>("expected");
    // All dates are counted from today, so the expected texts hold on whatever day the test runs.
    const QDate today = QDate::currentDate();
    // The cars are numbered by input position but listed by urgency: car1 is three days overdue
    // and comes first, car0 follows with 10 days left, and car3, whose date cannot be read, comes
    // last. car2 is 60 days away and is left out.
    QTest::newRow("past, 10 days, 60 days, unreadable")
        << QStringList{pickerDate(today.addDays(10)), pickerDate(today.addDays(-3)),
                       pickerDate(today.addDays(60)), QStringLiteral("soon-ish")}
        << QStringList{QStringLiteral("car1: Premium due (overdue)"),
                       QStringLiteral("car0: Premium due (in 10 days)"),
                       QStringLiteral("car3: Premium due date not understood (\"soon-ish\")")};
    // 31 days ahead is already too far to be listed, and an empty date is no entry at all, not an
    // unreadable one.
    QTest::newRow("nothing due") << QStringList{pickerDate(today.addDays(31)), QString()}
                                 << QStringList{};
}

void TestCars::comingDue()
{
    QFETCH(QStringList, premium);
    QFETCH(QStringList, expected);
    GridTable cars(53);
    // Starts with an empty header row, so that car0 becomes row 1.
    QList<QStringList> rows = {QStringList(53)};
    for (int i = 0; i < premium.size(); ++i) {
        QStringList row(53);
        row[0] = QStringLiteral("car%1").arg(i);
        // Column 14 holds the premium date; column 0 gives the name shown in front of the message.
        row[14] = premium[i];
        rows << row;
    }
    cars.replaceRows(std::move(rows), 53);
    QVERIFY(WriteTableFile(cars, m_env->dataPath(QStringLiteral("Car1.csv")), nullptr));
    start();
    auto* list = child<QListWidget>("ComingDue_Car");
    // Checked before the loop, which then can rely on item(i) existing for every expected text.
    QCOMPARE(list->count(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(list->item(i)->text().contains(expected[i]), qPrintable(list->item(i)->text()));
    // The service date column counts too, and a missing day of the month is still a date.
    QCOMPARE(ParsePickerDate(QStringLiteral("Aug, 13, 2013")), QDate(2013, 8, 13));
    QVERIFY(!ParsePickerDate(QStringLiteral("13/08/2013")).isValid());
}

void TestCars::attachmentListsThroughStartAndClose()
{
    TestEnvironment& env = *m_env;
    env.createDataRoot();
    // A Windows list: Windows-1252 bytes, quoted cells.
    const QByteArray attach = "Image File:\r\nC:\\Users\\Jos\xe9\\oil change.pdf\r\n"
                              "\"C:\\docs\\receipt, 2019.pdf\"\r\n";
    env.writeDataFile(QStringLiteral("Attach.csv"), attach);
    env.writeDataFile(QStringLiteral("Attach_Misc.csv"), "Image File:\r\n\"\"\r\n");
    // A comma and quotes in the file name force quoting when the list is written. The file itself
    // is not created; only its name is stored.
    const QString odd = env.drive() + QStringLiteral("/docs/tyres, \"winter\".pdf");
    {
        // The inner block destroys the first window before the files are read and before the
        // second window is opened.
        TForm1 window;
        QVERIFY(window.started());
        QVERIFY(window.close());
    }
    // Starting and closing without a change must leave both lists exactly as they were.
    QCOMPARE(env.readDataFile(QStringLiteral("Attach.csv")), attach);
    QCOMPARE(env.readDataFile(QStringLiteral("Attach_Misc.csv")),
             QByteArray("Image File:\r\n\"\"\r\n"));
    {
        TForm1 window;
        QVERIFY(window.started());
        auto* add = window.findChild<QPushButton*>(QStringLiteral("AttachAdd_Misc"));
        QVERIFY(add);
        // The file chooser opened by the button returns this path.
        m_dialogs->fileAnswers << odd;
        add->click();
        QVERIFY(window.close());
    }
    GridTable misc(1);
    QCOMPARE(LoadTable(misc, env.dataPath(QStringLiteral("Attach_Misc.csv"))), LoadResult::Loaded);
    // The list held one empty cell, and the new attachment took its place, so there are still only
    // two rows.
    QCOMPARE(misc.rowCount(), 2);
    QCOMPARE(misc.cell(1, 0), odd);
    // A change to the other list does not cause this one to be rewritten differently.
    QCOMPARE(env.readDataFile(QStringLiteral("Attach.csv")), attach);
}

QTEST_MAIN(TestCars)
#include "tst_cars.moc"
