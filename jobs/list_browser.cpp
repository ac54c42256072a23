#include "jobs/list_browser.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "jobs/reported_reads.h"
#include "jobs/screen_colours.h"
#include "ui/platform/backend.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/platform/shared_state.h"
#include "ui/platform/sound.h"
#include "ui/widgets/function_key_bar.h"
#include "ui/widgets/mouse_calls.h"

namespace jobs {

namespace {

constexpr int kPageRows = 12;
// What next_key returns, beyond every key code, when another session has
// saved while the list waited.
constexpr int kSavedElsewhere = 1000;

// The lines drawn on the page, from the top row down, and the highlighted one.
struct Page {
    std::vector<data::JobRecord> lines;
    // An index into lines; it stays 0 on an empty page, so test lines before using it.
    int current = 0;
};

// Goes on from a positioning read until a line of the mode is reached.
base::Status settle_visible(JobFiles& f, int mode, base::Status status, data::JobRecord& r, bool forward) {
    while (status == kStatusOk && !is_visible(r, mode)) status = forward ? f.get_next(r) : f.get_prev(r);
    // Either kStatusOk with a visible line in r, or the status of the read that ended the search;
    // test it before using r.
    return status;
}

// Moves relative to the file's current record, so the caller must have positioned the file first.
base::Status step_visible(JobFiles& f, int mode, bool forward, data::JobRecord& r) {
    return settle_visible(f, mode, forward ? f.get_next(r) : f.get_prev(r), r, forward);
}

base::Status last_visible(JobFiles& f, int mode, data::JobRecord& r) {
    return settle_visible(f, mode, f.get_last(r), r, false);
}

// The line a key stands for: the first visible line at or after it, else the
// last visible line of the file.
base::Status find_current(JobFiles& f, int mode, const std::string& key, data::JobRecord& r) {
    base::Status s = key.empty() ? f.get_first(r) : f.get_ge(key, r);
    s = settle_visible(f, mode, s, r, true);
    if (s != kStatusOk) s = last_visible(f, mode, r);
    return s;
}

void print_line(const Page& page, int index, int mode, bool highlighted) {
    const ListGeometry& g = list_geometry(mode);
    platform::write_text(list_line_text(page.lines[static_cast<std::size_t>(index)], mode), g.top + index,
                         g.left, highlighted ? highlight_attr() : window_attr());
}

// Writes all twelve rows, so that nothing of a longer page drawn before stays below a short one.
void show(const Page& page, int mode) {
    const ListGeometry& g = list_geometry(mode);
    const int n = static_cast<int>(page.lines.size());
    for (int i = 0; i < kPageRows; ++i) {
        if (i < n)
            print_line(page, i, mode, i == page.current);
        else
            platform::write_text(empty_row_text(mode), g.top + i, g.left, window_attr());
    }
}

// Fills the page downwards from a line that has just been read.
Page fill_from(JobFiles& f, int mode, const data::JobRecord& top, int current) {
    Page page;
    // The top line goes in without a visibility test; callers pass one that has already passed it.
    page.lines.push_back(top);
    // Only makes the line just read the current one again: it is on file.
    base::ignore_status(f.get_eq(top.code, page.lines.back()));
    data::JobRecord r;
    while (static_cast<int>(page.lines.size()) < kPageRows && step_visible(f, mode, true, r) == kStatusOk)
        page.lines.push_back(r);
    // The wanted index may lie beyond a short page: 11 on a page of 5 lines becomes 4. There is at
    // least the top line, so the result does not fall below 0.
    page.current = std::min(current, static_cast<int>(page.lines.size()) - 1);
    return page;
}

// Walks back up to `count` visible lines from a line; the earliest reached
// and how many steps were taken.
data::JobRecord walk_back(JobFiles& f, int mode, const data::JobRecord& from, int count, int& taken) {
    data::JobRecord top = from;
    data::JobRecord r;
    // Only makes the line the current one again: it is on file.
    base::ignore_status(f.get_eq(from.code, r));
    // taken grows and top changes only after a successful step. With a count of 5 and two visible
    // lines before the start, taken ends at 2 and top is the earlier of the two; with none, top is
    // still the starting line.
    for (taken = 0; taken < count && step_visible(f, mode, false, r) == kStatusOk; ++taken) top = r;
    return top;
}

// The highlight keeps its row if enough lines lie above it. With row 13 and top 8, five lines are
// wanted above; if the file has only two, the highlight lands on index 2, row 10.
Page build(JobFiles& f, ListState& state) {
    const ListGeometry& g = list_geometry(state.mode);
    std::string key = state.key;
    const bool on_top = !key.empty() && key.back() == kTopMark;
    // The mark is no part of the code and must go before the search. A key holding nothing but the
    // mark becomes empty and finds the first line.
    if (on_top) key.pop_back();
    data::JobRecord current;
    if (find_current(f, state.mode, key, current) != kStatusOk) return Page{};
    // The clamp keeps a row from outside the list area within the page.
    const int wanted = on_top ? 0 : std::clamp(state.row - g.top, 0, kPageRows - 1);
    int taken = 0;
    data::JobRecord top = walk_back(f, state.mode, current, wanted, taken);
    return fill_from(f, state.mode, top, taken);
}

// The key goes back as the plain code, so a request for the top row holds for one build only.
void publish(const Page& page, ListState& state) {
    const ListGeometry& g = list_geometry(state.mode);
    if (page.lines.empty()) {
        state.key.clear();
        state.row = g.top;
        return;
    }
    state.key = page.lines[static_cast<std::size_t>(page.current)].code;
    state.row = g.top + page.current;
}

void beep() { platform::bell(); }

void move_down(JobFiles& f, Page& page, int mode) {
    const ListGeometry& g = list_geometry(mode);
    const int n = static_cast<int>(page.lines.size());
    // Inside the page no file access is needed; just the two rows concerned are redrawn.
    if (page.current + 1 < n) {
        print_line(page, page.current, mode, false);
        print_line(page, ++page.current, mode, true);
        return;
    }
    data::JobRecord r;
    // A page with free rows has nothing after it, as filling stops early only when no further line
    // is found. Testing this first also keeps lines.back() from being used on an empty page.
    if (n < kPageRows || f.get_eq(page.lines.back().code, r) != kStatusOk ||
        step_visible(f, mode, true, r) != kStatusOk) {
        beep();
        return;
    }
    // The screen scroll and the shift of lines must match, or later redraws would hit the wrong
    // rows. The old highlight moves up with its row, from index 11 to 10, and is redrawn plain
    // there.
    platform::scroll_up({.top = g.top, .left = g.left, .bottom = g.bottom, .right = g.right}, 1);
    page.lines.erase(page.lines.begin());
    page.lines.push_back(r);
    print_line(page, page.current - 1, mode, false);
    print_line(page, page.current, mode, true);
}

void move_up(JobFiles& f, Page& page, int mode) {
    const ListGeometry& g = list_geometry(mode);
    if (page.current > 0) {
        print_line(page, page.current, mode, false);
        print_line(page, --page.current, mode, true);
        return;
    }
    data::JobRecord r;
    if (page.lines.empty() || f.get_eq(page.lines.front().code, r) != kStatusOk ||
        step_visible(f, mode, false, r) != kStatusOk) {
        beep();
        return;
    }
    platform::scroll_down({.top = g.top, .left = g.left, .bottom = g.bottom, .right = g.right}, 1);
    page.lines.insert(page.lines.begin(), r);
    // A short page grows by the new line; a full one would reach 13, so its bottom line, already
    // scrolled off, is dropped.
    if (static_cast<int>(page.lines.size()) > kPageRows) page.lines.pop_back();
    print_line(page, 1, mode, false);
    print_line(page, 0, mode, true);
}

// The last page of the file with the highlight on its top row.
Page last_page(JobFiles& f, int mode) {
    data::JobRecord last;
    if (last_visible(f, mode, last) != kStatusOk) return Page{};
    int taken = 0;
    // Eleven steps back from the last line make a full page of twelve that ends with it.
    data::JobRecord top = walk_back(f, mode, last, kPageRows - 1, taken);
    return fill_from(f, mode, top, 0);
}

void page_down(JobFiles& f, Page& page, int mode) {
    if (f.line_count() <= kPageRows) {
        beep();
        return;
    }
    data::JobRecord r;
    const bool beyond = static_cast<int>(page.lines.size()) == kPageRows &&
                        f.get_eq(page.lines.back().code, r) == kStatusOk &&
                        step_visible(f, mode, true, r) == kStatusOk;
    if (!beyond) {
        beep();
        page = last_page(f, mode);
    } else {
        // The bottom line becomes the new top line, so consecutive pages share one line and a full
        // page advances by eleven.
        page = fill_from(f, mode, page.lines.back(), page.current);
    }
    show(page, mode);
}

void page_up(JobFiles& f, Page& page, int mode) {
    if (f.line_count() <= 0 || page.lines.empty()) {
        beep();
        return;
    }
    int taken = 0;
    data::JobRecord top = walk_back(f, mode, page.lines.front(), kPageRows - 1, taken);
    // With eleven lines above, the old top line becomes the bottom row. With fewer, say four, the
    // page starts at the first visible line and the highlight goes to the top row.
    if (taken < kPageRows - 1) {
        beep();
        data::JobRecord first;
        if (settle_visible(f, mode, f.get_first(first), first, true) != kStatusOk) return;
        page = fill_from(f, mode, first, 0);
    } else {
        page = fill_from(f, mode, top, page.current);
    }
    show(page, mode);
}

// The key codes run downwards from F1 to F10, hence the reversed bounds.
bool is_function_key(int code) { return code <= platform::kF1 && code >= platform::kF10; }

// The next key, or the key of a caption clicked on the key bar ("Ins Add"
// adds, whatever the terminal sends for Ins), or kSavedElsewhere.
int next_key(JobFiles& f) {
    for (;;) {
        std::string key;
        if (platform::read_key_nowait(key)) return platform::key_code(key);
        int row = 0, col = 0;
        if (widgets::mouse_left_released(platform::mouse_present, row, col))
            if (const int code = widgets::function_key_at(row, col)) return code;
        if (f.saved_elsewhere && f.saved_elsewhere()) return kSavedElsewhere;
        platform::idle(-1);
    }
}

}  // namespace

void draw_list(JobFiles& given, ListState& state) {
    ReadFailures failures;
    JobFiles files = reporting_read_failures(given, failures);
    Page page = build(files, state);
    show(page, state.mode);
    publish(page, state);
}

int list_browser(JobFiles& given, ListState& state) {
    ReadFailures failures;
    JobFiles files = reporting_read_failures(given, failures);
    Page page = build(files, state);
    show(page, state.mode);
    widgets::mouse_clear_counters(platform::mouse_present);
    for (;;) {
        const int code = next_key(files);
        failures.told = kStatusOk;
        switch (code) {
            case kSavedElsewhere:
                // The page read again around the highlighted job, on the
                // same row; a line gone leaves it on its neighbour.
                publish(page, state);
                page = build(files, state);
                show(page, state.mode);
                files.status_lines();
                break;
            case platform::kDown:
                move_down(files, page, state.mode);
                break;
            case platform::kUp:
                move_up(files, page, state.mode);
                break;
            case platform::kPgDn:
                page_down(files, page, state.mode);
                break;
            case platform::kPgUp:
                page_up(files, page, state.mode);
                break;
            case platform::kIns:
            case platform::kDel:
            case platform::kEsc:
            case platform::kEnter:
                publish(page, state);
                return code;
            default:
                if (is_function_key(code) && state.function_keys) {
                    publish(page, state);
                    return code;
                }
                if (code > 0 && code < 128 && std::isalnum(code) && !page.lines.empty()) {
                    page =
                        fill_from(files, state.mode, page.lines[static_cast<std::size_t>(page.current)], 0);
                    show(page, state.mode);
                }
                break;
        }
    }
}

}  // namespace jobs
