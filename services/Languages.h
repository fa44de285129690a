#pragma once
// Interface languages: a language file replaces the captions of the "File" menu's page entries
// and of the import/export entries. Only those captions are translated; everything else in
// the suite stays English. Nothing about the choice is stored: every start applies the English
// file again.
#include <QList>
#include <QString>

class QObject;

namespace duv {

// One "Language" menu entry and the file it loads from the data root's "Languages" folder.
struct Language
{
    QString menuEntry;
    QString code;
    QString fileName;
};

// The 15 languages in menu order.
const QList<Language>& Languages();

// One translated caption: its key in the language file, the English text used when the file
// lacks it, and the objectName of the menu entry that shows it (empty for the import/export
// keys, which many entries share).
struct LanguageKey
{
    QString key;
    QString defaultText;
    QString entryName;
};

// Section "MenuFile": the "File" menu entries, in file order.
const QList<LanguageKey>& MenuFileKeys();
// Section "MenuIE": the kinds of import/export entry. An action takes one of these captions
// when its dynamic property kMenuIEKeyProperty holds the key.
const QList<LanguageKey>& MenuIEKeys();

inline constexpr char kMenuFileSection[] = "MenuFile";
inline constexpr char kMenuIESection[] = "MenuIE";
inline constexpr char kMenuIEKeyProperty[] = "menuIEKey";

// Reads the language file once and sets the caption of every translated menu entry found
// under window. A missing file, section or key gives the English default, silently.
void ApplyLanguage(const QString& languageFilePath, QObject* window);

} // namespace duv
