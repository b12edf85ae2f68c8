#include "MoistAirEquations.h"

#include <cmath>
#include <vector>

namespace hygro {

namespace {

// ASHRAE Handbook - Fundamentals (2017, SI) ch. 1, eq. 5 (over ice) and eq. 6 (over
// liquid water): ln(pws / Pa) as a function of T in K.
constexpr double C1 = -5.6745359E+03;
constexpr double C2 = 6.3925247E+00;
constexpr double C3 = -9.6778430E-03;
constexpr double C4 = 6.2215701E-07;
constexpr double C5 = 2.0747825E-09;
constexpr double C6 = -9.4840240E-13;
constexpr double C7 = 4.1635019E+00;
constexpr double C8 = -5.8002206E+03;
constexpr double C9 = 1.3914993E+00;
constexpr double C10 = -4.8640239E-02;
constexpr double C11 = 4.1764768E-05;
constexpr double C12 = -1.4452093E-08;
constexpr double C13 = 6.5459673E+00;

const double kLnPaPerKPa = std::log(1000.0);

// The psychrometric equation solved for W as W = (A - 1.006 t)/(B + 1.86 t):
// eq. 33 (liquid water on the bulb) or eq. 35 (ice on the bulb).
TWetBulbLine LineFor(double tw, double P, bool ice)
{
    double dlnp = 0.0;
    const double pws = std::exp(LnSatPressure(tw + kKelvin, &dlnp));
    const double dpws = pws * dlnp;
    const double den = P - pws;
    const double Ws = kMolarRatio * pws / den;
    const double dWs = kMolarRatio * P * dpws / (den * den);
    TWetBulbLine L;
    if (ice) {
        L.A = (2830.0 - 0.24 * tw) * Ws + 1.006 * tw;
        L.dA = -0.24 * Ws + (2830.0 - 0.24 * tw) * dWs + 1.006;
        L.B = 2830.0 - 2.1 * tw;
        L.dB = -2.1;
    } else {
        L.A = (2501.0 - 2.326 * tw) * Ws + 1.006 * tw;
        L.dA = -2.326 * Ws + (2501.0 - 2.326 * tw) * dWs + 1.006;
        L.B = 2501.0 - 4.186 * tw;
        L.dB = -4.186;
    }
    return L;
}

// Safeguarded Newton on an increasing function with f(lo) <= 0 <= f(hi).
template <typename F> double SolveIncreasing(F f, double lo, double hi, double flo, double fhi)
{
    double x = (fhi - flo) > 0.0 ? hi - fhi * (hi - lo) / (fhi - flo) : 0.5 * (lo + hi);
    for (int i = 0; i < 100; ++i) {
        double df = 0.0;
        const double fx = f(x, &df);
        if (fx == 0.0)
            return x;
        if (fx < 0.0)
            lo = x;
        else
            hi = x;
        double xn = x - fx / df;
        const bool newton = df > 0.0 && xn > lo && xn < hi;
        if (!newton)
            xn = 0.5 * (lo + hi);
        // A Newton step below 1e-7 K leaves an error far below 1e-12 K (the curvature of
        // W(tw) is small); a bisection step only ends the search when the bracket is spent.
        if (newton ? std::fabs(xn - x) <= 1e-7 : std::fabs(hi - lo) <= 1e-13 * (1.0 + std::fabs(x)))
            return xn;
        x = xn;
    }
    return x;
}

} // namespace

double LnSatPressure(double T, double *dlnp)
{
    const double lnT = std::log(T);
    double lnp, d;
    if (T <= kIceWaterSwitch) {
        lnp = C1 / T + C2 + T * (C3 + T * (C4 + T * (C5 + T * C6))) + C7 * lnT;
        d = -C1 / (T * T) + C3 + T * (2.0 * C4 + T * (3.0 * C5 + T * 4.0 * C6)) + C7 / T;
    } else {
        lnp = C8 / T + C9 + T * (C10 + T * (C11 + T * C12)) + C13 * lnT;
        d = -C8 / (T * T) + C10 + T * (2.0 * C11 + T * 3.0 * C12) + C13 / T;
    }
    if (dlnp)
        *dlnp = d;
    return lnp - kLnPaPerKPa;
}

double SatPressureAt(double t) { return std::exp(LnSatPressure(t + kKelvin, nullptr)); }

namespace {

// Eqs. 5 and 6 rise monotonically from 100 K to 1000 K; pressures beyond that span answer
// with its ends (both far outside the range callers accept).
constexpr double kTMin = 100.0, kTMax = 1000.0;

// ln p at T on the branch asked for (ice or water), with its slope.
double LnSatPressureOn(double T, bool ice, double *dlnp)
{
    const double lnT = std::log(T);
    if (ice) {
        *dlnp = -C1 / (T * T) + C3 + T * (2.0 * C4 + T * (3.0 * C5 + T * 4.0 * C6)) + C7 / T;
        return C1 / T + C2 + T * (C3 + T * (C4 + T * (C5 + T * C6))) + C7 * lnT - kLnPaPerKPa;
    }
    *dlnp = -C8 / (T * T) + C10 + T * (2.0 * C11 + T * 3.0 * C12) + C13 / T;
    return C8 / T + C9 + T * (C10 + T * (C11 + T * C12)) + C13 * lnT - kLnPaPerKPa;
}

// ln p and its slope at T for the dew point search: one division instead of four.
double LnSatPressureForSearch(double T, double *dlnp)
{
    const double lnT = std::log(T);
    const double u = 1.0 / T;
    if (T <= kIceWaterSwitch) {
        *dlnp = u * (C7 - C1 * u) + C3 + T * (2.0 * C4 + T * (3.0 * C5 + T * 4.0 * C6));
        return C1 * u + C2 + T * (C3 + T * (C4 + T * (C5 + T * C6))) + C7 * lnT - kLnPaPerKPa;
    }
    *dlnp = u * (C13 - C8 * u) + C10 + T * (2.0 * C11 + T * 3.0 * C12);
    return C8 * u + C9 + T * (C10 + T * (C11 + T * C12)) + C13 * lnT - kLnPaPerKPa;
}

// Newton's method on ln pws from T (K) until the step is spent. ln pws is increasing and
// concave in T, so Newton converges monotonically; after a step below 1e-6 K the error is
// about (d2/2d1) dT^2 < 1e-14 K, so the step is taken and the search ends.
double NewtonOnLnSatPressure(double lnp, double T)
{
    for (int i = 0; i < 60; ++i) {
        double d = 0.0;
        const double g = LnSatPressureForSearch(T, &d) - lnp;
        double Tn = T - g / d;
        if (Tn < kTMin)
            Tn = kTMin;
        if (Tn > kTMax)
            Tn = kTMax;
        const bool done = std::fabs(Tn - T) <= 1e-6;
        T = Tn;
        if (done)
            break;
    }
    return T;
}

// Start of the search from the Magnus form (within a few tenths of a kelvin from -60 to
// 100 degC), in K.
double MagnusStart(double lnp)
{
    const double a = lnp - std::log(0.61121);
    double t = a >= 0.0 ? 243.12 * a / (17.62 - a) : 272.62 * a / (22.46 - a);
    if (!(t > -150.0 && t < 350.0))
        t = a >= 0.0 ? 350.0 : -150.0; // past the pole of the Magnus form
    return t + kKelvin;
}

// T(ln p) between 170 K and 480 K as quintic Hermite pieces (value, slope and curvature at
// both ends) on a grid of ln p with a node on the triple point, where the slope of the
// curve jumps from ice to water. Within 1e-11 K of the root of eqs. 5 and 6 (the pieces'
// error falls with the sixth power of the grid step), without a search.
class TSatInverse {
public:
    TSatInverse()
    {
        double d = 0.0;
        lnpTriple_ = LnSatPressureOn(kIceWaterSwitch, true, &d);
        first_ = static_cast<int>(std::floor((LnSatPressure(170.0, nullptr) - lnpTriple_) * kPerUnit));
        last_ = static_cast<int>(std::ceil((LnSatPressure(480.0, nullptr) - lnpTriple_) * kPerUnit));
        for (int k = first_; k < last_; ++k) {
            const bool ice = k < 0; // the piece lies below the triple point
            double m0, a0, m1, a1;
            const double p0 = Node(k, ice, &m0, &a0);
            const double p1 = Node(k + 1, ice, &m1, &a1);
            const double dp = p1 - p0;
            pieces_.push_back({p0, m0, 0.5 * a0, 10.0 * dp - 6.0 * m0 - 4.0 * m1 - 1.5 * a0 + 0.5 * a1,
                               -15.0 * dp + 8.0 * m0 + 7.0 * m1 + 1.5 * a0 - a1,
                               6.0 * dp - 3.0 * m0 - 3.0 * m1 - 0.5 * a0 + 0.5 * a1});
        }
    }

