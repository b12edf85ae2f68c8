// The profile library file, the adjuster, the generator shapes and the editor's rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "loads/ProfileLibrary.h"
#include "services/IniFile.h"
#include "services/Messages.h"

namespace fs = std::filesystem;

namespace {

TDailyProfile ramp()
{
    TDailyProfile p;
    for (int h = 0; h < 24; ++h)
        p[static_cast<std::size_t>(h)] = h;
    return p;
}

// A library file of its own for each test, removed at the end.
class ProfileLibraryFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                ("kv-profiles-" + std::string(info->name()) + "-" + std::to_string(::getpid()) + ".ini");
        fs::remove(path_);
    }
    void TearDown() override { fs::remove(path_); }
    void writeText(const std::string &text) { ASSERT_EQ(WriteFileAtomically(path_, text), ""); }
    std::string fileText() const
    {
        std::string text;
        ReadWholeFile(path_, text);
        return text;
    }
    fs::path path_;
};

} // namespace

TEST(ProfileCategories, NamesInOrderAndAsOneText)
{
    EXPECT_EQ(ProfileCategoryName(pcTemperature), "Temperature");
    EXPECT_EQ(ProfileCategoryName(pcRelativeHumidity), "Relative Humidity");
    EXPECT_EQ(ProfileCategoryName(pcMathematical), "Mathematical");
    EXPECT_EQ(ProfileCategoryName(8), "");
    EXPECT_EQ(ProfileCategoryName(-1), "");
    EXPECT_EQ(ProfileCategoriesText(),
              "Temperature\r\nRadiation\r\nSHGF\r\nLoad\r\nRelative Humidity\r\nSol-Air\r\nFactor\r\nMathematical");
}

TEST(ProfileLibraryText, ReadsTokensQuotesAndGivesZeroForMissingOrBad)
{
    // Mixed separators with runs, a quoted token, a bad token at hour 3, only 6 numbers.
    const TDailyProfile p = ProfileFromLibraryText("1.5,, 2\t\t\"3.25\" x  5\r6");
    EXPECT_DOUBLE_EQ(p[0], 1.5);
    EXPECT_DOUBLE_EQ(p[1], 2.0);
    EXPECT_DOUBLE_EQ(p[2], 3.25);
    EXPECT_DOUBLE_EQ(p[3], 0.0);
    EXPECT_DOUBLE_EQ(p[4], 5.0);
    EXPECT_DOUBLE_EQ(p[5], 6.0);
    for (int h = 6; h < 24; ++h)
        EXPECT_DOUBLE_EQ(p[static_cast<std::size_t>(h)], 0.0) << h;

    // Tokens after the 24th are ignored.
    std::string long_text;
    for (int i = 1; i <= 30; ++i)
        long_text += std::to_string(i) + " ";
    const TDailyProfile q = ProfileFromLibraryText(long_text);
    EXPECT_DOUBLE_EQ(q[0], 1.0);
    EXPECT_DOUBLE_EQ(q[23], 24.0);
}

TEST(ProfileLibraryText, WritesEachCellInTheFormatWithTwoBlanks)
{
    TDailyProfile p = FillProfile(1.0);
    p[0] = 12.34567;
    p[23] = -0.5;
    const std::string text = ProfileLibraryText(p, "%0.3f");
    std::string expected = "12.346  ";
    for (int h = 1; h < 23; ++h)
        expected += "1.000  ";
    expected += "-0.500  ";
    EXPECT_EQ(text, expected);
}

TEST_F(ProfileLibraryFile, MissingFileIsEmptyAndWriteCreatesIt)
{
    TCapturingSink sink;
    TProfileLibrary lib(path_);
    EXPECT_TRUE(lib.Sections().empty());
    EXPECT_FALSE(lib.Read("", "Office").has_value());

    TDailyProfile kept = FillProfile(7.0);
    EXPECT_FALSE(ReadLibraryProfile(lib, "Load", "Office", kept));
    EXPECT_EQ(kept, FillProfile(7.0));
    ASSERT_EQ(sink.texts().size(), 1u);
    EXPECT_EQ(sink.texts()[0], "Profile Office not found in Profiles.ini");

    EXPECT_EQ(lib.Write("Load", "Office", ramp(), "%0.1f"), "");
    ASSERT_TRUE(fs::exists(path_));
    TProfileLibrary again(path_);
    EXPECT_EQ(again.Sections(), std::vector<std::string>{"Load"});
    EXPECT_TRUE(again.Exists("load", "office"));
    EXPECT_EQ(again.Read("Load", "Office"), ramp());
}

