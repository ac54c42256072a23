// The output device menu every report asks, driven as a user drives it: the
// device names it gives, the wait for a printer that is not ready, and a
// disk file typed in the file dialog.
#include "reports/output_device_menu.h"

#include <gtest/gtest.h>

#include <optional>

#include "data/config.h"
#include "data/settings.h"
#include "support/cups_server.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"
#include "ui/platform/shared_state.h"

namespace {

using namespace platform;
namespace hl = platform::headless;

class OutputDeviceMenu : public ::testing::Test {
protected:
    test_support::TempDir dir;
    // Declared after dir because it is built from dir.path(). Members are destroyed in reverse
    // order, so this one goes first, while the directory still exists.
    test_support::ChangeDir cd{dir.path()};

    // Tests also call this in mid-body to begin a second scenario. It puts the settings back to
    // their defaults, so a test that needs a special lpt entry must set it again afterwards.
    void SetUp() override {
        hl::reset();
        fill_colour_table(colour_table);
        data::reset_settings();
        data::reset_config();
    }
    // Settings and configuration are globals that outlive the fixture. Without this, a printer set
    // up by one test would still be there for the next.
    void TearDown() override {
        data::reset_settings();
        data::reset_config();
    }
    // For scenarios where the menu must finish. If it asks for a key the script does not have, the
    // failure shows the screen, and "?" matches no expected device name. Tests that want the menu
    // left waiting call choose_output_device themselves.
    static std::string run() {
        try {
            return reports::choose_output_device().device_name;
        } catch (const hl::ScriptExhausted&) {
            ADD_FAILURE() << "the menu still waits:\n" << hl::screen_text();
            return "?";
        }
    }
    static bool on_screen(const std::string& utf8) {
        return hl::screen_text().find(utf8) != std::string::npos;
    }
};

TEST_F(OutputDeviceMenu, ShowsTheThreeDevices) {
    // With no key pushed, the first wait for input throws and leaves the menu on the screen to be
    // read.
    EXPECT_THROW(reports::choose_output_device(), hl::ScriptExhausted);
    for (const char* text : {"Select Output Device", "Screen", "Printer", "Disk file"})
        EXPECT_TRUE(on_screen(text)) << text << "\n" << hl::screen_text();
}

TEST_F(OutputDeviceMenu, DeviceNames) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        int port;
        const char* device;
    };
    const Case cases[] = {
        {"Esc", {kEsc}, 1, ""},
        {"Screen", {kEnter}, 1, "SCRN:"},
        {"Printer ready on LPT2", {kDown, kEnter}, 2, "LPT2:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // lpt counts from zero and port from one, so lpt[1] is LPT2. A printer that writes to a
        // file passes as ready, and no box comes up.
        data::settings().lpt[1] = {.kind = os::PrinterKind::kFile, .target = (dir / "lpt2.prn").string()};
        data::program_config.port = static_cast<std::int16_t>(c.port);
        for (int k : c.keys) hl::push_key(k);
        EXPECT_EQ(run(), c.device);
        EXPECT_EQ(hl::pending_events(), 0u);
    }
}

TEST_F(OutputDeviceMenu, PrinterNotReadyStopReturnsToTheMenu) {
    data::settings().lpt[0] = {.kind = os::PrinterKind::kNone};
    hl::push_key(kDown);
    hl::push_key(kEnter);
    EXPECT_THROW(reports::choose_output_device(), hl::ScriptExhausted);
    EXPECT_TRUE(on_screen("Attention")) << hl::screen_text();
    EXPECT_TRUE(on_screen("Printer is not ready to print.")) << hl::screen_text();
    // The first half ended inside the box by an exception, so the second starts afresh, and its
    // printer must be made not ready again.
    SetUp();
    data::settings().lpt[0] = {.kind = os::PrinterKind::kNone};
    // The last Enter proves that the menu comes back on Screen. Had it stayed on Printer, the box
    // would open again and run() would report a menu still waiting.
    for (int k : {kDown, kEnter, kEsc /* Stop */, kEnter /* Screen, the menu again */}) hl::push_key(k);
    EXPECT_EQ(run(), "SCRN:");
    EXPECT_EQ(hl::pending_events(), 0u);
}

