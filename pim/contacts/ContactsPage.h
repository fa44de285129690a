#pragma once
// The "Contacts" page: the personal address book. A two-column list of names and companies
// beside an edit form, a photo box and a read-only contact card that sums the record up.
//
// The form is bound through RecordForm. Where this page departs from the pattern: every Add,
// Edit and Delete sorts the list by name before saving; Edit and Delete say so when no contact
// is selected; Delete asks nothing, removes the photo file as well and leaves a table with only
// its header row when the last contact goes; the photo is shown without the picture loader's
// messages; the card replaces the summary box.
#include "services/PageHost.h"
#include "services/PictureStrip.h"
#include "store/GridRow.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace duv {

class GridFindBar;
class GridTable;
class PageHost;
class RecordForm;
class StringGrid;
struct VCardBinding;

class ContactsPage : public QWidget, public ShownPage
{
    Q_OBJECT
public:
    // The columns of "Contacts_New.csv", in the order Add and Edit write them.
    enum Column {
        ColFullName,
        ColCompany,
        ColCityState,
        ColAddress,
        ColCountry,
        ColZip,
        ColEmail,
        ColWork,
        ColMobile,
        ColWorkFax,
        ColHome,
        ColWeb,
        ColNotes,
        ColPicture,
        ColumnCount
    };

    // The table is the main window's, loaded from "Contacts_New.csv" with its header texts
    // and widths. The page puts its picture strip into the host's "Contacts" side panel.
    ContactsPage(GridTable& contacts, PageHost& host, QWidget* parent = nullptr);
    ~ContactsPage() override;

    RecordForm& form() const { return *m_form; }
    PictureStrip* contactsStrip() const { return m_strip; }
    QMenu* contextMenu() const { return m_menu; }

    // The user operations.
    void showSelectedContact();
    void addContact();
    void editContact();
    void deleteContact();
    void clearContact();
    void loadImage();
    void scanImage();
    void openPhoto();
    void showContactsStrip();
    void printContactSheet();
    void printCardText();
    void exportVCards();
    void importVCards();

    void pageShown() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage();
    QWidget* buildForm();
    void bindRecordForm();
    void wireEvents();
    void mountStrip();
    // The photo, the card and the count label of the record the form just showed.
    void showContactExtras(int row);
    void showPhoto();
    void rebuildCard();
    void showContactCount();
    void clearForm();
    // Sorts by name and writes the file when the table has a data row; on a failed write the
    // rows go back to what they were before the operation.
    bool sortAndSave(const GridRows& before, int currentBefore);
    VCardBinding vcardBinding() const;

    GridTable& m_contacts;
    PageHost& m_host;
    RecordForm* m_form = nullptr;
    QPointer<PictureStrip> m_strip;
    QList<QWidget*> m_fields; // by column
    QMenu* m_menu = nullptr;

    StringGrid* StringGrid2 = nullptr;
    GridFindBar* m_findBar = nullptr;
    QLabel* Label40 = nullptr;
    QLineEdit* Edit_Web = nullptr;
    QPlainTextEdit* Memo_Notes = nullptr;
    QLineEdit* Edit_Picture = nullptr;
    QLabel* Image_Contact = nullptr;
    QPlainTextEdit* Memo_Card = nullptr;
    QPushButton* Button_Add = nullptr;
    QPushButton* Button_Edit = nullptr;
    QPushButton* Button_Delete = nullptr;
    QPushButton* Button_Clear = nullptr;
    QPushButton* Button_LoadImage = nullptr;
    QPushButton* Button_ScanImage = nullptr;
    QPushButton* Button_PrintSheet = nullptr;
    QPushButton* Button_PrintCard = nullptr;
};

} // namespace duv
