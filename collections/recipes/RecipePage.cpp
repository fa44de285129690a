/*
 * Builds and runs one recipe page, used for both food and drinks; a RecipeKind supplies the names,
 * captions, column numbers and behaviour that differ. A RecordForm ties the title and picture
 * fields to the current table row, while the page itself converts the recipe column between comma
 * text and lines. Add, save and delete follow one pattern: copy the rows, change the table under a
 * hold, then let the form save or put the copy back. Web imports run in the background and end as
 * an unsaved new recipe. Controls must be built before the form is bound and the signals are
 * connected.
 */
#include "collections/recipes/RecipePage.h"

#include "collections/recipes/RecipeImport.h"
#include "platform/Accessible.h"
#include "platform/Background.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "services/PictureStrip.h"
#include "services/Printing.h"
#include "services/ToolPanelTab.h"
#include "store/CommaText.h"
#include "store/GridTable.h"
#include "store/PictureLoader.h"
#include "store/RecordForm.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace duv {

namespace {

// The Google entry is the drinks page's recipe search; the other three sites are offered by name
// in the food page's company list, and Allrecipes also serves its GO button.
constexpr WebSearch kAllrecipes{"Allrecipes", "https://www.allrecipes.com", "/search?q="};
constexpr WebSearch kFoodNetwork{"FoodNetwork", "https://www.foodnetwork.com", "/search/", "-"};
constexpr WebSearch kJamieOliver{"JamieOliver", "https://www.jamieoliver.com", "/search/?s="};
constexpr WebSearch kGoogle{"GoogleSearch", "https://www.google.com", "/search?q="};

QString text(const char* s)
{
    return QString::fromUtf8(s);
}

// Joins a stem and the kind's suffix, so "Edit_Title" becomes "Edit_Title_Food" on one page and
// "Edit_Title_Drink" on the other. The same building code can thus serve both pages with distinct
// object names.
QString controlName(const char* stem, const RecipeKind& kind)
{
    return text(stem) + text(kind.suffix);
}

QLineEdit* lineEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

// The description of the food page, built on the first call and then shared. Food.csv has the
// picture in column 2 and the recipe in column 3, the reverse of the drinks table, so code must go
// through pictureColumn and recipeColumn and not use fixed numbers. Each change here is written to
// the file at once.
const RecipeKind& RecipeKind::food()
{
    static const RecipeKind kind{
        .pageName = "Food",
        .spokenName = "Food Recipes",
        .suffix = "_Food",
        .gridName = "AdvStringGrid_Food",
        .panelName = "AdvSmoothPanel1_FoodAdd",
        .pictureName = "AdvOfficeImage_Food",
        .stripName = "AdvSmoothImageListBox1_Food",
        .stripPanel = "Food Images",
        .tableFile = "Food.csv",
        .pictureFolder = "Food",
        .placeholder = "Food/Food.jpg",
        .pictureColumn = 2,
        .recipeColumn = 3,
        .writesAfterEachChange = true,
        .sortsByNumberWhenShown = false,
        .titleLabel = "Food Title:",
        .imageLabel = "Food Image:",
        .searchLabel = "Search Food Recipes:",
        .editorLabel = "",
        .addCaption = "Add Recipes",
        .saveCaption = "Save Recipes",
        .viewHint = "",
        .listHint = "Double Click to View Images",
        .recipeSearch = kAllrecipes,
        .searchSuffix = "  Food Recipes",
        .searchesForTitle = true,
        .searchHidesPanel = true,
        .companies = {{"Allrecipes", kAllrecipes},
                      {"Food Network", kFoodNetwork},
                      {"Jamie Oliver", kJamieOliver}},
        .added = "Confirmation, You have added your Food Recipes info",
        .changed = "Confirmation, You have changed your Food Recipes info",
        .deleted = "Confirmation, You have deleted your Food Recipes info",
        .nameMissing = "",
        .newCaption = "Add Recipes",
        .editCaption = "Edit Recipes",
        .imageSearchCaption = "Search for Food Title Image",
        .deleteCaption = "Delete Recipe",
        .printListCaption = "Print Food List",
        .printInfoCaption = "Print Food Info",
        .loadImageCaption = "",
        .showImagesCaption = "",
        .printListTitle = "Food Recipes",
    };
    return kind;
}

// The description of the drinks page. The recipe is in column 2 and the picture in column 3.
// Changes stay in the table, as finish() writes no file for this kind, and the rows are put in
// number order each time the page is shown.
const RecipeKind& RecipeKind::drinks()
{
    static const RecipeKind kind{
        .pageName = "Drinks",
        .spokenName = "Drinks",
        .suffix = "_Drink",
        .gridName = "AdvStringGrid1_Drinks",
        .panelName = "AdvSmoothPanel1_Drink",
        .pictureName = "AdvOfficeImage_Drink",
        .stripName = "AdvSmoothImageListBox1_Drinks",
        .stripPanel = "Drink Images",
        .tableFile = "Drinks.csv",
        .pictureFolder = "Drinks",
        .placeholder = "",
        .pictureColumn = 3,
        .recipeColumn = 2,
        .writesAfterEachChange = false,
        .sortsByNumberWhenShown = true,
        .titleLabel = "DrinkTitle:",
        .imageLabel = "Drink Image:",
        .searchLabel = "Drink Search",
        .editorLabel = "Drink Recipes:",
        .addCaption = "Add Drink",
        .saveCaption = "Save Drink",
        .viewHint = "Right Click",
        .listHint = "Right Click/Double Click",
        .recipeSearch = kGoogle,
        .searchSuffix = "  Recipes",
        .searchesForTitle = false,
        .searchHidesPanel = false,
        .companies = {},
        .added = "Confirmation, You have added your Drink info",
        .changed = "Confirmation, You have changed your Drink info",
        .deleted = "",
        .nameMissing = "Please enter a drink name.",
        .newCaption = "New Drink",
        .editCaption = "Edit Drink",
        .imageSearchCaption = "Search Drink Title Image",
        .deleteCaption = "Delete Selected Drink",
        .printListCaption = "Print All Drinks Info.",
        .printInfoCaption = "Print Drink Information",
        .loadImageCaption = "Load Image Drink",
        .showImagesCaption = "Images of All Drinks",
        .printListTitle = "Drink Recipes",
    };
    return kind;
}

// The table belongs to the caller and has to outlive the page, which keeps a reference to it. The
// cancel flag is held by a shared pointer because the import's worker function keeps its own copy.
RecipePage::RecipePage(const RecipeKind& kind, GridTable& recipes, PageHost& host, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_table(recipes), m_host(host),
      m_cancel(std::make_shared<std::atomic_bool>(false))
{
    setObjectName(text(kind.pageName));
    setAccessibleName(text(kind.spokenName));
    // A table with fewer columns is widened before the grid and the form are attached, since both
    // kinds use columns up to number 3. A wider one is left as it is.
    if (m_table.columnCount() < ColumnCount)
        m_table.setColumnCount(ColumnCount);
    buildPage();
    buildPopupMenu();
    bindRecordForm();
    wireEvents();
    if (*kind.placeholder)
        LoadPictureQuietly(m_picture, DataPath(text(kind.placeholder)));
    m_strip->fillFromFolder(DataPath(text(kind.pictureFolder)));
}

RecipePage::~RecipePage()
{
    // An import still running must not outlive the page it reports to.
    m_cancel->store(true);
    // The flag is raised before the wait, so the fetch has already been told to stop when the page
    // begins to wait for it. After a finished import the pointer is null and there is nothing to
    // wait for.
    if (m_worker)
        m_worker->wait();
}

// ---- Building ------------------------------------------------------------------------------

void RecipePage::buildPage()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(buildListColumn());

    auto* middle = new QVBoxLayout;
    m_caption = new QLabel(this);
    m_caption->setObjectName(controlName("Label_Title", m_kind));
    QFont big = m_caption->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    m_caption->setFont(big);
    m_caption->setWordWrap(true);
    middle->addWidget(m_caption);

    m_view = new QPlainTextEdit(this);
    m_view->setObjectName(controlName("Memo_Recipe", m_kind));
    m_view->setReadOnly(true);
    // A right click here opens the page's menu, as its hint says, not the text's own menu.
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    setAccessible(m_view, QStringLiteral("Recipe"), text(m_kind.viewHint));
    m_view->setToolTip(text(m_kind.viewHint));
    middle->addWidget(m_view, 1);
    buildPanel();
    middle->addWidget(m_panel);
    layout->addLayout(middle, 1);

    // A plain label shows the picture; its clicks are caught by the event filter that wireEvents
    // installs.
    m_picture = new QLabel(this);
    m_picture->setObjectName(text(m_kind.pictureName));
    setAccessible(m_picture, QStringLiteral("Recipe picture"), QStringLiteral("Click Here"));
    m_picture->setToolTip(QStringLiteral("Click Here"));
    m_picture->setMinimumSize(160, 160);
    m_picture->setMaximumSize(320, 320);
    m_picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_picture->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_picture, 0, Qt::AlignTop);

