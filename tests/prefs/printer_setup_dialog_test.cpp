// The "Printer Set-up" dialog driven by keys and clicks as a user drives it,
// over a PRINTER.DAT of its own: what it shows, the choosers it opens, the
// notes, and what it leaves in the configuration.
#include "prefs/printer_setup_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.h"
#include "data/config.h"
#include "data/printer_definitions.h"
#include "data/printer_setup.h"
#include "os/program_path.h"
#include "prefs/font_chooser.h"
#include "prefs/help_topic.h"
#include "shell/program_state.h"
#include "support/temp_dir.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"
#include "ui/platform/shared_state.h"

namespace {

using namespace platform;
namespace hl = platform::headless;
using data::PrinterType;

// Filled by the help viewer that SetUp installs and cleared there too, so it lists the topics
// asked for since the last SetUp, in order.
std::vector<std::string> g_topics;

// Records 1 to 10 of the test's PRINTER.DAT.
enum Record : int {
    // Printers and fonts share one numbering, counted from 1 in the order in which SetUp writes
    // them; 0 stands for nothing chosen. A record added or moved there must be added or moved here
    // as well.
    kNarrowDot = 1,
    kTenCpi,
    kSeventeenCpi,
    kProportional,
    kLaser,
    kCourier,
    kScalable,
    kBare,  // a printer without fonts: the next record is another printer
    kWideDot,
    kTwelveCpi,
};

std::string printer(PrinterType type, const std::string& name, const std::string& id, int carriage) {
    return data::encode_printer(
        {.type = type, .name = name, .id = id, .carriage_width = static_cast<std::int16_t>(carriage)});
}
// The id ties a font to its printer. The pitch decides what the chooser asks: 10 or 17 on a dot
// matrix printer is taken as it is and -1 asks for a pitch; on a laser printer 0 is a fixed font
// and 1 asks for a size in points.
std::string font(const std::string& id, const std::string& name, int pitch, float hmi = 0.0F) {
    return data::encode_font(
        {.printer_id = id, .name = name, .pitch = static_cast<std::int16_t>(pitch), .hmi = hmi});
}

// The dialog reads its printers and fonts from a PRINTER.DAT that SetUp writes into a temporary
// directory, and works directly on data::program_config, which changes while the dialog is still
// open. A test may first store a set-up with set_up, then queues its keys and starts the dialog
// through run or run_until_waiting. The screen helpers turn cells into UTF-8, so expectations can
// be written as the text looks.
class PrinterSetupDialog : public ::testing::Test {
protected:
    test_support::TempDir dir;
    test_support::ChangeDir cd{dir.path()};

    void SetUp() override {
        hl::reset();
        fill_colour_table(colour_table);
        mouse_present = -1;
        data::reset_config();
        data::program_config.lines_per_page = 55;
        shell::program_dir = "";
        g_topics.clear();
        prefs::set_help_viewer([](const std::string& topic) { g_topics.push_back(topic); });
        os::set_program_path(std::string(LW_SOURCE_DIR) + "/share/ledgerwick");
        // The fonts of a printer follow it directly. Bare is followed at once by Wide dot, which
        // gives the tests a printer whose font list is empty, and Wide dot's carriage of 15
        // contrasts with the narrow 8.
        test_support::write_file(
            dir / "PRINTER.DAT",
            printer(PrinterType::kDotMatrix, "Narrow dot", "NDM001", 8) + font("NDM001", "10 cpi", 10) +
                font("NDM001", "17 cpi", 17) + font("NDM001", "Proportional", -1) +
                printer(PrinterType::kLaser, "Laser", "LAS001", 8) + font("LAS001", "Courier", 0, 12.0F) +
                font("LAS001", "Scalable Gothic", 1) +
                printer(PrinterType::kDotMatrix, "Bare", "BARE01", 15) +
                printer(PrinterType::kDotMatrix, "Wide dot", "WDM001", 15) + font("WDM001", "12 cpi", 12));
    }
    void TearDown() override {
        // Takes out the viewer that writes to g_topics, so help asked for in later tests is not
        // recorded here.
        prefs::set_help_viewer(nullptr);
        os::set_program_path("");
        data::reset_config();
    }

