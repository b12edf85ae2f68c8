#include "psychro/AirStateFile.h"

#include "services/FloatToStr.h"
#include "services/Format.h"
#include "services/IniFile.h"

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace {

constexpr int kFields = 15;
constexpr const char *kCrLf = "\r\n";

double *fields(TMoistAirState &s)
{
    return &s.Pressure;
}
const double *fields(const TMoistAirState &s)
{
    return &s.Pressure;
}

std::string escapeXml(std::string_view s)
{
    std::string r;
    for (char c : s) {
        switch (c) {
        case '&':
            r += "&amp;";
            break;
        case '<':
            r += "&lt;";
            break;
        case '>':
            r += "&gt;";
            break;
        case '"':
            r += "&quot;";
            break;
        default:
            r += c;
        }
    }
    return r;
}

std::string csvField(const std::string &s)
{
    if (s.find_first_of(",\"\r\n") == std::string::npos)
        return s;
    std::string r = "\"";
    for (char c : s)
        r += c == '"' ? std::string("\"\"") : std::string(1, c);
    return r + "\"";
}

bool nameStartChar(unsigned char c)
{
    return std::isalpha(c) || c == '_' || c >= 0x80;
}
bool nameChar(unsigned char c)
{
    return nameStartChar(c) || std::isdigit(c) || c == '-' || c == '.';
}

} // namespace

std::string EncodeAirState(const TMoistAirState &state)
{
    std::string bytes(kPsxFileSize, '\0');
    const double *v = fields(state);
    for (int i = 0; i < kFields; ++i) {
        const auto u = std::bit_cast<std::uint64_t>(v[i]);
        for (int b = 0; b < 8; ++b)
            bytes[static_cast<std::size_t>(i * 8 + b)] = static_cast<char>(u >> (8 * b));
    }
    return bytes;
}

std::optional<TMoistAirState> DecodeAirState(std::string_view bytes)
{
    if (bytes.size() != kPsxFileSize)
        return std::nullopt;
    TMoistAirState s{};
    double *v = fields(s);
    for (int i = 0; i < kFields; ++i) {
        std::uint64_t u = 0;
        for (int b = 0; b < 8; ++b)
            u |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[static_cast<std::size_t>(i * 8 + b)]))
                 << (8 * b);
        v[i] = std::bit_cast<double>(u);
        if (!std::isfinite(v[i]))
            return std::nullopt;
    }
    return s;
}

std::string WritePsxFile(const std::filesystem::path &path, const TMoistAirState &state)
{
    const std::string error = WriteFileAtomically(path, EncodeAirState(state));
    return error.empty() ? std::string() : "Error writing file " + path.string() + "\n" + error;
}

std::optional<TMoistAirState> ReadPsxFile(const std::filesystem::path &path, std::string *error)
{
    std::optional<TMoistAirState> state;
    std::error_code ec;
    // the size is checked before anything is read: a file of another size is refused whole
    if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == kPsxFileSize && !ec) {
        std::string bytes(kPsxFileSize, '\0');
        std::ifstream in(path, std::ios::binary);
        if (in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) && in.peek() == EOF)
            state = DecodeAirState(bytes);
    }
    if (!state && error)
        *error = "Error reading file " + path.string();
    return state;
}

const std::vector<TAirStateRow> &AirStateRows()
{
    static const std::vector<TAirStateRow> rows = {
        {"pa", "Pressure", "%0.3f", "kPa", 1, 60, 130, true},
        {"db", "Dry Bulb", "%0.1f", "°C", 1, -60, 150, true},
        {"wb", "Wet Bulb", "%0.1f", "°C", 1, -60, 150, true},
        {"ha", "Enthalpy", "%0.1f", "kJ/kg", 1, -60.35, 3867.599, true},
        {"wa", "Abs Humidity", "%0.1f", "g/kg", 1000, 1e-7, 1.42031, true},
        {"rh", "Rel Humidity", "%0.1f", "%", 100, 0, 1, true},
        {"td", "Dew Point", "%0.1f", "°C", 1, -60, 150, true},
        {"pv", "Vap Pressure", "%0.1f", "kPa", 1, 0.00108, 70.182, true},
        {"ps", "Sat Pressure", "%0.1f", "kPa", 1, 0.00108, 70.182, true},
        {"ro", "Density", "%0.1f", "kg/m³", 1, 0.5, 2, true},
        {"cp", "Specific Heat", "%0.1f", "kJ/kg·K", 1, 0, 0, false},
    };
    return rows;
}

