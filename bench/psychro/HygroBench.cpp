// Speed of the psychrometrics library's state solves and single-property functions, each
// beside the same outputs from a like-for-like PsychroLib call sequence (PsychroLibSequence).
// Inputs cycle through a table of ordinary design states so that no single branch or cached
// value is timed alone; each input is checked once before timing, and the baseline's
// outputs are checked against the library's.
#include "PsychroLibSequence.h"
#include "psychro/hygrolib/hygrolib.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kP = 101.325;
constexpr double kPa = kP * 1000.0;

void Require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "benchmark input check failed: %s\n", what);
        std::abort();
    }
}

// The baseline agrees with the library to its own tolerance (0.001 K on the iterated
// temperatures).
void CheckBaseline(const TMoistAirState &s, const plseq::TOutputs &o)
{
    // Just above freezing eqs. 33 and 35 can both have a root; the library takes the one at
    // or above 0 degC, a bisection either.
    const bool twoRoots = (o.TWetBulb < 0.0) != (s.WetBulb < 0.0);
    Require(twoRoots || std::fabs(o.TWetBulb - s.WetBulb) < 2e-3, "baseline wet bulb");
    Require(std::fabs(o.TDewPoint - s.DewPoint) < 2e-3, "baseline dew point");
    Require(std::fabs(o.HumRatio - s.Humidity) < 1e-3 * s.Humidity + 1e-12, "baseline humidity ratio");
    Require(std::fabs(o.Enthalpy / 1000.0 - s.Enthalpy) < 1e-3 * std::fabs(s.Enthalpy) + 1e-6, "baseline enthalpy");
    Require(std::fabs(o.RelHum - s.RelHumidity) < 1e-3, "baseline relative humidity");
    Require(std::fabs(o.VapPres / 1000.0 - s.VapourPressure) < 1e-3 * s.VapourPressure + 1e-12, "baseline pv");
    Require(std::fabs(o.SatVapPres / 1000.0 - s.SatPressure) < 1e-3 * s.SatPressure, "baseline ps");
    Require(std::fabs(o.Density - s.Density) < 1e-3 * s.Density, "baseline density");
}

std::vector<TMoistAirState> DesignStates()
{
    std::vector<TMoistAirState> states;
    for (double t : {-15.0, -2.0, 8.0, 18.0, 24.0, 30.0, 38.0, 46.0})
        for (double rh : {0.1, 0.35, 0.6, 0.9}) {
            TMoistAirState s;
            SetState(&s, kP, t, rh, HYGRO_DB_RH);
            Require(PsyStatus() == 0, "design state");
            CheckBaseline(s, plseq::FromRelHum(t, rh, kPa));
            CheckBaseline(s, plseq::FromTWetBulb(t, s.WetBulb, kPa));
            CheckBaseline(s, plseq::FromEnthalpy(t, s.Enthalpy * 1000.0, kPa));
            CheckBaseline(s, plseq::FromHumRatio(t, s.Humidity, kPa));
            CheckBaseline(s, plseq::FromTDewPoint(t, s.DewPoint, kPa));
            states.push_back(s);
        }
    Require(plseq::FailedChecks() == 0, "baseline range checks");
    return states;
}

const std::vector<TMoistAirState> &States()
{
    static const std::vector<TMoistAirState> states = DesignStates();
    return states;
}

// The second value of a pair code, read from a state.
double Second(const TMoistAirState &s, int code)
{
    switch (code) {
    case HYGRO_DB_WB: return s.WetBulb;
    case HYGRO_DB_H: return s.Enthalpy;
    case HYGRO_DB_W: return s.Humidity;
    case HYGRO_DB_RH: return s.RelHumidity;
    default: return s.DewPoint;
    }
}

// --- The library ---

