#pragma once
// A chart of one daily profile: 24 hourly values drawn as bars or as a line over hours 0..23.
#include <QChartView>

#include "engine/DailyProfile.h"

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QLineSeries;
class QValueAxis;

// Sets a value axis's range with ticks at round numbers (NiceTickInterval).
void SetNiceAxisRange(QValueAxis &axis, double lo, double hi);

class TProfileChart : public QChartView
{
    Q_OBJECT
  public:
    explicit TProfileChart(QWidget *parent = nullptr);

    // Draws the values; the value axis takes the range of the viewer and library browser
    // (see ViewerAxisRange) until SetAxisRange sets another.
    void SetProfile(const TDailyProfile &profile, bool line);
    // The value axis; an empty range is widened by one unit so the chart stays drawable.
    void SetAxisRange(double lo, double hi);
    void SetValueTitle(const QString &title);

    bool IsLine() const { return line_; }
    double AxisLo() const;
    double AxisHi() const;
    const TDailyProfile &Profile() const { return profile_; }

  private:
    QBarSeries *bars_;
    QBarSet *barSet_;
    QLineSeries *curve_;
    QBarCategoryAxis *hourAxis_;
    QValueAxis *timeAxis_;
    QValueAxis *valueAxis_;
    TDailyProfile profile_{};
    bool line_ = false;
};
