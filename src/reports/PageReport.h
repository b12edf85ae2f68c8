#pragma once
// The page engine of the reports: a TReportWriter that lays a report out on pages.
//
// Everything here is in device pixels of a page canvas (TPageCanvas): the desktop program's
// canvas draws on a QPainter (preview page images, the printer, a PDF file); the tests use a
// canvas of fixed-width characters. Positions given in cm (margins, tab stops, chart and
// picture sizes) are converted with the canvas's pixels per cm, per axis.
//
// A report runs as: page geometry, the first page's header, the body (the sections calling
// the writer's operations), and the page number on the last page when there are two or
// more. A page break prints the page number, starts a new page and prints the continuation
// header (the subtitle lines).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/ReportWriter.h"

class TSettingsStore;

// The twelve page settings, in cm from the page's edges.
struct TReportLayout {
    double Left = 2.5;   // left text edge, from the left edge
    double Right = 2.5;  // right text edge, from the right edge
    double Top = 2.5;    // first line, from the top edge
    double Bottom = 2.5; // page-number line, from the bottom edge
    // Tab stops from the left edge: mX1 the value column, mX2 the units column.
    std::array<double, 8> Tabs{5.5, 13, 13.5, 14.5, 15, 16, 16, 17};
    friend bool operator==(const TReportLayout &, const TReportLayout &) = default;
};

struct TReportFont {
    std::string Name = "DejaVu Sans";
    int Charset = 0;
    int Style = rsNone;
    int Size = 10;           // points
    std::uint32_t Color = 0; // 0xRRGGBB
    friend bool operator==(const TReportFont &, const TReportFont &) = default;
};

// Section "Report" of the program's settings: "Left margin", "Right margin", "Top margin",
// "Bottom margin", "mX1".."mX8" (cm), "Zoom" (0 = 100 %, 1 = full page), and the font's
// "Name", "Charset", "Style", "Size", "Color".
struct TReportSettings {
    TReportLayout Layout;
    int Zoom = 0;
    TReportFont Font;

    static constexpr const char *Section = "Report";
    // A missing or unreadable key keeps its default; a margin or tab stop outside 0..50 cm,
    // a size outside 4..72 points or a zoom other than 0 or 1 is taken as missing.
    void Load(const TSettingsStore &store);
    void Save(TSettingsStore &store) const;
};

// Message texts.
inline constexpr const char *ReportWriteError = "Report write error...";
// + the size + " to fit all columns"
inline constexpr const char *TableFontReduced = "Font size in table reduced to ";

// What a page device offers the layout. Lengths are device pixels; y grows downwards.
class TPageCanvas {
public:
    virtual ~TPageCanvas() = default;
    // Pixels per cm: the device's resolution over its physical size, per axis.
    virtual double PixelsPerCmX() const = 0;
    virtual double PixelsPerCmY() const = 0;
    virtual double PageWidth() const = 0;
    virtual double PageHeight() const = 0;
    // The font of the following text: the report font at `size` points with `style` added.
    virtual void SetFont(int size, int style) = 0;
    virtual double TextWidth(std::string_view text) = 0;
    // The height of the text "X" in the current font.
    virtual double TextHeight() = 0;
    // Text with its top at y, cut off at clipRight when clipRight > x.
    virtual void DrawText(double x, double y, std::string_view text, double clipRight = -1) = 0;
    virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;
    // The picture's size in its own pixels; none when the file is missing or unreadable.
    virtual std::optional<std::pair<double, double>> PictureSize(const std::string &fileName) = 0;
    virtual void DrawPicture(const std::string &fileName, double x, double y, double width, double height) = 0;
    virtual void DrawChart(const TReportChart &chart, double x, double y, double width, double height) = 0;
    // Ends the current page and starts the next.
    virtual void NewPage() = 0;
};

// Column widths fitted to the text width (the rules of AddGridTable).
struct TFittedColumns {
    int FontSize = 0;
    std::vector<double> Widths; // pixels, one per column
    double Total() const;
};

class TPageReport : public TReportWriter {
public:
    TPageReport(TPageCanvas &canvas, const TReportSettings &settings);

