#pragma once
// Helpers for driving toolkit dialogs headless and reading the screen back.
#include <algorithm>
#include <string>

#include "base/cp437.h"
#include "ui/platform/headless.h"
#include "ui/platform/screen.h"
#include "ui/platform/shared_state.h"

namespace dialog_test {

namespace hl = platform::headless;

// Columns from..to of a screen row, as UTF-8.
inline std::string row_text(int row, int from, int to) {
    const std::string cp = base::to_cp437(hl::screen_line(row));
    return base::to_utf8(
        cp.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1)));
}

// The screen from (row, col) over as many cells as expected has characters,
// so that a test names the text it expects once.
inline std::string text_at(int row, int col, const std::string& expected_utf8) {
    const int n = static_cast<int>(base::to_cp437(expected_utf8).size());
    return row_text(row, col, col + n - 1);
}

// A patterned screen, so that a missing restore or a stray write shows.
inline void fill_pattern() {
    for (int r = 1; r <= platform::kRows; ++r)
        for (int c = 1; c <= platform::kCols; ++c)
            platform::cell(r, c) = platform::Cell{static_cast<std::uint8_t>('a' + (r + c) % 26),
                                                  static_cast<std::uint8_t>((r * 3 + c) & 0x7F)};
}

inline int count_tones(int hz) {
    const auto s = hl::sounds();
    return static_cast<int>(std::count_if(s.begin(), s.end(), [&](const platform::SoundEvent& x) {
        return x.kind == platform::SoundKind::kTone && x.frequency_hz == hz;
    }));
}

inline int count_bells() {
    const auto s = hl::sounds();
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](const platform::SoundEvent& x) {
        return x.kind == platform::SoundKind::kBell;
    }));
}

}  // namespace dialog_test
