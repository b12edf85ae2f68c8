#pragma once
// The shared data files of the construction database, the ordering of their names, and
// the kept copies of the files the look-ups read.
#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TIniFile;

inline constexpr const char *MaterialsFileName = "materials.dat";
inline constexpr const char *CompositionFileName = "composition.dat";
inline constexpr const char *GlassFileName = "glass.dat";
inline constexpr const char *ShadingCoeffFileName = "ShadingCoeff.dat";

// The full path of a file in the shared data folder.
std::string SharedDataFile(const char *fileName);

// Sorts names alphabetically without regard to case (names differing only in case in
// byte order), as the pickers list them.
void SortNames(std::vector<std::string> &names);

// A data file as the look-ups read it: read and parsed once, then kept and read again only
// when the file changed on disk. A change is seen from the file's size, modification and
// change times and identity (a file replaced by a rename is another file); a file whose
// times are too recent to tell a later change in the same clock tick has its bytes compared
// on each use until its times are old enough. A missing or unreadable file reads as empty
// (and is read again once it is there). Safe to call from any thread; the copy returned
// stays valid whatever happens to the file afterwards.
std::shared_ptr<const TIniFile> ReadDataFile(const std::string &path);

// While a batch is open on a thread, each data file is looked at once: the first use in the
// batch checks the file (and reads it when it changed), later uses take that copy without
// looking at the disk again. Opening a room and refreshing its walls and glass each run in
// one batch, so thousands of look-ups cost one check of each file. Batches nest.
class TDataFileBatch {
public:
    TDataFileBatch();
    ~TDataFileBatch();
    TDataFileBatch(const TDataFileBatch &) = delete;
    TDataFileBatch &operator=(const TDataFileBatch &) = delete;

private:
    unsigned long long outer_;
};

// Drops the kept copy of one file, or of every file; the next use reads it again.
void ForgetDataFile(const std::string &path);
void ForgetDataFiles();

// The numbers of a few keys of every section of a data file in the shared data folder, as
// TIniFile::ReadFloat reads them, laid out once for each kept copy of the file and found by
// section name without regard to case (the first section of that name, as TIniFile finds
// it). Walls and glass look their figures up here: a large room has thousands of them.
class TDataFileFigures {
public:
    static constexpr std::size_t MaxKeys = 3;
    // One number per key, in the order of the keys; none for a missing key or a value that
    // is not a number.
    using Values = std::array<std::optional<double>, MaxKeys>;

    TDataFileFigures(const char *fileName, std::vector<std::string> keys);
    // False when the file has no such section.
    bool Find(std::string_view section, Values &values);

private:
    const char *fileName_;
    std::vector<std::string> keys_;
    std::mutex mutex_;
    std::shared_ptr<const TIniFile> source_;           // the copy the table was laid out from
    std::unordered_map<std::string, Values> sections_; // by lower-case name
};
