#pragma once
// The test double of the Dialogs seam: records every text shown and answers from queues, so
// no test ever waits on a modal box. Installed for its lifetime.
#include "platform/Dialogs.h"

#include <QQueue>
#include <QStringList>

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

    // Answers, taken in order; an empty queue answers No / cancels.
    QQueue<bool> yesNoAnswers;
    QQueue<std::optional<QString>> textAnswers;
    QQueue<QString> fileAnswers;     // open, save and folder choosers
    QQueue<QStringList> filesAnswers; // multi-file open

    // The captions and start folders the choosers were opened with.
    QStringList chooserCaptions;
    QStringList chooserFolders;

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

private:
    QString nextFile(const QString& caption, const QString& folder);
    Dialogs* m_previous;
};

} // namespace duv::test
