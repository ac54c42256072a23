/*
 * Converts job lines to and from their 109-byte records and holds the tests for job numbers,
 * statuses and whole records. Encoding and decoding repeat the same offsets, so a change to one
 * must be made in the other, or records already written will be misread.
 */
#include "data/job_record.h"

#include <cctype>
#include <stdexcept>

#include "base/byte_order.h"

namespace data {

// The last field starts at 101 and takes 8 bytes; the build stops if the record size no longer
// agrees.
static_assert(101 + 8 == kJobRecordSize);

std::string encode_job(const JobRecord& r) {
    std::string b(kJobRecordSize, ' ');
    base::put_text(b, 0, kJobCodeSize, r.code);
    base::put_text(b, 7, kDescriptionSize, r.description);
    b[46] = r.status;
    base::put_i64(b, 47, r.bid.raw);
    base::put_i16(b, 55, r.month);
    base::put_i16(b, 57, r.day);
    base::put_i16(b, 59, r.year);
    base::put_i64(b, 61, r.estimated_cost.raw);
    base::put_i64(b, 69, r.billed.raw);
    base::put_i64(b, 77, r.costs.raw);
    base::put_i64(b, 85, r.payments.raw);
    base::put_i64(b, 93, r.cost_to_complete.raw);
    base::put_i64(b, 101, r.gross_profit.raw);
    return b;
}

JobRecord decode_job(std::string_view b) {
    JobRecord r;
    decode_job(b, r);
    return r;
}

// The size is tested before anything is assigned, so a throw leaves the caller's record as it was.
// The contents are not judged here; holds_job_line does that.
void decode_job(std::string_view b, JobRecord& r) {
    if (b.size() != kJobRecordSize) {
        throw std::invalid_argument("a job record is 109 bytes, not " + std::to_string(b.size()));
    }
    r.code.assign(b.substr(0, kJobCodeSize));
    r.description.assign(b.substr(7, kDescriptionSize));
    r.status = b[46];
    r.bid.raw = base::get_i64(b, 47);
    r.month = base::get_i16(b, 55);
    r.day = base::get_i16(b, 57);
    r.year = base::get_i16(b, 59);
    r.estimated_cost.raw = base::get_i64(b, 61);
    r.billed.raw = base::get_i64(b, 69);
    r.costs.raw = base::get_i64(b, 77);
    r.payments.raw = base::get_i64(b, 85);
    r.cost_to_complete.raw = base::get_i64(b, 93);
    r.gross_profit.raw = base::get_i64(b, 101);
}

namespace {

int line_digit(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

}  // namespace

// Reads the seventh character without testing the length, so the code must have its full width, as
// padded_text and decode_job leave it.
int line_number(const JobRecord& r) { return line_digit(r.code[6]); }

int line_number(std::string_view bytes) {
    if (bytes.size() != kJobRecordSize) {
        throw std::invalid_argument("a job record is 109 bytes, not " + std::to_string(bytes.size()));
    }
    return line_digit(bytes[6]);
}

bool is_complete_job_number(std::string_view number) {
    if (number.size() != 6 || !std::isalpha(static_cast<unsigned char>(number[0]))) return false;
    for (std::size_t i = 1; i < 6; ++i)
        if (!std::isdigit(static_cast<unsigned char>(number[i]))) return false;
    return true;
}

// Small letters fail, so typed text has to be capitalised first, as the import does.
bool is_valid_status(char status, bool continuation) {
    switch (status) {
        case 'P':
        case 'Y':
        case 'N':
        case 'L':
        case 'C':
            return true;
        case ' ':
            return continuation;
        default:
            return false;
    }
}

// Letters and digits are compared as plain ASCII, so the locale has no say. Month, day and year
// are each tested alone, not as a calendar date.
bool holds_job_line(std::string_view b) {
    if (b.size() != kJobRecordSize) {
        return false;
    }
    const auto letter = static_cast<unsigned char>(b[0]);
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) {
        return false;
    }
    for (std::size_t i = 1; i < kJobCodeSize; ++i) {
        if (b[i] < '0' || b[i] > '9') {
            return false;
        }
    }
    // A blank passes here whatever the line digit is, unlike in is_valid_status.
    if (std::string_view("LPNYC ").find(b[46]) == std::string_view::npos) {
        return false;
    }
    const int month = base::get_i16(b, 55);
    const int day = base::get_i16(b, 57);
    const int year = base::get_i16(b, 59);
    return month >= 0 && month <= 12 && day >= 0 && day <= 31 && year >= 0 && year <= 9999;
}

}  // namespace data
