#pragma once
// The internal-load tables of a room: people, lighting and equipment.
//
// Each table is a grid of text cells: row 0 is the heading (the column captions), rows 1..
// are load items, column 0 holds the item number. Numbers are held as the texts shown
// ("10", "5.0"); every cell that is set goes through its column's field (the entry-grid
// row language), so a number column always holds a formatted number.
//
// From the table the editor computes, never stores: the hourly heat profile (kW), the total
// and latent loads (kW) and the rates per unit floor area (W/m²). The people table also
// gives the fresh airflow, which it writes into the bound room's FreshAirflow (m³/s).
//
// One table of each kind lives for the whole run; it is bound to the current room by
// RefreshFromRoom and must be unbound (BindRoom(nullptr)) or re-bound before that room is
// freed.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DailyProfile.h"
#include "loads/RatingFile.h"

class TIniFile;
class TReportWriter;
class TRoom;
class TRoomDetails;
class TSettingsStore;
class TValueReader;
class TValueWriter;
class TField;
struct TReportGrid;

enum class TLoadKind { People = 0, Lights = 1, Equipment = 2 };

// The entry fields of an editor, as the texts typed. People use Quantity ("Number of
// people"), Sensible, Total, On ("In") and Off ("Out"); lighting Quantity, Heat, On, Off;
// equipment Quantity, Sensible, Total, On, Off.
struct TLoadEntry {
    std::string Quantity;
    std::string Sensible; // W per person or item
    std::string Total;    // W per person or item
    std::string Heat;     // W per fitting
    std::string On;       // hour 0..23
    std::string Off;      // hour 0..23
};

// "Can't add blank field..." (also for a quantity of 0).
inline constexpr const char *BlankFieldMessage = "Can't add blank field...";
// Add with a total heat below the sensible heat.
inline constexpr const char *TotalBelowSensibleMessage = "The total heat can't be less than the sensible heat";
// The name of the one row a typed rate makes.
inline constexpr const char *CustomItemName = "Custom";
// The light level of a lighting table with a row that has no rated fitting.
inline constexpr const char *LightLevelUnknownText = "Light level not known";

struct TEntryResult;
// The warning for a change of more than 25 % in the floor area.
extern const char *const FloorAreaWarning;

class TLoadTable {
public:
    explicit TLoadTable(TLoadKind kind);
    ~TLoadTable();
    TLoadTable(const TLoadTable &) = delete;
    TLoadTable &operator=(const TLoadTable &) = delete;

    TLoadKind Kind() const { return kind_; }
    // "People", "Lighting", "Equipment".
    const char *Caption() const;
    // The column specifications of a kind, in the entry-grid row language.
    static const std::vector<std::string> &ColumnSpecs(TLoadKind kind);
    // 8 for people, 7 for lighting and equipment.
    static int StandardColCount(TLoadKind kind);

    // ---- the table ------------------------------------------------------------------
    int RowCount() const { return static_cast<int>(rows_.size()); } // with the heading row
    int ColCount() const { return colCount_; }
    int ItemCount() const { return RowCount() - 1; }
    // Row 0 gives the column captions; "" outside the table.
    const std::string &Cell(int col, int row) const;
    // Puts a text into an item cell through the column's conversion (a number column that
    // cannot read it holds "0"), then runs Recalculate. Ignored outside the item rows.
    void SetCell(int col, int row, std::string_view text);
    // A value typed into an item cell: an empty text or one that is no number keeps the
    // cell; a number is held to the column's range, and a total heat to no less than the
    // row's sensible heat (a sensible heat to no more than its total). Runs Recalculate.
    // The result says what the user is told.
    TEntryResult EnterCell(int col, int row, std::string_view typed);
    // The unit of a column ("W", "l/s", "lm"; "" for none).
    std::string Units(int col) const;
    // The field of a column (its format and range); nullptr outside the standard columns.
    const TField *ColumnField(int col) const;
    // The table as it is printed: heading row and item rows.
    TReportGrid ReportGrid() const;
    // One empty item row.
    void Clear();

