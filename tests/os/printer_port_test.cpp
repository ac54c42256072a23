/*
 * Exercises sending report bytes to a printer port, from the option and byte conversion for text
 * queues up to whole jobs on a device, a file or a CUPS queue. A job goes through open, one or
 * more writes and finish, each returning a result with a message, and the tests check what comes
 * out at the far end or the exact text of the refusal. Status queries are tested apart from jobs,
 * since a port can be asked about without printing. The queue tests share one print server for the
 * suite, so each must leave its queues enabled and accepting.
 */
#include "os/printer_port.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "support/cups_server.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using os::PrinterDestination;
using os::PrinterKind;
using os::QueueFormat;

// Report bytes as a printer gets them: reset, font selection, emphasis,
// CP437 box characters, CR LF, NUL and byte 255, a form feed, and every
// byte value once.
std::string report_bytes() {
    // The literal is split after two of the escape bytes because a hex escape takes in every hex
    // digit that follows: written in one piece, \x1B and the E, D and a after it would be read as
    // one number.
    std::string b =
        "\x1B@\x1BP\x12\x1B"
        "EDaily Activity Report\x1B"
        "F\r\n\xC9\xCD\xBB \xB3 \xC8\xBC\r\n";
    // The length is given because the first byte is NUL; built from the pointer alone, the string
    // would be empty.
    b += std::string("\0\x01\x1A\xFF\x0C", 5);
    for (int i = 0; i < 256; ++i) b += static_cast<char>(i);
    return b;
}

// Collects the options in a map so that comparisons do not depend on the order they are produced
// in; if a name came twice, the last value would stand.
std::map<std::string, std::string> options_of(const os::TextLayout& layout) {
    std::map<std::string, std::string> out;
    for (const auto& [name, value] : os::text_job_options(layout)) out[name] = value;
    return out;
}

