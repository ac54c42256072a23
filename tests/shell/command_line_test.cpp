/*
 * Runs shell::read_command_line over a table of argument lists and compares the action, the exit
 * status and a fragment of the text in each answer. Usage errors carry status 2, the other actions
 * 0.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shell::CommandLineAction;

TEST(CommandLine, WhatEachArgumentListDoes) {
    struct Case {
        std::vector<std::string> args;
        CommandLineAction action;
        int status;
        const char* text;  // a part of what is printed
    };
    // The rows also fix precedence and matching. Help wins after a valid /M, but an unknown
    // argument ahead of --help is still a usage error, and /Mono is rejected because /M has to
    // match as a whole argument.
    for (const Case& c : {
             Case{{}, CommandLineAction::kRun, 0, ""},
             Case{{"/M"}, CommandLineAction::kRun, 0, ""},
             Case{{"/m", "/M"}, CommandLineAction::kRun, 0, ""},
             Case{{"--help"}, CommandLineAction::kHelp, 0, "  /M, /m     use the monochrome colours"},
             Case{{"-h"}, CommandLineAction::kHelp, 0, "usage: ledgerwick [/M] [--help] [--version]\n"},
             Case{{"/M", "--help"}, CommandLineAction::kHelp, 0, "Exit status: 0 after File/Exit"},
             Case{{"--version"}, CommandLineAction::kVersion, 0, "ledgerwick 1.2f\n"},
             Case{{"--verbose"},
                  CommandLineAction::kUsageError,
                  2,
                  "ledgerwick: unknown argument '--verbose'\nusage: ledgerwick [/M]"},
             Case{{"/X"}, CommandLineAction::kUsageError, 2, "unknown argument '/X'"},
             Case{{"data"}, CommandLineAction::kUsageError, 2, "unknown argument 'data'"},
             Case{{"/Mono"}, CommandLineAction::kUsageError, 2, "unknown argument '/Mono'"},
             Case{{"data", "--help"}, CommandLineAction::kUsageError, 2, "unknown argument 'data'"},
         }) {
        const shell::CommandLineAnswer a = shell::read_command_line(c.args);
        const std::string shown = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(a.action, c.action) << shown;
        EXPECT_EQ(a.exit_status, c.status) << shown;
        EXPECT_NE(a.text.find(c.text), std::string::npos) << shown << "\n" << a.text;
        // Searching for an empty string succeeds at position 0, so the find above proves nothing
        // for the kRun rows. This comparison is what makes sure that an ordinary start prints
        // nothing.
        if (c.action == CommandLineAction::kRun) {
            EXPECT_EQ(a.text, "") << shown;
        }
    }
}

}  // namespace
