// The psychrometrics library: the twelve C entry points over the equations of
// MoistAirEquations. Nothing here throws; every failure is a status and a finite result.
#include "hygrolib.h"

#include "MoistAirEquations.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

using namespace hygro;

namespace {

thread_local int g_status = HYGRO_OK;

constexpr double kDefaultPressure = 101.325;
// Slack for values that are on a limit but carry rounding from an earlier calculation
// (a relative humidity of 1 + 1e-15, a wet bulb 1e-13 K above its dry bulb).
constexpr double kSlack = 1e-9;

void Fail(int code)
{
    if (g_status == HYGRO_OK)
        g_status = code;
}

bool Finite(double x) { return std::isfinite(x); }

constexpr double kNoAnswer = std::numeric_limits<double>::quiet_NaN();

// The codes of the pair table (hygrolib.h), one bit each.
constexpr unsigned long long PairCodeBits()
{
    unsigned long long bits = 0;
    for (int code : {HYGRO_DB_WB, HYGRO_DB_H,  HYGRO_DB_W,  HYGRO_DB_RH, HYGRO_DB_TD, HYGRO_DB_PV, HYGRO_DB_RHO,
                     HYGRO_WB_H,  HYGRO_WB_W,  HYGRO_WB_RH, HYGRO_WB_TD, HYGRO_WB_PV, HYGRO_WB_PS, HYGRO_WB_RHO,
                     HYGRO_H_W,   HYGRO_H_RH,  HYGRO_H_TD,  HYGRO_H_PV,  HYGRO_H_PS,  HYGRO_W_RH,  HYGRO_W_PS,
                     HYGRO_RH_TD, HYGRO_RH_PV, HYGRO_RH_PS, HYGRO_TD_PS, HYGRO_PV_PS})
        bits |= 1ULL << code;
    return bits;
}

bool KnownPair(int code)
{
    constexpr unsigned long long kBits = PairCodeBits();
    return code >= 0 && code < 64 && ((kBits >> code) & 1ULL) != 0;
}

// The checks before any state is worked out: a call that fails them gets no answer.
bool Answerable(double P, double a, double b, int code)
{
    if (!KnownPair(code)) {
        Fail(HYGRO_BAD_PAIR);
        return false;
    }
    if (!Finite(P) || !Finite(a) || !Finite(b)) {
        Fail(HYGRO_NOT_FINITE);
        return false;
    }
    return true;
}

double CheckedPressure(double P)
{
    if (!Finite(P) || P <= 0.0) {
        Fail(HYGRO_BAD_PRESSURE);
        return kDefaultPressure;
    }
    return P;
}

// Highest dry bulb at which saturated air can exist at P (vapour pressure below P).
double BoilingLimit(double P)
{
    const double tb = TempAtSatPressure(P * (1.0 - 1e-9));
    return std::min(tb, kTempHigh);
}

// A temperature that must lie in the range of the equations.
double CheckedTemp(double t)
{
    if (!Finite(t)) {
        Fail(HYGRO_OUT_OF_RANGE);
        return 0.0;
    }
    if (t < kTempLow - kSlack || t > kTempHigh + kSlack)
        Fail(HYGRO_OUT_OF_RANGE);
    return std::clamp(t, kTempLow, kTempHigh);
}

double CheckedFraction(double rh)
{
    if (!Finite(rh) || rh < -kSlack || rh > 1.0 + kSlack) {
        Fail(HYGRO_INFEASIBLE);
        return Finite(rh) ? std::clamp(rh, 0.0, 1.0) : 0.0;
    }
    return std::clamp(rh, 0.0, 1.0);
}

// A wet bulb: a temperature of the equations below the boiling point at P, since the
// wetted bulb holds saturated air. *pws := the saturation pressure at the wet bulb returned.
double CheckedWetBulb(double tw, double P, double *pws)
{
    tw = CheckedTemp(tw);
    *pws = SatPressureAt(tw);
    if (*pws >= P * (1.0 - 1e-9)) {
        Fail(HYGRO_OUT_OF_RANGE);
        tw = BoilingLimit(P) - 1e-6;
        *pws = SatPressureAt(tw);
    }
    return tw;
}

// A saturation pressure given as a property: the dry bulb it belongs to.
double TempFromSatPressure(double ps)
{
    if (!Finite(ps) || ps <= 0.0) {
        Fail(HYGRO_INFEASIBLE);
        return kTempLow;
    }
    return CheckedTemp(TempAtSatPressure(ps));
}

double HumidityFromVapourChecked(double pv, double P)
{
    if (!Finite(pv) || pv < 0.0) {
        Fail(HYGRO_INFEASIBLE);
        return 0.0;
    }
    if (pv >= P) {
        Fail(HYGRO_INFEASIBLE);
        pv = P * (1.0 - 1e-9);
    }
    return HumidityFromVapour(pv, P);
}

double HumidityFromDewPoint(double td, double P) { return HumidityFromVapourChecked(SatPressureAt(CheckedTemp(td)), P); }

// The two primary variables of a state; the wet bulb when the pair gave it, and the
// saturation pressure at the dry bulb when the pair needed it.
struct TPrimary {
    double t = 0.0;
    double W = 0.0;
    double tw = 0.0;
    bool haveWetBulb = false;
    double ps = 0.0;
    bool havePs = false;
};

// Dry bulb from wet bulb and humidity ratio: the psychrometric equation is linear in t.
double DryBulbFromWetBulbAndHumidity(const TWetBulbLine &L, double W) { return (L.A - W * L.B) / (1.86 * W + 1.006); }

// Dry bulb from wet bulb and enthalpy: with W = (A - 1.006 t)/(B + 1.86 t) the
// quadratic terms of h = 1.006 t + W (2501 + 1.86 t) cancel.
double DryBulbFromWetBulbAndEnthalpy(const TWetBulbLine &L, double h)
{
    return (h * L.B - 2501.0 * L.A) / (1.006 * L.B + 1.86 * L.A - 1.006 * 2501.0 - 1.86 * h);
}

// Highest dry bulb that the wet bulb line allows (where its humidity ratio reaches 0).
double DryBulbAtZeroHumidity(const TWetBulbLine &L) { return L.A / 1.006; }

// Solves a one-variable equation in the dry bulb over [lo, hi], f decreasing or
// increasing. When f does not change sign, an end where f is negligible against scale
// (rounding at a limit such as saturation) is the answer; otherwise HYGRO_NO_SOLUTION.
template <typename F> double SolveDryBulb(F f, double lo, double hi, double scale)
{
    const double flo = f(lo);
    const double fhi = f(hi);
    if (!Finite(flo) || !Finite(fhi) || (flo > 0.0) == (fhi > 0.0)) {
        const bool loBetter = !(std::fabs(fhi) < std::fabs(flo));
        const double best = loBetter ? flo : fhi;
        if (!(std::fabs(best) <= 1e-9 * scale))
            Fail(HYGRO_NO_SOLUTION);
        return loBetter ? lo : hi;
    }
    return SolveBrent(f, lo, hi, flo, fhi, 1e-12);
}

TPrimary SolvePair(double P, double a, double b, int code)
{
    TPrimary s;
    switch (code) {
    case HYGRO_DB_WB: {
        s.t = CheckedTemp(a);
        double pws;
        s.tw = CheckedWetBulb(b, P, &pws);
        if (b > s.t + kSlack)
            Fail(HYGRO_INFEASIBLE);
        if (s.tw > s.t) {
            s.tw = s.t;
            pws = SatPressureAt(s.t);
        }
        s.W = HumidityOnLine(WetBulbLineFrom(s.tw, P, pws), s.t);
        s.haveWetBulb = true;
        break;
    }
    case HYGRO_DB_H:
        s.t = CheckedTemp(a);
        s.W = (b - 1.006 * s.t) / (2501.0 + 1.86 * s.t);
        break;
    case HYGRO_DB_W:
        s.t = CheckedTemp(a);
        s.W = b;
        break;
    case HYGRO_DB_RH:
        s.t = CheckedTemp(a);
        s.ps = SatPressureAt(s.t);
        s.havePs = true;
        s.W = HumidityFromVapourChecked(CheckedFraction(b) * s.ps, P);
        break;
    case HYGRO_DB_TD: {
        s.t = CheckedTemp(a);
        double td = CheckedTemp(b);
        if (td > s.t + kSlack)
            Fail(HYGRO_INFEASIBLE);
        s.W = HumidityFromDewPoint(std::min(td, s.t), P);
        break;
    }
    case HYGRO_DB_PV:
        s.t = CheckedTemp(a);
        s.W = HumidityFromVapourChecked(b, P);
        break;
    case HYGRO_DB_RHO: {
        s.t = CheckedTemp(a);
        // rho = (1 + W)/v with v from eq. 26, solved for W.
        const double k = b * 0.287042 * (s.t + kKelvin) / P;
        const double den = 1.0 - 1.607858 * k;
        s.W = (Finite(k) && den < 0.0) ? (k - 1.0) / den : -1.0;
        break;
    }
    case HYGRO_WB_H: {
        double pws;
        s.tw = CheckedWetBulb(a, P, &pws);
        const TWetBulbLine L = WetBulbLineFrom(s.tw, P, pws);
        s.t = CheckedTemp(DryBulbFromWetBulbAndEnthalpy(L, b));
        s.W = HumidityOnLine(L, s.t);
        s.haveWetBulb = true;
        break;
    }
    case HYGRO_WB_W:
    case HYGRO_WB_TD:
    case HYGRO_WB_PV: {
        double pws;
        s.tw = CheckedWetBulb(a, P, &pws);
        s.W = code == HYGRO_WB_W    ? b
              : code == HYGRO_WB_TD ? HumidityFromDewPoint(b, P)
                                    : HumidityFromVapourChecked(b, P);
        if (code == HYGRO_WB_TD && b > s.tw + kSlack)
            Fail(HYGRO_INFEASIBLE);
        s.t = CheckedTemp(DryBulbFromWetBulbAndHumidity(WetBulbLineFrom(s.tw, P, pws), s.W));
        s.haveWetBulb = true;
        break;
    }
    case HYGRO_WB_PS: {
        s.t = TempFromSatPressure(b);
        double pws;
        s.tw = CheckedWetBulb(a, P, &pws);
        if (a > s.t + kSlack)
            Fail(HYGRO_INFEASIBLE);
        if (s.tw > s.t) {
            s.tw = s.t;
            pws = SatPressureAt(s.t);
        }
        s.W = HumidityOnLine(WetBulbLineFrom(s.tw, P, pws), s.t);
        s.haveWetBulb = true;
        break;
    }
    case HYGRO_WB_RH:
    case HYGRO_WB_RHO: {
        double pws;
        s.tw = CheckedWetBulb(a, P, &pws);
        s.haveWetBulb = true;
        const TWetBulbLine L = WetBulbLineFrom(s.tw, P, pws);
        double top = std::min(DryBulbAtZeroHumidity(L), kTempHigh);
        if (code == HYGRO_WB_RH) {
            const double rh = CheckedFraction(b);
            if (rh > 0.0 && rh * SatPressureAt(top) >= P)
                top = TempAtSatPressure(P / rh * (1.0 - 1e-9));
            if (rh >= 1.0) {
                s.t = s.tw;
            } else {
                s.t = SolveDryBulb(
                    [&](double t) { return HumidityOnLine(L, t) - HumidityFromVapour(rh * SatPressureAt(t), P); },
                    s.tw, std::max(top, s.tw), SatHumidityAt(s.tw, P) + 1e-12);
            }
        } else {
            s.t = SolveDryBulb([&](double t) { return MoistDensity(t, HumidityOnLine(L, t), P) - b; }, s.tw,
                               std::max(top, s.tw), std::fabs(b) + 1e-12);
        }
        s.W = HumidityOnLine(L, s.t);
        break;
    }
    case HYGRO_H_W:
    case HYGRO_H_TD:
    case HYGRO_H_PV:
        s.W = code == HYGRO_H_W    ? b
              : code == HYGRO_H_TD ? HumidityFromDewPoint(b, P)
                                   : HumidityFromVapourChecked(b, P);
        s.t = CheckedTemp((a - 2501.0 * s.W) / (1.006 + 1.86 * s.W));
        break;
    case HYGRO_H_PS:
        s.t = TempFromSatPressure(b);
        s.W = (a - 1.006 * s.t) / (2501.0 + 1.86 * s.t);
        break;
    case HYGRO_H_RH: {
        const double rh = CheckedFraction(b);
        const double h = a;
        if (rh <= 0.0) {
            s.t = CheckedTemp(h / 1.006);
            s.W = 0.0;
            break;
        }
        // Enthalpy at fixed relative humidity rises with the dry bulb up to the point
        // where the vapour pressure reaches the barometric pressure.
        const double top =
            rh * SatPressureAt(kTempHigh) < P ? kTempHigh : TempAtSatPressure(P / rh * (1.0 - 1e-9));
        s.t = SolveDryBulb(
            [&](double t) { return MoistEnthalpy(t, HumidityFromVapour(rh * SatPressureAt(t), P)) - h; },
            kTempLow, std::max(top, kTempLow), std::fmax(std::fabs(h), 1.0));
        s.W = HumidityFromVapour(rh * SatPressureAt(s.t), P);
        break;
    }
    case HYGRO_W_RH:
    case HYGRO_RH_TD:
    case HYGRO_RH_PV: {
        double rh, pv;
        if (code == HYGRO_W_RH) {
            rh = CheckedFraction(b);
            s.W = a;
            pv = Finite(a) && a >= 0.0 ? VapourFromHumidity(a, P) : 0.0;
        } else {
            rh = CheckedFraction(a);
            pv = code == HYGRO_RH_TD ? SatPressureAt(CheckedTemp(b)) : b;
            s.W = HumidityFromVapourChecked(pv, P);
        }
        if (!(rh > 0.0) || !(pv > 0.0)) {
            Fail(HYGRO_NO_SOLUTION);
            s.t = 0.0;
            break;
        }
        s.t = TempFromSatPressure(pv / rh);
        break;
    }
    case HYGRO_W_PS:
        s.t = TempFromSatPressure(b);
        s.W = a;
        break;
    case HYGRO_RH_PS:
        s.t = TempFromSatPressure(b);
        s.W = HumidityFromVapourChecked(CheckedFraction(a) * b, P);
        break;
    case HYGRO_TD_PS:
        s.t = TempFromSatPressure(b);
        s.W = HumidityFromDewPoint(a, P);
        if (a > s.t + kSlack)
            Fail(HYGRO_INFEASIBLE);
        break;
    case HYGRO_PV_PS:
        s.t = TempFromSatPressure(b);
        s.W = HumidityFromVapourChecked(a, P);
        break;
    default:
        Fail(HYGRO_BAD_PAIR);
        s.t = 20.0;
        s.W = 0.0;
        break;
    }
    return s;
}

// Dry bulb and humidity ratio brought into the region where air can exist (a status is
// left when they had to move), with the saturation figures at the dry bulb.
struct TSettled {
    double t;
    double W;
    double ps;          // saturation pressure at t
    double Ws;          // humidity ratio at saturation (HUGE_VAL above boiling)
    bool canSaturate;   // t below the boiling point at P
};

TSettled Settle(double P, const TPrimary &s)
{
    TSettled v;
    double t = s.t;
    if (!Finite(t)) {
        Fail(HYGRO_NO_SOLUTION);
        t = 0.0;
    }
    t = CheckedTemp(t);
    v.t = t;
    v.ps = s.havePs && t == s.t ? s.ps : SatPressureAt(t);
    // Above the boiling point at P air can hold any amount of vapour (below P).
    v.canSaturate = v.ps < P;
    double W = s.W;
    if (!Finite(W)) {
        Fail(HYGRO_NO_SOLUTION);
        W = 0.0;
    }
    if (W < 0.0) {
        if (W < -1e-12)
            Fail(HYGRO_INFEASIBLE);
        W = 0.0;
    }
    v.Ws = v.canSaturate ? HumidityFromVapour(v.ps, P) : HUGE_VAL;
    if (W > v.Ws) {
        if (W > v.Ws * (1.0 + kSlack))
            Fail(HYGRO_INFEASIBLE);
        W = v.Ws;
    }
    v.W = W;
    return v;
}

double DewPointOf(const TSettled &v, double pv) { return pv > 0.0 ? std::min(TempAtSatPressure(pv), v.t) : kTempLow; }

// The wet bulb of a settled state: the pair's own when it gave one and nothing moved, else
// solved from the psychrometric equation; dewPoint() gives the state's dew point.
template <typename D> double WetBulbOf(double P, const TPrimary &s, const TSettled &v, D dewPoint)
{
    double tw;
    if (v.W == v.Ws)
        tw = v.t;
    else if (s.haveWetBulb && v.W == s.W && v.t == s.t && s.tw <= v.t)
        tw = s.tw; // the pair gave the wet bulb and nothing had to move
    else
        tw = WetBulbFromHumidity(v.t, v.W, P, dewPoint(), v.canSaturate ? v.t : BoilingLimit(P) - 1e-9);
    return std::min(tw, v.t);
}

// Fills every field of out from pressure, dry bulb and humidity ratio.
void Complete(TMoistAirState *out, double P, const TPrimary &s)
{
    const TSettled v = Settle(P, s);
    const double t = v.t, W = v.W;
    const double pv = VapourFromHumidity(W, P);
    const double td = DewPointOf(v, pv);
    const double tw = WetBulbOf(P, s, v, [td] { return td; });

    out->Pressure = P;
    out->DryBulb = t;
    out->WetBulb = tw;
    out->Enthalpy = MoistEnthalpy(t, W);
    out->Humidity = W;
    out->RelHumidity = std::min(pv / v.ps, 1.0);
    out->DewPoint = td;
    out->VapourPressure = pv;
    out->SatPressure = v.ps;
    out->Density = MoistDensity(t, W, P);
    out->SpecificHeat = 1.006 + 1.86 * W;
    out->Reserved = 0.0;
    const TAirTransport air = AirTransport(t);
    out->Conductivity = air.Conductivity;
    out->Viscosity = air.Viscosity;
}

void Solve(TMoistAirState *out, double P, double a, double b, int code)
{
    P = CheckedPressure(P);
    Complete(out, P, SolvePair(P, a, b, code));
}

// The two properties a pair code names, read from a state.
bool PairValues(const TMoistAirState &s, int code, double *a, double *b)
{
    const double v[] = {s.Pressure, s.DryBulb,       s.WetBulb,     s.Enthalpy, s.Humidity, s.RelHumidity,
                        s.DewPoint, s.VapourPressure, s.SatPressure, s.Density};
    // Letters t b h w f d v s r are the indexes 1..9 of v.
    static const struct {
        int code, first, second;
    } kPairs[] = {{0, 1, 2},   {1, 1, 3},   {2, 1, 4},   {3, 1, 5},   {4, 1, 6},   {5, 1, 7},   {7, 1, 9},
                  {8, 2, 3},   {9, 2, 4},   {10, 2, 5},  {11, 2, 6},  {12, 2, 7},  {13, 2, 8},  {14, 2, 9},
                  {15, 3, 4},  {16, 3, 5},  {17, 3, 6},  {18, 3, 7},  {19, 3, 8},  {25, 4, 5},  {26, 4, 8},
                  {28, 5, 6},  {29, 5, 7},  {30, 5, 8},  {31, 6, 8},  {32, 7, 8}};
    for (const auto &p : kPairs) {
        if (p.code == code) {
            *a = v[p.first];
            *b = v[p.second];
            return true;
        }
    }
    return false;
}

// Saturated state whose enthalpy is h, searched between -100 degC and boiling.
double SaturationTempAtEnthalpy(double h, double P)
{
    const double top = BoilingLimit(P) - 1e-6;
    const double lo = kTempLow;
    const double flo = SatEnthalpyAt(lo, P) - h;
    const double fhi = SatEnthalpyAt(top, P) - h;
    if (flo >= 0.0) {
        if (flo > 1e-9)
            Fail(HYGRO_OUT_OF_RANGE);
        return lo;
    }
    if (fhi <= 0.0) {
        Fail(HYGRO_OUT_OF_RANGE);
        return top;
    }
    return SolveBrent([&](double t) { return SatEnthalpyAt(t, P) - h; }, lo, top, flo, fhi, 1e-12);
}

} // namespace

