// The load summary: internal gains into the room, latent load, the changed rule, default
// loads, typed rates, chart and report sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Room.h"
#include "loads/LoadSummary.h"
#include "loads/LoadTable.h"
#include "loads/RoomDetails.h"
#include "services/Messages.h"
#include "services/ReportWriter.h"

namespace {

void setRow(TLoadTable &t, const std::vector<std::string> &cells)
{
    for (int c = 0; c < static_cast<int>(cells.size()); ++c)
        t.SetCell(c, 1, cells[static_cast<std::size_t>(c)]);
}

struct SummaryFixture : ::testing::Test {
    std::unique_ptr<TRoom> room = TRoom::CreateDefault();
    TRoomDetails details;
    TLoadTable people{TLoadKind::People};
    TLoadTable lights{TLoadKind::Lights};
    TLoadTable equipment{TLoadKind::Equipment};
    TLoadSummary summary{people, lights, equipment};

    void SetUp() override
    {
        room->FloorArea = 20;
        summary.FirstActivation(*room, details);
    }
    void TearDown() override
    {
        for (TLoadTable *t : {&people, &lights, &equipment})
            t->BindRoom(nullptr);
    }
};

} // namespace

TEST_F(SummaryFixture, InternalLoadIsTheSumOfTheThreeTables)
{
    setRow(lights, {"1", "Tube", "10", "100", "8", "17", "0"});                // 1.0 kW 8..17
    setRow(people, {"1", "Office work", "10", "70", "130", "10.0", "8", "17"}); // 1.3 kW, latent 0.6
    setRow(equipment, {"1", "Computer", "5", "80", "100", "9", "16"});          // 0.5 kW 9..16, latent 0.1
    EXPECT_TRUE(summary.UpdateInternalLoad(*room));
    for (int h = 0; h < 24; ++h) {
        SCOPED_TRACE(h);
        const double expected = (h == 8 || h == 17) ? 2.3 : (h >= 9 && h <= 16) ? 2.8 : 0.0;
        EXPECT_NEAR(room->InternalGains[static_cast<std::size_t>(h)], expected, 1e-12);
        EXPECT_EQ(room->RoomNode->Heating[static_cast<std::size_t>(h)], room->InternalGains[static_cast<std::size_t>(h)]);
    }
    EXPECT_NEAR(room->InternalLatent, 0.7, 1e-12);
    EXPECT_EQ(summary.LoadLabel(), "Internal Load: [0.0 to 2.8]");
    EXPECT_NEAR(summary.ChartAxisMax(), 1.2 * 1.3, 1e-12);
    EXPECT_NEAR(summary.StackAxisMax(), 1.2 * 2.8, 1e-12) << "the stacked bars reach 2.8 kW";
    ASSERT_EQ(summary.Chart().SeriesList.size(), 3u);
    EXPECT_EQ(summary.Chart().SeriesList[0].Name, "Lights");
    EXPECT_EQ(summary.Chart().SeriesList[2].Name, "Equipment");

    // Nothing moved: not changed. A move of 0.01 or less is not a change either.
    EXPECT_FALSE(summary.UpdateInternalLoad(*room));
    room->InternalLatent += 0.009;
    EXPECT_FALSE(summary.UpdateInternalLoad(*room));
    room->RoomNode->Heating[3] = 0.02;
    EXPECT_TRUE(summary.UpdateInternalLoad(*room));
}

TEST_F(SummaryFixture, LatentLoadIgnoresTheHours)
{
    setRow(people, {"1", "Office work", "10", "70", "130", "10.0", "22", "6"});
    setRow(equipment, {"1", "Computer", "5", "80", "100", "22", "6"});
    summary.UpdateInternalLoad(*room);
    EXPECT_NEAR(room->InternalLatent, 0.7, 1e-12);
}

TEST_F(SummaryFixture, DefaultLoadsAndTypedRates)
{
    summary.SetDefaultLoads(*room);
    EXPECT_EQ(summary.Grid.Cell(1, lsEquipment), "10.0");
    EXPECT_EQ(summary.Grid.Cell(1, lsPeople), "18.0");
    EXPECT_EQ(summary.Grid.Cell(1, lsLights), "20.0");
    for (TLoadTable *t : {&people, &lights, &equipment}) {
        EXPECT_EQ(t->RowCount(), 2);
        EXPECT_EQ(t->Cell(1, 1), "Custom");
    }
    EXPECT_NEAR(room->InternalGains[12], (20 + 18 + 10) * 20 / 1000.0, 1e-12);

    // 18 into the People row when it shows 18.0 changes nothing.
    setRow(people, {"1", "Office work", "2", "90", "180", "10.0", "8", "17"});
    summary.RefreshLoadSummary(*room);
    EXPECT_FALSE(summary.TypeRate(*room, lsPeople, "18"));
    EXPECT_EQ(people.Cell(1, 1), "Office work");
    // The itemised table is replaced once the user said Yes.
    TCapturingSink sink;
    sink.answers = {TAnswer::Yes};
    EXPECT_TRUE(summary.TypeRate(*room, lsPeople, "25"));
    EXPECT_EQ(sink.questions.size(), 1u);
    EXPECT_EQ(people.Cell(1, 1), "Custom");
    EXPECT_EQ(summary.Grid.Cell(1, lsPeople), "25.0");
}

TEST(LoadSummary, FirstActivationRefreshesTheTables)
{
    auto room = TRoom::CreateDefault();
    room->FloorArea = 25;
    TRoomDetails details;
    TLoadTable people(TLoadKind::People), lights(TLoadKind::Lights), equipment(TLoadKind::Equipment);
    TLoadSummary summary(people, lights, equipment);
    lights.FloorArea = 10;
    lights.SetCell(3, 1, "500");
    lights.SetCell(2, 1, "1");
    EXPECT_EQ(lights.RateText(), "50.0");
    summary.Activate(*room, details); // first: the tables take the room's floor area
    EXPECT_FALSE(summary.RefreshPending);
    EXPECT_EQ(summary.Grid.Cell(1, lsLights), "20.0");
    EXPECT_EQ(lights.Room(), room.get());
    lights.FloorArea = 10; // a later activation only refreshes the summary
    lights.Recalculate();
    summary.Activate(*room, details);
    EXPECT_EQ(summary.Grid.Cell(1, lsLights), "50.0");
    for (TLoadTable *t : {&people, &lights, &equipment})
        t->BindRoom(nullptr);
}

TEST_F(SummaryFixture, ReportSections)
{
    summary.SetDefaultLoads(*room);
    TTextReport brief;
    summary.ReportSummary(brief);
    const std::string &text = brief.Text();
    EXPECT_NE(text.find("Loads"), std::string::npos);
    const auto e = text.find("Equipment"), p = text.find("People"), l = text.find("Lights");
    ASSERT_NE(e, std::string::npos);
    EXPECT_LT(e, p);
    EXPECT_LT(p, l);
    EXPECT_NE(text.find("18.0"), std::string::npos);
    EXPECT_NE(text.find("W/m²"), std::string::npos);

    TTextReport full;
    summary.ReportDetailed(full);
    const std::string &f = full.Text();
    const auto fe = f.find("Equipment Load"), fp = f.find("People Load"), fl = f.find("Lights Load");
    ASSERT_NE(fe, std::string::npos);
    EXPECT_LT(fe, fp);
    EXPECT_LT(fp, fl);
}
