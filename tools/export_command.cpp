/*
 * Runs one CSV export, of job lines or of history, from the arguments to the exit status. The
 * output is settled first, then the data directory entered and its settings loaded, which must
 * come before the files are opened because the settings can place the job book in a database.
 */
#include "tools/export_command.h"

#include <ostream>

#include "data/settings.h"
#include "reporting/job_export.h"
#include "tools/command_support.h"

namespace tools {

int run_export_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.size() < 2 || (args[0] != "jobs" && args[0] != "history")) {
            throw Refused{"export needs what to export (jobs, history) and a directory"};
        }
        const std::map<std::string, std::string> options = options_of(args, 2, {"--out", "--database"});
        // A relative --out is taken where lwtool was started.
        Output output = output_of(options, args[1]);
        enter_data_dir(args[1]);
        for (const std::string& problem : data::load_settings()) {
            complain(err, problem);
        }
        const auto database = options.find("--database");
        OpenFiles files(database == options.end() ? "" : database->second);
        // The arguments were good, so this is status 1 and not 2. Returning here destroys output,
        // which removes its temporary file.
        if (!files.ok) {
            complain(err, args[1] + ": the job files cannot be opened: " + files.problem);
            return 1;
        }
        const reporting::ReportOutcome outcome = args[0] == "jobs"
                                                     ? reporting::export_job_lines(output.device)
                                                     : reporting::export_history(output.device);
        return finish_output(output, outcome, out, err);
    } catch (const Refused& r) {
        complain(err, r.reason);
        return 2;
    }
}

}  // namespace tools
