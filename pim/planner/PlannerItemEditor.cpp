/*
 * Shows a planner item in a modal dialog and writes the fields back when the user accepts. The
 * fields start from the item, while changes to the date or times refresh the title and the past
 * warning from a temporary copy. The recurrence has its own small dialog, which works on a local
 * value. The item itself is untouched until OK, so cancelling needs no undo.
 */
#include "pim/planner/PlannerItemEditor.h"

#include "platform/Accessible.h"
#include "platform/Dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace duv {

// An item within one day shows times only, such as "09:00 AM - 10:30 AM". One that crosses
// midnight shows the date at both ends, as in "Tue Mar 5 2024 10:00 PM - Wed Mar 6 2024 02:00 AM".
QString PlannerItemCaption(const PlannerItem& item)
{
    const QString time = QStringLiteral("hh:mm AP");
    if (item.start.date() == item.end.date())
        return item.start.toString(time) + QStringLiteral(" - ") + item.end.toString(time);
    const QString dated = QStringLiteral("ddd MMM d yyyy ") + time;
    return item.start.toString(dated) + QStringLiteral(" - ") + item.end.toString(dated);
}

namespace {

// A button that shows a colour and lets the user pick another. It shows the colour's code,
// but announces the colour in words after the field's caption ("Color: blue").
class ColorButton : public QPushButton
{
public:
    // The caption is the form label's text, so its mnemonic ampersand is removed before it is used
    // as an accessible name.
    ColorButton(const QString& name, const QString& caption, const QColor& colour, QWidget* parent)
        : QPushButton(parent), m_caption(QString(caption).remove(QLatin1Char('&'))),
          m_colour(colour)
    {
        setObjectName(name);
        paint();
        connect(this, &QPushButton::clicked, this, [this] {
            // Cancelling the colour dialog gives no value, and the button keeps its colour.
            if (const auto chosen = dialogs().chooseColor(m_colour)) {
                m_colour = *chosen;
                paint();
            }
        });
    }
    QColor colour() const { return m_colour; }

private:
    // Brings the text, the background and the accessible name in line with m_colour, so it has to
    // run after each change of that field.
    void paint()
    {
        setText(m_colour.name());
        // Picks text that stands out from the background: navy (0, 0, 128) has a lightness of 64,
        // below 128, and gets white.
        setStyleSheet(QStringLiteral("background-color: %1; color: %2")
                          .arg(m_colour.name(), m_colour.lightness() < 128
                                                    ? QStringLiteral("white")
                                                    : QStringLiteral("black")));
        setAccessible(this, m_caption + QStringLiteral(": ") + ColourWord(m_colour),
                      QStringLiteral("Chooses another colour"));
    }
    QString m_caption;
    QColor m_colour;
};

// "Recurrency": how the item repeats. Kept with the item while it is loaded.
bool EditRecurrence(QWidget* parent, PlannerItem::Recurrence& recurrence)
{
    QDialog box(parent);
    box.setObjectName(QStringLiteral("Recurrency"));
    box.setWindowTitle(QStringLiteral("Recurrency"));
    auto* layout = new QVBoxLayout(&box);
    auto* group = new QButtonGroup(&box);
    // The order has to match the values of PlannerItem::Recurrence, because each index serves as
    // the button's id and is cast back to the enum on OK.
    const char* const names[] = {"None", "Hourly", "Daily", "Weekly", "Monthly", "Yearly"};
    for (int i = 0; i < 6; ++i) {
        auto* option = new QRadioButton(QLatin1String(names[i]), &box);
        option->setObjectName(QLatin1String(names[i]));
        option->setChecked(i == int(recurrence));
        group->addButton(option, i);
        layout->addWidget(option);
    }
    AddOkCancelButtons(box, *layout);
    // On cancel the caller's value is left alone, which is why the choice is stored only after
    // this check.
    if (box.exec() != QDialog::Accepted)
        return false;
    recurrence = PlannerItem::Recurrence(group->checkedId());
    return true;
}

} // namespace

