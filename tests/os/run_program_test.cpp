#include "os/run_program.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

using base::Status;
using test_support::TempDir;

TEST(RunProgram, PassesEveryArgumentAsItIsWithoutAShell) {
    TempDir tmp;
    const std::string out = (tmp / "args").string();
    // Characters a shell would act on arrive as plain text, one argument each.
    const std::vector<std::string> odd = {"a b", "$(touch x)", "`id`", ";", "|", "*", "'\"", ">y"};
    std::vector<std::string> argv = {"/bin/sh", "-c", "printf '%s\\n' \"$@\" > \"$0\"", out};
    argv.insert(argv.end(), odd.begin(), odd.end());
    test_support::ChangeDir cd(tmp.path());  // where a shell would have made x and y
    int code = -1;
    ASSERT_EQ(os::run_program(argv, code), Status::kOk);
    EXPECT_EQ(code, 0);
    std::string expected;
    for (const std::string& a : odd) expected += a + "\n";
    EXPECT_EQ(test_support::read_file(out), expected);
    EXPECT_FALSE(std::filesystem::exists(tmp / "x"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "y"));
}

TEST(RunProgram, ReportsTheExitStatusAndTheEndingSignal) {
    struct Case {
        std::vector<std::string> argv;
        int code;
    };
    const Case cases[] = {{{"true"}, 0},
                          {{"false"}, 1},
                          {{"sh", "-c", "exit 12"}, 12},
                          {{"sh", "-c", "kill -TERM $$"}, 128 + 15}};
    for (const Case& c : cases) {
        int code = -1;
        ASSERT_EQ(os::run_program(c.argv, code), Status::kOk) << c.argv.back();
        EXPECT_EQ(code, c.code) << c.argv.back();
    }
}

TEST(RunProgram, AMissingProgramIsNotFound) {
    int code = -1;
    EXPECT_EQ(os::run_program({"no-such-program-ledgerwick"}, code), Status::kFileNotFound);
    EXPECT_EQ(os::run_program({"/nonexistent/dir/prog"}, code), Status::kFileNotFound);
    EXPECT_EQ(os::run_program({}, code), Status::kFileNotFound);
}

// Output and error output arrive in order through the callback; the program
// reads no terminal (its input is empty), and its exit status is kept.
TEST(RunProgram, CapturedOutputComesThroughTheCallback) {
    std::string seen;
    int code = -1;
    ASSERT_EQ(os::run_program_captured({"sh", "-c", "echo out; echo err >&2; cat; printf tail; exit 3"}, code,
                                       [&](std::string_view bytes) { seen += bytes; }),
              Status::kOk);
    EXPECT_EQ(seen, "out\nerr\ntail");
    EXPECT_EQ(code, 3);
    // Much more than a pipe holds is read while the program writes it.
    std::size_t bytes_seen = 0;
    ASSERT_EQ(os::run_program_captured({"head", "-c", "1000000", "/dev/zero"}, code,
                                       [&](std::string_view bytes) { bytes_seen += bytes.size(); }),
              Status::kOk);
    EXPECT_EQ(bytes_seen, 1'000'000u);
    EXPECT_EQ(os::run_program_captured({"no-such-program-ledgerwick"}, code, [](std::string_view) {}),
              Status::kFileNotFound);
}

}  // namespace
