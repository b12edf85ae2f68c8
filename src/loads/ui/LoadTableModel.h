#pragma once
// The table model of a load editor: a view's window onto the load table itself (one row per
// item, one column per column of the table), no copy of its cells.
//
// An entry through setData goes to the table (TLoadTable::EnterCell: kept when empty or no
// number, held to the column's range, the total heat not below the sensible) as a command
// on the editor's own undo stack; what the entry kept is told to the user (EntryNotices).
// Structural changes of the table (Add, Delete, Move, a typed rate, Reset) go through Change,
// as commands too. Every command keeps the table's cells before and after, so undo and
// redo give them back exactly.
#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <string>

class QUndoStack;
class QWidget;
class TLoadTable;

class TLoadTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TLoadTableModel(TLoadTable &table, QUndoStack &stack, QObject *parent = nullptr);

    TLoadTable &Table() const { return table_; }
    // The widget the notices of typed entries name (the view).
    void SetNoticeSource(QWidget *view) { noticeSource_ = view; }

    // Runs a change of the table as one undo command named `text`; nothing is kept when the
    // change left the table as it was. True when it changed the table.
    bool Change(const QString &text, const std::function<void()> &change);
    // The table was changed outside the model (opening, Cancel): the views show it again.
    void Refresh();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The table's cells in their byte form (what the commands keep) and back.
    std::string Cells() const;
    void PutCells(const std::string &bytes);

signals:
    // The table's results changed (rates, totals): the editor shows them again.
    void tableChanged();

private:
    TLoadTable &table_;
    QUndoStack &stack_;
    QWidget *noticeSource_ = nullptr;
    int rows_ = 0; // the shape the views know
    int cols_ = 0;
};
