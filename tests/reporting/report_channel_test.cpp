/*
 * Sends the same report calls to a disk file, a printer port and the screen and checks what each
 * receives. The device name decides the kind of channel when it is opened; text, codes, column
 * moves and page ends then go through that channel, and closing it tells whether everything was
 * written. Printer, font and lines per page are globals, which the fixture sets before each test
 * and resets after it. The screen is replaced by a log that records each call in order, and
 * printer ports are mapped to files or to a private print queue so that their bytes can be read
 * back.
 */
#include "reporting/report_channel.h"

#include <gtest/gtest.h>

#include "data/config.h"
#include "data/settings.h"
#include "support/cups_server.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using data::DeviceKind;
using reporting::ReportChannel;
namespace fs = std::filesystem;

// Case does not matter, and a printer port is known with or without its colon, but the screen
// needs its colon. Only ports 1 to 3 are printers: LPT4: and longer names that begin with LPT are
// disk files. Anything but a printer has port 0.
TEST(ReportDevices, KindAndPortFromTheName) {
    struct Case {
        const char* name;
        DeviceKind kind;
        int port;
    };
    const Case cases[] = {
        {"SCRN:", DeviceKind::kScreen, 0},         {"scrn:", DeviceKind::kScreen, 0},
        {"LPT1:", DeviceKind::kPrinter, 1},        {"LPT3:", DeviceKind::kPrinter, 3},
        {"lpt2", DeviceKind::kPrinter, 2},         {"LPT4:", DeviceKind::kDiskFile, 0},
        {"LPTLIST.TXT", DeviceKind::kDiskFile, 0}, {"C:\\JOBS\\REPORT.TXT", DeviceKind::kDiskFile, 0},
        {"SCRN", DeviceKind::kDiskFile, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data::device_kind(c.name), c.kind) << c.name;
        EXPECT_EQ(data::device_port(c.name), c.port) << c.name;
    }
    EXPECT_EQ(data::port_device_name(2), "LPT2:");
}

// The definitions the channel sends from in these tests.
data::PrinterDefinition dot_matrix() {
    // The init codes are two bytes padded with 13 blanks. The expected page start below holds no
    // blanks, so the padding must not reach the printer.
    return {.type = data::PrinterType::kDotMatrix,
            .name = "Test",
            .id = "TEST01",
            .init_codes = "\x1B@" + std::string(13, ' '),
            .underline_on = "\x1B-1",
            .underline_off = "\x1B-0",
            .emphasis_on =
                "\x1B"
                "E",
            .emphasis_off =
                "\x1B"
                "F",
            .carriage_width = 8,
            .subtitle_on = "\x1BW1",
            .subtitle_off = "\x1BW0"};
}

// The select codes are three bytes padded with zero bytes, which must be dropped on sending like
// the blanks of the init codes. The explicit length takes exactly those three from the literal.
data::FontDefinition font_of(int pitch) {
    return {.printer_id = "TEST01",
            .name = "Font",
            .pitch = static_cast<std::int16_t>(pitch),
            .hmi = 0.0F,
            .select_codes = std::string("\x1BP\x12", 3) + std::string(13, '\0')};
}

// What the screen side was asked to do, in order.
struct ScreenLog {
    std::string shown;  // bytes, each run prefixed by its attribute as "[NN]"
    int clears = 0;
    int pauses = 0;
    // False stands for Esc at the page pause. The callback reads it when it is called, so a test
    // may change it after the channel has been opened.
    bool pause_answer = true;
    std::string keys;  // waiting keys, taken one at a time by the Esc poll

    // The callbacks hold a pointer to this log, so it must outlive each channel opened with them
    // and must not be moved meanwhile.
    reporting::ReportScreen screen() {
        return {.write = [this](std::string_view bytes,
                                int attr) { shown += "[" + std::to_string(attr) + "]" + std::string(bytes); },
                .write_at =
                    [this](int row, int column, std::string_view text, int attr) {
                        shown += "{at " + std::to_string(row) + "," + std::to_string(column) + " " +
                                 std::to_string(attr) + "}" + std::string(text);
                    },
                .clear =
                    [this](int attr) {
                        ++clears;
                        shown += "{clear " + std::to_string(attr) + "}";
                    },
                .continue_or_cancel =
                    [this] {
                        ++pauses;
                        return pause_answer;
                    },
                .esc_pressed =
                    [this] {
                        if (keys.empty()) return false;
                        const char k = keys[0];
                        // The key is removed whether or not it is Esc, so an x in front of an Esc
                        // costs one poll that answers no.
                        keys.erase(0, 1);
                        return k == '\x1B';
                    }};
    }
};

