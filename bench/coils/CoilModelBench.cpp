// Rating and sizing of the chilled-water coil and the evaporator at the plant designer's
// default sizes. The counters give the solve passes and the sizing evaluations.
#include <benchmark/benchmark.h>
#include <cstdlib>

#include "plant/EvapCoil.h"
#include "plant/LiquidCoil.h"

namespace {

// The shipped coil catalogue and refrigerant data (the coils' patterns come from them).
const bool dataFolder = ::setenv("KELVORIN_COMMON_DIR", KV_COMMON_DATA_DIR "/", 0) == 0;

// Repeated solves of one coil; `restart` puts back what a solve changes before the next.
template <class Coil, class Restart> void solveCoil(benchmark::State &state, Restart restart)
{
    Coil coil;
    int passes = 0;
    for (auto _ : state) {
        restart(coil);
        benchmark::DoNotOptimize(coil.Solve());
        passes = coil.Passes();
    }
    state.counters["passes"] = passes;
    state.counters["Qt"] = coil.Qt;
}

// Sizing a new coil for the duty state.range(0) kW.
template <class Coil> void sizeCoil(benchmark::State &state)
{
    const double Q = static_cast<double>(state.range(0));
    int evaluations = 0;
    int status = 0;
    for (auto _ : state) {
        Coil coil;
        status = coil.Size(0, Q);
        evaluations = coil.Evaluations();
        benchmark::DoNotOptimize(coil.Qt);
    }
    state.counters["evaluations"] = evaluations;
    state.counters["status"] = status;
}

// The surface profile of a solved coil; `element` is the profile element kept alive.
template <class Coil> void profileCoil(benchmark::State &state, int element)
{
    Coil coil;
    coil.Solve();
    for (auto _ : state) {
        coil.SurfaceProfile();
        benchmark::DoNotOptimize(coil.Profile[0][element]);
    }
    state.counters["passes"] = coil.ProfilePasses();
}

void BM_ColdWaterSolve(benchmark::State &state)
{
    solveCoil<TColdWaterCoil>(state, [](TColdWaterCoil &coil) { coil.Liquid.SetLeavingTemperature(12); });
}
BENCHMARK(BM_ColdWaterSolve)->Unit(benchmark::kMicrosecond);

void BM_ColdWaterSize(benchmark::State &state) { sizeCoil<TColdWaterCoil>(state); }
BENCHMARK(BM_ColdWaterSize)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_ColdWaterSurfaceProfile(benchmark::State &state) { profileCoil<TColdWaterCoil>(state, 99); }
BENCHMARK(BM_ColdWaterSurfaceProfile)->Unit(benchmark::kMicrosecond);

void BM_EvapSolve(benchmark::State &state)
{
    solveCoil<TEvapCoil>(state, [](TEvapCoil &coil) { coil.Qt = 0; });
}
BENCHMARK(BM_EvapSolve)->Unit(benchmark::kMicrosecond);

void BM_EvapSize(benchmark::State &state) { sizeCoil<TEvapCoil>(state); }
BENCHMARK(BM_EvapSize)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_EvapSurfaceProfile(benchmark::State &state) { profileCoil<TEvapCoil>(state, 0); }
BENCHMARK(BM_EvapSurfaceProfile)->Unit(benchmark::kMicrosecond);

} // namespace
