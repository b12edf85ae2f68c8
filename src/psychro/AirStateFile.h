#pragma once
// Files and texts of a single air state: the ".psx" file (one 120-byte state record), the
// rows of the "Moist Air State" grid, and the texts the dialog puts on the clipboard (the
// db/wb pair, the View table and the two Copy-to-XML forms).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "psychro/hygrolib/hygrolib.h"

inline constexpr std::size_t kPsxFileSize = 120;

// The 120 bytes of a state: fifteen little-endian doubles in record order.
std::string EncodeAirState(const TMoistAirState &state);
// The state of exactly 120 bytes whose values are all finite; nullopt otherwise.
std::optional<TMoistAirState> DecodeAirState(std::string_view bytes);

// Writes the state to a .psx file (atomically: a failed write leaves the old file).
// Returns an empty text, or "Error writing file " + name and the reason.
std::string WritePsxFile(const std::filesystem::path &path, const TMoistAirState &state);
// Reads a .psx file. A missing or unreadable file, a file of any size but 120 bytes, or a
// record with a value that is not a number gives nullopt and *error = "Error reading file "
// + name.
std::optional<TMoistAirState> ReadPsxFile(const std::filesystem::path &path, std::string *error = nullptr);

// One of the rows 2 to 12 of the "Moist Air State" grid.
struct TAirStateRow {
    const char *Code;    // "pa", "db", ... as in the XML form
    const char *Caption; // "Pressure", "Dry Bulb", ...
    const char *Format;  // the value format in the first unit of the row's kind
    const char *Units;   // that unit
    double Scale;        // shown value = model value * Scale (g/kg, %)
    double Low, High;    // bounds in model units (kPa, degC, kg/kg, fraction, ...)
    bool HasBounds;      // false for the specific heat row
};

// Rows 2 to 12 in order; row r is element r - 2 and shows state field r - 2.
const std::vector<TAirStateRow> &AirStateRows();

// The row specifications of the grid in the entry-grid row language: the header
// "Property;Value;Units", "Name;%S", then caption;format part;low;high for rows 2 to 12.
std::vector<std::string> AirStateGridSpecs();

// The model value of a row's field of a state (row 2..12).
double AirStateRowValue(const TMoistAirState &state, int row);
void SetAirStateRowValue(TMoistAirState &state, int row, double value);

// A row as the grid shows it: caption, value text and units text.
struct TShownRow {
    std::string Caption;
    std::string Value;
    std::string Units;
};

// Rows 1 to 12 of a state shown in the first unit of each kind: "Name" with the name, then
// the eleven properties in their formats.
std::vector<TShownRow> AirStateShownRows(const TMoistAirState &state, const std::string &name);

// "Copy db/wb to clipboard": "%0.3f/%0.3f" of dry bulb and wet bulb.
std::string AirStateClipboardText(const TMoistAirState &state);

// View ("Copy table to clipboard"): the header row and every grid row as comma-separated
// text, one line per row, lines ended by CR LF. A field holding a comma or a quote is quoted.
std::string GridTableText(const std::vector<TShownRow> &rows);

// Copy to XML of an air state; rows are rows 1 to 12 as shown (row 1 gives the name, rows 2
// to 12 their units and value cells). Lines end with CR LF; texts are XML-escaped.
std::string AirStateXml(const std::vector<TShownRow> &rows);

// The generic Copy to XML of a technical window: an element named after row 1's value
// holding, for each further row, an element named after its caption with attribute Units
// and the value as content. Blanks in names become "_" (as does every other character an
// XML name cannot hold; a name that cannot start an XML name gets a leading "_").
std::string TechFormXml(const std::vector<TShownRow> &rows);

// An XML element name from a caption, as TechFormXml makes it.
std::string XmlElementName(std::string_view caption);
