// The checks of a room's numbers: that every number the model needs is a finite one (when a
// room file is opened) and that every value the solve uses lies in a range a building can
// have (before a solve).
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>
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

// The table lists every quantity, in their order.
constexpr bool InQuantityOrder()
{
    for (std::size_t i = 0; i < std::size(Ranges); ++i)
        if (static_cast<std::size_t>(Ranges[i].Quantity) != i)
            return false;
    return std::size(Ranges) == static_cast<std::size_t>(TQuantity::Volume) + 1;
}
static_assert(InQuantityOrder());

const TRange &RangeOf(TQuantity q)
{
    return Ranges[static_cast<std::size_t>(q)];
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

// Where a value sits: the room itself, or a node, path or named profile by name, with the
// part of a path ("mass node ") the field belongs to. Texts are made only for a failure.
struct TWhere {
    const char *Kind = nullptr; // "node", "path", "named profile"; none for the room
    const std::string *Name = nullptr;
    const char *Part = "";

    std::string Text() const { return Kind ? std::string(Kind) + " \"" + *Name + "\"" : std::string(); }
};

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

    void Value(const TWhere &w, const char *field, double v, TQuantity q, int hour = -1)
    {
        if (Failed())
            return;
        if (!std::isfinite(v)) {
            notFinite(w, field, v, hour);
            return;
        }
        if (!Solving())
            return;
        const TRange &r = RangeOf(q);
        if ((r.LowIncluded ? v >= r.Low : v > r.Low) && v <= r.High)
            return;
        fail(w, field + (" " + WithUnit(v, r.Unit)) + at(hour) + " is outside " +
                    (r.LowIncluded ? Number(r.Low) + " to " : "above " + Number(r.Low) + " up to ") +
                    WithUnit(r.High, r.Unit));
    }

    void Profile(const TWhere &w, const char *field, const TDailyProfile &p, TQuantity q)
    {
        // The common case first, in one pass without branches: every hour within bounds
        // (NaN fails every comparison).
        const TRange &r = RangeOf(q);
        const double low = Solving() ? r.Low : -std::numeric_limits<double>::max();
        const double high = Solving() ? r.High : std::numeric_limits<double>::max();
        const bool lowIncluded = !Solving() || r.LowIncluded;
        bool inside = true;
        for (int h = 0; h < TDailyProfile::Hours; ++h)
            inside &= (lowIncluded ? p[h] >= low : p[h] > low) & (p[h] <= high);
        if (inside)
            return;
        for (int h = 0; h < TDailyProfile::Hours && !Failed(); ++h)
            Value(w, field, p[h], q, h);
    }

    // A number that only has to be finite.
    void Finite(const TWhere &w, const char *field, double v, int hour = -1)
    {
        if (!Failed() && !std::isfinite(v))
            notFinite(w, field, v, hour);
    }
    void FiniteProfile(const TWhere &w, const char *field, const TDailyProfile &p)
    {
        bool finite = true;
        for (int h = 0; h < TDailyProfile::Hours; ++h)
            finite &= std::isfinite(p[h]);
        if (finite)
            return;
        for (int h = 0; h < TDailyProfile::Hours && !Failed(); ++h)
            Finite(w, field, p[h], h);
    }

    // An enumeration (solve only): `choices` lists its values' names from 0 on.
    void Choice(const TWhere &w, const char *field, int v, std::initializer_list<const char *> choices)
    {
        if (Failed() || !Solving() || (v >= 0 && v < static_cast<int>(choices.size())))
            return;
        std::string names;
        int i = 0;
        for (const char *c : choices) {
            names += Format("%s%d (%s)", i ? ", " : "", i, c);
            ++i;
        }
        fail(w, Format("%s %d is not one of %s", field, v, names));
    }

    void Fail(const TWhere &w, const std::string &what)
    {
        if (!Failed())
            fail(w, what);
    }

private:
    static std::string at(int hour) { return hour >= 0 ? Format(" at hour %d", hour) : std::string(); }
    void notFinite(const TWhere &w, const char *field, double v, int hour)
    {
        fail(w, field + at(hour) + " is not a finite number (" + NonFiniteText(v) + ")");
    }
    void fail(const TWhere &w, const std::string &what)
    {
        const std::string where = w.Text();
        why_ = (where.empty() ? std::string() : where + ": ") + w.Part + what;
    }

    TMode mode_;
    std::string why_;
};

struct TNodeCheck {
    bool Internal = false;        // a path's own node: its ventilation gain is used as it is
    bool Mass = false;            // a path's mass node (a variable node)
    bool SkipTemperature = false; // recomputed before it is used (a sol-air node)
    bool SkipHeating = false;     // recomputed on reading (a pane's solar gain)
    bool SkipCapacity = false;    // recomputed before it is used (a wall's mass)
};

