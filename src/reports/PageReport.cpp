#include "reports/PageReport.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "services/Messages.h"
#include "services/Settings.h"

namespace {

const char *const LayoutKeys[4] = {"Left margin", "Right margin", "Top margin", "Bottom margin"};

bool plausibleCm(double v)
{
    return std::isfinite(v) && v >= 0 && v <= 50;
}

} // namespace

// ---- settings ------------------------------------------------------------------------------

void TReportSettings::Load(const TSettingsStore &store)
{
    const TReportSettings defaults;
    double *margins[4] = {&Layout.Left, &Layout.Right, &Layout.Top, &Layout.Bottom};
    const double defaultMargins[4] = {defaults.Layout.Left, defaults.Layout.Right, defaults.Layout.Top,
                                      defaults.Layout.Bottom};
    for (int i = 0; i < 4; ++i) {
        const double v = store.ReadFloat(Section, LayoutKeys[i], defaultMargins[i]);
        *margins[i] = plausibleCm(v) ? v : defaultMargins[i];
    }
    for (std::size_t i = 0; i < Layout.Tabs.size(); ++i) {
        const double v = store.ReadFloat(Section, "mX" + std::to_string(i + 1), defaults.Layout.Tabs[i]);
        Layout.Tabs[i] = plausibleCm(v) ? v : defaults.Layout.Tabs[i];
    }
    const long long zoom = store.ReadInteger(Section, "Zoom", defaults.Zoom);
    Zoom = zoom == 0 || zoom == 1 ? static_cast<int>(zoom) : defaults.Zoom;
    Font.Name = store.ReadString(Section, "Name", defaults.Font.Name);
    if (Font.Name.empty())
        Font.Name = defaults.Font.Name;
    Font.Charset = static_cast<int>(store.ReadInteger(Section, "Charset", defaults.Font.Charset));
    Font.Style = static_cast<int>(store.ReadInteger(Section, "Style", defaults.Font.Style)) &
                 (rsBold | rsItalic | rsUnderline | rsStrikeOut);
    const long long size = store.ReadInteger(Section, "Size", defaults.Font.Size);
    Font.Size = size >= 4 && size <= 72 ? static_cast<int>(size) : defaults.Font.Size;
    Font.Color = static_cast<std::uint32_t>(store.ReadInteger(Section, "Color", defaults.Font.Color)) & 0xFFFFFFu;
}

void TReportSettings::Save(TSettingsStore &store) const
{
    const double margins[4] = {Layout.Left, Layout.Right, Layout.Top, Layout.Bottom};
    for (int i = 0; i < 4; ++i)
        store.WriteFloat(Section, LayoutKeys[i], margins[i]);
    for (std::size_t i = 0; i < Layout.Tabs.size(); ++i)
        store.WriteFloat(Section, "mX" + std::to_string(i + 1), Layout.Tabs[i]);
    store.WriteInteger(Section, "Zoom", Zoom);
    store.WriteString(Section, "Name", Font.Name);
    store.WriteInteger(Section, "Charset", Font.Charset);
    store.WriteInteger(Section, "Style", Font.Style);
    store.WriteInteger(Section, "Size", Font.Size);
    store.WriteInteger(Section, "Color", Font.Color);
}

// ---- page report ---------------------------------------------------------------------------

double TFittedColumns::Total() const
{
    double t = 0;
    for (double w : Widths)
        t += w;
    return t;
}

TPageReport::TPageReport(TPageCanvas &canvas, const TReportSettings &settings) : canvas_(canvas), settings_(settings)
{
    geometry();
}

void TPageReport::SetTitles(std::vector<std::string> titles, std::vector<std::string> subtitles)
{
    titles_ = std::move(titles);
    subtitles_ = std::move(subtitles);
}

void TPageReport::SetLetterhead(std::vector<std::string> lines, std::string logoFile, double logoWidthCm)
{
    letterhead_ = std::move(lines);
    if (letterhead_.empty())
        letterhead_.emplace_back(); // a missing letterhead gives one blank line
    logoFile_ = std::move(logoFile);
    logoWidthCm_ = logoWidthCm;
}

double TPageReport::TabStop(int i) const
{
    return settings_.Layout.Tabs[static_cast<std::size_t>(std::clamp(i, 1, 8) - 1)] * canvas_.PixelsPerCmX();
}

void TPageReport::font(int sizeChange, int style)
{
    canvas_.SetFont(settings_.Font.Size + sizeChange, style);
}

