#pragma once
// "DUV Notes:", the notepad of the side tool panel: one rich-text note that is always at
// hand, kept in "NotePad.txt" (see pim/NoteText.h for the file's forms).
#include <QWidget>

class QTextEdit;

namespace duv {

class PageHost;

class NotePadPanel : public QWidget
{
    Q_OBJECT
public:
    // The file's text as read at start (empty when there was none).
    explicit NotePadPanel(const QString& notePadFileText, QWidget* parent = nullptr);

    // Becomes the content of the host's side panel "DUV Notes:"; "Add Notes" slides that panel
    // out. The host is told the file exists once the notepad changes, so the close writes it.
    void attach(PageHost& host);

    // What goes into "NotePad.txt": the text as it was read while the notepad is unchanged
    // (so a file is not rewritten in another form just by being opened), else the notepad as
    // rich text.
    QString fileText() const;
    // Writes "NotePad.txt" now; false (error shown) when it could not.
    bool save();

    // "Tools" -> "Add Notes": asks for notes until an empty answer, adds each as a line at the
    // end, slides the panel out, locks it open and saves the file.
    void addNotes();

    QTextEdit* editor() const { return Memo_Notes; }

private:
    QTextEdit* Memo_Notes;
    PageHost* m_host = nullptr;
    QString m_fileText;
};

} // namespace duv
