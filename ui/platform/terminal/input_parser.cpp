#include "ui/platform/terminal/input_parser.h"

#include <cctype>

#include "base/cp437.h"
#include "ui/platform/keys.h"

namespace platform::terminal {

namespace {

// Longest sequence worth waiting for; anything longer is junk.
constexpr std::size_t kMaxSequence = 32;
// Longest answer to a question worth waiting for.
constexpr std::size_t kMaxAnswer = 512;

// kDone means the index has moved on, even if the bytes gave no event. kNeedMore ends the loop in
// feed and keeps the bytes from the start of the sequence.
enum class Step { kDone, kNeedMore };

InputEvent key_event(std::string key, bool alt = false) {
    InputEvent e;
    e.key = std::move(key);
    e.alt = alt;
    return e;
}

// The braces build a string of two chars, so the leading zero byte is kept; a C string literal
// would end at it.
InputEvent ext(int scan) { return key_event(std::string{'\0', static_cast<char>(scan)}); }

// Scan code of a cursor-block or function key final byte with an xterm
// modifier (1 none, 2 Shift, 3 Alt, 5 Ctrl), or 0.
int letter_key(char final, int modifier) {
    // xterm sends 1 plus a sum of Shift 1, Alt 2 and Ctrl 4, so 5 to 8 are the values with Ctrl in
    // them. Shift and Alt alone leave the scan code as it is.
    bool ctrl = modifier >= 5 && modifier <= 8;
    switch (final) {
        case 'A':
            return 72;
        case 'B':
            return 80;
        case 'C':
            return ctrl ? 116 : 77;
        case 'D':
            return ctrl ? 115 : 75;
        case 'H':
            return ctrl ? 119 : 71;
        case 'F':
            return ctrl ? 117 : 79;
        case 'P':
            return 59;
        case 'Q':
            return 60;
        case 'R':
            return 61;
        case 'S':
            return 62;
        case 'Z':
            return 15;
        default:
            return 0;
    }
}

// Scan code for "Esc [ n ~", or 0 for an unknown n. The numbers skip 16, so the function keys need
// two ranges: 15 gives 59 + 4 = 63 and 17 gives 64. Home and End have two numbers each, as
// terminals differ.
int tilde_key(int n, int modifier) {
    bool ctrl = modifier >= 5 && modifier <= 8;
    switch (n) {
        case 1:
        case 7:
            return ctrl ? 119 : 71;
        case 2:
            return 82;
        case 3:
            return 83;
        case 4:
        case 8:
            return ctrl ? 117 : 79;
        case 5:
            return ctrl ? 132 : 73;
        case 6:
            return ctrl ? 118 : 81;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return 59 + (n - 11);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return 64 + (n - 17);
        case 23:
            return 133;
        case 24:
            return 134;
        default:
            return 0;
    }
}

// Numeric parameters of a CSI body ("1;5" -> {1, 5}); false when it holds
// anything else.
bool params(std::string_view body, std::vector<int>& out) {
    // A missing number counts as 1, the default of these keys: "" gives {1} and ";5" gives {1, 5}.
    // So on success the list has at least one entry, and csi can read p[0] unchecked.
    out.clear();
    int v = 0;
    bool any = false;
    for (char c : body) {
        if (c >= '0' && c <= '9') {
            v = v * 10 + (c - '0');
            // Stops a long run of digits before v can overflow.
            if (v > 100000) return false;
            any = true;
        } else if (c == ';') {
            out.push_back(any ? v : 1);
            v = 0;
            any = false;
        } else {
            return false;
        }
    }
    out.push_back(any ? v : 1);
    return true;
}

// The body is button code, column, row. In the code the low two bits are the button (0 left, 1
// middle, 2 right, 3 none), 32 marks motion and 64 the wheel. "0;10;5" with final M is a left
// press at column 10, row 5, and with final m its release.
void sgr_mouse(std::string_view body, char final, std::vector<InputEvent>& out) {
    std::vector<int> p;
    if (!params(body, p) || p.size() != 3) return;
    int b = p[0];
    if (b & 64) return;  // wheel
    int button = (b & 3) == 0 ? kLeftButton : (b & 3) == 2 ? kRightButton : 0;
    InputEvent e;
    e.kind = InputEvent::Kind::kMouse;
    e.mouse_event.col = p[1];
    e.mouse_event.row = p[2];
    e.mouse_event.button = button;
    // Motion is tested before the button, so that a move with no button held is still reported,
    // with button 0.
    if (b & 32)
        e.mouse_event.action = MouseAction::kMove;
    else if (button == 0)
        return;  // middle button
    else
        e.mouse_event.action = final == 'M' ? MouseAction::kPress : MouseAction::kRelease;
    out.push_back(e);
}

void csi(std::string_view body, char final, std::vector<InputEvent>& out) {
    if (!body.empty() && body[0] == '<') {
        if (final == 'M' || final == 'm') sgr_mouse(body.substr(1), final, out);
        return;
    }
    // st's editing keys outside keypad-transmit mode: delete character (a
    // bare CSI P, never F1) and insert mode on.
    if (body.empty() && final == 'P') {
        out.push_back(ext(83));
        return;
    }
    if (body == "4" && final == 'h') {
        out.push_back(ext(82));
        return;
    }
    std::vector<int> p;
    if (!params(body, p)) return;
    int modifier = p.size() > 1 ? p[1] : 1;
    int scan = final == '~' ? tilde_key(p[0], modifier) : letter_key(final, modifier);
    if (scan) out.push_back(ext(scan));
}

int ss3_key(char c) {
    switch (c) {
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'H':
        case 'F':
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return letter_key(c, 1);
        default:
            return 0;
    }
}

// Alt with the character of a meta byte's low seven bits; a meta control
// character is dropped.
void meta(unsigned char b, std::vector<InputEvent>& out) {
    char c = static_cast<char>(b & 0x7F);
    if (c >= 0x20 && c < 0x7F) out.push_back(key_event(std::string(1, c), true));
}

void character(char32_t u, std::vector<InputEvent>& out) {
    int c = base::cp437_from_unicode(u);
    // A character that CP437 lacks gives no key at all.
    if (c > 0) out.push_back(key_event(std::string(1, static_cast<char>(c))));
}

// A byte of 0x80 or more at s[i] in a UTF-8 locale: the start of a character,
// or a meta byte when it cannot start one or what follows does not go on
// with it.
Step utf8_character(std::string_view s, std::size_t& i, std::vector<InputEvent>& out) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    // How many bytes must follow the first one. 0x80 to 0xC1 cannot start a character and give 0;
    // bytes above 0xF4 are ruled out on the next line.
    std::size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 ? 1 : 0;
    bool starts = extra > 0 && b <= 0xF4;
    // Checks the following bytes that are already here, so a wrong one is noticed without waiting.
    // 0xE9 followed by "a" is no UTF-8: it gives Alt with "i" (0xE9 & 0x7F = 0x69), and the "a" is
    // read as a key of its own.
    for (std::size_t k = 1; starts && k <= extra && i + k < s.size(); ++k)
        starts = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (!starts) {
        meta(b, out);
        ++i;
        return Step::kDone;
    }
    if (i + extra >= s.size()) return Step::kNeedMore;
    std::size_t j = i;
    char32_t u = base::detail::decode_utf8(s, j);
    i = j;
    if (u != 0xFFFFFFFF) character(u, out);
    return Step::kDone;
}

// One plain byte or character at s[i].
Step plain(const InputParser& p, std::string_view s, std::size_t& i, std::vector<InputEvent>& out) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b == 0x00) {
        out.push_back(ext(3));  // Ctrl+@, as the PC gives it
        ++i;
        return Step::kDone;
    }
    // Terminals send either DEL or ^H for Backspace; both become the PC's 0x08.
    if (b == 0x7F || b == 0x08) {
        out.push_back(key_event(std::string(1, '\x08')));
        ++i;
        return Step::kDone;
    }
    if (b < 0x80) {
        out.push_back(key_event(std::string(1, static_cast<char>(b))));
        ++i;
        return Step::kDone;
    }
    if (p.utf8) return utf8_character(s, i, out);
    if (char32_t u = p.upper_half[b - 0x80])
        character(u, out);
    else
        meta(b, out);
    ++i;
    return Step::kDone;
}

