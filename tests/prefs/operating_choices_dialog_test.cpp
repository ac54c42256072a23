// The "Operating Choices" dialog driven by keys and clicks as a user drives
// it: what it shows, the lists it opens, and what reaches the configuration.
#include "prefs/operating_choices_dialog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/config.h"
#include "data/config_record.h"
#include "dialog_test.h"
#include "ui/platform/clock.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"

namespace {

using namespace platform;
using namespace dialog_test;

// "+" as the field's exit key decodes it.
constexpr int kPlusKey = -43;

// The rows of the four settings, their labels at column 17 and values at 36.
constexpr int kBackupRow = 6;
constexpr int kCountryRow = 8;
constexpr int kDirectoryRow = 10;
constexpr int kSoundRow = 12;
// The button row is left out of focused_rows because a focused Ok button also gives attribute 0x0E
// at column 17, just as a focused label does.
constexpr int kButtonRow = 14;

// Queued keys and clicks are the dialog's only input here: a case fills the queue, starts the
// dialog once, then reads the screen cells and data::program_config. Scripts that end the dialog
// go through run, whose result is the ending key; scripts that leave it open go through
// run_until_waiting. Tests with several cases call SetUp again before each one, since they count
// on the default configuration and an untouched screen.
class OperatingChoicesDialog : public PreferencesDialog {
protected:
    // The result is the key that ended the dialog, and a button counts as its key: Ok gives kF1
    // and Cancel gives kEsc. The call must stay qualified, because inside the class the plain name
    // run finds this member first.
    static int run() { return dialog_test::run(prefs::run_operating_choices_dialog); }
    static void run_until_waiting() { dialog_test::run_until_waiting(prefs::run_operating_choices_dialog); }
    // The default width of 29 covers columns 36 to 64, up to the frame at 65, so leftovers of a
    // longer earlier text would show in the comparison.
    static std::string value(int row, int width = 29) { return cells(row, 36, width); }
    // The label of a setting row is highlighted while it has the focus.
    static bool focused(int row) { return hl::attr_at(row, 17) == 0x0E; }
    // Used beside focused(row): that one proves the right label is lit, a count of 1 proves no
    // other label stayed lit, and a count of 0 means the focus is on a button.
    static int focused_rows() {
        int n = 0;
        for (int row : {kBackupRow, kCountryRow, kDirectoryRow, kSoundRow}) n += focused(row);
        return n;
    }
    // The text must not be longer than width, as the difference is unsigned. Length is counted in
    // bytes, so this suits plain ASCII texts and not the box characters, which take several bytes
    // in UTF-8.
    static std::string padded(const std::string& text, int width) {
        return text + std::string(static_cast<std::size_t>(width) - text.size(), ' ');
    }
    // Reads two bytes of the encoded record, low byte first, so a test can pin the place of a
    // field in the file format as well as its value. Going through unsigned char keeps a byte
    // above 0x7F from spreading its sign into the upper half.
    static std::uint16_t stored_at(std::size_t offset) {
        const std::string bytes = data::encode_config(data::program_config);
        return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                          static_cast<unsigned char>(bytes[offset + 1]) << 8);
    }
};

TEST_F(OperatingChoicesDialog, Layout) {
    run_until_waiting();
    // Three characters, the 17 of the title, one more, 29 bars and the corner make 51 columns, so
    // the window spans columns 15 to 65.
    EXPECT_EQ(cells(5, 15, 51), "╔═╡Operating Choices╞" + times(29, "═") + "╗");
    const struct {
        int row;
        const char* label;
        const char* value;
    } rows[] = {{kBackupRow, "Back-up method", "DOS Copy"},
                {kCountryRow, "Country setting", "U.S.A. only"},
                {kDirectoryRow, "Directory display", "DOS file name only"},
                {kSoundRow, "Beep on errors?", "No sound"}};
    for (const auto& r : rows) {
        // Two columns of frame and blank, then a label field of 19, put the value at 15 + 2 + 19 =
        // 36, the column that value() reads from.
        EXPECT_EQ(cells(r.row, 15, 51), "║ " + padded(r.label, 19) + padded(r.value, 29) + "║") << r.label;
    }
    for (int row : {7, 9, 11}) EXPECT_EQ(cells(row, 15, 51), "║" + times(49, " ") + "║") << row;
    EXPECT_EQ(cells(13, 15, 51), "╞" + times(49, "═") + "╡");
    // The faces start at columns 17, 36 and 56 and are eight wide. The focus and click cases
    // further down use these same columns.
    EXPECT_EQ(cells(kButtonRow, 15, 51), "║ " + std::string("  √ Ok  ") + times(11, " ") + "X Cancel" +
                                             times(12, " ") + " ¡Help! " + " ║");
    EXPECT_EQ(cells(15, 15, 51), "╚" + times(49, "═") + "╝");
    EXPECT_EQ(hl::attr_at(7, 30), 0x07);
    EXPECT_EQ(hl::attr_at(kButtonRow, 19), 0x0A) << "the coloured √";
    EXPECT_EQ(hl::attr_at(kButtonRow, 36), 0x0C) << "the coloured X";
    // The focus starts on the back-up method, with the settings' keys.
    EXPECT_TRUE(focused(kBackupRow));
    EXPECT_EQ(focused_rows(), 1);
    for (const char* caption : {"Accept", "Exit", "List", "Ok", "Help"})
        EXPECT_NE(hl::screen_line(24).find(caption), std::string::npos)
            << caption << ": " << hl::screen_line(24);
}

