// People, lighting and equipment tables: results, hours, items, typed rates, floor area,
// the room data file block, the text export, default summaries, ratings and report.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Room.h"
#include "engine/ValueStream.h"
#include "loads/LoadTable.h"
#include "loads/RoomDetails.h"
#include "services/IniFile.h"
#include "services/Messages.h"
#include "services/ReportWriter.h"
#include "services/Settings.h"
#include "units/Fields.h"

namespace {

// Puts the cells of one item row (from column 0) into the table.
void setRow(TLoadTable &t, int row, const std::vector<std::string> &cells)
{
    const TLoadEntry entry = t.Entry;
    while (t.ItemCount() < row) {
        if (t.Cell(1, t.ItemCount()).empty())
            t.SetCell(1, t.ItemCount(), "x");
        t.Entry = {"1", "0", "0", "0", "0", "0"};
        t.SelectedRow = t.ItemCount();
        t.AddItem();
    }
    t.Entry = entry;
    for (int c = 0; c < static_cast<int>(cells.size()); ++c)
        t.SetCell(c, row, cells[static_cast<std::size_t>(c)]);
}

std::vector<int> hoursWith(const TDailyProfile &p, double value)
{
    std::vector<int> hours;
    for (int h = 0; h < 24; ++h)
        if (std::abs(p[static_cast<std::size_t>(h)] - value) < 1e-9)
            hours.push_back(h);
    return hours;
}

std::vector<int> range(int a, int b)
{
    std::vector<int> v;
    for (int h = a; h <= b; ++h)
        v.push_back(h);
    return v;
}

std::string rowText(const TLoadTable &t, int row)
{
    std::string s;
    for (int c = 0; c < t.ColCount(); ++c)
        s += t.Cell(c, row) + "|";
    return s;
}

} // namespace

TEST(LoadTable, ColumnsFollowTheirSpecifications)
{
    TLoadTable people(TLoadKind::People), lights(TLoadKind::Lights), equip(TLoadKind::Equipment);
    EXPECT_EQ(rowText(people, 0), "#|Activity|Qty|Qs|Qt|Air|In|Out|");
    EXPECT_EQ(rowText(lights, 0), "#|Fitting|Qty|Heat|On|Off|Lum|");
    EXPECT_EQ(rowText(equip, 0), "#|Description|Qty|Sensible|Total|On|Off|");
    // A new table has one empty item row; number cells go through their column's format.
    EXPECT_EQ(people.RowCount(), 2);
    EXPECT_EQ(rowText(people, 1), "||||||||");
    people.SetCell(5, 1, "7.26");
    people.SetCell(6, 1, "30");  // held to 0..23
    people.SetCell(2, 1, "abc"); // cannot be read
    EXPECT_EQ(people.Cell(5, 1), "7.3");
    EXPECT_EQ(people.Cell(6, 1), "23");
    EXPECT_EQ(people.Cell(2, 1), "0");
}

TEST(LoadTable, PeopleHoursAndTotals)
{
    TLoadTable people(TLoadKind::People);
    people.FloorArea = 20;
    // 10 people, 130 W total, 75 W sensible, 10 l/s each, 8 to 17.
    setRow(people, 1, {"1", "Office work", "10", "75", "130", "10.0", "8", "17"});
    EXPECT_EQ(hoursWith(people.HourlyLoad, 1.3), range(8, 17));
    EXPECT_EQ(hoursWith(people.HourlyLoad, 0.0).size(), 14u);
    EXPECT_DOUBLE_EQ(people.TotalLoad, 1.3);
    EXPECT_DOUBLE_EQ(people.LatentLoad, 0.55);
    EXPECT_EQ(people.RateText(), "65.0");
    EXPECT_EQ(people.SensibleRateText(), "37.5");
    EXPECT_EQ(people.FreshAirflowText(), "100.0");

    // In 22, Out 6: nothing hourly, but the heat counts in the totals and rates.
    setRow(people, 1, {"1", "Office work", "10", "75", "130", "10.0", "22", "6"});
    EXPECT_EQ(hoursWith(people.HourlyLoad, 0.0).size(), 24u);
    EXPECT_DOUBLE_EQ(people.TotalLoad, 1.3);
    EXPECT_DOUBLE_EQ(people.LatentLoad, 0.55);
    EXPECT_EQ(people.RateText(), "65.0");
}

