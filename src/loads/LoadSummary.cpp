#include "loads/LoadSummary.h"

#include <algorithm>
#include <cmath>

#include "engine/Room.h"
#include "loads/LoadTable.h"
#include "loads/RoomDetails.h"
#include "services/FloatToStr.h"

TLoadSummary::TLoadSummary(TLoadTable &people, TLoadTable &lights, TLoadTable &equipment)
    : people_(people), lights_(lights), equipment_(equipment)
{
    // The rates a building can have (TLoadTable::MaxRate).
    Grid.SetLines({"Property; Value; Units",
                   "Equipment; %0.1f; W/m²; PE; 0; " + FloatToStr(TLoadTable::MaxRate(TLoadKind::Equipment)),
                   "People; %0.1f; W/m²; PE; 0; " + FloatToStr(TLoadTable::MaxRate(TLoadKind::People)),
                   "Lights; %0.1f; W/m²; PE; 0; " + FloatToStr(TLoadTable::MaxRate(TLoadKind::Lights))});
    label_ = "Internal Load: " + ProfileRangeText(TDailyProfile{});
}

TLoadTable *TLoadSummary::TableOfRow(int row) const
{
    switch (row) {
    case lsEquipment:
        return &equipment_;
    case lsPeople:
        return &people_;
    case lsLights:
        return &lights_;
    default:
        return nullptr;
    }
}

void TLoadSummary::showRates()
{
    for (int row = lsEquipment; row <= lsLights; ++row)
        Grid.SetCell(1, row, TableOfRow(row)->RateText());
}

bool TLoadSummary::RefreshLoadSummary(TRoom &room)
{
    showRates();
    return UpdateInternalLoad(room);
}

bool TLoadSummary::UpdateInternalLoad(TRoom &room)
{
    const TDailyProfile oldHeating = room.RoomNode ? room.RoomNode->Heating : TDailyProfile{};
    const double oldLatent = room.InternalLatent;
    for (int h = 0; h < TDailyProfile::Hours; ++h) {
        const auto i = static_cast<std::size_t>(h);
        room.InternalGains[i] = lights_.HourlyLoad[i] + people_.HourlyLoad[i] + equipment_.HourlyLoad[i];
    }
    bool changed = false;
    if (room.RoomNode) {
        room.RoomNode->Heating = room.InternalGains;
        for (int h = 0; h < TDailyProfile::Hours; ++h)
            changed = changed || std::fabs(room.RoomNode->Heating[static_cast<std::size_t>(h)] -
                                           oldHeating[static_cast<std::size_t>(h)]) > 0.01;
    }
    room.InternalLatent = people_.LatentLoad + equipment_.LatentLoad;
    changed = changed || std::fabs(room.InternalLatent - oldLatent) > 0.01;
    label_ = "Internal Load: " + ProfileRangeText(room.InternalGains);
    buildChart();
    return changed;
}

void TLoadSummary::buildChart()
{
    chart_ = TReportChart{};
    chart_.YTitle = "Load, kW";
    chart_.Stacked = true;
    double largest = 0.0;
    const std::pair<const char *, const TLoadTable *> series[] = {
        {"Lights", &lights_}, {"People", &people_}, {"Equipment", &equipment_}};
    for (const auto &[name, table] : series) {
        TReportChart::Series s;
        s.Name = name;
        s.Bars = true;
        for (int h = 0; h < TDailyProfile::Hours; ++h) {
            const double v = table->HourlyLoad[static_cast<std::size_t>(h)];
            s.X.push_back(h);
            s.Y.push_back(v);
            largest = std::max(largest, v);
        }
        chart_.SeriesList.push_back(std::move(s));
    }
    axisMax_ = 1.2 * largest;
    double highest = 0.0;
    for (int h = 0; h < TDailyProfile::Hours; ++h) {
        const auto i = static_cast<std::size_t>(h);
        highest = std::max(highest, lights_.HourlyLoad[i] + people_.HourlyLoad[i] + equipment_.HourlyLoad[i]);
    }
    stackMax_ = 1.2 * highest;
}

bool TLoadSummary::SetDefaultLoads(TRoom &room)
{
    lights_.SetCustomRate(20.0);
    people_.SetCustomRate(18.0);
    equipment_.SetCustomRate(10.0);
    showRates();
    return UpdateInternalLoad(room);
}

bool TLoadSummary::TypeRate(TRoom &room, int row, std::string_view text)
{
    TLoadTable *table = TableOfRow(row);
    if (!table)
        return false;
    table->TypeRate(text);
    Grid.SetCell(1, row, table->RateText());
    return UpdateInternalLoad(room);
}

bool TLoadSummary::FirstActivation(TRoom &room, const TRoomDetails &details)
{
    people_.RefreshFromRoom(room, details);
    lights_.RefreshFromRoom(room, details);
    equipment_.RefreshFromRoom(room, details);
    return RefreshLoadSummary(room);
}

bool TLoadSummary::Activate(TRoom &room, const TRoomDetails &details)
{
    if (!RefreshPending)
        return RefreshLoadSummary(room);
    RefreshPending = false;
    return FirstActivation(room, details);
}

void TLoadSummary::ReportDetailed(TReportWriter &report) const
{
    equipment_.ReportLoad(report);
    people_.ReportLoad(report);
    lights_.ReportLoad(report);
    // printed without its legend, up to the top of the stacked bars
    TReportChart chart = chart_;
    chart.Legend = false;
    chart.YLo = 0.0;
    chart.YHi = stackMax_;
    report.AddChart(chart, 5.0, 6.0);
}

void TLoadSummary::ReportSummary(TReportWriter &report) const
{
    report.NeedLines(5);
    report.AddHeading("Loads", rsBold);
    report.AddBlankLine();
    for (int row = 1; row < Grid.RowCount(); ++row)
        report.AddLine(Grid.Cell(0, row), Grid.Cell(1, row), false, 0, rsNone, Grid.Cell(2, row));
    report.AddBlankLine();
}
