// The "Food" and "Drinks" pages, driven through their controls by designer name, with the
// dialogs and the desktop scripted; recipes imported from pages served on loopback.
#include "app/TForm1.h"
#include "collections/recipes/RecipeImport.h"
#include "collections/recipes/RecipePage.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "services/PageIndex.h"
#include "services/PictureStrip.h"
#include "services/TForm2.h"
#include "services/ToolPanelTab.h"
#include "store/CommaText.h"
#include "store/GridTable.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"
#include "tests/support/GridInput.h"
#include "tests/support/PageFixture.h"
#include "tests/support/PeerServer.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace duv;
using namespace duv::test;

namespace {

// A table file row in the kind's column order.
QByteArray recipeLine(const RecipeKind& kind, const QString& number, const QString& title,
                      const QStringList& recipe, const QString& picture = {})
{
    // Columns 0 and 1 are number and title for both kinds, while the recipe and picture columns
    // are taken from the kind. The restart test at the end reads the recipe from column 3 for food
    // and column 2 for drinks, so an index written by hand would suit only one of the pages.
    QStringList cells(4);
    cells[0] = number;
    cells[1] = title;
    cells[kind.pictureColumn] = picture;
    // The recipe is packed twice: first its lines become one comma text cell, then EncodeTableCell
    // encodes that cell for the file. {"Flour", "Eggs"} becomes Flour,Eggs, and the comma inside
    // it must not split the row into a fifth column.
    cells[kind.recipeColumn] = ToCommaText(recipe);
    QStringList encoded;
    for (const QString& cell : cells)
        encoded << EncodeTableCell(cell);
    return encoded.join(u',').toUtf8() + "\r\n";
}

// The titles take row 0 of the loaded table, so recipes are counted from row 1 in the loops and
// clicks below.
const QByteArray kHeader = "#,Title,Col2,Col3\r\n";

QString writeJpeg(const QString& path, const QColor& colour = Qt::darkRed)
{
    return writeSolidJpeg(path, colour, QSize(64, 48));
}

// Data rows carry the kind as an int: 0 is food and anything else is drinks. start() and the tests
// that branch on the kind use the same convention.
const RecipeKind& kindOf(int k)
{
    return k == 0 ? RecipeKind::food() : RecipeKind::drinks();
}

// A page as a recipe site publishes it: the recipe in a "@graph" beside the web page's own
// item, steps as HowToStep items, a section, the picture as an ImageObject.
const char* const kRecipePage = R"(<!DOCTYPE html><html><head><title>Pie</title>
<script type="application/ld+json">{"@context":"https://schema.org","@type":"Organization","name":"Site"}</script>
<script type='application/ld+json'>
{"@context":"https://schema.org","@graph":[
 {"@type":"WebPage","@id":"http://127.0.0.1:{PORT}/recipe","name":"Apple Pie page"},
 {"@type":["Recipe","NewsArticle"],"name":"Apple Pie &amp; Cream",
  "image":{"@type":"ImageObject","url":"http://127.0.0.1:{PORT}/pie.jpg","width":64},
  "recipeIngredient":["2 cups flour","1 cup sugar, packed","6 apples \"Granny Smith\""],
  "recipeInstructions":[
   {"@type":"HowToStep","text":"Heat the oven to 200&deg;C."},
   {"@type":"HowToSection","name":"Filling","itemListElement":[
     {"@type":"HowToStep","text":"<p>Slice the apples.</p>"},
     {"@type":"HowToStep","name":"Mix","text":"Mix with sugar."}]}]}
]}
</script></head><body><h1>Apple Pie</h1></body></html>)";

// The page does hold a JSON-LD block, but of type WebSite, so the reader has to parse it and still
// report no recipe.
const char* const kPlainPage =
    "<html><head><script type=\"application/ld+json\">{\"@type\":\"WebSite\",\"name\":\"x\"}"
    "</script></head><body>No recipe here</body></html>";

} // namespace

// The page, dialogs, shell, host and data folder used here are inherited from the fixture; this
// class adds the table the page works on and a web server. A test writes its table file first,
// then calls start(), and only then uses the helpers, because they all look things up through
// m_page or m_table.
class TestRecipes : public QObject, private PageFixture<RecipePage>
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void readsRecipeJsonLd_data();
    void readsRecipeJsonLd();
    void recipeLines();
    void pictureStaysInItsFolder();

    void addSaveDelete_data();
    void addSaveDelete();
    void failedFoodWriteChangesNothing_data();
    void failedFoodWriteChangesNothing();
    void recipeLinesSurviveTheFile();
    void blankDrinkNameIsRefused();
    void saveAfterNewOrDeleteWritesNothing_data();
    void saveAfterNewOrDeleteWritesNothing();
    void drinkNumbersFollowInsertion();
    void foodFieldsFollowTyping();
    void rightClickOpensThePageMenu_data();
    void rightClickOpensThePageMenu();
    void webSearches_data();
    void webSearches();
    void pictureStripAndPlaceholder();
    void printRecipeInfo();
    void printRecipeList();
    void importFromWebPage_data();
    void importFromWebPage();
    void importWithoutRecipe();
    void recipesSurviveARestart();

private:
    void start(int kind);
    // Looks for the stem with the page's suffix first, then for the stem as it stands.
    // "Edit_Title" therefore finds the right control on either page, and complete names such as
    // kind().panelName or "AdvSmoothPanel1_FoodAdd" work too. A miss logs the suffixed name and
    // returns null.
    template <typename T> T* child(const char* stem) const
    {
        const QString name = QLatin1String(stem) + QLatin1String(m_page->kind().suffix);
        T* found = m_page->findChild<T*>(name);
        if (!found)
            found = m_page->findChild<T*>(QLatin1String(stem));
        if (!found)
            qWarning("no control %s", qPrintable(name));
        return found;
    }
    void click(const char* stem) const;
    void trigger(const char* stem) const;
    void clickRow(int row) const;
    // Needs a page, since the file name comes from its kind; valid only after start().
    QString tableFile() const { return m_env->dataPath(QLatin1String(m_page->kind().tableFile)); }
    QStringList titles() const;
    void startServer();

    // The page works on this table by reference, so the table has to outlive it. Members of this
    // class are destroyed before those of its base, where m_page lives, which is why cleanup()
    // resets the page explicitly.
    std::unique_ptr<GridTable> m_table;
    std::unique_ptr<PeerServer> m_server;
    std::unique_ptr<QTemporaryDir> m_serverDir;
};

