#include "loads/ui/ProfileValuesModel.h"

#include "engine/DailyProfile.h"
#include "loads/ProfileLibrary.h"
#include "units/Fields.h"
#include "units/ui/EntryNotice.h"

TProfileValuesModel::TProfileValuesModel(TProfileEditModel &profile, QObject *parent)
    : QAbstractTableModel(parent), profile_(profile)
{
}

void TProfileValuesModel::Refresh()
{
    emit headerDataChanged(Qt::Horizontal, 0, ValueColumn);
    emit dataChanged(index(0, 0), index(TDailyProfile::Hours - 1, ValueColumn), {Qt::DisplayRole, Qt::EditRole});
}

int TProfileValuesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : TDailyProfile::Hours;
}

int TProfileValuesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TProfileValuesModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int hour = index.row();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return index.column() == HourColumn ? QString::number(hour) : QString::fromStdString(profile_.CellText(hour));
    case Qt::TextAlignmentRole:
        return static_cast<int>(index.column() == HourColumn ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TProfileValuesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section <= ValueColumn) {
        if (role == Qt::DisplayRole)
            return section == HourColumn ? QStringLiteral("Hour") : QString::fromStdString(profile_.ValueCaption);
        if (role == Qt::ToolTipRole && section == ValueColumn && profile_.HasLimits())
            return QStringLiteral("Range %1 \u2026 %2")
                .arg(QString::fromStdString(profile_.FormatValue(profile_.LowerLimit)),
                     QString::fromStdString(profile_.FormatValue(profile_.UpperLimit)));
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TProfileValuesModel::flags(const QModelIndex &index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == ValueColumn)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TProfileValuesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) || index.column() != ValueColumn)
        return false;
    const int hour = index.row();
    const std::string typed = value.toString().trimmed().toStdString();
    const QString kept = QString::fromStdString(profile_.CellText(hour));
    QString note;
    // An empty entry or one that is no number keeps the value.
    const std::optional<double> number = typed.empty() ? std::nullopt : ParseNumberText(typed);
    if (typed.empty()) {
        note = QStringLiteral("Empty entry: %1 kept").arg(kept);
    } else if (!number) {
        note = QStringLiteral("'%1' is not a number: %2 kept").arg(QString::fromStdString(typed), kept);
    } else if (profile_.SetValue(hour, *number) != *number) {
        note = QStringLiteral("Limited to %1 \u2026 %2")
                   .arg(QString::fromStdString(profile_.FormatValue(profile_.LowerLimit)),
                        QString::fromStdString(profile_.FormatValue(profile_.UpperLimit)));
    }
    EntryNotices().Tell(noticeSource_, note);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    emit valuesEdited();
    return true;
}
