#include "loads/LoadTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "engine/Room.h"
#include "engine/ValueStream.h"
#include "loads/RoomDetails.h"
#include "services/DataFolders.h"
#include "services/FloatToStr.h"
#include "services/Format.h"
#include "services/IniFile.h"
#include "services/Messages.h"
#include "services/ReportWriter.h"
#include "services/Settings.h"
#include "units/Fields.h"
#include "units/GridText.h"

const char *const FloorAreaWarning = "You have made a significant change to the floor area...\n"
                                     "Remember, it's up to you to ensure that network wall, \n"
                                     "roof and floor areas comply.";

namespace {

// Columns of each kind.
enum PeopleCol { pcNum, pcActivity, pcQty, pcQs, pcQt, pcAir, pcIn, pcOut };
enum LightCol { lcNum, lcFitting, lcQty, lcHeat, lcOn, lcOff, lcLum };
enum EquipCol { ecNum, ecDescription, ecQty, ecSensible, ecTotal, ecOn, ecOff };

constexpr double MinFloorArea = 0.1;     // m²
constexpr double MaxFloorArea = 999999.0; // m²

int clampHour(double h)
{
    if (!(h > 0.0))
        return 0;
    if (h >= 23.0)
        return 23;
    return static_cast<int>(std::lround(h));
}

std::string rate1(double v) { return Format("%0.1f", v); }

std::string quoteIniCell(const std::string &cell)
{
    if (cell.find_first_of(" ,\"") == std::string::npos)
        return cell;
    std::string q = "\"";
    for (char c : cell) {
        if (c == '"')
            q += '"';
        q += c;
    }
    q += '"';
    return q;
}

// Splits at ";", runs of ";" counting as one separator; no empty token is made.
std::vector<std::string> splitSemicolons(std::string_view line)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ';')
            ++i;
        if (i >= line.size())
            break;
        const std::size_t j = line.find(';', i);
        const std::size_t end = j == std::string_view::npos ? line.size() : j;
        out.emplace_back(line.substr(i, end - i));
        i = end;
    }
    return out;
}

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = text.find('\n', i);
        if (j == std::string_view::npos)
            j = text.size();
        std::string line(text.substr(i, j - i));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        i = j + 1;
    }
    return lines;
}

} // namespace

bool HourIsOn(int hour, int on, int off)
{
    on = clampHour(on);
    off = clampHour(off);
    if (off >= on)
        return hour >= on && hour <= off;
    return hour <= off || hour >= on;
}

struct TLoadTable::State {
    std::vector<std::vector<std::string>> rows;
    int colCount = 0;
    TLoadEntry entry;
    double floorArea = 0.0;
    int selectedRow = 1;
    int typeIndex = 0;
};

const std::vector<std::string> &TLoadTable::ColumnSpecs(TLoadKind kind)
{
    // Every number column holds what a building can have: no negative count, heat or air;
    // hours 0..23; up to 1000 l/s of fresh air a person and a million lumens a fitting. A
    // "Custom" row carries the whole rate of the room as one item, so the heat columns reach
    // to the largest rate on the largest floor area.
    static const std::vector<std::string> people = {
        "#;;;", "Activity; %S; ", "Qty; %d;; ;0;100000", "Qs;%d; W; ;0;1e9", "Qt; %d; W; ;0;1e9",
        "Air; %0.1f; l/s; ;0;1000", "In; %d;; ;0;23", "Out; %d;; ;0;23"};
    static const std::vector<std::string> lights = {"#;;;", "Fitting; %S; ", "Qty; %d;; ;0;100000",
                                                    "Heat; %d; W; ;0;1e9", "On; %d;; ;0;23", "Off; %d;; ;0;23",
                                                    "Lum; %0.0f; lm; ;0;1e6"};
    static const std::vector<std::string> equipment = {"#;;;", "Description; %S; ", "Qty; %d;; ;0;100000",
                                                       "Sensible;%d; W; ;0;1e9", "Total; %d; W; ;0;1e9",
                                                       "On; %d;; ;0;23", "Off; %d;; ;0;23"};
    switch (kind) {
    case TLoadKind::People:
        return people;
    case TLoadKind::Lights:
        return lights;
    case TLoadKind::Equipment:
        break;
    }
    return equipment;
}

