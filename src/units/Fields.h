#pragma once
// Data-entry fields: what one property-grid row (or table column, or edit box) holds, how
// its value is formatted, converted to and from storage units, cleaned, held to its range
// and spun; and the row language the grids are configured with.
//
// Values are held in storage units (the first unit of their kind); a field's factor and
// offset give the displayed unit: shown = offset + factor * stored.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "units/Units.h"

enum TFormatType : int { ft_Auto = 0, ft_Fixed = 1, ft_AutoOverride = 2, ft_Manual = 3 };

// Format classes, tested on the format text: text ("s", "S"), integer ("d", "D"), real
// ("f", "F", "g", "G"), pair ("/"). A format may be in more than one class ("%0.1f/%0.1f"
// is real and pair).
bool IsTextFormat(std::string_view fmt);
bool IsIntegerFormat(std::string_view fmt);
bool IsRealFormat(std::string_view fmt);
bool IsPairFormat(std::string_view fmt);
// The digits after the format's first "." as a number ("%0.3f" gives 3); 0 without one.
int FormatDecimals(std::string_view fmt);

// Whether a typed character is accepted for the format: a pair takes "-", ".", "/" and
// digits; an integer digits, "-" and the exponent "e" or "E" ("1e3" is 1000); a real
// digits, "-", "." and the exponent; a text format anything. (A real format is tested
// before the integer one, so "%0.1f" takes "."; a pair before both.)
bool AcceptsFormatChar(std::string_view fmt, char32_t ch);

// Number-text cleaning, done before every numeric parse: blanks go; a text with "/" is
// cleaned on each side of its first "/" (further "/" removed); empty becomes "0"; "e"
// becomes "E" and the text from a second "E" on is dropped; "-" survives only first or
// directly after "E" (a lone "-" becomes "0"); every "." after the first goes; a leading
// "E" gets "1" in front; a "." in the exponent goes, and an exponent beyond 300 in
// magnitude is cut to its first two characters. " 1.2.3e5e2 " gives "1.23E5".
std::string CleanNumberText(std::string_view text);
// Cleans and parses one number; nullopt when even the cleaned text is no number ("5E").
std::optional<double> ParseNumberText(std::string_view text);

// "%0.<d>f" showing about n significant digits of v: with b the characters before the "."
// of v written with 12 decimals, d = 3 + the zeros directly after the "." when b = 1
// (3 when all are zeros), n - b when b < n, else 0; at most 12.
std::string SigDigitsFormat(double v, int n);

// No range: both bounds 0, or bounds less than 1e-5 apart.
bool IsNoRange(double lo, double hi);
// Holds x to lo..hi (display units). A value just outside a non-zero bound, by at most
// 0.5 % of the bound, is accepted; otherwise x becomes the bound and the check fails.
bool CheckRange(double &x, double lo, double hi);

enum TEditorKind : std::uint8_t { ekPlain = 0, ekPropertyEditor = 1, ekEnum = 2, ekSpin = 3 };

// The property-editor hook of a row: called with the row's cell text when the editor
// button is pressed; it returns true when it changed the text. It holds whatever object
// and form it edits with.
using TPropertyEditor = std::function<bool(std::string &text)>;

class TField
{
  public:
    TField() = default;
    explicit TField(std::string fmt) : FormatStr(std::move(fmt)) {}
    virtual ~TField() = default;
    TField(const TField &) = default;
    TField &operator=(const TField &) = default;

    TEditorKind EditorKind = ekPlain;
    bool Enabled = true;
    bool Editable = true;
    std::string FormatStr;
    TPropertyEditor PropertyEditor;
};

class TNumField : public TField
{
  public:
    using TField::TField;

    double RangeLo = 0.0; // storage units
    double RangeHi = 0.0; // storage units
    double SpinStep = 1.0;
    std::function<double(double)> OnSpinUp;   // shown value -> new shown value
    std::function<double(double)> OnSpinDown; // shown value -> new shown value
    TUnitsType UnitsType = utNone;
    int UnitsValue = 0;
    int UnitsBase = 0;
    double Factor = 1.0;
    double Offset = 0.0;
    int Decimals = 0;
    TFormatType FormatType = ft_Fixed;
    int SigDigs = 5;

    bool HasRange() const { return !IsNoRange(RangeLo, RangeHi); }
    double DisplayLo() const { return ToDisplay(Offset, Factor, RangeLo); }
    double DisplayHi() const { return ToDisplay(Offset, Factor, RangeHi); }
    // Sets the format and its decimals.
    void SetFormat(std::string fmt);
};

// A pair of numbers shown as first/second ("24.0/17.0") through a format with "/".
class TDelimNumField : public TNumField
{
  public:
    using TNumField::TNumField;
};

class TEnumField : public TField
{
  public:
    using TField::TField;
    std::vector<std::string> Choices;
};

// A value read from or written to a field: a number or a text.
class TFieldValue
{
  public:
    TFieldValue() = default;
    TFieldValue(double v) : v_(v) {}
    TFieldValue(int v) : v_(static_cast<double>(v)) {}
    TFieldValue(long long v) : v_(static_cast<double>(v)) {}
    TFieldValue(std::string s) : v_(std::move(s)) {}
    TFieldValue(const char *s) : v_(std::string(s ? s : "")) {}

