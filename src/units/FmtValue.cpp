#include "units/FmtValue.h"

#include <cmath>

#include "services/FloatToStr.h"
#include "services/Format.h"

TFmtValue::TFmtValue()
{
    field_.SetFormat("%0.1f");
    show();
}

bool TFmtValue::IsText() const
{
    return !IsRealFormat(field_.FormatStr) && !IsIntegerFormat(field_.FormatStr);
}

void TFmtValue::SetFormatStr(std::string fmt)
{
    field_.SetFormat(std::move(fmt));
    show();
}

void TFmtValue::applyUnits()
{
    const TUnitConversion c = UnitConversion(field_.UnitsType, field_.UnitsValue, field_.UnitsBase);
    field_.Factor = c.Factor;
    field_.Offset = c.Offset;
    if (field_.UnitsType != utNone && field_.FormatType != ft_Manual && !IsText())
        field_.SetFormat(IsPair() ? c.Format + "/" + c.Format : c.Format);
    show();
}

void TFmtValue::SetUnitsType(TUnitsType kind)
{
    field_.UnitsType = IsUnitsType(kind) ? kind : utNone;
    field_.UnitsValue = ClampUnit(field_.UnitsType, field_.UnitsValue);
    field_.UnitsBase = ClampUnit(field_.UnitsType, field_.UnitsBase);
    field_.Factor = 1.0;
    field_.Offset = 0.0;
    applyUnits();
}

void TFmtValue::SetUnitsBase(int base)
{
    field_.UnitsBase = ClampUnit(field_.UnitsType, base);
    applyUnits();
}

void TFmtValue::SetUnitsValue(int unit)
{
    field_.UnitsValue = ClampUnit(field_.UnitsType, unit);
    applyUnits();
}

void TFmtValue::SetRange(double lo, double hi)
{
    field_.RangeLo = lo;
    field_.RangeHi = hi;
}

void TFmtValue::SetValue(double v)
{
    value_ = v;
    show();
}

void TFmtValue::SetPair(double first, double second)
{
    value_ = first;
    value2_ = second;
    show();
}

std::string TFmtValue::StoredText() const
{
    if (IsText())
        return textValue_;
    if (IsPair())
        return FloatToStr(value_) + "/" + FloatToStr(value2_);
    return FloatToStr(value_);
}

void TFmtValue::SetStoredText(const std::string &text)
{
    if (IsText()) {
        textValue_ = text;
        show();
        return;
    }
    const std::string cleaned = CleanNumberText(text);
    const size_t slash = cleaned.find('/');
    if (slash == std::string::npos) {
        if (auto v = TryStrToFloat(cleaned))
            value_ = *v;
    } else {
        auto a = TryStrToFloat(cleaned.substr(0, slash));
        auto b = TryStrToFloat(cleaned.substr(slash + 1));
        if (a && b) {
            value_ = *a;
            value2_ = *b;
        }
    }
    show();
}

void TFmtValue::show()
{
    // A format that cannot show the value keeps the previous text.
    try {
        if (IsText()) {
            text_ = field_.FormatStr.empty() ? textValue_ : Format(field_.FormatStr, textValue_);
        } else if (IsPair()) {
            text_ =
                WriteFieldValue(&field_, TFieldValue(FloatToStr(value_) + "/" + FloatToStr(value2_)), text_);
        } else {
            text_ = FormatShown(field_, ToDisplay(field_.Offset, field_.Factor, value_));
        }
    } catch (const std::exception &) {
    }
}

std::string TFmtValue::RangeText() const
{
    return FieldRangeText(field_, UnitsText());
}

bool TFmtValue::Commit(const std::string &typed)
{
    note_.clear();
    if (IsText()) {
        textValue_ = typed;
        show();
        return true;
    }
    const TNumField &field = field_;
    // An empty box or a text that is no number keeps the value, and says so.
    std::string shown = text_;
    const TEntryResult check = TakeFieldEntry(field, shown, typed, UnitsText());
    if (check.Outcome == TEntryOutcome::Empty || check.Outcome == TEntryOutcome::Refused) {
        note_ = check.Note;
        show();
        return false;
    }
    const std::string cleaned = CleanNumberText(typed);
    const bool ranged = field.HasRange();
    bool ok = true;
    const bool integer = IsIntegerFormat(field.FormatStr) && !IsRealFormat(field.FormatStr);
    auto hold = [&](double shown) {
        if (integer)
            shown = std::round(shown);
        if (ranged && !CheckRange(shown, field.DisplayLo(), field.DisplayHi()))
            ok = false;
        return FromDisplay(field.Offset, field.Factor, shown);
    };
    const size_t slash = cleaned.find('/');
    if (IsPair() && slash != std::string::npos) {
        auto a = TryStrToFloat(cleaned.substr(0, slash));
        auto b = TryStrToFloat(cleaned.substr(slash + 1));
        if (!a || !b) {
            show();
            return false;
        }
        value_ = hold(*a);
        value2_ = hold(*b);
    } else {
        auto a = slash == std::string::npos ? TryStrToFloat(cleaned) : std::nullopt;
        if (!a) {
            show();
            return false;
        }
        value_ = hold(*a);
    }
    show();
    if (!ok)
        note_ = "Limited to " + RangeText();
    return ok;
}
