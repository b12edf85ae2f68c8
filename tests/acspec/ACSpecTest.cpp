#include "plant/ACSpec.h"

#include <cmath>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "plant/Fluids.h"
#include "plant/RefrigLib.h"
#include "psychro/AirStateText.h"
#include "services/IniFile.h"
#include "services/ReportWriter.h"
#include "services/Settings.h"

namespace fs = std::filesystem;

namespace {

// A library without a file: the built-in R22.
TRefrigLib &BuiltInLib()
{
    static TRefrigLib lib(fs::path("no-such-folder") / "RefLib8.rdf");
    return lib;
}

void ExpectFinite(const TACSpec &s)
{
    const double figures[] = {
        s.Pressure, s.AltitudeM, s.ADP, s.BF,   s.FreshAir, s.Airflow, s.MassFlow, s.OutletAirflow,  s.Qs,
        s.Qt,       s.SHR,       s.Tin, s.Tout, s.Mw,       s.Cpw,     s.Suction,  s.SuctionPressure};
    for (double v : figures)
        EXPECT_TRUE(std::isfinite(v));
    for (const TMoistAirState *st : {&s.Ambient, &s.SetPoint, &s.OnCoil, &s.OffCoil, &s.AdpState}) {
        EXPECT_TRUE(std::isfinite(st->DryBulb) && std::isfinite(st->Humidity) && std::isfinite(st->Enthalpy));
        EXPECT_TRUE(IsValidState(*st)) << SpecStateText(*st);
    }
}

TEST(ACSpec, DefaultsFollowTheMixAndTheCoilLine)
{
    const TACSpec s = DefaultACSpec();
    EXPECT_NEAR(s.Pressure, 101.325, 1e-3);
    EXPECT_NEAR(s.Ambient.DryBulb, 32, 1e-9);
    EXPECT_NEAR(s.Ambient.WetBulb, 21, 1e-6);
    EXPECT_NEAR(s.SetPoint.RelHumidity, 0.5, 1e-6);
    EXPECT_NEAR(s.OnCoil.DryBulb, 0.12 * 32 + 0.88 * 22.5, 1e-9);
    EXPECT_NEAR(s.OnCoil.Enthalpy, 0.12 * s.Ambient.Enthalpy + 0.88 * s.SetPoint.Enthalpy, 1e-6);
    EXPECT_NEAR(s.OffCoil.DryBulb, 9 + 0.15 * (s.OnCoil.DryBulb - 9), 1e-9);
    EXPECT_NEAR(s.MassFlow, 10 * s.OnCoil.Density, 1e-9);
    EXPECT_NEAR(s.OutletAirflow, s.MassFlow / s.OffCoil.Density, 1e-9);
    EXPECT_NEAR(s.Qt, s.MassFlow * (s.OnCoil.Enthalpy - s.OffCoil.Enthalpy), 1e-9);
    EXPECT_NEAR(s.SHR, s.Qs / s.Qt, 1e-12);
    EXPECT_NEAR(s.Mw, s.Qt / (6 * HeatCapacity(6)), 1e-9);
    EXPECT_GT(s.Qt, 100);
    EXPECT_TRUE(s.AirflowFixed);
    EXPECT_FALSE(s.Modified);
    EXPECT_EQ(s.FileName.filename(), "Noname.aci");
}

TEST(ACSpec, EdgeCasesOfMixCoilAndDivisors)
{
    TACSpec s = DefaultACSpec();
    ASSERT_EQ(EditFreshAir(s, 0), "");
    EXPECT_NEAR(s.OnCoil.DryBulb, s.SetPoint.DryBulb, 1e-9);
    EXPECT_NEAR(s.OnCoil.Humidity, s.SetPoint.Humidity, 1e-7);
    ASSERT_EQ(EditFreshAir(s, 1), "");
    EXPECT_NEAR(s.OnCoil.DryBulb, s.Ambient.DryBulb, 1e-9);
    EXPECT_NEAR(s.OnCoil.Humidity, s.Ambient.Humidity, 1e-7);

    ASSERT_EQ(EditBypass(s, 0), "");
    EXPECT_NEAR(s.OffCoil.DryBulb, s.AdpState.DryBulb, 1e-9);
    EXPECT_NEAR(s.OffCoil.Humidity, s.AdpState.Humidity, 1e-7);

    // Equal water temperatures and a zero total duty give the stand-in value, not a crash.
    s.Tout = s.Tin;
    ACSpecDuties(s);
    EXPECT_EQ(s.Mw, kACSpecNoValue);
    ASSERT_EQ(EditBypass(s, 1), ""); // off-coil = on-coil: no duty
    EXPECT_NEAR(s.Qt, 0, 1e-9);
    EXPECT_EQ(s.SHR, kACSpecNoValue);
}

TEST(ACSpec, OffCoilBelowFreezingDewPointIsStoredAt99PercentAndZeroDewPoint)
{
    TACSpec s = DefaultACSpec();
    ASSERT_EQ(EditOffCoil(s, "8/1"), "");
    EXPECT_FALSE(s.AirflowFixed);
    EXPECT_NEAR(s.OffCoil.DewPoint, 0, 1e-3);
    EXPECT_NEAR(s.OffCoil.RelHumidity, 0.99, 1e-6);
    // the coil line is found again from the two states
    EXPECT_LT(s.ADP, s.OffCoil.DryBulb);
    EXPECT_NEAR(s.OffCoil.DryBulb, s.ADP + s.BF * (s.OnCoil.DryBulb - s.ADP), 0.05);
}

// Each edit, and the figures that must follow it.
TEST(ACSpec, EditsTable)
{
    struct Case {
        const char *name;
        std::function<std::string(TACSpec &)> edit;
        std::function<void(const TACSpec &before, const TACSpec &after)> check;
    };
    const Case cases[] = {
        {"barometer", [](TACSpec &s) { return EditBarometer(s, 90); },
         [](const TACSpec &b, const TACSpec &a) {
             EXPECT_NEAR(a.AltitudeM, Altitude(90), 1e-6);
             EXPECT_NEAR(a.Ambient.Pressure, 90, 1e-9);
             EXPECT_NEAR(a.Ambient.WetBulb, b.Ambient.WetBulb, 1e-6);
             EXPECT_NEAR(a.OnCoil.Pressure, 90, 1e-9);
             EXPECT_NEAR(a.AdpState.Pressure, 90, 1e-9);
             EXPECT_NEAR(a.MassFlow, a.Airflow * a.OnCoil.Density, 1e-9);
             EXPECT_LT(a.MassFlow, b.MassFlow);
         }},
        {"ambient", [](TACSpec &s) { return EditAmbient(s, "35/24"); },
         [](const TACSpec &, const TACSpec &a) {
             EXPECT_NEAR(a.Ambient.WetBulb, 24, 1e-6);
             EXPECT_NEAR(a.OnCoil.DryBulb, 0.12 * 35 + 0.88 * 22.5, 1e-9);
         }},
        {"ambient dry bulb alone at 40 %", [](TACSpec &s) { return EditAmbient(s, "30"); },
         [](const TACSpec &, const TACSpec &a) { EXPECT_NEAR(a.Ambient.RelHumidity, 0.4, 1e-6); }},
        {"set point at 50 %", [](TACSpec &s) { return EditSetPoint(s, "24"); },
         [](const TACSpec &, const TACSpec &a) {
             EXPECT_NEAR(a.SetPoint.RelHumidity, 0.5, 1e-6);
             EXPECT_NEAR(a.OnCoil.DryBulb, 0.12 * 32 + 0.88 * 24, 1e-9);
         }},
        {"airflow", [](TACSpec &s) { return EditAirflow(s, 5); },
         [](const TACSpec &b, const TACSpec &a) {
             EXPECT_NEAR(a.MassFlow, b.MassFlow / 2, 1e-9);
             EXPECT_NEAR(a.Qt, b.Qt / 2, 1e-9);
             EXPECT_NEAR(a.OutletAirflow, b.OutletAirflow / 2, 1e-9);
         }},
        {"ADP", [](TACSpec &s) { return EditADP(s, 11); },
         [](const TACSpec &, const TACSpec &a) {
             EXPECT_NEAR(a.AdpState.WetBulb, 11, 1e-6);
             EXPECT_NEAR(a.OffCoil.DryBulb, 11 + 0.15 * (a.OnCoil.DryBulb - 11), 1e-9);
         }},
        {"on coil: the set point follows by the inverse mix", [](TACSpec &s) { return EditOnCoil(s, "26/18"); },
         [](const TACSpec &, const TACSpec &a) {
             EXPECT_NEAR(0.12 * a.Ambient.DryBulb + 0.88 * a.SetPoint.DryBulb, 26, 1e-6);
             EXPECT_NEAR(0.12 * a.Ambient.Enthalpy + 0.88 * a.SetPoint.Enthalpy, a.OnCoil.Enthalpy, 1e-6);
             EXPECT_NEAR(a.OffCoil.DryBulb, 9 + 0.15 * (26 - 9), 1e-9);
         }},
        {"total duty, airflow fixed: the off-coil state and ADP follow",
         [](TACSpec &s) { return EditTotalDuty(s, 150); },
         [](const TACSpec &b, const TACSpec &a) {
             EXPECT_NEAR(a.Qt, 150, 1e-9);
             EXPECT_NEAR(a.MassFlow, b.MassFlow, 1e-12);
             EXPECT_NEAR(a.OffCoil.Enthalpy, a.OnCoil.Enthalpy - 150 / a.MassFlow, 1e-6);
             EXPECT_NEAR(a.Qs, 150 * b.SHR, 1e-9);
             EXPECT_NE(a.ADP, b.ADP);
             EXPECT_NEAR(a.Mw, 150 / a.Cpw / 6, 1e-9);
         }},
        {"total duty, off-coil state fixed: the airflow follows",
         [](TACSpec &s) {
             EditOffCoil(s, "13/12");
             return EditTotalDuty(s, 100);
         },
         [](const TACSpec &, const TACSpec &a) {
             EXPECT_NEAR(a.MassFlow, 100 / (a.OnCoil.Enthalpy - a.OffCoil.Enthalpy), 1e-9);
             EXPECT_NEAR(a.Airflow, a.MassFlow / a.OnCoil.Density, 1e-9);
             EXPECT_NEAR(a.OffCoil.DryBulb, 13, 1e-9);
         }},
        {"coolant inlet: the outlet follows at the same flow", [](TACSpec &s) { return EditCoolantInlet(s, 7); },
         [](const TACSpec &b, const TACSpec &a) {
             EXPECT_NEAR(a.Mw, b.Mw, 1e-12);
             EXPECT_NEAR(a.Tout, a.Qt / (a.Mw * HeatCapacity(7)) + 7, 1e-9);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TACSpec s = DefaultACSpec();
        const TACSpec before = s;
        EXPECT_EQ(c.edit(s), "");
        EXPECT_TRUE(s.Modified);
        c.check(before, s);
        ExpectFinite(s);
    }
}

TEST(ACSpec, BadInputIsReportedAndTheSpecificationStays)
{
    struct Case {
        const char *name;
        std::function<std::string(TACSpec &)> edit;
    };
    const Case cases[] = {
        {"ambient text", [](TACSpec &s) { return EditAmbient(s, "hot"); }},
        {"set point text", [](TACSpec &s) { return EditSetPoint(s, "22/x"); }},
        {"off coil text", [](TACSpec &s) { return EditOffCoil(s, ""); }},
        {"fresh air above 1", [](TACSpec &s) { return EditFreshAir(s, 1.5); }},
        {"negative bypass", [](TACSpec &s) { return EditBypass(s, -0.1); }},
        {"pressure zero", [](TACSpec &s) { return EditBarometer(s, 0); }},
        {"airflow NaN", [](TACSpec &s) { return EditAirflow(s, std::nan("")); }},
        {"duty infinite", [](TACSpec &s) { return EditTotalDuty(s, INFINITY); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TACSpec s = DefaultACSpec();
        EXPECT_NE(c.edit(s), "");
        EXPECT_EQ(ACSpecText(s), ACSpecText(DefaultACSpec()));
        EXPECT_FALSE(s.Modified);
    }
    // No airflow to carry a duty once the off-coil state equals the on-coil state.
    TACSpec s = DefaultACSpec();
    s.OffCoil = s.OnCoil;
    s.AirflowFixed = false;
    EXPECT_NE(EditTotalDuty(s, 50), "");
    ExpectFinite(s);
}

TEST(ACSpec, DragRules)
{
    const TACSpec s = DefaultACSpec();
    // "ai" half way along the mixing line (measured by dry bulb here)
    const double midDb = (s.Ambient.DryBulb + s.SetPoint.DryBulb) / 2;
    TACSpec a = DragMark(s, TSpecMark::Ai, midDb, 99);
    EXPECT_NEAR(a.FreshAir, 0.5, 1e-9);
    EXPECT_NEAR(a.OnCoil.DryBulb, midDb, 1e-9);
    // beyond the ends the fraction stays within 0..1
    EXPECT_EQ(DragMark(s, TSpecMark::Ai, 80, 10).FreshAir, 1);
    EXPECT_EQ(DragMark(s, TSpecMark::Ai, -20, 10).FreshAir, 0);

    // A nearly vertical mixing line is measured by humidity ratio.
    TACSpec v = s;
    EditAmbient(v, "22.5/21");
    const double midW = (v.Ambient.Humidity + v.SetPoint.Humidity) / 2 * 1000;
    EXPECT_NEAR(DragMark(v, TSpecMark::Ai, 0, midW).FreshAir, 0.5, 1e-6);

    // "ao" along the line from the ADP to the on-coil point changes BF
    const double aoDb = s.ADP + 0.3 * (s.OnCoil.DryBulb - s.ADP);
    TACSpec o = DragMark(s, TSpecMark::Ao, aoDb, 8);
    EXPECT_NEAR(o.BF, 0.3, 1e-9);
    EXPECT_NEAR(o.OffCoil.DryBulb, aoDb, 1e-9);
    EXPECT_GT(o.Qt, 0);
    EXPECT_LT(o.Qt, s.Qt);

    // "OA" above saturation lands on saturation at that dry bulb
    TACSpec oa = DragMark(s, TSpecMark::OA, 30, 50);
    EXPECT_NEAR(oa.Ambient.DryBulb, 30, 1e-9);
    EXPECT_NEAR(oa.Ambient.RelHumidity, 1, 1e-6);
    EXPECT_NEAR(oa.OnCoil.DryBulb, 0.12 * 30 + 0.88 * 22.5, 1e-9);

    TACSpec sp = DragMark(s, TSpecMark::SP, 24, 9);
    EXPECT_NEAR(sp.SetPoint.Humidity, 0.009, 1e-9);

    // "adp" takes the wet bulb of the pointer's position
    TACSpec d = DragMark(s, TSpecMark::Adp, 14, 8);
    EXPECT_NEAR(d.ADP, WetBulb(s.Pressure, 14, 0.008, HYGRO_DB_W), 1e-6);
    EXPECT_NEAR(d.OffCoil.DryBulb, d.ADP + 0.15 * (d.OnCoil.DryBulb - d.ADP), 1e-9);
    EXPECT_TRUE(d.Modified);
}

TEST(ACSpec, ChartSaturationLineAndZoom)
{
    const TACSpec s = DefaultACSpec();
    const TChartAxes ideal = ZoomIdeal(s);
    EXPECT_NEAR(ideal.XMin, 9 - 3, 1e-9);
    EXPECT_NEAR(ideal.XMax, 32 + 3, 1e-9);
    EXPECT_NEAR(ideal.YMin, s.AdpState.Humidity * 1000 - 3, 1e-9);
    EXPECT_NEAR(ideal.YMax, s.Ambient.Humidity * 1000 + 3, 1e-9);

    const auto line = SaturationLine(ideal, s.Pressure);
    ASSERT_EQ(line.size(), 51u);
    EXPECT_NEAR(line.front().X, ideal.XMin - 5, 1e-9);
    EXPECT_NEAR(line.back().X, ideal.XMax, 1e-9);
    EXPECT_NEAR(line.back().Y, Humidity(s.Pressure, ideal.XMax, 1.0, HYGRO_DB_RH) * 1000, 0.2);

    const TChartAxes in = ZoomIn({0, 40, 0, 20});
    EXPECT_NEAR(in.XMin, 1, 1e-9);
    EXPECT_NEAR(in.XMax, 39, 1e-9);
    EXPECT_NEAR(in.YMax, 19.5, 1e-9);
    const TChartAxes out = ZoomOut({0, 40, 0, 20});
    EXPECT_NEAR(out.XMin, -1, 1e-9);
    EXPECT_EQ(out.YMin, 0); // never below 0
    EXPECT_NEAR(out.YMax, 20.5, 1e-9);
    const TChartAxes wide{-60, 40, 0, 20};
    EXPECT_EQ(ZoomOut(wide).XMin, -60);
    EXPECT_EQ(ZoomOut({0, 100, 0, 20}).XMax, 100);

    const auto marks = SpecMarks(s);
    ASSERT_EQ(marks.size(), 5u);
    EXPECT_NEAR(marks[int(TSpecMark::Ai)].X, s.OnCoil.DryBulb, 1e-12);
    EXPECT_STREQ(SpecMarkCaption(TSpecMark::Adp), "adp");
}

class ACSpecFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() /
               ("kv_aci_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ACSpecFile, RoundTripReopensIdentical)
{
    TACSpec s = DefaultACSpec();
    EditAmbient(s, "34/23.5");
    EditFreshAir(s, 0.2);
    EditCoolantInlet(s, 7);
    ToggleCoolant(s);
    const fs::path file = dir_ / "one.aci";
    ASSERT_EQ(WriteACSpecFile(s, file), "");

    TACSpec r = DefaultACSpec();
    std::string message;
    ASSERT_TRUE(ReadACSpecFile(r, file, BuiltInLib(), message));
    EXPECT_EQ(message, "");
    EXPECT_EQ(r.FileName, file);
    EXPECT_FALSE(r.Modified);
    EXPECT_EQ(r.Coolant, TCoolant::Refrigerant);
    EXPECT_NEAR(r.Tout - r.Tin, s.Tout - s.Tin, 1e-3);
    EXPECT_NEAR(r.Qt, s.Qt, 0.5);
    // the figures written are the figures read: a second save gives the same text
    const std::string text = ACSpecText(r);
    ASSERT_EQ(WriteACSpecFile(r, file), "");
    TACSpec r2 = DefaultACSpec();
    ASSERT_TRUE(ReadACSpecFile(r2, file, BuiltInLib(), message));
    EXPECT_EQ(ACSpecText(r2), text);
    EXPECT_NE(text.find("Coil Type=Direct Expansion"), std::string::npos);
    EXPECT_NE(text.find("Temperature=34.00/23.50"), std::string::npos);
}

TEST_F(ACSpecFile, FileWithoutRefrigerantAndKeysWithoutCase)
{
    TIniFile ini;
    ini.SetText("[ambient]\npressure=95\n[COIL]\ninlet airflow=4\nbf=0.1\n");
    TACSpec s = DefaultACSpec();
    EXPECT_EQ(ReadACSpec(s, ini, BuiltInLib()), "");
    EXPECT_EQ(s.Suction, 6);
    EXPECT_NEAR(s.SuctionPressure, 602.608, 1e-9);
    EXPECT_EQ(s.Refrigerant, "R22");
    EXPECT_EQ(s.Pressure, 95);
    EXPECT_EQ(s.Airflow, 4);
    EXPECT_EQ(s.BF, 0.1);
    EXPECT_NEAR(s.Ambient.WetBulb, 21, 1e-6);
    EXPECT_NEAR(s.SetPoint.RelHumidity, 0.5, 1e-6);
    EXPECT_NEAR(s.Ambient.Pressure, 95, 1e-9);
}

TEST_F(ACSpecFile, DamagedAndHostileFilesEndInAMessageAndAUsableSpecification)
{
    struct Case {
        const char *name;
        const char *text;
        const char *mentions;
    };
    const Case cases[] = {
        {"junk numbers", "[Ambient]\nPressure=abc\n[Coil]\nBF=0.1.2\nADP=\n", "Pressure"},
        {"not a number", "[Fresh Air]\nFraction=nan\n[Coil]\nInlet Airflow=inf\n", "Fraction"},
        {"out of range", "[Fresh Air]\nFraction=7\n[Ambient]\nPressure=-3\n", "Fraction"},
        {"states that are not states", "[Ambient]\nTemperature=hot/humid\n[Room]\nSet Point=/\n", "Temperature"},
        {"unknown refrigerant", "[Refrigerant]\nType=R999\nSuction=1e400\n", "R999"},
        {"binary junk", "\x01\x02[\xff\xfe]\n=\n[Coil]\nADP=1e308\n", "ADP"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TIniFile ini;
        ini.SetText(c.text);
        TACSpec s = DefaultACSpec();
        const std::string message = ReadACSpec(s, ini, BuiltInLib());
        EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        ExpectFinite(s);
        EXPECT_GT(s.Qt, 0);
    }
    TACSpec s = DefaultACSpec();
    std::string message;
    EXPECT_FALSE(ReadACSpecFile(s, dir_ / "missing.aci", BuiltInLib(), message));
    EXPECT_NE(message.find("missing.aci"), std::string::npos);
    EXPECT_FALSE(ReadACSpecFile(s, dir_, BuiltInLib(), message)); // a folder
    EXPECT_NE(WriteACSpecFile(s, dir_), "");                      // a folder is never replaced
}

TEST(ACSpec, ClipboardAndReport)
{
    const TACSpec s = DefaultACSpec();
    const std::string t = ACSpecClipboardText(s);
    EXPECT_EQ(t.rfind("AC Specification\r\nBarometer,101.325\r\nAirFlow,10.000\r\nFreshAir,0.120\r\nADP,9.00\r\n"
                      "BF,0.150\r\n",
                      0),
              0u);
    EXPECT_NE(t.find("\r\nWaterIn,6.000\r\nAmbient,32.00/21.00\r\nSetPoint,22.50/"), std::string::npos);

    TTextReport r;
    WriteACSpecReport(s, r);
    EXPECT_NE(r.Text().find("AC Specification"), std::string::npos);
    EXPECT_NE(r.Text().find("Water In"), std::string::npos);
    EXPECT_NE(r.Text().find("Fresh Air"), std::string::npos);
    EXPECT_NE(r.Text().find("12.0"), std::string::npos);
    TACSpec rs = s;
    ToggleCoolant(rs);
    TTextReport r2;
    WriteACSpecReport(rs, r2);
    EXPECT_NE(r2.Text().find("Suction"), std::string::npos);
    EXPECT_EQ(r2.Text().find("Water In"), std::string::npos);
}

TEST(ACSpecDialogs, WaterDialogDutyAndEdits)
{
    TACSpec s = DefaultACSpec();
    s.Mw = 1;
    TWaterDlg w = OpenWaterDlg(s);
    EXPECT_EQ(WaterDutyText(w), "Duty = -25.197 kW");

    ASSERT_TRUE(WaterEditFlow(w, 2));
    EXPECT_NEAR(w.Duty, -2 * CleanWaterCp(6) * 6, 1e-9);
    w.ModifyDuty = false;
    const double duty = w.Duty;
    ASSERT_TRUE(WaterEditOutlet(w, 14)); // the flow follows the held duty
    EXPECT_NEAR(w.Flow, duty / (CleanWaterCp(6) * (6 - 14)), 1e-9);
    ASSERT_TRUE(WaterEditFlow(w, 3)); // the outlet follows
    EXPECT_NEAR(w.Tout, 6 - duty / (3 * CleanWaterCp(6)), 1e-9);
    EXPECT_FALSE(WaterEditOutlet(w, 6)); // equal temperatures: no flow carries the duty
    EXPECT_FALSE(WaterEditFlow(w, 0));

    TACSpec a = DefaultACSpec();
    TWaterDlg ok = OpenWaterDlg(a);
    ok.Flow = 4;
    ASSERT_EQ(ApplyWaterDlg(a, ok), "");
    EXPECT_NEAR(a.Qt, 4 * CleanWaterCp(6) * 6, 1e-9);
    EXPECT_NEAR(a.MassFlow, a.Qt / (a.OnCoil.Enthalpy - a.OffCoil.Enthalpy), 1e-9);
    EXPECT_NEAR(a.Airflow, a.MassFlow / a.OnCoil.Density, 1e-9);
}

TEST(ACSpecDialogs, PipeSelection)
{
    TIniFile ini;
    ini.SetText("[15]\nmf=0.2\n[no limit]\nid=3\n[junk]\nmf=abc\n[20]\nmf=0.5\n[20b]\nmf=0.5\n[25]\nmf=0.9\n");
    const auto pipes = ReadPipes(ini);
    ASSERT_EQ(pipes.size(), 4u);
    struct Case {
        double flow;
        int pipe;
    };
    const Case cases[] = {{0.9, 3}, {0.3, 1}, {0.5, 1}, {0.202, 0}, {0.905, 3}, {1.0, -1}, {0, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(SelectPipe(pipes, c.flow), c.pipe) << c.flow;

    TIniFile shipped(fs::path(KV_COMMON_DATA_DIR) / "SteelPipe.ini");
    const auto steel = ReadPipes(shipped);
    ASSERT_GE(steel.size(), 10u);
    for (size_t i = 1; i < steel.size(); ++i)
        EXPECT_GT(steel[i].Mf, steel[i - 1].Mf) << steel[i].Name;
    EXPECT_GE(SelectPipe(steel, 4.0), 0);
}

TEST(ACSpecDialogs, AirFlowCalculatorKeepsDensitiesAndFaceArea)
{
    const TACSpec s = DefaultACSpec();
    TAirFlowCalc c = OpenAirFlowCalc(s);
    EXPECT_NEAR(c.Area, 4, 1e-12);
    EXPECT_NEAR(c.RhoIn, s.OnCoil.Density, 1e-9);
    EXPECT_NEAR(c.MassFlux, s.MassFlow / 4, 1e-9);
    ASSERT_TRUE(AirFlowEditFaceVelocity(c, 3));
    EXPECT_NEAR(c.Qai, 12, 1e-9);
    EXPECT_NEAR(c.Qao, c.Mass / c.RhoOut, 1e-9);
    ASSERT_TRUE(AirFlowEditMassFlux(c, 2));
    EXPECT_NEAR(c.Mass, 8, 1e-9);
    ASSERT_TRUE(AirFlowEditQao(c, s.OutletAirflow));
    EXPECT_NEAR(c.Qai, 10, 1e-9);
    EXPECT_FALSE(AirFlowEditQai(c, 0));
    EXPECT_FALSE(AirFlowEditMass(c, -1));

    TACSpec none = s;
    EditAirflow(none, 0); // no airflow: no face area to work from
    TAirFlowCalc z = OpenAirFlowCalc(none);
    EXPECT_GT(z.RhoIn, 1);
    EXPECT_FALSE(AirFlowEditMass(z, 5));

    TDutyDlg d = OpenDutyDlg(s);
    EXPECT_NEAR(d.SHR(), s.SHR, 1e-12);
    d.Qt = 0;
    EXPECT_EQ(d.SHR(), kACSpecNoValue);
}

} // namespace

namespace {

TEST(ACSpec, RememberedSettingsRestoreTheSpecification)
{
    TSettingsStore &store = TSettingsStore::Program();
    store.EraseSection("Specification");
    TACSpec fresh = DefaultACSpec();
    LoadACSpecSettings(fresh, store); // nothing stored: the defaults of the settings
    EXPECT_NEAR(fresh.Ambient.DryBulb, 30, 1e-9);
    EXPECT_NEAR(fresh.Ambient.WetBulb, 20, 1e-6);
    EXPECT_NEAR(fresh.Pressure, 101.3, 1e-9);

    TACSpec s = DefaultACSpec();
    EditAmbient(s, "35/25");
    EditFreshAir(s, 0.2);
    EditCoolantInlet(s, 7);
    SaveACSpecSettings(s, store);
    EXPECT_EQ(store.ReadString("Specification", "Ambient", ""), "35.000/25.000");
    TACSpec r = DefaultACSpec();
    LoadACSpecSettings(r, store);
    EXPECT_NEAR(r.Ambient.WetBulb, 25, 1e-6);
    EXPECT_NEAR(r.FreshAir, 0.2, 1e-12);
    EXPECT_NEAR(r.Tin, 7, 1e-12);
    EXPECT_NEAR(r.Qt, s.Qt, 0.05);

    store.WriteString("Specification", "two", "7"); // equal to the inlet: 6 K above it
    store.WriteString("Specification", "bf", "junk");
    LoadACSpecSettings(r, store);
    EXPECT_NEAR(r.Tout, 13, 1e-12);
    EXPECT_NEAR(r.BF, 0.15, 1e-12);
}

} // namespace