    // The pictures of all recipes live in a side panel of the main window.
    m_strip = new PictureStrip(text(m_kind.stripName));
    m_strip->setSpokenName(text(m_kind.stripPanel));
    // The strip is created without a parent and offered to the side panel whose name matches. The
    // window may have no tool panels, or none of that name.
    if (ToolPanelTab* panels = m_host.toolPanels()) {
        const int index = panels->indexOf(text(m_kind.stripPanel));
        if (index >= 0)
            panels->setPanelContent(index, m_strip);
    }
    // If no panel took the strip, the page adopts it and keeps it hidden. That gives it an owner
    // to delete it, and the later calls to fillFromFolder still have an object to work on.
    if (!m_strip->parent()) {
        m_strip->setParent(this);
        m_strip->hide();
    }
}

QWidget* RecipePage::buildListColumn()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // Only a kind with search companies gets these two fields. wireEvents tests m_searchName
    // before it connects them, so code added elsewhere must not assume that they exist.
    if (!m_kind.companies.isEmpty()) {
        auto* form = new QFormLayout;
        m_searchName = lineEdit(QStringLiteral("Edit_SearchName") + text(m_kind.suffix), column);
        form->addRow(QStringLiteral("Searcg Name"), m_searchName);
        m_searchCompany = new QComboBox(column);
        m_searchCompany->setObjectName(controlName("ComboBox_SearchCompany", m_kind));
        for (const auto& [company, site] : m_kind.companies)
            m_searchCompany->addItem(text(company));
        // Adding the first item selects it; this clears the choice, so the box opens without
        // suggesting that a company was picked.
        m_searchCompany->setCurrentIndex(-1);
        form->addRow(QStringLiteral("Search Company"), m_searchCompany);
        for (int row = 0; row < form->rowCount(); ++row)
            if (auto* label =
                    qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget()))
                label->setBuddy(form->itemAt(row, QFormLayout::FieldRole)->widget());
        layout->addLayout(form);
    }
    m_grid = new StringGrid(m_table, text(m_kind.gridName), column);
    m_grid->setBanded(true);
    setAccessible(m_grid, text(m_kind.spokenName), text(m_kind.listHint));
    m_grid->setToolTip(text(m_kind.listHint));
    m_grid->setMinimumHeight(100);
    layout->addWidget(m_grid, 1);
    // The width follows the title column, with 40 pixels added for the rest of the grid. It is
    // fixed, so extra room in the window goes to the middle column.
    column->setFixedWidth(m_table.columnWidth(ColTitle) + 40);
    return column;
}

