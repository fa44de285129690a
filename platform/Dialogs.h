#pragma once
// The one way the suite talks to the user in a modal box: messages, questions, text input
// and the file and folder choosers, plus notices that wait for nobody. The program installs
// the Qt boxes; tests install a scripted double; a close started by a signal installs the
// console form, which asks nobody and prints to standard error.
#include <QColor>
#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QDialog;
class QDialogButtonBox;
class QLayout;

class QPrinter;
class QWidget;

namespace duv {

// What the print-settings dialog of a grid list lets the user change before the preview.
struct GridPrintSettings
{
    QString title;              // printed at the top of every page
    QStringList columnTitles;   // the grid's header texts, to choose columns by
    QList<bool> printedColumns; // one per column
    bool landscape = false;
    QMarginsF marginsMm{10, 10, 10, 10};
};

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // An information box with one OK button.
    virtual void showMessage(const QString& text) = 0;
    // The application's error box: an operation failed and stopped.
    virtual void showError(const QString& text) = 0;
    // A notice that stops nothing: the program goes on while it shows, and the user closes
    // it when read. For what the user should know but need not answer, such as at start-up.
    virtual void notify(const QString& title, const QString& text) = 0;
    // Yes and No; true on Yes.
    virtual bool askYesNo(const QString& text) = 0;
    // The same boxes under a title of their own instead of the program's name.
    // A question that risks the user's system waits on No.
    enum class BoxIcon { Information, Warning, Error };
    enum class DefaultAnswer { Yes, No };
    virtual void showTitledMessage(const QString& title, const QString& text, BoxIcon icon);
    virtual bool askTitledYesNo(const QString& title, const QString& text,
                                BoxIcon icon = BoxIcon::Information,
                                DefaultAnswer preset = DefaultAnswer::Yes);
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

    // Printing. Without a screen (the base and console forms) every print dialog is cancelled.
    // The print dialog, which also serves as the printer set-up: sets the printer up; false
    // when cancelled.
    virtual bool printDialog(QPrinter& printer);
    // The grid list's print settings; false when cancelled.
    virtual bool gridPrintSettings(GridPrintSettings& settings);
    // The "Preview" window over the pages render draws ("Previous", "Next", "Print",
    // "Close"); true when the user chose "Print", the printer then being set up to print on.
    virtual bool printPreview(QPrinter& printer, const std::function<void(QPrinter*)>& render);

    // A password, typed unseen; nullopt when cancelled (always so in the base and console
    // forms).
    virtual std::optional<QString> inputPassword(const QString& caption, const QString& prompt);

    // The font and colour choosers, starting from the current choice; nullopt when cancelled
    // (always so in the base and console forms).
    virtual std::optional<QFont> chooseFont(const QFont& current);
    virtual std::optional<QColor> chooseColor(const QColor& current);
    // One entry of a list (a scanner, say); its index, nullopt when cancelled (always so in
    // the base and console forms).
    virtual std::optional<int> chooseItem(const QString& caption, const QString& prompt,
                                          const QStringList& items);

    // The installed instance; the Qt boxes unless something else was installed.
    static Dialogs& instance();
    // Installs another instance (not owned) and returns the previous one; nullptr restores
    // the Qt boxes.
    static Dialogs* install(Dialogs* dialogs);
};

// Shorthand for Dialogs::instance().
Dialogs& dialogs();

// OK and Cancel at the foot of a dialog of ours, accepting and rejecting it.
QDialogButtonBox* AddOkCancelButtons(QDialog& box, QLayout& layout);

// Modal Qt boxes over the application's active window.
class QtDialogs : public Dialogs
{
public:
    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    // A box without modality, deleted when closed.
    void notify(const QString& title, const QString& text) override;
    bool askYesNo(const QString& text) override;
    void showTitledMessage(const QString& title, const QString& text, BoxIcon icon) override;
    bool askTitledYesNo(const QString& title, const QString& text,
                        BoxIcon icon = BoxIcon::Information,
                        DefaultAnswer preset = DefaultAnswer::Yes) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& value) override;
    QString openFileName(const QString& caption, const QString& folder,
                         const QString& filter) override;
    QStringList openFileNames(const QString& caption, const QString& folder,
                              const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& folder, const QString& filter,
                         const QString& defaultSuffix) override;
    QString folderName(const QString& caption, const QString& folder) override;
    bool printDialog(QPrinter& printer) override;
    bool gridPrintSettings(GridPrintSettings& settings) override;
    bool printPreview(QPrinter& printer, const std::function<void(QPrinter*)>& render) override;
    std::optional<QString> inputPassword(const QString& caption, const QString& prompt) override;
    std::optional<QFont> chooseFont(const QFont& current) override;
    std::optional<QColor> chooseColor(const QColor& current) override;
    std::optional<int> chooseItem(const QString& caption, const QString& prompt,
                                  const QStringList& items) override;
};

// For runs with nobody at the screen: texts go to standard error, questions are answered
// No, choosers are cancelled.
class ConsoleDialogs : public Dialogs
{
public:
    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    void notify(const QString& title, const QString& text) override;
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
    bool printDialog(QPrinter&) override { return false; }
    bool gridPrintSettings(GridPrintSettings&) override { return false; }
    bool printPreview(QPrinter&, const std::function<void(QPrinter*)>&) override { return false; }
};

} // namespace duv
