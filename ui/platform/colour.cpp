#include "ui/platform/colour.h"

#include <algorithm>
#include <cctype>

#include "ui/platform/backend.h"

namespace platform {

namespace {

using Foregrounds = std::array<std::array<std::int16_t, 4>, 4>;

constexpr Foregrounds kColour{{{11, 14, 7, 1}, {15, 11, 3, 0}, {0, 15, 1, 7}, {14, 15, 0, 3}}};
constexpr Foregrounds kMono{{{15, 15, 7, 0}, {15, 15, 7, 0}, {0, 15, 0, 7}, {9, 15, 0, 7}}};

// "/M" as an argument of its own: host paths are full of "/", so a "/m"
// inside a path must not switch the colours off.
bool mono_switch() {
    for (const std::string& arg : command_line())
        if (arg.size() == 2 && arg[0] == '/' && std::toupper(static_cast<unsigned char>(arg[1])) == 'M')
            return true;
    return false;
}

}  // namespace

int colour_attr(int fg, int bg) { return fg + 16 * bg; }

void fill_colour_table(ColourTable& table) {
    const Foregrounds& values = (is_colour_display() && !mono_switch()) ? kColour : kMono;
    for (int s = 0; s < 4; ++s) {
        for (int j = 0; j < 4; ++j) table[s][j] = values[s][j];
        for (int j = 0; j < 3; ++j)
            table[s][j + 4] = static_cast<std::int16_t>(colour_attr(table[s][j], table[s][3]));
    }
}

Adapter video_adapter() { return static_cast<Adapter>(backend().adapter()); }

bool is_colour_display() { return video_adapter() > Adapter::kHercules; }

}  // namespace platform
