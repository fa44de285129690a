#pragma once
// The "Inventory" page: a household's possessions for the insurer, one record per item, each
// filed under a room or area of the location list, which also filters the table.
#include "services/PageHost.h"
#include "store/GridRow.h"

#include <QWidget>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace duv {

class GridTable;
class RecordForm;
class StringGrid;

class InventoryPage : public QWidget, public ShownPage
{
    Q_OBJECT
public:
    enum Column {
        ColName,
        ColModel,
        ColSerial,
        ColCategory,
        ColLocation,
        ColOwner,
        ColMethod,
        ColDate,
        ColFrom,
        ColCondition,
        ColQuantity,
        ColReplacement,
        ColInsured,
        ColOriginal,
        ColPersonalUse,
        ColWeight,
        ColWarranty,
        ColImage,
        ColNotes,
        ColumnCount
    };

    // The table is loaded from "Home_Inventory.csv" with its header texts; the location list
    // is the one the close writes to "Inventory/TreeLocations.txt".
    InventoryPage(GridTable& items, QStringList& locations, PageHost& host,
                  QWidget* parent = nullptr);
    ~InventoryPage() override;

    // Once the window is up: the list as read from its file, its first entry selected.
    void takeLocations();

    void addItem(bool confirm);
    void saveItem();
    void deleteItem();
    void moveItem();
    void clearFields();
    void choosePicture();
    void sortItems();
    void showAllItems();
    void addLocation();
    void deleteLocation();
    void insuranceReport(const QString& location);
    void exportHtml();
    void printItem();
    // The selected location's name, or empty when none is selected.
    QString selectedLocation() const;

    void pageShown() override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage();
    QWidget* buildFields();
    void buildPopupMenu();
    void bindForm();
    void wireEvents();
    void fillLocationList(int select);
    void redrawLocations();
    void locationSelected();
    void locationRenamed(QListWidgetItem* item);
    void keepLocations();
    void writeLocations();
    void showItemPicture();
    void rebuildSummary();
    // The data row under the cursor, when it is shown; else 0.
    int currentItem() const;
    QStringList fieldTexts() const;
    // Writes the table; on failure the rows go back to `before`.
    bool saveOrRollBack(const GridRows& before, int current);

    GridTable& m_items;
    QStringList& m_locations;
    PageHost& m_host;
    RecordForm* m_form = nullptr;

    // Designer names.
    StringGrid* Home_Stringgrid = nullptr;
    QLineEdit* h1 = nullptr;
    QLineEdit* h2 = nullptr;
    QLineEdit* h3 = nullptr;
    QComboBox* h4 = nullptr;
    QComboBox* h5 = nullptr;
    QPlainTextEdit* h6 = nullptr;
    QComboBox* h7 = nullptr;
    QLineEdit* h8 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QComboBox* h9 = nullptr;
    QComboBox* h10 = nullptr;
    QComboBox* h11 = nullptr;
    QLineEdit* h12 = nullptr;
    QComboBox* h13 = nullptr;
    QLineEdit* h14 = nullptr;
    QComboBox* h15 = nullptr;
    QLineEdit* h16 = nullptr;
    QComboBox* h17 = nullptr;
    QLineEdit* h36_Home = nullptr;
    QPlainTextEdit* Memo4_Home = nullptr;
    QLabel* Home_Image = nullptr;
    QPlainTextEdit* AdvMemo4 = nullptr;
    QListWidget* TreeView2 = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_openButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_htmlButton = nullptr;
    QPushButton* m_sortButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    QPushButton* m_printButton = nullptr;
    QMenu* m_menu = nullptr;
    bool m_fillingList = false;
};

} // namespace duv