TEST_F(OperatingChoicesDialog, StoredValuesAreShownByTheirTexts) {
    struct Case {
        // A pointer to member lets one loop set and check whichever field a case is about.
        std::int16_t data::ConfigRecord::*field;
        std::int16_t stored;
        int row;
        const char* text;
        int width;  // padded to
    };
    using data::ConfigRecord;
    // A stored value without an entry is shown as the first entry of its list, which need not be
    // the one for 0: the directory list starts at -1, so a stored 2 reads "Name followed by
    // description", while an error sound of -3 reads "No sound".
    const Case cases[] = {
        {&ConfigRecord::backup_method, 1, kBackupRow, "DOS Copy", 18},
        {&ConfigRecord::backup_method, 2, kBackupRow, "ARJ", 18},
        {&ConfigRecord::backup_method, 3, kBackupRow, "LHArc", 18},
        {&ConfigRecord::backup_method, 4, kBackupRow, "PKZip", 18},
        {&ConfigRecord::backup_method, 0, kBackupRow, "DOS Copy", 18},  // out of range: the first
        {&ConfigRecord::backup_method, 5, kBackupRow, "DOS Copy", 18},
        {&ConfigRecord::country, 2, kCountryRow, "Canada only", 18},
        {&ConfigRecord::country, 3, kCountryRow, "U.S.A. plus Canada", 18},
        {&ConfigRecord::country, 4, kCountryRow, "Canada plus U.S.A.", 18},
        {&ConfigRecord::country, 5, kCountryRow, "International", 18},
        {&ConfigRecord::country, 6, kCountryRow, "U.S.A. only", 18},
        {&ConfigRecord::directory_display, -1, kDirectoryRow, "Name followed by description", 28},
        {&ConfigRecord::directory_display, 1, kDirectoryRow, "Description followed by name", 28},
        {&ConfigRecord::directory_display, 2, kDirectoryRow, "Name followed by description", 28},
        {&ConfigRecord::error_sound, 1, kSoundRow, "Squeak on errors", 28},
        {&ConfigRecord::error_sound, 2, kSoundRow, "Tick on errors", 28},
        {&ConfigRecord::error_sound, 3, kSoundRow, "Beep on errors", 28},
        {&ConfigRecord::error_sound, -3, kSoundRow, "No sound", 28},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp once for the test; calling it again keeps the value
        // stored by one case from reaching the next.
        SetUp();
        data::program_config.*c.field = c.stored;
        // F1 is the accepting key, so this is the ending that could write the shown text back. A
        // back-up method of 5 is displayed as DOS Copy and must still be 5 afterwards, not 1.
        hl::push_key(kF1);
        EXPECT_EQ(run(), kF1);
        EXPECT_EQ(value(c.row), padded(c.text, 29)) << c.stored;
        EXPECT_EQ(data::program_config.*c.field, c.stored) << "not chosen: kept as stored";
    }
}

