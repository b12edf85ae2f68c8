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

#include <QAction>

#include "document/ResultTexts.h"
#include "engine/Node.h"
#include "engine/Room.h"
#include "loads/ui/DocumentSession.h"
#include "loads/ui/ProfileChart.h"
#include "units/UnitsChoice.h"
#include "units/ui/UnitsEvents.h"

namespace {

const QColor TempColour(Qt::red), AltColour(0, 128, 128), BarColour(120, 160, 210), BarBorder(70, 110, 170);
const QColor StaleColour(170, 170, 170), StaleBar(215, 215, 215), StaleBorder(180, 180, 180);

// How the chosen unit of a kind shows a value stored in the kind's first unit.
struct TShown {
    TUnitConversion c;
    explicit TShown(TUnitsType kind) : c(UnitConversion(kind, SystemUnits().Unit(kind), 0)) {}
    double operator()(double v) const { return ToDisplay(c.Offset, c.Factor, v); }
    QString name() const { return QString::fromStdString(c.Name); }
};

} // namespace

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

TRoomChartForm::TRoomChartForm(TDocumentSession &session, QWidget *parent) : QWidget(parent), session_(session)
{
    setObjectName("RoomChartForm");
    setWindowTitle(tr("Chart"));

    chart_ = new QChart;
    chart_->setTitle(tr("Room temperature and cooling over the design day"));
    chart_->legend()->setAlignment(Qt::AlignBottom);

    heatLoad_ = new QBarSet(tr("Room cooling, kW"));
    heatLoad_->setColor(BarColour);
    heatLoad_->setBorderColor(BarBorder);
    bars_ = new QBarSeries;
    bars_->append(heatLoad_);
    bars_->setBarWidth(0.7);

    roomTemp_ = new QLineSeries;
    roomTemp_->setName(tr("Room temperature, °C"));
    QPen red(TempColour);
    red.setWidth(2);
    roomTemp_->setPen(red);

    altTemp_ = new QLineSeries;
    altTemp_->setName(tr("Node temperature, °C"));
    QPen teal(AltColour);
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

    up_ = new QPushButton(tr("Nudge Cooling Up by 10%"), this);
    down_ = new QPushButton(tr("Nudge Cooling Down by 10%"), this);
    redo_ = new QPushButton(tr("Redo last solve"), this);
    up_->setObjectName("NudgeUpButton");
    down_->setObjectName("NudgeDownButton");
    redo_->setObjectName("RedoButton");

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(up_);
    buttons->addWidget(down_);
    buttons->addStretch();
    buttons->addWidget(redo_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);

    connect(&session_, &TDocumentSession::changed, this, &TRoomChartForm::RefreshChart);
    connect(&UnitsEvents(), &TUnitsEvents::changed, this, &TRoomChartForm::RefreshChart);
    // A change outside the undo history (no part named) still leaves the room not solved.
    connect(&session_, &TDocumentSession::stateChanged, this, [this] {
        if (outOfDate_ == session_.Document().IsSolved())
            RefreshChart();
    });
}

void TRoomChartForm::BindActions(QAction *nudgeUp, QAction *nudgeDown, QAction *redo)
{
    const std::pair<QPushButton *, QAction *> pairs[] = {{up_, nudgeUp}, {down_, nudgeDown}, {redo_, redo}};
    for (const auto &[button, action] : pairs) {
        button->setEnabled(action->isEnabled());
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    }
}

void TRoomChartForm::ShowNodeTemperature(const QString &name)
{
    altName_ = name;
    RefreshChart();
}

void TRoomChartForm::showState(bool outOfDate)
{
    outOfDate_ = outOfDate;
    QPen temp = roomTemp_->pen();
    temp.setColor(outOfDate ? StaleColour : TempColour);
    roomTemp_->setPen(temp);
    QPen alt = altTemp_->pen();
    alt.setColor(outOfDate ? StaleColour : AltColour);
    altTemp_->setPen(alt);
    heatLoad_->setColor(outOfDate ? StaleBar : BarColour);
    heatLoad_->setBorderColor(outOfDate ? StaleBorder : BarBorder);
}

void TRoomChartForm::RefreshChart()
{
    const TRoomDocument &doc = session_.Document();
    if (!doc.HasRoom())
        return;
    const TRoom &room = doc.Room();
    const TNode *alt = altName_.isEmpty() ? nullptr : room.FindNode(altName_.toStdString());
    const TDailyProfile zero = FillProfile(0.0);
    const TDailyProfile &outside = room.Outside ? room.Outside->Temperature : zero;
    const TDailyProfile &roomT = room.RoomNode ? room.RoomNode->Temperature : zero;
    const TDailyProfile &cooling = room.RoomNode ? room.RoomNode->Cooling : zero;

    // The ranges are worked out in °C and kW, then shown in the chosen units.
    const TShown temp(utTemperature), duty(utDutyPrim);
    const TChartRanges r = ChartRanges(outside, roomT, cooling);
    SetNiceAxisRange(*tempAxis_, temp(r.TempLo), temp(r.TempHi));
    SetNiceAxisRange(*coolAxis_, duty(r.CoolLo), duty(r.CoolHi));
    tempAxis_->setTitleText(tr("Temperature, %1").arg(temp.name()));
    coolAxis_->setTitleText(tr("Cooling, %1").arg(duty.name()));

    QList<QPointF> temps;
    QList<QPointF> alts;
    QList<qreal> loads;
    for (int x = 0; x <= 24; ++x) {
        const auto h = static_cast<std::size_t>(x % 24);
        temps << QPointF(x, temp(roomT[h]));
        loads << duty(cooling[h]);
        if (alt)
            alts << QPointF(x, temp(alt->Temperature[h]));
    }
    roomTemp_->replace(temps);
    roomTemp_->setName(tr("Room temperature, %1").arg(temp.name()));
    altTemp_->replace(alts);
    altTemp_->setVisible(alt != nullptr);
    altTemp_->setName(alt ? tr("%1 temperature, %2").arg(QString::fromStdString(alt->Name), temp.name())
                          : tr("Node temperature, %1").arg(temp.name()));
    heatLoad_->remove(0, heatLoad_->count());
    heatLoad_->append(loads);
    heatLoad_->setLabel(tr("Room cooling, %1").arg(duty.name()));

    // Results of an earlier state stay visible, greyed, until the room is solved again.
    const bool solved = doc.IsSolved();
    showState(!solved);
    const QString title = tr("Room temperature and cooling over the design day");
    chart_->setTitle(
        solved ? tr("%1 \u2014 %2")
                     .arg(title, QString::fromStdString(PeakAtHourText(doc.Results(), SystemUnits().Unit(utDutyPrim))))
               : tr("%1 \u2014 not solved").arg(title));
}
