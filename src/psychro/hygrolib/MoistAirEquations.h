#pragma once
// The moist-air equations of the ASHRAE Handbook - Fundamentals (2017, SI), chapter 1
// "Psychrometrics", perfect-gas relations:
//   eq. 3   standard atmosphere       p = 101.325 (1 - 2.25577e-5 Z)^5.2559
//   eq. 5   saturation pressure over ice, -100..0 degC (Hyland and Wexler 1983)
//   eq. 6   saturation pressure over liquid water, 0..200 degC (Hyland and Wexler 1983)
//   eq. 20  humidity ratio            W = 0.621945 pw / (p - pw)
//   eq. 26  specific volume           v = 0.287042 (t + 273.15)(1 + 1.607858 W) / p
//   eq. 30  enthalpy                  h = 1.006 t + W (2501 + 1.86 t)
//   eq. 33  wet bulb at or above freezing, eq. 35 below freezing
// Density of moist air is (1 + W)/v (eq. 11 with eq. 26); its specific heat per kg of dry
// air is 1.006 + 1.86 W, the derivative of eq. 30 at constant W.
//
// Internal to the library: plain functions on doubles, no status, no checks.
namespace hygro {

constexpr double kKelvin = 273.15;
// Eqs. 5 and 6 meet at 273.16000060 K (the triple point); switching there keeps the
// saturation curve continuous so that its inverse (the dew point) is well defined.
constexpr double kIceWaterSwitch = 273.16000059721; // K
constexpr double kMolarRatio = 0.621945;
constexpr double kTempLow = -100.0;  // degC, lower end of eq. 5
constexpr double kTempHigh = 200.0;  // degC, upper end of eq. 6

// ln of the saturation pressure in kPa at absolute temperature T (K); *dlnp receives
// d(ln p)/dT when not null.
double LnSatPressure(double T, double *dlnp);
// Saturation pressure in kPa at t degC.
double SatPressureAt(double t);
// Temperature (degC) at which the saturation pressure is p kPa (p > 0): the inverse of
// eqs. 5 and 6, within 1e-11 K (from -103 to 207 degC a piecewise fit of the inverse, beyond
// that Newton's method).
double TempAtSatPressure(double p);
// The same by Newton's method alone, converged to about 1e-12 K.
double TempAtSatPressureBySearch(double p);

inline double HumidityFromVapour(double pv, double P) { return kMolarRatio * pv / (P - pv); }
inline double VapourFromHumidity(double W, double P) { return P * W / (kMolarRatio + W); }
inline double MoistEnthalpy(double t, double W) { return 1.006 * t + W * (2501.0 + 1.86 * t); }
inline double SpecificVolume(double t, double W, double P)
{
    return 0.287042 * (t + kKelvin) * (1.0 + 1.607858 * W) / P;
}
inline double MoistDensity(double t, double W, double P) { return (1.0 + W) / SpecificVolume(t, W, P); }

// Coefficients of the psychrometric equation solved for W, linear-fractional in t:
//   W(t, tw) = (A - 1.006 t) / (B + 1.86 t)
// with eq. 33 when tw >= 0 and eq. 35 below, and the derivatives of A and B in tw.
struct TWetBulbLine {
    double A;
    double B;
    double dA; // dA/dtw
    double dB; // dB/dtw
};
TWetBulbLine WetBulbLine(double tw, double P);
// The same line without the derivatives, from pws, the saturation pressure at tw (the same
// A and B to the last bit).
TWetBulbLine WetBulbLineFrom(double tw, double P, double pws);
inline double HumidityOnLine(const TWetBulbLine &L, double t) { return (L.A - 1.006 * t) / (L.B + 1.86 * t); }
// Humidity ratio of air at dry bulb t and thermodynamic wet bulb tw.
double HumidityFromWetBulb(double t, double tw, double P);
// Thermodynamic wet bulb of air at dry bulb t and humidity ratio W (0 <= W <= Ws(t)),
// with its dew point td; twMax is t, or just below the boiling point at P when t is above
// it. Where eqs. 33 and 35 both have a root (a narrow band of W just above freezing), the
// root at or above 0 degC is returned.
double WetBulbFromHumidity(double t, double W, double P, double td, double twMax);

// Dry-air transport properties from Sutherland's law (constants of F. M. White,
// "Viscous Fluid Flow", table 1-2/1-3): conductivity in kW/(m K), viscosity in Pa s.
struct TAirTransport {
    double Conductivity;
    double Viscosity;
};
TAirTransport AirTransport(double t);

// Saturated air: humidity ratio and enthalpy at t.
inline double SatHumidityAt(double t, double P) { return HumidityFromVapour(SatPressureAt(t), P); }
inline double SatEnthalpyAt(double t, double P) { return MoistEnthalpy(t, SatHumidityAt(t, P)); }

// Brent's bracketed root finder: expects f(lo) and f(hi) of opposite sign (or zero) and
// returns a root within the bracket to about tol.
template <typename F> double SolveBrent(F f, double lo, double hi, double flo, double fhi, double tol);

} // namespace hygro

#include "MoistAirEquations.inl"