TEST_F(ProfileLibraryFile, EmptySectionSearchesSectionsInFileOrder)
{
    writeText("; a comment line, with = sign and commas, 1 2 3\n"
              "[Temperature]\nOther=1 2 3\nBlank=\n"
              "[Load]\nDay=5 5 5\nBlank=9\n"
              "[Factor]\nDay=1 1 1\n");
    TProfileLibrary lib(path_);
    EXPECT_EQ(lib.Sections(), (std::vector<std::string>{"Temperature", "Load", "Factor"}));
    // "Day" is in Load and Factor: the first in file order wins.
    EXPECT_EQ(lib.FindSection("", "Day"), "Load");
    EXPECT_DOUBLE_EQ((*lib.Read("", "Day"))[0], 5.0);
    // An empty value does not count: Blank is found in Load.
    EXPECT_EQ(lib.FindSection("", "Blank"), "Load");
    EXPECT_DOUBLE_EQ((*lib.Read("", "blank"))[0], 9.0);
    // A given section is read alone.
    EXPECT_DOUBLE_EQ((*lib.Read("Factor", "Day"))[0], 1.0);
    EXPECT_FALSE(lib.Read("Temperature", "Day").has_value());
    EXPECT_FALSE(lib.Exists("Temperature", "Blank"));
    EXPECT_TRUE(lib.Exists("Load", "Blank"));
}

TEST_F(ProfileLibraryFile, WriteKeepsCommentsAndOtherProfiles)
{
    writeText("; Sources: somewhere\n[Load]\nDay=5 5 5\n");
    TProfileLibrary lib(path_);
    EXPECT_EQ(lib.Write("Load", "Night", FillProfile(2.0), "%0.3f"), "");
    EXPECT_EQ(lib.Write("Load", "Day", FillProfile(3.0), "%0.3f"), "");
    const std::string text = fileText();
    EXPECT_EQ(text.rfind("; Sources: somewhere\n", 0), 0u) << text;
    TProfileLibrary again(path_);
    EXPECT_EQ(again.Names("Load"), (std::vector<std::string>{"Day", "Night"}));
    EXPECT_EQ(again.Read("Load", "Day"), FillProfile(3.0));
    EXPECT_EQ(again.Read("Load", "Night"), FillProfile(2.0));
}

TEST_F(ProfileLibraryFile, FailedWriteReportsAndKeepsTheLibrary)
{
    // The library's folder does not exist: nothing can be written there.
    TProfileLibrary lib(path_.parent_path() / ("kv-no-such-folder-" + std::to_string(::getpid())) / "Profiles.ini");
    EXPECT_NE(lib.Write("Load", "Day", FillProfile(1.0), "%0.1f"), "");
    EXPECT_FALSE(lib.Exists("Load", "Day"));
}

TEST(ProfileAdjuster, OffsetMultiplierAndShift)
{
    const TDailyProfile p = ramp();
    const TDailyProfile scaled = AdjustProfile(p, 1.0, 2.0, 0);
    for (int h = 0; h < 24; ++h)
        EXPECT_DOUBLE_EQ(scaled[static_cast<std::size_t>(h)], 1.0 + 2.0 * h);

    // Shift 5 moves the value of hour 20 to hour 1 (and hour 0 to hour 5).
    const TDailyProfile shifted = AdjustProfile(p, 0.0, 1.0, 5);
    EXPECT_DOUBLE_EQ(shifted[1], 20.0);
    EXPECT_DOUBLE_EQ(shifted[5], 0.0);
    EXPECT_DOUBLE_EQ(shifted[0], 19.0);
    EXPECT_DOUBLE_EQ(shifted[23], 18.0);
    // Shifts outside 0..23 wrap.
    EXPECT_EQ(AdjustProfile(p, 0.0, 1.0, 29), shifted);
    EXPECT_EQ(AdjustProfile(p, 0.0, 1.0, -19), shifted);
}

