#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "psychro/VentilationAir.h"
#include "psychro/hygrolib/hygrolib.h"

// The shortcut must give exactly what the complete state gives, inside and outside the
// range where air can exist.
TEST(VentilationAir, SameFiguresAsTheCompleteState)
{
    for (double p : {60.0, 84.5, 101.325, 130.0})
        for (double t = -60; t <= 130; t += 7.3)
            for (double rh : {-0.2, 0.0, 0.05, 0.5, 0.93, 1.0, 1.3}) {
                SCOPED_TRACE(testing::Message() << p << " kPa " << t << " °C " << rh);
                TMoistAirState s;
                SetState(&s, p, t, rh, HYGRO_DB_RH);
                const TEnthalpyDensity fast = EnthalpyAndDensity(p, t, rh);
                EXPECT_EQ(fast.Enthalpy, s.Enthalpy);
                EXPECT_EQ(fast.Density, s.Density);
            }
}

// A value that is not a number gives no figures, not those of a made-up state.
TEST(VentilationAir, NonFiniteInputGivesNaN)
{
    const double nan = std::nan("");
    for (const auto &[p, t, rh] : {std::tuple{nan, 20.0, 0.5}, std::tuple{101.325, nan, 0.5},
                                   std::tuple{101.325, 20.0, nan}, std::tuple{101.325, HUGE_VAL, 0.5}}) {
        const TEnthalpyDensity v = EnthalpyAndDensity(p, t, rh);
        EXPECT_TRUE(std::isnan(v.Enthalpy)) << p << " " << t << " " << rh;
        EXPECT_TRUE(std::isnan(v.Density)) << p << " " << t << " " << rh;
    }
}
