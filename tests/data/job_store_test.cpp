// The job book on both stores: the same operations give the same statuses,
// records and history on the key files and on PostgreSQL, and the reports
// the same bytes. The database cases skip where PostgreSQL is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <sstream>

#include "base/cp437.h"
#include "data/job_store.h"
#include "data/pg_schema.h"
#include "data/pg_store.h"
#include "job_line.h"
#include "keyfile/file_manager.h"
#include "pgsql/connection.h"
#include "reporting/job_export.h"
#include "reporting/job_status_report.h"
#include "reporting/report_fixture.h"
#include "reporting/work_report.h"
#include "support/pg_other_session.h"
#include "support/pg_server.h"

namespace {

using base::Money;
using base::Status;
using core_test::line;
using data::JobRecord;
using data::KeyLookup;
using data::LineStep;
using data::Walk;
using report_test::Line;

enum class Store { kKeyFiles, kPostgres };

const char* name_of(Store s) { return s == Store::kKeyFiles ? "key files" : "PostgreSQL"; }

// The report fixture's directory and settings, with the job book on one
// store or the other.
class JobStores : public report_test::FiscalYearFromJuly {
protected:
    // Puts the job book on the store, empty; false (with a failure) when
    // it cannot be.
    bool use(Store s) {
        // Both kinds of store are closed first, whichever the last case used, so that the key
        // files are not open when they are removed below. The status is ignored because there may
        // be nothing open to close.
        data::close_pg_store();
        base::ignore_status(data::close_job_files());
        if (s == Store::kKeyFiles) {
            for (const auto& f : data::kJobFileSpecs) std::filesystem::remove(dir / f.name);
            const data::OpenResult opened = data::open_job_files();
            EXPECT_EQ(opened.status, Status::kOk);
            return opened.status == Status::kOk;
        }
        // A new database for each call is what makes the book empty here; nothing is cleared out
        // of an old one.
        const data::PgOpenResult opened = data::open_pg_store(test_support::pg_server().new_database());
        EXPECT_TRUE(opened.ok) << opened.message;
        return opened.ok;
    }
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: it has to
// be expanded in the test body itself, ahead of the first use of the server.
#define LW_NEED_SERVER()                                                                       \
    if (!test_support::pg_server().running()) {                                                \
        GTEST_SKIP() << test_support::pg_server().not_running_reason();                        \
    }

// Writes every field of the record as text, money as its raw integer, so that two records can be
// compared as strings and a mismatch prints all the figures at once.
std::string shown(const JobRecord& r) {
    std::ostringstream out;
    out << r.code << "|" << r.description << "|" << r.status << "|" << r.bid.raw << "|" << r.month << "/" << r.day
        << "/" << r.year << "|" << r.estimated_cost.raw << "," << r.billed.raw << "," << r.costs.raw << ","
        << r.payments.raw << "," << r.cost_to_complete.raw << "," << r.gross_profit.raw;
    return out.str();
}

// What the store holds, walked every way the program walks it: lines by
// code forwards and backwards, jobs by date, the history months (an all-zero
// month is no difference: the key files keep the record a posting made),
// the counts.
std::string book_of() {
    // Each walk starts from one end and then hands the key written by one step to the next. Any
    // status but kOk ends a walk, so a store that stops early gives a shorter text than the other
    // and the comparison fails.
    std::ostringstream out;
    std::string key;
    JobRecord r;
    for (Status rc = data::step_line(LineStep::kFirst, key, r); rc == Status::kOk;
         rc = data::step_line(LineStep::kNext, key, r)) {
        out << "line " << key << " " << shown(r) << "\n";
    }
    for (Status rc = data::step_line(LineStep::kLast, key, r); rc == Status::kOk;
         rc = data::step_line(LineStep::kPrevious, key, r)) {
        out << "back " << key << "\n";
    }
    std::string record;
    for (Status rc = data::step_walk(Walk::kJobDates, LineStep::kFirst, key, record); rc == Status::kOk;
         rc = data::step_walk(Walk::kJobDates, LineStep::kNext, key, record)) {
        out << "date " << key << " " << data::decode_job(record).code << "\n";
    }
    for (Status rc = data::step_walk(Walk::kHistoryMonths, LineStep::kFirst, key, record); rc == Status::kOk;
         rc = data::step_walk(Walk::kHistoryMonths, LineStep::kNext, key, record)) {
        const data::HistoryRecord h = data::decode_history(record);
        if (data::is_all_zero(h)) continue;
        out << "month [" << key << "]";
        for (const auto& t : h.totals) out << " " << t.count << "/" << t.amount.raw;
        out << "\n";
    }
    std::int32_t jobs = 0;
    std::int32_t lines = 0;
    // The operands of << are evaluated from left to right since C++17, so count_jobs_and_lines has
    // filled jobs and lines by the time they are written. Splitting or reordering this chain must
    // keep the call first.
    out << "counts " << base::to_string(data::count_jobs_and_lines(jobs, lines)) << " " << jobs << " " << lines
        << "\n";
    return out.str();
}

// One case: what it does, writing the statuses it meets.
struct Case {
    // A case holds no expected values: it only writes what it meets, and OperationsAgree compares
    // the text of one store with that of the other. The name is there for the failure message.
    const char* name;
    std::function<void(std::ostringstream&)> run;
};

std::string st(Status s) { return base::to_string(s); }

JobRecord with_bid(JobRecord r, std::int64_t bid) {
    r.bid = Money{bid};
    return r;
}

const std::vector<JobRecord> kJobs = {
    line("W940010", 'Y', 1250000, 7, 1993),   line("W940011", ' ', 0, 0, 0),
    line("W940012", 'Y', 50000, 0, 0),        line("W940020", 'N', 125049, 9, 1993),
    line("W940030", 'P', 750000, 3, 1994),    line("W940040", 'L', 0, 0, 1994),
    line("W950013", 'C', 99000, 0, 0),  // a job without its line 0
    line("W950020", 'C', 123456760, 6, 1994),
};

void add_jobs(std::ostringstream& out) {
    for (const JobRecord& r : kJobs) out << "add " << r.code << " " << st(data::add_line(r)) << "\n";
}

// Every case starts on the empty book that use() leaves and adds the jobs itself, so the cases do
// not lean on each other and can be reordered.
const Case kCases[] = {
    {"adds and walks", [](std::ostringstream& out) { add_jobs(out); }},
    {"reads and looks up",
     [](std::ostringstream& out) {
         add_jobs(out);
         JobRecord r;
         out << "read " << st(data::read_line("W940020", r)) << " " << shown(r) << "\n";
         out << "read missing " << st(data::read_line("W999990", r)) << "\n";
         // A key one character short, to land between codes: in code order the first line at or
         // after W94003 is W940030, and the one after that is W940040.
         std::string key = "W94003";
         out << "at or after " << st(data::step_line(LineStep::kAtOrAfter, key, r)) << " " << key << "\n";
         out << "then " << st(data::step_line(LineStep::kNext, key, r)) << " " << key << "\n";
         // X sorts after every code that starts with W, so there is no line at or after it.
         key = "X";
         out << "past the end " << st(data::step_line(LineStep::kAtOrAfter, key, r)) << "\n";
         std::string found;
         out << "last key " << st(data::find_line_key(KeyLookup::kLast, "", found)) << " " << found << "\n";
         out << "key " << st(data::find_line_key(KeyLookup::kEqual, "W940011", found)) << "\n";
         // W940013 falls in the gap between W940012 and W940020, so an equal lookup has nothing to
         // find; W950020 further down is the highest code and has no next.
         out << "no key " << st(data::find_line_key(KeyLookup::kEqual, "W940013", found)) << "\n";
         out << "next key " << st(data::find_line_key(KeyLookup::kNext, "W940011", found)) << " " << found << "\n";
         out << "next of last " << st(data::find_line_key(KeyLookup::kNext, "W950020", found)) << "\n";
         out << "duplicate " << st(data::add_line(kJobs[0])) << "\n";
     }},
    {"changes move the history",
     [](std::ostringstream& out) {
         add_jobs(out);
         JobRecord old_r;
         out << st(data::read_line("W940010", old_r)) << "\n";
         // change_line takes the line as it was and as it will be, so the old record is read from
         // the store first. Status, bid and month all change together here: a Y of 1250000 in
         // 7/1993 becomes a C of 1300000 in 11/1994.
         JobRecord new_r = with_bid(old_r, 1300000);
         new_r.month = 11;
         new_r.year = 1994;
         new_r.status = 'C';
         out << "change line 0 " << st(data::change_line(old_r, new_r)) << "\n";
         out << st(data::read_line("W940012", old_r)) << "\n";
         out << "change line 2 " << st(data::change_line(old_r, with_bid(old_r, 70000))) << "\n";
         out << st(data::read_line("W940040", old_r)) << "\n";
         JobRecord priced = with_bid(old_r, 10000);
         priced.status = 'P';
         out << "L to P " << st(data::change_line(old_r, priced)) << "\n";
         out << st(data::read_line("W940030", old_r)) << "\n";
         // Only the billed and gross profit figures differ from what was read; status, bid and
         // date stay the same. That is why update_line can do with the new record alone, where
         // change_line needs the old one too.
         JobRecord figures = old_r;
         figures.billed = Money{123400};
         figures.gross_profit = Money{-5000};
         out << "figures " << st(data::update_line(figures)) << "\n";
     }},
    {"deletes",
     [](std::ostringstream& out) {
         add_jobs(out);
         out << "delete " << st(data::delete_job("W94001")) << "\n";
         out << "close-out " << st(data::delete_job("W95002", {.keep_history = true})) << "\n";
         out << "no line 0 " << st(data::delete_job("W95001")) << "\n";
         out << "missing " << st(data::delete_job("W99999")) << "\n";
     }},
    {"history out of range refused",
     [](std::ostringstream& out) {
         add_jobs(out);
         // Fills the month almost to the top: there is room for 970000 more, and the bid of
         // 1000000 added next would go 30000 past INT64_MAX. None of the jobs added above is dated
         // 11/1993, so the posting alone sets this up.
         out << "post " << st(data::post_history({"9311", 'Y', Money{INT64_MAX - 970000}, 0})) << "\n";
         JobRecord big = line("W940050", 'Y', 1000000, 11, 1993);
         out << "overflow " << st(data::add_line(big)) << "\n";
         // Both the line and the month are read after the refused add, so an add that was only
         // half undone would show in one of them.
         JobRecord r;
         out << "not added " << st(data::read_line("W940050", r)) << "\n";
         data::HistoryRecord h;
         out << "month " << st(data::read_history("9311", h)) << " " << h.totals[0].amount.raw << "\n";
     }},
};

TEST_F(JobStores, OperationsAgree) {
    LW_NEED_SERVER();
    for (const Case& c : kCases) {
        // Index 0 holds the key files' text and index 1 PostgreSQL's, each made of the case's
        // statuses followed by the whole book. The key files' text stands as the expected value.
        std::string seen[2];
        for (Store s : {Store::kKeyFiles, Store::kPostgres}) {
            ASSERT_TRUE(use(s)) << name_of(s);
            std::ostringstream out;
            c.run(out);
            seen[s == Store::kKeyFiles ? 0 : 1] = out.str() + book_of();
        }
        EXPECT_EQ(seen[1], seen[0]) << c.name;
    }
}

TEST_F(JobStores, ReportsAndExportsByteForByte) {
    LW_NEED_SERVER();
    // The lines are added out of code order, so the order in a report has to come from the store.
    // With a fiscal year from July, 1994 runs from 7/1/1993 to 6/30/1994: the first two lines fall
    // one day outside it at either end, and the kitchen job falls on its first day.
    const std::vector<Line> lines = {
        Line{"W93001" "0", "Fence before the year", 'Y', 100000, 6, 30, 1993},
        Line{"W95001" "0", "Patio after the year", 'P', 200000, 7, 1, 1994},
        Line{"W94001" "0", "Kitchen for Brown", 'Y', 1250000, 7, 1, 1993,
             {900000, 600000, 450000, 500000, 450000, -20000}},
        Line{"W94001" "1", "  new cabinets", ' ', 0, 0, 0, 0, {}},
        Line{"W94001" "3", "  extra: pantry", 'Y', 50000, 0, 0, 0, {30000}},
        Line{"W94002" "0", "Porch repairs", 'N', 125049, 9, 3, 1993},
        Line{"W94003" "0", "Office fit-out", 'Y', 250000, 3, 21, 1994, {200000, 250000, 210000, 250000, 0, 40000}},
        Line{"W94005" "0", "Basement, Oak Road", 'C', 123456760, 6, 14, 1994,
             {100000000, 123456760, 99000000, 123456760, 0, 23456760}},
        Line{"W94006" "0", "Shed", 'L', 0, 0, 0, 0},
    };
    using Write = std::function<reporting::ReportOutcome(const reporting::ReportSetting&)>;
    // The lambdas bring all four writers to one signature; the exports need only the device name
    // out of the setting.
    const std::pair<const char*, Write> reports[] = {
        {"job status",
         [](const reporting::ReportSetting& s) {
             return reporting::write_job_status_report(
                 s, {.tagged = {true, true, true, true, true}, .fiscal_year = 1994});
         }},
        {"work, combined",
         [](const reporting::ReportSetting& s) {
             return reporting::write_work_report(
                 s, {.type = reporting::WorkReportType::kCombined, .fiscal_year = 1994});
         }},
        {"export of lines",
         [](const reporting::ReportSetting& s) { return reporting::export_job_lines(s.device_name); }},
        {"export of history",
         [](const reporting::ReportSetting& s) { return reporting::export_history(s.device_name); }},
    };
    // The key files must come first in the loop below: their output is kept here under the
    // report's name and is what the PostgreSQL output is held against.
    std::map<std::string, std::string> on_key_files;
    for (Store s : {Store::kKeyFiles, Store::kPostgres}) {
        ASSERT_TRUE(use(s));
        for (const Line& l : lines) ASSERT_EQ(data::add_line(report_test::record_of(l)), Status::kOk) << l.code;
        for (const auto& [name, write] : reports) {
            // The same fixed date goes into every run, so neither the day of the test nor the
            // setting can make the two outputs differ.
            const reporting::ReportOutcome out = write(to_file({8, 15, 1994}));
            ASSERT_TRUE(out.ok) << name << ": " << out.message;
            if (s == Store::kKeyFiles) {
                on_key_files[name] = written();
            } else {
                // EXPECT_TRUE on the comparison keeps a failure to one short line; EXPECT_EQ would
                // print both reports in full.
                EXPECT_TRUE(written() == on_key_files[name]) << name << " differs on " << name_of(s);
            }
        }
    }
}

TEST_F(JobStores, TextsRoundTripThroughTheDatabase) {
    LW_NEED_SERVER();
    ASSERT_TRUE(use(Store::kPostgres));
    // Texts that would end a quoted SQL string, act as a format or look like an escape or a
    // parameter. They have to come back as plain data, character for character.
    std::vector<std::string> texts = {"'); DROP TABLE jobs; --", "'); DROP TABLE job_lines; --", "%s%n%x",
                                      "\\x00 $1 \"quoted\""};
    std::string every;
    // Every byte value but zero, cut into pieces of the description's size: 255 bytes in pieces of
    // 39 make six full ones and one of 21, which is padded below. With the four texts above that
    // gives 11 lines.
    for (int c = 1; c < 256; ++c) every += static_cast<char>(c);
    for (std::size_t at = 0; at < every.size(); at += data::kDescriptionSize) {
        texts.push_back(every.substr(at, data::kDescriptionSize));
    }
    std::vector<JobRecord> added;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The two digits of i go into the job part of the code and the line digit stays 0, so each
        // text becomes a job of its own: i = 10 gives W961000.
        JobRecord r = line("W96" + std::string(1, static_cast<char>('0' + i / 10)) +
                               std::string(1, static_cast<char>('0' + i % 10)) + "00",
                           'P', 1, 5, 1996);
        r.description = data::padded_text(texts[i], data::kDescriptionSize);
        ASSERT_EQ(data::add_line(r), Status::kOk) << i << " " << data::pg_store_message();
        added.push_back(r);
    }
    for (const JobRecord& r : added) {
        JobRecord back;
        ASSERT_EQ(data::read_line(r.code, back), Status::kOk);
        EXPECT_TRUE(back == r) << r.code;
    }
    std::int32_t jobs = 0;
    std::int32_t lines = 0;
    // The count is a second check that the table is still there and holds exactly the lines added.
    ASSERT_EQ(data::count_jobs_and_lines(jobs, lines), Status::kOk);
    EXPECT_EQ(lines, static_cast<std::int32_t>(texts.size()));
}

// The database hands money and dates back in its binary form: every figure
// exact to the ten-thousandth at both ends of its range, the calendar's
// turns of month, year and century, and a date that is no calendar date.
TEST_F(JobStores, FiguresAndDatesRoundTripThroughTheDatabase) {
    LW_NEED_SERVER();
    ASSERT_TRUE(use(Store::kPostgres));
    const std::vector<std::int64_t> figures = {0,         1,         -1,         5000,      -5000,
                                               9999,      10000,     -10000,     100000000, 123456789,
                                               -98765432, INT64_MAX, INT64_MIN,  1000000000000,
                                               INT64_MAX - 9999};
    struct Date {
        int month, day, year;
    };
    // 1900 has no leap day and 2000 has one, so the days around the end of February are tried in
    // both. Month 13, February 30 and the zero dates are no calendar dates, yet they must come
    // back just as they went in.
    const std::vector<Date> dates = {{1, 1, 1900},  {2, 28, 1900}, {3, 1, 1900},  {12, 31, 1999}, {1, 1, 2000},
                                     {2, 29, 2000}, {3, 1, 2000},  {2, 29, 1996}, {12, 31, 2100}, {0, 0, 1994},
                                     {13, 5, 1994}, {2, 30, 1995}, {0, 0, 0}};
    std::vector<JobRecord> added;
    // The longer list sets the number of records and the shorter one starts over: with 15 figures
    // and 13 dates, records 13 and 14 take the first two dates again.
    const std::size_t cases = std::max(figures.size(), dates.size());
    for (std::size_t i = 0; i < cases; ++i) {
        // Adding 100 and dropping the first digit pads i to two places: 3 becomes 103, then 03,
        // and the code W970300. Codes therefore rise in the order of adding, which the walk at the
        // end relies on; this holds for i below 100.
        JobRecord r = line("W97" + std::to_string(100 + i).substr(1) + "00", 'L', 0, 0, 0);
        const Date d = dates[i % dates.size()];
        r.month = static_cast<std::int16_t>(d.month);
        r.day = static_cast<std::int16_t>(d.day);
        r.year = static_cast<std::int16_t>(d.year);
        base::Money* money[] = {&r.bid,      &r.estimated_cost,   &r.billed,      &r.costs,
                                &r.payments, &r.cost_to_complete, &r.gross_profit};
        // Each record starts one figure further on, so over the 15 records every figure passes
        // through every money field. Record 12, for example, has INT64_MIN as its bid and,
        // wrapping round to index 3, 5000 as its gross profit.
        for (std::size_t m = 0; m < std::size(money); ++m) {
            *money[m] = Money{figures[(i + m) % figures.size()]};
        }
        ASSERT_EQ(data::add_line(r), Status::kOk) << shown(r) << " " << data::pg_store_message();
        added.push_back(r);
    }
    for (const JobRecord& r : added) {
        JobRecord back;
        ASSERT_EQ(data::read_line(r.code, back), Status::kOk);
        EXPECT_EQ(shown(back), shown(r));
    }
    std::string key;
    JobRecord walked;
    std::size_t at = 0;
    // The same records are checked again by walking, as a step may fetch a line differently from
    // read_line. The count at goes up after each step, is tested before it is used as an index,
    // and must end at the full number, so neither an extra nor a missing line gets by.
    for (Status rc = data::step_line(LineStep::kFirst, key, walked); rc == Status::kOk;
         rc = data::step_line(LineStep::kNext, key, walked), ++at) {
        ASSERT_LT(at, added.size());
        EXPECT_EQ(shown(walked), shown(added[at]));
    }
    EXPECT_EQ(at, added.size());
}

TEST(PgStoreOpen, RefusedWithAClearMessageAndNoPassword) {
    LW_NEED_SERVER();
    test_support::PgServer& server = test_support::pg_server();
    ASSERT_EQ(server.run_sql("postgres", "CREATE DATABASE clerks_book OWNER clerk"), "");
    struct Refusal {
        const char* name;
        std::string conninfo;
        const char* says;
    };
    // One password, unlike anything else in the messages, goes into every refused case, so a
    // single search shows whether a message repeats it.
    const std::string wrong = "Wr0ng-Pass-77";
    // The cases fail at different stages: the server turns the login down, no server is found (in
    // both forms of connection string), or the string cannot be parsed because its quote is never
    // closed.
    const Refusal cases[] = {
        {"wrong password", server.conninfo("clerks_book", "clerk", wrong), "password authentication failed"},
        {"unreachable server", "host=/nonexistent/socket port=5 dbname=x user=clerk password=" + wrong,
         "cannot be reached"},
        {"URI with a wrong password", "postgresql://clerk:" + wrong + "@/clerks_book?host=/nonexistent", "cannot be reached"},
        {"not a connection string", "host='unterminated password=" + wrong, "not a connection string"},
    };
    for (const Refusal& c : cases) {
        const data::PgOpenResult r = data::open_pg_store(c.conninfo);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_NE(r.message.find(c.says), std::string::npos) << c.name << ": " << r.message;
        EXPECT_EQ(r.message.find(wrong), std::string::npos) << c.name << ": " << r.message;
        // The addresses are compared, so this asks for the very same object: a refused open must
        // leave the key files as the job store.
        EXPECT_EQ(&data::job_store(), &data::keyfile_store()) << c.name;
    }
    // The right password comes last, to show that the earlier refusals were due to what each case
    // got wrong and that a failed open does not stand in the way of a later one.
    const data::PgOpenResult right = data::open_pg_store(server.conninfo("clerks_book", "clerk", test_support::kClerkPassword));
    EXPECT_TRUE(right.ok) << right.message;
    data::close_pg_store();
    EXPECT_EQ(pgsql::shown_conninfo(server.conninfo("clerks_book", "clerk", test_support::kClerkPassword))
                  .find(test_support::kClerkPassword),
              std::string::npos);
}

// Sessions work side by side; one that wants the job book alone gets it
// only when nobody else is in, keeps new ones out, and a session's lock
// goes with its connection however it ends.
TEST(PgStoreOpen, SessionsSideBySideAndAloneOnlyWhenNobodyElseIsIn) {
    LW_NEED_SERVER();
    const std::string book = test_support::pg_server().new_database();
    {
        // The first open sets up the tables in the new database, so the other session below comes
        // into a book that is already there.
        const data::PgOpenResult first = data::open_pg_store(book);
        ASSERT_TRUE(first.ok) << first.message;
        data::close_pg_store();
    }
    test_support::OtherPgSession anna(book, "anna", "office-pc");
    ASSERT_TRUE(anna.in());
    const data::PgOpenResult second = data::open_pg_store(book);
    ASSERT_TRUE(second.ok) << second.message;
    std::string others;
    EXPECT_EQ(data::hold_job_book_alone(others), Status::kAccessDenied);
    // rfind with position 0 tests only the start of the text; what follows the bracket is left out
    // of the check.
    EXPECT_EQ(others.rfind("anna on office-pc (", 0), 0u) << others;
    anna.close();
    EXPECT_EQ(data::hold_job_book_alone(others), Status::kOk);
    EXPECT_EQ(others, "");
    {
        // This connection asks for the shared lock with the try form, which answers at once; the
        // waiting form would hang the test while the book is held alone. The answer turns from f
        // to t once release_job_book has run.
        pgsql::Connection late;
        ASSERT_TRUE(late.open(book, "late"));
        EXPECT_EQ(late.exec("SELECT pg_try_advisory_lock_shared(19543, 1)").text(0, 0), "f");
        data::release_job_book();
        EXPECT_EQ(late.exec("SELECT pg_try_advisory_lock_shared(19543, 1)").text(0, 0), "t");
    }
    data::close_pg_store();

    test_support::OtherPgSession bo(book, "bo", "shop");
    // The store has to be closed before this line: pg_advisory_lock waits for as long as another
    // session holds the lock in shared mode.
    ASSERT_EQ(bo.run("SELECT pg_advisory_lock(19543, 1)"), "");  // as while bo has the book alone
    const data::PgOpenResult kept_out = data::open_pg_store(book);
    EXPECT_FALSE(kept_out.ok);
    EXPECT_EQ(kept_out.message.rfind("The job book is in use by bo on shop (", 0), 0u) << kept_out.message;
    EXPECT_NE(kept_out.message.find(") alone; try again when that is done."), std::string::npos) << kept_out.message;
    EXPECT_EQ(&data::job_store(), &data::keyfile_store());
    // A session-level advisory lock ends with its connection, so closing is enough and no unlock
    // is sent.
    bo.close();
    const data::PgOpenResult after = data::open_pg_store(book);
    EXPECT_TRUE(after.ok) << after.message;
    data::close_pg_store();
}

TEST(PgStoreOpen, NewerSchemaRefused) {
    LW_NEED_SERVER();
    const std::string book = test_support::pg_server().new_database();
    // This open creates schema_version in the new database; the store is then closed, and a plain
    // connection adds a version from the future before the next open.
    ASSERT_TRUE(data::open_pg_store(book).ok);
    data::close_pg_store();
    pgsql::Connection c;
    ASSERT_TRUE(c.open(book, "test"));
    ASSERT_TRUE(c.exec("INSERT INTO schema_version (version) VALUES (99)").ok());
    const data::PgOpenResult r = data::open_pg_store(book);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "The database holds the job book of a newer Ledgerwick (schema version 99; this one knows "
                         "up to " + std::to_string(data::kPgSchemaVersion) + ").");
}

