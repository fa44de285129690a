#pragma once
// The record-editing pattern of the catalogue pages, written once. A page binds its edit
// fields to the table's columns, names its messages, and calls the operations from its
// buttons and menus; it only writes code where it departs from the pattern.
//
// Every operation that changes the table saves it at once. When that save fails the error is
// shown (by SaveTable) and the rows the operation touched are put back, so the table in memory
// and the file on disk both stay as they were.
#include "store/GridRow.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

namespace duv {

class GridTable;
class StringGrid;

class RecordForm : public QObject
{
    Q_OBJECT
public:
    RecordForm(GridTable& table, QString tableFilePath, QObject* parent = nullptr);

    GridTable& table() const { return m_table; }
    QString tableFilePath() const { return m_path; }
    void setTableFilePath(const QString& path) { m_path = path; }

    // One field per column: QLineEdit, QPlainTextEdit, QTextEdit (plain text), QComboBox or
    // QLabel. The label names the field in the summary box; a field without one is left out.
    void bindField(int column, QWidget* field, const QString& label = {});
    // The box that lists the record as "label: value" lines (QPlainTextEdit or QTextEdit).
    // A label that already ends with a colon keeps just that one.
    void setSummaryBox(QWidget* box);
    // The column holding the record's picture path, the label showing it and the line the
    // user types picture searches into (emptied with the fields).
    void setPicture(int column, QLabel* picture, QLineEdit* pictureSearch = nullptr);

    // Texts shown after a successful add, change and delete (none when empty) and the question
    // asked before deleting.
    void setMessages(const QString& added, const QString& changed, const QString& deleted);
    void setDeleteQuestion(const QString& question) { m_deleteQuestion = question; }
    // RemoveCurrentRow writes the table even when its last record went and only the header is
    // left, for pages whose file must never keep a record the user removed.
    void setSavesEmptyTable(bool saves) { m_savesEmptyTable = saves; }

    // Keeps the fields on the record under the table's cursor: ShowRecord runs whenever the
    // current row changes, however it moved (click, keys, type-ahead, a find bar, a sort, a
    // load), and on every click on a data row of the grid.
    void attachGrid(StringGrid* grid);
    // False while an operation moves rows and the fields must not follow the cursor.
    bool isReactingToClicks() const { return m_following && m_enabled; }
    // A form that is off (a locked page) neither follows the cursor nor shows records.
    void setEnabled(bool enabled);

    // The data row the fields show, or -1 when they show none (emptied by a delete or a lock).
    // Save and Edit write this row, and only while it is the current one.
    int shownRow() const { return m_shownRow; }
    // The data row under the table's cursor, or -1 when the cursor is on the header row.
    int currentRecord() const;
    bool showsCurrentRecord() const;
    // The fields were emptied: they no longer show a record.
    void forgetRecord() { m_shownRow = -1; }

    // Holds the fields where they are while a page's own operation moves rows (adding,
    // sorting, a rollback); when it ends, the fields show the current record again unless the
    // operation said otherwise.
    class Hold
    {
    public:
        explicit Hold(RecordForm& form) : m_form(form), m_was(form.m_following)
        {
            m_form.m_following = false;
        }
        ~Hold() { m_form.m_following = m_was; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        RecordForm& m_form;
        bool m_was;
    };

    // The field's text as it goes into a cell (line breaks as CR LF) and back.
    static QString fieldText(const QWidget* field);
    static void setFieldText(QWidget* field, const QString& cellText);

    // The texts of the fields in column order, from the first column after the fixed ones, as
    // AddRecord appends them; unbound columns give empty texts.
    QStringList recordTexts() const;

    // The operations return true when they did their work and the table was saved.
    bool ShowRecord();
    bool AddRecord();
    bool SaveRecord();
    bool DeleteRecord();
    bool RemoveCurrentRow();
    void ClearRecordFields();

    // For pages that keep their list sorted after every change: sorts on the column, the
    // current record staying current, and saves when the table has a data row (with saveTable
    // when given, else to the table file). When the save fails the rows and the cursor go back
    // to `before` and currentBefore. The fields stay as they are either way.
    bool sortAndSave(int column, GridRows before, int currentBefore,
                     const std::function<bool()>& saveTable = {});
    // Saves the table (with saveTable when given, else to the table file); when the save fails
    // the rows and the cursor go back to `before` and currentBefore. The fields stay as they are.
    bool saveOrRestore(GridRows before, int currentBefore,
                       const std::function<bool()>& saveTable = {});
    // The same for pages that word their own error: the table file is written without a
    // message, and when that fails the rows go back first, then the error shows after
    // errorPrefix.
    bool writeOrRestore(GridRows before, int currentBefore, const QString& errorPrefix);

Q_SIGNALS:
    void recordShown(int row);
    void recordAdded(int row);
    void recordSaved(int row);
    void recordsDeleted();

private:
    struct Field
    {
        int column;
        QPointer<QWidget> widget;
        QString label;
    };

    bool hasVisibleSelection() const;
    void followCursor();
    void clearFields();
    void clearSummary();
    void fillSummary();
    void showPicture(int row);
    // Saves the table; on failure the caller puts back what it changed.
    bool save();
    void restoreSelection(int current, int top, int bottom);
    void tell(const QString& message);

    GridTable& m_table;
    QString m_path;
    QList<Field> m_fields;
    QPointer<QWidget> m_summary;
    int m_pictureColumn = -1;
    QPointer<QLabel> m_picture;
    QPointer<QLineEdit> m_pictureSearch;
    QString m_addedMessage;
    QString m_changedMessage;
    QString m_deletedMessage;
    QString m_deleteQuestion;
    bool m_savesEmptyTable = false;
    bool m_following = true;
    bool m_enabled = true;
    int m_shownRow = -1;
};

// The step every saving operation ends with, for tables with or without a form: runs save, and
// when it fails puts the table's rows back to `before` and its cursor on currentBefore, so memory
// stays what the file still holds.
bool SaveOrRestore(GridTable& table, GridRows before, int currentBefore,
                   const std::function<bool()>& save);
// Writes the table to path without a message; when that fails the rows and the cursor go back as
// above, then the error shows after errorPrefix.
bool WriteOrRestore(GridTable& table, const QString& path, GridRows before, int currentBefore,
                    const QString& errorPrefix);

} // namespace duv
