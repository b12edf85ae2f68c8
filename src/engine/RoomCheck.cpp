// The checks of a room's numbers: that every number the model needs is a finite one (when a
// room file is opened) and that every value the solve uses lies in a range a building can
// have (before a solve).
#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/Room.h"
#include "services/Format.h"

namespace {

// The kinds of values a room holds, and below them the ranges a building can have, in
// model units. Each range holds every value the editors let the user type (temperatures
// -60 to 90 °C, heating and cooling within 1000 kW, insolation and SHGF up to 5000 W/m²,
// ...). A solved node's temperature is the start of the next solve, not an input: only
// values no body can have are refused there, so that a room solved without cooling solves
// again.
enum class TQuantity {
    Temperature,
    SolvedTemperature,
    RelHumidity,
    Pressure,
    Capacity,
    Heat,
    Conductance,
    Area,
    FloorArea,
    RoomHeight,
    UValue,
    CapacityPerArea,
    ShadingCoefficient,
    SolarFlux,
    Fraction,
    Airflow,
    SurfaceCoefficient,
    Density,
    SpecificHeat,
    Volume,
};

struct TRange {
    TQuantity Quantity;
    const char *Unit;
    double Low;
    double High;
    bool LowIncluded; // false: the value must lie above Low
};

// clang-format off
constexpr TRange Ranges[] = {
    // quantity                          unit          low        high    low included
    {TQuantity::Temperature,             "°C",         -60.0,     90.0,   true}, // nodes given, set point
    {TQuantity::SolvedTemperature,       "°C",         -273.15,   1000.0, true},
    {TQuantity::RelHumidity,             "%",          0.0,       100.0,  true},
    {TQuantity::Pressure,                "kPa",        50.0,      120.0,  true}, // barometric
    {TQuantity::Capacity,                "kWh/K",      0.0,       1e9,    true},
    {TQuantity::Heat,                    "kW",         -1e5,      1e5,    true}, // heating, cooling
    {TQuantity::Conductance,             "kW/K",       0.0,       1e5,    true},
    {TQuantity::Area,                    "m²",         0.0,       1e6,    true},
    {TQuantity::FloorArea,               "m²",         0.0,       1e6,    false},
    {TQuantity::RoomHeight,              "m",          0.0,       100.0,  false},
    {TQuantity::UValue,                  "W/(m²·K)",   0.0,       100.0,  true},
    {TQuantity::CapacityPerArea,         "Wh/(m²·K)",  0.0,       5000.0, true},
    {TQuantity::ShadingCoefficient,      "",           0.0,       1.0,    true},
    {TQuantity::SolarFlux,               "W/m²",       0.0,       5000.0, true}, // insolation, SHGF
    {TQuantity::Fraction,                "",           0.0,       1.0,    true}, // sunlit share, switch
    {TQuantity::Airflow,                 "m³/s",       0.0,       1000.0, true},
    {TQuantity::SurfaceCoefficient,      "W/(m²·K)",   0.0,       1000.0, true},
    {TQuantity::Density,                 "kg/m³",      0.0,       25e3,   true},
    {TQuantity::SpecificHeat,            "kJ/(kg·K)",  0.0,       20.0,   true},
    {TQuantity::Volume,                  "m³",         0.0,       1e6,    true},
};
// clang-format on

const TRange &RangeOf(TQuantity q)
{
    for (const TRange &r : Ranges)
        if (r.Quantity == q)
            return r;
    return Ranges[0];
}

std::string Number(double v)
{
    return FormatGeneral(v, 6);
}

std::string WithUnit(double v, const char *unit)
{
    return *unit ? Number(v) + " " + unit : Number(v);
}

std::string NonFiniteText(double v)
{
    return std::isnan(v) ? "nan" : v > 0 ? "inf" : "-inf";
}

// Walks the room's values and keeps the first one that fails.
class TChecker {
public:
    enum class TMode {
        Finite, // every number the model needs is finite
        Solve,  // finite and within its range, enumerations within their choices
    };
    explicit TChecker(TMode mode) : mode_(mode) {}

    bool Failed() const { return !why_.empty(); }
    const std::string &Why() const { return why_; }
    bool Solving() const { return mode_ == TMode::Solve; }

    // `where` names the node or path ("" for the room itself).
    void Value(const std::string &where, const std::string &field, double v, TQuantity q, int hour = -1)
    {
        if (Failed())
            return;
        const std::string at = hour >= 0 ? Format(" at hour %d", hour) : std::string();
        if (!std::isfinite(v)) {
            fail(where, field + at + " is not a finite number (" + NonFiniteText(v) + ")");
            return;
        }
        if (!Solving())
            return;
        const TRange &r = RangeOf(q);
        const bool ok = (r.LowIncluded ? v >= r.Low : v > r.Low) && v <= r.High;
        if (!ok)
            fail(where, field + " " + WithUnit(v, r.Unit) + at + " is outside " +
                            (r.LowIncluded ? Number(r.Low) + " to " : "above " + Number(r.Low) + " up to ") +
                            WithUnit(r.High, r.Unit));
    }

