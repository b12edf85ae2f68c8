// Opening a large room data file (about 2 000 nodes and 4 000 paths), and opening it and
// solving it with the ideal plant duty, as `kelvorin-cli solve` does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "LargeRoom.h"
#include "document/RoomDocument.h"
#include "engine/Room.h"
#include "services/DataFolders.h"
#include "services/Messages.h"
#include "services/Settings.h"

namespace {

// The shipped data files, private settings (every freed room writes its own), no messages.
const bool dataFolder = ::setenv("KELVORIN_COMMON_DIR", KV_COMMON_DATA_DIR "/", 0) == 0;
TCapturingSink quiet;

std::filesystem::path Folder()
{
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / "kelvorin-room-file-bench";
        std::filesystem::create_directories(f);
        TSettingsStore::SetConfigFolder(f);
        return f;
    }();
    return folder;
}

std::unique_ptr<TRoomDocument> StartedDocument()
{
    Folder();
    auto doc = std::make_unique<TRoomDocument>();
    doc->Start();
    doc->NewDocument();
    return doc;
}

// The large room's file, written once per run.
const std::filesystem::path &LargeRoomFile()
{
    static const std::filesystem::path file = [] {
        auto doc = StartedDocument();
        if (!BuildLargeRoom(*doc))
            return std::filesystem::path();
        const auto path = Folder() / "large-room.kvd";
        if (!doc->Save(path).Ok)
            return std::filesystem::path();
        return path;
    }();
    return file;
}

// A short digest of bytes, to tell from the counters that two builds give the same results.
double Digest(std::string_view bytes)
{
    std::uint32_t h = 2166136261u;
    for (unsigned char c : bytes)
        h = (h ^ c) * 16777619u;
    return static_cast<double>(h % 1000000u);
}

double Digest(const TDailyProfile &a, const TDailyProfile &b)
{
    std::string bytes(sizeof a + sizeof b, '\0');
    std::memcpy(bytes.data(), &a, sizeof a);
    std::memcpy(bytes.data() + sizeof a, &b, sizeof b);
    return Digest(bytes);
}

bool CheckFile(benchmark::State &state)
{
    if (LargeRoomFile().empty()) {
        state.SkipWithError("the large room was not built");
        return false;
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(LargeRoomFile()));
    return true;
}

void OpenLargeRoom(benchmark::State &state)
{
    if (!CheckFile(state))
        return;
    auto doc = StartedDocument();
    for (auto _ : state) {
        const TOpenResult r = doc->Open(LargeRoomFile());
        if (!r.ok()) {
            state.SkipWithError(r.Detail.c_str());
            break;
        }
    }
    state.counters["nodes"] = doc->Room().NodeCount();
    state.counters["paths"] = doc->Room().PathCount();
    state.counters["resaved"] = Digest(doc->SaveToBytes());
}

void OpenAndSolveLargeRoom(benchmark::State &state)
{
    if (!CheckFile(state))
        return;
    auto doc = StartedDocument();
    TCommandResult result;
    for (auto _ : state) {
        if (!doc->Open(LargeRoomFile()).ok()) {
            state.SkipWithError("not opened");
            break;
        }
        result = doc->Solve(TPlantCommand::IdealCooling, TCalcSettings{});
    }
    if (result.Status != 0)
        state.SkipWithError(("status " + std::to_string(result.Status)).c_str());
    state.counters["days"] = result.Days;
    state.counters["iterations"] = result.Iterations;
    state.counters["results"] = Digest(doc->RoomTemperature(), doc->RoomCooling());
}

// The solve alone, on the opened room: what opening adds is the difference.
void SolveLargeRoom(benchmark::State &state)
{
    if (!CheckFile(state))
        return;
    auto doc = StartedDocument();
    TCommandResult result;
    for (auto _ : state) {
        state.PauseTiming();
        if (!doc->Open(LargeRoomFile()).ok()) {
            state.SkipWithError("not opened");
            break;
        }
        state.ResumeTiming();
        result = doc->Solve(TPlantCommand::IdealCooling, TCalcSettings{});
    }
    if (result.Status != 0)
        state.SkipWithError(("status " + std::to_string(result.Status)).c_str());
}

// Walls and glass re-reading their data files, as every solve and every edit of a data
// file does.
void RefreshLargeRoom(benchmark::State &state)
{
    if (!CheckFile(state))
        return;
    auto doc = StartedDocument();
    if (!doc->Open(LargeRoomFile()).ok()) {
        state.SkipWithError("not opened");
        return;
    }
    for (auto _ : state)
        doc->Room().RefreshFromDatabases();
}

} // namespace

BENCHMARK(OpenLargeRoom)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndSolveLargeRoom)->Unit(benchmark::kMillisecond);
BENCHMARK(SolveLargeRoom)->Unit(benchmark::kMillisecond);
BENCHMARK(RefreshLargeRoom)->Unit(benchmark::kMillisecond);
