/*
 * Runs a modal list box: run_choice_list builds a Run, opens the window and hands run_list_events
 * three callbacks, for keys, for the mouse and for drawing. The handlers change only the highlight
 * and scroll position in Run::window, and draw paints from that. A handler returns kKeepGoing to
 * stay in the loop, 0 to cancel or the chosen item's number, which becomes the result once the
 * window is closed. Item numbers and screen positions are 1-based throughout.
 */
#include "ui/widgets/choice_list.h"

#include <algorithm>
#include <cmath>

#include "base/cp437.h"
#include "ui/platform/keys.h"
#include "ui/platform/mouse.h"
#include "ui/platform/screen.h"
#include "ui/widgets/mouse_calls.h"

namespace widgets {

using base::operator""_cp;

namespace {

using platform::write_text;

// What one key or click decided.
constexpr int kKeepGoing = kListGoesOn;
constexpr int kCancelled = 0;

// Keeps references to the caller's list and items, so both must outlive the run.
struct Run {
    const ChoiceList& list;
    const std::vector<std::string>& items;
    ListWindow window;
    int first_row = 0;  // screen row of the window's top item
    int right = 0;      // the right frame column, where the scroll bar is

    bool scroll_bar() const { return !list.wraps && window.count > window.visible && window.visible >= 2; }
    // Spreads the items over the rows between the arrows. With 10 visible rows and 50 items the
    // track is 8 rows: item 1 gives offset 0, item 50 gives 49 * 7 / 49 = 7, the row just above
    // the bottom arrow.
    int thumb_row() const {
        const int track = window.visible - 2;
        const double at = window.count > 1 ? (window.current - 1) * (track - 1.0) / (window.count - 1) : 0;
        return first_row + 1 + static_cast<int>(std::lround(at));
    }
};

void draw_item(const Run& r, int item, bool highlighted) {
    const int row = r.first_row + item - r.window.first;
    write_text(padded_item(r.items[static_cast<std::size_t>(item - 1)], r.list.box.width - 2), row,
               r.list.box.left + 1, highlighted ? r.list.highlight_attr : r.list.box.normal_attr);
}

void draw_scroll_bar(const Run& r) {
    const int last_row = r.first_row + r.window.visible - 1;
    const int attr = r.list.box.normal_attr;
    write_text("↑"_cp, r.first_row, r.right, attr);
    write_text("↓"_cp, last_row, r.right, attr);
    // Two rows hold only the arrows, leaving no track or thumb to draw.
    if (r.window.visible < 3) return;
    for (int row = r.first_row + 1; row < last_row; ++row) write_text("░"_cp, row, r.right, attr);
    write_text("▓"_cp, r.thumb_row(), r.right, attr);
}

void draw(const Run& r) {
    // Near the end fewer items may be left than rows: with 10 items, first 8 and 5 rows, only 3
    // are drawn.
    const int shown = std::min(r.window.visible, r.window.count - r.window.first + 1);
    for (int i = 0; i < shown; ++i) {
        const int item = r.window.first + i;
        draw_item(r, item, item == r.window.current);
    }
    if (r.scroll_bar()) draw_scroll_bar(r);
}

// Moves the highlight: a wrapping list goes round past its ends, another
// stops at them, and beeps when it is already there.
void move(Run& r, int item) {
    const int count = r.window.count;
    if (r.list.wraps)
        item = item < 1 ? count : item > count ? 1 : item;
    else
        item = std::clamp(item, 1, std::max(1, count));
    // An empty list beeps whether it wraps or not. The lower bound of 1 on the clamp's upper limit
    // above keeps its range valid in that case.
    if (count == 0 || (!r.list.wraps && item == r.window.current)) return list_beep(r.list.box.sound);
    r.window.go_to(item);
}

// Draws before flashing, because the loop ends with this result and the highlight may have just
// moved to the item.
int choose(Run& r, int item) {
    if (item < 1 || item > r.window.count) return kCancelled;
    r.window.go_to(item);
    draw(r);
    if (r.list.flash_choice) flash_item([&](bool on) { draw_item(r, item, on); });
    return item;
}

int on_key(Run& r, const std::string& key) {
    const int code = platform::key_code(key);
    // Enter on an empty list counts as cancelling, as there is nothing to choose.
    if (code == platform::kEnter) return r.window.count == 0 ? kCancelled : choose(r, r.window.current);
    if (code == platform::kEsc) return kCancelled;
    // A list that wraps moves one item at a time.
    if (const std::optional<int> to = item_for_key(r.window, code, !r.list.wraps)) {
        move(r, *to);
        return kKeepGoing;
    }
    list_beep(r.list.box.sound);
    return kKeepGoing;
}

// Both frame columns are excluded, so a click on the scroll bar never counts as one on an item.
bool inside_items(const Run& r, int row, int col) {
    return col > r.list.box.left && col < r.right && item_on_row(r.window, r.first_row, row) > 0;
}

// A press on the scroll bar: the arrows move one item, the track one window
// toward the press; the thumb itself does nothing.
void on_scroll_bar(Run& r, int row) {
    // Arrow rows are tested before the thumb, so in a two-row window, which has no track,
    // thumb_row is never consulted.
    const int last_row = r.first_row + r.window.visible - 1;
    if (row == r.first_row)
        move(r, r.window.current - 1);
    else if (row == last_row)
        move(r, r.window.current + 1);
    else if (row < r.thumb_row())
        move(r, r.window.current - r.window.visible);
    else if (row > r.thumb_row())
        move(r, r.window.current + r.window.visible);
}

bool on_scroll_bar_column(const Run& r, int row, int col) {
    return r.scroll_bar() && col == r.right && row >= r.first_row && row < r.first_row + r.window.visible;
}

// Takes the right button first, so it cancels even if the left was used in the same poll. A left
// press moves the highlight or works the scroll bar, and a release chooses the item under the
// release point, not the one pressed. Both can be handled in one poll, so a quick click still
// chooses.
int poll_mouse(Run& r) {
    const std::int16_t mouse = r.list.mouse;
    int row = 0;
    int col = 0;
    if (mouse_button_count(platform::MouseFunction::kPressCount, 1, mouse, row, col) > 0) return kCancelled;
    if (mouse_button_count(platform::MouseFunction::kPressCount, 0, mouse, row, col) > 0) {
        if (on_scroll_bar_column(r, row, col))
            on_scroll_bar(r, row);
        else if (inside_items(r, row, col))
            r.window.go_to(item_on_row(r.window, r.first_row, row));
    }
    if (mouse_button_count(platform::MouseFunction::kReleaseCount, 0, mouse, row, col) > 0) {
        if (inside_items(r, row, col)) return choose(r, item_on_row(r.window, r.first_row, row));
        // A release on the scroll bar is silent, since its press has already acted; elsewhere
        // outside the items it beeps.
        if (!on_scroll_bar_column(r, row, col)) list_beep(r.list.box.sound);
        return kKeepGoing;
    }
    const MousePoint p = mouse_read(mouse);
    if (p.buttons & platform::kRightButton) return kCancelled;
    // While the left button is held the highlight follows the pointer, so an item can be picked by
    // dragging.
    if ((p.buttons & platform::kLeftButton) && inside_items(r, p.row, p.col))
        r.window.go_to(item_on_row(r.window, r.first_row, p.row));
    return kKeepGoing;
}

}  // namespace

int run_choice_list(const ChoiceList& list, const std::vector<std::string>& items) {
    mouse_clear_counters(list.mouse);
    const int count = static_cast<int>(items.size());
    // Items start three rows below the top of the box, and no more rows are used than there are
    // items.
    Run r{list,
          items,
          {.count = count, .visible = std::clamp(list.visible, 0, count)},
          list.box.top + 3,
          list.box.left + list.box.width - 1};
    r.window.go_to(list.first_item);
    // Only this copy gets the bottom row; drawing through Run uses just the left edge, width and
    // colours of the original. With top 5 and 10 rows the items fill rows 8-17 and the frame
    // closes on row 18.
    ListBoxFrame box = list.box;
    box.bottom = box.top + r.window.visible + 3;
    WindowStack stack;
    open_list_box(box, stack);
    draw(r);
    const int result = run_list_events([&r](const std::string& key) { return on_key(r, key); },
                                       [&r] { return poll_mouse(r); }, [&r] { draw(r); });
    close_window(stack);
    mouse_show(list.mouse);
    return result;
}

}  // namespace widgets
