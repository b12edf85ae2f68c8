// The VDI 6007-1 test cases that the room network writes exactly (1-6 and 8-10), built as
// rooms from tests/fixtures/vdi6007/rooms (see the README there), solved with the accurate
// scheme and compared with the exact periodic day of each case and with the guideline's
// day-60 results.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/PlantSolve.h"
#include "engine/Room.h"
#include "services/Messages.h"

namespace {

constexpr int Hours = TDailyProfile::Hours;
const TDailyProfile Zero = FillProfile(0.0);
constexpr double MaxUo = 100; // W/(m²·K)

TDailyProfile profileOf(const nlohmann::json &values)
{
    TDailyProfile p = Zero;
    for (int h = 0; h < Hours; ++h)
        p[h] = values.at(static_cast<std::size_t>(h)).get<double>();
    return p;
}

nlohmann::json readCase(int number)
{
    char name[32];
    std::snprintf(name, sizeof name, "case%02d.json", number);
    std::ifstream in(std::filesystem::path(KV_FIXTURES_DIR) / "vdi6007" / "rooms" / name);
    return nlohmann::json::parse(in);
}

// The case as a room: the room air and the outside air, the case's own nodes and paths,
// and its convective equipment gain on the room air.
std::unique_ptr<TRoom> buildRoom(const nlohmann::json &c)
{
    auto room = std::make_unique<TRoom>();
    TDailyProfile gains = Zero;
    for (const auto &row : c.value("equipment", nlohmann::json::array()))
        for (int h = row.at("on").get<int>(); h <= row.at("off").get<int>(); ++h)
            gains[h] += row.at("qty").get<double>() * row.at("sensible").get<double>() / 1000;
    room->RoomNode = room->AddRoomNode("Room Air", Zero, 0.5, 22, room->Pressure, "", "", gains,
                                       c.at("room_capacity").get<double>());
    const nlohmann::json &outside = c.at("outside");
    room->Outside = room->AddAirNode("Outside Air", profileOf(outside.at("T")), "",
                                     FillProfile(outside.at("RH").get<double>()), "", 0);
    for (const auto &n : c.at("nodes")) {
        const std::string name = n.at("name").get<std::string>();
        if (n.at("class") == "TSpecNode") {
            room->AddSpecNode(name, profileOf(n.at("T")), "", 0);
        } else {
            TVarNode *var =
                room->AddVarNode(name, Zero, "", "", profileOf(n.at("heating")), n.at("capacity").get<double>());
            var->Temperature = FillProfile(n.at("T").get<double>());
        }
    }
    auto node = [&](const nlohmann::json &p, const char *end) {
        TNode *found = room->FindNode(p.at(end).get<std::string>());
        EXPECT_NE(found, nullptr) << p.at(end);
        return found;
    };
    for (const auto &p : c.at("paths")) {
        const std::string name = p.at("name").get<std::string>();
        if (p.at("kind") == "wall") {
            // The massless ties of the case files ("SolarConvLink", "RoomTie") have a U-value
            // of 1000 W/(m²·K), above what a room accepts: the same conductance is written as
            // a larger face area at the highest U-value accepted.
            double uo = p.at("Uo").get<double>(), area = p.at("area").get<double>();
            if (uo > MaxUo && p.at("Cw").get<double>() == 0) {
                area *= uo / MaxUo;
                uo = MaxUo;
            }
            room->AddWall(name, "", node(p, "b"), node(p, "a"), p.at("t0").get<double>(), p.at("e").get<double>(),
                          p.at("Cw").get<double>(), uo, area);
        } else {
            EXPECT_EQ(p.at("kind"), "storage");
            room->AddStorage(name, node(p, "a"), 0, 0, 0, 0, 0, p.at("t0").get<double>(), p.at("C").get<double>(),
                             p.at("K").get<double>());
        }
    }
    return room;
}

} // namespace

TEST(Vdi6007, ExactCasesMeetThePeriodicDayAndTheGuidelineDay60)
{
    TCapturingSink sink;
    for (int number : {1, 2, 3, 4, 5, 6, 8, 9, 10}) {
        SCOPED_TRACE("case " + std::to_string(number));
        const nlohmann::json c = readCase(number);
        const nlohmann::json &vdi = c.at("vdi6007");
        ASSERT_TRUE(vdi.at("exact").get<bool>());
        auto room = buildRoom(c);
        ASSERT_NE(room->RoomNode, nullptr);

        TCalcSettings settings;
        settings.Scheme = TSolveScheme::Accurate;
        TPlantSolver solver(*room, settings, {0, 23}, 1.0);
        const TCommandResult r = solver.Run(TPlantCommand::NoCooling);
        ASSERT_EQ(r.Status, 0) << r.StatusText;

        const nlohmann::json &result = vdi.at("result");
        const TNode *answer = room->FindNode(result.at("node").get<std::string>());
        ASSERT_NE(answer, nullptr);
        const bool load = result.at("what") == "Load";
        const TDailyProfile &got = load ? answer->Load : answer->Temperature;
        // kW for loads: 2 W and 1.5 W; K for temperatures
        const double periodicTolerance = load ? 0.002 : 0.02;
        const double day60Tolerance = load ? 0.0015 : 0.15;
        const TDailyProfile periodic = profileOf(vdi.at("expected_periodic").at("values"));
        const TDailyProfile day60 = profileOf(vdi.at("vdi_day60_reference"));
        // Day 60 of cases 1, 2 and 5 is not yet periodic (a slow mode of about nine days).
        const bool day60Periodic = number != 1 && number != 2 && number != 5;
        for (int h = 0; h < Hours; ++h) {
            EXPECT_NEAR(got[h], periodic[h], periodicTolerance) << "hour " << h;
            if (day60Periodic) {
                EXPECT_NEAR(got[h], day60[h], day60Tolerance) << "hour " << h;
            }
        }
    }
}
