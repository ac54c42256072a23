/*
 * Runs a list in which several items can be tagged before the user ends or cancels.
 * run_tagging_menu lays out the box, then gives run_list_events one handler for keys, one for the
 * mouse and one that redraws. The handlers share a Run, which refers to the caller's tags
 * directly, so each switch changes the caller's vector at once. Items count from 1 on the screen
 * side and from 0 in the vectors. A cancel therefore has to clear the tags afterwards, as the
 * starting ones are not kept.
 */
#include "ui/widgets/tagging_menu.h"

#include <algorithm>
#include <cctype>

#include "base/cp437.h"
#include "ui/platform/keys.h"
#include "ui/platform/mouse.h"
#include "ui/platform/screen.h"
#include "ui/widgets/list_box.h"
#include "ui/widgets/mouse_calls.h"

namespace widgets {

using base::operator""_cp;

namespace {

using platform::write_text;

// Both event handlers answer with one of these three; only kCancel makes run_tagging_menu clear
// the tags.
constexpr int kKeepGoing = kListGoesOn;
constexpr int kEnd = 1;
constexpr int kCancel = 0;

// The fields are filled by position in run_tagging_menu, so their order here must match the list
// there.
struct Run {
    const TaggingMenu& menu;
    const std::vector<std::string>& items;
    std::vector<bool>& tags;
    ListWindow window;
    int first_row = 0;        // the window's top item row
    int lower_separator = 0;  // the row under the items
    int button_row = 0;
    int button_col = 0;
    int button_length = 0;
    int right = 0;
};

void draw_separator(const Run& r, int row, bool upper, bool more) {
    // The width must be at least 2, or the cast below turns a negative length into a huge one.
    const int inside = r.menu.width - 2;
    std::string line(static_cast<std::size_t>(inside),
                     upper ? base::cp437_char<"═">() : base::cp437_char<"─">());
    line = (upper ? base::cp437_char<"╞">() : base::cp437_char<"├">()) + line +
           (upper ? base::cp437_char<"╡">() : base::cp437_char<"┤">());
    write_text(line, row, r.menu.left, r.menu.normal_attr);
    // The arrow and its two blanks take the columns right - 4 to right - 2, which needs four
    // places inside the frame. The arrow is then written again in its own colour.
    if (more && inside >= 4) {
        const std::string_view arrow = upper ? "▲"_cp : "▼"_cp;
        write_text(" " + std::string(arrow) + " ", row, r.right - 4, r.menu.normal_attr);
        write_text(arrow, row, r.right - 3, r.menu.marker_attr);
    }
}

void draw(const Run& r) {
    // The two frame columns and the marker column are taken off, so the text ends just before the
    // right frame.
    const int text_width = r.menu.width - 3;
    for (int i = 0; i < r.window.visible; ++i) {
        const int item = r.window.first + i;
        const int row = r.first_row + i;
        const bool tagged = r.tags[static_cast<std::size_t>(item - 1)];
        const int attr = item == r.window.current ? r.menu.highlight_attr : r.menu.normal_attr;
        write_text(tagged ? "►"_cp : " ", row, r.menu.left + 1, tagged ? r.menu.marker_attr : attr);
        write_text(padded_item(r.items[static_cast<std::size_t>(item - 1)], text_width), row, r.menu.left + 2,
                   attr);
    }
    draw_separator(r, r.first_row - 1, true, r.window.more_above());
    draw_separator(r, r.lower_separator, false, r.window.more_below());
}

int tagged_count(const Run& r) { return static_cast<int>(std::count(r.tags.begin(), r.tags.end(), true)); }

void switch_tag(Run& r, int item) {
    const auto i = static_cast<std::size_t>(item - 1);
    r.tags[i] = !r.tags[i];
}

// Moves the highlight; a move that cannot go further beeps.
void move(Run& r, int item) {
    // The inner max keeps the upper bound at 1 or more for an empty list, since std::clamp needs
    // its bounds in order.
    const int to = std::clamp(item, 1, std::max(1, r.window.count));
    if (to == r.window.current) return list_beep(r.menu.sound);
    r.window.go_to(to);
}

char first_letter(const std::string& item) {
    const auto at = item.find_first_not_of(' ');
    // An empty or blank item gives 0, which no letter or digit key can equal, so such items are
    // never jumped to.
    if (at == std::string::npos) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(item[at])));
}

void jump_to_letter(Run& r, char key) {
    const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    // The search starts at item 1 each time, so pressing the same letter again finds the same item
    // and not the next one.
    for (int i = 1; i <= r.window.count; ++i) {
        if (first_letter(r.items[static_cast<std::size_t>(i - 1)]) == wanted) {
            r.window.go_to_top_row(i);
            return;
        }
    }
    list_beep(r.menu.sound);
}

