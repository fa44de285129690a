/*
 * Lists the installed desktop programs and works out a command that removes each one. Folders are
 * gathered in order of precedence, their .desktop files are read into programs, and the uninstall
 * commands are then filled in from the Flatpak key or from a dpkg query. A program without a known
 * owner keeps its place in the list with no command set here. The last two functions take command
 * lines apart and do not depend on the listing.
 */
#include "pim/software/InstalledSoftware.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>

namespace duv {

namespace {

QString dataHome()
{
    // A variable that is set but empty counts as unset, here and for the other variables read
    // below.
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    return home.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : home;
}

// A string value with the Desktop Entry escapes (\s \n \t \r \\) undone.
QString unescapeValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (value.at(i) != QLatin1Char('\\') || i + 1 == value.size()) {
            out += value.at(i);
            continue;
        }
        // The step to the next character uses up the escape, so "\\s" in the file becomes a
        // backslash and an "s", not a blank.
        switch (value.at(++i).unicode()) {
        case 's':
            out += QLatin1Char(' ');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        default:
            // This covers the escaped backslash. An unknown escape loses its backslash and keeps
            // its character.
            out += value.at(i);
            break;
        }
    }
    return out;
}

// The keys of a locale in the order the Desktop Entry rules try them:
// lang_COUNTRY@MODIFIER, lang_COUNTRY, lang@MODIFIER, lang.
QStringList localeKeys(const QString& locale)
{
    QString rest = locale;
    QString modifier;
    // The modifier follows the encoding, so it is taken off first; cutting at the dot would lose
    // it. "de_DE.UTF-8@euro" gives de_DE@euro, de_DE, de@euro, de.
    const qsizetype at = rest.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        modifier = rest.mid(at + 1);
        rest.truncate(at);
    }
    const qsizetype dot = rest.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        rest.truncate(dot);
    const qsizetype underscore = rest.indexOf(QLatin1Char('_'));
    const QString lang = underscore >= 0 ? rest.left(underscore) : rest;
    const QString country = underscore >= 0 ? rest.mid(underscore + 1) : QString();
    // "C.UTF-8" has become "C" by now and ends here too. With no keys, only the plain Name is
    // used.
    if (lang.isEmpty() || lang == QLatin1String("C") || lang == QLatin1String("POSIX"))
        return {};
    QStringList keys;
    if (!country.isEmpty() && !modifier.isEmpty())
        keys << lang + QLatin1Char('_') + country + QLatin1Char('@') + modifier;
    if (!country.isEmpty())
        keys << lang + QLatin1Char('_') + country;
    if (!modifier.isEmpty())
        keys << lang + QLatin1Char('@') + modifier;
    keys << lang;
    return keys;
}

struct Entry
{
    QHash<QString, QString> values; // the [Desktop Entry] group's keys, as written
};

Entry readEntry(const QString& path)
{
    Entry entry;
    QFile file(path);
    // A file that cannot be opened gives an entry without values, which the caller drops because
    // its Type is missing.
    if (!file.open(QIODevice::ReadOnly))
        return entry;
    bool inGroup = false;
    // Entries are small; a huge file is no entry and is not read whole.
    const QByteArray bytes = file.read(1024 * 1024);
    for (const QString& raw : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Any other group header switches reading off, so the Name and Exec of an action group
            // do not mix with the program's own.
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line without "=" or with nothing before it holds no key.
        if (!inGroup || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // The first value of a repeated key wins.
        if (!entry.values.contains(key))
            entry.values.insert(key, line.mid(eq + 1).trimmed());
    }
    return entry;
}

bool isTrue(const QString& value)
{
    // The match is exact, and a missing key reads as empty and so as false.
    return value == QLatin1String("true");
}

} // namespace

QStringList ApplicationFolders()
{
    QStringList folders;
    const auto add = [&folders](const QString& share) {
        // Cleaning makes "/usr/share/" and "/usr/share" the same folder, which is then listed
        // once, at its first place.
        const QString folder = QDir::cleanPath(share + QStringLiteral("/applications"));
        if (!share.isEmpty() && !folders.contains(folder))
            folders << folder;
    };
    // Order is precedence: ReadApplicationEntries keeps the first entry of an id, so the user's
    // own folder must lead.
    add(dataHome());
    // Flatpak's exports are in XDG_DATA_DIRS only in sessions its profile script set up.
    add(dataHome() + QStringLiteral("/flatpak/exports/share"));
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        add(dir);
    add(QStringLiteral("/var/lib/flatpak/exports/share"));
    return folders;
}

