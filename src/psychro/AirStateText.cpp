#include "psychro/AirStateText.h"

#include "services/FloatToStr.h"
#include "services/Format.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLowestDryBulb = -60.0;
constexpr double kHighestDryBulb = 99.0;

bool AllFinite(const TMoistAirState &s)
{
    const double *v = &s.Pressure;
    for (int i = 0; i < 15; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

// The state the library just wrote, or the error when it wrote none.
void RequireAnswer()
{
    if (PsyGaveNoAnswer())
        throw EAirStateError("Invalid air state");
}

} // namespace

bool PsyGaveNoAnswer()
{
    const int status = PsyStatus();
    return status == HYGRO_NOT_FINITE || status == HYGRO_BAD_PAIR || status == HYGRO_BAD_ARGUMENT;
}

TMoistAirState StateFromText(std::string_view text, double defaultRH, double P)
{
    double db, wb;
    const auto slash = text.find('/');
    if (slash != std::string_view::npos) {
        db = std::clamp(StrToFloat(text.substr(0, slash)), kLowestDryBulb, kHighestDryBulb);
        wb = std::min(StrToFloat(text.substr(slash + 1)), db);
        wb = std::max(wb, WetBulb(P, db, 0.01, HYGRO_DB_RH));
    } else {
        db = std::clamp(StrToFloat(text), kLowestDryBulb, kHighestDryBulb);
        wb = WetBulb(P, db, defaultRH, HYGRO_DB_RH);
    }
    TMoistAirState s;
    SetState(&s, P, db, wb, HYGRO_DB_WB);
    RequireAnswer();
    return s;
}

std::string PairToText(std::string_view fmt, double first, double second)
{
    return Format(fmt, first) + "/" + Format(fmt, second);
}

std::string StateToText(const TMoistAirState &s, std::string_view fmt)
{
    return PairToText(fmt, s.DryBulb, s.WetBulb);
}

std::string NormaliseStateText(std::string_view text, double defaultRH, double P)
{
    if (text.find('/') != std::string_view::npos)
        return StateToText(StateFromText(text, defaultRH, P), "%0.1f");
    return NormaliseStateText(StrToFloat(text), defaultRH, P);
}

std::string NormaliseStateText(double dryBulb, double defaultRH, double P)
{
    TMoistAirState s;
    SetState(&s, P, dryBulb, defaultRH, HYGRO_DB_RH);
    RequireAnswer();
    return StateToText(s, "%0.1f");
}

std::string CheckState(const TMoistAirState &s)
{
    if (s.DryBulb > 99.0)
        return "Dry bulb too high...";
    if (s.WetBulb > 99.0)
        return "Wet bulb too high...";
    if (s.DryBulb < -60.0)
        return "Dry bulb too low...";
    if (s.WetBulb < -60.0)
        return "Wet bulb too low...";
    if (s.WetBulb - s.DryBulb > 0.1)
        return "Wet Bulb > Dry Bulb °C...";
    if (s.RelHumidity < -0.01)
        return "Low Relative Humidity...";
    if (s.RelHumidity > 1.01)
        return "High Relative Humidity...";
    if (s.Humidity < -1e-5)
        return "Absolute Humidity < 0 g/kg...";
    if (PsyStatus() != 0)
        return "Bad data...";
    return {};
}

bool IsValidState(const TMoistAirState &s)
{
    return s.RelHumidity >= 0.0 && s.RelHumidity <= 1.0 && s.DryBulb >= s.WetBulb && s.Humidity >= 0.0;
}

void SolveState(TMoistAirState &s, int pairCode)
{
    TMoistAirState result{};
    try {
        AirState(&result, &s, pairCode);
    } catch (...) {
        throw EAirStateError("Invalid air state");
    }
    if (PsyGaveNoAnswer() || !AllFinite(result))
        throw EAirStateError("Invalid air state");
    // The solved state replaces the old one even when it fails the check: the caller
    // shows the message and keeps its own last valid state.
    s = result;
    const std::string message = CheckState(s);
    if (!message.empty())
        throw EAirStateError(message);
}