TEST(LoadTable, LightingAndEquipmentHoursWrapPastMidnight)
{
    struct Case {
        int on, off;
        std::vector<int> hours;
    };
    std::vector<int> night = range(0, 6);
    night.push_back(22);
    night.push_back(23);
    const Case cases[] = {{22, 6, night}, {8, 17, range(8, 17)}, {5, 5, {5}}, {0, 23, range(0, 23)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.on) + " to " + std::to_string(c.off));
        TLoadTable equip(TLoadKind::Equipment);
        setRow(equip, 1, {"1", "Computer", "2", "100", "250", std::to_string(c.on), std::to_string(c.off)});
        EXPECT_EQ(hoursWith(equip.HourlyLoad, 0.5), c.hours);
        EXPECT_DOUBLE_EQ(equip.LatentLoad, 0.3);
        TLoadTable lights(TLoadKind::Lights);
        setRow(lights, 1, {"1", "Tube", "5", "100", std::to_string(c.on), std::to_string(c.off), "1000"});
        EXPECT_EQ(hoursWith(lights.HourlyLoad, 0.5), c.hours);
    }
}

TEST(LoadTable, RatesAndLightLevelPerFloorArea)
{
    TLoadTable lights(TLoadKind::Lights), equip(TLoadKind::Equipment);
    lights.FloorArea = equip.FloorArea = 50;
    setRow(lights, 1, {"1", "Tube", "10", "70", "8", "17", "5200"});
    EXPECT_EQ(lights.RateText(), "14.0");
    EXPECT_EQ(lights.LightLevelText(), "1040 Lumens/m²");
    setRow(equip, 1, {"1", "Kettle", "1", "1800", "2000", "8", "17"});
    EXPECT_EQ(equip.RateText(), "40.0");
    EXPECT_EQ(equip.SensibleRateText(), "36.0");
    // No floor area gives no rate rather than a division by zero.
    equip.FloorArea = 0;
    EXPECT_EQ(equip.RateText(), "0.0");
}

TEST(LoadTable, PeopleSetTheRoomsFreshAirflow)
{
    auto room = TRoom::CreateDefault();
    TRoomDetails details;
    TLoadTable people(TLoadKind::People);
    people.RefreshFromRoom(*room, details);
    setRow(people, 1, {"1", "Office work", "4", "75", "130", "12.5", "8", "17"});
    EXPECT_DOUBLE_EQ(room->FreshAirflow, 0.05);
    people.BindRoom(nullptr);
}

TEST(LoadTable, CustomRatesReplaceTheTable)
{
    TLoadTable people(TLoadKind::People), lights(TLoadKind::Lights), equip(TLoadKind::Equipment);
    for (TLoadTable *t : {&people, &lights, &equip}) {
        t->FloorArea = 20;
        t->FreshAirPerPerson = 10;
        t->Entry.On = "8";
        t->Entry.Off = "17";
        setRow(*t, 2, {"2", "Something", "3", "4", "5", "6", "7"});
    }
    people.SetCustomRate(18);
    lights.SetCustomRate(20);
    equip.SetCustomRate(10);
    EXPECT_EQ(people.RowCount(), 2);
    EXPECT_EQ(rowText(people, 1), "1|Custom|1|180|360|10.0|8|17|");
    // A rate has no rated fitting: no light output, and no light level to show.
    EXPECT_EQ(rowText(lights, 1), "1|Custom|1|400|8|17||");
    EXPECT_FALSE(lights.LightLevelKnown());
    EXPECT_EQ(lights.LightLevelText(), "Light level not known");
    EXPECT_EQ(rowText(equip, 1), "1|Custom|1|180|200|8|17|");
    EXPECT_EQ(people.RateText(), "18.0");
    EXPECT_EQ(lights.RateText(), "20.0");
    EXPECT_EQ(equip.RateText(), "10.0");

    // A typed rate that matches the shown one leaves the table alone.
    setRow(people, 1, {"1", "Office work", "2", "90", "180", "10.0", "8", "17"});
    EXPECT_EQ(people.RateText(), "18.0");
    EXPECT_FALSE(people.TypeRate("18"));
    EXPECT_FALSE(people.TypeRate("18.005"));
    EXPECT_FALSE(people.TypeRate("junk"));
    EXPECT_EQ(people.Cell(1, 1), "Office work");
    TCapturingSink sink;
    sink.answers = {TAnswer::Yes};
    EXPECT_TRUE(people.TypeRate("18.1"));
    EXPECT_EQ(people.Cell(1, 1), "Custom");
}

