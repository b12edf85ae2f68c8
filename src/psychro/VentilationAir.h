#pragma once
// The two moist-air figures a ventilation gain needs, worked out without completing the
// whole air state (no wet bulb or dew point search): the same values SetState gives for
// a dry bulb and relative humidity pair.
struct TEnthalpyDensity {
    double Enthalpy; // kJ/kg dry air
    double Density;  // kg/m³ moist air
};

// Pressure kPa, dry bulb °C, relative humidity as a fraction. Inside the range where air
// can exist (-100..200 °C, 0..1, vapour below the pressure) the figures come straight from
// the moist-air equations; outside it SetState decides, with its corrections. An argument
// that is not a finite number gives NaN figures: there is no state to stand for it.
TEnthalpyDensity EnthalpyAndDensity(double pressure, double dryBulb, double rh);