void RecipePage::buildPanel()
{
    m_panel = new QFrame(this);
    m_panel->setObjectName(text(m_kind.panelName));
    setAccessible(m_panel, QStringLiteral("Add or edit recipe"));
    m_panel->setFrameShape(QFrame::StyledPanel);
    auto* form = new QFormLayout(m_panel);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    m_title = lineEdit(controlName("Edit_Title", m_kind), m_panel);
    form->addRow(text(m_kind.titleLabel), m_title);

    m_imagePath = lineEdit(controlName("Edit_Image", m_kind), m_panel);
    m_imageGo = NamedButton(controlName("Button_ImageGo", m_kind).toLatin1().constData(),
                            QStringLiteral("GO"), m_panel);
    setAccessible(m_imageGo, QStringLiteral("Choose picture"));
    auto* imageRow = new QHBoxLayout;
    imageRow->addWidget(m_imagePath, 1);
    imageRow->addWidget(m_imageGo);
    form->addRow(text(m_kind.imageLabel), imageRow);

    m_search = lineEdit(controlName("Edit_Search", m_kind), m_panel);
    m_searchGo = NamedButton(controlName("Button_SearchGo", m_kind).toLatin1().constData(),
                             QStringLiteral("GO"), m_panel);
    setAccessible(m_searchGo, QStringLiteral("Search the web for recipes"));
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_searchGo);
    form->addRow(text(m_kind.searchLabel), searchRow);

    m_editor = new QPlainTextEdit(m_panel);
    m_editor->setObjectName(controlName("Memo_Editor", m_kind));
    m_editor->setMinimumHeight(m_editor->fontMetrics().lineSpacing() * 6);
    // Without a label the editor spans the whole row and gets a spoken name of its own, because
    // the loop below can only name fields that have a label.
    if (*m_kind.editorLabel)
        form->addRow(text(m_kind.editorLabel), m_editor);
    else {
        setAccessible(m_editor, QStringLiteral("Recipe editor"));
        form->addRow(m_editor);
    }

    auto* buttons = new QHBoxLayout;
    m_add = NamedButton(controlName("Button_Add", m_kind).toLatin1().constData(),
                        text(m_kind.addCaption), m_panel);
    m_save = NamedButton(controlName("Button_Save", m_kind).toLatin1().constData(),
                         text(m_kind.saveCaption), m_panel);
    m_close = NamedButton(controlName("Button_Close", m_kind).toLatin1().constData(),
                          QStringLiteral("X"), m_panel);
    setAccessible(m_close, QStringLiteral("Close panel"));
    buttons->addStretch();
    buttons->addWidget(m_add);
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    form->addRow(buttons);

    // Every field label names its field for screen readers.
    for (int row = 0; row < form->rowCount(); ++row) {
        auto* labelItem = form->itemAt(row, QFormLayout::LabelRole);
        auto* label = labelItem ? qobject_cast<QLabel*>(labelItem->widget()) : nullptr;
        if (!label)
            continue;
        QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
        QWidget* widget = field->widget() ? field->widget() : field->layout()->itemAt(0)->widget();
        label->setBuddy(widget);
    }
    m_panel->hide();
}

