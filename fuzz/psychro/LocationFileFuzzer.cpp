// Feeds arbitrary bytes to the location-file reader as the "+All" database and as a
// country's. Whatever the bytes: every complete record is counted, a record read is one the
// checks accept and that encodes back to its own bytes, every listed place has a record,
// and the texts of a listed record can be made.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "../FuzzCheck.h"
#include "psychro/LocationDatabase.h"

namespace {

constexpr const char *kIndex = "[+All]\n+All=0\nLand=1\nIsle=2\n[Land]\n+All=0\nNorth=1\nSouth=2\n[Isle]\n+All=0\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    TLocationDatabase db;
    db.SetIndexText(kIndex, ".");
    for (const char *database : {"+All", "Land"}) {
        const auto problems = db.LoadRecords(database, bytes);
        check(db.RecordCount() == static_cast<int>(size / kLocationRecordSize));
        int sound = 0;
        for (int i = 0; i < db.RecordCount(); ++i) {
            const auto r = db.Record(i);
            if (!r)
                continue;
            ++sound;
            check(CheckLocationRecord(*r).empty());
            const auto encoded = EncodeLocationRecord(*r);
            const std::uint8_t *original = data + static_cast<std::size_t>(i) * kLocationRecordSize;
            // the same fields: codes, name and the eleven values (padding after the name may differ)
            check(std::string_view(reinterpret_cast<const char *>(encoded.data()), 9 + encoded[8]) ==
                  std::string_view(reinterpret_cast<const char *>(original), 9 + original[8]));
            check(std::string_view(reinterpret_cast<const char *>(encoded.data()) + 40, 44) ==
                  std::string_view(reinterpret_cast<const char *>(original) + 40, 44));
        }
        check(problems.size() ==
              static_cast<std::size_t>(db.RecordCount() - sound) + (size % kLocationRecordSize ? 1 : 0));
        for (const char *region : {"+All", "North", "South", "Land", "Isle", "Nowhere"}) {
            for (const auto &place : db.Places(region)) {
                const auto r = db.Record(place.RecordNo);
                check(r && r->Place == place.Name);
                check(!db.LocationText(*r, region).empty());
                check(LocationRecordRows(*r).size() == 10);
            }
        }
    }
    return 0;
}
