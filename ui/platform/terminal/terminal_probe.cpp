/*
 * Builds the query string for a terminal, parses the bytes that come back and turns them, with
 * some environment variables, into a set of colour and cursor abilities. Capability names and
 * values travel as hex inside device control strings, so the parser splits the byte stream into
 * sequences first and decodes afterwards. The parser keeps nothing between calls, so a caller can
 * pass a longer buffer again until the result is complete. The palette strings at the end are
 * independent of the probing.
 */
#include "ui/platform/terminal/terminal_probe.h"

#include <cstdio>
#include <cstdlib>

#include "ui/platform/terminal/writer.h"

namespace platform::terminal {

namespace {

constexpr std::string_view kStringEnd = "\x1b\\";

std::string hex_of(std::string_view text) {
    std::string out;
    char two[3];
    for (char c : text) {
        // Without the cast a byte above 0x7F could sign-extend and print as eight digits,
        // overrunning the two that fit.
        std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(c));
        out += two;
    }
    return out;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes pairs, so "524742" gives "RGB". One bad digit voids the whole text, and an odd last
// digit is dropped.
std::string text_of_hex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        int hi = hex_digit(hex[i]), lo = hex_digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return "";
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

// One XTGETTCAP answer for a capability: "name=value" in hex, or the name alone.
void capability(std::string_view body, ProbeAnswers& a) {
    // With no '=' the position is npos, and substr then takes the whole body as the name.
    std::size_t eq = body.find('=');
    std::string name = text_of_hex(body.substr(0, eq));
    std::string value = eq == std::string_view::npos ? "" : text_of_hex(body.substr(eq + 1));
    if (name == "colors" || name == "Co") a.colours = std::atoi(value.c_str());
    if (name == "RGB") a.rgb = true;
    if (name == "Cs") a.cursor_colour = true;
}

// DCS answers: ESC P 1 + r ... (a known capability) and ESC P > | ... (XTVERSION).
void device_string(std::string_view body, ProbeAnswers& a) {
    if (body.substr(0, 3) == "1+r") {
        std::string_view caps = body.substr(3);
        // The last item sets end to the size, which moves at one past it and ends the loop; an
        // empty list still makes one harmless call with an empty name.
        for (std::size_t at = 0; at <= caps.size();) {
            std::size_t end = caps.find(';', at);
            if (end == std::string_view::npos) end = caps.size();
            capability(caps.substr(at, end - at), a);
            at = end + 1;
        }
    } else if (body.substr(0, 2) == ">|") {
        a.version = std::string(body.substr(2));
    }
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

std::string probe_questions() {
    std::string out;
    for (const char* cap : {"colors", "RGB", "Cs"}) out += "\x1bP+q" + hex_of(cap) + std::string(kStringEnd);
    // XTVERSION, DA2 and DA1 in that order; read_answers stops at the DA1 answer, so a question
    // placed after it would have its answer taken for typed keys.
    return out + "\x1b[>0q\x1b[>c\x1b[c";
}

ProbeAnswers read_answers(std::string_view bytes) {
    ProbeAnswers a;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i] != '\x1b' || i + 1 >= bytes.size()) {
            ++i;
            continue;
        }
        if (bytes[i + 1] == 'P') {
            std::size_t end = bytes.find(kStringEnd, i + 2);
            // The string has not fully arrived: stop with complete still false, and the next call
            // reads it again from the start.
            if (end == std::string_view::npos) break;
            device_string(bytes.substr(i + 2, end - (i + 2)), a);
            i = end + kStringEnd.size();
            continue;
        }
        if (bytes[i + 1] == '[' && i + 2 < bytes.size() && (bytes[i + 2] == '?' || bytes[i + 2] == '>')) {
            std::size_t end = bytes.find('c', i + 3);
            if (end == std::string_view::npos) break;
            std::string_view params = bytes.substr(i + 3, end - (i + 3));
            // The 'c' found may belong to something later, such as a typed letter after another
            // private sequence. Skip just the introducer then, so that the bytes in between are
            // still scanned.
            if (params.find_first_not_of("0123456789;") != std::string_view::npos) {
                i += 2;
                continue;
            }
            if (bytes[i + 2] == '>') {
                // atoi stops at the first semicolon: "41;388;0" gives 41, the terminal type.
                a.da2 = std::atoi(std::string(params).c_str());
            } else {
                a.complete = true;
                a.rest = std::string(bytes.substr(end + 1));
                return a;
            }
            i = end + 1;
            continue;
        }
        i += 2;
    }
    return a;
}

TerminalEnv terminal_env() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        // A variable set to the empty string counts as unset.
        return v != nullptr && *v != '\0';
    };
    return TerminalEnv{.xterm = set("XTERM_VERSION"),
                       .mlterm = set("MLTERM"),
                       .vte = set("VTE_VERSION"),
                       .konsole = set("KONSOLE_VERSION"),
                       .kitty = set("KITTY_WINDOW_ID"),
                       .multiplexer = set("TMUX") || set("STY")};
}

// Answers count everywhere, but the variables are ignored inside a multiplexer, where they
// describe the outer terminal. Konsole is known by its variable alone.
Abilities abilities(const ProbeAnswers& answers, const TerminalEnv& env) {
    // Terminal types of the DA2 answer: xterm 41, mlterm 24, VTE 65, rxvt-unicode 85.
    const bool xterm =
        starts_with(answers.version, "XTerm(") || answers.da2 == 41 || (env.xterm && !env.multiplexer);
    const bool kitty = starts_with(answers.version, "kitty") || (env.kitty && !env.multiplexer);
    const bool vte = answers.da2 == 65 || (env.vte && !env.multiplexer);
    const bool konsole = env.konsole && !env.multiplexer;
    const bool others = answers.da2 == 24 || answers.da2 == 85 || (env.mlterm && !env.multiplexer);
    Abilities out;
    out.truecolour = answers.rgb || kitty || vte || konsole;
    // The whole chain of || is the condition of the ?:, so a DA2 type of 41 gives 256 colours
    // without claiming truecolour.
    out.colours = answers.colours >= 256 || out.truecolour || xterm || others ? 256 : 0;
    out.cursor_colour = answers.cursor_colour || xterm || kitty || vte;
    return out;
}

std::string pc_palette(bool console) {
    // The console takes one complete sequence per colour; elsewhere a single OSC 4 carries all 16
    // pairs and is closed by BEL. PC blue, 1, becomes entry 4: ";4;rgb:00/00/aa".
    std::string out = console ? "" : "\x1b]4";
    char entry[32];
    for (int pc = 0; pc < 16; ++pc) {
        // The terminal's entry of the PC colour: red and blue bits swapped.
        const int index = (pc & 0x0A) | ((pc & 1) << 2) | ((pc & 4) >> 2);
        const std::uint32_t rgb = pc_rgb(pc);
        const unsigned r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
        // The console form has a fixed length of seven hex digits, so it needs no terminator; the
        // index, at most 15, fits in one.
        if (console)
            std::snprintf(entry, sizeof entry, "\x1b]P%x%02x%02x%02x", index, r, g, b);
        else
            std::snprintf(entry, sizeof entry, ";%d;rgb:%02x/%02x/%02x", index, r, g, b);
        out += entry;
    }
    return console ? out : out + "\x07";
}

std::string palette_reset(bool console) { return console ? "\x1b]R" : "\x1b]104\x07"; }

}  // namespace platform::terminal
