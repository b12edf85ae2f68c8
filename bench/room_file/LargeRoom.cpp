#include "LargeRoom.h"

#include <string>
#include <vector>

#include "construction/Composition.h"
#include "construction/GlassType.h"
#include "document/RoomDocument.h"
#include "engine/Room.h"

// Neighbouring spaces held at a temperature, outdoor faces of their own, and unconditioned
// spaces between them and the room. Every neighbour and outdoor face joins the room air
// through walls, sunlit walls and glass of every composition and glass type in turn; a few
// outdoor faces ventilate the room and a few contents store heat in it.
bool BuildLargeRoom(TRoomDocument &doc, const TLargeRoomShape &shape)
{
    TRoom &room = doc.Room();
    const std::vector<std::string> compositions = CompositionNames();
    const std::vector<std::string> glassTypes = GlassTypeNames();
    if (compositions.empty() || glassTypes.empty())
        return false;

    const int extraNodes = shape.Nodes - room.NodeCount();
    const int neighbours = extraNodes / 2;
    const int outdoors = extraNodes / 4;
    const int spaces = extraNodes - neighbours - outdoors;
    std::vector<TNode *> neighbour, outdoor, space;
    for (int i = 0; i < neighbours; ++i)
        neighbour.push_back(
            room.AddSpecNode("Neighbour " + std::to_string(i + 1), FillProfile(20.0 + (i % 7)), "", 0.0));
    for (int i = 0; i < outdoors; ++i)
        outdoor.push_back(room.AddAirNode("Outdoor " + std::to_string(i + 1),
                                          TemperatureDayProfile(17 + i % 4, 31 + i % 5), "",
                                          HumidityDayProfile(45, 85 + i % 10), "", 0.0));
    for (int i = 0; i < spaces; ++i)
        space.push_back(room.AddVarNode("Space " + std::to_string(i + 1), FillProfile(0.0), "", "",
                                        FillProfile(0.002 * (i % 3)), 0.0));

    TNode *air = room.RoomNode;
    int n = 0; // paths added
    const int wanted = shape.Paths - room.PathCount();
    auto composition = [&] { return compositions[static_cast<std::size_t>(n) % compositions.size()]; };
    auto glassType = [&] { return glassTypes[static_cast<std::size_t>(n) % glassTypes.size()]; };
    const TDailyProfile ones = FillProfile(1.0);
    for (int i = 0; n < wanted; ++i) {
        const int k = i % 10;
        const std::string id = std::to_string(i + 1);
        if (k < 4) {
            room.AddWall("Wall " + id, composition(), air, neighbour[static_cast<std::size_t>(i) % neighbour.size()],
                         25.0, 0.5, 20.0, 1.5, 4.0 + i % 5);
        } else if (k < 6) {
            room.AddSunlitWall(
                "Sunlit wall " + id, composition(), i % 2, (i / 2) % 2, "", DirectSolarProfile(300 + i % 400), air,
                outdoor[static_cast<std::size_t>(i) % outdoor.size()], 25.0, 0.5, 20.0, 1.5, 3.0 + i % 4);
        } else if (k < 8) {
            room.AddGlass("Glass " + id, glassType(), air, outdoor[static_cast<std::size_t>(i) % outdoor.size()], 25.0,
                          0.5, 6.0, "", ones, 0.5 + (i % 3) * 0.5, 0.4 + (i % 6) * 0.1, "",
                          GlazingSolarProfile(150 + i % 200));
        } else if (k == 8) {
            // an unconditioned space between an outdoor face and the room
            TNode *s = space[static_cast<std::size_t>(i / 10) % space.size()];
            room.AddWall("Outer wall " + id, composition(), s, outdoor[static_cast<std::size_t>(i) % outdoor.size()],
                         25.0, 0.5, 20.0, 1.5, 6.0);
            if (++n == wanted)
                break;
            room.AddWall("Inner wall " + id, composition(), air, s, 25.0, 0.5, 20.0, 1.5, 6.0);
        } else if (i % 200 == 9) {
            room.AddVentilation("Ventilation " + id, ones, air, outdoor[static_cast<std::size_t>(i) % outdoor.size()],
                                "", 0.002);
        } else if (i % 200 == 19) {
            const double v = 0.05, a = 1.0;
            room.AddStorage("Contents " + id, air, v, a, 2.5, 800, 10, 23.5, 800 * 2.5 * v / 3600, 0.001 * 10 * a);
        } else {
            room.AddWall("Partition " + id, composition(), air,
                         neighbour[static_cast<std::size_t>(i) % neighbour.size()], 25.0, 0.5, 20.0, 0.5, 8.0);
        }
        ++n;
    }
    doc.MarkSaved(false);
    const TCommandResult result = doc.Solve(TPlantCommand::IdealCooling, TCalcSettings{});
    return result.Status == 0 && doc.IsSolved();
}