void TestRecipes::init()
{
    setUp();
}

void TestRecipes::cleanup()
{
    // The page goes before the table it refers to, and tearDown() comes last, once nothing here
    // uses the fixture any more.
    m_page.reset();
    m_table.reset();
    m_server.reset();
    m_serverDir.reset();
    tearDown();
}

// As the main window prepares the table at start-up, then the page.
void TestRecipes::start(int kind)
{
    // A table file that a test wants read must be on disk before this point. The table is loaded
    // and sorted by title before the page is built, so the page starts from a filled table; with
    // no file the tests find a single empty row below the titles.
    const RecipeKind& k = kindOf(kind);
    m_table = std::make_unique<GridTable>(4, 1);
    LoadTable(*m_table, m_env->dataPath(QLatin1String(k.tableFile)));
    // Only the title column gets a width; number, recipe and picture stay in the table at width 0.
    m_table->setColumnWidths({0, kind == 0 ? 320 : 300, 0, 0});
    m_table->sortByColumn(1);
    m_page = std::make_unique<RecipePage>(k, *m_table, *m_host);
    showPage({1100, 700});
}

void TestRecipes::click(const char* stem) const
{
    auto* button = child<QPushButton>(stem);
    // A failed QVERIFY in a helper returns from the helper only. The test function is marked as
    // failed but carries on with its next statement.
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

void TestRecipes::trigger(const char* stem) const
{
    auto* action = child<QAction>(stem);
    QVERIFY(action);
    action->trigger();
}

void TestRecipes::clickRow(int row) const
{
    // The grid's name differs between the kinds by more than the suffix ("AdvStringGrid_Food",
    // "AdvStringGrid1_Drinks"), so it comes from the kind and not from child().
    auto* grid = m_page->findChild<StringGrid*>(QLatin1String(m_page->kind().gridName));
    QVERIFY(grid);
    clickGridRow(grid, row, 1);
}

QStringList TestRecipes::titles() const
{
    QStringList out;
    for (int r = 1; r < m_table->rowCount(); ++r)
        out << m_table->cell(r, 1);
    return out;
}

void TestRecipes::startServer()
{
    // The folder holds the picture to be served and is also handed to the server, so it is kept as
    // a member until cleanup() and outlives the server, which is reset first.
    m_serverDir = std::make_unique<QTemporaryDir>();
    const QString picture = writeJpeg(m_serverDir->filePath(QStringLiteral("pie.jpg")));
    const auto route = [](const QString& match, const QString& body, const QString& type) {
        return QJsonObject{{QStringLiteral("match"), match},
                           {QStringLiteral("body"), body},
                           {QStringLiteral("type"), type}};
    };
    const QString html = QStringLiteral("text/html; charset=utf-8");
    // The recipe page goes in with its {PORT} marks unreplaced, because the port is asked for only
    // after the server has started. The import test gets its picture only if the marks are filled
    // in when the page is served.
    QJsonArray routes{
        route(QStringLiteral("/recipe"), QString::fromUtf8(kRecipePage), html),
        route(QStringLiteral("/plain"), QString::fromUtf8(kPlainPage), html),
        QJsonObject{{QStringLiteral("match"), QStringLiteral("/pie.jpg")},
                    {QStringLiteral("body_file"), picture},
                    {QStringLiteral("type"), QStringLiteral("image/jpeg")}},
    };
    m_server = std::make_unique<PeerServer>();
    QVERIFY(m_server->startRoutes(routes, m_serverDir->path()));
}

// ---- Reading recipes off web pages ---------------------------------------------------------

void TestRecipes::readsRecipeJsonLd_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("ingredients");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("image");

    // Wraps one JSON text in a minimal page. Rows can join several results, as the broken block
    // row does, to put more than one script block before the reader.
    const auto page = [](const QByteArray& json) {
        return "<html><head><script type=\"application/ld+json\">" + json +
               "</script></head></html>";
    };
    // At this stage texts come back as written: "&amp;", "&deg;" and the <p> tags are still there,
    // and RecipePlainText and RecipeLines clean them later. The step that has both a name and a
    // text gives its text, "Mix with sugar.", and not "Mix".
    QTest::newRow("graph, sections, image object")
        << QByteArray(kRecipePage).replace("{PORT}", "80") << true << "Apple Pie &amp; Cream"
        << QStringList{"2 cups flour", "1 cup sugar, packed", "6 apples \"Granny Smith\""}
        << QStringList{"Heat the oven to 200&deg;C.", "[Filling]", "<p>Slice the apples.</p>",
                       "Mix with sugar."}
        << "http://127.0.0.1:80/pie.jpg";
    // A single string is accepted where a list is usual: one ingredient becomes a list of one, and
    // the instructions are split at the line break into two steps. The empty first image is passed
    // over, and "/img/tea.jpg" is resolved against the site root, dropping "/r/".
    QTest::newRow("plain texts, relative image in a list")
        << page(R"({"@context":"http://schema.org","@type":"Recipe","name":"Tea",)"
                R"("recipeIngredient":"1 tea bag","recipeInstructions":"Boil water.\nSteep.",)"
                R"("image":["", "/img/tea.jpg"]})")
        << true << "Tea" << QStringList{"1 tea bag"} << QStringList{"Boil water.", "Steep."}
        << "https://cook.example/img/tea.jpg";
    // The type may be given as a full schema.org address, and "ingredients" is read when
    // "recipeIngredient" is not there. Items of other types ahead of the recipe are skipped.
    QTest::newRow("list at the top, full type name, old ingredients key")
        << page(R"([{"@type":"BreadcrumbList"},{"@type":"http://schema.org/Recipe","name":"Soup",)"
                R"("ingredients":["water","salt"],"recipeInstructions":["Stir.","Serve."]}])")
        << true << "Soup" << QStringList{"water", "salt"} << QStringList{"Stir.", "Serve."} << "";
    // The recipe itself is still found; just its image comes back empty, as a file address must
    // not lead to a local file being read.
    QTest::newRow("a picture that is no web address is not fetched")
        << page(R"({"@type":"Recipe","name":"Jam","image":"file:///etc/passwd"})") << true << "Jam"
        << QStringList{} << QStringList{} << "";
    // A block that does not parse must not end the search. "cake.png" has no leading slash, so it
    // is resolved beside page.html and keeps the "/r/" folder, unlike the tea picture above.
    QTest::newRow("broken block, then the recipe")
        << (page(R"({"@type":"Recipe", broken)") +
            page(R"({"@type":"Recipe","name":"Cake","image":{"url":"cake.png"}})"))
        << true << "Cake" << QStringList{} << QStringList{} << "https://cook.example/r/cake.png";
    QTest::newRow("no recipe") << QByteArray(kPlainPage) << false << "" << QStringList{}
                               << QStringList{} << "";
    QTest::newRow("no JSON-LD at all") << QByteArray("<html><body>Cake</body></html>") << false
                                       << "" << QStringList{} << QStringList{} << "";
}

void TestRecipes::readsRecipeJsonLd()
{
    QFETCH(QByteArray, html);
    QFETCH(bool, found);
    const std::optional<WebRecipe> recipe =
        ReadRecipeJsonLd(html, QUrl(QStringLiteral("https://cook.example/r/page.html")));
    // Checked before anything is read from the optional, so a missing recipe fails here and is not
    // dereferenced below.
    QCOMPARE(recipe.has_value(), found);
    if (!found)
        return;
    QFETCH(QString, name);
    QFETCH(QStringList, ingredients);
    QFETCH(QStringList, steps);
    QFETCH(QString, image);
    QCOMPARE(recipe->name, name);
    QCOMPARE(recipe->ingredients, ingredients);
    QStringList read;
    // Sections and steps share one list in page order. The brackets are added by the test so that
    // one string comparison also shows which entries are sections.
    for (const RecipeStep& step : recipe->steps)
        read << (step.section ? QStringLiteral("[%1]").arg(step.text) : step.text);
    QCOMPARE(read, steps);
    QCOMPARE(recipe->image.toString(), image);
}

void TestRecipes::recipeLines()
{
    // The {PORT} marks stay in and the base address is empty, because neither affects the name,
    // ingredients and steps checked here.
    const std::optional<WebRecipe> recipe = ReadRecipeJsonLd(kRecipePage, QUrl());
    QVERIFY(recipe);
    QCOMPARE(RecipePlainText(recipe->name), QStringLiteral("Apple Pie & Cream"));
    // A section title takes no number and does not restart the count: step 1 comes before
    // "Filling", and the steps inside it go on with 2 and 3. An empty line separates the two
    // groups.
    const QStringList expected = {"Ingredients:",
                                  "2 cups flour",
                                  "1 cup sugar, packed",
                                  "6 apples \"Granny Smith\"",
                                  "",
                                  "Directions:",
                                  "1. Heat the oven to 200°C.",
                                  "Filling",
                                  "2. Slice the apples.",
                                  "3. Mix with sugar."};
    QCOMPARE(RecipeLines(*recipe), expected);
}

void TestRecipes::pictureStaysInItsFolder()
{
    // The bytes are encoded as PNG, so reading "jpeg" back from the stored file shows that the
    // picture was converted and not just saved under a .jpg name.
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        image.save(&buffer, "PNG");
    }
    const QString folder = m_env->dataPath(QStringLiteral("Food"));
    QString error;
    // The recipe name comes from a web page and may hold path characters. With the dots and
    // slashes dropped, "../../etc/pass wd" becomes "etcpass wd", so the file lands in the given
    // folder and not two levels above it.
    const QString first =
        StoreRecipePicture(jpeg, folder, QStringLiteral("../../etc/pass wd"), &error);
    QCOMPARE(QFileInfo(first).absolutePath(), QDir(folder).absolutePath());
    QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("etcpass wd.jpg"));
    // Stored as JPEG so the strip lists it; a second picture of that name does not replace it.
    QCOMPARE(QImageReader(first).format(), QByteArray("jpeg"));
    const QString second =
        StoreRecipePicture(jpeg, folder, QStringLiteral("../../etc/pass wd"), &error);
    QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("etcpass wd 2.jpg"));
    // Bytes that are not a picture give an empty path and an error text. The count of two files
    // below also shows that the failed attempt left nothing behind.
    QVERIFY(StoreRecipePicture("<html>", folder, QStringLiteral("x"), &error).isEmpty());
    QVERIFY(!error.isEmpty());
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
}