    // The header: title lines, subtitle lines, letterhead lines and the logo (drawn
    // logoWidthCm wide; an empty, missing or unreadable file is left out), and the date text.
    void SetTitles(std::vector<std::string> titles, std::vector<std::string> subtitles);
    void SetLetterhead(std::vector<std::string> lines, std::string logoFile, double logoWidthCm);
    void SetDate(std::string date) { date_ = std::move(date); }
    // The user changed the report font: a boxed table that has to shrink says so.
    void SetFontChangedByUser(bool changed) { fontChangedByUser_ = changed; }
    // Called at each page break, with the number of the page just finished; answering false
    // stops the report there (ReportWriteError is not shown for a stop).
    std::function<bool(int)> OnPage;

    // Runs the report: geometry, first header, body, last page number. A failure inside the
    // body shows ReportWriteError; the pages so far stay. Returns the number of pages.
    int Run(const std::function<void(TReportWriter &)> &body);

    // ---- TReportWriter ----------------------------------------------------------------------
    void AddHeading(std::string_view text, int extraStyle = rsNone, int sizeChange = 0) override;
    void AddLine(std::string_view caption, std::string_view value, bool rightAlign = false, int sizeChange = 0,
                 int extraStyle = rsNone, std::string_view units = {}) override;
    void AddBlankLine() override;
    void AddGridTable(const TReportGrid &grid, int firstCol, int lastCol, int firstRow, int lastRow) override;
    void AddBoxedTable(const TReportGrid &grid, int firstCol, int lastCol, int firstRow, int lastRow) override;
    void AddColumns(const std::vector<std::string> &columnTexts, const std::vector<std::vector<std::string>> &rows,
                    const std::vector<int> &rowStyles, int blanks, int measureStyle = rsNone) override;
    void AddChart(const TReportChart &chart, double heightCm, double widthCm, double leftCm = -1) override;
    void AddPicture(const std::string &fileName, double heightCm, double widthCm,
                    const std::vector<TPictureLabel> &labels = {}) override;
    void AddFooter(std::string_view text) override;
    void NeedLines(int n) override;
    void AdvanceLines(int n) override;

    // ---- geometry (pixels) ------------------------------------------------------------------
    int PageCount() const { return pages_; }
    double Cursor() const { return y_; }
    double LineHeight() const { return lineHeight_; }
    double LeftEdge() const { return left_; }
    double RightEdge() const { return right_; }
    // The lowest line of body text: two line heights above the bottom margin.
    double LowestLine() const { return bottom_ - 2 * lineHeight_; }
    double BottomLine() const { return bottom_; }
    double TabStop(int i) const; // mX1..mX8 for i = 1..8

    // The widths of columns firstCol..lastCol of the heading row and the body rows
    // firstRow..lastRow at the report font size, reduced down to size 10 and then by
    // narrowing the widest columns while the table is wider than the text width.
    TFittedColumns FitColumns(const TReportGrid &grid, int firstCol, int lastCol, int firstRow, int lastRow);

private:
    struct TBox;
    void geometry();
    void firstHeader();
    void continuationHeader();
    void subtitles();
    void pageNumber();
    void pageBreak();
    void font(int sizeChange, int style);
    void table(const TReportGrid &grid, int firstCol, int lastCol, int firstRow, int lastRow, bool boxed);
    void closeBox();
    void openBox();

    TPageCanvas &canvas_;
    TReportSettings settings_;
    std::vector<std::string> titles_, subtitles_, letterhead_;
    std::string logoFile_, date_;
    double logoWidthCm_ = 4.0;
    bool fontChangedByUser_ = false;

    double left_ = 0, right_ = 0, top_ = 0, bottom_ = 0, lineHeight_ = 0;
    double bodyTop_ = 0; // the first body line of the current page
    double y_ = 0;
    int pages_ = 0;
    bool stopped_ = false;
    // the boxed table being printed: its column edges and the top of its box
    std::vector<double> boxEdges_;
    double boxTop_ = 0;
    bool inBox_ = false;
};

// Thrown inside a report body when OnPage asked to stop.
struct TReportStopped {};