TEST(ProfileShapes, NamesParametersAndDefaults)
{
    const auto &shapes = ProfileShapes();
    EXPECT_EQ(shapes[0].Name, "Normalised Temperature");
    EXPECT_EQ(shapes[8].Name, "Cos\u00B2 Pulse");
    EXPECT_EQ(shapes[4].Captions[0], "Const Value");
    EXPECT_EQ(shapes[4].ParamCount, 1);
    EXPECT_DOUBLE_EQ(shapes[4].Defaults[0], 23.0);
    EXPECT_DOUBLE_EQ(shapes[2].Defaults[0], 900.0);
    EXPECT_DOUBLE_EQ(shapes[3].Defaults[0], 500.0);
    EXPECT_EQ(shapes[7].Captions[1], "Low Value");
    EXPECT_EQ(ProfileShapeIndex("Cos Pulse"), 7);
    EXPECT_EQ(ProfileShapeIndex("Nothing"), -1);
}

TEST(ProfileShapes, BuildThroughTheGenerators)
{
    // Cos Pulse 30/20: the base outside 7..17, the peak at noon.
    const TDailyProfile pulse = MakeShapeProfile(ProfileShapeIndex("Cos Pulse"), 30.0, 20.0);
    for (int h : {0, 1, 2, 3, 4, 5, 6, 18, 19, 20, 21, 22, 23})
        EXPECT_NEAR(pulse[static_cast<std::size_t>(h)], 20.0, 1e-9) << h;
    EXPECT_NEAR(pulse[12], 30.0, 1e-9);

    // The two-parameter shapes take peak first, low second.
    EXPECT_EQ(MakeShapeProfile(0, 32.0, 18.0), TemperatureDayProfile(18.0, 32.0));
    EXPECT_EQ(MakeShapeProfile(1, 40.0, 25.0), SolAirDayProfile(25.0, 40.0));
    EXPECT_EQ(MakeShapeProfile(2, 900.0, 0.0), DirectSolarProfile(900.0));
    EXPECT_EQ(MakeShapeProfile(3, 500.0, 0.0), DiffuseSolarProfile(500.0));
    EXPECT_EQ(MakeShapeProfile(4, 23.0, 99.0), FillProfile(23.0));
    EXPECT_EQ(MakeShapeProfile(5, 30.0, 20.0), SineDayProfile(20.0, 30.0));
    EXPECT_EQ(MakeShapeProfile(6, 30.0, 20.0), CosineDayProfile(20.0, 30.0));
    EXPECT_EQ(MakeShapeProfile(8, 30.0, 20.0), CosineSquaredPulseProfile(20.0, 30.0));
    EXPECT_EQ(MakeShapeProfile(9, 30.0, 20.0), TDailyProfile{});
}

TEST(ProfileEditModel, ClampsTypedValuesOnlyWhenTheLimitsDiffer)
{
    TProfileEditModel m;
    m.Setup("%0.1f", "Switch", "", true, 1.0, 0.0, pcFactor, FillProfile(0.5));
    EXPECT_TRUE(m.Editable);
    EXPECT_DOUBLE_EQ(m.SetValue(3, 1.7), 1.0);
    EXPECT_DOUBLE_EQ(m.SetValue(4, -0.2), 0.0);
    EXPECT_DOUBLE_EQ(m.SetValue(5, 0.3), 0.3);
    EXPECT_EQ(m.CellText(3), "1.0");

    // Both limits 0: no clamping and no check at Accept.
    m.Setup("%0.3f", "Cooling, kW", "", false, 0.0, 0.0, pcLoad, FillProfile(0.0));
    EXPECT_DOUBLE_EQ(m.SetValue(0, 5000.0), 5000.0);
    EXPECT_DOUBLE_EQ(m.SetValue(1, -5000.0), -5000.0);
    EXPECT_FALSE(m.CheckLimits().has_value());
}

TEST(ProfileEditModel, AcceptCheckFindsTheFirstRowOutside)
{
    TProfileEditModel m;
    TDailyProfile p = FillProfile(20.0);
    p[7] = 95.0;   // above
    p[15] = -70.0; // below, later
    m.Setup("%0.1f", "Temp, \u00B0C", "", true, 90.0, -60.0, pcTemperature, p);
    auto fault = m.CheckLimits();
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->Hour, 7);
    EXPECT_EQ(fault->Message, "Value cannot be more than 90.0");

    m.Values[7] = 20.0;
    fault = m.CheckLimits();
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->Hour, 15);
    EXPECT_EQ(fault->Message, "Value cannot be less than -60.0");

    m.Values[15] = 20.0;
    EXPECT_FALSE(m.CheckLimits().has_value());
}

