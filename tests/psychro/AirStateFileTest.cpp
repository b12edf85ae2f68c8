// A single air state: the .psx file, the clipboard and XML texts, the editing rules of the
// "Moist Air State" dialog and the air mixture.
#include "psychro/AirStateFile.h"
#include "psychro/AirMixture.h"
#include "psychro/AirStateEditor.h"
#include "psychro/AirStateText.h"
#include "services/Format.h"
#include "services/IniFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
constexpr double kP = 101.325;

TMoistAirState State(double db, double wb)
{
    TMoistAirState s;
    SetState(&s, kP, db, wb, HYGRO_DB_WB);
    return s;
}

fs::path TempFile(const char *name)
{
    return fs::temp_directory_path() / (std::string("kv-psx-") + std::to_string(::getpid()) + "-" + name);
}
} // namespace

TEST(PsxFile, RoundTripAndDamagedFiles)
{
    const fs::path file = TempFile("state.psx");
    TMoistAirState s = State(24, 17);
    s.FlowWeight = 2.5;
    ASSERT_EQ(WritePsxFile(file, s), "");
    EXPECT_EQ(fs::file_size(file), 120u);
    std::string error = "unchanged";
    const auto read = ReadPsxFile(file, &error);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::memcmp(&*read, &s, sizeof s), 0);
    EXPECT_EQ(error, "unchanged");

    // little-endian doubles in record order: the pressure first
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(file, bytes));
    double pressure;
    std::memcpy(&pressure, bytes.data(), 8); // the build machine is little-endian
    EXPECT_EQ(pressure, kP);

    const struct {
        const char *what;
        std::string content;
    } damaged[] = {
        {"empty", ""},
        {"short", bytes.substr(0, 119)},
        {"long", bytes + "x"},
        {"two records", bytes + bytes},
        {"NaN dry bulb", bytes.substr(0, 8) + std::string("\x00\x00\x00\x00\x00\x00\xf8\x7f", 8) + bytes.substr(16)},
    };
    for (const auto &d : damaged) {
        SCOPED_TRACE(d.what);
        ASSERT_EQ(WriteFileAtomically(file, d.content), "");
        error.clear();
        EXPECT_FALSE(ReadPsxFile(file, &error));
        EXPECT_EQ(error, "Error reading file " + file.string());
    }
    fs::remove(file);
    EXPECT_FALSE(ReadPsxFile(file, &error));
    EXPECT_EQ(error, "Error reading file " + file.string());
}

TEST(AirStateTexts, GridClipboardAndXml)
{
    const auto specs = AirStateGridSpecs();
    ASSERT_EQ(specs.size(), 13u);
    EXPECT_EQ(specs[0], "Property;Value;Units");
    EXPECT_EQ(specs[1], "Name;%S");
    EXPECT_EQ(specs[2], "Pressure;%0.3f; kPa;;60;130");
    EXPECT_EQ(specs[6], "Abs Humidity;%0.1f; g/kg;;1E-7;1.42031");
    EXPECT_EQ(specs[12], "Specific Heat;%0.1f; kJ/kg·K;;0;0");

    const TMoistAirState s = State(24, 17);
    EXPECT_EQ(AirStateClipboardText(s), "24.000/17.000");
    const auto rows = AirStateShownRows(s, "Room & Co");
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[1].Value, "101.325");
    EXPECT_EQ(rows[6].Caption, "Rel Humidity");
    EXPECT_EQ(rows[6].Value, Format("%0.1f", s.RelHumidity * 100));
    EXPECT_EQ(rows[6].Units, "%");

    const std::string table = GridTableText({{"Name", "Air, room", ""}, {"Dry Bulb", "24.0", "°C"}});
    EXPECT_EQ(table, "Property,Value,Units\r\nName,\"Air, room\",\r\nDry Bulb,24.0,°C\r\n");

    const std::string xml = AirStateXml(rows);
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0.0.0\" ?>\r\n<?xml-stylesheet type=\"text/xsl\" href=\"airstate.xsl\"?>\r\n"
                        "<airstate>\r\n  <properties name=\"Room &amp; Co\">\r\n"
                        "    <item code=\"pa\" caption=\"Pressure\" units=\"kPa\">101.325</item>\r\n"
                        "    <item code=\"db\" caption=\"Dry Bulb\" units=\"°C\">24.0</item>\r\n",
                        0),
              0u)
        << xml;
    EXPECT_NE(xml.find("    <item code=\"cp\" caption=\"Specific Heat\" units=\"kJ/kg·K\">"), std::string::npos);
    EXPECT_EQ(xml.substr(xml.size() - 30), "  </properties>\r\n</airstate>\r\n");

    const std::string tech =
        TechFormXml({{"Name", "Moist Air", ""}, {"Dry Bulb", "24.0", "°C"}, {"Rel Humidity", "<5", "%"}});
    EXPECT_EQ(tech, "<?xml version=\"1.0\"?>\r\n"
                    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
                    "<Moist_Air>\r\n  <Dry_Bulb Units=\"°C\">24.0</Dry_Bulb>\r\n"
                    "  <Rel_Humidity Units=\"%\">&lt;5</Rel_Humidity>\r\n</Moist_Air>\r\n");
    EXPECT_EQ(XmlElementName("2nd coil/air"), "_2nd_coil_air");
}