void RecipePage::buildPopupMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(controlName("PopupMenu", m_kind));
    // Adds one entry and connects it to a method of the page. A kind leaves an entry out by giving
    // it an empty caption, so the same list of calls builds both menus.
    const auto add = [this](const char* caption, const char* stem, void (RecipePage::*slot)()) {
        if (!*caption)
            return;
        QAction* action = m_menu->addAction(text(caption));
        action->setObjectName(controlName(stem, m_kind));
        connect(action, &QAction::triggered, this, slot);
    };
    add(m_kind.newCaption, "Action_New", &RecipePage::newRecipe);
    add(m_kind.editCaption, "Action_Edit", &RecipePage::editRecipe);
    add(m_kind.loadImageCaption, "Action_LoadImage", &RecipePage::loadRecipeImage);
    add(m_kind.imageSearchCaption, "Action_ImageSearch", &RecipePage::searchTitleImage);
    add(m_kind.showImagesCaption, "Action_ShowImages", &RecipePage::showRecipeImages);
    add(m_kind.deleteCaption, "Action_Delete", &RecipePage::deleteRecipe);
    m_menu->addSeparator();
    add(m_kind.printListCaption, "Action_PrintList", &RecipePage::printRecipeList);
    add(m_kind.printInfoCaption, "Action_PrintInfo", &RecipePage::printRecipeInfo);
    m_menu->addSeparator();
    add("Import recipe from web page…", "Action_Import", &RecipePage::importFromWeb);
}