int TLoadTable::StandardColCount(TLoadKind kind) { return static_cast<int>(ColumnSpecs(kind).size()); }

TLoadTable::TLoadTable(TLoadKind kind) : kind_(kind), colCount_(StandardColCount(kind))
{
    // Until an activation takes the room details' office hours, the hours are the default
    // normal office hours.
    Entry.On = "8";
    Entry.Off = "17";
    for (const std::string &spec : ColumnSpecs(kind)) {
        TRowDef row = ParseRowLine(spec);
        captions_.push_back(row.Caption);
        units_.push_back(row.Units);
        fields_.push_back(std::move(row.Field));
    }
    switch (kind) {
    case TLoadKind::People:
        Ratings = TRatingFile({"Sleeping", "Seated, quiet", "Standing", "Walking, 3 km/hr", "Office work", "Teaching",
                               "Retail shop", "Industrial"});
        TypeIndex = 4;
        break;
    case TLoadKind::Lights:
        Ratings = TRatingFile({"GLS Tungsten", "Compace Fluorescent Lamp", "Mercury Vapour", "38mm Fluorescent Tube",
                               "26mm Fluorescent Tube", "High Pressure Sodium SON", "Low Pressure Sodium SOX"});
        TypeIndex = 3;
        Entry.Quantity = "10";
        break;
    case TLoadKind::Equipment:
        Ratings = TRatingFile({"Computer", "Printer", "Photostat Machine"});
        TypeIndex = 0;
        break;
    }
    Clear();
}

TLoadTable::~TLoadTable() = default;

const char *TLoadTable::Caption() const
{
    switch (kind_) {
    case TLoadKind::People:
        return "People";
    case TLoadKind::Lights:
        return "Lighting";
    case TLoadKind::Equipment:
        break;
    }
    return "Equipment";
}

const char *TLoadTable::IniSection() const
{
    switch (kind_) {
    case TLoadKind::People:
        return "People";
    case TLoadKind::Lights:
        return "Lights";
    case TLoadKind::Equipment:
        break;
    }
    return "Equipment";
}

const char *TLoadTable::RatingFileName() const
{
    switch (kind_) {
    case TLoadKind::People:
        return "peoplerating.dat";
    case TLoadKind::Lights:
        return "lightfitting.dat";
    case TLoadKind::Equipment:
        break;
    }
    return "equiprating.dat";
}

const char *TLoadTable::DefaultFileName() const
{
    switch (kind_) {
    case TLoadKind::People:
        return "People.dft";
    case TLoadKind::Lights:
        return "Lighting.dft";
    case TLoadKind::Equipment:
        break;
    }
    return "Equipment.dft";
}

// ---- the table ------------------------------------------------------------------------

