#include "finance/FinanceText.h"

#include <QLocale>
#include <QRegularExpression>

namespace duv {

namespace {
const QString kDateFormat = QStringLiteral("MMM, dd, yyyy");
}

QString FinanceDateText(const QDate& date)
{
    return QLocale::c().toString(date, kDateFormat);
}

QDate FinanceDate(const QString& text)
{
    // Read by hand: a summary of a large table reads every date, and a general format parser
    // is many times slower.
    static const QStringList months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QString t = text.trimmed();
    const QStringList parts = t.split(QStringLiteral(", "));
    if (parts.size() != 3)
        return {};
    const int month = int(months.indexOf(parts[0])) + 1;
    bool dayOk = false;
    bool yearOk = false;
    const int day = parts[1].toInt(&dayOk);
    const int year = parts[2].toInt(&yearOk);
    if (month < 1 || !dayOk || !yearOk || parts[2].size() != 4)
        return {};
    return QDate(year, month, day);
}

std::optional<double> ParseAmount(const QString& text)
{
    QString t = text.trimmed();
    if (t.startsWith(u'$'))
        t = t.mid(1).trimmed();
    // Group separators only where they separate thousands, so "1,5" is not read as 15.
    static const QRegularExpression amount(
        QStringLiteral("^[+-]?(\\d{1,3}(,\\d{3})+|\\d+)(\\.\\d*)?$|^[+-]?\\.\\d+$"));
    if (!amount.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(QString(t).remove(u','), &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QString AmountText(double amount)
{
    return QString::number(amount, 'f', 2);
}

} // namespace duv
