#include "units/EntryRows.h"

#include <algorithm>
#include <cmath>

#include "services/Messages.h"

namespace
{

const std::string kEmpty;

std::string rowText(int r)
{
    return std::to_string(r);
}

} // namespace

TEntryRows::TEntryRows()
{
    SetLines({"Property; Value; Units"});
}

void TEntryRows::SetLines(std::vector<std::string> lines)
{
    lines_ = std::move(lines);
    rows_.clear();
    if (lines_.empty())
        lines_.push_back("Property; Value; Units");
    Row header;
    header.field = HeaderField();
    const std::vector<std::string> captions = SplitRowLine(lines_.front(), Delimiter);
    colCount_ = captions.size() == 2 ? 2 : 3;
    for (size_t c = 0; c < captions.size() && c < 3; ++c)
        header.cells[c] = captions[c];
    rows_.push_back(std::move(header));
    for (size_t i = 1; i < lines_.size(); ++i) {
        TRowDef parsed = ParseRowLine(lines_[i], Delimiter);
        if (parsed.Failed)
            ShowError("Error initialising " + parsed.Caption);
        Row row;
        row.field = std::move(parsed.Field);
        row.cells[0] = parsed.Caption;
        row.cells[1] = parsed.Initial;
        row.cells[2] = parsed.Units;
        rows_.push_back(std::move(row));
    }
}

const std::string &TEntryRows::Cell(int col, int row) const
{
    if (row < 0 || row >= RowCount() || col < 0 || col > 2)
        return kEmpty;
    return rows_[static_cast<size_t>(row)].cells[col];
}

void TEntryRows::SetCell(int col, int row, std::string text)
{
    if (row >= 0 && row < RowCount() && col >= 0 && col <= 2)
        rows_[static_cast<size_t>(row)].cells[col] = std::move(text);
}

TField *TEntryRows::Field(int row) const
{
    if (row < 0 || row >= RowCount())
        return nullptr;
    return rows_[static_cast<size_t>(row)].field.get();
}

bool TEntryRows::redisplay(int r, TUnitsType kind, int unitsValue, int unitsBase, TFormatType formatType,
                           double offset, double factor)
{
    TNumField *f = NumField(r);
    Row &row = rows_[static_cast<size_t>(r)];
    const TNumField saved = *f;
    std::string text = row.cells[1];
    try {
        const std::string name =
            SetFieldUnits(*f, text, kind, unitsValue, unitsBase, formatType, offset, factor);
        row.cells[1] = text;
        if (f->UnitsType != utNone) {
            if (colCount_ >= 3) {
                if (unitsColumn_ >= 0 && unitsColumn_ <= 2 && unitsColumn_ != 1)
                    row.cells[unitsColumn_] = name;
            } else if (const size_t comma = row.cells[0].find(','); comma != std::string::npos) {
                row.cells[0] = row.cells[0].substr(0, comma + 1) + " " + name;
            }
        }
        return true;
    } catch (const std::exception &) {
        *f = saved;
        return false;
    }
}

void TEntryRows::SetRowUnits(int r, TUnitsType kind, double offset, double factor, TFormatType formatType,
                             int unitsValue, int unitsBase)
{
    const std::string msg = "Error setting units, row " + rowText(r);
    if (!validRow(r) || !NumField(r) || !IsUnitsType(kind)) {
        ShowError(msg);
        return;
    }
    if (!redisplay(r, kind, unitsValue, unitsBase, formatType, offset, factor) &&
        !redisplay(r, kind, 0, unitsBase, formatType, offset, factor))
        ShowError(msg);
}

void TEntryRows::SetRowSigDigs(int r, int digits)
{
    TNumField *f = validRow(r) ? NumField(r) : nullptr;
    if (!f) {
        ShowError("Error setting significant digits, row " + rowText(r));
        return;
    }
    f->SigDigs = digits;
}

void TEntryRows::SetPropertyEditor(int r, TPropertyEditor editor)
{
    if (!validRow(r)) {
        ShowError("Error setting property editor, row " + rowText(r));
        return;
    }
    TField *f = Field(r);
    f->EditorKind = ekPropertyEditor;
    f->PropertyEditor = std::move(editor);
}

void TEntryRows::SetEnumStrings(int r, std::vector<std::string> choices)
{
    TEnumField *f = validRow(r) ? EnumField(r) : nullptr;
    if (!f) {
        ShowError("Error setting enum strings, row " + rowText(r));
        return;
    }
    f->EditorKind = ekEnum;
    f->Choices = std::move(choices);
    std::string &cell = rows_[static_cast<size_t>(r)].cells[1];
    if (std::find(f->Choices.begin(), f->Choices.end(), cell) == f->Choices.end())
        cell = f->Choices.empty() ? "" : f->Choices.front();
}

