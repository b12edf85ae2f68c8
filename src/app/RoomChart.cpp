#include "RoomChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Room.h"
#include "loads/ui/ProfileChart.h"

TChartRanges ChartRanges(const TDailyProfile &outside, const TDailyProfile &room, const TDailyProfile &cooling)
{
    TChartRanges r;
    const TProfileMaxMin o = ProfileMaxMin(outside);
    const TProfileMaxMin t = ProfileMaxMin(room);
    double hi = std::max(o.Max, t.Max);
    double lo = std::min(o.Min, t.Min);
    hi = hi > 0 ? hi * 1.1 : hi * 0.9;
    lo = lo >= 0 ? lo * 0.9 : lo * 1.1;
    r.TempLo = lo;
    r.TempHi = hi;

    const TProfileMaxMin c = ProfileMaxMin(cooling);
    double cmax = c.Max;
    double cmin = c.Min;
    if (cmax >= 0)
        cmax = std::max(1.2 * cmax, 1.0);
    if (cmin < 0)
        cmin = std::min(1.2 * cmin, -1.0);
    const double m = std::max(std::fabs(cmin), std::fabs(cmax));
    r.CoolLo = -m;
    r.CoolHi = m;
    return r;
}

TRoomChartForm::TRoomChartForm(QWidget *parent) : QWidget(parent)
{
    setObjectName("RoomChartForm");
    setWindowTitle(tr("Chart"));

    chart_ = new QChart;
    chart_->setTitle(tr("Room temperature and cooling over the design day"));
    chart_->legend()->setAlignment(Qt::AlignBottom);

    heatLoad_ = new QBarSet(tr("Room cooling, kW"));
    heatLoad_->setColor(QColor(120, 160, 210));
    heatLoad_->setBorderColor(QColor(70, 110, 170));
    bars_ = new QBarSeries;
    bars_->append(heatLoad_);
    bars_->setBarWidth(0.7);

    roomTemp_ = new QLineSeries;
    roomTemp_->setName(tr("Room temperature, °C"));
    QPen red(Qt::red);
    red.setWidth(2);
    roomTemp_->setPen(red);

    altTemp_ = new QLineSeries;
    altTemp_->setName(tr("Node temperature, °C"));
    QPen teal(QColor(0, 128, 128));
    teal.setWidth(2);
    teal.setStyle(Qt::DotLine);
    altTemp_->setPen(teal);

    chart_->addSeries(bars_);
    chart_->addSeries(roomTemp_);
    chart_->addSeries(altTemp_);

    // The bars sit on 25 hidden categories; the visible time axis runs half an hour beyond
    // 0 and 24 so that its whole hours fall on the bars' centres.
    barAxis_ = new QBarCategoryAxis;
    QStringList hours;
    for (int h = 0; h <= 24; ++h)
        hours << QString::number(h);
    barAxis_->append(hours);
    barAxis_->setVisible(false);
    chart_->addAxis(barAxis_, Qt::AlignBottom);
    bars_->attachAxis(barAxis_);

    timeAxis_ = new QValueAxis;
    timeAxis_->setTitleText(tr("Time, Hr"));
    timeAxis_->setRange(-0.5, 24.5);
    timeAxis_->setTickType(QValueAxis::TicksDynamic);
    timeAxis_->setTickAnchor(0);
    timeAxis_->setTickInterval(3);
    timeAxis_->setLabelFormat("%d");
    chart_->addAxis(timeAxis_, Qt::AlignBottom);
    roomTemp_->attachAxis(timeAxis_);
    altTemp_->attachAxis(timeAxis_);

    tempAxis_ = new QValueAxis;
    tempAxis_->setTitleText(tr("Temperature, °C"));
    tempAxis_->setLabelFormat("%g");
    chart_->addAxis(tempAxis_, Qt::AlignLeft);
    roomTemp_->attachAxis(tempAxis_);
    altTemp_->attachAxis(tempAxis_);

    coolAxis_ = new QValueAxis;
    coolAxis_->setTitleText(tr("Cooling, kW"));
    coolAxis_->setLabelFormat("%g");
    coolAxis_->setGridLineVisible(false);
    chart_->addAxis(coolAxis_, Qt::AlignRight);
    bars_->attachAxis(coolAxis_);
    SetNiceAxisRange(*coolAxis_, -1, 1);
    SetNiceAxisRange(*tempAxis_, 0, 40);
    altTemp_->setVisible(false);

    view_ = new QChartView(chart_, this);
    view_->setRenderHint(QPainter::Antialiasing);

    auto *up = new QPushButton(tr("Nudge Cooling Up by 10%"), this);
    auto *down = new QPushButton(tr("Nudge Cooling Down by 10%"), this);
    auto *redo = new QPushButton(tr("Redo last solve"), this);
    up->setObjectName("NudgeUpButton");
    down->setObjectName("NudgeDownButton");
    redo->setObjectName("RedoButton");
    connect(up, &QPushButton::clicked, this, &TRoomChartForm::nudgeUpClicked);
    connect(down, &QPushButton::clicked, this, &TRoomChartForm::nudgeDownClicked);
    connect(redo, &QPushButton::clicked, this, &TRoomChartForm::redoClicked);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(up);
    buttons->addWidget(down);
    buttons->addStretch();
    buttons->addWidget(redo);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);
}

void TRoomChartForm::RefreshChart(const TRoom &room, const TNode *alt)
{
    const TDailyProfile zero = FillProfile(0.0);
    const TDailyProfile &outside = room.Outside ? room.Outside->Temperature : zero;
    const TDailyProfile &roomT = room.RoomNode ? room.RoomNode->Temperature : zero;
    const TDailyProfile &cooling = room.RoomNode ? room.RoomNode->Cooling : zero;

    const TChartRanges r = ChartRanges(outside, roomT, cooling);
    SetNiceAxisRange(*tempAxis_, r.TempLo, r.TempHi);
    SetNiceAxisRange(*coolAxis_, r.CoolLo, r.CoolHi);

    QList<QPointF> temps;
    QList<QPointF> alts;
    QList<qreal> loads;
    for (int x = 0; x <= 24; ++x) {
        const auto h = static_cast<std::size_t>(x % 24);
        temps << QPointF(x, roomT[h]);
        loads << cooling[h];
        if (alt)
            alts << QPointF(x, alt->Temperature[h]);
    }
    roomTemp_->replace(temps);
    altTemp_->replace(alts);
    altTemp_->setVisible(alt != nullptr);
    altTemp_->setName(alt ? tr("%1 temperature, °C").arg(QString::fromStdString(alt->Name))
                          : tr("Node temperature, °C"));
    heatLoad_->remove(0, heatLoad_->count());
    heatLoad_->append(loads);
}
