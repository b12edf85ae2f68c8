#include "loads/ProfileAxis.h"

#include <algorithm>
#include <cmath>

TAxisRange ViewerAxisRange(const TDailyProfile &profile, bool bars)
{
    const TProfileMaxMin m = ProfileMaxMin(profile);
    TAxisRange r{m.Min >= 0.0 ? m.Min * 0.9 : m.Min * 1.1, m.Max > 0.0 ? m.Max * 1.1 : m.Max * 0.9};
    if (bars) {
        r.Hi = std::max(r.Hi, 0.0);
        r.Lo = std::min(r.Lo, 0.0);
    }
    return r;
}

std::optional<TAxisRange> EditorAxisRange(const TDailyProfile &profile)
{
    const TProfileMaxMin m = ProfileMaxMin(profile);
    const TAxisRange r{m.Min - std::fabs(m.Min) * 0.1, m.Max * 1.1};
    if (!(r.Lo < r.Hi))
        return std::nullopt;
    return r;
}

double NiceTickInterval(double span)
{
    if (!(span > 0) || !std::isfinite(span))
        return 1.0;
    const double raw = span / 6.0;
    const double scale = std::pow(10.0, std::floor(std::log10(raw)));
    for (double step : {1.0, 2.0, 5.0})
        if (raw <= step * scale)
            return step * scale;
    return 10.0 * scale;
}