void BM_SetState(benchmark::State &state)
{
    const int code = static_cast<int>(state.range(0));
    const auto &in = States();
    std::size_t i = 0;
    TMoistAirState out;
    for (auto _ : state) {
        const TMoistAirState &s = in[i++ % in.size()];
        SetState(&out, kP, s.DryBulb, Second(s, code), code);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_SetState)->ArgName("pair")->Arg(HYGRO_DB_WB)->Arg(HYGRO_DB_H)->Arg(HYGRO_DB_W)->Arg(HYGRO_DB_RH)->Arg(
    HYGRO_DB_TD);

// AirState from the pair codes the process cycle and the coil models use most.
void BM_AirState(benchmark::State &state)
{
    const int code = static_cast<int>(state.range(0));
    const auto &in = States();
    std::size_t i = 0;
    TMoistAirState out;
    for (auto _ : state) {
        AirState(&out, &in[i++ % in.size()], code);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_AirState)
    ->ArgName("pair")
    ->Arg(HYGRO_DB_H)
    ->Arg(HYGRO_DB_W)
    ->Arg(HYGRO_H_W)
    ->Arg(HYGRO_WB_RH)
    ->Arg(HYGRO_H_RH);

template <double (*F)(double, double, double, int)> void BM_Single(benchmark::State &state)
{
    const int code = static_cast<int>(state.range(0));
    const auto &in = States();
    std::size_t i = 0;
    for (auto _ : state) {
        const TMoistAirState &s = in[i++ % in.size()];
        benchmark::DoNotOptimize(F(kP, s.DryBulb, Second(s, code), code));
    }
}
BENCHMARK(BM_Single<Enthalpy>)->Name("BM_Enthalpy")->ArgName("pair")->Arg(HYGRO_DB_RH)->Arg(HYGRO_DB_W);
BENCHMARK(BM_Single<Humidity>)->Name("BM_Humidity")->ArgName("pair")->Arg(HYGRO_DB_H)->Arg(HYGRO_DB_RH);
BENCHMARK(BM_Single<WetBulb>)->Name("BM_WetBulb")->ArgName("pair")->Arg(HYGRO_DB_RH)->Arg(HYGRO_DB_W);

// --- The PsychroLib call sequence for the same outputs ---

void BM_PsychroLibState(benchmark::State &state)
{
    const int code = static_cast<int>(state.range(0));
    const auto &in = States();
    std::size_t i = 0;
    for (auto _ : state) {
        const TMoistAirState &s = in[i++ % in.size()];
        plseq::TOutputs o;
        switch (code) {
        case HYGRO_DB_WB: o = plseq::FromTWetBulb(s.DryBulb, s.WetBulb, kPa); break;
        case HYGRO_DB_H: o = plseq::FromEnthalpy(s.DryBulb, s.Enthalpy * 1000.0, kPa); break;
        case HYGRO_DB_W: o = plseq::FromHumRatio(s.DryBulb, s.Humidity, kPa); break;
        case HYGRO_DB_RH: o = plseq::FromRelHum(s.DryBulb, s.RelHumidity, kPa); break;
        default: o = plseq::FromTDewPoint(s.DryBulb, s.DewPoint, kPa); break;
        }
        benchmark::DoNotOptimize(o);
    }
}
BENCHMARK(BM_PsychroLibState)
    ->ArgName("pair")
    ->Arg(HYGRO_DB_WB)
    ->Arg(HYGRO_DB_H)
    ->Arg(HYGRO_DB_W)
    ->Arg(HYGRO_DB_RH)
    ->Arg(HYGRO_DB_TD);

void BM_PsychroLibEnthalpy(benchmark::State &state)
{
    const int code = static_cast<int>(state.range(0));
    const auto &in = States();
    std::size_t i = 0;
    for (auto _ : state) {
        const TMoistAirState &s = in[i++ % in.size()];
        const double W = code == HYGRO_DB_RH ? plseq::GetHumRatioFromRelHum(s.DryBulb, s.RelHumidity, kPa) : s.Humidity;
        benchmark::DoNotOptimize(plseq::GetMoistAirEnthalpy(s.DryBulb, W));
    }
}
BENCHMARK(BM_PsychroLibEnthalpy)->ArgName("pair")->Arg(HYGRO_DB_RH)->Arg(HYGRO_DB_W);

void BM_PsychroLibHumidity(benchmark::State &state)
{
    const int code = static_cast<int>(state.range(0));
    const auto &in = States();
    std::size_t i = 0;
    for (auto _ : state) {
        const TMoistAirState &s = in[i++ % in.size()];
        benchmark::DoNotOptimize(code == HYGRO_DB_RH
                                     ? plseq::GetHumRatioFromRelHum(s.DryBulb, s.RelHumidity, kPa)
                                     : plseq::GetHumRatioFromEnthalpyAndTDryBulb(s.Enthalpy * 1000.0, s.DryBulb));
    }
}
BENCHMARK(BM_PsychroLibHumidity)->ArgName("pair")->Arg(HYGRO_DB_H)->Arg(HYGRO_DB_RH);

void BM_PsychroLibWetBulb(benchmark::State &state)
{
    const int code = static_cast<int>(state.range(0));
    const auto &in = States();
    std::size_t i = 0;
    for (auto _ : state) {
        const TMoistAirState &s = in[i++ % in.size()];
        benchmark::DoNotOptimize(code == HYGRO_DB_RH
                                     ? plseq::GetTWetBulbFromRelHum(s.DryBulb, s.RelHumidity, kPa)
                                     : plseq::GetTWetBulbFromHumRatio(s.DryBulb, s.Humidity, kPa));
    }
}
BENCHMARK(BM_PsychroLibWetBulb)->ArgName("pair")->Arg(HYGRO_DB_RH)->Arg(HYGRO_DB_W);

} // namespace
