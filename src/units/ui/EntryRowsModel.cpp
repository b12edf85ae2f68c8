#include "units/ui/EntryRowsModel.h"

TEntryRowsModel::TEntryRowsModel(QObject *parent) : QAbstractTableModel(parent) {}

void TEntryRowsModel::ChangeRows(const std::function<void(TEntryRows &)> &change)
{
    beginResetModel();
    change(rows_);
    endResetModel();
}

void TEntryRowsModel::ChangeRow(int r, const std::function<void(TEntryRows &)> &change)
{
    change(rows_);
    rowChanged(r);
}

bool TEntryRowsModel::Commit(int r, const QString &text)
{
    const bool ok = rows_.CommitCell(r, text.toStdString());
    rowChanged(r);
    return ok;
}

void TEntryRowsModel::rowChanged(int r)
{
    if (r >= 1 && r < rows_.RowCount() && columnCount() > 0)
        emit dataChanged(index(r - 1, 0), index(r - 1, columnCount() - 1));
}

void TEntryRowsModel::SetValueColor(const QColor &c)
{
    valueColor_ = c;
    if (rowCount() > 0 && columnCount() > 1)
        emit dataChanged(index(0, 1), index(rowCount() - 1, 1), {Qt::BackgroundRole});
}

int TEntryRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(0, rows_.RowCount() - 1);
}

int TEntryRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows_.ColCount();
}

QVariant TEntryRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int r = index.row() + 1;
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdString(rows_.Cell(c, r));
    case Qt::ForegroundRole: {
        const TField *f = rows_.Field(r);
        return f && !f->Enabled ? QVariant(QColor(Qt::gray)) : QVariant();
    }
    case Qt::BackgroundRole:
        return c == 1 ? QVariant(valueColor_) : QVariant();
    default:
        return {};
    }
}

QVariant TEntryRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromStdString(rows_.Cell(section, 0));
}

Qt::ItemFlags TEntryRowsModel::flags(const QModelIndex &index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (rows_.IsCellEditable(index.column(), index.row() + 1))
        f |= Qt::ItemIsEditable;
    return f;
}

bool TEntryRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) ||
        !(flags(index) & Qt::ItemIsEditable))
        return false;
    Commit(index.row() + 1, value.toString());
    return true; // taken, held to the row's format and range when it had to be
}
