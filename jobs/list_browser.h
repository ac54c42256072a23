#pragma once
// The list browser of both job screens: a page of job lines in code order on
// rows 8-19 with one highlighted line, moved by the arrow and page keys.
#include <string>

#include "jobs/job_store.h"
#include "jobs/list_line.h"

namespace jobs {

// The mark appended to a key that asks for its line on the top row.
inline constexpr char kTopMark = '~';

struct ListState {
    std::string key;  // the current line's code; "" = the first line
    int row = 8;      // the highlight row
    int mode = kGeneralMode;
    bool function_keys = true;  // F1-F10 are handed back to the caller
};

// Draws the page for the state: the current line on the highlight row (the
// top row when the key carries the mark) with the lines before it above and
// the following ones below; a page that cannot be filled above moves the
// current line up. Rows after the last line show the column rules. The state
// receives the line and row actually highlighted ("" when nothing is shown).
void draw_list(JobFiles& files, ListState& state);

// Draws the page, then handles the moving keys itself until another key
// comes: returns Ins, Del, Esc or Enter, or F1-F10 when the state asks for
// function keys.
int list_browser(JobFiles& files, ListState& state);

}  // namespace jobs
