/*
 * Sums the expense table per category and per month, and draws both results as charts. A change in
 * the table reaches scheduleUpdate(), which queues one rebuild while the view is visible and
 * otherwise marks it stale for showEvent(). rebuild() runs SummariseExpenses() and replaces the
 * contents of both charts and the label. render() paints the same charts for printing and first
 * brings them up to date if a rebuild is still due.
 */
#include "finance/ExpenseSummary.h"

#include "finance/FinanceText.h"
#include "platform/Accessible.h"
#include "store/GridTable.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QMap>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

namespace duv {

namespace {
// Cells are read by these numbers, so they must follow the table's column order.
enum { ColCategory = 1, ColDue = 2, ColPaid = 3, ColAmount = 6 };
}

// An expense with a readable amount counts in its category even when its date is unreadable or
// outside the twelve months, so the two charts may add up to different sums. Row 0 is skipped.
ExpenseSummary SummariseExpenses(const GridTable& expenses, const QDate& today)
{
    ExpenseSummary summary;
    // Counting from the first of the month gives clean month starts: for 15 March 2024 the list
    // runs from 1 April 2023 to 1 March 2024.
    const QDate thisMonth(today.year(), today.month(), 1);
    for (int i = 11; i >= 0; --i)
        summary.months << thisMonth.addMonths(-i);
    summary.monthTotals = QList<double>(12, 0.0);
    // The map's key order gives the alphabetical list. Keys are case-sensitive, so "Food" and
    // "food" are separate categories.
    QMap<QString, double> perCategory;
    for (int row = 1; row < expenses.rowCount(); ++row) {
        // A blank record (all its cells' texts together hold only blanks) is no expense.
        if (QString::fromUtf8(expenses.rows().at(row).text()).trimmed().isEmpty())
            continue;
        // "$1,250.50" is read as 1250.5, while "1,5" or an empty amount in an otherwise filled row
        // goes to notCounted.
        const auto amount = ParseAmount(expenses.cell(row, ColAmount));
        if (!amount) {
            ++summary.notCounted;
            continue;
        }
        QString category = expenses.cell(row, ColCategory).trimmed();
        if (category.isEmpty())
            category = QStringLiteral("(none)");
        perCategory[category] += *amount;
        // The due date stands in when the paid date is empty or unreadable.
        QDate when = FinanceDate(expenses.cell(row, ColPaid));
        if (!when.isValid())
            when = FinanceDate(expenses.cell(row, ColDue));
        if (!when.isValid())
            continue;
        // Months since the first one in the list. With April 2023 first, a date in March 2024
        // gives 12 + 3 - 4 = 11, the last slot; March 2023 gives -1 and April 2024 gives 12, both
        // left out.
        const int index = (when.year() - summary.months.first().year()) * 12 + when.month() -
                          summary.months.first().month();
        if (index >= 0 && index < 12)
            summary.monthTotals[index] += *amount;
    }
    for (auto it = perCategory.cbegin(); it != perCategory.cend(); ++it)
        summary.categories << qMakePair(it.key(), it.value());
    return summary;
}

ExpenseSummaryView::ExpenseSummaryView(GridTable& expenses, QWidget* parent)
    : QWidget(parent), m_expenses(expenses)
{
    setObjectName(QStringLiteral("Panel_Summary"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* charts = new QHBoxLayout;
    auto* categories = named(new QChartView(new QChart, this), "Chart_Categories");
    setAccessible(categories, QStringLiteral("Totals per category"));
    auto* months = named(new QChartView(new QChart, this), "Chart_Months");
    setAccessible(months, QStringLiteral("Totals per month"));
    for (QChartView* view : {categories, months}) {
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumHeight(200);
        charts->addWidget(view, 1);
    }
    // Stored as plain QWidget pointers; rebuild() and render() cast them back, so both must remain
    // QChartView objects.
    m_categoryChart = categories;
    m_monthChart = months;
    layout->addLayout(charts, 1);
    Label_NotCounted = named(new QLabel(this), "Label_NotCounted");
    layout->addWidget(Label_NotCounted);

    // Many cells change at once (a row saved, an import): one rebuild for them all.
    connect(&m_expenses, &GridTable::tableReset, this, &ExpenseSummaryView::scheduleUpdate);
    connect(&m_expenses, &GridTable::cellChanged, this, &ExpenseSummaryView::scheduleUpdate);
}

// The first show builds the charts too, because m_stale starts out true.
void ExpenseSummaryView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_stale)
        rebuild();
}

ExpenseSummaryView::~ExpenseSummaryView() = default;

QString ExpenseSummaryView::notCountedText() const
{
    return QStringLiteral("not counted: %1").arg(m_summary.notCounted);
}

void ExpenseSummaryView::scheduleUpdate()
{
    // Nobody looks at a hidden summary; a large table is summed only when it shows.
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    // Further changes before the timer fires are covered by the rebuild already queued.
    if (m_pending)
        return;
    m_pending = true;
    // A zero timer fires once control is back in the event loop, when the running batch of changes
    // is done. With this view as its context it is dropped if the view is destroyed first.
    QTimer::singleShot(0, this, &ExpenseSummaryView::rebuild);
}

// Also called directly by showEvent() and render(); a timer queued earlier still fires and simply
// builds the charts again.
void ExpenseSummaryView::rebuild()
{
    m_pending = false;
    m_stale = false;
    m_summary = SummariseExpenses(m_expenses, QDate::currentDate());
    const QLocale locale;

    QChart* byCategory = static_cast<QChartView*>(m_categoryChart)->chart();
    // Old series and axes have to leave the chart first, or each rebuild would add another set
    // beside them.
    byCategory->removeAllSeries();
    for (QAbstractAxis* axis : byCategory->axes())
        byCategory->removeAxis(axis);
    byCategory->setTitle(QStringLiteral("Totals per category"));
    byCategory->legend()->hide();
    auto* set = new QBarSet(QStringLiteral("Amount"));
    QStringList names;
    // Names and values are filled in step, since a bar finds its label by position.
    for (const auto& [name, total] : std::as_const(m_summary.categories)) {
        names << name;
        *set << total;
    }
    auto* bars = new QBarSeries;
    bars->append(set);
    // A series can be attached to an axis only when both belong to the chart, so the adding comes
    // first. The chart then owns them.
    byCategory->addSeries(bars);
    auto* categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(names);
    byCategory->addAxis(categoryAxis, Qt::AlignBottom);
    bars->attachAxis(categoryAxis);
    auto* amountAxis = new QValueAxis;
    amountAxis->setLabelFormat(QStringLiteral("%.2f"));
    byCategory->addAxis(amountAxis, Qt::AlignLeft);
    bars->attachAxis(amountAxis);

    QChart* byMonth = static_cast<QChartView*>(m_monthChart)->chart();
    byMonth->removeAllSeries();
    for (QAbstractAxis* axis : byMonth->axes())
        byMonth->removeAxis(axis);
    byMonth->setTitle(QStringLiteral("Totals of the last 12 months"));
    byMonth->legend()->hide();
    auto* line = new QLineSeries;
    QStringList monthNames;
    double top = 0;
    for (int i = 0; i < m_summary.months.size(); ++i) {
        // The month's index serves as x, because a category axis places its n-th label at position
        // n.
        line->append(i, m_summary.monthTotals[i]);
        monthNames << locale.toString(m_summary.months[i], QStringLiteral("MMM yy"));
        top = std::max(top, m_summary.monthTotals[i]);
    }
    byMonth->addSeries(line);
    auto* monthAxis = new QBarCategoryAxis;
    monthAxis->append(monthNames);
    byMonth->addAxis(monthAxis, Qt::AlignBottom);
    line->attachAxis(monthAxis);
    auto* totalAxis = new QValueAxis;
    totalAxis->setLabelFormat(QStringLiteral("%.2f"));
    // Leaves a tenth of headroom: a top of 200 gives an axis up to 220. Without a positive total
    // the range is 0 to 1, so it never collapses to nothing.
    totalAxis->setRange(0, top > 0 ? top * 1.1 : 1);
    byMonth->addAxis(totalAxis, Qt::AlignLeft);
    line->attachAxis(totalAxis);

    Label_NotCounted->setText(notCountedText());
}

// A print cannot wait for the timer or the next show, so an overdue rebuild runs here at once.
void ExpenseSummaryView::render(QPainter& painter, const QRect& target)
{
    if (m_pending || m_stale)
        rebuild();
    // For a target 1000 high starting at 0, the first chart takes 0 to 480, the second 500 to 940,
    // and the count of left-out amounts the strip of 50 at the bottom.
    const int half = target.height() / 2;
    const QRect top(target.left(), target.top(), target.width(), half - 20);
    const QRect bottom(target.left(), target.top() + half, target.width(), half - 60);
    static_cast<QChartView*>(m_categoryChart)->render(&painter, top);
    static_cast<QChartView*>(m_monthChart)->render(&painter, bottom);
    painter.drawText(QRect(target.left(), target.bottom() - 50, target.width(), 50),
                     Qt::AlignLeft | Qt::AlignVCenter, notCountedText());
}

} // namespace duv
