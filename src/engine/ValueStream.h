#pragma once
// The typed value stream every binary file of the program is made of: a sequence of values,
// each a one-byte tag saying its kind followed by its payload (multi-byte numbers
// little-endian).
//
//   0x00 end of list          0x08 false               0x12 wide string: 4-byte length in
//   0x01 start of list        0x09 true                     UTF-16 units, then the units (read only)
//   0x02 integer, 1 byte      0x0C long string: 4-byte  0x13 64-bit integer (read only)
//   0x03 integer, 2 bytes          length, then bytes   0x14 UTF-8 string: 4-byte length, bytes
//   0x04 integer, 4 bytes     0x11 date: 8-byte double, 0x15 double, 8 bytes (read only)
//   0x05 float, 10-byte            days since 30 Dec 1899
//        80-bit extended      0x06 string: 1-byte length, then bytes
//
// The writer always picks the shortest integer form, writes floats as extended, and strings
// as 0x06 (ASCII, up to 255 bytes), 0x0C (longer ASCII) or 0x14 (anything beyond 7-bit ASCII).
//
// The reader fails on a tag that does not fit the kind asked for, on data that ends early
// and on a length that exceeds what is left of the input; it never reads past the end and
// never allocates more than the input could hold. A failure is sticky: every later read
// fails at once and returns a zero value, so a caller may read a whole record and check
// Ok() at the end.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "services/IniFile.h"

enum class TValueTag : std::uint8_t {
    Null = 0x00, // end of list
    List = 0x01,
    Int8 = 0x02,
    Int16 = 0x03,
    Int32 = 0x04,
    Extended = 0x05,
    String = 0x06,
    False = 0x08,
    True = 0x09,
    LString = 0x0C,
    Date = 0x11,
    WString = 0x12,
    Int64 = 0x13,
    UTF8String = 0x14,
    Double = 0x15,
};

// Days since 30 December 1899; the fraction is the time of day.
using TDateTime = double;

class TValueWriter {
public:
    TValueWriter() = default;

    void WriteInteger(std::int32_t value);
    void WriteFloat(double value);
    void WriteString(std::string_view value);
    void WriteChar(char value);
    void WriteBoolean(bool value);
    void WriteDate(TDateTime value);
    void WriteListBegin();
    void WriteListEnd();
    // Bytes as they are, without a tag.
    void WriteRaw(const void *data, std::size_t size);
    // A 32-bit signed integer as four raw little-endian bytes, without a tag.
    void WriteRawInt32(std::int32_t value);

    const std::string &Bytes() const { return bytes_; }
    std::string TakeBytes() { return std::move(bytes_); }
    void Clear() { bytes_.clear(); }

    // Writes everything written so far to a file: into a temporary file beside it, renamed
    // over the target only when complete, so a failed save leaves the old file whole. Only a
    // regular file is replaced (a symbolic link's target, the link staying); a read-only
    // file only when the caller allows it (WriteFileAtomically).
    // Returns an empty string on success, else the reason.
    std::string SaveToFile(const std::filesystem::path &path, TReadOnlyFiles readOnly = TReadOnlyFiles::Refuse) const;

private:
    void tag(TValueTag t) { bytes_.push_back(static_cast<char>(t)); }
    void le(std::uint64_t value, int size);
    std::string bytes_;
};

class TValueReader {
public:
    // A reader over nothing (every read fails at once with an end-of-data error).
    TValueReader() = default;
    // A reader over bytes that the caller keeps alive while the reader is used.
    explicit TValueReader(std::string_view bytes) : data_(bytes) {}
    // A reader that keeps the bytes itself (a temporary string is taken over, not dangled).
    explicit TValueReader(std::string &&bytes) : owned_(std::move(bytes)), data_(owned_) {}
    TValueReader(const TValueReader &) = delete;
    TValueReader &operator=(const TValueReader &) = delete;

    // Reads a whole file and reads from it; false (and a failed reader) when it cannot be read.
    bool OpenFile(const std::filesystem::path &path);

    std::int32_t ReadInteger(); // tags 0x02, 0x03, 0x04
    double ReadFloat();         // tags 0x05, 0x15, 0x13 and the integer tags
    std::string ReadString();   // tags 0x06, 0x0C, 0x12 (turned into UTF-8), 0x14
    char ReadChar();            // a string of at most one byte; the empty string gives 0
    bool ReadBoolean();         // true only for tag 0x09; any other tag reads as false
    TDateTime ReadDate();       // tag 0x11
    bool ReadListBegin();       // tag 0x01
    bool ReadListEnd();         // tag 0x00
    // True when the next tag is 0x00 (not consumed). Also true when the reader has failed or
    // the input is used up, so that a loop "until the end of the list" always stops; the
    // ReadListEnd that follows then fails.
    bool EndOfList();
    // The tag of the next value without consuming it; none at the end of the input or after
    // a failure.
    std::optional<TValueTag> NextValue() const;
    // Bytes as they are, without a tag. On failure nothing is consumed and dest is zeroed.
    bool ReadRaw(void *dest, std::size_t size);
    std::int32_t ReadRawInt32();

    // Marks the read as failed for a reason found above the value level (a class name that
    // does not fit, a profile name that is not known); the first reason is kept.
    void Fail(std::string why) { fail(std::move(why)); }

    bool Ok() const { return error_.empty(); }
    // What went wrong and where, for logs and tests; empty while Ok().
    const std::string &Error() const { return error_; }
    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return data_.size() - pos_; }
    bool AtEnd() const { return pos_ >= data_.size(); }

private:
    bool fail(std::string why);
    bool need(std::size_t size, const char *what);
    std::optional<TValueTag> readTag(const char *what);
    std::uint64_t le(int size);
    std::int64_t signedLe(int size);
    bool readIntegerPayload(TValueTag tag, std::int64_t &out);
    bool readLength(const char *what, std::size_t unitSize, std::size_t &out);
    bool failTag(TValueTag tag, std::size_t at, const char *what);

    std::string owned_;
    std::string_view data_;
    std::size_t pos_ = 0;
    std::string error_;
};

// Calendar conversion of TDateTime values (proleptic Gregorian calendar).
struct TDateParts {
    int Year = 1899, Month = 12, Day = 30;
    int Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
};
TDateTime EncodeDateTime(const TDateParts &parts);
// The date is the whole part of the value and the time of day its fraction; for a value
// before 30 December 1899 the fraction's size is the time of day (-1.25 is 29 December
// 1899, 06:00).
TDateParts DecodeDateTime(TDateTime value);
