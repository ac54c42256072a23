#pragma once
// What the back-up and restore screen tests share: a data directory made
// current, a floppy folder mapped as drive A:, the headless screen, and the
// files of a directory read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "../ui/widgets/dialog_screen.h"
#include "base/status.h"
#include "data/config.h"
#include "data/unflushed_marker.h"
#include "keyfile/manager_state.h"
#include "maint/transfer_options.h"
#include "os/drives.h"
#include "support/machine_figures.h"
#include "support/temp_dir.h"
#include "tools/sample.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"
#include "ui/platform/shared_state.h"

namespace transfer_test {

namespace fs = std::filesystem;
namespace hl = platform::headless;
using dialog_test::row_text;
using dialog_test::text_at;
using maint::TransferResult;

// An empty 360 kB floppy: 362,496 bytes free and in all.
inline constexpr std::uint64_t kDisk360 = 362'496;

inline fs::path made(const fs::path& dir) {
    fs::create_directories(dir);
    return dir;
}

// Every entry of a directory, a directory as "<dir>": name -> bytes.
inline std::map<std::string, std::string> entries_of(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out[e.path().filename().string()] = e.is_directory() ? "<dir>" : test_support::read_file(e.path());
    return out;
}

// Text as a wrapped message box shows it: frame characters and line ends as
// blanks, and runs of blanks as one.
inline std::string flowing(std::string text) {
    for (const char* mark : {"│", "║", "\n"}) {
        const std::string m(mark);
        for (std::size_t at = text.find(m); at != std::string::npos; at = text.find(m, at))
            text.replace(at, m.size(), " ");
    }
    std::string out;
    for (char c : text)
        if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    return out;
}

inline bool shows(const std::string& utf8) {
    return flowing(hl::screen_text()).find(flowing(utf8)) != std::string::npos;
}

// Whether any screen the user saw (any frame presented) showed the words.
inline bool was_shown(const std::string& utf8) {
    for (const hl::Frame& f : hl::frames()) {
        std::string text;
        for (int row = 1; row <= platform::kRows; ++row) text += f.line(row) + "\n";
        if (flowing(text).find(flowing(utf8)) != std::string::npos) return true;
    }
    return false;
}

// The screen but for the function-key bar, which the commands leave as "FC"
// for the dispatch to put back with the rest.
inline bool same_but_key_bar(const platform::Screen& a, const platform::Screen& b) {
    for (int row = 1; row <= platform::kRows; ++row) {
        if (row == 23 || row == 24) continue;
        for (int col = 1; col <= platform::kCols; ++col)
            if (!(a[static_cast<std::size_t>((row - 1) * platform::kCols + col - 1)] ==
                  b[static_cast<std::size_t>((row - 1) * platform::kCols + col - 1)]))
                return false;
    }
    return true;
}

class TransferTest : public ::testing::Test {
protected:
    test_support::TempDir root;
    fs::path data = made(root / "data");
    fs::path floppy = made(root / "A");
    test_support::ChangeDir cd{data};

    void SetUp() override {
        hl::reset();
        platform::fill_colour_table(platform::colour_table);
        data::reset_config();
        os::reset_drive_table();
        map_floppy('A', floppy);
    }
    void TearDown() override {
        os::reset_drive_table();
        keyfile::reset_index_manager();
        data::reset_unflushed_mark();
    }

    static void map_floppy(char letter, const fs::path& dir) {
        os::drive_table().drives[static_cast<std::size_t>(letter - 'A')] = {.host_dir = dir.string()};
    }

    // The job files of a sample, closed, in the data directory.
    static void write_sample(std::int64_t lines) {
        std::string error;
        ASSERT_TRUE(tools::write_sample({.lines = lines, .last_year = 1996, .seed = 7}, error)) << error;
    }

    // The command over the keys queued; the script must end it.
    template <typename Command>
    static TransferResult run(Command command) {
        try {
            return command();
        } catch (const hl::ScriptExhausted&) {
            ADD_FAILURE() << "the command still waits:\n" << hl::screen_text();
            return TransferResult::kFailed;
        }
    }

    // The key for the notice at the end, held back from the polls for Esc.
    static void close_notice_at_end() {
        hl::hold_until_idle();
        hl::push_key(platform::kEnter);
    }
};

}  // namespace transfer_test
