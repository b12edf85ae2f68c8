#pragma once
// The room load summary: joins the people, lighting and equipment tables to the room. It
// shows each table's rate, takes a typed rate, and writes the sum of the three hourly
// loads into the room's InternalGains and the room node's Heating, and the sum of the
// latent loads into the room's InternalLatent.
#include <string>
#include <string_view>

#include "services/ReportWriter.h"
#include "units/EntryRows.h"

class TLoadTable;
class TRoom;
class TRoomDetails;

// Rows of the summary grid.
enum TLoadSummaryRow { lsEquipment = 1, lsPeople = 2, lsLights = 3 };

class TLoadSummary {
public:
    // The tables are not owned and must outlive the summary.
    TLoadSummary(TLoadTable &people, TLoadTable &lights, TLoadTable &equipment);

    // The grid: heading "Property; Value; Units", rows "Equipment", "People", "Lights"
    // (W/m², "%0.1f").
    TEntryRows Grid;
    // The table a grid row belongs to (nullptr for another row).
    TLoadTable *TableOfRow(int row) const;

    // Fills the grid's values from the tables' rate texts and runs UpdateInternalLoad.
    // True when the room changed.
    bool RefreshLoadSummary(TRoom &room);
    // InternalGains = lights + people + equipment hourly loads (kW), copied into the room
    // node's Heating; InternalLatent = people + equipment latent loads (kW). True when the
    // latent load or any hour of Heating moved by more than 0.01 (the room is then marked
    // changed by the caller). Sets the label and the chart.
    bool UpdateInternalLoad(TRoom &room);
    // A new room: 20 W/m² lighting, 18 W/m² people, 10 W/m² equipment, each as one
    // "Custom" row; then UpdateInternalLoad.
    bool SetDefaultLoads(TRoom &room);
    // A rate typed into a grid row: the table takes it when it differs from the shown rate
    // by more than 0.01; the row shows the table's rate text; UpdateInternalLoad runs.
    // True when the room changed.
    bool TypeRate(TRoom &room, int row, std::string_view text);
    // First activation: the three tables run RefreshFromRoom, then the summary is refreshed.
    bool FirstActivation(TRoom &room, const TRoomDetails &details);
    // True at start: the next activation refreshes the three tables first.
    bool RefreshPending = true;
    // Every activation of the window: FirstActivation while RefreshPending (which it
    // clears), else RefreshLoadSummary. True when the room changed.
    bool Activate(TRoom &room, const TRoomDetails &details);

    // "Internal Load: " + the range text of InternalGains.
    const std::string &LoadLabel() const { return label_; }
    // Three stacked bar series "Lights", "People", "Equipment", hours 0..23 (kW).
    const TReportChart &Chart() const { return chart_; }
    // 1.2 × the largest hourly value of any single series.
    double ChartAxisMax() const { return axisMax_; }
    // 1.2 × the largest hourly sum of the three series: the top of the stacked bars, which
    // an axis of ChartAxisMax alone would cut off.
    double StackAxisMax() const { return stackMax_; }

    // Detailed report: the equipment, people and lighting sections, then the chart 5 cm
    // high and 6 cm wide at the left margin.
    void ReportDetailed(TReportWriter &report) const;
    // Executive summary: 5 lines reserved, "Loads" in bold, a blank line, one line per grid
    // row (name, value, units), a blank line.
    void ReportSummary(TReportWriter &report) const;

private:
    void showRates();
    void buildChart();
    TLoadTable &people_;
    TLoadTable &lights_;
    TLoadTable &equipment_;
    std::string label_;
    TReportChart chart_;
    double axisMax_ = 0.0;
    double stackMax_ = 0.0;
};
