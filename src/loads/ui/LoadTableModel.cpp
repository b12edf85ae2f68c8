#include "loads/ui/LoadTableModel.h"

#include <QUndoCommand>
#include <QUndoStack>

#include "engine/ValueStream.h"
#include "loads/LoadTable.h"
#include "units/Fields.h"
#include "units/ui/EntryNotice.h"

namespace {

// A change of the table kept as its cells before and after. The change has been made when
// the command is pushed: the first redo does nothing.
class TTableCommand : public QUndoCommand {
public:
    TTableCommand(TLoadTableModel &model, const QString &text, std::string before, std::string after)
        : QUndoCommand(text), model_(model), before_(std::move(before)), after_(std::move(after))
    {
    }
    void redo() override
    {
        if (first_)
            first_ = false;
        else
            model_.PutCells(after_);
    }
    void undo() override { model_.PutCells(before_); }

private:
    TLoadTableModel &model_;
    std::string before_, after_;
    bool first_ = true;
};

} // namespace

TLoadTableModel::TLoadTableModel(TLoadTable &table, QUndoStack &stack, QObject *parent)
    : QAbstractTableModel(parent), table_(table), stack_(stack), rows_(table.ItemCount()), cols_(table.ColCount())
{
}

std::string TLoadTableModel::Cells() const
{
    TValueWriter writer;
    table_.WriteLoadBlock(writer);
    return writer.TakeBytes();
}

void TLoadTableModel::PutCells(const std::string &bytes)
{
    const int selected = table_.SelectedRow;
    TValueReader reader{std::string_view(bytes)};
    table_.ReadLoadBlock(reader);
    table_.SelectedRow = std::min(selected, table_.ItemCount());
    Refresh();
}

bool TLoadTableModel::Change(const QString &text, const std::function<void()> &change)
{
    std::string before = Cells();
    change();
    std::string after = Cells();
    Refresh();
    if (after == before)
        return false;
    stack_.push(new TTableCommand(*this, text, std::move(before), std::move(after)));
    return true;
}

void TLoadTableModel::Refresh()
{
    if (table_.ItemCount() != rows_ || table_.ColCount() != cols_) {
        beginResetModel();
        rows_ = table_.ItemCount();
        cols_ = table_.ColCount();
        endResetModel();
    } else if (rows_ > 0 && cols_ > 0) {
        emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1), {Qt::DisplayRole, Qt::EditRole});
    }
    emit tableChanged();
}

int TLoadTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int TLoadTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : cols_;
}

QVariant TLoadTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int col = index.column(), row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdString(table_.Cell(col, row));
    case Qt::TextAlignmentRole:
        return static_cast<int>(col >= 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TLoadTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= cols_)
        return QAbstractTableModel::headerData(section, orientation, role);
    const std::string units = table_.Units(section);
    if (role == Qt::DisplayRole) {
        const std::string caption = table_.Cell(section, 0);
        return QString::fromStdString(units.empty() ? caption : caption + ", " + units);
    }
    if (role == Qt::ToolTipRole) {
        const auto *num = dynamic_cast<const TNumField *>(table_.ColumnField(section));
        if (num && num->HasRange())
            return (units.empty() ? QStringLiteral("Range %1") : QStringLiteral("Range %1 for one item"))
                .arg(QString::fromStdString(FieldRangeText(*num, units)));
    }
    return {};
}

Qt::ItemFlags TLoadTableModel::flags(const QModelIndex &index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() > 0) // the item number is the table's own
        f |= Qt::ItemIsEditable;
    return f;
}

bool TLoadTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) ||
        !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int col = index.column(), row = index.row() + 1;
    TEntryResult result;
    const QString caption = QString::fromStdString(table_.Cell(col, 0));
    Change(caption, [&] { result = table_.EnterCell(col, row, value.toString().toStdString()); });
    EntryNotices().Tell(noticeSource_, QString::fromStdString(result.Note));
    return true;
}
