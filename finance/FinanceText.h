#pragma once
// How the finance pages write dates and amounts into their tables. Both are stored as text a
// table file carries between machines, so they never follow the desktop's language.
#include <QDate>
#include <QString>
#include <optional>

namespace duv {

// "Mar, 05, 2024": English month abbreviations whatever the desktop's language.
QString FinanceDateText(const QDate& date);
// The date such a text names; invalid when it names none.
QDate FinanceDate(const QString& text);

// An amount as a table holds it, read with "." as the decimal point; a leading "$" and ","
// between thousands are allowed. nullopt when the text is no amount.
std::optional<double> ParseAmount(const QString& text);
// The amount with two decimals and "." as the decimal point ("1234.50").
QString AmountText(double amount);

} // namespace duv
