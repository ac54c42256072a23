/*
 * Drives the drive chooser with scripted keys and a captured screen, after each test has set which
 * of A and B have an entry in the drive table. When the script runs dry, the next read throws
 * hl::ScriptExhausted, so a call without keys stops with its box still drawn and its cells can be
 * read. A call whose keys run to an answer returns instead, and the tests then check the string
 * and, in places, that the screen equals before.
 */
#include "ui/widgets/floppy_chooser.h"

#include "chooser_fixture.h"
#include "ui/platform/keys.h"

namespace {

using namespace dialog_test;

class FloppyChooser : public ChooserTest {
protected:
    // The index is the distance from 'A', so 'B' fills slot 1. A letter below 'A' would wrap to a
    // huge index in the cast.
    void map(char letter, const std::string& sub) {
        os::drive_table().drives[static_cast<std::size_t>(letter - 'A')] = {(tmp.path() / sub).string(),
                                                                            false};
    }
    void unmap(char letter) { os::drive_table().drives[static_cast<std::size_t>(letter - 'A')] = {}; }
};

TEST_F(FloppyChooser, OneMappedLetterIsTheAnswerWithoutAMenu) {
    map('A', "a");
    unmap('B');
    EXPECT_EQ(widgets::choose_floppy_drive(), "A:");
    EXPECT_EQ(hl::pending_events(), 0u);
    EXPECT_TRUE(platform::video() == before);
    unmap('A');
    map('B', "b");
    EXPECT_EQ(widgets::choose_floppy_drive(), "B:");
}

TEST_F(FloppyChooser, TwoLettersAreOfferedInAPopUp) {
    map('A', "a");
    map('B', "b");
    EXPECT_THROW(widgets::choose_floppy_drive(), hl::ScriptExhausted);
    EXPECT_EQ(text_at(7, 11, " Which disk drive? "), " Which disk drive? ");
    EXPECT_EQ(text_at(9, 11, "Drive A:"), "Drive A:");
    EXPECT_EQ(text_at(10, 11, "Drive B:"), "Drive B:");
    EXPECT_EQ(hl::attr_at(9, 11), 0x71);

    // The exception above left the pop-up on the screen, so the set-up runs again before a
    // comparison with before can hold.
    SetUp();
    map('A', "a");
    map('B', "b");
    hl::push_key(platform::kDown);
    hl::push_key(platform::kEnter);
    EXPECT_EQ(widgets::choose_floppy_drive(), "B:");
    EXPECT_TRUE(platform::video() == before);
    hl::push_key(platform::kEsc);
    EXPECT_EQ(widgets::choose_floppy_drive(), "");
    // The pop-up takes no mouse: a click does nothing.
    hl::click(10, 12);
    hl::push_key(platform::kEnter);
    EXPECT_EQ(widgets::choose_floppy_drive(), "A:");
}

TEST_F(FloppyChooser, NoMappedLetterIsSaid) {
    unmap('A');
    unmap('B');
    EXPECT_THROW(widgets::choose_floppy_drive(), hl::ScriptExhausted);
    EXPECT_TRUE(shows("No floppy drive is set up."));
    hl::push_key(platform::kEnter);
    EXPECT_EQ(widgets::choose_floppy_drive(), "");
}

}  // namespace
