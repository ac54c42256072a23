/*
 * Runs a pull-down menu as a loop over one Bar, which refers to the caller's tables and adds the
 * current menu, the open box and the highlighted item. Each turn redraws from that state, then
 * passes a waiting key to on_key or, without one, polls the mouse. The handlers change the state
 * and return kContinue, 0 to leave without a choice, or the chosen item. Item texts are padded
 * before the loop and trimmed in leave, and the drawing and hot letter code relies on that
 * padding.
 */
#include "ui/widgets/menu_bar.h"

#include <cctype>
#include <vector>

#include "base/cp437.h"
#include "base/text.h"
#include "ui/platform/backend.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/keys.h"
#include "ui/platform/mouse.h"
#include "ui/platform/screen.h"
#include "ui/platform/sound.h"
#include "ui/platform/wait_for_key.h"
#include "ui/widgets/mouse_calls.h"
#include "ui/widgets/window.h"

namespace widgets {

namespace {

using platform::write_text;

struct Title {
    int col;  // screen column of its first letter
    int len;
};

// Everything one call works on.
struct Bar {
    // The references reach into the caller's data: padding, trimming and mark changes are made
    // there directly, and the tables must outlive the Bar.
    const std::string& text;
    int row, col;
    int normal, hot, selected, disabled;
    MenuCounts& title_hot;
    ItemNumbers& item_hot;
    MenuCounts& widths;
    MenuCounts& counts;
    ItemTexts& texts;
    ItemNumbers& enabled;
    ItemNumbers& marks;
    std::int16_t present;
    Shadow shadow;
    bool beep;
    bool flash;

