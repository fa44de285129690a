#pragma once
// Hands files, folders, web addresses and "mailto:" links to the programs the desktop
// associates with them, and starts programs. Tests install a recording double.
#include <QString>
#include <QStringList>
#include <QUrl>

namespace duv {

class Shell
{
public:
    virtual ~Shell() = default;

    // Opens a web address, "mailto:" link or file: URL with its associated program.
    virtual bool openUrl(const QUrl& url) = 0;
    // Shows the file selected in the file manager (its folder where that is not possible).
    virtual bool showInFolder(const QString& path) = 0;
    // Starts a program detached.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;

    bool openFile(const QString& path) { return openUrl(QUrl::fromLocalFile(path)); }

    static Shell& instance();
    // Installs another instance (not owned), returns the previous; nullptr restores the desktop.
    static Shell* install(Shell* shell);
};

Shell& shell();

class DesktopShell : public Shell
{
public:
    bool openUrl(const QUrl& url) override;
    bool showInFolder(const QString& path) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
};

} // namespace duv
