/*
 * Holds the parts that lists have in common: drawing the box, keeping the highlighted item inside
 * a moving window of rows, and running the event loop. item_for_key and item_on_row only compute
 * an item from a ListWindow; nothing moves until go_to or go_to_top_row is called, and those two
 * clamp what they are given. run_list_events knows nothing of the list and reaches it only through
 * the functions passed in.
 */
#include "ui/widgets/list_box.h"

#include <algorithm>

#include "base/cp437.h"
#include "ui/platform/backend.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/platform/sound.h"
#include "ui/platform/wait_for_key.h"

namespace widgets {

void open_list_box(const ListBoxFrame& box, WindowStack& stack) {
    const int right = box.left + box.width - 1;
    open_window({.top = box.top,
                 .left = box.left,
                 .bottom = box.bottom,
                 .right = right,
                 .attr = box.normal_attr,
                 .frame = box.frame,
                 .shadow = box.shadow,
                 .explode = box.explode,
                 .sound = box.sound},
                stack);
    const int inside = std::max(0, box.width - 2);
    if (!box.title.empty()) {
        const std::string_view title = box.title.substr(0, static_cast<std::size_t>(inside));
        // Equal blanks on both sides: a width of 30 leaves 28 inside, and a 10-letter title gets 9
        // each. An odd remainder leaves the last column unwritten.
        const std::string side(static_cast<std::size_t>((inside - static_cast<int>(title.size())) / 2), ' ');
        platform::write_text(side + std::string(title) + side, box.top + 1, box.left + 1, box.title_attr);
    }
    std::string separator(static_cast<std::size_t>(inside), base::cp437_char<"═">());
    separator = base::cp437_char<"╞">() + separator + base::cp437_char<"╡">();
    platform::write_text(separator, box.top + 2, box.left, box.normal_attr);
}

std::string padded_item(std::string_view item, int width) {
    std::string s(item.substr(0, static_cast<std::size_t>(std::max(0, width))));
    s.resize(static_cast<std::size_t>(std::max(0, width)), ' ');
    return s;
}

void ListWindow::go_to(int item) {
    // An empty list still gives item 1, since the upper bound is held at 1 or more.
    current = std::clamp(item, 1, std::max(1, count));
    if (current < first) first = current;
    // With 13 rows starting at item 1, going to item 14 sets first to 14 - 13 + 1 = 2.
    if (current > first + visible - 1) first = current - visible + 1;
    first = std::max(1, first);
}

void ListWindow::go_to_top_row(int item) {
    current = std::clamp(item, 1, std::max(1, count));
    // The last full window limits the scroll: item 15 of 20 with 13 rows gives first 8, so the
    // item is not on the top row.
    first = std::clamp(current, 1, std::max(1, count - visible + 1));
}

std::optional<int> item_for_key(const ListWindow& w, int key_code, bool paging) {
    const int page = std::max(1, w.visible);
    switch (key_code) {
        case platform::kUp:
            // On item 1 this answers 0, so "no movement key" has to be nullopt.
            return w.current - 1;
        case platform::kDown:
            return w.current + 1;
        default:
            break;
    }
    if (!paging) return std::nullopt;
    switch (key_code) {
        case platform::kPgUp:
            return w.current - page;
        case platform::kPgDn:
            return w.current + page;
        case platform::kHome:
            return 1;
        case platform::kEnd:
            return w.count;
        default:
            return std::nullopt;
    }
}

int item_on_row(const ListWindow& w, int first_row, int row) {
    const int offset = row - first_row;
    if (offset < 0 || offset >= w.visible) return 0;
    const int item = w.first + offset;
    return item <= w.count ? item : 0;
}

void flash_item(const std::function<void(bool highlighted)>& draw) {
    for (int i = 0; i < 3; ++i) {
        draw(true);
        platform::wait_for_key(1);
        draw(false);
        platform::wait_for_key(1);
    }
}

void list_beep(Sound sound) {
    if (sound != Sound::kNone) platform::error_beep();
}

int run_list_events(const std::function<int(const std::string& key)>& on_key,
                    const std::function<int()>& poll_mouse, const std::function<void()>& draw) {
    for (;;) {
        std::string key;
        const bool keyed = platform::read_key_nowait(key);
        const int result = keyed ? on_key(key) : poll_mouse();
        // Checked before draw, so the event that ends the loop is not drawn here.
        if (result != kListGoesOn) return result;
        draw();
        // After a key there is no wait, so queued keys are used up first; the mouse is polled only
        // when none is waiting.
        if (!keyed) platform::idle(-1);
    }
}

}  // namespace widgets
