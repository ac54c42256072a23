/*
 * Runs the path dialog against a real temporary directory, with keys and clicks queued before each
 * call. The typed text is split into a drive and a directory on acceptance, and a directory that
 * does not exist is either reported or offered for creation. The checks cover the returned flag,
 * the path in the caller's variable, the screen and the file system.
 */
#include "ui/widgets/path_dialog.h"

#include "chooser_fixture.h"
#include "ui/platform/keys.h"

namespace {

using namespace dialog_test;
using widgets::DrivePath;
using widgets::MissingDirectory;
namespace fs = std::filesystem;

class PathDialog : public ChooserTest {
protected:
    bool run(DrivePath& path, MissingDirectory missing = MissingDirectory::kReport) {
        return widgets::ask_path({.prompt = "Back up to which directory?", .missing = missing, .mouse = -1},
                                 path);
    }
    void SetUp() override {
        ChooserTest::SetUp();
        // No error if the directory is already there, which matters because some tests call SetUp
        // more than once.
        fs::create_directories(tmp.path() / "Data");
    }
};

TEST_F(PathDialog, ShowsThePromptTheFieldAndTheButtons) {
    DrivePath path{"A:", "\\"};
    EXPECT_THROW(run(path), hl::ScriptExhausted);
    EXPECT_TRUE(shows("Back up to which directory?"));
    EXPECT_TRUE(shows("Enter DOS Path Name"));
    EXPECT_EQ(text_at(10, 9, "A:\\"), "A:\\");
    EXPECT_TRUE(shows("√ Ok"));
    EXPECT_TRUE(shows("X Cancel"));
}

// The directory was made as "Data" and typed as "data", so it is found whatever its case and comes
// back in capitals with a closing backslash. The drive is the first two characters, the letter and
// its colon.
TEST_F(PathDialog, ATypedDirectoryIsAcceptedInParts) {
    for (int accept : {platform::kEnter, platform::kF7}) {
        SetUp();
        DrivePath path;
        hl::push_keys(dir + "data");
        hl::push_key(accept);
        EXPECT_TRUE(run(path));
        EXPECT_EQ(path.drive, dir.substr(0, 2));
        EXPECT_EQ(path.directory, dir.substr(2) + "DATA\\");
        EXPECT_TRUE(platform::video() == before);
    }
}

TEST_F(PathDialog, TheButtonsAcceptAndCancel) {
    DrivePath path{dir.substr(0, 2), dir.substr(2) + "DATA\\"};
    // One Tab goes from the field to Ok, two go to Cancel; Enter then presses the button that has
    // the focus.
    hl::push_key(platform::kTab);
    hl::push_key(platform::kEnter);
    EXPECT_TRUE(run(path));
    EXPECT_EQ(path.directory, dir.substr(2) + "DATA\\");

    // A cancelled dialog must leave the caller's path as it was.
    const DrivePath kept = path;
    hl::push_key(platform::kTab);
    hl::push_key(platform::kTab);
    hl::push_key(platform::kEnter);
    EXPECT_FALSE(run(path));
    EXPECT_EQ(path.drive, kept.drive);
    EXPECT_EQ(path.directory, kept.directory);

    hl::push_key(platform::kEsc);
    EXPECT_FALSE(run(path));
    hl::click(12, 50);  // Cancel
    EXPECT_FALSE(run(path));
    hl::click(12, 28);  // Ok
    EXPECT_TRUE(run(path));
    EXPECT_TRUE(platform::video() == before);
}

TEST_F(PathDialog, AMissingDirectoryIsReportedAndEditedAgain) {
    DrivePath path;
    hl::push_keys(dir + "MISSING");
    hl::push_key(platform::kEnter);
    // The script runs out while the note is up, so its text can still be read from the screen.
    EXPECT_THROW(run(path), hl::ScriptExhausted);
    EXPECT_TRUE(shows("MISSING\\ does not exist."));

    SetUp();
    hl::push_keys(dir + "MISSING");
    hl::push_key(platform::kEnter);
    // The first Enter submits the path, this one closes the note, and Esc then leaves the field
    // that has come back. With the default mode nothing is created.
    hl::push_key(platform::kEnter);  // the note
    hl::push_key(platform::kEsc);
    EXPECT_FALSE(run(path));
    EXPECT_FALSE(fs::exists(tmp.path() / "MISSING"));
}

TEST_F(PathDialog, OfferingToCreateMakesTheDirectoryOnYes) {
    DrivePath path;
    hl::push_keys(dir + "NEW");
    hl::push_key(platform::kEnter);
    // Answers the question about creating the directory; the dialog then accepts the path without
    // a second Enter.
    hl::push_keys("y");
    EXPECT_TRUE(run(path, MissingDirectory::kOfferToCreate));
    EXPECT_TRUE(fs::is_directory(tmp.path() / "NEW"));
    EXPECT_EQ(path.directory, dir.substr(2) + "NEW\\");
}

TEST_F(PathDialog, LongAndBadInputIsRefusedWithoutHarm) {
    DrivePath path;
    // At 203 characters the text is far beyond a DOS path. The dialog stays open with its message,
    // so the run ends by using up the script.
    hl::push_keys("C:\\" + std::string(200, 'X'));
    hl::push_key(platform::kEnter);
    EXPECT_THROW(run(path), hl::ScriptExhausted);
    EXPECT_TRUE(shows("Bad path name"));
}

}  // namespace
