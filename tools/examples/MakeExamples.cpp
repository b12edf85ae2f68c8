// Writes the example rooms shipped in examples/, built with the same operations the
// desktop program's editors use, on settings of their own (the user's are not read).
// Run: kelvorin-make-examples OUTPUT_FOLDER
//
// Three offices of one building, each facing its own way so that their peaks fall at
// different hours; the façades take the shipped orientation profiles of Profiles.ini (solar
// radiation on a vertical surface for sunlit walls, solar heat gain factors for glass, 40° N
// in July) as named profiles of the room, and the loads are sized for each room's floor.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "document/RoomDocument.h"
#include "engine/Room.h"
#include "loads/ProfileLibrary.h"
#include "services/DataFolders.h"
#include "services/IniFile.h"
#include "services/Messages.h"
#include "services/Settings.h"

namespace {

const std::filesystem::path ProgramData = KV_PROGRAM_DATA_DIR;

TPath *pathNamed(TRoom &room, const std::string &name)
{
    for (int i = 0; i < room.PathCount(); ++i)
        if (room.Path(i)->Name == name)
            return room.Path(i);
    return nullptr;
}

// A shipped profile, kept in the room under its library name.
std::string named(TRoom &room, const char *section, const char *name)
{
    static const TProfileLibrary library(ProgramData / "Profiles.ini");
    const std::optional<TDailyProfile> p = library.Read(section, name);
    if (!p) {
        std::fprintf(stderr, "profile %s of [%s] not found\n", name, section);
        std::exit(1);
    }
    room.NamedProfiles.Set(name, *p);
    return name;
}

// Turns the default room's sunlit wall and window to a façade of its own.
void face(TRoom &room, const char *radiation, const char *shgf, double glassArea)
{
    auto *wall = dynamic_cast<TSunlitWallPath *>(pathNamed(room, "Sunlit Wall"));
    auto *glass = dynamic_cast<TGlassPath *>(pathNamed(room, "Glass"));
    if (!wall || !glass) {
        std::fputs("the default room has no sunlit wall or glass\n", stderr);
        std::exit(1);
    }
    wall->InsolationName = named(room, "Radiation", radiation);
    wall->Insolation = *room.NamedProfiles.Find(radiation);
    glass->SHGFName = named(room, "SHGF", shgf);
    glass->SHGF = *room.NamedProfiles.Find(shgf);
    glass->SetFaceArea(glassArea);
    glass->ComputeSolarGain(); // the pane's gain follows its new profile and area only when asked
}

// One rated row of a load table, as the editor's Add makes it.
void addRated(TLoadTable &table, TRoomDocument &doc, const char *type, int quantity, int on, int off)
{
    table.Activate(doc.Room(), doc.Loads.Details);
    table.SelectType(table.Ratings.IndexOf(type));
    table.Entry.Quantity = std::to_string(quantity);
    table.Entry.On = std::to_string(on);
    table.Entry.Off = std::to_string(off);
    if (!table.AddItem()) {
        std::fprintf(stderr, "could not add %s\n", type);
        std::exit(1);
    }
}

// A new room as the program makes it, with its project properties.
std::unique_ptr<TRoomDocument> newRoom(const std::string &name, const std::string &number,
                                       const std::vector<std::string> &description)
{
    auto doc = std::make_unique<TRoomDocument>();
    doc->Start(TSettingsStore::Program(), SharedDataFolder(), ProgramData.string() + "/");
    doc->NewDocument();
    doc->Properties.Name = "Harbour House";
    doc->Properties.Number = number;
    doc->Properties.Description = description;
    doc->Properties.Description.insert(doc->Properties.Description.begin(), name);
    return doc;
}

// Solved for the ideal plant duty, as the examples are shipped.
bool save(TRoomDocument &doc, const std::filesystem::path &file)
{
    doc.Loads.Summary.RefreshLoadSummary(doc.Room());
    const TCommandResult solved = doc.Solve(TPlantCommand::IdealCooling, TCalcSettings{});
    const TSaveResult r = solved.Solved ? doc.Save(file) : TSaveResult{};
    std::printf("%s %s: peak %.2f kW at %02d:00\n", r.Ok ? "wrote" : "FAILED", file.string().c_str(),
                doc.Results().Peak, doc.Results().DesignHour);
    return r.Ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = std::filesystem::absolute(argv[1]);
    // Settings of their own, so that nothing of the user's reaches the rooms.
    const std::filesystem::path config = std::filesystem::temp_directory_path() / "kelvorin-make-examples";
    std::filesystem::remove_all(config);
    TSettingsStore::SetConfigFolder(config);
    ::setenv("KELVORIN_COMMON_DIR", KV_COMMON_DATA_DIR "/", 0);
    InitDataFolders("Kelvorin");
    TCapturingSink quiet; // the floor-area warning of the load tables
    bool ok = true;

    // The default room turned east: 12 m², one sunlit wall and a 3.3 m² window; two office
    // workers, four fluorescent tubes, two computers and a printer. The morning sun on the
    // glass sets its peak.
    {
        auto doc = newRoom("Small office, east", "HH-1.01", {"12 m2 cellular office facing east"});
        TRoom &room = doc->Room();
        face(room, "Vertical East 40N July", "Clear Glass East 40N July", 3.3);
        ok = save(*doc, out / "small-office.kvd") && ok;
    }
    // A 24 m² corner office facing south and west: a second sunlit wall and window on the
    // west; three workers, six tubes, three computers and a printer. The afternoon sun on
    // the west glass sets its peak.
    {
        auto doc = newRoom("Corner office, south-west", "HH-1.02", {"24 m2 corner office, south and west glazing"});
        TRoom &room = doc->Room();
        doc->Loads.ChangeFloorArea(room, 24.0, false);
        face(room, "Vertical South 40N July", "Clear Glass South 40N July", 3.0);
        const std::string westSun = named(room, "Radiation", "Vertical West 40N July");
        const std::string westGain = named(room, "SHGF", "Clear Glass West 40N July");
        room.AddSunlitWall("West Wall", "Single skin brick wall", 0, 1, westSun, *room.NamedProfiles.Find(westSun),
                           room.RoomNode, room.Outside, 25.0, 0.78, 42.2, 1.5, 12.0);
        room.AddGlass("West Glass", "Uncoated Single Glazing, 3.2mm Clear", room.RoomNode, room.Outside, 25.0, 0.5, 6.0,
                      "", FillProfile(1.0), 4.5, 1.0, westGain, *room.NamedProfiles.Find(westGain));
        doc->Loads.People.Clear();
        addRated(doc->Loads.People, *doc, "Office work", 3, 8, 17);
        doc->Loads.Lights.Clear();
        addRated(doc->Loads.Lights, *doc, "26mm Fluorescent Tube", 6, 8, 17);
        doc->Loads.Equipment.Clear();
        addRated(doc->Loads.Equipment, *doc, "Computer", 3, 8, 17);
        addRated(doc->Loads.Equipment, *doc, "Printer", 1, 8, 17);
        ok = save(*doc, out / "corner-office.kvd") && ok;
    }
    // A 30 m² meeting room (classified as one: 2 m² a person, 10 l/s a person of fresh air)
    // facing south with a 6 m² window: twelve people seated, eight tubes and one computer for
    // the projector; the people table gives the plant its fresh air. People and the noon sun
    // set its peak.
    {
        auto doc = newRoom("Meeting room, south", "HH-1.03", {"30 m2 meeting room facing south"});
        TRoom &room = doc->Room();
        doc->Loads.Details.SelectRoomClass(doc->Loads.Details.RoomClasses.IndexOf("Meeting room"));
        doc->Loads.ChangeFloorArea(room, 30.0, false);
        face(room, "Vertical South 40N July", "Clear Glass South 40N July", 6.0);
        doc->Loads.People.Clear();
        addRated(doc->Loads.People, *doc, "Seated, quiet", 12, 9, 16);
        doc->Loads.Lights.Clear();
        addRated(doc->Loads.Lights, *doc, "26mm Fluorescent Tube", 8, 8, 17);
        doc->Loads.Equipment.Clear();
        addRated(doc->Loads.Equipment, *doc, "Computer", 1, 9, 16);
        ok = save(*doc, out / "meeting-room.kvd") && ok;
    }
    std::filesystem::remove_all(config);
    return ok ? 0 : 1;
}
