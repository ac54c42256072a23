#include "tools/report_command.h"

#include <unistd.h>

#include <array>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include "base/calendar.h"
#include "base/status.h"
#include "data/bid_sheet_report.h"
#include "data/config.h"
#include "data/daily_activity_report.h"
#include "data/history_reports.h"
#include "data/job_files.h"
#include "data/job_status_report.h"
#include "data/printer_ports.h"
#include "data/settings.h"
#include "data/work_report.h"
#include "keyfile/file_manager.h"

namespace tools {

namespace {

constexpr int kFirstYear = 1900;  // the years the date entry takes
constexpr int kLastYear = 2100;

struct Refused {
    std::string reason;
};

std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "MM/DD/YYYY", "MM/YYYY" or "YYYY" split at the slashes.
std::vector<int> parts_of(const std::string& text, std::size_t count, const std::string& what) {
    std::vector<int> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '/') {
            const std::optional<int> n = number(std::string_view(text).substr(start, i - start));
            if (!n) {
                throw Refused{what + " " + text + " is not a number in the form asked"};
            }
            parts.push_back(*n);
            start = i + 1;
        }
    }
    if (parts.size() != count) {
        throw Refused{what + " " + text + " is not in the form asked"};
    }
    return parts;
}

int year_of(const std::string& text, const std::string& what) {
    const int year = parts_of(text, 1, what)[0];
    if (year < kFirstYear || year > kLastYear) {
        throw Refused{what + " " + text + " is not a year from 1900 to 2100"};
    }
    return year;
}

data::MonthOfYear month_of(const std::string& text, const std::string& what) {
    const std::vector<int> p = parts_of(text, 2, what);
    if (!base::is_valid_date(p[0], 1, p[1])) {
        throw Refused{what + " " + text + " is not a month from 1 to 12 of a year from 1900 to 2100"};
    }
    return {.month = p[0], .year = p[1]};
}

data::ReportDate date_of(const std::string& text) {
    const std::vector<int> p = parts_of(text, 3, "--date");
    if (!base::is_valid_date(p[0], p[1], p[2])) {
        throw Refused{"--date " + text + " is not a date the program takes"};
    }
    return {.month = p[0], .day = p[1], .year = p[2]};
}

data::ReportDate system_date() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {.month = local.tm_mon + 1, .day = local.tm_mday, .year = local.tm_year + 1900};
}

std::array<bool, 5> statuses_of(const std::string& letters) {
    std::array<bool, 5> tagged{};
    for (const char c : letters) {
        const auto* found = std::find(data::kReportStatuses.begin(), data::kReportStatuses.end(), c);
        if (found == data::kReportStatuses.end()) {
            throw Refused{std::string("--statuses: ") + c + " is not a status (L, P, N, Y or C)"};
        }
        tagged[static_cast<std::size_t>(found - data::kReportStatuses.begin())] = true;
    }
    if (letters.empty()) {
        throw Refused{"--statuses names no status"};
    }
    return tagged;
}

data::WorkReportType work_type_of(const std::string& text) {
    if (text == "on-hand") {
        return data::WorkReportType::kOnHand;
    }
    if (text == "completed") {
        return data::WorkReportType::kCompleted;
    }
    if (text == "combined") {
        return data::WorkReportType::kCombined;
    }
    throw Refused{"--type " + text + " is not on-hand, completed or combined"};
}

// The options: each "--name value" once, only those the report takes.
std::map<std::string, std::string> options_of(const std::vector<std::string>& args, std::size_t from,
                                              const std::vector<std::string>& allowed) {
    std::map<std::string, std::string> options;
    for (std::size_t i = from; i < args.size(); i += 2) {
        if (std::find(allowed.begin(), allowed.end(), args[i]) == allowed.end()) {
            throw Refused{args[i] + " is not an option of this report"};
        }
        if (i + 1 >= args.size()) {
            throw Refused{args[i] + " needs a value"};
        }
        if (!options.emplace(args[i], args[i + 1]).second) {
            throw Refused{args[i] + " is given twice"};
        }
    }
    if (options.count("--out") > 0 && options.count("--port") > 0) {
        throw Refused{"--out and --port cannot both be given"};
    }
    return options;
}

struct OpenFiles {
    bool ok = false;
    OpenFiles() {
        if (keyfile::start_index_manager(3, 2) != base::Status::kOk) {
            return;
        }
        ok = data::open_job_files({.create_missing = false, .read_only = true}).status == base::Status::kOk;
    }
    ~OpenFiles() {
        if (ok) {
            base::ignore_status(data::close_job_files());
        }
        base::ignore_status(keyfile::end_index_manager());
    }
    OpenFiles(const OpenFiles&) = delete;
    OpenFiles& operator=(const OpenFiles&) = delete;
};

}  // namespace

