/*
 * Shows a table in a Qt view and offers three bars that narrow it, find a text in it and jump by
 * letter. The table owns the current row and selection; the grid copies them into the view when
 * the table reports a move, and back when the user moves in the view, with one flag keeping the
 * two copies from triggering each other. The bars do not set the view's selection themselves: they
 * change the table and the grid follows. Table rows count the header as row 0 while view rows are
 * the model's, so row numbers are translated at every crossing.
 */
#include "store/StringGrid.h"

#include "store/GridTable.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace duv {

StringGrid::StringGrid(GridTable& table, const QString& name, QWidget* parent)
    : QTableView(parent), m_table(table), m_model(new GridModel(table, this))
{
    setObjectName(name);
    // The connections below must come after this call: setModel gives the view a new selection
    // model, and the view's own reset handling has to be connected first so that it runs before
    // onModelReset.
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // One unbroken block of whole rows is what the table's top and bottom can express.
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
    // The view reports model rows; listeners get table rows, which differ by the header and by the
    // rows a search hides.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        Q_EMIT cellClicked(m_model->tableRow(index.row()), index.column());
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        Q_EMIT cellDoubleClicked(m_model->tableRow(index.row()), index.column());
    });

    // No reset has been signalled yet, so the first widths and selection are applied by hand.
    onModelReset();
}

// Switches the model and the view together, since Qt opens an editor only when the item is
// editable and a trigger asks for it.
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

// Table to view. The range is widened to take in the current row: with rows 3 to 5 selected and
// row 7 current, 3 to 7 is shown.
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
        // Keeps the cursor in the column the user was in, or starts after the fixed columns. The
        // clamp matters when the table became narrower: column 4 of a table now 3 wide becomes
        // column 2. It needs the columns > 0 test above, or its upper bound would be below its
        // lower one.
        int column = currentIndex().isValid() ? currentIndex().column() : m_table.fixedColumns();
        column = std::clamp(column, 0, columns - 1);
        const QModelIndex currentIndex = m_model->index(shownCurrent, column);
        // NoUpdate moves only the cursor; the select call below then replaces the whole selection
        // in one step.
        selection->setCurrentIndex(currentIndex, QItemSelectionModel::NoUpdate);
        selection->select(
            QItemSelection(m_model->index(first, 0), m_model->index(last, columns - 1)),
            QItemSelectionModel::ClearAndSelect);
        if (scroll)
            scrollTo(currentIndex);
    } else {
        // Also drops the view's current index. The signals this sends reach takeViewSelection,
        // which m_syncing turns away, so the table's row survives.
        selection->clear();
    }
    m_syncing = false;
}

// View to table. Runs for both selection signals, because either the cursor or the range can
// change without the other.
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
    // The selection may come in several pieces, so the span from the lowest to the highest row is
    // taken: 2 to 4 and 5 to 6 give 2 to 6. In table rows that span also covers hidden rows lying
    // between shown ones.
    if (!ranges.isEmpty()) {
        top = m_model->tableRow(ranges.front().top());
        bottom = m_model->tableRow(ranges.front().bottom());
        for (const QItemSelectionRange& range : ranges) {
            top = std::min(top, m_model->tableRow(range.top()));
            bottom = std::max(bottom, m_model->tableRow(range.bottom()));
        }
    }
    // A click on row 9 while 3 to 5 is selected first arrives with current 9 and the old range, so
    // only the row is set; the selection signal that follows brings 9 to 9.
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
    // A mnemonic in the caption moves the focus to the line.
    m_caption->setBuddy(m_line);
    m_line->setClearButtonEnabled(true);
    // Runs on every change of the text, including the clear button, which sends an empty text.
    connect(m_line, &QLineEdit::textChanged, &table, &GridTable::narrowDown);
}

void GridSearchBar::setCaption(const QString& text)
{
    m_caption->setText(text);
}

GridFindBar::GridFindBar(StringGrid& grid, int column, QWidget* parent)
    : QWidget(parent), m_grid(grid), m_table(grid.table()), m_column(column),
      m_line(new QLineEdit(this)), m_next(new QPushButton(QStringLiteral("Find &next"), this)),
      m_previous(new QPushButton(QStringLiteral("Find &previous"), this)),
      m_highlight(new QCheckBox(QStringLiteral("Highlight"), this)),
      m_matchCase(new QCheckBox(QStringLiteral("Match case"), this)), m_result(new QLabel(this))
{
    setObjectName(grid.objectName() + QStringLiteral("_SearchBar"));
    m_line->setObjectName(QStringLiteral("FindText"));
    m_line->setAccessibleName(QStringLiteral("Find"));
    m_line->setClearButtonEnabled(true);
    m_next->setObjectName(QStringLiteral("FindNext"));
    m_previous->setObjectName(QStringLiteral("FindPrevious"));
    m_highlight->setObjectName(QStringLiteral("Highlight"));
    m_matchCase->setObjectName(QStringLiteral("MatchCase"));
    m_result->setObjectName(QStringLiteral("FindResult"));
    // Room for three-digit counts, so the label's minimum width does not change as the numbers
    // grow.
    m_result->setMinimumWidth(
        m_result->fontMetrics().horizontalAdvance(QStringLiteral("(000 of 000)")));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(4);
    layout->addWidget(m_line, 0, 0, 1, 2);
    layout->addWidget(m_next, 0, 2);
    layout->addWidget(m_previous, 0, 3);
    layout->addWidget(m_highlight, 1, 0);
    layout->addWidget(m_matchCase, 1, 1);
    layout->addWidget(m_result, 1, 2, 1, 2, Qt::AlignRight);
    // Spare width goes to column 1, which the find line spans, so the buttons keep their size.
    layout->setColumnStretch(1, 1);

    connect(m_line, &QLineEdit::textChanged, this, &GridFindBar::search);
    connect(m_line, &QLineEdit::returnPressed, this, &GridFindBar::findNext);
    connect(m_next, &QPushButton::clicked, this, &GridFindBar::findNext);
    connect(m_previous, &QPushButton::clicked, this, &GridFindBar::findPrevious);
    connect(m_matchCase, &QCheckBox::toggled, this, &GridFindBar::search);
    connect(m_highlight, &QCheckBox::toggled, this, &GridFindBar::applyHighlight);
}

