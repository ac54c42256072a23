/*
 * Draws the fixed parts of the two job screens: the window, two rows of headings and the
 * horizontal rule on row 7. The list rows from 8 on are left to the list code. Column positions
 * are shared with list_geometry, so moving a column there means changing the headings and the rule
 * here as well.
 */
#include "jobs/screen_frames.h"

#include <string>

#include "base/cp437.h"
#include "jobs/list_line.h"
#include "jobs/screen_colours.h"
#include "ui/platform/screen.h"
#include "ui/widgets/window.h"

namespace jobs {

using base::operator""_cp;

namespace {

// Repeats the whole string; a count of 0 or less gives an empty one.
std::string times(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct Heading {
    int row;
    int col;
    const char* text;
};

// Rows 5 and 6 keep the column rules of the list; the headings go between.
void headings(int mode, std::initializer_list<Heading> list) {
    const ListGeometry& g = list_geometry(mode);
    // These rows are written over the full list width, so they must come before the headings,
    // which they would otherwise erase.
    for (int row : {5, 6}) platform::write_text(empty_row_text(mode), row, g.left, window_attr());
    for (const Heading& h : list) platform::write_text(h.text, h.row, h.col, heading_attr());
}

}  // namespace

void draw_general_window() {
    // The frame lies one column outside the list's columns 3 to 76 and one row below its last row,
    // 19.
    widgets::draw_window({.title = "Job General Information",
                          .top = 4,
                          .left = 2,
                          .bottom = 20,
                          .right = 77,
                          .attr = window_attr(),
                          .frame = widgets::FrameStyle::kSingle,
                          .shadow = widgets::Shadow::kBelowRight});
    headings(kGeneralMode, {{5, 3, " Job"},
                            {5, 50, "Y"},
                            {5, 52, "    Total"},
                            {5, 67, "  Bid"},
                            {6, 3, "Number"},
                            {6, 10, " Description"},
                            {6, 50, "N"},
                            {6, 52, " Job Bid Amt"},
                            {6, 67, "  Date"}});
    // The crossings must meet the rules of the list. Starting at column 3, six characters reach
    // column 8 and the first crossing falls on 9; the others follow at 49, 51 and 66. The widths
    // add up to 74, which ends the rule at column 76.
    const std::string rule = times("═"_cp, 6) + std::string("╬"_cp) + times("═"_cp, 39) +
                             std::string("╪"_cp) + times("═"_cp, 1) + std::string("╬"_cp) +
                             times("═"_cp, 14) + std::string("╬"_cp) + times("═"_cp, 10);
    platform::write_text(rule, 7, 3, window_attr());
}

void draw_costs_window() {
    widgets::draw_window({.title = "Job Costs & Estimates",
                          .top = 4,
                          .left = 1,
                          .bottom = 20,
                          .right = 80,
                          .attr = window_attr(),
                          .frame = widgets::FrameStyle::kSingle});
    headings(kCostsMode, {{5, 2, " Job"},
                          {5, 9, " Contract"},
                          {5, 21, "Amt Billed"},
                          {5, 33, "Total Costs"},
                          {5, 45, " Payments"},
                          {5, 57, " Est. Cost"},
                          {5, 69, "Est. Gross"},
                          {6, 2, "Number"},
                          {6, 9, "   Price"},
                          {6, 21, "  to Date"},
                          {6, 33, "  to Date"},
                          {6, 45, " to Date"},
                          {6, 57, "to Complete"},
                          {6, 69, "  Profit"}});
    // Starts at column 2, so the first crossing falls on 8; each round then adds twelve columns,
    // giving crossings at 20, 32, 44, 56 and 68.
    std::string rule = times("═"_cp, 6) + std::string("╬"_cp);
    for (int i = 0; i < 5; ++i) rule += times("═"_cp, 11) + std::string("╪"_cp);
    rule += times("═"_cp, 10);
    platform::write_text(rule, 7, 2, window_attr());
}

}  // namespace jobs
