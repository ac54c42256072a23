// lwtool export: the job lines read back from the CSV give every field as
// stored, quotes, commas, formula-like texts and CP437 characters included;
// one row a record; the history's months and totals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/money.h"
#include "base/status.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "keyfile/file_manager.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

using Row = std::vector<std::string>;

// RFC 4180 as a spreadsheet reads it: rows end in CR LF, a quoted field may
// hold commas, doubled quotes and line ends.
std::vector<Row> parse_csv(const std::string& text) {
    std::vector<Row> rows;
    Row row;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Tested before the closing quote, since both begin with the same character. Two
            // quotes in a quoted field give one, and the second is stepped over.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(field);
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row.push_back(field);
            rows.push_back(row);
            row.clear();
            field.clear();
            ++i;
        } else {
            // A CR or LF that is not part of a CR LF pair lands here and is kept as text.
            field += c;
        }
    }
    // Text left over means that the last row had no line end. That row is not in the result.
    EXPECT_TRUE(field.empty() && row.empty()) << "the last row ends in CR LF";
    return rows;
}

// A text field as stored: the formula guard's "'" dropped, CP437 again,
// padded to its width.
std::string stored_text(const std::string& utf8, std::size_t width) {
    // Only one apostrophe is dropped. The stored text '94 porch must therefore be exported as ''94
    // porch to come back whole.
    const std::string text = !utf8.empty() && utf8.front() == '\'' ? utf8.substr(1) : utf8;
    return data::padded_text(base::to_cp437(text), width);
}

// A text that does not parse fails the test but gives zero, so the remaining fields are still
// compared.
base::Money money(const std::string& text) {
    const std::optional<base::Money> m = base::money_parse(text);
    EXPECT_TRUE(m.has_value()) << text;
    return m.value_or(base::Money{});
}

// The amounts come from one figure but differ, so swapped columns show up: 12345 gives billed
// 12346, costs -12345, payments 37035 and cost to complete 24690. Amounts count ten-thousandths,
// so -35000 is -3.50.
data::JobRecord line(const std::string& code, const std::string& description, char status, std::int64_t bid,
                     int month, int day, int year, std::int64_t figure) {
    data::JobRecord r;
    r.code = code;
    r.description = data::padded_text(description, data::kDescriptionSize);
    r.status = status;
    r.bid = base::Money{bid};
    r.month = static_cast<std::int16_t>(month);
    r.day = static_cast<std::int16_t>(day);
    r.year = static_cast<std::int16_t>(year);
    r.estimated_cost = base::Money{figure};
    r.billed = base::Money{figure + 1};
    r.costs = base::Money{-figure};
    r.payments = base::Money{figure * 3};
    r.cost_to_complete = base::Money{figure + 12345};
    r.gross_profit = base::Money{-35000};
    return r;
}