class ReportChannelTest : public ::testing::Test {
protected:
    // Comes before cd, which needs its path. Members are destroyed in reverse order, so the
    // working directory is left before the directory goes away.
    test_support::TempDir dir;
    test_support::ChangeDir cd{dir.path()};
    ScreenLog log;

    // The configuration and settings are shared by the whole program; without the reset a port
    // mapped in one test would still be mapped in the next.
    void SetUp() override {
        data::reset_config();
        data::reset_settings();
        data::program_config.lines_per_page = 55;
        data::active_printer = dot_matrix();
        data::active_font = font_of(10);
    }
    void TearDown() override {
        data::reset_config();
        data::reset_settings();
    }

    // A failed opening is recorded but does not stop the test, and the channel is returned either
    // way.
    ReportChannel open(const std::string& device) {
        ReportChannel ch;
        const reporting::ChannelResult r = reporting::open_report_channel(
            device, {.title = "Job Status Report", .screen = log.screen()}, ch);
        EXPECT_TRUE(r.ok) << r.message;
        return ch;
    }
    // LPTn mapped to a file, so that a printer channel can be read back.
    std::string map_port_to_file(int port) {
        const std::string path = (dir / ("lpt" + std::to_string(port) + ".prn")).string();
        // Ports count from 1 and the array from 0, so port 2 is entry 1. The mapping has to be
        // made before the channel is opened.
        data::settings().lpt[static_cast<std::size_t>(port) - 1] = {.kind = os::PrinterKind::kFile,
                                                                    .target = path};
        return path;
    }
    // Also checks for a failure during writing, since the write calls themselves return nothing
    // that the tests look at.
    static void close(ReportChannel& ch) {
        const reporting::ChannelResult r = reporting::close_report_channel(ch);
        EXPECT_TRUE(r.ok) << r.message;
    }
};

// One page of a report as every report writes it, then its end.
void write_sample_report(ReportChannel& ch, bool cancel) {
    reporting::start_page_heading(ch, data::active_printer, data::active_font, 0x1F);
    reporting::write_text(ch, "Job Status Report");
    // The title takes 17 columns, so 53 blanks bring the date to column 71, counted from 1.
    reporting::move_to_column(ch, 71);
    reporting::write_line(ch, "08-15-1994");
    // Ends the emphasis that the page heading switched on, so that only the first line is bold.
    reporting::send_code(ch, data::active_printer.emphasis_off);
    reporting::write_line(ch, "\xC9\xCD\xBB \xB3 \xC8\xBC");
    // Changes the attribute of what follows on the screen and puts no bytes into a file or a
    // printer.
    reporting::set_colour(ch, 0x07);
    reporting::write_text(ch, "W94001");
    reporting::move_to_column(ch, 10);
    reporting::write_line(ch, "Roof repairs");
    // Sends a form feed to a file or printer; on the screen it waits for a key, and the answer can
    // cancel the report.
    reporting::end_page(ch);
    reporting::start_page_heading(ch, data::active_printer, data::active_font, 0x1F);
    reporting::write_line(ch, "Page 2");
    // Cancels by hand, which is enough to change the end line; what has been written stays.
    if (cancel) ch.cancelled = true;
    reporting::write_end_line(ch, data::active_printer, 0x1F);
}

// Init codes, font codes and emphasis on, without padding. It must stand before the next constant,
// which is built from it when the program starts.
const std::string kPageStart = std::string("\x1B@\x1BP\x12\x1B") + "E";
const std::string kSamplePrinted =
    kPageStart + "Job Status Report" + std::string(53, ' ') + "08-15-1994\r\n" +
    "\x1B"
    "F" +
    "\xC9\xCD\xBB \xB3 \xC8\xBC\r\n" + "W94001   Roof repairs\r\n" + "\f" + kPageStart + "Page 2\r\n" +
    "\x1B"
    "E** End of Report **\x1B"
    "F\r\n";

TEST_F(ReportChannelTest, DiskFileGetsThePrinterCodesAndIsTruncated) {
    // Much longer than the report, so old bytes would remain at the end if the file were
    // overwritten and not emptied.
    test_support::write_file(dir / "REPORT.TXT", std::string(5000, 'x'));
    // Given in lower case, yet the report arrives in the upper-case file, also where the file
    // system tells the two apart.
    ReportChannel ch = open("report.txt");
    EXPECT_EQ(ch.kind, DeviceKind::kDiskFile);
    EXPECT_TRUE(reporting::sends_printer_codes(ch));
    write_sample_report(ch, false);
    close(ch);
    // A disk file gets no ejecting form feed at the end.
    EXPECT_EQ(test_support::read_file(dir / "REPORT.TXT"), kSamplePrinted);
    EXPECT_EQ(log.shown, "");
}

