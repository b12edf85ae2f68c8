// The psychrometrics library against the ASHRAE Handbook - Fundamentals (2017, SI) ch. 1:
// its tables and worked example, an independent plain evaluation of its equations, and
// round trips through every property pair.
#include "psychro/hygrolib/hygrolib.h"

#include "psychro/hygrolib/MoistAirEquations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// --- The Handbook's equations, written out plainly and solved by bisection. ---
double RefPws(double t) // kPa; eq. 5 below the triple point, eq. 6 above
{
    const double T = t + 273.15;
    double lnp;
    if (t <= 0.01)
        lnp = -5.6745359E+03 / T + 6.3925247 - 9.6778430E-03 * T + 6.2215701E-07 * T * T +
              2.0747825E-09 * T * T * T - 9.4840240E-13 * T * T * T * T + 4.1635019 * std::log(T);
    else
        lnp = -5.8002206E+03 / T + 1.3914993 - 4.8640239E-02 * T + 4.1764768E-05 * T * T -
              1.4452093E-08 * T * T * T + 6.5459673 * std::log(T);
    return std::exp(lnp) / 1000.0;
}
double RefW(double pv, double P) { return 0.621945 * pv / (P - pv); }
double RefWFromWetBulb(double t, double tw, double P)
{
    const double Ws = RefW(RefPws(tw), P);
    if (tw >= 0.0)
        return ((2501.0 - 2.326 * tw) * Ws - 1.006 * (t - tw)) / (2501.0 + 1.86 * t - 4.186 * tw);
    return ((2830.0 - 0.24 * tw) * Ws - 1.006 * (t - tw)) / (2830.0 + 1.86 * t - 2.1 * tw);
}
template <typename F> double Bisect(F f, double lo, double hi)
{
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        if ((f(mid) > 0.0) == (f(hi) > 0.0))
            hi = mid;
        else
            lo = mid;
    }
    return 0.5 * (lo + hi);
}

void ExpectRel(double actual, double expected, double rel, const char *what)
{
    EXPECT_LE(std::fabs(actual - expected), rel * std::fabs(expected)) << what << ": " << actual << " vs " << expected;
}

