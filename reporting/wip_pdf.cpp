#include "reporting/wip_pdf.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "base/format_mask.h"

namespace reporting {

namespace {

constexpr char kRowMark = 'B';
constexpr char kHeadingMark = 'H';
constexpr char kSeparator = ';';
constexpr double kBarWidth = 60;
constexpr double kBarHeight = 0.6;  // of a row
constexpr double kFrame = 0.5;
constexpr double kMarkSize = 0.5;  // of a row

const pdf::Colour kFrameColour{.red = 0.55, .green = 0.55, .blue = 0.55};
const pdf::Colour kDone{.red = 0.2, .green = 0.4, .blue = 0.75};
const pdf::Colour kOver{.red = 0.8, .green = 0.15, .blue = 0.15};
const pdf::Colour kUnder{.red = 0.15, .green = 0.35, .blue = 0.8};

std::int64_t number_of(std::string_view text) {
    std::int64_t n = 0;
    std::from_chars(text.data(), text.data() + text.size(), n);
    return n;
}

std::vector<std::string_view> fields_of(std::string_view mark) {
    std::vector<std::string_view> fields;
    for (std::size_t at = 0;;) {
        const std::size_t end = mark.find(kSeparator, at);
        fields.push_back(mark.substr(at, end == std::string_view::npos ? mark.npos : end - at));
        if (end == std::string_view::npos) return fields;
        at = end + 1;
    }
}

void small_text(pdf::Document& d, const PageGeometry& page, double x, int row, std::string_view text) {
    pdf::text(d, x, row_baseline(page, row), page.cell, page.face, false, text);
}

void draw_row(pdf::Document& d, const PageGeometry& page, int row, std::string_view mark) {
    const std::vector<std::string_view> f = fields_of(mark);
    if (f.size() != 4) return;
    const double top = page.top + row * page.row + page.row * (1 - kBarHeight) / 2;
    const double height = page.row * kBarHeight;
    const double x = page.band_left;
    // The frame, then the part complete.
    pdf::line(d, x, top, x + kBarWidth, top, kFrame, kFrameColour);
    pdf::line(d, x, top + height, x + kBarWidth, top + height, kFrame, kFrameColour);
    pdf::line(d, x, top, x, top + height, kFrame, kFrameColour);
    pdf::line(d, x + kBarWidth, top, x + kBarWidth, top + height, kFrame, kFrameColour);
    double text_x = x + kBarWidth + page.cell;
    if (!f[0].empty()) {
        const std::int64_t percent = number_of(f[0]);
        const double share = std::clamp(static_cast<double>(percent) / (100.0 * base::kMoneyScale), 0.0, 1.0);
        pdf::fill_rectangle(d, x, top, kBarWidth * share, height, kDone);
        const std::string text = base::print_using("###%", {base::Money{percent}});
        small_text(d, page, text_x, row, text);
    }
    text_x += page.cell * 5;
    const std::int64_t over = number_of(f[1]);
    const std::int64_t under = number_of(f[2]);
    if (over > 0 || under > 0) {
        const double size = page.row * kMarkSize;
        pdf::fill_rectangle(d, text_x, page.top + row * page.row + (page.row - size) / 2, size, size,
                            over > 0 ? kOver : kUnder);
        small_text(d, page, text_x + size + page.cell, row, over > 0 ? "over" : "under");
    }
}

void draw_mark(pdf::Document& d, const PageGeometry& page, int row, std::string_view mark) {
    if (mark.empty()) return;
    if (mark.front() == kHeadingMark) {
        small_text(d, page, page.band_left, row, "% complete  billing");
    } else if (mark.front() == kRowMark) {
        draw_row(d, page, row, mark.substr(1));
    }
}

}  // namespace

void use_wip_band(ReportChannel& channel) {
    if (!writes_pdf(channel)) return;
    channel.pdf.text.landscape = true;
    channel.pdf.band_width = kWipBandWidth;
    channel.pdf.draw_mark = draw_mark;
}

std::string wip_row_mark(const WipFigures& f) {
    std::string mark(1, kRowMark);
    if (f.percent_complete) mark += std::to_string(f.percent_complete->raw);
    mark += kSeparator + std::to_string(f.over_billing.raw) + kSeparator +
            std::to_string(f.under_billing.raw) + kSeparator;
    return mark;
}

std::string wip_heading_mark() { return std::string(1, kHeadingMark); }

}  // namespace reporting