// Each case is played twice from the same start: once stopping after the choice, to see the new
// text on screen with the record still old, and once with F1 added, to see the record change.
TEST_F(OperatingChoicesDialog, ChoicesReachTheRecordOnF1) {
    struct Case {
        const char* what;
        std::int16_t data::ConfigRecord::*field;
        std::int16_t stored;
        std::vector<int> keys;  // from the first setting, ending in the list
        std::size_t offset;
        std::int16_t value;
        int row;
        const char* text;
    };
    using data::ConfigRecord;
    // The keys count from where the list opens. A stored 0 for the back-up method has no entry, so
    // its list opens at DOS Copy and two Downs reach the third entry, LHArc, stored as 3. Both
    // ends wrap: Up from DOS Copy reaches PKZip (4), and Down from the last error sound (3)
    // reaches "No sound" (0).
    const Case cases[] = {
        {"Description followed by name",
         &ConfigRecord::directory_display,
         0,
         {kTab, kTab, kF3, kDown},
         221,
         1,
         kDirectoryRow,
         "Description followed by name"},
        {"Name followed by description",
         &ConfigRecord::directory_display,
         0,
         {kDown, kDown, kF3, kUp},
         221,
         -1,
         kDirectoryRow,
         "Name followed by description"},
        {"No sound, Down wrapping around",
         &ConfigRecord::error_sound,
         3,
         {kTab, kTab, kTab, kF3, kDown},
         219,
         0,
         kSoundRow,
         "No sound"},
        {"Tick on errors",
         &ConfigRecord::error_sound,
         0,
         {kTab, kTab, kTab, kF3, kDown, kDown},
         219,
         2,
         kSoundRow,
         "Tick on errors"},
        {"ARJ by Right", &ConfigRecord::backup_method, 1, {kRight, kDown}, 172, 2, kBackupRow, "ARJ"},
        {"PKZip by Left, Up wrapping",
         &ConfigRecord::backup_method,
         1,
         {kLeft, kUp},
         172,
         4,
         kBackupRow,
         "PKZip"},
        {"DOS Copy for a stored 5", &ConfigRecord::backup_method, 5, {kF3}, 172, 1, kBackupRow, "DOS Copy"},
        {"LHArc for a stored 0",
         &ConfigRecord::backup_method,
         0,
         {kF3, kDown, kDown},
         172,
         3,
         kBackupRow,
         "LHArc"},
        {"International", &ConfigRecord::country, 1, {kDown, kF3, kUp}, 174, 5, kCountryRow, "International"},
    };
    for (const Case& c : cases) {
        SetUp();
        data::program_config.*c.field = c.stored;
        for (int k : c.keys) hl::push_key(k);
        // No ending key follows, so the dialog is still open when the script runs out and the
        // screen can be compared with the record.
        hl::push_key(kEnter);  // the entry highlighted
        run_until_waiting();
        EXPECT_EQ(value(c.row), padded(c.text, 29)) << c.what;
        EXPECT_EQ(data::program_config.*c.field, c.stored) << c.what << ": only a copy, until F1";

        SetUp();
        data::program_config.*c.field = c.stored;
        for (int k : c.keys) hl::push_key(k);
        keys({kEnter, kF1});
        EXPECT_EQ(run(), kF1) << c.what;
        EXPECT_EQ(data::program_config.*c.field, c.value) << c.what;
        // The cast makes both sides unsigned: a directory display of -1 is read back from offset
        // 221 as 65535.
        EXPECT_EQ(stored_at(c.offset), static_cast<std::uint16_t>(c.value)) << c.what;
    }
}