// A field left at zero adds no options, so an empty layout gives none. The bottom margin follows
// from the lines: 55 lines at 6 to the inch need 55 x 72 / 6 = 660 points, and 792 - 36 - 660
// leaves 96. For 99 lines at 10 to the inch, 712.8 points are rounded up to 713, which leaves 43.
// Landscape has 595 - 36 = 559 points, too few for 55 lines at 6 or 7 to the inch, hence 8.
TEST(TextJobOptions, CarryPitchLinesPerInchMarginsAndOrientation) {
    struct Case {
        os::TextLayout layout;
        std::map<std::string, std::string> expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{.characters_per_inch = 17}, {{"cpi", "17"}}},
        {{.characters_per_inch = 10, .lines_per_page = 55},
         {{"cpi", "10"}, {"lpi", "6"}, {"page-top", "36"}, {"page-bottom", "96"}}},
        {{.lines_per_page = 99}, {{"lpi", "10"}, {"page-top", "36"}, {"page-bottom", "43"}}},
        {{.characters_per_inch = 17, .lines_per_page = 55, .landscape = true},
         {{"cpi", "17"},
          {"lpi", "8"},
          {"page-top", "36"},
          {"page-bottom", "64"},
          {"orientation-requested", "4"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(options_of(c.layout), c.expected)
            << c.layout.characters_per_inch << " " << c.layout.lines_per_page;
    }
}

TEST(TextJobOptions, EveryLinesPerPageFillsThePageExactly) {
    // The text filter makes a page of floor(text height x lpi / 72) lines.
    for (const bool landscape : {false, true}) {
        // Page length in points along the direction the lines advance; 792 is 11 inches at 72 to
        // the inch.
        const int length = landscape ? 595 : 792;
        for (int lines = 20; lines <= 99; ++lines) {
            auto o = options_of({.lines_per_page = lines, .landscape = landscape});
            // An option that was not produced reads as an empty string here, and stoi then throws,
            // so a missing one fails the test too.
            const int lpi = std::stoi(o["lpi"]);
            const int height = length - std::stoi(o["page-top"]) - std::stoi(o["page-bottom"]);
            EXPECT_GE(lpi, 6);
            EXPECT_GE(std::stoi(o["page-bottom"]), 0) << lines;
            // Integer division does the rounding down: 713 x 10 / 72 is 99.03 and counts as 99,
            // while a height of 712 would give only 98 lines.
            EXPECT_EQ(height * lpi / 72, lines) << lines << (landscape ? " landscape" : "");
        }
    }
}

// The second check passes the length so that the closing NUL is part of both strings and its loss
// would be noticed.
TEST(TextJobBytes, TurnCp437IntoUtf8AndKeepControlCharacters) {
    EXPECT_EQ(os::text_job_bytes("\xC9\xCD\xBB Total\r\n\f"), "╔═╗ Total\r\n\f");
    EXPECT_EQ(os::text_job_bytes(std::string("\x1B\x01\x00", 3)), std::string("\x1B\x01\x00", 3));
}

// Gives each test its own temporary directory, so files made by one test are not seen by another.
class PortFiles : public ::testing::Test {
protected:
    test_support::TempDir dir;
};

// A file that does not exist yet counts as ready as long as its directory does; a directory as
// target, or a missing parent, does not.
TEST_F(PortFiles, StatusOfDevicesAndFiles) {
    std::filesystem::create_directory(dir / "sub");
    test_support::write_file(dir / "locked.prn", "x");
    chmod((dir / "locked.prn").c_str(), 0444);
    struct Case {
        PrinterDestination destination;
        bool ready;
        const char* reason_has;
    };
    // Permission bits do not stop root, so the outcome expected for the read-only file depends on
    // who runs the test.
    const bool root = geteuid() == 0;
    const Case cases[] = {
        {{.kind = PrinterKind::kNone}, false, "no printer is set up"},
        {{.kind = PrinterKind::kDevice, .target = "/dev/null"}, true, ""},
        {{.kind = PrinterKind::kDevice, .target = "/dev/usb/lp-none"}, false, "/dev/usb/lp-none is missing"},
        {{.kind = PrinterKind::kFile, .target = (dir / "new.prn").string()}, true, ""},
        {{.kind = PrinterKind::kFile, .target = (dir / "sub").string()}, false, "may not be written"},
        {{.kind = PrinterKind::kFile, .target = (dir / "gone" / "x.prn").string()}, false, "or is missing"},
        // Root may write a read-only file.
        {{.kind = PrinterKind::kFile, .target = (dir / "locked.prn").string()},
         root,
         root ? "" : "may not be"},
    };
    for (const Case& c : cases) {
        const os::PortStatus s = os::printer_status(c.destination);
        EXPECT_EQ(s.ready, c.ready) << c.destination.target;
        // An empty reason_has is found at position 0 of any string, so for the ready rows this
        // line checks nothing and the flag alone decides.
        EXPECT_NE(s.reason.find(c.reason_has), std::string::npos) << s.reason;
    }
}

// The long report goes first and the short one second, to the same path: without truncation the
// tail of the first would still follow the seven bytes of the second.
TEST_F(PortFiles, FileGetsTheBytesAndIsTruncatedForTheNextReport) {
    const PrinterDestination file{.kind = PrinterKind::kFile, .target = (dir / "lpt3.prn").string()};
    for (const std::string& bytes : {report_bytes(), std::string("short\r\n")}) {
        os::PrintJob job;
        ASSERT_TRUE(os::open_print_job(file, {.title = "Report"}, job).ok);
        // The cut after three bytes falls between an ESC and the P that belongs to it, so a
        // sequence split over two writes must come out joined.
        ASSERT_TRUE(os::write_print_job(job, bytes.substr(0, 3)).ok);
        ASSERT_TRUE(os::write_print_job(job, bytes.substr(3)).ok);
        ASSERT_TRUE(os::finish_print_job(job).ok);
        EXPECT_EQ(test_support::read_file(dir / "lpt3.prn"), bytes);
    }
}

// A report is written a few bytes at a time; the file gets them in large
// pieces, and all of them once the job is finished.
TEST_F(PortFiles, FileGetsTheBytesInLargePieces) {
    const std::filesystem::path path = dir / "pieces.prn";
    os::PrintJob job;
    ASSERT_TRUE(os::open_print_job({.kind = PrinterKind::kFile, .target = path.string()}, {}, job).ok);
    const std::string piece = "1234.56 \r\n";
    std::string all;
    // Stops while one more piece would reach the limit. With a limit of 4096, for example, the
    // ten-byte pieces would add up to 4090 here, and the next write would bring 4100 and push
    // everything out.
    while (all.size() + piece.size() < os::kPrintJobPiece) {
        ASSERT_TRUE(os::write_print_job(job, piece).ok);
        all += piece;
    }
    // The file is already there, created by the open, but holds nothing; file_size would throw if
    // it were missing.
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    ASSERT_TRUE(os::write_print_job(job, piece).ok);
    all += piece;
    EXPECT_EQ(std::filesystem::file_size(path), all.size());
    // This piece is below the limit again, so it depends on finish_print_job to reach the file.
    ASSERT_TRUE(os::write_print_job(job, piece).ok);
    all += piece;
    ASSERT_TRUE(os::finish_print_job(job).ok);
    EXPECT_EQ(test_support::read_file(path), all);
}

// A full device: the write whose piece does not go in says so, and so does
// the end of a job whose last bytes do not.
TEST_F(PortFiles, FullDeviceIsReportedByTheWriteThatFails) {
    // Linux opens /dev/full like any device but fails each write to it with "no space", which
    // separates errors in writing from errors in opening.
    const PrinterDestination full{.kind = PrinterKind::kDevice, .target = "/dev/full"};
    const std::string expected =
        "The report could not be written to the device /dev/full: No space left on device.";
    os::PrintJob job;
    ASSERT_TRUE(os::open_print_job(full, {}, job).ok);
    // Succeeds although the device is full, because these few bytes are only held in the job;
    // callers cannot take an ok from a write as proof of delivery.
    ASSERT_TRUE(os::write_print_job(job, "a line\r\n").ok);
    const os::PrintResult big = os::write_print_job(job, std::string(os::kPrintJobPiece, 'x'));
    EXPECT_FALSE(big.ok);
    EXPECT_EQ(big.message, expected);
    // The same job object is opened again after its failure and must start afresh, without the old
    // error or the old bytes.
    ASSERT_TRUE(os::open_print_job(full, {}, job).ok);
    ASSERT_TRUE(os::write_print_job(job, "a line\r\n").ok);
    const os::PrintResult end = os::finish_print_job(job);
    EXPECT_FALSE(end.ok);
    EXPECT_EQ(end.message, expected);
}

TEST_F(PortFiles, DestinationsThatCannotBeOpenedAreReportedClearly) {
    const PrinterDestination cases[] = {
        {.kind = PrinterKind::kDevice, .target = "/dev/usb/lp-none"},
        {.kind = PrinterKind::kDevice, .target = (dir / "no-device").string()},
        {.kind = PrinterKind::kFile, .target = (dir / "gone" / "x.prn").string()},
        {.kind = PrinterKind::kFile, .target = dir.str()},
    };
    for (const PrinterDestination& d : cases) {
        os::PrintJob job;
        const os::PrintResult r = os::open_print_job(d, {}, job);
        EXPECT_FALSE(r.ok) << d.target;
        EXPECT_NE(r.message.find(d.target + ": it cannot be opened ("), std::string::npos) << r.message;
        // A job whose open failed stays unusable: writing to it reports failure instead of
        // dropping the bytes silently.
        EXPECT_FALSE(os::write_print_job(job, "x").ok);
    }
    // Opening a device must not create it, unlike a file target; otherwise a wrong device name
    // would turn into an ordinary file that swallows reports.
    EXPECT_FALSE(std::filesystem::exists(dir / "no-device"));
    os::PrintJob job;
    const os::PrintResult none = os::open_print_job({.kind = PrinterKind::kNone}, {}, job);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.message, "No printer is set up for this port.");
}

TEST(PrinterQueueWithoutServer, IsNotReadyAndRefusesTheReport) {
    test_support::TempDir dir;
    // CUPS takes a value that begins with a slash as a local socket, and nothing listens on this
    // one, so a real print server on the machine is not asked.
    ScopedEnv server("CUPS_SERVER", (dir.str() + "/none.sock").c_str());
    const PrinterDestination queue{.kind = PrinterKind::kQueue, .target = "LPT1"};
    const os::PortStatus s = os::printer_status(queue);
    EXPECT_FALSE(s.ready);
    EXPECT_NE(s.reason.find("the CUPS queue \"LPT1\" is not known to the print server " + dir.str()),
              std::string::npos)
        << s.reason;
    os::PrintJob job;
    const os::PrintResult r = os::open_print_job(queue, {.title = "Report"}, job);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("cannot be reached"), std::string::npos) << r.message;
}

