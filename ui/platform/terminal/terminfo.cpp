#include "ui/platform/terminal/terminfo.h"

#include <cstdlib>

#include "ui/platform/keys.h"

// term.h defines macros with everyday names (lines, columns ...): it stays in
// this file only.
#include <term.h>

namespace platform::terminal {

namespace {

std::string cap_string(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    // Null means the capability is absent and -1 that it is no string; both become an empty
    // string, so callers test just for empty.
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return "";
    return s;
}

int cap_number(const char* name) { return tigetnum(const_cast<char*>(name)); }

bool cap_flag(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

// Cs expanded around a marker, so that the writer can put any colour spec
// between the two halves.
void cursor_colour_caps(TermInfo& info) {
    std::string set = cap_string("Cs");
    std::string reset = cap_string("Cr");
    if (set.empty() || reset.empty()) return;
    // For a capability "Esc ]12;%p1%s BEL" the expansion has the marker where the colour goes: the
    // half before is "Esc ]12;" and the half after is BEL.
    const char* expanded = tiparm(set.c_str(), "\x01");
    std::string_view e = expanded ? expanded : "";
    std::size_t at = e.find('\x01');
    // Exactly one marker is accepted; with none or two there is no single place for the colour,
    // and the cursor colour stays unsupported.
    if (at == std::string_view::npos || e.find('\x01', at + 1) != std::string_view::npos) return;
    info.caps.cursor_colour_before = std::string(e.substr(0, at));
    info.caps.cursor_colour_after = std::string(e.substr(at + 1));
    info.cursor_colour_reset = reset;
}

// The cursor's two shapes from Ss (a steady block in insert mode, a steady
// underline in overwrite mode) and what puts the terminal's own back; none
// of it where the terminal has no Ss.
void cursor_shape_caps(TermInfo& info) {
    std::string set = cap_string("Ss");
    if (set.empty()) return;
    auto shape = [&](int n) {
        const char* expanded = tiparm(set.c_str(), n);
        return std::string(expanded ? expanded : "");
    };
    info.caps.cursor_insert_shape = shape(2);
    info.caps.cursor_overwrite_shape = shape(4);
    std::string reset = cap_string("Se");
    info.cursor_shape_reset = reset.empty() ? shape(0) : reset;
}

// The entry setupterm loaded, freed once its strings are copied.
struct LoadedEntry {
    // Declared after setupterm has succeeded, so it is destroyed on return, when info already has
    // its own copies.
    ~LoadedEntry() {
        if (cur_term) del_curterm(cur_term);
    }
};

}  // namespace

bool colorterm_truecolour(std::string_view colorterm) {
    return colorterm == "truecolor" || colorterm == "24bit";
}

bool is_linux_console(const std::string& term) { return term == "linux" || term.rfind("linux-", 0) == 0; }

GlyphMode glyph_mode(const std::string& term, bool utf8, bool has_acs) {
    if (utf8 && !is_linux_console(term)) return GlyphMode::kUtf8;
    return has_acs ? GlyphMode::kAcs : GlyphMode::kAscii;
}

TermInfo load_terminfo(const char* term, int fd, bool utf8) {
    TermInfo info;
    std::string name = term ? term : (std::getenv("TERM") ? std::getenv("TERM") : "");
    int err = 0;
    if (name.empty() || setupterm(name.c_str(), fd, &err) != 0) {
        info.caps.glyphs = GlyphMode::kAscii;
        return info;
    }
    LoadedEntry loaded;
    int colours = cap_number("colors");
    info.colours = colours >= 256 ? 256 : colours >= 16 ? 16 : colours >= 8 ? 8 : 0;
    info.truecolour = colours >= 0x1000000 || cap_flag("RGB") || cap_number("RGB") > 0 || cap_flag("Tc");
    cursor_colour_caps(info);
    info.caps.acsc = cap_string("acsc");
    info.caps.smacs = cap_string("smacs");
    info.caps.rmacs = cap_string("rmacs");
    bool has_acs = !info.caps.acsc.empty() && !info.caps.smacs.empty() && !info.caps.rmacs.empty();
    info.caps.glyphs = glyph_mode(name, utf8, has_acs);
    info.enter_screen = cap_string("smcup");
    info.leave_screen = cap_string("rmcup");
    info.enable_acs = cap_string("enacs");
    info.keypad_on = cap_string("smkx");
    info.keypad_off = cap_string("rmkx");
    cursor_shape_caps(info);
    info.mouse = !cap_string("kmous").empty();

    struct KeyCap {
        const char* name;
        int code;
    };
    const KeyCap key_caps[] = {
        {"kf1", kF1},        {"kf2", kF2},    {"kf3", kF3},    {"kf4", kF4},     {"kf5", kF5},
        {"kf6", kF6},        {"kf7", kF7},    {"kf8", kF8},    {"kf9", kF9},     {"kf10", kF10},
        {"khome", kHome},    {"kend", kEnd},  {"kcuu1", kUp},  {"kcud1", kDown}, {"kcub1", kLeft},
        {"kcuf1", kRight},   {"kich1", kIns}, {"kdch1", kDel}, {"kpp", kPgUp},   {"knp", kPgDn},
        {"kcbt", kShiftTab},
    };
    for (const KeyCap& k : key_caps) {
        std::string seq = cap_string(k.name);
        // Only escape sequences: a terminal whose Backspace is ^H keeps it.
        if (seq.size() > 1 && seq[0] == '\x1b') info.keys.emplace_back(seq, key_string(k.code));
    }
    return info;
}

}  // namespace platform::terminal