    void Profile(const std::string &where, const std::string &field, const TDailyProfile &p, TQuantity q)
    {
        for (int h = 0; h < TDailyProfile::Hours && !Failed(); ++h)
            Value(where, field, p[h], q, h);
    }

    // A number that only has to be finite.
    void Finite(const std::string &where, const std::string &field, double v)
    {
        if (!Failed() && !std::isfinite(v))
            fail(where, field + " is not a finite number (" + NonFiniteText(v) + ")");
    }
    void FiniteProfile(const std::string &where, const std::string &field, const TDailyProfile &p)
    {
        for (int h = 0; h < TDailyProfile::Hours && !Failed(); ++h)
            Finite(where, Format("%s at hour %d", field, h), p[h]);
    }

    // An enumeration (solve only): `choices` lists its values' names from 0 on.
    void Choice(const std::string &where, const std::string &field, int v, std::initializer_list<const char *> choices)
    {
        if (Failed() || !Solving() || (v >= 0 && v < static_cast<int>(choices.size())))
            return;
        std::string names;
        int i = 0;
        for (const char *c : choices) {
            names += Format("%s%d (%s)", i ? ", " : "", i, c);
            ++i;
        }
        fail(where, Format("%s %d is not one of %s", field, v, names));
    }

    void Fail(const std::string &where, const std::string &what)
    {
        if (!Failed())
            fail(where, what);
    }

private:
    void fail(const std::string &where, const std::string &what) { why_ = where.empty() ? what : where + ": " + what; }