TEST_F(ReportChannelTest, PrinterGetsTheSameBytesAndTheEjectingFormFeed) {
    const std::string path = map_port_to_file(2);
    ReportChannel ch = open("LPT2:");
    EXPECT_EQ(ch.kind, DeviceKind::kPrinter);
    write_sample_report(ch, true);
    close(ch);
    std::string expected = kSamplePrinted;
    // The normal end line is 19 characters long. Only these differ when a report is cancelled; the
    // emphasis around them stays.
    expected.replace(expected.find("** End of Report **"), 19, "** Report Cancelled **");
    EXPECT_EQ(test_support::read_file(path), expected + "\f");
}

// Each piece of text carries the attribute in force: 0x1F is 31 and 0x07 is 7. The heading clears
// the screen and sets the attribute back to 31, so the second page does not keep the body's
// colour. The sample report writes that page although the pause was answered with Esc, because the
// channel only remembers the cancel and leaves stopping to the report.
TEST_F(ReportChannelTest, ScreenGetsNoCodesNoFormFeedAndTheColourLastSet) {
    ReportChannel ch = open("SCRN:");
    EXPECT_FALSE(reporting::sends_printer_codes(ch));
    log.pause_answer = false;  // Esc at the page pause
    write_sample_report(ch, false);
    close(ch);
    EXPECT_EQ(log.pauses, 1);
    EXPECT_TRUE(ch.cancelled);
    EXPECT_EQ(log.shown, "{clear 31}[31]Job Status Report[31]" + std::string(53, ' ') +
                             "[31]08-15-1994[31]\r\n" + "[31]\xC9\xCD\xBB \xB3 \xC8\xBC[31]\r\n" +
                             "[7]W94001[7]   [7]Roof repairs[7]\r\n" +
                             "{clear 31}[31]Page 2[31]\r\n[31]** Report Cancelled **[31]\r\n");
}

TEST_F(ReportChannelTest, ColumnsCountPrintableCharactersSinceTheCarriageReturn) {
    const std::string path = map_port_to_file(1);
    ReportChannel ch = open("LPT1:");
    struct Step {
        std::string text;
        int column;
    };
    const Step steps[] = {
        {"abc", 3},
        {"\x1B"
         "E",
         4},                  // ESC does not count, "E" does
        {"\x0F\x12\x07", 4},  // control characters do not
        {"\b", 3},            // a backspace takes one off on a printer port
        {"\r", 0},
        {"\b\b", 0},
        {"xy\n", 2},  // a line feed alone does not end the count
        {std::string(300, '-'), 302},
    };
    // The steps build on each other, as the column is not reset in between: after the 2 of "xy"
    // the 300 dashes end at 302.
    for (const Step& s : steps) {
        reporting::write_text(ch, s.text);
        EXPECT_EQ(ch.column, s.column) << s.text;
    }
    close(ch);
    // On a disk file a backspace is a control character like any other.
    ReportChannel file = open("B.TXT");
    // The same byte that took one off on the printer port leaves the count at 2 here.
    reporting::write_text(file, "ab\b");
    EXPECT_EQ(file.column, 2);
    close(file);
    // Lines are never wrapped or cut.
    EXPECT_NE(test_support::read_file(path).find(std::string(300, '-')), std::string::npos);
}

TEST_F(ReportChannelTest, TheTwoColumnMoves) {
    struct Case {
        std::string before;
        int to;
        bool blanks;  // write_blanks instead of move_to_column
        std::string written;
    };
    // A move to column 5 leaves four characters in front of the next one, so "ab" gets two blanks
    // and "abcd" none. After "abcde" column 5 is already taken, so the move starts a new line and
    // writes four blanks there. write_blanks() ignores the column and adds exactly the number it
    // is given.
    const Case cases[] = {
        {"ab", 5, false, "ab  "},
        {"abcd", 5, false, "abcd"},
        {"abcdef", 5, false, "abcdef\r\n    "},
        {"abcde", 5, false, "abcde\r\n    "},
        {"", 1, false, ""},
        {"\x1B"
         "Eab",
         4, false,
         "\x1B"
         "Eab"},  // ESC does not count, the "E" written as text does
        {"abcdef", 3, true, "abcdef   "},
        {"", 0, true, ""},
    };
    for (const Case& c : cases) {
        // Each case opens the same name, so the check also relies on opening to empty the file.
        ReportChannel ch = open("MOVES.TXT");
        reporting::write_text(ch, c.before);
        if (c.blanks) {
            reporting::write_blanks(ch, c.to);
        } else {
            reporting::move_to_column(ch, c.to);
        }
        close(ch);
        EXPECT_EQ(test_support::read_file(dir / "MOVES.TXT"), c.written) << c.before << " to " << c.to;
    }
}

