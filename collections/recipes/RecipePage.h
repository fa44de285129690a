#pragma once
// The "Food" and "Drinks" pages: a list of recipe titles, the recipe text, its picture, an
// add/edit panel, web searches, prints and a strip of the recipe pictures in a side panel.
// Both are this one class; what differs between them is the RecipeKind they are given.
#include "services/PageHost.h"
#include "services/WebSearch.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <atomic>
#include <memory>
#include <utility>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QThread;

namespace duv {

class GridTable;
class PictureStrip;
class RecordForm;
class StringGrid;
struct FetchedRecipe;

struct RecipeKind
{
    // Page, its parts and its files.
    const char* pageName;      // objectName of the page: "Food", "Drinks"
    const char* spokenName;    // what a person calls the page
    const char* suffix;        // ends the names of the page's own controls
    const char* gridName;      // the list
    const char* panelName;     // the add/edit panel
    const char* pictureName;   // the recipe's picture
    const char* stripName;     // the picture strip
    const char* stripPanel;    // the side panel holding the strip
    const char* tableFile;     // under the data root
    const char* pictureFolder; // under the data root
    const char* placeholder;   // picture shown at start (under the data root), or ""
    int pictureColumn;
    int recipeColumn;
    // The table file is written after every change (else at close only).
    bool writesAfterEachChange;
    // Entering the page puts the list back in the order the recipes were added.
    bool sortsByNumberWhenShown;

    // Captions and hints.
    const char* titleLabel;
    const char* imageLabel;
    const char* searchLabel;
    const char* editorLabel; // "" for an editor without a caption
    const char* addCaption;
    const char* saveCaption;
    const char* viewHint;
    const char* listHint;
    // The "GO" search beside the search text: the site, what follows the text, whether the
    // title (else the search text) is looked for, and whether the panel closes when the site
    // opens.
    WebSearch recipeSearch;
    const char* searchSuffix;
    bool searchesForTitle;
    bool searchHidesPanel;
    // The sites the page's own "Search Company" list offers (none on the drinks page).
    QList<std::pair<const char*, WebSearch>> companies;

    // Messages; an empty one is not shown.
    const char* added;
    const char* changed;
    const char* deleted;
    const char* nameMissing; // refuses an Add without a name, when set

    // The pop-up menu.
    const char* newCaption;
    const char* editCaption;
    const char* imageSearchCaption;
    const char* deleteCaption;
    const char* printListCaption;
    const char* printInfoCaption;
    const char* loadImageCaption;  // "" for none
    const char* showImagesCaption; // "" for none
    const char* printListTitle;

    static const RecipeKind& food();
    static const RecipeKind& drinks();
};

class RecipePage : public QWidget, public ShownPage
{
    Q_OBJECT
public:
    enum Column { ColNumber, ColTitle, ColumnCount = 4 };

    // The table is the main window's, loaded from the kind's table file at start.
    RecipePage(const RecipeKind& kind, GridTable& recipes, PageHost& host,
               QWidget* parent = nullptr);
    ~RecipePage() override;

    const RecipeKind& kind() const { return m_kind; }

    // The user operations.
    void newRecipe();
    void editRecipe();
    void addRecipe();
    void saveRecipe();
    void deleteRecipe();
    void loadRecipeImage();
    void openRecipeImage();
    void searchRecipes();
    void searchCompany(const QString& company);
    void searchTitleImage();
    void showRecipeImages();
    void printRecipeList();
    void printRecipeInfo();
    // Asks for a recipe page's address, reads the recipe off the thread and fills the panel.
    void importFromWeb();
    bool isBusy() const { return m_busy; }

    void pageShown() override;

Q_SIGNALS:
    // An import from the web ended, whichever way.
    void importFinished();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage();
    QWidget* buildListColumn();
    void buildPanel();
    void buildPopupMenu();
    void bindRecordForm();
    void wireEvents();

    void onRecordShown(int row);
    QString recipeCell() const;
    void hidePanel();
    void showPanel();
    // Writes the table file when this page writes after each change; false when that failed.
    bool finish();
    void openSearch(const WebSearch& site, const QString& text);
    void sortByRunningNumber();
    void takeImport(const QUrl& address, FetchedRecipe fetched);

    const RecipeKind& m_kind;
    GridTable& m_table;
    PageHost& m_host;
    RecordForm* m_form = nullptr;

    QLabel* m_caption = nullptr;
    QPlainTextEdit* m_view = nullptr;
    QLabel* m_picture = nullptr;
    StringGrid* m_grid = nullptr;
    QLineEdit* m_searchName = nullptr;    // the food page's "Searcg Name"
    QComboBox* m_searchCompany = nullptr; // the food page's "Search Company"
    QFrame* m_panel = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_imagePath = nullptr;
    QPushButton* m_imageGo = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_searchGo = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
    PictureStrip* m_strip = nullptr;
    QMenu* m_menu = nullptr;

    bool m_busy = false;
    std::shared_ptr<std::atomic_bool> m_cancel;
    QThread* m_worker = nullptr;
};

} // namespace duv
