/*
 * Moves one record between a GridTable row and the bound widgets, and saves the table after
 * changing it. Grid clicks and cursor moves end in ShowRecord; adding, saving and deleting change
 * the table first, then write it, and put the old rows back if the write fails. m_shownRow links
 * the two sides: it is the row the fields show, or -1, and SaveRecord refuses unless it is the
 * current row. Operations take a Hold while they change the table, so their own cursor moves do
 * not load another record into the fields.
 */
#include "store/RecordForm.h"

#include "platform/Dialogs.h"
#include "store/GridTable.h"
#include "store/PictureLoader.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace duv {

namespace {

// Cells keep line breaks as CR LF, while Qt's text boxes use a bare LF.
const QString kCellBreak = QStringLiteral("\r\n");
const QString kEditBreak = QStringLiteral("\n");

// Expects bare LF, as toPlainText gives it: a CR LF already in the text would gain a second CR.
QString toCellBreaks(QString text)
{
    return text.replace(kEditBreak, kCellBreak);
}

QString toEditBreaks(QString text)
{
    return text.replace(kCellBreak, kEditBreak);
}

// A null box fails both casts and nothing happens, which lets clearSummary run on a form without a
// summary box.
void setBoxText(QWidget* box, const QString& text)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(box))
        rich->setPlainText(text);
}

} // namespace

// The table is held by reference, so it must outlive the form's use of it.
RecordForm::RecordForm(GridTable& table, QString tableFilePath, QObject* parent)
    : QObject(parent), m_table(table), m_path(std::move(tableFilePath))
{
}

// The asserted types are the ones fieldText and setFieldText handle. If two fields share a column,
// the one bound later wins on saving.
void RecordForm::bindField(int column, QWidget* field, const QString& label)
{
    Q_ASSERT(qobject_cast<QLineEdit*>(field) || qobject_cast<QPlainTextEdit*>(field) ||
             qobject_cast<QTextEdit*>(field) || qobject_cast<QComboBox*>(field) ||
             qobject_cast<QLabel*>(field));
    m_fields.append({column, field, label});
}

void RecordForm::setSummaryBox(QWidget* box)
{
    Q_ASSERT(qobject_cast<QPlainTextEdit*>(box) || qobject_cast<QTextEdit*>(box));
    m_summary = box;
}

void RecordForm::setPicture(int column, QLabel* picture, QLineEdit* pictureSearch)
{
    m_pictureColumn = column;
    m_picture = picture;
    m_pictureSearch = pictureSearch;
}

void RecordForm::setMessages(const QString& added, const QString& changed, const QString& deleted)
{
    m_addedMessage = added;
    m_changedMessage = changed;
    m_deletedMessage = deleted;
}

// A click on another row only moves the cursor; the table's currentRowChanged then shows the
// record, so it is not loaded twice. A click on the header shows the current record again.
void RecordForm::attachGrid(StringGrid* grid)
{
    connect(grid, &StringGrid::cellClicked, this, [this](int row) {
        // The clicked row is the current one; a click on it again shows it again.
        if (isReactingToClicks() && row >= 1 && row != m_table.currentRow())
            m_table.setCurrentRow(row);
        else
            followCursor();
    });
    connect(&m_table, &GridTable::currentRowChanged, this, &RecordForm::followCursor);
}

void RecordForm::followCursor()
{
    if (isReactingToClicks())
        ShowRecord();
}

// Disabling forgets the shown row, so SaveRecord refuses until a record is shown again; enabling
// alone does not bring it back.
void RecordForm::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        m_shownRow = -1;
}

bool RecordForm::showsCurrentRecord() const
{
    // The first test is needed because a current row of -1 would otherwise match an m_shownRow of
    // -1.
    return currentRecord() >= 0 && m_shownRow == m_table.currentRow();
}

QString RecordForm::fieldText(const QWidget* field)
{
    if (auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(field))
        return toCellBreaks(plain->toPlainText());
    if (auto* rich = qobject_cast<const QTextEdit*>(field))
        return toCellBreaks(rich->toPlainText());
    if (auto* combo = qobject_cast<const QComboBox*>(field))
        return combo->currentText();
    if (auto* label = qobject_cast<const QLabel*>(field))
        return label->text();
    return {};
}

void RecordForm::setFieldText(QWidget* field, const QString& cellText)
{
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->setText(cellText);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        plain->setPlainText(toEditBreaks(cellText));
    } else if (auto* rich = qobject_cast<QTextEdit*>(field)) {
        rich->setPlainText(toEditBreaks(cellText));
    } else if (auto* combo = qobject_cast<QComboBox*>(field)) {
        // A known entry is selected; other text can only be kept where the user may type.
        const int index = cellText.isEmpty() ? -1 : combo->findText(cellText, Qt::MatchExactly);
        // Index -1 deselects, so an unknown or empty text does not leave the previous record's
        // entry selected.
        combo->setCurrentIndex(index);
        if (index < 0 && combo->isEditable())
            combo->setEditText(cellText);
    } else if (auto* label = qobject_cast<QLabel*>(field)) {
        label->setText(cellText);
    }
}