    bool IsNumber() const { return std::holds_alternative<double>(v_); }
    // A text is cleaned and parsed; a text that is no number gives 0.
    double AsFloat() const;
    // AsFloat rounded.
    long long AsInteger() const;
    // A number in its shortest general form ("22.5").
    std::string AsString() const;

  private:
    std::variant<std::string, double> v_;
};

// Shows a number already in display units the way the field's format and format type say:
// integer formats round; real formats with ft_Auto use the significant-digit format, with
// ft_Fixed and ft_Manual the field's format, with ft_AutoOverride the significant-digit
// format when the value is below 10^(2 - decimals). Throws EFormatError on a bad format.
std::string FormatShown(const TNumField &field, double shown);

// The storage value of a value cell (nullptr field: the text). Pair: an empty text counts
// as "0.0/0.0"; two numbers are converted and formatted with the field's format; one
// number is converted and given as "%0.04g". Number: cleaned, parsed, converted, rounded
// for integer formats. Enumeration: the index among the choices, -1 when absent. Other:
// the text. Any failure gives the cell text.
TFieldValue ReadFieldValue(const TField *field, const std::string &cellText);
// The cell text for a storage value (pair from its text "a/b", number, enumeration index,
// other fields: the format applied to the text). On any failure `oldText` is returned.
std::string WriteFieldValue(const TField *field, const TFieldValue &value, const std::string &oldText);

// Changes the units of a numeric field and re-shows its cell: the storage value is read
// with the old factor and offset; kind, unit indices (clamped) and format type are set;
// factor and offset come from UnitConversion, or from the arguments for utNone; unless the
// format type is ft_Manual, a kind's unit format replaces the field's (a pair gets it twice
// joined by "/"). Returns the unit's display name. Throws EFormatError when the value
// cannot be shown; the field is then changed but `cellText` is not.
std::string SetFieldUnits(TNumField &field, std::string &cellText, TUnitsType kind, int unitsValue,
                          int unitsBase, TFormatType formatType, double offset = 0.0, double factor = 1.0);

// Validates a typed text for a field (Enter or leaving the box): cleaned, parsed, held to
// the range in display units and formatted again into `text`. False when the range check
// corrected it. A field that is not numeric leaves the text alone.
bool ValidateFieldText(const TField &field, std::string &text);

// What taking a typed entry did, for the user to be told.
enum class TEntryOutcome {
    Taken,   // as typed (or inside the range's 0.5 % tolerance)
    Limited, // held to the range
    Empty,   // nothing typed: the previous value stays
    Refused, // no number: the previous value stays
};
struct TEntryResult {
    TEntryOutcome Outcome = TEntryOutcome::Taken;
    // "" when taken; else what the user is shown, e.g. "Limited to 0 … 10000 m²",
    // "Empty entry: 12.0 m² kept", "'abc' is not a number: 12.0 m² kept".
    std::string Note;
    bool Ok() const { return Outcome == TEntryOutcome::Taken; }
};

// The range of a numeric field in display units with its units text: "0 … 10000 m²" (the
// numbers in the field's format, trailing zeros dropped); "" for a field without a range.
std::string FieldRangeText(const TNumField &field, std::string_view units);

// Takes a typed text into a field whose cell or box shows `text`: an empty or refused
// entry leaves `text` as it is; otherwise the entry is cleaned, parsed, held to the range
// and formatted into `text`. A field that is not numeric takes the text as typed. The
// units text names the unit in the notes.
TEntryResult TakeFieldEntry(const TField &field, std::string &text, std::string_view typed,
                            std::string_view units = {});

// A number typed with the decimal separator of the user's locale, in the form the number
// cleaning reads: with a decimal comma, a text holding a "," takes "." as the grouping of
// thousands (dropped) and "," as the decimal point. With a decimal point the text is
// returned as it is.
std::string DecimalPointText(std::string_view typed, char decimalPoint);

// Spin buttons of a numeric row on the shown value v (display units). Up from a value below
// the high bound: the handler's result, or with v rounded to the display format and
// r = frac(v/step)*step (0 when |r| < 1e-5), v - r + step when r = 0 or v > 0, else v - r.
// Down from above the low bound alike: v - r - step when r = 0 or v < 0, else v - r.
// The result is held to the range. A value at or beyond the bound is returned unchanged.
double SpinUp(const TNumField &field, double shown);
double SpinDown(const TNumField &field, double shown);

// One parsed row line of a property grid.
struct TRowDef {
    std::string Caption;           // part 0 (column 0)
    std::string Units;             // part 2 (the units column)
    std::unique_ptr<TField> Field; // never null
    std::string Initial;           // the initial value cell
    bool Failed = false;           // the line could not be parsed: Field is a text "%S"
};

// Splits a line at every delimiter and trims each part; no empty part is made after the
// last delimiter.
std::vector<std::string> SplitRowLine(std::string_view line, std::string_view delimiter = ";");

// Builds a row from a line: "caption; format or enum; units; editor; low; high; step".
// An integer or real format gives a TNumField (TDelimNumField for a pair), "enum" a
// TEnumField with parts 3 onward as choices, any other format a TField. "PE" makes a
// property-editor row, "Spin" a spin row. A line that cannot be parsed (a bound or step
// that is no number, a format that cannot show 0) gives a text row with Failed set.
TRowDef ParseRowLine(std::string_view line, std::string_view delimiter = ";");

// The header field: a text "%S".
std::unique_ptr<TField> HeaderField();
