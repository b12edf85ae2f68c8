#pragma once
// The rows of a property grid ("Property; Value; Units"), built from row lines: one field
// and three cells per row, and every grid operation with its message on a bad row.
// The grid widget shows these cells; everything it does to a row goes through here.
//
// Row 0 is the header: its cells are the captions of the line-0 parts. Rows 1.. hold the
// caption (column 0), the value (column 1) and the units text (column 2).
#include <memory>
#include <string>
#include <vector>

#include "units/Fields.h"

class TEntryRows
{
  public:
    TEntryRows();

    // Part delimiter of the row lines (";" by default); takes effect at the next SetLines.
    std::string Delimiter = ";";

    // Rebuilds every row from the lines. A line that cannot be parsed becomes a text row
    // after the message "Error initialising " + its caption. The column count is 2 when
    // the header has two parts, else 3.
    void SetLines(std::vector<std::string> lines);
    const std::vector<std::string> &Lines() const { return lines_; }

    int RowCount() const { return static_cast<int>(rows_.size()); }
    int ColCount() const { return colCount_; }
    // The column whose click opens the unit choice (2 by default).
    int UnitsColumn() const { return unitsColumn_; }
    void SetUnitsColumn(int c) { unitsColumn_ = c; }

    // "" outside the grid.
    const std::string &Cell(int col, int row) const;
    void SetCell(int col, int row, std::string text);

    // nullptr outside the grid.
    TField *Field(int row) const;
    TNumField *NumField(int row) const { return dynamic_cast<TNumField *>(Field(row)); }
    TEnumField *EnumField(int row) const { return dynamic_cast<TEnumField *>(Field(row)); }

    // The operations below show their message ("Error setting units, row 3") when the row
    // does not exist or holds the wrong kind of field, and then leave the rows unchanged.

    // Offset and factor are used only with kind utNone. The row is re-shown in the new
    // unit; if that fails, again with units value 0.
    void SetRowUnits(int r, TUnitsType kind, double offset, double factor, TFormatType formatType,
                     int unitsValue, int unitsBase);
    void SetRowSigDigs(int r, int digits);
    void SetPropertyEditor(int r, TPropertyEditor editor);
    // Makes the row an enumeration with these choices; a value no longer among them
    // becomes the first choice.
    void SetEnumStrings(int r, std::vector<std::string> choices);
    void SetRowEnabled(int r, bool enabled);
    void SetRowEditable(int r, bool editable);
    // The bound in display units; 0 for a row that is not numeric.
    double GetRangeHi(int r) const;
    double GetRangeLo(int r) const;
    int GetUnitsValue(int r) const;
    // Re-shows the row in unit u of its kind (with unit 0 if that fails).
    void SetUnitsValue(int r, int u);

    // Column 1: the storage value (ReadFieldValue); other columns: the cell text.
    TFieldValue GetValue(int col, int r) const;
    // Column 1: shows a storage value (WriteFieldValue); other columns: the value's text.
    void SetValue(int col, int r, const TFieldValue &value);

    // Only column 1 of an enabled, editable row that is not an enumeration is edited in place.
    bool IsCellEditable(int col, int r) const;
    // Takes an edited value text into row r (cleaned, held to range, formatted). False when
    // the range check corrected it (the corrected text is taken), or when the text was
    // empty or no number (the cell keeps its text). LastNote() says what happened.
    bool CommitCell(int r, std::string text);
    const std::string &LastNote() const { return lastNote_; }
    // Enumeration arrows: next choice (after the last the first), previous (before the
    // first the last). False when the row is no enabled enumeration.
    bool NextChoice(int r);
    bool PrevChoice(int r);
    // Spin buttons of a numeric row; false when it is not numeric or nothing changed.
    bool Spin(int r, bool up);

  private:
    struct Row {
        std::unique_ptr<TField> field;
        std::string cells[3];
    };
    bool validRow(int r) const { return r >= 1 && r < RowCount(); }
    bool redisplay(int r, TUnitsType kind, int unitsValue, int unitsBase, TFormatType formatType,
                   double offset, double factor);
    bool stepChoice(int r, int delta);

    std::vector<std::string> lines_;
    std::vector<Row> rows_;
    int colCount_ = 3;
    int unitsColumn_ = 2;
    std::string lastNote_;
};
