/*
 * Adds a new job line by line and then places the list on it. The line editor does the typing and
 * saving. This code picks the row, works out the next line's code from the one just saved, and
 * stops at the first line that is not saved.
 */
#include "jobs/general_actions.h"

#include "jobs/line_editor.h"
#include "jobs/screen_colours.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"

namespace jobs {

namespace {

constexpr int kPageRows = 12;

// The row the new line is typed on: below the lines on a short file, else
// under the file's last line shown alone on the top row.
int first_add_row(JobFiles& files) {
    const ListGeometry& g = list_geometry(kGeneralMode);
    const std::int32_t count = files.line_count();
    // With 5 lines on file the new one goes on row top + 5; from 12 lines on, the list is cleared
    // instead.
    if (count < kPageRows) return g.top + count;
    for (int row = g.top; row <= g.bottom; ++row)
        platform::write_text(empty_row_text(kGeneralMode), row, g.left, window_attr());
    data::JobRecord last;
    if (files.get_last(last) == kStatusOk)
        platform::write_text(list_line_text(last, kGeneralMode), g.top, g.left, window_attr());
    return g.top + 1;
}

void position_after_add(JobFiles& files, ListState& state, const std::string& first,
                        const std::string& last) {
    const ListGeometry& g = list_geometry(kGeneralMode);
    std::string following;
    // Nothing was saved, so there is no new job to show and the list position is reset.
    if (first.empty()) {
        state.key.clear();
        state.row = g.top;
    } else if (files.line_count() <= kPageRows) {
        state.key = first;  // the page from the file's first line, the new job highlighted
        state.row = g.bottom;
    } else if (files.next_key(last, following) == kStatusOk) {
        state.key = first + kTopMark;
    } else {
        // No code was found after the new job, so its last line goes on the bottom row.
        state.key = last;
        state.row = g.bottom;
    }
}

}  // namespace

void add_job(JobFiles& files, ListState& state) {
    const ListGeometry& g = list_geometry(kGeneralMode);
    int row = first_add_row(files);
    std::string key;  // "" asks for a new job
    std::string first_line, last_line;
    for (;;) {
        const std::int32_t before = files.line_count();
        const int exit = edit_job_line(files, key, row);
        // The exit key does not tell whether the line was written, so the line count does. After a
        // save, key holds the line's seven-character code.
        const bool saved = files.line_count() > before;
        if (saved) {
            if (first_line.empty()) first_line = key.substr(0, 6) + "0";
            last_line = key;
        }
        if (exit == platform::kEsc || exit == platform::kF2 || exit == platform::kF1 || !saved) break;
        if (++row > g.bottom) {
            platform::scroll_up({.top = g.top, .left = g.left, .bottom = g.bottom, .right = g.right}, 1);
            row = g.bottom;
            platform::write_text(empty_row_text(kGeneralMode), row, g.left, window_attr());
        }
        const int next_digit = key[6] - '0' + 1;
        if (next_digit > 9) break;
        key = key.substr(0, 6) + static_cast<char>('0' + next_digit);
    }
    position_after_add(files, state, first_line, last_line);
}

}  // namespace jobs
