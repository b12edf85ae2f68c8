#include "construction/DataFiles.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <ctime>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>
#include <utility>

#include "services/DataFolders.h"
#include "services/FloatToStr.h"
#include "services/IniFile.h"

std::string SharedDataFile(const char *fileName)
{
    return SharedDataFolder() + fileName;
}

namespace {

std::string LowerCase(std::string_view text)
{
    std::string key(text);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

} // namespace

void SortNames(std::vector<std::string> &names)
{
    std::vector<std::pair<std::string, std::string>> keyed; // (lower-case key, name)
    keyed.reserve(names.size());
    for (std::string &name : names) {
        std::string key = LowerCase(name);
        keyed.emplace_back(std::move(key), std::move(name));
    }
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < keyed.size(); ++i)
        names[i] = std::move(keyed[i].second);
}

// ---- kept data files -------------------------------------------------------------------

namespace {

using Nanoseconds = long long;

Nanoseconds ToNanoseconds(const timespec &t)
{
    return static_cast<Nanoseconds>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// What tells one state of a file from another without reading it.
struct TFileStamp {
    bool Exists = false; // a regular file that could be looked at
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    Nanoseconds Modified = 0;
    Nanoseconds Changed = 0;
    friend bool operator==(const TFileStamp &, const TFileStamp &) = default;
};

TFileStamp StampOf(const std::string &path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return {true, st.st_dev, st.st_ino, st.st_size, ToNanoseconds(st.st_mtim), ToNanoseconds(st.st_ctim)};
}

// File times come from a coarse clock (a few milliseconds on Linux, two seconds on some
// file systems): a file written within this much of being read may change again without
// its stamp changing.
constexpr Nanoseconds RacyWindow = 2'000'000'000LL;

Nanoseconds WallClockNow()
{
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return ToNanoseconds(t);
}

struct TKeptFile {
    TFileStamp Stamp;
    std::string Bytes;
    std::shared_ptr<const TIniFile> Ini;
    unsigned long long Batch = 0; // the batch that last checked the file; 0 none
    bool Settled = false;         // the file did not change while it was read
    bool Racy = false;            // the stamp alone cannot tell a change: compare the bytes
};

bool IsRacy(const TFileStamp &stamp, Nanoseconds readStart)
{
    return stamp.Exists && std::max(stamp.Modified, stamp.Changed) >= readStart - RacyWindow;
}

std::atomic<unsigned long long> lastBatch{0};
thread_local unsigned long long currentBatch = 0; // 0 outside a batch

std::mutex keptMutex;
std::unordered_map<std::string, TKeptFile> keptFiles;

// Reads the file into `kept` and parses it unless the bytes are the ones kept.
void ReadInto(TKeptFile &kept, const std::string &path, const TFileStamp &stamp)
{
    const Nanoseconds readStart = WallClockNow();
    std::string bytes;
    if (stamp.Exists && !ReadWholeFile(path, bytes))
        bytes.clear();
    // A file that changed while it was read is read again on the next use.
    kept.Stamp = stamp;
    kept.Settled = StampOf(path) == stamp;
    if (!kept.Ini || bytes != kept.Bytes) {
        auto ini = std::make_shared<TIniFile>();
        ini->SetText(bytes);
        ini->SetFileName(path);
        kept.Ini = std::move(ini);
        kept.Bytes = std::move(bytes);
    }
    kept.Racy = IsRacy(stamp, readStart);
}

} // namespace

TDataFileBatch::TDataFileBatch() : outer_(currentBatch)
{
    if (!outer_)
        currentBatch = ++lastBatch;
}

TDataFileBatch::~TDataFileBatch()
{
    if (!outer_)
        currentBatch = 0;
}

std::shared_ptr<const TIniFile> ReadDataFile(const std::string &path)
{
    const std::lock_guard lock(keptMutex);
    TKeptFile &kept = keptFiles[path];
    if (kept.Ini && currentBatch != 0 && kept.Batch == currentBatch)
        return kept.Ini;
    const TFileStamp stamp = StampOf(path);
    if (!kept.Ini || !kept.Settled || kept.Racy || !(kept.Stamp == stamp))
        ReadInto(kept, path, stamp);
    kept.Batch = currentBatch;
    return kept.Ini;
}

void ForgetDataFile(const std::string &path)
{
    const std::lock_guard lock(keptMutex);
    keptFiles.erase(path);
}

void ForgetDataFiles()
{
    const std::lock_guard lock(keptMutex);
    keptFiles.clear();
}

// ---- figures of the kept data files ----------------------------------------------------

TDataFileFigures::TDataFileFigures(const char *fileName, std::vector<std::string> keys)
    : fileName_(fileName), keys_(std::move(keys))
{
    keys_.resize(std::min(keys_.size(), MaxKeys));
}

bool TDataFileFigures::Find(std::string_view section, Values &values)
{
    std::shared_ptr<const TIniFile> ini = ReadDataFile(SharedDataFile(fileName_));
    const std::lock_guard lock(mutex_);
    if (ini != source_) {
        sections_.clear();
        for (const std::string &name : ini->ReadSections()) {
            Values v;
            for (std::size_t k = 0; k < keys_.size(); ++k)
                if (ini->ValueExists(name, keys_[k]))
                    v[k] = TryStrToFloat(ini->ReadString(name, keys_[k], ""));
            sections_.emplace(LowerCase(name), v); // the first section of a name counts
        }
        source_ = std::move(ini); // held, so that a later copy cannot take its address
    }
    const auto it = sections_.find(LowerCase(section));
    if (it == sections_.end())
        return false;
    values = it->second;
    return true;
}
