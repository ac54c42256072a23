/*
 * Writes one report from answers given on the command line. The arguments are sorted into options,
 * the form and output are settled, and then the data directory is entered and its settings, job
 * files and configuration are read in that order. The report named by kind gives a ReportOutcome,
 * which finish_output turns into the exit status. An answer that cannot be taken is thrown as
 * Refused at whatever depth it is found and ends in status 2.
 */
#include "tools/report_command.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>

#include "base/calendar.h"
#include "base/status.h"
#include "data/config.h"
#include "data/printer_ports.h"
#include "data/settings.h"
#include "os/file_services.h"
#include "reporting/bid_history.h"
#include "reporting/bid_history_pdf.h"
#include "reporting/bid_sheet_report.h"
#include "reporting/daily_activity_report.h"
#include "reporting/history_reports.h"
#include "reporting/job_status_report.h"
#include "reporting/wip_schedule.h"
#include "reporting/work_report.h"
#include "tools/command_support.h"

namespace tools {

namespace {

constexpr int kFirstYear = 1900;  // the years the date entry takes
constexpr int kLastYear = 2100;

int year_of(const std::string& text, const std::string& what) {
    // parts_of is asked for a single number. The range is tested here with both ends included:
    // 1900 and 2100 pass, 1899 and 2101 are refused.
    const int year = parts_of(text, 1, what)[0];
    if (year < kFirstYear || year > kLastYear) {
        throw Refused{what + " " + text + " is not a year from 1900 to 2100"};
    }
    return year;
}

reporting::MonthOfYear month_of(const std::string& text, const std::string& what) {
    const std::vector<int> p = parts_of(text, 2, what);
    // The month is tested through its first day, so one call covers month and year: 02/2000 is
    // checked as February 1, 2000.
    if (!base::is_valid_date(p[0], 1, p[1])) {
        throw Refused{what + " " + text + " is not a month from 1 to 12 of a year from 1900 to 2100"};
    }
    return {.month = p[0], .year = p[1]};
}

reporting::ReportDate report_date_of(const std::string& text, const std::string& what) {
    const Date d = date_of(text, what);
    return {.month = d.month, .day = d.day, .year = d.year};
}

reporting::ReportDate system_date() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts months from 0 and years from 1900: tm_mon 0 with tm_year 100 is January 2000.
    return {.month = local.tm_mon + 1, .day = local.tm_mday, .year = local.tm_year + 1900};
}

std::array<bool, 5> statuses_of(const std::string& letters) {
    // A flag stands at the position its letter has in kReportStatuses, so the two must keep the
    // same order and length. A repeated letter sets the same flag again, and lower case letters
    // are refused because the comparison is exact.
    std::array<bool, 5> tagged{};
    for (const char c : letters) {
        const auto* found =
            std::find(reporting::kReportStatuses.begin(), reporting::kReportStatuses.end(), c);
        if (found == reporting::kReportStatuses.end()) {
            throw Refused{std::string("--statuses: ") + c + " is not a status (L, P, N, Y or C)"};
        }
        tagged[static_cast<std::size_t>(found - reporting::kReportStatuses.begin())] = true;
    }
    // The loop does not run for an empty text, so without this test the report would go on with no
    // status tagged.
    if (letters.empty()) {
        throw Refused{"--statuses names no status"};
    }
    return tagged;
}

reporting::WorkReportType work_type_of(const std::string& text) {
    if (text == "on-hand") {
        return reporting::WorkReportType::kOnHand;
    }
    if (text == "completed") {
        return reporting::WorkReportType::kCompleted;
    }
    if (text == "combined") {
        return reporting::WorkReportType::kCombined;
    }
    throw Refused{"--type " + text + " is not on-hand, completed or combined"};
}

// The chart's figures as text, CP437 lines ending in CR LF as the reports'.
reporting::ReportOutcome write_chart_table(const reporting::BidHistory& history, const std::string& device) {
    std::string host;
    if (os::resolve_path(device, host) == base::Status::kOk) {
        // Binary keeps the CR LF as written on every platform; trunc drops what an older file
        // held.
        std::ofstream file(host, std::ios::binary | std::ios::trunc);
        for (const std::string& line : reporting::bid_history_table(history)) {
            file << line << "\r\n";
        }
        // One test for the whole file: a stream that could not be opened, or that failed on a
        // line, is still in its failed state here. Both failures then fall through to the message
        // below, as does a path that could not be resolved.
        if (file.flush()) {
            return {};
        }
    }
    return {.ok = false, .message = device + " cannot be written"};
}

}  // namespace