const std::string &TLoadTable::Cell(int col, int row) const
{
    static const std::string empty;
    if (col < 0 || col >= colCount_ || row < 0 || row >= RowCount())
        return empty;
    if (row == 0)
        return col < static_cast<int>(captions_.size()) ? captions_[static_cast<std::size_t>(col)] : empty;
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

std::string &TLoadTable::cellRef(int col, int row)
{
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void TLoadTable::resize(int rows, int cols)
{
    colCount_ = cols;
    rows_.resize(static_cast<std::size_t>(rows));
    for (auto &row : rows_)
        row.resize(static_cast<std::size_t>(cols));
}

std::string TLoadTable::convertCell(int col, std::string_view text) const
{
    if (text.empty() || col < 0 || col >= static_cast<int>(fields_.size()))
        return std::string(text);
    const auto *num = dynamic_cast<const TNumField *>(fields_[static_cast<std::size_t>(col)].get());
    if (!num)
        return std::string(text);
    std::optional<double> x = ParseNumberText(text);
    if (!x || !std::isfinite(*x))
        return "0";
    double v = *x;
    if (num->HasRange())
        CheckRange(v, num->DisplayLo(), num->DisplayHi());
    try {
        return FormatShown(*num, v);
    } catch (const std::exception &) {
        return "0";
    }
}

void TLoadTable::SetCell(int col, int row, std::string_view text)
{
    if (col < 0 || col >= colCount_ || row < 1 || row >= RowCount())
        return;
    cellRef(col, row) = convertCell(col, text);
    Recalculate();
}

TEntryResult TLoadTable::EnterCell(int col, int row, std::string_view typed)
{
    TEntryResult result;
    if (col < 0 || col >= colCount_ || row < 1 || row >= RowCount())
        return result;
    const TField *field = col < static_cast<int>(fields_.size()) ? fields_[static_cast<std::size_t>(col)].get() : nullptr;
    std::string text = Cell(col, row);
    if (field)
        result = TakeFieldEntry(*field, text, typed, Units(col));
    else
        text = std::string(typed);
    // The total heat of an item is never below its sensible heat: the value typed is held
    // to the other one.
    if (kind_ != TLoadKind::Lights && result.Outcome != TEntryOutcome::Empty &&
        result.Outcome != TEntryOutcome::Refused) {
        const int sensibleCol = kind_ == TLoadKind::People ? pcQs : ecSensible;
        const int totalCol = kind_ == TLoadKind::People ? pcQt : ecTotal;
        const std::optional<double> v = ParseNumberText(text);
        if (v && col == totalCol && *v < num(sensibleCol, row)) {
            text = Cell(sensibleCol, row);
            result = {TEntryOutcome::Limited, "Limited to the sensible heat, " + text + " W"};
        } else if (v && col == sensibleCol && !Cell(totalCol, row).empty() && *v > num(totalCol, row)) {
            text = Cell(totalCol, row);
            result = {TEntryOutcome::Limited, "Limited to the total heat, " + text + " W"};
        }
    }
    cellRef(col, row) = text;
    Recalculate();
    return result;
}

const TField *TLoadTable::ColumnField(int col) const
{
    return col >= 0 && col < static_cast<int>(fields_.size()) ? fields_[static_cast<std::size_t>(col)].get() : nullptr;
}

std::string TLoadTable::Units(int col) const
{
    return col >= 0 && col < static_cast<int>(units_.size()) ? units_[static_cast<std::size_t>(col)] : std::string();
}

double TLoadTable::num(int col, int row) const
{
    const std::string &text = Cell(col, row);
    if (text.empty())
        return 0.0;
    std::optional<double> x = ParseNumberText(text);
    return x && std::isfinite(*x) ? *x : 0.0;
}

TReportGrid TLoadTable::ReportGrid() const
{
    TReportGrid grid;
    for (int r = 0; r < RowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < colCount_; ++c)
            row.push_back(Cell(c, r));
        grid.Cells.push_back(std::move(row));
    }
    return grid;
}

void TLoadTable::Clear()
{
    rows_.clear();
    resize(2, colCount_);
    SelectedRow = 1;
}

// ---- items ----------------------------------------------------------------------------

bool TLoadTable::AddItem()
{
    std::vector<const std::string *> needed = {&Entry.Quantity, &Entry.On, &Entry.Off};
    if (kind_ == TLoadKind::Lights)
        needed.push_back(&Entry.Heat);
    else {
        needed.push_back(&Entry.Sensible);
        needed.push_back(&Entry.Total);
    }
    const std::string typeName = SelectedTypeName();
    bool blank = typeName.empty();
    for (const std::string *s : needed)
        blank = blank || s->empty();
    // A quantity of nothing adds nothing: as blank as an empty field.
    const std::optional<double> quantity = ParseNumberText(Entry.Quantity);
    if (blank || !quantity || !(*quantity > 0.0)) {
        ShowMessage(BlankFieldMessage);
        return false;
    }
    if (kind_ != TLoadKind::Lights) {
        const double sensible = ParseNumberText(Entry.Sensible).value_or(0.0);
        const double total = ParseNumberText(Entry.Total).value_or(0.0);
        if (total < sensible) {
            ShowMessage(TotalBelowSensibleMessage);
            return false;
        }
    }
    SelectedRow = std::clamp(SelectedRow, 1, ItemCount());
    if (!Cell(1, SelectedRow).empty()) {
        resize(RowCount() + 1, colCount_);
        SelectedRow = ItemCount();
    }
    std::vector<std::string> values;
    values.push_back(std::to_string(SelectedRow));
    values.push_back(typeName);
    values.push_back(Entry.Quantity);
    switch (kind_) {
    case TLoadKind::People:
        values.insert(values.end(), {Entry.Sensible, Entry.Total, FormatFixed(FreshAirPerPerson, 1), Entry.On, Entry.Off});
        break;
    case TLoadKind::Lights:
        values.insert(values.end(), {Entry.Heat, Entry.On, Entry.Off, FormatFixed(TypeLightOutput, 0)});
        break;
    case TLoadKind::Equipment:
        values.insert(values.end(), {Entry.Sensible, Entry.Total, Entry.On, Entry.Off});
        break;
    }
    for (int c = 0; c < colCount_ && c < static_cast<int>(values.size()); ++c)
        cellRef(c, SelectedRow) = convertCell(c, values[static_cast<std::size_t>(c)]);
    Renumber();
    Recalculate();
    return true;
}

void TLoadTable::DeleteItem(int row)
{
    if (row < 1 || row >= RowCount())
        return;
    if (ItemCount() == 1)
        std::fill(rows_[1].begin(), rows_[1].end(), std::string());
    else
        rows_.erase(rows_.begin() + row);
    SelectedRow = std::clamp(SelectedRow, 1, ItemCount());
    Renumber();
    Recalculate();
}

void TLoadTable::MoveItem(int from, int to)
{
    if (from < 1 || from >= RowCount() || to < 1 || to >= RowCount() || from == to)
        return;
    auto row = std::move(rows_[static_cast<std::size_t>(from)]);
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, std::move(row));
    Renumber();
    Recalculate();
}

