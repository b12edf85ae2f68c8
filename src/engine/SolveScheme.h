#pragma once
// How the room solve integrates the design day.
//
//   Classic   one explicit step of TimeConst (0.1 h) per hourly slot, marched day after day
//             until the watched profile repeats; the default, and the scheme of every
//             stored result.
//   Accurate  the periodic day of the same network solved to full accuracy: every capacity
//             kept, each hour's inputs held over the hour, hourly means reported
//             (engine/AccurateSolve.cpp).
#include <optional>
#include <string_view>

enum class TSolveScheme { Classic, Accurate };

// "Classic" or "Accurate": the stored text of the setting and the name shown.
const char *SchemeName(TSolveScheme scheme);
// The scheme of a stored text or a command-line value, without regard to case; none for
// any other text.
std::optional<TSolveScheme> SchemeFromName(std::string_view name);
