/*
 * Draws a percentage bar in a small framed box and takes it away again when the work is done. The
 * state between calls sits in one g_progress, so only one box can be open at a time. The first
 * call below 100 saves the screen and opens the box, later ones redraw the bar and perhaps the
 * time left, and 100 or more puts the saved screen back.
 */
#include "ui/widgets/progress_box.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/cp437.h"
#include "ui/platform/clock.h"
#include "ui/platform/colour.h"
#include "ui/platform/screen.h"
#include "ui/widgets/window.h"

namespace widgets {

using base::operator""_cp;

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kEstimateAfter = 10.0;
constexpr int kBarAttr = 0x07;

struct Progress {
    bool shown = false;
    int last = -1;
    bool estimate = false;
    double start = 0;
    int width = 0;
    int box_attr = 0x07;
    platform::ScreenSave saved{};
};

Progress g_progress;

void open_box(int row, int column, const std::string& title) {
    Progress& p = g_progress;
    p.saved = platform::save_screen();
    p.box_attr = platform::is_colour_display() ? 0x17 : 0x07;
    const int len = static_cast<int>(title.size());
    // Normally the bar is two wider than the title; near the right edge it is cut so that the
    // frame ends at column 78. Column 40 with a 40-character title gives width 35, and the title
    // keeps 33 characters.
    p.width = column + len + 5 > 78 ? 75 - column : len + 2;
    // Keeps width - 2 from going negative before the cast below.
    p.width = std::max(p.width, 2);
    const std::string shown_title = title.substr(0, static_cast<std::size_t>(p.width - 2));
    draw_window({.title = shown_title,
                 .top = row,
                 .left = column,
                 .bottom = row + 2,
                 .right = column + p.width + 3,
                 .attr = p.box_attr,
                 .frame = FrameStyle::kSingle,
                 .shadow = Shadow::kBelowRight});
    platform::write_text(std::string(static_cast<std::size_t>(p.width), base::cp437_char<"░">()), row + 1,
                         column + 2, kBarAttr);
    p.start = platform::time_of_day();
    p.shown = true;
    p.last = -1;
    p.estimate = false;
}

void draw_bar(int row, int column, int percent) {
    const Progress& p = g_progress;
    const int full = std::clamp(static_cast<int>(std::lround(percent * p.width / 100.0)), 0, p.width);
    std::string bar(static_cast<std::size_t>(full), base::cp437_char<"█">());
    bar.resize(static_cast<std::size_t>(p.width), base::cp437_char<"░">());
    platform::write_text(bar, row + 1, column + 2, kBarAttr);
}

void draw_estimate(int row, int column, int percent) {
    Progress& p = g_progress;
    double elapsed = platform::time_of_day() - p.start;
    if (elapsed < 0) elapsed += kSecondsPerDay;  // the run passed midnight
    // Percent must be above 0 here. 5 seconds at 25 percent project to 20, so 15 are left.
    const double projected = elapsed / percent * 100.0;
    // Stays set until the next box opens, so a shown estimate doesn't vanish when the projection
    // drops.
    if (projected > kEstimateAfter) p.estimate = true;
    if (!p.estimate) return;
    const std::string text =
        std::string("┤"_cp) + progress_time_left(projected - elapsed) + std::string("├"_cp);
    const int len = static_cast<int>(text.size());
    platform::write_text(text, row + 2, column + p.width / 2 - len / 2 + 2, p.box_attr);
}

}  // namespace

std::string progress_time_left(double seconds) {
    const long total = std::max(0L, std::lround(seconds));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    return buf;
}

void show_progress(const ProgressBox& box, int percent) {
    const int row = box.row;
    const int column = box.column;
    Progress& p = g_progress;
    if (percent >= 100) {
        if (p.shown) platform::restore_screen(p.saved);
        p.shown = false;
        return;
    }
    if (!p.shown) open_box(row, column, box.title);
    // open_box sets last to -1, so a first call with 0 still draws.
    if (percent == p.last) return;
    p.last = percent;
    draw_bar(row, column, percent);
    if (percent > 0) draw_estimate(row, column, percent);
}

void reset_progress_box() { g_progress = Progress{}; }

}  // namespace widgets
