#include "units/Fields.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "services/FloatToStr.h"
#include "services/Format.h"

namespace
{

bool containsAny(std::string_view s, std::string_view chars)
{
    return s.find_first_of(chars) != std::string_view::npos;
}

std::string trim(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return std::string(s.substr(b, e - b));
}

bool iequals(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Real before integer: "%0.1f" is real even though a caption word might hold a "d".
bool isNumericInteger(std::string_view fmt)
{
    return IsIntegerFormat(fmt) && !IsRealFormat(fmt);
}

// Cleans one side of a number text (no blanks, no "/").
std::string cleanOne(std::string s)
{
    if (s.empty())
        return "0";
    for (char &c : s)
        if (c == 'e')
            c = 'E';
    const size_t firstE = s.find('E');
    if (firstE != std::string::npos) {
        const size_t secondE = s.find('E', firstE + 1);
        if (secondE != std::string::npos)
            s.erase(secondE);
    }
    std::string t;
    t.reserve(s.size());
    for (char c : s) {
        if (c == '-' && !(t.empty() || t.back() == 'E'))
            continue;
        t += c;
    }
    if (t == "-")
        return "0";
    std::string mantissa = t, exponent;
    bool hasE = false;
    if (const size_t e = t.find('E'); e != std::string::npos) {
        hasE = true;
        mantissa = t.substr(0, e);
        exponent = t.substr(e + 1);
    }
    std::string m;
    bool dot = false;
    for (char c : mantissa) {
        if (c == '.') {
            if (dot)
                continue;
            dot = true;
        }
        m += c;
    }
    if (!hasE)
        return m;
    std::string x;
    for (char c : exponent)
        if (c != '.')
            x += c;
    if (!x.empty() && x != "-") {
        if (x.size() > 6 || std::labs(std::strtol(x.c_str(), nullptr, 10)) > 300)
            x = x.substr(0, 2);
    }
    if (m.empty())
        m = "1";
    return m + "E" + x;
}

double parseOrThrow(std::string_view text)
{
    if (auto v = ParseNumberText(text))
        return *v;
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

// The two halves of a cleaned pair text.
std::pair<std::string, std::string> splitPair(const std::string &cleaned)
{
    const size_t slash = cleaned.find('/');
    return {cleaned.substr(0, slash), cleaned.substr(slash + 1)};
}

std::string formatPair(const TNumField &f, double a, double b)
{
    if (isNumericInteger(f.FormatStr))
        return Format(f.FormatStr, std::llround(a), std::llround(b));
    return Format(f.FormatStr, a, b);
}

std::string firstHalf(const std::string &fmt)
{
    return fmt.substr(0, fmt.find('/'));
}

// Shows one displayed number of a pair field with the first half of its format.
std::string formatPairSingle(const TNumField &f, double shown)
{
    TNumField half(f);
    half.SetFormat(firstHalf(f.FormatStr));
    return FormatShown(half, shown);
}

TFieldValue readValue(const TField &field, const std::string &cellText)
{
    if (const auto *pair = dynamic_cast<const TDelimNumField *>(&field)) {
        std::string text = trim(cellText);
        if (text.empty())
            text = "0.0/0.0";
        const std::string cleaned = CleanNumberText(text);
        if (cleaned.find('/') == std::string::npos)
            return Format("%0.04g", FromDisplay(pair->Offset, pair->Factor, parseOrThrow(cleaned)));
        auto [l, r] = splitPair(cleaned);
        return formatPair(*pair, FromDisplay(pair->Offset, pair->Factor, parseOrThrow(l)),
                          FromDisplay(pair->Offset, pair->Factor, parseOrThrow(r)));
    }
    if (const auto *num = dynamic_cast<const TNumField *>(&field)) {
        double v = FromDisplay(num->Offset, num->Factor, parseOrThrow(cellText));
        if (isNumericInteger(num->FormatStr))
            return static_cast<long long>(std::llround(v));
        return v;
    }
    if (const auto *en = dynamic_cast<const TEnumField *>(&field)) {
        for (size_t i = 0; i < en->Choices.size(); ++i)
            if (en->Choices[i] == cellText)
                return static_cast<int>(i);
        return -1;
    }
    return cellText;
}

std::string writeValue(const TField &field, const TFieldValue &value)
{
    if (const auto *pair = dynamic_cast<const TDelimNumField *>(&field)) {
        if (value.IsNumber())
            return formatPairSingle(*pair, ToDisplay(pair->Offset, pair->Factor, value.AsFloat()));
        const std::string cleaned = CleanNumberText(value.AsString());
        if (cleaned.find('/') == std::string::npos)
            return formatPairSingle(*pair, ToDisplay(pair->Offset, pair->Factor, parseOrThrow(cleaned)));
        auto [l, r] = splitPair(cleaned);
        return formatPair(*pair, ToDisplay(pair->Offset, pair->Factor, parseOrThrow(l)),
                          ToDisplay(pair->Offset, pair->Factor, parseOrThrow(r)));
    }
    if (const auto *num = dynamic_cast<const TNumField *>(&field)) {
        const double v = value.IsNumber() ? value.AsFloat() : parseOrThrow(value.AsString());
        return FormatShown(*num, ToDisplay(num->Offset, num->Factor, v));
    }
    if (const auto *en = dynamic_cast<const TEnumField *>(&field)) {
        const double i = value.IsNumber() ? value.AsFloat() : parseOrThrow(value.AsString());
        if (!(i >= 0 && i < static_cast<double>(en->Choices.size())))
            throw EConvertError("choice index out of range");
        return en->Choices[static_cast<size_t>(i)];
    }
    if (field.FormatStr.empty())
        return value.AsString();
    return Format(field.FormatStr, value.AsString());
}

} // namespace

bool IsTextFormat(std::string_view fmt)
{
    return containsAny(fmt, "sS");
}
bool IsIntegerFormat(std::string_view fmt)
{
    return containsAny(fmt, "dD");
}
bool IsRealFormat(std::string_view fmt)
{
    return containsAny(fmt, "fFgG");
}
bool IsPairFormat(std::string_view fmt)
{
    return containsAny(fmt, "/");
}

int FormatDecimals(std::string_view fmt)
{
    const size_t dot = fmt.find('.');
    if (dot == std::string_view::npos)
        return 0;
    int d = 0;
    for (size_t i = dot + 1; i < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[i])) && d < 100;
         ++i)
        d = d * 10 + (fmt[i] - '0');
    return d;
}

