#pragma once
// The psychrometric cycle of a single-zone cooling plant: fresh air mixed with return air,
// cooled and dehumidified in a coil with a bypass factor, warmed by the fan motor and
// supplied to the room along the room's condition line. TCyclePsy finds the supply, mixed
// (coil-on) and coil-off states, the apparatus dew point, the air flows and the coil loads.
// Infeasible inputs are corrected step by step; what had to change is left as a status
// code with a short message (StatusText).
//
// Units: kPa, degC, kJ/kg dry air, kg/kg, kg/s, m3/s, kW.
#include <string>

#include "psychro/hygrolib/hygrolib.h"

// Status codes of TCyclePsy (0 = no remark). A later remark overwrites an earlier one.
enum TCycleStatus : int {
    csNone = 0,
    csBadSupplyTemp = 1,
    csHighLatentLoad = 2,
    csADPForced = 3,
    csBypassReset = 5,
    csNoConvergence = 6,
    csNoSupplyFlow = 7,
    csException = 8,
};

// Result of the search for the apparatus dew point on a coil line: Code 0 found, -1 an end
// state is saturated, 2 the bisection ran out of halvings, 3 the residual at the result is
// above 0.01, 4 no sign change was found.
struct TCoilLineADP {
    int Code = 0;
    double Temperature = 0;
};

// The intersection, in the (dry bulb, humidity ratio) plane, of the line through a and b
// with the line through c and d, as a state at a's pressure (pair code db/W); (0, 0) when
// it falls outside W in (0, 2) and t in (-200, 200). Throws std::domain_error when a's
// pressure is not a finite number.
TMoistAirState LineIntersection(const TMoistAirState &a, const TMoistAirState &b, const TMoistAirState &c,
                                const TMoistAirState &d);

class TCyclePsy {
public:
    // The default cycle: 30/20 outdoor, 23/16 room, 10 % fresh air, 1 kg/s, a 16.071 kW
    // coil with sensible heat ratio 0.794 and an ADP of 9 degC.
    TCyclePsy();

    // Sets the pressure of the cycle and of all seven states.
    void SetPressure(double P);

    // Finds the cycle. Set BypassFactor and SupplyRise first. A supply temperature above
    // the room dry bulb sets status 1 and changes nothing else. Never throws.
    void Solve(TMoistAirState outdoor, TMoistAirState room, double freshAirMassFlow, double roomSensible,
               double roomTotal, double supplyTemperature, TMoistAirState ret);

    // The message of the current status ("" for 0); reading it resets the status to 0.
    std::string StatusText();

    // ---- the steps of Solve, open for the plant designer's checks and for tests ----
    // They throw std::domain_error where the arithmetic fails or the psychrometrics library
    // has no answer for a state (a value that is not a finite number); Solve turns that into
    // status 8.
    // Room condition line: enthalpy at t, dry bulb at h, humidity ratio at t.
    double LineEnthalpy(double t) const;
    double LineDryBulb(double h) const;
    double LineHumidity(double t) const;
    // Moves the supply dry bulb ts onto a feasible point of the room line and sets Supply.
    void FindSupplyPoint(double &ts);
    // Mixes outdoor and return air with fresh-air fraction x (clamped to 0.01..0.99).
    void Mix(double x);
    // Supply mass and volume flow from the room sensible load; limits the fresh air.
    void Flows(double ts);
    // Finds the ADP on the coil line mixed -> off-coil, or forces it; then checks the bypass.
    void FindCoil();
    TCoilLineADP CoilLineADP(const TMoistAirState &on, const TMoistAirState &off) const;
    void ForceADP();
    // Bypass factor from the off-coil, mixed and ADP states, clamped to 0.05..0.95; a
    // clamp rebuilds the off-coil and supply states and sets status 5.
    void CheckBypass();
    void CoilLoads();

    // ---- the cycle, in this order ----
    double Pressure = 101.325;
    double RoomSlope = 0;          // dh/dt of the room condition line, kJ/(kg K)
    TMoistAirState Outdoor{};
    TMoistAirState Return{};
    TMoistAirState Room{};
    TMoistAirState Supply{};
    TMoistAirState Mixed{};
    TMoistAirState OffCoil{};
    TMoistAirState ADP{};
    double SupplyVolumeFlow = 0;   // m3/s
    double SupplyMassFlow = 0;     // kg/s
    double FreshAirMassFlow = 0;   // kg/s
    double RoomTotal = 0;          // kW
    double RoomSensible = 0;       // kW
    double RoomSHR = 0;
    double CoilTotal = 0;          // kW
    double CoilSensible = 0;       // kW
    double CoilSHR = 0;
    double BypassFactor = 0.18;
    double FreshAirFraction = 0.1;
    double SupplyRise = 1.0;       // K, coil-off to supply (fan motor heat)
    int Status = csNone;
    int Passes = 0;                // passes of the last Solve's main loop

private:
    void fitOffCoil(double &ts, bool &moved);
    TMoistAirState state(double first, double second, int pairCode) const;
};