void TLoadTable::Renumber()
{
    if (colCount_ < 2)
        return;
    for (int r = 1; r < RowCount(); ++r)
        if (!Cell(1, r).empty())
            cellRef(0, r) = std::to_string(r);
}

// ---- results --------------------------------------------------------------------------

void TLoadTable::Recalculate()
{
    HourlyLoad = TDailyProfile{};
    TotalLoad = LatentLoad = SensibleSum = FreshAirSum = LightOutputSum = 0.0;
    for (int r = 1; r < RowCount(); ++r) {
        const double qty = num(2, r);
        switch (kind_) {
        case TLoadKind::People: {
            const double s = qty * num(pcQs, r);
            const double t = qty * num(pcQt, r);
            TotalLoad += t / 1000.0;
            LatentLoad += (t - s) / 1000.0;
            SensibleSum += s;
            FreshAirSum += qty * num(pcAir, r);
            // In after Out adds nothing to the hours (it still counts in the totals).
            const int in = clampHour(num(pcIn, r));
            const int out = clampHour(num(pcOut, r));
            for (int h = in; h <= out; ++h)
                HourlyLoad[static_cast<std::size_t>(h)] += t / 1000.0;
            break;
        }
        case TLoadKind::Lights: {
            const double w = qty * num(lcHeat, r);
            TotalLoad += w / 1000.0;
            SensibleSum += w;
            LightOutputSum += qty * num(lcLum, r);
            const int on = clampHour(num(lcOn, r));
            const int off = clampHour(num(lcOff, r));
            for (int h = 0; h < TDailyProfile::Hours; ++h)
                if (HourIsOn(h, on, off))
                    HourlyLoad[static_cast<std::size_t>(h)] += w / 1000.0;
            break;
        }
        case TLoadKind::Equipment: {
            const double s = qty * num(ecSensible, r);
            const double t = qty * num(ecTotal, r);
            TotalLoad += t / 1000.0;
            LatentLoad += (t - s) / 1000.0;
            SensibleSum += s;
            const int on = clampHour(num(ecOn, r));
            const int off = clampHour(num(ecOff, r));
            for (int h = 0; h < TDailyProfile::Hours; ++h)
                if (HourIsOn(h, on, off))
                    HourlyLoad[static_cast<std::size_t>(h)] += t / 1000.0;
            break;
        }
        }
    }
    if (kind_ == TLoadKind::People && room_)
        room_->FreshAirflow = FreshAirSum / 1000.0;
}