// The printer ports against a private print server with capture queues.
class PrinterQueue : public ::testing::Test {
protected:
    // The server is started once for all tests of the suite, which is why it is held in a static
    // pointer and deleted by hand.
    static void SetUpTestSuite() { server_ = new test_support::CupsServer({"LPT1", "LPT2"}); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        // The skip returns from SetUp before the environment is changed, and the test body is then
        // not run.
        if (!server_->running()) GTEST_SKIP() << server_->not_running_reason();
        env_.emplace("CUPS_SERVER", server_->socket().c_str());
    }

    // Sends the bytes as one job in parts of up to 100, so the 303 bytes of report_bytes go as
    // 100, 100, 100 and 3. The first failure is returned at once, leaving the job unfinished.
    static os::PrintResult print(const PrinterDestination& d, const std::string& bytes,
                                 const os::PrintJobOptions& options = {.title = "Report"}) {
        os::PrintJob job;
        if (os::PrintResult r = os::open_print_job(d, options, job); !r.ok) return r;
        for (std::size_t at = 0; at < bytes.size(); at += 100) {
            if (os::PrintResult r = os::write_print_job(job, bytes.substr(at, 100)); !r.ok) return r;
        }
        return os::finish_print_job(job);
    }

    static test_support::CupsServer* server_;
    std::optional<ScopedEnv> env_;
};

