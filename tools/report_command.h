#pragma once
// lwtool report: the reports without the screen, byte for byte what
// the Reports menu writes for the same answers.
//   report daily DIR [--from MM/YYYY] [--to MM/YYYY]
//   report status DIR --statuses LETTERS [--fiscal-year YYYY]
//   report bidsheet DIR [--fiscal-year YYYY]
//   report work DIR --type on-hand|completed|combined [--fiscal-year YYYY]
//   report wip DIR --type on-hand|completed|combined [--fiscal-year YYYY] [--as-of MM/DD/YYYY]
//   report chart DIR [--fiscal-year YYYY]: the Bid History's figures (the chart itself with --pdf)
// each with [--out FILE|-] or [--port LPT1|LPT2|LPT3], [--date MM/DD/YYYY],
// and [--csv] for the report's figures as comma-separated rows, or
// [--pdf FILE] for its pages in a PDF file.
#include <iosfwd>
#include <string>
#include <vector>

namespace tools {

// args start after "report". Exit status: 0 written, 1 a note (no history,
// nothing to print) or a failure to write, 2 an answer refused.
int run_report_command(const std::vector<std::string>& args, const std::string& program_dir,
                       std::ostream& out, std::ostream& err);

}  // namespace tools
