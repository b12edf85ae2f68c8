#pragma once
// The texts that show a solve's results to the user in the chosen units: the load of the
// status panel and the design hour with its peak.
#include <string>

#include "engine/PlantSolve.h"

// The day's peak cooling and its rate per floor area, as the status panel shows it. In the
// first (SI) units this is the result's own text, " %0.1f kW (%0.0f W/m²)"; in other units the
// units' display formats and names (" 4094 Btu/hr (32.0 Btu/hr·ft²)"). `dutyUnit` is a unit
// of utDutyPrim, `rateUnit` of utDutyRate; `floorArea` in m² (none: no rate).
std::string LoadStatusText(const TSolveResults &results, double floorArea, int dutyUnit, int rateUnit);

// The design hour and the peak within the plant running hours:
// "Peak 1.4 kW at 15:00, the design hour within the plant running hours".
std::string DesignHourText(const TSolveResults &results, int dutyUnit);

// The peak alone for a title: "peak 1.4 kW at 15:00".
std::string PeakAtHourText(const TSolveResults &results, int dutyUnit);
