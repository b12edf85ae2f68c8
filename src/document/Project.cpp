#include "document/Project.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>

#include "document/RoomDocument.h"
#include "engine/ValueStream.h"
#include "services/Format.h"
#include "services/IniFile.h"
#include "services/ReportWriter.h"

namespace fs = std::filesystem;

namespace {

int clampCount(int count)
{
    return std::clamp(count, 0, TkvProject::MaxCount);
}

} // namespace

fs::path ResolvedRoomFile(const fs::path &path)
{
    std::error_code ec;
    fs::path full = fs::absolute(path, ec);
    if (ec)
        full = path;
    fs::path canon = fs::weakly_canonical(full, ec);
    return ec ? full.lexically_normal() : canon;
}

namespace {

bool finiteProfile(const TDailyProfile &profile)
{
    return std::all_of(profile.Values.begin(), profile.Values.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

bool SameRoomFile(const fs::path &a, const fs::path &b)
{
    if (a.empty() || b.empty())
        return false;
    return ResolvedRoomFile(a) == ResolvedRoomFile(b);
}

const fs::path &TkvProject::resolvedFile(std::size_t index) const
{
    if (resolved_.size() != lines_.size())
        resolved_.assign(lines_.size(), fs::path());
    if (resolved_[index].empty())
        resolved_[index] = ResolvedRoomFile(lines_[index].File);
    return resolved_[index];
}

void TkvProject::RecalcTotals()
{
    total_ = TDailyProfile{};
    for (const TkvProjectLine &line : lines_)
        AddScaledProfile(total_, line.Cooling, line.Count);
    peakHour_ = ProfileMaxHour(total_);
}

std::string TkvProject::PeakText() const
{
    return "Project peak duty = " + Format("%0.4g kW at %dh00", PeakDuty(), peakHour_);
}

void TkvProject::Clear(std::string name)
{
    lines_.clear();
    Name = std::move(name);
    fileName_.clear();
    RecalcTotals();
    changed_ = true;
}

int TkvProject::FindFile(const fs::path &file) const
{
    return file.empty() ? -1 : findResolved(ResolvedRoomFile(file));
}

int TkvProject::findResolved(const fs::path &wanted) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (!lines_[i].File.empty() && resolvedFile(i) == wanted)
            return static_cast<int>(i);
    return -1;
}

int TkvProject::AddRoom(const fs::path &file, const TDailyProfile &temperature, const TDailyProfile &cooling, int count)
{
    const fs::path wanted = ResolvedRoomFile(file);
    int index = file.empty() ? -1 : findResolved(wanted);
    if (index >= 0) {
        TkvProjectLine &line = lines_[static_cast<std::size_t>(index)];
        line.Temperature = temperature;
        line.Cooling = cooling;
        RecalcTotals();
    } else {
        TkvProjectLine line;
        line.Name = file.stem().string();
        line.File = file.string();
        line.Count = clampCount(count);
        line.Temperature = temperature;
        line.Cooling = cooling;
        lines_.push_back(std::move(line));
        if (resolved_.size() + 1 == lines_.size())
            resolved_.push_back(wanted);
        index = LineCount() - 1;
        // A new line adds to the totals.
        AddScaledProfile(total_, lines_.back().Cooling, lines_.back().Count);
        peakHour_ = ProfileMaxHour(total_);
    }
    changed_ = true;
    return index;
}

bool TkvProject::SetLineName(int index, std::string name)
{
    if (index < 0 || index >= LineCount())
        return false;
    lines_[static_cast<std::size_t>(index)].Name = std::move(name);
    changed_ = true;
    return true;
}

bool TkvProject::SetLineCount(int index, int count)
{
    if (index < 0 || index >= LineCount())
        return false;
    lines_[static_cast<std::size_t>(index)].Count = clampCount(count);
    RecalcTotals();
    changed_ = true;
    return true;
}

bool TkvProject::DeleteLine(int index)
{
    if (index < 0 || index >= LineCount())
        return false;
    lines_.erase(lines_.begin() + index);
    if (resolved_.size() == lines_.size() + 1)
        resolved_.erase(resolved_.begin() + index);
    RecalcTotals();
    changed_ = true;
    return true;
}

void TkvProject::AppendLine(TkvProjectLine line)
{
    line.Count = clampCount(line.Count);
    lines_.push_back(std::move(line));
    if (resolved_.size() + 1 == lines_.size())
        resolved_.emplace_back(); // resolved when first needed
    RecalcTotals();
    changed_ = true;
}

void TkvProject::SetName(std::string name)
{
    Name = std::move(name);
    changed_ = true;
}

// ---- file ---------------------------------------------------------------------------------

std::string TkvProject::SaveToBytes() const
{
    TValueWriter w;
    w.WriteString(FileHeader);
    w.WriteString(Name);
    w.WriteListBegin();
    for (const TkvProjectLine &line : lines_) {
        w.WriteString(line.Name);
        w.WriteString(line.File);
        w.WriteInteger(line.Count);
        WriteProfile(w, line.Cooling);
        WriteProfile(w, line.Temperature);
    }
    w.WriteListEnd();
    w.WriteInteger(peakHour_);
    WriteProfile(w, total_);
    return w.TakeBytes();
}

TProjectSaveResult TkvProject::Save(const fs::path &path)
{
    TProjectSaveResult result;
    const std::string why = path.empty() ? std::string("no file name") : WriteFileAtomically(path, SaveToBytes());
    if (!why.empty()) {
        result.Message = SaveErrorMessage;
        result.Detail = why;
        changed_ = true;
        return result;
    }
    fileName_ = path;
    changed_ = false;
    result.Ok = true;
    return result;
}

TProjectReadResult TkvProject::ReadFromBytes(std::string bytes, const std::string &name)
{
    lines_.clear();
    TValueReader r(std::move(bytes));
    r.ReadString(); // the header, whatever it says
    std::string projectName = r.ReadString();
    if (r.Ok())
        Name = std::move(projectName);
    r.ReadListBegin();
    while (r.Ok() && !r.EndOfList()) {
        TkvProjectLine line;
        line.Name = r.ReadString();
        line.File = r.ReadString();
        line.Count = r.ReadInteger();
        if (!r.Ok())
            break;
        if (!ReadProfile(r, line.Cooling) || !ReadProfile(r, line.Temperature))
            break;
        if (!finiteProfile(line.Cooling) || !finiteProfile(line.Temperature)) {
            r.Fail("a profile of line " + std::to_string(lines_.size() + 1) + " holds a number that is not finite");
            break;
        }
        line.Count = clampCount(line.Count);
        lines_.push_back(std::move(line));
    }
    r.ReadListEnd();
    const int peak = r.ReadInteger();
    TDailyProfile total;
    if (r.Ok())
        ReadProfile(r, total);
    // The stored totals are only checked for being there: the lines give them.
    (void)peak;
    RecalcTotals();

    TProjectReadResult result;
    if (!r.Ok()) {
        result.Status = TProjectReadStatus::ReadError;
        result.Message = ReadErrorMessage + name;
        result.Detail = r.Error();
        changed_ = true;
        return result;
    }
    changed_ = false;
    return result;
}

TProjectReadResult TkvProject::Open(const fs::path &path)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        std::error_code ec;
        TProjectReadResult result;
        if (!fs::exists(path, ec)) {
            result.Status = TProjectReadStatus::NotFound;
            result.Message = FileNotFoundMessage + path.string();
        } else {
            result.Status = TProjectReadStatus::ReadError;
            result.Message = ReadErrorMessage + path.string();
            result.Detail = "the file cannot be read";
        }
        return result;
    }
    TProjectReadResult result = ReadFromBytes(std::move(bytes), path.string());
    if (result.ok())
        fileName_ = path;
    return result;
}

