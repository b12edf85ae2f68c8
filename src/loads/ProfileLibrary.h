#pragma once
// The profile library and the rules of the profile editor, without windows.
//
// The library is the INI file "Profiles.ini" in the program folder: one section per
// category, one key per profile name, the value holding the 24 hourly values (hour 0
// first). The editor's model keeps the values being edited with their format and limits,
// clamps typed values, checks the limits at Accept and stores an accepted name into the
// room's named-profile list.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DailyProfile.h"
#include "services/IniFile.h"

// ---- categories ---------------------------------------------------------------------------

// The eight categories in order; the index is what callers pass.
enum TProfileCategory {
    pcTemperature = 0,
    pcRadiation = 1,
    pcSHGF = 2,
    pcLoad = 3,
    pcRelativeHumidity = 4,
    pcSolAir = 5,
    pcFactor = 6,
    pcMathematical = 7,
};
inline constexpr int ProfileCategoryCount = 8;

// "Temperature", "Radiation", "SHGF", "Load", "Relative Humidity", "Sol-Air", "Factor",
// "Mathematical".
const std::array<std::string_view, ProfileCategoryCount> &ProfileCategories();
// The name of a category; "" for an index outside 0..7.
std::string ProfileCategoryName(int index);
// The eight names one per line, joined by CR LF, in index order.
std::string ProfileCategoriesText();

// ---- the library file ---------------------------------------------------------------------

inline constexpr std::string_view ProfileLibraryFileName = "Profiles.ini";
// The library the program reads: the user's copy when there is one, else the shipped file of
// the program folder.
std::filesystem::path ProfileLibraryPath();
// Where the program writes the library: the user folder (the shipped file stays as it is).
std::filesystem::path ProfileLibraryWritePath();

// The 24 values of a library value text: tokens split at blanks, tabs, carriage returns and
// commas (a run counts as one), a token may be in double quotes; the first 24 tokens are
// read as numbers and a missing or bad token gives 0 for its hour.
TDailyProfile ProfileFromLibraryText(std::string_view text);
// The library value text of a profile: each value formatted with the Format pattern (as the
// editor shows it) and followed by two blanks, hour 0 first.
std::string ProfileLibraryText(const TDailyProfile &profile, std::string_view format);

// "Profile <name> not found in Profiles.ini"
std::string ProfileNotFoundText(std::string_view name);

// The library file in memory. A missing file is an empty library; Write creates it. Read from
// `path`; written to `writePath` (the same file when empty), which is read from then on.
class TProfileLibrary {
public:
    TProfileLibrary() : TProfileLibrary(ProfileLibraryPath(), ProfileLibraryWritePath()) {}
    explicit TProfileLibrary(std::filesystem::path path, std::filesystem::path writePath = {});

    const std::filesystem::path &Path() const { return ini_.FileName(); }
    // Re-reads the file.
    void Reload();

    // Sections in file order.
    std::vector<std::string> Sections() const { return ini_.ReadSections(); }
    // Profile names of one section in file order.
    std::vector<std::string> Names(std::string_view section) const { return ini_.ReadSection(section); }

    // True when the section holds a non-empty value for the name.
    bool Exists(std::string_view section, std::string_view name) const;
    // The section that holds a non-empty value for the name: the given one, or with an empty
    // section the first section in file order that has it. Nullopt when none has.
    std::optional<std::string> FindSection(std::string_view section, std::string_view name) const;
    // The profile of that name (see FindSection); nullopt when no value is found.
    std::optional<TDailyProfile> Read(std::string_view section, std::string_view name) const;

    // Stores the profile as ProfileLibraryText with the format and writes the file
    // atomically. Returns "" on success, else why the file could not be written (the file
    // on disk is then unchanged).
    std::string Write(std::string_view section, std::string_view name, const TDailyProfile &profile,
                      std::string_view format);

private:
    TIniFile ini_;
    std::filesystem::path writePath_;
};

