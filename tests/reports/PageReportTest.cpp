// The page engine on a canvas of fixed-width characters: 10 pixels per cm, an A4 page of
// 210 x 297 pixels, text "size" pixels high and 0.5 x size pixels wide per character.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "reports/PageReport.h"
#include "services/Messages.h"
#include "services/Settings.h"

namespace {

struct TOp {
    enum Kind { Text, Line, Picture, Chart } kind;
    int page;
    double x, y, x2, y2;
    std::string text;
    int size, style;
};

class TFakeCanvas : public TPageCanvas {
public:
    double PixelsPerCmX() const override { return 10; }
    double PixelsPerCmY() const override { return 10; }
    double PageWidth() const override { return 210; }
    double PageHeight() const override { return 297; }
    void SetFont(int size, int style) override { size_ = size, style_ = style; }
    double TextWidth(std::string_view text) override
    {
        int n = 0;
        for (unsigned char c : text)
            n += (c & 0xC0) != 0x80;
        return n * size_ * 0.5 * ((style_ & rsBold) ? 1.2 : 1.0);
    }
    double TextHeight() override { return size_; }
    void DrawText(double x, double y, std::string_view text, double clip) override
    {
        ops.push_back({TOp::Text, page, x, y, clip, 0, std::string(text), size_, style_});
    }
    void DrawLine(double x1, double y1, double x2, double y2) override
    {
        ops.push_back({TOp::Line, page, x1, y1, x2, y2, {}, 0, 0});
    }
    std::optional<std::pair<double, double>> PictureSize(const std::string &file) override
    {
        if (file == "logo.gif")
            return std::make_pair(200.0, 50.0);
        return std::nullopt;
    }
    void DrawPicture(const std::string &file, double x, double y, double w, double h) override
    {
        ops.push_back({TOp::Picture, page, x, y, x + w, y + h, file, 0, 0});
    }
    void DrawChart(const TReportChart &, double x, double y, double w, double h) override
    {
        ops.push_back({TOp::Chart, page, x, y, x + w, y + h, {}, 0, 0});
    }
    void NewPage() override { ++page; }

    std::vector<TOp> texts(const std::string &text) const
    {
        std::vector<TOp> out;
        for (const TOp &op : ops)
            if (op.kind == TOp::Text && op.text == text)
                out.push_back(op);
        return out;
    }
    const TOp *find(TOp::Kind kind) const
    {
        for (const TOp &op : ops)
            if (op.kind == kind)
                return &op;
        return nullptr;
    }

    std::vector<TOp> ops;
    int page = 1;
    int size_ = 10, style_ = 0;
};

struct PageReportTest : ::testing::Test {
    TFakeCanvas canvas;
    TReportSettings settings;
    TCapturingSink sink;

    int run(const std::function<void(TReportWriter &)> &body)
    {
        TPageReport report(canvas, settings);
        report.SetTitles({"Kelvorin Report"}, {"Corner office"});
        report.SetLetterhead({"Velquire Engineering", "1 Main Street"}, "logo.gif", 4.0);
        report.SetDate("13/12/26");
        return report.Run(body);
    }
    static std::function<void(TReportWriter &)> lines(int n)
    {
        return [n](TReportWriter &r) {
            for (int i = 0; i < n; ++i)
                r.AddLine("Line " + std::to_string(i), "value");
        };
    }
};

TEST_F(PageReportTest, PageNumbersOnlyWhenThereAreTwoOrMorePages)
{
    ASSERT_EQ(run(lines(3)), 1);
    for (const TOp &op : canvas.ops)
        EXPECT_EQ(op.text.find("- 1 -"), std::string::npos);

    canvas = TFakeCanvas{};
    const int pages = run(lines(60));
    ASSERT_GE(pages, 3);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const auto numbers = canvas.texts("- " + std::to_string(page) + " -");
        ASSERT_EQ(numbers.size(), 1u);
        EXPECT_EQ(numbers[0].page, page);
        // on the bottom-margin line, centred between the margins
        EXPECT_DOUBLE_EQ(numbers[0].y, 297 - 25);
        EXPECT_DOUBLE_EQ(numbers[0].x + numbers[0].text.size() * 5 / 2.0, 105);
    }
    // no body line below the lowest body line, two line heights above the bottom margin
    for (const TOp &op : canvas.ops) {
        if (op.kind == TOp::Text && op.text.rfind("Line ", 0) == 0) {
            EXPECT_LE(op.y + 10, 297 - 25 - 2 * 10) << op.text;
        }
    }
    // continuation pages repeat the subtitle only
    EXPECT_EQ(canvas.texts("Corner office").size(), static_cast<std::size_t>(pages));
    EXPECT_EQ(canvas.texts("Kelvorin Report").size(), 1u);
    EXPECT_EQ(canvas.texts("Velquire Engineering").size(), 1u);
}

