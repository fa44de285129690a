#pragma once
// The record-editing pattern of the catalogue pages, written once. A page binds its edit
// fields to the table's columns, names its messages, and calls the operations from its
// buttons and menus; it only writes code where it departs from the pattern.
//
// Every operation that changes the table saves it at once. When that save fails the error is
// shown (by SaveTable) and the rows the operation touched are put back, so the table in memory
// and the file on disk both stay as they were.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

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

    // Shows the clicked record (ShowRecord) on every click on a data row of the grid.
    void attachGrid(StringGrid* grid);
    // False while a delete is under way and row clicks must not show a record.
    bool isReactingToClicks() const { return m_reactToClicks; }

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

    bool hasCurrentRecord() const;
    void clearFields();
    void clearSummary();
    void fillSummary();
    void showPicture(int row);
    // Saves the table; on failure the caller puts back what it changed.
    bool save();
    // Puts deleted rows back at their place.
    void reinsertRows(int at, const QList<QStringList>& rows);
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
    bool m_reactToClicks = true;
};

} // namespace duv
