#pragma once
// The value axis of the charts that draw a daily profile.
#include <optional>

#include "engine/DailyProfile.h"

struct TAxisRange {
    double Lo;
    double Hi;
};

// The library browser and the viewer: upper end max × 1.1 when max is positive, else
// max × 0.9; lower end min × 0.9 when min is zero or positive, else min × 1.1. Bars are
// drawn from 0, so in bar mode the range also takes in 0.
TAxisRange ViewerAxisRange(const TDailyProfile &profile, bool bars);

// The profile editor: min − |min| × 0.1 to max × 1.1; none when that lower end is not
// below the upper end (a flat profile at or below zero), and the axis stays as it was.
std::optional<TAxisRange> EditorAxisRange(const TDailyProfile &profile);

// A tick interval of 1, 2 or 5 times a power of ten giving about six ticks over the span
// (1 for an empty span).
double NiceTickInterval(double span);
