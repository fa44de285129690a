#pragma once
// Where the money goes: the expense table summed per category and per month, for the
// summary charts of the expenses page.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QLabel;
class QPainter;

namespace duv {

class GridTable;

struct ExpenseSummary
{
    // Per category, in alphabetical order; expenses without one under "(none)".
    QList<QPair<QString, double>> categories;
    // The first day of each of the last twelve months, oldest first, and their totals (by the
    // date paid, the due date while unpaid).
    QList<QDate> months;
    QList<double> monthTotals;
    // Expenses whose amount is no number: left out of every total.
    int notCounted = 0;
};

ExpenseSummary SummariseExpenses(const GridTable& expenses, const QDate& today);

// The two charts and the count of amounts left out, kept up to date with the table.
class ExpenseSummaryView : public QWidget
{
    Q_OBJECT
public:
    explicit ExpenseSummaryView(GridTable& expenses, QWidget* parent = nullptr);
    ~ExpenseSummaryView() override;

    const ExpenseSummary& summary() const { return m_summary; }
    QString notCountedText() const;
    // Draws both charts into the rectangle (for printing).
    void render(QPainter& painter, const QRect& target);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scheduleUpdate();
    void rebuild();

    GridTable& m_expenses;
    ExpenseSummary m_summary;
    bool m_pending = false;
    bool m_stale = true; // changed while hidden: rebuilt when next shown
    QWidget* m_categoryChart = nullptr;
    QWidget* m_monthChart = nullptr;
    QLabel* Label_NotCounted = nullptr;
};

} // namespace duv