TEST(LoadTable, TypedRateAsksBeforeItReplacesAnItemisedTable)
{
    TLoadTable people(TLoadKind::People);
    people.FloorArea = 20;
    setRow(people, 2, {"2", "Teaching", "3", "70", "120", "10.0", "8", "17"});
    ASSERT_EQ(people.ItemisedRows(), 2);
    const std::string before = rowText(people, 1) + rowText(people, 2);
    {
        TCapturingSink sink;
        sink.answers = {TAnswer::No};
        EXPECT_FALSE(people.TypeRate("25"));
        EXPECT_EQ(sink.questions,
                  std::vector<std::string>{"Replace the 2 rows of the people table by one Custom row?"});
        EXPECT_EQ(rowText(people, 1) + rowText(people, 2), before);
    }
    {
        TCapturingSink sink;
        sink.answers = {TAnswer::Yes};
        EXPECT_TRUE(people.TypeRate("25"));
        EXPECT_EQ(sink.questions.size(), 1u);
        EXPECT_EQ(people.RowCount(), 2);
        EXPECT_EQ(people.Cell(1, 1), "Custom");
    }
    {
        // Its own Custom row is replaced without a question; a rate beyond what a building
        // can have is held to it.
        TCapturingSink sink;
        EXPECT_TRUE(people.TypeRate("1400"));
        EXPECT_TRUE(sink.questions.empty());
        EXPECT_EQ(people.RateText(), "500.0");
    }
    TLoadTable lights(TLoadKind::Lights);
    lights.FloorArea = 20;
    setRow(lights, 1, {"1", "Tube", "4", "70", "8", "17", "5200"});
    TCapturingSink sink;
    sink.answers = {TAnswer::No};
    EXPECT_FALSE(lights.TypeRate("10"));
    EXPECT_EQ(sink.questions, std::vector<std::string>{"Replace the row of the lighting table by one Custom row?"});
}

TEST(LoadTable, TypedCellsKeepTotalNotBelowSensibleAndSayWhatWasKept)
{
    TLoadTable people(TLoadKind::People);
    setRow(people, 1, {"1", "Office work", "2", "75", "130", "10.0", "8", "17"});
    struct Case {
        int col;
        const char *typed;
        const char *kept;
        const char *note;
    };
    const Case cases[] = {
        {4, "50", "75", "Limited to the sensible heat, 75 W"},
        {3, "200", "130", "Limited to the total heat, 130 W"},
        {3, "-20", "0", "Limited to 0 \u2026 1000000000 W"},
        {2, "", "2", "Empty entry: 2 kept"},
        {5, "abc", "10.0", "'abc' is not a number: 10.0 l/s kept"},
        {4, "1e3", "1000", ""},
    };
    for (const Case &c : cases) {
        const TEntryResult r = people.EnterCell(c.col, 1, c.typed);
        EXPECT_EQ(people.Cell(c.col, 1), c.kept) << c.typed;
        EXPECT_EQ(r.Note, c.note) << c.typed;
        people.SetCell(3, 1, "75");
        people.SetCell(4, 1, "130");
    }
}

