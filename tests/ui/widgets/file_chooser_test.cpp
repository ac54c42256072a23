/*
 * Files matching a pattern are offered in a list box, and the tests check which ones appear, how
 * their lines are laid out and which names come back. SetUp() fills the temporary directory with
 * files of known size. run() returns the chosen names once its queued keys have closed every box,
 * while show() stops at a box that is still waiting so that item() and shows() can read it.
 */
#include "ui/widgets/file_chooser.h"

#include <regex>

#include "chooser_fixture.h"
#include "ui/platform/keys.h"

namespace {

using namespace dialog_test;
using widgets::DisplayForm;
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// The list box runs from row 3, column 5; its items start on row 6 and their
// text in column 6.
class FileChooser : public ChooserTest {
protected:
    void SetUp() override {
        ChooserTest::SetUp();
        test_support::write_file(tmp / "Jobs.KTB", std::string(12288, 'j'));
        test_support::write_file(tmp / "Config.KTB", std::string(318, 'c'));
        test_support::write_file(tmp / "notes.txt", "n");
        fs::create_directories(tmp.path() / "Old.ktb");  // a directory is not listed
    }
    Names run(const std::string& pattern, DisplayForm form = DisplayForm::kNameOnly, bool several = false) {
        return widgets::choose_files(
            {.pattern = pattern, .title = "Data files", .display = form, .several = several, .mouse = -1});
    }
    void show(const std::string& pattern, DisplayForm form = DisplayForm::kNameOnly, bool several = false) {
        EXPECT_THROW(run(pattern, form, several), hl::ScriptExhausted);
    }
    // Item 1 is on row 6. The default 68 columns cover the whole line inside the frame, and a
    // smaller width cuts it from the right.
    static std::string item(int n, int width = 68) { return row_text(5 + n, 6, 5 + width); }
};

TEST_F(FileChooser, APatternInSmallLettersFindsTheFilesInAnyCase) {
    show(dir + "*.ktb");
    EXPECT_EQ(item(1).substr(0, 10), "Config.KTB");
    EXPECT_EQ(item(2).substr(0, 8), "Jobs.KTB");
    // The bottom frame directly below rows 6 and 7 proves that the list has exactly two items.
    EXPECT_EQ(row_text(8, 5, 76), "╘══════════════════════════════════════════════════════════════════════╛");
    EXPECT_FALSE(shows("notes.txt"));
    EXPECT_FALSE(shows("Old.ktb"));

    SetUp();
    // Enter takes the item the bar starts on, the first. In the next run Down moves to the second
    // before Enter.
    hl::push_key(platform::kEnter);
    EXPECT_EQ(run(dir + "*.ktb"), Names{"Config.KTB"});
    hl::push_key(platform::kDown);
    hl::push_key(platform::kEnter);
    EXPECT_EQ(run(dir + "*.KTB"), Names{"Jobs.KTB"});
    EXPECT_TRUE(platform::video() == before);
}

TEST_F(FileChooser, EachEntryShowsItsSizeDateAndTime) {
    // Resizing gives the sizes without writing the data: 200,000 / 1024 is 195.3, shown as "195
    // k", and 20 * 1024 * 1024 bytes are shown as "20 M".
    fs::resize_file(tmp.path() / "notes.txt", 200'000);
    test_support::write_file(tmp / "big.txt", "");
    fs::resize_file(tmp.path() / "big.txt", 20ull * 1024 * 1024);
    show(dir + "*.*");
    // Only the shape of date and time is tested, as the files are made during the run and their
    // times differ.
    const std::regex date(R"(.*  \d\d/\d\d/\d\d \d\d:\d\d)");
    struct Case {
        int row;
        const char* name;
        const char* size;
    } cases[] = {{1, "Config.KTB", "   318"},
                 {2, "Jobs.KTB", "12,288"},
                 {3, "big.txt", "  20 M"},
                 {4, "notes.txt", " 195 k"}};
    for (const Case& c : cases) {
        const std::string line = item(c.row);
        EXPECT_EQ(line.substr(0, std::string(c.name).size()), c.name);
        // The size is right-aligned in six columns from offset 46, which "12,288" fills exactly.
        // Two blanks and 14 characters of date and time complete the 68.
        EXPECT_EQ(line.substr(46, 6), c.size) << c.name;
        EXPECT_TRUE(std::regex_match(line, date)) << line;
    }
}

TEST_F(FileChooser, TheThreeDisplayForms) {
    // Each line holds a file name, a blank and its description, and the names match in any letter
    // case. Font.SFP has no line here, yet a description is expected for it.
    test_support::write_file(tmp / "Descript.ion", "CONFIG.KTB Zeta settings\r\njobs.ktb Alpha jobs\r\n");
    test_support::write_file(tmp / "Font.SFP", "f");
    show(dir + "*.*", DisplayForm::kNameThenDescription);
    EXPECT_EQ(item(1, 44), "Config.KTB     Zeta settings                ");
    EXPECT_EQ(item(3, 34), "Font.SFP       Soft font, portrait");
    SetUp();
    test_support::write_file(tmp / "Descript.ion", "CONFIG.KTB Zeta settings\r\njobs.ktb Alpha jobs\r\n");
    show(dir + "*.KTB", DisplayForm::kDescriptionThenName);  // sorted by description
    // The description takes 30 columns before the name, so "Alpha jobs" is followed by 20 blanks.
    EXPECT_EQ(item(1, 38), "Alpha jobs                    Jobs.KTB");
    EXPECT_EQ(item(2, 40), "Zeta settings                 Config.KTB");
    SetUp();
    test_support::write_file(tmp / "Descript.ion", "CONFIG.KTB Zeta settings\r\n");
    show(dir + "*.KTB", DisplayForm::kNameOnly);
    EXPECT_FALSE(shows("Zeta"));
}

TEST_F(FileChooser, SeveralFilesAreTagged) {
    // Two blanks tag two different files, so a blank tags the current item and also moves on to
    // the next.
    hl::push_keys("  ");
    hl::push_key(platform::kEnter);
    EXPECT_EQ(run(dir + "*.KTB", DisplayForm::kNameOnly, true), (Names{"Config.KTB", "Jobs.KTB"}));
    show(dir + "*.KTB", DisplayForm::kNameOnly, true);
    EXPECT_TRUE(shows("«Continue»"));
}

TEST_F(FileChooser, NothingToShowOrNothingChosenIsSaid) {
    struct Case {
        std::string pattern;
        const char* shown;
    } cases[] = {
        {dir + "*.XYZ", "No files available."},
        {dir + "MISSING\\*.KTB", "MISSING\\ does not exist."},
        {"1:*.KTB", "Path not found."},
        {dir + "BAD NAME.KTB", "No files available."},
    };
    for (const Case& c : cases) {
        SetUp();
        show(c.pattern);
        EXPECT_TRUE(shows(c.shown)) << c.pattern;
    }
    SetUp();
    // Esc leaves the list, and the note that follows is still waiting when the script ends. Below,
    // an added Enter closes that note and the result is empty.
    hl::push_key(platform::kEsc);
    show(dir + "*.KTB");
    EXPECT_TRUE(shows("Nothing chosen."));
    SetUp();
    hl::push_key(platform::kEsc);
    hl::push_key(platform::kEnter);
    EXPECT_EQ(run(dir + "*.KTB"), Names{});
    EXPECT_TRUE(platform::video() == before);
}

TEST_F(FileChooser, ABadDriveGetsTheDiskErrorBox) {
    show("Q:\\*.KTB");
    EXPECT_TRUE(shows("Disk Error"));
    // The first call stopped at the open box. This one closes it with Enter, and a drive error
    // then counts as nothing chosen.
    hl::push_key(platform::kEnter);
    EXPECT_EQ(run("Q:\\*.KTB"), Names{});
}

TEST_F(FileChooser, AVanishedCurrentDirectoryListsNothing) {
    fs::create_directories(tmp.path() / "gone");
    // The directory has to be entered before it is removed, so that the process is left standing
    // in one that no longer exists. The pattern names no directory and therefore depends on it.
    test_support::ChangeDir cd(tmp.path() / "gone");
    fs::remove(tmp.path() / "gone");
    show("*.KTB");
    EXPECT_TRUE(shows("Path not found."));
    hl::push_key(platform::kEnter);
    EXPECT_EQ(run("*.KTB"), Names{});
}

}  // namespace
