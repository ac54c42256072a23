#pragma once
// What the headless screen showed between two reads: every frame presented
// since the reset, so that a box that came and went is seen too.
#include <initializer_list>
#include <string>
#include <string_view>

#include "ui/platform/headless.h"

namespace jobs_test {

// Whether one frame presented since the reset showed all the texts at once.
inline bool shown_together(std::initializer_list<std::string_view> texts) {
    for (const auto& frame : platform::headless::frames()) {
        std::string all;
        for (int row = 1; row <= 25; ++row) all += frame.line(row) + "\n";
        bool every = true;
        for (std::string_view t : texts) every = every && all.find(t) != std::string::npos;
        if (every) return true;
    }
    return false;
}

}  // namespace jobs_test