TEST(LoadTable, FloorAreaWarningAboveAQuarter)
{
    struct Case {
        double from, to;
        bool warned;
    };
    const Case cases[] = {{20, 24, false}, {20, 26, true}, {20, 15, false}, {20, 14, true}, {20, 0, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        auto room = TRoom::CreateDefault();
        TRoomDetails details;
        room->FloorArea = c.from;
        TLoadTable lights(TLoadKind::Lights);
        lights.RefreshFromRoom(*room, details);
        setRow(lights, 1, {"1", "Tube", "1", "100", "0", "23", "0"});
        TCapturingSink sink;
        EXPECT_EQ(lights.ChangeFloorArea(c.to), c.warned);
        EXPECT_EQ(sink.messages.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(sink.messages[0].text, "You have made a significant change to the floor area...\n"
                                             "Remember, it's up to you to ensure that network wall, \n"
                                             "roof and floor areas comply.");
        }
        const double area = c.to < 0.1 ? 0.1 : c.to;
        EXPECT_DOUBLE_EQ(room->FloorArea, area);
        EXPECT_DOUBLE_EQ(lights.Rate(), 100.0 / area);
        lights.BindRoom(nullptr);
    }
}

TEST(LoadTable, AddAndDeleteItemsRenumber)
{
    TLoadTable equip(TLoadKind::Equipment);
    equip.Entry = {"2", "100", "120", "", "8", "17"};
    equip.SelectType(1); // Printer, no rating file read: the fields keep their values
    {
        TCapturingSink sink;
        TLoadEntry blank = equip.Entry;
        equip.Entry.On.clear();
        EXPECT_FALSE(equip.AddItem());
        EXPECT_EQ(sink.texts(), std::vector<std::string>{"Can't add blank field..."});
        EXPECT_EQ(rowText(equip, 1), "|||||||");
        equip.Entry = blank;
    }
    {
        // A quantity of nothing is as blank as an empty field; a total below the sensible
        // heat is refused too.
        TCapturingSink sink;
        const TLoadEntry entry = equip.Entry;
        equip.Entry.Quantity = "0";
        EXPECT_FALSE(equip.AddItem());
        equip.Entry = entry;
        equip.Entry.Total = "90";
        EXPECT_FALSE(equip.AddItem());
        EXPECT_EQ(sink.texts(), (std::vector<std::string>{"Can't add blank field...",
                                                          "The total heat can't be less than the sensible heat"}));
        EXPECT_EQ(rowText(equip, 1), "|||||||");
        equip.Entry = entry;
    }
    EXPECT_TRUE(equip.AddItem()); // fills the empty row
    EXPECT_EQ(equip.RowCount(), 2);
    EXPECT_EQ(rowText(equip, 1), "1|Printer|2|100|120|8|17|");
    equip.SelectType(0);
    EXPECT_TRUE(equip.AddItem()); // the selected row has a name: a new row
    equip.SelectType(2);
    EXPECT_TRUE(equip.AddItem());
    EXPECT_EQ(equip.RowCount(), 4);
    EXPECT_EQ(equip.SelectedRow, 3);
    EXPECT_DOUBLE_EQ(equip.TotalLoad, 0.72);

    equip.DeleteItem(1);
    EXPECT_EQ(rowText(equip, 1), "1|Computer|2|100|120|8|17|");
    EXPECT_EQ(rowText(equip, 2), "2|Photostat Machine|2|100|120|8|17|");
    equip.MoveItem(2, 1);
    EXPECT_EQ(equip.Cell(0, 1) + equip.Cell(1, 1), "1Photostat Machine");
    equip.DeleteItem(2);
    equip.DeleteItem(1); // the last row is emptied, not removed
    EXPECT_EQ(equip.RowCount(), 2);
    EXPECT_EQ(rowText(equip, 1), "|||||||");
    EXPECT_DOUBLE_EQ(equip.TotalLoad, 0.0);
}

TEST(LoadTable, LoadBlockRoundTripsEveryCell)
{
    TLoadTable people(TLoadKind::People);
    setRow(people, 1, {"1", "Seated, quiet", "3", "65", "95", "7.5", "9", "16"});
    setRow(people, 2, {"2", "Custom \"A\"", "1", "70", "100", "10.0", "22", "6"});
    TValueWriter w;
    people.WriteLoadBlock(w);
    TLoadTable back(TLoadKind::People);
    TValueReader r(w.Bytes());
    ASSERT_TRUE(back.ReadLoadBlock(r));
    EXPECT_TRUE(r.Ok());
    EXPECT_TRUE(r.AtEnd());
    ASSERT_EQ(back.RowCount(), 3);
    for (int row = 1; row < 3; ++row)
        EXPECT_EQ(rowText(back, row), rowText(people, row));
    EXPECT_DOUBLE_EQ(back.TotalLoad, people.TotalLoad);

    // An empty table round-trips as empty cells.
    TLoadTable empty(TLoadKind::Equipment), emptyBack(TLoadKind::Equipment);
    TValueWriter we;
    empty.WriteLoadBlock(we);
    TValueReader re(we.Bytes());
    ASSERT_TRUE(emptyBack.ReadLoadBlock(re));
    EXPECT_EQ(rowText(emptyBack, 1), "|||||||");
}

TEST(LoadTable, LoadBlockDamage)
{
    // Counts that cannot be read, or that ask for more cells than the input holds.
    {
        TValueWriter w;
        w.WriteInteger(8);
        w.WriteString("x");
        TLoadTable t(TLoadKind::People);
        TValueReader r(w.Bytes());
        EXPECT_FALSE(t.ReadLoadBlock(r));
    }
    for (auto [cols, rows] : {std::pair{8, 1000000}, std::pair{0, 2}, std::pair{8, 0}, std::pair{2000000, 1}}) {
        TValueWriter w;
        w.WriteInteger(cols);
        w.WriteInteger(rows);
        w.WriteString("1");
        TLoadTable t(TLoadKind::People);
        setRow(t, 1, {"1", "Kept", "1"});
        TValueReader r(w.Bytes());
        EXPECT_FALSE(t.ReadLoadBlock(r));
        EXPECT_EQ(t.Cell(1, 1), "Kept");
    }
    // A number cell that cannot be converted and a cell that cannot be read become "0";
    // the lighting table is forced to 7 columns.
    TValueWriter w;
    w.WriteInteger(8);
    w.WriteInteger(2);
    for (const char *s : {"1", "Tube", "2", "oops", "8", "17", "3000"})
        w.WriteString(s);
    w.WriteInteger(99); // the eighth cell is no string
    TLoadTable lights(TLoadKind::Lights);
    TValueReader r(w.Bytes());
    ASSERT_TRUE(lights.ReadLoadBlock(r));
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(lights.ColCount(), 7);
    EXPECT_EQ(rowText(lights, 1), "1|Tube|2|0|8|17|3000|");
}

TEST(LoadTable, IniExportQuotesBlanksCommasAndQuotes)
{
    TLoadTable equip(TLoadKind::Equipment);
    setRow(equip, 1, {"1", "Computer", "2", "100", "120", "8", "17"});
    setRow(equip, 2, {"2", "Fax, \"big\" one", "1", "50", "50", "0", "23"});
    TIniFile ini;
    equip.WriteLoadIni(ini);
    EXPECT_EQ(ini.ReadString("Equipment", "Item 1", ""), "1,Computer,2,100,120,8,17");
    EXPECT_EQ(ini.ReadString("Equipment", "Item 2", ""), "2,\"Fax, \"\"big\"\" one\",1,50,50,0,23");
    TLoadTable people(TLoadKind::People), lights(TLoadKind::Lights);
    people.WriteLoadIni(ini);
    lights.WriteLoadIni(ini);
    EXPECT_TRUE(ini.ValueExists("People", "Item 1"));
    EXPECT_TRUE(ini.ValueExists("Lights", "Item 1"));
}

TEST(LoadTable, DefaultSummarySaveAndReset)
{
    const auto dir = std::filesystem::temp_directory_path() / "kv_loads_dft";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "People.dft").string();
    std::filesystem::remove(path);

    TLoadTable people(TLoadKind::People);
    setRow(people, 1, {"1", "Office work", "2", "75", "130", "10.0", "8", "17"});
    setRow(people, 2, {"2", "Seated, quiet", "1", "65", "95", "10.0", "9", "12"});
    EXPECT_EQ(people.DefaultSummaryText(),
              "3;8\n1;Office work;2;75;130;10.0;8;17;\n2;Seated, quiet;1;65;95;10.0;9;12;\n");

    TLoadTable other(TLoadKind::People);
    setRow(other, 1, {"1", "Kept"});
    EXPECT_FALSE(other.LoadDefaultSummary(path)); // "Reset" with no file
    EXPECT_EQ(other.Cell(1, 1), "Kept");
    ASSERT_TRUE(people.SaveDefaultSummary(path));
    ASSERT_TRUE(other.LoadDefaultSummary(path));
    EXPECT_EQ(other.DefaultSummaryText(), people.DefaultSummaryText());
    EXPECT_DOUBLE_EQ(other.TotalLoad, 0.355);

    // Runs of ";" count as one: an empty cell is not kept. Lighting gets 7 columns.
    TLoadTable lights(TLoadKind::Lights);
    ASSERT_TRUE(lights.SetDefaultSummaryText("2;9\r\n1;;Tube;4;;70;8;17;5200;x;y;\r\n"));
    EXPECT_EQ(lights.ColCount(), 7);
    EXPECT_EQ(rowText(lights, 1), "1|Tube|4|70|8|17|5200|");
    // Counts beyond what the text holds make no empty rows or columns.
    TLoadTable equip(TLoadKind::Equipment);
    ASSERT_TRUE(equip.SetDefaultSummaryText("90000;900\n1;Kettle;1;2000;2000;7;9;\n"));
    EXPECT_EQ(equip.RowCount(), 2);
    EXPECT_EQ(equip.ColCount(), 7);
    EXPECT_EQ(rowText(equip, 1), "1|Kettle|1|2000|2000|7|9|");
    EXPECT_FALSE(lights.SetDefaultSummaryText("two;7\n"));
    EXPECT_FALSE(lights.SetDefaultSummaryText(""));
    std::filesystem::remove_all(dir);
}

