#include "ui/platform/terminal/writer.h"

#include "base/cp437.h"

namespace platform::terminal {

namespace {

// PC colour order has the red and blue bits the other way round.
int ansi_colour(int pc) { return (pc & 2) | ((pc & 1) << 2) | ((pc & 4) >> 2); }

void move_to(std::string& out, WriterState& s, int row, int col) {
    if (s.row == row && s.col == col) return;
    if (s.row == row && col == 1) {
        out += '\r';
    } else if (s.row == row && s.col > 0 && col > s.col && col - s.col <= 4) {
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
    if (caps.glyphs == GlyphMode::utf8) {
        base::append_utf8(out, base::unicode_of(ch));
        return;
    }
    char acs = caps.glyphs == GlyphMode::acs ? acs_char(ch) : 0;
    if (acs) acs = acs_mapped(caps.acsc, acs);
    bool use_acs = acs != 0 && !caps.smacs.empty();
    if (use_acs != s.in_acs) {
        out += use_acs ? caps.smacs : caps.rmacs;
        s.in_acs = use_acs;
    }
    out += use_acs ? acs : ascii_char(ch);
}

// Monochrome cells whose foreground equals their background show nothing, as
// on the PC.
bool hidden(int attr, int colours) {
    return colours == 0 && (attr & 0x07) == ((attr >> 4) & 0x07) && !(attr & 0x08);
}

void put_cell(std::string& out, WriterState& s, const Cell& c, const Caps& caps) {
    if (s.attr != c.attr) {
        out += sgr(c.attr, caps.colours);
        s.attr = c.attr;
    }
    put_glyph(out, s, hidden(c.attr, caps.colours) ? ' ' : c.ch, caps);
    // After the last column the terminal's cursor is in its wrap state.
    if (s.col == kCols)
        s.row = s.col = 0;
    else
        ++s.col;
}

void cursor_bytes(std::string& out, WriterState& s, const Cursor& cur) {
    if (cur.visible) {
        move_to(out, s, cur.row, cur.col);
        if (s.shape != static_cast<int>(cur.insert)) {
            out += cur.insert ? "\x1b[2 q" : "\x1b[4 q";
            s.shape = cur.insert;
        }
        if (!s.cursor_valid || !s.cursor.visible) out += "\x1b[?25h";
    } else if (!s.cursor_valid || s.cursor.visible) {
        out += "\x1b[?25l";
    }
    s.cursor = cur;
    s.cursor_valid = true;
}

}  // namespace

std::string sgr(int attr, int colours) {
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    bool blink = attr & 0x80;
    std::string out = "\x1b[0";
    if (colours >= 16) {
        out += ";" + std::to_string((fg >= 8 ? 90 : 30) + ansi_colour(fg & 7));
        out += ";" + std::to_string(40 + ansi_colour(bg));
    } else if (colours >= 8) {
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

void invalidate(WriterState& state) {
    state.shown_valid = false;
    state.attr = -1;
    state.row = state.col = 0;
    state.in_acs = false;
    state.cursor_valid = false;
    state.shape = -1;
}

std::string render(WriterState& s, const Screen& want, const Cursor& cur, const Caps& caps) {
    std::string out;
    bool repaint = !s.shown_valid;
    if (repaint) {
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
            if (!drew && s.cursor_valid && s.cursor.visible) out += "\x1b[?25l";
            if (!drew) s.cursor.visible = false;
            drew = true;
            // Cells left in between are written through when that is shorter
            // than a cursor move.
            int col = c + 1;
            if (s.row == r && s.col > 0 && col > s.col && col - s.col <= 3) {
                bool same_attr = true;
                for (int g = s.col; g < col; ++g) same_attr = same_attr && row_want[g - 1].attr == s.attr;
                if (same_attr)
                    for (int g = s.col; g < col; ++g) put_cell(out, s, row_want[g - 1], caps);
            }
            move_to(out, s, r, col);
            put_cell(out, s, row_want[c], caps);
        }
    }
    if (s.in_acs) {
        out += caps.rmacs;
        s.in_acs = false;
    }
    s.shown = want;
    s.shown_valid = true;
    cursor_bytes(out, s, cur);
    return out;
}

}  // namespace platform::terminal