// A terminal's answer to a question (DCS "ESC P" with 0, 1 or ">" after it;
// OSC "ESC ]" with a digit), up to its string terminator: dropped. An answer
// that comes late must not turn into keys.
bool answer_start(std::string_view s, std::size_t i) {
    if (i + 2 >= s.size()) return false;
    char kind = s[i + 1], next = s[i + 2];
    if (kind == 'P') return next == '0' || next == '1' || next == '>';
    return kind == ']' && next >= '0' && next <= '9';
}

Step skip_answer(std::string_view s, std::size_t& i) {
    for (std::size_t j = i + 2; j < s.size(); ++j) {
        if (s[j] == '\x07') {
            i = j + 1;
            return Step::kDone;
        }
        if (s[j] == '\x1b') {
            if (j + 1 >= s.size()) break;
            // ESC \ ends it; any other Esc breaks it off and starts anew.
            i = s[j + 1] == '\\' ? j + 2 : j;
            return Step::kDone;
        }
    }
    if (s.size() - i <= kMaxAnswer) return Step::kNeedMore;
    i = s.size();  // junk: drop it
    return Step::kDone;
}

// A sequence starting with Esc at s[i].
Step escape(const InputParser& p, std::string_view s, std::size_t& i, std::vector<InputEvent>& out) {
    if (i + 1 >= s.size()) return Step::kNeedMore;
    if (answer_start(s, i)) return skip_answer(s, i);
    char c = s[i + 1];
    if (c == '[') {
        // Linux console F1-F5: Esc [ [ A ... E.
        if (i + 2 < s.size() && s[i + 2] == '[') {
            if (i + 3 >= s.size()) return Step::kNeedMore;
            char f = s[i + 3];
            if (f >= 'A' && f <= 'E') out.push_back(ext(59 + (f - 'A')));
            i += 4;
            return Step::kDone;
        }
        std::size_t j = i + 2;
        while (j < s.size()) {
            unsigned char b = static_cast<unsigned char>(s[j]);
            if (b >= 0x40 && b <= 0x7E) break;
            if (b == 0x1B || b < 0x20) {
                i = j;  // broken off: drop what came so far
                return Step::kDone;
            }
            ++j;
        }
        if (j >= s.size()) {
            if (j - i <= kMaxSequence) return Step::kNeedMore;
            i = j;  // junk: drop it
            return Step::kDone;
        }
        csi(s.substr(i + 2, j - (i + 2)), s[j], out);
        i = j + 1;
        return Step::kDone;
    }
    if (c == 'O') {
        if (i + 2 >= s.size()) return Step::kNeedMore;
        char f = s[i + 2];
        if (int scan = ss3_key(f))
            out.push_back(ext(scan));
        else if (f == 'M')
            out.push_back(key_event("\r"));
        i += 3;
        return Step::kDone;
    }
    if (c == '\x1b') {
        out.push_back(key_event("\x1b"));
        i += 1;
        return Step::kDone;
    }
    // Alt with a character.
    std::size_t j = i + 1;
    std::vector<InputEvent> one;
    if (plain(p, s, j, one) == Step::kNeedMore) return Step::kNeedMore;
    for (auto& e : one) {
        e.alt = true;
        out.push_back(std::move(e));
    }
    i = j;
    return Step::kDone;
}

