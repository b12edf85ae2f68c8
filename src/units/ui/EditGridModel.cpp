#include "units/ui/EditGridModel.h"

#include <QColor>

namespace {
const std::string NoText;
}

TEditGridModel::TEditGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void TEditGridModel::SetColumns(const std::vector<std::string> &initials)
{
    beginResetModel();
    const std::size_t old = cols_.size();
    cols_.resize(initials.size());
    for (std::size_t c = 0; c < initials.size(); ++c) {
        cols_[c].initial = initials[c];
        if (c >= old)
            cols_[c] = Column{initials[c], QString(), true, true};
    }
    for (auto &row : cells_) {
        const std::size_t had = row.size();
        row.resize(cols_.size());
        for (std::size_t c = had; c < row.size(); ++c)
            row[c] = cols_[c].initial;
    }
    endResetModel();
}

void TEditGridModel::SetRowCount(int rows)
{
    rows = std::max(0, rows);
    const int old = rowCount();
    if (rows > old) {
        beginInsertRows({}, old, rows - 1);
        for (int r = old; r < rows; ++r) {
            std::vector<std::string> row;
            for (const Column &c : cols_)
                row.push_back(c.initial);
            cells_.push_back(std::move(row));
        }
        endInsertRows();
    } else if (rows < old) {
        beginRemoveRows({}, rows, old - 1);
        cells_.resize(static_cast<std::size_t>(rows));
        endRemoveRows();
    }
}

void TEditGridModel::SetColumnCaption(int col, const QString &caption)
{
    if (col < 0 || col >= columnCount())
        return;
    cols_[static_cast<std::size_t>(col)].caption = caption;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

void TEditGridModel::SetRowCaptions(const QStringList &captions)
{
    rowCaptions_ = captions;
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

void TEditGridModel::SetColumnLook(int col, bool enabled, bool editable)
{
    if (col < 0 || col >= columnCount())
        return;
    Column &c = cols_[static_cast<std::size_t>(col)];
    c.enabled = enabled;
    c.editable = editable;
    if (rowCount() > 0)
        emit dataChanged(index(0, col), index(rowCount() - 1, col), {Qt::ForegroundRole});
}

const std::string &TEditGridModel::Cell(int col, int row) const
{
    return valid(col, row) ? cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] : NoText;
}

void TEditGridModel::SetCell(int col, int row, const std::string &text)
{
    if (!valid(col, row))
        return;
    cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = text;
    const QModelIndex at = index(row, col);
    emit dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
}

bool TEditGridModel::Enter(int col, int row, const QString &text)
{
    std::string t = text.toStdString();
    const bool ok = validator_ ? validator_(col, row, t) : true;
    SetCell(col, row, t);
    return ok;
}

int TEditGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(cells_.size());
}

int TEditGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(cols_.size());
}

QVariant TEditGridModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QString::fromStdString(Cell(index.column(), index.row()));
    if (role == Qt::ForegroundRole && !cols_[static_cast<std::size_t>(index.column())].enabled)
        return QColor(Qt::gray);
    return {};
}

QVariant TEditGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole) {
        if (orientation == Qt::Horizontal && section >= 0 && section < columnCount())
            return cols_[static_cast<std::size_t>(section)].caption;
        if (orientation == Qt::Vertical && section >= 0 && section < rowCaptions_.size())
            return rowCaptions_.at(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TEditGridModel::flags(const QModelIndex &index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    const Column &c = cols_[static_cast<std::size_t>(index.column())];
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (c.enabled && c.editable)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TEditGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) ||
        !(flags(index) & Qt::ItemIsEditable))
        return false;
    Enter(index.column(), index.row(), value.toString());
    return true;
}