bool AcceptsFormatChar(std::string_view fmt, char32_t ch)
{
    const bool digit = ch >= U'0' && ch <= U'9';
    if (IsPairFormat(fmt))
        return digit || ch == U'-' || ch == U'.' || ch == U'/';
    // An exponent is read as the user means it ("1e3" is 1000), in every number format.
    const bool exponent = ch == U'e' || ch == U'E';
    if (IsRealFormat(fmt))
        return digit || ch == U'-' || ch == U'.' || exponent;
    if (IsIntegerFormat(fmt))
        return digit || ch == U'-' || exponent;
    return true;
}

std::string CleanNumberText(std::string_view text)
{
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t')
            s += c;
    const size_t slash = s.find('/');
    if (slash == std::string::npos)
        return cleanOne(s);
    std::string right;
    for (char c : s.substr(slash + 1))
        if (c != '/')
            right += c;
    return cleanOne(s.substr(0, slash)) + "/" + cleanOne(right);
}

std::optional<double> ParseNumberText(std::string_view text)
{
    const std::string cleaned = CleanNumberText(text);
    if (cleaned.find('/') != std::string::npos)
        return std::nullopt;
    return TryStrToFloat(cleaned);
}

std::string SigDigitsFormat(double v, int n)
{
    const std::string s = FormatFixed(v, 12);
    const size_t dot = s.find('.');
    const int b = static_cast<int>(dot == std::string::npos ? s.size() : dot);
    int decimals;
    if (b == 1) {
        int zeros = 0;
        size_t i = dot + 1;
        while (i < s.size() && s[i] == '0') {
            ++zeros;
            ++i;
        }
        decimals = (i >= s.size()) ? 3 : 3 + zeros;
    } else {
        decimals = b < n ? n - b : 0;
    }
    if (decimals > 12)
        decimals = 12;
    return "%0." + std::to_string(decimals) + "f";
}