void TPageReport::geometry()
{
    const double cx = canvas_.PixelsPerCmX();
    const double cy = canvas_.PixelsPerCmY();
    left_ = settings_.Layout.Left * cx;
    right_ = canvas_.PageWidth() - settings_.Layout.Right * cx;
    top_ = settings_.Layout.Top * cy;
    bottom_ = canvas_.PageHeight() - settings_.Layout.Bottom * cy;
    font(0, rsNone);
    lineHeight_ = canvas_.TextHeight();
    y_ = top_;
}

int TPageReport::Run(const std::function<void(TReportWriter &)> &body)
{
    geometry();
    pages_ = 1;
    stopped_ = false;
    inBox_ = false;
    try {
        firstHeader();
        body(*this);
    } catch (const TReportStopped &) {
        stopped_ = true;
    } catch (const std::exception &) {
        ShowError(ReportWriteError);
    }
    if (inBox_)
        closeBox();
    if (pages_ >= 2)
        pageNumber();
    return pages_;
}

void TPageReport::firstHeader()
{
    // letterhead: bold, the first line at size 10 with a gap of 1.25 of its height, the others
    // at size 8
    double y = top_;
    for (std::size_t i = 0; i < letterhead_.size(); ++i) {
        canvas_.SetFont(i == 0 ? 10 : 8, rsBold);
        canvas_.DrawText(left_, y, letterhead_[i]);
        y += canvas_.TextHeight() * (i == 0 ? 1.25 : 1.0);
    }
    // logo: its right edge on the right margin, its top level with the letterhead
    double logoBottom = top_;
    if (!logoFile_.empty() && logoWidthCm_ > 0) {
        if (const auto size = canvas_.PictureSize(logoFile_); size && size->first > 0 && size->second > 0) {
            const double w = logoWidthCm_ * canvas_.PixelsPerCmX();
            const double h = w * size->second / size->first * canvas_.PixelsPerCmY() / canvas_.PixelsPerCmX();
            canvas_.DrawPicture(logoFile_, right_ - w, top_, w, h);
            logoBottom = top_ + h;
        }
    }
    // the date, bold, right-aligned, two lines down
    y_ = std::max(y, logoBottom) + lineHeight_;
    font(0, rsBold);
    canvas_.DrawText(right_ - canvas_.TextWidth(date_), y_, date_);
    y_ += 2 * lineHeight_;
    // titles: the first at size + 3 and two line feeds, the others at size + 1
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        font(i == 0 ? 3 : 1, rsBold);
        canvas_.DrawText(left_, y_, titles_[i]);
        y_ += canvas_.TextHeight() * (i == 0 ? 2 : 1);
    }
    if (titles_.size() >= 2)
        y_ += lineHeight_;
    subtitles();
}

void TPageReport::subtitles()
{
    if (subtitles_.empty() || subtitles_.front().empty()) {
        y_ += lineHeight_;
        bodyTop_ = y_;
        return;
    }
    for (std::size_t i = 0; i < subtitles_.size(); ++i) {
        font(i == 0 ? 2 : 0, rsBold);
        canvas_.DrawText(left_, y_, subtitles_[i]);
        y_ += canvas_.TextHeight() * (i == 0 ? 2 : 1);
    }
    if (subtitles_.size() >= 2)
        y_ += lineHeight_;
    bodyTop_ = y_;
}

void TPageReport::continuationHeader()
{
    y_ = top_;
    subtitles();
}

void TPageReport::pageNumber()
{
    font(0, rsNone);
    const std::string text = "- " + std::to_string(pages_) + " -";
    canvas_.DrawText(left_ + (right_ - left_ - canvas_.TextWidth(text)) / 2, bottom_, text);
}

void TPageReport::pageBreak()
{
    const bool box = inBox_;
    if (box)
        closeBox();
    pageNumber();
    if (OnPage && !OnPage(pages_))
        throw TReportStopped{};
    canvas_.NewPage();
    ++pages_;
    continuationHeader();
    if (box)
        openBox();
}

void TPageReport::NeedLines(int n)
{
    // A page that holds nothing but its header takes what it is given.
    if (y_ + n * lineHeight_ > LowestLine() && y_ > bodyTop_)
        pageBreak();
}

void TPageReport::AdvanceLines(int n)
{
    y_ += n * lineHeight_;
}

void TPageReport::AddBlankLine()
{
    y_ += lineHeight_;
}

void TPageReport::AddHeading(std::string_view text, int extraStyle, int sizeChange)
{
    NeedLines(4);
    font(sizeChange, settings_.Font.Style | extraStyle);
    canvas_.DrawText(left_, y_, text);
    y_ += std::max(lineHeight_, canvas_.TextHeight());
}