// ---- The pages -----------------------------------------------------------------------------

void TestRecipes::addSaveDelete_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("food") << 0;
    QTest::newRow("drinks") << 1;
}

void TestRecipes::addSaveDelete()
{
    QFETCH(int, kind);
    const RecipeKind& k = kindOf(kind);
    const QByteArray file = kHeader + recipeLine(k, "1", "Pancakes", {"Flour", "Eggs"}) +
                            recipeLine(k, "2", "Waffles", {"Batter"});
    m_env->writeDataFile(QLatin1String(k.tableFile), file);
    start(kind);
    const bool food = kind == 0;

    // Add: the list stays in title order.
    trigger("Action_New");
    QVERIFY(child<QFrame>(k.panelName)->isVisible());
    // Typing in the search field fills the title as well, which is why the tests can name a recipe
    // through Edit_Search alone.
    child<QLineEdit>("Edit_Search")->setText(QStringLiteral("Apple Pie"));
    QCOMPARE(child<QLineEdit>("Edit_Title")->text(), QStringLiteral("Apple Pie"));
    child<QPlainTextEdit>("Memo_Editor")->setPlainText(QStringLiteral("Peel, core\nBake"));
    click("Button_Add");
    QCOMPARE(m_dialogs->shown, QStringList{QLatin1String(k.added)});
    QVERIFY(!child<QFrame>(k.panelName)->isVisible());
    QCOMPARE(titles(), (QStringList{"Apple Pie", "Pancakes", "Waffles"}));
    // Each editor line is one comma text item. "Peel, core" holds a comma and is quoted, "Bake" is
    // not, giving "Peel, core",Bake in the cell.
    QCOMPARE(m_table->cell(1, k.recipeColumn), QStringLiteral("\"Peel, core\",Bake"));
    // Food numbers follow the list; drink numbers the order of adding.
    QCOMPARE(m_table->cell(1, 0), QLatin1String(food ? "1" : "3"));
    if (food) {
        // Reading the file into a second table and comparing all rows shows that the whole list
        // was written, including the new numbers of the rows below the added one.
        GridTable saved(4, 1);
        QCOMPARE(LoadTable(saved, tableFile()), LoadResult::Loaded);
        QCOMPARE(saved.rows(), m_table->rows());
        QVERIFY(m_host->filesPresent.contains(QLatin1String(k.tableFile)));
    } else {
        // Drinks are written at close.
        QCOMPARE(m_env->readDataFile(QLatin1String(k.tableFile)), file);
        QCOMPARE(child<QLineEdit>("Edit_Title")->text(), QString());
    }

    // Save changes the recipe under the cursor.
    m_dialogs->shown.clear();
    // Waffles was row 2 in the file and is row 3 now that Apple Pie sorts above it.
    clickRow(3);
    QCOMPARE(child<QLineEdit>("Edit_Title")->text(), QStringLiteral("Waffles"));
    QCOMPARE(child<QLabel>("Label_Title")->text(), QStringLiteral("Waffles"));
    QCOMPARE(child<QPlainTextEdit>("Memo_Recipe")->toPlainText(), QStringLiteral("Batter"));
    trigger("Action_Edit");
    child<QPlainTextEdit>("Memo_Editor")->setPlainText(QStringLiteral("Batter\nSyrup"));
    click("Button_Save");
    // The viewer, the table cell and, for food, the file must all show the new recipe after one
    // save. Drinks get no file check here because their file stays as it was until the close.
    QCOMPARE(m_dialogs->shown, QStringList{QLatin1String(k.changed)});
    QCOMPARE(m_table->cell(3, k.recipeColumn), QStringLiteral("Batter,Syrup"));
    QCOMPARE(child<QPlainTextEdit>("Memo_Recipe")->toPlainText(), QStringLiteral("Batter\nSyrup"));
    if (food) {
        GridTable saved(4, 1);
        QCOMPARE(LoadTable(saved, tableFile()), LoadResult::Loaded);
        QCOMPARE(saved.cell(3, k.recipeColumn), QStringLiteral("Batter,Syrup"));
    }

    // Delete asks nothing; later rows move up and are numbered again.
    m_dialogs->shown.clear();
    clickRow(2);
    trigger("Action_Delete");
    QVERIFY(m_dialogs->questions.isEmpty());
    // Food confirms the deletion with a message; drinks delete silently, so for them the list of
    // messages must stay empty.
    QCOMPARE(m_dialogs->shown, food ? QStringList{QLatin1String(k.deleted)} : QStringList{});
    QCOMPARE(titles(), (QStringList{"Apple Pie", "Waffles"}));
    // Pancakes was row 2, so Waffles moves up into its place. For food its number drops from 3 to
    // 2 with it.
    QCOMPARE(m_table->cell(2, 0), QStringLiteral("2"));
    // No other recipe is shown in place of the deleted one: the fields are empty.
    // saveAfterNewOrDeleteWritesNothing builds on this state.
    QCOMPARE(child<QLineEdit>("Edit_Title")->text(), QString());
    QCOMPARE(child<QPlainTextEdit>("Memo_Recipe")->toPlainText(), QString());
    if (food) {
        GridTable saved(4, 1);
        QCOMPARE(LoadTable(saved, tableFile()), LoadResult::Loaded);
        QCOMPARE(saved.rows(), m_table->rows());
    } else {
        QCOMPARE(m_env->readDataFile(QLatin1String(k.tableFile)), file);
    }
}