bool IsNoRange(double lo, double hi)
{
    return (lo == 0.0 && hi == 0.0) || std::fabs(hi - lo) < 1e-5;
}

bool CheckRange(double &x, double lo, double hi)
{
    if (IsNoRange(lo, hi))
        return true;
    if (x < lo) {
        if (lo != 0.0 && std::fabs((lo - x) / lo) <= 0.005)
            return true;
        x = lo;
        return false;
    }
    if (x > hi) {
        if (hi != 0.0 && std::fabs((x - hi) / hi) <= 0.005)
            return true;
        x = hi;
        return false;
    }
    return true;
}

void TNumField::SetFormat(std::string fmt)
{
    FormatStr = std::move(fmt);
    Decimals = FormatDecimals(FormatStr);
}

double TFieldValue::AsFloat() const
{
    if (const double *d = std::get_if<double>(&v_))
        return *d;
    return ParseNumberText(std::get<std::string>(v_)).value_or(0.0);
}

long long TFieldValue::AsInteger() const
{
    const double v = AsFloat();
    if (!std::isfinite(v) || std::fabs(v) > 9.2e18)
        return 0;
    return std::llround(v);
}

std::string TFieldValue::AsString() const
{
    if (const double *d = std::get_if<double>(&v_))
        return FloatToStr(*d);
    return std::get<std::string>(v_);
}

std::string FormatShown(const TNumField &field, double shown)
{
    const std::string &fmt = field.FormatStr;
    if (isNumericInteger(fmt)) {
        if (!std::isfinite(shown) || std::fabs(shown) > 9.2e18)
            throw EFormatError("value out of integer range");
        return Format(fmt, std::llround(shown));
    }
    switch (field.FormatType) {
    case ft_Auto:
        return Format(SigDigitsFormat(shown, field.SigDigs), shown);
    case ft_AutoOverride:
        if (shown < std::pow(10.0, 2 - field.Decimals))
            return Format(SigDigitsFormat(shown, field.SigDigs), shown);
        return Format(fmt, shown);
    case ft_Fixed:
    case ft_Manual:
    default:
        return Format(fmt, shown);
    }
}

TFieldValue ReadFieldValue(const TField *field, const std::string &cellText)
{
    if (!field)
        return cellText;
    try {
        return readValue(*field, cellText);
    } catch (const std::exception &) {
        return cellText;
    }
}

std::string WriteFieldValue(const TField *field, const TFieldValue &value, const std::string &oldText)
{
    if (!field)
        return value.AsString();
    try {
        return writeValue(*field, value);
    } catch (const std::exception &) {
        return oldText;
    }
}

std::string SetFieldUnits(TNumField &field, std::string &cellText, TUnitsType kind, int unitsValue,
                          int unitsBase, TFormatType formatType, double offset, double factor)
{
    const TFieldValue stored = ReadFieldValue(&field, cellText);
    field.UnitsType = IsUnitsType(kind) ? kind : utNone;
    field.UnitsValue = ClampUnit(field.UnitsType, unitsValue);
    field.UnitsBase = ClampUnit(field.UnitsType, unitsBase);
    field.FormatType = formatType;
    const TUnitConversion c = UnitConversion(field.UnitsType, field.UnitsValue, field.UnitsBase);
    if (field.UnitsType == utNone) {
        field.Offset = offset;
        field.Factor = factor;
    } else {
        field.Offset = c.Offset;
        field.Factor = c.Factor;
        if (formatType != ft_Manual)
            field.SetFormat(dynamic_cast<TDelimNumField *>(&field) ? c.Format + "/" + c.Format : c.Format);
    }
    cellText = writeValue(field, stored);
    return c.Name;
}

