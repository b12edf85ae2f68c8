// The internal loads as one object: start, new room, floor area from the room details,
// the load blocks of the room data file and the two report orders.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Room.h"
#include "engine/ValueStream.h"
#include "loads/InternalLoads.h"
#include "psychro/AirStateText.h"
#include "services/Messages.h"
#include "services/ReportWriter.h"
#include "services/Settings.h"

namespace {

struct LoadsFixture : ::testing::Test {
    TInternalLoads loads;
    std::unique_ptr<TRoom> room = TRoom::CreateDefault();
    void SetUp() override
    {
        loads.Start(TSettingsStore::Program(), KV_COMMON_DATA_DIR "/", KV_PROGRAM_DATA_DIR "/");
        room->FloorArea = 20;
    }
    void TearDown() override { loads.ReleaseRoom(); }
};

} // namespace

TEST_F(LoadsFixture, StartReadsTheShippedFiles)
{
    EXPECT_EQ(loads.Details.RoomClassName(), "Office");
    EXPECT_EQ(loads.Details.ConstructionName(), "Average");
    EXPECT_EQ(loads.People.Cell(1, 1), "Office work");
    EXPECT_EQ(loads.Lights.Cell(1, 1), "26mm Fluorescent Tube");
    EXPECT_EQ(loads.Equipment.ItemCount(), 2);
}

TEST_F(LoadsFixture, NewRoomGetsDefaultLoadsAndTimeClock)
{
    EXPECT_TRUE(loads.NewRoom(*room));
    EXPECT_EQ(loads.Summary.Grid.Cell(1, lsEquipment), "10.0");
    EXPECT_EQ(loads.Summary.Grid.Cell(1, lsPeople), "18.0");
    EXPECT_EQ(loads.Summary.Grid.Cell(1, lsLights), "20.0");
    EXPECT_EQ(loads.Details.TimeClock(tcPlantRunning, tcOn), 6);
    EXPECT_EQ(loads.Details.TimeClock(tcPlantRunning, tcOff), 18);
    EXPECT_NEAR(room->InternalGains[12], 0.96, 1e-12);
    EXPECT_NEAR(room->RoomNode->Heating[12], 0.96, 1e-12);
    // The custom people row carries the office fresh air per person (10 l/s).
    EXPECT_EQ(loads.People.Cell(5, 1), "10.0");
    EXPECT_DOUBLE_EQ(room->FreshAirflow, 0.01);
}

TEST_F(LoadsFixture, FloorAreaFromTheRoomDetails)
{
    loads.NewRoom(*room);
    {
        TCapturingSink sink;
        EXPECT_TRUE(loads.ChangeFloorArea(*room, 24, true));
        EXPECT_TRUE(sink.messages.empty());
    }
    EXPECT_DOUBLE_EQ(room->FloorArea, 24.0);
    EXPECT_DOUBLE_EQ(loads.Lights.FloorArea, 24.0);
    EXPECT_EQ(loads.Summary.Grid.Cell(1, lsLights), "16.7"); // the same fittings on more floor
    TCapturingSink sink;
    loads.ChangeFloorArea(*room, 40, true);
    EXPECT_EQ(sink.messages.size(), 1u);
    loads.ChangeFloorArea(*room, 0, false); // held to 1 m², no warning when not changed
    EXPECT_EQ(sink.messages.size(), 1u);
    EXPECT_DOUBLE_EQ(room->FloorArea, 1.0);
}

TEST_F(LoadsFixture, HeightAndVelocityRecomputeTheInfiltration)
{
    room->FloorArea = 450;
    room->DesignHour = 15;
    room->Outside->Temperature = FillProfile(34);
    room->RoomNode->SetPoint.DryBulb = 24;
    loads.ChangeOutsideVel(*room, 5);
    loads.ChangeFloorToCeil(*room, 3.2);
    EXPECT_NEAR(loads.Details.Infiltration(), 0.166, 1e-12); // the shipped "Average" quality
    loads.ChangeFloorToCeil(*room, 80);
    EXPECT_DOUBLE_EQ(room->FloorToCeil, 50.0);
    loads.ChangeOutsideVel(*room, -1);
    EXPECT_DOUBLE_EQ(room->OutsideVel, 0.0);
    EXPECT_NEAR(loads.Details.Infiltration(), 450 * 50 * (0.2 + 0.14) / 3600, 1e-12);
}

