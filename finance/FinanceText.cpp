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
    return QLocale::c().toDate(text.trimmed(), kDateFormat);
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