void TestRecipes::failedFoodWriteChangesNothing_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("add") << "Button_Add";
    QTest::newRow("save") << "Button_Save";
    QTest::newRow("delete") << "Action_Delete";
}

void TestRecipes::failedFoodWriteChangesNothing()
{
    QFETCH(QString, operation);
    const RecipeKind& k = RecipeKind::food();
    m_env->writeDataFile(QStringLiteral("Food.csv"), kHeader +
                                                         recipeLine(k, "1", "Gumbo", {"Okra"}) +
                                                         recipeLine(k, "2", "Jambalaya", {"Rice"}));
    start(0);
    // Row 2 is chosen while everything still works, so that the check on currentRow() below can
    // tell whether the failed operation moved the cursor.
    clickRow(2);
    // The file cannot be written: a folder stands where it would go.
    QVERIFY(QFile::remove(tableFile()));
    // The row names of the data function are control names, run as they are further down. With a
    // folder at the file's path, opening it for writing fails on any platform, whatever rights the
    // test runs with.
    QVERIFY(QDir().mkpath(tableFile()));
    // A copy taken before the operation. An add that had already inserted its row, or a delete
    // that had removed one, must be undone in memory when the write fails, or list and file would
    // disagree.
    const GridRows before = m_table->rows();
    if (operation == QLatin1String("Button_Add"))
        trigger("Action_New");
    else
        trigger("Action_Edit");
    child<QLineEdit>("Edit_Search")->setText(QStringLiteral("Apple Pie"));
    child<QPlainTextEdit>("Memo_Editor")->setPlainText(QStringLiteral("Bake"));
    // The prefix tells a push button from a menu action, which child() looks up as different
    // classes.
    if (operation.startsWith(QLatin1String("Button")))
        click(operation.toLatin1().constData());
    else
        trigger(operation.toLatin1().constData());
    // Exactly one error and no confirmation: the message of success may be shown only after the
    // write has worked.
    QCOMPARE(m_dialogs->errors.size(), 1);
    QVERIFY(m_dialogs->shown.filter(QStringLiteral("Confirmation")).isEmpty());
    QCOMPARE(m_table->rows(), before);
    QCOMPARE(m_table->currentRow(), 2);
    // What was typed stays for another try.
    QVERIFY(child<QFrame>(k.panelName)->isVisible());
    QCOMPARE(child<QPlainTextEdit>("Memo_Editor")->toPlainText(), QStringLiteral("Bake"));
}