TEST(LoadTable, ShippedDefaultSummariesRead)
{
    for (TLoadKind kind : {TLoadKind::People, TLoadKind::Lights, TLoadKind::Equipment}) {
        TLoadTable t(kind);
        SCOPED_TRACE(t.DefaultFileName());
        ASSERT_TRUE(t.LoadDefaultSummary(std::string(KV_PROGRAM_DATA_DIR "/") + t.DefaultFileName()));
        EXPECT_EQ(t.ColCount(), TLoadTable::StandardColCount(kind));
        EXPECT_FALSE(t.Cell(1, 1).empty());
        EXPECT_GT(t.TotalLoad, 0.0);
    }
}

TEST(LoadTable, RatingsAndTypeChoice)
{
    TLoadTable people(TLoadKind::People);
    EXPECT_EQ(people.Ratings.Names.size(), 8u);
    EXPECT_EQ(people.SelectedTypeName(), "Office work");
    people.Ratings.SetText("[Resting]\nSensible=60\nTotal=90\n[Busy]\nTotal=200\n");
    people.SelectType(1); // the last entry
    EXPECT_EQ(people.SelectedTypeName(), "Busy");
    EXPECT_EQ(people.Entry.Sensible, "0"); // missing key
    EXPECT_EQ(people.Entry.Total, "200");
    people.SelectType(7); // outside the list: the first
    EXPECT_EQ(people.SelectedTypeName(), "Resting");
    EXPECT_EQ(people.Entry.Sensible, "60");

    TLoadTable lights(TLoadKind::Lights);
    lights.Ratings.SetText("[Tube]\nLoad=70\nLightOutput=5200\n");
    lights.SelectType(0);
    EXPECT_EQ(lights.Entry.Heat, "70");
    EXPECT_EQ(lights.FittingText(), "70 Watt  5200 Lumens");

    // An absent file empties the list; the fields keep their values.
    EXPECT_FALSE(people.Ratings.Read("/nonexistent/peoplerating.dat"));
    EXPECT_EQ(people.Ratings.Count(), 0);
    people.SelectType(0);
    EXPECT_EQ(people.Entry.Sensible, "60");
}

