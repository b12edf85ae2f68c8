#include "engine/ValueStream.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/Extended80.h"
#include "services/Format.h"
#include "services/IniFile.h"

namespace {

bool IsAscii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) > 0x7F)
            return false;
    return true;
}

void AppendUtf8(std::string &out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

const char *TagName(TValueTag tag)
{
    switch (tag) {
    case TValueTag::Null: return "end of list";
    case TValueTag::List: return "start of list";
    case TValueTag::Int8:
    case TValueTag::Int16:
    case TValueTag::Int32: return "integer";
    case TValueTag::Extended: return "float";
    case TValueTag::String:
    case TValueTag::LString:
    case TValueTag::WString:
    case TValueTag::UTF8String: return "string";
    case TValueTag::False:
    case TValueTag::True: return "boolean";
    case TValueTag::Date: return "date";
    case TValueTag::Int64: return "64-bit integer";
    case TValueTag::Double: return "double";
    }
    return "unknown value";
}

} // namespace

// ---------------------------------------------------------------------------------------
// Writer

void TValueWriter::le(std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void TValueWriter::WriteInteger(std::int32_t value)
{
    if (value >= -128 && value <= 127) {
        tag(TValueTag::Int8);
        le(static_cast<std::uint32_t>(value), 1);
    } else if (value >= -32768 && value <= 32767) {
        tag(TValueTag::Int16);
        le(static_cast<std::uint32_t>(value), 2);
    } else {
        tag(TValueTag::Int32);
        le(static_cast<std::uint32_t>(value), 4);
    }
}

void TValueWriter::WriteFloat(double value)
{
    tag(TValueTag::Extended);
    const TExtended80 ext = DoubleToExtended(value);
    bytes_.append(reinterpret_cast<const char *>(ext.data()), ext.size());
}

void TValueWriter::WriteString(std::string_view value)
{
    if (!IsAscii(value)) {
        tag(TValueTag::UTF8String);
        le(value.size(), 4);
    } else if (value.size() <= 255) {
        tag(TValueTag::String);
        le(value.size(), 1);
    } else {
        tag(TValueTag::LString);
        le(value.size(), 4);
    }
    bytes_.append(value);
}

void TValueWriter::WriteChar(char value)
{
    WriteString(std::string_view(&value, 1));
}

void TValueWriter::WriteBoolean(bool value)
{
    tag(value ? TValueTag::True : TValueTag::False);
}

void TValueWriter::WriteDate(TDateTime value)
{
    tag(TValueTag::Date);
    le(std::bit_cast<std::uint64_t>(value), 8);
}

void TValueWriter::WriteListBegin()
{
    tag(TValueTag::List);
}

void TValueWriter::WriteListEnd()
{
    tag(TValueTag::Null);
}

void TValueWriter::WriteRaw(const void *data, std::size_t size)
{
    if (size > 0)
        bytes_.append(static_cast<const char *>(data), size);
}

void TValueWriter::WriteRawInt32(std::int32_t value)
{
    le(static_cast<std::uint32_t>(value), 4);
}

std::string TValueWriter::SaveToFile(const std::filesystem::path &path, TReadOnlyFiles readOnly) const
{
    return WriteFileAtomically(path, bytes_, readOnly);
}

// ---------------------------------------------------------------------------------------
// Reader

bool TValueReader::OpenFile(const std::filesystem::path &path)
{
    owned_.clear();
    data_ = {};
    pos_ = 0;
    error_.clear();
    if (!ReadWholeFile(path, owned_)) {
        owned_.clear();
        return fail("cannot read the file " + path.string());
    }
    data_ = owned_;
    return true;
}

bool TValueReader::fail(std::string why)
{
    if (error_.empty())
        error_ = std::move(why);
    return false;
}

bool TValueReader::need(std::size_t size, const char *what)
{
    if (!Ok())
        return false;
    if (size > Remaining())
        return fail(Format("unexpected end of data at byte %d reading %s (%d bytes needed, %d left)",
                           static_cast<long long>(pos_), what, static_cast<long long>(size),
                           static_cast<long long>(Remaining())));
    return true;
}

std::optional<TValueTag> TValueReader::readTag(const char *what)
{
    if (!need(1, what))
        return std::nullopt;
    return static_cast<TValueTag>(static_cast<std::uint8_t>(data_[pos_++]));
}

bool TValueReader::failTag(TValueTag tag, std::size_t at, const char *what)
{
    return fail(Format("expected %s at byte %d, found tag 0x%.2x (%s)", what, static_cast<long long>(at),
                       static_cast<int>(tag), TagName(tag)));
}

std::uint64_t TValueReader::le(int size)
{
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= std::uint64_t{static_cast<std::uint8_t>(data_[pos_ + i])} << (8 * i);
    pos_ += static_cast<std::size_t>(size);
    return value;
}

std::int64_t TValueReader::signedLe(int size)
{
    const std::uint64_t raw = le(size);
    if (size == 8)
        return static_cast<std::int64_t>(raw);
    const std::uint64_t signBit = std::uint64_t{1} << (8 * size - 1);
    return static_cast<std::int64_t>(raw ^ signBit) - static_cast<std::int64_t>(signBit);
}

bool TValueReader::readIntegerPayload(TValueTag tag, std::int64_t &out)
{
    int size = 0;
    switch (tag) {
    case TValueTag::Int8: size = 1; break;
    case TValueTag::Int16: size = 2; break;
    case TValueTag::Int32: size = 4; break;
    case TValueTag::Int64: size = 8; break;
    default: return false;
    }
    if (!need(static_cast<std::size_t>(size), "an integer"))
        return false;
    out = signedLe(size);
    return true;
}

std::int32_t TValueReader::ReadInteger()
{
    const std::size_t at = pos_;
    const auto tag = readTag("an integer");
    if (!tag)
        return 0;
    if (*tag != TValueTag::Int8 && *tag != TValueTag::Int16 && *tag != TValueTag::Int32) {
        failTag(*tag, at, "an integer");
        return 0;
    }
    std::int64_t value = 0;
    if (!readIntegerPayload(*tag, value))
        return 0;
    return static_cast<std::int32_t>(value);
}

double TValueReader::ReadFloat()
{
    const std::size_t at = pos_;
    const auto tag = readTag("a float");
    if (!tag)
        return 0.0;
    switch (*tag) {
    case TValueTag::Extended: {
        if (!need(10, "a float"))
            return 0.0;
        TExtended80 ext{};
        std::memcpy(ext.data(), data_.data() + pos_, ext.size());
        pos_ += ext.size();
        return ExtendedToDouble(ext);
    }
    case TValueTag::Double:
        if (!need(8, "a float"))
            return 0.0;
        return std::bit_cast<double>(le(8));
    case TValueTag::Int8:
    case TValueTag::Int16:
    case TValueTag::Int32:
    case TValueTag::Int64: {
        std::int64_t value = 0;
        if (!readIntegerPayload(*tag, value))
            return 0.0;
        return static_cast<double>(value);
    }
    default:
        failTag(*tag, at, "a float");
        return 0.0;
    }
}

bool TValueReader::readLength(const char *what, std::size_t unitSize, std::size_t &out)
{
    if (!need(4, what))
        return false;
    const std::size_t at = pos_;
    const std::uint32_t count = static_cast<std::uint32_t>(le(4));
    // A length that is negative as a signed 32-bit number is above 2^31 here and fails too.
    if (count > Remaining() / unitSize) {
        pos_ = at;
        return fail(Format("length %d at byte %d exceeds the %d bytes left reading %s",
                           static_cast<long long>(count), static_cast<long long>(at),
                           static_cast<long long>(Remaining() - 4), what));
    }
    out = count;
    return true;
}

std::string TValueReader::ReadString()
{
    const std::size_t at = pos_;
    const auto tag = readTag("a string");
    if (!tag)
        return {};
    std::size_t length = 0;
    switch (*tag) {
    case TValueTag::String:
        if (!need(1, "a string"))
            return {};
        length = static_cast<std::size_t>(le(1));
        break;
    case TValueTag::LString:
    case TValueTag::UTF8String:
        if (!readLength("a string", 1, length))
            return {};
        break;
    case TValueTag::WString: {
        if (!readLength("a string", 2, length))
            return {};
        std::string out;
        out.reserve(length);
        for (std::size_t i = 0; i < length; ++i) {
            std::uint32_t unit = static_cast<std::uint32_t>(le(2));
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length) {
                const std::uint32_t low = static_cast<std::uint32_t>(static_cast<std::uint8_t>(data_[pos_])) |
                                          static_cast<std::uint32_t>(static_cast<std::uint8_t>(data_[pos_ + 1]))
                                              << 8;
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    pos_ += 2;
                    ++i;
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                }
            }
            if (unit >= 0xD800 && unit <= 0xDFFF) // a lone surrogate
                unit = 0xFFFD;
            AppendUtf8(out, unit);
        }
        return out;
    }
    default:
        failTag(*tag, at, "a string");
        return {};
    }
    if (!need(length, "a string"))
        return {};
    std::string out(data_.substr(pos_, length));
    pos_ += length;
    return out;
}