TEST(ProfileEditModel, DisplayedValuesAreRoundedToTheFormat)
{
    TProfileEditModel m;
    m.Setup("%0.2f", "", "", false, 0.0, 0.0, pcLoad, FillProfile(1.23456));
    EXPECT_DOUBLE_EQ(m.DisplayedValues()[0], 1.23);
    EXPECT_EQ(m.LibraryText().substr(0, 6), "1.23  ");
}

TEST(StoreNamedProfile, AppendsReplacesOrLeavesAlone)
{
    TNamedProfileList list;
    list.Set("Office", FillProfile(1.0));

    // A generated Sine is accepted under its shape name: a new entry.
    TProfileEditModel m;
    m.Setup("%0.1f", "", "", true, 0.0, 0.0, pcMathematical, FillProfile(0.0));
    m.TakeProfile(ProfileShapes()[5].Name, MakeShapeProfile(5, 30.0, 20.0));
    EXPECT_EQ(m.ProfileName, "Sine");
    EXPECT_TRUE(StoreNamedProfile(list, m.ProfileName, m.Values));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[1].Name, "Sine");
    EXPECT_EQ(list[1].Profile, SineDayProfile(20.0, 30.0));

    // The same name again (any case) replaces the values in place.
    EXPECT_TRUE(StoreNamedProfile(list, "SINE", FillProfile(4.0)));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[1].Name, "Sine");
    EXPECT_EQ(list[1].Profile, FillProfile(4.0));

    // An empty name changes nothing.
    EXPECT_FALSE(StoreNamedProfile(list, "", FillProfile(9.0)));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0].Profile, FillProfile(1.0));
}

TEST(ShippedProfileLibrary, EveryCategoryHoldsWholeProfiles)
{
    const TProfileLibrary lib(fs::path(KV_PROGRAM_DATA_DIR) / "Profiles.ini");
    const std::vector<std::string> sections = lib.Sections();
    // The notes at the top of the file are not sections; the eight categories are there in order.
    ASSERT_EQ(sections.size(), static_cast<std::size_t>(ProfileCategoryCount));
    for (int c = 0; c < ProfileCategoryCount; ++c) {
        SCOPED_TRACE(ProfileCategoryName(c));
        EXPECT_EQ(sections[static_cast<std::size_t>(c)], ProfileCategoryName(c));
        const std::vector<std::string> names = lib.Names(sections[static_cast<std::size_t>(c)]);
        EXPECT_FALSE(names.empty());
        TIniFile ini(lib.Path());
        for (const std::string &name : names) {
            SCOPED_TRACE(name);
            // Every value holds exactly 24 numbers.
            EXPECT_TRUE(ParseProfileValues(ini.ReadString(sections[static_cast<std::size_t>(c)], name, "")));
        }
    }
    // A few values that the sources fix.
    const auto occupancy = lib.Read("Load", "Office Occupancy");
    ASSERT_TRUE(occupancy);
    EXPECT_DOUBLE_EQ((*occupancy)[9], 0.95);
    EXPECT_DOUBLE_EQ((*occupancy)[12], 0.5);
    const auto day = lib.Read("", "Design Day 35/12");
    ASSERT_TRUE(day);
    EXPECT_EQ(ProfileMaxHour(*day), 15);
    EXPECT_DOUBLE_EQ((*day)[15], 35.0);
    EXPECT_DOUBLE_EQ((*day)[5], 23.0);
    const auto sw = lib.Read("Factor", "Switch 8-17");
    ASSERT_TRUE(sw);
    EXPECT_EQ(*sw, FillOperatingHours(8, 17, 1.0, 0.0));
}

// The shipped library is read, the user's copy written, and read from then on.
TEST_F(ProfileLibraryFile, WritesToTheUserCopyAndLeavesTheShippedFile)
{
    writeText("[Load]\nShipped=1  2\n");
    const fs::path copy = fs::path(path_).replace_extension(".user.ini");
    fs::remove(copy);
    TProfileLibrary library(path_, copy);
    EXPECT_TRUE(library.Exists("Load", "Shipped"));
    EXPECT_EQ(library.Write("Load", "Mine", ramp(), "%0.1f"), "");
    EXPECT_EQ(fileText(), "[Load]\nShipped=1  2\n");
    EXPECT_EQ(library.Path(), copy);
    const TProfileLibrary again(copy);
    EXPECT_TRUE(again.Exists("Load", "Shipped"));
    EXPECT_EQ(again.Read("Load", "Mine"), ramp());
    fs::remove(copy);
}