void RecipePage::bindRecordForm()
{
    // The recipe column holds comma text, which the page reads and writes itself.
    m_form = new RecordForm(m_table, DataPath(text(m_kind.tableFile)), this);
    // The title column is the same for both kinds, but the picture column comes from the kind.
    // Binding the wrong one would put the picture's path into the recipe cell.
    m_form->bindField(ColTitle, m_title);
    m_form->bindField(m_kind.pictureColumn, m_imagePath);
    m_form->attachGrid(m_grid);
}

void RecipePage::wireEvents()
{
    connect(m_form, &RecordForm::recordShown, this, &RecipePage::onRecordShown);
    connect(m_add, &QPushButton::clicked, this, &RecipePage::addRecipe);
    connect(m_save, &QPushButton::clicked, this, &RecipePage::saveRecipe);
    connect(m_close, &QPushButton::clicked, this, &RecipePage::hidePanel);
    connect(m_imageGo, &QPushButton::clicked, this, &RecipePage::loadRecipeImage);
    connect(m_searchGo, &QPushButton::clicked, this, &RecipePage::searchRecipes);
    connect(m_grid, &StringGrid::cellDoubleClicked, this, &RecipePage::showRecipeImages);
    // The search text names the recipe being looked for, so it is the title too.
    connect(m_search, &QLineEdit::textChanged, m_title, &QLineEdit::setText);
    // The two search fields copy each other. This does not loop, because setText signals only a
    // real change: typing "pie" in one sets the other, whose signal then finds "pie" already
    // there.
    if (m_searchName) {
        connect(m_search, &QLineEdit::textChanged, m_searchName, &QLineEdit::setText);
        connect(m_searchName, &QLineEdit::textChanged, m_search, &QLineEdit::setText);
        // textActivated reports a choice made by the user even if it is the same company again, so
        // a search can be repeated. Setting the index from code does not start one.
        connect(m_searchCompany, &QComboBox::textActivated, this, &RecipePage::searchCompany);
        // On the food page the caption and the recipe view follow what is typed.
        connect(m_title, &QLineEdit::textChanged, m_caption, &QLabel::setText);
        connect(m_editor, &QPlainTextEdit::textChanged, this,
                [this] { m_view->setPlainText(m_editor->toPlainText()); });
    }
    m_picture->installEventFilter(this);
}

// ---- Showing -------------------------------------------------------------------------------

void RecipePage::pageShown()
{
    // Sorting comes first because it moves rows; the current row is read only afterwards.
    if (m_kind.sortsByNumberWhenShown)
        sortByRunningNumber();
    // An empty row shows nothing: the picture the page opened with stays.
    if (!m_table.cell(m_table.currentRow(), ColTitle).isEmpty())
        m_form->ShowRecord();
}

// Fills what the form does not bind. The picture and the caption are taken from the bound fields,
// so those must hold the new record when this signal arrives. A cell with the comma text Mix,Bake
// shows as two lines.
void RecipePage::onRecordShown(int row)
{
    const QString recipe = FromCommaText(m_table.cell(row, m_kind.recipeColumn)).join(u'\n');
    m_editor->setPlainText(recipe);
    // Set here as well because only a page with company search lets the view follow the editor by
    // itself.
    m_view->setPlainText(recipe);
    LoadPictureQuietly(m_picture, m_imagePath->text());
    m_caption->setText(m_title->text());
}

QString RecipePage::recipeCell() const
{
    // An empty text is handled apart, since splitting it would give a list with one empty line and
    // not an empty list.
    const QString recipe = m_editor->toPlainText();
    return recipe.isEmpty() ? QString() : ToCommaText(recipe.split(u'\n'));
}

void RecipePage::sortByRunningNumber()
{
    // The hold lasts until the function returns, so it covers the whole sort.
    const RecordForm::Hold hold(*m_form);
    // Compared as numbers, 10 comes after 9; compared as text it would come right after 1.
    m_table.sortByColumn(ColNumber, Qt::AscendingOrder, GridTable::SortKey::Number);
}

void RecipePage::contextMenuEvent(QContextMenuEvent* event)
{
    // Right clicks on the recipe view arrive here too, because its own context menu is switched
    // off and the event goes on to the parent.
    m_menu->popup(event->globalPos());
}

