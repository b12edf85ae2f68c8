#include "document/ResultTexts.h"

#include "services/Format.h"
#include "units/Units.h"

namespace {

// A value of `kind` stored in its first unit, in `unit` with that unit's format and name.
std::string inUnit(TUnitsType kind, int unit, double value)
{
    const TUnitConversion c = UnitConversion(kind, unit, 0);
    return Format(c.Format, ToDisplay(c.Offset, c.Factor, value)) + " " + c.Name;
}

std::string peakText(const TSolveResults &r, int dutyUnit)
{
    // kW is shown to 0.1 kW, as the status panel does; other units in their own format.
    const std::string peak =
        ClampUnit(utDutyPrim, dutyUnit) == 0 ? Format("%0.1f kW", r.Peak) : inUnit(utDutyPrim, dutyUnit, r.Peak);
    return peak + Format(" at %0.2d:00", r.DesignHour);
}

} // namespace

std::string LoadStatusText(const TSolveResults &r, double floorArea, int dutyUnit, int rateUnit)
{
    const bool si = ClampUnit(utDutyPrim, dutyUnit) == 0 && ClampUnit(utDutyRate, rateUnit) == 0;
    if (si && !r.LoadText.empty())
        return r.LoadText;
    const double rate = floorArea > 0 ? r.DayPeak * 1000 / floorArea : 0.0; // W/m²
    if (si)
        return Format(" %0.1f kW (%0.0f W/m²)", r.DayPeak, rate);
    return " " + inUnit(utDutyPrim, dutyUnit, r.DayPeak) + " (" + inUnit(utDutyRate, rateUnit, rate) + ")";
}

std::string DesignHourText(const TSolveResults &r, int dutyUnit)
{
    return "Peak " + peakText(r, dutyUnit) + ", the design hour within the plant running hours";
}

std::string PeakAtHourText(const TSolveResults &r, int dutyUnit)
{
    return "peak " + peakText(r, dutyUnit);
}
