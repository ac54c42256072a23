/*
 * Turns captured terminal text into rows of styled cells. parse_capture walks the bytes once,
 * carrying the current style and character set along, and gives each character a copy of that
 * style. The numbers of an SGR sequence go to apply_sgr, which changes the style in order and
 * leaves extended colours to colour. Neither the style nor the character set is reset at a line
 * end, so both carry over to the next row.
 */
#include "screen_cells.h"

namespace e2e {

namespace {

// One SGR parameter with its ":" sub-parameters (-1 where one is empty).
using Param = std::vector<int>;

// A colour after 38 or 48: "5;n" / "2;r;g;b" in the following parameters, or
// the same as sub-parameters ("5:n", "2::r:g:b" with a colour space left empty).
bool colour(const std::vector<Param>& p, std::size_t& i, int& out) {
    // p[i] is the 38 or 48 itself, so it has at least one value. On failure, out and i stay as
    // they were. On success with separate parameters, i ends on the last one used: for
    // "38;5;248;1" it goes from 0 to 2, and the caller's loop goes on with the 1.
    std::vector<int> rest(p[i].begin() + 1, p[i].end());
    bool sub = !rest.empty();
    if (!sub)
        for (std::size_t k = i + 1; k < p.size() && k <= i + 4; ++k)
            rest.push_back(p[k].empty() ? -1 : p[k][0]);
    if (rest.empty()) return false;
    if (rest[0] == 5 && rest.size() >= 2) {
        out = rest[1];
        if (!sub) i += 2;
        return true;
    }
    if (rest[0] == 2) {
        // Red, green and blue are the last three sub-parameters when a colour space stands before
        // them: "2::r:g:b" has five values, so from is 2, while "2:r:g:b" has four and from is 1.
        std::size_t from = sub && rest.size() >= 5 ? rest.size() - 3 : 1;
        if (rest.size() < from + 3) return false;
        // The kRgb bit lies above the 24 colour bits, so a direct colour cannot equal a palette
        // number.
        out = Style::kRgb | rest[from] << 16 | rest[from + 1] << 8 | rest[from + 2];
        if (!sub) i += 4;
        return true;
    }
    return false;
}

void apply_sgr(Style& s, const std::vector<Param>& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        // An empty parameter counts as 0, so a bare "ESC[m" resets the style.
        int v = p[i].empty() || p[i][0] < 0 ? 0 : p[i][0];
        if (v == 0)
            s = Style{};
        else if (v == 1)
            s.bold = true;
        else if (v == 4)
            s.underline = true;
        else if (v == 5)
            s.blink = true;
        else if (v == 7)
            s.reverse = true;
        else if (v == 22)
            s.bold = false;
        else if (v == 24)
            s.underline = false;
        else if (v == 25)
            s.blink = false;
        else if (v == 27)
            s.reverse = false;
        else if (v >= 30 && v <= 37)
            s.fg = v - 30;
        else if (v >= 90 && v <= 97)
            s.fg = v - 90 + 8;
        else if (v == 39)
            s.fg = -1;
        else if (v >= 40 && v <= 47)
            s.bg = v - 40;
        else if (v >= 100 && v <= 107)
            s.bg = v - 100 + 8;
        else if (v == 49)
            s.bg = -1;
        else if (v == 38 || v == 48)
            colour(p, i, v == 38 ? s.fg : s.bg);
    }
}

// What the terminal shows for a character of its line-drawing set.
std::string line_drawing(char c) {
    switch (c) {
        case 'l':
            return "┌";
        case 'k':
            return "┐";
        case 'm':
            return "└";
        case 'j':
            return "┘";
        case 'q':
            return "─";
        case 'x':
            return "│";
        case 't':
            return "├";
        case 'u':
            return "┤";
        case 'w':
            return "┬";
        case 'v':
            return "┴";
        case 'n':
            return "┼";
        case 'a':
            return "▒";
        case '0':
            return "█";
        default:
            // Characters without an entry above stand for themselves.
            return std::string(1, c);
    }
}

}  // namespace

Pane parse_capture(const std::string& text) {
    Pane pane;
    std::vector<PaneCell> row;
    Style style;
    bool line_set = false;  // between SO and SI: the line-drawing set
    // The loop header does not advance i: each branch must step past what it has read.
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0x0e || c == 0x0f) {
            line_set = c == 0x0e;
            ++i;
            continue;
        }
        if (c == '\r') {
            ++i;
            continue;
        }
        if (c == '\n') {
            pane.push_back(std::move(row));
            // A moved-from vector has no promised contents; clear makes it surely empty for the
            // next row.
            row.clear();
            ++i;
            continue;
        }
        if (c == 0x1b && i + 1 < text.size() && text[i + 1] == '[') {
            std::size_t j = i + 2;
            std::vector<Param> params(1);
            // any tells whether the current number has a digit yet. A separator or the end without
            // one stores -1, so "1;;31" gives {1}, {-1}, {31}.
            bool any = false;
            while (j < text.size() &&
                   ((text[j] >= '0' && text[j] <= '9') || text[j] == ';' || text[j] == ':')) {
                if (text[j] == ';' || text[j] == ':') {
                    if (!any) params.back().push_back(-1);
                    if (text[j] == ';') params.emplace_back();
                    any = false;
                } else {
                    if (!any) params.back().push_back(0);
                    params.back().back() = params.back().back() * 10 + (text[j] - '0');
                    any = true;
                }
                ++j;
            }
            if (!any) params.back().push_back(-1);
            if (j < text.size() && text[j] == 'm') apply_sgr(style, params);
            // The final byte is stepped over whether or not it was an "m".
            i = j + 1;
            continue;
        }
        if (c == 0x1b) {  // other escapes: charset shifts, line sizes ("Esc # 5")
            i += i + 1 < text.size() && text[i + 1] == '#' ? 3 : 2;
            continue;
        }
        // The lead byte tells the length of a UTF-8 character: "┌" starts with 0xE2 and takes 3
        // bytes. Each character fills one cell, so indexes match columns while all characters are
        // one column wide.
        int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        std::string ch = text.substr(i, static_cast<std::size_t>(len));
        row.push_back({line_set && len == 1 ? line_drawing(ch[0]) : ch, style});
        i += static_cast<std::size_t>(len);
    }
    // A last line without a newline still becomes a row; text that ends with one gets no extra
    // empty row.
    if (!row.empty()) pane.push_back(std::move(row));
    return pane;
}

std::string row_text(const Pane& pane, int row) {
    std::string out;
    // A row outside the pane gives an empty string.
    if (row < 1 || row > static_cast<int>(pane.size())) return out;
    for (const PaneCell& c : pane[static_cast<std::size_t>(row - 1)]) out += c.ch;
    return out;
}

}  // namespace e2e