// The first declared sequence that matches wins, in list order. prefix tells that the remaining
// bytes could still grow into one; feed then waits instead of letting escape read them as
// something shorter.
bool declared(InputParser& p, std::string_view s, std::size_t& i, bool& prefix,
              std::vector<InputEvent>& out) {
    prefix = false;
    for (const auto& [seq, key] : p.declared) {
        if (seq.empty()) continue;
        std::string_view rest = s.substr(i);
        if (rest.size() >= seq.size() && rest.substr(0, seq.size()) == seq) {
            out.push_back(key_event(key));
            i += seq.size();
            return true;
        }
        if (rest.size() < seq.size() && seq.compare(0, rest.size(), rest) == 0) prefix = true;
    }
    return false;
}

}  // namespace

void feed(InputParser& p, std::string_view bytes, std::vector<InputEvent>& out) {
    p.pending.append(bytes);
    // A view into pending, so pending must not change until the loop is over; the used bytes are
    // erased in one go at the end.
    std::string_view s = p.pending;
    std::size_t i = 0;
    while (i < s.size()) {
        bool prefix = false;
        if (s[i] == '\x1b' && declared(p, s, i, prefix, out)) continue;
        if (prefix) break;
        std::size_t before = i;
        Step step = s[i] == '\x1b' ? escape(p, s, i, out) : plain(p, s, i, out);
        if (step == Step::kNeedMore) {
            i = before;
            break;
        }
    }
    p.pending.erase(0, i);
}

void expire(InputParser& p, std::vector<InputEvent>& out) {
    const std::string& s = p.pending;
    if (s == "\x1b") {
        out.push_back(key_event("\x1b"));
    } else if (s.size() == 2 && s[0] == '\x1b' && (s[1] == '[' || s[1] == 'O')) {
        out.push_back(key_event(std::string(1, s[1]), true));
    } else if (!s.empty() && static_cast<unsigned char>(s[0]) >= 0x80) {
        // A pending 0xC3 gives Alt with "C", as 0xC3 & 0x7F is 0x43.
        for (char b : s) meta(static_cast<unsigned char>(b), out);
    }
    p.pending.clear();
}

bool has_pending(const InputParser& p) { return !p.pending.empty(); }

}  // namespace platform::terminal
