// A contractor sets up the printer in a real terminal (tmux, 80 x 25):
// Preferences / Printer, a printer from the shipped PRINTER.DAT on LPT1, its
// three fonts, F1. The status line's set-up hint goes, and Config.KTB holds
// the printer, the port, the four record numbers and the printer's
// identifier.
#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "data/config_record.h"
#include "support/temp_dir.h"
#include "tmux_session.h"

namespace {

using e2e::TmuxSession;

const std::string kProgram = std::string(LW_BINARY_DIR) + "/app/ledgerwick";
constexpr const char* kHint = "Printer or fonts not set-up";

class PrinterSetupUserStory : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed";
    }
    test_support::TempDir data;
};

TEST_F(PrinterSetupUserStory, PrinterPortAndFontsAcceptedWithF1) {
    const std::string command =
        "sh -c 'TERM=xterm-256color " + kProgram + "; echo \"status $?\"; exec sleep 600'";
    TmuxSession t(command, data.str());
    ASSERT_TRUE(t.wait_for("lines on file")) << t.text();
    EXPECT_NE(t.text().find(kHint), std::string::npos) << t.text();
    t.send_keys("M-p");
    ASSERT_TRUE(t.wait_for("Fiscal Year")) << t.text();
    t.send_keys("End");
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("Printer Set-up")) << t.text();
    t.send_keys("F10");
    ASSERT_TRUE(t.wait_for("ESC/P 9-pin, 80 columns")) << t.text();
    t.send_keys("Down");
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("Printer Port")) << t.text();
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("too narrow")) << t.text();
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("on LPT1:")) << t.text();
    for (const char* purpose : {"Titles", "Printing", "Wide Reports"}) {
        t.send_keys("Down");
        t.send_keys("F10");
        ASSERT_TRUE(t.wait_for(std::string("Select Dot Matrix Font for ") + purpose)) << t.text();
        t.send_keys("Enter");
        ASSERT_TRUE(t.wait_for_gone(std::string("Select Dot Matrix Font for ") + purpose)) << t.text();
    }
    // 10 cpi on an 8-inch carriage: 210 columns need 21-inch paper.
    ASSERT_TRUE(t.wait_for("21-inch paper")) << t.text();
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for_gone("21-inch paper")) << t.text();
    t.send_keys("F1");
    ASSERT_TRUE(t.wait_for_gone("Printer Set-up")) << t.text();
    ASSERT_TRUE(t.wait_for_gone(kHint)) << t.text();

    const data::ConfigRecord c = data::decode_config(test_support::read_file(data.path() / "Config.KTB"));
    EXPECT_EQ(c.printer, 1);
    EXPECT_EQ(c.port, 1);
    EXPECT_GT(c.title_font.record, 1);
    EXPECT_GT(c.report_font.record, 1);
    EXPECT_GT(c.wide_font.record, 1);
    EXPECT_EQ(base::trim_field(c.printer_id), "EP9080");

    t.send_keys("M-f");
    ASSERT_TRUE(t.wait_for("Back-up data")) << t.text();
    t.send_keys("End");
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("status 0")) << t.text();
}

}  // namespace