int run_report_command(const std::vector<std::string>& arguments, const std::string& program_dir,
                       std::ostream& out, std::ostream& err) {
    try {
        // A copy, because take_flag works on the list itself. --csv has no value, so it is dealt
        // with before options_of reads the rest as names with values.
        std::vector<std::string> args = arguments;
        const bool csv = take_flag(args, "--csv");
        if (args.size() < 2) {
            throw Refused{
                "report needs a report (daily, status, bidsheet, work, wip, chart) and a directory"};
        }
        const std::string& kind = args[0];
        // The options that every kind accepts; the branches add those of the one report.
        // options_of gets only this list, so an option that belongs to another report is not among
        // those allowed. A new kind needs a branch here and one where the reports are written.
        std::vector<std::string> allowed = {"--out", "--port", "--date", "--pdf", "--database"};
        if (kind == "daily") {
            allowed.insert(allowed.end(), {"--from", "--to"});
        } else if (kind == "status") {
            allowed.insert(allowed.end(), {"--statuses", "--fiscal-year"});
        } else if (kind == "bidsheet") {
            allowed.insert(allowed.end(), {"--fiscal-year"});
        } else if (kind == "work") {
            allowed.insert(allowed.end(), {"--type", "--fiscal-year"});
        } else if (kind == "wip") {
            allowed.insert(allowed.end(), {"--type", "--fiscal-year", "--as-of"});
        } else if (kind == "chart") {
            allowed.insert(allowed.end(), {"--fiscal-year"});
        } else {
            throw Refused{kind + " is not a report (daily, status, bidsheet, work, wip, chart)"};
        }
        // Reading starts at index 2, behind the report's name and the directory.
        std::map<std::string, std::string> options = options_of(args, 2, allowed);
        if (csv && options.count("--port") > 0) {
            throw Refused{"--csv goes to a file or standard output, not to --port"};
        }
        if (kind == "chart" && (csv || options.count("--port") > 0)) {
            throw Refused{"chart writes its figures' table to a file or standard output, or --pdf"};
        }
        const bool to_pdf = options.count("--pdf") > 0;
        if (to_pdf) {
            if (csv || options.count("--out") > 0 || options.count("--port") > 0) {
                throw Refused{"--pdf names the report's file: not with --csv, --out or --port"};
            }
            // From here on the PDF's path is an ordinary --out for output_of. The refusal above
            // makes sure that no --out of the user's is overwritten.
            options["--out"] = options["--pdf"];
        }
        // csv and to_pdf are not both set here, since that pair was refused above.
        const reporting::ReportForm form = csv      ? reporting::ReportForm::kCsv
                                           : to_pdf ? reporting::ReportForm::kPdf
                                                    : reporting::ReportForm::kPrinted;
        // Besides being the date on the report, today gives the default fiscal year, the proposed
        // period of the daily report and the default --as-of. A fixed --date therefore fixes all
        // of these.
        const reporting::ReportDate today =
            options.count("--date") ? report_date_of(options["--date"], "--date") : system_date();

        // A relative --out is taken where lwtool was started.
        Output output = output_of(options, args[1]);
        enter_data_dir(args[1]);
        // Problems with the settings, like those with the configuration below, are told but do not
        // stop the report.
        for (const std::string& problem : data::load_settings()) {
            complain(err, problem);
        }
        // Open before the configuration is read: on a database it is the database's.
        OpenFiles files(options["--database"]);
        if (!files.ok) {
            complain(err, args[1] + ": the job files cannot be opened: " + files.problem);
            return 1;
        }
        for (const std::string& problem : data::load_config(program_dir)) {
            complain(err, problem);
        }
        // Port 0 means that the output is not a printer port, and the checks on ports are passed
        // over.
        if (const int port = data::device_port(output.device); port != 0) {
            // The menu's own check before it prints.
            if (const os::PortStatus status = data::port_status(port); !status.ready) {
                complain(err, output.device + " is not ready, nothing was printed: " + status.reason);
                return 1;
            }
            // Ports count from 1 and the array from 0, so port 1 is lpt[0].
            const os::PrinterDestination& to = data::settings().lpt[static_cast<std::size_t>(port) - 1];
            // A port may be set to print into a file, and that must not be one of the job files
            // this report reads. The data directory is the current directory by now, so a relative
            // target is resolved against it and "." stands for it.
            if (to.kind == os::PrinterKind::kFile &&
                is_data_dir_file(std::filesystem::absolute(to.target), ".")) {
                complain(err, output.device + " goes to " + to.target +
                                  ", one of the data directory's own files: nothing was printed");
                return 1;
            }
        }
        // CSV rows alone go on without printer definitions; the PDF and the chart's table are held
        // back as the printed form is.
        if (!csv && !data::printer_definitions_problem.empty()) {
            // The message shows the path without a leading C:, so C:/share is given as /share.
            // rfind with position 0 matches only at the start.
            const std::string host_dir =
                program_dir.rfind("C:", 0) == 0 ? program_dir.substr(2) : program_dir;
            complain(err,
                     "nothing was written: the report needs the control strings of the printer set up for " +
                         args[1] + ", and PRINTER.DAT could not be read from it or from " + host_dir);
            return 1;
        }
        const int current_fiscal_year = reporting::fiscal_year_of_date(today.month, today.year);
        const int fiscal_year = options.count("--fiscal-year")
                                    ? year_of(options["--fiscal-year"], "--fiscal-year")
                                    : current_fiscal_year;
        // Shared by the reports below; the chart takes only the owner's name from it.
        const reporting::ReportSetting setting{.device_name = output.device,
                                               .screen = {},
                                               .colours = {},
                                               .owner_name = data::settings().owner_name,
                                               .today = today,
                                               .form = form};

        reporting::ReportOutcome outcome;
        if (kind == "chart") {
            const reporting::BidHistory history = reporting::bid_history(fiscal_year);
            // unread is the reason the history could not be read. It becomes the outcome, so this
            // failure also goes through finish_output.
            if (!history.unread.empty()) {
                outcome = {.ok = false, .message = history.unread};
            } else if (to_pdf) {
                outcome = reporting::write_bid_history_pdf(history, output.device,
                                                           {.owner_name = setting.owner_name, .today = today});
            } else {
                outcome = write_chart_table(history, output.device);
            }
        } else if (kind == "daily") {
            // Having no history is a note and not an error: it goes to out, with status 1, before
            // any report is begun.
            if (!reporting::history_on_file()) {
                out << reporting::kNoHistoryNote << "\n";
                return 1;
            }
            // The options replace one end each, so --from alone keeps the proposed end of the
            // period.
            reporting::CarryOverPeriod period = reporting::proposed_carry_over_period(today);
            if (options.count("--from")) {
                period.from = month_of(options["--from"], "--from");
            }
            if (options.count("--to")) {
                period.to = month_of(options["--to"], "--to");
            }
            outcome = reporting::write_daily_activity_report(setting, period);
        } else if (kind == "status") {
            // options_of lets the option be absent, so the need for it is checked here.
            if (!options.count("--statuses")) {
                throw Refused{"--statuses is needed: no status is tagged"};
            }
            outcome = reporting::write_job_status_report(
                setting, {.tagged = statuses_of(options["--statuses"]), .fiscal_year = fiscal_year});
        } else if (kind == "bidsheet") {
            outcome = reporting::write_bid_sheet_report(setting, {.fiscal_year = fiscal_year});
        } else {
            // Work and wip share this branch, as the other kinds are handled above and unknown
            // ones were refused at the start.
            if (!options.count("--type")) {
                throw Refused{"--type is needed: on-hand, completed or combined"};
            }
            const reporting::WorkReportOptions work{.type = work_type_of(options["--type"]),
                                                    .fiscal_year = fiscal_year};
            // Made before the pitch is asked for, and alive until the report has been written.
            const data::WideReportFont wide(program_dir);
            if (kind == "wip") {
                const reporting::ReportDate as_of =
                    options.count("--as-of") ? report_date_of(options["--as-of"], "--as-of") : today;
                outcome = reporting::write_wip_schedule(setting, {.work = work, .as_of = as_of});
            } else {
                // The pitch matters to the printed work report only; CSV and PDF are written even
                // when it is 0.
                if (form == reporting::ReportForm::kPrinted && reporting::wide_report_pitch() == 0) {
                    out << "The 210-column font has no pitch: choose it again in Preferences/Printer.\n";
                    return 1;
                }
                outcome = reporting::write_work_report(setting, work);
            }
        }
        return finish_output(output, outcome, out, err);
    } catch (const Refused& r) {
        complain(err, r.reason);
        return 2;
    }
}

}  // namespace tools
