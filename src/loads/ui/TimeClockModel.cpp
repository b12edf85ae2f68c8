#include "loads/ui/TimeClockModel.h"

#include <cmath>
#include <optional>

#include "document/RoomDocument.h"
#include "loads/RoomDetails.h"
#include "loads/ui/DocCommands.h"
#include "loads/ui/DocumentSession.h"
#include "units/Fields.h"
#include "units/ui/EntryNotice.h"

namespace {
constexpr int Rows = 2;
constexpr int Cols = 3;
} // namespace

TTimeClockModel::TTimeClockModel(TDocumentSession &session, QObject *parent)
    : QAbstractTableModel(parent), session_(session)
{
}

void TTimeClockModel::Refresh()
{
    emit dataChanged(index(0, 0), index(Rows - 1, Cols - 1), {Qt::DisplayRole, Qt::EditRole});
}

int TTimeClockModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Rows;
}

int TTimeClockModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Cols;
}

QVariant TTimeClockModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdString(session_.Document().Loads.Details.TimeClockText(index.row() + 1, index.column()));
    case Qt::TextAlignmentRole:
        return static_cast<int>(index.column() == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    case Qt::ToolTipRole:
        return index.column() == 0 ? QVariant() : QVariant(QStringLiteral("Hour 0 \u2026 23"));
    default:
        return {};
    }
}

QVariant TTimeClockModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < Cols)
        return QString::fromStdString(session_.Document().Loads.Details.TimeClockText(0, section));
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TTimeClockModel::flags(const QModelIndex &index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    if (index.column() == 0)
        return Qt::ItemIsEnabled; // the row names cannot be selected
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool TTimeClockModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) ||
        !(flags(index) & Qt::ItemIsEditable))
        return false;
    TRoomDetails &details = session_.Document().Loads.Details;
    const int row = index.row() + 1, col = index.column();
    const std::string typed = value.toString().trimmed().toStdString();
    const std::string before = details.TimeClockText(row, col);
    // An empty entry or one that is no number keeps the hour, and says so.
    const std::optional<double> number = typed.empty() ? std::nullopt : ParseNumberText(typed);
    QString note;
    if (typed.empty()) {
        note = QStringLiteral("Empty entry: %1 kept").arg(QString::fromStdString(before));
    } else if (!number) {
        note = QStringLiteral("'%1' is not a number: %2 kept")
                   .arg(QString::fromStdString(typed), QString::fromStdString(before));
    } else {
        session_.Push(new TValueCommand<std::string>(
            session_, QStringLiteral("Time Clock"), TDocChange::Details, midTimeClock + row * 4 + col,
            [&details, row, col] { return details.TimeClockText(row, col); },
            [&details, row, col](const std::string &text) { details.SetTimeClockText(row, col, text); }, typed));
        // What the clock kept (held to 0..23 and to the other hour of its row).
        const QString kept = QString::fromStdString(details.TimeClockText(row, col));
        if (kept != QString::number(std::lround(*number)))
            note = *number < 0.0 || *number > 23.0
                       ? QStringLiteral("Limited to 0 \u2026 23")
                       : QStringLiteral("Limited to the %1 hour, %2")
                             .arg(col == 1 ? QStringLiteral("Off") : QStringLiteral("On"), kept);
    }
    EntryNotices().Tell(noticeSource_, note);
    Refresh();
    return true;
}