    // The row the editor has selected (1..ItemCount()).
    int SelectedRow = 1;

    // Every entry field must be non-empty and the quantity above 0, else "Can't add blank
    // field..." is shown and false returned; a total heat below the sensible heat is refused
    // with TotalBelowSensibleMessage. When the selected row already holds a type name a new row is
    // appended and selected; the selected row is then filled from the entry fields, the
    // selected type and (people) the fresh air per person. Runs Recalculate.
    bool AddItem();
    // With one item row the row is emptied; otherwise the row is removed. Renumbers and
    // runs Recalculate. Ignored outside the item rows.
    void DeleteItem(int row);
    // Moves an item row to another place, renumbers and runs Recalculate.
    void MoveItem(int from, int to);
    // Every row that holds a type name gets its row number in column 0.
    void Renumber();

    // ---- results (Recalculate) -------------------------------------------------------
    // Recomputes the results from the table; people also set the bound room's FreshAirflow.
    void Recalculate();
    TDailyProfile HourlyLoad;   // kW
    double TotalLoad = 0.0;     // kW (people, equipment; lighting: the installed heat)
    double LatentLoad = 0.0;    // kW (people, equipment)
    double SensibleSum = 0.0;   // W
    double FreshAirSum = 0.0;   // l/s (people)
    double LightOutputSum = 0.0; // lumens (lighting)

    // The rate typed or shown: people "Total", lighting "Installed Lighting Rate",
    // equipment "Installed Equipment Rate" (W/m²; 0 on no floor area).
    double Rate() const;
    // People Σ sensible / area; equipment 1000 × (total − latent) / area (W/m²).
    double SensibleRate() const;
    std::string RateText() const;         // "%0.1f"
    std::string SensibleRateText() const; // "%0.1f"
    std::string FreshAirflowText() const; // "%0.1f", l/s
    // "%0.0f Lumens/m²"; LightLevelUnknownText when a row holds no rated fitting (a
    // "Custom" row, or a row without its light output): its light is not known.
    std::string LightLevelText() const;
    bool LightLevelKnown() const;

    // ---- the rate typed in ------------------------------------------------------------
    // The largest rate of a kind a building can have (W/m²): people 500, lighting 200,
    // equipment 3000. A rate is held to 0 .. this.
    static double MaxRate(TLoadKind kind);
    // Replaces the table by one row "1", "Custom", Qty 1 with the rows' values from the
    // rate (W/m², held to its range) and the floor area, then runs Recalculate. A lighting
    // row made so has no light output (no rated fitting).
    void SetCustomRate(double rate);
    // The item rows a typed rate would replace: 0 when the table holds nothing or only its
    // one "Custom" row, else the rows that hold a type.
    int ItemisedRows() const;
    // "Replace the 3 rows of the people table by one Custom row?"
    std::string ReplaceQuestion() const;
    // A rate typed as text: acts as SetCustomRate only when it differs from the shown rate
    // by more than 0.01, and, when the table holds itemised rows, only after the user said
    // Yes to ReplaceQuestion (No leaves the table as it was). True when the table was
    // replaced. A text that is no number is ignored.
    bool TypeRate(std::string_view text);

    // ---- the room ---------------------------------------------------------------------
    void BindRoom(TRoom *room) { room_ = room; }
    TRoom *Room() const { return room_; }
    // Binds the room, takes its floor area and (people) the density and fresh air per
    // person of the room details, then runs Recalculate.
    void RefreshFromRoom(TRoom &room, const TRoomDetails &details);
    double FloorArea = 0.0;        // m², copied from the room
    double FreshAirPerPerson = 0.0; // l/s per person, from the room details
    double PeopleDensity = 0.0;    // m² per person, from the room details
    // Leaving the floor-area field: shows the floor-area warning when |old − new| / old >
    // 0.25, puts the area into the bound room in every case and runs Recalculate. The
    // area is held to 0.1..999999 m². True when the warning was shown.
    bool ChangeFloorArea(double area);

