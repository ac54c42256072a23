// The PDF form of every report: read back with poppler's tools, its text is
// the disk file's text line for line and page for page, on pages of the
// configured paper (landscape for the wide Work report), in embedded fonts,
// the emphasised lines in the bold face.
#include <gtest/gtest.h>

#include <functional>

#include "base/cp437.h"
#include "base/text.h"
#include "os/program_path.h"
#include "reporting/bid_sheet_report.h"
#include "reporting/daily_activity_report.h"
#include "reporting/job_status_report.h"
#include "reporting/report_channel.h"
#include "reporting/report_fixture.h"
#include "reporting/wip_pdf.h"
#include "reporting/wip_schedule.h"
#include "reporting/work_report.h"
#include "support/pdf_reading.h"

namespace {

using report_test::Line;
using reporting::ReportDate;

// Writes reports from one set of jobs, as a printed disk file and as a PDF, and checks the PDF
// against the disk file's text and against what poppler tells of its pages, paper and fonts.
// ReportPdf fills the job files in SetUp; a test takes its setting from to(), writes the report,
// then compares the disk file, with its control strings taken out, with the PDF read back on the
// grid that geometry_of() works out. Printer, font, paper and page length are global, so a test
// changes them before it writes, and the next SetUp sets them afresh.
constexpr ReportDate kToday{8, 15, 1994};

// gtest makes a new object for each test, so each one has its own temporary directory and its own
// forty jobs, and may overwrite REPORT.TXT and REPORT.PDF freely.
class ReportPdf : public report_test::FiscalYearFromJuly {
protected:
    void SetUp() override {
        // Asked before the base SetUp, so a skipped test opens no job files. gtest calls TearDown
        // after a skip too, so the closing calls there must also bear running with nothing opened.
        if (!test_support::have_poppler()) {
            GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo, pdffonts, pdftoppm) is not installed";
        }
        // The base call resets the configuration and sets 55 lines a page, so the changes below
        // have to follow it. The jobs come last because they need the open job files.
        FiscalYearFromJuly::SetUp();
        test_support::use_built_pdf_module();
        data::program_config.lines_per_page = 20;
        data::settings().paper = data::Paper::kLetter;
        add_jobs();
    }
    void TearDown() override {
        os::set_program_path("");
        // Closes the job files while the temporary directory still stands: the members dir and cd
        // are destroyed only after TearDown.
        FiscalYearFromJuly::TearDown();
    }
    // Enough jobs of every status for pages of 20 lines to break.
    void add_jobs() {
        // Picked by n % 5, so 5, 10, 15 ... are 'Y' and 3, 8, 13 ... are 'C', eight jobs of each
        // status. The band test counts on the sixteen in 'Y' and 'C'.
        const char statuses[] = {'Y', 'P', 'N', 'C', 'L'};
        for (int n = 1; n <= 40; ++n) {
            // Three digits for n up to 99: 7 gives the code W940070 and 40 gives W940400, seven
            // characters each.
            const std::string number = (n < 10 ? "00" : "0") + std::to_string(n);
            // Runs from 7 to 18, and what is over 12 falls in the next calendar year: n = 5 is
            // December 1993, n = 6 is 13 and so January 1994. Every job thus lies between July
            // 1993 and June 1994, inside fiscal year 1994.
            const int month = 7 + (n % 12);
            const int year = month > 12 ? 1994 : 1993;
            // Costs of 300.00 with 400.00 to complete are the same in every job, so each is 3/7
            // done, and so is any total of them. Billing stays below the earned revenue
            // throughout: job 3 has a bid of 1,112.11, earns 476.62 and has billed 403.00.
            // Changing these amounts changes the percentages and marks that the band test expects.
            // The profit at bid falls to zero at n = 40.
            add({Line{"W94" + number + "0",
                      base::to_cp437("Job " + number + " ─ kitchen ½ done"),
                      statuses[n % 5],
                      100000 + 3737 * n,
                      month > 12 ? month - 12 : month,
                      1 + n % 27,
                      year,
                      {80000, 40000 + 100 * n, 30000, 30000, 40000, 20000 - 500 * n}}});
        }
    }
    // Starts from the fixture's setting, so both forms carry the same owner and date and differ
    // only in device and form; a different date would make the texts disagree.
    reporting::ReportSetting to(const std::string& device, reporting::ReportForm form) const {
        reporting::ReportSetting s = to_file(kToday);
        s.device_name = device;
        s.form = form;
        return s;
    }
    // The full path for poppler's tools and for write_report_pdf; the reports themselves take the
    // bare device name, as the fixture has made the temporary directory the current one.
    std::string host(const std::string& name) const { return (dir / name).string(); }