int on_key(Run& r, const std::string& key) {
    const int code = platform::key_code(key);
    if (const std::optional<int> to = item_for_key(r.window, code, true)) {
        move(r, *to);
        return kKeepGoing;
    }
    switch (code) {
        case platform::kEnter:
            return kEnd;
        case platform::kEsc:
            return kCancel;
        case ' ':
            // With no items there is no tag to switch; the index would fall before the start of
            // the vector.
            if (r.window.count == 0) {
                list_beep(r.menu.sound);
                return kKeepGoing;
            }
            switch_tag(r, r.window.current);
            // Goes on by go_to and not by move, so tagging the last item stays there without a
            // beep.
            r.window.go_to(std::min(r.window.current + 1, r.window.count));
            return kKeepGoing;
        default:
            break;
    }
    // The range test comes first so that isalnum only sees printable ASCII codes.
    if (code > ' ' && code < 127 && std::isalnum(code))
        jump_to_letter(r, static_cast<char>(code));
    else
        list_beep(r.menu.sound);
    return kKeepGoing;
}

int on_click(Run& r, int row, int col) {
    if (row == r.button_row && col >= r.button_col && col < r.button_col + r.button_length) return kEnd;
    // Clicks on the left or right frame column, or outside the box, fall through to the beep.
    if (col > r.menu.left && col < r.right) {
        if (const int item = item_on_row(r.window, r.first_row, row)) {
            r.window.go_to(item);
            switch_tag(r, item);
            return kKeepGoing;
        }
        if (row == r.first_row - 1 && r.window.more_above()) {
            // Scrolls back one window but not past the first item: with 10 rows, a top item of 15
            // becomes 5, and 5 becomes 1.
            r.window.go_to_top_row(std::max(1, r.window.first - r.window.visible));
            return kKeepGoing;
        }
        if (row == r.lower_separator && r.window.more_below()) {
            r.window.go_to_top_row(r.window.first + r.window.visible);
            return kKeepGoing;
        }
    }
    list_beep(r.menu.sound);
    return kKeepGoing;
}

int poll_mouse(Run& r) {
    int row = 0;
    int col = 0;
    // The press count also catches a right button pressed and let go between two polls, which the
    // button state read further down would miss.
    if (mouse_button_count(platform::MouseFunction::kPressCount, 1, r.menu.mouse, row, col) > 0)
        return kCancel;
    if (mouse_left_released(r.menu.mouse, row, col)) return on_click(r, row, col);
    if (mouse_read(r.menu.mouse).buttons & platform::kRightButton) return kCancel;
    return kKeepGoing;
}

}  // namespace

int run_tagging_menu(const TaggingMenu& menu, const std::vector<std::string>& items,
                     std::vector<bool>& tags) {
    // Drops counts from before the menu opened, so that an old right press does not cancel it.
    mouse_clear_counters(menu.mouse);
    const int count = static_cast<int>(items.size());
    // Brings the tags to one per item: missing ones start untagged, surplus ones are dropped. The
    // later indexing relies on this.
    tags.resize(items.size(), false);
    const int visible = std::clamp(menu.visible, 0, count);
    // With top 1 and 10 visible rows the separators are on rows 3 and 14, the items on 4 to 13,
    // the button on 15 and the bottom frame on 16.
    Run r{menu,
          items,
          tags,
          {.count = count, .visible = visible},
          menu.top + 3,
          menu.top + visible + 3,
          menu.top + visible + 4,
          0,
          0,
          menu.left + menu.width - 1};
    // A button text wider than the inside of the box is cut, so that it can't overwrite the frame.
    const std::string_view button =
        std::string_view(menu.button).substr(0, static_cast<std::size_t>(std::max(0, menu.width - 2)));
    r.button_length = static_cast<int>(button.size());
    r.button_col = menu.left + (menu.width - r.button_length) / 2;
    WindowStack stack;
    open_list_box({.title = menu.title,
                   .top = menu.top,
                   .left = menu.left,
                   .bottom = menu.top + visible + 5,
                   .width = menu.width,
                   .normal_attr = menu.normal_attr,
                   .title_attr = menu.title_attr,
                   .frame = FrameStyle::kSingle,
                   .shadow = menu.shadow,
                   .explode = menu.explode,
                   .sound = menu.sound},
                  stack);
    write_text(button, r.button_row, r.button_col, menu.button_attr);
    draw(r);
    const int result = run_list_events([&r](const std::string& key) { return on_key(r, key); },
                                       [&r] { return poll_mouse(r); }, [&r] { draw(r); });
    close_window(stack);
    mouse_show(menu.mouse);
    // Clearing comes before the count, which is why a cancel returns 0.
    if (result == kCancel) std::fill(tags.begin(), tags.end(), false);
    return tagged_count(r);
}

}  // namespace widgets
