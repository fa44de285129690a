#pragma once
// The "Car" page: one record per vehicle - make and model, licence and insurance, a fuel log
// entry, a service schedule and log entry, a part - spread over tabbed sub-pages, two file
// attachment lists shared by every vehicle, the car pictures, and what comes due.
#include "services/PageHost.h"

#include <QWidget>

class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace duv {

class GridTable;
class PictureStrip;
class RecordForm;
class StringGrid;

class CarPage : public QWidget, public ShownPage
{
    Q_OBJECT
public:
    static constexpr int kColumns = 53;
    enum Column {
        ColYear = 0,
        ColMake = 3,
        ColVin = 4,
        ColModel = 5,
        ColVehicleImage = 19,
        ColNextDue = 34,
        ColNextDueAgain = 37,
        ColScheduleAttachment = 38,
        ColMiscAttachment = 39,
        ColServiceDate = 41,
        ColPartImage = 50,
        ColScheduleImage = 51
    };

    // carImages are the captions of "Car/imagelist.txt", written back at close.
    CarPage(GridTable& cars, GridTable& attach, GridTable& attachMisc, QStringList& carImages,
            PageHost& host, QWidget* parent = nullptr);
    ~CarPage() override;

    void showRow();
    void addCar();
    void saveCar();
    void deleteSelectedCars();
    void deleteCarAndPictures();
    void deleteImageFile();
    void clearFields();
    void getVinInfo();
    void printCarList();
    void printCarRecord();
    void printSummary();
    void addAttachment(bool misc);
    void removeAttachment(bool misc);
    void openAttachment(bool misc);
    // The "Coming due" list rebuilt; at start, one desktop notice when something is due within
    // a week.
    void refreshComingDue();
    void notifyComingDue();

    void pageShown() override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildGeneral();
    QWidget* buildTab(const QList<int>& columns);
    QWidget* buildAttachments(bool misc);
    void buildPopupMenu();
    void bindForm();
    QString summaryText() const;
    void showPictures();
    void writeAttachmentLists();
    void attachmentClicked(bool misc, int row);
    QWidget* field(int column) const;

    GridTable& m_cars;
    GridTable& m_attach;
    GridTable& m_attachMisc;
    QStringList& m_carImages;
    PageHost& m_host;
    RecordForm* m_form = nullptr;
    QList<QWidget*> m_fields; // by column

    StringGrid* Car_Add1 = nullptr;
    StringGrid* z37 = nullptr;
    StringGrid* z38 = nullptr;
    QTabWidget* m_pager = nullptr;
    QLabel* AdvPicture_Car1 = nullptr;
    QLabel* Image1_Carinfo = nullptr;
    QLabel* Image2_Carinfo = nullptr;
    QLabel* Image2_Car = nullptr;
    QLabel* AdvSmoothLabel7 = nullptr;
    QLabel* AdvSmoothLabel8 = nullptr;
    QPlainTextEdit* AdvMemo1_Car = nullptr;
    QDateEdit* m_dueDatePicker = nullptr;
    QDateEdit* m_serviceDatePicker = nullptr;
    PictureStrip* AdvSmoothImageListBox1_Home_Image = nullptr;
    QListWidget* m_comingDue = nullptr;
    QMenu* m_menu = nullptr;
};

} // namespace duv
