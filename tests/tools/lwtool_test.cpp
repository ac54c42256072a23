/*
 * Runs the built lwtool as a separate process and checks its exit status, its messages and the
 * files it leaves. Apart from the help and version cases, a test first makes a data directory with
 * the sample command, then damages it, holds a file of it open or changes its permissions, and
 * runs further commands on it. The cases expect 0 for success, 1 for problems found or work that
 * failed, and 2 for arguments that cannot be used. Snapshots of a directory's files, taken before
 * and after, show what a command changed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "base/status.h"
#include "os/file_services.h"
#include "support/other_user.h"
#include "support/run_command.h"
#include "support/small_fs.h"
#include "support/temp_dir.h"

namespace {

using test_support::CommandRun;

// Runs the built lwtool; the arguments are temp paths and numbers only.
CommandRun lwtool(const std::string& args) {
    // The arguments go into the command line as they are, so the shell splits them at spaces. A
    // path with a space or a quote in it has to pass through shell_quote first, as later tests do.
    return test_support::run_command(std::string(LW_BINARY_DIR) + "/app/lwtool " + args);
}

TEST(JobFilesLwtool, SampleCheckDumpAndTheirExitCodes) {
    test_support::TempDir dir;
    // The subdirectory does not exist yet; the sample command makes it.
    const std::string data = dir.str() + "/data";
    CommandRun r = lwtool("sample " + data + " 500 9");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "500 lines written to " + data + "\n");
    r = lwtool("check " + data);
    EXPECT_EQ(r.status, 0) << r.output;
    r = lwtool("dump " + data + "/JobNos.KTB");
    EXPECT_EQ(r.status, 0);
    // The 7 characters of a key are the six of the job number and one for the line, as in Z990010.
    EXPECT_NE(r.output.find("index file: key length 7"), std::string::npos);

    // One byte is changed and the file keeps its length, so the damage is in the contents alone.
    // The check has to name the count as written here, 99, and find this one problem and no other.
    std::string ytd = test_support::read_file(data + "/YTD.KTB");
    ytd[32 + 4] = 99;  // the first month's "Y" count
    test_support::write_file(data + "/YTD.KTB", ytd);
    r = lwtool("check " + data);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("status Y holds 99 job(s)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("1 problem(s) found"), std::string::npos) << r.output;

    // A missing directory, a count that is not a number, an unknown command and a file that does
    // not exist all give status 2, apart from the 1 of a check that ran and found something.
    EXPECT_EQ(lwtool("check " + dir.str() + "/nowhere").status, 2);
    EXPECT_EQ(lwtool("sample " + data + " many").status, 2);
    EXPECT_EQ(lwtool("frobnicate").status, 2);
    EXPECT_EQ(lwtool("dump " + dir.str() + "/nothing.txt").status, 2);
}

}  // namespace

namespace {

TEST(JobFilesLwtool, HelpVersionAndBadArguments) {
    struct Case {
        const char* args;
        int status;
        const char* shows;
    };
    // The fifth row shows that --help stands alone: with a word after it the usage comes with
    // status 2 in place of the help with 0. The last row runs lwtool with no argument at all.
    for (const Case& c : {
             Case{"--help", 0, "sample DIR N [SEED] add N job lines"},
             Case{"-h", 0, "Exit status: 0 on success"},
             Case{"--version", 0, "lwtool (Ledgerwick) 1.2f\n"},
             Case{"--verbose", 2, "usage: lwtool check DIR\n"},
             Case{"--help extra", 2, "usage: lwtool check DIR\n"},
             Case{"", 2, "       lwtool --help | --version\n"},
         }) {
        const CommandRun r = lwtool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        // The texts are searched for and not compared whole, since the help and the usage are
        // longer than the part a row names.
        EXPECT_NE(r.output.find(c.shows), std::string::npos) << c.args << "\n" << r.output;
    }
}

}  // namespace

namespace {

// lwtool rebuild packs a directory, recovers one whose last run did not end
// cleanly, and lwtool check passes after it; check names unflushed changes.
TEST(JobFilesLwtool, RebuildAndCheckOfUnflushedChanges) {
    test_support::TempDir dir;
    const std::string data = dir.str() + "/data";
    ASSERT_EQ(lwtool("sample " + data + " 300 4").status, 0);
    CommandRun r = lwtool("rebuild " + data);
    ASSERT_EQ(r.status, 0) << r.output;
    // The word after the colon tells the two paths of the command apart: "rebuilt" for a directory
    // that was closed cleanly, "recovered" further down for one that was not.
    EXPECT_NE(r.output.find(": rebuilt: 300 live lines, "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" 0 removed free records, "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("the old Jobs.KTB is kept in Jobs.bak"), std::string::npos) << r.output;
    // These bytes are kept to show at the end that the recovery did not write over the first
    // backup.
    const std::string packed_from = test_support::read_file(data + "/Jobs.bak");
    EXPECT_EQ(r.output.find("Packing"), std::string::npos) << "no progress line off a terminal";
    EXPECT_EQ(lwtool("check " + data).status, 0);

    // A line written through past the header, as a stop before the flush leaves it.
    std::string jobs = test_support::read_file(data + "/Jobs.KTB");
    // The 109 bytes at offset 32 are a line already on file. The copy gets the key Z990010, so it
    // is no duplicate, and goes at the end while the header stays as it was: the file now holds
    // 301 lines and its header accounts for 300.
    test_support::write_file(data + "/Jobs.KTB", jobs + jobs.substr(32, 109).replace(0, 7, "Z990010"));
    r = lwtool("check " + data);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("unflushed changes: run lwtool rebuild"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Jobs.KTB: the file is longer than its header says"), std::string::npos)
        << r.output;
    r = lwtool("rebuild " + data);
    ASSERT_EQ(r.status, 0) << r.output;
    // 300 lines of the sample and the appended one make 301: the recovery takes in the line that
    // the header does not count.
    EXPECT_NE(r.output.find(": recovered: 301 live lines, "), std::string::npos) << r.output;
    EXPECT_EQ(lwtool("check " + data).status, 0);
    // The recovery keeps the earlier Jobs.bak and the file it started from beside it.
    EXPECT_NE(r.output.find("the old Jobs.KTB is kept in Jobs.rcv"), std::string::npos) << r.output;
    EXPECT_EQ(test_support::read_file(data + "/Jobs.bak"), packed_from);
    // jobs was read after the first rebuild, before the line was appended, so the file the
    // recovery started from is 109 bytes longer.
    EXPECT_EQ(test_support::read_file(data + "/Jobs.rcv").size(), jobs.size() + 109);

    EXPECT_EQ(lwtool("rebuild " + dir.str() + "/nowhere").status, 2);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// Every file of the directory with its bytes, for "nothing changed".
std::map<std::string, std::string> contents_of(const fs::path& dir) {
    // Subdirectories are not entered, but their names are listed, so a directory made by mistake
    // also shows as a difference.
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out[e.path().filename().string()] = test_support::read_file(e.path());
    return out;
}

// Arguments a careless or hostile caller gives: each is answered with a
// clear message and the right exit status, no data file changes, and
// nothing from the command line or the settings file reaches the terminal
// raw.
TEST(JobFilesLwtool, HostileArgumentsChangeNoDataFile) {
    // The data directory is one level down, so the output files and the link made beside it stay
    // out of the snapshot.
    test_support::TempDir top;
    const std::string dir = top.str() + "/data";
    ASSERT_EQ(lwtool("sample " + dir + " 200 3").status, 0);
    // A settings line that would set the window title and the clipboard.
    test_support::write_file(dir + "/ledgerwick.ini", "owner = Ann\nbad\x1B]52;c;ZXZpbA==\x07 line\n");
    // This report runs before the snapshot because a first report may write Config.KTB. Without it
    // the successful report in the last row could change the directory.
    ASSERT_EQ(lwtool("report bidsheet " + dir + " --out " + top.str() + "/first.txt").status, 0);
    // The name is in capitals while the row below asks for jobs.bak: the directory's own files are
    // recognised whatever the case of the letters.
    test_support::write_file(dir + "/JOBS.BAK", "the close-out's copy");
    // The link stands outside the data directory and leads to Jobs.KTB, so comparing names alone
    // would let the export write over the job lines.
    fs::create_symlink(dir + "/Jobs.KTB", top.str() + "/link.txt");
    const std::map<std::string, std::string> before = contents_of(dir);
    // The path is quoted here for the bash that runs lwtool. The whole command is quoted once more
    // in the loop, for the shell that starts bash.
    const std::string q = test_support::shell_quote(dir);
    struct Case {
        std::string args;
        int status;
        std::string shows;
    };
    // Several values lie just past a limit: 16777216 is one more than the largest N, 02/29/2027
    // falls in a year that is no leap year, and 1/1/1/1 has one part too many. Where a row expects
    // \\x1B, the message holds four visible characters and not the control byte.
    const Case cases[] = {
        {"report daily " + q + " --out ''", 2, "lwtool: --out needs a file name"},
        {"export jobs " + q + " --out ''", 2, "lwtool: --out needs a file name"},
        {"report daily " + q + " --out " + q, 2, "is a directory"},
        {"export jobs " + q + " --out " + q + "/jobs.ktb", 2, "is one of the data directory's own files"},
        {"export history " + q + " --out " + q + "/YTDNDX.ktb", 2,
         "is one of the data directory's own files"},
        {"report bidsheet " + q + " --out " + q + "/config.KTB", 2,
         "is one of the data directory's own files"},
        {"export jobs " + q + " --out " + q + "/Ledgerwick.INI", 2,
         "is one of the data directory's own files"},
        {"export jobs " + q + " --out " + q + "/jobs.bak", 2, "is one of the data directory's own files"},
        {"export jobs " + q + " --out " + q + "/JOURNAL.lw", 2, "is one of the data directory's own files"},
        {"export jobs " + q + " --out " + top.str() + "/link.txt", 2,
         "is one of the data directory's own files"},
        {"export jobs " + q + " --out " + q + "/../data/./JOBNOS.KTB", 2,
         "is one of the data directory's own files"},
        {"export jobs " + q + " --out /dev/full", 2, "is a device or other special file"},
        {"report work " + q + " --type combined --out /dev/zero", 2, "is a device or other special file"},
        {"export jobs " + q + " --out " + top.str() + "/missing/jobs.csv", 2, "its directory"},
        {"dump /dev/zero", 2, "/dev/zero: not a regular file"},
        {"dump " + q, 2, "not a regular file"},
        {"dump ''", 2, "cannot be read"},
        {"dump " + q + "/ledgerwick.ini", 1, "ledgerwick.ini: not a file this tool knows"},
        {"check ''", 2, "lwtool: the directory name is empty"},
        {"rebuild ''", 2, "lwtool: the directory name is empty"},
        {"report daily '' --date 06/15/2026", 2, "lwtool: the directory name is empty"},
        {"export jobs ''", 2, "lwtool: the directory name is empty"},
        {"sample " + q + "/more 99999999999999999999", 2, "N and SEED are whole numbers"},
        {"sample " + q + "/more 16777216", 2, "N is at most 16,777,215"},
        {"sample " + q + "/more -5", 2, "N and SEED are whole numbers"},
        {"report bidsheet " + q + " --fiscal-year 99999999999", 2,
         "--fiscal-year 99999999999 is not a number"},
        {"report status " + q + " --statuses Y --fiscal-year 20260", 2, "is not a year from 1900 to 2100"},
        {"report daily " + q + " --from 13/2026", 2, "--from 13/2026 is not a month from 1 to 12"},
        {"report daily " + q + " --to 00/2026", 2, "--to 00/2026 is not a month"},
        {"report daily " + q + " --date 2026-06-15", 2,
         "--date 2026-06-15 is not a number in the form asked"},
        {"report daily " + q + " --date 06/15", 2, "--date 06/15 is not in the form asked"},
        {"report daily " + q + " --date 02/29/2027", 2, "is not a date the program takes"},
        {"report daily " + q + " --date //", 2, "is not a number in the form asked"},
        {"report wip " + q + " --type on-hand --as-of 1/1/1/1", 2, "is not in the form asked"},
        {"report status " + q + " --statuses $'\\x1b[2J'", 2, "--statuses: \\x1B is not a status"},
        {"report $'\\x1b]0;owned\\x07' " + q, 2, "lwtool: \\x1B]0;owned\\x07 is not a report"},
        {"dump $'/nowhere/\\x9b2J\\xc2\\x9b'", 2, "/nowhere/\\x9B2J\\xC2\\x9B: cannot be read"},
        {"check $'/nowhere\\x1b[2J'", 2, "/nowhere\\x1B[2J: No such file or directory"},
        // A run that goes well shows the bad settings line escaped.
        {"report bidsheet " + q + " --out " + top.str() + "/ok.txt", 0, "bad\\x1B]52;c;ZXZpbA==\\x07 line"},
    };
    for (const Case& c : cases) {
        // bash for the $'...' words that carry control bytes.
        const CommandRun r = test_support::run_command(
            "bash -c " + test_support::shell_quote(std::string(LW_BINARY_DIR) + "/app/lwtool " + c.args));
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.shows), std::string::npos) << c.args << "\n" << r.output;
        // The output may hold none of the raw bytes escape, bell and 0x9B, which a terminal can
        // take as the start or the end of a command. Their escaped spelling is plain text and
        // passes.
        EXPECT_EQ(r.output.find_first_of("\x1B\x07\x9B"), std::string::npos) << c.args << "\n" << r.output;
        // The snapshot is compared after each row, so a change is reported with the arguments that
        // caused it.
        EXPECT_EQ(contents_of(dir), before) << c.args;
    }
}

// An existing output file is replaced only by a whole new one: a run that
// fails part way (here the disk fills) leaves it as it was, and no
// temporary file behind.
TEST(JobFilesLwtool, FailedOutputLeavesTheOldFile) {
    test_support::TempDir top;
    const std::string data = top.str() + "/data";
    // 3000 lines make an export larger than the small file system below can hold, so the write
    // fails after it has begun.
    ASSERT_EQ(lwtool("sample " + data + " 3000 2").status, 0);
    // The function returns the reason of a failure as text, or an empty string when all went well,
    // and the result is checked after the run.
    const test_support::SmallFsResult r = test_support::run_on_small_fs(64, [&](const fs::path& dir) {
        const fs::path kept = dir / "jobs.csv";
        test_support::write_file(kept, "the export of last week\n");
        const CommandRun run = lwtool("export jobs " + data + " --out " + kept.string());
        // The return type is deduced, so the returns must agree on std::string; the plain literals
        // further down are wrapped for that reason.
        if (run.status != 1) return "exit status " + std::to_string(run.status) + ": " + run.output;
        if (run.output.find("could not be written to the file " + kept.string() +
                            ": No space left on device") == std::string::npos ||
            run.output.find("Nothing was written to " + kept.string() + ".") == std::string::npos) {
            return "no reason: " + run.output;
        }
        if (test_support::read_file(kept) != "the export of last week\n")
            return std::string("jobs.csv was changed");
        // The old jobs.csv is the one file that may be there; a second entry would be a temporary
        // file of the failed run.
        if (contents_of(dir).size() != 1) return std::string("a temporary file was left behind");
        return std::string();
    });
    // Where the small file system cannot be set up the test ends here as skipped, and the
    // replacement with enough room is not tried either.
    if (!r.ran) GTEST_SKIP() << r.skip_reason;
    EXPECT_EQ(r.failure, "");
    // With room the file is replaced whole.
    const std::string kept = top.str() + "/jobs.csv";
    test_support::write_file(kept, "old");
    ASSERT_EQ(lwtool("export jobs " + data + " --out " + kept).status, 0);
    // The file has to equal what the same export prints when no --out is given.
    EXPECT_EQ(test_support::read_file(kept), lwtool("export jobs " + data).output);
}

}  // namespace

namespace {

// Each command that cannot use the job files says why: the file in use by
// another program, missing or not to be read, or, for the rebuild, which
// writes, the directory read-only or another user's. The reading commands
// work on a directory they may not write.
TEST(JobFilesLwtool, CommandsNameWhyTheyCannotUseTheFiles) {
    test_support::TempDir top;
    // Others may read and enter the top directory. Otherwise the unprivileged user would be
    // stopped here, and not at the file or directory a case is about.
    fs::permissions(top.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const std::string user = test_support::unprivileged_command_prefix();
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> arrange;
        bool as_user;
        // Shown by report and export, and by rebuild; "" where the command works.
        std::string reading;
        std::string rebuilding;
    };
    // The descriptor has to outlive the function that opens it, since the file must stay in use
    // while the commands run. It is closed at the end of the round.
    std::optional<int> held;
    const Case cases[] = {
        {"in use",
         [&](const fs::path& d) {
             test_support::ChangeDir cd{d};
             int fd = -1;
             std::uint64_t size = 0;
             // An ASSERT inside a lambda leaves only the lambda. If the open fails, held stays
             // empty, the failure is recorded and the round goes on.
             ASSERT_EQ(os::open_file("Jobs.KTB", 18, fd, size), base::Status::kOk);
             held = fd;
         },
         false, "Jobs.KTB is in use by another program", "Jobs.KTB is in use by another program"},
        {"missing", [](const fs::path& d) { fs::remove(d / "Jobs.KTB"); }, false, "Jobs.KTB is missing",
         "Jobs.KTB is missing"},
        {"unreadable",
         [](const fs::path& d) {
             // The directory and its files go to the user first, so that the permissions taken
             // from JobNos.KTB are the one thing in the way.
             test_support::give_to_unprivileged_user(d.string());
             for (const auto& e : fs::directory_iterator(d))
                 test_support::give_to_unprivileged_user(e.path());
             fs::permissions(d / "JobNos.KTB", fs::perms::none);
         },
         true, "JobNos.KTB cannot be read: Permission denied",
         "JobNos.KTB cannot be read: Permission denied"},
        {"read-only directory",
         [](const fs::path& d) {
             test_support::give_to_unprivileged_user(d.string());
             // The owner may list and enter the directory but create nothing in it: the report and
             // the export work, and the rebuild, which writes new files, is refused.
             fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
         },
         true, "", "the directory cannot be written: it is read-only"},
        {"another user's directory", [](const fs::path&) {}, true, "",
         "the directory cannot be written: it belongs to the user root"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without root the directories belong to the user running the test, so the case cannot be
        // arranged and is passed over.
        if (c.as_user && !test_support::running_as_root() &&
            std::string(c.what) == "another user's directory")
            continue;  // a user cannot make another user's directory
        // The case names serve as directory names. They hold spaces and one an apostrophe, so the
        // path must be quoted in the commands.
        const fs::path d = top.path() / c.what;
        ASSERT_EQ(lwtool("sample " + test_support::shell_quote(d.string()) + " 30").status, 0);
        // Config.KTB is there, so a report writes nothing in the directory.
        ASSERT_EQ(lwtool("report bidsheet " + test_support::shell_quote(d.string())).status, 0);
        // The trouble is arranged only after the sample and the first report have run, as both
        // need a directory they can use and write.
        c.arrange(d);
        const std::string prefix = (c.as_user ? user : "") + std::string(LW_BINARY_DIR) + "/app/lwtool ";
        const std::string q = test_support::shell_quote(d.string());
        for (const std::string& command : {"report bidsheet " + q, "export history " + q, "rebuild " + q}) {
            // rfind with position 0 matches only at the start of the command, which makes it a
            // test for the prefix.
            const std::string& reason = command.rfind("rebuild", 0) == 0 ? c.rebuilding : c.reading;
            // The order of the redirections matters: standard error first goes where standard
            // output leads, then standard output is dropped, so only the messages are captured.
            // The other way round both would be lost.
            const CommandRun r = test_support::run_command(prefix + command + " 2>&1 >/dev/null");
            EXPECT_EQ(r.status, reason.empty() ? 0 : 1) << command << "\n" << r.output;
            if (!reason.empty()) {
                EXPECT_EQ(r.output.rfind("lwtool: " + d.string() + ": ", 0), 0u) << r.output;
                EXPECT_NE(r.output.find(reason), std::string::npos) << command << "\n" << r.output;
            } else {
                EXPECT_EQ(r.output, "") << command;
            }
        }
        // exchange empties held before the file is closed, so a later round does not close the
        // same descriptor again.
        if (held) base::ignore_status(os::close_file(*std::exchange(held, std::nullopt)));
    }
}

}  // namespace
