// lwtool migrate, report and export on a private PostgreSQL server: key
// files -> database -> key files gives the six files of a rebuild of the
// original byte for byte, with the history a close-out kept; the reports
// and exports of the database equal those of the directory; what is
// refused says why, with no password in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/status.h"
#include "data/job_files.h"
#include "data/job_store.h"
#include "keyfile/file_manager.h"
#include "support/pg_other_session.h"
#include "support/pg_server.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::run_command;
using test_support::shell_quote;

const std::string kLwtool = std::string(LW_BINARY_DIR) + "/app/lwtool";

// Standard error is joined to the output, so a comparison of two outputs also covers the messages,
// and the search for the password sees both streams.
test_support::CommandRun lwtool(const std::string& args) { return run_command(kLwtool + " " + args + " 2>&1"); }

// Each test gets a directory of its own. A skip in SetUp keeps the test body from running, so the
// tests can count on a running server.
class Migrate : public ::testing::Test {
protected:
    test_support::TempDir dir;
    void SetUp() override {
        if (!test_support::pg_server().running()) GTEST_SKIP() << test_support::pg_server().not_running_reason();
    }
    // The result is quoted for a command line. Code that opens a file itself uses dir / name,
    // because the quotes would become part of the name.
    std::string path(const std::string& name) const { return shell_quote((dir / name).string()); }
};

// The six files of both directories, byte for byte.
void expect_same_job_files(const fs::path& a, const fs::path& b) {
    // Only the files of the list are compared; anything else in either directory goes unnoticed
    // here, which is why the test counts the entries as well.
    for (const data::FileSpec& f : data::kJobFileSpecs) {
        EXPECT_TRUE(test_support::read_file(a / f.name) == test_support::read_file(b / f.name)) << f.name;
    }
}

TEST_F(Migrate, BothWaysGiveTheRebuildsFilesAndTheSameReports) {
    ASSERT_EQ(lwtool("sample " + path("src") + " 2000 5").status, 0);
    // A close-out removes a job and keeps its history: what the history holds
    // beyond the lines goes to the database and back.
    {
        test_support::ChangeDir cd(dir / "src");
        // The copy is made before the job is deleted, so it still holds that job's lines.
        fs::copy_file("Jobs.KTB", data::kCloseoutBackupName);
        // The index manager starts before the files are opened and ends after they are closed.
        // Both are done before the block ends, so lwtool then finds files that nobody holds.
        ASSERT_EQ(keyfile::start_index_manager(3, 2), base::Status::kOk);
        ASSERT_EQ(data::open_job_files().status, base::Status::kOk);
        std::string key;
        data::JobRecord r;
        ASSERT_EQ(data::step_line(data::LineStep::kFirst, key, r), base::Status::kOk);
        // The key of a line is the job number and the line number, so its first six characters
        // name the whole job, which is deleted with all its lines.
        ASSERT_EQ(data::delete_job(key.substr(0, 6), {.keep_history = true}), base::Status::kOk);
        ASSERT_EQ(data::close_job_files(), base::Status::kOk);
        ASSERT_EQ(keyfile::end_index_manager(), base::Status::kOk);
    }
    // The copy is taken after the close-out: it has the same lines as src, but its rebuild makes
    // the history anew from them and drops what was kept.
    fs::copy(dir / "src", dir / "rebuilt");
    ASSERT_EQ(lwtool("rebuild " + path("rebuilt")).status, 0);
    const std::string book = test_support::pg_server().new_database();
    const auto to = lwtool("migrate " + path("src") + " --to " + shell_quote(book));
    ASSERT_EQ(to.status, 0) << to.output;
    EXPECT_NE(to.output.find("lines and"), std::string::npos) << to.output;
    const auto checked = lwtool("check --database " + shell_quote(book));
    EXPECT_EQ(checked.status, 0) << checked.output;
    // History beyond the lines is a note and not a problem, so the status stays 0.
    EXPECT_NE(checked.output.find("note: the history: months"), std::string::npos) << checked.output;

    // The reports are given a fixed date, so the two runs cannot differ by the day they are made
    // on.
    for (const std::string& run :
         {std::string("report status ") + path("src") + " --statuses LPNYC --date 06/30/2026 --out -",
          std::string("report wip ") + path("src") + " --type on-hand --date 06/30/2026 --out -",
          std::string("export jobs ") + path("src"), std::string("export history ") + path("src")}) {
        const auto files = lwtool(run);
        const auto database = lwtool(run + " --database " + shell_quote(book));
        ASSERT_EQ(files.status, 0) << run << ": " << files.output;
        // The status of the database run needs no check of its own to catch a failure: an error
        // message would make the outputs differ.
        EXPECT_TRUE(database.output == files.output) << run;
    }

    // The settings of a directory put its job book on the server as well.
    fs::create_directories(dir / "settings-only");
    // The directory holds the settings and no job file, so the lines exported from it can only
    // come from the database they name.
    test_support::write_file(dir / "settings-only" / "ledgerwick.ini", "store = postgresql\ndatabase = " + book + "\n");
    const auto by_settings = lwtool("export jobs " + path("settings-only"));
    ASSERT_EQ(by_settings.status, 0) << by_settings.output;
    EXPECT_TRUE(by_settings.output == lwtool("export jobs " + path("src")).output);

    const auto from = lwtool("migrate --from " + shell_quote(book) + " " + path("back"));
    ASSERT_EQ(from.status, 0) << from.output;
    // The comparison is with src and not with its rebuilt copy, which shows that the kept history
    // went to the database and came back.
    EXPECT_EQ(lwtool("export history " + path("back")).output, lwtool("export history " + path("src")).output);
    // The rebuild makes the history from the lines alone, on both stores.
    const auto rebuilt = lwtool("rebuild --database " + shell_quote(book));
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.output;
    // src still has its kept history, so output equal to that of the rebuilt copy shows that
    // --database is read and not the directory named beside it.
    EXPECT_EQ(lwtool("export history " + path("src") + " --database " + shell_quote(book)).output,
              lwtool("export history " + path("rebuilt")).output);
    EXPECT_EQ(lwtool("check --database " + shell_quote(book)).output, "the database: all files consistent\n");
    {
        // Not while another session is in.
        test_support::OtherPgSession anna(book, "anna", "office-pc");
        // The other session lasts until the end of this block; while it is open the rebuild must
        // refuse and say who is in.
        const auto refused = lwtool("rebuild --database " + shell_quote(book));
        EXPECT_NE(refused.status, 0);
        EXPECT_NE(refused.output.find("The rebuild needs the job book to itself; also in: anna on office-pc ("),
                  std::string::npos)
            << refused.output;
    }
    // Without the kept history the files are those of the rebuild.
    const std::string plain = test_support::pg_server().new_database();
    // This second book had no close-out, so a rebuild has no kept history to drop and the files
    // can be compared byte for byte.
    ASSERT_EQ(lwtool("sample " + path("plain") + " 3000 9").status, 0);
    fs::copy(dir / "plain", dir / "plain-rebuilt");
    ASSERT_EQ(lwtool("rebuild " + path("plain-rebuilt")).status, 0);
    ASSERT_EQ(lwtool("migrate " + path("plain") + " --to " + shell_quote(plain)).status, 0);
    ASSERT_EQ(lwtool("migrate --from " + shell_quote(plain) + " " + path("plain-back")).status, 0);
    // The files that come back are packed like those of a rebuild, so they are compared with the
    // rebuilt copy and not with the sample itself.
    expect_same_job_files(dir / "plain-rebuilt", dir / "plain-back");
    EXPECT_EQ(lwtool("check " + path("plain-back")).status, 0);
    // The six job files are all there is: no backup, mark or temporary file is left in the new
    // directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "plain-back"), fs::directory_iterator{}), 6);
}

