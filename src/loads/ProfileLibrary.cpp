#include "loads/ProfileLibrary.h"

#include <cmath>
#include <utility>

#include "services/DataFolders.h"
#include "services/FloatToStr.h"
#include "services/Format.h"
#include "services/Messages.h"
#include "units/StringParser.h"

// ---- categories ---------------------------------------------------------------------------

const std::array<std::string_view, ProfileCategoryCount> &ProfileCategories()
{
    static constexpr std::array<std::string_view, ProfileCategoryCount> names{
        "Temperature", "Radiation", "SHGF", "Load", "Relative Humidity", "Sol-Air", "Factor", "Mathematical"};
    return names;
}

std::string ProfileCategoryName(int index)
{
    if (index < 0 || index >= ProfileCategoryCount)
        return {};
    return std::string(ProfileCategories()[static_cast<std::size_t>(index)]);
}

std::string ProfileCategoriesText()
{
    std::string text;
    for (std::string_view name : ProfileCategories()) {
        if (!text.empty())
            text += "\r\n";
        text += name;
    }
    return text;
}

// ---- the library file ---------------------------------------------------------------------

std::filesystem::path ProfileLibraryPath() { return ProgramFilePath(std::string(ProfileLibraryFileName)); }

std::filesystem::path ProfileLibraryWritePath() { return UserCopyPath(std::string(ProfileLibraryFileName)); }

TDailyProfile ProfileFromLibraryText(std::string_view text)
{
    TDailyProfile profile;
    TStringParser parser{std::string(text)};
    for (int h = 0; h < TDailyProfile::Hours; ++h) {
        const std::string token = parser.NextToken();
        profile[static_cast<std::size_t>(h)] = TryStrToFloat(token).value_or(0.0);
    }
    return profile;
}

namespace {

// A value in the editor's format; a pattern that cannot format one float falls back to the
// shortest form rather than losing the value.
std::string formatCell(std::string_view format, double value)
{
    try {
        return ::Format(format, value);
    } catch (const EFormatError &) {
        return FloatToStr(value);
    }
}

} // namespace

std::string ProfileLibraryText(const TDailyProfile &profile, std::string_view format)
{
    std::string text;
    for (double v : profile) {
        text += formatCell(format, v);
        text += "  ";
    }
    return text;
}

std::string ProfileNotFoundText(std::string_view name)
{
    return "Profile " + std::string(name) + " not found in " + std::string(ProfileLibraryFileName);
}

TProfileLibrary::TProfileLibrary(std::filesystem::path path, std::filesystem::path writePath)
    : ini_(path), writePath_(writePath.empty() ? std::move(path) : std::move(writePath))
{
}

void TProfileLibrary::Reload()
{
    ini_ = TIniFile(ini_.FileName());
}

bool TProfileLibrary::Exists(std::string_view section, std::string_view name) const
{
    return !ini_.ReadString(section, name, "").empty();
}

std::optional<std::string> TProfileLibrary::FindSection(std::string_view section, std::string_view name) const
{
    if (!section.empty()) {
        if (Exists(section, name))
            return std::string(section);
        return std::nullopt;
    }
    for (const std::string &s : ini_.ReadSections())
        if (Exists(s, name))
            return s;
    return std::nullopt;
}

std::optional<TDailyProfile> TProfileLibrary::Read(std::string_view section, std::string_view name) const
{
    const std::optional<std::string> found = FindSection(section, name);
    if (!found)
        return std::nullopt;
    return ProfileFromLibraryText(ini_.ReadString(*found, name, ""));
}

std::string TProfileLibrary::Write(std::string_view section, std::string_view name, const TDailyProfile &profile,
                                   std::string_view format)
{
    TIniFile updated = ini_;
    updated.SetFileName(writePath_);
    updated.WriteString(section, name, ProfileLibraryText(profile, format));
    if (!updated.UpdateFile(true))
        return updated.error().empty() ? "Cannot write " + writePath_.string() : updated.error();
    ini_ = std::move(updated);
    return {};
}

bool ReadLibraryProfile(const TProfileLibrary &library, std::string_view section, std::string_view name,
                        TDailyProfile &profile)
{
    const std::optional<TDailyProfile> read = library.Read(section, name);
    if (!read) {
        ShowMessage(ProfileNotFoundText(name));
        return false;
    }
    profile = *read;
    return true;
}

// ---- the adjuster -------------------------------------------------------------------------

TDailyProfile AdjustProfile(const TDailyProfile &profile, double offset, double multiplier, int shift)
{
    const int s = ((shift % TDailyProfile::Hours) + TDailyProfile::Hours) % TDailyProfile::Hours;
    TDailyProfile result;
    for (int h = 0; h < TDailyProfile::Hours; ++h)
        result[static_cast<std::size_t>((h + s) % TDailyProfile::Hours)] =
            offset + profile[static_cast<std::size_t>(h)] * multiplier;
    return result;
}

