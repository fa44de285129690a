// The "Software" side panel over a temporary XDG tree of application entries: what it lists,
// how an uninstall command line is split and started, and what Remove may delete.
#include "pim/software/InstalledSoftware.h"
#include "pim/software/SoftwarePanel.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace duv;
using namespace duv::test;

namespace {

// The keys end up in the main group, followed by an action group with a Name of its own. A reader
// that ran on past the first group would take New as a name, which the entry without a Name key in
// init() would bring to light as an extra row.
QByteArray entry(const QByteArray& keys)
{
    return "[Desktop Entry]\nType=Application\n" + keys + "\n[Desktop Action New]\nName=New\n";
}

const QString kRemoveTitle = QStringLiteral("Remove uninstall information from Registry");
const QString kRemoved = QStringLiteral("Information successfully removed from the Registry.");
const QString kRemoveFailed = QStringLiteral(
    "There was an error removing the information from the Registry.\nCheck your user rights.");

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and for a data-driven one
// around each row, so a removed entry or a queued answer does not reach the next case. A function
// ending in _data fills the table of the test whose name it extends.
class TestSoftware : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void listsTheDesktopsApplications();
    void localisedNames_data();
    void localisedNames();
    void dpkgOwners_data();
    void dpkgOwners();
    void splitCommandLine_data();
    void splitCommandLine();
    void uninstall_data();
    void uninstall();
    void doubleClickShowsTheProgramFile();
    void remove_data();
    void remove();

private:
    QString userFolder() const { return qEnvironmentVariable("XDG_DATA_HOME") + "/applications"; }
    QString systemFolder() const { return m_env->drive() + "/system/applications"; }
    // This folder lies under the user's data home and is not named in the XDG_DATA_DIRS that
    // init() sets. Paint in the list therefore shows that the panel looks here as well.
    QString flatpakFolder() const
    {
        return qEnvironmentVariable("XDG_DATA_HOME") + "/flatpak/exports/share/applications";
    }
    void load();
    QStringList captions() const;
    void select(const QString& caption) const;
    void click(const char* name) const;

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<RecordingShell> m_shell;
    std::unique_ptr<SoftwarePanel> m_panel;
};

// The environment comes first because the folder helpers depend on it, and the entries are on disk
// before a test presses Load. Together the files give four visible rows: archiver Tool, My Editor,
// Paint and Rechner.
void TestSoftware::init()
{
    m_env = std::make_unique<TestEnvironment>();
    qputenv("XDG_DATA_DIRS", (m_env->drive() + "/system").toLocal8Bit());
    qputenv("LC_ALL", "de_DE.UTF-8");
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_shell = std::make_unique<RecordingShell>();

    // The user's entry overrides the system's of the same id.
    writeFile(systemFolder() + "/org.example.Editor.desktop", entry("Name=Editor\nExec=editor"));
    // sh serves as a program that can be found on PATH, and %F is a placeholder that has to be
    // dropped before the lookup in doubleClickShowsTheProgramFile().
    writeFile(userFolder() + "/org.example.Editor.desktop", entry("Name=My Editor\nExec=sh %F"));
    writeFile(systemFolder() + "/calc.desktop",
              entry("Name=Calculator\nName[de]=Rechner\nName[fr]=Calculatrice\nExec=calc"));
    // This entry and the next two must stay out of the list: one by NoDisplay, one for want of a
    // name in its main group, one because it is a link and not an application.
    writeFile(systemFolder() + "/hidden.desktop", entry("Name=Hidden tool\nNoDisplay=true"));
    writeFile(systemFolder() + "/nameless.desktop", entry("Exec=nameless"));
    writeFile(systemFolder() + "/link.desktop",
              "[Desktop Entry]\nType=Link\nName=A link\nURL=https://example.org\n");
    // Lies one folder deeper, so the search has to go into subfolders. The file holds \s, the
    // escape of the desktop entry format for a blank, and the caption becomes archiver Tool.
    writeFile(systemFolder() + "/kde/archiver.desktop", entry("Name=archiver\\sTool"));
    // The user hides a system entry with one of their own.
    writeFile(systemFolder() + "/noisy.desktop", entry("Name=Noisy"));
    // Shares its file name with the system entry. Were the hidden one merely skipped, the system's
    // Noisy would show up in its place; it has to mask the other.
    writeFile(userFolder() + "/noisy.desktop", entry("Name=Noisy\nHidden=true"));
    writeFile(flatpakFolder() + "/org.example.Paint.desktop",
              entry("Name=Paint\nX-Flatpak=org.example.Paint\n"
                    "Exec=/usr/bin/flatpak run org.example.Paint"));

    m_panel = std::make_unique<SoftwarePanel>();
    m_panel->resize(320, 500);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
}

