#pragma once
// A headless screen over a fresh temporary directory,
// for the path and file choosers.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "dialog_screen.h"
#include "os/directories.h"
#include "os/drives.h"
#include "os/name_match.h"
#include "support/temp_dir.h"

namespace dialog_test {

class ChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::reset();
        os::reset_drive_table();
        // A blank page, so that the wrapped text of a box reads back whole.
        before = platform::video();
        dir = os::dos_directory_of(std::filesystem::canonical(tmp.path()).string()) + "\\";
        for (char& c : dir) c = os::fold_case(c);
    }
    void TearDown() override { os::reset_drive_table(); }

    // Whether the screen shows the text anywhere, as a wrapped message box
    // shows it: frame and scroll-bar characters and line ends count as
    // blanks, and runs of blanks as one.
    static bool shows(const std::string& utf8) {
        return flowing(hl::screen_text()).find(flowing(utf8)) != std::string::npos;
    }

    static std::string flowing(std::string text) {
        for (const char* mark : {"│", "║", "↑", "↓", "░", "▒", "▓", "\n"}) {
            const std::string m(mark);
            for (std::size_t at = text.find(m); at != std::string::npos; at = text.find(m, at))
                text.replace(at, m.size(), " ");
        }
        std::string out;
        for (char c : text)
            if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
        return out;
    }

    test_support::TempDir tmp;
    std::string dir;  // the temporary directory as a DOS path in capitals, ending in "\"
    platform::Screen before;
};

}  // namespace dialog_test