extern "C" {

HYGRO_API void SetState(TMoistAirState *out, double pressure, double first, double second, int pairCode)
{
    g_status = HYGRO_OK;
    if (!out) {
        Fail(HYGRO_BAD_ARGUMENT);
        return;
    }
    if (!Answerable(pressure, first, second, pairCode))
        return;
    Solve(out, pressure, first, second, pairCode);
    out->FlowWeight = 1.0;
}

HYGRO_API void AirState(TMoistAirState *out, const TMoistAirState *in, int pairCode)
{
    g_status = HYGRO_OK;
    if (!out || !in) {
        Fail(HYGRO_BAD_ARGUMENT);
        return;
    }
    const TMoistAirState src = *in; // out may alias in
    double a = 0.0, b = 0.0;
    if (!PairValues(src, pairCode, &a, &b)) {
        Fail(HYGRO_BAD_PAIR);
        return;
    }
    if (!Answerable(src.Pressure, a, b, pairCode))
        return;
    Solve(out, src.Pressure, a, b, pairCode);
    out->FlowWeight = Finite(src.FlowWeight) ? src.FlowWeight : 0.0;
}

// The single-property functions settle the state exactly as SetState does but work out
// only the figure they return: no dew point or wet bulb search unless it is the wet bulb
// asked for and the pair did not give it.
HYGRO_API double WetBulb(double pressure, double first, double second, int pairCode)
{
    g_status = HYGRO_OK;
    if (!Answerable(pressure, first, second, pairCode))
        return kNoAnswer;
    const double P = CheckedPressure(pressure);
    const TPrimary s = SolvePair(P, first, second, pairCode);
    const TSettled v = Settle(P, s);
    return WetBulbOf(P, s, v, [&] { return DewPointOf(v, VapourFromHumidity(v.W, P)); });
}

HYGRO_API double Humidity(double pressure, double first, double second, int pairCode)
{
    g_status = HYGRO_OK;
    if (!Answerable(pressure, first, second, pairCode))
        return kNoAnswer;
    const double P = CheckedPressure(pressure);
    return Settle(P, SolvePair(P, first, second, pairCode)).W;
}

HYGRO_API double Enthalpy(double pressure, double first, double second, int pairCode)
{
    g_status = HYGRO_OK;
    if (!Answerable(pressure, first, second, pairCode))
        return kNoAnswer;
    const double P = CheckedPressure(pressure);
    const TSettled v = Settle(P, SolvePair(P, first, second, pairCode));
    return MoistEnthalpy(v.t, v.W);
}

HYGRO_API void MixFlows(TMoistAirState *out, const TMoistAirState *states, int highestIndex)
{
    g_status = HYGRO_OK;
    if (!out || !states || highestIndex < 0)
        return Fail(HYGRO_BAD_ARGUMENT);
    double sw = 0.0, sp = 0.0, sW = 0.0, sh = 0.0;
    bool badWeight = false;
    for (int i = 0; i <= highestIndex; ++i) {
        const TMoistAirState &s = states[i];
        if (!Finite(s.FlowWeight) || !Finite(s.Pressure) || !Finite(s.Humidity) || !Finite(s.Enthalpy))
            return Fail(HYGRO_NOT_FINITE);
        if (s.FlowWeight < 0.0)
            badWeight = true;
        else
            sw += s.FlowWeight;
    }
    const bool equal = badWeight || !(sw > 0.0);
    if (equal) {
        Fail(HYGRO_BAD_ARGUMENT);
        sw = highestIndex + 1;
    }
    for (int i = 0; i <= highestIndex; ++i) {
        const double w = equal ? 1.0 : states[i].FlowWeight;
        sp += w * states[i].Pressure;
        sW += w * states[i].Humidity;
        sh += w * states[i].Enthalpy;
    }
    const double weight = equal ? 0.0 : sw;
    Solve(out, sp / sw, sh / sw, sW / sw, HYGRO_H_W);
    out->FlowWeight = weight;
}

HYGRO_API void LeavingState(TMoistAirState *out, TMoistAirState inlet, int flag, double enthalpyChange,
                            double bypassFactor, double *adp)
{
    g_status = HYGRO_OK;
    if (!out || !adp)
        return Fail(HYGRO_BAD_ARGUMENT);
    const double hin = inlet.Enthalpy, Win = inlet.Humidity;
    const bool cooling = enthalpyChange < 0.0;
    if (!Finite(inlet.Pressure) || !Finite(hin) || !Finite(Win) || !Finite(enthalpyChange) ||
        (cooling && flag == 1 && !Finite(bypassFactor)) || (cooling && flag != 1 && !Finite(*adp)))
        return Fail(HYGRO_NOT_FINITE);
    const double P = CheckedPressure(inlet.Pressure);
    const double weight = Finite(inlet.FlowWeight) ? inlet.FlowWeight : 0.0;
    const double hout = hin + enthalpyChange;
    if (enthalpyChange >= 0.0) {
        Solve(out, P, hout, Win, HYGRO_H_W);
        out->FlowWeight = weight;
        return;
    }
    double tadp;
    if (flag == 1) {
        const double bf = bypassFactor;
        if (bf < 0.0 || bf >= 1.0) {
            Fail(HYGRO_BAD_ARGUMENT);
            Solve(out, P, hout, Win, HYGRO_H_W);
            out->FlowWeight = weight;
            return;
        }
        // leaving = adp + bf (inlet - adp)  =>  h_adp = h_in + dh / (1 - bf)
        tadp = SaturationTempAtEnthalpy(hin + enthalpyChange / (1.0 - bf), P);
    } else {
        tadp = CheckedTemp(*adp);
    }
    const double hadp = SatEnthalpyAt(tadp, P);
    const double Wadp = SatHumidityAt(tadp, P);
    double Wout;
    if (hout <= hadp) {
        // The enthalpy change reaches past the apparatus dew point: saturated air leaves.
        tadp = SaturationTempAtEnthalpy(hout, P);
        Wout = SatHumidityAt(tadp, P);
    } else if (std::fabs(hin - hadp) < 1e-12) {
        Wout = Win;
    } else {
        Wout = Wadp + (Win - Wadp) * (hout - hadp) / (hin - hadp);
    }
    const int saved = g_status;
    Solve(out, P, hout, Wout, HYGRO_H_W);
    // The coil line may graze the saturation curve; a leaving state clamped onto it is
    // the expected answer, not a failure.
    if (g_status == HYGRO_INFEASIBLE && saved == HYGRO_OK && out->RelHumidity >= 1.0 - 1e-6)
        g_status = HYGRO_OK;
    out->FlowWeight = weight;
    *adp = tadp;
}

HYGRO_API double ApparatusDewPoint(TMoistAirState inlet, TMoistAirState outlet, double *bypassFactor)
{
    g_status = HYGRO_OK;
    if (!bypassFactor) {
        Fail(HYGRO_BAD_ARGUMENT);
        return kNoAnswer;
    }
    double *bf = bypassFactor;
    const double h1 = inlet.Enthalpy, W1 = inlet.Humidity, h2 = outlet.Enthalpy, W2 = outlet.Humidity;
    if (!Finite(outlet.Pressure) || !Finite(h1) || !Finite(W1) || !Finite(h2) || !Finite(W2)) {
        Fail(HYGRO_NOT_FINITE);
        return kNoAnswer;
    }
    const double P = CheckedPressure(outlet.Pressure);
    const double dh = h2 - h1, dW = W2 - W1;
    // Points on the line: lambda = 0 at the inlet, 1 at the outlet, beyond 1 towards the ADP.
    // excess(lambda) = W - Ws(t) at the point; it changes sign where the line meets saturation.
    auto point = [&](double lambda, double *t, double *W) {
        const double h = h1 + lambda * dh;
        *W = W1 + lambda * dW;
        *t = (h - 2501.0 * *W) / (1.006 + 1.86 * *W);
    };
    const double tBoil = BoilingLimit(P);
    auto excess = [&](double lambda) {
        double t, W;
        point(lambda, &t, &W);
        return W - SatHumidityAt(std::clamp(t, kTempLow, tBoil), P);
    };
    if (std::fabs(dh) < 1e-12 && std::fabs(dW) < 1e-15) {
        Fail(HYGRO_NO_SOLUTION);
        *bf = 1.0;
        return Finite(outlet.DewPoint) ? outlet.DewPoint : 0.0;
    }
    double e1 = excess(1.0);
    if (e1 >= -1e-12) {
        *bf = 0.0;
        return Finite(outlet.DryBulb) ? outlet.DryBulb : 0.0;
    }
    // Step beyond the outlet, each step about 1 K along the line, until saturation.
    double t1, Wt1, t0, Wt0;
    point(1.0, &t1, &Wt1);
    point(0.0, &t0, &Wt0);
    const double dtPerLambda = std::fabs(t1 - t0);
    const double step = dtPerLambda > 1e-9 ? std::min(1.0 / dtPerLambda, 1.0) : 1.0;
    double lo = 1.0, flo = e1, hi = 1.0, fhi = e1;
    bool found = false;
    for (int i = 0; i < 4000; ++i) {
        hi = lo + step;
        double t, W;
        point(hi, &t, &W);
        if (W < 0.0 || t < kTempLow || t > tBoil)
            break;
        fhi = excess(hi);
        if (fhi >= 0.0) {
            found = true;
            break;
        }
        lo = hi;
        flo = fhi;
    }
    if (!found) {
        Fail(HYGRO_NO_SOLUTION);
        *bf = 1.0;
        return Finite(outlet.DewPoint) ? outlet.DewPoint : 0.0;
    }
    const double lambda = SolveBrent(excess, lo, hi, flo, fhi, 1e-13);
    double t, W;
    point(lambda, &t, &W);
    // outlet = adp + bf (inlet - adp): bf = 1 - 1/lambda.
    *bf = 1.0 - 1.0 / lambda;
    return t;
}

HYGRO_API double HeatCapacity(double waterTemperature)
{
    g_status = HYGRO_OK;
    // cp = a + b t + c t^1.5 + d t^2 + e t^2.5 (kJ/(kg K), t in degC, 0..130 degC), the
    // fit to the specific heat of liquid water at 1 bar used in water-supply practice.
    double t = waterTemperature;
    if (!Finite(t)) {
        Fail(HYGRO_NOT_FINITE);
        return kNoAnswer;
    }
    if (t < 0.0 || t > 130.0) {
        Fail(HYGRO_OUT_OF_RANGE);
        t = std::clamp(t, 0.0, 130.0);
    }
    const double r = std::sqrt(t);
    return 4.2174356 - 0.0056181625 * t + 0.0012992528 * t * r - 0.00011535353 * t * t + 4.14964e-06 * t * t * r;
}

HYGRO_API double Altitude(double pressure)
{
    g_status = HYGRO_OK;
    // ASHRAE Handbook - Fundamentals (2017) ch. 1 eq. 3, solved for Z.
    if (!Finite(pressure)) {
        Fail(HYGRO_NOT_FINITE);
        return kNoAnswer;
    }
    if (pressure <= 0.0) {
        Fail(HYGRO_BAD_PRESSURE);
        return 0.0;
    }
    return (1.0 - std::pow(pressure / 101.325, 1.0 / 5.2559)) / 2.25577e-5;
}

HYGRO_API double AtmPressure(double altitude)
{
    g_status = HYGRO_OK;
    // ASHRAE Handbook - Fundamentals (2017) ch. 1 eq. 3, valid to 11 000 m.
    double z = altitude;
    if (!Finite(z)) {
        Fail(HYGRO_NOT_FINITE);
        return kNoAnswer;
    }
    if (z < -5000.0 || z > 11000.0) {
        Fail(HYGRO_OUT_OF_RANGE);
        z = std::clamp(z, -5000.0, 11000.0);
    }
    return 101.325 * std::pow(1.0 - 2.25577e-5 * z, 5.2559);
}

HYGRO_API int PsyStatus(void) { return g_status; }

} // extern "C"