// Returns true only after OK, with the item updated; on false it is unchanged. Members without a
// field here, such as the key, keep their values either way.
bool EditPlannerItem(QWidget* parent, PlannerItem& item)
{
    QDialog box(parent);
    box.setObjectName(QStringLiteral("PlannerItemEditor"));
    box.setWindowTitle(QStringLiteral("Edit item : ") + PlannerItemCaption(item));
    auto* layout = new QVBoxLayout(&box);

    auto* past = new QLabel(QStringLiteral("Warning: this appointment occurs in the past"), &box);
    past->setObjectName(QStringLiteral("PastWarning"));
    past->setStyleSheet(QStringLiteral("color: #b00020; font-weight: bold"));
    past->setVisible(item.start < QDateTime::currentDateTime());
    layout->addWidget(past);

    auto* form = new QFormLayout;
    layout->addLayout(form);
    // Adds one labelled row. The buddy link lets the caption's mnemonic, Alt+S for "&Subject",
    // move the focus to the field, so the letters after the ampersands should stay distinct where
    // possible.
    const auto add = [&](const QString& label, QWidget* field, const QString& name) {
        field->setObjectName(name);
        auto* caption = new QLabel(label, &box);
        caption->setBuddy(field);
        form->addRow(caption, field);
    };

    auto* subject = new QLineEdit(item.subject, &box);
    add(QStringLiteral("&Subject"), subject, QStringLiteral("Subject"));
    auto* date = new QDateEdit(item.start.date(), &box);
    date->setCalendarPopup(true);
    add(QStringLiteral("&Date"), date, QStringLiteral("Date"));
    auto* from = new QTimeEdit(item.start.time(), &box);
    add(QStringLiteral("&From"), from, QStringLiteral("From"));
    auto* to = new QTimeEdit(item.end.time(), &box);
    add(QStringLiteral("&To"), to, QStringLiteral("To"));
    auto* colour =
        new ColorButton(QStringLiteral("Color"), QStringLiteral("&Color"), item.color, &box);
    add(QStringLiteral("&Color"), colour, QStringLiteral("Color"));
    auto* shape = new QComboBox(&box);
    // Listed in the order of PlannerItem::Shape, since the index is set from the enum and cast
    // back to it on OK.
    shape->addItems(
        {QStringLiteral("Rounded"), QStringLiteral("Rectangle"), QStringLiteral("Skew")});
    shape->setCurrentIndex(int(item.shape));
    add(QStringLiteral("S&hape"), shape, QStringLiteral("Shape"));
    auto* notes = new QPlainTextEdit(item.notes, &box);
    // Tab moves on to the next field instead of being typed into the notes, so the keyboard can
    // leave this box.
    notes->setTabChangesFocus(true);
    add(QStringLiteral("&Notes"), notes, QStringLiteral("Notes"));
    auto* flashing = new QCheckBox(&box);
    flashing->setChecked(item.flashing);
    add(QStringLiteral("F&lashing"), flashing, QStringLiteral("Flashing"));
    auto* reminder = new QCheckBox(&box);
    reminder->setChecked(item.alarmActive);
    add(QStringLiteral("&Reminder"), reminder, QStringLiteral("Reminder"));
    auto* message = new QLineEdit(item.alarmMessage, &box);
    add(QStringLiteral("&Message"), message, QStringLiteral("Message"));
    auto* url = new QLineEdit(item.url, &box);
    add(QStringLiteral("&URL"), url, QStringLiteral("URL"));
    auto* address = new QLineEdit(item.address, &box);
    add(QStringLiteral("&Address"), address, QStringLiteral("Address"));
    auto* background = new ColorButton(QStringLiteral("Background"), QStringLiteral("&Background"),
                                       item.background, &box);
    add(QStringLiteral("&Background"), background, QStringLiteral("Background"));
    auto* trackbar = new QCheckBox(&box);
    trackbar->setChecked(item.trackbar);
    add(QStringLiteral("T&rackbar"), trackbar, QStringLiteral("Trackbar"));
    auto* selectedBackground =
        new ColorButton(QStringLiteral("SelectedBackground"),
                        QStringLiteral("Selected bac&kground"), item.selectedBackground, &box);
    add(QStringLiteral("Selected bac&kground"), selectedBackground,
        QStringLiteral("SelectedBackground"));
    auto* selectedFont = new ColorButton(QStringLiteral("SelectedFont"),
                                         QStringLiteral("S&elected font"), item.selectedFont, &box);
    add(QStringLiteral("S&elected font"), selectedFont, QStringLiteral("SelectedFont"));

    // The recurrence dialog changes this copy. A choice accepted there is still dropped when the
    // editor itself is cancelled.
    PlannerItem::Recurrence recurrence = item.recurrence;
    QDialogButtonBox* buttons = AddOkCancelButtons(box, *layout);
    // The action role keeps the editor open when this button is pressed, unlike OK and Cancel.
    QPushButton* repeat =
        buttons->addButton(QStringLiteral("Recurrency..."), QDialogButtonBox::ActionRole);
    repeat->setObjectName(QStringLiteral("RecurrencyButton"));
    QObject::connect(repeat, &QPushButton::clicked, &box,
                     [&box, &recurrence] { EditRecurrence(&box, recurrence); });

    // Works out the start and end from the fields, for the preview and for the final result. An
    // item from 5 March 22:00 to 6 March 02:00 spans one day, so moving its date to 10 March ends
    // it on 11 March at 02:00. A one-day item set to 14:00 - 13:00 gets 14:00 for both.
    const auto span = [&] {
        // An item keeps the number of days it spans; "To" before "From" on a one-day item
        // would give a negative length, so the end is kept at the start then.
        const qint64 days = item.start.date().daysTo(item.end.date());
        const QDateTime start(date->date(), from->time());
        QDateTime end(date->date().addDays(days), to->time());
        if (end < start)
            end = start;
        return std::pair{start, end};
    };
    // Captures locals by reference, which holds because box.exec() below keeps this function
    // running while the signals can arrive. It changes a copy, as span() counts the days from the
    // item's own dates.
    const auto refresh = [&] {
        PlannerItem shown = item;
        std::tie(shown.start, shown.end) = span();
        box.setWindowTitle(QStringLiteral("Edit item : ") + PlannerItemCaption(shown));
        past->setVisible(shown.start < QDateTime::currentDateTime());
    };
    // Only these three fields feed the title and the warning, so the others need no connection.
    QObject::connect(date, &QDateEdit::dateChanged, &box, refresh);
    QObject::connect(from, &QTimeEdit::timeChanged, &box, refresh);
    QObject::connect(to, &QTimeEdit::timeChanged, &box, refresh);

    subject->setFocus();
    if (box.exec() != QDialog::Accepted)
        return false;

    // span() still reads the old dates from the item and returns both results before either is
    // assigned. Assigning the start first and then working out the end would count the wrong
    // number of days.
    std::tie(item.start, item.end) = span();
    item.subject = subject->text();
    item.notes = notes->toPlainText();
    item.color = colour->colour();
    item.shape = PlannerItem::Shape(shape->currentIndex());
    item.flashing = flashing->isChecked();
    item.alarmActive = reminder->isChecked();
    item.alarmMessage = message->text();
    item.url = url->text();
    item.address = address->text();
    item.background = background->colour();
    item.trackbar = trackbar->isChecked();
    item.selectedBackground = selectedBackground->colour();
    item.selectedFont = selectedFont->colour();
    item.recurrence = recurrence;
    return true;
}

} // namespace duv
