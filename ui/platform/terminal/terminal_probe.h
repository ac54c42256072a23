#pragma once
// What a terminal can do beyond what its terminfo entry says: asked of the
// terminal itself (XTGETTCAP, XTVERSION, DA2) and read from the variables
// terminals set for their programs. Pure: the backend sends the questions and
// hands the answers in.
#include <string>
#include <string_view>

namespace platform::terminal {

// The questions, the primary device attributes last: every terminal answers
// those, so their answer tells that all answers have come.
std::string probe_questions();

struct ProbeAnswers {
    int colours = 0;             // XTGETTCAP colors; 0 unanswered
    bool rgb = false;            // XTGETTCAP RGB answered
    bool cursor_colour = false;  // XTGETTCAP Cs answered
    std::string version;         // XTVERSION, e.g. "XTerm(388)"
    int da2 = -1;                // the terminal type of the DA2 answer
    bool complete = false;       // the DA1 answer has come
    std::string rest;            // bytes after it: keys typed meanwhile
};

// Reads the answers in what has come so far (all of it, each time).
ProbeAnswers read_answers(std::string_view bytes);

// The variables terminals set (XTERM_VERSION, MLTERM, VTE_VERSION,
// KONSOLE_VERSION, KITTY_WINDOW_ID), and whether the program runs inside
// tmux or GNU screen, whose variables belong to the terminal outside.
struct TerminalEnv {
    bool xterm = false;
    bool mlterm = false;
    bool vte = false;
    bool konsole = false;
    bool kitty = false;
    bool multiplexer = false;
};
TerminalEnv terminal_env();

struct Abilities {
    int colours = 0;             // 256 when the terminal takes 256-colour SGR, else 0
    bool truecolour = false;     // it takes 24-bit SGR
    bool cursor_colour = false;  // it takes OSC 12 and OSC 112
};

Abilities abilities(const ProbeAnswers& answers, const TerminalEnv& env);

// The PC's 16 colours as the terminal's palette (OSC 4, or the Linux
// console's own ESC ] P), and what gives the terminal its own back.
std::string pc_palette(bool console);
std::string palette_reset(bool console);

}  // namespace platform::terminal