char TValueReader::ReadChar()
{
    const std::size_t at = pos_;
    const std::string text = ReadString();
    if (!Ok())
        return 0;
    if (text.size() > 1) {
        fail(Format("expected a character at byte %d, found a string of %d bytes", static_cast<long long>(at),
                    static_cast<long long>(text.size())));
        return 0;
    }
    return text.empty() ? '\0' : text[0];
}

bool TValueReader::ReadBoolean()
{
    const auto tag = readTag("a boolean");
    return tag && *tag == TValueTag::True;
}

TDateTime TValueReader::ReadDate()
{
    const std::size_t at = pos_;
    const auto tag = readTag("a date");
    if (!tag)
        return 0.0;
    if (*tag != TValueTag::Date) {
        failTag(*tag, at, "a date");
        return 0.0;
    }
    if (!need(8, "a date"))
        return 0.0;
    return std::bit_cast<double>(le(8));
}

bool TValueReader::ReadListBegin()
{
    const std::size_t at = pos_;
    const auto tag = readTag("a start of list");
    if (!tag)
        return false;
    if (*tag != TValueTag::List)
        return failTag(*tag, at, "a start of list");
    return true;
}

bool TValueReader::ReadListEnd()
{
    const std::size_t at = pos_;
    const auto tag = readTag("an end of list");
    if (!tag)
        return false;
    if (*tag != TValueTag::Null)
        return failTag(*tag, at, "an end of list");
    return true;
}