void TestRecipes::recipeLinesSurviveTheFile()
{
    // One line for each case of the quoting: comma, quotes, empty, tab, and plain. Say "cheese"
    // becomes "Say ""cheese""" as comma text, and as a CSV cell every one of those quotes is
    // doubled again, which gives the four and six quotes in a row expected in the file.
    const QStringList recipe = {"2 eggs, beaten", "Say \"cheese\"", "", "Tab\there", "plain"};
    start(0);
    trigger("Action_New");
    child<QLineEdit>("Edit_Search")->setText(QStringLiteral("Quiche"));
    child<QPlainTextEdit>("Memo_Editor")->setPlainText(recipe.join(u'\n'));
    click("Button_Add");
    // The new table's empty row took the recipe.
    QCOMPARE(m_table->rowCount(), 2);
    // Lines quoted as comma text, the cell quoted again as CSV; an empty line between others
    // is just nothing between two commas.
    QVERIFY(m_env->readDataFile(QStringLiteral("Food.csv"))
                .contains(R"("""2 eggs, beaten"",""Say """"cheese"""""",,""Tab)"
                          "\t"
                          R"(here"",plain")"));
    // start() replaces m_table, so the page that refers to the old one has to go first. The second
    // start() then reads the recipe from the file alone.
    m_page.reset();
    start(0);
    clickRow(1);
    QCOMPARE(child<QPlainTextEdit>("Memo_Recipe")->toPlainText(), recipe.join(u'\n'));
    QCOMPARE(child<QPlainTextEdit>("Memo_Editor")->toPlainText(), recipe.join(u'\n'));
}

void TestRecipes::blankDrinkNameIsRefused()
{
    start(1);
    trigger("Action_New");
    // A name of nothing but spaces counts as missing. After the refusal the table still has its
    // one empty row, and the recipe column of that row is empty.
    child<QLineEdit>("Edit_Search")->setText(QStringLiteral("   "));
    child<QPlainTextEdit>("Memo_Editor")->setPlainText(QStringLiteral("Ice"));
    click("Button_Add");
    QCOMPARE(m_dialogs->shown, QStringList{"Please enter a drink name."});
    QCOMPARE(m_table->rowCount(), 2);
    QVERIFY(m_table->cell(1, 2).isEmpty());
}

void TestRecipes::saveAfterNewOrDeleteWritesNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("action");
    QTest::newRow("food, new") << 0 << "Action_New";
    QTest::newRow("food, delete") << 0 << "Action_Delete";
    QTest::newRow("drinks, new") << 1 << "Action_New";
    QTest::newRow("drinks, delete") << 1 << "Action_Delete";
}

void TestRecipes::saveAfterNewOrDeleteWritesNothing()
{
    QFETCH(int, kind);
    QFETCH(QString, action);
    const RecipeKind& k = kindOf(kind);
    m_env->writeDataFile(QLatin1String(k.tableFile), kHeader +
                                                         recipeLine(k, "1", "Mojito", {"Mint"}) +
                                                         recipeLine(k, "2", "Negroni", {"Gin"}));
    start(kind);
    // A recipe is chosen first, so that New or Delete has something to clear. Without this the
    // test would pass even if they left the old recipe as the target of the save.
    clickRow(1);
    trigger(action.toLatin1().constData());
    // Taken after the action and not before it, because Delete itself changes the rows and, for
    // food, the file. Only the save that follows must change nothing.
    const GridRows before = m_table->rows();
    const QByteArray fileBefore = m_env->readDataFile(QLatin1String(k.tableFile));
    // Deleting a food recipe shows its own message, which must not be mistaken for one from the
    // save.
    m_dialogs->shown.clear();
    trigger("Action_Edit");
    // Typing a title after New or Delete does not make a recipe current, so Save has no row to
    // write to; adding is the way to keep what was typed.
    child<QLineEdit>("Edit_Search")->setText(QStringLiteral("Typed"));
    click("Button_Save");
    // Empty fields show no recipe, so nothing is overwritten with them.
    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(m_table->rows(), before);
    QCOMPARE(m_env->readDataFile(QLatin1String(k.tableFile)), fileBefore);
}

void TestRecipes::drinkNumbersFollowInsertion()
{
    const RecipeKind& k = RecipeKind::drinks();
    // Eleven drinks whose numbers run against their titles: text order of "10" and "11"
    // would put them before "2".
    QByteArray file = kHeader;
    // i = 0 gives "Drink A" the number 11 and i = 10 gives "Drink K" the number 1, so title order
    // and number order are exactly opposite.
    for (int i = 0; i < 11; ++i)
        file += recipeLine(k, QString::number(11 - i),
                           QStringLiteral("Drink %1").arg(QChar(u'A' + i)), {"Ice"});
    m_env->writeDataFile(QStringLiteral("Drinks.csv"), file);
    start(1);
    QStringList numbers;
    for (int r = 1; r < m_table->rowCount(); ++r)
        numbers << m_table->cell(r, 0);
    // start() sorted the table by title, which would read 11 down to 1. Finding 1 to 11 shows that
    // opening the drinks page sorts again, and by value: as text, "10" would come before "2".
    QCOMPARE(numbers, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
    QCOMPARE(m_table->cell(1, 1), QStringLiteral("Drink K"));

    trigger("Action_New");
    child<QLineEdit>("Edit_Search")->setText(QStringLiteral("Aardvark Punch"));
    click("Button_Add");
    // Title order on the list, the running number of the twelfth drink added.
    QCOMPARE(m_table->cell(1, 1), QStringLiteral("Aardvark Punch"));
    QCOMPARE(m_table->cell(1, 0), QStringLiteral("12"));
    // Showing the page again brings back the number order, so the drink just added moves from row
    // 1 to row 12. A row number kept across pageShown() may therefore point to another drink.
    m_page->pageShown();
    QCOMPARE(m_table->cell(12, 1), QStringLiteral("Aardvark Punch"));
    QCOMPARE(m_table->cell(1, 1), QStringLiteral("Drink K"));
}

void TestRecipes::foodFieldsFollowTyping()
{
    start(0);
    child<QLineEdit>("Edit_Search")->setText(QStringLiteral("Chili"));
    QCOMPARE(child<QLineEdit>("Edit_SearchName")->text(), QStringLiteral("Chili"));
    QCOMPARE(child<QLineEdit>("Edit_Title")->text(), QStringLiteral("Chili"));
    QCOMPARE(child<QLabel>("Label_Title")->text(), QStringLiteral("Chili"));
    // The two search fields follow each other both ways. Food writes through Edit_SearchName as
    // well, so a change to either must reach the other.
    child<QLineEdit>("Edit_SearchName")->setText(QStringLiteral("Chili con carne"));
    QCOMPARE(child<QLineEdit>("Edit_Search")->text(), QStringLiteral("Chili con carne"));
    child<QPlainTextEdit>("Memo_Editor")->setPlainText(QStringLiteral("Beans"));
    QCOMPARE(child<QPlainTextEdit>("Memo_Recipe")->toPlainText(), QStringLiteral("Beans"));
}

void TestRecipes::rightClickOpensThePageMenu_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("control");
    QTest::newRow("drink list") << 1 << "AdvStringGrid1_Drinks";
    QTest::newRow("drink recipe") << 1 << "Memo_Recipe_Drink";
    QTest::newRow("food list") << 0 << "AdvStringGrid_Food";
}

void TestRecipes::rightClickOpensThePageMenu()
{
    QFETCH(int, kind);
    QFETCH(QString, control);
    start(kind);
    auto* area = m_page->findChild<QAbstractScrollArea*>(control);
    QVERIFY(area);
    auto* menu = child<QMenu>("PopupMenu");
    QVERIFY(menu && !menu->isVisible());
    // In a scroll area the viewport is the widget under the mouse, so the event is sent there and
    // not to the area. The menu needs screen coordinates, hence the mapping to global.
    const QPoint at = area->viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, area->viewport()->mapToGlobal(at));
    QApplication::sendEvent(area->viewport(), &event);
    QTRY_VERIFY(menu->isVisible());
    // An open popup keeps hold of mouse and keyboard input, so it is closed before the next row
    // builds its page.
    menu->hide();
}

void TestRecipes::webSearches_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("url");

    // The fixed words are added after two spaces, which is why %20%20 stands before "Food". In the
    // text "&" must become %26 and "#" %23, or the query would end at the first of them.
    QTest::newRow("food GO") << 0 << "go"
                             << "Fish & Chips #1"
                             << QByteArray("https://www.allrecipes.com/search?q=Fish%20%26%20Chips"
                                           "%20%231%20%20Food%20Recipes");
    QTest::newRow("Allrecipes") << 0 << "Allrecipes"
                                << "Fish & Chips"
                                << QByteArray(
                                       "https://www.allrecipes.com/search?q=Fish%20%26%20Chips");
    // This site takes the words as part of the path and not as a query, followed by a hyphen.
    QTest::newRow("Food Network") << 0 << "Food Network"
                                  << "Fish Tacos"
                                  << QByteArray("https://www.foodnetwork.com/search/Fish%20Tacos-");
    QTest::newRow("Jamie Oliver") << 0 << "Jamie Oliver"
                                  << "Fish Tacos"
                                  << QByteArray(
                                         "https://www.jamieoliver.com/search/?s=Fish%20Tacos");
    QTest::newRow("food picture")
        << 0 << "image"
        << "Fish & Chips"
        << QByteArray("https://www.google.com/search?tbm=isch&q=Fish%20%26%20Chips");
    QTest::newRow("drinks GO")
        << 1 << "go"
        << "Rum & Coke"
        << QByteArray("https://www.google.com/search?q=Rum%20%26%20Coke%20%20Recipes");
    QTest::newRow("drink picture")
        << 1 << "image"
        << "Rum & Coke" << QByteArray("https://www.google.com/search?tbm=isch&q=Rum%20%26%20Coke");
}

void TestRecipes::webSearches()
{
    QFETCH(int, kind);
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QByteArray, url);
    start(kind);
    trigger("Action_New");
    child<QLineEdit>("Edit_Search")->setText(text);
    if (how == QLatin1String("go")) {
        // The food page looks for the title, which may differ from the search text.
        if (kind == 0) {
            child<QLineEdit>("Edit_Search")->setText(QStringLiteral("Fish"));
            // The order matters: setting the search field overwrites the title, so the title is
            // set last. The address must then hold the full text and not "Fish".
            child<QLineEdit>("Edit_Title")->setText(text);
        }
        click("Button_SearchGo");
        // The food page closes its panel for the site; the drinks page keeps it.
        QCOMPARE(child<QFrame>(m_page->kind().panelName)->isVisible(), kind == 1);
    } else if (how == QLatin1String("image")) {
        trigger("Action_ImageSearch");
    } else {
        auto* companies = child<QComboBox>("ComboBox_SearchCompany");
        QVERIFY(companies);
        const int index = companies->findText(how);
        QVERIFY(index >= 0);
        companies->setCurrentIndex(index);
        // QComboBox emits textActivated only for a choice made by the user, not for
        // setCurrentIndex(), so the test emits it itself.
        Q_EMIT companies->textActivated(how);
    }
    QCOMPARE(m_shell->openedUrls.size(), 1);
    // The encoded bytes are compared because a decoded address would hide whether "&" and "#" were
    // escaped.
    QCOMPARE(m_shell->openedUrls.first().toEncoded(), url);
}

void TestRecipes::pictureStripAndPlaceholder()
{
    writeJpeg(m_env->dataPath(QStringLiteral("Food/Food.jpg")));
    // The extension in capitals has to count as a picture too; with the other two files the strip
    // then holds three.
    writeJpeg(m_env->dataPath(QStringLiteral("Food/soup.JPG")));
    // The table names this file as "C:\DUVCSV\FOOD\Pie.jpg". To be found, that path must be moved
    // to the data folder and matched without regard to case; the click on the picture below checks
    // that it leads to exactly this file.
    const QString pie = writeJpeg(m_env->dataPath(QStringLiteral("Food/pie.jpg")), Qt::blue);
    m_env->writeDataFile(
        QStringLiteral("Food.csv"),
        kHeader + QByteArray("1,,,\r\n") +
            recipeLine(RecipeKind::food(), "2", "Pie", {"Crust"}, "C:\\DUVCSV\\FOOD\\Pie.jpg") +
            recipeLine(RecipeKind::food(), "3", "Gone", {}, "C:\\DUVCSV\\Food\\nothere.jpg"));
    start(0);
    // In title order: the empty row, "Gone", "Pie"; their pictures as Windows kept them.
    auto* picture = child<QLabel>("AdvOfficeImage_Food");
    // The empty first row shows nothing: the picture the page opened with stays.
    QVERIFY(!picture->pixmap().isNull());
    // The food strip lives in a tool panel of the host and not on the page, so child() would not
    // find it. The name is checked before the cast below relies on the type.
    auto* strip = m_host->toolPanels()->panelContent(
        m_host->toolPanels()->indexOf(QStringLiteral("Food Images")));
    QCOMPARE(strip->objectName(), QStringLiteral("AdvSmoothImageListBox1_Food"));
    QCOMPARE(static_cast<PictureStrip*>(strip)->count(), 3);

    clickRow(3);
    QVERIFY(!picture->pixmap().isNull());
    // A recipe whose picture is gone shows none, and says nothing.
    clickRow(2);
    QVERIFY(picture->pixmap().isNull());
    QVERIFY(m_dialogs->shown.isEmpty());

    // Row 2 left the picture empty, so a recipe with a picture is chosen again before the picture
    // is clicked.
    clickRow(3);
    QTest::mouseClick(picture, Qt::LeftButton);
    QCOMPARE(m_shell->openedUrls, QList<QUrl>{QUrl::fromLocalFile(pie)});

    auto* grid = m_page->findChild<StringGrid*>(QStringLiteral("AdvStringGrid_Food"));
    // The signal is emitted directly, which tests the page's answer to it without depending on how
    // the grid recognises a double click.
    Q_EMIT grid->cellDoubleClicked(2, 1);
    QCOMPARE(m_host->toolPanels()->openPanel(),
             m_host->toolPanels()->indexOf(QStringLiteral("Food Images")));
}

void TestRecipes::printRecipeInfo()
{
    const RecipeKind& k = RecipeKind::drinks();
    const QString picture = writeJpeg(m_env->dataPath(QStringLiteral("Drinks/mojito.jpg")));
    m_env->writeDataFile(
        QStringLiteral("Drinks.csv"),
        kHeader + recipeLine(k, "1", "Mojito", {"Muddle the mint", "Add rum, lime"}, picture));
    start(1);
    clickRow(1);
    const QString pdf = m_env->drive() + QStringLiteral("/drink.pdf");
    // Set before the action, because the scripted print dialog takes its output file from here.
    m_dialogs->printFile = pdf;
    trigger("Action_PrintInfo");
    QCOMPARE(m_dialogs->printDialogs, 1);
    QProcess text;
    // pdftotext writes to standard output for "-". It and pdfimages must be installed where the
    // tests run; if a tool cannot be started, waitForFinished() returns false and the test fails
    // there.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(printed.contains(QStringLiteral("Mojito")), qPrintable(printed));
    QVERIFY(printed.contains(QStringLiteral("Muddle the mint")));
    QVERIFY(printed.contains(QStringLiteral("Add rum, lime")));
    // The picture is drawn too: the page holds an image.
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    QVERIFY(images.waitForFinished(30000));
    // pdfimages -list prints two heading lines even for a file without pictures, so more than two
    // line breaks mean that at least one image is listed.
    QVERIFY(QString::fromUtf8(images.readAllStandardOutput()).count(u'\n') > 2);
}

void TestRecipes::printRecipeList()
{
    const RecipeKind& k = RecipeKind::food();
    m_env->writeDataFile(QStringLiteral("Food.csv"), kHeader +
                                                         recipeLine(k, "1", "Gumbo", {"Okra"}) +
                                                         recipeLine(k, "2", "Jambalaya", {"Rice"}));
    start(0);
    trigger("Action_PrintList");
    QCOMPARE(m_dialogs->gridSettingsShown.size(), 1);
    QCOMPARE(m_dialogs->previews, 1);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {m_dialogs->printedFile(), QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(printed.contains(QStringLiteral("Gumbo")) &&
                 printed.contains(QStringLiteral("Jambalaya")),
             qPrintable(printed));
    // The list is printed by title only. "Okra" is part of a recipe, so finding it would mean that
    // hidden columns reach the printer.
    QVERIFY(!printed.contains(QStringLiteral("Okra")));
}

void TestRecipes::importFromWebPage_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("food") << 0;
    QTest::newRow("drinks") << 1;
}

void TestRecipes::importFromWebPage()
{
    QFETCH(int, kind);
    // The server comes first because its port goes into the address that is answered to the
    // dialog.
    startServer();
    start(kind);
    const RecipeKind& k = m_page->kind();
    // The spy is connected before the import starts, so the signal cannot be missed however soon
    // it comes.
    QSignalSpy finished(m_page.get(), &RecipePage::importFinished);
    m_dialogs->textAnswers << QStringLiteral("http://127.0.0.1:%1/recipe").arg(m_server->port());
    trigger("Action_Import");
    QTRY_VERIFY_WITH_TIMEOUT(finished.count() == 1, 30000);
    QVERIFY(!m_page->isBusy());
    // The scripted dialogs record the prompt for the address along with the messages. It is the
    // only entry, so the import itself ended without a message; the list is then cleared for the
    // check after adding.
    QCOMPARE(m_dialogs->shown, QStringList{"Address of the recipe page:"});
    m_dialogs->shown.clear();

    QVERIFY(child<QFrame>(k.panelName)->isVisible());
    QCOMPARE(child<QLineEdit>("Edit_Title")->text(), QStringLiteral("Apple Pie & Cream"));
    const QString recipe = child<QPlainTextEdit>("Memo_Editor")->toPlainText();
    QVERIFY2(recipe.startsWith(QStringLiteral("Ingredients:\n2 cups flour\n1 cup sugar, packed")),
             qPrintable(recipe));
    QVERIFY(recipe.contains(QStringLiteral("Filling\n2. Slice the apples.\n3. Mix with sugar.")));
    // The picture is named after the recipe. Without "&" the name has two spaces in a row, which
    // are reduced to one: "Apple Pie Cream.jpg". The replace() here acts on the file name alone
    // and leaves the folder path as it is.
    const QString picture = child<QLineEdit>("Edit_Image")->text();
    QCOMPARE(picture, m_env->dataPath(QLatin1String(k.pictureFolder)) +
                          QStringLiteral("/Apple Pie  Cream.jpg")
                              .replace(QStringLiteral("  "), QStringLiteral(" ")));
    QVERIFY(!QImage(picture).isNull());
    QVERIFY(!child<QLabel>(k.pictureName)->pixmap().isNull());
    // The strip may be part of the page or, as with food, sit in a tool panel of the window, so
    // both places are searched. It must list the new picture without the page being opened again.
    auto* strip = m_page->findChild<PictureStrip*>(QLatin1String(k.stripName));
    if (!strip)
        strip = m_host->window.findChild<PictureStrip*>(QLatin1String(k.stripName));
    QVERIFY(strip && strip->paths().contains(picture));

    // Reviewed, then added as any recipe.
    click("Button_Add");
    QCOMPARE(m_dialogs->shown, QStringList{QLatin1String(k.added)});
    QCOMPARE(m_table->cell(1, 1), QStringLiteral("Apple Pie & Cream"));
    QCOMPARE(m_table->cell(1, k.pictureColumn), picture);
    // Unpacking the stored cell gives back the editor's text line by line, including the empty
    // line between ingredients and directions.
    QCOMPARE(FromCommaText(m_table->cell(1, k.recipeColumn)).join(u'\n'), recipe);
}

void TestRecipes::importWithoutRecipe()
{
    startServer();
    start(0);
    QSignalSpy finished(m_page.get(), &RecipePage::importFinished);
    m_dialogs->textAnswers << QStringLiteral("http://127.0.0.1:%1/plain").arg(m_server->port());
    trigger("Action_Import");
    QTRY_VERIFY_WITH_TIMEOUT(finished.count() == 1, 30000);
    QCOMPARE(m_dialogs->shown,
             (QStringList{"Address of the recipe page:", "No recipe found on this page."}));
    // The editor panel stays closed, so a failed import cannot be mistaken for an empty recipe
    // ready to be added.
    QVERIFY(!child<QFrame>("AdvSmoothPanel1_FoodAdd")->isVisible());

    // A page that is not there is an error, and not a file address either.
    m_dialogs->shown.clear();
    m_dialogs->textAnswers << QStringLiteral("http://127.0.0.1:%1/gone").arg(m_server->port());
    trigger("Action_Import");
    // importFinished comes after a failed download as well; the count is 2 because the same spy
    // saw the first import.
    QTRY_VERIFY_WITH_TIMEOUT(finished.count() == 2, 30000);
    QCOMPARE(m_dialogs->errors.size(), 1);
    QVERIFY(m_dialogs->errors.first().contains(QStringLiteral("404")));
    // The address is refused before any download starts, so the message is there as soon as
    // trigger() returns and no waiting is needed.
    m_dialogs->textAnswers << QStringLiteral("file:///etc/passwd");
    trigger("Action_Import");
    QCOMPARE(m_dialogs->shown.last(),
             QStringLiteral("Enter the address of a web page (http or https)."));
    QCOMPARE(m_table->rowCount(), 2);
}

void TestRecipes::recipesSurviveARestart()
{
    m_env->createDataRoot();
    // Works on the real main window through the page's public calls, not through the fixture's
    // page. The page must be shown before it is asked for, and Edit_Search is filled after
    // newRecipe(), which clears the fields.
    const auto addTo = [](TForm1& window, int page, const QString& title, const QString& recipe) {
        window.ShowPage(page);
        auto* recipes = qobject_cast<RecipePage*>(window.page(page));
        QVERIFY(recipes);
        recipes->newRecipe();
        const QString suffix = QLatin1String(recipes->kind().suffix);
        recipes->findChild<QLineEdit*>(QStringLiteral("Edit_Search") + suffix)->setText(title);
        recipes->findChild<QPlainTextEdit*>(QStringLiteral("Memo_Editor") + suffix)
            ->setPlainText(recipe);
        recipes->addRecipe();
    };
    {
        TForm1 window;
        QVERIFY(window.started());
        addTo(window, PageFood, QStringLiteral("Gumbo"), QStringLiteral("Okra, sliced\nRice"));
        addTo(window, PageDrinks, QStringLiteral("Mojito"), QStringLiteral("Mint \"fresh\""));
        // Closing is part of the test: drinks are written only then, while food was already
        // written when it was added. The end of the block destroys this window before the second
        // one reads the files.
        QVERIFY(window.close());
    }
    TForm1 window;
    QVERIFY(window.started());
    GridTable& food = window.data().food;
    GridTable& drinks = window.data().drinks;
    QCOMPARE(food.cell(1, 1), QStringLiteral("Gumbo"));
    // Food keeps the recipe in column 3 and drinks in column 2. The comma and the quotes in the
    // two recipes show that both files keep the quoting over a restart.
    QCOMPARE(FromCommaText(food.cell(1, 3)), (QStringList{"Okra, sliced", "Rice"}));
    QCOMPARE(drinks.cell(1, 1), QStringLiteral("Mojito"));
    QCOMPARE(FromCommaText(drinks.cell(1, 2)), QStringList{"Mint \"fresh\""});
    window.ShowPage(PageDrinks);
    auto* page = qobject_cast<RecipePage*>(window.page(PageDrinks));
    // Nothing is clicked: showing the page is enough to put the recipe of the current row into the
    // viewer.
    QCOMPARE(page->findChild<QPlainTextEdit*>(QStringLiteral("Memo_Recipe_Drink"))->toPlainText(),
             QStringLiteral("Mint \"fresh\""));
}

// QTEST_MAIN creates the application object the widgets need and runs each private slot, with
// init() and cleanup() around every data row. The moc file is included because the class with
// Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestRecipes)
#include "tst_recipes.moc"
