// See PsychroLibSequence.h: the ASHRAE 2017 ch. 1 equations in PsychroLib's call sequence,
// SI units (Pa, J/kg), default tolerance 0.001 K.
#include "PsychroLibSequence.h"

#include <algorithm>
#include <cmath>

namespace plseq {

namespace {

constexpr double kTolerance = 0.001; // K, PsychroLib's default in SI
constexpr double kRda = 287.042;     // J/(kg K), gas constant of dry air (ch. 1)
constexpr double kBoundLow = -100.0; // degC, range of eqs. 5 and 6
constexpr double kBoundHigh = 200.0;
constexpr double kTriplePoint = 0.01; // degC
constexpr double kMinHumRatio = 1e-7; // kg/kg, the floor PsychroLib puts under humidity ratios
constexpr int kMaxIterations = 100;

long g_failed = 0;

void Check(bool condition)
{
    if (!condition)
        ++g_failed;
}

} // namespace

long FailedChecks() { return g_failed; }

// Eq. 5 (over ice) and eq. 6 (over water), switched at the triple point; Pa.
double GetSatVapPres(double TDryBulb)
{
    Check(TDryBulb >= kBoundLow && TDryBulb <= kBoundHigh);
    const double T = TDryBulb + 273.15;
    double lnPws;
    if (TDryBulb <= kTriplePoint)
        lnPws = -5.6745359E+03 / T + 6.3925247 - 9.677843E-03 * T + 6.2215701E-07 * T * T +
                2.0747825E-09 * std::pow(T, 3) - 9.484024E-13 * std::pow(T, 4) + 4.1635019 * std::log(T);
    else
        lnPws = -5.8002206E+03 / T + 1.3914993 - 4.8640239E-02 * T + 4.1764768E-05 * T * T -
                1.4452093E-08 * std::pow(T, 3) + 6.5459673 * std::log(T);
    return std::exp(lnPws);
}

// d ln(pws) / dT of eqs. 5 and 6.
double DLnPws(double TDryBulb)
{
    const double T = TDryBulb + 273.15;
    if (TDryBulb <= kTriplePoint)
        return 5.6745359E+03 / std::pow(T, 2) - 9.677843E-03 + 2 * 6.2215701E-07 * T +
               3 * 2.0747825E-09 * std::pow(T, 2) - 4 * 9.484024E-13 * std::pow(T, 3) + 4.1635019 / T;
    return 5.8002206E+03 / std::pow(T, 2) - 4.8640239E-02 + 2 * 4.1764768E-05 * T -
           3 * 1.4452093E-08 * std::pow(T, 2) + 6.5459673 / T;
}

// Eq. 20 and its inverse.
double GetHumRatioFromVapPres(double VapPres, double Pressure)
{
    Check(VapPres >= 0.0);
    return std::max(0.621945 * VapPres / (Pressure - VapPres), kMinHumRatio);
}

double GetVapPresFromHumRatio(double HumRatio, double Pressure)
{
    Check(HumRatio >= 0.0);
    const double W = std::max(HumRatio, kMinHumRatio);
    return Pressure * W / (0.621945 + W);
}

// Inverse of eqs. 5 and 6: Newton-Raphson on ln(pws) from the dry bulb.
double GetTDewPointFromVapPres(double TDryBulb, double VapPres)
{
    Check(VapPres >= GetSatVapPres(kBoundLow) && VapPres <= GetSatVapPres(kBoundHigh));
    const double lnVp = std::log(VapPres);
    double t = TDryBulb;
    double previous;
    int iterations = 1;
    do {
        previous = t;
        const double lnAt = std::log(GetSatVapPres(previous));
        t = previous - (lnAt - lnVp) / DLnPws(previous);
        t = std::clamp(t, kBoundLow, kBoundHigh);
        Check(iterations <= kMaxIterations);
        ++iterations;
    } while (std::fabs(t - previous) > kTolerance);
    return std::min(t, TDryBulb);
}

double GetTDewPointFromHumRatio(double TDryBulb, double HumRatio, double Pressure)
{
    Check(HumRatio >= 0.0);
    return GetTDewPointFromVapPres(TDryBulb, GetVapPresFromHumRatio(HumRatio, Pressure));
}

double GetHumRatioFromTDewPoint(double TDewPoint, double Pressure)
{
    return GetHumRatioFromVapPres(GetSatVapPres(TDewPoint), Pressure);
}

// Eqs. 33 (wet bulb at or above freezing) and 35 (below).
double GetHumRatioFromTWetBulb(double TDryBulb, double TWetBulb, double Pressure)
{
    Check(TWetBulb <= TDryBulb);
    const double pws = GetSatVapPres(TWetBulb);
    const double Wsstar = std::max(0.621945 * pws / (Pressure - pws), kMinHumRatio);
    double W;
    if (TWetBulb >= 0.0)
        W = ((2501.0 - 2.326 * TWetBulb) * Wsstar - 1.006 * (TDryBulb - TWetBulb)) /
            (2501.0 + 1.86 * TDryBulb - 4.186 * TWetBulb);
    else
        W = ((2830.0 - 0.24 * TWetBulb) * Wsstar - 1.006 * (TDryBulb - TWetBulb)) /
            (2830.0 + 1.86 * TDryBulb - 2.1 * TWetBulb);
    return std::max(W, kMinHumRatio);
}

// Eqs. 33 and 35 solved for the wet bulb by bisection between dew point and dry bulb.
double GetTWetBulbFromHumRatio(double TDryBulb, double HumRatio, double Pressure)
{
    Check(HumRatio >= 0.0);
    const double W = std::max(HumRatio, kMinHumRatio);
    const double dewPoint = GetTDewPointFromHumRatio(TDryBulb, W, Pressure);
    double hi = TDryBulb, lo = dewPoint;
    double tw = 0.5 * (lo + hi);
    int iterations = 1;
    while (hi - lo > kTolerance) {
        if (GetHumRatioFromTWetBulb(TDryBulb, tw, Pressure) > W)
            hi = tw;
        else
            lo = tw;
        tw = 0.5 * (lo + hi);
        Check(iterations <= kMaxIterations);
        ++iterations;
    }
    return tw;
}

// Eq. 12 with 22.
double GetHumRatioFromRelHum(double TDryBulb, double RelHum, double Pressure)
{
    Check(RelHum >= 0.0 && RelHum <= 1.0);
    return GetHumRatioFromVapPres(RelHum * GetSatVapPres(TDryBulb), Pressure);
}

double GetRelHumFromHumRatio(double TDryBulb, double HumRatio, double Pressure)
{
    Check(HumRatio >= 0.0);
    const double VapPres = GetVapPresFromHumRatio(HumRatio, Pressure);
    Check(VapPres >= 0.0);
    return VapPres / GetSatVapPres(TDryBulb);
}

double GetTWetBulbFromRelHum(double TDryBulb, double RelHum, double Pressure)
{
    Check(RelHum >= 0.0 && RelHum <= 1.0);
    return GetTWetBulbFromHumRatio(TDryBulb, GetHumRatioFromRelHum(TDryBulb, RelHum, Pressure), Pressure);
}

// Eq. 30 and its rearrangement for the humidity ratio.
double GetHumRatioFromEnthalpyAndTDryBulb(double MoistAirEnthalpy, double TDryBulb)
{
    return std::max((MoistAirEnthalpy / 1000.0 - 1.006 * TDryBulb) / (2501.0 + 1.86 * TDryBulb), kMinHumRatio);
}

double GetMoistAirEnthalpy(double TDryBulb, double HumRatio)
{
    Check(HumRatio >= 0.0);
    const double W = std::max(HumRatio, kMinHumRatio);
    return (1.006 * TDryBulb + W * (2501.0 + 1.86 * TDryBulb)) * 1000.0;
}

// Eq. 26, and eq. 11 for the density.
double GetMoistAirVolume(double TDryBulb, double HumRatio, double Pressure)
{
    Check(HumRatio >= 0.0);
    const double W = std::max(HumRatio, kMinHumRatio);
    return kRda * (TDryBulb + 273.15) * (1.0 + 1.607858 * W) / Pressure;
}

double GetMoistAirDensity(double TDryBulb, double HumRatio, double Pressure)
{
    Check(HumRatio >= 0.0);
    const double W = std::max(HumRatio, kMinHumRatio);
    return (1.0 + W) / GetMoistAirVolume(TDryBulb, W, Pressure);
}

namespace {

// The outputs that follow from dry bulb and humidity ratio, one call each.
TOutputs Rest(double t, double W, double P, double tw)
{
    TOutputs o;
    o.TWetBulb = tw;
    o.HumRatio = W;
    o.TDewPoint = GetTDewPointFromHumRatio(t, W, P);
    o.RelHum = GetRelHumFromHumRatio(t, W, P);
    o.VapPres = GetVapPresFromHumRatio(W, P);
    o.Enthalpy = GetMoistAirEnthalpy(t, W);
    o.Density = GetMoistAirDensity(t, W, P);
    o.SatVapPres = GetSatVapPres(t);
    return o;
}

} // namespace

TOutputs FromTWetBulb(double t, double tw, double P) { return Rest(t, GetHumRatioFromTWetBulb(t, tw, P), P, tw); }

TOutputs FromRelHum(double t, double rh, double P)
{
    const double W = GetHumRatioFromRelHum(t, rh, P);
    return Rest(t, W, P, GetTWetBulbFromHumRatio(t, W, P));
}

TOutputs FromEnthalpy(double t, double h, double P)
{
    const double W = GetHumRatioFromEnthalpyAndTDryBulb(h, t);
    return Rest(t, W, P, GetTWetBulbFromHumRatio(t, W, P));
}

TOutputs FromHumRatio(double t, double W, double P) { return Rest(t, W, P, GetTWetBulbFromHumRatio(t, W, P)); }

TOutputs FromTDewPoint(double t, double td, double P)
{
    const double W = GetHumRatioFromTDewPoint(td, P);
    return Rest(t, W, P, GetTWetBulbFromHumRatio(t, W, P));
}

} // namespace plseq