TEST_F(OutputDeviceMenu, DiskFile) {
    for (int k : {kDown, kDown, kEnter}) hl::push_key(k);
    EXPECT_THROW(reports::choose_output_device(), hl::ScriptExhausted);
    EXPECT_TRUE(on_screen("Enter File Name")) << hl::screen_text();
    EXPECT_TRUE(on_screen("Enter the file name, including drive")) << hl::screen_text();
    SetUp();
    for (int k : {kDown, kDown, kEnter}) hl::push_key(k);
    hl::push_keys("JOBS.PRN");
    hl::push_key(kEnter);
    const std::string device = run();
    // Nine characters are the backslash and JOBS.PRN. Only the two ends of the name are compared,
    // because the middle depends on the temporary directory.
    EXPECT_EQ(device.substr(device.size() - 9), "\\JOBS.PRN") << device;
    EXPECT_EQ(device.substr(0, 2), "C:");
    SetUp();
    for (int k : {kDown, kDown, kEnter, kEsc}) hl::push_key(k);
    EXPECT_EQ(run(), "") << "backed out of the file name";
}

// "PDF file" asks the name with the report's name proposed, and gives the
// PDF form.
TEST_F(OutputDeviceMenu, PdfFile) {
    // Three Downs reach "PDF file", the first Enter chooses it and the second accepts the proposed
    // name unchanged.
    for (int k : {kDown, kDown, kDown, kEnter, kEnter}) hl::push_key(k);
    const reports::OutputChoice proposed = reports::choose_output_device({.report_name = "Job Status Report"});
    EXPECT_EQ(proposed.form, reporting::ReportForm::kPdf);
    // Thirteen characters are the backslash, the eight letters JOBSTATU and .PDF.
    EXPECT_EQ(proposed.device_name.substr(proposed.device_name.size() - 13), "\\JOBSTATU.PDF")
        << proposed.device_name;
    SetUp();
    for (int k : {kDown, kDown, kDown, kEnter, kEsc}) hl::push_key(k);
    EXPECT_EQ(reports::choose_output_device({.report_name = "Job Status Report"}).device_name, "")
        << "backed out of the file name";
    EXPECT_EQ(hl::pending_events(), 0u);
}

TEST_F(OutputDeviceMenu, WorkReportsMenuIsPrinterOrPdf) {
    EXPECT_THROW(reports::choose_output_device({.report_name = "Work", .screen_and_disk_file = false}),
                 hl::ScriptExhausted);
    EXPECT_TRUE(on_screen("PDF file")) << hl::screen_text();
    EXPECT_FALSE(on_screen("Screen")) << hl::screen_text();
    EXPECT_FALSE(on_screen("Disk file")) << hl::screen_text();
}

TEST(PdfFileName, FirstEightLettersOfTheReportsName) {
    EXPECT_EQ(reports::pdf_file_name("Summarized Monthly Bid Sheet"), "SUMMARIZ.PDF");
    EXPECT_EQ(reports::pdf_file_name("WIP Schedule"), "WIPSCHED.PDF");
    EXPECT_EQ(reports::pdf_file_name("Bid History"), "BIDHISTO.PDF");
    // A name without a single letter to keep falls back to REPORT.
    EXPECT_EQ(reports::pdf_file_name("──"), "REPORT.PDF");
}

// LPT1 on a queue of a private print server that rejects jobs: the
// "Attention" box comes up and Stop returns to the device menu.
TEST_F(OutputDeviceMenu, QueueRejectingJobsAsksAndStopReturnsToTheMenu) {
    test_support::CupsServer server{{"LPT1"}};
    if (!server.running()) GTEST_SKIP() << server.not_running_reason();
    // The CUPS library takes its server from this variable, so the menu asks the private server
    // and not the machine's own. The variable is bound to this scope.
    const ScopedEnv env("CUPS_SERVER", server.socket().c_str());
    ASSERT_EQ(server.admin("cupsreject LPT1").status, 0);
    for (int k : {kDown, kEnter}) hl::push_key(k);
    EXPECT_THROW(reports::choose_output_device(), hl::ScriptExhausted);
    EXPECT_TRUE(on_screen("Attention")) << hl::screen_text();
    SetUp();
    // Stop brings the menu back and the second Esc leaves it, hence the empty device name.
    for (int k : {kDown, kEnter, kEsc /* Stop */, kEsc /* the menu again */}) hl::push_key(k);
    EXPECT_EQ(run(), "");
    EXPECT_EQ(hl::pending_events(), 0u);
    ASSERT_EQ(server.admin("cupsaccept LPT1").status, 0);
    // The same two keys now pass without a box, so the queue's state is asked again at each choice
    // and not remembered from the refusal.
    for (int k : {kDown, kEnter}) hl::push_key(k);
    EXPECT_EQ(run(), "LPT1:") << "once the queue accepts jobs";
}

}  // namespace