TEST_F(PageReportTest, FirstPageHeader)
{
    run(lines(1));
    const auto letter = canvas.texts("Velquire Engineering");
    ASSERT_EQ(letter.size(), 1u);
    EXPECT_DOUBLE_EQ(letter[0].y, 25); // top margin
    EXPECT_EQ(letter[0].size, 10);
    EXPECT_TRUE(letter[0].style & rsBold);
    const auto second = canvas.texts("1 Main Street");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].size, 8);
    EXPECT_DOUBLE_EQ(second[0].y, 25 + 1.25 * 10);
    // the logo 4 cm wide, right edge on the right margin, top level with the letterhead,
    // height in proportion (200 x 50)
    const TOp *logo = canvas.find(TOp::Picture);
    ASSERT_NE(logo, nullptr);
    EXPECT_DOUBLE_EQ(logo->x2, 210 - 25);
    EXPECT_DOUBLE_EQ(logo->x2 - logo->x, 40);
    EXPECT_DOUBLE_EQ(logo->y2 - logo->y, 10);
    EXPECT_DOUBLE_EQ(logo->y, 25);
    // the date right-aligned on the right margin; the title at size + 3, the subtitle + 2
    const auto date = canvas.texts("13/12/26");
    ASSERT_EQ(date.size(), 1u);
    EXPECT_DOUBLE_EQ(date[0].x, 210 - 25 - 8 * 5 * 1.2); // bold
    const auto title = canvas.texts("Kelvorin Report");
    const auto subtitle = canvas.texts("Corner office");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].size, 13);
    EXPECT_EQ(subtitle[0].size, 12);
    EXPECT_LT(date[0].y, title[0].y);
    EXPECT_LT(title[0].y, subtitle[0].y);
    EXPECT_LT(subtitle[0].y, canvas.texts("Line 0")[0].y);
}

TEST_F(PageReportTest, MissingLogoIsLeftOutAndTheReportGoesOn)
{
    TPageReport report(canvas, settings);
    report.SetTitles({"Kelvorin Report"}, {});
    report.SetLetterhead({}, "missing.gif", 4.0);
    EXPECT_EQ(report.Run(lines(2)), 1);
    EXPECT_EQ(canvas.find(TOp::Picture), nullptr);
    EXPECT_EQ(canvas.texts("Line 1").size(), 1u);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(PageReportTest, WideTableShrinksToTenPointsThenNarrowsTheWidestColumns)
{
    // text width 160 px; widths at size s: (chars + 2) * s / 2, headings in bold
    struct Case {
        const char *name;
        std::vector<std::string> cells; // one body row; headings "A", "B", ...
        int size;                       // expected font size
        bool narrowed;
    };
    const Case cases[] = {
        {"fits at 12", {"xxxxxxxx", "xxxxxxxx"}, 12, false},
        {"fits at 11", {std::string(10, 'x'), std::string(14, 'x')}, 11, false},
        {"too wide at 10", {std::string(40, 'x'), std::string(4, 'x'), std::string(6, 'x')}, 10, true},
    };
    settings.Font.Size = 12;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TReportGrid grid;
        grid.Cells.push_back({});
        for (std::size_t i = 0; i < c.cells.size(); ++i)
            grid.Cells[0].push_back(std::string(1, char('A' + i)));
        grid.Cells.push_back(c.cells);
        TPageReport report(canvas, settings);
        report.Run([](TReportWriter &) {});
        const TFittedColumns fit = report.FitColumns(grid, 0, grid.ColCount() - 1, 1, 1);
        EXPECT_EQ(fit.FontSize, c.size);
        double natural = 0;
        for (const auto &cell : c.cells)
            natural += (static_cast<double>(cell.size()) + 2) * c.size / 2.0;
        if (c.narrowed) {
            // only the widest column was narrowed, until the table fits
            EXPECT_LT(fit.Total(), natural);
            EXPECT_LE(fit.Total(), 160);
            EXPECT_DOUBLE_EQ(fit.Widths[1], 3 * 10);
            EXPECT_DOUBLE_EQ(fit.Widths[2], 4 * 10);
        } else {
            EXPECT_DOUBLE_EQ(fit.Total(), natural);
        }
    }
}