void TPageReport::AddLine(std::string_view caption, std::string_view value, bool rightAlign, int sizeChange,
                          int extraStyle, std::string_view units)
{
    NeedLines(1);
    font(sizeChange, settings_.Font.Style | extraStyle);
    canvas_.DrawText(left_, y_, caption);
    // A caption or value longer than its column pushes what follows to the right, a blank
    // apart, rather than writing over it.
    const double blank = canvas_.TextWidth(" ");
    const double captionEnd = caption.empty() ? left_ : left_ + canvas_.TextWidth(caption) + blank;
    double valueX = std::max(TabStop(1), captionEnd);
    if (rightAlign)
        valueX = std::max(valueX - canvas_.TextWidth(value), captionEnd);
    canvas_.DrawText(valueX, y_, value);
    const double valueEnd = value.empty() ? valueX : valueX + canvas_.TextWidth(value) + blank;
    if (!units.empty())
        canvas_.DrawText(std::max(TabStop(2), valueEnd), y_, units);
    y_ += std::max(lineHeight_, canvas_.TextHeight());
}

TFittedColumns TPageReport::FitColumns(const TReportGrid &grid, int firstCol, int lastCol, int firstRow, int lastRow)
{
    TFittedColumns fit;
    fit.FontSize = settings_.Font.Size;
    const int style = settings_.Font.Style;
    auto measure = [&] {
        fit.Widths.clear();
        canvas_.SetFont(fit.FontSize, style);
        const double blanks = canvas_.TextWidth("  ");
        std::vector<double> widths;
        for (int c = firstCol; c <= lastCol; ++c) {
            double w = 0;
            for (int r = firstRow; r <= lastRow; ++r)
                w = std::max(w, canvas_.TextWidth(grid.Cell(c, r)));
            widths.push_back(w);
        }
        canvas_.SetFont(fit.FontSize, style | rsBold);
        for (int c = firstCol; c <= lastCol; ++c) {
            const auto i = static_cast<std::size_t>(c - firstCol);
            widths[i] = std::max(widths[i], canvas_.TextWidth(grid.Cell(c, 0))) + blanks;
        }
        fit.Widths = std::move(widths);
    };
    measure();
    const double room = right_ - left_;
    while (fit.Total() > room && fit.FontSize > 10) {
        --fit.FontSize;
        measure();
    }
    // narrow the widest columns towards the next widest, a fifth of the difference a time
    while (fit.Total() > room && !fit.Widths.empty()) {
        const double b = *std::max_element(fit.Widths.begin(), fit.Widths.end());
        const double a = *std::min_element(fit.Widths.begin(), fit.Widths.end());
        double c = 0;
        for (double w : fit.Widths)
            if (w < b)
                c = std::max(c, w);
        if (b == a || c == 0 || b == c)
            break;
        const double step = std::max(1.0, std::round((b - c) / 5));
        for (double &w : fit.Widths)
            if (w == b)
                w -= step;
    }
    return fit;
}

void TPageReport::openBox()
{
    boxTop_ = y_ + lineHeight_ / 2;
    canvas_.DrawLine(boxEdges_.front(), boxTop_, boxEdges_.back(), boxTop_);
    y_ += lineHeight_;
    inBox_ = true;
}

void TPageReport::closeBox()
{
    const double rule = y_ + lineHeight_ / 2;
    canvas_.DrawLine(boxEdges_.front(), rule, boxEdges_.back(), rule);
    for (double x : boxEdges_)
        canvas_.DrawLine(x, boxTop_, x, rule);
    y_ += lineHeight_;
    inBox_ = false;
}

void TPageReport::table(const TReportGrid &grid, int firstCol, int lastCol, int firstRow, int lastRow, bool boxed)
{
    firstCol = std::max(firstCol, 0);
    lastCol = std::min(lastCol, grid.ColCount() - 1);
    firstRow = std::max(firstRow, 1);
    lastRow = std::min(lastRow, grid.RowCount() - 1);
    if (lastCol < firstCol)
        return;
    const TFittedColumns fit = FitColumns(grid, firstCol, lastCol, firstRow, lastRow);
    if (boxed && fit.FontSize < settings_.Font.Size && fontChangedByUser_)
        ShowMessage(TableFontReduced + std::to_string(fit.FontSize) + " to fit all columns");
    std::vector<double> edges{left_};
    for (double w : fit.Widths)
        edges.push_back(edges.back() + w);
    const int size = fit.FontSize;
    const int style = settings_.Font.Style;
    auto row = [&](int r, int rowStyle) {
        canvas_.SetFont(size, style | rowStyle);
        for (int c = firstCol; c <= lastCol; ++c) {
            const auto i = static_cast<std::size_t>(c - firstCol);
            canvas_.DrawText(edges[i], y_, " " + grid.Cell(c, r), edges[i + 1]);
        }
        y_ += lineHeight_;
    };
    NeedLines(boxed ? 3 : 2);
    if (boxed) {
        boxEdges_ = edges;
        openBox();
    }
    row(0, boxed ? rsBold : rsUnderline);
    for (int r = firstRow; r <= lastRow; ++r) {
        NeedLines(1);
        row(r, rsNone);
    }
    if (boxed)
        closeBox();
}