TEST(LoadTable, ShippedRatingFilesNameTheListedTypes)
{
    for (TLoadKind kind : {TLoadKind::People, TLoadKind::Lights, TLoadKind::Equipment}) {
        TLoadTable t(kind);
        SCOPED_TRACE(t.RatingFileName());
        const std::vector<std::string> builtIn = t.Ratings.Names;
        ASSERT_TRUE(t.Ratings.Read(std::string(KV_COMMON_DATA_DIR "/") + t.RatingFileName()));
        for (std::size_t i = 0; i < builtIn.size(); ++i) {
            EXPECT_EQ(t.Ratings.Name(static_cast<int>(i)), builtIn[i]);
            const char *key = kind == TLoadKind::Lights ? "Load" : "Total";
            EXPECT_GT(t.Ratings.Value(static_cast<int>(i), key), 0.0) << builtIn[i];
            if (kind != TLoadKind::Lights) {
                EXPECT_LE(t.Ratings.Value(static_cast<int>(i), "Sensible"), t.Ratings.Value(static_cast<int>(i), key));
            }
        }
    }
}

TEST(LoadTable, ActivationTakesTheRoomDetails)
{
    auto room = TRoom::CreateDefault();
    room->FloorArea = 40;
    TRoomDetails details;
    details.RoomClasses.SetText("[Dense]\nPeopleDensity=4\nFreshAir=8\nSmoking=16\n");
    details.SelectRoomClass(0);
    details.SetTimeClockText(tcOfficeHours, tcOn, "9");
    TLoadTable people(TLoadKind::People), equip(TLoadKind::Equipment);
    people.Activate(*room, details);
    EXPECT_EQ(people.Entry.Quantity, "11");
    EXPECT_EQ(people.Entry.On, "9");
    EXPECT_EQ(people.Entry.Off, "17");
    EXPECT_EQ(people.SelectedTypeName(), "Office work"); // stored index 4 in the shipped file
    EXPECT_EQ(people.Entry.Total, "130");
    EXPECT_DOUBLE_EQ(people.FreshAirPerPerson, 8.0);
    equip.Activate(*room, details, people.Entry.Quantity);
    EXPECT_EQ(equip.Entry.Quantity, "11");

    // Cancel restores the table and the floor area.
    people.AddItem();
    people.ChangeFloorArea(41);
    people.RestoreActivationState();
    EXPECT_EQ(people.Cell(1, 1), "");
    EXPECT_DOUBLE_EQ(room->FloorArea, 40.0);
    people.BindRoom(nullptr);
    equip.BindRoom(nullptr);
}