TEST(ExportCommand, JobLinesReadBackAsStored) {
    test_support::TempDir dir;
    // The code is a six-character job number and one digit for the line. Some literals are split
    // because a hex escape takes in every hex digit that follows: \xAB and 1 written together
    // would be read as one number.
    const std::vector<data::JobRecord> lines = {
        line("W94001"
             "0",
             "Kitchen, \"Brown\" \xAB"
             "1\xAB"
             "2 bath",
             'Y', 125000000, 3, 21, 1994, 9000000),
        line("W94001"
             "1",
             "=SUM(A1:A9)", ' ', 0, 0, 0, 0, 0),
        line("W94001"
             "2",
             "-extra: pantry, 2\" trim", 'Y', 500000, 0, 0, 0, 12345),
        line("W94002"
             "0",
             "'94 porch", 'P', 1, 12, 31, 1999, 5),
        line("W94003"
             "0",
             "@home\r\nline two", 'N', -35000, 1, 1, 2000, 7),
        line("-94004"
             "0",
             "+ stairs \x9B caf\x82", 'C', 99999999, 6, 14, 1994, 1),
    };
    {
        // The files are closed and the old directory is back before lwtool runs, so it reads what
        // is on disk and finds it by the path it is given.
        test_support::ChangeDir cd{dir.path()};
        ASSERT_EQ(keyfile::start_index_manager(3, 2), base::Status::kOk);
        ASSERT_EQ(data::open_job_files().status, base::Status::kOk);
        for (const data::JobRecord& r : lines) ASSERT_EQ(data::add_line(r), base::Status::kOk) << r.code;
        base::ignore_status(data::close_job_files());
        base::ignore_status(keyfile::end_index_manager());
    }
    const test_support::CommandRun run =
        test_support::run_command(std::string(LW_BINARY_DIR) + "/app/lwtool export jobs " + dir.str());
    ASSERT_EQ(run.status, 0) << run.output;
    // The three bytes are dropped before parsing, or they would become part of the first column's
    // name.
    ASSERT_EQ(run.output.substr(0, 3), "\xEF\xBB\xBF") << "the byte order mark";
    const std::vector<Row> rows = parse_csv(run.output.substr(3));
    ASSERT_EQ(rows.size(), lines.size() + 1) << "a header and a row a record";
    EXPECT_EQ(rows[0][0], "job number");
    // Rows come in job-code order: "-94004" sorts first.
    std::vector<data::JobRecord> in_order = {lines[5], lines[0], lines[1], lines[2], lines[3], lines[4]};
    for (std::size_t i = 0; i < in_order.size(); ++i) {
        const data::JobRecord& want = in_order[i];
        const Row& r = rows[i + 1];
        SCOPED_TRACE(want.code);
        ASSERT_EQ(r.size(), 12u);
        data::JobRecord got;
        // Job number and line digit are separate columns. Only the number is padded, to six,
        // before the two are joined again.
        got.code = stored_text(r[0], 6) + r[1];
        got.description = stored_text(r[2], data::kDescriptionSize);
        got.status = stored_text(r[3], 1)[0];
        got.bid = money(r[4]);
        // A line without a date has an empty field, and month, day and year keep their initial
        // values. Otherwise the year is at position 0, the month at 5 and the day at 8.
        if (!r[5].empty()) {
            got.year = static_cast<std::int16_t>(std::stoi(r[5].substr(0, 4)));
            got.month = static_cast<std::int16_t>(std::stoi(r[5].substr(5, 2)));
            got.day = static_cast<std::int16_t>(std::stoi(r[5].substr(8, 2)));
        }
        got.estimated_cost = money(r[6]);
        got.billed = money(r[7]);
        got.costs = money(r[8]);
        got.payments = money(r[9]);
        got.cost_to_complete = money(r[10]);
        got.gross_profit = money(r[11]);
        // Compares whole records, so a field that the export dropped or changed fails here.
        EXPECT_EQ(got, want);
    }
    EXPECT_EQ(rows[1][2], "'+ stairs ¢ café");
    // The text starts with a plus sign, so it carries the apostrophe, and its CP437 bytes \x9B and
    // \x82 have become ¢ and é in UTF-8.
    EXPECT_EQ(rows[2][4], "12500.00");
    EXPECT_EQ(rows[2][11], "-3.50");
    EXPECT_EQ(rows[4][6], "1.2345") << "four decimals where the amount has them";

    const test_support::CommandRun history =
        test_support::run_command(std::string(LW_BINARY_DIR) + "/app/lwtool export history " + dir.str());
    ASSERT_EQ(history.status, 0);
    const std::vector<Row> months = parse_csv(history.output.substr(3));
    // In month-key order: January 2000, March 1994 (with the priced
    // continuation line of its job), June 1994, December 1999.
    ASSERT_EQ(months.size(), 5u);
    // After key, year and month come a count and an amount for each of Y, N, P and C. The key has
    // a two-digit year, so 2000 sorts ahead of 1994.
    EXPECT_EQ(months[1], (Row{"001", "00", "1", "0", "0.00", "1", "-3.50", "0", "0.00", "0", "0.00"}));
    EXPECT_EQ(months[2], (Row{"943", "94", "3", "1", "12550.00", "0", "0.00", "0", "0.00", "0", "0.00"}));
    // The key's month is not padded, so December has four characters where March has three. A bid
    // of 1 is the smallest amount, 0.0001.
    EXPECT_EQ(months[4], (Row{"9912", "99", "12", "0", "0.00", "0", "0.00", "1", "0.0001", "0", "0.00"}));

    // Covers a missing kind, a missing directory, an unknown kind, an option that export does not
    // take and an option without its value. DIR is replaced by the real directory, so a bad path
    // cannot be the reason for the refusal.
    for (const char* refused : {"export", "export jobs", "export invoices DIR", "export jobs DIR --port LPT1",
                                "export history DIR --out"}) {
        std::string args = refused;
        if (const std::size_t at = args.find("DIR"); at != std::string::npos) args.replace(at, 3, dir.str());
        EXPECT_EQ(test_support::run_command(std::string(LW_BINARY_DIR) + "/app/lwtool " + args).status, 2)
            << refused;
    }
}

}  // namespace