    std::vector<Title> titles{};
    // Counts from 1, so its title is titles[menu - 1]. It stays 1 when the line has no titles,
    // which is why draw_bar tests for that first.
    int menu = 1;
    bool open = false;
    int item = 0;  // highlighted item, 0 none
    // Edges of the open box, frame included: item i stands on row top + i. They are set only for a
    // menu that has items.
    int top = 0, left = 0, bottom = 0, right = 0;
    WindowStack stack{};
};

// Takes the letter colour from hot and the background from attr: hot 0x7F on a selected 0x07 gives
// 0x0F.
int hot_on(int hot, int attr) { return (hot & 0x0F) | (attr & 0xF0); }

int mouse_state(const Bar& b, int& row, int& col) {
    const MousePoint p = mouse_read(b.present);
    row = p.row;
    col = p.col;
    return p.buttons;
}

void error_beep(const Bar& b) {
    if (b.beep) platform::error_beep();
}

// Splits at blanks, so a title cannot contain one. With start_col 1, " File  Edit" gives File at
// column 2 and Edit at column 8, both of length 4.
std::vector<Title> find_titles(const std::string& text, int start_col) {
    std::vector<Title> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool starts = text[i] != ' ' && (i == 0 || text[i - 1] == ' ');
        if (!starts) continue;
        std::size_t end = text.find(' ', i);
        if (end == std::string::npos) end = text.size();
        out.push_back({start_col + static_cast<int>(i), static_cast<int>(end - i)});
    }
    return out;
}

int title_count(const Bar& b) { return static_cast<int>(b.titles.size()); }
// Limited to 0-20, so a loop from 1 to this count stays inside a menu's row of the item tables.
int item_count(const Bar& b, int m) { return std::max(0, std::min<int>(b.counts[m], kMaxItems - 1)); }

bool separator(const Bar& b, int m, int i) {
    // Trimmed first, because the padded text has a blank in front of the "~".
    std::string t = base::trim_field(b.texts[m][i]);
    return !t.empty() && t[0] == '~';
}

bool usable(const Bar& b, int m, int i) { return !separator(b, m, i) && b.enabled[m][i] != 0; }

// Steps past either end come round: with 5 titles, 0 becomes 5 and 6 becomes 1. Without titles the
// answer is 1.
int wrap_menu(const Bar& b, int m) {
    int n = title_count(b);
    if (n == 0) return 1;
    if (m < 1) return n;
    if (m > n) return 1;
    return m;
}

void draw_bar(const Bar& b) {
    write_text(b.text, b.row, b.col, b.normal);
    if (b.titles.empty()) return;
    const Title& t = b.titles[b.menu - 1];
    // Subtracting the bar's column turns a screen column back into an index in the line.
    write_text(b.text.substr(t.col - b.col, t.len), b.row, t.col, b.selected);
    // Title hot letters are shown only while no box is open, since on_key matches letters against
    // the items once one is.
    if (b.open) return;
    for (int m = 1; m <= title_count(b); ++m) {
        const Title& tm = b.titles[m - 1];
        // Menus past the end of the table use their first letter; hot_title follows the same rule,
        // so the letter shown is the one that works.
        int pos = m < kMaxMenus ? b.title_hot[m] : 1;
        if (pos < 1 || pos > tm.len) continue;
        int attr = m == b.menu ? b.selected : b.normal;
        int col = tm.col + pos - 1;
        write_text(b.text.substr(col - b.col, 1), b.row, col, hot_on(b.hot, attr));
    }
}

void draw_item(const Bar& b, int i) {
    int m = b.menu;
    int row = b.top + i;
    int width = b.widths[m];
    if (separator(b, m, i)) {
        std::string line(1, base::cp437_char<"├">());
        // With the two junctions the line is width + 2 long and covers both side frames.
        line.append(width, base::cp437_char<"─">());
        line += base::cp437_char<"┤">();
        write_text(line, row, b.left, b.normal);
        return;
    }
    bool on = b.enabled[m][i] != 0;
    // The highlight comes before the disabled colour, so a disabled item under the mouse still
    // shows where the user is.
    int attr = i == b.item ? b.selected : on ? b.normal : b.disabled;
    std::string text = b.texts[m][i];
    // A mark above 0 is on. Its sign replaces the leading blank in this copy, so the stored text
    // keeps its blank.
    if (b.marks[m][i] > 0 && !text.empty()) text[0] = '\x07';
    write_text(text, row, b.left + 1, attr);
    // Counts letters from 1 in the unpadded text. The blank in front makes it a direct index here:
    // for " Save", 1 is the "S".
    int hot = b.item_hot[m][i];
    if (on && hot >= 1 && hot < static_cast<int>(text.size()))
        write_text(text.substr(hot, 1), row, b.left + 1 + hot, hot_on(b.hot, attr));
}

void draw_items(const Bar& b) {
    if (!b.open) return;
    for (int i = 1; i <= item_count(b, b.menu); ++i) draw_item(b, i);
}

void draw(const Bar& b) {
    draw_bar(b);
    draw_items(b);
}

void close_box(Bar& b) {
    // A menu without items is open without a window, so the count decides whether there is one to
    // close. This needs b.menu to be still the old menu, so open_box calls it before changing
    // menu.
    if (b.open && item_count(b, b.menu) > 0) close_window(b.stack);
    b.open = false;
    b.item = 0;
}

int first_usable(const Bar& b);

void open_box(Bar& b, int m, bool highlight_first) {
    close_box(b);
    b.menu = wrap_menu(b, m);
    b.open = true;
    int n = item_count(b, b.menu);
    if (n > 0) {
        const Title& t = b.titles[b.menu - 1];
        // For a bar on row 1, a title at column 5, 3 items and width 10, the box runs from row 2
        // to 6 and column 4 to 15, with the items on rows 3 to 5.
        b.top = b.row + 1;
        b.left = t.col - 1;
        b.bottom = b.top + n + 1;
        b.right = b.left + b.widths[b.menu] + 1;
        // Both edges move by the same amount, which keeps the width: a right edge of 84 becomes 78
        // and left drops by 6.
        if (b.right > 78) {
            b.left -= b.right - 78;
            b.right = 78;
        }
        open_window({.top = b.top,
                     .left = b.left,
                     .bottom = b.bottom,
                     .right = b.right,
                     .attr = b.normal,
                     .frame = FrameStyle::kSingle,
                     .shadow = b.shadow},
                    b.stack);
    }
    b.item = highlight_first ? first_usable(b) : 0;
}

// Steps from `from` in direction dir (+1, -1) to a usable item, wrapping; after
// two wraps without one the highlight stays where it lands.
int step_item(const Bar& b, int from, int dir) {
    int n = item_count(b, b.menu);
    if (n == 0) return 0;
    int i = from, wraps = 0;
    // With 3 items, none usable, going down from 3 wraps to 1, passes 2 and 3, wraps again and
    // stops at 1. The second wrap is what ends the loop in that case.
    for (;;) {
        i += dir;
        if (i > n) i = 1, ++wraps;
        if (i < 1) i = n, ++wraps;
        if (usable(b, b.menu, i) || wraps >= 2) return i;
    }
}

// Starting from the last item makes the first step wrap to item 1. The result can be an unusable
// item when the menu has no other.
int first_usable(const Bar& b) { return step_item(b, item_count(b, b.menu), +1); }

int title_at(const Bar& b, int row, int col) {
    if (row != b.row) return 0;
    for (int m = 1; m <= title_count(b); ++m) {
        const Title& t = b.titles[m - 1];
        if (col >= t.col && col < t.col + t.len) return m;
    }
    return 0;
}

int item_at(const Bar& b, int row, int col) {
    if (!b.open || item_count(b, b.menu) == 0) return 0;
    // The frame is not part of any item, so a hit on an edge gives 0.
    if (col <= b.left || col >= b.right || row <= b.top || row >= b.bottom) return 0;
    return row - b.top;
}

void wait_tick() { platform::wait_for_key(1); }

void flash(Bar& b, int i) {
    for (int k = 0; k < 3; ++k) {
        // draw_item takes the colour from b.item, so setting and clearing it switches the
        // highlight. It ends set, leaving the chosen item lit.
        b.item = i;
        draw_item(b, i);
        wait_tick();
        b.item = 0;
        draw_item(b, i);
        wait_tick();
    }
    b.item = i;
    draw_item(b, i);
}

void change_marks(Bar& b, int i) {
    auto& marks = b.marks[b.menu];
    // The sign of a mark is its state and 2 makes it one of a group. Picking the second of 2, -2,
    // -2 first turns the others off, then itself on: -2, 2, -2. Every other mark above 0 in the
    // menu is turned off, also a 1.
    if (marks[i] == -2) {
        for (int k = 1; k <= item_count(b, b.menu); ++k)
            if (k != i && marks[k] > 0) marks[k] = static_cast<std::int16_t>(-marks[k]);
    }
    // A 2 stays on when picked again, 1 and -1 swap, and 0 stays 0, an item without a mark.
    if (marks[i] != 2) marks[i] = static_cast<std::int16_t>(-marks[i]);
}

// The user picked item i of the open menu: returns the item to report.
int choose(Bar& b, int i) {
    if (!usable(b, b.menu, i)) return 0;
    b.item = i;
    draw_item(b, i);
    if (b.flash) flash(b, i);
    // Comes after the flash, which therefore still shows the old mark.
    change_marks(b, i);
    return i;
}

int hot_item(const Bar& b, unsigned char key) {
    for (int i = 1; i <= item_count(b, b.menu); ++i) {
        int hot = b.item_hot[b.menu][i];
        std::string t = b.texts[b.menu][i];
        // Items that cannot be chosen are passed over, so a later item with the same letter can
        // still match. A hot place below 1 or past the text means no letter.
        if (!usable(b, b.menu, i) || hot < 1 || hot >= static_cast<int>(t.size())) continue;
        if (std::toupper(static_cast<unsigned char>(t[hot])) == std::toupper(key)) return i;
    }
    return 0;
}

int hot_title(const Bar& b, unsigned char key) {
    for (int m = 1; m <= title_count(b); ++m) {
        const Title& t = b.titles[m - 1];
        int pos = m < kMaxMenus ? b.title_hot[m] : 1;
        if (pos < 1 || pos > t.len) continue;
        // For " File  Edit" at column 1, Edit starts at column 8, so its place 2 is index 8, the
        // "d".
        char c = b.text[t.col - b.col + pos - 1];
        if (std::toupper(static_cast<unsigned char>(c)) == std::toupper(key)) return m;
    }
    return 0;
}

// Result of one event: keep going, or leave with an item.
constexpr int kContinue = -1;

int on_key(Bar& b, const std::string& key) {
    int code = platform::key_code(key);
    // Extended keys have negative codes; the rest are handled below as Enter, Esc or letters.
    if (code < 0) {
        switch (code) {
            case platform::kLeft:
            case platform::kRight: {
                int m = wrap_menu(b, b.menu + (code == platform::kLeft ? -1 : 1));
                // An open box moves along to the next menu; a closed bar moves just the title
                // highlight.
                if (b.open)
                    open_box(b, m, true);
                else
                    b.menu = m;
                return kContinue;
            }
            case platform::kDown:
                if (!b.open)
                    open_box(b, b.menu, true);
                else
                    b.item = step_item(b, b.item, +1);
                return kContinue;
            case platform::kUp:
            case platform::kHome:
            case platform::kEnd:
                if (!b.open) {
                    error_beep(b);
                } else if (code == platform::kUp) {
                    // Without a highlight, as after opening by mouse, Up starts from 1 and so goes
                    // to the last usable item.
                    b.item = step_item(b, b.item == 0 ? 1 : b.item, -1);
                } else if (code == platform::kHome) {
                    // Home steps down from the last item and End steps up from the first, so both
                    // wrap and skip unusable items on the way.
                    b.item = step_item(b, item_count(b, b.menu), +1);
                } else {
                    b.item = step_item(b, 1, -1);
                }
                return kContinue;
            default:
                error_beep(b);
                return kContinue;
        }
    }
    if (code == platform::kEnter) {
        if (!b.open) {
            open_box(b, b.menu, true);
            return kContinue;
        }
        // Tested again because the highlight can rest on a disabled item, after a drag or in a
        // menu with nothing usable.
        if (b.item > 0 && usable(b, b.menu, b.item)) return choose(b, b.item);
        error_beep(b);
        return kContinue;
    }
    if (code == platform::kEsc) return 0;
    if (b.open) {
        if (int i = hot_item(b, static_cast<unsigned char>(code))) return choose(b, i);
        error_beep(b);
        return kContinue;
    }
    int m = hot_title(b, static_cast<unsigned char>(code));
    if (m == 0) {
        error_beep(b);
        return kContinue;
    }
    open_box(b, m, true);
    // A title without items acts as a choice by itself: the bar is left with item 0 and b.menu
    // naming the title.
    return item_count(b, b.menu) == 0 ? 0 : kContinue;
}

struct MousePhase {
    // Set when the last press opened a box, so that letting go on the bar row keeps it open
    // instead of leaving.
    bool just_opened = false;
};

int on_press(Bar& b, MousePhase& ph, int row, int col) {
    ph.just_opened = false;
    int m = title_at(b, row, col);
    if (m == 0) return kContinue;
    // The box stays open while the button is down; on_release leaves the bar if the button comes
    // up on this title.
    if (b.open && m == b.menu) {
        b.item = 0;
        return kContinue;
    }
    open_box(b, m, false);
    ph.just_opened = true;
    return kContinue;
}

int on_release(Bar& b, MousePhase& ph, int row, int col) {
    bool opened = ph.just_opened;
    ph.just_opened = false;
    // End of the click that opened the box: it stays, and now gets its first highlight.
    if (row == b.row && opened && b.open) {
        b.item = first_usable(b);
        return kContinue;
    }
    if (b.open && title_at(b, row, col) == b.menu) return 0;
    // Letting go on a disabled item or a separator leaves the bar without a choice and without a
    // beep.
    if (int i = item_at(b, row, col)) return usable(b, b.menu, i) ? choose(b, i) : 0;
    if (b.open) {
        error_beep(b);
        return 0;
    }
    return kContinue;
}

void on_drag(Bar& b, int row, int col) {
    int i = item_at(b, row, col);
    // Off the items the last highlight stays; over a separator it is cleared.
    if (i > 0) b.item = separator(b, b.menu, i) ? 0 : i;
}

int poll_mouse(Bar& b, MousePhase& ph) {
    int row, col;
    // A right click, however short, closes the bar.
    if (mouse_button_count(platform::MouseFunction::kPressCount, 1, b.present, row, col) > 0) return 0;
    // The press is handled before the release, so a click that began and ended between two polls
    // first opens its box and then completes, in one call.
    if (mouse_button_count(platform::MouseFunction::kPressCount, 0, b.present, row, col) > 0) {
        int r = on_press(b, ph, row, col);
        if (r != kContinue) return r;
    }
    if (mouse_button_count(platform::MouseFunction::kReleaseCount, 0, b.present, row, col) > 0) {
        return on_release(b, ph, row, col);
    }
    int buttons = mouse_state(b, row, col);
    if (buttons & platform::kRightButton) return 0;
    if (buttons & platform::kLeftButton) on_drag(b, row, col);
    return kContinue;
}

void leave(Bar& b, bool close) {
    if (close) close_box(b);
    mouse_show(b.present);
    mouse_clear_counters(b.present);
    // Goes through every slot but the unused zeros, so texts beyond a menu's count come back
    // trimmed as well.
    for (int m = 1; m < kMaxMenus; ++m)
        for (int i = 1; i < kMaxItems; ++i) b.texts[m][i] = base::trim_field(b.texts[m][i]);
    // A right press leaves at once, so the button can still be down at this point.
    mouse_wait_up(b.present);
}

}  // namespace

