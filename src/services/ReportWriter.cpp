#include "services/ReportWriter.h"

#include <algorithm>

#include "services/FloatToStr.h"
#include "services/IniFile.h"

namespace {

// Width in characters of UTF-8 text.
int textWidth(std::string_view text)
{
    int n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

std::string padRight(std::string_view text, int width)
{
    std::string s(text);
    const int w = textWidth(text);
    if (w < width)
        s.append(static_cast<std::size_t>(width - w), ' ');
    return s;
}

std::string padLeft(std::string_view text, int width)
{
    const int w = textWidth(text);
    return (w < width ? std::string(static_cast<std::size_t>(width - w), ' ') : std::string()) + std::string(text);
}

void trimEnd(std::string &line)
{
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
}

} // namespace

int TReportGrid::ColCount() const
{
    std::size_t n = 0;
    for (const auto &row : Cells)
        n = std::max(n, row.size());
    return static_cast<int>(n);
}

const std::string &TReportGrid::Cell(int col, int row) const
{
    static const std::string empty;
    if (row < 0 || row >= RowCount() || col < 0 || col >= static_cast<int>(Cells[static_cast<std::size_t>(row)].size()))
        return empty;
    return Cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void TReportWriter::AddIniFile(const std::string &fileName)
{
    const TIniFile ini(fileName);
    for (const auto &section : ini.ReadSections()) {
        AddHeading(section, rsBold | rsUnderline);
        for (const auto &key : ini.ReadSection(section))
            AddLine(key, ini.ReadString(section, key, ""));
        AddBlankLine();
    }
}

void TReportWriter::AddPicture(const std::string &, double, double, const std::vector<TPictureLabel> &labels)
{
    for (const auto &label : labels)
        AddLine(label.Text, "");
}

void TReportWriter::AddFooter(std::string_view text)
{
    NeedLines(2);
    AddHeading(std::string(40, '-'));
    AddLine(text, "");
}

void TTextReport::AddHeading(std::string_view text, int extraStyle, int)
{
    text_ += std::string(text) + '\n';
    if (extraStyle & rsUnderline)
        text_ += std::string(static_cast<std::size_t>(textWidth(text)), '-') + '\n';
}

void TTextReport::AddLine(std::string_view caption, std::string_view value, bool rightAlign, int, int,
                          std::string_view units)
{
    std::string line = padRight(caption, captionWidth_);
    if (textWidth(caption) >= captionWidth_)
        line += ' ';
    line += rightAlign ? padLeft(value, valueWidth_) : padRight(value, valueWidth_);
    if (!units.empty())
        line += ' ' + std::string(units);
    trimEnd(line);
    text_ += line + '\n';
}

void TTextReport::AddBlankLine() { text_ += '\n'; }

void TTextReport::AdvanceLines(int n)
{
    for (int i = 0; i < n; ++i)
        text_ += '\n';
}

void TTextReport::table(const TReportGrid &grid, int firstCol, int lastCol, int firstRow, int lastRow, bool ruled)
{
    firstCol = std::max(firstCol, 0);
    lastCol = std::min(lastCol, grid.ColCount() - 1);
    firstRow = std::max(firstRow, 1);
    lastRow = std::min(lastRow, grid.RowCount() - 1);
    if (lastCol < firstCol)
        return;
    std::vector<int> widths;
    for (int c = firstCol; c <= lastCol; ++c) {
        int w = textWidth(grid.Cell(c, 0));
        for (int r = firstRow; r <= lastRow; ++r)
            w = std::max(w, textWidth(grid.Cell(c, r)));
        widths.push_back(w + 2);
    }
    auto row = [&](int r) {
        std::string line;
        for (int c = firstCol; c <= lastCol; ++c)
            line += (ruled ? "|" : "") + padRight(" " + grid.Cell(c, r), widths[static_cast<std::size_t>(c - firstCol)]);
        if (ruled)
            line += '|';
        trimEnd(line);
        text_ += line + '\n';
    };
    std::string rule;
    for (int w : widths)
        rule += (ruled ? "+" : "") + std::string(static_cast<std::size_t>(w), '-');
    if (ruled) {
        rule += '+';
        text_ += rule + '\n';
    }
    row(0);
    text_ += rule + '\n';
    for (int r = firstRow; r <= lastRow; ++r)
        row(r);
    if (ruled)
        text_ += rule + '\n';
}

void TTextReport::AddGridTable(const TReportGrid &grid, int firstCol, int lastCol, int firstRow, int lastRow)
{
    table(grid, firstCol, lastCol, firstRow, lastRow, false);
}

void TTextReport::AddBoxedTable(const TReportGrid &grid, int firstCol, int lastCol, int firstRow, int lastRow)
{
    table(grid, firstCol, lastCol, firstRow, lastRow, true);
}

void TTextReport::AddColumns(const std::vector<std::string> &columnTexts,
                             const std::vector<std::vector<std::string>> &rows, const std::vector<int> &rowStyles,
                             int blanks, int)
{
    if (columnTexts.empty())
        return;
    std::vector<int> widths;
    for (const auto &t : columnTexts)
        widths.push_back(textWidth(t) + std::max(blanks, 1));
    // blocks: the first column, then as many further columns as fit the page width
    std::size_t next = 1;
    do {
        std::vector<std::size_t> cols{0};
        int used = widths[0];
        while (next < widths.size() && (cols.size() == 1 || used + widths[next] <= pageWidth_)) {
            used += widths[next];
            cols.push_back(next++);
        }
        auto print = [&](const std::vector<std::string> &cells) {
            std::string line;
            for (std::size_t c : cols) {
                const std::string cell = c < cells.size() ? cells[c] : std::string();
                // a cell wider than its column still keeps a blank before the next
                line += padRight(cell, widths[c]) + (textWidth(cell) >= widths[c] ? " " : "");
            }
            trimEnd(line);
            text_ += line + '\n';
        };
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (r < rowStyles.size() && rowStyles[r] != rsNone)
                print(rows[r]);
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (!(r < rowStyles.size() && rowStyles[r] != rsNone))
                print(rows[r]);
        text_ += '\n';
    } while (next < widths.size());
}

void TTextReport::AddChart(const TReportChart &chart, double, double, double)
{
    if (!chart.Title.empty())
        text_ += chart.Title + '\n';
    TReportGrid grid;
    std::vector<std::string> heading{chart.XTitle};
    std::size_t points = 0;
    for (const auto &s : chart.SeriesList) {
        heading.push_back(s.Name);
        points = std::max(points, s.Y.size());
    }
    grid.Cells.push_back(heading);
    for (std::size_t i = 0; i < points; ++i) {
        std::vector<std::string> row;
        const auto &first = chart.SeriesList.front();
        row.push_back(i < first.X.size() ? FloatToStr(first.X[i]) : std::to_string(i));
        for (const auto &s : chart.SeriesList)
            row.push_back(i < s.Y.size() ? FloatToStr(s.Y[i]) : std::string());
        grid.Cells.push_back(row);
    }
    if (!chart.SeriesList.empty())
        table(grid, 0, grid.ColCount() - 1, 1, grid.RowCount() - 1, false);
    text_ += '\n';
}
