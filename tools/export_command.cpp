/*
 * Runs one export from its arguments to an exit status. Refused arguments are thrown and caught at
 * the end, before any job file is opened. Otherwise the output target is fixed first, the current
 * directory moves to the job files, they are opened, and the outcome of the export goes to
 * finish_output.
 */
#include "tools/export_command.h"

#include <filesystem>
#include <ostream>

#include "data/job_export.h"
#include "tools/command_support.h"

namespace tools {

int run_export_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.size() < 2 || (args[0] != "jobs" && args[0] != "history")) {
            throw Refused{"export needs what to export (jobs, history) and a directory"};
        }
        const std::map<std::string, std::string> options = options_of(args, 2, {"--out"});
        // A relative --out is taken where lwtool was started.
        const Output output = output_of(options);
        std::error_code ec;
        std::filesystem::current_path(args[1], ec);
        if (ec) {
            err << "lwtool: " << args[1] << ": " << ec.message() << "\n";
            return 2;
        }
        // Declared after output and so destroyed before it: the job files close before the
        // temporary directory is removed.
        OpenFiles files;
        if (!files.ok) {
            err << "lwtool: the job files of " << args[1] << " cannot be opened\n";
            return 1;
        }
        const data::ReportOutcome outcome =
            args[0] == "jobs" ? data::export_job_lines(output.device) : data::export_history(output.device);
        return finish_output(output, outcome, out, err);
    } catch (const Refused& r) {
        err << "lwtool: " << r.reason << "\n";
        return 2;
    }
}

}  // namespace tools
