#include <gtest/gtest.h>

#include <cmath>

#include "construction/CompositeModel.h"
#include "construction/StoreCalc.h"

namespace {

// A room of 45 m² and 3 m with the "Average" contents.
TStoreCalc averageRoom()
{
    TStoreCalc calc;
    calc.RoomVolume = 45.0 * 3.0;
    calc.ApplyPreset(TStorePreset::Average);
    return calc;
}

} // namespace

TEST(StoreCalc, AveragePresetOfA45SquareMetreRoom)
{
    const TStoreCalc calc = averageRoom();
    EXPECT_NEAR(calc.V, 2.7, 1e-12);
    EXPECT_NEAR(calc.A, 67.5, 1e-12);
    EXPECT_NEAR(calc.M, 2160.0, 1e-9);
    EXPECT_NEAR(calc.C, 1.5, 1e-12);
    EXPECT_NEAR(calc.K, 0.675, 1e-12);
    EXPECT_EQ(calc.TimeText(), "t = 2.2 hr");
    EXPECT_EQ(calc.ShareText(), "(2.0 % of room volume)");
    EXPECT_EQ(calc.CText(), "C = 1.5 kW-hr/K");
    EXPECT_EQ(calc.KText(), "K = 0.675 KW/K");
}

TEST(StoreCalc, PresetsScaleWithTheRoomVolume)
{
    const struct {
        TStorePreset preset;
        double v, a;
    } cases[] = {{TStorePreset::Low, 0.8, 25.0}, {TStorePreset::Average, 2.0, 50.0}, {TStorePreset::High, 5.0, 100.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.preset));
        TStoreCalc calc;
        calc.RoomVolume = 100.0;
        calc.h = 3.0; // a preset sets h, ro and Cp whatever they were
        calc.ApplyPreset(c.preset);
        EXPECT_NEAR(calc.V, c.v, 1e-12);
        EXPECT_NEAR(calc.A, c.a, 1e-12);
        EXPECT_NEAR(calc.M, 800.0 * c.v, 1e-9);
        EXPECT_NEAR(calc.C, 800.0 * 2.5 * c.v / 3600.0, 1e-12);
        EXPECT_NEAR(calc.K, 10.0 * 0.001 * c.a, 1e-12);
    }
}

TEST(StoreCalc, FieldRules)
{
    // density: the mass is kept, the volume follows, C stays
    TStoreCalc calc = averageRoom();
    calc.SetDensity(400.0);
    EXPECT_NEAR(calc.V, 5.4, 1e-12);
    EXPECT_NEAR(calc.M, 2160.0, 1e-9);
    EXPECT_NEAR(calc.C, 1.5, 1e-12);

    // volume: the mass follows
    calc = averageRoom();
    calc.SetVolume(5.4);
    EXPECT_NEAR(calc.M, 4320.0, 1e-9);
    EXPECT_NEAR(calc.C, 3.0, 1e-12);
    EXPECT_NEAR(calc.K, 0.675, 1e-12);

    // mass: the volume follows
    calc = averageRoom();
    calc.SetMass(1080.0);
    EXPECT_NEAR(calc.V, 1.35, 1e-12);
    EXPECT_NEAR(calc.C, 0.75, 1e-12);

    // specific heat: C only; h and A: K only
    calc = averageRoom();
    calc.SetSpecificHeat(1.25);
    EXPECT_NEAR(calc.C, 0.75, 1e-12);
    calc.SetHeatTransferCoeff(20.0);
    EXPECT_NEAR(calc.K, 1.35, 1e-12);
    calc.SetSurfaceArea(10.0);
    EXPECT_NEAR(calc.K, 0.2, 1e-12);
    EXPECT_NEAR(calc.C, 0.75, 1e-12);
}

TEST(StoreCalc, ValuesAreHeldToTheFieldRanges)
{
    TStoreCalc calc = averageRoom();
    calc.SetDensity(0.0); // would divide the mass by 0
    EXPECT_EQ(calc.ro, 0.1);
    EXPECT_NEAR(calc.V, 21600.0, 1e-6);
    calc.SetHeatTransferCoeff(500.0);
    EXPECT_EQ(calc.h, 100.0);
    calc.SetSpecificHeat(-1.0);
    EXPECT_EQ(calc.Cp, 0.1);

    // a resistance-only material (no density, no specific heat) cannot empty the contents
    calc = averageRoom();
    calc.TakeMaterial(TMaterial{50.0, 0.0, 0.0, 0.0, 0.18});
    EXPECT_EQ(calc.ro, 0.1);
    EXPECT_EQ(calc.Cp, 0.1);
    EXPECT_TRUE(std::isfinite(calc.V));

    // a material: density and specific heat, the mass kept
    calc = averageRoom();
    calc.TakeMaterial(TMaterial{100.0, 0.13, 500.0, 1.6, 0.0});
    EXPECT_EQ(calc.ro, 500.0);
    EXPECT_EQ(calc.Cp, 1.6);
    EXPECT_NEAR(calc.V, 2160.0 / 500.0, 1e-12);
    EXPECT_NEAR(calc.C, 2160.0 * 1.6 / 3600.0, 1e-12);
}

TEST(StoreCalc, TimeConstantWithoutConductance)
{
    TStoreCalc calc;
    calc.C = 1.0;
    EXPECT_EQ(calc.TimeConstant(), StoreNoTimeConstant);
    calc.C = 0.0;
    EXPECT_EQ(calc.TimeConstant(), 0.0);
    EXPECT_EQ(calc.VolumeShare(), 0.0); // no room volume
}
