/*
 * Runs the help viewer on files written to a temporary directory, with the keys pushed beforehand.
 * A topic that matches opens that topic alone and closing it ends the call; an empty or unknown
 * topic opens the index, which comes back after each topic until Esc. Tests that look at the
 * screen let the script run dry while a box is open, and tests of closing push enough keys for
 * show_help to return and compare the screen with before.
 */
#include "ui/widgets/help_viewer.h"

#include "base/cp437.h"
#include "chooser_fixture.h"
#include "ui/platform/keys.h"

namespace {

using namespace dialog_test;
using base::operator""_cp;

const std::string kHelp =
    "\x01Preferences\x04 Settings.\r\n"
    "\x02"
    "Fiscal Year\x05Pref_FY\x04 The |first month| of the fiscal year.\r\n"
    "\x01Reports\x04 Four reports.\r\n";

class HelpViewer : public ChooserTest {
protected:
    void write_help(const std::string& text, const std::string& name = "Ledger.HLP") {
        test_support::write_file(tmp / name, text);
    }
    // An empty file name leaves just the directory, and the viewer then has to find a help file
    // there by itself.
    void run(const std::string& topic, const std::string& file = "") {
        widgets::show_help({.topic = topic, .file = dir + file});
    }
    // Expects the viewer to be still waiting for a key, so its box stays on the screen for the
    // checks that follow. A call that returned would fail here.
    void show(const std::string& topic, const std::string& file = "") {
        EXPECT_THROW(run(topic, file), hl::ScriptExhausted);
    }
};

TEST_F(HelpViewer, AKeyShowsOnlyItsTopicWithTheTitlesAbove) {
    write_help(kHelp);
    show("Pref_FY");
    EXPECT_TRUE(shows("Preferences ── Fiscal Year"));
    // The bars around "first month" in the file mark a highlight and do not appear on the screen.
    EXPECT_TRUE(shows("The first month of the fiscal year."));
    EXPECT_FALSE(shows("Help Index"));
    EXPECT_TRUE(shows("« Ok »"));

    SetUp();
    write_help(kHelp);
    // A single Enter is enough: opened by key, the topic does not lead back to the index.
    hl::push_key(platform::kEnter);
    run("pref_fy");
    EXPECT_EQ(hl::pending_events(), 0u);
    EXPECT_TRUE(platform::video() == before);
}

TEST_F(HelpViewer, ATitleServesAsAKey) {
    write_help(kHelp);
    show("reports");
    EXPECT_TRUE(shows("Four reports."));
}

TEST_F(HelpViewer, TheIndexOpensTopicsUntilEsc) {
    write_help(kHelp);
    show("");
    EXPECT_TRUE(shows("Help Index"));
    // Indented by one character 255 per level; the box is 24 wide, from column 28.
    EXPECT_EQ(text_at(8, 30, "Preferences"), "Preferences");
    EXPECT_EQ(text_at(9, 31, "Fiscal Year"), "Fiscal Year");
    EXPECT_EQ(row_text(8, 28, 28), "│");
    EXPECT_EQ(row_text(8, 51, 51), "│");
    EXPECT_EQ(hl::attr_at(8, 29), 0x70);
    EXPECT_EQ(row_text(22, 1, 20), std::string(20, ' '));  // "Reading help file..." blanked

    SetUp();
    write_help(kHelp);
    hl::push_key(platform::kDown);
    hl::push_key(platform::kEnter);
    show("");
    EXPECT_TRUE(shows("Preferences ── Fiscal Year"));

    SetUp();
    write_help(kHelp);
    hl::push_key(platform::kDown);
    hl::push_key(platform::kEnter);
    hl::push_key(platform::kEnter);  // closes the topic: the index again, on the same topic
    show("");
    EXPECT_TRUE(shows("Help Index"));
    // Row 9 has the highlight, the second topic, and not row 8 as on first opening.
    EXPECT_EQ(hl::attr_at(9, 30), 0x70);

    SetUp();
    write_help(kHelp);
    // The first Enter opens the topic, the second closes it, and Esc leaves the index.
    hl::push_key(platform::kEnter);
    hl::push_key(platform::kEnter);
    hl::push_key(platform::kEsc);
    run("");
    EXPECT_TRUE(platform::video() == before);
}

TEST_F(HelpViewer, AKeyThatMatchesNothingOpensTheIndex) {
    write_help(kHelp);
    show("No such topic");
    EXPECT_TRUE(shows("Help Index"));
}

TEST_F(HelpViewer, OnlyTheFirstHundredHeadersAreIndexed) {
    std::string text;
    // Adding 1000 makes all numbers four digits long, so one title cannot be found as the
    // beginning of another, as "Topic 10" would be in "Topic 100".
    for (int i = 1; i <= 120; ++i) text += "Topic " + std::to_string(1000 + i) + "\x04 Text.\r\n";
    write_help(text);
    // End goes to the last entry, so the hundredth title has to be in view and the next would be
    // too if it had been indexed.
    hl::push_key(platform::kEnd);
    show("");
    EXPECT_TRUE(shows("Topic 1100"));
    EXPECT_FALSE(shows("Topic 1101"));
}

TEST_F(HelpViewer, NoHelpFileNamesThePatternInCapitals) {
    show("");
    EXPECT_TRUE(shows("No help files found. Re-copy *.HLP from your original disk(s)."));
    SetUp();
    show("", "ledger.hlp");
    EXPECT_TRUE(shows("Re-copy LEDGER.HLP from"));
    SetUp();
    // The directory is not empty, but this name does not fit "*.hlp", so the message appears;
    // Enter closes it and the call returns.
    write_help(kHelp, "other.txt");
    hl::push_key(platform::kEnter);
    run("Pref_FY", "*.hlp");
    EXPECT_TRUE(platform::video() == before);
}

TEST_F(HelpViewer, AFileWithoutHeadersShowsAnEmptyIndex) {
    write_help("just some text\r\n with no header line\r\n");
    show("Pref_FY");
    EXPECT_TRUE(shows("Help Index"));
    SetUp();
    // A line made only of character 4, then a header with neither title nor key. The three keys
    // must still bring the viewer to its end with the screen restored.
    write_help(std::string(5000, '\x04') + "\r\n\x01\x05\x04\r\n");
    hl::push_key(platform::kEnter);
    hl::push_key(platform::kEnter);
    hl::push_key(platform::kEsc);
    run("");
    EXPECT_TRUE(platform::video() == before);
}

}  // namespace
