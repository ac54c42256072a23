/*
 * Holds the menu bar text and the built-in menus as constant tables, and copies them into the
 * MenuTables that the menu loop works on. Menus and items are numbered from 1 there, and commands
 * are found by those numbers, so a position in these tables is also an item's identity.
 */
#include "shell/menus.h"

#include <string_view>

namespace shell {

namespace {

// The definition lines, read in order: a header (item count, width) per menu,
// then per item its text, hot-letter position, enabled flag and mark.
struct ItemLine {
    std::string_view text;
    std::int16_t hot, enabled, mark;
};
struct MenuLine {
    std::int16_t count, width;
};

constexpr MenuLine kHeaders[kMenuCount] = {{10, 20}, {2, 21}, {6, 30}, {3, 19}, {3, 10}};

// The items carry no menu number: the counts in kHeaders alone decide where a menu ends. File
// takes the first 10 and Jobs the next 2, so "Daily Activity" is item 1 of menu 3. Inserting an
// item renumbers those after it in its menu.
constexpr ItemLine kItems[] = {
    {"Back-up data", 1, 1, 0},
    {"Restore data", 1, 1, 0},
    {"Format floppies", 1, 1, 0},
    {"~", 0, 0, 0},
    {"Year-end Close-out", 1, 1, 0},
    {"~", 0, 0, 0},
    {"Rebuild indices", 9, 1, 0},
    {"Import jobs", 2, 1, 0},
    {"~", 0, 0, 0},
    {"Exit", 2, 1, 0},
    {"General Information", 1, 1, 0},
    {"Costs & Estimates", 1, 1, 0},
    {"Daily Activity", 1, 1, 0},
    {"Job Status", 1, 1, 0},
    {"Summarized Monthly Bid Sheet", 1, 1, 0},
    {"Work On-hand/Completed", 1, 1, 0},
    {"WIP Schedule", 2, 1, 0},
    {"Bid History", 1, 1, 0},
    {"Fiscal Year", 1, 1, 0},
    {"Operating choices", 1, 1, 0},
    {"Printer", 1, 1, 0},
    {"Index", 1, 1, 0},
    {"~", 0, 0, 0},
    {"About...", 1, 1, 0},
};

// The counts are written out again here, so a change in kHeaders has to be repeated by hand.
static_assert(std::size(kItems) == 10 + 2 + 6 + 3 + 3);
}  // namespace

std::string menu_bar_line() {
    std::string line = "  File  Jobs  Reports  Preferences";
    line.resize(73, ' ');
    line += "Help   ";
    return line;
}

void read_menu_definitions(widgets::MenuTables& t) {
    // Runs on across the menus and is not reset for each one.
    std::size_t next = 0;
    for (int m = 1; m <= kMenuCount; ++m) {
        t.counts[m] = kHeaders[m - 1].count;
        t.widths[m] = kHeaders[m - 1].width;
        t.title_hot[m] = 1;
        for (int i = 1; i <= t.counts[m]; ++i) {
            const ItemLine& line = kItems[next++];
            t.texts[m][i] = std::string(line.text);
            t.hot[m][i] = line.hot;
            t.enabled[m][i] = line.enabled;
            t.marks[m][i] = line.mark;
        }
    }
}

}  // namespace shell