void CheckNode(TChecker &c, const TWhere &w, const TNode &node, const TRoom &room, TNodeCheck how)
{
    c.Choice(w, "calculation type", node.CalcType, {"Unknown", "Resistance", "Capacity", "Specified"});
    if (!how.SkipCapacity)
        c.Value(w, "capacity", node.Capacity, TQuantity::Capacity);
    // A path's own nodes are known: its mass node is a variable node, its sol-air node a
    // specified one.
    const auto *var = how.Mass       ? static_cast<const TVarNode *>(&node)
                      : how.Internal ? nullptr
                                     : dynamic_cast<const TVarNode *>(&node);
    if (!how.SkipTemperature)
        c.Profile(w, "temperature", node.Temperature, var ? TQuantity::SolvedTemperature : TQuantity::Temperature);
    if (const auto *air = var || how.Internal ? nullptr : dynamic_cast<const TAirNode *>(&node))
        c.Profile(w, "relative humidity", air->RH, TQuantity::RelHumidity);
    if (var) {
        c.Profile(w, "cooling", var->Cooling, TQuantity::Heat);
        // The room node's heating is the internal gains of the load tables, put there when a
        // file is read and again before every solve.
        const bool gains = &node == room.RoomNode;
        if (!how.SkipHeating && (!gains || c.Solving()))
            c.Profile(w, "heating", var->Heating, TQuantity::Heat);
    }
    if (const auto *roomNode = var && !how.Internal ? dynamic_cast<const TRoomNode *>(&node) : nullptr) {
        c.Value(w, "set-point dry bulb", roomNode->SetPoint.DryBulb, TQuantity::Temperature);
        c.Value(w, "set-point relative humidity", roomNode->SetPoint.RelHumidity * 100.0, TQuantity::RelHumidity);
    }
    // The room's own nodes have their ventilation gains zeroed before a solve; a path's node
    // keeps what it has.
    if (how.Internal)
        c.FiniteProfile(w, "ventilation gain", node.Ventilation);
}

void CheckPath(TChecker &c, const TPath &path, const TRoom &room)
{
    const TWhere w{"path", &path.Name};
    const auto *storage = dynamic_cast<const TStoragePath *>(&path);
    const auto *element = storage ? nullptr : dynamic_cast<const TConductionPath *>(&path);
    const auto *sunlit = element ? dynamic_cast<const TSunlitWallPath *>(element) : nullptr;
    const auto *glass = element && !sunlit ? dynamic_cast<const TGlassPath *>(element) : nullptr;
    if (storage) {
        c.Value(w, "conductance", storage->Conductivity(), TQuantity::Conductance);
        c.Value(w, "capacity", storage->C(), TQuantity::Capacity);
        c.Value(w, "surface coefficient h", storage->h, TQuantity::SurfaceCoefficient);
        c.Value(w, "density", storage->ro, TQuantity::Density);
        c.Value(w, "specific heat", storage->Cp, TQuantity::SpecificHeat);
        c.Value(w, "surface area", storage->A, TQuantity::Area);
        c.Value(w, "volume", storage->V, TQuantity::Volume);
    } else if (element) {
        // Conductance and capacity follow from these.
        c.Value(w, "face area", element->FaceArea(), TQuantity::Area);
        c.Value(w, "U-value", element->Uo(), TQuantity::UValue);
        c.Value(w, "capacity per area", element->Cw, TQuantity::CapacityPerArea);
        c.Finite(w, "resistance share e", element->e());
    } else if (const auto *vent = dynamic_cast<const TVentPath *>(&path)) {
        c.Value(w, "airflow", vent->Airflow(), TQuantity::Airflow);
        c.Profile(w, "switch", vent->Switch, TQuantity::Fraction);
    } else {
        c.Value(w, "conductance", path.Conductivity(), TQuantity::Conductance);
    }
    if (sunlit) {
        c.Profile(w, "insolation", sunlit->Insolation, TQuantity::SolarFlux);
        c.Choice(w, "colour", sunlit->Color, {"light", "dark"});
        c.Choice(w, "slope", sunlit->Slope, {"vertical", "horizontal"});
    }
    if (glass) {
        c.Value(w, "shading coefficient", glass->SC, TQuantity::ShadingCoefficient);
        c.Profile(w, "SHGF", glass->SHGF, TQuantity::SolarFlux);
        c.Profile(w, "sunlit share", glass->SolarArea, TQuantity::Fraction);
    }
    const TVarNode *mass = storage ? storage->MassNode() : element ? element->MassNode() : nullptr;
    if (mass) {
        TNodeCheck how;
        how.Internal = true;
        how.Mass = true;
        // A pane's solar gain is computed again when the glass is read or edited.
        how.SkipHeating = glass != nullptr && !c.Solving();
        // A wall or glass named in its database takes its mass node's capacity from there
        // before every solve.
        how.SkipCapacity = element && element->HasDatabaseEntry() && !c.Solving();
        CheckNode(c, TWhere{"path", &path.Name, "mass node "}, *mass, room, how);
    }
    if (sunlit && sunlit->SolAirNode()) {
        TNodeCheck how;
        how.Internal = true;
        how.SkipTemperature = true;
        CheckNode(c, TWhere{"path", &path.Name, "sol-air node "}, *sunlit->SolAirNode(), room, how);
    }
}

void CheckRoom(TChecker &c, const TRoom &room)
{
    const TWhere here;
    c.Value(here, "barometric pressure", room.Pressure, TQuantity::Pressure);
    c.Value(here, "floor area", room.FloorArea, TQuantity::FloorArea);
    c.Value(here, "floor-to-ceiling height", room.FloorToCeil, TQuantity::RoomHeight);
    // Settings the plant designer works with.
    c.Finite(here, "outside air velocity", room.OutsideVel);
    c.Finite(here, "airflow", room.Airflow);
    c.Finite(here, "DX suction temperature", room.DxSuction);
    c.Finite(here, "water inlet temperature", room.WaterInlet);
    c.Finite(here, "water temperature rise", room.WaterDT);
    c.Finite(here, "water flow", room.WaterFlow);
    c.Finite(here, "AC zone dry bulb", room.ACZoneDB);
    c.FiniteProfile(here, "control temperature", room.ControlTemp);
    for (const TNamedProfile &named : room.NamedProfiles)
        c.FiniteProfile(TWhere{"named profile", &named.Name}, "value", named.Profile);

    for (int i = 0; i < room.NodeCount() && !c.Failed(); ++i)
        CheckNode(c, TWhere{"node", &room.Node(i)->Name}, *room.Node(i), room, TNodeCheck{});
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
            c.Fail(here, Format("two nodes in the role %s: \"%s\" and \"%s\"", role, name, holder->Name));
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
