// The solve: each plant mode on the default room, and one simulated day on generated
// networks of growing size (the cost of a day should grow linearly with the network); the
// same for the accurate scheme, whose "day" is the whole periodic day solved from the start.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/PlantSolve.h"
#include "engine/Room.h"
#include "services/Messages.h"

namespace {

// The shipped data files, and no messages on the way.
const bool dataFolder = ::setenv("KELVORIN_COMMON_DIR", KV_COMMON_DATA_DIR "/", 0) == 0;
TCapturingSink quiet;

std::unique_ptr<TRoom> DefaultRoomWithGains()
{
    auto room = TRoom::CreateDefault();
    // 10 + 18 + 20 W/m² of people, lighting and equipment over the floor, 8 to 17
    room->RoomNode->Heating = FillOperatingHours(8, 17, 48.0 * room->FloorArea / 1000, 0.0);
    return room;
}

void PlantModeIn(benchmark::State &state, TPlantCommand command, TSolveScheme scheme)
{
    auto room = DefaultRoomWithGains();
    TCalcSettings settings;
    settings.Scheme = scheme;
    TPlantSolver solver(*room, settings, {8, 17}, room->FloorArea);
    TCommandResult result;
    for (auto _ : state) {
        state.PauseTiming();
        // commands that work on an earlier cooling profile start from the ideal duty
        if (PlantModeOf(command) >= 3)
            solver.Run(TPlantCommand::IdealCooling);
        state.ResumeTiming();
        result = solver.Run(command);
        benchmark::DoNotOptimize(result);
    }
    if (result.Status != 0)
        state.SkipWithError(("status " + std::to_string(result.Status)).c_str());
    state.counters["days"] = result.Days;
    state.counters["iterations"] = result.Iterations;
}

void PlantMode(benchmark::State &state, TPlantCommand command) { PlantModeIn(state, command, TSolveScheme::Classic); }

// The same commands with the accurate scheme.
void AccuratePlantMode(benchmark::State &state, TPlantCommand command)
{
    PlantModeIn(state, command, TSolveScheme::Accurate);
}

// A specified node and a ladder of capacitive nodes: each joined to the one before it and,
// every third one, to the specified node: about 1.3 paths per node.
std::unique_ptr<TRoom> Ladder(int nodes)
{
    auto room = std::make_unique<TRoom>();
    const TDailyProfile zero = FillProfile(0);
    TNode *fixed = room->AddSpecNode("Fixed", TemperatureDayProfile(18, 32), "", 0);
    TNode *previous = fixed;
    for (int i = 1; i < nodes; ++i) {
        TVarNode *node = room->AddVarNode("N" + std::to_string(i), zero, "", "", FillProfile(0.01), 1.0);
        node->Temperature = FillProfile(25);
        auto link = std::make_unique<TPath>("P" + std::to_string(i), 0.5);
        link->SetEnds(previous, node);
        room->AddPath(std::move(link));
        if (i % 3 == 0) {
            auto out = std::make_unique<TPath>("Q" + std::to_string(i), 0.2);
            out->SetEnds(fixed, node);
            room->AddPath(std::move(out));
        }
        previous = node;
    }
    room->WatchedProfile = &fixed->Load;
    return room;
}

void OneDay(benchmark::State &state)
{
    auto room = Ladder(static_cast<int>(state.range(0)));
    if (room->PrepareSolve().Code != 0)
        state.SkipWithError("not prepared");
    int days = 0;
    for (auto _ : state) {
        room->SolveEnergyBalance(1, 0.0, days);
        benchmark::DoNotOptimize(room->Net().Nodes()[1]->Temperature);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One accurate periodic day of the ladder, from the start every time.
void AccurateDay(benchmark::State &state)
{
    auto room = Ladder(static_cast<int>(state.range(0)));
    room->Scheme = TSolveScheme::Accurate;
    if (room->PrepareSolve().Code != 0)
        state.SkipWithError("not prepared");
    int days = 0;
    for (auto _ : state) {
        room->ForgetPeriodicState();
        room->SolveEnergyBalance(1, 0.0, days);
        benchmark::DoNotOptimize(room->Net().Nodes()[1]->Temperature);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK_CAPTURE(PlantMode, NoCooling, TPlantCommand::NoCooling)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlantMode, IdealCooling, TPlantCommand::IdealCooling)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlantMode, FixedDuty, TPlantCommand::FixedDuty)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlantMode, Modulate, TPlantCommand::Modulate)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlantMode, Reduce, TPlantCommand::Reduce)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlantMode, Increase, TPlantCommand::Increase)->Unit(benchmark::kMillisecond);
BENCHMARK(OneDay)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AccuratePlantMode, NoCooling, TPlantCommand::NoCooling)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AccuratePlantMode, IdealCooling, TPlantCommand::IdealCooling)->Unit(benchmark::kMillisecond);
BENCHMARK(AccurateDay)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
