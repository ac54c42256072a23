/*
 * Checks the screen side of report printing: the notice shown while a report prints, the wait for
 * a printer port, and the teletype-style screen a report writes to. Keys are queued on the
 * headless platform before the call that reads them, and the resulting screen text and attributes
 * are read back. The port tests go through the shared settings, so these are reset around each
 * test.
 */
#include "reports/report_screen.h"

#include <gtest/gtest.h>

#include "base/cp437.h"
#include "data/settings.h"
#include "support/temp_dir.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"
#include "ui/platform/video.h"

namespace {

namespace hl = platform::headless;
using base::operator""_cp;

class ReportScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::reset();
        data::reset_settings();
    }
    void TearDown() override { data::reset_settings(); }
};

TEST_F(ReportScreenTest, PrintingNoticeIsCentredAndAtLeast24Wide) {
    struct Case {
        const char* title;
        int column;
        int width;
    };
    // Width is "Printing ", the title and 3 more, at least 24; the columns fit (81 - width) / 2
    // rounded down. The 17-letter title gives 9 + 17 + 3 = 29 and column 26; "Short" gives only
    // 17, so 24 and column 28.
    const Case cases[] = {
        {"Job Status Report", 26, 29},
        {"Summarized Monthly Bid Sheet", 20, 40},
        {"Short", 28, 24},
    };
    for (const Case& c : cases) {
        const reports::PrintingNotice n = reports::printing_notice(c.title);
        EXPECT_EQ(n.row, 9);
        EXPECT_EQ(n.column, c.column) << c.title;
        EXPECT_EQ(n.width, c.width) << c.title;
        EXPECT_EQ(n.text, "Printing |" + std::string(c.title) + std::string("|~Press |«Esc»| to cancel"_cp));
    }
}

TEST_F(ReportScreenTest, PrintingNoticeStaysOnTheScreen) {
    reports::show_printing_notice("Job Status Report");
    EXPECT_NE(hl::screen_text().find("Printing Job Status Report"), std::string::npos) << hl::screen_text();
    EXPECT_NE(hl::screen_text().find("Press «Esc» to cancel"), std::string::npos);
}

TEST_F(ReportScreenTest, ReadyPortNeedsNoAttentionBox) {
    test_support::TempDir dir;
    // Ports are numbered from 1 but stored from 0: lpt[1] is what wait_for_printer(2) looks at.
    data::settings().lpt[1] = {.kind = os::PrinterKind::kFile, .target = (dir / "lpt2.prn").string()};
    EXPECT_TRUE(reports::wait_for_printer(2));
    EXPECT_EQ(hl::screen_text().find("Attention"), std::string::npos);
}

TEST_F(ReportScreenTest, PortThatIsNotReadyAsksUntilStop) {
    data::settings().lpt[0] = {.kind = os::PrinterKind::kNone};
    hl::push_key(13);  // Continue: still not ready, asked again
    hl::push_key(27);  // Stop
    EXPECT_FALSE(reports::wait_for_printer(1));
    // An empty queue proves that Continue led to a second question, which took the Esc.
    EXPECT_EQ(hl::pending_events(), 0u);
    hl::push_key(27);
    EXPECT_FALSE(reports::wait_for_printer(4));  // there is no LPT4:
    EXPECT_EQ(
        reports::printer_not_ready_text(),
        std::string("Attention■Printer is not ready to print. Check it & press |◄─┘Enter| to try again or "
                    "|Esc| to cancel."_cp));
}

TEST_F(ReportScreenTest, ScreenSideWritesAsATeletypeAndPollsForEsc) {
    const reporting::ReportScreen screen = reports::report_screen();
    screen.clear(0x1F);
    EXPECT_EQ(hl::attr_at(25, 80), 0x1F);
    screen.write("Job Status Report\r\nline", 0x1E);
    EXPECT_EQ(hl::screen_line(1).substr(0, 17), "Job Status Report");
    EXPECT_EQ(hl::attr_at(1, 1), 0x1E);
    EXPECT_EQ(hl::screen_line(2).substr(0, 4), "line");
    hl::push_keys("a");
    hl::push_key(27);
    // Each poll takes at most one key: first the "a", then Esc, then nothing, which counts as not
    // pressed.
    EXPECT_FALSE(screen.esc_pressed());
    EXPECT_TRUE(screen.esc_pressed());
    EXPECT_FALSE(screen.esc_pressed());
}

}  // namespace
