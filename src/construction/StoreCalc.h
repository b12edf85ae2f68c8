#pragma once
// The contents storage calculator: the heat capacity C and the conductance K of a room's
// contents (furniture, fittings, stored goods) from their volume or mass, density, specific
// heat, exposed surface area and surface heat-transfer coefficient.
//
// Units: h W/m² K, ro kg/m³, Cp kJ/kg K, A m², V m³, M kg, C kWh/K, K kW/K, volumes m³.
#include <string>

struct TMaterial;

// The field ranges of the calculator, in the units above. Every setter holds its value to
// its range, so that a density or specific heat of 0 (a material that is only a resistance)
// never reaches a division.
struct TStoreCalcRange {
    double Lo, Hi;
};
inline constexpr TStoreCalcRange StoreDensityRange{0.1, 10000.0};
inline constexpr TStoreCalcRange StoreVolumeRange{0.1, 1e25};
inline constexpr TStoreCalcRange StoreMassRange{0.1, 1e25};
inline constexpr TStoreCalcRange StoreSpecificHeatRange{0.1, 100.0};
inline constexpr TStoreCalcRange StoreHeatTransferRange{1.0, 100.0};
inline constexpr TStoreCalcRange StoreAreaRange{0.1, 1e25};

enum class TStorePreset { Low, Average, High };

// The time constant C / K in hours: 1.7e308 for a positive C over K = 0, 0 for C = 0.
inline constexpr double StoreNoTimeConstant = 1.7e308;

class TStoreCalc {
public:
    // The kept values; each setter below runs the rule of its field.
    double RoomVolume = 0.0; // m³, floor area × floor-to-ceiling height
    double h = 0.0;          // W/m² K
    double ro = 0.0;         // kg/m³
    double Cp = 0.0;         // kJ/kg K
    double A = 0.0;          // m²
    double V = 0.0;          // m³
    double M = 0.0;          // kg
    double C = 0.0;          // kWh/K
    double K = 0.0;          // kW/K

    // K = h × 0.001 × A.
    void CalcK() { K = h * 0.001 * A; }
    // C = ro × Cp × V / 3600.
    void CalcC() { C = ro * Cp * V / 3600.0; }
    // M = ro × V, then K and C (after the kept values were set together).
    void Recalc();

    // The field rules, each on leaving its field:
    void SetDensity(double value);           // V = M / ro (the mass kept), then C
    void SetVolume(double value);            // M = ro × V, then C
    void SetMass(double value);              // V = M / ro, then C
    void SetSpecificHeat(double value);      // C
    void SetHeatTransferCoeff(double value); // K
    void SetSurfaceArea(double value);       // K

    // h = 10, ro = 800, Cp = 2.5 and from the room volume Vr: Low V = 0.008 Vr, A = 0.25 Vr;
    // Average V = 0.02 Vr, A = 0.5 Vr; High V = 0.05 Vr, A = Vr; then M, C and K.
    void ApplyPreset(TStorePreset preset);
    // A material chosen on the density or specific-heat caption: the density takes its ro
    // (V = M / ro, the mass kept) and the specific heat its cp; then C and K.
    void TakeMaterial(const TMaterial &material);

    // C / K in hours (see StoreNoTimeConstant).
    double TimeConstant() const;
    // 100 × V / room volume; 0 without a room volume.
    double VolumeShare() const;

    // The status texts: "t = %0.1f hr", "C = %0.5g kW-hr/K", "K = %0.5g KW/K", and beside
    // the volume "(%0.1f %% of room volume)".
    std::string TimeText() const;
    std::string CText() const;
    std::string KText() const;
    std::string ShareText() const;
};