bool AllFinite(const TMoistAirState &s)
{
    const double *v = &s.Pressure;
    for (int i = 0; i < 15; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

// The two property values a pair code names, read from a state.
void PairValues(const TMoistAirState &s, int code, double *a, double *b)
{
    static const char *pairs[] = {"tb", "th", "tw", "tf", "td", "tv", "", "tr", "bh", "bw", "bf",
                                  "bd", "bv", "bs", "br", "hw", "hf", "hd", "hv", "hs", "",   "",
                                  "",   "",   "",   "wf", "ws", "",   "fd", "fv", "fs", "ds", "vs"};
    auto value = [&](char letter) {
        switch (letter) {
        case 't': return s.DryBulb;
        case 'b': return s.WetBulb;
        case 'h': return s.Enthalpy;
        case 'w': return s.Humidity;
        case 'f': return s.RelHumidity;
        case 'd': return s.DewPoint;
        case 'v': return s.VapourPressure;
        case 's': return s.SatPressure;
        default: return s.Density;
        }
    };
    *a = value(pairs[code][0]);
    *b = value(pairs[code][1]);
}

TMoistAirState Make(double P, double a, double b, int code)
{
    TMoistAirState s;
    SetState(&s, P, a, b, code);
    return s;
}

} // namespace

extern "C" int HygroStatusFromC(double *wetBulb);

TEST(HygroLib, UsableFromC)
{
    double wb = 0.0;
    EXPECT_EQ(HygroStatusFromC(&wb), 0);
    EXPECT_NEAR(wb, WetBulb(101.325, 24.0, 0.5, HYGRO_DB_RH), 1e-12);
}

TEST(HygroLib, RecordIsFifteenDoublesInOrder)
{
    static_assert(sizeof(TMoistAirState) == 120);
    TMoistAirState s = Make(101.325, 24.0, 17.0, HYGRO_DB_WB);
    const double *v = &s.Pressure;
    EXPECT_EQ(v[0], 101.325);
    EXPECT_EQ(v[1], 24.0);
    EXPECT_EQ(v[2], 17.0);
    EXPECT_EQ(v[3], s.Enthalpy);
    EXPECT_EQ(v[4], s.Humidity);
    EXPECT_EQ(v[11], 0.0);
    EXPECT_EQ(v[14], 1.0);
}

// Saturation pressures tabulated in the Handbook (ch. 1, table 3), to their printed figures.
TEST(HygroLib, SaturationPressureMatchesHandbookTable)
{
    const struct {
        double t, ps;
    } table[] = {{-40.0, 0.01285}, {0.0, 0.6112}, {20.0, 2.339}, {50.0, 12.35}, {90.0, 70.18}};
    for (const auto &row : table) {
        SCOPED_TRACE(row.t);
        const TMoistAirState s = Make(101.325, row.t, 1.0, HYGRO_DB_RH);
        EXPECT_EQ(PsyStatus(), 0);
        ExpectRel(s.SatPressure, row.ps, 5e-4, "ps");
        ExpectRel(s.VapourPressure, s.SatPressure, 1e-12, "pv at saturation");
        EXPECT_NEAR(s.WetBulb, row.t, 1e-9);
        EXPECT_NEAR(s.DewPoint, row.t, 1e-9);
        // Saturated humidity ratio within the 0.7 % the Handbook gives for the perfect-gas
        // relations against its real-gas table (table 2 at 101.325 kPa).
        const double wsTable[] = {0.0000793, 0.003789, 0.014758};
        if (row.t <= 20.0)
            ExpectRel(s.Humidity, wsTable[row.t < -1 ? 0 : row.t < 1 ? 1 : 2], 7e-3, "Ws");
    }
}

// Every field against the equations evaluated independently, over a wide grid.
TEST(HygroLib, AgreesWithHandbookEquations)
{
    for (double P : {60.0, 101.325, 130.0})
        for (double t : {-50.0, -20.0, -1.0, 0.5, 3.0, 15.0, 30.0, 50.0, 70.0, 85.0})
            for (double rh : {0.05, 0.35, 0.7, 1.0}) {
                if (rh * RefPws(t) > 0.8 * P)
                    continue;
                SCOPED_TRACE(testing::Message() << "P=" << P << " t=" << t << " rh=" << rh);
                const TMoistAirState s = Make(P, t, rh, HYGRO_DB_RH);
                ASSERT_EQ(PsyStatus(), 0);
                const double pv = rh * RefPws(t);
                const double W = RefW(pv, P);
                ExpectRel(s.SatPressure, RefPws(t), 1e-12, "ps");
                ExpectRel(s.VapourPressure, pv, 1e-9, "pv");
                ExpectRel(s.Humidity, W, 1e-9, "W");
                ExpectRel(s.Enthalpy, 1.006 * t + W * (2501.0 + 1.86 * t), 1e-9, "h");
                ExpectRel(s.Density, (1.0 + W) * P / (0.287042 * (t + 273.15) * (1.0 + 1.607858 * W)), 1e-9, "rho");
                ExpectRel(s.SpecificHeat, 1.006 + 1.86 * W, 1e-12, "cp");
                EXPECT_NEAR(s.RelHumidity, rh, 1e-9);
                const double td = Bisect([&](double x) { return RefPws(x) - pv; }, -120.0, t + 1.0);
                EXPECT_NEAR(s.DewPoint, td, 1e-6);
                // The wet bulb satisfies the psychrometric equation (eq. 33 or 35).
                ExpectRel(RefWFromWetBulb(t, s.WetBulb, P), W, 1e-6, "W(t, wb)");
                EXPECT_LE(s.WetBulb, t);
                EXPECT_GE(s.WetBulb, s.DewPoint - 1e-9);
                EXPECT_GT(s.Conductivity, 1.5e-5);
                EXPECT_LT(s.Conductivity, 3.5e-5);
                EXPECT_GT(s.Viscosity, 1.3e-5);
                EXPECT_LT(s.Viscosity, 2.3e-5);
            }
}

// Each state of the grid, taken apart into the two properties of every pair code and
// solved back, gives the same dry bulb, wet bulb, humidity ratio and enthalpy.
TEST(HygroLib, EveryPairCodeRoundTrips)
{
    const int codes[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 25, 26, 28, 29, 30, 31, 32};
    int checked = 0;
    for (double P : {60.0, 101.325, 130.0})
        for (double t : {-50.0, -30.0, -10.0, -2.0, 0.0, 1.0, 2.0, 5.0, 12.0, 24.0, 35.0, 50.0, 65.0, 80.0, 95.0})
            for (double rh : {0.05, 0.2, 0.5, 0.68, 0.8, 0.95, 1.0}) {
                if (rh * RefPws(t) > 0.9 * P)
                    continue; // no air left to speak of
                const TMoistAirState base = Make(P, t, rh, HYGRO_DB_RH);
                ASSERT_EQ(PsyStatus(), 0) << "P=" << P << " t=" << t << " rh=" << rh;
                for (int code : codes) {
                    double a, b;
                    PairValues(base, code, &a, &b);
                    SCOPED_TRACE(testing::Message() << "P=" << P << " t=" << t << " rh=" << rh << " code " << code);
                    const TMoistAirState s = Make(P, a, b, code);
                    EXPECT_EQ(PsyStatus(), 0);
                    EXPECT_NEAR(s.DryBulb, base.DryBulb, 1e-6);
                    EXPECT_NEAR(s.WetBulb, base.WetBulb, 1e-6);
                    EXPECT_LE(std::fabs(s.Humidity - base.Humidity), 1e-6 * base.Humidity + 1e-15);
                    EXPECT_LE(std::fabs(s.Enthalpy - base.Enthalpy), 1e-6 * std::fmax(std::fabs(base.Enthalpy), 1.0));
                    ++checked;
                }
            }
    EXPECT_GT(checked, 5000);
}

TEST(HygroLib, AirStateSolvesFromTheStateAndKeepsItsFlowWeight)
{
    TMoistAirState s = Make(95.0, 28.0, 0.45, HYGRO_DB_RH);
    s.FlowWeight = 2.5;
    TMoistAirState out;
    AirState(&out, &s, HYGRO_H_W);
    EXPECT_EQ(PsyStatus(), 0);
    EXPECT_EQ(out.Pressure, 95.0);
    EXPECT_NEAR(out.DryBulb, 28.0, 1e-9);
    EXPECT_EQ(out.FlowWeight, 2.5);
    AirState(&s, &s, HYGRO_DB_WB); // in and out the same record
    EXPECT_NEAR(s.RelHumidity, 0.45, 1e-9);
}

TEST(HygroLib, SingleValueFunctions)
{
    const TMoistAirState s = Make(101.325, 30.0, 0.4, HYGRO_DB_RH);
    EXPECT_NEAR(WetBulb(101.325, 30.0, 0.4, HYGRO_DB_RH), s.WetBulb, 1e-12);
    EXPECT_NEAR(WetBulb(101.325, 30.0, s.Humidity, HYGRO_DB_W), s.WetBulb, 1e-9);
    EXPECT_NEAR(Humidity(101.325, 30.0, s.Enthalpy, HYGRO_DB_H), s.Humidity, 1e-12);
    EXPECT_NEAR(Enthalpy(101.325, 30.0, s.Humidity, HYGRO_DB_W), s.Enthalpy, 1e-12);
    EXPECT_EQ(PsyStatus(), 0);
}

// Enthalpy, Humidity and WetBulb work out only their own figure; they settle a state exactly
// as SetState does, so they give its figures to the last bit, and its status, for every pair
// code, sound input and unsound alike.
TEST(HygroLib, SinglePropertyFunctionsGiveTheFullStatesFigures)
{
    const int codes[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 25, 26, 28, 29, 30, 31, 32};
    std::vector<TMoistAirState> bases;
    for (double P : {60.0, 101.325, 130.0})
        for (double t : {-50.0, -20.0, -1.0, 0.0, 0.5, 3.0, 15.0, 24.0, 30.0, 50.0, 70.0, 85.0})
            for (double rh : {0.0, 0.05, 0.35, 0.7, 1.0}) {
                if (rh * RefPws(t) > 0.8 * P)
                    continue;
                bases.push_back(Make(P, t, rh, HYGRO_DB_RH));
            }
    int compared = 0;
    for (const TMoistAirState &base : bases)
        for (int code : codes)
            for (double nudge : {1.0, 1.3, 0.6}) { // the second value moved: unsound states too
                double a, b;
                PairValues(base, code, &a, &b);
                b *= nudge;
                const double P = base.Pressure;
                SCOPED_TRACE(testing::Message() << "P=" << P << " code " << code << " a=" << a << " b=" << b);
                const TMoistAirState full = Make(P, a, b, code);
                const int status = PsyStatus();
                EXPECT_EQ(Enthalpy(P, a, b, code), full.Enthalpy);
                EXPECT_EQ(PsyStatus(), status);
                EXPECT_EQ(Humidity(P, a, b, code), full.Humidity);
                EXPECT_EQ(PsyStatus(), status);
                EXPECT_EQ(WetBulb(P, a, b, code), full.WetBulb);
                EXPECT_EQ(PsyStatus(), status);
                ++compared;
            }
    EXPECT_GT(compared, 10000);
}

// The dew point comes from a piecewise fit of the inverse saturation curve instead of a
// Newton search; over the whole range of the equations and across the triple point the two
// agree far inside 1e-9 K, and the states' dew and wet bulbs stay the roots of the
// Handbook's equations.
TEST(HygroLib, DewPointFitAgreesWithTheSearch)
{
    double worst = 0.0;
    for (double t = -103.0; t <= 207.0; t += 0.00937) {
        const double p = hygro::SatPressureAt(t);
        worst = std::fmax(worst, std::fabs(hygro::TempAtSatPressure(p) - hygro::TempAtSatPressureBySearch(p)));
    }
    for (double t = -1e-5; t <= 0.02; t += 1e-7) { // both sides of the triple point
        const double p = hygro::SatPressureAt(t);
        worst = std::fmax(worst, std::fabs(hygro::TempAtSatPressure(p) - hygro::TempAtSatPressureBySearch(p)));
    }
    EXPECT_LT(worst, 1e-10);
    // Beyond the fit (far outside what air can be) the search answers alone.
    for (double p : {1e-9, 1e-7, 3e3, 1e5})
        EXPECT_EQ(hygro::TempAtSatPressure(p), hygro::TempAtSatPressureBySearch(p)) << p;

    for (double P : {60.0, 101.325})
        for (double t : {-40.0, -5.0, 2.0, 8.0, 24.0, 46.0, 80.0})
            for (double rh : {0.1, 0.35, 0.6, 0.9}) {
                SCOPED_TRACE(testing::Message() << "P=" << P << " t=" << t << " rh=" << rh);
                const TMoistAirState s = Make(P, t, rh, HYGRO_DB_RH);
                ASSERT_EQ(PsyStatus(), 0);
                const double td = Bisect([&](double x) { return RefPws(x) - s.VapourPressure; }, -120.0, t + 1.0);
                EXPECT_NEAR(s.DewPoint, td, 1e-9);
                // The wet bulb's root of eq. 33 (at or above 0 degC when it has one) or else eq. 35.
                auto excess = [&](double x) { return RefWFromWetBulb(t, x, P) - s.Humidity; };
                const bool water = t >= 0.0 && excess(0.0) <= 0.0;
                const double tw = water ? Bisect(excess, 0.0, t) : Bisect(excess, td - 1.0, std::fmin(t, -1e-12));
                EXPECT_NEAR(s.WetBulb, tw, 1e-9);
            }
}

// Infeasible input never gives NaN: a finite state and a status.
TEST(HygroLib, InfeasibleInputLeavesStatusAndFiniteState)
{
    const struct {
        double P, a, b;
        int code;
        const char *what;
    } cases[] = {
        {101.325, 25.0, 1.5, HYGRO_DB_RH, "RH above 1"},
        {101.325, 20.0, 25.0, HYGRO_DB_WB, "wet bulb above dry bulb"},
        {101.325, 40.0, -5.0, HYGRO_DB_WB, "wet bulb below the dry-air wet bulb"},
        {101.325, 20.0, -0.001, HYGRO_DB_W, "negative humidity"},
        {101.325, 20.0, 0.5, HYGRO_DB_W, "humidity above saturation"},
        {101.325, 250.0, 0.5, HYGRO_DB_RH, "dry bulb above 200"},
        {101.325, -120.0, 0.5, HYGRO_DB_RH, "dry bulb below -100"},
        {101.325, 120.0, 0.9, HYGRO_DB_RH, "vapour pressure above barometric"},
        {60.0, 20.0, 90.0, HYGRO_WB_W, "wet bulb above boiling"},
        {0.0, 20.0, 0.5, HYGRO_DB_RH, "zero pressure"},
        {101.325, 1e300, 0.5, HYGRO_DB_RH, "huge dry bulb"},
        {101.325, 20.0, 0.0, HYGRO_W_RH, "RH 0 with a humidity"},
        {101.325, 0.01, 30.0, HYGRO_WB_RH, "RH above 1 with wet bulb"},
        {101.325, 10.0, 5.0, HYGRO_WB_RHO, "density no air has"},
        {101.325, 20.0, 500.0, HYGRO_RH_PS, "saturation pressure above barometric"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TMoistAirState s;
        SetState(&s, c.P, c.a, c.b, c.code);
        EXPECT_NE(PsyStatus(), 0);
        EXPECT_TRUE(AllFinite(s));
        EXPECT_GE(s.RelHumidity, 0.0);
        EXPECT_LE(s.RelHumidity, 1.0);
        EXPECT_GE(s.Humidity, 0.0);
        EXPECT_LE(s.WetBulb, s.DryBulb);
        EXPECT_TRUE(std::isfinite(WetBulb(c.P, c.a, c.b, c.code)));
        EXPECT_TRUE(std::isfinite(Humidity(c.P, c.a, c.b, c.code)));
        EXPECT_TRUE(std::isfinite(Enthalpy(c.P, c.a, c.b, c.code)));
    }
    // The next good call clears the status.
    Make(101.325, 24.0, 17.0, HYGRO_DB_WB);
    EXPECT_EQ(PsyStatus(), 0);
}

// A call no state can stand for -- an argument that is not a number, a pair code outside
// the table, a null pointer -- gets no answer: its own status, the output left as it was,
// NaN for a number.
TEST(HygroLib, CallWithoutAnAnswerWritesNothing)
{
    const double nan = std::nan(""), inf = HUGE_VAL;
    const TMoistAirState good = Make(101.325, 24.0, 17.0, HYGRO_DB_WB);
    TMoistAirState sentinel;
    double *v = &sentinel.Pressure;
    for (int i = 0; i < 15; ++i)
        v[i] = -12345.0 - i;
    auto untouched = [&](const TMoistAirState &s) { return std::memcmp(&s, &sentinel, sizeof s) == 0; };

    const struct {
        double P, a, b;
        int code;
        int status;
    } calls[] = {
        {101.325, nan, 0.5, HYGRO_DB_RH, HYGRO_NOT_FINITE},  {101.325, 20.0, nan, HYGRO_DB_H, HYGRO_NOT_FINITE},
        {101.325, inf, 17.0, HYGRO_DB_WB, HYGRO_NOT_FINITE}, {101.325, 20.0, -inf, HYGRO_DB_WB, HYGRO_NOT_FINITE},
        {nan, 20.0, 0.5, HYGRO_DB_RH, HYGRO_NOT_FINITE},     {inf, 20.0, 0.5, HYGRO_DB_RH, HYGRO_NOT_FINITE},
        {101.325, 20.0, 0.5, 6, HYGRO_BAD_PAIR},             {101.325, 20.0, 0.5, 99, HYGRO_BAD_PAIR},
        {101.325, 20.0, 0.5, -1, HYGRO_BAD_PAIR},            {101.325, 20.0, 0.5, 27, HYGRO_BAD_PAIR},
    };
    for (const auto &c : calls) {
        SCOPED_TRACE(testing::Message() << "P=" << c.P << " a=" << c.a << " b=" << c.b << " code " << c.code);
        TMoistAirState s = sentinel;
        SetState(&s, c.P, c.a, c.b, c.code);
        EXPECT_EQ(PsyStatus(), c.status);
        EXPECT_TRUE(untouched(s));
        EXPECT_TRUE(std::isnan(WetBulb(c.P, c.a, c.b, c.code)));
        EXPECT_EQ(PsyStatus(), c.status);
        EXPECT_TRUE(std::isnan(Humidity(c.P, c.a, c.b, c.code)));
        EXPECT_TRUE(std::isnan(Enthalpy(c.P, c.a, c.b, c.code)));
        EXPECT_EQ(PsyStatus(), c.status);
    }
    // AirState reads the pressure and the two values the pair names, nothing else.
    TMoistAirState in = good;
    in.Enthalpy = nan;
    TMoistAirState s = sentinel;
    AirState(&s, &in, HYGRO_DB_WB);
    EXPECT_EQ(PsyStatus(), 0);
    AirState(&s, &in, HYGRO_DB_H);
    EXPECT_EQ(PsyStatus(), HYGRO_NOT_FINITE);
    s = sentinel;
    AirState(&s, &in, HYGRO_DB_H);
    EXPECT_TRUE(untouched(s));
    AirState(&s, &good, 6);
    EXPECT_EQ(PsyStatus(), HYGRO_BAD_PAIR);
    EXPECT_TRUE(untouched(s));
    in = good;
    in.Pressure = nan;
    AirState(&in, &in, HYGRO_DB_WB); // in place: the record stays as it was
    EXPECT_EQ(PsyStatus(), HYGRO_NOT_FINITE);
    EXPECT_TRUE(std::isnan(in.Pressure));
    EXPECT_EQ(in.DryBulb, good.DryBulb);

    // Mixing, the coil line and the scalar functions.
    TMoistAirState pair[2] = {good, good};
    pair[1].Humidity = inf;
    MixFlows(&s, pair, 1);
    EXPECT_EQ(PsyStatus(), HYGRO_NOT_FINITE);
    EXPECT_TRUE(untouched(s));
    pair[1] = good;
    pair[1].FlowWeight = nan;
    MixFlows(&s, pair, 1);
    EXPECT_EQ(PsyStatus(), HYGRO_NOT_FINITE);
    EXPECT_TRUE(untouched(s));
    MixFlows(&s, nullptr, 1);
    EXPECT_EQ(PsyStatus(), HYGRO_BAD_ARGUMENT);
    EXPECT_TRUE(untouched(s));

    double adp = 9.0;
    LeavingState(&s, good, 0, nan, 0.18, &adp);
    EXPECT_EQ(PsyStatus(), HYGRO_NOT_FINITE);
    EXPECT_TRUE(untouched(s));
    EXPECT_EQ(adp, 9.0);
    LeavingState(&s, good, 1, -10.0, nan, &adp);
    EXPECT_EQ(PsyStatus(), HYGRO_NOT_FINITE);
    EXPECT_TRUE(untouched(s));
    adp = nan;
    LeavingState(&s, good, 0, -10.0, 0.18, &adp);
    EXPECT_EQ(PsyStatus(), HYGRO_NOT_FINITE);
    EXPECT_TRUE(untouched(s));
    LeavingState(&s, good, 0, 5.0, 0.18, &adp); // heating does not read the ADP
    EXPECT_EQ(PsyStatus(), 0);
    EXPECT_NEAR(s.Enthalpy, good.Enthalpy + 5.0, 1e-9);

    TMoistAirState outlet = Make(101.325, 14.0, 12.0, HYGRO_DB_WB);
    outlet.Enthalpy = nan;
    double bf = 0.5;
    EXPECT_TRUE(std::isnan(ApparatusDewPoint(good, outlet, &bf)));
    EXPECT_EQ(PsyStatus(), HYGRO_NOT_FINITE);
    EXPECT_EQ(bf, 0.5);
    EXPECT_TRUE(std::isnan(ApparatusDewPoint(good, good, nullptr)));
    EXPECT_EQ(PsyStatus(), HYGRO_BAD_ARGUMENT);

    EXPECT_TRUE(std::isnan(HeatCapacity(nan)));
    EXPECT_EQ(PsyStatus(), HYGRO_NOT_FINITE);
    EXPECT_TRUE(std::isnan(Altitude(inf)));
    EXPECT_EQ(PsyStatus(), HYGRO_NOT_FINITE);
    EXPECT_TRUE(std::isnan(AtmPressure(nan)));
    EXPECT_EQ(PsyStatus(), HYGRO_NOT_FINITE);

    SetState(nullptr, 101.325, 24.0, 17.0, HYGRO_DB_WB);
    EXPECT_EQ(PsyStatus(), HYGRO_BAD_ARGUMENT);
    s = sentinel;
    AirState(&s, nullptr, HYGRO_DB_WB);
    EXPECT_EQ(PsyStatus(), HYGRO_BAD_ARGUMENT);
    EXPECT_TRUE(untouched(s));
}

TEST(HygroLib, StatusIsPerThread)
{
    Make(101.325, 25.0, 1.5, HYGRO_DB_RH);
    ASSERT_NE(PsyStatus(), 0);
    int other = -1;
    std::thread([&] {
        Make(101.325, 25.0, 0.5, HYGRO_DB_RH);
        other = PsyStatus();
    }).join();
    EXPECT_EQ(other, 0);
    EXPECT_NE(PsyStatus(), 0);
}

TEST(HygroLib, MixFlowsWeightsHumidityAndEnthalpy)
{
    std::vector<TMoistAirState> states = {Make(101.325, 30.0, 20.0, HYGRO_DB_WB), Make(101.325, 20.0, 14.0, HYGRO_DB_WB)};
    states[0].FlowWeight = 1.0;
    states[1].FlowWeight = 3.0;
    TMoistAirState mix;
    MixFlows(&mix, states.data(), 1);
    EXPECT_EQ(PsyStatus(), 0);
    EXPECT_NEAR(mix.Humidity, (states[0].Humidity + 3.0 * states[1].Humidity) / 4.0, 1e-12);
    EXPECT_NEAR(mix.Enthalpy, (states[0].Enthalpy + 3.0 * states[1].Enthalpy) / 4.0, 1e-9);
    EXPECT_NEAR(mix.DryBulb, 22.5, 0.1);
    EXPECT_EQ(mix.FlowWeight, 4.0);

    // Nothing to mix, or no weight: a status and a finite state.
    states[0].FlowWeight = states[1].FlowWeight = 0.0;
    MixFlows(&mix, states.data(), 1);
    EXPECT_EQ(PsyStatus(), HYGRO_BAD_ARGUMENT);
    EXPECT_TRUE(AllFinite(mix));
    MixFlows(&mix, states.data(), -1);
    EXPECT_EQ(PsyStatus(), HYGRO_BAD_ARGUMENT);
    EXPECT_TRUE(AllFinite(mix));
}

TEST(HygroLib, CoilLineLeavingStateAndApparatusDewPoint)
{
    const TMoistAirState inlet = Make(101.325, 24.7, 17.6, HYGRO_DB_WB);
    const double dh = -16.071;
    // Flag 1: the ADP is found so that leaving = adp + bf (inlet - adp).
    double adp = 9.0;
    TMoistAirState out;
    LeavingState(&out, inlet, 1, dh, 0.18, &adp);
    ASSERT_EQ(PsyStatus(), 0);
    EXPECT_NEAR(out.Enthalpy, inlet.Enthalpy + dh, 1e-9);
    const TMoistAirState sat = Make(101.325, adp, 1.0, HYGRO_DB_RH);
    EXPECT_NEAR(out.Enthalpy, sat.Enthalpy + 0.18 * (inlet.Enthalpy - sat.Enthalpy), 1e-9);
    EXPECT_NEAR(out.Humidity, sat.Humidity + 0.18 * (inlet.Humidity - sat.Humidity), 1e-12);
    EXPECT_GT(adp, 5.0);
    EXPECT_LT(adp, 15.0);

    // The apparatus dew point of that coil gives the ADP and bypass factor back.
    double bf = 0.0;
    EXPECT_NEAR(ApparatusDewPoint(inlet, out, &bf), adp, 1e-6);
    EXPECT_EQ(PsyStatus(), 0);
    EXPECT_NEAR(bf, 0.18, 1e-6);

    // Flag 0 with that ADP gives the same leaving state and keeps the ADP.
    double given = adp;
    TMoistAirState out0;
    LeavingState(&out0, inlet, 0, dh, 0.18, &given);
    EXPECT_EQ(PsyStatus(), 0);
    EXPECT_NEAR(given, adp, 1e-12);
    EXPECT_NEAR(out0.DryBulb, out.DryBulb, 1e-6);
    EXPECT_NEAR(out0.Humidity, out.Humidity, 1e-10);

    // An enthalpy change past the ADP: saturated air leaves and the ADP follows it down.
    given = 12.0;
    LeavingState(&out0, inlet, 0, -30.0, 0.1, &given);
    EXPECT_EQ(PsyStatus(), 0);
    EXPECT_NEAR(out0.RelHumidity, 1.0, 1e-9);
    EXPECT_NEAR(given, out0.DryBulb, 1e-9);

    // Heating keeps the humidity ratio and the ADP.
    given = 9.0;
    LeavingState(&out0, inlet, 0, 5.0, 0.18, &given);
    EXPECT_NEAR(out0.Humidity, inlet.Humidity, 1e-14);
    EXPECT_NEAR(out0.Enthalpy, inlet.Enthalpy + 5.0, 1e-9);
    EXPECT_EQ(given, 9.0);

    // Sensible cooling (equal humidity ratios): the ADP is the dew point.
    const TMoistAirState cooled = Make(101.325, 18.0, inlet.Humidity, HYGRO_DB_W);
    EXPECT_NEAR(ApparatusDewPoint(inlet, cooled, &bf), inlet.DewPoint, 1e-6);
    EXPECT_NEAR(bf, (cooled.Enthalpy - Make(101.325, inlet.DewPoint, 1.0, HYGRO_DB_RH).Enthalpy) /
                        (inlet.Enthalpy - Make(101.325, inlet.DewPoint, 1.0, HYGRO_DB_RH).Enthalpy),
                1e-6);

    // A line that never meets saturation (heating and drying): a status, finite answers.
    const TMoistAirState hot = Make(101.325, 40.0, 0.001, HYGRO_DB_W);
    const double bad = ApparatusDewPoint(inlet, hot, &bf);
    EXPECT_NE(PsyStatus(), 0);
    EXPECT_TRUE(std::isfinite(bad));
    EXPECT_TRUE(std::isfinite(bf));
    LeavingState(&out0, inlet, 1, dh, 1.0, &given);
    EXPECT_NE(PsyStatus(), 0);
    EXPECT_TRUE(AllFinite(out0));
}

TEST(HygroLib, StandardAtmosphereAndWater)
{
    EXPECT_NEAR(AtmPressure(0.0), 101.325, 1e-12);
    EXPECT_NEAR(AtmPressure(1500.0), 84.556, 0.01); // Handbook table 1
    for (double z = -1400.0; z <= 3100.0; z += 250.0) {
        SCOPED_TRACE(z);
        EXPECT_NEAR(Altitude(AtmPressure(z)), z, 1e-6);
        EXPECT_EQ(PsyStatus(), 0);
    }
    EXPECT_NEAR(HeatCapacity(20.0), 4.182, 0.002);
    EXPECT_NEAR(HeatCapacity(6.0), 4.20, 0.01);
    for (double t = 0.0; t <= 100.0; t += 10.0)
        EXPECT_TRUE(HeatCapacity(t) > 4.17 && HeatCapacity(t) < 4.22) << t;
    EXPECT_TRUE(std::isfinite(HeatCapacity(-10.0)));
    EXPECT_NE(PsyStatus(), 0);
    EXPECT_EQ(Altitude(-1.0), 0.0);
    EXPECT_NE(PsyStatus(), 0);
}

// Just above freezing the psychrometric equation for a wetted bulb (eq. 33) and for an
// iced bulb (eq. 35) overlap: some humidity ratios have a wet bulb on each side of 0 degC.
// The library takes the one at or above 0; either way the wet bulb it reports reproduces
// the humidity ratio.
TEST(HygroLib, WetBulbAcrossFreezing)
{
    const double P = 101.325, t = 2.0;
    const double wWater = RefWFromWetBulb(t, 0.0, P);   // eq. 33 at 0 degC
    const double wIce = RefWFromWetBulb(t, -1e-12, P);  // eq. 35 just below
    ASSERT_LT(wWater, wIce);
    const struct {
        double W;
        bool iceBulb;
    } cases[] = {{0.5 * (wWater + wIce), false}, {wWater, false}, {wWater * 0.999, true}, {wIce * 1.001, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.W);
        const TMoistAirState s = Make(P, t, c.W, HYGRO_DB_W);
        ASSERT_EQ(PsyStatus(), 0);
        EXPECT_EQ(s.WetBulb < 0.0, c.iceBulb);
        ExpectRel(RefWFromWetBulb(t, s.WetBulb, P), c.W, 1e-9, "W(t, wb)");
        const TMoistAirState back = Make(P, t, s.WetBulb, HYGRO_DB_WB);
        ExpectRel(back.Humidity, c.W, 1e-9, "db/wb round trip");
    }
}

// Arbitrary numbers for every pair code: never NaN, and a state reported sound is sound.
TEST(HygroLib, ArbitraryInputNeverGivesNaN)
{
    const int codes[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 25, 26, 28, 29, 30, 31, 32};
    // Each value drawn from a spread that covers both sensible and absurd inputs.
    const double values[] = {-300.0, -100.0, -60.0, -20.0, -1e-3, 0.0, 1e-6, 0.004, 0.02, 0.3, 0.5,
                             1.0,    1.2,    2.0,   15.0,  45.0,  99.0, 150.0, 200.0, 1e6,  -1e6};
    const double pressures[] = {60.0, 101.325, 130.0, 5.0};
    for (double P : pressures)
        for (int code : codes)
            for (double a : values)
                for (double b : values) {
                    TMoistAirState s;
                    SetState(&s, P, a, b, code);
                    const int status = PsyStatus();
                    ASSERT_TRUE(AllFinite(s)) << "P=" << P << " code " << code << " a=" << a << " b=" << b;
                    if (status == 0) {
                        // A state reported sound has the two properties asked for.
                        double ra, rb;
                        PairValues(s, code, &ra, &rb);
                        ASSERT_NEAR(ra, a, 1e-6 * std::fmax(1.0, std::fabs(a))) << code << " " << a << " " << b;
                        ASSERT_NEAR(rb, b, 1e-6 * std::fmax(1.0, std::fabs(b))) << code << " " << a << " " << b;
                        ASSERT_GE(s.RelHumidity, 0.0) << code << " " << a << " " << b;
                        ASSERT_LE(s.RelHumidity, 1.0) << code << " " << a << " " << b;
                        ASSERT_LE(s.WetBulb, s.DryBulb + 1e-9) << code << " " << a << " " << b;
                        ASSERT_GE(s.Humidity, 0.0) << code << " " << a << " " << b;
                        ASSERT_GE(s.DryBulb, -100.0) << code << " " << a << " " << b;
                        ASSERT_LE(s.DryBulb, 200.0) << code << " " << a << " " << b;
                    }
                }
}
