#pragma once
// The room chart ("Chart"): the room temperature and the room cooling over the design day,
// with the temperature of a chosen node as a third series, in the chosen units. It follows the
// session: an edit leaves the last results greyed under a "not solved" title until the next
// solve, whose title names the peak and its design hour.
#include <QString>
#include <QWidget>

#include "engine/DailyProfile.h"

class QChart;
class QChartView;
class QLineSeries;
class QBarSeries;
class QBarSet;
class QValueAxis;
class QBarCategoryAxis;
class QAction;
class QPushButton;
class TDocumentSession;
class TNode;
class TRoom;

// The axis ranges of the chart.
struct TChartRanges {
    double TempLo = 0, TempHi = 0; // left axis, °C
    double CoolLo = 0, CoolHi = 0; // right axis, kW (symmetric about 0)
};
// Left: the outside and room temperatures' extremes, widened by 10 % away from zero.
// Right: the cooling's extremes widened by 20 %, at least 1 kW either way, made symmetric.
TChartRanges ChartRanges(const TDailyProfile &outside, const TDailyProfile &room, const TDailyProfile &cooling);

class TRoomChartForm : public QWidget {
    Q_OBJECT
public:
    explicit TRoomChartForm(TDocumentSession &session, QWidget *parent = nullptr);

    // The buttons "Nudge Cooling Up/Down by 10%" and "Redo last solve" run these actions and
    // are enabled while they are.
    void BindActions(QAction *nudgeUp, QAction *nudgeDown, QAction *redo);
    // The node whose temperature is the third series (empty: none).
    void ShowNodeTemperature(const QString &name);
    // Fills the series for hours 0 to 24 (hour 24 repeats hour 0) from the session's room.
    void RefreshChart();
    // True while the room is not solved: the series are the last results, greyed.
    bool IsOutOfDate() const { return outOfDate_; }

    QChart *Chart() const { return chart_; }
    QLineSeries *RoomTempSeries() const { return roomTemp_; }
    QLineSeries *AltTempSeries() const { return altTemp_; }
    QBarSet *HeatLoadSet() const { return heatLoad_; }
    QValueAxis *TempAxis() const { return tempAxis_; }
    QValueAxis *CoolAxis() const { return coolAxis_; }

private:
    void showState(bool outOfDate);

    TDocumentSession &session_;
    QChart *chart_;
    QChartView *view_;
    QLineSeries *roomTemp_;
    QLineSeries *altTemp_;
    QBarSeries *bars_;
    QBarSet *heatLoad_;
    QValueAxis *timeAxis_;
    QBarCategoryAxis *barAxis_;
    QValueAxis *tempAxis_;
    QValueAxis *coolAxis_;
    QPushButton *up_, *down_, *redo_;
    QString altName_;
    bool outOfDate_ = false;
};
