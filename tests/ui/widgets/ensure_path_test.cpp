/*
 * A path is checked as an existing directory, and the tests cover the reports for bad, missing or
 * unready ones and the offer to create what is missing. run() gives the answer and rewrites the
 * path in place, while show() lets the script run dry so that the box still open can be read.
 * Calling SetUp() again inside a test clears screen and keys, but the temporary directory and its
 * contents stay.
 */
#include "ui/widgets/ensure_path.h"

#include "chooser_fixture.h"
#include "ui/platform/keys.h"

namespace {

using namespace dialog_test;
using widgets::MissingDirectory;
namespace fs = std::filesystem;

class EnsurePath : public ChooserTest {
protected:
    bool run(std::string& path, MissingDirectory missing) {
        return widgets::ensure_path(path, {.missing = missing, .mouse = -1});
    }
    // Runs until the first box waits for an answer, leaving it on the screen.
    void show(std::string path, MissingDirectory missing) {
        // The exception is itself a check: had no box been waiting, run() would have returned and
        // this would fail. The path is a copy, so the caller's string is untouched.
        EXPECT_THROW(run(path, missing), hl::ScriptExhausted);
    }
};

TEST_F(EnsurePath, AnExistingDirectoryPassesInFull) {
    // Made as "Data" and asked for as "data": letter case does not matter, and the path comes back
    // in capitals with a closing backslash.
    fs::create_directories(tmp.path() / "Data");
    std::string path = dir + "data";
    EXPECT_TRUE(run(path, MissingDirectory::kReport));
    EXPECT_EQ(path, dir + "DATA\\");
    EXPECT_TRUE(platform::video() == before);
}

TEST_F(EnsurePath, OnlyCheckingReportsAMissingDirectoryWithoutAsking) {
    show(dir + "MISSING", MissingDirectory::kReport);
    EXPECT_TRUE(shows("MISSING\\ does not exist."));
    EXPECT_FALSE(shows("create it"));
    EXPECT_TRUE(shows("« Ok »"));
    EXPECT_FALSE(shows("Yes"));

    // Same path again, now with Enter to close the note: the answer is false, nothing is created
    // and the screen under the box is restored.
    SetUp();
    hl::push_key(platform::kEnter);
    std::string path = dir + "MISSING";
    EXPECT_FALSE(run(path, MissingDirectory::kReport));
    EXPECT_FALSE(fs::exists(tmp.path() / "MISSING"));
    EXPECT_TRUE(platform::video() == before);
}

TEST_F(EnsurePath, OfferingMakesEveryLevelOnYesOnly) {
    show(dir + "NEW\\SUB", MissingDirectory::kOfferToCreate);
    EXPECT_TRUE(shows("Directory Not Found"));
    EXPECT_TRUE(shows("NEW\\SUB\\ does not exist. Do you want to create it?"));

    SetUp();
    hl::push_keys("n");
    std::string path = dir + "NEW\\SUB";
    EXPECT_FALSE(run(path, MissingDirectory::kOfferToCreate));
    EXPECT_FALSE(fs::exists(tmp.path() / "NEW"));

    // No SetUp() is needed here, since the "n" has been used up and NEW still does not exist. One
    // "y" makes both NEW and SUB.
    hl::push_keys("y");
    EXPECT_TRUE(run(path, MissingDirectory::kOfferToCreate));
    EXPECT_TRUE(fs::is_directory(tmp.path() / "NEW" / "SUB"));
    EXPECT_EQ(path, dir + "NEW\\SUB\\");
}

TEST_F(EnsurePath, AFailedCreationNamesTheLevel) {
    // A plain file takes the name of the upper level, so creation fails there. The "y" answers the
    // offer, which leaves the error box as the one waiting.
    test_support::write_file(tmp / "FILE", "x");
    hl::push_keys("y");
    show(dir + "FILE\\SUB", MissingDirectory::kOfferToCreate);
    EXPECT_TRUE(shows("DOS error 5 has occured in attempting to access "));
    EXPECT_TRUE(shows("FILE"));
}

TEST_F(EnsurePath, BadPathsAndDrivesAreReported) {
    // In turn: a name over eight characters, a blank, a wildcard, an empty path and one of 200
    // characters. The last is well formed and fails on its drive alone, which has a different
    // message.
    struct Case {
        std::string path;
        const char* shown;
    } cases[] = {
        {"C:\\TOOLONGNAME\\", "Bad path name"},
        {"C:\\A B\\", "Bad path name"},
        {"C:\\*\\", "Bad path name"},
        {"", "Bad path name"},
        {std::string(200, 'X'), "Bad path name"},
        {"Q:\\DATA\\", "Drive Q: is an invalid drive letter."},
    };
    for (const Case& c : cases) {
        SetUp();
        show(c.path, MissingDirectory::kOfferToCreate);
        EXPECT_TRUE(shows(c.shown)) << c.path;
    }
    SetUp();
    show("C:\\TOOLONGNAME\\", MissingDirectory::kReport);
    EXPECT_TRUE(shows("Proper format is d:\\path\\ such as C:\\DATA\\"));
    EXPECT_TRUE(shows("Directory names may be 1-8 characters"));
}

TEST_F(EnsurePath, AFloppyDriveWhoseDirectoryIsMissingIsNotReady) {
    // Points A: at a host directory that was never made. The table is global, and the base class
    // resets it in TearDown() so that later tests do not see this drive.
    os::drive_table().drives[0] = {(tmp.path() / "unmounted").string(), false};
    show("A:\\", MissingDirectory::kReport);
    EXPECT_TRUE(shows("Drive Error"));
    EXPECT_TRUE(shows("Place a formatted disk in drive A: or select a different drive."));
}

}  // namespace
