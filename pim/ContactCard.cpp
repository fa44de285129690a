/*
 * Supplies stateless helpers that move one contact between edit fields, a text card, grid rows and
 * vCard data. ContactCardLines makes the card's text from the fields, and CardBoxLines takes the
 * text of a card box apart again. ReadVCardColumns and WriteVCardColumns use one column map in
 * opposite directions, so a caller with its own layout supplies only the numbers. The menu takes
 * two calls: NewContactMenu, then AddVCardEntries on the menu it returned.
 */
#include "pim/ContactCard.h"

#include "platform/Accessible.h"
#include "services/VCard.h"
#include "services/VCardExchange.h"
#include "store/GridTable.h"
#include "store/RecordForm.h"
#include "store/StringGrid.h"

#include <QMenu>
#include <QPlainTextEdit>

namespace duv {

QPlainTextEdit* NewContactCardBox(QWidget* parent)
{
    auto* card = new QPlainTextEdit(parent);
    card->setObjectName(QStringLiteral("Memo_Card"));
    setAccessible(card, QStringLiteral("Contact card"),
                  QStringLiteral("The selected contact's details"));
    card->setReadOnly(true);
    return card;
}

// Each number in order must be a valid index into both fields and edits. The notes go in as one
// element, so that element can itself contain line breaks.
QStringList ContactCardLines(std::span<const ContactField> fields, std::span<const int> order,
                             const QList<QWidget*>& edits, const QPlainTextEdit* notes)
{
    QStringList lines;
    for (int column : order)
        lines << QLatin1String(fields[column].cardLabel) + RecordForm::fieldText(edits[column]);
    lines << QString() << QStringLiteral("Notes:") << notes->toPlainText();
    return lines;
}

QStringList CardBoxLines(const QPlainTextEdit* card)
{
    // Splitting an empty string would give one empty line, hence the check; blank lines inside the
    // text are kept.
    const QString text = card->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void ClearContactForm(const QList<QWidget*>& edits, QPlainTextEdit* card, RecordForm& form)
{
    for (QWidget* field : edits)
        RecordForm::setFieldText(field, QString());
    card->clear();
    form.forgetRecord();
}

void ReadVCardColumns(VCardContact& contact, const GridTable& table, int row,
                      const VCardColumns& columns)
{
    const auto cell = [&](int column) { return table.cell(row, column); };
    contact.organization = cell(columns.organization);
    contact.street = cell(columns.street);
    contact.postalCode = cell(columns.postalCode);
    contact.country = cell(columns.country);
    contact.workPhone = cell(columns.workPhone);
    contact.workFax = cell(columns.workFax);
    contact.mobilePhone = cell(columns.mobilePhone);
    contact.homePhone = cell(columns.homePhone);
    contact.email = cell(columns.email);
    contact.url = cell(columns.url);
    contact.note = cell(columns.note);
}

// The cells must already reach the highest column in the map, because indexing a QStringList does
// not make it longer.
void WriteVCardColumns(QStringList& cells, const VCardContact& contact, const VCardColumns& columns)
{
    cells[columns.organization] = contact.organization;
    cells[columns.street] = CellText(contact.street);
    cells[columns.postalCode] = contact.postalCode;
    cells[columns.country] = contact.country;
    cells[columns.workPhone] = contact.workPhone;
    cells[columns.workFax] = contact.workFax;
    cells[columns.mobilePhone] = contact.mobilePhone;
    cells[columns.homePhone] = contact.homePhone;
    cells[columns.email] = contact.email;
    cells[columns.url] = contact.url;
    cells[columns.note] = CellText(contact.note);
}

// Trimming comes first so that a space at the end is not taken for the split: " Ann Mary Lee "
// gives "Ann Mary" and "Lee". A single word has no space and becomes the given name, with an empty
// family name.
SplitName SplitAtLastWord(const QString& name)
{
    const QString trimmed = name.trimmed();
    const qsizetype space = trimmed.lastIndexOf(QLatin1Char(' '));
    if (space < 0)
        return {trimmed, QString()};
    return {trimmed.left(space), trimmed.mid(space + 1)};
}

QMenu* NewContactMenu(const QString& name, StringGrid* grid, QWidget* page)
{
    auto* menu = new QMenu(page);
    menu->setObjectName(name);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt reports this point in viewport coordinates, so the viewport does the
    // mapping to the screen. With the menu as context, the connection ends when the menu is
    // destroyed.
    QObject::connect(
        grid, &QWidget::customContextMenuRequested, menu,
        [menu, grid](const QPoint& at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
    return menu;
}

// The entries go to the end of the menu, so other entries must be added before this call. The
// functions are kept by the connections, so whatever they capture must stay alive as long as the
// menu can be used.
void AddVCardEntries(QMenu* menu, QWidget* page, const std::function<void()>& exportCards,
                     const std::function<void()>& importCards)
{
    menu->addAction(QStringLiteral("Export vCard (.vcf)…"), page, exportCards)
        ->setObjectName(QStringLiteral("ExportvCard1"));
    menu->addAction(QStringLiteral("Import vCard (.vcf)…"), page, importCards)
        ->setObjectName(QStringLiteral("ImportvCard1"));
}

} // namespace duv
