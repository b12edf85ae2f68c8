#include "psychro/CyclePsy.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "psychro/AirStateText.h"
#include "psychro/MoistAir.h"

namespace {

// Arithmetic that has no sound answer ends the solve with status 8.
double checked(double v)
{
    if (!std::isfinite(v))
        throw std::domain_error("cycle arithmetic failed");
    return v;
}

// So does a state the psychrometrics library could give no answer for (a value of the
// room or the design air that is not a number).
void answered()
{
    if (PsyGaveNoAnswer())
        throw std::domain_error("cycle state has no answer");
}

bool saturated(const TMoistAirState &s) { return s.WetBulb >= s.DryBulb; }

} // namespace

TMoistAirState LineIntersection(const TMoistAirState &a, const TMoistAirState &b, const TMoistAirState &c,
                                const TMoistAirState &d)
{
    constexpr double vertical = 999;
    const double dt1 = b.DryBulb - a.DryBulb;
    const double dt2 = d.DryBulb - c.DryBulb;
    const double m1 = dt1 == 0 ? vertical : (b.Humidity - a.Humidity) / dt1;
    const double m2 = dt2 == 0 ? vertical : (d.Humidity - c.Humidity) / dt2;
    const double b1 = b.Humidity - b.DryBulb * m1;
    const double b2 = d.Humidity - d.DryBulb * m2;
    double t = m1 == m2 ? 0.0 : (b1 - b2) / (m2 - m1);
    double W = 0;
    if (m1 == 0 && m2 == 0)
        W = 0;
    else if (m1 != vertical)
        W = b1 + t * m1;
    else if (m2 != vertical)
        W = b2 + t * m2;
    else
        t = W = 0;
    TMoistAirState out{};
    if (!std::isfinite(t) || !std::isfinite(W) || W <= 0 || W >= 2 || t <= -200 || t >= 200)
        SetState(&out, a.Pressure, 0, 0, HYGRO_DB_W);
    else
        SetState(&out, a.Pressure, t, W, HYGRO_DB_W);
    answered();
    return out;
}

TCyclePsy::TCyclePsy()
{
    SetState(&Outdoor, Pressure, 30, 20, HYGRO_DB_WB);
    SetState(&Room, Pressure, 23, 16, HYGRO_DB_WB);
    Return = Room;
    BypassFactor = 0.18;
    Mix(0.1);
    SupplyMassFlow = 1.0;
    CoilTotal = 16.071;
    CoilSHR = 0.794;
    CoilSensible = 16.071 * 0.794;
    SetState(&ADP, Pressure, 9, 9, HYGRO_DB_WB);
    double adp = ADP.DryBulb;
    LeavingState(&OffCoil, Mixed, 0, -16.071 / 1.0, 0.18, &adp);
    SupplyRise = 1.0;
    Supply = state(OffCoil.DryBulb + 1.0, OffCoil.Humidity, HYGRO_DB_W);
    RoomTotal = (Room.Enthalpy - Supply.Enthalpy) * SupplyMassFlow;
    RoomSensible = SupplyMassFlow * Room.SpecificHeat * (Room.DryBulb - Supply.DryBulb);
    RoomSHR = RoomTotal != 0 ? RoomSensible / RoomTotal : 0;
    RoomSlope = RoomSHR != 0 ? Room.SpecificHeat / RoomSHR : 0;
    SupplyVolumeFlow = SupplyMassFlow / Room.Density;
    FreshAirMassFlow = FreshAirFraction * SupplyMassFlow;
    Status = csNone;
}

TMoistAirState TCyclePsy::state(double first, double second, int pairCode) const
{
    TMoistAirState s{};
    SetState(&s, Pressure, first, second, pairCode);
    answered();
    return s;
}

void TCyclePsy::SetPressure(double P)
{
    Pressure = P;
    for (TMoistAirState *s : {&Outdoor, &Return, &Room, &Supply, &Mixed, &OffCoil, &ADP})
        s->Pressure = P;
}

double TCyclePsy::LineEnthalpy(double t) const { return Room.Enthalpy - (Room.DryBulb - t) * RoomSlope; }

double TCyclePsy::LineDryBulb(double h) const { return Room.DryBulb - (Room.Enthalpy - h) / RoomSlope; }

double TCyclePsy::LineHumidity(double t) const
{
    const double h = LineEnthalpy(t);
    const double W = Humidity(Pressure, t, h, HYGRO_DB_H);
    answered();
    // The library holds a point beyond saturation to the saturation curve; the supply
    // search must see how far beyond it the room line runs, so take the humidity ratio
    // that the enthalpy itself gives.
    if (PsyStatus() == HYGRO_INFEASIBLE)
        return (h - 1.006 * t) / (2501 + 1.86 * t);
    return W;
}