    // T (K) for ln p, or 0 outside the table.
    double At(double lnp) const
    {
        const double u = (lnp - lnpTriple_) * kPerUnit - first_;
        if (!(u >= 0.0 && u < static_cast<double>(last_ - first_)))
            return 0.0;
        const int k = static_cast<int>(u); // u >= 0: truncation is the floor
        const TPiece &p = pieces_[static_cast<std::size_t>(k)];
        const double s = u - k;
        return p.c[0] + s * (p.c[1] + s * (p.c[2] + s * (p.c[3] + s * (p.c[4] + s * p.c[5]))));
    }

private:
    static constexpr int kPerUnit = 10; // nodes per unit of ln p

    struct TPiece {
        double c[6]; // T = sum c[i] s^i over the piece, s = 0..1
    };

    // T at node k (Newton to convergence) and, on one side of the triple point, its first
    // and second derivatives in ln p per grid step (dT/dlnp = 1/f', d2T/dlnp2 = -f''/f'^3
    // with f = ln p(T)).
    double Node(int k, bool ice, double *slope, double *curvature) const
    {
        const double lnp = lnpTriple_ + static_cast<double>(k) / kPerUnit;
        const double T = k == 0 ? kIceWaterSwitch : NewtonOnLnSatPressure(lnp, MagnusStart(lnp));
        double f1 = 0.0;
        LnSatPressureOn(T, ice, &f1);
        const double f2 = ice ? 2.0 * C1 / (T * T * T) + 2.0 * C4 + 6.0 * C5 * T + 12.0 * C6 * T * T - C7 / (T * T)
                              : 2.0 * C8 / (T * T * T) + 2.0 * C11 + 6.0 * C12 * T - C13 / (T * T);
        constexpr double h = 1.0 / kPerUnit;
        *slope = h / f1;
        *curvature = -h * h * f2 / (f1 * f1 * f1);
        return T;
    }