    static std::vector<std::string> codes() {
        // Takes the strings from the test printer and not from the active one, while the font's
        // comes from the active font. A test that clears both therefore passes its own empty list.
        const data::PrinterDefinition p = report_test::test_printer();
        std::vector<std::string> fields = {
            p.init_codes,   p.underline_on, p.underline_off, p.emphasis_on,
            p.emphasis_off, p.subtitle_on,  p.subtitle_off,  data::active_font.select_codes};
        // The init codes are padded with thirteen blanks in the definition; trimmed, they are the
        // two bytes Esc @ that are looked for in the report.
        for (std::string& f : fields) f = base::trim_field(f);
        return fields;
    }
};

// One report for the table-driven tests: columns and wip_band must match what write really
// produces, since the PDF's text is read back on a grid worked out from them.
struct ReportCase {
    const char* what;
    int columns;
    std::function<reporting::ReportOutcome(const reporting::ReportSetting&)> write;
    bool wip_band = false;  // the WIP schedule's bars beside the columns
};

// The pages' layout as the channel lays them.
reporting::PageGeometry geometry_of(const ReportCase& c) {
    reporting::ReportChannel channel;
    channel.form = reporting::ReportForm::kPdf;
    channel.pdf = reporting::report_pdf_layout("", c.columns);
    // Comes after the layout is assigned, because page_geometry() sees only channel.pdf and a
    // later assignment would wipe out the band.
    if (c.wip_band) reporting::use_wip_band(channel);
    return reporting::page_geometry(channel.pdf);
}

const reporting::WorkReportOptions kOnHand{.type = reporting::WorkReportType::kOnHand, .fiscal_year = 1994};
const reporting::WorkReportOptions kCompleted{.type = reporting::WorkReportType::kCompleted,
                                              .fiscal_year = 1994};
const reporting::WorkReportOptions kCombined{.type = reporting::WorkReportType::kCombined,
                                             .fiscal_year = 1994};

// A new report belongs in this list to have its PDF compared with its disk file. The lambdas
// capture nothing and take the setting from the caller, so one entry can write both forms.
std::vector<ReportCase> every_report() {
    using S = const reporting::ReportSetting&;
    // The ranges are chosen to take in the fixture's jobs: July 1993 to July 1994 for the daily
    // activity, fiscal year 1994 for the others. A range without jobs would leave little text to
    // compare.
    return {
        {"daily activity", reporting::kNarrowColumns,
         [](S s) {
             return reporting::write_daily_activity_report(s, {{7, 1993}, {7, 1994}});
         }},
        {"job status, all statuses", reporting::kNarrowColumns,
         [](S s) {
             return reporting::write_job_status_report(
                 s, {.tagged = {true, true, true, true, true}, .fiscal_year = 1994});
         }},
        {"job status, P and Y", reporting::kNarrowColumns,
         [](S s) {
             return reporting::write_job_status_report(
                 s, {.tagged = {false, true, false, true, false}, .fiscal_year = 1994});
         }},
        {"bid sheet", reporting::kNarrowColumns,
         [](S s) { return reporting::write_bid_sheet_report(s, {.fiscal_year = 1994}); }},
        {"work on hand", reporting::kWorkReportColumns,
         [](S s) { return reporting::write_work_report(s, kOnHand); }},
        {"work completed", reporting::kWorkReportColumns,
         [](S s) { return reporting::write_work_report(s, kCompleted); }},
        {"work combined", reporting::kWorkReportColumns,
         [](S s) { return reporting::write_work_report(s, kCombined); }},
        {"wip on hand", reporting::kWipScheduleColumns,
         [](S s) { return reporting::write_wip_schedule(s, {.work = kOnHand, .as_of = kToday}); }, true},
        {"wip completed", reporting::kWipScheduleColumns,
         [](S s) { return reporting::write_wip_schedule(s, {.work = kCompleted, .as_of = kToday}); }, true},
        {"wip combined", reporting::kWipScheduleColumns,
         [](S s) { return reporting::write_wip_schedule(s, {.work = kCombined, .as_of = kToday}); }, true},
    };
}