    // A printer set up with its three fonts.
    static void set_up(int printer, int port, int title, int report, int wide) {
        // Writes only the record numbers and the port; printer_id and the font sizes are left
        // alone, so a test that needs sizes sets them after this call.
        data::program_config.printer = static_cast<std::int16_t>(printer);
        data::program_config.port = static_cast<std::int16_t>(port);
        data::program_config.title_font.record = static_cast<std::int16_t>(title);
        data::program_config.report_font.record = static_cast<std::int16_t>(report);
        data::program_config.wide_font.record = static_cast<std::int16_t>(wide);
    }
    static void keys(std::initializer_list<int> codes) {
        for (int k : codes) hl::push_key(k);
    }
    static int run() {
        try {
            // If the keys run out before the dialog ends, the headless platform throws. That is
            // reported with the screen as it stood, and the 0 returned is none of the ending keys
            // the tests expect.
            return prefs::run_printer_setup_dialog();
        } catch (const hl::ScriptExhausted&) {
            ADD_FAILURE() << "the dialog still waits:\n" << hl::screen_text();
            return 0;
        }
    }
    // For scripts meant to stop halfway: here running out of keys is the expected outcome, and a
    // dialog that ends by itself fails the test.
    static void run_until_waiting() { EXPECT_THROW(prefs::run_printer_setup_dialog(), hl::ScriptExhausted); }
    static std::string cells(int row, int col, int width) {
        // The bytes are gathered in code page 437, one per cell, and converted only at the end, so
        // width counts screen columns however long the UTF-8 text becomes.
        std::string s;
        for (int c = col; c < col + width; ++c) s += static_cast<char>(hl::char_at(row, c));
        return base::to_utf8(s);
    }
    // The words of the screen's columns first to last in one line: frames
    // and line breaks become single blanks, so a message wrapped in a box of
    // those columns reads as it was written.
    static std::string words_on_screen(int first = 1, int last = 80) {
        std::string out;
        for (int row = 1; row <= 25; ++row) {
            for (int col = first; col <= last; ++col) {
                const char c = static_cast<char>(hl::char_at(row, col));
                const bool blank = c == ' ' || c == base::cp437_char<"│">() || c == base::cp437_char<"║">();
                if (blank) {
                    // A blank is added only after a word, which drops leading blanks and shrinks
                    // runs to one.
                    if (!out.empty() && out.back() != ' ') out += ' ';
                } else {
                    out += c;
                }
            }
            // The end of a row counts as a blank too, otherwise the last word of one line would
            // join the first of the next.
            if (!out.empty() && out.back() != ' ') out += ' ';
        }
        return base::to_utf8(out);
    }
    // Whether a box from column first, width wide, shows the text.
    static bool shows(const std::string& cp437_text, int first, int width) {
        // The wanted text is squeezed by the same rule as the screen; without that, a message with
        // a padded number, such as two blanks before 12, would never match.
        std::string collapsed;
        for (char c : cp437_text)
            if (c != ' ' || (!collapsed.empty() && collapsed.back() != ' ')) collapsed += c;
        // Only the box's own columns are searched: 10 and 42 give columns 10 to 51. Text beside
        // the box would otherwise be mixed into each wrapped line.
        return words_on_screen(first, first + width - 1).find(base::to_utf8(collapsed)) != std::string::npos;
    }
};

// A string is repeated rather than a char, because the box characters take more than one byte in
// UTF-8.
std::string times(int n, const std::string& utf8) {
    std::string s;
    for (int i = 0; i < n; ++i) s += utf8;
    return s;
}

TEST_F(PrinterSetupDialog, LayoutWithNothingSetUp) {
    run_until_waiting();
    EXPECT_EQ(cells(8, 14, 53), "╔═╡Printer Set-up╞" + times(34, "═") + "╗");
    EXPECT_EQ(cells(9, 16, 50), "Printer «Not defined»" + times(29, "·"));
    EXPECT_EQ(cells(10, 17, 49), "Report titles font «Not defined»" + times(17, "·"));
    EXPECT_EQ(cells(11, 17, 49), "80-column font «Not defined»" + times(21, "·"));
    EXPECT_EQ(cells(12, 17, 49), "210-column font «Not defined»" + times(20, "·"));
    EXPECT_EQ(cells(13, 17, 48), "Lines per page " + times(31, "·") + "55");
    EXPECT_EQ(cells(14, 14, 53), "╞" + times(51, "═") + "╡");
    EXPECT_EQ(cells(15, 16, 49), "  √ Ok  " + times(12, " ") + "X Cancel" + times(13, " ") + " ¡Help! ");
    // The value begins at column 16 + 8 = 24 and «Not defined» ends at 36, so column 40 is already
    // among the dots.
    EXPECT_EQ(hl::attr_at(9, 24), 0x70) << "the printer field has the focus";
    EXPECT_EQ(hl::attr_at(9, 40), 0x07) << "the dots are not highlighted";
}

TEST_F(PrinterSetupDialog, ValuesOfAPrinterSetUp) {
    set_up(kNarrowDot, 2, kTenCpi, kSeventeenCpi, kProportional);
    // A size shows up as "12 points" after the font's name; the other two slots have size 0 and
    // show the name alone.
    data::program_config.wide_font.size = 12;
    keys({kTab});
    run_until_waiting();
    EXPECT_EQ(cells(9, 16, 50), "Printer Narrow dot on LPT2:" + times(23, "·"));
    EXPECT_EQ(cells(10, 17, 49), "Report titles font 10 cpi" + times(24, "·"));
    EXPECT_EQ(cells(11, 17, 49), "80-column font 17 cpi" + times(28, "·"));
    EXPECT_EQ(cells(12, 17, 49), "210-column font Proportional 12 points" + times(11, "·"));
    EXPECT_EQ(hl::attr_at(10, 36), 0x70) << "Tab moved to the title font";
    EXPECT_EQ(hl::attr_at(9, 24), 0x07);
}

TEST_F(PrinterSetupDialog, ChoosingAPrinterAndPortAccepted) {
    // The printer list: «None», Narrow dot, Laser, Bare, Wide dot; then LPT2.
    keys({kF10, kDown, kEnter, kDown, kEnter, kEnter /* the narrow-carriage note */, kF1});
    EXPECT_EQ(run(), kF1);
    EXPECT_EQ(hl::pending_events(), 0u);
    // With no printer set the list opens at «None», so one Down gives Narrow dot, and one more
    // Down in the port menu gives LPT2. The third Enter answers the note; were it missing, F1
    // would go to the note instead of the dialog.
    EXPECT_EQ(data::program_config.printer, kNarrowDot);
    EXPECT_EQ(data::program_config.port, 2);
    EXPECT_EQ(data::program_config.printer_id, "NDM001");
    EXPECT_EQ(data::active_printer.name.substr(0, 10), "Narrow dot")
        << "the active definitions follow the set-up";
}

TEST_F(PrinterSetupDialog, NarrowCarriageNote) {
    keys({kF10, kDown, kEnter, kEnter});
    run_until_waiting();
    EXPECT_TRUE(
        shows("The printer you selected has a carriage width of 8 inches which is too narrow to print the "
              "Work On-hand report.",
              10, 42))
        << words_on_screen(10, 51);
}

TEST_F(PrinterSetupDialog, WidePrinterGivesNoNote) {
    keys({kF10, kEnd});
    // A carriage of 15 inches raises no note, so F1 follows the port directly; a note would take
    // that key and leave the dialog waiting.
    keys({kUp, kEnter /* Wide dot */, kEnter /* LPT1 */, kF1});
    EXPECT_EQ(run(), kF1);
    EXPECT_EQ(data::program_config.printer, kWideDot);
    EXPECT_EQ(hl::pending_events(), 0u);
}

TEST_F(PrinterSetupDialog, PrinterChangeClearsTheFonts) {
    set_up(kNarrowDot, 1, kTenCpi, kSeventeenCpi, kTenCpi);
    // Laser on LPT1, the narrow note answered, then the abandon question.
    keys({kF10, kDown, kEnter, kEnter, kEnter});
    run_until_waiting();
    // Already in the configuration although the dialog is still open. The old font records belong
    // to Narrow dot and mean nothing for Laser, so the three slots go back to 0 together.
    EXPECT_EQ(data::program_config.printer, kLaser);
    EXPECT_EQ(data::program_config.title_font.record, 0);
    EXPECT_EQ(data::program_config.report_font.record, 0);
    EXPECT_EQ(data::program_config.wide_font.record, 0);
    EXPECT_EQ(cells(10, 17, 32), "Report titles font «Not defined»");
}

TEST_F(PrinterSetupDialog, SamePrinterAndPortKeepTheFonts) {
    set_up(kNarrowDot, 1, kTenCpi, kSeventeenCpi, kTenCpi);
    // The note appears even when the same printer is picked again. Since printer and port end up
    // equal to the old ones, the fonts survive and Esc leaves without the question.
    keys({kF10, kEnter /* Narrow dot, highlighted first */, kEnter /* LPT1 */, kEnter /* note */, kEsc});
    EXPECT_EQ(run(), kEsc) << "nothing changed: no question";
    EXPECT_EQ(data::program_config.report_font.record, kSeventeenCpi);
}

TEST_F(PrinterSetupDialog, EscFromThePortMenuChangesNothing) {
    set_up(kNarrowDot, 3, kTenCpi, kSeventeenCpi, kTenCpi);
    // The whole record is copied, so a field touched by the half-finished choice of Laser would be
    // noticed, not just the printer number.
    const data::ConfigRecord before = data::program_config;
    keys({kF10, kDown, kEnter /* Laser */, kEsc /* port menu */, kEsc});
    EXPECT_EQ(run(), kEsc) << "nothing changed: the dialog leaves without asking";
    EXPECT_EQ(hl::pending_events(), 0u);
    EXPECT_EQ(data::program_config, before);
}

TEST_F(PrinterSetupDialog, NoneClearsThePrinterAndFocusSkipsTheFonts) {
    set_up(kNarrowDot, 1, kTenCpi, kSeventeenCpi, kTenCpi);
    // The list opens at the present printer, and Up from it reaches «None». No port menu or note
    // follows, so the Down is already for the dialog.
    keys({kF10, kUp /* from Narrow dot */, kEnter, kDown});
    run_until_waiting();
    EXPECT_EQ(data::program_config.printer, 0);
    EXPECT_EQ(cells(9, 16, 21), "Printer «Not defined»");
    // A focused button has another face than an idle one, so a difference here means that Ok has
    // the focus.
    EXPECT_NE(cells(15, 16, 8), "  √ Ok  ") << "Down from the printer went straight to Ok";
}

TEST_F(PrinterSetupDialog, WideFontNoteFor17Cpi) {
    set_up(kNarrowDot, 1, kTenCpi, kTenCpi, 0);
    // Three Downs lead to the 210-column font. Its slot is empty, so the list opens at 10 cpi and
    // one Down gives 17 cpi.
    keys({kDown, kDown, kDown, kF10, kDown, kEnter /* 17 cpi */});
    run_until_waiting();
    EXPECT_EQ(data::program_config.wide_font.record, kSeventeenCpi);
    // The pieces show that the numbers carry a leading blank inside the message. On the screen,
    // shows squeezes the blanks, so the sentence reads "need 12-inch paper".
    const std::string note = data::wide_paper_note(8, 17);
    for (const char* piece :
         {"You will need", " 12", "-inch paper to print the Work On-hand/Completed reports using the", " 17",
          "cpi font you have selected."})
        EXPECT_NE(note.find(piece), std::string::npos) << piece;
    EXPECT_TRUE(shows(note, 14, 45)) << words_on_screen(14, 58);
    EXPECT_TRUE(
        shows("You will need 12-inch paper to print the Work On-hand/Completed reports using the 17cpi font "
              "you have selected.",
              14, 45));
}

TEST_F(PrinterSetupDialog, FontChoices) {
    struct Case {
        const char* what;
        int printer;
        int slot_down;  // Downs from the printer to the slot
        std::vector<int> list_keys;
        std::vector<int> size_keys;  // in "Scalable Font Size"
        int record, size;            // the slot afterwards
    };
    // The slots start with a font of another printer and size 3, so "unchanged" cannot be mistaken
    // for a choice. The list then opens at its first entry: on Laser that is the soft font line,
    // so one Down gives Courier and two give Scalable Gothic. Leaving the size question discards
    // the font as well, and record and size both stay.
    const Case cases[] = {
        {"dot matrix, fixed pitch", kNarrowDot, 2, {kEnter}, {}, kTenCpi, 0},
        {"dot matrix, pitch chosen",
         kNarrowDot,
         1,
         {kDown, kDown, kEnter},
         {'1', '5', kF7},
         kProportional,
         15},
        {"dot matrix, pitch question cancelled",
         kNarrowDot,
         1,
         {kDown, kDown, kEnter},
         {kEsc},
         kTwelveCpi,
         3},
        {"laser, fixed font stores size 0", kLaser, 1, {kDown, kEnter}, {}, kCourier, 0},
        {"laser, scalable font asks points",
         kLaser,
         2,
         {kDown, kDown, kEnter},
         {kTab, kEnter},
         kScalable,
         12},
        {"laser, points question cancelled",
         kLaser,
         1,
         {kDown, kDown, kEnter},
         {kTab, kTab, kEnter},
         kTwelveCpi,
         3},
        {"list left with Esc", kNarrowDot, 1, {kEsc}, {}, kTwelveCpi, 3},
        {"a printer without fonts shows no list", kBare, 1, {}, {}, kTwelveCpi, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        set_up(c.printer, 1, kTwelveCpi, kTwelveCpi, kTwelveCpi);
        data::program_config.title_font.size = 3;
        data::program_config.report_font.size = 3;
        for (int i = 0; i < c.slot_down; ++i) hl::push_key(kDown);
        hl::push_key(kF10);
        // For Bare both key lists are empty: F10 shows nothing, and the F1 that follows must reach
        // the dialog itself.
        for (int k : c.list_keys) hl::push_key(k);
        for (int k : c.size_keys) hl::push_key(k);
        hl::push_key(kF1);
        EXPECT_EQ(run(), kF1);
        EXPECT_EQ(hl::pending_events(), 0u);
        const data::FontSlot& slot =
            c.slot_down == 1 ? data::program_config.title_font : data::program_config.report_font;
        EXPECT_EQ(slot.record, c.record);
        EXPECT_EQ(slot.size, c.size);
        TearDown();
    }
}

TEST_F(PrinterSetupDialog, FontListOfAPrinterWithoutFontsReturnsNothing) {
    std::string soft_dir(30, '\0');
    // Called without the dialog and with no keys queued: a list would wait for input and throw, so
    // a plain return shows that none was opened.
    const data::FontAnswer answer =
        prefs::choose_slot_font({.purpose = "Titles", .printer = kBare, .extension = "SFP"}, "", soft_dir);
    EXPECT_EQ(answer.record, 0);
    EXPECT_EQ(hl::pending_events(), 0u);
}

TEST_F(PrinterSetupDialog, FontListTitles) {
    struct Case {
        int printer;
        const char* title;
        const char* first;
    };
    // The printer's type picks the title, and a laser list has the soft font entry ahead of the
    // printer's own fonts.
    for (const Case& c : {Case{kLaser, "Select Laser Font for Titles", "«Select a soft font»"},
                          Case{kNarrowDot, "Select Dot Matrix Font for Titles", "10 cpi"}}) {
        SetUp();
        set_up(c.printer, 1, 0, 0, 0);
        keys({kDown, kF10});
        run_until_waiting();
        EXPECT_NE(hl::screen_text().find(c.title), std::string::npos) << hl::screen_text();
        EXPECT_NE(hl::screen_text().find(c.first), std::string::npos) << hl::screen_text();
    }
}

TEST_F(PrinterSetupDialog, LinesPerPage) {
    struct Case {
        const char* typed;
        int stored;
    };
    // Values below 20 are raised to 20, which covers both the typed 5 and the emptied field; 66 is
    // kept.
    for (const Case& c : {Case{"5", 20}, Case{"66", 66}, Case{"", 20}}) {
        SCOPED_TRACE(c.typed);
        SetUp();
        set_up(kNarrowDot, 1, kTenCpi, kTenCpi, kTenCpi);
        keys({kDown, kDown, kDown, kDown});
        // SetUp stores 55, so two deletions empty the field before the new digits are typed.
        for (int i = 0; i < 2; ++i) hl::push_key(kDel);
        hl::push_keys(c.typed);
        keys({kEnter, kF1});
        EXPECT_EQ(run(), kF1);
        EXPECT_EQ(data::program_config.lines_per_page, c.stored);
    }
}

TEST_F(PrinterSetupDialog, HelpTopics) {
    set_up(kNarrowDot, 1, kTenCpi, kTenCpi, kTenCpi);
    // F10 on the lines per page gives help, because that field has no chooser to open. Nothing is
    // changed on the way, so the final Esc leaves without a question.
    keys({kDown, kDown, kDown, kDown, kF10 /* lines per page */, kDown, kF10 /* Ok */, kDown, kDown,
          kEnter /* Help */, kEsc});
    EXPECT_EQ(run(), kEsc);
    EXPECT_EQ(g_topics, (std::vector<std::string>{"Pref_LPP", "Pref_Ptr", "Pref_Ptr"}));
}

TEST_F(PrinterSetupDialog, AbandonQuestionAfterAChange) {
    set_up(kNarrowDot, 1, kTenCpi, kTenCpi, kTenCpi);
    keys({kDown, kDown, kDown, kDown});
    hl::push_keys("66");
    // The answer 'n' returns to the dialog with the change still pending, so F2 asks again and the
    // script stops at that second question.
    keys({kEnter, kEsc, 'n', kF2});
    run_until_waiting();
    EXPECT_TRUE(shows("Information has been entered or changed. Do you want to abandon it?", 19, 42))
        << words_on_screen(19, 60);
    SetUp();
    set_up(kNarrowDot, 1, kTenCpi, kTenCpi, kTenCpi);
    keys({kDown, kDown, kDown, kDown});
    hl::push_keys("66");
    // The same script with the second question answered. The result is F2, the key that led to
    // leaving, not the Esc that was taken back.
    keys({kEnter, kEsc, 'n', kF2, 'y'});
    EXPECT_EQ(run(), kF2);
    EXPECT_EQ(hl::pending_events(), 0u);
}

TEST_F(PrinterSetupDialog, ClickOnAFieldOpensItsChooser) {
    set_up(kNarrowDot, 1, kTenCpi, kTenCpi, kTenCpi);
    // Unlike in the Operating Choices dialog, one click is enough to open the list although the
    // printer had the focus. It opens at the current 10 cpi, so Down gives 17 cpi.
    hl::click(11, 40);  // the 80-column font
    keys({kDown, kEnter, kF1});
    EXPECT_EQ(run(), kF1);
    EXPECT_EQ(data::program_config.report_font.record, kSeventeenCpi);
}

}  // namespace