std::vector<std::string> AirStateGridSpecs()
{
    std::vector<std::string> specs = {"Property;Value;Units", "Name;%S"};
    for (const TAirStateRow &r : AirStateRows()) {
        const std::string formatPart = std::string(r.Format) + "; " + r.Units + ";;";
        specs.push_back(std::string(r.Caption) + ";" + formatPart +
                        (r.HasBounds ? FloatToStr(r.Low) + ";" + FloatToStr(r.High) : std::string("0;0")));
    }
    return specs;
}

double AirStateRowValue(const TMoistAirState &state, int row)
{
    return fields(state)[row - 2];
}

void SetAirStateRowValue(TMoistAirState &state, int row, double value)
{
    fields(state)[row - 2] = value;
}

std::vector<TShownRow> AirStateShownRows(const TMoistAirState &state, const std::string &name)
{
    std::vector<TShownRow> rows = {{"Name", name, ""}};
    int row = 2;
    for (const TAirStateRow &r : AirStateRows())
        rows.push_back({r.Caption, Format(r.Format, AirStateRowValue(state, row++) * r.Scale), r.Units});
    return rows;
}

std::string AirStateClipboardText(const TMoistAirState &state)
{
    return Format("%0.3f/%0.3f", state.DryBulb, state.WetBulb);
}

std::string GridTableText(const std::vector<TShownRow> &rows)
{
    std::string text = std::string("Property,Value,Units") + kCrLf;
    for (const TShownRow &r : rows)
        text += csvField(r.Caption) + "," + csvField(r.Value) + "," + csvField(r.Units) + kCrLf;
    return text;
}

std::string AirStateXml(const std::vector<TShownRow> &rows)
{
    std::string x;
    x += std::string("<?xml version=\"1.0.0.0\" ?>") + kCrLf;
    x += std::string("<?xml-stylesheet type=\"text/xsl\" href=\"airstate.xsl\"?>") + kCrLf;
    x += std::string("<airstate>") + kCrLf;
    x += "  <properties name=\"" + escapeXml(rows.empty() ? "" : rows[0].Value) + "\">" + kCrLf;
    const auto &spec = AirStateRows();
    for (std::size_t i = 1; i < rows.size() && i - 1 < spec.size(); ++i) {
        const TAirStateRow &r = spec[i - 1];
        x += std::string("    <item code=\"") + r.Code + "\" caption=\"" + r.Caption + "\" units=\"" +
             escapeXml(rows[i].Units) + "\">" + escapeXml(rows[i].Value) + "</item>" + kCrLf;
    }
    x += std::string("  </properties>") + kCrLf;
    x += std::string("</airstate>") + kCrLf;
    return x;
}

std::string XmlElementName(std::string_view caption)
{
    std::string name;
    for (char c : caption)
        name += nameChar(static_cast<unsigned char>(c)) ? c : '_';
    if (name.empty() || !nameStartChar(static_cast<unsigned char>(name[0])))
        name.insert(name.begin(), '_');
    return name;
}

std::string TechFormXml(const std::vector<TShownRow> &rows)
{
    std::string x;
    x += std::string("<?xml version=\"1.0\"?>") + kCrLf;
    x += std::string("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                     "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">") +
         kCrLf;
    const std::string root = XmlElementName(rows.empty() ? "" : rows[0].Value);
    x += "<" + root + ">" + kCrLf;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::string element = XmlElementName(rows[i].Caption);
        x += "  <" + element + " Units=\"" + escapeXml(rows[i].Units) + "\">" + escapeXml(rows[i].Value) + "</" +
             element + ">" + kCrLf;
    }
    x += "</" + root + ">" + kCrLf;
    return x;
}
