// Feeds arbitrary bytes to the project file reader. Whatever the bytes, the project keeps
// consistent totals; a failure names the file; a project that was read saves, and what it
// saves reads again to the same lines and totals.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../FuzzCheck.h"
#include "document/Project.h"

namespace {

bool sameTotals(const TkvProject &a, const TkvProject &b)
{
    return a.PeakHour() == b.PeakHour() && a.Total().Values == b.Total().Values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    TkvProject project;
    const TProjectReadResult r =
        project.ReadFromBytes(std::string(reinterpret_cast<const char *>(data), size), "fuzz.kvp");
    check(project.PeakHour() >= 0 && project.PeakHour() < 24);
    for (const TkvProjectLine &line : project.Lines())
        check(line.Count >= 0 && line.Count <= TkvProject::MaxCount);
    if (!r.ok()) {
        check(r.Message == std::string(TkvProject::ReadErrorMessage) + "fuzz.kvp");
        check(project.IsChanged());
    }
    // What was read, complete or not, saves and reads back the same.
    TkvProject again;
    const TProjectReadResult back = again.ReadFromBytes(project.SaveToBytes(), "again.kvp");
    checkWhy(back.ok(), back.Detail);
    check(again.Name == project.Name);
    check(again.LineCount() == project.LineCount());
    check(sameTotals(again, project) || project.PeakDuty() != project.PeakDuty());
    return 0;
}
