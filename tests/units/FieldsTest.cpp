#include <gtest/gtest.h>

#include "units/Fields.h"
#include "units/FmtValue.h"

TEST(NumberText, CleaningTable)
{
    const std::pair<const char *, const char *> cases[] = {
        {" 1.2.3e5e2 ", "1.23E5"}, // blanks, extra dots, a second exponent
        {"--5", "-5"},             // two leading minus signs give one
        {"E3", "1E3"},             // a leading exponent gets a 1
        {"e-3", "1E-3"},
        {"", "0"},
        {"   ", "0"},
        {"-", "0"},
        {"5-3", "53"}, // a minus inside the number goes
        {"1e--3", "1E-3"},
        {"1E2.5", "1E25"}, // a dot in the exponent goes
        {"1E400", "1E40"}, // an exponent beyond 300 is cut to two characters
        {"2E-301", "2E-3"},
        {"1E300", "1E300"},
        {"24 / 17", "24/17"}, // each side of a pair alone
        {"24/17/3", "24/173"},
        {"/", "0/0"},
        {"-2.5/--1..5", "-2.5/-1.5"},
        {"12.5", "12.5"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(CleanNumberText(in), out) << "'" << in << "'";
}

TEST(NumberText, ParseAfterCleaning)
{
    EXPECT_DOUBLE_EQ(ParseNumberText(" 1.2.3e5e2 ").value(), 1.23e5);
    EXPECT_DOUBLE_EQ(ParseNumberText("").value(), 0.0);
    EXPECT_FALSE(ParseNumberText("5E").has_value());
    EXPECT_FALSE(ParseNumberText("abc").has_value());
    EXPECT_FALSE(ParseNumberText("1/2").has_value()) << "a pair is no single number";
}

TEST(NumberText, SignificantDigitFormat)
{
    struct Case {
        double v;
        int n;
        const char *fmt;
    };
    const Case cases[] = {
        {0.0123, 5, "%0.4f"},   {0.0, 5, "%0.3f"},     {5.5, 5, "%0.3f"},      {123.456, 5, "%0.2f"},
        {123456.7, 5, "%0.0f"}, {12345.0, 5, "%0.0f"}, {0.000001, 5, "%0.8f"}, {1e-20, 5, "%0.3f"},
        {1e-11, 5, "%0.12f"},   {42.0, 3, "%0.1f"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SigDigitsFormat(c.v, c.n), c.fmt) << c.v;
}

TEST(NumberText, FormatTypesOfARealField)
{
    TNumField f;
    f.SetFormat("%0.1f");
    EXPECT_EQ(f.Decimals, 1);
    f.FormatType = ft_AutoOverride;
    EXPECT_EQ(FormatShown(f, 0.0123), "0.0123");
    EXPECT_EQ(FormatShown(f, 12.34), "12.3");
    f.FormatType = ft_Auto;
    EXPECT_EQ(FormatShown(f, 12.34), "12.340");
    f.FormatType = ft_Fixed;
    EXPECT_EQ(FormatShown(f, 0.0123), "0.0");
    f.SetFormat("%d");
    EXPECT_EQ(FormatShown(f, 2.6), "3");
}

TEST(Range, ToleranceOfHalfAPercentThenTheBound)
{
    struct Case {
        double lo, hi, x;
        bool ok;
        double result;
    };
    const Case cases[] = {
        {10, 20, 20.05, true, 20.05},  {10, 20, 20.2, false, 20},  {10, 20, 9.96, true, 9.96},
        {10, 20, 9.9, false, 10},      {10, 20, 15, true, 15},     {0, 10000, 12000, false, 10000},
        {0, 10000, -5, false, 0},      {0, 0, -5, true, -5},       {5, 5.000001, 99, true, 99},
        {-60, 90, -60.2, true, -60.2}, {-60, 90, -61, false, -60},
    };
    for (const Case &c : cases) {
        double x = c.x;
        EXPECT_EQ(CheckRange(x, c.lo, c.hi), c.ok) << c.lo << ".." << c.hi << " " << c.x;
        EXPECT_DOUBLE_EQ(x, c.result);
    }
}

TEST(TypedCharacters, FilteredByFormatClass)
{
    struct Case {
        const char *fmt;
        const char *accepted;
        const char *refused;
    };
    const Case cases[] = {
        // An exponent is taken in every number format: "1e3" typed is 1000, not 13.
        {"%0.1f/%0.1f", "0123456789-./", "eEa ,+"}, {"%d", "0123456789-eE", ".a/"}, {"%0.3f", "0123456789-.eE", "/a"},
        {"%0.5g", "0123456789-.eE", "/a"},          {"%S", "aZ ./-e", ""},
    };
    for (const Case &c : cases) {
        for (const char *p = c.accepted; *p; ++p)
            EXPECT_TRUE(AcceptsFormatChar(c.fmt, static_cast<char32_t>(*p))) << c.fmt << " '" << *p << "'";
        for (const char *p = c.refused; *p; ++p)
            EXPECT_FALSE(AcceptsFormatChar(c.fmt, static_cast<char32_t>(*p))) << c.fmt << " '" << *p << "'";
    }
}

TEST(RowLanguage, ExamplesFromTheDialogs)
{
    struct Case {
        const char *line;
        const char *caption;
        const char *units;
        const char *initial;
        TEditorKind editor;
        double lo, hi;
    };
    const Case cases[] = {
        {"Qty; %d; ;NPE;0;100000;", "Qty", "", "0", ekPlain, 0, 100000},
        {"Qty; %d;; ;0;0", "Qty", "", "0", ekPlain, 0, 0},
        {"L; %0.0f; ; NPE; 0; 10000", "L", "", "0", ekPlain, 0, 10000},
        {"C; %0.1f/%0.1f; ; PE;  -60; 90", "C", "", "0.0/0.0", ekPropertyEditor, -60, 90},
        {"Mass (therm), kWh/K; %0.3f; ; PE; 1e-6; 1e9", "Mass (therm), kWh/K", "", "0.000", ekPropertyEditor, 1e-6,
         1e9},
        {"Area; %0.2f; m²; spin; 0; 10; 0.5", "Area", "m²", "0.00", ekSpin, 0, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        TRowDef parsed = ParseRowLine(c.line);
        ASSERT_FALSE(parsed.Failed);
        EXPECT_EQ(parsed.Caption, c.caption);
        EXPECT_EQ(parsed.Units, c.units);
        EXPECT_EQ(parsed.Initial, c.initial);
        auto *num = dynamic_cast<TNumField *>(parsed.Field.get());
        ASSERT_NE(num, nullptr);
        EXPECT_EQ(num->EditorKind, c.editor);
        EXPECT_EQ(num->RangeLo, c.lo);
        EXPECT_EQ(num->RangeHi, c.hi);
        EXPECT_EQ(num->UnitsType, utNone);
        EXPECT_EQ(num->FormatType, ft_Fixed);
        EXPECT_EQ(num->SigDigs, 5);
    }
    EXPECT_NE(dynamic_cast<TDelimNumField *>(ParseRowLine("C; %0.1f/%0.1f; ; PE;  -60; 90").Field.get()), nullptr);
    EXPECT_FALSE(ParseRowLine("Qty; %d;; ;0;0").Field->Enabled == false);
    EXPECT_DOUBLE_EQ(dynamic_cast<TNumField *>(ParseRowLine("A; %0.2f; ; spin; 0; 10; 0.5").Field.get())->SpinStep,
                     0.5);
    EXPECT_DOUBLE_EQ(dynamic_cast<TNumField *>(ParseRowLine("A; %0.2f; ; spin; 0; 10").Field.get())->SpinStep, 1.0);
}

TEST(RowLanguage, EnumerationsTextRowsAndBadLines)
{
    TRowDef color = ParseRowLine("Color; enum; ; Light; Dark");
    auto *en = dynamic_cast<TEnumField *>(color.Field.get());
    ASSERT_NE(en, nullptr);
    EXPECT_EQ(en->EditorKind, ekEnum);
    EXPECT_EQ(en->Choices, (std::vector<std::string>{"Light", "Dark"}));
    EXPECT_EQ(color.Initial, "Light");

    TRowDef bare = ParseRowLine("; enum;;");
    ASSERT_NE(dynamic_cast<TEnumField *>(bare.Field.get()), nullptr);
    EXPECT_TRUE(dynamic_cast<TEnumField *>(bare.Field.get())->Choices.empty());
    EXPECT_EQ(bare.Initial, "");
    EXPECT_NE(dynamic_cast<TEnumField *>(ParseRowLine("X; ENUM; ; a").Field.get()), nullptr);

    TRowDef name = ParseRowLine("Name; %s; ; PE");
    EXPECT_EQ(typeid(*name.Field), typeid(TField));
    EXPECT_EQ(name.Field->EditorKind, ekPropertyEditor);
    EXPECT_EQ(name.Initial, "");

    for (const char *bad : {"X; %0.1f; ; NPE; abc; 5", "X; %0.1f; ; NPE; 0; 5; step", "X; %0.1q%d"}) {
        TRowDef parsed = ParseRowLine(bad);
        EXPECT_TRUE(parsed.Failed) << bad;
        EXPECT_EQ(parsed.Caption, "X");
        EXPECT_EQ(parsed.Field->FormatStr, "%S");
    }
}

TEST(RowLanguage, SplittingKeepsInnerEmptyParts)
{
    EXPECT_EQ(SplitRowLine("a; b ;"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitRowLine("a;;c"), (std::vector<std::string>{"a", "", "c"}));
    EXPECT_EQ(SplitRowLine("; enum;;"), (std::vector<std::string>{"", "enum", ""}));
    EXPECT_EQ(SplitRowLine("a|b", "|"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitRowLine(""), (std::vector<std::string>{""}));
}

TEST(FieldValues, ReadAndWriteByFieldClass)
{
    // Pair shown in °F, stored in °C.
    TDelimNumField pair;
    pair.SetFormat("%0.1f/%0.1f");
    std::string text = "0.0/0.0";
    SetFieldUnits(pair, text, utTemperature, 1, 0, ft_Fixed);
    EXPECT_EQ(pair.FormatStr, "%0.1f/%0.1f");
    EXPECT_EQ(WriteFieldValue(&pair, TFieldValue("24/17"), ""), "75.2/62.6");
    EXPECT_EQ(ReadFieldValue(&pair, "75.2/62.6").AsString(), "24.0/17.0");
    EXPECT_EQ(ReadFieldValue(&pair, "").AsString(), "-17.8/-17.8") << "empty counts as 0.0/0.0 shown";
    EXPECT_EQ(ReadFieldValue(&pair, "212").AsString(), "100");
    EXPECT_EQ(WriteFieldValue(&pair, TFieldValue(100.0), "x"), "212.0");

    TNumField integer;
    integer.SetFormat("%d");
    EXPECT_EQ(ReadFieldValue(&integer, " 12.6 ").AsFloat(), 13.0);
    EXPECT_EQ(ReadFieldValue(&integer, "bad").AsString(), "bad") << "a failure leaves the cell text";
    EXPECT_EQ(WriteFieldValue(&integer, TFieldValue(7.4), ""), "7");
    EXPECT_EQ(WriteFieldValue(&integer, TFieldValue("junk"), "old"), "old");

    TNumField real;
    real.SetFormat("%0.2f");
    real.Factor = 1000.0; // kW shown as W
    EXPECT_DOUBLE_EQ(ReadFieldValue(&real, "1500").AsFloat(), 1.5);
    EXPECT_EQ(WriteFieldValue(&real, TFieldValue(1.5), ""), "1500.00");

    TEnumField en;
    en.Choices = {"Light", "Dark"};
    EXPECT_EQ(ReadFieldValue(&en, "Dark").AsInteger(), 1);
    EXPECT_EQ(ReadFieldValue(&en, "Grey").AsInteger(), -1);
    EXPECT_EQ(WriteFieldValue(&en, TFieldValue(1), ""), "Dark");
    EXPECT_EQ(WriteFieldValue(&en, TFieldValue(2), "Light"), "Light");

    TField plain("<%S>");
    EXPECT_EQ(WriteFieldValue(&plain, TFieldValue("abc"), ""), "<abc>");
    EXPECT_EQ(ReadFieldValue(&plain, "abc").AsString(), "abc");
}

TEST(FieldUnits, RedisplayInTheNewUnitKeepsTheStoredValue)
{
    TNumField t;
    t.SetFormat("%0.1f");
    std::string text = "20.0";
    EXPECT_EQ(SetFieldUnits(t, text, utTemperature, 1, 0, ft_Fixed), "°F");
    EXPECT_EQ(text, "68.0");
    SetFieldUnits(t, text, utTemperature, 2, 0, ft_Fixed);
    EXPECT_EQ(text, "293.15");
    EXPECT_EQ(t.FormatStr, "%0.2f");
    SetFieldUnits(t, text, utTemperature, 0, 0, ft_Fixed);
    EXPECT_EQ(text, "20.0");

    TNumField dt;
    dt.SetFormat("%0.1f");
    text = "10.0";
    SetFieldUnits(dt, text, utTemperatureChange, 1, 0, ft_Fixed);
    EXPECT_EQ(text, "18.0");

    TNumField p;
    p.SetFormat("%0.0f");
    text = "101325";
    SetFieldUnits(p, text, utPressure, 0, 1, ft_Fixed);
    EXPECT_EQ(text, "101.325");

    TNumField alt;
    alt.SetFormat("%0.1f");
    text = "100.0";
    EXPECT_EQ(SetFieldUnits(alt, text, utAltitude, 9, 0, ft_Fixed), "ft");
    EXPECT_EQ(alt.UnitsValue, 1);
    SetFieldUnits(alt, text, utAltitude, -3, 0, ft_Fixed);
    EXPECT_EQ(alt.UnitsValue, 0);
    EXPECT_EQ(text, "100.0");

    // A manual format stays; utNone takes the given factor and offset.
    TNumField manual;
    manual.SetFormat("%0.3f");
    text = "1.000";
    SetFieldUnits(manual, text, utDutyPrim, 1, 0, ft_Manual);
    EXPECT_EQ(text, "1000.000");
    TNumField none;
    none.SetFormat("%0.2f");
    text = "2.00";
    SetFieldUnits(none, text, utNone, 0, 0, ft_Fixed, 1.0, 10.0);
    EXPECT_EQ(text, "21.00");
    EXPECT_EQ(none.FormatStr, "%0.2f");
}

TEST(FieldEntry, ValidateHoldsToTheRangeInDisplayUnits)
{
    TRowDef parsed = ParseRowLine("L; %0.0f; ; NPE; 0; 10000");
    const TField &f = *parsed.Field;
    std::string text = "12000";
    EXPECT_FALSE(ValidateFieldText(f, text));
    EXPECT_EQ(text, "10000");
    text = "-5";
    EXPECT_FALSE(ValidateFieldText(f, text));
    EXPECT_EQ(text, "0");
    text = " 1 2 3 ";
    EXPECT_TRUE(ValidateFieldText(f, text));
    EXPECT_EQ(text, "123");
    text = "5E";
    EXPECT_FALSE(ValidateFieldText(f, text)) << "no number: the text is kept and the entry refused";
    EXPECT_EQ(text, "5E");

    // Range 10..20 °C on a box shown in °F: bounds 50..68 °F.
    TNumField t;
    t.SetFormat("%0.1f");
    t.RangeLo = 10;
    t.RangeHi = 20;
    std::string shown = "15";
    SetFieldUnits(t, shown, utTemperature, 1, 0, ft_Fixed);
    shown = "70";
    EXPECT_FALSE(ValidateFieldText(t, shown));
    EXPECT_EQ(shown, "68.0");

    TRowDef pair = ParseRowLine("C; %0.1f/%0.1f; ; PE;  -60; 90");
    std::string p = "24 / 100";
    EXPECT_FALSE(ValidateFieldText(*pair.Field, p));
    EXPECT_EQ(p, "24.0/90.0");
}

TEST(FieldSpin, StepsToTheGridOfTheStep)
{
    TRowDef parsed = ParseRowLine("S; %0.1f; ; Spin; 0; 10; 0.5");
    const auto &f = dynamic_cast<const TNumField &>(*parsed.Field);
    struct Case {
        double from;
        bool up;
        double to;
    };
    const Case cases[] = {
        {1.2, true, 1.5},  {1.5, false, 1.0},  {1.2, false, 1.0}, {1.5, true, 2.0},
        {9.8, true, 10.0}, {10.0, true, 10.0}, {0.0, false, 0.0}, {0.2, false, 0.0},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(c.up ? SpinUp(f, c.from) : SpinDown(f, c.from), c.to, 1e-9) << c.from << (c.up ? " up" : " down");

    TRowDef open = ParseRowLine("S; %0.1f; ; Spin; 0; 0; 0.5");
    const auto &g = dynamic_cast<const TNumField &>(*open.Field);
    EXPECT_NEAR(SpinUp(g, -1.2), -1.0, 1e-9);
    EXPECT_NEAR(SpinDown(g, -1.2), -1.5, 1e-9);
    EXPECT_NEAR(SpinDown(g, 0.0), -0.5, 1e-9);

    TNumField h = f;
    h.OnSpinUp = [](double v) { return v * 100; };
    EXPECT_DOUBLE_EQ(SpinUp(h, 2.0), 10.0) << "the handler's result is held to the range";
}

TEST(FmtValue, TemperatureBoxSwitchesUnitsWithoutTouchingTheValue)
{
    TFmtValue box;
    box.SetUnitsType(utTemperature);
    box.SetValue(20.0);
    EXPECT_EQ(box.Text(), "20.0");
    box.SetUnitsValue(1);
    EXPECT_EQ(box.Text(), "68.0");
    EXPECT_EQ(box.UnitsName(), "°F");
    box.SetUnitsValue(2);
    EXPECT_EQ(box.Text(), "293.15");
    box.SetUnitsValue(0);
    EXPECT_EQ(box.Text(), "20.0");
    EXPECT_DOUBLE_EQ(box.Value(), 20.0);

    TFmtValue dt;
    dt.SetUnitsType(utTemperatureChange);
    dt.SetValue(10.0);
    dt.SetUnitsValue(1);
    EXPECT_EQ(dt.Text(), "18.0");

    TFmtValue alt;
    alt.SetUnitsType(utAltitude);
    alt.SetUnitsValue(9);
    EXPECT_EQ(alt.UnitsValue(), 1);
    alt.SetUnitsValue(-3);
    EXPECT_EQ(alt.UnitsValue(), 0);

    TFmtValue p;
    p.SetUnitsType(utPressure);
    p.SetUnitsBase(1);
    p.SetValue(101325.0);
    EXPECT_EQ(p.Text(), "101.325");
}

TEST(FmtValue, PairBoxAndItsEntry)
{
    TFmtValue box;
    box.SetFormatStr("%0.1f/%0.1f");
    box.SetUnitsType(utTemperature);
    box.SetPair(24.0, 17.0);
    EXPECT_EQ(box.Text(), "24.0/17.0");
    box.SetUnitsValue(1);
    EXPECT_EQ(box.FormatStr(), "%0.1f/%0.1f");
    EXPECT_EQ(box.Text(), "75.2/62.6");
    EXPECT_TRUE(box.Commit("77 / 59"));
    EXPECT_NEAR(box.Value(), 25.0, 1e-9);
    EXPECT_NEAR(box.Value2(), 15.0, 1e-9);
    EXPECT_EQ(box.StoredText(), "25/15");
    EXPECT_FALSE(box.Commit("77/x"));
    EXPECT_EQ(box.Text(), "77.0/59.0") << "a text that is no number leaves the value";
}

TEST(FmtValue, EntryIsHeldToTheRange)
{
    TFmtValue box;
    box.SetFormatStr("%0.2f");
    box.SetRange(10, 20);
    EXPECT_TRUE(box.Commit("20.05"));
    EXPECT_DOUBLE_EQ(box.Value(), 20.05);
    EXPECT_FALSE(box.Commit("20.2"));
    EXPECT_DOUBLE_EQ(box.Value(), 20.0);
    EXPECT_EQ(box.Text(), "20.00");

    TFmtValue l;
    l.SetFormatStr("%0.0f");
    l.SetRange(0, 10000);
    EXPECT_FALSE(l.Commit("12000"));
    EXPECT_EQ(l.Text(), "10000");

    // An integer box shown in W of a value kept in kW rounds the watts, not the kilowatts.
    TFmtValue w;
    w.SetFormatStr("%d");
    w.SetFormatType(ft_Manual);
    w.SetUnitsType(utPower);
    w.SetUnitsValue(1);
    EXPECT_TRUE(w.Commit("1500.4"));
    EXPECT_DOUBLE_EQ(w.Value(), 1.5);
    EXPECT_EQ(w.Text(), "1500");

    TFmtValue t;
    t.SetFormatStr("%S");
    EXPECT_TRUE(t.Commit("any text"));
    EXPECT_EQ(t.StoredText(), "any text");
    EXPECT_TRUE(t.AcceptsChar(U'x'));
    EXPECT_FALSE(w.AcceptsChar(U'.'));
}

TEST(RowLanguage, HostileLinesNeverThrow)
{
    const std::string longText(100000, '9');
    const std::string lines[] = {
        "",
        ";;;;;;;;",
        "X; %*d",
        "X; %n",
        "X; %0.1f/%s",
        "X; %d/%d; ; Spin; 5; 1; 0",
        "X; %0.400f",
        "X; %0.1f; ; NPE; 1e999; 5",
        "X; enum",
        "X; %0.1e; u; pe; -1; 1",
        "X; " + longText,
        "X; %0.1f; ; ; ; ; " + longText,
    };
    for (const std::string &line : lines) {
        SCOPED_TRACE(line.substr(0, 40));
        TRowDef parsed;
        ASSERT_NO_THROW(parsed = ParseRowLine(line));
        ASSERT_NE(parsed.Field, nullptr);
        ASSERT_NO_THROW(WriteFieldValue(parsed.Field.get(), TFieldValue(1e300), "old"));
        ASSERT_NO_THROW(WriteFieldValue(parsed.Field.get(), TFieldValue(longText), "old"));
        ASSERT_NO_THROW(ReadFieldValue(parsed.Field.get(), longText));
        std::string text = "--E-.-/";
        ASSERT_NO_THROW(ValidateFieldText(*parsed.Field, text));
    }
    EXPECT_NO_THROW(CleanNumberText(longText + "e" + longText));
    EXPECT_EQ(CleanNumberText("1e" + longText), "1E99");
}

// What a typed entry becomes and what the user is told, in a box and a grid cell alike.
TEST(FieldEntry, TypedNumbersAreReadAsMeantAndTheUserIsToldWhatWasKept)
{
    struct Case {
        const char *typed;
        char decimalPoint;
        TEntryOutcome outcome;
        const char *text; // the cell after the entry (it showed "12.000")
        const char *note;
    };
    const Case cases[] = {
        {"1e3", '.', TEntryOutcome::Taken, "1000.000", ""},
        {"1.5E-2", '.', TEntryOutcome::Taken, "0.015", ""},
        {"12,5", ',', TEntryOutcome::Taken, "12.500", ""},
        {"1.234,5", ',', TEntryOutcome::Taken, "1234.500", ""},
        {"12.5", ',', TEntryOutcome::Taken, "12.500", ""},
        {"1e400", '.', TEntryOutcome::Limited, "10000.000", "Limited to 0 \u2026 10000 m\u00b2"},
        {"-5", '.', TEntryOutcome::Limited, "0.000", "Limited to 0 \u2026 10000 m\u00b2"},
        {"", '.', TEntryOutcome::Empty, "12.000", "Empty entry: 12.000 m\u00b2 kept"},
        {"  ", '.', TEntryOutcome::Empty, "12.000", "Empty entry: 12.000 m\u00b2 kept"},
        {"abc", '.', TEntryOutcome::Refused, "12.000", "'abc' is not a number: 12.000 m\u00b2 kept"},
    };
    TNumField area;
    area.SetFormat("%0.3f");
    area.RangeLo = 0;
    area.RangeHi = 10000;
    for (const Case &c : cases) {
        std::string text = "12.000";
        const TEntryResult r = TakeFieldEntry(area, text, DecimalPointText(c.typed, c.decimalPoint), "m\u00b2");
        EXPECT_EQ(r.Outcome, c.outcome) << c.typed;
        EXPECT_EQ(text, c.text) << c.typed;
        EXPECT_EQ(r.Note, c.note) << c.typed;
        EXPECT_EQ(r.Ok(), r.Note.empty()) << c.typed;
    }
    // A decimal point locale leaves a comma alone: the number cleaning refuses it.
    EXPECT_EQ(DecimalPointText("12,5", '.'), "12,5");
}

TEST(FmtValue, EmptyOrRefusedEntryKeepsTheValueAndLimitedOneNamesTheRange)
{
    TFmtValue box;
    box.SetFormatStr("%0.1f");
    box.SetUnitsType(utArea);
    box.SetRange(1, 999999);
    box.SetValue(12.0);
    EXPECT_FALSE(box.Commit(""));
    EXPECT_DOUBLE_EQ(box.Value(), 12.0);
    EXPECT_EQ(box.Note(), "Empty entry: 12.0 m\u00b2 kept");
    EXPECT_FALSE(box.Commit("abc"));
    EXPECT_DOUBLE_EQ(box.Value(), 12.0);
    EXPECT_EQ(box.Note(), "'abc' is not a number: 12.0 m\u00b2 kept");
    EXPECT_FALSE(box.Commit("1e400"));
    EXPECT_DOUBLE_EQ(box.Value(), 999999.0);
    EXPECT_EQ(box.Note(), "Limited to 1 \u2026 999999 m\u00b2");
    EXPECT_TRUE(box.Commit("1e3"));
    EXPECT_DOUBLE_EQ(box.Value(), 1000.0);
    EXPECT_EQ(box.Note(), "");
    // The range follows the displayed unit; a box without a kind names the unit it was given.
    box.SetUnitsValue(4); // ft²
    EXPECT_EQ(box.RangeText(), "10.8 \u2026 10763899.7 ft\u00b2");
    TFmtValue rate;
    rate.SetFormatStr("%d");
    rate.SetUnitsText("W/person");
    rate.SetRange(0, 1000);
    EXPECT_EQ(rate.RangeText(), "0 \u2026 1000 W/person");
}