    // ---- types and entry fields ------------------------------------------------------
    TRatingFile Ratings;
    TLoadEntry Entry;
    int TypeIndex = 0;
    // Selects a type (the first when the index is outside the list) and applies its rating
    // to the entry fields: people and equipment Sensible and Total, lighting Heat and the
    // light output. Nothing changes when the list is empty; the fields keep their values
    // while no rating file has been read.
    void SelectType(int index);
    std::string SelectedTypeName() const;
    double TypeLightOutput = 0.0; // lumens per fitting of the selected type (lighting)
    double TypeLoad = 0.0;        // W per fitting of the selected type (lighting)
    // "%0.0f Watt  %0.0f Lumens" of the selected fitting type.
    std::string FittingText() const;
    // The rating file name of the kind ("peoplerating.dat", "lightfitting.dat",
    // "equiprating.dat") and the default summary ("People.dft", ...).
    const char *RatingFileName() const;
    const char *DefaultFileName() const;

    // Opening the editor: reads the rating file of the shared data folder, selects the
    // stored type, takes the office hours of the room details for On and Off, (people) the
    // density and the number of people, (equipment) the quantity from `peopleCount`, runs
    // RefreshFromRoom and remembers the state for Cancel.
    void Activate(TRoom &room, const TRoomDetails &details, const std::string &peopleCount = {});
    // Cancel: restores the table, the entry fields and the floor area (the room's too).
    void RestoreActivationState();

    // ---- files ------------------------------------------------------------------------
    // Column count, row count (with the heading), then the cells column by column, rows
    // 1.. of each. The lighting table is forced to 7 columns after reading. A cell that
    // cannot be read becomes "0"; counts that cannot be read (or that more cells than the
    // input could hold) give false and leave the table unchanged. Runs RefreshFromRoom when
    // a room is bound (with the density kept), else Recalculate.
    bool ReadLoadBlock(TValueReader &reader);
    void WriteLoadBlock(TValueWriter &writer) const;
    // Section "People", "Lights" or "Equipment": "Item 1", ... with the row's cells joined
    // by ","; a cell holding a blank, comma or double quote is put in double quotes (a
    // double quote inside doubled).
    void WriteLoadIni(TIniFile &ini) const;
    const char *IniSection() const;

    // The default summary: "rows;cols", then each item row's cells each followed by ";".
    std::string DefaultSummaryText() const;
    // Reads the text form; runs of ";" count as one separator. False (table unchanged) when
    // the counts are missing or not numbers. Rows and columns announced beyond the lines and
    // cells the text holds (and the standard column count) are not made.
    bool SetDefaultSummaryText(std::string_view text);
    // "Default": writes the file (atomically); false when it cannot be written (the window
    // says so). "Reset": reads it and runs Recalculate; false (table unchanged) when it is
    // missing.
    bool SaveDefaultSummary(const std::string &path) const;
    bool LoadDefaultSummary(const std::string &path);

    // ---- settings and report ---------------------------------------------------------
    // People "ActivityType" (4), lighting "LightFittingType" (3) and "LightQuantity" (10),
    // equipment "EquipmentType" (0), section "Settings".
    void ReadSettings(const TSettingsStore &store);
    void WriteSettings(TSettingsStore &store) const;
    // The editor's report section: reserves row count + 2 lines, the load line(s), a blank
    // line, the table without the item-number column, and a blank line.
    void ReportLoad(TReportWriter &report) const;

private:
    struct State;
    std::string convertCell(int col, std::string_view text) const;
    double num(int col, int row) const;
    void resize(int rows, int cols);
    std::string &cellRef(int col, int row);

    TLoadKind kind_;
    int colCount_;
    std::vector<std::unique_ptr<TField>> fields_;
    std::vector<std::string> captions_;
    std::vector<std::string> units_;
    std::vector<std::vector<std::string>> rows_; // rows_[row][col]
    TRoom *room_ = nullptr;
    std::unique_ptr<State> saved_;
};

// The hours a lighting or equipment row is on: On..Off, or past midnight 0..Off and
// On..23 when Off < On. Hours are held to 0..23.
bool HourIsOn(int hour, int on, int off);
