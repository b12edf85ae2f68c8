#pragma once
// What a formatted edit box holds: a stored value (a number, a pair of numbers or a text),
// its unit kind, the unit the program's value is expressed in (base), the displayed unit,
// the format and the range. The box shows Text() and hands typed text to Commit().
//
// The stored value never changes with the displayed unit; only the text does.
#include <string>

#include "units/Fields.h"

class TFmtValue
{
  public:
    TFmtValue();

    // --- format ------------------------------------------------------------------------
    const std::string &FormatStr() const { return field_.FormatStr; }
    // Sets the format; a kind's unit format replaces it again at the next unit change
    // unless the format type is ft_Manual.
    void SetFormatStr(std::string fmt);
    TFormatType FormatType() const { return field_.FormatType; }
    void SetFormatType(TFormatType type) { field_.FormatType = type; }
    int SigDigs() const { return field_.SigDigs; }
    void SetSigDigs(int digits) { field_.SigDigs = digits; }
    bool IsPair() const { return IsPairFormat(field_.FormatStr); }
    bool IsText() const;
    // Whether a typed character is accepted by the format class.
    bool AcceptsChar(char32_t ch) const { return AcceptsFormatChar(field_.FormatStr, ch); }

    // --- units ---------------------------------------------------------------------------
    TUnitsType UnitsType() const { return field_.UnitsType; }
    // Clamps the unit indices to the new kind and re-shows the value.
    void SetUnitsType(TUnitsType kind);
    int UnitsBase() const { return field_.UnitsBase; }
    void SetUnitsBase(int base);
    int UnitsValue() const { return field_.UnitsValue; }
    void SetUnitsValue(int unit);
    double Factor() const { return field_.Factor; }
    double Offset() const { return field_.Offset; }
    // The displayed unit's name ("" without a kind).
    std::string UnitsName() const { return UnitName(field_.UnitsType, field_.UnitsValue); }

    // --- range (in the base unit; 0 and 0 = none) --------------------------------------
    double RangeLo() const { return field_.RangeLo; }
    double RangeHi() const { return field_.RangeHi; }
    void SetRange(double lo, double hi);

    // --- value ---------------------------------------------------------------------------
    // The stored number (the first of a pair).
    double Value() const { return value_; }
    void SetValue(double v);
    // The second number of a pair.
    double Value2() const { return value2_; }
    void SetPair(double first, double second);
    // The stored value as text: a text box's text, a pair "a/b", a number in its
    // shortest form. SetStoredText takes the same forms (numbers through cleaning).
    std::string StoredText() const;
    void SetStoredText(const std::string &text);

    // The value shown in the displayed unit and format.
    const std::string &Text() const { return text_; }

    // Takes a typed text (Enter or leaving the box): cleaned, converted, held to the range
    // and shown again. False when the range check corrected it, or when the text was empty
    // or no number (the previous value and text stay). Note() then says what happened.
    bool Commit(const std::string &typed);
    // What the last Commit told the user ("" when the entry was taken as typed).
    const std::string &Note() const { return note_; }

    // The unit the range and the notes name: the displayed unit's name, or for a box
    // without a kind the text set here ("W/person").
    std::string UnitsText() const { return UnitsType() != utNone ? UnitsName() : unitsText_; }
    void SetUnitsText(std::string units) { unitsText_ = std::move(units); }
    // "0 … 10000 m²" in the displayed unit; "" without a range.
    std::string RangeText() const;

  private:
    void applyUnits();
    void show();

    TDelimNumField field_; // a plain number uses the same field; IsPair() decides
    double value_ = 0.0;
    double value2_ = 0.0;
    std::string textValue_;
    std::string text_;
    std::string unitsText_;
    std::string note_;
};