void TCyclePsy::fitOffCoil(double &ts, bool &moved)
{
    moved = false;
    // Each repeat raises the supply 1 K; the room line meets the saturation curve well
    // within the limit, which only guards against a room state that is itself unsound.
    for (int i = 0; i < 200; ++i) {
        OffCoil = state(ts - SupplyRise, Supply.Humidity, HYGRO_DB_W);
        if (OffCoil.DryBulb < ADP.DryBulb)
            OffCoil.DryBulb = ADP.DryBulb + 1;
        // Beyond saturation the library gives the saturated state (wet bulb = dry bulb), so
        // the supply humidity is checked against saturation at the off-coil dry bulb too.
        const bool beyondSaturation =
            OffCoil.WetBulb > OffCoil.DryBulb ||
            Supply.Humidity > Humidity(Pressure, OffCoil.DryBulb, 1.0, HYGRO_DB_RH) + 1e-9;
        if (!beyondSaturation)
            return;
        ts += 1;
        Supply = state(ts, LineEnthalpy(ts), HYGRO_DB_H);
        Status = csBadSupplyTemp;
        moved = true;
    }
    throw std::domain_error("off-coil state not found");
}

void TCyclePsy::FindSupplyPoint(double &ts)
{
    const double tr = Room.DryBulb;
    for (int pass = 0; pass < 6; ++pass) {
        bool changed = false;
        if (tr - ts < 1) {
            ts = tr - 1;
            Status = csBadSupplyTemp;
            changed = true;
        }
        if (LineHumidity(ts) <= 0) {
            ts = checked(LineDryBulb(Enthalpy(Pressure, tr, 0.3 * Room.Humidity, HYGRO_DB_W)));
            Status = csHighLatentLoad;
        }
        if (LineHumidity(ts) > SatHumidity(ts, Pressure)) {
            ts += 2;
            Status = csBadSupplyTemp;
            changed = true;
        }
        const double td = DewPointFromHumidity(LineHumidity(ts), Pressure);
        if (ts < td) {
            ts = td + 1;
            Status = csBadSupplyTemp;
            changed = true;
        }
        Supply = state(checked(ts), LineHumidity(ts), HYGRO_DB_W);
        bool moved = false;
        fitOffCoil(ts, moved);
        if (moved) {
            Status = csBadSupplyTemp;
            changed = true;
        }
        Supply = state(ts, LineHumidity(ts), HYGRO_DB_W);
        RoomSlope = checked((Room.Enthalpy - Supply.Enthalpy) / (tr - ts));
        if (!changed)
            break;
    }
}

void TCyclePsy::Mix(double x)
{
    x = std::clamp(x, 0.01, 0.99);
    FreshAirFraction = x;
    Outdoor.FlowWeight = x;
    Return.FlowWeight = 1 - x;
    const TMoistAirState pair[2] = {Outdoor, Return};
    MixFlows(&Mixed, pair, 1);
    answered();
    Mixed.DryBulb = Return.DryBulb + x * (Outdoor.DryBulb - Return.DryBulb);
    Mixed.Enthalpy = Return.Enthalpy + x * (Outdoor.Enthalpy - Return.Enthalpy);
    AirState(&Mixed, &Mixed, HYGRO_DB_H);
    answered();
}

void TCyclePsy::Flows(double ts)
{
    SupplyMassFlow = RoomSensible / ((Room.DryBulb - ts) * Room.SpecificHeat);
    SupplyVolumeFlow = SupplyMassFlow / Room.Density;
    if (SupplyMassFlow > 0)
        FreshAirMassFlow = std::clamp(FreshAirMassFlow, 0.01 * SupplyMassFlow, 0.99 * SupplyMassFlow);
}

TCoilLineADP TCyclePsy::CoilLineADP(const TMoistAirState &on, const TMoistAirState &off) const
{
    TCoilLineADP r;
    if (saturated(on) || saturated(off)) {
        r.Code = -1;
        return r;
    }
    if (std::fabs(on.DryBulb - off.DryBulb) <= 1e-6) {
        r.Temperature = on.DryBulb;
        return r;
    }
    if (std::fabs(on.Humidity - off.Humidity) <= 1e-8) {
        r.Temperature = on.DewPoint;
        return r;
    }
    const double tM = (on.DryBulb + off.DryBulb) / 2;
    const double WM = (on.Humidity + off.Humidity) / 2;
    const TMoistAirState M = state(tM, WM, HYGRO_DB_W);
    const double g = (on.Humidity - off.Humidity) / (on.DryBulb - off.DryBulb);
    if (std::fabs(g) < 1e-9) {
        r.Temperature = M.DewPoint;
        return r;
    }
    if (std::fabs(g) > 10) {
        r.Temperature = M.DryBulb;
        return r;
    }
    const double c = WM - g * tM;
    const double P = Pressure;
    auto valid = [&](double t) { return g * t + c >= 0 && t <= 90; };
    auto residual = [&](double t) { return SatHumidity(t, P) - (g * t + c); };

    // Step away from the midpoint 1 K at a time, first down, then up, for a sign change.
    bool found = false;
    double t = tM;
    for (int dir : {-1, 1}) {
        t = tM;
        if (!valid(t))
            break;
        double r0 = residual(t);
        for (int step = 0; step < 101; ++step) {
            const double tn = t + dir;
            if (!valid(tn))
                break;
            const double r1 = residual(tn);
            t = tn;
            if ((r0 < 0) != (r1 < 0)) {
                found = true;
                break;
            }
            r0 = r1;
        }
        if (found)
            break;
    }
    if (!found) {
        r.Code = 4;
        return r;
    }
    double lo = t - 1, hi = t + 1;
    double rlo = residual(lo);
    int halvings = 0;
    while (hi - lo >= 0.001) {
        if (++halvings > 101) {
            r.Code = 2;
            break;
        }
        const double mid = (lo + hi) / 2;
        const double rm = residual(mid);
        if ((rlo < 0) != (rm < 0))
            hi = mid;
        else {
            lo = mid;
            rlo = rm;
        }
    }
    r.Temperature = (lo + hi) / 2;
    if (r.Code == 0 && std::fabs(residual(r.Temperature)) > 0.01)
        r.Code = 3;
    return r;
}

