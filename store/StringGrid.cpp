#include "store/StringGrid.h"

#include "store/GridTable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>

namespace duv {

StringGrid::StringGrid(GridTable& table, const QString& name, QWidget* parent)
    : QTableView(parent), m_table(table), m_model(new GridModel(table, this))
{
    setObjectName(name);
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    // Fixed row heights let the view place 100,000 rows without measuring any of them.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);

    connect(m_model, &QAbstractItemModel::modelReset, this, &StringGrid::onModelReset);
    connect(&m_table, &GridTable::columnWidthChanged, this, &StringGrid::applyColumnWidth);
    connect(&m_table, &GridTable::currentRowChanged, this, [this] { showTableSelection(true); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &StringGrid::takeViewSelection);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &StringGrid::takeViewSelection);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        Q_EMIT cellClicked(m_model->tableRow(index.row()), index.column());
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        Q_EMIT cellDoubleClicked(m_model->tableRow(index.row()), index.column());
    });

    onModelReset();
}

void StringGrid::setEditable(bool editable)
{
    m_model->setEditable(editable);
    setEditTriggers(editable
                        ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed
                        : QAbstractItemView::NoEditTriggers);
}

void StringGrid::applyColumnWidth(int column)
{
    const int width = m_table.columnWidth(column);
    setColumnHidden(column, width <= 0);
    if (width > 0)
        setColumnWidth(column, width);
}

void StringGrid::applyAllColumnWidths()
{
    for (int c = 0; c < m_table.columnCount(); ++c)
        applyColumnWidth(c);
}

void StringGrid::onModelReset()
{
    // A model reset rebuilds the headers, which forgets the widths, and drops the selection.
    applyAllColumnWidths();
    showTableSelection(false);
}

void StringGrid::showTableSelection(bool scroll)
{
    if (m_syncing)
        return;
    m_syncing = true;
    QItemSelectionModel* selection = selectionModel();
    const int current = m_table.currentRow();
    const int shownCurrent = m_model->modelRow(current);
    const int columns = m_model->columnCount();
    int first = 0;
    int last = 0;
    // A current row the search hides leaves the view without a selection; the table keeps it.
    if (shownCurrent >= 0 && columns > 0 &&
        m_model->modelRange(std::min(m_table.selectionTop(), current),
                            std::max(m_table.selectionBottom(), current), &first, &last)) {
        int column = currentIndex().isValid() ? currentIndex().column() : m_table.fixedColumns();
        column = std::clamp(column, 0, columns - 1);
        const QModelIndex currentIndex = m_model->index(shownCurrent, column);
        selection->setCurrentIndex(currentIndex, QItemSelectionModel::NoUpdate);
        selection->select(
            QItemSelection(m_model->index(first, 0), m_model->index(last, columns - 1)),
            QItemSelectionModel::ClearAndSelect);
        if (scroll)
            scrollTo(currentIndex);
    } else {
        selection->clear();
    }
    m_syncing = false;
}

void StringGrid::takeViewSelection()
{
    if (m_syncing)
        return;
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return;
    m_syncing = true;
    const int current = m_model->tableRow(index.row());
    int top = current;
    int bottom = current;
    const QItemSelection ranges = selectionModel()->selection();
    if (!ranges.isEmpty()) {
        top = m_model->tableRow(ranges.front().top());
        bottom = m_model->tableRow(ranges.front().bottom());
        for (const QItemSelectionRange& range : ranges) {
            top = std::min(top, m_model->tableRow(range.top()));
            bottom = std::max(bottom, m_model->tableRow(range.bottom()));
        }
    }
    m_table.setCurrentRow(current);
    // The view moves its current cell before it selects the new rows; until then the old
    // range is stale and only the current row counts.
    if (current >= top && current <= bottom)
        m_table.setSelection(top, bottom);
    m_syncing = false;
}

GridSearchBar::GridSearchBar(GridTable& table, QWidget* parent)
    : QWidget(parent), m_caption(new QLabel(this)), m_line(new QLineEdit(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_caption);
    layout->addWidget(m_line, 1);
    m_caption->setBuddy(m_line);
    m_line->setClearButtonEnabled(true);
    connect(m_line, &QLineEdit::textChanged, &table, &GridTable::narrowDown);
}

void GridSearchBar::setCaption(const QString& text)
{
    m_caption->setText(text);
}

} // namespace duv
