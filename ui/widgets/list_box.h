#pragma once
// What the pop-up, scrolling and tagging lists share: the framed box with
// its centred title and double-line separator, item lines padded to the box,
// the window of rows onto a longer list, the confirmation flash and the
// error beep.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/widgets/window.h"

namespace widgets {

struct ListBoxFrame {
    std::string_view title{};
    int top = 1;
    int left = 1;
    int bottom = 1;
    int width = 3;  // frame included
    int normal_attr = 0x07;
    int title_attr = 0x0F;
    FrameStyle frame = FrameStyle::kSingle;
    Shadow shadow = Shadow::kNone;
    bool explode = false;
    Sound sound = Sound::kNone;
};

// Opens the box on the stack: the title centred on row top + 1 ("" leaves
// the row blank), "╞═...═╡" on row top + 2.
void open_list_box(const ListBoxFrame& box, WindowStack& stack);

// An item cut or padded with blanks to width characters.
std::string padded_item(std::string_view item, int width);

// The highlighted item of a list of count items and the window of visible
// rows onto it; items count from 1.
struct ListWindow {
    int count = 0;
    int visible = 0;
    int first = 1;    // the item on the window's top row
    int current = 1;  // the highlighted item

    // Highlights an item (kept inside the list), scrolling as little as
    // needed to keep it in the window.
    void go_to(int item);
    // Highlights an item and scrolls it to the top row, as far as the list
    // reaches.
    void go_to_top_row(int item);
    bool more_above() const { return first > 1; }
    bool more_below() const { return first + visible - 1 < count; }
};

// The item a movement key asks for: Up and Down one item and, with paging,
// PgUp and PgDn one window, Home and End the ends. It may lie outside the
// list (the caller wraps or clamps it); none for another key.
std::optional<int> item_for_key(const ListWindow& w, int key_code, bool paging);

// The item shown on a screen row of a window whose top row is first_row, or
// 0 when the row shows none.
int item_on_row(const ListWindow& w, int first_row, int row);

// The confirmation flash: three times the item drawn highlighted
// (draw(true)), a clock tick or a key or click, drawn normal, another wait.
void flash_item(const std::function<void(bool highlighted)>& draw);

// The error beep, when the list's sound is on.
void list_beep(Sound sound);

// What a list answers to an event while it goes on.
inline constexpr int kListGoesOn = -1;

// The event loop of a list: a waiting key goes to on_key, else the mouse to
// poll_mouse; while both answer kListGoesOn the list is drawn again before
// the wait, which shows the screen, so the user sees what the event did.
// Returns the first other answer.
int run_list_events(const std::function<int(const std::string& key)>& on_key,
                    const std::function<int()>& poll_mouse, const std::function<void()>& draw);

}  // namespace widgets