TEST_F(LoadsFixture, PressureResolvesTheRoomStates)
{
    room->OnCoil = StateFromText("26/19", 0.5, room->Pressure);
    room->OffCoil = StateFromText("12/11.5", 0.5, room->Pressure);
    const TMoistAirState setPoint = room->RoomNode->SetPoint;
    const TMoistAirState supply = room->SupplyAir;
    EXPECT_TRUE(loads.ChangePressure(*room, 90));
    EXPECT_DOUBLE_EQ(room->Pressure, 90.0);
    const struct {
        const TMoistAirState &before, &after;
    } states[] = {{setPoint, room->RoomNode->SetPoint}, {supply, room->SupplyAir}};
    for (const auto &c : states) {
        EXPECT_DOUBLE_EQ(c.after.Pressure, 90.0);
        EXPECT_NEAR(c.after.DryBulb, c.before.DryBulb, 1e-9);
        EXPECT_NEAR(c.after.WetBulb, c.before.WetBulb, 1e-6);
        // The same wet bulb holds more water in thinner air.
        EXPECT_GT(c.after.Humidity, c.before.Humidity + 1e-4);
        TMoistAirState expected{};
        SetState(&expected, 90, c.before.DryBulb, c.before.WetBulb, HYGRO_DB_WB);
        EXPECT_NEAR(c.after.Humidity, expected.Humidity, 1e-12);
        EXPECT_NEAR(c.after.Density, expected.Density, 1e-12);
    }
    EXPECT_DOUBLE_EQ(room->OnCoil.Pressure, 90.0);
    EXPECT_NEAR(room->OnCoil.WetBulb, 19.0, 1e-6);
    EXPECT_DOUBLE_EQ(room->OffCoil.Pressure, 90.0);
    EXPECT_NEAR(room->OffCoil.WetBulb, 11.5, 1e-6);

    EXPECT_FALSE(loads.ChangePressure(*room, 90)) << "the same pressure is no change";
    EXPECT_TRUE(loads.ChangePressure(*room, 130));
    EXPECT_DOUBLE_EQ(room->Pressure, 120.0);
    EXPECT_DOUBLE_EQ(room->SupplyAir.Pressure, 120.0);
    EXPECT_FALSE(loads.ChangePressure(*room, std::nan("")));
    EXPECT_DOUBLE_EQ(room->Pressure, 120.0);
}

TEST_F(LoadsFixture, LoadBlocksRoundTripInOrder)
{
    loads.NewRoom(*room);
    loads.Equipment.SetCell(1, 1, "Kettle");
    TValueWriter w;
    loads.WriteLoadBlocks(w);
    TValueReader peek(w.Bytes());
    EXPECT_EQ(peek.ReadInteger(), 7); // lighting first
    EXPECT_EQ(peek.ReadInteger(), 2);

    TInternalLoads other;
    TValueReader r(w.Bytes());
    ASSERT_TRUE(other.ReadLoadBlocks(r));
    EXPECT_TRUE(r.AtEnd());
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(other.People.Cell(c, 1), loads.People.Cell(c, 1));
        EXPECT_EQ(other.Lights.Cell(c, 1), loads.Lights.Cell(c, 1));
        EXPECT_EQ(other.Equipment.Cell(c, 1), loads.Equipment.Cell(c, 1));
    }
    other.RoomRead(*room);
    EXPECT_EQ(other.Summary.Grid.Cell(1, lsPeople), "18.0");
    other.ReleaseRoom();
}

TEST_F(LoadsFixture, ReportOrders)
{
    loads.NewRoom(*room);
    TTextReport full, brief;
    loads.ReportDetailed(full, *room);
    loads.ReportSummary(brief, *room);
    const std::string &f = full.Text();
    const auto r = f.find("Room"), e = f.find("Equipment Load"), p = f.find("People Load"), l = f.find("Lights Load");
    ASSERT_NE(r, std::string::npos);
    EXPECT_LT(r, e);
    EXPECT_LT(e, p);
    EXPECT_LT(p, l);
    EXPECT_NE(brief.Text().find("Loads"), std::string::npos);
    EXPECT_EQ(brief.Text().find("Equipment Load"), std::string::npos);
}
