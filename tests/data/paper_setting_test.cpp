// The paper of a PDF: "paper = letter | a4" in ledgerwick.ini, else the
// locale's LC_PAPER (Letter where its pages are 279 mm high).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "data/settings.h"
#include "reporting/report_pdf.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

TEST(PaperSetting, TheKeyGivesThePaper) {
    struct Case {
        const char* line;
        std::optional<data::Paper> paper;
        std::string problem;
    };
    const Case cases[] = {
        {"paper = letter", data::Paper::kLetter, ""},
        {"paper = A4", data::Paper::kA4, ""},
        {"paper = legal", std::nullopt, "expected letter or a4: paper = legal"},
    };
    test_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string path = (dir / "ledgerwick.ini").string();
        test_support::write_file(path, std::string(c.line) + "\n");
        data::Settings s;
        const std::vector<std::string> problems = data::read_settings_file(path, s);
        EXPECT_EQ(s.paper, c.paper);
        if (c.problem.empty()) {
            EXPECT_TRUE(problems.empty());
        } else {
            ASSERT_EQ(problems.size(), 1U);
            EXPECT_EQ(problems[0], path + ", line 1: " + c.problem);
        }
    }
    data::Settings s;
    s.paper = data::Paper::kLetter;
    const ScopedEnv all("LC_ALL", "C");
    EXPECT_EQ(reporting::pdf_paper(s), pdf::Paper::kLetter) << "the setting wins over the locale";
}

TEST(PaperSetting, WithoutTheKeyTheLocaleGivesIt) {
    const ScopedEnv all("LC_ALL", nullptr);
    const data::Settings none;
    {
        const ScopedEnv paper("LC_PAPER", "C");
        EXPECT_EQ(reporting::pdf_paper(none), pdf::Paper::kA4);
    }
    // A Letter locale, compiled for this test alone.
    test_support::TempDir locales;
    const std::string build =
        "localedef -i en_US -f UTF-8 " + (locales / "en_US.UTF-8").string() + " 2>/dev/null";
    if (std::system(build.c_str()) != 0) {
        GTEST_SKIP() << "localedef could not build en_US.UTF-8 (the locales package is missing)";
    }
    // In a child of its own: glibc keeps a locale it loaded from LOCPATH to
    // the end of the process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("LOCPATH", locales.str().c_str(), 1);
        setenv("LC_PAPER", "en_US.UTF-8", 1);
        _exit(reporting::pdf_paper(none) == pdf::Paper::kLetter ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the en_US locale's paper is Letter";
}

}  // namespace