TEST_F(OperatingChoicesDialog, AListOpensAtTheValueWithItsEntryHighlighted) {
    struct Case {
        std::vector<int> keys;
        int row;
        const char* title;
        int width;
        const char* highlighted;  // on the list's first item row + entry - 1
        int entry;
    };
    // The entry is a position in the list, not the stored value. Country 3 is entry 3 because
    // countries count from 1, error sound 2 is entry 3 because sounds count from 0, and directory
    // display 0 is entry 2 because that list starts at -1.
    const Case cases[] = {
        {{kF3}, kBackupRow, "Back-up Method", 16, "DOS Copy", 1},
        {{kTab, kF3}, kCountryRow, "Country Setting", 22, "U.S.A. plus Canada", 3},
        {{kTab, kTab, kF3}, kDirectoryRow, "Directory display", 32, "DOS file name only", 2},
        {{kTab, kTab, kTab, kF3}, kSoundRow, "Beep on errors?", 25, "Tick on errors", 3},
    };
    for (const Case& c : cases) {
        SetUp();
        data::program_config.country = 3;
        data::program_config.error_sound = 2;
        for (int k : c.keys) hl::push_key(k);
        run_until_waiting();
        // char_at gives code page 437 codes, where 0xDA and 0xBF are the upper left and right
        // corners of a single-line box. The list is drawn over the value, so its corner replaces
        // the value's first character.
        EXPECT_EQ(hl::char_at(c.row, 36), 0xDA) << c.title << ": the list's top left corner\n"
                                                << hl::screen_text();
        EXPECT_EQ(hl::char_at(c.row, 36 + c.width - 1), 0xBF) << c.title;
        EXPECT_NE(cells(c.row + 1, 37, c.width - 2).find(c.title), std::string::npos) << c.title;
        // The box has its top edge on the setting's row and its title one row below; items start
        // three rows below the edge. For the country list, 8 + 2 + 3 puts entry 3 on row 13.
        const int item_row = c.row + 2 + c.entry;
        EXPECT_EQ(cells(item_row, 37, c.width - 2), padded(c.highlighted, c.width - 2)) << c.title;
        EXPECT_EQ(hl::attr_at(item_row, 37), 0x71) << c.title << ": highlighted";
    }
}

TEST_F(OperatingChoicesDialog, KeysThatOpenAListAndKeysThatMoveOn) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        bool list_open;
        int focus_row;  // the setting with the focus when no list is open
    };
    // Left and Right open a list on the back-up method but not on the country or the error sound,
    // where the focus stays put. Up and Shift-Tab stop at the first setting instead of wrapping to
    // the buttons.
    const Case cases[] = {
        {"Enter moves on", {kEnter}, false, kCountryRow},
        {"Tab moves on", {kTab}, false, kCountryRow},
        {"Down moves on", {kDown}, false, kCountryRow},
        {"+ moves on", {kPlusKey}, false, kCountryRow},
        {"Up goes back", {kTab, kTab, kUp}, false, kCountryRow},
        {"Shift-Tab goes back", {kTab, kTab, kShiftTab}, false, kCountryRow},
        {"not before the first", {kUp, kShiftTab}, false, kBackupRow},
        {"F3 opens", {kF3}, true, 0},
        {"Right opens the back-up methods", {kRight}, true, 0},
        {"Left opens the back-up methods", {kLeft}, true, 0},
        {"F3 opens the countries", {kTab, kF3}, true, 0},
        {"Right does not open the countries", {kTab, kRight}, false, kCountryRow},
        {"Left does not open the error sounds", {kTab, kTab, kTab, kLeft}, false, kSoundRow},
        {"a letter does nothing", {'a'}, false, kBackupRow},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int k : c.keys) hl::push_key(k);
        run_until_waiting();
        // The cases that open a list do so on the first or second setting, so these two corners
        // tell whether one is open.
        EXPECT_EQ(hl::char_at(kBackupRow, 36) == 0xDA || hl::char_at(kCountryRow, 36) == 0xDA, c.list_open)
            << c.what << "\n"
            << hl::screen_text();
        if (!c.list_open) {
            EXPECT_TRUE(focused(c.focus_row)) << c.what;
            EXPECT_EQ(focused_rows(), 1) << c.what;
        }
    }
}

TEST_F(OperatingChoicesDialog, FocusOnTheButtons) {
    struct Case {
        int downs;
        int column;
        const char* face;
    };
    // Four Downs pass the four settings and land on Ok. Nine Downs still end on Help, which shows
    // that the focus stops at the last button and does not wrap to the top.
    for (const Case c : {Case{4, 17, " « Ok » "}, Case{5, 36, "«Cancel»"}, Case{6, 56, "« Help »"},
                         Case{9, 56, "« Help »"}}) {
        SetUp();
        for (int i = 0; i < c.downs; ++i) hl::push_key(kDown);
        run_until_waiting();
        EXPECT_EQ(cells(kButtonRow, c.column, 8), c.face) << c.downs;
        EXPECT_EQ(hl::attr_at(kButtonRow, c.column), 0x0E);
        EXPECT_EQ(focused_rows(), 0) << "no label is highlighted";
        EXPECT_EQ(hl::screen_line(24).find("List"), std::string::npos) << hl::screen_line(24);
    }
}

