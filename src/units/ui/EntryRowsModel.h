#pragma once
// The table model of a property grid: an adapter of the core's row model (units/EntryRows.h)
// for Qt's views. Model rows are the property rows 1.. of the row model (its row 0 is the
// header, given as the horizontal header). Only column 1 of enabled, editable, non-enumeration
// rows is editable; an entry goes through TEntryRows::CommitCell, which holds it to the
// row's format and range.
#include <QAbstractTableModel>
#include <QColor>
#include <functional>

#include "units/EntryRows.h"

class TEntryRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TEntryRowsModel(QObject *parent = nullptr);

    const TEntryRows &Rows() const { return rows_; }
    // Changes the row model in place: rows or columns may come or go (a model reset).
    void ChangeRows(const std::function<void(TEntryRows &)> &change);
    // Changes one property row's value or look (`r` as in TEntryRows, 1..).
    void ChangeRow(int r, const std::function<void(TEntryRows &)> &change);
    // Takes an entry into column 1 of row `r` (1..); false when the row held it to its format
    // or range (the cell then shows the corrected text).
    bool Commit(int r, const QString &text);

    // Background of the value column.
    void SetValueColor(const QColor &c);
    QColor ValueColor() const { return valueColor_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    void rowChanged(int r);

    TEntryRows rows_;
    QColor valueColor_ = QColor(255, 255, 225);
};
