#pragma once
// A drop-down's choice list kept in its own line-list file under the data root: the user adds
// an entry through a text box (an entry already listed, in any letter case, is refused) and
// deletes the selected one; each change writes the whole list at once.
#include <QString>
#include <QStringList>

class QComboBox;

namespace duv {

struct PickList
{
    QComboBox* box = nullptr;
    QString file;        // under the data root
    QStringList builtIn; // when the file is missing
    bool sorted = false; // kept in alphabetical order

    // Reads the file into the drop-down.
    void load();
    // Puts entries read elsewhere into the drop-down, none selected.
    void setEntries(const QStringList& entries);
    bool save() const;
    // Asks for an entry and adds it; true when added.
    bool addEntry();
    // Removes the selected entry; true when removed.
    bool deleteEntry();
    QStringList entries() const;
};

} // namespace duv
