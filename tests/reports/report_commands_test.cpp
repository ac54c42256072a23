// The Reports menu's commands driven as a user drives them: the questions
// answered with what they propose, the report written to a disk file (or the
// configured printer) byte for byte as its generator writes it for the same
// answers, Esc at a question writing nothing, and the pauses on the screen.
#include "reports/report_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/status.h"
#include "base/text.h"
#include "data/config.h"
#include "data/job_file_handles.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "data/printer_definitions.h"
#include "data/printer_file.h"
#include "data/settings.h"
#include "keyfile/file_manager.h"
#include "reporting/bid_sheet_report.h"
#include "reporting/daily_activity_report.h"
#include "reporting/history_reports.h"
#include "reporting/job_status_report.h"
#include "reporting/work_report.h"
#include "shell/dispatch.h"
#include "shell/main_loop.h"
#include "shell/menus.h"
#include "shell/program_state.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"
#include "ui/platform/shared_state.h"

namespace {

using namespace platform;
namespace hl = platform::headless;

// Both the headless clock and the directly called generators get this date, so the two reports can
// agree byte for byte. May also fixes the periods the tests expect: January to April carried over,
// May current.
constexpr reporting::ReportDate kToday{.month = 5, .day = 15, .year = 1994};
// These are the places of the items in the Reports menu, as dispatch takes them. They must follow
// the menu if its order changes.
constexpr int kDaily = 1;
constexpr int kStatus = 2;
constexpr int kBidSheet = 3;
constexpr int kWork = 4;

// Builds one line of the job book. The code is a six-character job number and a line digit, which
// is why callers write the two apart. Money counts ten-thousandths of a dollar: 125000 cents
// become 12,500,000, printed as $1,250.00. The estimated cost is half the bid.
data::JobRecord job(const std::string& code, char status, std::int64_t cents, int month, int year) {
    data::JobRecord r;
    r.code = code;
    r.description = data::padded_text("Job " + code, data::kDescriptionSize);
    r.status = status;
    r.bid = base::Money{cents * 100};
    r.month = static_cast<std::int16_t>(month);
    r.day = 3;
    r.year = static_cast<std::int16_t>(year);
    r.estimated_cost = base::Money{cents * 50};
    return r;
}

// Keys: Enter, Esc and the arrows as codes, anything else typed.
struct Keys {
    std::vector<int> codes;
    std::string typed{};
    // Pushed after the typed text, for example the Enter that accepts a file name. The order of
    // the script is codes, typed, after.
    std::vector<int> after{};
};

// Each test gets a directory of its own with a printer file, an open job book of four lines and
// the Reports commands installed. Tests push a whole script of keys first and then dispatch the
// item, since the headless screen has no user to wait for.
class ReportCommands : public ::testing::Test {
protected:
    test_support::TempDir dir;
    test_support::ChangeDir cd{dir.path()};

    void SetUp() override {
        hl::reset();
        hl::set_date(kToday.month, kToday.day, kToday.year);
        fill_colour_table(colour_table);
        data::reset_config();
        data::reset_settings();
        data::settings().owner_name = "Ann Smith Building Co.";
        // LPT1 writes to a file in the test's directory, so what the Work report prints can be
        // read back.
        data::settings().lpt[0] = {.kind = os::PrinterKind::kFile, .target = (dir / "lpt1.prn").string()};
        std::filesystem::copy_file(std::string(LW_SOURCE_DIR) + "/tests/data/data/PRINTER.DAT",
                                   dir / "PRINTER.DAT");
        // Record numbers count from one: the printer is the first record of PRINTER.DAT, and its
        // fonts are the second and the fourth. Zero means that a slot is not set.
        data::program_config.printer = 1;
        data::program_config.report_font.record = 2;
        data::program_config.wide_font.record = 4;
        data::program_config.lines_per_page = 30;
        // Needs the copied PRINTER.DAT and the record numbers above. An empty answer means that
        // there is nothing to complain of.
        ASSERT_TRUE(data::refresh_active_definitions("").empty());
        data::current_fiscal_year = reporting::fiscal_year_of_date(kToday.month, kToday.year);
        // The index manager must run before the job files are opened, and TearDown ends it after
        // they are closed.
        ASSERT_EQ(keyfile::start_index_manager(3, 2), base::Status::kOk);
        ASSERT_EQ(data::open_job_files().status, base::Status::kOk);
        // One line in January, two in March and one in May of 1994. The Daily Activity report
        // therefore counts 3 jobs carried over, 1 in the current period and 4 for the year.
        for (const data::JobRecord& r : {job("W94001"
                                             "0",
                                             'Y', 125000, 1, 1994),
                                         job("W94002"
                                             "0",
                                             'P', 50000, 3, 1994),
                                         job("W94003"
                                             "0",
                                             'C', 99999, 3, 1994),
                                         job("W94004"
                                             "0",
                                             'Y', 20000, 5, 1994)}) {
            ASSERT_EQ(data::add_line(r), base::Status::kOk);
        }
        shell::command_table() = reports::report_menu_commands();
        // Taken last, so that the printer file and the job files made by the set-up do not count
        // as written by a report.
        files_before = files();
    }
    // Undoes SetUp in reverse: the job files are closed before the index manager ends. The
    // statuses are dropped, so a test that stopped with its files closed does not fail a second
    // time here.
    void TearDown() override {
        shell::reset_command_table();
        base::ignore_status(data::close_job_files());
        base::ignore_status(keyfile::end_index_manager());
        data::reset_config();
        data::reset_settings();
    }