TEST_F(OperatingChoicesDialog, EnterOnTheButtons) {
    data::program_config.country = 2;
    // The list opens at the stored 2, "Canada only", so one Down takes entry 3.
    keys({kTab, kF3, kDown, kEnter});  // U.S.A. plus Canada
    // After a choice the focus is still on the country, so the three Tabs go to the directory
    // display, the error sound and Ok.
    keys({kTab, kTab, kTab, kEnter});  // Ok
    EXPECT_EQ(run(), kF1);
    EXPECT_EQ(data::program_config.country, 3);

    SetUp();
    keys({kTab, kTab, kTab, kTab, kTab, kEnter});  // Cancel, nothing changed
    EXPECT_EQ(run(), kEsc);

    SetUp();
    // Help leaves the dialog open, so this script ends in waiting and the recorded topic is what
    // counts.
    keys({kTab, kTab, kTab, kTab, kTab, kTab, kEnter});  // Help
    run_until_waiting();
    EXPECT_EQ(g_topics, std::vector<std::string>{"Pref_Ops"});
}

TEST_F(OperatingChoicesDialog, EscAsksOnlyAfterAChange) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        bool asks;
    };
    // What matters is whether a choice ever altered a value, not whether the final values differ:
    // going to ARJ and back to DOS Copy still asks, while choosing DOS Copy over DOS Copy does
    // not. Esc inside a list leaves the whole dialog, so it asks, or not, by the same rule.
    const Case cases[] = {
        {"ARJ chosen, then Esc", {kF3, kDown, kEnter, kEsc}, true},
        {"ARJ chosen, then F2", {kF3, kDown, kEnter, kF2}, true},
        {"ARJ chosen, then Esc in a list", {kF3, kDown, kEnter, kTab, kF3, kEsc}, true},
        {"ARJ and back to DOS Copy", {kF3, kDown, kEnter, kF3, kUp, kEnter, kEsc}, true},
        {"DOS Copy chosen again, then Esc", {kF3, kEnter, kEsc}, false},
        {"Esc at once", {kEsc}, false},
        {"F2 at once", {kF2}, false},
        {"Esc in a list", {kTab, kF3, kEsc}, false},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int k : c.keys) hl::push_key(k);
        // The question waits for an answer that the script does not give, so it is still on the
        // screen to be read.
        if (c.asks) {
            run_until_waiting();
            EXPECT_TRUE(on_screen("Attention")) << c.what << "\n" << hl::screen_text();
            EXPECT_TRUE(on_screen("changed. Do you want to abandon it?")) << c.what;
        } else {
            const int ending = c.keys.back() == kF2 ? kF2 : kEsc;
            EXPECT_EQ(run(), ending) << c.what;
            EXPECT_EQ(hl::pending_events(), 0u) << c.what;
            EXPECT_FALSE(on_screen("abandon it?")) << c.what;
        }
        // Holds in the asking cases too: ARJ has been chosen there, but the record keeps 1 as long
        // as F1 has not accepted it.
        EXPECT_EQ(data::program_config.backup_method, 1) << c.what;
    }
}

TEST_F(OperatingChoicesDialog, AbandonQuestionAnswered) {
    data::program_config.error_sound = 3;  // beep
    // Esc after the change brings up the question. Answering no keeps ARJ pending, and the F1 that
    // follows then writes it as 2.
    keys({kF3, kDown, kEnter, kEsc});
    type("n");  // No: back to the dialog, the choice still shown
    keys({kF1});
    EXPECT_EQ(run(), kF1);
    EXPECT_EQ(data::program_config.backup_method, 2);
    EXPECT_EQ(hl::sounds().back().kind, SoundKind::kBell) << "the error sound of the configuration";

    SetUp();
    // Down moves from U.S.A. only to Canada only, so a stored country of 2 would mean that the
    // abandoned choice got through. The result is the key that raised the question, F2, not the
    // answer.
    keys({kTab, kF3, kDown, kEnter, kF2});
    type("y");
    EXPECT_EQ(run(), kF2);
    EXPECT_EQ(data::program_config.country, 1) << "nothing written";
}

TEST_F(OperatingChoicesDialog, F10GivesTheTopicOfTheFocus) {
    // If F10 also moved the focus, the Tabs would skip settings and the topics would come out of
    // step. The three buttons share one topic, hence the three equal entries at the end.
    keys({kF10, kTab, kF10, kTab, kF10, kTab, kF10});  // each setting; the key is dropped
    keys({kTab, kF10, kTab, kF10, kTab, kF10});        // Ok, Cancel, Help
    keys({kF1});
    EXPECT_EQ(run(), kF1);
    EXPECT_EQ(g_topics, (std::vector<std::string>{"Pref_Backup", "Pref_Country", "Pref_DirFmt", "Pref_ErrSnd",
                                                  "Pref_Ops", "Pref_Ops", "Pref_Ops"}));
}