void TEntryRows::SetRowEnabled(int r, bool enabled)
{
    if (!validRow(r)) {
        ShowError("Error setting enabled row " + rowText(r));
        return;
    }
    Field(r)->Enabled = enabled;
}

void TEntryRows::SetRowEditable(int r, bool editable)
{
    if (!validRow(r)) {
        ShowError("Error setting editable row " + rowText(r));
        return;
    }
    Field(r)->Editable = editable;
}

double TEntryRows::GetRangeHi(int r) const
{
    if (!validRow(r)) {
        ShowError("Error getting range hi, row " + rowText(r));
        return 0.0;
    }
    const TNumField *f = NumField(r);
    return f ? f->DisplayHi() : 0.0;
}

double TEntryRows::GetRangeLo(int r) const
{
    if (!validRow(r)) {
        ShowError("Error getting range lo, row " + rowText(r));
        return 0.0;
    }
    const TNumField *f = NumField(r);
    return f ? f->DisplayLo() : 0.0;
}

int TEntryRows::GetUnitsValue(int r) const
{
    const TNumField *f = validRow(r) ? NumField(r) : nullptr;
    if (!f) {
        ShowError("Error getting units value, row " + rowText(r));
        return 0;
    }
    return f->UnitsValue;
}

void TEntryRows::SetUnitsValue(int r, int u)
{
    TNumField *f = validRow(r) ? NumField(r) : nullptr;
    if (!f) {
        ShowError("Error setting units value, row " + rowText(r));
        return;
    }
    const TUnitsType kind = f->UnitsType;
    if (!redisplay(r, kind, u, f->UnitsBase, f->FormatType, f->Offset, f->Factor) &&
        !redisplay(r, kind, 0, f->UnitsBase, f->FormatType, f->Offset, f->Factor))
        ShowError("Error setting units value, row " + rowText(r));
}

TFieldValue TEntryRows::GetValue(int col, int r) const
{
    if (col == 1 && validRow(r))
        return ReadFieldValue(Field(r), Cell(1, r));
    return Cell(col, r);
}

void TEntryRows::SetValue(int col, int r, const TFieldValue &value)
{
    if (r < 0 || r >= RowCount() || col < 0 || col > 2)
        return;
    if (col == 1 && validRow(r))
        SetCell(1, r, WriteFieldValue(Field(r), value, Cell(1, r)));
    else
        SetCell(col, r, value.AsString());
}

bool TEntryRows::IsCellEditable(int col, int r) const
{
    if (col != 1 || !validRow(r))
        return false;
    const TField *f = Field(r);
    return f->Enabled && f->Editable && !dynamic_cast<const TEnumField *>(f);
}

bool TEntryRows::CommitCell(int r, std::string text)
{
    lastNote_.clear();
    if (!validRow(r))
        return true;
    std::string cell = Cell(1, r);
    const TEntryResult result = TakeFieldEntry(*Field(r), cell, text, Cell(2, r));
    lastNote_ = result.Note;
    SetCell(1, r, std::move(cell));
    return result.Ok();
}

bool TEntryRows::stepChoice(int r, int delta)
{
    TEnumField *f = validRow(r) ? EnumField(r) : nullptr;
    if (!f || !f->Enabled || f->Choices.empty())
        return false;
    const int n = static_cast<int>(f->Choices.size());
    std::string &cell = rows_[static_cast<size_t>(r)].cells[1];
    const auto it = std::find(f->Choices.begin(), f->Choices.end(), cell);
    int i = it == f->Choices.end() ? (delta > 0 ? -1 : n) : static_cast<int>(it - f->Choices.begin());
    i = ((i + delta) % n + n) % n;
    cell = f->Choices[static_cast<size_t>(i)];
    return true;
}

bool TEntryRows::NextChoice(int r)
{
    return stepChoice(r, 1);
}
bool TEntryRows::PrevChoice(int r)
{
    return stepChoice(r, -1);
}

bool TEntryRows::Spin(int r, bool up)
{
    TNumField *f = validRow(r) ? NumField(r) : nullptr;
    if (!f || dynamic_cast<TDelimNumField *>(f) || !f->Enabled)
        return false;
    const std::optional<double> shown = ParseNumberText(Cell(1, r));
    if (!shown)
        return false;
    const double v = up ? SpinUp(*f, *shown) : SpinDown(*f, *shown);
    try {
        const std::string text = FormatShown(*f, v);
        if (text == Cell(1, r))
            return false;
        SetCell(1, r, text);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