bool TValueReader::EndOfList()
{
    if (!Ok() || AtEnd())
        return true;
    return static_cast<std::uint8_t>(data_[pos_]) == 0x00;
}

std::optional<TValueTag> TValueReader::NextValue() const
{
    if (!Ok() || AtEnd())
        return std::nullopt;
    return static_cast<TValueTag>(static_cast<std::uint8_t>(data_[pos_]));
}

bool TValueReader::ReadRaw(void *dest, std::size_t size)
{
    if (!need(size, "raw bytes")) {
        if (size > 0)
            std::memset(dest, 0, size);
        return false;
    }
    if (size > 0)
        std::memcpy(dest, data_.data() + pos_, size);
    pos_ += size;
    return true;
}

std::int32_t TValueReader::ReadRawInt32()
{
    if (!need(4, "raw bytes"))
        return 0;
    return static_cast<std::int32_t>(signedLe(4));
}

// ---------------------------------------------------------------------------------------
// Dates

namespace {

// Days from 1 January 1970 to a civil date (H. Hinnant's algorithm).
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int &year, int &month, int &day)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

const long long kDateEpoch = DaysFromCivil(1899, 12, 30);

} // namespace

TDateTime EncodeDateTime(const TDateParts &p)
{
    const double days = static_cast<double>(
        DaysFromCivil(p.Year, static_cast<unsigned>(p.Month), static_cast<unsigned>(p.Day)) - kDateEpoch);
    const double time = (p.Hour * 3600000.0 + p.Minute * 60000.0 + p.Second * 1000.0 + p.MilliSecond) / 86400000.0;
    return days >= 0 ? days + time : days - time;
}

TDateParts DecodeDateTime(TDateTime value)
{
    TDateParts parts;
    if (!std::isfinite(value) || std::fabs(value) > 1.0e9)
        return parts;
    const double whole = std::trunc(value);
    long long ms = std::llround(std::fabs(value - whole) * 86400000.0);
    long long days = static_cast<long long>(whole);
    if (ms >= 86400000) { // the fraction rounded up to a whole day
        ms -= 86400000;
        days += value >= 0 ? 1 : -1;
    }
    CivilFromDays(days + kDateEpoch, parts.Year, parts.Month, parts.Day);
    parts.Hour = static_cast<int>(ms / 3600000);
    parts.Minute = static_cast<int>(ms / 60000 % 60);
    parts.Second = static_cast<int>(ms / 1000 % 60);
    parts.MilliSecond = static_cast<int>(ms % 1000);
    return parts;
}