void TPageReport::AddGridTable(const TReportGrid &grid, int firstCol, int lastCol, int firstRow, int lastRow)
{
    table(grid, firstCol, lastCol, firstRow, lastRow, false);
}

void TPageReport::AddBoxedTable(const TReportGrid &grid, int firstCol, int lastCol, int firstRow, int lastRow)
{
    table(grid, firstCol, lastCol, firstRow, lastRow, true);
}

void TPageReport::AddColumns(const std::vector<std::string> &columnTexts,
                             const std::vector<std::vector<std::string>> &rows, const std::vector<int> &rowStyles,
                             int blanks, int measureStyle)
{
    if (columnTexts.empty())
        return;
    const int style = settings_.Font.Style;
    font(0, style | measureStyle);
    const double blank = canvas_.TextWidth(std::string(static_cast<std::size_t>(std::max(blanks, 0)), ' '));
    std::vector<double> widths;
    for (const auto &t : columnTexts)
        widths.push_back(canvas_.TextWidth(t) + blank);
    auto styleOf = [&](std::size_t r) { return r < rowStyles.size() ? rowStyles[r] : rsNone; };
    // blocks: each starts at the second column's position and holds the columns that fit
    const double start = left_ + widths[0];
    std::size_t next = 1;
    do {
        std::vector<std::pair<std::size_t, double>> cols{{0, left_}};
        double x = start;
        while (next < widths.size() && (cols.size() == 1 || x + widths[next] <= right_)) {
            cols.emplace_back(next, x);
            x += widths[next++];
        }
        NeedLines(static_cast<int>(rows.size()) + 2);
        auto print = [&](std::size_t r) {
            NeedLines(1);
            font(0, style | styleOf(r));
            for (std::size_t k = 0; k < cols.size(); ++k) {
                const auto [c, cx] = cols[k];
                if (c < rows[r].size())
                    canvas_.DrawText(cx, y_, rows[r][c], cx + widths[c]);
            }
            y_ += lineHeight_;
        };
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (styleOf(r) != rsNone)
                print(r);
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (styleOf(r) == rsNone)
                print(r);
        AddBlankLine();
    } while (next < widths.size());
}

void TPageReport::AddChart(const TReportChart &chart, double heightCm, double widthCm, double leftCm)
{
    const double h = heightCm * canvas_.PixelsPerCmY();
    const double w = widthCm * canvas_.PixelsPerCmX();
    NeedLines(static_cast<int>(std::ceil(h / lineHeight_)));
    const double x = leftCm >= 0 ? leftCm * canvas_.PixelsPerCmX() : left_;
    canvas_.DrawChart(chart, x, y_, w, h);
    y_ += h + lineHeight_;
}

void TPageReport::AddPicture(const std::string &fileName, double heightCm, double widthCm,
                             const std::vector<TPictureLabel> &labels)
{
    const double h = heightCm * canvas_.PixelsPerCmY();
    const double w = widthCm * canvas_.PixelsPerCmX();
    NeedLines(static_cast<int>(std::ceil(h / lineHeight_)));
    if (canvas_.PictureSize(fileName))
        canvas_.DrawPicture(fileName, left_, y_, w, h);
    font(0, settings_.Font.Style);
    for (const auto &label : labels)
        canvas_.DrawText(left_ + label.X * w, y_ + label.Y * h, label.Text);
    y_ += h + lineHeight_;
}

void TPageReport::AddFooter(std::string_view text)
{
    NeedLines(2);
    const double rule = y_ + lineHeight_ / 2;
    canvas_.DrawLine(left_, rule, right_, rule);
    y_ += lineHeight_;
    font(0, settings_.Font.Style);
    canvas_.DrawText(left_, y_, text);
    y_ += lineHeight_;
}