    // Gives names only. Comparing two of these sets shows files added or removed, but not a change
    // inside a file.
    static std::set<std::string> files() {  // of the current directory
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path()))
            names.insert(e.path().filename());
        return names;
    }
    std::set<std::string> files_before;

    // Runs Reports item `item` on the keys; false when it still waits.
    // A report on the screen from a fresh screen and clock, with Enter after
    // the answers until the run ends (keys typed while a report polls are
    // dropped).
    static void run_on_screen_to_the_end(int item, std::vector<int> keys) {
        // Must be more than the longest report on the screen takes, counting the keys dropped by
        // its polls. With too few, the run would stop at a pause and the later screens would never
        // be drawn.
        constexpr int kEnough = 40;
        hl::reset();
        hl::set_date(kToday.month, kToday.day, kToday.year);
        fill_colour_table(colour_table);
        keys.insert(keys.end(), kEnough, kEnter);
        // The result says nothing here: Enters left over make run() false even when the report has
        // ended. The callers judge by the frames drawn.
        static_cast<void>(run(item, {.codes = keys}));
    }
    // True only if the command came back and used up every key. A command that still waits and one
    // that ends with keys unread both give false, so a question added or dropped in a dialog shows
    // either way.
    static bool run(int item, const Keys& keys) {
        for (int k : keys.codes) hl::push_key(k);
        hl::push_keys(keys.typed);
        for (int k : keys.after) hl::push_key(k);
        try {
            shell::dispatch(shell::kReportsMenu, item);
        } catch (const hl::ScriptExhausted&) {
            return false;
        }
        return hl::pending_events() == 0;
    }

    // The setting the menu command should arrive at by itself, with only the device left to the
    // caller. The owner is read at the time of the call, so it follows the settings in force.
    static reporting::ReportSetting direct(const std::string& device) {
        return {.device_name = device, .owner_name = data::settings().owner_name, .today = kToday};
    }
};

