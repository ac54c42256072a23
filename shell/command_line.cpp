/*
 * Decides from the arguments alone whether the program should run or just print something and
 * exit. Nothing is printed and no process is ended here: the caller gets the action, the text and
 * the exit status and acts on them. The arguments must come without the program's name, which
 * would be refused as unknown.
 */
#include "shell/command_line.h"

#include "base/version.h"

namespace shell {

namespace {

constexpr const char* kUsage = "usage: ledgerwick [/M] [--help] [--version]\n";

constexpr const char* kHelp =
    "Ledgerwick keeps the jobs, bids and money figures of a building contractor.\n"
    "It runs in a terminal of at least 80 x 25 and keeps its data files in the\n"
    "current directory: start it in the directory that holds your data.\n"
    "\n"
    "  /M, /m     use the monochrome colours on a colour terminal\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Settings are read from ledgerwick.ini in the data directory, else from\n"
    "$XDG_CONFIG_HOME/ledgerwick/ (~/.config/ledgerwick/); see ledgerwick.ini(5).\n"
    "ESCDELAY sets how many milliseconds a lone Esc waits (25).\n"
    "\n"
    "Exit status: 0 after File/Exit, 1 when Ledgerwick cannot start or stops on\n"
    "an error, 2 for a bad argument, 128 + N when ended by signal N.\n";

bool is_mono_switch(const std::string& arg) { return arg == "/M" || arg == "/m"; }

}  // namespace

CommandLineAnswer read_command_line(const std::vector<std::string>& args) {
    // The first argument that settles the matter wins: "/M --help" gives the help, while "--bogus
    // --help" gives a usage error with status 2.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            return {.action = CommandLineAction::kHelp,
                    .text = std::string(kUsage) + "\n" + kHelp,
                    .exit_status = 0};
        }
        if (arg == "--version") {
            return {.action = CommandLineAction::kVersion,
                    .text = "ledgerwick " + std::string(base::kVersion) + "\n",
                    .exit_status = 0};
        }
        // The switch is accepted but not noted in the answer; this test only keeps it from being
        // refused.
        if (!is_mono_switch(arg)) {
            return {.action = CommandLineAction::kUsageError,
                    .text = "ledgerwick: unknown argument '" + arg + "'\n" + kUsage,
                    .exit_status = 2};
        }
    }
    // The defaults stand for a normal run: kRun, no text, status 0. An empty argument list ends
    // here too.
    return {};
}

}  // namespace shell