TEST_F(OperatingChoicesDialog, Clicks) {
    struct Case {
        const char* what;
        int row, col;
        int result;         // 0: the dialog goes on
        int focus_row;      // then the setting with the focus (0: a button)
        bool miss = false;  // the 200 Hz tone
    };
    // A button takes clicks one column past its eight-column face: Ok is drawn in columns 17 to 24
    // and still answers at 25, while 26 is a miss. A setting answers on its value, columns 36 to
    // 64, and not on its label.
    const Case cases[] = {
        {"Ok, first column", kButtonRow, 17, kF1, 0},
        {"Ok, last column", kButtonRow, 25, kF1, 0},
        {"Cancel", kButtonRow, 36, kEsc, 0},
        {"Cancel, last column", kButtonRow, 44, kEsc, 0},
        {"Help", kButtonRow, 64, 0, 0},
        {"the country's value", kCountryRow, 36, 0, kCountryRow},
        {"the error sound's value, last column", kSoundRow, 64, 0, kSoundRow},
        {"a label", kCountryRow, 20, 0, kBackupRow, true},
        {"beside a value", kDirectoryRow, 65, 0, kBackupRow, true},
        {"a blank row", 7, 40, 0, kBackupRow, true},
        {"between Ok and Cancel", kButtonRow, 26, 0, kBackupRow, true},
        {"between Cancel and Help", kButtonRow, 55, 0, kBackupRow, true},
        {"the frame", 5, 40, 0, kBackupRow, true},
        {"outside the window", 20, 5, 0, kBackupRow, true},
    };
    // The tone's length is given in clock ticks; ticks_to_us yields microseconds and the sound log
    // holds milliseconds, hence the division by 1000.
    const double four_ticks_ms = static_cast<double>(ticks_to_us(4)) / 1000.0;
    for (const Case& c : cases) {
        SetUp();
        hl::click(c.row, c.col);
        if (c.result != 0) {
            EXPECT_EQ(run(), c.result) << c.what;
            continue;
        }
        run_until_waiting();
        // Help has focus_row 0 because no label is lit then; its face is checked after the loop.
        if (c.focus_row != 0) {
            EXPECT_TRUE(focused(c.focus_row)) << c.what;
            EXPECT_EQ(focused_rows(), 1) << c.what;
        }
        EXPECT_EQ(count_tones(200), c.miss ? 1 : 0) << c.what;
        if (c.miss) {
            EXPECT_EQ(hl::sounds().back().duration_ms, four_ticks_ms) << c.what;
            EXPECT_EQ(value(kBackupRow), padded("DOS Copy", 29)) << c.what << ": nothing changes";
        }
    }
    // Help: its topic, and the focus on the button.
    SetUp();
    hl::click(kButtonRow, 60);
    run_until_waiting();
    EXPECT_EQ(g_topics, std::vector<std::string>{"Pref_Ops"});
    EXPECT_EQ(cells(kButtonRow, 56, 8), "« Help »");
}

TEST_F(OperatingChoicesDialog, AClickOnTheFocusedSettingOpensItsList) {
    // The focus starts on the back-up method, so the first click only moves it. Were the list
    // opened by that click already, the second would fall on the open list instead of the field.
    hl::click(kDirectoryRow, 50);  // the focus goes there
    hl::click(kDirectoryRow, 50);  // and its list opens
    keys({kDown, kEnter, kF1});
    EXPECT_EQ(run(), kF1);
    EXPECT_EQ(data::program_config.directory_display, 1);
    EXPECT_EQ(count_tones(200), 0);

    // From a button, a click on a setting only gives it the focus.
    SetUp();
    // Four Tabs reach Ok. The back-up method had the focus when the dialog opened, so this also
    // shows that only the present focus counts for opening a list.
    keys({kTab, kTab, kTab, kTab});
    hl::click(kBackupRow, 40);
    run_until_waiting();
    EXPECT_TRUE(focused(kBackupRow));
    EXPECT_NE(hl::char_at(kBackupRow, 36), 0xDA) << "no list";
}

}  // namespace
