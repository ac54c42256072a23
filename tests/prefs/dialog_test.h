#pragma once
// What the tests of the Preferences dialogs share: a headless screen with the
// PC colours, a mouse, 15 August 1994, the program's function-key captions
// and a help viewer that records the topics asked for; and reading the
// screen back.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "../ui/widgets/dialog_screen.h"
#include "data/config.h"
#include "os/program_path.h"
#include "prefs/help_topic.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/shared_state.h"

namespace dialog_test {

inline std::vector<std::string> g_topics;

class PreferencesDialog : public ::testing::Test {
protected:
    void SetUp() override {
        hl::reset();
        platform::fill_colour_table(platform::colour_table);
        platform::mouse_present = -1;
        data::reset_config();
        hl::set_date(8, 15, 1994);
        g_topics.clear();
        prefs::set_help_viewer([](const std::string& topic) { g_topics.push_back(topic); });
        // The function-key captions of the program's FKEY.LST.
        os::set_program_path(std::string(LW_SOURCE_DIR) + "/share/ledgerwick");
    }
    void TearDown() override {
        prefs::set_help_viewer(nullptr);
        os::set_program_path("");
    }
};

inline void keys(std::initializer_list<int> codes) {
    for (int k : codes) hl::push_key(k);
}

inline void type(const std::string& text, std::initializer_list<int> then = {}) {
    hl::push_keys(text);
    keys(then);
}

// Runs the dialog over the keys queued; the script must end it.
inline int run(int (*dialog)()) {
    try {
        return dialog();
    } catch (const hl::ScriptExhausted&) {
        ADD_FAILURE() << "the dialog still waits:\n" << hl::screen_text();
        return 0;
    }
}

// Runs the dialog until it waits with the script used up.
inline void run_until_waiting(int (*dialog)()) { EXPECT_THROW(dialog(), hl::ScriptExhausted); }

// The characters of width cells from row and column, in UTF-8.
inline std::string cells(int row, int col, int width) { return row_text(row, col, col + width - 1); }

inline bool on_screen(const std::string& utf8) { return hl::screen_text().find(utf8) != std::string::npos; }

// The error beep of fields and lists (700 Hz, then 880 Hz).
inline int beeps() { return count_tones(700); }

// A UTF-8 character n times.
inline std::string times(int n, const std::string& utf8) {
    std::string s;
    for (int i = 0; i < n; ++i) s += utf8;
    return s;
}

}  // namespace dialog_test
