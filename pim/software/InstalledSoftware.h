#pragma once
// The programs installed on this computer as a user sees them: the desktop's application
// entries (".desktop" files of the XDG data folders), each with the command that removes the
// program - its Debian package through apt-get, or its Flatpak - and the entry's file.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace duv {

struct InstalledProgram
{
    QString name;      // the entry's Name, in the user's language where it has one
    QString uninstall; // the command line that removes the program; empty when none is known
    QString file;      // the entry's file
    QString exec;      // the entry's Exec line
    QString flatpak;   // the Flatpak application id, when the entry is a Flatpak's
};

// The folders searched for entries, the first the most important: the user's data folder,
// the user's and the system's Flatpak exports, then every folder of XDG_DATA_DIRS.
QStringList ApplicationFolders();
// The user's locale for localised names, as the Desktop Entry rules read it (LC_ALL,
// LC_MESSAGES, LANG).
QString MessagesLocale();

// The application entries of the folders. An entry is known by its file's path below its
// folder ("kde/app.desktop" is "kde-app.desktop"); the first folder holding an id wins, so a
// user's entry hides the system's of the same name, and a hidden one hides it for good.
// Entries without a name, NoDisplay or Hidden ones and other types are left out. Sorted by
// name, case ignored. The uninstall commands are not filled in.
QList<InstalledProgram> ReadApplicationEntries(const QStringList& folders, const QString& locale);

// The packages owning the files, from the output of "dpkg-query -S file...": file -> package.
QHash<QString, QString> ParseDpkgSearch(const QString& output);

// Fills in the uninstall commands: "flatpak uninstall <id>" for a Flatpak, "pkexec apt-get
// remove <package>" for a file a Debian package owns (dpkg-query asked once for all of them).
void FindUninstallCommands(QList<InstalledProgram>& programs);

// Everything at once, for a background thread.
QList<InstalledProgram> ListInstalledPrograms();

// A command line split into a program and its parameters: when it starts with a double quote,
// the program is the text between the first two quotes and the parameters what follows the
// closing quote and one more character; otherwise, when it holds a blank, the program is the
// text before the first blank and the parameters the rest; otherwise the whole line is the
// program. A blank line gives an empty program.
struct CommandLine
{
    QString program;
    QString parameters;
};
CommandLine SplitCommandLine(const QString& line);

// The program an Exec line starts: the text between its first pair of double quotes when it
// has one, else the text before the first blank, trimmed; found on PATH when it is a bare
// name. Empty when there is no such file.
QString ProgramFileOf(const QString& exec);

} // namespace duv