QString MessagesLocale()
{
    // LC_ALL overrides LC_MESSAGES, which overrides LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QList<InstalledProgram> ReadApplicationEntries(const QStringList& folders, const QString& locale)
{
    const QStringList nameKeys = [&locale] {
        QStringList keys;
        for (const QString& key : localeKeys(locale))
            keys << QStringLiteral("Name[%1]").arg(key);
        // The untranslated Name comes last, as the fallback.
        return keys << QStringLiteral("Name");
    }();
    QSet<QString> seen;
    QList<InstalledProgram> programs;
    for (const QString& folder : folders) {
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        // Within one folder the order of the walk must not decide which entry wins.
        QStringList files;
        while (it.hasNext())
            files << it.next();
        files.sort();
        for (const QString& path : std::as_const(files)) {
            // The id is the path below the folder with dashes for slashes: "kde/foo.desktop"
            // becomes "kde-foo.desktop" and hides a later file of that name.
            QString id = QDir(folder).relativeFilePath(path);
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id))
                continue;
            // The id is recorded before the entry is judged. A user's entry with Hidden=true
            // therefore also suppresses the system's entry of the same id.
            seen.insert(id);
            const Entry entry = readEntry(path);
            const auto value = [&entry](const QString& key) { return entry.values.value(key); };
            if (value(QStringLiteral("Type")) != QLatin1String("Application") ||
                isTrue(value(QStringLiteral("NoDisplay"))) ||
                isTrue(value(QStringLiteral("Hidden"))))
                continue;
            InstalledProgram program;
            for (const QString& key : nameKeys) {
                // A translation that is blank once unescaped and trimmed is passed over for the
                // next key.
                program.name = unescapeValue(value(key)).trimmed();
                if (!program.name.isEmpty())
                    break;
            }
            if (program.name.isEmpty())
                continue;
            program.file = path;
            // Only the string escapes are undone; quotes and field codes such as %U stay in the
            // command.
            program.exec = unescapeValue(value(QStringLiteral("Exec")));
            program.flatpak = value(QStringLiteral("X-Flatpak")).trimmed();
            programs << program;
        }
    }
    // Programs whose names differ at most in case keep their folder order.
    std::stable_sort(programs.begin(), programs.end(),
                     [](const InstalledProgram& a, const InstalledProgram& b) {
                         return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
                     });
    return programs;
}

QHash<QString, QString> ParseDpkgSearch(const QString& output)
{
    // "package: /path", "pkg1, pkg2: /path" or "pkg:arch: /path"; diversion notes are skipped.
    QHash<QString, QString> owners;
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("diversion ")) ||
            line.startsWith(QLatin1String("local diversion ")))
            continue;
        // The search is for ": /" because a package may carry a colon itself. "foo:amd64, bar:
        // /usr/share/x" splits after "bar", and the first package, "foo:amd64", is taken.
        const qsizetype colon = line.indexOf(QStringLiteral(": /"));
        if (colon <= 0)
            continue;
        const QString package = line.left(colon).section(QLatin1Char(','), 0, 0).trimmed();
        // Two characters are skipped, the colon and the blank, so the path starts at its slash.
        const QString path = line.mid(colon + 2).trimmed();
        if (!package.isEmpty() && !owners.contains(path))
            owners.insert(path, package);
    }
    return owners;
}

void FindUninstallCommands(QList<InstalledProgram>& programs)
{
    // Package files lie outside the user's own folders; a Flatpak has its own command.
    const QString home = QDir::homePath() + QLatin1Char('/');
    const QString userData = dataHome() + QLatin1Char('/');
    QStringList files;
    for (InstalledProgram& program : programs) {
        if (!program.flatpak.isEmpty())
            program.uninstall = QStringLiteral("flatpak uninstall ") + program.flatpak;
        else if (!program.file.startsWith(home) && !program.file.startsWith(userData))
            files << program.file;
    }
    if (files.isEmpty())
        return;
    QProcess query;
    // All files go into a single query, as one process for each program would be slow. The call
    // blocks until dpkg-query ends or the minute is over; on a timeout only the Flatpak commands
    // are set.
    query.start(QStringLiteral("dpkg-query"), QStringList{QStringLiteral("-S")} + files);
    // Without dpkg (not a Debian system) no entry has a package.
    if (!query.waitForStarted() || !query.waitForFinished(60000))
        return;
    // The exit code is not consulted: dpkg-query reports failure when one path has no owner, yet
    // still prints the owners of the others.
    const QHash<QString, QString> owners =
        ParseDpkgSearch(QString::fromUtf8(query.readAllStandardOutput()));
    for (InstalledProgram& program : programs) {
        // The lookup needs the path exactly as it was sent, and files left out of the query find
        // no owner.
        const QString package = owners.value(program.file);
        if (program.flatpak.isEmpty() && !package.isEmpty())
            program.uninstall = QStringLiteral("pkexec apt-get remove ") + package;
    }
}

QList<InstalledProgram> ListInstalledPrograms()
{
    QList<InstalledProgram> programs =
        ReadApplicationEntries(ApplicationFolders(), MessagesLocale());
    FindUninstallCommands(programs);
    return programs;
}

CommandLine SplitCommandLine(const QString& line)
{
    if (line.trimmed().isEmpty())
        return {};
    if (line.startsWith(QLatin1Char('"'))) {
        const qsizetype close = line.indexOf(QLatin1Char('"'), 1);
        // Without a closing quote the whole rest is the program and there are no arguments.
        if (close < 0)
            return {line.mid(1), QString()};
        // The quote and the blank after it are skipped: "/opt/My App/run" in quotes followed by -x
        // closes at position 16, so the arguments start at 18.
        return {line.mid(1, close - 1), line.mid(close + 2)};
    }
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        return {line.left(blank), line.mid(blank + 1)};
    return {line, QString()};
}

QString ProgramFileOf(const QString& exec)
{
    QString program;
    const qsizetype quote = exec.indexOf(QLatin1Char('"'));
    // With no opening quote, or one that is never closed, this is -1 and the first blank-separated
    // word is used instead.
    const qsizetype closing = quote >= 0 ? exec.indexOf(QLatin1Char('"'), quote + 1) : -1;
    if (closing > quote)
        program = exec.mid(quote + 1, closing - quote - 1);
    else
        program = exec.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    program = program.trimmed();
    if (program.isEmpty())
        return {};
    // A bare name such as "foo" is looked up in the PATH; the result is empty if it is not found.
    if (!QFileInfo(program).isAbsolute())
        program = QStandardPaths::findExecutable(program);
    // A folder or a file that does not exist gives an empty result, so a returned path named a
    // regular file when it was checked.
    return !program.isEmpty() && QFileInfo(program).isFile() ? program : QString();
}

} // namespace duv