test_support::CupsServer* PrinterQueue::server_ = nullptr;

// No format is given for these two; jobs sent to them go raw, unlike the text destination built in
// the last test.
const PrinterDestination kLpt1{.kind = PrinterKind::kQueue, .target = "LPT1"};
const PrinterDestination kLpt2{.kind = PrinterKind::kQueue, .target = "LPT2"};

TEST_F(PrinterQueue, RawJobArrivesByteForByte) {
    EXPECT_TRUE(os::printer_status(kLpt1).ready) << os::printer_status(kLpt1).reason;
    ASSERT_TRUE(print(kLpt1, report_bytes()).ok);
    const auto job = server_->next_job("LPT1");
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->bytes, report_bytes());
    EXPECT_EQ(job->format, "application/vnd.cups-raw");
}

// Each admin command that closes the queue is paired with one that opens it again, and the status
// is asked after both, so an answer kept from before would be caught.
TEST_F(PrinterQueue, StoppedRejectingAndUnknownQueuesAreNotReady) {
    ASSERT_EQ(server_->admin("cupsdisable LPT2").status, 0);
    os::PortStatus s = os::printer_status(kLpt2);
    EXPECT_FALSE(s.ready);
    EXPECT_EQ(s.reason, "the CUPS queue \"LPT2\" is stopped");
    ASSERT_EQ(server_->admin("cupsenable LPT2").status, 0);
    EXPECT_TRUE(os::printer_status(kLpt2).ready);

    ASSERT_EQ(server_->admin("cupsreject LPT2").status, 0);
    s = os::printer_status(kLpt2);
    EXPECT_FALSE(s.ready);
    EXPECT_EQ(s.reason, "the CUPS queue \"LPT2\" is not accepting jobs");
    ASSERT_EQ(server_->admin("cupsaccept LPT2").status, 0);
    EXPECT_TRUE(os::printer_status(kLpt2).ready);

    s = os::printer_status({.kind = PrinterKind::kQueue, .target = "LPT9"});
    EXPECT_FALSE(s.ready);
    EXPECT_NE(s.reason.find("\"LPT9\" is not known to the print server"), std::string::npos) << s.reason;
}