void TCyclePsy::ForceADP()
{
    double t;
    if (saturated(Mixed)) {
        t = Mixed.WetBulb;
    } else {
        t = Mixed.DewPoint - 0.5;
        bool first = true;
        double previous = 0;
        // At most (dew point + 10)/0.2 steps: the search stops below -10 degC.
        while (t >= -10) {
            const double slope = (SatHumidity(t, Pressure) - Mixed.Humidity) * 1e6 / (t - Mixed.DryBulb);
            if (!first && std::fabs(slope - previous) <= 1)
                break;
            first = false;
            previous = slope;
            t -= 0.2;
        }
    }
    ADP = state(t, t, HYGRO_DB_WB);
    const TMoistAirState dew = state(Supply.DewPoint, Supply.DewPoint, HYGRO_DB_WB);
    OffCoil = LineIntersection(Mixed, ADP, Supply, dew);
    CheckBypass();
    Status = csADPForced;
}

void TCyclePsy::CheckBypass()
{
    const double num = OffCoil.DryBulb - ADP.DryBulb;
    const double den = Mixed.DryBulb - ADP.DryBulb;
    double bf = den == 0 ? std::copysign(1.7e308, num) : num / den;
    const double clamped = std::clamp(bf, 0.05, 0.95);
    BypassFactor = clamped;
    if (clamped == bf)
        return;
    OffCoil = state(ADP.DryBulb + den * clamped, ADP.Humidity + clamped * (Mixed.Humidity - ADP.Humidity),
                    HYGRO_DB_W);
    Supply = state(checked(LineDryBulb(Supply.Enthalpy)), OffCoil.Humidity, HYGRO_DB_W);
    Status = csBypassReset;
}

void TCyclePsy::FindCoil()
{
    const TCoilLineADP r = CoilLineADP(Mixed, OffCoil);
    if (r.Code != 0) {
        ForceADP();
        return;
    }
    ADP = state(r.Temperature, r.Temperature, HYGRO_DB_WB);
    CheckBypass();
}

void TCyclePsy::CoilLoads()
{
    CoilTotal = (Mixed.Enthalpy - OffCoil.Enthalpy) * SupplyMassFlow;
    CoilSensible = SupplyMassFlow * Mixed.SpecificHeat * (Mixed.DryBulb - OffCoil.DryBulb);
    CoilSHR = CoilTotal != 0 ? CoilSensible / CoilTotal : 0;
}

void TCyclePsy::Solve(TMoistAirState outdoor, TMoistAirState room, double freshAirMassFlow, double roomSensible,
                      double roomTotal, double supplyTemperature, TMoistAirState ret)
{
    Passes = 0;
    if (supplyTemperature > room.DryBulb) {
        Status = csBadSupplyTemp;
        return;
    }
    try {
        FreshAirMassFlow = freshAirMassFlow;
        Outdoor = outdoor;
        Room = room;
        Return = ret;
        SetPressure(outdoor.Pressure);
        RoomSensible = roomSensible;
        RoomTotal = roomTotal;
        RoomSHR = checked(roomSensible / roomTotal);
        RoomSlope = checked(Room.SpecificHeat / RoomSHR);
        double ts = supplyTemperature;
        FindSupplyPoint(ts);
        for (;;) {
            const double previous = ts;
            Flows(ts);
            if (!(SupplyMassFlow > 0)) {
                Status = csNoSupplyFlow;
                break;
            }
            Mix(FreshAirMassFlow / SupplyMassFlow);
            FindCoil();
            ts = Supply.DryBulb;
            if (++Passes >= 11) {
                Status = csNoConvergence;
                break;
            }
            if (std::fabs(ts - previous) < 0.001)
                break;
        }
        CoilLoads();
        SupplyRise = ts - OffCoil.DryBulb;
        checked(CoilTotal + CoilSensible + SupplyMassFlow + SupplyRise);
    } catch (...) {
        Status = csException;
    }
}

std::string TCyclePsy::StatusText()
{
    std::string text;
    switch (Status) {
    case csBadSupplyTemp: text = "Bad supply temp..."; break;
    case csHighLatentLoad: text = "High latent load..."; break;
    case csADPForced: text = "ADP forced..."; break;
    case csBypassReset: text = "Coil bypass reset.."; break;
    case csNoConvergence:
    case csNoSupplyFlow:
    case csException: text = "No solution.."; break;
    default: break;
    }
    Status = csNone;
    return text;
}