TEST_F(ReportChannelTest, ControlStringsDoNotMoveTheColumn) {
    ReportChannel ch = open("CODES.TXT");
    reporting::start_page_heading(ch, data::active_printer, data::active_font, 0x1F);
    EXPECT_EQ(ch.column, 0);
    reporting::write_text(ch, "Title");
    // Codes sent this way leave the count at 5, while the same bytes sent as text would have added
    // their printable characters. The move to column 8 therefore writes two blanks, and the x
    // lines up on paper.
    reporting::send_code(ch, data::active_printer.underline_on);
    EXPECT_EQ(ch.column, 5);
    reporting::move_to_column(ch, 8);
    reporting::write_text(ch, "x");
    close(ch);
    EXPECT_EQ(test_support::read_file(dir / "CODES.TXT"), kPageStart + "Title\x1B-1  x");
}

TEST_F(ReportChannelTest, EscBeforeAnItemCancelsOtherKeysAreDropped) {
    ReportChannel ch = open("SCRN:");
    // Two keys for three polls: the last one finds nothing waiting, which is no cancel either.
    log.keys = "ab";
    EXPECT_FALSE(reporting::poll_cancel(ch));
    EXPECT_FALSE(reporting::poll_cancel(ch));
    EXPECT_FALSE(reporting::poll_cancel(ch));
    log.keys = "x\x1B";
    EXPECT_FALSE(reporting::poll_cancel(ch));
    EXPECT_TRUE(reporting::poll_cancel(ch));
    EXPECT_TRUE(reporting::poll_cancel(ch));  // stays set
    EXPECT_EQ(reporting::end_line_text(ch, true), "** Report Cancelled **");
    ch.cancelled = false;
    EXPECT_EQ(reporting::end_line_text(ch, false), "** End of Report **");
    // With the flag set, the normal text is padded from 19 to 22 characters, the length of the
    // cancelled one, so both take the same room.
    EXPECT_EQ(reporting::end_line_text(ch, true), "** End of Report **   ");
    close(ch);
}

TEST_F(ReportChannelTest, ChannelsThatCannotOpenOrWriteAreReportedNeverAsPrinted) {
    struct Case {
        os::PrinterDestination lpt1;
        std::string device;
        std::string message;
    };
    const Case cases[] = {
        {{.kind = os::PrinterKind::kNone}, "LPT1:", "No printer is set up for this port."},
        {{.kind = os::PrinterKind::kDevice, .target = "/dev/usb/lp-none"},
         "LPT1:",
         "The report cannot go to the device /dev/usb/lp-none: it cannot be opened (No such file or "
         "directory)."},
        {{}, "NODIR\\SUB\\R.TXT", "The report file NODIR\\SUB\\R.TXT cannot be made (DOS error 3)."},
    };
    for (const Case& c : cases) {
        data::settings().lpt[0] = c.lpt1;
        ReportChannel ch;
        const reporting::ChannelResult r =
            reporting::open_report_channel(c.device, {.screen = log.screen()}, ch);
        EXPECT_FALSE(r.ok) << c.device;
        EXPECT_EQ(r.message, c.message);
        // Writing to a channel that did not open must do nothing and must not crash, because a
        // report may write before its caller looks at the result.
        reporting::write_line(ch, "nothing goes anywhere");
        // Closing says again that it failed, so a caller that checks only the close still learns
        // that nothing was printed.
        EXPECT_FALSE(reporting::close_report_channel(ch).ok);
    }
    // A device that fails while the report is written (a full disk).
    data::settings().lpt[2] = {.kind = os::PrinterKind::kDevice, .target = "/dev/full"};
    ReportChannel ch = open("LPT3:");
    reporting::write_line(ch, "first line");
    reporting::write_line(ch, "second line");
    const reporting::ChannelResult r = reporting::close_report_channel(ch);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "The report could not be written to the device /dev/full: No space left on device.");
}