TEST_F(PrinterQueue, RefusedJobIsReportedNeverAsPrinted) {
    ASSERT_EQ(server_->admin("cupsreject LPT2").status, 0);
    const os::PrintResult rejected = print(kLpt2, report_bytes());
    // The queue is opened again before the result is looked at, since later tests and the last
    // print below need it.
    ASSERT_EQ(server_->admin("cupsaccept LPT2").status, 0);
    EXPECT_FALSE(rejected.ok);
    EXPECT_NE(rejected.message.find("The report was refused by the CUPS queue \"LPT2\": "), std::string::npos)
        << rejected.message;

    const os::PrintResult unknown = print({.kind = PrinterKind::kQueue, .target = "LPT9"}, "x");
    EXPECT_FALSE(unknown.ok);
    EXPECT_NE(unknown.message.find("refused by the CUPS queue \"LPT9\""), std::string::npos)
        << unknown.message;

    // Nothing reached either queue; the next job is the one printed now.
    ASSERT_TRUE(print(kLpt2, "after\r\n").ok);
    const auto job = server_->next_job("LPT2");
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->bytes, "after\r\n");
}

// The inner block ends the job's life without finish_print_job, which must cancel it. Had it been
// printed, it would come out ahead of the whole one.
TEST_F(PrinterQueue, DroppedJobIsCancelled) {
    {
        os::PrintJob job;
        ASSERT_TRUE(os::open_print_job(kLpt1, {.title = "Cut short"}, job).ok);
        ASSERT_TRUE(os::write_print_job(job, "half a report").ok);
    }
    ASSERT_TRUE(print(kLpt1, "whole\r\n").ok);
    const auto job = server_->next_job("LPT1");
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->bytes, "whole\r\n");
    // Absence can only be shown by waiting a while; the short limit keeps the test quick.
    EXPECT_FALSE(server_->next_job("LPT1", std::chrono::milliseconds(300)).has_value());
}

TEST_F(PrinterQueue, TextQueueGetsUtf8AndTheLayoutOptions) {
    const PrinterDestination text{
        .kind = PrinterKind::kQueue, .target = "LPT1", .format = QueueFormat::kText};
    ASSERT_TRUE(print(text, "\xC9\xCD\xBB Work\r\n\f",
                      {.title = "Work",
                       .layout = {.characters_per_inch = 17, .lines_per_page = 55, .landscape = true}})
                    .ok);
    const auto job = server_->next_job("LPT1");
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->bytes, "╔═╗ Work\r\n\f");
    EXPECT_EQ(job->format, "text/plain");
    // The options are looked for one by one, as their order in the job is not fixed. The values
    // are those of the 17-pitch, 55-line landscape case above.
    for (const char* option :
         {"cpi=17", "lpi=8", "page-top=36", "page-bottom=64", "orientation-requested=4"}) {
        EXPECT_NE(job->options.find(option), std::string::npos) << option << " in " << job->options;
    }
}

}  // namespace