MenuChoice run_menu_bar(const MenuBar& options, MenuTables& tables) {
    const std::string& bar = options.line;
    MenuCounts& widths = tables.widths;
    ItemTexts& texts = tables.texts;
    Bar b{.text = bar,
          .row = options.row,
          .col = options.column,
          .normal = options.normal_attr,
          .hot = options.hot_attr,
          .selected = options.selected_attr,
          .disabled = options.disabled_attr,
          .title_hot = tables.title_hot,
          .item_hot = tables.hot,
          .widths = widths,
          .counts = tables.counts,
          .texts = texts,
          .enabled = tables.enabled,
          .marks = tables.marks,
          .present = options.mouse,
          .shadow = options.shadow,
          .beep = options.beep,
          .flash = options.flash_choice};
    MousePhase ph;
    int row = 0, col = 0;
    // Read before the counters are cleared: a button already down on entry would no longer be
    // counted, so it is passed to on_press by hand below, once the titles are known.
    bool down_at_entry = (mouse_state(b, row, col) & platform::kLeftButton) != 0;
    mouse_clear_counters(b.present);
    b.titles = find_titles(bar, b.col);
    for (int m = 1; m < kMaxMenus; ++m) {
        int width = std::max<int>(0, widths[m]);
        for (int i = 1; i <= item_count(b, m); ++i) {
            // The blank in front makes room for the mark, and filling to the width lets the
            // highlight cover the whole row. With width 8, "Save" becomes " Save   "; a longer
            // text is not cut.
            std::string t = " " + base::trim_field(texts[m][i]);
            if (static_cast<int>(t.size()) < width) t.resize(width, ' ');
            texts[m][i] = t;
        }
    }
    // Must follow find_titles, as the wrap depends on the number of titles.
    b.menu = wrap_menu(b, options.start_menu);
    int result = kContinue;
    if (down_at_entry) {
        result = on_press(b, ph, row, col);
    }
    while (result == kContinue) {
        draw(b);
        platform::clear_alt_flag();
        std::string key;
        // Waiting keys are used up before the mouse is polled.
        if (platform::read_key_nowait(key)) {
            result = on_key(b, key);
            continue;
        }
        result = poll_mouse(b, ph);
        if (result == kContinue) {
            // The wait puts the screen on the terminal: what the mouse just
            // changed must be on it, not only after the next event.
            draw(b);
            platform::idle(-1);
        }
    }
    // Keeps kContinue or a stray number from being reported for a menu that has nothing to choose.
    if (title_count(b) == 0 || item_count(b, b.menu) == 0) result = 0;
    const MenuChoice choice{b.menu, result};
    leave(b, options.close_on_leaving);
    return choice;
}

}  // namespace widgets