// ---- report -------------------------------------------------------------------------------

TReportGrid TkvProject::Grid() const
{
    TReportGrid grid;
    grid.Cells.push_back({"", "Description", "Qty", "Cooling,kW", "Room,\u00B0C", "File Name", "Folder"});
    int row = 1;
    for (const TkvProjectLine &line : lines_) {
        const fs::path file(line.File);
        grid.Cells.push_back({std::to_string(row++), line.Name, std::to_string(line.Count),
                              ProfileRangeText(line.Cooling), ProfileRangeText(line.Temperature),
                              file.filename().string(), file.parent_path().string()});
    }
    return grid;
}

namespace {

std::vector<double> hoursAxis()
{
    std::vector<double> x(TDailyProfile::Hours);
    for (int h = 0; h < TDailyProfile::Hours; ++h)
        x[static_cast<std::size_t>(h)] = h;
    return x;
}

TReportChart::Series series(std::string name, bool bars, const TDailyProfile &profile)
{
    TReportChart::Series s;
    s.Name = std::move(name);
    s.Bars = bars;
    s.X = hoursAxis();
    s.Y.assign(profile.Values.begin(), profile.Values.end());
    return s;
}

} // namespace

TReportChart TkvProject::TotalChart() const
{
    TReportChart chart;
    chart.Title = "Total cooling load";
    chart.XTitle = "Hour";
    chart.YTitle = "kW";
    chart.SeriesList.push_back(series("Cooling, kW", true, total_));
    return chart;
}

TReportChart TkvProject::RoomChart(int index) const
{
    TReportChart chart;
    chart.XTitle = "Hour";
    chart.YTitle = "kW";
    if (index < 0 || index >= LineCount()) {
        chart.Title = "Room cooling load";
        return chart;
    }
    const TkvProjectLine &line = Line(index);
    chart.Title = "Cooling load (" + line.Name + ")";
    chart.SeriesList.push_back(series("Cooling, kW", true, line.Cooling));
    chart.SeriesList.push_back(series("Room, \u00B0C", false, line.Temperature));
    return chart;
}

void TkvProject::WriteReportBody(TReportWriter &report) const
{
    const TReportGrid grid = Grid();
    report.AddBoxedTable(grid, 1, 6, 1, grid.RowCount() - 1);
    report.AddHeading(PeakText(), rsBold);
    report.AddBlankLine();
    report.AddChart(TotalChart(), 6.0, 10.0);
}

TAddRoomResult AddRoomToProject(TkvProject &project, const TRoomDocument &room)
{
    TAddRoomResult result;
    if (!room.IsSolved()) {
        result.Status = TAddRoomStatus::NotSolved;
        result.Message = TkvProject::NotSolvedMessage;
        return result;
    }
    if (room.FileName().empty()) {
        result.Status = TAddRoomStatus::NoFileName;
        result.Message = TkvProject::NoFileNameMessage;
        return result;
    }
    const bool known = project.FindFile(room.FileName()) >= 0;
    result.Line = project.AddRoom(room.FileName(), room.RoomTemperature(), room.RoomCooling(), 1);
    result.Status = known ? TAddRoomStatus::Replaced : TAddRoomStatus::Added;
    return result;
}
