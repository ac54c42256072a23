// lwtool report --pdf: the report's pages in a PDF file, the PDF module
// loaded for it alone (lwtool itself links neither cairo nor pango).
#include <gtest/gtest.h>

#include <filesystem>

#include "support/pdf_reading.h"
#include "support/run_command.h"
#include "support/small_fs.h"
#include "support/temp_dir.h"

namespace {

using test_support::CommandRun;

// The environment text is set straight before the program's path, so it must be empty or end in a
// blank. As part of the command it applies to this one run.
CommandRun lwtool(const std::string& args) {
    return test_support::run_command(test_support::pdf_leak_check_environment() + std::string(LW_BINARY_DIR) +
                                     "/app/lwtool " + args);
}

TEST(ReportPdfCommand, WritesThePdfAndRefusesOtherOutputs) {
    if (!test_support::have_poppler()) GTEST_SKIP() << "poppler-utils is not installed";
    test_support::TempDir dir;
    const std::string jobs = test_support::shell_quote((dir / "jobs").string());
    ASSERT_EQ(lwtool("sample " + jobs + " 300 5").status, 0);
    // Kept unquoted, because pdf_info takes the plain path; it is quoted where it enters a command
    // line.
    const std::string pdf = (dir / "status.pdf").string();
    const CommandRun run = lwtool("report status " + jobs + " --statuses LPNYC --fiscal-year 2022 --pdf " +
                                  test_support::shell_quote(pdf));
    ASSERT_EQ(run.status, 0) << run.output;
    // 300 lines must fill at least two pages, so the page break is exercised too. stoi throws if
    // no page count could be read.
    EXPECT_GE(std::stoi(test_support::pdf_info(pdf, "Pages")), 2);
    EXPECT_EQ(test_support::pdf_info(pdf, "Title"), "Job Status Report");
    for (const char* other : {"--csv", "--out x.txt", "--port LPT1"}) {
        SCOPED_TRACE(other);
        const CommandRun refused = lwtool("report bidsheet " + jobs + " --pdf b.pdf " + other);
        EXPECT_EQ(refused.status, 2);
        // Status 2 stands for other bad arguments as well, so the text is checked to be sure that
        // the clash with --pdf is what was refused.
        EXPECT_NE(refused.output.find("--pdf names the report's file"), std::string::npos) << refused.output;
    }
}

// A disk that fills while the pages are written: the reason is told, and no
// part of a PDF is left.
TEST(ReportPdfCommand, FullDiskLeavesNoPdf) {
    test_support::TempDir dir;
    const std::string jobs = test_support::shell_quote((dir / "jobs").string());
    ASSERT_EQ(lwtool("sample " + jobs + " 3000 5").status, 0);
    // Only the PDF goes to the small file system; the jobs lie outside it, so the space runs out
    // on the report alone. The callback reports by its result: an empty string for success,
    // otherwise what went wrong.
    const test_support::SmallFsResult r =
        test_support::run_on_small_fs(32, [&](const std::filesystem::path& small) {
            const std::string pdf = (small / "status.pdf").string();
            const CommandRun run =
                lwtool("report status " + jobs + " --statuses LPNYC --fiscal-year 2022 --pdf " +
                       test_support::shell_quote(pdf));
            if (run.status != 1) return "exit status " + std::to_string(run.status) + ": " + run.output;
            if (run.output.find("The PDF file " + pdf + " cannot be written") == std::string::npos) {
                return "no reason: " + run.output;
            }
            // Looks at the whole directory, not just status.pdf, so a temporary file under another
            // name would be found too.
            if (!std::filesystem::is_empty(small)) return std::string("a file was left behind");
            return std::string();
        });
    // Must be asked before failure is looked at: a run that never took place has shown nothing.
    if (!r.ran) GTEST_SKIP() << r.skip_reason;
    EXPECT_EQ(r.failure, "");
}

// Without --pdf the chart comes as a text table, with it as a single page. CSV is refused with
// status 2.
TEST(ReportPdfCommand, ChartTableAndPdf) {
    if (!test_support::have_poppler()) GTEST_SKIP() << "poppler-utils is not installed";
    test_support::TempDir dir;
    const std::string jobs = test_support::shell_quote((dir / "jobs").string());
    ASSERT_EQ(lwtool("sample " + jobs + " 300 5").status, 0);
    const CommandRun table = lwtool("report chart " + jobs + " --fiscal-year 2022");
    ASSERT_EQ(table.status, 0) << table.output;
    EXPECT_NE(table.output.find("Jan 2022"), std::string::npos) << table.output;
    EXPECT_NE(table.output.find("Hit rate (won / decided):"), std::string::npos) << table.output;
    const std::string pdf = (dir / "chart.pdf").string();
    const CommandRun chart =
        lwtool("report chart " + jobs + " --fiscal-year 2022 --pdf " + test_support::shell_quote(pdf));
    ASSERT_EQ(chart.status, 0) << chart.output;
    EXPECT_EQ(test_support::pdf_info(pdf, "Pages"), "1");
    EXPECT_EQ(lwtool("report chart " + jobs + " --csv").status, 2);
}

// ldd also lists libraries that come in through others, so an indirect link is caught; a module
// loaded at run time isn't listed. The names are matched as beginnings, so libpangocairo counts as
// libpango.
TEST(ReportPdfCommand, LwtoolLinksNoPdfLibrary) {
    const CommandRun ldd = test_support::run_command("ldd " + std::string(LW_BINARY_DIR) + "/app/lwtool");
    // A failed ldd would name no libraries either and let both checks below pass.
    ASSERT_EQ(ldd.status, 0) << ldd.output;
    EXPECT_EQ(ldd.output.find("libcairo"), std::string::npos) << ldd.output;
    EXPECT_EQ(ldd.output.find("libpango"), std::string::npos) << ldd.output;
}

}  // namespace