double TLoadTable::Rate() const { return FloorArea > 0.0 ? 1000.0 * TotalLoad / FloorArea : 0.0; }

double TLoadTable::SensibleRate() const
{
    if (!(FloorArea > 0.0))
        return 0.0;
    if (kind_ == TLoadKind::Equipment)
        return 1000.0 * (TotalLoad - LatentLoad) / FloorArea;
    return SensibleSum / FloorArea;
}

std::string TLoadTable::RateText() const { return rate1(Rate()); }
std::string TLoadTable::SensibleRateText() const { return rate1(SensibleRate()); }
std::string TLoadTable::FreshAirflowText() const { return rate1(FreshAirSum); }

bool TLoadTable::LightLevelKnown() const
{
    if (kind_ != TLoadKind::Lights)
        return false;
    for (int r = 1; r < RowCount(); ++r) {
        if (Cell(lcFitting, r).empty())
            continue;
        if (Cell(lcFitting, r) == CustomItemName || Cell(lcLum, r).empty())
            return false;
    }
    return true;
}

std::string TLoadTable::LightLevelText() const
{
    if (!LightLevelKnown())
        return LightLevelUnknownText;
    return Format("%0.0f Lumens/m²", FloorArea > 0.0 ? LightOutputSum / FloorArea : 0.0);
}

// ---- the rate typed in ----------------------------------------------------------------

double TLoadTable::MaxRate(TLoadKind kind)
{
    switch (kind) {
    case TLoadKind::People:
        return 500.0; // a standing crowd: 3 people a square metre
    case TLoadKind::Lights:
        return 200.0; // a studio's lighting
    case TLoadKind::Equipment:
        break;
    }
    return 3000.0; // a data hall
}

void TLoadTable::SetCustomRate(double rate)
{
    rate = std::clamp(rate, 0.0, MaxRate(kind_));
    const double area = FloorArea;
    const double ra = rate * area;
    std::vector<std::string> values = {"1", CustomItemName, "1"};
    switch (kind_) {
    case TLoadKind::People:
        values.insert(values.end(), {FloatToStr(0.5 * ra), FloatToStr(ra), FormatFixed(FreshAirPerPerson, 1),
                                     Entry.On, Entry.Off});
        break;
    case TLoadKind::Lights:
        // A rate has no rated fitting: its light output is not known (left empty).
        values.insert(values.end(), {FloatToStr(ra), Entry.On, Entry.Off, std::string()});
        break;
    case TLoadKind::Equipment:
        values.insert(values.end(), {FloatToStr(0.9 * ra), FloatToStr(ra), Entry.On, Entry.Off});
        break;
    }
    rows_.clear();
    resize(2, colCount_);
    for (int c = 0; c < colCount_ && c < static_cast<int>(values.size()); ++c)
        cellRef(c, 1) = convertCell(c, values[static_cast<std::size_t>(c)]);
    SelectedRow = 1;
    Recalculate();
}

