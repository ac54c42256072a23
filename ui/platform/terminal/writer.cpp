/*
 * Turns a wanted 80-column text screen with PC attributes into the escape sequences and glyphs
 * that bring the terminal from what it shows to that screen. The render function compares the
 * wanted cells with the remembered ones, and for each changed cell moves the cursor, switches
 * colours and writes a glyph, skipping whatever the state says is already in effect. The helpers
 * share that state and update it as they append, so the returned bytes must reach the terminal
 * complete and in order. When something else has written to the terminal, invalidate must come
 * first, or the differences are taken against a wrong picture.
 */
#include "ui/platform/terminal/writer.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "base/cp437.h"

namespace platform::terminal {

namespace {

// PC colour order has the red and blue bits the other way round.
int ansi_colour(int pc) { return (pc & 2) | ((pc & 1) << 2) | ((pc & 4) >> 2); }

int red(std::uint32_t rgb) { return static_cast<int>((rgb >> 16) & 0xFF); }
int green(std::uint32_t rgb) { return static_cast<int>((rgb >> 8) & 0xFF); }
int blue(std::uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }

// Squared distance in RGB space; the largest, 3 * 255 * 255, fits easily in an int, and comparing
// needs no square root.
int distance(std::uint32_t a, std::uint32_t b) {
    int dr = red(a) - red(b), dg = green(a) - green(b), db = blue(a) - blue(b);
    return dr * dr + dg * dg + db * db;
}

std::uint32_t rgb_of(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}

// The colours of entries 16-255 of the 256-colour palette.
std::uint32_t palette_256(int index) {
    // The grey ramp: 232 is level 8, 255 is level 238.
    if (index >= 232) {
        int v = 8 + (index - 232) * 10;
        return rgb_of(v, v, v);
    }
    constexpr int kLevels[] = {0, 95, 135, 175, 215, 255};
    int i = index - 16;
    // A 6 x 6 x 6 cube with red as the highest digit: 214 gives i = 198, digits 5, 3, 0, so 255,
    // 175, 0.
    return rgb_of(kLevels[i / 36], kLevels[i / 6 % 6], kLevels[i % 6]);
}

bool pc_values(ColourMode mode) { return mode == ColourMode::kDirect || mode == ColourMode::kCube; }

// The palette entries of the 16 PC colours, found once.
int cube_entry(int colour) {
    // Each search walks the whole palette, so the 16 results are kept; the static is filled on the
    // first call.
    static const std::array<int, 16> kEntries = [] {
        std::array<int, 16> e{};
        for (int c = 0; c < 16; ++c) e[static_cast<std::size_t>(c)] = nearest_256(pc_rgb(c));
        return e;
    }();
    return kEntries[static_cast<std::size_t>(colour)];
}

// "38;2;r;g;b", "48;5;n" ...: one PC colour in the PC-value modes.
std::string pc_colour_param(int base, int colour, ColourMode mode) {
    if (mode == ColourMode::kCube) return std::to_string(base) + ";5;" + std::to_string(cube_entry(colour));
    std::uint32_t rgb = pc_rgb(colour);
    return std::to_string(base) + ";2;" + std::to_string(red(rgb)) + ";" + std::to_string(green(rgb)) + ";" +
           std::to_string(blue(rgb));
}

// The foreground parameter where the terminal takes all 16 (or the PC's values).
std::string foreground_param(int fg, ColourMode mode) {
    if (pc_values(mode)) return pc_colour_param(38, fg, mode);
    // Bright colours have their own range: PC 12 is 90 + 1 = 91, light red.
    return std::to_string((fg >= 8 ? 90 : 30) + ansi_colour(fg & 7));
}

// From one attribute to the next: the foreground alone where only it changes
// and sets nothing else (not bold, as with 8 colours), else the whole SGR.
std::string sgr_change(int from, int to, ColourMode mode) {
    // A negative from means the terminal's attribute is unknown. The mask 0xF0 covers background
    // and blink, which a foreground parameter cannot change.
    bool alone =
        from >= 0 && (from & 0xF0) == (to & 0xF0) && (mode == ColourMode::kSixteen || pc_values(mode));
    return alone ? "\x1b[" + foreground_param(to & 0x0F, mode) + "m" : sgr(to, mode);
}

// Relative luminance, 0 for black to 1 for white: the sRGB curve is undone before the channels are
// weighted.
double luminance(std::uint32_t rgb) {
    auto linear = [](int c) {
        double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(red(rgb)) + 0.7152 * linear(green(rgb)) + 0.0722 * linear(blue(rgb));
}

// Rows and columns count from 1, and 0 in the state means an unknown position. The relative forms
// need a known row, so an unknown one falls through to an absolute move.
void move_to(std::string& out, WriterState& s, int row, int col) {
    if (s.row == row && s.col == col) return;
    if (s.row == row && col == 1) {
        out += '\r';
    } else if (s.row == row && s.col > 0 && col > s.col && col - s.col <= 4) {
        // Takes four bytes for these distances, less than an absolute address.
        out += "\x1b[" + std::to_string(col - s.col) + "C";
    } else if (row == 1 && col == 1) {
        out += "\x1b[H";
    } else if (col == 1) {
        out += "\x1b[" + std::to_string(row) + "H";
    } else {
        out += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
    }
    s.row = row;
    s.col = col;
}

void put_glyph(std::string& out, WriterState& s, unsigned char ch, const Caps& caps) {
    // Unicode output never enters the line-drawing set, so in_acs stays untouched here.
    if (caps.glyphs == GlyphMode::kUtf8) {
        base::append_utf8(out, base::unicode_of(ch));
        return;
    }
    char acs = caps.glyphs == GlyphMode::kAcs ? acs_char(ch) : 0;
    if (acs) acs = acs_mapped(caps.acsc, acs);
    // The locale's own character where it has one, except for box drawing,
    // which keeps to the line-drawing set; ASCII stand-ins for the rest.
    const char native = caps.locale[ch];
    bool use_acs = acs != 0 && !caps.smacs.empty() && (native == 0 || is_box_drawing(ch));
    // The switch is sent just when the set changes, so a run of line-drawing cells costs one smacs
    // and one rmacs.
    if (use_acs != s.in_acs) {
        out += use_acs ? caps.smacs : caps.rmacs;
        s.in_acs = use_acs;
    }
    out += use_acs ? acs : native != 0 ? native : ascii_char(ch);
}

// Monochrome cells whose foreground equals their background show nothing, as
// on the PC.
bool hidden(int attr, ColourMode colours) {
    // Attribute 0x77 is hidden, but 0x08 is not: the intensity bit sets the foreground apart from
    // the background.
    return colours == ColourMode::kMonochrome && (attr & 0x07) == ((attr >> 4) & 0x07) && !(attr & 0x08);
}

void put_cell(std::string& out, WriterState& s, const Cell& c, const Caps& caps) {
    if (s.attr != c.attr) {
        out += sgr_change(s.attr, c.attr, caps.colours);
        s.attr = c.attr;
    }
    put_glyph(out, s, hidden(c.attr, caps.colours) ? ' ' : c.ch, caps);
    // After the last column the terminal's cursor is in its wrap state.
    if (s.col == kCols)
        s.row = s.col = 0;
    else
        ++s.col;
}

void cursor_colour(std::string& out, WriterState& s, const Cell& under, const Caps& caps) {
    if (caps.colours == ColourMode::kMonochrome || caps.cursor_colour_before.empty()) return;
    std::uint32_t rgb = cursor_rgb(under.attr);
    // Sent again just when the colour differs from the last one sent, so moving over cells of one
    // foreground costs nothing.
    if (s.cursor_rgb == rgb) return;
    char spec[24];
    std::snprintf(spec, sizeof spec, "rgb:%02x/%02x/%02x", red(rgb), green(rgb), blue(rgb));
    out += caps.cursor_colour_before + spec + caps.cursor_colour_after;
    s.cursor_rgb = rgb;
}

// Position, shape and colour are set before the cursor is shown, so it does not appear with old
// settings. A hidden cursor is not moved, and its shape and colour wait until it is visible.
void cursor_bytes(std::string& out, WriterState& s, const Screen& want, const Cursor& cur, const Caps& caps) {
    if (cur.visible) {
        move_to(out, s, cur.row, cur.col);
        if (s.shape != static_cast<int>(cur.insert)) {
            out += cur.insert ? caps.cursor_insert_shape : caps.cursor_overwrite_shape;
            s.shape = cur.insert;
        }
        cursor_colour(out, s, want[static_cast<std::size_t>(cell_index(cur.row, cur.col))], caps);
        // An invalid state says nothing about visibility, so the sequence is then sent regardless.
        if (!s.cursor_valid || !s.cursor.visible) out += "\x1b[?25h";
    } else if (!s.cursor_valid || s.cursor.visible) {
        out += "\x1b[?25l";
    }
    s.cursor = cur;
    s.cursor_valid = true;
}

}  // namespace

ColourMode colour_mode(int colours, bool truecolour, bool pc) {
    // Needs 256 colours even for truecolour; without the pc choice such a terminal falls to the
    // 16-colour mode.
    if (colours >= 256 && pc) return truecolour ? ColourMode::kDirect : ColourMode::kCube;
    if (colours >= 16) return ColourMode::kSixteen;
    if (colours >= 8) return ColourMode::kEight;
    return ColourMode::kMonochrome;
}

std::uint32_t pc_rgb(int colour) {
    int r = colour & 4 ? 0xAA : 0, g = colour & 2 ? 0xAA : 0, b = colour & 1 ? 0xAA : 0;
    if (colour == 6) g = 0x55;  // brown, not dark yellow
    // Intensity lifts every channel, so 8 is dark grey 555555 and 14 is yellow FFFF55; the brown
    // exception applies to 6 alone.
    if (colour & 8) r += 0x55, g += 0x55, b += 0x55;
    return rgb_of(r, g, b);
}

int nearest_256(std::uint32_t rgb) {
    // Entries 0-15 are left out, since their colours vary with the terminal's palette. On a tie
    // the lower index stays: AAAAAA finds 248, grey 168, nearer than the cube's 175.
    int best = 16;
    for (int i = 17; i < 256; ++i)
        if (distance(palette_256(i), rgb) < distance(palette_256(best), rgb)) best = i;
    return best;
}

std::uint32_t cursor_rgb(int attr) {
    std::uint32_t fg = pc_rgb(attr & 0x0F), bg = pc_rgb((attr >> 4) & 0x07);
    // With equal colours a cursor in the foreground colour would vanish, so the better contrast of
    // white or black is taken: on AAAAAA white has about 2.3 and black about 9, giving black.
    if (fg != bg) return fg;
    // Contrast ratios of white and of black against the background.
    double l = luminance(bg);
    return 1.05 / (l + 0.05) >= (l + 0.05) / 0.05 ? rgb_of(255, 255, 255) : rgb_of(0, 0, 0);
}

std::string sgr(int attr, ColourMode colours) {
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    bool blink = attr & 0x80;
    // The leading 0 clears bold, blink, underline and reverse, so the result does not depend on
    // the attribute before.
    std::string out = "\x1b[0";
    if (pc_values(colours)) {
        out += ";" + foreground_param(fg, colours) + ";" + pc_colour_param(48, bg, colours);
    } else if (colours == ColourMode::kSixteen) {
        out += ";" + foreground_param(fg, colours) + ";" + std::to_string(40 + ansi_colour(bg));
    } else if (colours == ColourMode::kEight) {
        // Bold stands in for the intensity bit, as there are just eight foregrounds: attribute
        // 0x1E gives 0;1;33;44.
        if (fg >= 8) out += ";1";
        out += ";" + std::to_string(30 + ansi_colour(fg & 7));
        out += ";" + std::to_string(40 + ansi_colour(bg));
    } else {
        // Monochrome: a light background is reverse video, blue on black the
        // underline of a monochrome adapter, intensity bold.
        if ((fg & 8) && (fg & 7)) out += ";1";
        if (bg != 0) out += ";7";
        if (bg == 0 && (fg & 7) == 1) out += ";4";
    }
    if (blink) out += ";5";
    out += "m";
    return out;
}

// The -1 values match no real attribute, shape or colour, and position 0 no real cell, so each is
// sent afresh. The remembered screen may stay, as shown_valid guards it.
void invalidate(WriterState& state) {
    state.shown_valid = false;
    state.attr = -1;
    state.row = state.col = 0;
    state.in_acs = false;
    state.cursor_valid = false;
    state.shape = -1;
    state.cursor_rgb = -1;
}

std::string render(WriterState& s, const Screen& want, const Cursor& cur, const Caps& caps) {
    std::string out;
    bool repaint = !s.shown_valid;
    if (repaint) {
        // Attributes are reset before the clear, because many terminals erase with the current
        // background colour.
        out += "\x1b[0m\x1b[H\x1b[2J";
        s.attr = -1;
        s.row = s.col = 1;
    }
    bool drew = false;
    for (int r = 1; r <= kRows; ++r) {
        const Cell* row_want = &want[(r - 1) * kCols];
        const Cell* row_shown = &s.shown[(r - 1) * kCols];
        // The damaged span of the row.
        int first = 0, last = -1;
        for (int c = 0; c < kCols; ++c) {
            if (repaint || !(row_want[c] == row_shown[c])) {
                if (last < 0) first = c;
                last = c;
            }
        }
        for (int c = first; c <= last; ++c) {
            if (!repaint && row_want[c] == row_shown[c]) continue;
            // The cursor is hidden before the first changed cell so that it does not flicker
            // across the screen; a frame without changes skips this.
            if (!drew && s.cursor_valid && s.cursor.visible) out += "\x1b[?25l";
            // Recording it as hidden makes cursor_bytes show it again at the end.
            if (!drew) s.cursor.visible = false;
            drew = true;
            // Cells left in between are written through when that is shorter
            // than a cursor move.
            int col = c + 1;
            // With columns 10 and 13 changed, the state is at 11 after the first; writing 11 and
            // 12 again takes two bytes in plain ASCII against four for a move.
            if (s.row == r && s.col > 0 && col > s.col && col - s.col <= 3) {
                bool same_attr = true;
                // A gap cell of another attribute would need colour sequences, which cost more
                // than the move saves.
                for (int g = s.col; g < col; ++g) same_attr = same_attr && row_want[g - 1].attr == s.attr;
                if (same_attr)
                    for (int g = s.col; g < col; ++g) put_cell(out, s, row_want[g - 1], caps);
            }
            // Adds nothing when the gap was written through, as the position already matches.
            move_to(out, s, r, col);
            put_cell(out, s, row_want[c], caps);
        }
    }
    // Leave the line-drawing set before returning, or text written later by others would come out
    // as line pieces.
    if (s.in_acs) {
        out += caps.rmacs;
        s.in_acs = false;
    }
    // Recorded before the bytes are sent: a caller that fails to send them has to invalidate the
    // state.
    s.shown = want;
    s.shown_valid = true;
    cursor_bytes(out, s, want, cur, caps);
    return out;
}

}  // namespace platform::terminal
