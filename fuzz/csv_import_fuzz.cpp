// The CSV reader and the rows of an import, fuzzed: any bytes are split
// into rows and judged as job lines against an empty job book. A fault is
// a crash or a broken promise (abort): rows numbered out of order, a row
// without a field, a failure that still gives rows or lines, a line that
// is no job line, a row both taken and refused, refusals out of file order.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/csv_reader.h"
#include "data/job_import.h"
#include "data/job_record.h"

namespace {

void check_table(const data::CsvTable& t) {
    if (!t.failure.empty() && !t.rows.empty()) std::abort();
    std::int64_t number = 0;
    for (const data::CsvRow& r : t.rows) {
        if (r.number != ++number || r.fields.empty()) std::abort();
    }
}

void check_plan(const data::ImportPlan& p) {
    if (!p.failure.empty() && (p.rows != 0 || !p.lines.empty() || !p.refusals.empty())) std::abort();
    if (static_cast<std::int64_t>(p.lines.size()) + p.refused_rows != p.rows) std::abort();
    if ((p.refused_rows == 0) != p.refusals.empty()) std::abort();
    for (const data::JobRecord& r : p.lines) {
        if (!data::holds_job_line(data::encode_job(r))) std::abort();
    }
    std::int64_t last_row = 1;
    for (const data::ImportRefusal& r : p.refusals) {
        if (r.row <= 1 || r.row < last_row || r.reason.empty() || r.column.empty()) std::abort();
        last_row = r.row;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    check_table(data::read_csv(text));
    check_plan(data::plan_job_import(text, {.no_job_files = true}));
    return 0;
}
