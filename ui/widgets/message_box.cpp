/*
 * Shows a message in a framed window and, for kinds with buttons, waits until a key or click picks
 * one. The place is clamped and the text wrapped first, since the number of lines fixes the
 * height, the scroll bar and the button row. event_loop then passes keys to on_key and clicks to
 * on_click, which scroll the text by changing Box::first or return a button. The screen is saved
 * before drawing and put back after the answer; a kind without buttons returns at once and stays
 * on the screen.
 */
#include "ui/widgets/message_box.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/cp437.h"
#include "ui/platform/backend.h"
#include "ui/platform/colour.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/dialog_sounds.h"
#include "ui/widgets/function_key_bar.h"
#include "ui/widgets/message_text.h"
#include "ui/widgets/mouse_calls.h"
#include "ui/widgets/window.h"

namespace widgets {

using base::operator""_cp;
using platform::write_text;

namespace {

constexpr int kVisibleLines = 10;

struct KindInfo {
    const char* title;
    // An empty first text means the kind has no buttons, and show_message_and_report then does not
    // wait.
    std::string_view first;  // button texts as drawn
    std::string_view second;
    char hot_first;
    char hot_second;
    // Must match the letter's place in the button text. " Cancel " is drawn from centre + 2 and
    // its "C" is the second character, so its offset is 3.
    int hot_first_offset;  // from the centre column
    int hot_second_offset;
    const char* selector;
};

const KindInfo& kind_info(MessageKind message_kind) {
    const int kind = static_cast<int>(message_kind);
    // Indexed by the value of MessageKind, so the rows must keep that order. A value outside 0-4
    // gets the first row, without buttons.
    static const KindInfo kinds[] = {
        {"Message", "", "", 0, 0, 0, 0, ""},
        {"Note", " « Ok » "_cp, "", 'O', 0, -1, 0, "o"},
        {"Caution", " « Ok » "_cp, " Cancel ", 'O', 'C', -5, 3, "oC"},
        {"Warning", "Continue", "  Stop  ", 'C', 'S', -8, 4, "Fs"},
        {"Attention", "« Yes »"_cp, "   No   ", 'Y', 'N', -6, 5, "yn"},
    };
    return kinds[(kind >= 0 && kind <= 4) ? kind : 0];
}

struct Attrs {
    int frame, body, highlight, title, face, hot, track, thumb;
};

Attrs attrs_for(MessageKind kind) {
    // A kContinueStop box differs just in its title, whose attribute has the top bit set.
    const bool warning = kind == MessageKind::kContinueStop;
    if (platform::is_colour_display())
        return {0x3A, 0x30, 0x3F, warning ? 0xBF : 0x3F, 0x17, 0x1F, 0x0E, 0x3F};
    return {0x07, 0x07, 0x0F, warning ? 0x8F : 0x0F, 0x70, 0x7F, 0x07, 0x0F};
}

// Everything the event loop needs about the box on the screen.
struct Box {
    MessageKind kind;
    int row, column, width, bottom;
    int visible;
    // This and centre stay 0 until the box is drawn, and are filled in for kinds with buttons.
    int button_row;
    int centre;
    int first = 0;  // first visible line, from 0
    std::vector<std::string> lines;
    Attrs a;
    std::int16_t mouse;