// The questions accepted as proposed, the disk file of the device menu
// (Down Down Enter, a name, Enter) or the printer (Enter) for the Work report.
TEST_F(ReportCommands, ProposedAnswersWriteTheGeneratorsBytes) {
    // Screen is proposed first in the device menu, and two Downs reach "Disk file".
    const std::vector<int> disk_file = {kDown, kDown, kEnter};
    struct Case {
        const char* what;
        int item;
        std::vector<int> answers;
        std::string written;                             // the file the command writes
        std::string answered;                            // what the answers put in the report
        std::function<reporting::ReportOutcome()> generator;  // writes DIRECT.TXT the same way
    };
    const Case cases[] = {
        {"daily activity",
         kDaily,
         {kEnter, kEnter},
         "MENU.TXT",
         "From  1/1994 to  4/1994",
         [] {
             // The months the command proposes: from January up to the month before kToday.
             return reporting::write_daily_activity_report(direct("DIRECT.TXT"), {{1, 1994}, {4, 1994}});
         }},
        {"job status, P and Y tagged",
         kStatus,
         {kDown, ' ', kDown, ' ', kEnter, kEnter},
         "MENU.TXT",
         "Jobs with status P Y",
         [] {
             // The flags stand in the order L, P, N, Y, C. Space tags a status and moves one down,
             // so Down, Space, Down, Space goes from L to P, tags it, lands on N, steps to Y and
             // tags that: the second and fourth flags.
             return reporting::write_job_status_report(
                 direct("DIRECT.TXT"), {.tagged = {false, true, false, true, false}, .fiscal_year = 1994});
         }},
        {"bid sheet",
         kBidSheet,
         {kEnter},
         "MENU.TXT",
         "for FY 1994",
         [] { return reporting::write_bid_sheet_report(direct("DIRECT.TXT"), {.fiscal_year = 1994}); }},
        {"work, completed, Printer in the device menu",
         kWork,
         {kDown, kEnter, kEnter, kEnter},
         "lpt1.prn",
         "Work Completed Report for FY 1994",
         [] {
             // The Work report is printed in the wide font, which is active while this object
             // lives. The menu command switches it by itself, so the direct call has to do the
             // same for the bytes to agree.
             const data::WideReportFont wide("");
             return reporting::write_work_report(
                 direct("DIRECT.TXT"), {.type = reporting::WorkReportType::kCompleted, .fiscal_year = 1994});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> keys = c.answers;
        // The Work report takes the printer in the device menu and so needs no file name. The
        // others get the disk file keys, the typed name and a closing Enter.
        const bool to_disk = c.written == "MENU.TXT";
        if (to_disk) keys.insert(keys.end(), disk_file.begin(), disk_file.end());
        ASSERT_TRUE(run(c.item, {.codes = keys,
                                 .typed = to_disk ? "MENU.TXT" : "",
                                 .after = to_disk ? std::vector<int>{kEnter} : std::vector<int>{}}))
            << hl::screen_text();
        // Runs after the command, on the same job book and settings, and leaves its bytes in
        // DIRECT.TXT.
        ASSERT_TRUE(c.generator().ok);
        const std::string bytes = test_support::read_file(dir / c.written);
        // Checked apart from the comparison below, which could not tell that both reports had been
        // given the wrong period or statuses.
        EXPECT_NE(bytes.find(c.answered), std::string::npos) << bytes;
        // Compared as a truth value, so a mismatch does not print two whole reports with their
        // control strings.
        EXPECT_TRUE(bytes == test_support::read_file(dir / "DIRECT.TXT"));
        // Three cases share the name MENU.TXT. Removing it keeps a case that writes nothing from
        // passing on the report of the one before.
        std::filesystem::remove(dir / c.written);
        std::filesystem::remove(dir / "DIRECT.TXT");
    }
    // The report font is record 2, which is element 1 of the list because the list counts from
    // zero.
    EXPECT_EQ(data::active_font,
              data::decode_font(data::printer_records(test_support::read_file(dir / "PRINTER.DAT"))[1]))
        << "the wide font is put back";
}

TEST_F(ReportCommands, EscAtAQuestionWritesNothing) {
    struct Case {
        const char* what;
        int item;
        std::vector<int> keys;
    };
    // Each script accepts the questions before the one it names and then presses Esc. "Nothing
    // tagged" has no Esc: accepting an empty list ends the command as well.
    const Case cases[] = {
        {"daily, from", kDaily, {kEsc}},
        {"daily, to", kDaily, {kEnter, kEsc}},
        {"daily, device", kDaily, {kEnter, kEnter, kEsc}},
        {"job status, tagging list", kStatus, {' ', kEsc}},
        {"job status, nothing tagged", kStatus, {kEnter}},
        {"job status, year", kStatus, {' ', kEnter, kEsc}},
        {"bid sheet, year", kBidSheet, {kEsc}},
        {"bid sheet, device", kBidSheet, {kEnter, kEsc}},
        {"work, type", kWork, {kEsc}},
        {"work, year", kWork, {kDown, kEnter, kEsc}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hl::reset();
        fill_colour_table(colour_table);
        // True here means that the command returned to the menu on the last key, with no further
        // question and no key left over.
        EXPECT_TRUE(run(c.item, {.codes = c.keys})) << hl::screen_text();
        EXPECT_EQ(files(), files_before);
    }
}

// A frame the user saw that shows every text of `shown` and none of
// `not_shown`.
bool some_frame_shows(const std::vector<std::string>& shown, const std::vector<std::string>& not_shown) {
    for (const hl::Frame& f : hl::frames()) {
        std::string text;
        // The line break keeps a text from matching across the end of one row and the start of the
        // next.
        for (int row = 1; row <= 25; ++row) text += f.line(row) + "\n";
        auto in_frame = [&](const std::string& t) { return text.find(t) != std::string::npos; };
        // Both conditions must hold in the same frame, so texts spread over two screens do not
        // count. An empty list always holds, which lets a caller ask for shown texts alone.
        if (std::all_of(shown.begin(), shown.end(), in_frame) &&
            std::none_of(not_shown.begin(), not_shown.end(), in_frame))
            return true;
    }
    return false;
}

// The screen runs wait where the reports say: at their pauses (the Enter/Esc
// prompt) and after the end line. Keys typed while a report polls are
// dropped, so Enter follows until the run ends.
TEST_F(ReportCommands, ScreenRunsPauseWhereTheReportsSay) {
    // Five Spaces tag the five statuses, each moving on to the next. The Enters then accept the
    // list, the fiscal year and Screen.
    const std::vector<int> all_statuses = {' ', ' ', ' ', ' ', ' ', kEnter, kEnter, kEnter /* Screen */};
    struct Case {
        const char* what;
        int item;
        std::vector<int> keys;
        std::vector<std::string> shown;
        std::vector<std::string> not_shown;
    };
    // The not_shown texts place the moment. The pause after June must come before July is drawn,
    // and the second page must no longer show "Page   1". In the Esc case six Spaces feed the
    // polls so that Esc is the key the pause reads; if the report polls more or less often, their
    // number must change too.
    const Case cases[] = {
        {"daily activity, the pause between the blocks",
         kDaily,
         {kEnter, kEnter, kEnter},
         {"Carry-over period ── From  1/1994 to  4/1994", "Current period ──  5/1994", "Continue"},
         {"Year-to-date Results"}},
        {"daily activity, the wait at the end",
         kDaily,
         {kEnter, kEnter, kEnter},
         {"Year-to-date Results", "** End of Report **", "Continue"},
         {"Carry-over period"}},
        {"bid sheet, the pause after June",
         kBidSheet,
         {kEnter, kEnter},
         {"June", "Continue"},
         {"July", "GRAND TOTAL"}},
        {"bid sheet, Esc at the pause (six keys dropped by the polls before it)",
         kBidSheet,
         {kEnter, kEnter, ' ', ' ', ' ', ' ', ' ', ' ', kEsc},
         {"GRAND TOTAL", "** Report Cancelled **", "Continue"},
         {"January", "July"}},
        {"job status, the first page",
         kStatus,
         all_statuses,
         {"All jobs", "Page   1", "Continue"},
         {"Page   2"}},
        {"job status, the second page", kStatus, all_statuses, {"All jobs", "Page   2"}, {"Page   1"}},
        {"job status, the wait at the end: the function-key bar's Enter",
         kStatus,
         all_statuses,
         {"** End of Report **", "◄──┘Enter"},
         {"Page   1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases with the same keys each run the report again from a cleared screen, so none
        // depends on the one before it.
        run_on_screen_to_the_end(c.item, c.keys);
        EXPECT_TRUE(some_frame_shows(c.shown, c.not_shown)) << hl::screen_text();
    }
}

// The first frame in which every row given starts with its text; nullptr
// when the user saw none.
const hl::Frame* frame_with_rows(const std::vector<std::pair<int, std::string>>& rows) {
    // Rows count from one. The pointer leads into the recorded frames, so use it before another
    // run or a reset changes them.
    for (const hl::Frame& f : hl::frames()) {
        if (std::all_of(rows.begin(), rows.end(),
                        [&f](const auto& r) { return f.line(r.first).starts_with(r.second); }))
            return &f;
    }
    return nullptr;
}

// On the screen every row stands where the report's layout puts it: a line
// of 80 characters (the title with its date, the owner with the page
// number) and its line end take one row, not two.
TEST_F(ReportCommands, ScreenRowsStandWhereTheLayoutsPutThem) {
    // As wide as the screen, so a row that starts with it is empty from end to end.
    const std::string blank(80, ' ');
    // kToday as the titles print it. Its ten characters fill the title row exactly: 21 for "Daily
    // Activity Report", 49 blanks and 10 make 80.
    const std::string today = "05-15-1994";
    struct Case {
        const char* what;
        int item;
        std::vector<int> keys;
        std::vector<std::pair<int, std::string>> rows;
    };
    // The second rows are the telling ones. If the line end after a full title took a row of its
    // own, the owner would stand on row 3 and everything below would move down too. Texts are
    // matched from the left edge only, so most rows give just enough to know them by.
    const Case cases[] = {
        {"daily activity, first screen",
         kDaily,
         {kEnter, kEnter, kEnter},
         {{1, "Daily Activity Report" + std::string(49, ' ') + today},
          {2, "Ann Smith Building Co."},
          {3, blank},
          {4, blank},
          {5, "╔═══"},
          {6, "║ Carry-over period ── From  1/1994 to  4/1994"},
          {11, "║        3 │"},
          {12, "╚═══"},
          {13, blank},
          {14, "╔═══"},
          {15, "║ Current period ──  5/1994"},
          {20, "║        1 │"},
          {21, "╚═══"}}},
        {"daily activity, second screen",
         kDaily,
         {kEnter, kEnter, kEnter},
         {{1, "Daily Activity Report"},
          {2, "Ann Smith Building Co."},
          {5, "╔═══"},
          {6, "║ Year-to-date Results"},
          {11, "║        4 │"},
          {12, "╚═══"},
          {13, "** End of Report **"}}},
        {"job status, first page",
         kStatus,
         {' ', ' ', ' ', ' ', ' ', kEnter, kEnter, kEnter},
         {{1, "Job Status Report for Fiscal Year 1994" + std::string(32, ' ') + today},
          {2, "Ann Smith Building Co." + std::string(50, ' ') + "Page   1"},
          {3, blank},
          {4, "All jobs"},
          {5, blank},
          {6, "Job "},
          {7, "Number  Description"},
          {8, "──────  ───"},
          {9, "W94001  Job W94001"},
          {10, "        Subtotal of Y Jobs            1 jobs           $1,250.00  100.00%"},
          {13, "        Subtotal for January          1 job            $1,250.00"},  // the full-width bar
          {14, std::string(46, ' ') + "──────────────────"},
          {15, blank},
          {16, blank},
          {17, "W94002  Job W94002"}}},
        {"bid sheet, first screen",
         kBidSheet,
         {kEnter, kEnter},
         {{1, "Summarized Monthly Bid Sheet for FY 1994" + std::string(30, ' ') + today},
          {2, "Ann Smith Building Co."},
          {3, blank},
          {4, blank},
          {5, "╔════════════╦"},
          {6, "║ Month of.. ║  All Jobs"},
          {7, "╠════════════╬"},
          {8, "║ January"},
          {9, "╟────────────╫"},
          {18, "║ June"},
          {19, "╟────────────╫"}}},
        {"bid sheet, second screen",
         kBidSheet,
         {kEnter, kEnter},
         {{6, "║ Month of.. ║  All Jobs"},
          {8, "║ July"},
          {18, "║ December"},
          {20, "║GRAND TOTAL ║"},
          {21, "║       Jobs ║"},
          {22, "╚════════════╩"},
          {23, "** End of Report **"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run_on_screen_to_the_end(c.item, c.keys);
        EXPECT_NE(frame_with_rows(c.rows), nullptr) << hl::screen_text();
    }
}

// On the screen the Bid Sheet's six column titles are written over again in
// the highlight colour; the rest of their row and the row under them keep
// the body colour.
TEST_F(ReportCommands, BidSheetColumnTitlesAreHighlightedOnTheScreen) {
    // Enough Enters for the questions and both pauses. Those left over make the result false, so
    // it is not looked at.
    static_cast<void>(run(kBidSheet, {.codes = std::vector<int>(40, kEnter)}));
    // The month on row 8 picks the first screen, because the second repeats the same titles on row
    // 6 with July below them.
    const hl::Frame* f = frame_with_rows({{6, "║ Month of.. ║"}, {8, "║ January"}});
    ASSERT_NE(f, nullptr) << hl::screen_text();
    const int highlight = colour_table[0][5];
    const int body = colour_table[0][4];
    // If the two colours were equal, the comparison below would pass without any title being
    // highlighted.
    ASSERT_NE(highlight, body);
    struct Title {
        int column;
        int length;
    };
    // Columns count from one. "Month of.." has ten characters and follows the frame and a blank,
    // which gives {3, 10}. These must move with the report's column layout.
    const Title titles[] = {{3, 10}, {17, 8}, {30, 9}, {42, 11}, {55, 10}, {68, 10}};
    std::string colours;  // of row 6: H highlight, B body
    std::string expected;
    for (int col = 1; col <= 79; ++col) {
        const bool in_title = std::any_of(std::begin(titles), std::end(titles), [col](const Title& t) {
            return col >= t.column && col < t.column + t.length;
        });
        expected += in_title ? 'H' : 'B';
        const int a = f->attr(6, col);
        // An attribute that is neither of the two becomes "?", which never occurs in the expected
        // string. Comparing whole strings shows at once which columns are off.
        colours += a == highlight ? 'H' : a == body ? 'B' : '?';
    }
    EXPECT_EQ(colours, expected);
    // The titles are written a second time, and this shows that the second writing does not run
    // over into the row below.
    for (int col = 1; col <= 79; ++col) EXPECT_EQ(f->attr(7, col), body) << col;
}

// The Work report's note gives the pitch of a font known by its HMI as the
// PC's BASIC worked it out: the shipped "16.67 cpi" fonts (HMI 7.2) are
// 17 cpi, 120 \ 7, and need 12-inch paper, 210 \ 17.
TEST_F(ReportCommands, WorkReportNoteGivesThePitchOfTheShippedHmiFont) {
    // Replaces the test's printer file by the one built with the program, since the note is to be
    // checked against the shipped fonts.
    std::filesystem::copy_file(std::string(LW_BINARY_DIR) + "/app/PRINTER.DAT", dir / "PRINTER.DAT",
                               std::filesystem::copy_options::overwrite_existing);
    const std::vector<std::string> records =
        data::printer_records(test_support::read_file(dir / "PRINTER.DAT"));
    // Zero stands for not found, as record numbers count from one. The printer and then its font
    // are looked up by name, so the test does not depend on their places in the shipped file.
    int laser = 0;
    for (const data::PrinterChoice& p : data::printer_choices(records, data::PrinterFilter::kBoth))
        if (p.name == "PCL laser printer") laser = p.record;
    ASSERT_GT(laser, 0);
    int line_printer = 0;
    for (const data::FontChoice& f : data::font_choices(records, laser))
        if (f.name == "Line Printer 16.67 cpi, landscape") line_printer = f.record;
    ASSERT_GT(line_printer, 0);
    data::program_config.printer = static_cast<std::int16_t>(laser);
    data::program_config.wide_font.record = static_cast<std::int16_t>(line_printer);
    // The active definitions still come from the former file and records, so they must be read
    // again before the report is run.
    ASSERT_TRUE(data::refresh_active_definitions("").empty());
    files_before = files();
    // The note is drawn by the time the report type is asked, so Esc at that question is enough to
    // have it among the frames.
    EXPECT_TRUE(run(kWork, {.codes = {kEsc}}));  // Esc at the report type
    EXPECT_TRUE(some_frame_shows({"You have selected a 17cpi font,", "12-inch"}, {})) << hl::screen_text();
    EXPECT_EQ(files(), files_before);
}

// The control strings of the printer definitions are the only control bytes
// a report sends: a job's number, description and status and the owner's
// name, planted with escape sequences in the files, reach a file or a
// printer with each control byte as a stand-in, from the menu and from
// lwtool alike.
TEST_F(ReportCommands, EscapeBytesInTheFilesReachNoReportRaw) {
    // The literal is broken after \x9B because a hexadecimal escape takes in every hexadecimal
    // digit that follows, and would swallow the 31.
    const std::string planted =
        "\x1B[2J\x1B]0;x\x07\x1B]52;c;QQ==\x07\x9B"
        "31m\b\r\n";
    ASSERT_EQ(data::add_line(job("W94005"
                                 "0",
                                 'Y', 30000, 5, 1994)),
              base::Status::kOk);
    // A second line of the same job, with line digit 1. Its status is itself an escape byte, and
    // it has neither a bid nor a date.
    data::JobRecord planted_line =
        job("W94005"
            "1",
            '\x1B', 0, 0, 0);
    planted_line.description = data::padded_text(planted, data::kDescriptionSize);
    ASSERT_EQ(data::add_line(planted_line), base::Status::kOk);
    data::JobRecord planted_job =
        job("W94006"
            "0",
            'Y', 40000, 5, 1994);
    planted_job.description = data::padded_text("Esc\x1B[2Jhere", data::kDescriptionSize);
    ASSERT_EQ(data::add_line(planted_job), base::Status::kOk);
    // The owner as UTF-8: the glyphs of ESC and BEL become those bytes.
    test_support::write_file(dir / "ledgerwick.ini",
                             "owner = Ann ←[2J •]52;c;QQ==• ¢31m\n"
                             "lpt1 = " +
                                 (dir / "lpt1.prn").string() + "\n");
    // Loads the file just written. It names lpt1 as well as the owner, so the Work report still
    // goes to the lpt1.prn that is read below.
    ASSERT_TRUE(data::load_settings().empty());
    // Makes sure that the owner's name really holds a raw escape byte. Otherwise the checks on the
    // reports would pass with nothing to replace.
    ASSERT_NE(data::settings().owner_name.find('\x1B'), std::string::npos);

    // Everything a report may send raw: the definitions' control strings.
    std::vector<std::string> codes;
    for (const std::string& r : data::printer_records(test_support::read_file(dir / "PRINTER.DAT"))) {
        // The first character tells the two kinds of record apart: "." or ">" begins a printer,
        // and the rest are decoded as fonts, which have a single control string.
        if (r[0] == '.' || r[0] == '>') {
            const data::PrinterDefinition p = data::decode_printer(r);
            for (const std::string* c : {&p.init_codes, &p.underline_on, &p.underline_off, &p.emphasis_on,
                                         &p.emphasis_off, &p.subtitle_on, &p.subtitle_off})
                codes.push_back(base::trim_field(*c));
        } else {
            codes.push_back(base::trim_field(data::decode_font(r).select_codes));
        }
    }
    // Longest first. A short string may also be part of a longer one, and cutting it out first
    // would leave the rest of the longer one behind to be counted as raw.
    std::sort(codes.begin(), codes.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    const auto raw_controls = [&codes](std::string bytes) {
        for (const std::string& c : codes) {
            // An empty string is found at every position and erases nothing, so the loop below
            // would never end.
            if (c.empty()) continue;
            // The search goes on from the same position, because erasing has moved the following
            // bytes there.
            for (std::size_t at = bytes.find(c); at != std::string::npos; at = bytes.find(c, at))
                bytes.erase(at, c.size());
        }
        std::string left;
        for (const char c : bytes) {
            const auto u = static_cast<unsigned char>(c);
            // Carriage return, line feed and form feed belong to the layout of a report. Bytes
            // from 128 up are not counted, so the planted 0x9B may stay as it is.
            if ((u < ' ' && c != '\r' && c != '\n' && c != '\f') || u == 127) left += c;
        }
        return left;
    };

    struct Case {
        const char* what;
        int item;
        std::vector<int> answers;
        std::string written;
    };
    const std::vector<int> disk_file = {kDown, kDown, kEnter};
    const Case cases[] = {
        {"job status to a file", kStatus, {' ', ' ', ' ', ' ', ' ', kEnter, kEnter}, "MENU.TXT"},
        {"bid sheet to a file", kBidSheet, {kEnter}, "MENU.TXT"},
        {"daily activity to a file", kDaily, {kEnter, kEnter}, "MENU.TXT"},
        {"work, combined, to the printer", kWork, {kDown, kDown, kEnter, kEnter, kEnter}, "lpt1.prn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hl::reset();
        fill_colour_table(colour_table);
        std::vector<int> keys = c.answers;
        const bool to_disk = c.written == "MENU.TXT";
        if (to_disk) keys.insert(keys.end(), disk_file.begin(), disk_file.end());
        ASSERT_TRUE(run(c.item, {.codes = keys,
                                 .typed = to_disk ? "MENU.TXT" : "",
                                 .after = to_disk ? std::vector<int>{kEnter} : std::vector<int>{}}))
            << hl::screen_text();
        const std::string bytes = test_support::read_file(dir / c.written);
        // Anything left after the known control strings are cut out came from the job files or the
        // settings.
        EXPECT_EQ(raw_controls(bytes), "");
        EXPECT_NE(bytes.find("Ann ?[2J"), std::string::npos) << "the owner's text stays readable";
        // The descriptions are looked for in these two reports only. The other two are checked for
        // the owner's name and for raw bytes.
        if (c.item == kStatus || c.item == kWork) {
            // Byte by byte: each ESC and BEL becomes "?", 0x9B passes unchanged, and the closing
            // backspace, carriage return and line feed give the three question marks at the end.
            // The text between them is kept.
            EXPECT_NE(bytes.find("?[2J?]0;x??]52;c;QQ==?\x9B"
                                 "31m???"),
                      std::string::npos)
                << bytes;
            EXPECT_NE(bytes.find("Esc?[2Jhere"), std::string::npos);
        }
        std::filesystem::remove(dir / c.written);
    }

    // lwtool reads the same files: its reports send no more raw.
    base::ignore_status(data::close_job_files());
    // lwtool is a process of its own and cannot see the configuration in memory, so it is saved to
    // the directory the tool is given. The job files were closed just before for the same reason.
    ASSERT_EQ(data::save_config(), base::Status::kOk);
    const std::string lwtool = std::string(LW_BINARY_DIR) + "/app/lwtool report ";
    const std::string where = " " + dir.str() + " --date 05/15/1994 --out " + (dir / "TOOL.TXT").string();
    for (const std::string& command : {"status" + where + " --statuses LPNYC --fiscal-year 1994",
                                       "work" + where + " --type combined --fiscal-year 1994",
                                       "wip" + where + " --type combined --fiscal-year 1994"}) {
        SCOPED_TRACE(command);
        const test_support::CommandRun r = test_support::run_command(lwtool + command);
        // Stops at a failed command, since TOOL.TXT could otherwise still hold the report of the
        // command before.
        ASSERT_EQ(r.status, 0) << r.output;
        const std::string bytes = test_support::read_file(dir / "TOOL.TXT");
        EXPECT_EQ(raw_controls(bytes), "");
        EXPECT_NE(bytes.find("Esc?[2Jhere"), std::string::npos);
    }
    // Leaves the job files open, as SetUp did and as TearDown expects.
    ASSERT_EQ(data::open_job_files().status, base::Status::kOk);
}

// A 210-column font without a pitch ends the Work report at once: no note, no
// question, nothing printed, and the slot is cleared so the menu turns off.
TEST_F(ReportCommands, WorkReportWithoutAPitchEndsAtOnce) {
    const std::string printers = test_support::read_file(dir / "PRINTER.DAT");
    const data::PrinterDefinition printer = data::decode_printer(data::printer_records(printers)[0]);
    // Appends a font that has only a name and the printer it belongs to. The records before it
    // keep their numbers.
    test_support::write_file(dir / "PRINTER.DAT",
                             printers + data::encode_font({.printer_id = printer.id, .name = "No pitch"}));
    // The new font comes last. As records count from one, its number is the former count plus one.
    data::program_config.wide_font.record =
        static_cast<std::int16_t>(data::printer_records(printers).size() + 1);
    files_before = files();
    // Run without a single key, so true proves that the report never waited for one.
    EXPECT_TRUE(run(kWork, {}));
    EXPECT_EQ(data::program_config.wide_font.record, 0);
    // With the wide font's slot at zero the printer no longer counts as set up, which is what
    // turns the menu items off.
    EXPECT_FALSE(data::printer_ready());
    EXPECT_EQ(files(), files_before);
    EXPECT_FALSE(some_frame_shows({"210-columns"}, {}));
}

// With no history on file the Daily Activity report only says so.
TEST_F(ReportCommands, DailyActivityWithoutHistoryTellsIt) {
    // SetUp opened the book with four lines. It has to be closed before another can be opened in
    // the empty directory.
    base::ignore_status(data::close_job_files());
    std::filesystem::create_directory(dir / "empty");
    {
        // Lives only to the end of this block, so the working directory is the test's own again
        // when the first job book is reopened below.
        const test_support::ChangeDir empty{dir / "empty"};
        ASSERT_EQ(data::open_job_files().status, base::Status::kOk);
        // The fixture's list describes the other directory. This one is taken after the opening,
        // so files made by that do not count.
        const std::set<std::string> before = files();
        EXPECT_TRUE(run(kDaily, {.codes = {kEnter}})) << "the note's Ok";
        EXPECT_TRUE(
            some_frame_shows({"Note", "There is no history on which to", "report."}, {"Carry-over period"}));
        EXPECT_EQ(files(), before);
        base::ignore_status(data::close_job_files());
    }
    ASSERT_EQ(data::open_job_files().status, base::Status::kOk);
}

// The four items are on with lines on file and the printer and its three
// fonts set up, and off otherwise.
TEST(ReportMenu, ItemsNeedLinesAndAPrinter) {
    shell::command_table() = reports::report_menu_commands();
    // This test has no fixture and opens no job book. It sets the globals it needs itself and puts
    // them back at the end.
    shell::reset_program_state();
    widgets::MenuTables defined;
    shell::read_menu_definitions(defined);
    struct Case {
        int lines;
        std::int16_t title_font;  // 0: the set-up is not complete
        bool on;
    };
    // One case with everything in place and two with one thing missing each: no lines on file, or
    // no title font.
    for (const Case& c : {Case{1, 3, true}, Case{0, 3, false}, Case{1, 0, false}}) {
        data::reset_config();
        data::program_config.printer = 1;
        data::program_config.report_font.record = 2;
        data::program_config.wide_font.record = 4;
        data::program_config.title_font.record = c.title_font;
        // The count alone decides whether lines are on file, so no job files are needed here.
        data::record_counts.lines = c.lines;
        // Each case starts from a copy of the tables as defined, so flags set for one case do not
        // carry over to the next.
        widgets::MenuTables t = defined;
        shell::set_enabled_flags(t, defined);
        for (int item = 1; item <= 4; ++item)
            EXPECT_EQ(t.enabled[shell::kReportsMenu][item], c.on ? 1 : 0)
                << c.lines << " " << c.title_font << " " << item;
    }
    data::reset_config();
    data::record_counts = {};
    shell::reset_command_table();
}

}  // namespace
