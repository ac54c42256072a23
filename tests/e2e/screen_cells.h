#pragma once
// A terminal's screen as cells, read back from the text-with-SGR form that
// tmux's capture-pane -e and xterm's print-everything both give.
#include <string>
#include <vector>

namespace e2e {

struct Style {
    // Colours: -1 default, 0-255 the terminal's palette, kRgb | 0xRRGGBB direct.
    static constexpr int kRgb = 1 << 24;
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool underline = false;
    bool reverse = false;
    bool blink = false;
    friend bool operator==(const Style&, const Style&) = default;
};

struct PaneCell {
    std::string ch;  // one UTF-8 character
    Style style;
};

using Pane = std::vector<std::vector<PaneCell>>;  // [row 0-based][col 0-based]

// Parses the lines into cells: SGR with ";" or ":" parameters, the
// line-drawing set between SO and SI; other escapes and carriage returns are
// skipped.
Pane parse_capture(const std::string& text);

// The characters of one row (1-based), joined.
std::string row_text(const Pane& pane, int row);

}  // namespace e2e