// Tears down in the reverse order of init(), the panel before the dialogs and the shell. The two
// variables are removed and not put back to earlier values, since init() sets them again for each
// case.
void TestSoftware::cleanup()
{
    m_panel.reset();
    m_shell.reset();
    m_dialogs.reset();
    qunsetenv("XDG_DATA_DIRS");
    qunsetenv("LC_ALL");
    m_env.reset();
}

void TestSoftware::load()
{
    QSignalSpy loaded(m_panel.get(), &SoftwarePanel::loaded);
    click("Button_LoadSoftware");
    // A second Load while the first runs is refused.
    m_panel->load();
    // wait() looks for a signal emitted from here on, so loading has to finish through the event
    // loop and not inside the click. The minute is an upper limit; the call returns with the first
    // signal.
    QVERIFY(loaded.wait(60000));
    QCOMPARE(loaded.size(), 1);
}

QStringList TestSoftware::captions() const
{
    QStringList texts;
    QTreeWidget* list = m_panel->list();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(0);
    return texts;
}

void TestSoftware::select(const QString& caption) const
{
    const QList<QTreeWidgetItem*> found = m_panel->list()->findItems(caption, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    m_panel->list()->setCurrentItem(found.first());
}

void TestSoftware::click(const char* name) const
{
    auto* button = m_panel->findChild<QPushButton*>(QLatin1String(name));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The expected order ignores case: archiver Tool stands before My Editor, whereas a plain
// comparison of character codes would put the lowercase a after Rechner.
void TestSoftware::listsTheDesktopsApplications()
{
    load();
    QCOMPARE(captions(), (QStringList{"archiver Tool", "My Editor", "Paint", "Rechner"}));
    QTreeWidget* list = m_panel->list();
    QVERIFY(list->isColumnHidden(1));
    QVERIFY(list->isColumnHidden(2));
    const QTreeWidgetItem* paint = list->topLevelItem(2);
    QCOMPARE(paint->text(1), QStringLiteral("flatpak uninstall org.example.Paint"));
    QCOMPARE(paint->text(2), flatpakFolder() + "/org.example.Paint.desktop");
    const QTreeWidgetItem* editor = list->topLevelItem(1);
    // Nobody's package owns the user's files.
    QCOMPARE(editor->text(1), QString());
    QCOMPARE(editor->text(2), userFolder() + "/org.example.Editor.desktop");
    QCOMPARE(list->topLevelItem(0)->text(2), systemFolder() + "/kde/archiver.desktop");
}

void TestSoftware::localisedNames_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("name");
    QTest::newRow("country and encoding") << "de_DE.UTF-8"
                                          << "Rechner";
    QTest::newRow("language only") << "fr"
                                   << "Calculatrice";
    QTest::newRow("country entry first") << "pt_BR"
                                         << "Calculadora BR";
    // There is no key for sr_RS, so the country is dropped but the modifier kept: sr@latin is
    // chosen ahead of plain sr, which holds the Cyrillic name.
    QTest::newRow("modifier") << "sr_RS@latin"
                              << "Kalkulator";
    QTest::newRow("none for the language") << "ja_JP.UTF-8"
                                           << "Calculator";
    QTest::newRow("C locale") << "C"
                              << "Calculator";
}

// Calls the reader directly with one folder and a locale. The LC_ALL of init() must not matter
// here: with fr the name is Calculatrice, not Rechner. A folder apart from init()'s entries keeps
// the result to one program.
void TestSoftware::localisedNames()
{
    QFETCH(QString, locale);
    QFETCH(QString, name);
    const QString folder = m_env->drive() + "/names";
    writeFile(
        folder + "/calc.desktop",
        entry("Name=Calculator\nName[de]=Rechner\nName[fr]=Calculatrice\nName[pt]=Calculadora\n"
              "Name[pt_BR]=Calculadora BR\nName[sr@latin]=Kalkulator\nName[sr]=Калкулатор"));
    const QList<InstalledProgram> programs = ReadApplicationEntries({folder}, locale);
    QCOMPARE(programs.size(), 1);
    QCOMPARE(programs.first().name, name);
}

void TestSoftware::dpkgOwners_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("package");
    QTest::newRow("one package") << "gedit: /usr/share/applications/org.gnome.gedit.desktop\n"
                                 << "/usr/share/applications/org.gnome.gedit.desktop"
                                 << "gedit";
    QTest::newRow("several packages, the first")
        << "vim-gtk3, vim-gui-common: /usr/share/applications/gvim.desktop\n"
        << "/usr/share/applications/gvim.desktop"
        << "vim-gtk3";
    // The package name has a colon of its own, so the path begins after a colon followed by a
    // blank: libfoo:amd64 stays whole and is not cut to libfoo.
    QTest::newRow("architecture qualified") << "libfoo:amd64: /usr/share/applications/foo.desktop\n"
                                            << "/usr/share/applications/foo.desktop"
                                            << "libfoo:amd64";
    // The first note also ends in the path looked up. Read as an ordinary line it would make
    // "diversion by bar from" the owner instead of bar.
    QTest::newRow("diversion notes skipped")
        << "diversion by bar from: /usr/share/applications/b.desktop\n"
           "diversion by bar to: /usr/share/applications/b.desktop.real\n"
           "bar: /usr/share/applications/b.desktop\n"
        << "/usr/share/applications/b.desktop"
        << "bar";
}

