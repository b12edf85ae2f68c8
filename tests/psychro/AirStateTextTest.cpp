// Air-state text, the state check, state solving and the pair selector.
#include "psychro/AirCombin.h"
#include "psychro/AirStateText.h"
#include "services/FloatToStr.h"
#include "services/Format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr double kP = 101.325;

TMoistAirState Sound()
{
    TMoistAirState s;
    SetState(&s, kP, 24.0, 17.0, HYGRO_DB_WB);
    return s;
}
} // namespace

TEST(AirStateText, StateFromText)
{
    const struct {
        const char *text;
        double db, wb;
    } cases[] = {
        {"24/17", 24.0, 17.0},
        {"17/24", 17.0, 17.0}, // wet bulb above dry bulb: saturated
        {" 30.5 / 21.25 ", 30.5, 21.25},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const TMoistAirState s = StateFromText(c.text, 0.5, kP);
        EXPECT_NEAR(s.DryBulb, c.db, 1e-9);
        EXPECT_NEAR(s.WetBulb, c.wb, 1e-9);
        EXPECT_EQ(s.Pressure, kP);
    }
    // Clamped dry bulbs; the wet bulb then rises to that of 1 % relative humidity.
    const TMoistAirState hot = StateFromText("120/30", 0.5, kP);
    EXPECT_EQ(hot.DryBulb, 99.0);
    EXPECT_NEAR(hot.WetBulb, WetBulb(kP, 99.0, 0.01, HYGRO_DB_RH), 1e-9);
    EXPECT_GT(hot.WetBulb, 30.0);
    const TMoistAirState cold = StateFromText("-80/-90", 0.5, kP);
    EXPECT_EQ(cold.DryBulb, -60.0);
    EXPECT_NEAR(cold.WetBulb, WetBulb(kP, -60.0, 0.01, HYGRO_DB_RH), 1e-9);

    const TMoistAirState alone = StateFromText("25", 0.5, kP);
    EXPECT_NEAR(alone.DryBulb, 25.0, 1e-12);
    EXPECT_NEAR(alone.RelHumidity, 0.5, 1e-9);
    EXPECT_NEAR(StateFromText("25", 0.9, kP).RelHumidity, 0.9, 1e-9);
    EXPECT_NEAR(StateFromText("150", 0.5, kP).DryBulb, 99.0, 1e-12);

    // A wet bulb below that of 1 % relative humidity is raised to it.
    const TMoistAirState dry = StateFromText("30/-20", 0.5, kP);
    EXPECT_NEAR(dry.WetBulb, WetBulb(kP, 30.0, 0.01, HYGRO_DB_RH), 1e-9);
    EXPECT_NEAR(dry.RelHumidity, 0.01, 1e-6);

    for (const char *bad : {"abc", "24/x", "", "/17", "24/"})
        EXPECT_THROW(StateFromText(bad, 0.5, kP), EConvertError) << bad;

    // Numbers past the range of a double are clamped like any other; a pressure or default
    // humidity that is not a number has no state.
    EXPECT_EQ(StateFromText("1e999/20", 0.5, kP).DryBulb, 99.0);
    EXPECT_NEAR(StateFromText("30/-1e999", 0.5, kP).RelHumidity, 0.01, 1e-6);
    const double nan = std::nan("");
    for (double P : {nan, HUGE_VAL}) {
        EXPECT_THROW(StateFromText("24/17", 0.5, P), EAirStateError) << P;
        EXPECT_THROW(StateFromText("24", 0.5, P), EAirStateError) << P;
    }
    EXPECT_THROW(StateFromText("24", nan, kP), EAirStateError);
    EXPECT_NEAR(StateFromText("24/17", nan, kP).WetBulb, 17.0, 1e-9); // the default is not used
}

TEST(AirStateText, TextForms)
{
    EXPECT_EQ(PairToText("%0.1f", 24.0, 17.04), "24.0/17.0");
    EXPECT_EQ(StateToText(Sound(), "%0.2f"), "24.00/17.00");
    EXPECT_EQ(NormaliseStateText("24/17", 0.5, kP), "24.0/17.0");
    EXPECT_EQ(NormaliseStateText("17/24", 0.5, kP), "17.0/17.0");
    const std::string fromNumber = NormaliseStateText("25", 0.5, kP);
    EXPECT_EQ(fromNumber, NormaliseStateText(25.0, 0.5, kP));
    EXPECT_EQ(fromNumber, "25.0/" + FormatFixed(WetBulb(kP, 25.0, 0.5, HYGRO_DB_RH), 1));
    EXPECT_THROW(NormaliseStateText("warm", 0.5, kP), EConvertError);
    EXPECT_THROW(NormaliseStateText("1e999", 0.5, kP), EAirStateError);
    EXPECT_THROW(NormaliseStateText(std::nan(""), 0.5, kP), EAirStateError);
    EXPECT_THROW(NormaliseStateText(25.0, 0.5, std::nan("")), EAirStateError);
}

