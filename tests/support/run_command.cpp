/*
 * Runs a command line through popen, draining its output before pclose collects the exit status,
 * with helpers that quote a word and probe PATH through the same call.
 */
#include "run_command.h"

#include <sys/wait.h>

#include <cstdio>

namespace test_support {

CommandRun run_command(const std::string& command) {
    CommandRun run;
    // The parentheses make 2>&1 cover the whole command: in "a; b" the errors of a are kept too.
    FILE* p = popen(("(" + command + ") 2>&1").c_str(), "r");
    if (p == nullptr) return run;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) run.output.append(buf, n);
    const int w = pclose(p);
    run.status = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
    return run;
}

std::string shell_quote(const std::string& word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

bool have_program(const std::string& name) {
    return run_command("command -v " + name + " >/dev/null").status == 0;
}

}  // namespace test_support