    // Lines still hidden under the box: with 14 lines and first at 2, 2 are left. Negative when
    // the text does not fill the box.
    int lines_below() const { return static_cast<int>(lines.size()) - kVisibleLines - first; }
    bool scrolls() const { return static_cast<int>(lines.size()) > kVisibleLines; }
    int thumb_row() const {
        // Spreads the positions of first over the 8 rows between the arrows. With 24 lines, first
        // 0 gives row + 2, 7 gives 3.5, rounded to 4, so row + 6, and 14 gives row + 9. It divides
        // by the hidden lines, so call it only when scrolls() holds.
        const double t = first * 7.0 / (static_cast<int>(lines.size()) - kVisibleLines);
        return row + 1 + static_cast<int>(std::lround(t)) + 1;
    }
};

void draw_lines(const Box& b) {
    const int text_width = b.width - 2;
    for (int i = 0; i < b.visible; ++i) {
        const std::string& line = b.lines[static_cast<std::size_t>(b.first + i)];
        std::string plain = strip_marks(line);
        // Filled with blanks so that a short line wipes out a longer one that stood there before
        // scrolling.
        plain.resize(static_cast<std::size_t>(std::max<int>(text_width, static_cast<int>(plain.size()))),
                     ' ');
        const int r = b.row + 1 + i;
        write_text(plain, r, b.column + 2, b.a.body);
        // The spans count characters in the text without its marks, so they index plain, not line.
        for (const auto& [from, to] : highlight_spans(line))
            write_text(std::string_view(plain).substr(static_cast<std::size_t>(from),
                                                      static_cast<std::size_t>(to - from)),
                       r, b.column + 2 + from, b.a.highlight);
    }
}

void draw_scroll_bar(const Box& b) {
    // The bar is drawn over the right side of the frame.
    const int col = b.column + b.width;
    write_text("↑"_cp, b.row + 1, col, b.a.track);
    write_text("↓"_cp, b.row + kVisibleLines, col, b.a.track);
    for (int r = b.row + 2; r < b.row + kVisibleLines; ++r) write_text("░"_cp, r, col, b.a.track);
    write_text("▒"_cp, b.thumb_row(), col, b.a.thumb);
}

void draw_buttons(const Box& b) {
    const KindInfo& k = kind_info(b.kind);
    // One longer than width, because the frame takes columns column to column + width inclusive.
    std::string sep(static_cast<std::size_t>(b.width + 1), base::cp437_char<"─">());
    sep.front() = base::cp437_char<"├">();
    sep.back() = base::cp437_char<"┤">();
    write_text(sep, b.button_row - 1, b.column, b.a.frame);
    const int c = b.centre;
    // A single button is centred; of two, the first starts 8 left of the centre and the second 2
    // right of it. on_click tests the same columns, so change both together.
    const int first_col = b.kind == MessageKind::kOk ? c - 4 : c - 8;
    write_text(k.first, b.button_row, first_col, b.a.face);
    write_text(std::string(1, k.hot_first), b.button_row, c + k.hot_first_offset, b.a.hot);
    if (!k.second.empty()) {
        write_text(k.second, b.button_row, c + 2, b.a.face);
        write_text(std::string(1, k.hot_second), b.button_row, c + k.hot_second_offset, b.a.hot);
    }
}

// Moves the text by delta lines; a move past either end only sounds.
void scroll(Box& b, int delta) {
    // The highest first that still fills the box: 4 for 14 lines.
    const int last_first = static_cast<int>(b.lines.size()) - kVisibleLines;
    const int to = b.first + delta;
    if (!b.scrolls() || to < 0 || to > last_first) {
        tone_ticks(100, 1);
        return;
    }
    // The pointer is hidden during the redraw so that the text is not written underneath it.
    mouse_hide(b.mouse);
    b.first = to;
    draw_lines(b);
    draw_scroll_bar(b);
    mouse_show(b.mouse);
}

// Moves up to 5 lines, fewer near the top: first at 3 gives -3. At the top it still gives -1,
// which scroll refuses with its tone; page_forward does the same at the end.
int page_back(const Box& b) { return -std::min(5, std::max(1, b.first)); }
int page_forward(const Box& b) { return std::min(5, std::max(1, b.lines_below())); }

// What a key or click decided.
constexpr int kFirstButton = -1;
constexpr int kSecondButton = 0;
constexpr int kNoResult = 1;

int on_key(Box& b, const std::string& key) {
    const KindInfo& k = kind_info(b.kind);
    const bool extended = key.size() > 1 && key[0] == '\0';
    // Extended keys become negative, so they cannot be mistaken for plain characters, which are 0
    // or more.
    const int code = extended ? -static_cast<unsigned char>(key.back()) : static_cast<unsigned char>(key[0]);
    // 0 stands for no letter. The tests below need it, since a kind without a second button has 0
    // as its hot letter too.
    const char hot = extended ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    if (code == platform::kEnter || (hot != 0 && hot == k.hot_first)) return kFirstButton;
    // With a single button there is nothing to cancel, so Esc there falls through to the refusal
    // tone.
    if ((code == platform::kEsc && b.kind != MessageKind::kOk) || (hot != 0 && hot == k.hot_second))
        return kSecondButton;
    switch (code) {
        case platform::kUp:
            scroll(b, -1);
            break;
        case platform::kPgUp:
            scroll(b, page_back(b));
            break;
        case platform::kDown:
            scroll(b, 1);
            break;
        case platform::kPgDn:
            scroll(b, page_forward(b));
            break;
        default:
            tone_ticks(500, 2);
            break;
    }
    return kNoResult;
}

int on_click(Box& b, int r, int col) {
    const int c = b.centre;
    if (r == b.button_row) {
        const int first_from = b.kind == MessageKind::kOk ? c - 4 : c - 8;
        const int first_to = b.kind == MessageKind::kOk ? c + 3 : c - 1;
        if (col >= first_from && col <= first_to) return kFirstButton;
        if (b.kind != MessageKind::kOk && col >= c + 2 && col <= c + 9) return kSecondButton;
        tone_ticks(2048, 1);
        return kNoResult;
    }
    // The arrows move one line and the track above or below the thumb moves a page; a click on the
    // thumb itself only sounds.
    if (b.scrolls() && col == b.column + b.width && r > b.row && r <= b.row + kVisibleLines) {
        if (r == b.row + 1)
            scroll(b, -1);
        else if (r == b.row + kVisibleLines)
            scroll(b, 1);
        else if (r < b.thumb_row())
            scroll(b, page_back(b));
        else if (r > b.thumb_row())
            scroll(b, page_forward(b));
        else
            tone_ticks(2048, 1);
        return kNoResult;
    }
    // A click elsewhere in the box sounds; one outside it is ignored silently.
    if (r >= b.row && r <= b.bottom && col >= b.column && col <= b.column + b.width) tone_ticks(2048, 1);
    return kNoResult;
}

int event_loop(Box& b) {
    for (;;) {
        std::string key;
        if (platform::read_key_nowait(key)) {
            const int result = on_key(b, key);
            if (result != kNoResult) return result;
            continue;
        }
        const MousePoint p = mouse_read(b.mouse);
        if (p.buttons != 0) {
            // Waits for the button to come up so that one press counts once. The click is judged
            // by where it went down.
            mouse_wait_up(b.mouse);
            const int result = on_click(b, p.row, p.col);
            if (result != kNoResult) return result;
            continue;
        }
        platform::idle(-1);
    }
}

}  // namespace

bool show_message(const MessageBox& box, const std::string& message) {
    // Works on a copy, because the other function writes the adjusted place and mouse flag back
    // into its box.
    MessageBox placed = box;
    return show_message_and_report(placed, message);
}

bool show_message_and_report(MessageBox& box, const std::string& message) {
    const MessageKind kind = box.kind;
    const Sound sound = box.sound;
    // References into the caller's box: the clamped values, a row moved up below and the mouse
    // flag after a reset are all reported through them.
    int& row = box.row;
    int& column = box.column;
    int& width = box.width;
    std::int16_t& mouse = box.mouse;
    row = std::clamp(row, 1, 22);
    column = std::clamp(column, 1, 80);
    width = std::clamp(width, 21, 75);
    // Needs the clamped width: column 60 with width 50 becomes 29. The widest box, 75, gives
    // column 4, so the result stays on the screen.
    if (column + width > 79) column = 79 - width;
    const platform::ScreenSave saved = platform::save_screen();
    if (mouse == kResetMouse) mouse = mouse_reset();

    MessageText text = wrap_message(message, width);
    Box b{kind, row, column, width, 0, 0, 0, 0, 0, std::move(text.lines), attrs_for(kind), mouse};
    const bool buttons = kind_info(kind).first.size() > 0;
    b.visible = std::min<int>(static_cast<int>(b.lines.size()), kVisibleLines);
    // Two frame rows around the text, plus a separator and the button row. With 3 lines at row 10,
    // the text is on 11-13, the separator on 14, the buttons on 15 and the bottom frame on 16.
    b.bottom = b.row + b.visible + 1 + (buttons ? 2 : 0);
    // Slides a box that is too low upwards at full height: a bottom of 27 lowers row by 3.
    if (b.bottom > 24) {
        b.row -= b.bottom - 24;
        b.bottom = 24;
        row = b.row;
    }
    if (buttons) show_function_keys(std::string(b.scrolls() ? "A" : "") + kind_info(kind).selector);

    // A title found in the message replaces the kind's own.
    std::string title = text.title.empty() ? kind_info(kind).title : text.title;
    // Kept inside the top frame line, between its two junctions.
    title.resize(std::min<std::size_t>(title.size(), static_cast<std::size_t>(width - 5)));
    draw_window({.title = title,
                 .top = b.row,
                 .left = b.column,
                 .bottom = b.bottom,
                 .right = b.column + b.width,
                 .attr = b.a.frame,
                 .frame = FrameStyle::kSingle,
                 .shadow = Shadow::kBelowRight,
                 .explode = true,
                 .sound = sound == Sound::kLowTone ? Sound::kNone : sound});
    // The low tone is made here, so draw_window was told to make no sound for it.
    if (sound == Sound::kLowTone) tone_ticks(100, 3);
    // Written again over the frame line, this time in the title's own colour.
    write_text(title, b.row, b.column + 3, b.a.title);
    draw_lines(b);
    // Here false is not an answer: the box has no buttons and is left standing, with the saved
    // screen unused.
    if (!buttons) return false;

    b.button_row = b.row + b.visible + 2;
    b.centre = b.width / 2 + b.column;
    draw_buttons(b);
    if (b.scrolls()) draw_scroll_bar(b);
    // With two buttons this is the gap between them, so the pointer starts on neither.
    mouse_place(b.button_row, b.centre, mouse);
    mouse_show(mouse);
    const int result = event_loop(b);
    // Hidden before the saved screen is put back, as in scroll.
    mouse_hide(mouse);
    platform::restore_screen(saved);
    return result == kFirstButton;
}

void show_note(const std::string& message) {
    // The answer is dropped, since a kOk box can end in just one way. Columns 15 to 65 put its
    // centre at 40.
    show_message({.row = 12,
                  .column = 15,
                  .width = 50,
                  .kind = MessageKind::kOk,
                  .sound = Sound::kTick,
                  .mouse = platform::mouse_present},
                 message);
}

}  // namespace widgets
