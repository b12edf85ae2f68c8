#include "reports/RoomResults.h"

#include <string>
#include <vector>

#include "engine/Room.h"
#include "services/Format.h"
#include "services/ReportWriter.h"

namespace {

using TRow = std::vector<std::string>;

// One result table: heading, blank line, the caption row
// underlined and the data rows, measured in measureStyle; nothing without data rows.
void columnTable(TReportWriter &report, const char *heading, const std::vector<std::string> &templates,
                 const TRow &captions, const std::vector<TRow> &data, int measureStyle)
{
    if (data.empty())
        return;
    report.AddHeading(heading, rsBold);
    report.AddBlankLine();
    std::vector<TRow> rows{captions};
    rows.insert(rows.end(), data.begin(), data.end());
    std::vector<int> styles(rows.size(), rsNone);
    styles[0] = rsUnderline;
    report.AddColumns(templates, rows, styles, 2, measureStyle);
}

std::string range(const TDailyProfile &p)
{
    return ProfileRangeText(p);
}
std::string fixed(double v, int decimals)
{
    return FormatFixed(v, decimals);
}

} // namespace

void ReportNetwork(TReportWriter &report, const TRoom &room)
{
    report.AddHeading("Network", rsBold);
    report.AddBlankLine();
    report.AddLine("Nodes", "Linked Paths", false, 0, rsUnderline);
    for (int i = 0; i < room.NodeCount(); ++i) {
        const TNode *node = room.Node(i);
        report.AddLine(node->Name, room.PathNamesOfNode(node));
    }
    report.AddBlankLine();
}

void ReportNodes(TReportWriter &report, const TRoom &room)
{
    const std::string caption = "Caption xxxxxxxxxx xxx";
    const std::string range = "[-99.9 to -99.9]";
    if (const TRoomNode *r = room.RoomNode) {
        columnTable(report, "Room Node", {caption, "SetPoint x", range, range, range, "SumK"},
                    {"Caption", "Set Point", "Temp,°C", "Heating,kW", "Cooling,kW", "SumK"},
                    {{r->Name, Format("%0.1f/%0.1f", r->SetPoint.DryBulb, r->SetPoint.WetBulb), ::range(r->Temperature),
                      ::range(r->Heating), ::range(r->Cooling), fixed(r->SumK, 3)}},
                    rsUnderline);
    }
    std::vector<TRow> air, temperature, load;
    for (int i = 0; i < room.NodeCount(); ++i) {
        const TNode *n = room.Node(i);
        switch (NodeKind(*n)) {
        case TNodeKind::AirTemp: {
            const auto *a = static_cast<const TAirNode *>(n);
            air.push_back({a->Name, ::range(a->Temperature), ::range(a->RH), fixed(a->SumK, 3)});
            break;
        }
        case TNodeKind::Temperature:
            temperature.push_back({n->Name, ::range(n->Temperature), fixed(n->SumK, 3)});
            break;
        case TNodeKind::Load: {
            const auto *v = dynamic_cast<const TVarNode *>(n);
            if (v)
                load.push_back(
                    {v->Name, ::range(v->Heating), ::range(v->Cooling), ::range(v->Temperature), fixed(v->SumK, 3)});
            else // a plain node has no heating or cooling of its own
                load.push_back({n->Name, "", "", ::range(n->Temperature), fixed(n->SumK, 3)});
            break;
        }
        case TNodeKind::Room:
            break;
        }
    }
    columnTable(report, "Air Nodes", {caption, range, range, "SumK"}, {"Caption", "Temp,°C", "RH,%", "SumK"}, air,
                rsUnderline);
    columnTable(report, "Temperature Nodes", {caption, range, "SumK"}, {"Caption", "Temp,°C", "SumK"}, temperature,
                rsUnderline);
    columnTable(report, "Load Nodes", {caption, range, range, range, "SumK"},
                {"Caption", "Heating,kW", "Cooling,kW", "Temp,°C", "SumK"}, load, rsUnderline);
}

