// The Debian package, made by cpack from this build as scripts/test.sh
// makes it: its files, its fields, lintian's verdict, and an install and
// purge in a root directory of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "installed_files.h"
#include "support/other_user.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::run_command;
using test_support::shell_quote;

class Package : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps"}) {
            if (!test_support::have_program(tool)) GTEST_SKIP() << tool << " (dpkg-dev) is not installed";
        }
        const auto r = run_command(std::string(LW_CPACK_COMMAND) + " -G DEB --config " +
                                   shell_quote(std::string(LW_BINARY_DIR) + "/CPackConfig.cmake") + " -B " +
                                   shell_quote(out.str()));
        ASSERT_EQ(r.status, 0) << r.output;
        for (const auto& e : fs::directory_iterator(out.path())) {
            if (e.path().extension() == ".deb") deb = e.path();
        }
        ASSERT_FALSE(deb.empty()) << r.output;
    }

    std::string field(const std::string& name) const {
        std::string v = run_command("dpkg-deb -f " + shell_quote(deb.string()) + " " + name).output;
        while (!v.empty() && v.back() == '\n') v.pop_back();
        return v;
    }

    test_support::TempDir out;
    fs::path deb;
};

TEST_F(Package, HoldsTheInstalledTreeUnderUsr) {
    EXPECT_EQ(deb.filename().string().rfind("ledgerwick_1.2f_", 0), 0u) << deb;
    std::istringstream listing(run_command("dpkg-deb --contents " + shell_quote(deb.string())).output);
    std::set<std::string> files;
    for (std::string line; std::getline(listing, line);) {
        const std::string path = line.substr(line.rfind(' ') + 1);
        if (line[0] == '-') files.insert(path);
        // Everything belongs to root and nothing is writable by others.
        EXPECT_NE(line.find(" root/root "), std::string::npos) << line;
        EXPECT_NE(line[8], 'w') << line;
    }
    std::set<std::string> expected;
    for (const std::string& f : e2e::installed_files()) expected.insert("./usr/" + f);
    EXPECT_EQ(files, expected);
}

TEST_F(Package, NamesWhatItNeedsAndWhatItRuns) {
    struct Case {
        const char* name;
        const char* holds;
    };
    for (const Case& c : {
             Case{"Package", "ledgerwick"},
             Case{"Version", "1.2f"},
             Case{"Depends", "libtinfo6"},
             Case{"Depends", "libc6 (>= "},
             Case{"Depends", "libstdc++6"},
             Case{"Recommends", "arj, zip, unzip, mtools"},
             Case{"Suggests", "jlha-utils"},
             Case{"Section", "misc"},
             Case{"Maintainer", "Ledgerwick developers <"},
             Case{"Description", "job and bid keeper for building contractors\n Ledgerwick keeps"},
         }) {
        EXPECT_NE(field(c.name).find(c.holds), std::string::npos) << c.name << ": " << field(c.name);
    }
    // libcups2 and libpq5 are named though no program links them: the
    // printer ports and the database store load them when a report goes to a
    // CUPS queue or the job book is on a server. The programs start on the C
    // and C++ libraries and the terminal's alone.
    EXPECT_NE(field("Depends").find("libcups2"), std::string::npos) << field("Depends");
    EXPECT_NE(field("Depends").find("libpq5"), std::string::npos) << field("Depends");
    std::set<std::string> allowed = {"libc.so.6", "libm.so.6", "libstdc++.so.6", "libgcc_s.so.1", "libtinfo.so.6"};
#ifdef __SANITIZE_ADDRESS__
    // The sanitizer build's programs carry the sanitizers' own runtimes.
    allowed.insert({"libasan.so.8", "libubsan.so.1"});
#endif
    for (const char* program : {"ledgerwick", "lwtool"}) {
        const std::string binary = std::string(LW_BINARY_DIR) + "/app/" + program;
        std::istringstream lines(run_command("readelf -d " + shell_quote(binary)).output);
        for (std::string line; std::getline(lines, line);) {
            const auto open = line.find("Shared library: [");
            if (open == std::string::npos) continue;
            const std::string library = line.substr(open + 17, line.find(']', open) - open - 17);
            EXPECT_TRUE(allowed.count(library)) << program << " links " << library;
        }
    }
}

TEST_F(Package, LintianFindsNoError) {
    if (!test_support::have_program("lintian")) GTEST_SKIP() << "lintian is not installed";
    const auto r = run_command("lintian --no-tag-display-limit " + shell_quote(deb.string()));
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
    }
    EXPECT_EQ(r.status, 0) << r.output;
}

// apt would take it as it is; dpkg puts it into a root of its own, the
// programs run from there, and a purge leaves no file behind.
TEST_F(Package, InstallsRunsAndPurgesCleanly) {
    if (!test_support::have_program("apt-get")) GTEST_SKIP() << "apt-get is not installed";
    const auto apt = run_command("apt-get --simulate install " + shell_quote(deb.string()));
    EXPECT_EQ(apt.status, 0) << apt.output;
    EXPECT_NE(apt.output.find("Inst ledgerwick (1.2f"), std::string::npos) << apt.output;

    if (!test_support::running_as_root()) GTEST_SKIP() << "dpkg installs into a root directory as root only";
    test_support::TempDir root;
    fs::create_directories(root / "var/lib/dpkg/info");
    fs::create_directories(root / "var/lib/dpkg/updates");
    test_support::write_file(root / "var/lib/dpkg/status", "");
    // The libraries it depends on are the machine's, not in this root.
    const std::string dpkg = "dpkg --root=" + shell_quote(root.str()) + " --log=/dev/null --force-depends ";
    const auto installed = run_command(dpkg + "--install " + shell_quote(deb.string()));
    ASSERT_EQ(installed.status, 0) << installed.output;
    for (const std::string& f : e2e::installed_files()) {
        EXPECT_TRUE(fs::exists(root / "usr" / f)) << f;
    }
    const auto version = run_command(shell_quote((root / "usr/bin/ledgerwick").string()) + " --version");
    EXPECT_EQ(version.output, "ledgerwick 1.2f\n");

    const auto purged = run_command(dpkg + "--purge ledgerwick");
    ASSERT_EQ(purged.status, 0) << purged.output;
    // dpkg removes the directories it made as well, when they are empty.
    if (fs::exists(root / "usr")) {
        for (const auto& e : fs::recursive_directory_iterator(root / "usr")) {
            EXPECT_TRUE(e.is_directory()) << e.path() << " is left";
        }
    }
}

}  // namespace