// Texts start at the first column that is not fixed: with 4 columns and 1 fixed there are 3 texts,
// and the field of column 3 goes to index 2. Fields bound to fixed columns are skipped, and
// columns without a field stay empty.
QStringList RecordForm::recordTexts() const
{
    const int first = m_table.fixedColumns();
    QStringList texts(std::max(0, m_table.columnCount() - first));
    for (const Field& f : m_fields)
        if (f.widget && f.column >= first && f.column - first < texts.size())
            texts[f.column - first] = fieldText(f.widget);
    return texts;
}

// Gives -1 for the header, for no row and for rows past the end: with a row count of 3, only 1 and
// 2 pass.
int RecordForm::currentRecord() const
{
    const int row = m_table.currentRow();
    return row >= 1 && row < m_table.rowCount() ? row : -1;
}

bool RecordForm::ShowRecord()
{
    if (currentRecord() < 0 || !m_enabled)
        return false;
    const int row = m_table.currentRow();
    m_shownRow = row;
    for (const Field& f : std::as_const(m_fields))
        if (f.widget)
            setFieldText(f.widget, m_table.cell(row, f.column));
    showPicture(row);
    // The summary is built from the widgets, not the cells, so it must come after the fields are
    // filled.
    fillSummary();
    Q_EMIT recordShown(row);
    return true;
}

bool RecordForm::AddRecord()
{
    const Hold hold(*this);
    const int oldCount = m_table.rowCount();
    const QStringList oldFirst = m_table.row(1);
    const int current = m_table.currentRow();
    const int top = m_table.selectionTop();
    const int bottom = m_table.selectionBottom();

    AppendGridRow(m_table, recordTexts());
    const bool grew = m_table.rowCount() > oldCount;
    // Growth from 3 to 4 rows puts the record in row 3. If the count did not grow, row 1 took the
    // record, which is why its old texts were kept for the undo.
    const int row = grew ? m_table.rowCount() - 1 : 1;
    showPicture(row);
    if (m_table.hasDataRow() && !save()) {
        if (grew)
            m_table.setRowCount(oldCount);
        else
            m_table.setRow(1, oldFirst);
        restoreSelection(current, top, bottom);
        return false;
    }
    // The fields show the new record, so it becomes the current one: a Save that follows
    // changes it, not the row the cursor was on before.
    m_table.setCurrentRow(row);
    // Set by hand, because the Hold keeps the cursor move above from running ShowRecord.
    m_shownRow = row;
    tell(m_addedMessage);
    Q_EMIT recordAdded(row);
    return true;
}

bool RecordForm::SaveRecord()
{
    // Fields emptied by a delete or a lock show no record; they never overwrite one.
    if (!showsCurrentRecord())
        return false;
    const Hold hold(*this);
    const int row = m_table.currentRow();
    // The whole row is kept, so a failed save can undo every cell. The fields keep what the user
    // typed and can be saved again.
    const QStringList before = m_table.row(row);
    for (const Field& f : std::as_const(m_fields))
        if (f.widget)
            m_table.setCell(row, f.column, fieldText(f.widget));
    if (m_table.hasDataRow() && !save()) {
        m_table.setRow(row, before);
        return false;
    }
    tell(m_changedMessage);
    Q_EMIT recordSaved(row);
    return true;
}

bool RecordForm::hasVisibleSelection() const
{
    // Only rows the user sees can be meant: a current row the search hides is not.
    return currentRecord() >= 0 && !m_table.isRowHidden(m_table.currentRow());
}

bool RecordForm::DeleteRecord()
{
    if (!hasVisibleSelection())
        return false;
    if (!dialogs().askYesNo(m_deleteQuestion))
        return false;

    // Removing rows moves the current row; that must not show some other record meanwhile.
    const Hold hold(*this);
    const int current = m_table.currentRow();
    const int top = m_table.selectionTop();
    const int bottom = m_table.selectionBottom();
    // The rows as they were, shared rather than copied, put back whole if the save fails.
    GridRows before = m_table.rows();

    m_table.removeSelectedRows();
    // Removing the last data row would leave the header alone; a count of 2 gives the table an
    // empty row 1 again.
    if (!m_table.hasDataRow())
        m_table.setRowCount(2);
    // On failure this puts back the rows and the cursor; the selected range is set afterwards,
    // since both steps can disturb it. The fields and m_shownRow are still untouched at that
    // point.
    if (!saveOrRestore(std::move(before), current)) {
        m_table.setSelection(top, bottom);
        return false;
    }
    clearFields();
    clearSummary();
    m_shownRow = -1;
    tell(m_deletedMessage);
    Q_EMIT recordsDeleted();
    return true;
}

