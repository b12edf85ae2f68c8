#pragma once
// The report writer: the line-level operations that every report section calls.
//
// Sections are written against this interface; the page renderer of the desktop program
// draws them on pages (preview, printer, PDF), TTextReport writes them as plain text (the
// command-line tool, tests). Positions and sizes are in the page's terms (lines, cm); a
// plain-text writer keeps the order and the texts and ignores what it cannot show.
#include <string>
#include <string_view>
#include <vector>

// Extra text styles, combinable.
enum TReportStyle : int { rsNone = 0, rsBold = 1, rsItalic = 2, rsUnderline = 4, rsStrikeOut = 8 };

// A table of texts: row 0 is the heading row.
struct TReportGrid {
    std::vector<std::vector<std::string>> Cells;
    int RowCount() const { return static_cast<int>(Cells.size()); }
    int ColCount() const;
    // The cell text, empty outside the table.
    const std::string &Cell(int col, int row) const;
};

// Chart data: line or bar series over a shared x axis.
struct TReportChart {
    struct Series {
        std::string Name;
        bool Bars = false;
        std::vector<double> X;
        std::vector<double> Y;
        bool RightAxis = false; // drawn against the right value axis
    };
    std::string Title;
    std::string XTitle;
    std::string YTitle;
    std::string Y2Title; // the right value axis, when a series uses it
    std::vector<Series> SeriesList;
    bool Stacked = false; // bar series stacked on one another
    bool Legend = true;
    // Value-axis ranges; a range whose ends are equal is worked out from the values.
    double YLo = 0, YHi = 0;
    double Y2Lo = 0, Y2Hi = 0;
};

// A text placed on a picture, at a fraction (0..1) of its width and height.
struct TPictureLabel {
    double X = 0;
    double Y = 0;
    std::string Text;
};

class TReportWriter {
public:
    virtual ~TReportWriter() = default;

    // One line at the left margin in the report font with the style added and the size
    // changed by sizeChange points; reserves room for 4 lines first.
    virtual void AddHeading(std::string_view text, int extraStyle = rsNone, int sizeChange = 0) = 0;
    // Caption at the caption position, value at the value position (or ending there when
    // rightAlign), units at the units position; reserves room for 1 line first.
    virtual void AddLine(std::string_view caption, std::string_view value, bool rightAlign = false,
                         int sizeChange = 0, int extraStyle = rsNone, std::string_view units = {}) = 0;
    virtual void AddBlankLine() = 0;
    // The heading row (row 0) and body rows firstRow..lastRow of columns firstCol..lastCol.
    virtual void AddGridTable(const TReportGrid &grid, int firstCol, int lastCol, int firstRow, int lastRow) = 0;
    // As AddGridTable, with a bold heading and ruled columns.
    virtual void AddBoxedTable(const TReportGrid &grid, int firstCol, int lastCol, int firstRow, int lastRow) = 0;
    // A column table: each column as wide as its columnTexts entry (measured in
    // measureStyle) plus `blanks` blanks, split into blocks across the page width, each block
    // repeating the first column; the rows whose rowStyles entry is not rsNone print first,
    // in that style.
    virtual void AddColumns(const std::vector<std::string> &columnTexts,
                            const std::vector<std::vector<std::string>> &rows, const std::vector<int> &rowStyles,
                            int blanks, int measureStyle = rsNone) = 0;
    // A chart in a box of the given size at the left margin (or at leftCm when not negative).
    virtual void AddChart(const TReportChart &chart, double heightCm, double widthCm, double leftCm = -1) = 0;
    // A picture file stretched to the size (cm) at the left margin, with labels placed in
    // proportion. A writer that cannot show pictures prints the labels only.
    virtual void AddPicture(const std::string &fileName, double heightCm, double widthCm,
                            const std::vector<TPictureLabel> &labels = {});
    // The end of a report: a rule across the text width, then `text` (the program's title
    // and version) on the next line.
    virtual void AddFooter(std::string_view text);
    // Starts a new page when n lines do not fit above the lowest body line.
    virtual void NeedLines(int n) = 0;
    virtual void AdvanceLines(int n) = 0;

    // For each section of the INI file: its name as a bold underlined heading, one AddLine
    // per key (key as caption, value as value), then a blank line.
    void AddIniFile(const std::string &fileName);
};

// Writes a report as plain text: captions in a column of captionWidth characters, values
// after them, units after the values; tables as aligned columns; charts as a table of their
// series. Page breaks are not shown.
class TTextReport : public TReportWriter {
public:
    explicit TTextReport(int captionWidth = 30, int valueWidth = 16, int pageWidth = 100)
        : captionWidth_(captionWidth), valueWidth_(valueWidth), pageWidth_(pageWidth)
    {
    }

    void AddHeading(std::string_view text, int extraStyle = rsNone, int sizeChange = 0) override;
    void AddLine(std::string_view caption, std::string_view value, bool rightAlign = false, int sizeChange = 0,
                 int extraStyle = rsNone, std::string_view units = {}) override;
    void AddBlankLine() override;
    void AddGridTable(const TReportGrid &grid, int firstCol, int lastCol, int firstRow, int lastRow) override;
    void AddBoxedTable(const TReportGrid &grid, int firstCol, int lastCol, int firstRow, int lastRow) override;
    void AddColumns(const std::vector<std::string> &columnTexts, const std::vector<std::vector<std::string>> &rows,
                    const std::vector<int> &rowStyles, int blanks, int measureStyle = rsNone) override;
    void AddChart(const TReportChart &chart, double heightCm, double widthCm, double leftCm = -1) override;
    void NeedLines(int) override {}
    void AdvanceLines(int n) override;

    const std::string &Text() const { return text_; }

private:
    void table(const TReportGrid &grid, int firstCol, int lastCol, int firstRow, int lastRow, bool ruled);
    int captionWidth_;
    int valueWidth_;
    int pageWidth_;
    std::string text_;
};
