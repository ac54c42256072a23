/*
 * Turns caption lists and a selector into placed key caps, without touching the screen.
 * parse_fkey_list splits file text into entries; layout_fkeys strips the row prefix from the
 * selector and passes the remaining codes through the file's entries and then the built-in table.
 * Both passes share one string of wanted codes, from which take_from removes what it settles, so
 * the order of the passes gives the file precedence. Widths are counted in bytes, one per screen
 * column.
 */
#include "ui/widgets/function_key_list.h"

#include <algorithm>
#include <cstdlib>

#include "base/cp437.h"

namespace widgets {

using base::operator""_cp;

namespace {

constexpr int kDefaultRow = 23;

// One field by the INPUT rules: leading blanks skipped; a quoted field runs to
// the closing quote and what follows it up to the comma is dropped; a plain
// field runs to the comma with trailing blanks removed.
std::string next_field(const std::string& line, std::size_t& pos) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    std::string field;
    if (pos < line.size() && line[pos] == '"') {
        const auto close = line.find('"', pos + 1);
        // Without a closing quote the field takes the rest of the line.
        const auto end = close == std::string::npos ? line.size() : close;
        field = line.substr(pos + 1, end - pos - 1);
        const auto comma = line.find(',', end);
        pos = comma == std::string::npos ? line.size() : comma + 1;
        return field;
    }
    const auto comma = line.find(',', pos);
    const auto end = comma == std::string::npos ? line.size() : comma;
    field = line.substr(pos, end - pos);
    // Going one past the end stops split_fields. After a trailing comma pos equals the length
    // instead, so "A,B," still yields a third, empty field.
    pos = comma == std::string::npos ? line.size() + 1 : comma + 1;
    const auto last = field.find_last_not_of(" \t");
    field.erase(last == std::string::npos ? 0 : last + 1);
    return field;
}

std::vector<std::string> split_fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t pos = 0;
    while (pos <= line.size()) fields.push_back(next_field(line, pos));
    return fields;
}

// VAL: the leading number of the text, 0 when there is none.
int leading_number(const std::string& s) { return static_cast<int>(std::strtol(s.c_str(), nullptr, 10)); }

bool is_group(const std::string& cap) { return cap.size() >= 2 && cap.front() == '[' && cap.back() == ']'; }

std::string expand_cap(const std::string& cap) {
    if (cap == "~A") return std::string("↑  ↓"_cp);
    if (cap == "~a") return std::string("↑→←↓"_cp);
    return cap;
}

FkeyPlacement place(const FkeyEntry& e) {
    FkeyPlacement p{e.code[0], expand_cap(e.cap), e.label, e.column};
    // Centres the shorter text and puts an odd blank on its right: "Esc" over "Cancel" has width 6
    // and left 1, and becomes " Esc  ".
    std::string& shorter = p.cap.size() < p.label.size() ? p.cap : p.label;
    const std::size_t width = std::max(p.cap.size(), p.label.size());
    const std::size_t left = (width - shorter.size()) / 2;
    shorter = std::string(left, ' ') + shorter + std::string(width - shorter.size() - left, ' ');
    return p;
}

bool fits(const FkeyPlacement& p) {
    // Column 75 with width 6 ends exactly on 80 and is kept; a column that did not parse is 0 and
    // is refused.
    return p.column >= 1 && p.column + static_cast<int>(p.cap.size()) - 1 <= 80;
}

// Walks one table against the codes still wanted.
void take_from(const std::vector<FkeyEntry>& table, std::string& wanted, FkeyBar& bar) {
    for (const FkeyEntry& e : table) {
        if (wanted.empty()) return;
        if (e.code.empty() || wanted.find(e.code[0]) == std::string::npos) continue;
        if (is_group(e.cap)) {
            // The group's own code goes before its letters come in. The cap "[PN]" for code G
            // turns "AG" into "APN", and entries further down, or the next table, supply P and N.
            wanted.erase(std::remove(wanted.begin(), wanted.end(), e.code[0]), wanted.end());
            // A letter already wanted is not added twice: each code is drawn once anyway.
            for (char c : e.cap.substr(1, e.cap.size() - 2))
                if (wanted.find(c) == std::string::npos) wanted.push_back(c);
            continue;
        }
        FkeyPlacement p = place(e);
        // The code stays wanted, so a later entry or table can still supply it.
        if (!fits(p)) continue;
        // Erasing every copy keeps a repeated code, or a second entry for it, from being drawn
        // again.
        wanted.erase(std::remove(wanted.begin(), wanted.end(), e.code[0]), wanted.end());
        bar.keys.push_back(std::move(p));
    }
}

}  // namespace

std::vector<FkeyEntry> parse_fkey_list(const std::string& text) {
    std::vector<FkeyEntry> entries;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines and a DOS end-of-file mark (Ctrl+Z) hold no entry.
        if (line.find_first_not_of(" \t\x1A") == std::string::npos) continue;
        const auto f = split_fields(line);
        // Fields past the fourth are ignored.
        if (f.size() < 4 || f[0].empty()) continue;
        entries.push_back({f[0], f[1], f[2], leading_number(f[3])});
    }
    return entries;
}

const std::vector<FkeyEntry>& builtin_fkeys() {
    // Built on the first call and kept, so the returned reference stays valid. Codes differ by
    // case: "N" is Next, "n" is No.
    static const std::vector<FkeyEntry> table = {
        {"A", "~A", "Move", 70},
        {"a", "~a", "Move", 70},
        {"C", "Esc", "Cancel", 75},
        {"F", std::string("◄──┘Enter"_cp), "Continue", 51},
        {"N", "PgDn", "Next", 60},
        {"o", std::string("◄──┘"_cp), "Ok", 51},
        {"P", "PgUp", "Prev", 65},
        {"Q", "Esc", "Quit", 77},
        {"S", std::string("◄──┘"_cp), "Select", 41},
        {"s", "Esc", "Stop", 77},
        {"T", std::string("TAB─►"_cp), "Next", 48},
        {"t", std::string("TAB◄─"_cp), "Prev", 54},
        {"y", std::string("◄──┘"_cp), "Yes", 35},
        {"n", "Esc", "No", 45},
    };
    return table;
}

FkeyBar layout_fkeys(const std::string& selector, const std::vector<FkeyEntry>& file_entries) {
    FkeyBar bar;
    std::string wanted = selector;
    if (!wanted.empty() && wanted[0] == '+') {
        // The prefix is a fixed three characters: "+05AP" gives row 5 and "AP", while "+5AP" gives
        // row 5 but leaves only "P".
        const int row = leading_number(wanted.substr(1, 2));
        // Both bar rows must stay on the screen.
        bar.row = (row >= 1 && row <= 24) ? row : kDefaultRow;
        wanted.erase(0, std::min<std::size_t>(3, wanted.size()));
    }
    take_from(file_entries, wanted, bar);
    take_from(builtin_fkeys(), wanted, bar);
    return bar;
}

}  // namespace widgets