// Asks no question and removes the current row alone, however many rows are selected.
bool RecordForm::RemoveCurrentRow()
{
    if (!hasVisibleSelection())
        return false;
    const Hold hold(*this);
    const int current = m_table.currentRow();
    const int top = m_table.selectionTop();
    const int bottom = m_table.selectionBottom();
    GridRows before = m_table.rows();

    // Unlike DeleteRecord, the only data row goes too and the header stays alone; such a table
    // is not written until something puts a record back (or the program closes), unless the
    // page asks for it.
    m_table.removeRow(current);
    // When the table is left empty and m_savesEmptyTable is off, the save is skipped and the
    // removal still counts as done.
    if ((m_table.hasDataRow() || m_savesEmptyTable) && !saveOrRestore(std::move(before), current)) {
        m_table.setSelection(top, bottom);
        return false;
    }
    clearFields();
    m_shownRow = -1;
    tell(m_deletedMessage);
    Q_EMIT recordsDeleted();
    return true;
}

// The caller takes the rows and cursor before its own change, so a failed save undoes that change
// together with the sort. A table with only a header is not saved and counts as success.
bool RecordForm::sortAndSave(int column, GridRows before, int currentBefore,
                             const std::function<bool()>& saveTable)
{
    const Hold hold(*this);
    m_table.sortByColumn(column);
    return !m_table.hasDataRow() || saveOrRestore(std::move(before), currentBefore, saveTable);
}

bool RecordForm::saveOrRestore(GridRows before, int currentBefore,
                               const std::function<bool()>& saveTable)
{
    // Callers such as DeleteRecord already have a Hold here, so holds must be able to nest.
    const Hold hold(*this);
    return SaveOrRestore(
        m_table, std::move(before), currentBefore,
        saveTable ? saveTable : [this] { return save(); });
}

bool RecordForm::writeOrRestore(GridRows before, int currentBefore, const QString& errorPrefix)
{
    const Hold hold(*this);
    return WriteOrRestore(m_table, m_path, std::move(before), currentBefore, errorPrefix);
}

void RecordForm::ClearRecordFields()
{
    // Empty fields show no record: a Save now must not write them over the current one.
    m_shownRow = -1;
    clearFields();
    clearSummary();
    if (m_pictureSearch)
        m_pictureSearch->clear();
    if (m_picture)
        m_picture->clear();
}

void RecordForm::clearFields()
{
    for (const Field& f : std::as_const(m_fields))
        if (f.widget)
            setFieldText(f.widget, QString());
}

void RecordForm::clearSummary()
{
    setBoxText(m_summary, QString());
}

// Fields without a label stay out of the summary.
void RecordForm::fillSummary()
{
    if (!m_summary)
        return;
    QStringList lines;
    for (const Field& f : std::as_const(m_fields)) {
        if (f.label.isEmpty() || !f.widget)
            continue;
        // Labels are often the field captions ("Title:"); the line gets one colon either way.
        QString label = f.label.trimmed();
        if (label.endsWith(QLatin1Char(':')))
            label.chop(1);
        // fieldText returns multi-line text with CR LF, so it is turned back to LF for the box.
        lines.append(label + QStringLiteral(": ") + toEditBreaks(fieldText(f.widget)));
    }
    setBoxText(m_summary, lines.join(kEditBreak));
}

void RecordForm::showPicture(int row)
{
    if (m_pictureColumn >= 0 && m_picture)
        LoadPicture(m_picture, m_table.cell(row, m_pictureColumn));
}

bool RecordForm::save()
{
    return SaveTable(m_table, m_path);
}

// The cursor goes first, because moving it may change the selected range.
void RecordForm::restoreSelection(int current, int top, int bottom)
{
    m_table.setCurrentRow(current);
    m_table.setSelection(top, bottom);
}

void RecordForm::tell(const QString& message)
{
    if (!message.isEmpty())
        dialogs().showMessage(message);
}

// The caller must take the old rows and cursor before changing the table; save then runs on the
// changed table. The cursor is set after the rows, since replacing them can move it.
bool SaveOrRestore(GridTable& table, GridRows before, int currentBefore,
                   const std::function<bool()>& save)
{
    if (save())
        return true;
    table.replaceRows(std::move(before), table.columnCount());
    table.setCurrentRow(currentBefore);
    return false;
}

bool WriteOrRestore(GridTable& table, const QString& path, GridRows before, int currentBefore,
                    const QString& errorPrefix)
{
    QString error;
    // The lambda fills error by reference; the message appears only once the old rows are back.
    if (SaveOrRestore(table, std::move(before), currentBefore,
                      [&] { return WriteTableFile(table, path, &error); }))
        return true;
    dialogs().showError(errorPrefix + error);
    return false;
}

} // namespace duv
