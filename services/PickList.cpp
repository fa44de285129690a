/*
 * Keeps a combo box's choices in step with a line file, the box itself holding the only working
 * copy. Loading fills it from the file or the built-in list. Adding and deleting change the box
 * first, then write the whole list, and undo the change in the box when the write fails. The box
 * must be set before any call, as nothing here tests it.
 */
#include "services/PickList.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "store/Lists.h"

#include <QComboBox>
#include <algorithm>

namespace duv {

namespace {

bool lessNoCase(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

} // namespace

QStringList PickList::entries() const
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

void PickList::setEntries(const QStringList& list)
{
    box->clear();
    box->addItems(list);
    // Qt selects the first item added to an empty combo box, so the selection is cleared last.
    box->setCurrentIndex(-1);
}

void PickList::load()
{
    QString error;
    QStringList list = builtIn;
    // A read error is reported, yet the built-in entries still fill the box.
    if (const auto stored = ReadLineList(DataPath(file), &error))
        list = *stored;
    else if (!error.isEmpty())
        dialogs().showError(error);
    if (sorted)
        std::stable_sort(list.begin(), list.end(), lessNoCase);
    setEntries(list);
}

bool PickList::save() const
{
    QString error;
    CreateFolderPath(DataRoot());
    if (WriteLineList(DataPath(file), entries(), &error))
        return true;
    dialogs().showError(error);
    return false;
}

bool PickList::addEntry()
{
    const auto answer = dialogs().inputText(
        QStringLiteral("Add Item"), QStringLiteral("What item would you like to add to the list?"),
        QString());
    const QString entry = answer ? answer->trimmed() : QString();
    if (entry.isEmpty())
        return false;
    const QStringList list = entries();
    for (const QString& existing : list)
        if (existing.compare(entry, Qt::CaseInsensitive) == 0) {
            dialogs().showMessage(QStringLiteral("This item already exists in the list."));
            return false;
        }
    int at = int(list.size());
    // The binary search needs entries already in lessNoCase order: adding "Pear" to apple, fig,
    // plum gives 2.
    if (sorted)
        at = int(std::upper_bound(list.begin(), list.end(), entry, lessNoCase) - list.begin());
    box->insertItem(at, entry);
    box->setCurrentIndex(at);
    // A list the file does not hold would be lost at the next start.
    if (save())
        return true;
    box->removeItem(at);
    box->setCurrentIndex(-1);
    return false;
}

bool PickList::deleteEntry()
{
    const int index = box->currentIndex();
    // Only a chosen entry; a typed text that is in no list selects nothing.
    if (index < 0 || box->itemText(index) != box->currentText())
        return false;
    const QString entry = box->itemText(index);
    box->removeItem(index);
    // The following entry slides into the freed index; deleting index 2 of three selects 1.
    box->setCurrentIndex(box->count() == 0 ? -1 : std::min(index, box->count() - 1));
    if (save())
        return true;
    box->insertItem(index, entry);
    box->setCurrentIndex(index);
    return false;
}

} // namespace duv