TEST_F(Migrate, RefusedWithTheReasonAndNoPassword) {
    ASSERT_EQ(lwtool("sample " + path("src") + " 50 1").status, 0);
    ASSERT_EQ(test_support::pg_server().run_sql("postgres", "CREATE DATABASE refusals"), "");
    const std::string book = test_support::pg_server().conninfo("refusals");
    // This migration has to succeed, since the first case below needs a database that already
    // holds a job book.
    ASSERT_EQ(lwtool("migrate " + path("src") + " --to " + shell_quote(book)).status, 0);
    const auto consistent = lwtool("check --database " + shell_quote(book));
    EXPECT_EQ(consistent.status, 0) << consistent.output;
    EXPECT_EQ(consistent.output, "the database: all files consistent\n");
    fs::create_directories(dir / "full");
    test_support::write_file(dir / "full" / "note.txt", "x");
    // The text is distinctive enough not to turn up in a message by chance. It is passed once
    // through conninfo and once inside a connection URL, so both forms are covered.
    const std::string wrong = "N0t-the-Passw0rd";
    struct Case {
        std::string args;
        int status;
        const char* says;
    };
    // Status 2 stands for arguments or a directory that cannot be used, and 1 for a database that
    // refuses, is not reached or is already filled.
    const Case cases[] = {
        {"migrate " + path("src") + " --to " + shell_quote(book), 1, "holds a job book already"},
        {"migrate --from " + shell_quote(book) + " " + path("full"), 2, "is not empty"},
        {"migrate " + path("src") + " --to " +
             shell_quote(test_support::pg_server().conninfo("postgres", "clerk", wrong)),
         1, "password authentication failed"},
        {"export jobs " + path("src") + " --database " +
             shell_quote("postgresql://clerk:" + wrong + "@/jobs?host=/nonexistent"),
         1, "cannot be reached"},
        {"migrate " + path("src"), 2, "migrate needs"},
    };
    // A continuation line whose job has no line 0, put in by hand.
    ASSERT_EQ(test_support::pg_server().run_sql(
                  "refusals", "INSERT INTO job_lines (code, description, status, bid, estimated_cost, billed, costs, "
                        "payments, cost_to_complete, gross_profit, date_key, month_key) VALUES ('Z990011', '', ' ', "
                        "0, 0, 0, 0, 0, 0, 0, '00000000Z990011  ', ' 00 ')"),
              "");
    const auto found = lwtool("check --database " + shell_quote(book));
    EXPECT_EQ(found.status, 1) << found.output;
    EXPECT_NE(found.output.find("\"Z990011\" is a continuation line of job \"Z99001\", which has no line 0"),
              std::string::npos)
        << found.output;
    for (const Case& c : cases) {
        const auto r = lwtool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << ": " << r.output;
        // The password must be missing from the output of every case, beside the reason that is
        // shown.
        EXPECT_EQ(r.output.find(wrong), std::string::npos) << r.output;
    }
}

}  // namespace
