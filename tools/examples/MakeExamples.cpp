// Writes the example rooms shipped in examples/, built with the same operations the
// desktop program's editors use. Run: kelvorin-make-examples OUTPUT_FOLDER
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "document/RoomDocument.h"
#include "engine/Room.h"
#include "services/DataFolders.h"

namespace {

TPath *pathNamed(TRoom &room, const std::string &name)
{
    for (int i = 0; i < room.PathCount(); ++i)
        if (room.Path(i)->Name == name)
            return room.Path(i);
    return nullptr;
}

// A new room as the program makes it, with its project properties.
std::unique_ptr<TRoomDocument> newRoom(const std::string &name, const std::string &number, const std::string &description)
{
    auto doc = std::make_unique<TRoomDocument>();
    doc->Start();
    doc->NewDocument();
    doc->Properties.Name = name;
    doc->Properties.Number = number;
    doc->Properties.Description = {description};
    return doc;
}

bool save(TRoomDocument &doc, const std::filesystem::path &file)
{
    const TSaveResult r = doc.Save(file);
    std::printf("%s %s\n", r.Ok ? "wrote" : "FAILED", file.string().c_str());
    return r.Ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    InitDataFolders("Kelvorin");
    const std::filesystem::path out = std::filesystem::absolute(argv[1]);
    bool ok = true;

    // The default room: 12 m² office under an air-conditioned floor.
    {
        auto doc = newRoom("Small office", "EX-01", "The default room: 12 m2, one sunlit wall, one window");
        ok = save(*doc, out / "small-office.kvd") && ok;
    }
    // A corner office of 24 m²: a second, dark sunlit wall and a second window.
    {
        auto doc = newRoom("Corner office", "EX-02", "24 m2 corner room, two sunlit walls and two windows");
        TRoom &room = doc->Room();
        doc->Loads.ChangeFloorArea(room, 24.0, false);
        room.AddSunlitWall("West Wall", "Single skin brick wall", 0, 1, "", DirectSolarProfile(700), room.RoomNode,
                           room.Outside, 25.0, 0.78, 42.2, 1.5, 10.0);
        room.AddGlass("West Glass", "Uncoated Single Glazing, 3.2mm Clear", room.RoomNode, room.Outside, 25.0, 0.5,
                      6.0, "", FillProfile(1.0), 3.0, 0.6, "", GlazingSolarProfile(450));
        ok = save(*doc, out / "corner-office.kvd") && ok;
        // the same room solved for the ideal plant duty, ready for the reports
        doc->Solve(TPlantCommand::IdealCooling, TCalcSettings{});
        ok = save(*doc, out / "corner-office-solved.kvd") && ok;
    }
    // A meeting room of 30 m² with a large window and more outside air.
    {
        auto doc = newRoom("Meeting room", "EX-03", "30 m2 meeting room, large window, extra ventilation");
        TRoom &room = doc->Room();
        doc->Loads.ChangeFloorArea(room, 30.0, false);
        if (auto *glass = dynamic_cast<TGlassPath *>(pathNamed(room, "Glass")))
            glass->SetFaceArea(8.0);
        room.AddVentilation("Extra Air", FillOperatingHours(8, 17, 1.0, 0.0), room.RoomNode, room.Outside, "", 0.05);
        ok = save(*doc, out / "meeting-room.kvd") && ok;
    }
    return ok ? 0 : 1;
}
