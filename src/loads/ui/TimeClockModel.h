#pragma once
// The time clock of the room details as a table model: the heading "Item", "On", "Off", row
// "Plant Running Hours" and row "Normal Office Hours". The model reads the session's room
// details whenever it is asked (no copy of the hours); an hour typed goes to the room
// details (held to 0..23 and to the other hour of its row) as a command on the session's
// undo stack, and the user is told what was kept when it was not the hour typed.
#include <QAbstractTableModel>

class QWidget;
class TDocumentSession;

class TTimeClockModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TTimeClockModel(TDocumentSession &session, QObject *parent = nullptr);

    // The widget the notices name (the view).
    void SetNoticeSource(QWidget *view) { noticeSource_ = view; }
    // The hours changed in the document: the views show them again.
    void Refresh();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    TDocumentSession &session_;
    QWidget *noticeSource_ = nullptr;
};