TEST_F(ReportChannelTest, TextLayoutFromTheFontInUseAndTheLinesPerPage) {
    struct Case {
        int pitch;
        int chosen;
        int columns;
        os::TextLayout layout;
    };
    const Case cases[] = {
        {10, 0, 80, {.characters_per_inch = 10, .lines_per_page = 55, .landscape = false}},
        {17, 0, 210, {.characters_per_inch = 17, .lines_per_page = 55, .landscape = true}},
        {-1, 30, 210, {.characters_per_inch = 30, .lines_per_page = 55, .landscape = false}},
        {0, 0, 210, {.characters_per_inch = 0, .lines_per_page = 55, .landscape = true}},
        {0, 0, 80, {.characters_per_inch = 0, .lines_per_page = 55, .landscape = false}},
        // 132 columns: upright at 17 cpi (7.8 inches), on its side at 12.
        {17, 0, 132, {.characters_per_inch = 17, .lines_per_page = 55, .landscape = false}},
        {12, 0, 132, {.characters_per_inch = 12, .lines_per_page = 55, .landscape = true}},
    };
    // The width in inches decides the orientation: 80 columns at 10 are 8.0 and stay upright, 210
    // at 17 are about 12.4 and are turned, 210 at 30 are 7.0 and stay upright. A pitch of -1 takes
    // the chosen size instead. A pitch of 0 is passed on as 0, and then 210 columns are turned and
    // 80 are not.
    for (const Case& c : cases) {
        const os::TextLayout l = reporting::text_layout(font_of(c.pitch), c.chosen, 55, c.columns);
        EXPECT_EQ(l.characters_per_inch, c.layout.characters_per_inch) << c.pitch;
        EXPECT_EQ(l.lines_per_page, c.layout.lines_per_page);
        EXPECT_EQ(l.landscape, c.layout.landscape) << c.pitch;
    }
}

// LPT1 on a capture queue of a private print server gets what a disk file
// gets, byte for byte, with the ejecting form feed at the end.
class ReportChannelOnQueue : public ReportChannelTest {
protected:
    test_support::CupsServer server{{"LPT1"}};
    std::optional<ScopedEnv> env;

    // The base part must run first, as it resets the settings. Without a running server the skip
    // leaves before the environment is touched, and the test body is not run.
    void SetUp() override {
        ReportChannelTest::SetUp();
        if (!server.running()) GTEST_SKIP() << server.not_running_reason();
        env.emplace("CUPS_SERVER", server.socket().c_str());
    }
};

// The queue's job is compared with the disk file and also with the fixed text, since two equal but
// wrong outputs would pass the first check alone.
TEST_F(ReportChannelOnQueue, PrinterAndDiskFileGetTheSameBytes) {
    ReportChannel printer = open("LPT1:");
    write_sample_report(printer, false);
    close(printer);
    ReportChannel file = open("SAME.PRN");
    write_sample_report(file, false);
    close(file);
    const auto job = server.next_job("LPT1");
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->bytes, test_support::read_file(dir / "SAME.PRN") + "\f");
    EXPECT_EQ(job->bytes, kSamplePrinted + "\f");
}

TEST_F(ReportChannelOnQueue, TextQueueIsToldThePitchOfTheWideFontAndThePageLength) {
    // A text queue is filtered by the server, so pitch and page length travel as job options and
    // not as printer codes. The empty printer definition leaves no codes to send.
    data::settings().lpt[0].format = os::QueueFormat::kText;
    data::active_printer = data::PrinterDefinition{};
    data::active_font = font_of(-1);
    // The font's pitch is -1, so this size is the one that must appear as cpi=17.
    data::program_config.wide_font.size = 17;
    data::program_config.lines_per_page = 66;
    ReportChannel ch;
    // Opened without the helper because the column count is needed here: that many columns at 17
    // to the inch are too wide for an upright page.
    ASSERT_TRUE(reporting::open_report_channel(
                    "LPT1:", {.title = "Work", .columns = reporting::kWorkReportColumns}, ch)
                    .ok);
    reporting::write_line(ch, "\xC4\xC4 Work");
    close(ch);
    const auto job = server.next_job("LPT1");
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->format, "text/plain");
    // The code page byte C4 is a horizontal rule and arrives as UTF-8, which a text queue expects;
    // a raw queue gets the bytes unchanged.
    EXPECT_EQ(job->bytes, "── Work\r\n");
    // Each option is searched for by itself, so their order and any further options do not matter.
    // Orientation 4 is landscape in the printing protocol.
    for (const char* option : {"cpi=17", "lpi=10", "page-bottom=83", "orientation-requested=4"}) {
        EXPECT_NE(job->options.find(option), std::string::npos) << option << " in " << job->options;
    }
}

}  // namespace
