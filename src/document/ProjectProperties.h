#pragma once
// The project properties of the open room: name, number, description lines, author,
// company and date. They are kept in the room data file, printed in the reports and
// exported in section "File Properties" of the text export.
//
// Defaults for a new room come from the program's settings, section "File Properties":
// "Name", "Number", "Author" and "Company". A missing "Author" or "Company" falls back to
// the system's owner details (on Linux the full name of the user's account, and no
// organisation).
#include <string>
#include <string_view>
#include <vector>

#include "engine/ValueStream.h"

class TIniFile;
class TSettingsStore;

struct TProjectProperties {
    std::string Name;
    std::string Number;
    std::vector<std::string> Description; // lines
    std::string Author;
    std::string Company;
    TDateTime Date = 0.0;

    bool operator==(const TProjectProperties &) const = default;

    static constexpr const char *SettingsSection = "File Properties";
    static constexpr const char *IniSection = "File Properties";

    // "%s (%s) %s": the name (or "Project"), the number (or "001") and the first line of
    // the description.
    std::string ProjectDisplayName() const;
    // Reads such a text: "(" and ")" separate it into parts; the first three, trimmed,
    // become the name, the number and the first description line (the other lines stay).
    void SetFromDisplayName(std::string_view text);

    // The description as it is stored: each line followed by "\r\n".
    std::string DescriptionText() const;
    // Splits a stored description into lines ("\r\n", "\n" or "\r" end a line; a last line
    // without an ending counts too).
    static std::vector<std::string> SplitLines(std::string_view text);

    // A new room: the description cleared, the date set to `today` and the defaults taken
    // from the store.
    void NewRoom(const TSettingsStore &store, TDateTime today);
    // "Keep as default": stores name, number, author and company.
    bool SaveDefaults(TSettingsStore &store) const;

    // The room data file block: strings name, number, description, author, company, then
    // the date.
    void WriteBlock(TValueWriter &writer) const;
    // False (properties unchanged) when the block cannot be read.
    bool ReadBlock(TValueReader &reader);
    // Section "File Properties": "ProjectName", "ProjectNumber", "Description" (the lines
    // joined into one value), "Author", "Company", "Date" (the date as "yyyy-mm-dd").
    void WriteIni(TIniFile &ini) const;
};

// "yyyy-mm-dd" of a date.
std::string DateText(TDateTime date);
// Today's date (local time, no time of day) as a TDateTime.
TDateTime TodayDate();