TEST_F(PageReportTest, NarrowingStopsWhenAllColumnsAreEqual)
{
    TReportGrid grid;
    grid.Cells = {{"A", "B", "C"}, {std::string(40, 'x'), std::string(40, 'x'), std::string(40, 'x')}};
    TPageReport report(canvas, settings);
    report.Run([](TReportWriter &) {});
    const TFittedColumns fit = report.FitColumns(grid, 0, 2, 1, 1);
    EXPECT_EQ(fit.FontSize, 10);
    EXPECT_DOUBLE_EQ(fit.Widths[0], fit.Widths[2]);
    EXPECT_GT(fit.Total(), 160); // printed as it is
}

TEST_F(PageReportTest, GridTableCellsAreClippedToTheirColumns)
{
    TReportGrid grid;
    grid.Cells = {{"Item", "Qty"}, {"Lamp", "4"}, {"Desk", "2"}};
    run([&](TReportWriter &r) { r.AddGridTable(grid, 0, 1, 1, 2); });
    const auto heading = canvas.texts(" Item");
    ASSERT_EQ(heading.size(), 1u);
    EXPECT_TRUE(heading[0].style & rsUnderline);
    const auto lamp = canvas.texts(" Lamp");
    const auto qty = canvas.texts(" 4");
    ASSERT_EQ(lamp.size(), 1u);
    ASSERT_EQ(qty.size(), 1u);
    EXPECT_DOUBLE_EQ(lamp[0].x, 25);
    EXPECT_DOUBLE_EQ(lamp[0].x2, qty[0].x); // clipped at the next column's edge
    EXPECT_DOUBLE_EQ(canvas.texts(" Desk")[0].y - lamp[0].y, 10);
}

TEST_F(PageReportTest, BoxedTableIsClosedAtEveryPageBreak)
{
    TReportGrid grid;
    grid.Cells.push_back({"Room", "Load"});
    for (int i = 0; i < 30; ++i)
        grid.Cells.push_back({"Room " + std::to_string(i), "1.0"});
    const int pages = run([&](TReportWriter &r) { r.AddBoxedTable(grid, 0, 1, 1, 30); });
    ASSERT_GE(pages, 2);
    EXPECT_TRUE(canvas.texts(" Room")[0].style & rsBold);
    // on each page: vertical rules at the three column edges, down to a closing rule
    for (int page = 1; page <= pages; ++page) {
        int verticals = 0, horizontals = 0;
        for (const TOp &op : canvas.ops)
            if (op.kind == TOp::Line && op.page == page)
                (op.x == op.x2 ? verticals : horizontals)++;
        EXPECT_EQ(verticals, 3) << page;
        EXPECT_EQ(horizontals, 2) << page;
    }
}

TEST_F(PageReportTest, ColumnBlocksRepeatTheFirstColumn)
{
    // six columns of 40 px (18 characters + 2 blanks at size 10 is 100 px: use 6 + 2)
    const std::vector<std::string> templates(6, "xxxxxx");
    std::vector<std::vector<std::string>> rows{{"Caption", "C1", "C2", "C3", "C4", "C5"},
                                               {"Wall", "1", "2", "3", "4", "5"}};
    run([&](TReportWriter &r) { r.AddColumns(templates, rows, {rsUnderline, rsNone}, 2); });
    // text width 160: the first column (40) and three more per block
    EXPECT_EQ(canvas.texts("Wall").size(), 2u);
    EXPECT_EQ(canvas.texts("Caption").size(), 2u);
    EXPECT_TRUE(canvas.texts("Caption")[0].style & rsUnderline);
    const auto c1 = canvas.texts("C1"), c4 = canvas.texts("C4");
    ASSERT_EQ(c4.size(), 1u);
    EXPECT_DOUBLE_EQ(c1[0].x, 25 + 40);
    EXPECT_DOUBLE_EQ(c4[0].x, 25 + 40); // the second block starts at the second column's place
    EXPECT_GT(c4[0].y, c1[0].y);
}

