// Feeds arbitrary bytes to the readers of the internal loads. The first byte chooses the
// reader: even, the value stream (the three load blocks, then the room-details block); odd,
// the default-summary text of each table. What is read must hold the tables' invariants, and
// load blocks that were read must settle on their cells after one write and read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "../FuzzCheck.h"
#include "engine/ValueStream.h"
#include "loads/InternalLoads.h"

namespace {

void checkTable(const TLoadTable &t)
{
    check(t.RowCount() >= 2 && t.ColCount() >= 1);
    if (t.Kind() == TLoadKind::Lights)
        check(t.ColCount() == 7);
}

bool sameCells(const TLoadTable &a, const TLoadTable &b)
{
    if (a.RowCount() != b.RowCount() || a.ColCount() != b.ColCount())
        return false;
    for (int r = 1; r < a.RowCount(); ++r)
        for (int c = 0; c < a.ColCount(); ++c)
            if (a.Cell(c, r) != b.Cell(c, r)) {
                std::fprintf(stderr, "cell %d,%d: [%s] then [%s]\n", c, r, a.Cell(c, r).c_str(), b.Cell(c, r).c_str());
                return false;
            }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
    if (data[0] & 1) {
        for (TLoadKind kind : {TLoadKind::People, TLoadKind::Lights, TLoadKind::Equipment}) {
            TLoadTable t(kind);
            t.SetDefaultSummaryText(bytes);
            checkTable(t);
        }
        return 0;
    }
    TInternalLoads loads;
    TValueReader reader(bytes);
    const bool read = loads.ReadLoadBlocks(reader);
    for (const TLoadTable *t : {&loads.People, &loads.Lights, &loads.Equipment})
        checkTable(*t);
    if (read && reader.Ok()) {
        // A cell that could not be converted reads as "0", which its column shows in its own
        // format on the next read ("0.0"); from the second generation on the cells are fixed.
        TInternalLoads again, third;
        for (TInternalLoads *to : {&again, &third}) {
            const TInternalLoads &from = to == &again ? loads : again;
            TValueWriter writer;
            from.WriteLoadBlocks(writer);
            TValueReader back(writer.Bytes());
            check(to->ReadLoadBlocks(back) && back.Ok() && back.AtEnd());
        }
        check(sameCells(again.People, third.People) && sameCells(again.Lights, third.Lights) &&
              sameCells(again.Equipment, third.Equipment));
        if (loads.Details.ReadBlock(reader)) {
            for (int row : {tcPlantRunning, tcOfficeHours})
                for (int col : {tcOn, tcOff})
                    check(loads.Details.TimeClock(row, col) >= 0 && loads.Details.TimeClock(row, col) <= 23);
            check(loads.Details.RoomClassIndex() >= 0 && loads.Details.ConstructionIndex() >= 0);
        }
    }
    return 0;
}
