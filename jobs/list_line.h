#pragma once
// How a job line looks in the list of either screen: mode 1 (General
// Information) and mode 2 (Costs & Estimates).
#include <string>
#include <vector>

#include "data/job_record.h"

namespace jobs {

enum ListMode : int { kGeneralMode = 1, kCostsMode = 2 };

// The list area of a mode: rows 8-19 between the window's sides, and the
// columns that keep their vertical rules on every row.
struct ListGeometry {
    int top = 8;
    int bottom = 19;
    int left = 0;                                    // first column of a line
    int right = 0;                                   // last column of a line
    std::vector<std::pair<int, std::string>> rules;  // column, CP437 character
};

const ListGeometry& list_geometry(int mode);

// A line as printed from the geometry's left column, right - left + 1 wide,
// with the rules in place.
std::string list_line_text(const data::JobRecord& r, int mode);
// An empty row of the list area: blanks and the rules.
std::string empty_row_text(int mode);

// Mode 1 shows every line, mode 2 only those with a bid amount above 0.
bool is_visible(const data::JobRecord& r, int mode);

// A number through a picture within the picture's width, so that a figure
// too large for it never runs over the next column: it shows with the
// overflow mark instead (widgets::fitted_number).
std::string money_field(const std::string& picture, base::Money m);

}  // namespace jobs
