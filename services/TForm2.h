#pragma once
// "Select List": the chooser of the table a CSV export writes. It is refilled with the list
// names every time it is shown, so the names always match the export lists in use.
#include "services/SecondaryWindow.h"

#include <QStringList>

class QListWidget;
class QPushButton;

namespace duv {

class TForm2 : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    // The names offered; the standard export lists until someone sets others.
    void setListNames(const QStringList& names);
    QStringList listNames() const { return m_names; }
    // The name chosen at the last "OK"; empty when none.
    QString selectedName() const { return m_selected; }

    QListWidget* ListBox1;
    QPushButton* Button1; // "OK"
    QPushButton* Button2; // "Cancel"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void confirm();

    QStringList m_names;
    QString m_selected;
};

} // namespace duv
