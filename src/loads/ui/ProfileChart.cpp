#include "loads/ui/ProfileChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QValueAxis>

#include "loads/ProfileAxis.h"

TProfileChart::TProfileChart(QWidget *parent) : QChartView(parent)
{
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);

    barSet_ = new QBarSet(QString());
    bars_ = new QBarSeries;
    bars_->append(barSet_);
    bars_->setBarWidth(0.7);
    curve_ = new QLineSeries;
    chart->addSeries(bars_);
    chart->addSeries(curve_);

    // The bars sit on 24 hidden categories; the visible hour axis runs half an hour beyond 0
    // and 23 so that its whole hours fall on the bars' centres, labelled every third hour
    // so that they stay readable in a small window.
    hourAxis_ = new QBarCategoryAxis;
    QStringList hours;
    for (int h = 0; h < TDailyProfile::Hours; ++h)
        hours << QString::number(h);
    hourAxis_->append(hours);
    hourAxis_->setVisible(false);
    chart->addAxis(hourAxis_, Qt::AlignBottom);
    bars_->attachAxis(hourAxis_);

    timeAxis_ = new QValueAxis;
    timeAxis_->setTitleText(tr("Hour"));
    timeAxis_->setRange(-0.5, TDailyProfile::Hours - 0.5);
    timeAxis_->setTickType(QValueAxis::TicksDynamic);
    timeAxis_->setTickAnchor(0);
    timeAxis_->setTickInterval(3);
    timeAxis_->setLabelFormat("%d");
    chart->addAxis(timeAxis_, Qt::AlignBottom);
    curve_->attachAxis(timeAxis_);

    valueAxis_ = new QValueAxis;
    valueAxis_->setLabelFormat("%g");
    chart->addAxis(valueAxis_, Qt::AlignLeft);
    bars_->attachAxis(valueAxis_);
    curve_->attachAxis(valueAxis_);

    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(200, 140);
    SetProfile(profile_, false);
}

void SetNiceAxisRange(QValueAxis &axis, double lo, double hi)
{
    // Every step keeps the tick count small: a coarser interval goes in before a wider range,
    // a finer one after a narrower range. The minimum moves first when it moves down, so that
    // minimum <= maximum holds throughout.
    const double interval = NiceTickInterval(hi - lo);
    const auto setRange = [&] {
        if (lo <= axis.min()) {
            axis.setMin(lo);
            axis.setMax(hi);
        } else {
            axis.setMax(hi);
            axis.setMin(lo);
        }
    };
    axis.setTickType(QValueAxis::TicksDynamic);
    axis.setTickAnchor(0.0);
    if (interval >= axis.tickInterval()) {
        axis.setTickInterval(interval);
        setRange();
    } else {
        setRange();
        axis.setTickInterval(interval);
    }
}

void TProfileChart::SetProfile(const TDailyProfile &profile, bool line)
{
    profile_ = profile;
    line_ = line;
    QList<qreal> values;
    QList<QPointF> points;
    for (int h = 0; h < TDailyProfile::Hours; ++h) {
        values << profile[static_cast<std::size_t>(h)];
        points << QPointF(h, profile[static_cast<std::size_t>(h)]);
    }
    barSet_->remove(0, barSet_->count());
    barSet_->append(values);
    curve_->replace(points);
    bars_->setVisible(!line);
    curve_->setVisible(line);
    const TAxisRange r = ViewerAxisRange(profile, !line);
    SetAxisRange(r.Lo, r.Hi);
}

void TProfileChart::SetAxisRange(double lo, double hi)
{
    if (!(hi > lo))
        hi = lo + 1.0;
    SetNiceAxisRange(*valueAxis_, lo, hi);
}

void TProfileChart::SetValueTitle(const QString &title)
{
    valueAxis_->setTitleText(title);
}

double TProfileChart::AxisLo() const
{
    return valueAxis_->min();
}

double TProfileChart::AxisHi() const
{
    return valueAxis_->max();
}
