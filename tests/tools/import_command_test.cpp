// lwtool import jobs: the round trip of the export through an empty
// directory, all or nothing without --skip-bad, the good rows with it,
// --check writing nothing, and the exit status and standard error of each.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "data/job_keys.h"
#include "data/unflushed_marker.h"
#include "keyfile/manager_state.h"
#include "support/job_dir.h"
#include "support/temp_dir.h"
#include "tools/export_command.h"
#include "tools/import_command.h"
#include "tools/sample.h"

namespace {

namespace fs = std::filesystem;

// The status starts at -1, which no test here expects, so a run that never set it cannot pass for
// one that ended with 0, 1 or 2.
struct ImportRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Each command enters the data directory; the test's own is kept.
ImportRun import(const std::vector<std::string>& args) {
    const test_support::ChangeDir keep(fs::current_path());
    std::ostringstream out, err;
    ImportRun r;
    r.status = tools::run_import_command(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// A failed export is reported without ending the test: the text written so far is still returned,
// and the caller's comparison runs on it.
std::string exported(const std::string& what, const fs::path& dir) {
    const test_support::ChangeDir keep(fs::current_path());
    std::ostringstream out, err;
    EXPECT_EQ(tools::run_export_command({what, dir.string()}, out, err), 0) << err.str();
    return out.str();
}

// Every file of a directory with its bytes.
std::map<std::string, std::string> files_of(const fs::path& dir) {
    // The map sorts by file name, so two snapshots compare equal whatever order the directory is
    // listed in. A file added, removed or changed makes them differ.
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out[e.path().filename().string()] = test_support::read_file(e.path());
    return out;
}

// lines_on_file takes no path and works on the current directory, so the directory is entered
// first.
std::map<std::string, std::string> lines_in(const fs::path& dir) {
    const test_support::ChangeDir cd(dir);
    return test_support::lines_on_file();
}

std::string findings_in(const fs::path& dir) {
    const test_support::ChangeDir cd(dir);
    return test_support::check_findings();
}

TEST(ImportCommand, TheExportOf100000SampleLinesComesBackByteForByteWithItsHistory) {
    test_support::TempDir from, to, files;
    {
        const test_support::ChangeDir cd(from.path());
        std::string error;
        ASSERT_TRUE(tools::write_sample({.lines = 100'000, .last_year = 1996, .seed = 3}, error)) << error;
    }
    // This one text is both the input of the import and the expected result of the export that
    // follows it, so a loss in either direction shows.
    const std::string jobs_csv = exported("jobs", from.path());
    test_support::write_file(files / "jobs.csv", jobs_csv);
    const ImportRun r = import({"jobs", to.str(), (files / "jobs.csv").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The byte order mark named here is the one the export wrote: its text went into jobs.csv
    // unchanged.
    EXPECT_EQ(r.out,
              (files / "jobs.csv").string() +
                  ": 100,000 rows read (UTF-8 with a byte order mark, commas): 100,000 lines imported.\n");
    const auto lines = lines_in(from.path());
    // The count is checked before the comparison, since two empty books would also be equal.
    ASSERT_EQ(lines.size(), 100'000u);
    // The maps are compared inside EXPECT_TRUE so that a failure prints the short message and not
    // 100,000 lines twice.
    EXPECT_TRUE(lines_in(to.path()) == lines) << "the job lines differ";
    EXPECT_EQ(exported("jobs", to.path()), jobs_csv);
    // Only the jobs file was imported, so the history in the new directory has to come from the
    // imported lines.
    EXPECT_EQ(exported("history", to.path()), exported("history", from.path()));
    EXPECT_EQ(findings_in(to.path()), "");
    keyfile::reset_index_manager();
}

class ImportCommandRows : public ::testing::Test {
protected:
    void SetUp() override {
        const test_support::ChangeDir cd(dir.path());
        test_support::add_lines({line("W940010", "On file", 'P', 10'000)});
        test_support::write_file(files / "rows.csv",
                                 "Job No,Line,Description,Status,Amount,Bid Date\r\n"
                                 "W94002,0,Good,P,100,3/1/1994\r\n"
                                 "W94001,0,On file again,P,100,3/1/1994\r\n"
                                 "W94002,1,Its line 1,,,\r\n"
                                 "W94003,0,No date,Y,100,\r\n"
                                 "W94003,1,After a refused line 0,,,\r\n");
        // The snapshot comes after the line on file is added, so the tests see only what the
        // import itself changes.
        before = files_of(dir.path());
    }

    static data::JobRecord line(const std::string& code, const std::string& text, char status,
                                std::int64_t bid) {
        data::JobRecord r;
        r.code = code;
        r.description = data::padded_text(text, data::kDescriptionSize);
        r.status = status;
        r.bid = base::Money{bid};
        r.month = 2;
        r.day = 1;
        r.year = 1994;
        return r;
    }

    std::string rows_csv() const { return (files / "rows.csv").string(); }

    test_support::TempDir dir, files;
    std::map<std::string, std::string> before;
    // The file name is left out because the temporary directory is known only at run time;
    // refusals() puts it in front.
    const std::string refused_rows =
        ": row 3, column A (Job No): job W94001 line 0 is already on file\n"
        ": row 5, column F (Bid Date): a line 0 of status Y needs its bid date\n"
        ": row 6, column B (Line): line 0 of job W94003 (row 5) is refused\n";

    std::string refusals() const {
        std::string out;
        std::istringstream in(refused_rows);
        // The stored lines begin with a colon, so the path joins directly, as in "rows.csv: row
        // 3". getline drops the line end, which is added back.
        for (std::string l; std::getline(in, l);) out += rows_csv() + l + "\n";
        return out;
    }
};

TEST_F(ImportCommandRows, WithoutSkipBadOneRefusedRowKeepsEveryRowOut) {
    const ImportRun r = import({"jobs", dir.str(), rows_csv()});
    // The status is 2 because nothing was imported. The summary counts the 5 data rows without the
    // header and names the 3 refused ones; the two good rows of W94002 stay out as well.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, refusals());
    EXPECT_EQ(r.out, rows_csv() + ": 5 rows read (UTF-8, commas): nothing imported, 3 rows refused.\n");
    EXPECT_TRUE(files_of(dir.path()) == before) << "the data directory changed";
}

TEST_F(ImportCommandRows, CheckJudgesEveryRowAndWritesNothing) {
    // --skip-bad changes only the exit status of a check: 2 where the real import would keep all
    // rows out, 1 where it would bring in the two good ones.
    for (const bool skip_bad : {false, true}) {
        std::vector<std::string> args = {"jobs", dir.str(), rows_csv(), "--check"};
        if (skip_bad) args.push_back("--skip-bad");
        const ImportRun r = import(args);
        EXPECT_EQ(r.status, skip_bad ? 1 : 2);
        EXPECT_EQ(r.err, refusals());
        EXPECT_EQ(r.out,
                  rows_csv() + ": 5 rows read (UTF-8, commas): 2 lines would be imported, 3 rows refused.\n");
        EXPECT_TRUE(files_of(dir.path()) == before) << "the data directory changed";
    }
}

TEST_F(ImportCommandRows, SkipBadBringsTheGoodRowsInAndListsTheOthers) {
    const ImportRun r = import({"jobs", dir.str(), rows_csv(), "--skip-bad"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, refusals());
    EXPECT_EQ(r.out, rows_csv() + ": 5 rows read (UTF-8, commas): 2 lines imported, 3 rows refused.\n");
    const auto lines = lines_in(dir.path());
    // The map gives the codes in sorted order, so the expected list is W940010 from SetUp and then
    // the two lines of W94002.
    std::vector<std::string> codes;
    for (const auto& [code, record] : lines) codes.push_back(code);
    EXPECT_EQ(codes, (std::vector<std::string>{"W940010", "W940020", "W940021"}));
    EXPECT_EQ(findings_in(dir.path()), "");
    // Again: every row is on file or refused now, so nothing is written.
    const ImportRun again = import({"jobs", dir.str(), rows_csv(), "--skip-bad"});
    // The two good rows of the first run are now duplicates, so no row is left to import and the
    // status is 2 even with --skip-bad.
    EXPECT_EQ(again.status, 2);
}

TEST_F(ImportCommandRows, ArgumentsFilesAndDirectoriesThatCannotBeUsed) {
    // A wrong count of arguments, an unknown subject and an unknown option share one usage
    // message. A directory given as the CSV file is answered like a missing file.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"jobs", dir.str()}, "lwtool: import needs what to import (jobs), a directory and a CSV file\n"},
        {{"history", dir.str(), rows_csv()},
         "lwtool: import needs what to import (jobs), a directory and a CSV file\n"},
        {{"jobs", dir.str(), rows_csv(), "--force"},
         "lwtool: import needs what to import (jobs), a directory and a CSV file\n"},
        {{"jobs", dir.str(), (files / "missing.csv").string()},
         "lwtool: " + (files / "missing.csv").string() + ": cannot be read\n"},
        {{"jobs", dir.str(), files.str()}, "lwtool: " + files.str() + ": cannot be read\n"},
    };
    for (const auto& c : cases) {
        const ImportRun r = import(c.args);
        EXPECT_EQ(r.status, 2) << c.err;
        EXPECT_EQ(r.err, c.err);
    }
    // The mark is written after the loop, so the cases above are judged on a directory without it.
    // With it the import stops at status 2, although --skip-bad would otherwise let the good rows
    // in.
    test_support::write_file(dir / data::kUnflushedMarkName, "-\n");
    const ImportRun unclean = import({"jobs", dir.str(), rows_csv(), "--skip-bad"});
    EXPECT_EQ(unclean.status, 2);
    EXPECT_NE(unclean.err.find("run lwtool rebuild first"), std::string::npos) << unclean.err;
}

}  // namespace