    double lnpTriple_ = 0.0;
    int first_ = 0, last_ = 0;
    std::vector<TPiece> pieces_;
};

} // namespace

namespace {

// ln p of a pressure, or false when it is beyond the span of eqs. 5 and 6 (*T := its end).
bool LnPressureInSpan(double p, double *lnp, double *T)
{
    static const double lnpMin = LnSatPressure(kTMin, nullptr);
    static const double lnpMax = LnSatPressure(kTMax, nullptr);
    *lnp = std::log(p);
    if (!(*lnp > lnpMin)) {
        *T = kTMin;
        return false;
    }
    if (!(*lnp < lnpMax)) {
        *T = kTMax;
        return false;
    }
    return true;
}

} // namespace

double TempAtSatPressure(double p)
{
    static const TSatInverse table;
    double lnp, T;
    if (LnPressureInSpan(p, &lnp, &T)) {
        T = table.At(lnp);
        if (!(T > 0.0))
            T = NewtonOnLnSatPressure(lnp, MagnusStart(lnp));
    }
    return T - kKelvin;
}

double TempAtSatPressureBySearch(double p)
{
    double lnp, T;
    if (LnPressureInSpan(p, &lnp, &T))
        T = NewtonOnLnSatPressure(lnp, MagnusStart(lnp));
    return T - kKelvin;
}

TWetBulbLine WetBulbLine(double tw, double P) { return LineFor(tw, P, tw < 0.0); }

TWetBulbLine WetBulbLineFrom(double tw, double P, double pws)
{
    const double Ws = kMolarRatio * pws / (P - pws);
    TWetBulbLine L;
    if (tw < 0.0) {
        L.A = (2830.0 - 0.24 * tw) * Ws + 1.006 * tw;
        L.B = 2830.0 - 2.1 * tw;
        L.dB = -2.1;
    } else {
        L.A = (2501.0 - 2.326 * tw) * Ws + 1.006 * tw;
        L.B = 2501.0 - 4.186 * tw;
        L.dB = -4.186;
    }
    L.dA = 0.0; // not worked out here
    return L;
}

double HumidityFromWetBulb(double t, double tw, double P)
{
    return HumidityOnLine(WetBulbLineFrom(tw, P, SatPressureAt(tw)), t);
}

double WetBulbFromHumidity(double t, double W, double P, double td, double twMax)
{
    auto residual = [&](double tw, bool ice, double *df) {
        const TWetBulbLine L = LineFor(tw, P, ice);
        const double den = L.B + 1.86 * t;
        const double num = L.A - 1.006 * t;
        if (df)
            *df = (L.dA * den - num * L.dB) / (den * den);
        return num / den - W;
    };
    bool ice = twMax < 0.0;
    double hi = twMax;
    // Above a dew point of 0 degC the root of eq. 33 lies above it: the wet bulb is at least
    // the dew point, where eq. 33 gives W less (t - td)(1.006 + 1.86 W)/(B + 1.86 t).
    if (!ice && !(td > 1e-6)) {
        const double f0 = residual(0.0, false, nullptr);
        if (f0 > 0.0) {
            ice = true;
            hi = 0.0;
        }
    }
    double lo = ice ? td : std::fmax(td, 0.0);
    if (!(lo < hi))
        lo = hi - 1.0;
    const double flo = residual(lo, ice, nullptr);
    const double fhi = residual(hi, ice, nullptr);
    if (flo >= 0.0)
        return lo;
    if (fhi <= 0.0)
        return hi;
    return SolveIncreasing([&](double tw, double *df) { return residual(tw, ice, df); }, lo, hi, flo, fhi);
}

TAirTransport AirTransport(double t)
{
    const double r = (t + kKelvin) / 273.0;
    const double sr = std::sqrt(r);
    TAirTransport a;
    a.Conductivity = 0.0241e-3 * r * sr * (273.0 + 194.0) / (t + kKelvin + 194.0);
    a.Viscosity = 1.716e-5 * r * sr * (273.0 + 111.0) / (t + kKelvin + 111.0);
    return a;
}

} // namespace hygro
