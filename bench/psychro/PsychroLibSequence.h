#pragma once
// The comparison baseline of the psychrometrics benchmarks: a re-statement of the published
// moist-air equations of the ASHRAE Handbook - Fundamentals (2017, SI) ch. 1 in the call
// sequence of PsychroLib, the public MIT-licensed library of those equations
// (github.com/psychrometrics/psychrolib, src/c/psychrolib.c of version 2.5, SI branch):
// Hyland-Wexler saturation pressure with its pow() terms switched at the triple point, the
// dew point by Newton-Raphson on ln(pws) with the analytic slope, the wet bulb by bisection
// between dew point and dry bulb, both at PsychroLib's default SI tolerance of 0.001 K, its
// floor of 1e-7 under humidity ratios, and one call per output. Units as there: Pa, J/kg.
// Its range and iteration checks, which abort the program in PsychroLib, are evaluated the
// same way but only counted, so that their cost stays in the figures.
//
// It is written for timing, not used by the program.
namespace plseq {

double GetSatVapPres(double TDryBulb);
double GetHumRatioFromVapPres(double VapPres, double Pressure);
double GetVapPresFromHumRatio(double HumRatio, double Pressure);
double GetTDewPointFromVapPres(double TDryBulb, double VapPres);
double GetTDewPointFromHumRatio(double TDryBulb, double HumRatio, double Pressure);
double GetHumRatioFromTDewPoint(double TDewPoint, double Pressure);
double GetHumRatioFromTWetBulb(double TDryBulb, double TWetBulb, double Pressure);
double GetTWetBulbFromHumRatio(double TDryBulb, double HumRatio, double Pressure);
double GetHumRatioFromRelHum(double TDryBulb, double RelHum, double Pressure);
double GetRelHumFromHumRatio(double TDryBulb, double HumRatio, double Pressure);
double GetTWetBulbFromRelHum(double TDryBulb, double RelHum, double Pressure);
double GetHumRatioFromEnthalpyAndTDryBulb(double MoistAirEnthalpy, double TDryBulb);
double GetMoistAirEnthalpy(double TDryBulb, double HumRatio);
double GetMoistAirVolume(double TDryBulb, double HumRatio, double Pressure);
double GetMoistAirDensity(double TDryBulb, double HumRatio, double Pressure);

// The outputs of one complete state (the fields that PsychroLib has a call for).
struct TOutputs {
    double TWetBulb, HumRatio, Enthalpy, RelHum, TDewPoint, VapPres, SatVapPres, Density;
};

// One call per output, in the order a user of PsychroLib would make them.
TOutputs FromTWetBulb(double TDryBulb, double TWetBulb, double Pressure);
TOutputs FromRelHum(double TDryBulb, double RelHum, double Pressure);
TOutputs FromEnthalpy(double TDryBulb, double MoistAirEnthalpy, double Pressure);
TOutputs FromHumRatio(double TDryBulb, double HumRatio, double Pressure);
TOutputs FromTDewPoint(double TDryBulb, double TDewPoint, double Pressure);

// Range checks that failed since the program started (0 for the benchmark's states).
long FailedChecks();

} // namespace plseq