TEST(AirStateText, CheckStateMessagesInOrder)
{
    EXPECT_EQ(CheckState(Sound()), "");
    EXPECT_TRUE(IsValidState(Sound()));
    const struct {
        void (*change)(TMoistAirState &);
        const char *message;
        bool valid; // what IsValidState says of the same state
    } cases[] = {
        {[](TMoistAirState &s) { s.DryBulb = 99.5; s.WetBulb = 120; }, "Dry bulb too high...", false},
        {[](TMoistAirState &s) { s.WetBulb = 99.5; }, "Wet bulb too high...", false},
        {[](TMoistAirState &s) { s.DryBulb = -61; s.WetBulb = -70; }, "Dry bulb too low...", true},
        {[](TMoistAirState &s) { s.WetBulb = -61; }, "Wet bulb too low...", true},
        {[](TMoistAirState &s) { s.WetBulb = s.DryBulb + 0.2; }, "Wet Bulb > Dry Bulb °C...", false},
        {[](TMoistAirState &s) { s.RelHumidity = -0.02; }, "Low Relative Humidity...", false},
        {[](TMoistAirState &s) { s.RelHumidity = 1.02; s.Humidity = -1; }, "High Relative Humidity...", false},
        {[](TMoistAirState &s) { s.Humidity = -2e-5; }, "Absolute Humidity < 0 g/kg...", false},
    };
    for (const auto &c : cases) {
        TMoistAirState s = Sound();
        c.change(s);
        EXPECT_EQ(CheckState(s), c.message);
        EXPECT_EQ(IsValidState(s), c.valid) << c.message;
    }
    // 0.05 K of wet bulb above the dry bulb passes the check, 0.2 K does not.
    TMoistAirState s = Sound();
    s.WetBulb = s.DryBulb + 0.05;
    EXPECT_EQ(CheckState(s), "");
    EXPECT_FALSE(IsValidState(s));

    // A failed library call makes a sound-looking state "Bad data...".
    const TMoistAirState sound = Sound();
    TMoistAirState scratch;
    SetState(&scratch, kP, 25.0, 1.5, HYGRO_DB_RH);
    EXPECT_EQ(CheckState(sound), "Bad data...");
}

TEST(AirStateText, SolveState)
{
    TMoistAirState s = Sound();
    s.RelHumidity = 0.6;
    SolveState(s, HYGRO_DB_RH);
    EXPECT_NEAR(s.DryBulb, 24.0, 1e-12);
    EXPECT_NEAR(s.RelHumidity, 0.6, 1e-9);

    // No pair: "Invalid air state" and the state is left as it was.
    TMoistAirState before = s;
    try {
        SolveState(s, 6);
        FAIL() << "no error";
    } catch (const EAirStateError &e) {
        EXPECT_STREQ(e.what(), "Invalid air state");
    }
    EXPECT_EQ(s.DryBulb, before.DryBulb);

    // A property of the pair that is not a number: the same, and nothing changes.
    before = s;
    s.RelHumidity = std::nan("");
    try {
        SolveState(s, HYGRO_DB_RH);
        FAIL() << "no error";
    } catch (const EAirStateError &e) {
        EXPECT_STREQ(e.what(), "Invalid air state");
    }
    EXPECT_EQ(s.DryBulb, before.DryBulb);
    EXPECT_EQ(s.WetBulb, before.WetBulb);
    s = before;

    // An infeasible pair: the library's status reaches the check's message.
    s.RelHumidity = 1.5;
    try {
        SolveState(s, HYGRO_DB_RH);
        FAIL() << "no error";
    } catch (const EAirStateError &e) {
        EXPECT_STREQ(e.what(), "Bad data...");
    }
    EXPECT_TRUE(std::isfinite(s.WetBulb));

    // A dry bulb beyond the check's range: solved, replaced, and refused by the check.
    s = Sound();
    s.DryBulb = 120.0;
    s.RelHumidity = 0.01;
    try {
        SolveState(s, HYGRO_DB_RH);
        FAIL() << "no error";
    } catch (const EAirStateError &e) {
        EXPECT_STREQ(e.what(), "Dry bulb too high...");
    }
    EXPECT_EQ(s.DryBulb, 120.0);
    EXPECT_NEAR(s.RelHumidity, 0.01, 1e-9);
}

TEST(AirCombin, RecencyPicksThePair)
{
    TAirCombin combin;
    EXPECT_EQ(combin.Recency(), "tb");
    EXPECT_EQ(combin.PairCode(), 0);

    combin.Touch(5); // relative humidity
    EXPECT_EQ(combin.Recency(), "ftb");
    EXPECT_EQ(combin.Pair(), "ft");
    EXPECT_EQ(combin.PairCode(), 3);

    combin.Touch(3); // enthalpy
    EXPECT_EQ(combin.Recency(), "hftb");
    EXPECT_EQ(combin.PairCode(), 16);

    combin.Touch(0); // pressure: the recency string is untouched
    EXPECT_EQ(combin.Recency(), "hftb");
    EXPECT_EQ(combin.PairCode(), 16);
}

TEST(AirCombin, SkipsPairsWithoutACode)
{
    TAirCombin combin;
    combin.Touch(1); // dry bulb
    combin.Touch(8); // saturation pressure: ts has no code, the next pair is sb
    EXPECT_EQ(combin.Recency(), "stb");
    EXPECT_EQ(combin.Pair(), "sb");
    EXPECT_EQ(combin.PairCode(), 13);

    TAirCombin other;
    other.Touch(10); // specific heat pairs with nothing: ct, cb skipped, tb taken
    EXPECT_EQ(other.PairCode(), 0);
    EXPECT_EQ(other.Pair(), "tb");
    other.Touch(4); // w then c: wc skipped, wt
    EXPECT_EQ(other.Recency(), "wctb");
    EXPECT_EQ(other.PairCode(), 2);

    EXPECT_EQ(AirPairCode('s', 'v'), 32);
    EXPECT_EQ(AirPairCode('w', 'r'), -1);
    EXPECT_EQ(AirPairCode('p', 't'), -1);
}
