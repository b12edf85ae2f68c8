// A project of 500 rooms: adding them (each add looks for the same file among the lines and
// recomputes the totals), then writing the file; and reading that file back.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "document/Project.h"

namespace {

constexpr int Rooms = 500;

std::filesystem::path Folder()
{
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / "kelvorin-project-bench";
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

TDailyProfile Shape(int room, double scale)
{
    TDailyProfile p{};
    for (int h = 0; h < TDailyProfile::Hours; ++h)
        p[static_cast<std::size_t>(h)] = scale * (1.0 + std::sin((h + room % 7) * 0.26));
    return p;
}

void Fill(TkvProject &project)
{
    for (int i = 0; i < Rooms; ++i)
        project.AddRoom(Folder() / "rooms" / ("room-" + std::to_string(i) + ".kvd"), Shape(i, 11.0),
                        Shape(i, 2.0 + i % 5), 1 + i % 4);
}

void BM_AddTotalAndWrite500(benchmark::State &state)
{
    const auto file = Folder() / "p500.kvp";
    for (auto _ : state) {
        TkvProject project;
        Fill(project);
        project.RecalcTotals();
        if (!project.Save(file).Ok)
            state.SkipWithError("save failed");
        benchmark::DoNotOptimize(project.PeakHour());
    }
}
BENCHMARK(BM_AddTotalAndWrite500)->Unit(benchmark::kMillisecond);

void BM_Read500(benchmark::State &state)
{
    const auto file = Folder() / "p500-read.kvp";
    {
        TkvProject project;
        Fill(project);
        if (!project.Save(file).Ok) {
            state.SkipWithError("save failed");
            return;
        }
    }
    for (auto _ : state) {
        TkvProject project;
        if (!project.Open(file).ok())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(project.PeakHour());
    }
}
BENCHMARK(BM_Read500)->Unit(benchmark::kMillisecond);

} // namespace