// ---- the generator shapes -----------------------------------------------------------------

const std::array<TProfileShape, ProfileShapeCount> &ProfileShapes()
{
    static const std::array<TProfileShape, ProfileShapeCount> shapes{{
        {"Normalised Temperature", 2, {"Peak Value", "Low Value"}, {30.0, 20.0}},
        {"Normalised Sol-Air", 2, {"Peak Value", "Low Value"}, {30.0, 20.0}},
        {"Direct Solar Radiation", 1, {"Peak Value", ""}, {900.0, 0.0}},
        {"Diffuse Solar Radiation", 1, {"Peak Value", ""}, {500.0, 0.0}},
        {"Constant Value", 1, {"Const Value", ""}, {23.0, 0.0}},
        {"Sine", 2, {"Peak Value", "Low Value"}, {30.0, 20.0}},
        {"Cosine", 2, {"Peak Value", "Low Value"}, {30.0, 20.0}},
        {"Cos Pulse", 2, {"Peak Value", "Low Value"}, {30.0, 20.0}},
        {"Cos\u00B2 Pulse", 2, {"Peak Value", "Low Value"}, {30.0, 20.0}},
    }};
    return shapes;
}

int ProfileShapeIndex(std::string_view name)
{
    const auto &shapes = ProfileShapes();
    for (int i = 0; i < ProfileShapeCount; ++i)
        if (shapes[static_cast<std::size_t>(i)].Name == name)
            return i;
    return -1;
}

TDailyProfile MakeShapeProfile(int shape, double first, double second)
{
    // For the two-parameter shapes the first parameter is the peak, the second the low.
    switch (shape) {
    case 0:
        return TemperatureDayProfile(second, first);
    case 1:
        return SolAirDayProfile(second, first);
    case 2:
        return DirectSolarProfile(first);
    case 3:
        return DiffuseSolarProfile(first);
    case 4:
        return FillProfile(first);
    case 5:
        return SineDayProfile(second, first);
    case 6:
        return CosineDayProfile(second, first);
    case 7:
        return CosinePulseProfile(second, first);
    case 8:
        return CosineSquaredPulseProfile(second, first);
    default:
        return TDailyProfile{};
    }
}

// ---- the editor's rules -------------------------------------------------------------------

void TProfileEditModel::Setup(std::string_view format, std::string_view valueCaption, std::string_view profileName,
                              bool line, double upper, double lower, int category, const TDailyProfile &profile)
{
    Format = std::string(format);
    ValueCaption = std::string(valueCaption);
    ProfileName = std::string(profileName);
    LineChart = line;
    UpperLimit = upper;
    LowerLimit = lower;
    Category = category;
    Values = profile;
    Editable = true;
    LibraryChanged = false;
}

double TProfileEditModel::Clamp(double value) const
{
    if (!HasLimits())
        return value;
    if (value < LowerLimit)
        value = LowerLimit;
    if (value > UpperLimit)
        value = UpperLimit;
    return value;
}

std::string TProfileEditModel::FormatValue(double value) const
{
    return formatCell(Format, value);
}

double TProfileEditModel::SetValue(int hour, double value)
{
    if (hour < 0 || hour >= TDailyProfile::Hours)
        return value;
    const double kept = Clamp(value);
    Values[static_cast<std::size_t>(hour)] = kept;
    return kept;
}

TDailyProfile TProfileEditModel::DisplayedValues() const
{
    TDailyProfile shown;
    for (int h = 0; h < TDailyProfile::Hours; ++h) {
        const double v = Values[static_cast<std::size_t>(h)];
        shown[static_cast<std::size_t>(h)] = TryStrToFloat(FormatValue(v)).value_or(v);
    }
    return shown;
}

std::optional<TProfileLimitFault> TProfileEditModel::CheckLimits() const
{
    if (!HasLimits())
        return std::nullopt;
    for (int h = 0; h < TDailyProfile::Hours; ++h) {
        const double v = Values[static_cast<std::size_t>(h)];
        if (v < LowerLimit)
            return TProfileLimitFault{h, "Value cannot be less than " + FormatValue(LowerLimit)};
        if (v > UpperLimit)
            return TProfileLimitFault{h, "Value cannot be more than " + FormatValue(UpperLimit)};
    }
    return std::nullopt;
}

void TProfileEditModel::TakeProfile(std::string_view name, const TDailyProfile &profile)
{
    Values = profile;
    ProfileName = std::string(name);
}

bool StoreNamedProfile(TNamedProfileList &list, std::string_view name, const TDailyProfile &values)
{
    if (name.empty())
        return false;
    list.Set(name, values);
    return true;
}