int TLoadTable::ItemisedRows() const
{
    int items = 0, custom = 0;
    for (int r = 1; r < RowCount(); ++r) {
        if (Cell(1, r).empty())
            continue;
        ++items;
        custom += Cell(1, r) == CustomItemName ? 1 : 0;
    }
    return items == 1 && custom == 1 ? 0 : items;
}

std::string TLoadTable::ReplaceQuestion() const
{
    const int n = ItemisedRows();
    std::string table = Caption();
    for (char &c : table)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string rows = n == 1 ? "the row" : "the " + std::to_string(n) + " rows";
    return "Replace " + rows + " of the " + table + " table by one " + CustomItemName + " row?";
}

bool TLoadTable::TypeRate(std::string_view text)
{
    const std::optional<double> typed = ParseNumberText(text);
    if (!typed || !std::isfinite(*typed))
        return false;
    const double shown = ParseNumberText(RateText()).value_or(0.0);
    if (std::fabs(*typed - shown) <= 0.01)
        return false;
    if (ItemisedRows() > 0 && AskUser(ReplaceQuestion(), TQuestion::YesNo, TAnswer::No) != TAnswer::Yes)
        return false;
    SetCustomRate(*typed);
    return true;
}

// ---- the room -------------------------------------------------------------------------

void TLoadTable::RefreshFromRoom(TRoom &room, const TRoomDetails &details)
{
    room_ = &room;
    FloorArea = room.FloorArea;
    FreshAirPerPerson = details.FreshAirPerPerson();
    if (kind_ == TLoadKind::People)
        PeopleDensity = details.PeopleDensity();
    Recalculate();
}

bool TLoadTable::ChangeFloorArea(double area)
{
    if (!std::isfinite(area))
        return false;
    area = std::clamp(area, MinFloorArea, MaxFloorArea);
    const double old = FloorArea;
    const bool warn = old > 0.0 && std::fabs(old - area) / old > 0.25;
    if (warn)
        ShowMessage(FloorAreaWarning, TMsgKind::Warning);
    FloorArea = area;
    if (room_)
        room_->FloorArea = area;
    Recalculate();
    return warn;
}

// ---- types ----------------------------------------------------------------------------

void TLoadTable::SelectType(int index)
{
    if (Ratings.Count() == 0)
        return;
    if (index < 0 || index >= Ratings.Count())
        index = 0;
    TypeIndex = index;
    if (!Ratings.Loaded())
        return;
    switch (kind_) {
    case TLoadKind::People:
    case TLoadKind::Equipment:
        Entry.Sensible = FormatGeneral(Ratings.Value(index, "Sensible"), 15);
        Entry.Total = FormatGeneral(Ratings.Value(index, "Total"), 15);
        break;
    case TLoadKind::Lights:
        TypeLoad = Ratings.Value(index, "Load");
        TypeLightOutput = Ratings.Value(index, "LightOutput");
        Entry.Heat = FormatGeneral(TypeLoad, 15);
        break;
    }
}

std::string TLoadTable::SelectedTypeName() const { return Ratings.Name(TypeIndex); }

std::string TLoadTable::FittingText() const { return Format("%0.0f Watt  %0.0f Lumens", TypeLoad, TypeLightOutput); }

void TLoadTable::Activate(TRoom &room, const TRoomDetails &details, const std::string &peopleCount)
{
    Ratings.Read(SharedDataFolder() + RatingFileName());
    SelectType(TypeIndex);
    Entry.On = details.TimeClockText(tcOfficeHours, tcOn);
    Entry.Off = details.TimeClockText(tcOfficeHours, tcOff);
    if (kind_ == TLoadKind::People) {
        const double density = details.PeopleDensity();
        if (density > 0.0)
            Entry.Quantity = std::to_string(static_cast<long long>(1.0 + room.FloorArea / density));
    } else if (kind_ == TLoadKind::Equipment && !peopleCount.empty()) {
        Entry.Quantity = peopleCount;
    }
    RefreshFromRoom(room, details);
    saved_ = std::make_unique<State>(State{rows_, colCount_, Entry, FloorArea, SelectedRow, TypeIndex});
}

