#pragma once
// The "Contact List" page: the business address book. A 16-column table of people with their
// company, position, address, phones, e-mail, web site and notes; an edit panel that a
// double-click shows; the "Contact Info" panel with the contact card; and a strip of scanned
// business cards.
//
// The table is written only by this page's Add, Save, Delete and Imports, never at close.
// Where the page departs from the record-editing pattern: Add needs a first name and always
// adds a row at the end; every change sorts the table by first name (an import by last
// name); Delete asks nothing and removes every selected row.
#include "services/PageHost.h"
#include "store/GridRow.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace duv {

class GridFindBar;
class GridLetterBar;
class GridTable;
class PictureStrip;
class RecordForm;
class StringGrid;
struct VCardBinding;
struct VCardContact;

class ContactListPage : public QWidget, public ShownPage
{
    Q_OBJECT
public:
    enum Column {
        ColFirstName,
        ColLastName,
        ColCompany,
        ColAddress,
        ColCity,
        ColState,
        ColZip,
        ColCountry,
        ColWork,
        ColWorkFax,
        ColMobile,
        ColHome,
        ColEmail,
        ColPosition,
        ColNotes,
        ColWeb,
        ColumnCount
    };

    // The table is the main window's, loaded from "Contacts_Main_2022.csv" with its headers.
    ContactListPage(GridTable& contacts, PageHost& host, QWidget* parent = nullptr);
    ~ContactListPage() override;

    RecordForm& form() const { return *m_form; }
    PictureStrip* cardStrip() const { return m_strip; }
    QMenu* contextMenu() const { return m_menu; }

    // The user operations.
    void addContact();
    void saveContact();
    void deleteContacts();
    void clearContact();
    void importContacts();
    void printCard();
    void printNotes();
    void hideEditPanel();
    void showEditPanel();
    void mailContact();
    void openWebSite();
    void lookUpAddress();
    void addContactToOutlook();
    void exportVCards();
    void importVCards();
    void showCard(const QString& path);

    // The map search address of the fields, or empty when they hold no address.
    QString mapQuery() const;
    // The contact of a row, as a vCard carries it.
    VCardContact vcardContact(int row) const;

    void pageShown() override;

private:
    void buildPage();
    QWidget* buildEditPanel();
    QWidget* buildInfoPanel();
    void bindRecordForm();
    void wireEvents();
    void showContactExtras(int row);
    void rebuildCard();
    void clearForm();
    void showSavedAt();
    VCardBinding vcardBinding() const;

    GridTable& m_contacts;
    PageHost& m_host;
    RecordForm* m_form = nullptr;
    QList<QWidget*> m_fields; // by column
    QMenu* m_menu = nullptr;

    StringGrid* StringGrid1 = nullptr;
    GridFindBar* m_findBar = nullptr;
    GridLetterBar* m_letterBar = nullptr;
    QWidget* Panel_Edit = nullptr;
    QGroupBox* Panel_ContactInfo = nullptr;
    QPlainTextEdit* Memo_Card = nullptr;
    QLabel* Label_SelectedContact = nullptr;
    QLabel* Label_CardPath = nullptr;
    QLabel* Image_Card = nullptr;
    PictureStrip* m_strip = nullptr;
    QPushButton* Button_Add = nullptr;
    QPushButton* Button_Save = nullptr;
    QPushButton* Button_Delete = nullptr;
    QPushButton* Button_Clear = nullptr;
    QPushButton* Button_Import = nullptr;
    QPushButton* Button_Print = nullptr;
    QPushButton* Button_Hide = nullptr;
    QToolButton* Button_Mail = nullptr;
    QToolButton* Button_Web = nullptr;
    QToolButton* Button_Map = nullptr;
};

} // namespace duv