TEST_F(PageReportTest, LineChartAndFooterPositions)
{
    settings.Layout.Tabs[0] = 10.0;
    settings.Layout.Tabs[1] = 15.0;
    TPageReport report(canvas, settings);
    report.Run([](TReportWriter &r) {
        r.AddLine("Barometer", "101.325", false, 0, rsNone, "kPa");
        r.AddLine("Right", "12.5", true);
        r.AddLine("A caption longer than its column", "7", false, 0, rsNone, "kW");
        r.AddChart(TReportChart{}, 5, 6);
        r.AddFooter("Kelvorin 0.1.0");
    });
    EXPECT_DOUBLE_EQ(canvas.texts("Barometer")[0].x, 25);
    EXPECT_DOUBLE_EQ(canvas.texts("101.325")[0].x, 100);
    EXPECT_DOUBLE_EQ(canvas.texts("kPa")[0].x, 150);
    EXPECT_DOUBLE_EQ(canvas.texts("12.5")[0].x + 4 * 5, 100);
    // a long caption pushes its value a blank further, never over the caption
    EXPECT_DOUBLE_EQ(canvas.texts("7")[0].x, 25 + 32 * 5 + 5);
    EXPECT_DOUBLE_EQ(canvas.texts("kW")[0].x, 190 + 5 + 5);
    const TOp *chart = canvas.find(TOp::Chart);
    ASSERT_NE(chart, nullptr);
    EXPECT_DOUBLE_EQ(chart->x, 25);
    EXPECT_DOUBLE_EQ(chart->x2 - chart->x, 60);
    EXPECT_DOUBLE_EQ(chart->y2 - chart->y, 50);
    const auto footer = canvas.texts("Kelvorin 0.1.0");
    ASSERT_EQ(footer.size(), 1u);
    EXPECT_GE(footer[0].y, chart->y2 + 10); // below the box and one line
    const TOp *rule = nullptr;
    for (const TOp &op : canvas.ops)
        if (op.kind == TOp::Line)
            rule = &op;
    ASSERT_NE(rule, nullptr);
    EXPECT_DOUBLE_EQ(rule->x, 25);
    EXPECT_DOUBLE_EQ(rule->x2, 185);
    EXPECT_LT(rule->y, footer[0].y);
}

TEST_F(PageReportTest, BodyFailureKeepsThePagesAndSaysSo)
{
    const int pages = run([](TReportWriter &r) {
        for (int i = 0; i < 30; ++i)
            r.AddLine("Line", "x");
        throw std::runtime_error("disk gone");
    });
    EXPECT_EQ(pages, 2);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, ReportWriteError);
    EXPECT_EQ(canvas.texts("- 2 -").size(), 1u);
}

TEST_F(PageReportTest, SettingsRoundTripAndImplausibleValuesFallBack)
{
    TSettingsStore &store = TSettingsStore::Program();
    TReportSettings s;
    s.Layout.Left = 3.0;
    s.Layout.Tabs[7] = 18.5;
    s.Zoom = 1;
    s.Font.Name = "DejaVu Serif";
    s.Font.Size = 12;
    s.Font.Style = rsBold;
    s.Save(store);
    TReportSettings read;
    read.Load(store);
    EXPECT_EQ(read.Layout, s.Layout);
    EXPECT_EQ(read.Font, s.Font);
    EXPECT_EQ(read.Zoom, 1);

    store.WriteFloat("Report", "Left margin", -4);
    store.WriteInteger("Report", "Size", 500);
    store.WriteInteger("Report", "Zoom", 7);
    read.Load(store);
    EXPECT_DOUBLE_EQ(read.Layout.Left, 2.5);
    EXPECT_EQ(read.Font.Size, 10);
    EXPECT_EQ(read.Zoom, 0);
}

} // namespace
