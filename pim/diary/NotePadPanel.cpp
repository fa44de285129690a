/*
 * Keeps one rich-text note in an editor and carries it between the text read at start and the file
 * on disk. The document's modified flag steers all of it: the constructor leaves it down, the
 * first edit raises it and tells the host about the file, and fileText() then answers with the
 * editor's HTML instead of the stored text. A successful save() stores what it wrote and lowers
 * the flag again.
 */
#include "pim/diary/NotePadPanel.h"

#include "pim/diary/NoteText.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "services/PageHost.h"
#include "services/ToolPanelTab.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace duv {

namespace {

const QString kNotesCaption = QStringLiteral("DUV Notes:");
const QString kNotePadFile = QStringLiteral("NotePad.txt");

} // namespace

NotePadPanel::NotePadPanel(const QString& notePadFileText, QWidget* parent)
    : QWidget(parent), Memo_Notes(new QTextEdit(this)), m_fileText(notePadFileText)
{
    setObjectName(QStringLiteral("NotePad"));
    Memo_Notes->setObjectName(QStringLiteral("Memo_Notes"));
    Memo_Notes->setAccessibleName(QStringLiteral("DUV Notes"));
    Memo_Notes->setAcceptRichText(true);

    switch (DetectNoteFormat(notePadFileText)) {
    case NoteFormat::QtRichText:
        Memo_Notes->setHtml(notePadFileText);
        break;
    case NoteFormat::Rtf:
        Memo_Notes->setPlainText(RtfToPlainText(notePadFileText));
        break;
    case NoteFormat::Plain:
        Memo_Notes->setPlainText(notePadFileText);
        break;
    }
    // Loading is no edit: fileText() takes a raised flag to mean that the editor's text replaces
    // the file's.
    Memo_Notes->document()->setModified(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(Memo_Notes);
}

void NotePadPanel::attach(PageHost& host)
{
    m_host = &host;
    // Typed notes are written at close even when there was no file at start.
    connect(Memo_Notes->document(), &QTextDocument::modificationChanged, this,
            [this](bool changed) {
                // save() lowering the flag fires this signal too; only the rise counts.
                if (changed && m_host)
                    m_host->markFilePresent(kNotePadFile);
            });
    if (ToolPanelTab* panels = host.toolPanels()) {
        const int index = panels->indexOf(kNotesCaption);
        if (index >= 0)
            panels->setPanelContent(index, this);
    }
}

QString NotePadPanel::fileText() const
{
    if (!Memo_Notes->document()->isModified())
        return m_fileText;
    // An emptied notepad is written as an empty text, not as HTML markup around nothing.
    if (Memo_Notes->document()->isEmpty())
        return QString();
    return Memo_Notes->toHtml();
}

bool NotePadPanel::save()
{
    const QString text = fileText();
    QString error;
    const QString path = DataPath(kNotePadFile);
    CreateFolderPath(DataRoot());
    if (!WriteTextFile(path, text, &error)) {
        dialogs().showError(error);
        return false;
    }
    // Only after a good write; a failed one leaves the flag up, so the edits still count as
    // unsaved.
    m_fileText = text;
    Memo_Notes->document()->setModified(false);
    if (m_host)
        m_host->markFilePresent(kNotePadFile);
    return true;
}

void NotePadPanel::addNotes()
{
    for (;;) {
        const auto answer = dialogs().inputText(
            QStringLiteral("Add Item"),
            QStringLiteral("What Note would you like to add to the list"), QString());
        if (!answer || answer->isEmpty())
            break;
        QTextCursor cursor(Memo_Notes->document());
        cursor.movePosition(QTextCursor::End);
        // The first note uses the empty document's own block, so no blank line stands above it.
        if (!Memo_Notes->document()->isEmpty())
            cursor.insertBlock();
        cursor.insertText(*answer);
    }
    if (m_host) {
        if (ToolPanelTab* panels = m_host->toolPanels()) {
            panels->slideOut(kNotesCaption);
            panels->lock();
        }
    }
    save();
}

} // namespace duv