TEST_F(ReportPdf, TextIsTheDiskFilesPageForPage) {
    for (const ReportCase& c : every_report()) {
        SCOPED_TRACE(c.what);
        // Stops the whole test when a write fails, as the files of the report before it are still
        // there under the same names and would be read instead.
        ASSERT_TRUE(c.write(to("REPORT.TXT", reporting::ReportForm::kPrinted)).ok);
        const reporting::ReportOutcome out = c.write(to("REPORT.PDF", reporting::ReportForm::kPdf));
        ASSERT_TRUE(out.ok) << out.message;
        const reporting::PageGeometry page = geometry_of(c);
        const std::vector<std::string> paper = test_support::paper_pages(written(), codes());
        // The band is drawn beside the columns and is no part of the disk file's lines, so its
        // left edge is handed over to keep its text out of the comparison; 0 stands for a report
        // without one.
        const std::vector<std::string> pdf = test_support::pdf_pages(
            host("REPORT.PDF"), page.cell, page.margin_columns, c.wip_band ? page.band_left : 0);
        // Two empty lists would agree with each other, so the disk file has to have pages at all.
        EXPECT_GT(paper.size(), 0U);
        // Has to hold before the loop, which indexes both lists with the same p.
        ASSERT_EQ(pdf.size(), paper.size());
        for (std::size_t p = 0; p < pdf.size(); ++p) {
            EXPECT_EQ(pdf[p], paper[p]) << "page " << p + 1;
        }
        // Poppler's own page count, apart from the way the text was split into pages.
        EXPECT_EQ(test_support::pdf_info(host("REPORT.PDF"), "Pages"), std::to_string(paper.size()));
    }
}

// Beside each job's and each total's row, its percent complete and, where
// its billing is over or under the earned revenue, the mark saying which.
TEST_F(ReportPdf, WipScheduleBandMarksEveryRow) {
    // Serves only to work out the geometry, so its write is left empty; calling it would throw
    // std::bad_function_call.
    const ReportCase wip{"wip", reporting::kWipScheduleColumns, {}, true};
    const reporting::WipScheduleOptions options{.work = kCombined, .as_of = kToday};
    ASSERT_TRUE(reporting::write_wip_schedule(to("REPORT.TXT", reporting::ReportForm::kPrinted), options).ok);
    ASSERT_TRUE(reporting::write_wip_schedule(to("REPORT.PDF", reporting::ReportForm::kPdf), options).ok);
    EXPECT_EQ(test_support::pdf_info(host("REPORT.PDF"), "Page size"), "792 x 612 pts (letter)");
    int rows = 0;
    for (const std::string& page : test_support::paper_pages(written(), codes())) {
        std::istringstream in(page);
        for (std::string line; std::getline(in, line);) {
            // Of the lines a job takes up, the one that opens with its code is counted, so each
            // job counts once.
            if (line.rfind("W94", 0) == 0) ++rows;
        }
    }
    // Takes only the text to the right of the band's edge, so a percentage or a word in the
    // schedule's own columns is not counted.
    const std::string band = test_support::pdf_text_right_of(host("REPORT.PDF"), geometry_of(wip).band_left);
    int percents = 0;
    int marks = 0;
    std::istringstream in(band);
    for (std::string line; std::getline(in, line);) {
        if (line.find("43%") != std::string::npos) ++percents;
        if (line.find("over") != std::string::npos || line.find("under") != std::string::npos) ++marks;
    }
    EXPECT_EQ(rows, 16) << "the jobs in progress and completed";
    // The totals have their own bars, and with the same 3/7 in every job they also show 43%, which
    // makes 16 + 3 = 19 rows.
    rows += 3;  // the two groups' totals and the schedule's
    EXPECT_EQ(percents, rows) << "costs of 300.00 against 700.00 estimated: 42.86% each\n" << band;
    // Equal only because no row is billed exactly to its earned revenue; such a row would have no
    // mark.
    EXPECT_EQ(marks, rows) << band;
    EXPECT_NE(band.find("% complete"), std::string::npos) << band;
}

