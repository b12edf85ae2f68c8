#pragma once
// The project of rooms: solved room data files gathered with a multiplier each, whose
// weighted hourly cooling gives the project's total cooling load and its peak hour. The
// project has its own file (.kvp) and report.
//
// Project file, a typed value stream:
//   string "Kelvorin project file version 1.0" (not checked on reading);
//   string project name;
//   list of lines: string name, string file, integer count, the cooling profile and the
//   temperature profile (profile stream form); end of list;
//   integer peak hour;
//   the total cooling profile (profile stream form).
#include <filesystem>
#include <string>
#include <vector>

#include "engine/DailyProfile.h"

class TReportWriter;
class TRoomDocument;
struct TReportGrid;
struct TReportChart;

// One room of the project.
struct TkvProjectLine {
    std::string Name;          // shown name (initially the room file's name without extension)
    std::string File;          // full path of the room data file
    int Count = 1;             // number of such rooms
    TDailyProfile Cooling;     // kW, hour by hour
    TDailyProfile Temperature; // °C, hour by hour
};

enum class TProjectReadStatus { Ok, NotFound, ReadError };

struct TProjectReadResult {
    TProjectReadStatus Status = TProjectReadStatus::Ok;
    std::string Message; // shown to the user; empty on success
    std::string Detail;  // what the reader found wrong, for logs
    bool ok() const { return Status == TProjectReadStatus::Ok; }
};

struct TProjectSaveResult {
    bool Ok = false;
    std::string Message; // "Error saving file" on failure
    std::string Detail;  // the reason
};

enum class TAddRoomStatus { Added, Replaced, NotSolved, NoFileName };

struct TAddRoomResult {
    TAddRoomStatus Status = TAddRoomStatus::Added;
    int Line = -1;       // the line added or updated
    std::string Message; // the refusal shown to the user; empty when added
    bool ok() const { return Status == TAddRoomStatus::Added || Status == TAddRoomStatus::Replaced; }
};

class TkvProject {
public:
    static constexpr const char *FileHeader = "Kelvorin project file version 1.0";
    static constexpr const char *FileExtension = ".kvp";
    static constexpr const char *FileFilter = "Kelvorin project files (*.kvp)";
    static constexpr const char *FileNotFoundMessage = "File not found: ";                  // + name
    static constexpr const char *ReadErrorMessage = "File read error: invalid data file: "; // + name
    static constexpr const char *SaveErrorMessage = "Error saving file";
    static constexpr const char *NotSolvedMessage = "Must be solved...";
    static constexpr const char *NoFileNameMessage = "Must have a file name.  Save file...";
    static constexpr const char *ReportTitle = "Kelvorin Project Report";
    // The Qty column's range.
    static constexpr int MaxCount = 100000;

    std::string Name;

    const std::vector<TkvProjectLine> &Lines() const { return lines_; }
    int LineCount() const { return static_cast<int>(lines_.size()); }
    const TkvProjectLine &Line(int index) const { return lines_.at(static_cast<std::size_t>(index)); }

    // total[h] = sum over lines of count * cooling[h]; the peak hour is the earliest hour of
    // the highest total. Kept up to date by every change below.
    const TDailyProfile &Total() const { return total_; }
    int PeakHour() const { return peakHour_; }
    double PeakDuty() const { return total_[static_cast<std::size_t>(peakHour_)]; }
    void RecalcTotals();
    // "Project peak duty = %0.4g kW at %dh00" of the total at the peak hour and the hour.
    std::string PeakText() const;

    // Empties the project: no lines, the given name, zero totals, no file name. Marks it
    // changed.
    void Clear(std::string name);

    // A room's profiles: a line whose file is the same file (see SameRoomFile) takes the new
    // profiles and keeps its name and count; otherwise a line is appended with the file's
    // name without folder and extension and the given count. Marks the project changed.
    // Returns the line's index.
    int AddRoom(const std::filesystem::path &file, const TDailyProfile &temperature, const TDailyProfile &cooling,
                int count = 1);
    // The index of the line of that room file, or -1.
    int FindFile(const std::filesystem::path &file) const;

    // Line edits; each marks the project changed and keeps the totals. A count is held to
    // 0..MaxCount. False for an index that does not exist.
    bool SetLineName(int index, std::string name);
    bool SetLineCount(int index, int count);
    bool DeleteLine(int index);
    // Adds a line as it is (a file read, tests); the count is held to 0..MaxCount.
    void AppendLine(TkvProjectLine line);

    void SetName(std::string name);

    // Changed: the project differs from its file (or was never saved).
    bool IsChanged() const { return changed_; }
    void MarkChanged(bool changed) { changed_ = changed; }
    const std::filesystem::path &FileName() const { return fileName_; }

    // ---- file ---------------------------------------------------------------------------
    std::string SaveToBytes() const;
    // Writes the file atomically. On success the file name is remembered and the project
    // marked saved; on failure it stays changed.
    TProjectSaveResult Save(const std::filesystem::path &path);
    // Reads a project file. The project is emptied first; a damaged file keeps what was read
    // before the damage (the name and the complete lines) and reports "File read error:
    // invalid data file: " + name. The totals are recomputed from the lines. On success the
    // file name is remembered and the project marked saved; after a failure the file name
    // is left as it was and the project is marked changed. A missing file changes nothing.
    TProjectReadResult Open(const std::filesystem::path &path);
    // As Open after the file was found; `name` is used in the message.
    TProjectReadResult ReadFromBytes(std::string bytes, const std::string &name);

    // ---- report -------------------------------------------------------------------------
    // The grid: heading row, then one row per line with the row number, name, count, the
    // range texts of the cooling and temperature profiles, the file name and the folder.
    TReportGrid Grid() const;
    // "Total cooling load": bars of the total, hour by hour.
    TReportChart TotalChart() const;
    // "Cooling load (" + name + ")": bars of the line's cooling with its temperature as a
    // line.
    TReportChart RoomChart(int index) const;
    // The report body: the grid as a boxed table (columns 1 to 6, all lines), the peak text
    // as a bold heading, a blank line, the total chart 6 cm high and 10 cm wide.
    void WriteReportBody(TReportWriter &report) const;

private:
    const std::filesystem::path &resolvedFile(std::size_t index) const;
    int findResolved(const std::filesystem::path &wanted) const;

    std::vector<TkvProjectLine> lines_;
    // The lines' files resolved (ResolvedRoomFile), filled when first needed.
    mutable std::vector<std::filesystem::path> resolved_;
    TDailyProfile total_{};
    int peakHour_ = 0;
    bool changed_ = false;
    std::filesystem::path fileName_;
};

// A room file's name as lines are matched by: absolute, with "." and ".." and symbolic links
// resolved as far as the file exists. File names on this system are case-sensitive, so
// resolved names are compared exactly.
std::filesystem::path ResolvedRoomFile(const std::filesystem::path &file);
bool SameRoomFile(const std::filesystem::path &a, const std::filesystem::path &b);

// "Add to project": the room must be solved ("Must be solved...") and have a file name
// ("Must have a file name.  Save file..."); then its temperature and cooling profiles go to
// the project (TkvProject::AddRoom with count 1). A refusal changes nothing.
TAddRoomResult AddRoomToProject(TkvProject &project, const TRoomDocument &room);
