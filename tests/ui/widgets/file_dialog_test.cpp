/*
 * A file name is asked for in an edit field and then checked according to its use, and these tests
 * follow each way out of that dialog. type() queues a name and Enter, and further keys answer the
 * boxes that name leads to, so they must be queued in the order the boxes open. A refusal returns
 * to the name field, which is why many scripts end with Esc. run() returns the directory and
 * names, and show() stops at the box still waiting.
 */
#include "ui/widgets/file_dialog.h"

#include "chooser_fixture.h"
#include "ui/platform/keys.h"

namespace {

using namespace dialog_test;
using widgets::FileUse;
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class FileDialog : public ChooserTest {
protected:
    // The contents are known so that a test can prove the dialog leaves an existing file as it
    // was.
    void SetUp() override {
        ChooserTest::SetUp();
        test_support::write_file(tmp / "Jobs.KTB", "the jobs");
        test_support::write_file(tmp / "Config.KTB", "settings");
    }
    widgets::ChosenFiles run(FileUse use, const std::string& default_name = "") {
        return widgets::ask_files({.use = use,
                                   .title = "Report File",
                                   .message = message,
                                   .default_name = default_name,
                                   .mouse = -1});
    }
    void show(FileUse use, const std::string& default_name = "") {
        EXPECT_THROW(run(use, default_name), hl::ScriptExhausted);
    }
    std::string message;  // none, so that the boxes the dialog shows read back whole

    // Types a name into the empty field and presses Enter.
    static void type(const std::string& name) {
        hl::push_keys(name);
        hl::push_key(platform::kEnter);
    }
};

TEST_F(FileDialog, ShowsTitleMessageAndTheDefaultName) {
    message = "Name the file for the report.";
    show(FileUse::kWrite, "A:TEMP.OUT");
    EXPECT_TRUE(shows("Report File"));
    EXPECT_TRUE(shows("Name the file for the report."));
    EXPECT_EQ(text_at(10, 9, "A:TEMP.OUT"), "A:TEMP.OUT");
}

TEST_F(FileDialog, ANewFileToWriteIsTakenAtOnce) {
    // Queued before run(), which then needs no further key. The typed name comes back in capitals,
    // split from its directory.
    type(dir + "new.txt");
    const widgets::ChosenFiles chosen = run(FileUse::kWrite);
    EXPECT_EQ(chosen.directory, dir);
    EXPECT_EQ(chosen.names, Names{"NEW.TXT"});
    EXPECT_FALSE(fs::exists(tmp.path() / "NEW.TXT"));  // the dialog writes nothing
    EXPECT_TRUE(platform::video() == before);
}

TEST_F(FileDialog, AnExistingFileIsOverwrittenOnlyAfterYes) {
    type(dir + "jobs.ktb");
    show(FileUse::kWrite);
    // The full name is long: a box cuts it at the line width.
    EXPECT_TRUE(shows("JOBS.KTB"));
    EXPECT_TRUE(shows("is already on the disk. Do you wish to erase it with the new data?"));

    SetUp();
    type(dir + "jobs.ktb");
    // "n" goes back to the name field rather than out of the dialog, so Esc is needed to leave,
    // with no names.
    hl::push_keys("n");
    hl::push_key(platform::kEsc);
    EXPECT_TRUE(run(FileUse::kWrite).names.empty());

    type(dir + "jobs.ktb");
    hl::push_keys("y");
    EXPECT_EQ(run(FileUse::kWrite).names, Names{"JOBS.KTB"});
    // The yes is only consent: the name is handed back and the old contents are still there.
    EXPECT_EQ(test_support::read_file(tmp / "Jobs.KTB"), "the jobs");
}

TEST_F(FileDialog, AFileToReadMustExist) {
    type(dir + "missing.txt");
    show(FileUse::kRead);
    EXPECT_TRUE(shows("MISSING.TXT"));
    EXPECT_TRUE(shows("does not exist. Verify that the drive & path are correct and re-enter the name."));

    SetUp();
    type(dir + "missing.txt");
    hl::push_key(platform::kEnter);  // the note
    hl::push_key(platform::kEsc);
    EXPECT_TRUE(run(FileUse::kRead).names.empty());

    // Typed names come back in capitals, here CONFIG.KTB, although the disk has Config.KTB.
    type(dir + "config.ktb");
    EXPECT_EQ(run(FileUse::kRead).names, Names{"CONFIG.KTB"});
}

TEST_F(FileDialog, BadNamesAreRefusedAndEditedAgain) {
    std::string refused = " %^&()=+[];,'{}|\"<>`";
    // Added apart from the readable ones: 0x7F is a control character and 0x81 lies outside ASCII.
    refused += '\x7F';
    refused += '\x81';
    for (char c : refused) {
        SetUp();
        // Puts the character inside an otherwise good name, as in "A%B.TXT", so that it alone can
        // be the cause of the refusal.
        type(dir + "A" + std::string(1, c) + "B.TXT");
        show(FileUse::kWrite);
        EXPECT_TRUE(shows("Bad file name")) << static_cast<int>(c);
    }
    for (const std::string& bad :
         {std::string("TOOLONGNAME.TXT"), std::string("X.ABCD"), std::string(200, 'Y'),
          "C:\\" + std::string(198, 'Z'), std::string("C:\\NO*\\X.TXT")}) {
        // The bad names are a base over eight characters, an extension over three, two overlong
        // entries and a wildcard in the directory part. In the file name itself a wildcard is
        // allowed and opens the list.
        SetUp();
        type(bad);
        show(FileUse::kWrite);
        EXPECT_TRUE(shows("Bad file name")) << bad;
        EXPECT_TRUE(shows("Proper format is d:\\path\\name.ext such as A:TEMP.OUT or C:\\BIN\\*.EXE")) << bad;
    }
    SetUp();
    type("BAD NAME");
    // Enter closes the note and Esc leaves the name field; the screen must then be as it was
    // before the dialog.
    hl::push_key(platform::kEnter);  // the note
    hl::push_key(platform::kEsc);
    EXPECT_TRUE(run(FileUse::kWrite).names.empty());
    EXPECT_TRUE(platform::video() == before);
}

TEST_F(FileDialog, APatternOpensTheFileList) {
    type(dir + "*.ktb");
    hl::push_key(platform::kDown);
    hl::push_key(platform::kEnter);
    const widgets::ChosenFiles one = run(FileUse::kRead);
    // A name picked from the list keeps its spelling on disk, unlike a typed one, which would be
    // JOBS.KTB.
    EXPECT_EQ(one.names, Names{"Jobs.KTB"});
    EXPECT_EQ(one.directory, dir);

    type(dir + "*.ktb");
    // With several files allowed, the two blanks tag both entries and Enter hands them back in
    // list order.
    hl::push_keys("  ");
    hl::push_key(platform::kEnter);
    EXPECT_EQ(run(FileUse::kReadSeveral).names, (Names{"Config.KTB", "Jobs.KTB"}));

    // Nothing picked: back to the name.
    type(dir + "*.ktb");
    // Three steps back out: Esc leaves the list, Enter closes the note and Esc leaves the name
    // field.
    hl::push_key(platform::kEsc);
    hl::push_key(platform::kEnter);  // "Nothing chosen."
    hl::push_key(platform::kEsc);
    EXPECT_TRUE(run(FileUse::kRead).names.empty());
}

TEST_F(FileDialog, AMissingDirectoryIsSaid) {
    // The file would be new, which is fine for writing, but its directory must exist, and the box
    // names the directory.
    type(dir + "NODIR\\X.TXT");
    show(FileUse::kWrite);
    EXPECT_TRUE(shows("NODIR\\ does not exist."));
}

}  // namespace
