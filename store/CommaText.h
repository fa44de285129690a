#pragma once
// Comma text: several lines kept in one table cell (recipes, lyrics, free text boxes).
//
// A line is written as it is unless it holds a blank, a control character, a comma or a double
// quote; then it is put in double quotes with its own quotes doubled. Lines are joined with ","
// and nothing else. One empty line is written as "" so it differs from no lines at all, which
// is an empty cell.
//
// Reading splits unquoted text at blanks and control characters as well as at commas, which is
// why writing quotes every line that holds one.
#include <QString>
#include <QStringList>

namespace duv {

QString ToCommaText(const QStringList& lines);
QStringList FromCommaText(const QString& cell);

} // namespace duv
