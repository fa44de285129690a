#pragma once
// The task list's table: one row per task over the list the program holds, eleven columns,
// and the delegate that draws the completion as a progress bar and edits cells in place.
#include "pim/todo/ToDoFile.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QPointer>
#include <QStyledItemDelegate>

namespace duv {

class ToDoListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        ColHandle,
        ColComplete,
        ColImage,
        ColSubject,
        ColResource,
        ColPriority,
        ColCreationDate,
        ColDueDate,
        ColStatus,
        ColCompletion,
        ColNotes,
        ColumnCount
    };

    explicit ToDoListModel(QList<ToDoTask>& tasks, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const ToDoTask& task(int row) const { return m_tasks.at(row); }
    void appendTask(const ToDoTask& task);
    void replaceTask(int row, const ToDoTask& task);
    void removeTask(int row);

    // The small pictures a task can show, by picture index.
    static QStringList pictureNames();
    static QIcon picture(int index);

private:
    QList<ToDoTask>& m_tasks;
};

class ToDoListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // Puts what an open editor holds into the list and closes it.
    void finishEditing();

private:
    mutable QPointer<QWidget> m_editor;
};

} // namespace duv
