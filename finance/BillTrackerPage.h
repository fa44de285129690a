#pragma once
// The "Bill Tracker" page: one record per filed document (company, date, amount, currency,
// notes and the path of the document's picture), the strip of pictures in "Doc_Images", the
// selected document's picture and an edit panel.
//
// The table is read the first time the page is shown and written by every command that
// changes it, never at close. Where the page departs from the record-editing pattern: Add
// stores the currency before the amount and needs every field and an existing picture; the
// list is sorted only by "Save Doc Work"; Delete also removes the picture.
#include "services/PageHost.h"
#include "store/GridRow.h"

#include <QImage>
#include <QWidget>
#include <atomic>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QThread;

namespace duv {

class GridFindBar;
class GridTable;
class PictureStrip;
class RecordForm;
class StringGrid;

class BillTrackerPage : public QWidget, public ShownPage
{
    Q_OBJECT
public:
    enum Column { ColCompany, ColDate, ColAmount, ColImage, ColCurrency, ColNotes, ColumnCount };

    // docImages: the strip's captions as the document list file keeps them, read at start and
    // written at close; the page keeps them in step with its strip.
    BillTrackerPage(GridTable& bills, QStringList& docImages, PageHost& host,
                    QWidget* parent = nullptr);
    ~BillTrackerPage() override;

    QMenu* contextMenu() const { return m_menu; }
    PictureStrip* documentStrip() const { return AdvSmoothListBox1; }
    const QImage& shownImage() const { return m_image; }

    // The user operations.
    void addDocument();    // "Add Document": empty fields, edit panel shown
    void addDoc();         // "Add Doc"
    void saveDoc();        // "Save Doc"
    void saveDocWork();    // "Save Doc Work"
    void loadImage();      // "Load Image", "Add Doc Image"
    void saveDocImage();   // "Save Doc Image"
    void loadBmp();        // "Load BMP"
    void loadJpg();        // "Load JPG"
    void scanDocument();   // "Scan Document"
    void printList();      // "Print List"
    void printInvoice();   // "Print Invoice"
    void deleteDocument(); // "Delete Document"
    // Reads the shown document's text off the window's thread and appends it to the notes;
    // the record changes only when the user saves it.
    void recogniseText();
    bool isRecognising() const { return m_ocr != nullptr; }
    void showEditPanel();
    void hideEditPanel();
    void openImageFile();
    void showStripPicture(const QString& path);

    void pageShown() override;

Q_SIGNALS:
    // A text recognition ended, whatever its result.
    void textRecognitionDone();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage();
    QWidget* buildEditPanel();
    void buildMenu();
    void bindRecordForm();
    void wireEvents();
    void loadTable();
    void fillStripAtStart();
    void fillStrip(const QStringList& paths, const QStringList& captions);
    void showRecordExtras(int row);
    void showImage(const QString& path);
    void clearFields();
    int selectedRow() const;
    // Every required field is filled (else says `incomplete`) and the image file exists.
    bool fieldsReady(const QString& incomplete) const;
    QString text(int column) const;

    GridTable& m_bills;
    QStringList& m_docImages;
    PageHost& m_host;
    RecordForm* m_form = nullptr;
    bool m_loaded = false;
    QImage m_image;
    QThread* m_ocr = nullptr;
    std::atomic_bool m_cancelOcr = false;

    StringGrid* String1 = nullptr;
    GridFindBar* m_findBar = nullptr;
    QLabel* Label_Company = nullptr;
    QLabel* Label_Amount = nullptr;
    QLabel* Label_ImageCaption = nullptr;
    QLabel* Image_Doc = nullptr;
    QLabel* Image_NavDoc = nullptr;
    PictureStrip* AdvSmoothListBox1 = nullptr;
    QLabel* Label_DocCount = nullptr;
    QWidget* AdvSmoothPanel1_Doc = nullptr;
    QLineEdit* Edit_Company = nullptr;
    QLineEdit* Edit_Date = nullptr;
    QDateEdit* DateTimePickerTracker = nullptr;
    QLineEdit* Edit_Amount = nullptr;
    QLineEdit* Edit_Image = nullptr;
    QComboBox* ComboBox_Currency = nullptr;
    QPlainTextEdit* Memo_Notes = nullptr;
    QPushButton* Button_LoadImage = nullptr;
    QPushButton* Button_AddDoc = nullptr;
    QPushButton* Button_SaveDoc = nullptr;
    QPushButton* Button_ClosePanel = nullptr;
    QMenu* m_menu = nullptr;
};

} // namespace duv
