#pragma once
// Headless screen, colours and a model of the job files for the screen tests.
#include <gtest/gtest.h>

#include <string>

#include "data/config.h"
#include "jobs/job_screens.h"
#include "model_files.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/shared_state.h"

namespace jobs_test {

// The characters of a screen row from a column on, as CP437.
inline std::string text_at(int row, int col, int width) {
    std::string s;
    for (int c = col; c < col + width; ++c) s += static_cast<char>(platform::headless::char_at(row, c));
    return s;
}

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::headless::reset();
        platform::fill_colour_table(platform::colour_table);
        data::reset_config();
        data::current_fiscal_year = 1994;
        files = model.files();
    }
    // Types text and then the keys given as codes.
    static void type(const std::string& text, std::initializer_list<int> then = {}) {
        platform::headless::push_keys(text);
        for (int k : then) platform::headless::push_key(k);
    }
    static void keys(std::initializer_list<int> codes) {
        for (int k : codes) platform::headless::push_key(k);
    }
    static bool on_screen(const std::string& utf8) {
        return platform::headless::screen_text().find(utf8) != std::string::npos;
    }
    // Adds n one-line jobs W94001 ... with bids, every third without one.
    void add_jobs(int n) {
        for (int i = 1; i <= n; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "W94%03d0", i);
            model.add(line(code, "Job " + std::to_string(i), 'P', i % 3 == 0 ? 0 : 100.0 * i, 1, 5, 1994));
        }
    }
    // Runs a screen over the keys queued; the script must end the screen.
    void run_screen(void (*screen)(jobs::JobFiles&)) {
        try {
            screen(files);
        } catch (const platform::headless::ScriptExhausted&) {
            ADD_FAILURE() << "the screen still waits:\n" << platform::headless::screen_text();
        }
    }
    // Runs a screen until it waits with the script used up, leaving its boxes drawn.
    void run_until_waiting(void (*screen)(jobs::JobFiles&)) {
        EXPECT_THROW(screen(files), platform::headless::ScriptExhausted);
    }
    static int bells() {
        int n = 0;
        for (const auto& s : platform::headless::sounds()) n += s.kind == platform::SoundKind::kBell;
        return n;
    }
    // The six-character job number shown at a list row (mode 1).
    std::string number_at(int row) const { return text_at(row, 3, 6); }

    ModelFiles model;
    jobs::JobFiles files;
};

}  // namespace jobs_test