void GridFindBar::setMatchCaseCaption(const QString& text)
{
    m_matchCase->setText(text);
}

QString GridFindBar::resultText() const
{
    return m_result->text();
}

// Searches afresh on every call, so edits and newly hidden rows count at once. Starts at 1 to skip
// the header. The ascending order is a rule: moveTo and applyHighlight search the list by halving.
QList<int> GridFindBar::matches() const
{
    QList<int> rows;
    const QString text = m_line->text();
    if (text.isEmpty())
        return rows;
    const Qt::CaseSensitivity cs =
        m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int r = 1; r < m_table.rowCount(); ++r)
        if (!m_table.isRowHidden(r) && m_table.cell(r, m_column).contains(text, cs))
            rows << r;
    return rows;
}

// Without a match the cursor stays where it is. The highlight is renewed even then, so the colours
// of the previous text go away.
void GridFindBar::search()
{
    // Typing looks again from the top.
    const QList<int> rows = matches();
    if (!rows.isEmpty())
        m_table.setCurrentRow(rows.first());
    showResult(rows.isEmpty() ? -1 : rows.first());
    applyHighlight();
}

void GridFindBar::findNext()
{
    moveTo(1);
}

void GridFindBar::findPrevious()
{
    moveTo(-1);
}

// Steps from the table's current row, which need not be a match, and wraps at both ends. With
// matches 3, 7 and 12, next from 7 gives 12 and from 12 gives 3; previous from 7 gives 3 and from
// 3 gives 12. From row 5, next gives 7 and previous 3.
void GridFindBar::moveTo(int step)
{
    const QList<int> rows = matches();
    if (rows.isEmpty()) {
        showResult(-1);
        return;
    }
    const int current = m_table.currentRow();
    int target = -1;
    if (step > 0) {
        auto it = std::upper_bound(rows.begin(), rows.end(), current);
        target = it == rows.end() ? rows.first() : *it;
    } else {
        auto it = std::lower_bound(rows.begin(), rows.end(), current);
        target = it == rows.begin() ? rows.last() : *(it - 1);
    }
    m_table.setCurrentRow(target);
    showResult(target);
}

void GridFindBar::showResult(int row)
{
    if (m_line->text().isEmpty()) {
        m_result->clear();
        return;
    }
    const QList<int> rows = matches();
    // indexOf gives -1 for a row not in the list, so the position becomes 0 and a search without
    // matches reads "(0 of 0)". Row 7 among 3, 7 and 12 reads "(2 of 3)".
    const int at = int(rows.indexOf(row)) + 1;
    m_result->setText(QString::asprintf("(%d of %d)", at, int(rows.size())));
}

void GridFindBar::applyHighlight()
{
    if (!m_highlight->isChecked() || m_line->text().isEmpty()) {
        m_grid.setRowColour({});
        return;
    }
    const QList<int> rows = matches();
    const QColor colour = palette().color(QPalette::Highlight).lighter(185);
    // The rule holds its own copy of the matches, so colouring a row takes a binary search and no
    // text comparison. It reflects the table as of this call. Other rows get an invalid colour,
    // not black.
    m_grid.setRowColour([rows, colour](int row) {
        return std::binary_search(rows.begin(), rows.end(), row) ? colour : QColor();
    });
}

GridLetterBar::GridLetterBar(GridTable& table, int column, QWidget* parent)
    : QWidget(parent), m_table(table), m_column(column)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QChar letter = QLatin1Char(c);
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("Letter_") + letter);
        button->setText(letter);
        button->setAutoRaise(true);
        button->setAccessibleName(QStringLiteral("Go to %1").arg(letter));
        // Ignoring the height hint lets the 26 buttons shrink with the bar; the equal stretch
        // below shares its height evenly.
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        // The letter is captured by value, since the loop variable is gone when the click comes.
        connect(button, &QToolButton::clicked, this, [this, letter] { jumpTo(letter); });
        layout->addWidget(button, 1);
    }
}

// Blanks around the text are ignored, so " apple" answers to A. Hidden rows are passed over.
int GridLetterBar::jumpTo(QChar letter)
{
    const QString prefix(letter);
    for (int r = 1; r < m_table.rowCount(); ++r) {
        if (m_table.isRowHidden(r) ||
            !m_table.cell(r, m_column).trimmed().startsWith(prefix, Qt::CaseInsensitive))
            continue;
        m_table.setCurrentRow(r);
        // Narrows the selection to the row jumped to, whatever block was selected before.
        m_table.setSelection(r, r);
        return r;
    }
    return -1;
}

} // namespace duv
