#include "collections/sports/SportsLeague.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "store/GridTable.h"
#include "store/RecordForm.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"

#include <QFileInfo>
#include <algorithm>

namespace duv {

namespace sports {

namespace {

const QString kAdded = QStringLiteral("Confirmation, You have added your sports info");
const QString kChanged = QStringLiteral("Confirmation, You have changed your sports card info");

bool holdsCard(const GridTable& table, int row)
{
    for (int c = ColName; c < table.columnCount(); ++c)
        if (!table.cell(row, c).isEmpty())
            return true;
    return false;
}

} // namespace

void DesignLeagueTable(GridTable& table, int league)
{
    if (table.columnCount() < ColumnCount)
        table.setColumnCount(ColumnCount);
    table.setHeaders(
        {QStringLiteral("ID:"), QStringLiteral("Card Name:"), QStringLiteral("Location:"),
         QStringLiteral("Series:"), QStringLiteral("Theme:"), QStringLiteral("Card #:"),
         QStringLiteral("Value:"), QStringLiteral("Team:"), QStringLiteral("Card Date:"),
         QStringLiteral("Aquired:"), QStringLiteral("Drafted:"), QStringLiteral("Condition:"),
         QStringLiteral("Category:"), QStringLiteral("Buy Price:"), QStringLiteral("Position:"),
         QStringLiteral("Buy Date:"), QStringLiteral("Notes:"), QStringLiteral("Card Image1:"),
         QStringLiteral("Card Image2:"), QStringLiteral("Card Image3:"),
         QStringLiteral("Card Image4:"),
         // Only the first league's table was designed with the last header.
         league == 0 ? QStringLiteral("Card Image5:") : QString()});
    table.setColumnWidth(ColNumber, kNumberWidth);
    table.setColumnWidth(ColName, kNameWidth);
    for (int c = ColLocation; c < ColumnCount; ++c)
        table.setColumnWidth(c, 0);
}

int CardCount(const GridTable& table)
{
    const int rows = table.rowCount() - 1;
    return rows == 1 && !holdsCard(table, 1) ? 0 : std::max(0, rows);
}

} // namespace sports

using namespace sports;

SportsLeague::SportsLeague(const League& league, GridTable& table, QWidget* gridParent,
                           QObject* parent)
    : QObject(parent), m_league(league), m_table(table)
{
    if (m_table.columnCount() < ColumnCount)
        m_table.setColumnCount(ColumnCount);
    m_grid = new StringGrid(m_table, QLatin1String(league.gridName), gridParent);
    m_grid->setBanded(true);
    m_form = new RecordForm(m_table, DataPath(QLatin1String(league.file)), this);

    // The fields follow the list's cursor, however it moved; a click on the current row shows
    // it again.
    connect(m_grid, &StringGrid::cellClicked, this, [this](int row) {
        if (m_form->isReactingToClicks() && row >= 1 && row != m_table.currentRow())
            m_table.setCurrentRow(row);
        else if (m_form->isReactingToClicks())
            fillFromRow();
    });
    connect(&m_table, &GridTable::currentRowChanged, this, [this] {
        if (m_form->isReactingToClicks())
            fillFromRow();
    });
}

void SportsLeague::bindFields(const QList<std::pair<int, QWidget*>>& fields)
{
    for (const auto& [column, widget] : fields)
        m_form->bindField(column, widget);
}

bool SportsLeague::fillFromRow()
{
    const int row = m_table.currentRow();
    // An empty row (the one a new table starts with) leaves what the user typed alone.
    if (row < 1 || row >= m_table.rowCount() || m_table.cell(row, ColName).isEmpty())
        return false;
    return m_form->ShowRecord();
}

bool SportsLeague::writeFile() const
{
    // The leagues share a folder that a data root brought from elsewhere may lack.
    const QString path = m_form->tableFilePath();
    CreateFolderPath(QFileInfo(path).absolutePath());
    return SaveTable(m_table, path);
}

void SportsLeague::setCountHeader()
{
    m_table.setCell(0, ColName,
                    QStringLiteral("Card Name: - ") + QString::number(CardCount(m_table)));
}

bool SportsLeague::addCard()
{
    const RecordForm::Hold hold(*m_form);
    GridRows before = m_table.rows();
    const int current = m_table.currentRow();
    const int oldCount = m_table.rowCount();

    AppendGridRow(m_table, m_form->recordTexts());
    // The new card is the current one wherever the sort puts it, so a Save now changes it.
    m_table.setCurrentRow(m_table.rowCount() > oldCount ? m_table.rowCount() - 1 : 1);
    m_table.sortByColumn(ColName);
    m_table.setCell(0, ColNumber, QStringLiteral("#"));
    setCountHeader();
    m_table.setColumnWidth(ColNumber, kNumberWidth);
    m_table.setColumnWidth(ColName, kNameWidth);
    m_table.renumber();
    if (!m_form->sortAndSave(ColName, std::move(before), current, [this] { return writeFile(); }))
        return false;
    Q_EMIT written();
    dialogs().showMessage(kAdded);
    return true;
}

bool SportsLeague::saveCard()
{
    const int row = m_table.currentRow();
    if (row < 1 || row >= m_table.rowCount() || !holdsCard(m_table, row))
        return false;
    const QStringList texts = m_form->recordTexts();
    // Emptied fields (after Clear or a delete) would wipe the card; they write nothing.
    if (std::all_of(texts.cbegin(), texts.cend(), [](const QString& t) { return t.isEmpty(); }))
        return false;

    const RecordForm::Hold hold(*m_form);
    GridRows before = m_table.rows();
    for (int c = ColName; c < ColumnCount; ++c)
        m_table.setCell(row, c, texts.value(c - ColName));
    // Numbered after the sort, so a renamed card does not take its old place's number along.
    m_table.sortByColumn(ColName);
    m_table.renumber();
    setCountHeader();
    if (!m_form->sortAndSave(ColName, std::move(before), row, [this] { return writeFile(); }))
        return false;
    Q_EMIT written();
    dialogs().showMessage(kChanged);
    return true;
}

bool SportsLeague::deleteCard()
{
    const int row = m_table.currentRow();
    if (row < 1 || row >= m_table.rowCount())
        return false;

    const RecordForm::Hold hold(*m_form);
    GridRows before = m_table.rows();
    m_table.removeRow(row);
    // A list always keeps one row, empty when the last card went.
    if (!m_table.hasDataRow())
        m_table.setRowCount(2);
    m_table.sortByColumn(ColName);
    m_table.setCell(0, ColNumber, QStringLiteral("#"));
    setCountHeader();
    if (!m_form->sortAndSave(ColName, std::move(before), row, [this] { return writeFile(); }))
        return false;
    Q_EMIT written();
    return true;
}

} // namespace duv