TEST(AirStateEditor, RelativeHumidityAfterDryBulbSolvesPairThree)
{
    TAirStateEditor e(State(25, 17));
    e.EditRow(3, 30);  // dry bulb
    e.EditRow(7, 0.6); // relative humidity 60 %
    EXPECT_EQ(e.PairCode(), HYGRO_DB_RH);
    EXPECT_EQ(e.PairRows(), (std::pair<int, int>{7, 3}));
    EXPECT_EQ(e.Status(), "Ready...");
    EXPECT_NEAR(e.State().DryBulb, 30, 1e-6);
    EXPECT_NEAR(e.State().RelHumidity, 0.6, 1e-6);
    EXPECT_GT(e.State().WetBulb, 20);
    EXPECT_TRUE(e.CanSave());
}

TEST(AirStateEditor, InvalidStateRefusesSaveAndRestoresOnClose)
{
    TAirStateEditor e(State(25, 17));
    e.EditRow(3, 25);
    const TMoistAirState valid = e.State();
    e.EditRow(7, 1.5); // relative humidity 150 %
    // the library gives the saturated state and flags the call, so the state check's
    // message is "Bad data..." here; whichever check fails, its message is the status
    EXPECT_NE(e.Status(), "Ready...");
    EXPECT_EQ(e.Status(), CheckState(e.State()));
    EXPECT_FALSE(e.CanSave());
    EXPECT_EQ(e.Status(), "Can\"t save invalid data...");
    e.Close();
    EXPECT_EQ(e.Status(), "Ready...");
    EXPECT_EQ(std::memcmp(&e.State(), &valid, sizeof valid), 0);
    EXPECT_TRUE(e.CanSave());
}

TEST(AirStateEditor, PasteSetsThePairForTheNextEdit)
{
    TAirStateEditor e(State(25, 17));
    e.EditRow(7, 0.5); // relative humidity: pair t f
    e.Paste("22/16");
    EXPECT_EQ(e.Status(), "Ready...");
    EXPECT_NEAR(e.State().DryBulb, 22, 1e-6);
    EXPECT_NEAR(e.State().WetBulb, 16, 1e-6);
    EXPECT_EQ(e.PairCode(), HYGRO_DB_WB);
    // the next edit pairs with the wet bulb, the latest of the two
    e.EditRow(7, 0.4);
    EXPECT_EQ(e.PairCode(), HYGRO_WB_RH);
    EXPECT_EQ(e.Status(), "Ready...");
    EXPECT_NEAR(e.State().WetBulb, 16, 1e-6);
    EXPECT_NEAR(e.State().RelHumidity, 0.4, 1e-6);

    const TMoistAirState before = e.State();
    e.Paste("warm");
    EXPECT_EQ(e.Status(), "'warm' is not a valid floating point value");
    EXPECT_EQ(std::memcmp(&e.State(), &before, sizeof before), 0);
}

TEST(AirMixture, TwoItemsMixByFlow)
{
    TAirMixture m;
    ASSERT_TRUE(m.Add("30/20", 1));
    EXPECT_EQ(m.MixtureText(), "30.0/20.0");
    ASSERT_TRUE(m.Add("20/14", 3));
    EXPECT_EQ(m.Items()[1].State, "20.0/14.0");
    EXPECT_EQ(m.Status(), "Ready...");
    EXPECT_NEAR(m.Mixture().DryBulb, 22.5, 0.15);
    EXPECT_NEAR(m.Mixture().FlowWeight, 4, 1e-9);

    EXPECT_EQ(m.Details(0).rfind("Ha=", 0), 0u);
    EXPECT_NE(m.Details(0).find(" %, Td="), std::string::npos);

    // A pressure that is not a number has no states to mix.
    m.Pressure = std::nan("");
    m.Calculate();
    EXPECT_EQ(m.MixtureText(), "");
    EXPECT_EQ(m.Status(), "Invalid air state");
    EXPECT_EQ(m.Details(0), "");
    m.Pressure = 101.325;

    m.SetChecked(0, false);
    m.SetChecked(1, false);
    m.Calculate();
    EXPECT_EQ(m.MixtureText(), "");
    EXPECT_EQ(m.Status(), "No AirStates Selected...");

    EXPECT_FALSE(m.Add("hot", 1));
    EXPECT_EQ(m.Items().size(), 2u);

    m.Select(1);
    m.DeleteSelected();
    EXPECT_EQ(m.Items().size(), 1u);
    EXPECT_EQ(m.Selected(), 0);
    m.DeleteSelected();
    m.DeleteSelected();
    EXPECT_EQ(m.Status(), "No Item Selected...");
}
