/*
 * Lets the user pick one table name for an export. Showing the window refills the list from
 * m_names and forgets the last choice; confirm() stores the highlighted name and then accepts, so
 * a caller reads selectedName() after the dialog closes and finds it empty after a cancel.
 */
#include "services/TForm2.h"

#include "platform/Dialogs.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace duv {

namespace {

const QStringList& standardNames()
{
    // Built at the first call; each window starts with a copy that setListNames() can replace.
    static const QStringList names = {
        QStringLiteral("Actors Information"),
        QStringLiteral("Bill Tracker"),
        QStringLiteral("Birthdays"),
        QStringLiteral("Car Information"),
        QStringLiteral("Company Contacts"),
        QStringLiteral("Contacts Personnel"),
        QStringLiteral("Diary"),
        QStringLiteral("Drink Recipes"),
        QStringLiteral("Expenses"),
        QStringLiteral("Food Recipes"),
        QStringLiteral("Holidays"),
        QStringLiteral("Home Inventory"),
        QStringLiteral("Movie Organizer"),
        QStringLiteral("Password Keeper"),
        QStringLiteral("MP3 Files"),
        QStringLiteral("Song Lyrics"),
    };
    return names;
}

} // namespace

TForm2::TForm2(QWidget* parent)
    : SecondaryWindow(QStringLiteral("TForm2"), QStringLiteral("Select List"), parent),
      m_names(standardNames())
{
    resize(283, 406);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(QStringLiteral("Lists"));
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TForm2::confirm);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // A double click takes the same path as OK, including its check.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TForm2::confirm);
}

// Takes effect at the next show; a list already on screen is not refilled.
void TForm2::setListNames(const QStringList& names)
{
    m_names = names;
}

void TForm2::showEvent(QShowEvent* event)
{
    // A fresh list each time: no choice carries over from the previous export.
    ListBox1->clear();
    ListBox1->addItems(m_names);
    // No row starts out current, so OK without a pick asks for one.
    ListBox1->setCurrentRow(-1);
    m_selected.clear();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    SecondaryWindow::showEvent(event);
}

void TForm2::confirm()
{
    const QListWidgetItem* item = ListBox1->currentItem();
    // The current item need not be highlighted: Ctrl+click can clear the selection and leave it
    // current.
    if (!item || !item->isSelected()) {
        dialogs().showMessage(QStringLiteral("Please select a list."));
        return;
    }
    // Set before accept(), whose signals may already make a listener read it.
    m_selected = item->text();
    accept();
}

} // namespace duv