void TLoadTable::RestoreActivationState()
{
    if (!saved_)
        return;
    rows_ = saved_->rows;
    colCount_ = saved_->colCount;
    Entry = saved_->entry;
    FloorArea = saved_->floorArea;
    SelectedRow = saved_->selectedRow;
    TypeIndex = saved_->typeIndex;
    if (room_)
        room_->FloorArea = FloorArea;
    Recalculate();
}

// ---- files ----------------------------------------------------------------------------

bool TLoadTable::ReadLoadBlock(TValueReader &reader)
{
    const std::int32_t cols = reader.ReadInteger();
    const std::int32_t rows = reader.ReadInteger();
    if (!reader.Ok() || cols < 1 || rows < 1 || cols > GridTextMaxCols)
        return false;
    // Every string takes at least two bytes: counts asking for more cells than the input
    // holds are damage, not a table.
    const std::int64_t cells = static_cast<std::int64_t>(rows - 1) * cols;
    if (cells * 2 > static_cast<std::int64_t>(reader.Remaining()))
        return false;
    std::vector<std::vector<std::string>> grid(static_cast<std::size_t>(rows),
                                               std::vector<std::string>(static_cast<std::size_t>(cols)));
    for (int c = 0; c < cols; ++c)
        for (int r = 1; r < rows; ++r) {
            std::string s = reader.ReadString();
            grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = reader.Ok() ? convertCell(c, s) : "0";
        }
    rows_ = std::move(grid);
    colCount_ = cols;
    if (kind_ == TLoadKind::Lights)
        resize(RowCount(), 7);
    if (RowCount() < 2)
        resize(2, colCount_);
    SelectedRow = 1;
    if (room_)
        FloorArea = room_->FloorArea;
    Recalculate();
    return true;
}

void TLoadTable::WriteLoadBlock(TValueWriter &writer) const
{
    writer.WriteInteger(colCount_);
    writer.WriteInteger(RowCount());
    for (int c = 0; c < colCount_; ++c)
        for (int r = 1; r < RowCount(); ++r)
            writer.WriteString(Cell(c, r));
}

void TLoadTable::WriteLoadIni(TIniFile &ini) const
{
    for (int r = 1; r < RowCount(); ++r) {
        std::string value;
        for (int c = 0; c < colCount_; ++c) {
            if (c > 0)
                value += ',';
            value += quoteIniCell(Cell(c, r));
        }
        ini.WriteString(IniSection(), Format("Item %d", r), value);
    }
}

std::string TLoadTable::DefaultSummaryText() const
{
    std::string text = Format("%d;%d", RowCount(), colCount_) + "\n";
    for (int r = 1; r < RowCount(); ++r) {
        for (int c = 0; c < colCount_; ++c)
            text += Cell(c, r) + ";";
        text += "\n";
    }
    return text;
}