void TestSoftware::dpkgOwners()
{
    QFETCH(QString, output);
    QFETCH(QString, path);
    QFETCH(QString, package);
    QCOMPARE(ParseDpkgSearch(output).value(path), package);
}

void TestSoftware::splitCommandLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("parameters");
    QTest::newRow("quoted with parameters") << R"("/opt/My App/uninstall" --quiet --all)"
                                            << "/opt/My App/uninstall"
                                            << "--quiet --all";
    QTest::newRow("quoted alone") << R"("/opt/My App/uninstall")"
                                  << "/opt/My App/uninstall"
                                  << "";
    QTest::newRow("unquoted with a blank") << "pkexec apt-get remove gedit"
                                           << "pkexec"
                                           << "apt-get remove gedit";
    QTest::newRow("single word") << "/usr/bin/uninstall-me"
                                 << "/usr/bin/uninstall-me"
                                 << "";
    QTest::newRow("blank") << "   "
                           << ""
                           << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestSoftware::splitCommandLine()
{
    QFETCH(QString, line);
    QFETCH(QString, program);
    QFETCH(QString, parameters);
    const CommandLine split = SplitCommandLine(line);
    QCOMPARE(split.program, program);
    QCOMPARE(split.parameters, parameters);
}

void TestSoftware::uninstall_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QList<QStringList>>("started");
    QTest::newRow("flatpak, yes") << "Paint" << true
                                  << QList<QStringList>{
                                         {"flatpak", "uninstall", "org.example.Paint"}};
    QTest::newRow("flatpak, no") << "Paint" << false << QList<QStringList>{};
    // My Editor has an empty uninstall command in column 1. The question is asked all the same,
    // and a yes then starts nothing.
    QTest::newRow("no command, yes") << "My Editor" << true << QList<QStringList>{};
}