// Reads a named profile into `profile`; when no value is found shows ProfileNotFoundText and
// leaves `profile` unchanged. True when read.
bool ReadLibraryProfile(const TProfileLibrary &library, std::string_view section, std::string_view name,
                        TDailyProfile &profile);

// ---- the adjuster -------------------------------------------------------------------------

// Every value becomes offset + value × multiplier, then the profile is rotated later by
// `shift` hours: the value of hour h moves to hour (h + shift) mod 24. A shift outside
// 0..23 is taken modulo 24.
TDailyProfile AdjustProfile(const TDailyProfile &profile, double offset, double multiplier, int shift);

// ---- the generator shapes -----------------------------------------------------------------

struct TProfileShape {
    std::string_view Name;
    int ParamCount; // 1 or 2
    std::array<std::string_view, 2> Captions;
    std::array<double, 2> Defaults;
};
inline constexpr int ProfileShapeCount = 9;

// "Normalised Temperature", "Normalised Sol-Air", "Direct Solar Radiation", "Diffuse Solar
// Radiation", "Constant Value", "Sine", "Cosine", "Cos Pulse", "Cos² Pulse" with their
// parameters ("Peak Value", "Low Value" or "Const Value") and defaults.
const std::array<TProfileShape, ProfileShapeCount> &ProfileShapes();
// The index of a shape by name (exact), or -1.
int ProfileShapeIndex(std::string_view name);
// Builds the profile of a shape from its parameters (the second is ignored by one-parameter
// shapes); an index outside 0..8 gives all zeros.
TDailyProfile MakeShapeProfile(int shape, double first, double second);

// ---- the editor's rules -------------------------------------------------------------------

// A value outside the limits found at Accept: its hour and the message to show.
struct TProfileLimitFault {
    int Hour;
    std::string Message;
};

class TProfileEditModel {
public:
    std::string Format = "%0.2f"; // value column and limit messages
    std::string ValueCaption;
    int Category = pcTemperature;
    TDailyProfile Values;
    std::string ProfileName; // empty for an unnamed profile
    double LowerLimit = 0.0;
    double UpperLimit = 0.0;
    bool LineChart = false;
    bool Editable = false;
    bool LibraryChanged = false; // the room's named-profile list was changed

    // Copies the arguments in and makes the editor editable (LibraryChanged is cleared).
    void Setup(std::string_view format, std::string_view valueCaption, std::string_view profileName, bool line,
               double upper, double lower, int category, const TDailyProfile &profile);

    // No range applies when the two limits are equal.
    bool HasLimits() const { return LowerLimit != UpperLimit; }
    // Below the lower limit gives the lower limit, above the upper the upper; unchanged
    // without limits.
    double Clamp(double value) const;
    // A value formatted with the format (as the grid shows it).
    std::string FormatValue(double value) const;
    std::string CellText(int hour) const { return FormatValue(Values[static_cast<std::size_t>(hour)]); }
    // Takes a typed value for an hour, clamped; returns the value kept.
    double SetValue(int hour, double value);
    // Every value as its cell shows it (rounded to the format), as Accept reads them back.
    TDailyProfile DisplayedValues() const;

    // The first hour (from 0) below the lower or above the upper limit, with "Value cannot be
    // less than " or "Value cannot be more than " and the limit in the format; nullopt when
    // all are inside or there are no limits.
    std::optional<TProfileLimitFault> CheckLimits() const;

    // The library value text of the cells as shown.
    std::string LibraryText() const { return ProfileLibraryText(Values, Format); }

    // The generator's or the library's result: new values and a new name.
    void TakeProfile(std::string_view name, const TDailyProfile &profile);
};

// Stores an accepted profile under its name in the room's named-profile list: an existing
// entry of that name (without regard to case) gets the values, a new name is appended. An
// empty name leaves the list alone. True when the list was changed (the name was not empty).
bool StoreNamedProfile(TNamedProfileList &list, std::string_view name, const TDailyProfile &values);
