#include "psychro/VentilationAir.h"

#include <cmath>

#include "psychro/AirStateText.h"
#include "psychro/hygrolib/MoistAirEquations.h"
#include "psychro/hygrolib/hygrolib.h"

TEnthalpyDensity EnthalpyAndDensity(double pressure, double dryBulb, double rh)
{
    using namespace hygro;
    if (std::isfinite(pressure) && pressure > 0 && dryBulb >= kTempLow && dryBulb <= kTempHigh && rh >= 0 &&
        rh <= 1) {
        const double ps = SatPressureAt(dryBulb);
        if (ps < pressure) {
            const double W = HumidityFromVapour(rh * ps, pressure);
            return {MoistEnthalpy(dryBulb, W), MoistDensity(dryBulb, W, pressure)};
        }
    }
    TMoistAirState state;
    SetState(&state, pressure, dryBulb, rh, HYGRO_DB_RH);
    if (PsyGaveNoAnswer())
        return {std::nan(""), std::nan("")};
    return {state.Enthalpy, state.Density};
}
