#pragma once
// The hour and value table of the profile editor as a model over the editor's profile
// (TProfileEditModel): 24 rows, the hour ("0".."23", never edited) and the value in the
// editor's format under the value caption. A value typed is clamped into the limits at once
// (TProfileEditModel::SetValue); the user is told when it was, and a text that is no number
// keeps the value.
#include <QAbstractTableModel>

class QWidget;
class TProfileEditModel;

class TProfileValuesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TProfileValuesModel(TProfileEditModel &profile, QObject *parent = nullptr);

    void SetNoticeSource(QWidget *view) { noticeSource_ = view; }
    // The values, the format or the caption changed: the views show them again.
    void Refresh();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    static constexpr int HourColumn = 0;
    static constexpr int ValueColumn = 1;

signals:
    // A value was typed (the chart follows).
    void valuesEdited();

private:
    TProfileEditModel &profile_;
    QWidget *noticeSource_ = nullptr;
};