void TestSoftware::uninstall()
{
    QFETCH(QString, caption);
    QFETCH(bool, yes);
    QFETCH(QList<QStringList>, started);
    load();
    select(caption);
    m_dialogs->yesNoAnswers.enqueue(yes);
    click("Button_Uninstall");
    QCOMPARE(m_dialogs->titles, QStringList{"Uninstall Application"});
    QCOMPARE(m_dialogs->titledIcons, QList{Dialogs::BoxIcon::Warning});
    QCOMPARE(m_dialogs->questions,
             QStringList{"Are you sure you want to uninstall \"" + caption + "\" ?"});
    QCOMPARE(m_shell->started, started);
}

void TestSoftware::doubleClickShowsTheProgramFile()
{
    load();
    select(QStringLiteral("My Editor"));
    QTreeWidget* list = m_panel->list();
    const QRect rect = list->visualItemRect(list->currentItem());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    // "sh %F": the program found on PATH.
    QCOMPARE(m_shell->shownInFolder, QStringList{QStandardPaths::findExecutable("sh")});
}

// answers has one entry for each question expected, so its length also says where the sequence
// stops: a No at the first question leaves one question, a No at the second leaves two.
void TestSoftware::remove_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("user entry") << "My Editor" << QList<bool>{true, true} << true
                                << QStringList{kRemoved};
    // Both questions get a yes, yet the file has to stay. init() wrote it into the same temporary
    // tree as the user's entries, so the expected failure goes with the folder it lies in.
    QTest::newRow("system entry") << "Rechner" << QList<bool>{true, true} << false
                                  << QStringList{kRemoveFailed};
    QTest::newRow("first question cancelled")
        << "My Editor" << QList<bool>{false} << false << QStringList{};
    QTest::newRow("second question cancelled")
        << "My Editor" << QList<bool>{true, false} << false << QStringList{};
}

void TestSoftware::remove()
{
    QFETCH(QString, caption);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, removed);
    QFETCH(QStringList, shown);
    load();
    select(caption);
    // Path and captions are taken before the click, since a successful removal deletes the row
    // they come from.
    const QString file = m_panel->list()->currentItem()->text(2);
    const QStringList before = captions();
    for (bool answer : answers)
        m_dialogs->yesNoAnswers.enqueue(answer);
    click("Button_RemoveSoftware");

    QCOMPARE(m_dialogs->questions.size(), answers.size());
    QVERIFY(
        m_dialogs->questions.first().startsWith("?? CRITICAL SYSTEM OPERATION ??\n\n"
                                                "THIS ACTION DOES NOT UNINSTALL THE SOFTWARE."));
    QCOMPARE(m_dialogs->titles.first(), QStringLiteral("CRITICAL WARNING"));
    // The question that risks the system waits on No, in the error style; the rest warn.
    QCOMPARE(m_dialogs->titledIcons.first(), Dialogs::BoxIcon::Error);
    QCOMPARE(m_dialogs->titledDefaults.first(), Dialogs::DefaultAnswer::No);
    if (m_dialogs->titledIcons.size() > 1)
        QCOMPARE(m_dialogs->titledIcons[1], Dialogs::BoxIcon::Warning);
    // The third box is the closing message. Its icon tells success from failure, which the joined
    // comparison of messages and errors below cannot do.
    if (m_dialogs->titledIcons.size() > 2)
        QCOMPARE(m_dialogs->titledIcons[2],
                 removed ? Dialogs::BoxIcon::Warning : Dialogs::BoxIcon::Error);
    QCOMPARE(m_dialogs->messages + m_dialogs->errors, shown);
    QCOMPARE(QFile::exists(file), !removed);
    // Just the one row goes. The system's Editor of the same id, no longer overridden, must not
    // turn up at once: the expected list has no such caption.
    QStringList after = before;
    if (removed)
        after.removeOne(caption);
    QCOMPARE(captions(), after);
    // Removing moves the file to the trash under the user's data home instead of erasing it. The
    // fixed name fits because My Editor is the one caption removed successfully.
    if (removed)
        QVERIFY(QFile::exists(qEnvironmentVariable("XDG_DATA_HOME") +
                              "/Trash/files/org.example.Editor.desktop"));
}

QTEST_MAIN(TestSoftware)
#include "tst_software.moc"
