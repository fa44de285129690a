#pragma once
// The one way the suite talks to the user in a modal box: messages, questions, text input
// and the file and folder choosers. The program installs the Qt boxes; tests install a
// scripted double; a close started by a signal installs the console form, which asks
// nobody and prints to standard error.
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace duv {

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // An information box with one OK button.
    virtual void showMessage(const QString& text) = 0;
    // The application's error box: an operation failed and stopped.
    virtual void showError(const QString& text) = 0;
    // Yes and No; true on Yes.
    virtual bool askYesNo(const QString& text) = 0;
    // A line of text; nullopt when cancelled.
    virtual std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                             const QString& value) = 0;
    // File and folder choosers; an empty result means cancelled.
    virtual QString openFileName(const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    virtual QStringList openFileNames(const QString& caption, const QString& folder,
                                      const QString& filter) = 0;
    virtual QString saveFileName(const QString& caption, const QString& folder,
                                 const QString& filter, const QString& defaultSuffix) = 0;
    virtual QString folderName(const QString& caption, const QString& folder) = 0;

    // The installed instance; the Qt boxes unless something else was installed.
    static Dialogs& instance();
    // Installs another instance (not owned) and returns the previous one; nullptr restores
    // the Qt boxes.
    static Dialogs* install(Dialogs* dialogs);
};

// Shorthand for Dialogs::instance().
Dialogs& dialogs();

// Modal Qt boxes over the application's active window.
class QtDialogs : public Dialogs
{
public:
    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    bool askYesNo(const QString& text) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& value) override;
    QString openFileName(const QString& caption, const QString& folder,
                         const QString& filter) override;
    QStringList openFileNames(const QString& caption, const QString& folder,
                              const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& folder, const QString& filter,
                         const QString& defaultSuffix) override;
    QString folderName(const QString& caption, const QString& folder) override;
};

// For runs with nobody at the screen: texts go to standard error, questions are answered
// No, choosers are cancelled.
class ConsoleDialogs : public Dialogs
{
public:
    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    bool askYesNo(const QString& text) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& value) override;
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QStringList openFileNames(const QString&, const QString&, const QString&) override
    {
        return {};
    }
    QString saveFileName(const QString&, const QString&, const QString&, const QString&) override
    {
        return {};
    }
    QString folderName(const QString&, const QString&) override { return {}; }
};

} // namespace duv
