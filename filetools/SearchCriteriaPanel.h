#pragma once
// The "Search Files" panel of the navigation bar: folder, file mask, the subfolder switch and
// the hit counter. It only holds the criteria; the search page reacts to their changes.
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace duv {

class SearchCriteriaPanel : public QWidget
{
    Q_OBJECT
public:
    explicit SearchCriteriaPanel(QWidget* parent = nullptr);

    QString folder() const;
    QString mask() const;
    bool includeSubfolders() const;
    void setCounterText(const QString& text);

    // Opens the folder chooser and takes the chosen folder (nothing on cancel).
    void browseFolder();

Q_SIGNALS:
    // The folder or the mask changed, typed or chosen.
    void criteriaChanged();

private:
    QLineEdit* AdvDirectoryEdit1_tabs = nullptr;
    QComboBox* Edit5 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QLabel* lblNumberFound = nullptr;
};

} // namespace duv
