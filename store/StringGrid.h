#pragma once
// The grid every catalogue page shows its table in. The table's header row is the grid's
// header, column widths come from the table (0 hides a column), rows a search hides are not
// shown, a fixed column 0 looks like a header and is never edited, and the selected rows and
// the table's current row and selection always agree, whichever side changed them.
#include "store/GridModel.h"

#include <QTableView>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QLineEdit;

namespace duv {

class GridTable;

class StringGrid : public QTableView
{
    Q_OBJECT
public:
    // name is the designer name, the objectName; the page gives the grid the accessible name a
    // person would call it by.
    StringGrid(GridTable& table, const QString& name, QWidget* parent = nullptr);

    GridTable& table() const { return m_table; }
    GridModel* gridModel() const { return m_model; }

    void setBanded(bool banded) { m_model->setBanded(banded); }
    void setRowColour(GridModel::RowColour colour) { m_model->setRowColour(std::move(colour)); }
    // In-place editing of the non-fixed cells; off unless a page asks.
    void setEditable(bool editable);

Q_SIGNALS:
    // Table row and column of a click on a data cell.
    void cellClicked(int row, int column);
    void cellDoubleClicked(int row, int column);

private:
    void applyColumnWidth(int column);
    void applyAllColumnWidths();
    void onModelReset();
    void showTableSelection(bool scroll);
    void takeViewSelection();

    GridTable& m_table;
    GridModel* m_model;
    // Set while one side copies the selection to the other, so the copy does not echo back.
    bool m_syncing = false;
};

// A caption and a line whose text narrows the table down to the rows that contain it.
class GridSearchBar : public QWidget
{
    Q_OBJECT
public:
    explicit GridSearchBar(GridTable& table, QWidget* parent = nullptr);

    QLabel* caption() const { return m_caption; }
    QLineEdit* searchLine() const { return m_line; }
    void setCaption(const QString& text);

private:
    QLabel* m_caption;
    QLineEdit* m_line;
};

// A find bar under a grid that looks for a text in one column: "Find &next" and
// "Find &previous" move the grid's current row to the next or previous row holding the text,
// "Highlight" colours every such row and the result reads "(k of n)". The match-case box reads
// "Match case" unless the page names it otherwise.
class GridFindBar : public QWidget
{
    Q_OBJECT
public:
    GridFindBar(StringGrid& grid, int column, QWidget* parent = nullptr);

    QLineEdit* findLine() const { return m_line; }
    QCheckBox* matchCaseBox() const { return m_matchCase; }
    void setMatchCaseCaption(const QString& text);
    QString resultText() const;
    // The data rows holding the text, in table order.
    QList<int> matches() const;

    void findNext();
    void findPrevious();

private:
    void search();
    void moveTo(int step);
    void showResult(int row);
    void applyHighlight();

    StringGrid& m_grid;
    GridTable& m_table;
    int m_column;
    QLineEdit* m_line;
    QPushButton* m_next;
    QPushButton* m_previous;
    QCheckBox* m_highlight;
    QCheckBox* m_matchCase;
    QLabel* m_result;
};

// A column of letter buttons "A" to "Z" beside a grid: a click moves the table's cursor to the
// first shown data row whose text in the bar's column starts with that letter (case ignored).
class GridLetterBar : public QWidget
{
    Q_OBJECT
public:
    GridLetterBar(GridTable& table, int column, QWidget* parent = nullptr);

    // The row jumped to, or -1 when no row starts with the letter (the cursor stays).
    int jumpTo(QChar letter);

private:
    GridTable& m_table;
    int m_column;
};

} // namespace duv
