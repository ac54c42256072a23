/*
 * Writes the job lines and the bid history as CSV, one row for each record of an index. Both
 * exports go through export_walk, which takes a snapshot, opens the channel, writes the header and
 * steps the walk to its end; what differs is the walk, the record size, the header and the
 * function that turns a raw record into a row. Header and row are matched by position alone, so a
 * column added to one must be added at the same place in the other.
 */
#include "reporting/job_export.h"

#include <string>

#include "data/csv.h"
#include "data/history_record.h"
#include "data/job_keys.h"
#include "data/job_record.h"
#include "data/job_store.h"
#include "reporting/report_frame.h"

namespace reporting {

using data::csv_count;
using data::csv_date;
using data::csv_line;
using data::csv_money;
using data::csv_text;
using data::CsvField;
using data::decode_history;
using data::decode_job;
using data::HistoryRecord;
using data::job_code_of;
using data::JobRecord;
using data::kHistoryRecordSize;
using data::kJobRecordSize;
using data::line_number;
using data::LineStep;
using data::step_walk;
using data::Walk;

namespace {

using base::Status;

// Opens the CSV channel, writes the header row and then every record of
// the index in key order through `row`.
template <typename Row>
ReportOutcome export_walk(std::string_view device_name, std::string_view title, Walk walk,
                          std::size_t record_size, std::initializer_list<CsvField> header, Row&& row) {
    // The snapshot comes before the channel, so a book that cannot be read is reported before the
    // device is opened. It stays in scope until the function returns and so covers the whole walk.
    data::ReadSnapshot snapshot;
    if (std::string why; snapshot.begin(why) != Status::kOk) {
        return {.ok = false, .message = job_book_cannot_be_read(why)};
    }
    ReportChannel ch;
    const ChannelResult opened =
        open_report_channel(device_name, {.title = std::string(title), .form = ReportForm::kCsv}, ch);
    if (!opened.ok) {
        return {.ok = false, .message = opened.message};
    }
    write_csv_row(ch, csv_line(header));
    std::string key;
    // The buffer has the size of the walk's record and is used again for each step, so a row
    // function must take what it needs before it returns.
    std::string record(record_size, ' ');
    Status rc = step_walk(walk, LineStep::kFirst, key, record);
    for (; rc == Status::kOk; rc = step_walk(walk, LineStep::kNext, key, record)) {
        write_csv_row(ch, row(record));
    }
    // The channel is closed even when the walk broke off. A failed close is reported first; a read
    // failure gets its message only when the close went well, and reaching the end of the index is
    // no failure.
    const ChannelResult closed = close_report_channel(ch);
    if (closed.ok && !is_walk_end(rc)) return {.ok = false, .message = job_book_read_failure(rc)};
    return {.ok = closed.ok, .message = closed.message};
}

}  // namespace

ReportOutcome export_job_lines(std::string_view device_name) {
    return export_walk(
        device_name, "Job lines", Walk::kJobCodes, kJobRecordSize,
        {{"job number"},
         {"line"},
         {"description"},
         {"status"},
         {"bid amount"},
         {"bid date"},
         {"estimated cost"},
         {"billed to date"},
         {"costs to date"},
         {"payments to date"},
         {"estimated cost to complete"},
         {"estimated gross profit"}},
        [](const std::string& record) {
            const JobRecord r = decode_job(record);
            // The first six characters of the job code are the job number, and the line number
            // gets a column of its own.
            return csv_line({csv_text(job_code_of(r).substr(0, 6)), csv_count(line_number(r)),
                             csv_text(r.description), csv_text(std::string(1, r.status)), csv_money(r.bid),
                             csv_date(r.month, r.day, r.year), csv_money(r.estimated_cost),
                             csv_money(r.billed), csv_money(r.costs), csv_money(r.payments),
                             csv_money(r.cost_to_complete), csv_money(r.gross_profit)});
        });
}

ReportOutcome export_history(std::string_view device_name) {
    return export_walk(
        device_name, "Bid history", Walk::kHistoryMonths, kHistoryRecordSize,
        {{"month key"},
         {"year (last two digits)"},
         {"month"},
         {"jobs won (Y)"},
         {"bids won (Y)"},
         {"jobs not won (N)"},
         {"bids not won (N)"},
         {"jobs pending (P)"},
         {"bids pending (P)"},
         {"jobs completed (C)"},
         {"bids completed (C)"}},
        [](const std::string& record) {
            const HistoryRecord h = decode_history(record);
            const auto& t = h.totals;
            // The key is the year's last two digits and the month's number.
            const std::string key = h.month_key.substr(0, h.month_key.find_last_not_of(' ') + 1);
            // A key held as "247 " is trimmed to "247" and gives year "24" and month "7". The four
            // slots of totals are written in the order of the header: Y, N, P, C.
            return csv_line({csv_text(key), csv_text(key.substr(0, 2)), csv_text(key.substr(2)),
                             csv_count(t[0].count), csv_money(t[0].amount), csv_count(t[1].count),
                             csv_money(t[1].amount), csv_count(t[2].count), csv_money(t[2].amount),
                             csv_count(t[3].count), csv_money(t[3].amount)});
        });
}

}  // namespace reporting