void ReportPaths(TReportWriter &report, const TRoom &room)
{
    std::vector<TRow> conduction, glass, storage, ventilation;
    for (int i = 0; i < room.PathCount(); ++i) {
        const TPath *p = room.Path(i);
        if (const auto *g = dynamic_cast<const TGlassPath *>(p)) {
            const TVarNode *pane = g->MassNode();
            TDailyProfile inner{}, outer{};
            g->InnerFlow(inner);
            g->OuterFlow(outer);
            glass.push_back({g->Name, g->Composition, fixed(g->FaceArea(), 1), range(g->SolarArea), fixed(g->SC, 2),
                             range(g->SHGF), fixed(g->Uo(), 3), pane ? std::string(CalcTypeName(pane->CalcType)) : "",
                             pane ? fixed(pane->SumK, 3) : "", fixed(g->Conductivity(), 3),
                             pane ? range(pane->Temperature) : "", pane ? range(pane->Heating) : "", range(inner),
                             range(outer)});
        } else if (const auto *w = dynamic_cast<const TWallPath *>(p)) {
            const TVarNode *mass = w->MassNode();
            TDailyProfile inner{}, outer{};
            w->InnerFlow(inner);
            w->OuterFlow(outer);
            const auto *sunlit = dynamic_cast<const TSunlitWallPath *>(w);
            conduction.push_back({w->Name, w->Composition, fixed(w->FaceArea(), 1),
                                  mass ? std::string(CalcTypeName(mass->CalcType)) : "", mass ? fixed(mass->tc, 3) : "",
                                  mass ? fixed(mass->SumK, 3) : "", fixed(w->Conductivity(), 3), fixed(w->C(), 3),
                                  fixed(w->e(), 2), mass ? range(mass->Temperature) : "", range(inner), range(outer),
                                  sunlit && sunlit->SolAirNode() ? range(sunlit->SolAirNode()->Temperature) : ""});
        } else if (const auto *s = dynamic_cast<const TStoragePath *>(p)) {
            const TVarNode *mass = s->MassNode();
            storage.push_back({s->Name, mass ? std::string(CalcTypeName(mass->CalcType)) : "",
                               mass ? fixed(mass->tc, 3) : "", mass ? fixed(mass->SumK, 3) : "",
                               fixed(s->Conductivity(), 3), fixed(s->C(), 3), mass ? range(mass->Temperature) : ""});
        } else if (const auto *v = dynamic_cast<const TVentPath *>(p)) {
            ventilation.push_back({v->Name, fixed(v->Airflow(), 3), range(v->Switch), range(v->VentLoad)});
        }
    }
    columnTable(report, "Conduction Paths",
                {"Caption xxx", "Composite xxxxxxxxxxxxxxxxxxxxxx", "Area,m x", "CalcType x", "Time const", "SumK x",
                 "K, kW/°Cx", "C, kWh/°Cx", "Ro/Rtx", "[-99.9 to 99.9]", "Q from inside,kW", "Q from outside,kW",
                 "Sol-air temp,°C "},
                {"Caption", "Composite", "Area, m²", "CalcType", "Time const", "SumK", "K, kW/°C", "C, kWh/°C", "Ro/Rt",
                 "Temp, °C ", "Q from inside,kW", "Q from outside,kW", "Sol-air temp,°C "},
                conduction, rsBold);
    columnTable(report, "Glass Paths",
                {"Caption  xx", "Glass Type xxxxxxxxxxxxxxxxxxxxx", "Area, m²", "SolArea Fact", "SC x",
                 "[-99.9 to -99.9]", "Uo, W/m²°C", "CalcType x", "SumKx", "K, kW/°Cx", "[-99.9 to -99.9]",
                 "Internal Heating,kW", "Q from inside,kW", "Q from outside,kW"},
                {"Caption", "Glass Type", "Area, m²", "SolArea Fact", "SC", "SHGF", "Uo, W/m²°C", "CalcType", "SumK",
                 "K, kW/°C", "Internal Temp,°C ", "Internal Heat,kW", "Q from inside,kW", "Q from outside,kW"},
                glass, rsBold);
    columnTable(report, "Storage Paths",
                {"Caption  xx", "CalcType x", "Time const", "SumK x", "K, kW/°C x", "C, kWh/°C x", "[-99.9 to -99.9]"},
                {"Caption", "CalcType", "Time const", "SumK", "K, kW/°C", "C, kWh/°C", "Temp, °C "}, storage,
                rsUnderline);
    columnTable(report, "Ventilation Paths", {"Caption  xx", "Airflow, m³/s", "[-99.9 to -99.9]", "[-99.9 to -99.9]"},
                {"Caption", "Airflow, m³/s", "Control", "Ventilation"}, ventilation, rsUnderline);
}