bool TLoadTable::SetDefaultSummaryText(std::string_view text)
{
    const std::vector<std::string> lines = splitLines(text);
    if (lines.empty())
        return false;
    const std::vector<std::string> counts = splitSemicolons(lines[0]);
    if (counts.size() < 2)
        return false;
    const std::optional<long long> rows = TryStrToInt(counts[0]);
    const std::optional<long long> cols = TryStrToInt(counts[1]);
    if (!rows || !cols || *rows < 1 || *cols < 1 || *rows > GridTextMaxRows || *cols > GridTextMaxCols)
        return false;
    // Rows and columns the file announces but does not hold would only be empty: the table
    // takes no more rows than the file has lines, and no more columns than the longer of
    // its standard count and its longest line.
    std::vector<std::vector<std::string>> lineCells;
    std::size_t longest = static_cast<std::size_t>(StandardColCount(kind_));
    for (std::size_t r = 1; r < lines.size() && r < static_cast<std::size_t>(*rows); ++r) {
        lineCells.push_back(splitSemicolons(lines[r]));
        longest = std::max(longest, lineCells.back().size());
    }
    const std::size_t rowCount = lineCells.size() + 1;
    const std::size_t colCount = std::min(static_cast<std::size_t>(*cols), longest);
    std::vector<std::vector<std::string>> grid(rowCount, std::vector<std::string>(colCount));
    for (std::size_t r = 1; r < rowCount; ++r) {
        const std::vector<std::string> &cells = lineCells[r - 1];
        for (std::size_t c = 0; c < cells.size() && c < colCount; ++c)
            grid[r][c] = convertCell(static_cast<int>(c), cells[c]);
    }
    rows_ = std::move(grid);
    colCount_ = static_cast<int>(colCount);
    if (kind_ == TLoadKind::Lights)
        resize(RowCount(), 7);
    if (RowCount() < 2)
        resize(2, colCount_);
    SelectedRow = 1;
    Recalculate();
    return true;
}

bool TLoadTable::SaveDefaultSummary(const std::string &path) const
{
    return WriteFileAtomically(path, DefaultSummaryText()).empty();
}

bool TLoadTable::LoadDefaultSummary(const std::string &path)
{
    std::string text;
    if (!ReadWholeFile(path, text))
        return false;
    return SetDefaultSummaryText(text);
}

// ---- settings and report --------------------------------------------------------------

void TLoadTable::ReadSettings(const TSettingsStore &store)
{
    switch (kind_) {
    case TLoadKind::People:
        TypeIndex = static_cast<int>(store.ReadInteger("Settings", "ActivityType", 4));
        break;
    case TLoadKind::Lights:
        TypeIndex = static_cast<int>(store.ReadInteger("Settings", "LightFittingType", 3));
        Entry.Quantity = std::to_string(store.ReadInteger("Settings", "LightQuantity", 10));
        break;
    case TLoadKind::Equipment:
        TypeIndex = static_cast<int>(store.ReadInteger("Settings", "EquipmentType", 0));
        break;
    }
}

void TLoadTable::WriteSettings(TSettingsStore &store) const
{
    switch (kind_) {
    case TLoadKind::People:
        store.WriteInteger("Settings", "ActivityType", TypeIndex);
        break;
    case TLoadKind::Lights:
        store.WriteInteger("Settings", "LightFittingType", TypeIndex);
        store.WriteInteger("Settings", "LightQuantity", TryStrToInt(Entry.Quantity).value_or(10));
        break;
    case TLoadKind::Equipment:
        store.WriteInteger("Settings", "EquipmentType", TypeIndex);
        break;
    }
}

void TLoadTable::ReportLoad(TReportWriter &report) const
{
    report.NeedLines(RowCount() + 2);
    switch (kind_) {
    case TLoadKind::People:
        report.AddLine("People Load (Total/Sens)", RateText() + "/" + SensibleRateText(), false, 0, rsBold, "W/m²");
        report.AddLine("Fresh Airflow", FreshAirflowText(), false, 0, rsNone, "l/s");
        report.AddLine("(the fresh air is not included in the room load)", "");
        break;
    case TLoadKind::Lights:
        report.AddLine("Lights Load", RateText(), false, 0, rsBold, "W/m²");
        break;
    case TLoadKind::Equipment:
        report.AddLine("Equipment Load (Total/Sens)", Format("%0.1f/%0.1f", Rate(), SensibleRate()), false, 0, rsBold,
                       "W/m²");
        break;
    }
    report.AddBlankLine();
    report.AddGridTable(ReportGrid(), 1, colCount_ - 1, 1, RowCount() - 1);
    report.AddBlankLine();
}
