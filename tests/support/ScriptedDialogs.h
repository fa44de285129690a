#pragma once
// The test double of the Dialogs seam: records every text shown and answers from queues, so
// no test ever waits on a modal box. Installed for its lifetime.
#include "platform/Dialogs.h"

#include <QQueue>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

namespace duv::test {

class ScriptedDialogs : public Dialogs
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Every message, error and question text in the order shown.
    QStringList shown;
    QStringList messages;
    QStringList errors;
    QStringList questions;
    // The titles of the boxes shown under a title of their own, in order.
    QStringList titles;
    // The icons of those boxes, in the same order, and the answer each question waited on.
    QList<BoxIcon> titledIcons;
    QList<DefaultAnswer> titledDefaults;
    // Notices, which wait for nobody and so are not among the texts shown: titles and texts.
    QStringList noticeTitles;
    QStringList notices;

    // Run while a message, error or question is up, to do to the windows below what a real box
    // does (take the pointer and the focus).
    std::function<void()> whileShown;

    // Answers, taken in order; an empty queue answers No / cancels.
    QQueue<bool> yesNoAnswers;
    QQueue<std::optional<QString>> textAnswers;
    QQueue<QString> fileAnswers;      // open, save and folder choosers
    QQueue<QStringList> filesAnswers; // multi-file open

    // The captions and start folders the choosers were opened with.
    QStringList chooserCaptions;
    QStringList chooserFolders;

    // Printing. Unlike the other boxes, an empty answer queue accepts: the print dialogs
    // answer from printAnswers, the grid print settings from gridSettingsAnswers and the
    // preview from previewAnswers. Every printer the program sets up through a print dialog or
    // the preview - whether accepted or not - prints into printFile (a PDF in a temporary
    // folder of this double when unset), so nothing reaches a real printer; preparePrinter,
    // when set, may then change the printer (resolution, full page).
    QQueue<bool> printAnswers;
    QQueue<bool> gridSettingsAnswers;
    QQueue<bool> previewAnswers;
    QString printFile;
    std::function<void(QPrinter&)> preparePrinter;
    // Applied to the settings before an accepted grid print-settings dialog returns.
    std::function<void(GridPrintSettings&)> editGridSettings;
    // Font and colour choosers; an empty queue cancels.
    QQueue<QFont> fontAnswers;
    QQueue<QColor> colorAnswers;
    // List choosers: the index chosen; an empty queue cancels. The lists offered and their
    // captions, in order.
    QQueue<int> itemAnswers;
    QList<QStringList> itemsOffered;
    QStringList itemCaptions;
    int printDialogs = 0;
    int previews = 0;
    QList<GridPrintSettings> gridSettingsShown;
    // The file the last printer was pointed at.
    QString printedFile() const { return m_printedFile; }

    // Answered from textAnswers, like inputText; the prompt is recorded as a question.
    std::optional<QString> inputPassword(const QString& caption, const QString& prompt) override;
    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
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
    std::optional<QFont> chooseFont(const QFont& current) override;
    std::optional<QColor> chooseColor(const QColor& current) override;
    std::optional<int> chooseItem(const QString& caption, const QString& prompt,
                                  const QStringList& items) override;

private:
    QString nextFile(const QString& caption, const QString& folder);
    void pointPrinter(QPrinter& printer);
    Dialogs* m_previous;
    QTemporaryDir m_printDir;
    QString m_printedFile;
};

} // namespace duv::test