int run_report_command(const std::vector<std::string>& args, const std::string& program_dir,
                       std::ostream& out, std::ostream& err) {
    try {
        if (args.size() < 2) {
            throw Refused{"report needs a report (daily, status, bidsheet, work) and a directory"};
        }
        const std::string& kind = args[0];
        std::vector<std::string> allowed = {"--out", "--port", "--date"};
        if (kind == "daily") {
            allowed.insert(allowed.end(), {"--from", "--to"});
        } else if (kind == "status") {
            allowed.insert(allowed.end(), {"--statuses", "--fiscal-year"});
        } else if (kind == "bidsheet") {
            allowed.insert(allowed.end(), {"--fiscal-year"});
        } else if (kind == "work") {
            allowed.insert(allowed.end(), {"--type", "--fiscal-year"});
        } else {
            throw Refused{kind + " is not a report (daily, status, bidsheet, work)"};
        }
        std::map<std::string, std::string> options = options_of(args, 2, allowed);
        const data::ReportDate today = options.count("--date") ? date_of(options["--date"]) : system_date();

        std::error_code ec;
        std::filesystem::current_path(args[1], ec);
        if (ec) {
            err << "lwtool: " << args[1] << ": " << ec.message() << "\n";
            return 2;
        }
        for (const std::string& problem : data::load_settings()) {
            err << "lwtool: " << problem << "\n";
        }
        for (const std::string& problem : data::load_config(program_dir)) {
            err << "lwtool: " << problem << "\n";
        }
        OpenFiles files;
        if (!files.ok) {
            err << "lwtool: the job files of " << args[1] << " cannot be opened\n";
            return 1;
        }
        const int current_fiscal_year = data::fiscal_year_of_date(today.month, today.year);
        const int fiscal_year = options.count("--fiscal-year")
                                    ? year_of(options["--fiscal-year"], "--fiscal-year")
                                    : current_fiscal_year;

        const bool to_stdout =
            options.count("--port") == 0 && (options.count("--out") == 0 || options["--out"] == "-");
        const std::string stdout_file =
            (std::filesystem::temp_directory_path() / ("lwtool-report-" + std::to_string(getpid()))).string();
        std::string device;
        if (options.count("--port")) {
            const std::string& port = options["--port"];
            if (port != "LPT1" && port != "LPT2" && port != "LPT3") {
                throw Refused{"--port " + port + " is not LPT1, LPT2 or LPT3"};
            }
            device = port + ":";
        } else {
            const std::string host =
                to_stdout ? stdout_file : std::filesystem::absolute(options["--out"]).string();
            device = "C:" + host;
        }
        const data::ReportSetting setting{.device_name = device,
                                          .screen = {},
                                          .colours = {},
                                          .owner_name = data::settings().owner_name,
                                          .today = today};

        data::ReportOutcome outcome;
        if (kind == "daily") {
            if (!data::history_on_file()) {
                out << data::kNoHistoryNote << "\n";
                return 1;
            }
            data::CarryOverPeriod period = data::proposed_carry_over_period(today);
            if (options.count("--from")) {
                period.from = month_of(options["--from"], "--from");
            }
            if (options.count("--to")) {
                period.to = month_of(options["--to"], "--to");
            }
            outcome = data::write_daily_activity_report(setting, period);
        } else if (kind == "status") {
            if (!options.count("--statuses")) {
                throw Refused{"--statuses is needed: no status is tagged"};
            }
            outcome = data::write_job_status_report(
                setting, {.tagged = statuses_of(options["--statuses"]), .fiscal_year = fiscal_year});
        } else if (kind == "bidsheet") {
            outcome = data::write_bid_sheet_report(setting, {.fiscal_year = fiscal_year});
        } else {
            if (!options.count("--type")) {
                throw Refused{"--type is needed: on-hand, completed or combined"};
            }
            const data::WorkReportType type = work_type_of(options["--type"]);
            const data::WideReportFont wide(program_dir);
            if (data::wide_report_pitch() == 0) {
                out << "The 210-column font has no pitch: choose it again in Preferences/Printer.\n";
                return 1;
            }
            outcome = data::write_work_report(setting, {.type = type, .fiscal_year = fiscal_year});
        }
        if (to_stdout && outcome.ok) {
            std::ifstream in(stdout_file, std::ios::binary);
            out << in.rdbuf();
        }
        std::filesystem::remove(stdout_file, ec);
        if (!outcome.ok) {
            err << "lwtool: " << outcome.message << "\n";
            return 1;
        }
        return 0;
    } catch (const Refused& r) {
        err << "lwtool: " << r.reason << "\n";
        return 2;
    }
}

}  // namespace tools
