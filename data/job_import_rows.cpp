/*
 * Reads CSV rows into job lines in two steps. The header row becomes a map from each known column
 * to its index, and that map then serves to read a row; a map whose failure is set is only partly
 * filled and must not be used. One RowReader gathers a row's line and its refusals together, and a
 * refused field does not stop the checks after it, so one pass can give several reasons. The order
 * of the checks matters: the job code decides whether the line is a continuation, and the status
 * must be stored before the bid and the date are judged against it.
 */
#include "data/job_import_rows.h"

#include <array>
#include <optional>
#include <string_view>

#include "base/money.h"
#include "data/csv_values.h"
#include "data/job_keys.h"

namespace data {

namespace {

// The header is reduced to small letters and digits before it is compared, so a name written here
// with a capital, a blank or punctuation would never match.
struct ColumnNames {
    ImportColumn column;
    const char* what;                       // for a missing or doubled column
    std::array<std::string_view, 5> names;  // as normalised_name gives them; "" none
};

// The export's names first, then the screens' and the common others.
const ColumnNames kColumnNames[] = {
    {ImportColumn::kJobNumber, "job number", {"jobnumber", "jobno", "job"}},
    {ImportColumn::kLine, "line", {"line", "lineno", "linenumber"}},
    {ImportColumn::kDescription, "description", {"description"}},
    {ImportColumn::kStatus, "status", {"status", "jobstatus"}},
    {ImportColumn::kBid,
     "bid amount",
     {"bidamount", "amount", "jobbidamt", "totaljobbidamt", "contractprice"}},
    {ImportColumn::kDate, "bid date", {"biddate", "date"}},
    {ImportColumn::kEstimate, "estimated cost", {"estimatedcost", "estcost"}},
    {ImportColumn::kBilled, "billed to date", {"billedtodate", "amtbilledtodate", "amountbilledtodate"}},
    {ImportColumn::kCosts, "costs to date", {"coststodate", "totalcoststodate"}},
    {ImportColumn::kPayments, "payments to date", {"paymentstodate"}},
    {ImportColumn::kCostToComplete,
     "estimated cost to complete",
     {"estimatedcosttocomplete", "estcosttocomplete"}},
    {ImportColumn::kGrossProfit, "estimated gross profit", {"estimatedgrossprofit", "estgrossprofit"}},
};

// Tested in this order, and the first one missing ends the search: a header with none of the three
// is told about the job number only.
constexpr ImportColumn kRequired[] = {ImportColumn::kJobNumber, ImportColumn::kDescription,
                                      ImportColumn::kStatus};

// Relies on the enumerators counting from 0 without gaps and staying below kImportColumnCount, so
// a new column needs that constant raised too.
std::size_t at(ImportColumn c) { return static_cast<std::size_t>(c); }

// Letters and digits only, in small letters: "Job #" is "job", "Bid
// Date" "biddate". Other characters than ASCII are kept as they are.
std::string normalised_name(std::string_view name) {
    std::string out;
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and would fail the test that keeps
        // them.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 'A' && b <= 'Z') {
            out += static_cast<char>(b - 'A' + 'a');
        } else if ((b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b >= 0x80) {
            out += c;
        }
    }
    return out;
}

// Counts in 26s without a zero digit, hence the n - 1 in both places: field 0 is "A", 25 is "Z",
// and 26 starts at n = 27, gives "A", goes on with n = 1 and ends as "AA".
std::string column_letters(int field) {
    std::string letters;
    for (int n = field + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

char capital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool bidless(char status) { return status == 'L' || status == ' '; }

// One row being read: its fields by column and the refusals so far.
struct RowReader {
    const ColumnMap& map;
    const CsvRow& row;
    RowReading out{};

    int field_of(ImportColumn c) const { return map.field[at(c)]; }
    // A column the file lacks and a row that ends too soon both read as an empty field, so short
    // rows need no case of their own.
    std::string_view value(ImportColumn c) const {
        const int f = field_of(c);
        return f < 0 || static_cast<std::size_t>(f) >= row.fields.size()
                   ? std::string_view{}
                   : std::string_view(row.fields[static_cast<std::size_t>(f)]);
    }
    void refuse(ImportColumn c, std::string reason) {
        // A rule about a column the file lacks is told at the status.
        const int f = field_of(c) >= 0 ? field_of(c) : field_of(ImportColumn::kStatus);
        out.refusals.push_back(
            {.row = row.number, .field = f, .column = column_label(map, f), .reason = std::move(reason)});
    }
    // CP437 text of a column; nullopt after a refusal.
    std::optional<std::string> text(ImportColumn c) {
        TextReading t = read_csv_text(value(c));
        if (!t.why.empty()) {
            refuse(c, t.why);
            return std::nullopt;
        }
        return std::move(t.cp437);
    }
    // After a refusal the amount in the line stays as it was, and the reading goes on.
    void money(ImportColumn c, base::Money& into) {
        const MoneyReading m = read_csv_money(value(c));
        if (m.amount) {
            into = *m.amount;
        } else {
            refuse(c, m.why);
        }
    }

    void job_code() {
        const auto number = text(ImportColumn::kJobNumber);
        std::string code = number ? std::string(trimmed_field(*number)) : std::string();
        if (!code.empty()) code[0] = capital(code[0]);
        // A text that could not be read has been refused already; testing number keeps it from
        // being called missing as well.
        if (number && code.empty()) refuse(ImportColumn::kJobNumber, "the job number is missing");
        if (number && !code.empty() && !is_complete_job_number(code))
            refuse(ImportColumn::kJobNumber,
                   "\"" + code + "\" is not a job number of the form Wyy### (a letter and five digits)");
        const std::string_view line = trimmed_field(value(ImportColumn::kLine));
        char digit = '0';
        if (line.size() == 1 && line[0] >= '0' && line[0] <= '9') {
            digit = line[0];
        } else if (!line.empty()) {
            refuse(ImportColumn::kLine, "\"" + std::string(line) + "\" is not a line number from 0 to 9");
        }
        // Right only while nothing else has been checked: the refusals so far can only concern the
        // number or the line.
        out.code_read = out.refusals.empty();
        out.line.code = padded_text(code + digit, kJobCodeSize);
    }

    // Only blanks at the end are dropped, since padding puts them back; leading blanks stay and
    // count. The length is taken in CP437, one byte a character, so it is the width in the record:
    // 39 pass, 40 are refused.
    void description() {
        const auto d = text(ImportColumn::kDescription);
        if (!d) return;
        const std::size_t end = d->find_last_not_of(' ');
        const std::string kept = end == std::string::npos ? std::string() : d->substr(0, end + 1);
        if (kept.empty()) {
            refuse(ImportColumn::kDescription, "the description is empty");
        } else if (kept.size() > kDescriptionSize) {
            refuse(ImportColumn::kDescription, "the description is " + std::to_string(kept.size()) +
                                                   " characters long, " + std::to_string(kDescriptionSize) +
                                                   " at most");
        }
        out.line.description = padded_text(kept, kDescriptionSize);
    }

    void status(bool continuation) {
        const auto s = text(ImportColumn::kStatus);
        if (!s) return;
        const std::string_view letter = trimmed_field(*s);
        out.line.status = letter.empty() ? ' ' : capital(letter[0]);
        if (letter.size() > 1 || !is_valid_status(out.line.status, continuation)) {
            refuse(ImportColumn::kStatus, "\"" + std::string(letter) + "\" is not a status: L, P, N, Y or C" +
                                              (continuation ? ", or blank on lines 1 to 9" : ""));
        }
    }

    void date(bool continuation) {
        const DateReading d = read_csv_date(value(ImportColumn::kDate));
        if (!d.why.empty()) {
            refuse(ImportColumn::kDate, d.why);
            return;
        }
        out.line.month = static_cast<std::int16_t>(d.month);
        out.line.day = static_cast<std::int16_t>(d.day);
        out.line.year = static_cast<std::int16_t>(d.year);
        const bool dated = d.month != 0;
        const char s = out.line.status;
        if (dated && continuation) {
            refuse(ImportColumn::kDate, "lines 1 to 9 carry no date");
        } else if (dated && bidless(s) && is_valid_status(s, continuation)) {
            refuse(ImportColumn::kDate,
                   std::string("a line of status ") + (s == 'L' ? "L" : "blank") + " carries no bid date");
        } else if (!dated && !continuation && is_valid_status(s, false) && !bidless(s)) {
            refuse(ImportColumn::kDate, std::string("a line 0 of status ") + s + " needs its bid date");
        }
    }
};

}  // namespace

ColumnMap map_columns(const CsvRow& header) {
    ColumnMap map;
    map.field.fill(-1);
    // Copied before the loop because column_label takes the names for a failure text from it.
    map.header = header.fields;
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const std::string name = normalised_name(header.fields[i]);
        const ColumnNames* found = nullptr;
        for (const ColumnNames& c : kColumnNames) {
            for (const std::string_view n : c.names) {
                if (!n.empty() && n == name) found = &c;
            }
        }
        if (found == nullptr) {
            // A header cell with no letter or digit, such as a blank one, is passed over without
            // being listed as unread.
            if (!name.empty()) map.unread.push_back(header.fields[i]);
            continue;
        }
        int& field = map.field[at(found->column)];
        // Two spellings of one column count as doubled: "Amount" in C and "Bid Amount" in F both
        // lead to the bid, and neither is preferred.
        if (field >= 0) {
            map.failure = "columns " + column_label(map, field) + " and " +
                          column_label(map, static_cast<int>(i)) + " are both the " + found->what;
            return map;
        }
        field = static_cast<int>(i);
    }
    for (const ImportColumn c : kRequired) {
        if (map.field[at(c)] < 0) {
            for (const ColumnNames& names : kColumnNames) {
                if (names.column == c)
                    map.failure = std::string("the header row (row 1) has no ") + names.what + " column";
            }
            return map;
        }
    }
    return map;
}

// A field beyond the header row gets its letters alone, which happens for rows longer than the
// header.
std::string column_label(const ColumnMap& map, int field) {
    const auto f = static_cast<std::size_t>(field);
    const std::string name = f < map.header.size() ? map.header[f] : std::string();
    return column_letters(field) + (name.empty() ? "" : " (" + name + ")");
}

RowReading read_job_row(const ColumnMap& map, const CsvRow& row) {
    RowReader r{map, row};
    bool blank = true;
    for (const std::string& f : row.fields) blank = blank && trimmed_field(f).empty();
    // Tested first, or an empty row would be refused for its missing job number, description and
    // status.
    if (blank) {
        r.out.blank = true;
        return r.out;
    }
    r.job_code();
    const bool continuation = line_number(r.out.line) > 0;
    r.description();
    r.status(continuation);
    // An amount of 0 passes with any status, as an empty field does; only a nonzero bid conflicts
    // with L or a blank.
    r.money(ImportColumn::kBid, r.out.line.bid);
    if (r.out.line.bid.raw != 0 && bidless(r.out.line.status) &&
        is_valid_status(r.out.line.status, continuation))
        r.refuse(ImportColumn::kBid, std::string("a line of status ") +
                                         (r.out.line.status == 'L' ? "L" : "blank") +
                                         " carries no bid amount");
    r.date(continuation);
    r.money(ImportColumn::kEstimate, r.out.line.estimated_cost);
    r.money(ImportColumn::kBilled, r.out.line.billed);
    r.money(ImportColumn::kCosts, r.out.line.costs);
    r.money(ImportColumn::kPayments, r.out.line.payments);
    r.money(ImportColumn::kCostToComplete, r.out.line.cost_to_complete);
    r.money(ImportColumn::kGrossProfit, r.out.line.gross_profit);
    // Extra separators at the end of a row do no harm; only an extra field that holds something is
    // refused, and the first such field speaks for the row.
    for (std::size_t i = map.header.size(); i < row.fields.size(); ++i) {
        if (trimmed_field(row.fields[i]).empty()) continue;
        r.out.refusals.push_back({.row = row.number,
                                  .field = static_cast<int>(i),
                                  .column = column_label(map, static_cast<int>(i)),
                                  .reason = "the row has more fields than the header row names"});
        break;
    }
    return r.out;
}

}  // namespace data
