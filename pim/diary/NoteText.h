#pragma once
// The notepad file's forms. The notepad is rich text and is written as Qt's own rich-text
// HTML, which Qt reads back exactly as it wrote it. A file written by the old Windows program
// holds RTF, which Qt cannot read: its text is taken out (without its formatting). Anything
// else is plain text and is shown exactly as it is, tags and braces included.
#include <QString>

namespace duv {

enum class NoteFormat { Plain, QtRichText, Rtf };

NoteFormat DetectNoteFormat(const QString& fileText);
// The text of an RTF document: paragraphs as lines, "\'hh" as Windows-1252, "\uN" as Unicode;
// font, colour, style and other tables and pictures left out.
QString RtfToPlainText(const QString& rtf);

} // namespace duv
