// The rows of an import judged on their own: the amounts, dates and texts
// spreadsheets write, and a table of bad rows, each refused with its row,
// its column and the reason, while the good rows around it pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/csv_values.h"
#include "data/job_import.h"
#include "data/job_keys.h"

namespace {

constexpr const char* kExportHeader =
    "job number,line,description,status,bid amount,bid date,estimated cost,billed to date,costs to date,"
    "payments to date,estimated cost to complete,estimated gross profit\r\n";

TEST(CsvValues, AmountsAsTheExportAndSpreadsheetsWriteThem) {
    const struct {
        const char* text;
        std::int64_t raw;
    } good[] = {
        {"", 0},
        {"12500.00", 125'000'000},
        {"12,500.5", 125'005'000},
        {" $12,500.00 ", 125'000'000},
        {"1234567.1234", 12'345'671'234},
        {"0.00005", 1},  // the fifth decimal rounds half away from zero
        {"-0.00005", -1},
        {"0.00004999", 0},
        {"-3.50", -35'000},
        {"$-3.50", -35'000},
        {"-$3.50", -35'000},
        {"(1,234.50)", -12'345'000},
        {"($1,234.50)", -12'345'000},
        {"$(1,234.50)", -12'345'000},
        {"\xE2\x82\xAC 99", 990'000},
        {"99 \xE2\x82\xAC", 990'000},
        {"\xC2\xA3"
         "5",
         50'000},
        {".5", 5'000},
        {"922337203685477.5807", 9'223'372'036'854'775'807},
    };
    for (const auto& g : good) {
        const data::MoneyReading m = data::read_csv_money(g.text);
        ASSERT_TRUE(m.amount.has_value()) << g.text << ": " << m.why;
        EXPECT_EQ(m.amount->raw, g.raw) << g.text;
    }
    for (const char* bad : {"12.500,00", "1,23,456", "12,50", "abc", "$", "--5", "(-5)", "-$(5)", "5-",
                            "1 000", "1e5", "922337203685477.5808", "99999999999999999999"}) {
        const data::MoneyReading m = data::read_csv_money(bad);
        EXPECT_FALSE(m.amount.has_value()) << bad;
        EXPECT_NE(m.why, "") << bad;
    }
    EXPECT_EQ(data::read_csv_money("99999999999999999999").why,
              "\"99999999999999999999\" is beyond the amounts a job line holds");
}

TEST(CsvValues, DatesInIsoFormAndMonthDayYear) {
    const struct {
        const char* text;
        int month, day, year;
    } good[] = {{"1994-03-21", 3, 21, 1994}, {"3/21/1994", 3, 21, 1994},    {"03/07/1994", 3, 7, 1994},
                {"2/29/2000", 2, 29, 2000},  {" 1994-12-01 ", 12, 1, 1994}, {"", 0, 0, 0}};
    for (const auto& g : good) {
        const data::DateReading d = data::read_csv_date(g.text);
        EXPECT_EQ(d.why, "") << g.text;
        EXPECT_EQ(std::vector<int>({d.month, d.day, d.year}), std::vector<int>({g.month, g.day, g.year}))
            << g.text;
    }
    for (const char* bad : {"21.03.1994", "3/21/94", "1994-3-21", "1994/03/21", "2/29/1900", "13/1/1994",
                            "1994-02-30", "1/1/1899", "March 3, 1994"})
        EXPECT_NE(data::read_csv_date(bad).why, "") << bad;
}

TEST(CsvValues, TextBecomesCp437OrIsRefusedNeverChanged) {
    EXPECT_EQ(data::read_csv_text("M\xC3\xBCller \xE2\x95\x94\xE2\x95\x90").cp437, "M\x81ller \xC9\xCD");
    EXPECT_EQ(data::read_csv_text("'=SUM(A1)").cp437, "=SUM(A1)");
    EXPECT_EQ(data::read_csv_text("''quoted").cp437, "'quoted");
    EXPECT_EQ(data::read_csv_text("5 \xE2\x82\xAC").why,
              "the character \"\xE2\x82\xAC\" (U+20AC) cannot be kept in the job file");
    EXPECT_EQ(data::read_csv_text("a\r\nb").why, "a line break (U+000D) cannot be kept in the job file");
    EXPECT_EQ(data::read_csv_text("a\tb").why, "a tab (U+0009) cannot be kept in the job file");
    EXPECT_EQ(data::read_csv_text("\xC2\x81").why,
              "the control character (U+0081) cannot be kept in the job file");
    EXPECT_EQ(data::read_csv_text("\xC3").why, "the text is not valid UTF-8");
}

TEST(JobImportRows, EveryBadRowIsRefusedWithItsRowColumnAndReason) {
    const struct {
        const char* row;
        const char* column;
        const char* reason;
        std::int64_t refused_rows = 1;  // the case's rows refused, the last one for this reason
        std::int64_t refused_at = 0;    // the row refused for it; 0 for the case's last
    } bad[] = {
        {"W9401,0,Short number,P,100,1994-03-21,,,,,,", "A (job number)",
         "\"W9401\" is not a job number of the form Wyy### (a letter and five digits)"},
        {"9W4001,0,Digit first,P,100,1994-03-21,,,,,,", "A (job number)",
         "\"9W4001\" is not a job number of the form Wyy### (a letter and five digits)"},
        {",0,No number,P,100,1994-03-21,,,,,,", "A (job number)", "the job number is missing"},
        {"W94003,10,Line ten,P,100,1994-03-21,,,,,,", "B (line)", "\"10\" is not a line number from 0 to 9"},
        {"W94004,0,,P,100,1994-03-21,,,,,,", "C (description)", "the description is empty"},
        {"W94005,0,A description of forty characters long..,P,100,1994-03-21,,,,,,", "C (description)",
         "the description is 40 characters long, 39 at most"},
        {"W94006,0,Euro \xE2\x82\xAC,P,100,1994-03-21,,,,,,", "C (description)",
         "the character \"\xE2\x82\xAC\" (U+20AC) cannot be kept in the job file"},
        {"W94007,0,Status X,X,100,1994-03-21,,,,,,", "D (status)", "\"X\" is not a status: L, P, N, Y or C"},
        {"W94008,0,Blank status on line 0,,100,1994-03-21,,,,,,", "D (status)",
         "\"\" is not a status: L, P, N, Y or C"},
        {"W94009,0,Two letters,PY,100,1994-03-21,,,,,,", "D (status)",
         "\"PY\" is not a status: L, P, N, Y or C"},
        {"W94010,0,Bad amount,P,\"12.500,00\",1994-03-21,,,,,,", "E (bid amount)",
         "\"12.500,00\" is not an amount"},
        {"W94011,0,Logged with a bid,L,100,,,,,,,", "E (bid amount)",
         "a line of status L carries no bid amount"},
        {"W94012,0,No date,P,100,,,,,,,", "F (bid date)", "a line 0 of status P needs its bid date"},
        {"W94013,0,Bad date,Y,100,1994-02-30,,,,,,", "F (bid date)",
         "\"1994-02-30\" is not a date of the calendar from 1900 to 2100"},
        {"W94014,0,Logged with a date,L,,1994-03-21,,,,,,", "F (bid date)",
         "a line of status L carries no bid date"},
        {"W94015,0,Line 0,P,100,1994-03-21,,,,,,\r\nW94015,1,Dated line 1,P,5,1994-03-21,,,,,,",
         "F (bid date)", "lines 1 to 9 carry no date"},
        {"W94016,0,Bad figure,C,100,1994-03-21,80,90,(x),,,", "I (costs to date)",
         "\"(x)\" is not an amount"},
        {"W94017,0,Extra field,C,100,1994-03-21,,,,,,,surplus", "M",
         "the row has more fields than the header row names"},
        {"W94018,0,Twice,P,100,1994-03-21,,,,,,\r\nW94018,0,Twice,P,100,1994-03-21,,,,,,", "A (job number)",
         "job W94018 line 0 is also in row 3"},
        {"W94019,1,No line 0,,,,,,,,,", "B (line)",
         "line 0 of job W94019 is neither on file nor in an earlier row"},
        {"W94020,0,Refused line 0,P,100,,,,,,,\r\nW94020,1,After it,,,,,,,,,", "B (line)",
         "line 0 of job W94020 (row 3) is refused", 2},
        {"W94021,1,Before its line 0,,,,,,,,,\r\nW94021,0,Line 0,P,100,1994-03-21,,,,,,", "B (line)",
         "line 0 of job W94021 is neither on file nor in an earlier row", 1, 3},
        {"W94022,0,Huge,P,900000000000000,1994-03-21,,,,,,\r\nW94023,0,Huge "
         "too,P,900000000000000,1994-03-02,,,,,,",
         "E (bid amount)", "the bid history of month \"943 \" would go beyond what it can hold"},
    };
    const std::string good_before = "A94001,0,Good before,P,100.00,1994-03-21,80.00,,,,,\r\n";
    const std::string good_after =
        "A94002,0,Good after,C,1,3/21/1994,,,,,,\r\nA94002,1,Its line 1,,,,,,,,,\r\n";
    for (const auto& b : bad) {
        SCOPED_TRACE(b.row);
        const std::string csv = std::string(kExportHeader) + good_before + b.row + "\r\n" + good_after;
        const data::ImportPlan plan = data::plan_job_import(csv, {.no_job_files = true});
        ASSERT_EQ(plan.failure, "");
        EXPECT_EQ(plan.refused_rows, b.refused_rows);
        ASSERT_EQ(plan.refusals.size(), static_cast<std::size_t>(b.refused_rows));
        const data::ImportRefusal& r = plan.refusals.back();
        // The refused row is the bad case's last; the good ones pass around it.
        const std::int64_t case_rows = std::string(b.row).find("\r\n") == std::string::npos ? 1 : 2;
        EXPECT_EQ(r.row, b.refused_at != 0 ? b.refused_at : 2 + case_rows);
        EXPECT_EQ(r.column, b.column);
        EXPECT_EQ(r.reason, b.reason);
        EXPECT_EQ(plan.rows, 3 + case_rows);
        ASSERT_EQ(plan.lines.size(), static_cast<std::size_t>(3 + case_rows - b.refused_rows));
        EXPECT_EQ(data::job_code_of(plan.lines.front()), "A940010");
        EXPECT_EQ(data::job_code_of(plan.lines.back()), "A940021");
    }
}

TEST(JobImportRows, ReportsEveryReasonOfARowInColumnOrderAndRowsInFileOrder) {
    const std::string csv = std::string(kExportHeader) +
                            "W94001,0,,Q,abc,13/1/1994,,,,,,\r\n"
                            "W94002,0,Fine,P,1,1994-01-01,,,,,,\r\n"
                            "W94001,0,Again,P,1,1994-01-01,,,,,,\r\n";
    const data::ImportPlan plan = data::plan_job_import(csv, {.no_job_files = true});
    std::vector<std::string> texts;
    for (const data::ImportRefusal& r : plan.refusals) texts.push_back(data::refusal_text(r));
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  "row 2, column C (description): the description is empty",
                  "row 2, column D (status): \"Q\" is not a status: L, P, N, Y or C",
                  "row 2, column E (bid amount): \"abc\" is not an amount",
                  "row 2, column F (bid date): \"13/1/1994\" is not a date of the calendar from 1900 to 2100",
                  "row 4, column A (job number): job W94001 line 0 is also in row 2",
              }));
    EXPECT_EQ(plan.refused_rows, 2);
    EXPECT_EQ(data::import_summary(plan, data::ImportOutcome::kNothingWritten),
              "3 rows read (UTF-8, commas): nothing imported, 2 rows refused.");
}

TEST(JobImportRows, HeaderNamesMatchWithoutCaseBlanksOrPunctuation) {
    const std::string csv =
        "\"JOB #\";Line No.;Client;DESCRIPTION;Job-Status;Amount;\"Bid\nDate\";Est. Cost\n"
        "w94001;;Smith;Kitchen;p;\"$1,250.00\";3/21/1994;(5.25)\n";
    const data::ImportPlan plan = data::plan_job_import(csv, {.no_job_files = true});
    ASSERT_EQ(plan.failure, "");
    ASSERT_EQ(plan.refusals.size(), 0u) << data::refusal_text(plan.refusals.front());
    ASSERT_EQ(plan.lines.size(), 1u);
    const data::JobRecord& r = plan.lines.front();
    EXPECT_EQ(r.code, "W940010");
    EXPECT_EQ(r.description, data::padded_text("Kitchen", data::kDescriptionSize));
    EXPECT_EQ(r.status, 'P');
    EXPECT_EQ(r.bid.raw, 12'500'000);
    EXPECT_EQ(std::vector<int>({r.month, r.day, r.year}), std::vector<int>({3, 21, 1994}));
    EXPECT_EQ(r.estimated_cost.raw, -52'500);
    EXPECT_EQ(plan.unread_columns, std::vector<std::string>{"Client"});
    EXPECT_EQ(data::import_summary(plan, data::ImportOutcome::kWritten),
              "1 row read (UTF-8, semicolons): 1 line imported. Columns not read: Client.");
}

TEST(JobImportRows, AFileThatIsNoTableOfJobLinesIsRefusedWhole) {
    const struct {
        std::string csv;
        const char* failure;
    } cases[] = {
        {"", "the file is empty"},
        {"name,amount\r\nx,1\r\n", "the header row (row 1) has no job number column"},
        {"job number,status\r\n", "the header row (row 1) has no description column"},
        {"Job No,Description,Status,Job #\r\n", "columns A (Job No) and D (Job #) are both the job number"},
        {"job number,description,status\r\nW94001,\"open,P\r\n", "row 2: a quoted field is not closed"},
    };
    for (const auto& c : cases) {
        const data::ImportPlan plan = data::plan_job_import(c.csv, {.no_job_files = true});
        EXPECT_EQ(plan.failure, c.failure) << c.csv;
        EXPECT_TRUE(plan.lines.empty());
    }
}

}  // namespace
