#include "data/pg_store.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <tuple>

#include "data/config_store.h"
#include "data/history_check.h"
#include "data/history_record.h"
#include "data/job_file_handles.h"
#include "data/job_keys.h"
#include "data/pg_config.h"
#include "data/pg_connection_state.h"
#include "data/pg_rows.h"
#include "data/pg_schema.h"
#include "data/pg_sessions.h"
#include "pgsql/connection.h"

namespace data {

using namespace pg;

namespace {

using base::Status;

// The position of a walk past its last key: no key holds a NUL.
const std::string kPastTheEnd("\0end", 4);

constexpr int kFirstBatch = 16;
constexpr int kLargestBatch = 1024;

// Rows of a walk, each its key and its record, in the order a walk meets them.
using ReadAhead = std::deque<std::pair<std::string, std::string>>;

// The rows before each walk's position read with the one a step back (or
// to the last key) found, nearest first: the job list's page drawn upwards
// from the line highlighted asks the server once, not once a row.
std::map<Walk, ReadAhead>& rows_behind() {
    static std::map<Walk, ReadAhead> rows;
    return rows;
}

// Moves a walk's position to key, keeping what was read ahead beyond it.
void move_to(Walk walk, const std::string& key) {
    rows_behind()[walk].clear();
    PgSession& s = session();
    auto& ahead = s.ahead[walk];
    const auto at = s.position.find(walk);
    if (at == s.position.end() || key < at->second) ahead.clear();
    while (!ahead.empty() && ahead.front().first <= key) ahead.pop_front();
    if (ahead.empty()) s.batch[walk] = kFirstBatch;
    s.position[walk] = key;
}

// The lines of the jobs a date walk has read ahead, by the code of each
// one's line 0: the rows the job-code walk finds from there on (every line
// of the job and the one after it), so that a report reading each job's
// lines after its date (Job Status) asks the server once a batch of jobs,
// not once a job.
std::map<std::string, ReadAhead>& lines_of_dated_jobs() {
    static std::map<std::string, ReadAhead> lines;
    return lines;
}

// A batch of a long forward walk sent to the server before the rows of the
// one before it are decoded and used: the walk's position it reads on from.
struct SentBatch {
    Walk walk;
    std::string after;
};

std::optional<SentBatch>& sent_batch() {
    static std::optional<SentBatch> sent;
    return sent;
}

}  // namespace

void pg::forget_read_ahead() {
    sent_batch().reset();
    session().ahead.clear();
    rows_behind().clear();
    lines_of_dated_jobs().clear();
}

namespace {

// Within the save's transaction, so that it is told only if it commits.
Status tell_other_sessions(const std::string& job_number) {
    const pgsql::Result told =
        session().db.exec("SELECT pg_notify($1, $2)", {std::string(kSavesChannel), job_number});
    return told.ok() ? Status::kOk : failed(told);
}

// A write in one transaction: what body does, then the check that no month
// it touched (those body names and those of the job's lines) leaves the
// history's range, committed together or not at all.
template <typename Body>
Status in_transaction(const std::string& job_number, Body&& body) {
    forget_read_ahead();
    PgSession& s = session();
    pgsql::Transaction t(s.db);
    if (!t.begun()) return connection_failed(s.db.message());
    std::vector<std::string> months;
    if (const Status rc = body(months); rc != Status::kOk) return rc;
    const pgsql::Result range = s.db.exec(
        "SELECT 1 FROM history WHERE (month_key = ANY($2::text[]) OR month_key IN "
        "(SELECT coalesce(f.month_key, l.month_key) FROM job_lines l LEFT JOIN job_lines f "
        "ON f.job_number = l.job_number AND f.line = 0 WHERE l.job_number = $1)) AND NOT "
        "(won_count BETWEEN -32768 AND 32767 AND lost_count BETWEEN -32768 AND 32767 AND "
        "pending_count BETWEEN -32768 AND 32767 AND completed_count BETWEEN -32768 AND 32767 AND "
        "greatest(won_amount, lost_amount, pending_amount, completed_amount) <= 922337203685477.5807 AND "
        "least(won_amount, lost_amount, pending_amount, completed_amount) >= -922337203685477.5808) LIMIT 1",
        {job_number, text_array(months)});
    if (!range.ok()) return failed(range);
    if (range.rows() > 0) return Status::kHistoryOverflow;
    if (const Status rc = tell_other_sessions(job_number); rc != Status::kOk) return rc;
    if (!t.commit()) {
        const Status rc = connection_failed(s.db.message());
        s.commit_unknown = rc == Status::kNotReady;
        if (s.commit_unknown) s.message += "; whether the last change reached it is not known";
        return rc;
    }
    return Status::kOk;
}

Status pg_flush() { return Status::kOk; }

Status pg_close() {
    close_pg_store();
    return Status::kOk;
}

Status pg_read_line(const std::string& code, JobRecord& out) {
    const pgsql::Result r = session().db.exec(std::string("SELECT ") + kLineColumns + " FROM job_lines WHERE code = $1",
                                              {padded_text(code, kJobCodeSize)}, pgsql::Format::kBinary);
    if (!r.ok()) return failed(r);
    if (r.rows() == 0) return Status::kNotFound;
    out = line_of(r, 0);
    move_to(Walk::kJobCodes, job_code_of(out));
    return Status::kOk;
}


struct WalkSource {
    const char* rows;  // k, the key, first; then the record's columns
    std::size_t key_size;
    pgsql::Format format;  // as the record's reader takes them
};

WalkSource source_of(Walk walk) {
    switch (walk) {
        case Walk::kJobCodes:
            return {"SELECT code AS k, " LW_LINE_COLUMNS " FROM job_lines",
                    kJobIndexKeySize, pgsql::Format::kBinary};
        case Walk::kJobDates:
            return {"SELECT date_key AS k, " LW_LINE_COLUMNS " FROM job_lines WHERE line = 0",
                    kJobDateKeySize, pgsql::Format::kBinary};
        case Walk::kHistoryMonths:
            return {"SELECT month_key AS k, * FROM history", kMonthKeySize, pgsql::Format::kText};
    }
    return {};
}

std::string record_of(Walk walk, const pgsql::Result& r, int row) {
    return walk == Walk::kHistoryMonths ? encode_history(history_of(r, row, 1)) : encode_job(line_of(r, row, 1));
}

// Reads the lines of the jobs of a batch of the date walk (r, as
// source_of(kJobDates) gives its rows) ahead in one statement.
Status read_lines_of_dated_jobs(const pgsql::Result& r) {
    auto& lines = lines_of_dated_jobs();
    lines.clear();
    std::vector<std::string> codes;
    for (int row = 0; row < r.rows(); ++row) codes.push_back(r.text(row, 1));
    // A job's codes follow one another: its lines, then the first code after the last of them.
    const pgsql::Result found = session().db.exec(
        "SELECT d.code, l.* FROM unnest($1::text[]) AS d(code) CROSS JOIN LATERAL ("
        "SELECT code AS k, " LW_LINE_COLUMNS " FROM job_lines WHERE job_number = substr(d.code, 1, 6) AND "
        "code >= d.code UNION ALL (SELECT code AS k, " LW_LINE_COLUMNS " FROM job_lines WHERE code > (SELECT max(code) "
        "FROM job_lines WHERE job_number = substr(d.code, 1, 6)) ORDER BY code LIMIT 1)) l ORDER BY d.code, l.k",
        {text_array(codes)}, pgsql::Format::kBinary);
    if (!found.ok()) return failed(found);
    for (int row = 0; row < found.rows(); ++row) {
        lines[padded_text(found.text(row, 0), kJobIndexKeySize)].emplace_back(
            padded_text(found.text(row, 1), kJobIndexKeySize), encode_job(line_of(found, row, 2)));
    }
    return Status::kOk;
}

// The job-code walk at the code of a job's line 0 (key) whose lines were
// read with its date: the line, and the rows after it read ahead. False
// when they were not.
bool at_dated_job(std::string& key, std::string& record) {
    auto& lines = lines_of_dated_jobs();
    const auto job = lines.find(padded_text(key, kJobIndexKeySize));
    if (job == lines.end() || job->second.empty()) return false;
    PgSession& s = session();
    ReadAhead rows = std::move(job->second);
    lines.erase(job);
    std::tie(key, record) = rows.front();
    rows.pop_front();
    s.ahead[Walk::kJobCodes] = std::move(rows);
    s.batch[Walk::kJobCodes] = kFirstBatch;
    s.position[Walk::kJobCodes] = key;
    return true;
}

// The statement of a walk's next rows after the key $1.
std::string rows_after(const WalkSource& source, int limit) {
    return std::string("SELECT * FROM (") + source.rows + ") w WHERE k > $1 ORDER BY k LIMIT " + std::to_string(limit);
}

Status pg_step_walk(Walk walk, LineStep step, std::string& key, std::string& record) {
    PgSession& s = session();
    auto& ahead = s.ahead[walk];
    auto& behind = rows_behind()[walk];
    if (step == LineStep::kPrevious && !behind.empty()) {
        std::tie(key, record) = behind.front();
        behind.pop_front();
        ahead.clear();
        s.batch[walk] = kFirstBatch;
        s.position[walk] = key;
        return Status::kOk;
    }
    behind.clear();
    if (step == LineStep::kNext && !ahead.empty()) {
        std::tie(key, record) = ahead.front();
        ahead.pop_front();
        s.position[walk] = key;
        return Status::kOk;
    }
    const auto position = s.position.find(walk);
    if ((step == LineStep::kNext || step == LineStep::kPrevious) && position == s.position.end()) {
        return Status::kNoCurrentRecord;
    }
    const bool past_the_end = position != s.position.end() && position->second == kPastTheEnd;
    if (step == LineStep::kNext && past_the_end) return Status::kEndOfIndex;
    if (walk == Walk::kJobCodes && step == LineStep::kAtOrAfter && at_dated_job(key, record)) {
        return Status::kOk;
    }
    int& batch = s.batch.try_emplace(walk, kFirstBatch).first->second;
    if (step != LineStep::kNext) {
        ahead.clear();
        batch = kFirstBatch;
    }
    const std::string limit = " LIMIT " + std::to_string(batch);
    const WalkSource source = source_of(walk);
    std::string sql = std::string("SELECT * FROM (") + source.rows + ") w";
    pgsql::Params params;
    Status none = Status::kEndOfIndex;
    switch (step) {
        case LineStep::kFirst:
            sql += " ORDER BY k" + limit;
            none = Status::kEmptyIndex;
            break;
        case LineStep::kLast:
            sql += " ORDER BY k DESC" + limit;
            none = Status::kEmptyIndex;
            break;
        case LineStep::kNext:
            sql = rows_after(source, batch);
            params.emplace_back(position->second);
            batch = std::min(batch * 2, kLargestBatch);
            break;
        case LineStep::kPrevious:
            sql += (past_the_end ? " ORDER BY k DESC" : " WHERE k < $1 ORDER BY k DESC") + limit;
            if (!past_the_end) params.emplace_back(position->second);
            none = Status::kTopOfIndex;
            break;
        case LineStep::kAtOrAfter:
            sql += " WHERE k >= $1 ORDER BY k" + limit;
            params.emplace_back(walk == Walk::kJobCodes ? padded_text(key, source.key_size) : key);
            break;
    }
    std::optional<pgsql::Result> sent;
    if (step == LineStep::kNext && sent_batch() && sent_batch()->walk == walk &&
        sent_batch()->after == position->second) {
        sent = s.db.take_sent();
    }
    sent_batch().reset();
    const pgsql::Result r = sent ? std::move(*sent) : s.db.exec(sql, params, source.format);
    if (!r.ok()) return failed(r);
    if (r.rows() == 0) {
        // Past either end the walk stands beyond it, as an index does: the
        // step back from there finds the last key, the step on the first.
        if (step == LineStep::kPrevious) s.position[walk].clear();
        if (step == LineStep::kNext) s.position[walk] = kPastTheEnd;
        return none;
    }
    if (walk == Walk::kJobDates && step != LineStep::kLast && step != LineStep::kPrevious) {
        if (const Status rc = read_lines_of_dated_jobs(r); rc != Status::kOk) return rc;
    }
    // A walk that has gone on to the largest batches reads the whole book
    // (a report): its next batch is sent now, for the server to find while
    // these rows are used.
    if (step == LineStep::kNext && batch == kLargestBatch && r.rows() == kLargestBatch) {
        const std::string last = padded_text(r.text(r.rows() - 1, 0), source.key_size);
        if (s.db.send(rows_after(source, kLargestBatch), {last}, source.format)) {
            sent_batch() = SentBatch{.walk = walk, .after = last};
        }
    }
    ahead.clear();
    auto& read_on = step == LineStep::kPrevious || step == LineStep::kLast ? behind : ahead;
    for (int row = 1; row < r.rows(); ++row) {
        read_on.emplace_back(padded_text(r.text(row, 0), source.key_size), record_of(walk, r, row));
    }
    key = padded_text(r.text(0, 0), source.key_size);
    record = record_of(walk, r, 0);
    s.position[walk] = key;
    return Status::kOk;
}

Status pg_step_line(LineStep step, std::string& key, JobRecord& out) {
    std::string record;
    const Status rc = pg_step_walk(Walk::kJobCodes, step, key, record);
    if (rc == Status::kOk) out = decode_job(record);
    return rc;
}

// The look-ups read on from the code as the walk does, so that the lines
// after it are at hand for the walk that follows.
Status pg_find_line_key(KeyLookup lookup, const std::string& code, std::string& found) {
    std::string key = padded_text(code, kJobIndexKeySize);
    std::string record;
    if (lookup == KeyLookup::kLast) {
        const Status rc = pg_step_walk(Walk::kJobCodes, LineStep::kLast, key, record);
        if (rc == Status::kOk) found = key;
        return rc;
    }
    Status rc = pg_step_walk(Walk::kJobCodes, LineStep::kAtOrAfter, key, record);
    if (rc == Status::kEndOfIndex || (rc == Status::kOk && key != padded_text(code, kJobIndexKeySize))) {
        return Status::kNotFound;
    }
    if (rc != Status::kOk || lookup == KeyLookup::kEqual) return rc;
    rc = pg_step_walk(Walk::kJobCodes, LineStep::kNext, key, record);
    if (rc == Status::kOk) found = key;
    return rc;
}


Status pg_add_line(const JobRecord& r) {
    return in_transaction(job_number_of_line(r), [&r](std::vector<std::string>&) {
        const pgsql::Result done = session().db.exec(kInsertLine, line_params(r));
        return done.ok() ? Status::kOk : failed(done);
    });
}

// Rewrites a line; the history follows from the lines.
Status rewrite_line(const JobRecord& r) {
    const pgsql::Result done = session().db.exec(
        "UPDATE job_lines SET description = $2, status = $3, bid = $4, bid_date = $5, estimated_cost = $6, "
        "billed = $7, costs = $8, payments = $9, cost_to_complete = $10, gross_profit = $11, date_key = $12, "
        "month_key = $13 WHERE code = $1",
        line_params(r));
    if (!done.ok()) return failed(done);
    return done.affected() == 1 ? Status::kOk : Status::kNoCurrentRecord;
}

// Locks the line's row for the rest of the transaction, refusing the save
// when the row is no longer as it was read: another session changed or
// removed it in between, and writing over it would lose that change.
Status still_as_read(const JobRecord& old_r) {
    const pgsql::Result now = session().db.exec(
        std::string("SELECT ") + kLineColumns + " FROM job_lines WHERE code = $1 FOR UPDATE",
        {job_code_of(old_r)}, pgsql::Format::kBinary);
    if (!now.ok()) return failed(now);
    if (now.rows() == 0 || encode_job(line_of(now, 0)) != encode_job(old_r)) return Status::kChangedElsewhere;
    return Status::kOk;
}

Status pg_change_line(const JobRecord& old_r, const JobRecord& new_r) {
    if (job_code_of(old_r) != job_code_of(new_r)) {
        throw std::invalid_argument("change_line cannot change a job code");
    }
    return in_transaction(job_number_of_line(new_r), [&](std::vector<std::string>& months) {
        if (const Status rc = still_as_read(old_r); rc != Status::kOk) return rc;
        // The months the job's lines leave.
        const pgsql::Result before = session().db.exec(
            "SELECT DISTINCT coalesce(f.month_key, l.month_key) FROM job_lines l LEFT JOIN job_lines f "
            "ON f.job_number = l.job_number AND f.line = 0 WHERE l.job_number = $1",
            {job_number_of_line(new_r)});
        if (!before.ok()) return failed(before);
        for (int row = 0; row < before.rows(); ++row) months.push_back(before.text(row, 0));
        return rewrite_line(new_r);
    });
}

Status pg_update_line(const JobRecord& r) {
    return in_transaction(job_number_of_line(r), [&r](std::vector<std::string>&) { return rewrite_line(r); });
}

Status pg_update_line_as_read(const JobRecord& old_r, const JobRecord& new_r) {
    if (job_code_of(old_r) != job_code_of(new_r)) {
        throw std::invalid_argument("update_line_as_read cannot change a job code");
    }
    return in_transaction(job_number_of_line(new_r), [&](std::vector<std::string>&) {
        const Status rc = still_as_read(old_r);
        return rc != Status::kOk ? rc : rewrite_line(new_r);
    });
}

// Adds a posting to the history kept apart from the lines.
Status add_adjustment(const Posting& p) {
    const pgsql::Result done = session().db.exec(
        "INSERT INTO history_adjustments (month_key, status, count, amount) VALUES ($1, $2, $3, $4) "
        "ON CONFLICT (month_key, status) DO UPDATE SET count = history_adjustments.count + excluded.count, "
        "amount = history_adjustments.amount + excluded.amount",
        {padded_text(p.month_key, kMonthKeySize), std::string(1, p.status), std::to_string(p.count),
         money_text(p.amount)});
    return done.ok() ? Status::kOk : failed(done);
}

Status pg_delete_job(const std::string& job_number, const DeleteOptions& options) {
    const std::string number = job_number.substr(0, 6);
    return in_transaction(number, [&](std::vector<std::string>& months) {
        const pgsql::Result lines = session().db.exec(
            std::string("SELECT ") + kLineColumns + ", coalesce((SELECT f.month_key FROM job_lines f WHERE "
            "f.job_number = $1 AND f.line = 0), month_key) FROM job_lines WHERE job_number = $1 ORDER BY code",
            {number}, pgsql::Format::kBinary);
        if (!lines.ok()) return failed(lines);
        if (lines.rows() == 0) return Status::kNotFound;
        for (int row = 0; row < lines.rows(); ++row) {
            const JobRecord r = line_of(lines, row);
            const std::string month = lines.text(row, 12);
            months.push_back(month);
            // The year-end close-out keeps the history of what it removes.
            if (options.keep_history && counts_in_history(r.status)) {
                if (const Status rc = add_adjustment(line_posting(r, month)); rc != Status::kOk) return rc;
            }
        }
        const pgsql::Result done = session().db.exec("DELETE FROM job_lines WHERE job_number = $1", {number});
        return done.ok() ? Status::kOk : failed(done);
    });
}


// The history as a report's snapshot sees it, read whole as it begins: a
// report reading month by month asks the server once.
struct SnapshotHistory {
    bool open = false;
    std::map<std::string, HistoryRecord> months{};
};

SnapshotHistory& snapshot_history() {
    static SnapshotHistory history;
    return history;
}

Status read_snapshot_history(const std::string& month_key, HistoryRecord& out) {
    const SnapshotHistory& history = snapshot_history();
    const auto month = history.months.find(padded_text(month_key, kMonthKeySize));
    if (month == history.months.end()) return Status::kNotFound;
    out = month->second;
    return Status::kOk;
}

Status pg_read_history(const std::string& month_key, HistoryRecord& out) {
    if (snapshot_history().open) return read_snapshot_history(month_key, out);
    const pgsql::Result r = session().db.exec(std::string("SELECT ") + kHistoryColumns +
                                                  " FROM history WHERE month_key = $1",
                                              {padded_text(month_key, kMonthKeySize)});
    if (!r.ok()) return failed(r);
    if (r.rows() == 0) return Status::kNotFound;
    out = history_of(r, 0);
    return Status::kOk;
}

Status pg_post_history(const Posting& p) {
    return in_transaction("", [&p](std::vector<std::string>& months) {
        months.push_back(padded_text(p.month_key, kMonthKeySize));
        return add_adjustment(p);
    });
}

Status pg_count_jobs_and_lines(std::int32_t& jobs, std::int32_t& lines) {
    const pgsql::Result r = session().db.exec("SELECT jobs, lines FROM book_counts");
    if (!r.ok()) return failed(r);
    jobs = static_cast<std::int32_t>(r.number(0, 0));
    lines = static_cast<std::int32_t>(r.number(0, 1));
    return Status::kOk;
}

Status pg_count_history_months(std::int32_t& months) {
    const pgsql::Result r = session().db.exec("SELECT count(*) FROM history");
    if (!r.ok()) return failed(r);
    months = static_cast<std::int32_t>(r.number(0, 0));
    return Status::kOk;
}

// Before an operation: a session whose link broke connects again and
// joins the sessions again. False, with why in the message, while it
// cannot.
bool rejoined() {
    PgSession& s = session();
    if (s.joined && !s.db.lost()) return true;
    if (s.db.lost() && !s.db.reconnect()) {
        s.message = kUnreachable + s.db.message();
        return false;
    }
    forget_read_ahead();
    const std::string why = join_sessions();
    s.message = why;
    return why.empty();
}

// An operation of the store on a joined session. One that met a broken
// link is run once more after a reconnect: the server rolled back what it
// had begun, so nothing is done twice; not after a lost COMMIT.
template <auto Operation>
struct Reconnecting;

template <typename... Args, Status (*Operation)(Args...)>
struct Reconnecting<Operation> {
    static Status run(Args... args) {
        PgSession& s = session();
        if (!rejoined()) return Status::kNotReady;
        s.commit_unknown = false;
        const Status rc = Operation(args...);
        if (rc != Status::kNotReady || s.commit_unknown || !rejoined()) return rc;
        return Operation(args...);
    }
};

template <auto Operation>
constexpr auto reconnecting = &Reconnecting<Operation>::run;

// An add or delete (run) whose COMMIT's answer was lost is marked; made
// again, one that finds its work done already (done_already of what it
// gave) reached the server the first time, and is done.
template <typename Run, typename DoneAlready>
Status settling_doubt(const std::string& mark, Run&& run, DoneAlready&& done_already) {
    PgSession& s = session();
    const bool again = s.in_doubt == mark;
    s.in_doubt.clear();
    const Status rc = run();
    if (rc == Status::kNotReady && s.commit_unknown) s.in_doubt = mark;
    return again && done_already(rc) ? Status::kOk : rc;
}

Status add_line_settling_doubt(const JobRecord& r) {
    const std::string record = encode_job(r);
    return settling_doubt(
        "add " + record, [&r] { return pg_add_line(r); },
        [&r, &record](Status rc) {
            JobRecord on_file;
            return rc == Status::kDuplicate && pg_read_line(job_code_of(r), on_file) == Status::kOk &&
                   encode_job(on_file) == record;
        });
}

Status delete_job_settling_doubt(const std::string& job_number, const DeleteOptions& options) {
    return settling_doubt(
        "delete " + job_number.substr(0, 6), [&] { return pg_delete_job(job_number, options); },
        [](Status rc) { return rc == Status::kNotFound; });
}

// The configuration record in the database. The first session on a
// database without one takes the directory's Config.KTB, when there is one.
Status pg_read_config(std::string& record) {
    PgSession& s = session();
    s.message.clear();
    std::optional<std::string> kept;
    if (const pgsql::Result r = read_config_row(s.db, kept); !r.ok()) return failed(r);
    if (!kept) {
        std::string from_file;
        if (const Status rc = config_file_store().read(from_file); rc != Status::kOk) return rc;
        if (const pgsql::Result w = write_config_row(s.db, from_file, true); !w.ok()) return failed(w);
        if (const pgsql::Result r = read_config_row(s.db, kept); !r.ok()) return failed(r);
    }
    if (!kept) return Status::kFileNotFound;
    record = *kept;
    return Status::kOk;
}

Status pg_write_config(const std::string& record) {
    session().message.clear();
    const pgsql::Result w = write_config_row(session().db, record, false);
    return w.ok() ? Status::kOk : failed(w);
}

// The server's reason where the database failed, else the file's.
std::string pg_config_failure_text(Status status) {
    const std::string& why = session().message;
    return why.empty() ? config_file_store().failure_text(status) : " (" + why + ")";
}

const ConfigStore& pg_config_store() {
    static const ConfigStore store = {
        .name = "The configuration in the database",
        .read = reconnecting<pg_read_config>,
        .write = reconnecting<pg_write_config>,
        .failure_text = pg_config_failure_text,
    };
    return store;
}

// A report's reads in one transaction that sees what was committed when
// it began; what was read ahead before is of another time, as is what it
// read once it has ended.
Status pg_begin_snapshot(std::string& why) {
    forget_read_ahead();
    PgSession& s = session();
    // The history's read takes the snapshot, in the round trip of the BEGIN.
    const pgsql::Result history = s.db.run_script(
        std::string("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY; SELECT ") + kHistoryColumns + " FROM history");
    if (!history.ok()) {
        why = s.message = history.message();
        // No transaction is left open, whichever statement failed.
        s.db.exec("ROLLBACK");
        return Status::kGeneralFailure;
    }
    SnapshotHistory taken{.open = true};
    for (int row = 0; row < history.rows(); ++row) {
        const HistoryRecord month = history_of(history, row);
        taken.months.emplace(month.month_key, month);
    }
    snapshot_history() = std::move(taken);
    return Status::kOk;
}

void pg_end_snapshot() {
    snapshot_history() = {};
    // Nothing was written: a failed end loses nothing.
    session().db.exec("COMMIT");
    forget_read_ahead();
}

}  // namespace

const std::string& pg_store_message() { return session().message; }

std::string pg_store_database() { return session().shown_database; }

std::int64_t pg_store_statements() { return session().db.statements(); }

PgOpenResult open_pg_store(const std::string& conninfo) {
    PgSession& s = session();
    s.position.clear();
    forget_read_ahead();
    if (!s.db.open(conninfo, "ledgerwick")) {
        return {.ok = false, .message = "The database cannot be reached: " + s.db.message()};
    }
    if (const std::string why = bring_schema_up_to_date(s.db); !why.empty()) {
        s.db.close();
        return {.ok = false, .message = why};
    }
    s.alone = false;
    s.backend.clear();
    s.edit_locks.clear();
    if (const std::string why = join_sessions(); !why.empty()) {
        s.db.close();
        return {.ok = false, .message = why};
    }
    s.shown_database = pgsql::shown_conninfo(conninfo);
    install_job_store(pg_store());
    install_config_store(pg_config_store());
    refresh_record_counts();
    return {.ok = true, .message = ""};
}

void close_pg_store() {
    PgSession& s = session();
    if (s.db.is_open()) {
        // Gone with the connection in any case.
        s.db.exec("DELETE FROM lw_sessions WHERE pid = pg_backend_pid()");
    }
    s.db.close();
    s.joined = false;
    s.alone = false;
    s.backend.clear();
    s.in_doubt.clear();
    s.edit_locks.clear();
    s.shown_database.clear();
    s.position.clear();
    forget_read_ahead();
    install_job_store(keyfile_store());
    install_config_store(config_file_store());
}

const JobStore& pg_store() {
    static const JobStore store = {
        .name = "PostgreSQL",
        .flush = pg_flush,
        .close = pg_close,
        .read_line = reconnecting<pg_read_line>,
        .step_line = reconnecting<pg_step_line>,
        .add_line = reconnecting<add_line_settling_doubt>,
        .change_line = reconnecting<pg_change_line>,
        .delete_job = reconnecting<delete_job_settling_doubt>,
        .update_line = reconnecting<pg_update_line>,
        .read_history = reconnecting<pg_read_history>,
        .post_history = reconnecting<pg_post_history>,
        .count_jobs_and_lines = reconnecting<pg_count_jobs_and_lines>,
        .count_history_months = reconnecting<pg_count_history_months>,
        .step_walk = reconnecting<pg_step_walk>,
        .find_line_key = reconnecting<pg_find_line_key>,
        .hold_alone = reconnecting<pg_hold_alone>,
        .release_alone = pg_release_alone,
        .lock_job_for_edit = reconnecting<pg_lock_job_for_edit>,
        .unlock_job = pg_unlock_job,
        .update_line_as_read = reconnecting<pg_update_line_as_read>,
        .news_descriptor = pg_news_descriptor,
        .others_saves = pg_others_saves,
        .problem = [] { return session().message; },
        .begin_snapshot = pg_begin_snapshot,
        .end_snapshot = pg_end_snapshot,
    };
    return store;
}

}  // namespace data

