#include "construction/StoreCalc.h"

#include <algorithm>
#include <cmath>

#include "construction/CompositeModel.h"
#include "services/Format.h"

namespace {

// Holds a value to a field's range; a value that is not a number takes the low bound.
double held(double value, TStoreCalcRange range)
{
    if (std::isnan(value))
        return range.Lo;
    return std::clamp(value, range.Lo, range.Hi);
}

} // namespace

void TStoreCalc::Recalc()
{
    M = ro * V;
    CalcK();
    CalcC();
}

void TStoreCalc::SetDensity(double value)
{
    ro = held(value, StoreDensityRange);
    V = M / ro;
    CalcC();
}

void TStoreCalc::SetVolume(double value)
{
    V = held(value, StoreVolumeRange);
    M = ro * V;
    CalcC();
}

void TStoreCalc::SetMass(double value)
{
    M = held(value, StoreMassRange);
    // a density of 0 (a calculator loaded from a path without one) cannot give a volume
    if (ro > 0.0)
        V = M / ro;
    CalcC();
}

void TStoreCalc::SetSpecificHeat(double value)
{
    Cp = held(value, StoreSpecificHeatRange);
    CalcC();
}

void TStoreCalc::SetHeatTransferCoeff(double value)
{
    h = held(value, StoreHeatTransferRange);
    CalcK();
}

void TStoreCalc::SetSurfaceArea(double value)
{
    A = held(value, StoreAreaRange);
    CalcK();
}

void TStoreCalc::ApplyPreset(TStorePreset preset)
{
    struct Ratios {
        double volume, area;
    };
    const Ratios r = preset == TStorePreset::Low       ? Ratios{0.008, 0.25}
                     : preset == TStorePreset::Average ? Ratios{0.02, 0.5}
                                                       : Ratios{0.05, 1.0};
    h = 10.0;
    ro = 800.0;
    Cp = 2.5;
    V = r.volume * RoomVolume;
    A = r.area * RoomVolume;
    Recalc();
}

void TStoreCalc::TakeMaterial(const TMaterial &material)
{
    SetDensity(material.ro);
    SetSpecificHeat(material.cp);
    CalcK();
}

double TStoreCalc::TimeConstant() const
{
    if (K != 0.0)
        return C / K;
    return C > 0.0 ? StoreNoTimeConstant : 0.0;
}

double TStoreCalc::VolumeShare() const
{
    return RoomVolume > 0.0 ? 100.0 * V / RoomVolume : 0.0;
}

std::string TStoreCalc::TimeText() const
{
    return Format("t = %0.1f hr", TimeConstant());
}
std::string TStoreCalc::CText() const
{
    return Format("C = %0.5g kW-hr/K", C);
}
std::string TStoreCalc::KText() const
{
    return Format("K = %0.5g KW/K", K);
}
std::string TStoreCalc::ShareText() const
{
    return Format("(%0.1f %% of room volume)", VolumeShare());
}