bool RecipePage::eventFilter(QObject* watched, QEvent* event)
{
    // Reacts to the release of the left button and consumes it. Other events go on to the base
    // class, so a right click on the picture can still open the page's menu.
    if (watched == m_picture && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        openRecipeImage();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void RecipePage::showPanel()
{
    m_panel->show();
    m_title->setFocus();
}

void RecipePage::hidePanel()
{
    m_panel->hide();
}

// ---- Editing -------------------------------------------------------------------------------

void RecipePage::newRecipe()
{
    // Empty fields show no record: a Save now changes nothing.
    m_search->clear();
    // The form empties its bound fields; the search text, editor, view and picture are not bound
    // and are cleared one by one.
    m_form->ClearRecordFields();
    m_editor->clear();
    m_view->clear();
    m_picture->clear();
    showPanel();
}

void RecipePage::editRecipe()
{
    // Editing starts from the recipe on show, replacing whatever an earlier, unsaved edit left in
    // the editor.
    m_editor->setPlainText(m_view->toPlainText());
    showPanel();
}

// The write step handed to the form by add, save and delete. False means that the file could not
// be written. For a kind that does not write after each change it returns true at once, and the
// change lives on in the table only.
bool RecipePage::finish()
{
    if (!m_kind.writesAfterEachChange || !m_table.hasDataRow())
        return true;
    // The running numbers follow the rows as the file keeps them.
    m_table.renumber();
    if (!SaveTable(m_table, DataPath(text(m_kind.tableFile))))
        return false;
    // Once the page has written its file, the close writes it too, even if it was new.
    m_host.markFilePresent(text(m_kind.tableFile));
    return true;
}

void RecipePage::addRecipe()
{
    // An empty message in the kind switches this check off. The check reads the search field,
    // whose text is copied into the title as it is typed.
    if (*m_kind.nameMissing && m_search->text().trimmed().isEmpty()) {
        dialogs().showMessage(text(m_kind.nameMissing));
        return;
    }
    // The copy of the rows and the old current row are taken before any change, since they are
    // what a failed write falls back on.
    GridRows before = m_table.rows();
    const int currentBefore = m_table.currentRow();
    {
        const RecordForm::Hold hold(*m_form);
        QStringList texts = m_form->recordTexts();
        // The form's texts start after the fixed columns, so a table column has to be shifted:
        // with one fixed column, table column 3 is entry 2. The recipe is put in by hand because
        // its column is not bound.
        texts[m_kind.recipeColumn - m_table.fixedColumns()] = recipeCell();
        const int count = m_table.rowCount();
        // An all-empty first row (a new table's) takes the recipe.
        AppendGridRow(m_table, texts);
        // If the table grew, the recipe is in the last row: from 5 rows to 6, that is row 5. If
        // the count stayed the same, the empty first row was filled, which is row 1, as row 0
        // holds the headers.
        m_table.setCurrentRow(m_table.rowCount() > count ? m_table.rowCount() - 1 : 1);
        m_table.renumber();
    }
    // On failure the method leaves before the fields are cleared and before the confirmation, so
    // the panel stays open with the user's text.
    if (!m_form->sortAndSave(ColTitle, std::move(before), currentBefore,
                             [this] { return finish(); }))
        return;
    m_form->ShowRecord();
    // The drinks page empties these fields after an add, ready for the next one. forgetRecord
    // belongs with that: otherwise a later Save could take the emptied fields for the new drink's
    // record.
    if (!m_kind.writesAfterEachChange) {
        m_search->clear();
        m_title->clear();
        m_view->clear();
        m_imagePath->clear();
        m_form->forgetRecord();
    }
    dialogs().showMessage(text(m_kind.added));
    hidePanel();
}

void RecipePage::saveRecipe()
{
    // Fields emptied by a delete or a new recipe show no record; they never overwrite one.
    if (!m_form->showsCurrentRecord())
        return;
    // The row and the rows are noted before the cells change, so that both can be restored.
    const int row = m_table.currentRow();
    GridRows before = m_table.rows();
    {
        // The three cells are set under one hold, which ends with this block, before the form
        // sorts or saves.
        const RecordForm::Hold hold(*m_form);
        m_table.setCell(row, ColTitle, m_title->text());
        m_table.setCell(row, m_kind.pictureColumn, m_imagePath->text());
        m_table.setCell(row, m_kind.recipeColumn, recipeCell());
    }
    // The drink list stays in title order; the food list is sorted when a recipe is added. A
    // failed write puts the rows back; the fields keep what was typed, for another try.
    const bool saved =
        m_kind.writesAfterEachChange
            ? m_form->saveOrRestore(std::move(before), row, [this] { return finish(); })
            : m_form->sortAndSave(ColTitle, std::move(before), row, [] { return true; });
    if (!saved)
        return;
    // Needed where the view does not follow the editor while typing; there it would go on showing
    // the old recipe.
    m_view->setPlainText(m_editor->toPlainText());
    dialogs().showMessage(text(m_kind.changed));
    hidePanel();
}

void RecipePage::deleteRecipe()
{
    const int row = m_table.currentRow();
    // Row 0 is the header and cannot be deleted, and a row number past the end means that no
    // recipe is selected.
    if (row < 1 || row >= m_table.rowCount())
        return;
    GridRows before = m_table.rows();
    {
        const RecordForm::Hold hold(*m_form);
        m_table.removeRow(row);
        // finish() renumbers only for a kind that writes its file at once, so the gap left by the
        // removed row is closed here for both.
        m_table.renumber();
        // Unlike in add and save, the hold still covers this call. If the write fails, the form
        // gets the old rows and the old position, and the fields are left alone.
        if (!m_form->saveOrRestore(std::move(before), row, [this] { return finish(); }))
            return;
    }
    m_search->deselect();
    m_search->clear();
    m_title->clear();
    m_imagePath->clear();
    m_view->clear();
    m_caption->clear();
    // The fields are now empty while the table has a current row again. Forgetting the record
    // makes saveRecipe return early and not write the blanks over that neighbour.
    m_form->forgetRecord();
    if (*m_kind.deleted)
        dialogs().showMessage(text(m_kind.deleted));
}

void RecipePage::loadRecipeImage()
{
    const QString path = dialogs().openFileName(
        text(m_kind.imageLabel), DataPath(text(m_kind.pictureFolder)), PictureFileFilter());
    if (path.isEmpty())
        return;
    // The picture stays where the user keeps it; the recipe only refers to it.
    m_imagePath->setText(path);
    LoadPicture(m_picture, path);
}

// Opens the picture named in the field, which may be one just chosen and not yet saved. A blank
// field does nothing.
void RecipePage::openRecipeImage()
{
    const QString path = m_imagePath->text().trimmed();
    if (!path.isEmpty())
        shell().openFile(RecordFilePath(path));
}

// ---- Web searches --------------------------------------------------------------------------

void RecipePage::openSearch(const WebSearch& site, const QString& searchText)
{
    shell().openUrl(WebSearchUrl(site, searchText, Blanks::Percent));
}

void RecipePage::searchRecipes()
{
    // The food page searches for the title and the drinks page for the search text. The suffix is
    // added after it, so the title Pancakes is looked up as "Pancakes  Food Recipes".
    const QLineEdit* typed = m_kind.searchesForTitle ? m_title : m_search;
    openSearch(m_kind.recipeSearch, typed->text() + text(m_kind.searchSuffix));
    if (m_kind.searchHidesPanel)
        hidePanel();
}

// The company is found by the name shown in the box, so names within one kind must differ, or one
// choice would open several searches. It is connected only when m_searchName exists.
void RecipePage::searchCompany(const QString& company)
{
    for (const auto& [name, site] : m_kind.companies)
        if (text(name) == company)
            openSearch(site, m_searchName->text());
}

void RecipePage::searchTitleImage()
{
    openSearch(kImageSearch, m_title->text());
}

// Without tool panels in the window there is nothing to slide out and the call does nothing.
void RecipePage::showRecipeImages()
{
    if (ToolPanelTab* panels = m_host.toolPanels())
        panels->slideOut(text(m_kind.stripPanel));
}

// ---- Printing ------------------------------------------------------------------------------

void RecipePage::printRecipeList()
{
    PrintGridList(m_table, text(m_kind.printListTitle));
}

// Prints what the page shows, not what the table holds: the title and picture fields and the
// recipe view. Edits not yet saved can therefore be on the sheet.
void RecipePage::printRecipeInfo()
{
    RecordSheet sheet;
    sheet.title = m_title->text();
    sheet.picturePath = RecordFilePath(m_imagePath->text());
    const QString recipe = m_view->toPlainText();
    // An empty recipe leaves the sheet without lines; splitting it would add one blank line.
    if (!recipe.isEmpty())
        sheet.lines = recipe.split(u'\n');
    PrintRecordSheet(sheet);
}

// ---- Import from a web page ----------------------------------------------------------------

void RecipePage::importFromWeb()
{
    // One import at a time: there is a single worker pointer and a single cancel flag, and a
    // second run would overwrite the first and reset its flag.
    if (m_busy)
        return;
    const std::optional<QString> answer =
        dialogs().inputText(QStringLiteral("Import recipe from web page"),
                            QStringLiteral("Address of the recipe page:"), QString());
    if (!answer || answer->trimmed().isEmpty())
        return;
    // fromUserInput supplies http when the scheme is left out. It can also turn what was typed
    // into a file address, which the scheme test below then refuses.
    const QUrl address = QUrl::fromUserInput(answer->trimmed());
    if (!address.isValid() ||
        (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https"))) {
        dialogs().showMessage(QStringLiteral("Enter the address of a web page (http or https)."));
        return;
    }
    m_busy = true;
    // Reset before the worker starts, as the worker reads the same flag.
    m_cancel->store(false);
    setCursor(Qt::BusyCursor);
    // The worker function captures this copy and the address but not the page, so it touches no
    // widget from its thread. The second function does use the page and its widgets, and has to
    // run on the window's thread.
    const std::shared_ptr<std::atomic_bool> cancel = m_cancel;
    m_worker = RunInBackground<FetchedRecipe>(
        this,
        [address, cancel] { return FetchWebRecipe(address, [cancel] { return !cancel->load(); }); },
        [this, address](FetchedRecipe fetched) {
            // The busy state is cleared before takeImport, which can stop at a message box, so the
            // page is not marked busy while the user reads it. importFinished comes last, when the
            // fields are already filled.
            m_worker = nullptr;
            m_busy = false;
            unsetCursor();
            takeImport(address, std::move(fetched));
            Q_EMIT importFinished();
        });
}

// There are three outcomes: the page could not be read, it was read but has no recipe, or the
// recipe is put into the panel. The first two leave the current fields untouched.
void RecipePage::takeImport(const QUrl& address, FetchedRecipe fetched)
{
    if (!fetched.error.isEmpty()) {
        dialogs().showError(
            QStringLiteral("Cannot read %1: %2").arg(address.toDisplayString(), fetched.error));
        return;
    }
    if (!fetched.recipe) {
        dialogs().showMessage(QStringLiteral("No recipe found on this page."));
        return;
    }
    // As a new recipe: the user reviews it and adds it.
    newRecipe();
    const QString name = RecipePlainText(fetched.recipe->name);
    // The search field is filled as well as the title, because addRecipe checks that field for a
    // missing name.
    m_search->setText(name);
    m_title->setText(name);
    m_editor->setPlainText(RecipeLines(*fetched.recipe).join(u'\n'));
    if (!fetched.picture.isEmpty()) {
        QString error;
        // The picture is stored now, before the user decides whether to add the recipe. If storing
        // fails, the error is shown and the imported texts stay in the panel.
        const QString path =
            StoreRecipePicture(fetched.picture, DataPath(text(m_kind.pictureFolder)), name, &error);
        if (path.isEmpty()) {
            dialogs().showError(error);
        } else {
            m_imagePath->setText(path);
            LoadPictureQuietly(m_picture, path);
            // The strip was filled from the folder earlier and is read again so that the new file
            // shows up in it.
            m_strip->fillFromFolder(DataPath(text(m_kind.pictureFolder)));
        }
    }
}

} // namespace duv
