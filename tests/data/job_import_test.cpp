// The import against the job files: CSV as LibreOffice Calc and Excel write
// it read into the lines it holds, the rows judged against what is on file,
// and the write, which adds every line as the job screen adds it or none.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/history_record.h"
#include "data/job_files.h"
#include "data/job_import.h"
#include "data/job_keys.h"
#include "data/unflushed_marker.h"
#include "keyfile/file_manager.h"
#include "support/job_dir.h"
#include "support/temp_dir.h"

using base::Status;

namespace {

std::string fixture(const std::string& name) {
    return test_support::read_file(std::string(LW_SOURCE_DIR) + "/tests/data/data/" + name);
}

data::JobRecord line(const std::string& code, const std::string& description, char status, std::int64_t bid,
                     std::vector<int> date = {0, 0, 0}) {
    data::JobRecord r;
    r.code = code;
    r.description = data::padded_text(description, data::kDescriptionSize);
    r.status = status;
    r.bid = base::Money{bid};
    r.month = static_cast<std::int16_t>(date[0]);
    r.day = static_cast<std::int16_t>(date[1]);
    r.year = static_cast<std::int16_t>(date[2]);
    return r;
}

std::vector<std::string> refusal_texts(const data::ImportPlan& plan) {
    std::vector<std::string> out;
    for (const data::ImportRefusal& r : plan.refusals) out.push_back(data::refusal_text(r));
    return out;
}

TEST(JobImportFixtures, LibreOfficeCalcWithSemicolonsAndAWrappedHeader) {
    const data::ImportPlan plan = data::plan_job_import(fixture("import_calc.csv"), {.no_job_files = true});
    ASSERT_EQ(plan.failure, "");
    EXPECT_EQ(plan.encoding, data::CsvEncoding::kUtf8);
    EXPECT_EQ(plan.separator, ';');
    data::JobRecord kitchen = line("W940010", "Kitchen remodel, 12 Elm St", 'P', 125'000'000, {3, 21, 1994});
    kitchen.estimated_cost = base::Money{100'000'000};
    data::JobRecord garage = line("W940020", "M\x81ller garage", 'Y', 80'000'000, {3, 7, 1994});
    garage.estimated_cost = base::Money{-2'500'000};
    EXPECT_EQ(plan.lines, (std::vector<data::JobRecord>{
                              kitchen, line("W940011", "Cabinets by \"Oakline\"", ' ', 0), garage,
                              line("W940040", "Deck \xAB done", 'N', -12'005'000, {4, 30, 1994})}));
    EXPECT_EQ(refusal_texts(plan),
              std::vector<std::string>{
                  "row 5, column C (Description): a line break (U+000A) cannot be kept in the job file"});
    EXPECT_EQ(plan.unread_columns, std::vector<std::string>{"Client"});
}

TEST(JobImportFixtures, ExcelCommaDelimitedInWindows1252WithAccountingNegatives) {
    const data::ImportPlan plan = data::plan_job_import(fixture("import_excel.csv"), {.no_job_files = true});
    ASSERT_EQ(plan.failure, "");
    EXPECT_EQ(plan.encoding, data::CsvEncoding::kWindows1252);
    EXPECT_EQ(plan.separator, ',');
    data::JobRecord cafe = line("A950010", "Caf\x82 storefront", 'Y', 150'000'000, {1, 15, 1995});
    cafe.cost_to_complete = base::Money{20'000'000};
    cafe.gross_profit = base::Money{-12'345'000};
    EXPECT_EQ(plan.lines, (std::vector<data::JobRecord>{
                              cafe, line("A950030", "Hall, church", 'P', -3'000'000, {2, 1, 1995}),
                              line("A950050", "Logged only", 'L', 0)}));
    EXPECT_EQ(
        refusal_texts(plan),
        (std::vector<std::string>{
            "row 3, column B (Description): the character \"\xE2\x80\x93\" (U+2013) cannot be kept in the "
            "job file",
            "row 5, column B (Description): a line break (U+000D) cannot be kept in the job file"}));
}

TEST(JobImportFixtures, ExcelCsvUtf8WithItsByteOrderMark) {
    const data::ImportPlan plan =
        data::plan_job_import(fixture("import_excel_utf8.csv"), {.no_job_files = true});
    ASSERT_EQ(plan.failure, "");
    EXPECT_EQ(plan.encoding, data::CsvEncoding::kUtf8WithByteOrderMark);
    EXPECT_EQ(plan.lines, (std::vector<data::JobRecord>{
                              line("B960010", "\xC9\xCD boxed \xCD\xBB", 'P', 10'000'000, {12, 31, 1996}),
                              line("B960012", "Alternate", 'P', 2'500'000)}));
    EXPECT_EQ(
        refusal_texts(plan),
        std::vector<std::string>{"row 3, column C (Description): the character \"\xE2\x82\xAC\" (U+20AC) "
                                 "cannot be kept in the job file"});
}

// A data directory with two jobs on file; the index manager is started
// around each step.
class JobImportOnFile : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::add_lines({line("W940010", "On file", 'P', 10'000, {3, 1, 1994}),
                                 line("W940020", "Also on file", 'Y', 20'000, {3, 2, 1994}),
                                 line("W940021", "Its line 1", ' ', 0)});
    }

    data::ImportPlan plan(const std::string& rows) {
        EXPECT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
        EXPECT_EQ(data::open_job_files({.create_missing = false, .read_only = true}).status, Status::kOk);
        data::ImportPlan p =
            data::plan_job_import("job number,line,description,status,bid amount,bid date\r\n" + rows);
        EXPECT_EQ(data::close_job_files(), Status::kOk);
        EXPECT_EQ(keyfile::end_index_manager(), Status::kOk);
        return p;
    }

    static data::ImportWrite write(const std::vector<data::JobRecord>& lines) {
        EXPECT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
        const data::ImportWrite w = data::write_job_import(lines);
        EXPECT_EQ(keyfile::end_index_manager(), Status::kOk);
        return w;
    }

    test_support::TempDir dir;
    test_support::ChangeDir cd{dir.path()};
};

TEST_F(JobImportOnFile, LinesOnFileAreRefusedAndContinuationsOfJobsOnFileTaken) {
    const data::ImportPlan p = plan(
        "W94001,0,Again,P,1,1994-03-01\r\n"
        "W94002,1,Again its line 1,,,\r\n"
        "W94001,1,A new line 1 of a job on file,,,\r\n"
        "W94002,9,And a line 9,N,5,\r\n");
    EXPECT_EQ(refusal_texts(p), (std::vector<std::string>{
                                    "row 2, column A (job number): job W94001 line 0 is already on file",
                                    "row 3, column A (job number): job W94002 line 1 is already on file"}));
    ASSERT_EQ(p.lines.size(), 2u);
    EXPECT_EQ(p.lines[0].code, "W940011");
    EXPECT_EQ(p.lines[1].code, "W940029");
}

TEST_F(JobImportOnFile, TheWriteAddsEveryLineWithItsKeysAndHistory) {
    const data::ImportPlan p = plan(
        "W94003,0,New job,Y,100,1994-03-15\r\n"
        "W94003,1,Its alternate,Y,50,\r\n"
        "W94001,1,Line 1 of a job on file,,,\r\n");
    ASSERT_EQ(p.refusals.size(), 0u);
    ASSERT_EQ(write(p.lines).status, Status::kOk);
    EXPECT_EQ(test_support::jobs_and_lines(), (std::pair<int, int>{3, 6}));
    EXPECT_EQ(test_support::check_findings(), "");
    EXPECT_FALSE(std::filesystem::exists(data::kUnflushedMarkName));
    // Nothing but the six files and what was there before: the scratch copy is gone.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_FALSE(e.is_directory()) << e.path();
    ASSERT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
    ASSERT_EQ(data::open_job_files({.create_missing = false, .read_only = true}).status, Status::kOk);
    data::HistoryRecord march;
    EXPECT_EQ(data::read_history("943", march), Status::kOk);
    EXPECT_EQ(data::close_job_files(), Status::kOk);
    EXPECT_EQ(keyfile::end_index_manager(), Status::kOk);
    // Y: W94002 and the new job; the alternate on line 1 counts its bid in
    // its job's month, with no job counted.
    EXPECT_EQ(march.totals[0].count, 2);
    EXPECT_EQ(march.totals[0].amount.raw, 20'000 + 1'000'000 + 500'000);
}

TEST_F(JobImportOnFile, AFailedWriteLeavesTheJobBookAsItWas) {
    const auto before = test_support::lines_on_file();
    const std::string jobs_before = test_support::read_file("Jobs.KTB");
    // A line already on file fails in the copy, after the lines before it went in there.
    const std::vector<data::JobRecord> lines = {line("W940030", "New", 'P', 1, {3, 3, 1994}),
                                                line("W940010", "On file", 'P', 1, {3, 3, 1994})};
    const data::ImportWrite w = write(lines);
    EXPECT_EQ(w.status, Status::kDuplicate);
    EXPECT_TRUE(w.files_usable);
    EXPECT_EQ(data::import_failure_text(w), "The import stopped: Jobs.KTB could not be written (error " +
                                                base::to_string(Status::kDuplicate) +
                                                "). The job files are as they were.");
    EXPECT_EQ(test_support::lines_on_file(), before);
    EXPECT_EQ(test_support::read_file("Jobs.KTB"), jobs_before);
    EXPECT_EQ(test_support::check_findings(), "");
}

TEST_F(JobImportOnFile, ADirectoryMissingSomeOfItsFilesIsNotWritten) {
    std::filesystem::remove("JobDate.KTB");
    const data::ImportWrite w = write({line("W940030", "New", 'P', 1, {3, 3, 1994})});
    EXPECT_EQ(w.status, Status::kFileNotFound);
    EXPECT_EQ(w.failed_file, "JobDate.KTB");
    EXPECT_FALSE(std::filesystem::exists("JobDate.KTB"));
}

}  // namespace