TEST_F(ReportPdf, PagesAreLongReportsPages) {
    ASSERT_TRUE(
        reporting::write_job_status_report(to("REPORT.TXT", reporting::ReportForm::kPrinted),
                                           {.tagged = {true, true, true, true, true}, .fiscal_year = 1994})
            .ok);
    // Guards the page-for-page test, which would show little on a single page. All five statuses
    // are tagged, so the forty jobs alone fill two pages of 20 lines and the headings push them on
    // to a third.
    EXPECT_GE(test_support::paper_pages(written(), codes()).size(), 3U) << "the fixture breaks pages";
}

TEST_F(ReportPdf, PaperAndSide) {
    struct Case {
        const char* what;
        data::Paper paper;
        int columns;
        std::function<reporting::ReportOutcome(const reporting::ReportSetting&)> write;
        std::string size;
    };
    // Sizes are in points, 72 to the inch: letter is 8.5 by 11 inches, A4 is 210 by 297 mm, so 210
    // / 25.4 * 72 = 595.276. The wide report has the two sides exchanged.
    const Case cases[] = {
        {"status on letter", data::Paper::kLetter, reporting::kNarrowColumns,
         [](const reporting::ReportSetting& s) {
             return reporting::write_bid_sheet_report(s, {.fiscal_year = 1994});
         },
         "612 x 792 pts (letter)"},
        {"status on a4", data::Paper::kA4, reporting::kNarrowColumns,
         [](const reporting::ReportSetting& s) {
             return reporting::write_bid_sheet_report(s, {.fiscal_year = 1994});
         },
         "595.276 x 841.89 pts (A4)"},
        {"work on letter, landscape", data::Paper::kLetter, reporting::kWorkReportColumns,
         [](const reporting::ReportSetting& s) { return reporting::write_work_report(s, kOnHand); },
         "792 x 612 pts (letter)"},
        {"work on a4, landscape", data::Paper::kA4, reporting::kWorkReportColumns,
         [](const reporting::ReportSetting& s) { return reporting::write_work_report(s, kOnHand); },
         "841.89 x 595.276 pts (A4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the write, in place of the letter paper from SetUp.
        data::settings().paper = c.paper;
        ASSERT_TRUE(c.write(to("REPORT.PDF", reporting::ReportForm::kPdf)).ok);
        EXPECT_EQ(test_support::pdf_info(host("REPORT.PDF"), "Page size"), c.size);
    }
}

// Both faces embedded; the emphasised title in the bold one.
TEST_F(ReportPdf, FontsAreEmbeddedWithTheBoldFace) {
    ASSERT_TRUE(reporting::write_bid_sheet_report(to("REPORT.PDF", reporting::ReportForm::kPdf),
                                                  {.fiscal_year = 1994})
                    .ok);
    const std::string fonts = test_support::pdf_fonts(host("REPORT.PDF"));
    EXPECT_NE(fonts.find("DejaVuSansMono-Bold"), std::string::npos) << fonts;
    std::istringstream in(fonts);
    std::string line;
    int listed = 0;
    // The first two reads step over the heading and the rule of dashes that pdffonts prints above
    // its list; the loop then sees one font a line.
    for (std::getline(in, line), std::getline(in, line); std::getline(in, line);) {
        ++listed;
        EXPECT_NE(line.find(" yes yes "), std::string::npos) << "not embedded: " << line;
    }
    // With an empty list the loop would check nothing, so the regular and the bold face must both
    // have been counted.
    EXPECT_GE(listed, 2);
}

// A laser printer has no control strings: the disk file is plain text, and
// so is the PDF's, the same lines.
TEST_F(ReportPdf, WithoutControlStrings) {
    // SetUp has already made the test printer and font active, so they are cleared here, before
    // either file is written.
    data::active_printer = data::PrinterDefinition{};
    data::active_font = data::FontDefinition{};
    ASSERT_TRUE(
        reporting::write_job_status_report(to("REPORT.TXT", reporting::ReportForm::kPrinted),
                                           {.tagged = {true, true, true, true, true}, .fiscal_year = 1994})
            .ok);
    ASSERT_TRUE(
        reporting::write_job_status_report(to("REPORT.PDF", reporting::ReportForm::kPdf),
                                           {.tagged = {true, true, true, true, true}, .fiscal_year = 1994})
            .ok);
    const reporting::PageGeometry page =
        reporting::page_geometry(reporting::report_pdf_layout("", reporting::kNarrowColumns));
    // Nothing is stripped from the disk file here, so a control string left in it would show up as
    // a difference.
    EXPECT_EQ(test_support::pdf_pages(host("REPORT.PDF"), page.cell, page.margin_columns),
              test_support::paper_pages(written(), {}));
}

// Blanks of every width between words of one face and between the faces,
// the emphasis switched inside a line: the lines read back as written.
TEST_F(ReportPdf, BlanksBetweenWordsAndFaces) {
    // Octal, because a hex escape would take the E that follows as one more digit; an octal one
    // ends after three.
    const std::string on = "\033E";
    const std::string off = "\033F";
    // The first line has gaps of one to six blanks in the plain face. The second goes from none,
    // between ab and CD, to six, with the gaps before, after and inside the bold words. The third
    // is bold throughout, and the last has blanks at both ends and two characters outside ASCII.
    const std::vector<std::string> lines = {
        "a b  c   d    e     f      g",
        "ab" + on + "CD" + off + " ef" + on + "  GH" + off + "   ij    " + on + "KL     MN" + off +
            "      op",
        on + "A B  C   D    E     F" + off,
        "  lead" + on + "  X" + off + "    ─ ½ trail ",
    };
    std::string bytes;
    for (const std::string& l : lines) {
        // Converted to one byte a character, so that a character is one column, and ended with CR
        // LF.
        bytes += base::to_cp437(l) + "\r\n";
    }
    // Built by hand, with the emphasis strings alone, as no other control string occurs in the
    // bytes.
    const reporting::ReportPdfLayout layout{
        .title = "Blanks",
        .columns = reporting::kNarrowColumns,
        .text = {.lines_per_page = 20},
        .emphasis_on = on,
        .emphasis_off = off,
    };
    ASSERT_TRUE(reporting::write_report_pdf(bytes, layout, host("BLANKS.PDF")).ok);
    const reporting::PageGeometry page = reporting::page_geometry(layout);
    EXPECT_EQ(test_support::pdf_pages(host("BLANKS.PDF"), page.cell, page.margin_columns),
              test_support::paper_pages(bytes, {on, off}));
}

// A PDF that cannot be made is told, and leaves no file.
TEST_F(ReportPdf, UnwritableFileIsTold) {
    // NODIR is never made in the temporary directory, so the file cannot be created there. The
    // failure has to come back in the outcome, with a message to show.
    const reporting::ReportOutcome out = reporting::write_bid_sheet_report(
        to("NODIR\\REPORT.PDF", reporting::ReportForm::kPdf), {.fiscal_year = 1994});
    EXPECT_FALSE(out.ok);
    EXPECT_FALSE(out.message.empty());
}

}  // namespace