// A server that goes away mid-session: each operation fails with a status
// and the server's reason, nothing is acknowledged, and the session still
// closes cleanly.
TEST(PgStoreOpen, ServerGoneFailsEachOperationAndClosesCleanly) {
    LW_NEED_SERVER();
    // A server of its own, because it is stopped halfway through: stopping the shared one would
    // take it away from the other tests. The pointer lets reset() choose the moment.
    auto own = std::make_unique<test_support::PgServer>();
    ASSERT_TRUE(own->running()) << own->not_running_reason();
    ASSERT_TRUE(data::open_pg_store(own->new_database()).ok);
    // This line is stored while the server is still up, so the failed read of it further down can
    // only come from the lost server and not from a missing line.
    ASSERT_EQ(data::add_line(line("W970010", 'P', 1000, 3, 1997)), Status::kOk);
    own.reset();
    EXPECT_EQ(data::add_line(line("W970020", 'P', 1000, 3, 1997)), Status::kNotReady);
    EXPECT_FALSE(data::pg_store_message().empty());
    JobRecord r;
    EXPECT_EQ(data::read_line("W970010", r), Status::kNotReady);
    std::string key;
    EXPECT_EQ(data::step_line(LineStep::kFirst, key, r), Status::kNotReady);
    // Closing reports kOk although the server is gone, and the key files are the job store again
    // afterwards, so the next test does not start on a dead connection.
    EXPECT_EQ(data::close_job_files(), Status::kOk);
    EXPECT_EQ(&data::job_store(), &data::keyfile_store());
}

}  // namespace