    TMode mode_;
    std::string why_;
};

std::string NodeWhere(const TNode &node)
{
    return "node \"" + node.Name + "\"";
}
std::string PathWhere(const TPath &path)
{
    return "path \"" + path.Name + "\"";
}

struct TNodeCheck {
    bool Internal = false;        // a path's own node: its ventilation gain is used as it is
    bool SkipTemperature = false; // recomputed before it is used (a sol-air node)
    bool SkipHeating = false;     // recomputed on reading (a pane's solar gain)
    bool SkipCapacity = false;    // recomputed before it is used (a wall's mass)
    const char *Prefix = "";      // "mass node " for a path's node
};

void CheckNode(TChecker &c, const std::string &where, const TNode &node, const TRoom &room, TNodeCheck how)
{
    const std::string p = how.Prefix;
    c.Choice(where, p + "calculation type", node.CalcType, {"Unknown", "Resistance", "Capacity", "Specified"});
    if (!how.SkipCapacity)
        c.Value(where, p + "capacity", node.Capacity, TQuantity::Capacity);
    const auto *var = dynamic_cast<const TVarNode *>(&node);
    if (!how.SkipTemperature)
        c.Profile(where, p + "temperature", node.Temperature,
                  var ? TQuantity::SolvedTemperature : TQuantity::Temperature);
    if (const auto *air = dynamic_cast<const TAirNode *>(&node))
        c.Profile(where, p + "relative humidity", air->RH, TQuantity::RelHumidity);
    if (var) {
        c.Profile(where, p + "cooling", var->Cooling, TQuantity::Heat);
        // The room node's heating is the internal gains of the load tables, put there when a
        // file is read and again before every solve.
        const bool gains = &node == room.RoomNode;
        if (!how.SkipHeating && (!gains || c.Solving()))
            c.Profile(where, p + "heating", var->Heating, TQuantity::Heat);
    }
    if (const auto *roomNode = dynamic_cast<const TRoomNode *>(&node)) {
        c.Value(where, "set-point dry bulb", roomNode->SetPoint.DryBulb, TQuantity::Temperature);
        c.Value(where, "set-point relative humidity", roomNode->SetPoint.RelHumidity * 100.0, TQuantity::RelHumidity);
    }
    // The room's own nodes have their ventilation gains zeroed before a solve; a path's node
    // keeps what it has.
    if (how.Internal)
        c.FiniteProfile(where, p + "ventilation gain", node.Ventilation);
}

void CheckPath(TChecker &c, const TPath &path, const TRoom &room)
{
    const std::string where = PathWhere(path);
    if (const auto *storage = dynamic_cast<const TStoragePath *>(&path)) {
        c.Value(where, "conductance", storage->Conductivity(), TQuantity::Conductance);
        c.Value(where, "capacity", storage->C(), TQuantity::Capacity);
        c.Value(where, "surface coefficient h", storage->h, TQuantity::SurfaceCoefficient);
        c.Value(where, "density", storage->ro, TQuantity::Density);
        c.Value(where, "specific heat", storage->Cp, TQuantity::SpecificHeat);
        c.Value(where, "surface area", storage->A, TQuantity::Area);
        c.Value(where, "volume", storage->V, TQuantity::Volume);
    } else if (const auto *element = dynamic_cast<const TConductionPath *>(&path)) {
        // Conductance and capacity follow from these.
        c.Value(where, "face area", element->FaceArea(), TQuantity::Area);
        c.Value(where, "U-value", element->Uo(), TQuantity::UValue);
        c.Value(where, "capacity per area", element->Cw, TQuantity::CapacityPerArea);
        c.Finite(where, "resistance share e", element->e());
    } else if (const auto *vent = dynamic_cast<const TVentPath *>(&path)) {
        c.Value(where, "airflow", vent->Airflow(), TQuantity::Airflow);
        c.Profile(where, "switch", vent->Switch, TQuantity::Fraction);
    } else {
        c.Value(where, "conductance", path.Conductivity(), TQuantity::Conductance);
    }
    if (const auto *sunlit = dynamic_cast<const TSunlitWallPath *>(&path)) {
        c.Profile(where, "insolation", sunlit->Insolation, TQuantity::SolarFlux);
        c.Choice(where, "colour", sunlit->Color, {"light", "dark"});
        c.Choice(where, "slope", sunlit->Slope, {"vertical", "horizontal"});
    }
    const auto *glass = dynamic_cast<const TGlassPath *>(&path);
    if (glass) {
        c.Value(where, "shading coefficient", glass->SC, TQuantity::ShadingCoefficient);
        c.Profile(where, "SHGF", glass->SHGF, TQuantity::SolarFlux);
        c.Profile(where, "sunlit share", glass->SolarArea, TQuantity::Fraction);
    }
    if (const auto *capacity = dynamic_cast<const TCapacityPath *>(&path); capacity && capacity->MassNode()) {
        TNodeCheck how;
        how.Internal = true;
        // A pane's solar gain is computed again when the glass is read or edited.
        how.SkipHeating = glass != nullptr && !c.Solving();
        how.Prefix = "mass node ";
        // A wall or glass named in its database takes its mass node's capacity from there
        // before every solve.
        const auto *element = dynamic_cast<const TConductionPath *>(&path);
        how.SkipCapacity = element && element->HasDatabaseEntry() && !c.Solving();
        CheckNode(c, where, *capacity->MassNode(), room, how);
    }
    if (const auto *sunlit = dynamic_cast<const TSunlitWallPath *>(&path); sunlit && sunlit->SolAirNode()) {
        TNodeCheck how;
        how.Internal = true;
        how.SkipTemperature = true;
        how.Prefix = "sol-air node ";
        CheckNode(c, where, *sunlit->SolAirNode(), room, how);
    }
}

void CheckRoom(TChecker &c, const TRoom &room)
{
    c.Value("", "barometric pressure", room.Pressure, TQuantity::Pressure);
    c.Value("", "floor area", room.FloorArea, TQuantity::FloorArea);
    c.Value("", "floor-to-ceiling height", room.FloorToCeil, TQuantity::RoomHeight);
    // Settings the plant designer works with.
    c.Finite("", "outside air velocity", room.OutsideVel);
    c.Finite("", "airflow", room.Airflow);
    c.Finite("", "DX suction temperature", room.DxSuction);
    c.Finite("", "water inlet temperature", room.WaterInlet);
    c.Finite("", "water temperature rise", room.WaterDT);
    c.Finite("", "water flow", room.WaterFlow);
    c.Finite("", "AC zone dry bulb", room.ACZoneDB);
    c.FiniteProfile("", "control temperature", room.ControlTemp);
    for (const TNamedProfile &named : room.NamedProfiles)
        c.FiniteProfile("named profile \"" + named.Name + "\"", "value", named.Profile);

    for (int i = 0; i < room.NodeCount() && !c.Failed(); ++i)
        CheckNode(c, NodeWhere(*room.Node(i)), *room.Node(i), room, TNodeCheck{});
    for (int i = 0; i < room.PathCount() && !c.Failed(); ++i)
        CheckPath(c, *room.Path(i), room);

    if (!c.Solving())
        return;
    // One node in each standard role: a file may have given a role to more than one.
    for (const auto &[role, name] : room.SurplusRoles) {
        const TNode *holder = role == "Outside"    ? room.Outside
                              : role == "Room"     ? room.RoomNode
                              : role == "ACZone"   ? room.ACZone
                              : role == "Ground"   ? room.Ground
                              : role == "FreshAir" ? room.FreshAir
                                                   : nullptr;
        bool present = false;
        for (int i = 0; i < room.NodeCount(); ++i)
            present = present || (room.Node(i)->Name == name && room.Node(i) != holder);
        if (present && holder)
            c.Fail("", Format("two nodes in the role %s: \"%s\" and \"%s\"", role, name, holder->Name));
    }
}

} // namespace

std::string TRoom::FindNonFiniteValue() const
{
    TChecker c(TChecker::TMode::Finite);
    CheckRoom(c, *this);
    return c.Why();
}

std::string TRoom::FindInvalidValue() const
{
    TChecker c(TChecker::TMode::Solve);
    CheckRoom(c, *this);
    return c.Why();
}