namespace data {

namespace {

// The months of a book's history that are not all zero, by key.
std::map<std::string, HistoryRecord> kept_months(const std::vector<HistoryRecord>& history) {
    std::map<std::string, HistoryRecord> out;
    for (const HistoryRecord& h : history) {
        if (!is_all_zero(h)) out[padded_text(h.month_key, kMonthKeySize)] = h;
    }
    return out;
}

}  // namespace

std::string read_pg_store(JobBook& out) {
    PgSession& s = session();
    const pgsql::Result lines =
        s.db.exec(std::string("SELECT ") + kLineColumns + " FROM job_lines ORDER BY entered", {}, pgsql::Format::kBinary);
    if (!lines.ok()) return lines.message();
    out.lines.clear();
    for (int row = 0; row < lines.rows(); ++row) out.lines.push_back(line_of(lines, row));
    const pgsql::Result months =
        s.db.exec(std::string("SELECT ") + kHistoryColumns + " FROM history ORDER BY month_key");
    if (!months.ok()) return months.message();
    out.history.clear();
    for (int row = 0; row < months.rows(); ++row) {
        const HistoryRecord h = history_of(months, row);
        if (!is_all_zero(h)) out.history.push_back(h);
    }
    const pgsql::Result kept = s.db.exec("SELECT count(*) FROM history_adjustments");
    if (!kept.ok()) return kept.message();
    out.keeps_removed_lines = kept.number(0, 0) > 0;
    return "";
}

namespace {

// Within the transaction of a load that replaces the job book.
std::string clear_job_book() {
    for (const char* table : {"DELETE FROM job_lines", "DELETE FROM history_adjustments"}) {
        if (const pgsql::Result done = session().db.exec(table); !done.ok()) return done.message();
    }
    return "";
}

}  // namespace

std::string rebuild_pg_store() {
    forget_read_ahead();
    const pgsql::Result done = session().db.exec("DELETE FROM history_adjustments");
    return done.ok() ? "" : done.message();
}

// The lines in their order, many a statement: the history's triggers run
// once a statement.
std::string insert_lines(const std::vector<JobRecord>& lines) {
    constexpr std::size_t kLinesAStatement = 1000;
    const std::string head = std::string(kInsertLine).substr(0, std::string(kInsertLine).find(" VALUES")) + " VALUES ";
    for (std::size_t first = 0; first < lines.size(); first += kLinesAStatement) {
        const std::size_t end = std::min(lines.size(), first + kLinesAStatement);
        std::string sql = head;
        pgsql::Params params;
        for (std::size_t i = first; i < end; ++i) {
            sql += i == first ? "(" : ", (";
            for (const auto& value : line_params(lines[i])) {
                params.push_back(value);
                sql += (sql.back() == '(' ? "$" : ", $") + std::to_string(params.size());
            }
            sql += ")";
        }
        if (const pgsql::Result done = session().db.exec(sql, params); !done.ok()) {
            return "the lines from " + job_code_of(lines[first]) + " on: " + done.message();
        }
    }
    return "";
}

std::string load_pg_store(const JobBook& book, const LoadOptions& options) {
    PgSession& s = session();
    forget_read_ahead();
    pgsql::Transaction t(s.db);
    if (!t.begun()) return s.db.message();
    if (options.replace) {
        if (const std::string why = clear_job_book(); !why.empty()) return why;
    }
    const pgsql::Result held = s.db.exec(
        "SELECT (SELECT count(*) FROM job_lines) + (SELECT count(*) FROM history_adjustments)");
    if (!held.ok()) return held.message();
    if (held.number(0, 0) != 0) return "the database holds a job book already; migrate only into an empty one";
    if (const std::string why = insert_lines(book.lines); !why.empty()) return why;
    // What the history holds beyond the lines (the postings of jobs a
    // close-out removed) is kept apart from them.
    std::vector<std::string> problems;
    const auto of_lines = history_of_lines(book.lines, problems);
    if (!problems.empty()) return problems.front();
    const std::map<std::string, HistoryRecord> wanted = kept_months(book.history);
    std::map<std::string, HistoryRecord> months = wanted;
    for (const auto& [key, h] : of_lines) months.try_emplace(key, empty_history(key));
    for (const auto& [key, h] : months) {
        const auto lines_part = of_lines.find(key);
        for (std::size_t i = 0; i < kHistoryStatuses.size(); ++i) {
            const StatusTotal from_lines =
                lines_part == of_lines.end() ? StatusTotal{} : lines_part->second.totals[i];
            const Posting rest{.month_key = key,
                               .status = kHistoryStatuses[i],
                               .amount = base::Money{h.totals[i].amount.raw - from_lines.amount.raw},
                               .count = h.totals[i].count - from_lines.count};
            if (rest.count == 0 && rest.amount.raw == 0) continue;
            if (add_adjustment(rest) != Status::kOk) return s.message;
        }
    }
    // Read back before it counts.
    JobBook back;
    if (const std::string why = read_pg_store(back); !why.empty()) return why;
    if (back.lines.size() != book.lines.size()) {
        return "the database holds " + std::to_string(back.lines.size()) + " lines after the copy, not " +
               std::to_string(book.lines.size());
    }
    const std::map<std::string, HistoryRecord> read = kept_months(back.history);
    if (read.size() != wanted.size() ||
        !std::equal(read.begin(), read.end(), wanted.begin(), [](const auto& a, const auto& b) {
            return a.first == b.first && encode_history(a.second) == encode_history(b.second);
        })) {
        return "the history read back from the database differs from the job files' history";
    }
    // The planner's figures of the tables as loaded, for the saves that follow.
    if (const pgsql::Result counted = s.db.exec("ANALYZE job_lines, history_adjustments, history_months");
        !counted.ok()) {
        return counted.message();
    }
    if (options.before_commit) {
        if (const std::string why = options.before_commit(); !why.empty()) return why;
    }
    return t.commit() ? "" : s.db.message();
}

Status add_pg_lines(const std::vector<JobRecord>& lines) {
    std::vector<std::string> numbers;
    for (const JobRecord& r : lines) numbers.push_back(job_number_of_line(r));
    return in_transaction("", [&](std::vector<std::string>& months) {
        for (const JobRecord& r : lines) {
            if (const pgsql::Result done = session().db.exec(kInsertLine, line_params(r)); !done.ok()) {
                return failed(done);
            }
        }
        // The months the lines are posted under: those of their jobs' line 0.
        const pgsql::Result touched = session().db.exec(
            "SELECT DISTINCT coalesce(f.month_key, l.month_key) FROM job_lines l LEFT JOIN job_lines f "
            "ON f.job_number = l.job_number AND f.line = 0 WHERE l.job_number = ANY($1::text[])",
            {text_array(numbers)});
        if (!touched.ok()) return failed(touched);
        for (int row = 0; row < touched.rows(); ++row) months.push_back(touched.text(row, 0));
        return Status::kOk;
    });
}

std::string read_pg_snapshot(JobBook& out) {
    PgSession& s = session();
    pgsql::Transaction t(s.db, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    if (!t.begun()) return s.db.message();
    if (const std::string why = read_pg_store(out); !why.empty()) return why;
    return t.commit() ? "" : s.db.message();
}

}  // namespace data
