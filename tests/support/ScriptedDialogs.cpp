/*
 * Takes the place of the Dialogs seam for its lifetime and answers from queues that a test fills
 * beforehand, recording what was asked. Each dialog takes one answer from the front of its queue,
 * and an empty queue gives a fixed default: questions, inputs and choosers are declined, while
 * print dialogs are accepted. Message boxes and yes/no questions also run the whileShown hook,
 * which lets a test act while a box would be open. The previous Dialogs is put back on
 * destruction, so nested instances must end in reverse order.
 */
#include "tests/support/ScriptedDialogs.h"

#include <QPrinter>

namespace duv::test {

ScriptedDialogs::ScriptedDialogs() : m_previous(Dialogs::install(this)) {}

ScriptedDialogs::~ScriptedDialogs()
{
    Dialogs::install(m_previous);
}

void ScriptedDialogs::showMessage(const QString& text)
{
    // The text is recorded before the hook runs, so the hook already finds it in the lists.
    shown << text;
    messages << text;
    if (whileShown)
        whileShown();
}

void ScriptedDialogs::showError(const QString& text)
{
    shown << text;
    errors << text;
    if (whileShown)
        whileShown();
}

// Notices do not join the shown list and do not run the hook, unlike the boxes.
void ScriptedDialogs::notify(const QString& title, const QString& text)
{
    noticeTitles << title;
    notices << text;
}

bool ScriptedDialogs::askYesNo(const QString& text)
{
    shown << text;
    questions << text;
    if (whileShown)
        whileShown();
    // The answer is taken after the hook, which can therefore still queue one. With none queued
    // the reply is no.
    return yesNoAnswers.isEmpty() ? false : yesNoAnswers.dequeue();
}

void ScriptedDialogs::showTitledMessage(const QString& title, const QString& text, BoxIcon icon)
{
    titles << title;
    titledIcons << icon;
    // The text goes on to the untitled version, so it also lands in shown and in errors or
    // messages. Every icon but Error counts as a message.
    if (icon == BoxIcon::Error)
        showError(text);
    else
        showMessage(text);
}

bool ScriptedDialogs::askTitledYesNo(const QString& title, const QString& text, BoxIcon icon,
                                     DefaultAnswer preset)
{
    titles << title;
    titledIcons << icon;
    // The preset button is only recorded; the reply comes from yesNoAnswers whatever the preset
    // is.
    titledDefaults << preset;
    return askYesNo(text);
}

std::optional<QString> ScriptedDialogs::inputText(const QString& caption, const QString& prompt,
                                                  const QString&)
{
    shown << prompt;
    questions << prompt;
    chooserCaptions << caption;
    // Text and password prompts draw on the same queue, so answers must be queued in the order in
    // which the prompts of both kinds appear. An entry of nullopt scripts a cancelled prompt in
    // between.
    return textAnswers.isEmpty() ? std::nullopt : textAnswers.dequeue();
}

std::optional<QString> ScriptedDialogs::inputPassword(const QString&, const QString& prompt)
{
    shown << prompt;
    questions << prompt;
    return textAnswers.isEmpty() ? std::nullopt : textAnswers.dequeue();
}

QString ScriptedDialogs::nextFile(const QString& caption, const QString& folder)
{
    chooserCaptions << caption;
    chooserFolders << folder;
    // Opening one file, saving and choosing a folder all take from this one queue, in call order.
    // An empty string is the reply when nothing is queued.
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString ScriptedDialogs::openFileName(const QString& caption, const QString& folder, const QString&)
{
    return nextFile(caption, folder);
}

QStringList ScriptedDialogs::openFileNames(const QString& caption, const QString& folder,
                                           const QString&)
{
    chooserCaptions << caption;
    chooserFolders << folder;
    // Multiple selection has a queue of its own, where one entry is the whole list of files for
    // one call.
    return filesAnswers.isEmpty() ? QStringList() : filesAnswers.dequeue();
}

QString ScriptedDialogs::saveFileName(const QString& caption, const QString& folder, const QString&,
                                      const QString&)
{
    return nextFile(caption, folder);
}

QString ScriptedDialogs::folderName(const QString& caption, const QString& folder)
{
    return nextFile(caption, folder);
}

void ScriptedDialogs::pointPrinter(QPrinter& printer)
{
    m_printedFile =
        printFile.isEmpty() ? m_printDir.filePath(QStringLiteral("printed.pdf")) : printFile;
    // Printing goes to a PDF file, so no real printer is needed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_printedFile);
    // Runs last, so what the hook sets on the printer overrides the settings above.
    if (preparePrinter)
        preparePrinter(printer);
}

bool ScriptedDialogs::printDialog(QPrinter& printer)
{
    ++printDialogs;
    // The printer is redirected even when the queued answer is to cancel.
    pointPrinter(printer);
    return printAnswers.isEmpty() ? true : printAnswers.dequeue();
}

bool ScriptedDialogs::gridPrintSettings(GridPrintSettings& settings)
{
    // Recorded ahead of the edit hook, so the list shows the settings as the dialog was offered
    // them.
    gridSettingsShown << settings;
    const bool accept = gridSettingsAnswers.isEmpty() ? true : gridSettingsAnswers.dequeue();
    // A cancelled dialog leaves the caller's settings untouched, since the hook runs only on
    // acceptance.
    if (accept && editGridSettings)
        editGridSettings(settings);
    return accept;
}

bool ScriptedDialogs::printPreview(QPrinter& printer, const std::function<void(QPrinter*)>&)
{
    // The paint callback is not called, so a preview here is counted and pointed at the file but
    // draws no pages.
    ++previews;
    pointPrinter(printer);
    return previewAnswers.isEmpty() ? true : previewAnswers.dequeue();
}

std::optional<QFont> ScriptedDialogs::chooseFont(const QFont&)
{
    if (fontAnswers.isEmpty())
        return std::nullopt;
    return fontAnswers.dequeue();
}

std::optional<QColor> ScriptedDialogs::chooseColor(const QColor&)
{
    if (colorAnswers.isEmpty())
        return std::nullopt;
    return colorAnswers.dequeue();
}

std::optional<int> ScriptedDialogs::chooseItem(const QString& caption, const QString&,
                                               const QStringList& items)
{
    itemCaptions << caption;
    itemsOffered << items;
    if (itemAnswers.isEmpty())
        return std::nullopt;
    // The queued number is returned as it is, without a check against the items offered; nullopt
    // above stands for a cancelled choice.
    return itemAnswers.dequeue();
}

} // namespace duv::test
