#pragma once
// The "Air Mixture Calculator": a list of air states ("db/wb") with their air flows, each
// with a check box; the checked ones are mixed adiabatically by flow at the window's
// barometric pressure. Selecting an item shows its properties in the status line and copies
// it into the entry boxes; a double click on the mixture copies it into the air-state box.
#include <QAbstractTableModel>
#include <QDialog>

#include "psychro/AirMixture.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class TFmtEdit;
class TFmtEditLabel;

// The list of the calculator as a table: "AirState, db/wb" (with the check box) and
// "AirFlow, kg/s".
class TAirMixModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TAirMixModel(TAirMixture &mixture, QObject *parent = nullptr);
    // The items changed (added, deleted): the view shows them again.
    void Reset();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // An item's check box was set or cleared.
    void checkedChanged(int item);

private:
    TAirMixture &mixture_;
};

class TAirMixForm : public QDialog {
    Q_OBJECT
public:
    explicit TAirMixForm(QWidget *parent = nullptr);

    // "Add new item to list", "Delete selected item from list", "Calculate Mixture".
    void AddItem();
    void DeleteItem();
    void CalculateMixture();
    // Selecting an item (-1: none): its properties in the status line, its state and flow
    // in the entry boxes.
    void SelectItem(int item);
    // The mixture into the air-state box (a double click on the mixture box).
    void TakeMixture();

    const TAirMixture &Mixture() const { return mixture_; }
    TAirMixModel *Model() const { return model_; }
    TFmtEdit *PressureEdit() const { return pressure_; }
    TFmtEdit *AirStateEdit() const { return airState_; }
    TFmtEdit *AirFlowEdit() const { return airFlow_; }
    QTreeView *List() const { return list_; }
    QLineEdit *MixtureBox() const { return mixtureBox_; }
    QLabel *StatusLine() const { return status_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void commitFocused();
    void showMixture();
    void showList();

    TAirMixture mixture_;
    TAirMixModel *model_;
    TFmtEdit *pressure_;
    TFmtEdit *airState_;
    TFmtEdit *airFlow_;
    QTreeView *list_;
    QLineEdit *mixtureBox_;
    QLabel *status_;
};

// The program's one calculator window (made on first use, a child of `parent`).
TAirMixForm &AirMixForm(QWidget *parent = nullptr);
