#include "engine/SolveScheme.h"

#include <algorithm>
#include <cctype>

const char *SchemeName(TSolveScheme scheme)
{
    return scheme == TSolveScheme::Accurate ? "Accurate" : "Classic";
}

std::optional<TSolveScheme> SchemeFromName(std::string_view name)
{
    auto same = [name](std::string_view text) {
        return name.size() == text.size() && std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    if (same("Classic"))
        return TSolveScheme::Classic;
    if (same("Accurate"))
        return TSolveScheme::Accurate;
    return std::nullopt;
}