bool ValidateFieldText(const TField &field, std::string &text)
{
    const auto *num = dynamic_cast<const TNumField *>(&field);
    if (!num)
        return true;
    const std::string previous = text;
    bool ok = true;
    try {
        const std::string cleaned = CleanNumberText(text);
        const bool ranged = num->HasRange();
        auto hold = [&](double x) {
            if (ranged && !CheckRange(x, num->DisplayLo(), num->DisplayHi()))
                ok = false;
            return x;
        };
        if (dynamic_cast<const TDelimNumField *>(num) && cleaned.find('/') != std::string::npos) {
            auto [l, r] = splitPair(cleaned);
            const double a = hold(parseOrThrow(l));
            const double b = hold(parseOrThrow(r));
            text = formatPair(*num, a, b);
        } else if (dynamic_cast<const TDelimNumField *>(num)) {
            text = formatPairSingle(*num, hold(parseOrThrow(cleaned)));
        } else {
            text = FormatShown(*num, hold(parseOrThrow(cleaned)));
        }
    } catch (const std::exception &) {
        text = previous;
        return false;
    }
    return ok;
}

namespace
{

// A number as a range text shows it: the field's format, trailing zeros and point dropped.
std::string rangeNumber(const TNumField &field, double shown)
{
    std::string s;
    try {
        s = FormatShown(field, shown);
    } catch (const std::exception &) {
        s = FloatToStr(shown);
    }
    if (s.find('.') != std::string::npos && s.find_first_of("eE") == std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

std::string withUnits(const std::string &number, std::string_view units)
{
    return units.empty() ? number : number + " " + std::string(units);
}

} // namespace

std::string FieldRangeText(const TNumField &field, std::string_view units)
{
    if (!field.HasRange())
        return {};
    return withUnits(rangeNumber(field, field.DisplayLo()) + " \u2026 " + rangeNumber(field, field.DisplayHi()), units);
}

TEntryResult TakeFieldEntry(const TField &field, std::string &text, std::string_view typed, std::string_view units)
{
    TEntryResult result;
    const auto *num = dynamic_cast<const TNumField *>(&field);
    if (!num) {
        text = std::string(typed);
        return result;
    }
    const std::string kept = withUnits(trim(text), units);
    std::string blankless;
    for (char c : typed)
        if (c != ' ' && c != '\t')
            blankless += c;
    if (blankless.empty()) {
        result.Outcome = TEntryOutcome::Empty;
        result.Note = "Empty entry: " + kept + " kept";
        return result;
    }
    std::string entry = blankless;
    const bool ok = ValidateFieldText(field, entry);
    // A text the cleaning cannot make a number of is refused (it comes back unchanged).
    if (!ok && entry == blankless) {
        result.Outcome = TEntryOutcome::Refused;
        result.Note = "'" + std::string(typed) + "' is not a number: " + kept + " kept";
        return result;
    }
    text = entry;
    if (!ok) {
        result.Outcome = TEntryOutcome::Limited;
        result.Note = "Limited to " + FieldRangeText(*num, units);
    }
    return result;
}

std::string DecimalPointText(std::string_view typed, char decimalPoint)
{
    std::string s(typed);
    if (decimalPoint != ',' || s.find(',') == std::string::npos)
        return s;
    std::string out;
    for (char c : s) {
        if (c == '.')
            continue; // grouping of thousands
        out += c == ',' ? '.' : c;
    }
    return out;
}

namespace
{

double spinRemainder(const TNumField &field, double &v, double &step)
{
    step = field.SpinStep;
    if (step == 0.0 || !std::isfinite(step))
        step = 1.0;
    try {
        if (auto rounded = ParseNumberText(FormatShown(field, v)))
            v = *rounded;
    } catch (const std::exception &) {
    }
    const double q = v / step;
    double r = (q - std::trunc(q)) * step;
    if (std::fabs(r) < 1e-5)
        r = 0.0;
    return r;
}

double holdToRange(const TNumField &field, double v)
{
    if (!field.HasRange())
        return v;
    const double lo = field.DisplayLo(), hi = field.DisplayHi();
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

double SpinUp(const TNumField &field, double shown)
{
    if (field.HasRange() && shown >= field.DisplayHi())
        return shown;
    double v = shown, step = 1.0;
    if (field.OnSpinUp) {
        v = field.OnSpinUp(shown);
    } else {
        const double r = spinRemainder(field, v, step);
        v = (r == 0.0 || v > 0) ? v - r + step : v - r;
    }
    return holdToRange(field, v);
}

double SpinDown(const TNumField &field, double shown)
{
    if (field.HasRange() && shown <= field.DisplayLo())
        return shown;
    double v = shown, step = 1.0;
    if (field.OnSpinDown) {
        v = field.OnSpinDown(shown);
    } else {
        const double r = spinRemainder(field, v, step);
        v = (r == 0.0 || v < 0) ? v - r - step : v - r;
    }
    return holdToRange(field, v);
}

std::vector<std::string> SplitRowLine(std::string_view line, std::string_view delimiter)
{
    std::vector<std::string> parts;
    if (delimiter.empty()) {
        parts.push_back(trim(line));
        return parts;
    }
    size_t start = 0;
    while (true) {
        const size_t d = line.find(delimiter, start);
        if (d == std::string_view::npos) {
            std::string last = trim(line.substr(start));
            if (!last.empty() || parts.empty())
                parts.push_back(std::move(last));
            break;
        }
        parts.push_back(trim(line.substr(start, d - start)));
        start = d + delimiter.size();
    }
    return parts;
}

namespace
{

double boundOrThrow(const std::vector<std::string> &parts, size_t i, double empty)
{
    if (i >= parts.size() || parts[i].empty())
        return empty;
    if (auto v = TryStrToFloat(parts[i]))
        return *v;
    throw EConvertError("'" + parts[i] + "' is not a valid floating point value");
}

} // namespace

TRowDef ParseRowLine(std::string_view line, std::string_view delimiter)
{
    const std::vector<std::string> parts = SplitRowLine(line, delimiter);
    auto part = [&](size_t i) { return i < parts.size() ? parts[i] : std::string(); };
    TRowDef parsed;
    parsed.Caption = part(0);
    parsed.Units = part(2);
    const std::string fmt = part(1);
    const std::string editor = part(3);
    try {
        if (iequals(fmt, "enum")) {
            auto f = std::make_unique<TEnumField>(fmt);
            f->EditorKind = ekEnum;
            for (size_t i = 3; i < parts.size(); ++i)
                f->Choices.push_back(parts[i]);
            parsed.Initial = f->Choices.empty() ? "" : f->Choices.front();
            parsed.Field = std::move(f);
        } else if (IsRealFormat(fmt) || IsIntegerFormat(fmt)) {
            const bool pair = IsPairFormat(fmt);
            std::unique_ptr<TNumField> f =
                pair ? std::make_unique<TDelimNumField>() : std::make_unique<TNumField>();
            f->SetFormat(fmt);
            if (iequals(editor, "PE"))
                f->EditorKind = ekPropertyEditor;
            else if (iequals(editor, "Spin"))
                f->EditorKind = ekSpin;
            f->RangeLo = boundOrThrow(parts, 4, 0.0);
            f->RangeHi = boundOrThrow(parts, 5, 0.0);
            f->SpinStep = boundOrThrow(parts, 6, 1.0);
            const bool integer = isNumericInteger(fmt);
            if (pair)
                parsed.Initial = integer ? Format(fmt, 0, 0) : Format(fmt, 0.0, 0.0);
            else
                parsed.Initial = integer ? Format(fmt, 0) : Format(fmt, 0.0);
            parsed.Field = std::move(f);
        } else {
            auto f = std::make_unique<TField>(fmt);
            if (iequals(editor, "PE"))
                f->EditorKind = ekPropertyEditor;
            parsed.Field = std::move(f);
        }
    } catch (const std::exception &) {
        parsed.Failed = true;
        parsed.Field = HeaderField();
        parsed.Initial.clear();
    }
    return parsed;
}

std::unique_ptr<TField> HeaderField()
{
    return std::make_unique<TField>("%S");
}