TEST(LoadTable, ReportSections)
{
    TLoadTable people(TLoadKind::People), equip(TLoadKind::Equipment);
    people.FloorArea = equip.FloorArea = 10;
    setRow(people, 1, {"1", "Office work", "2", "75", "130", "10.0", "8", "17"});
    setRow(equip, 1, {"1", "Computer", "1", "90", "100", "8", "17"});
    TTextReport report;
    people.ReportLoad(report);
    equip.ReportLoad(report);
    const std::string &text = report.Text();
    EXPECT_NE(text.find("People Load (Total/Sens)"), std::string::npos);
    EXPECT_NE(text.find("26.0/15.0"), std::string::npos);
    EXPECT_NE(text.find("Fresh Airflow"), std::string::npos);
    EXPECT_NE(text.find("(the fresh air is not included in the room load)"), std::string::npos);
    EXPECT_NE(text.find("Equipment Load (Total/Sens)"), std::string::npos);
    EXPECT_NE(text.find("10.0/9.0"), std::string::npos);
    EXPECT_NE(text.find("Activity"), std::string::npos);
    EXPECT_EQ(text.find("#"), std::string::npos); // the item-number column is left out
}

TEST(LoadTable, EditorSettings)
{
    TSettingsStore &store = TSettingsStore::Program();
    store.EraseSection("Settings");
    TLoadTable people(TLoadKind::People), lights(TLoadKind::Lights), equip(TLoadKind::Equipment);
    for (TLoadTable *t : {&people, &lights, &equip}) {
        t->TypeIndex = -1;
        t->ReadSettings(store);
    }
    EXPECT_EQ(people.TypeIndex, 4);
    EXPECT_EQ(lights.TypeIndex, 3);
    EXPECT_EQ(lights.Entry.Quantity, "10");
    EXPECT_EQ(equip.TypeIndex, 0);

    people.TypeIndex = 7;
    lights.Entry.Quantity = "24";
    people.WriteSettings(store);
    lights.WriteSettings(store);
    EXPECT_EQ(store.ReadInteger("Settings", "ActivityType", 0), 7);
    EXPECT_EQ(store.ReadInteger("Settings", "LightQuantity", 0), 24);
    store.EraseSection("Settings");
}
