/*
 * Packs a month's totals into its 44-byte record and back, and does the arithmetic that posts job
 * lines to it. line_posting turns a line into a posting, apply_posting adds that to a month, and
 * reversed gives the posting that takes it out again. The record layout and apply_posting share
 * the slot order of kHistoryStatuses.
 */
#include "data/history_record.h"

#include <limits>
#include <stdexcept>

#include "base/byte_order.h"
#include "data/job_keys.h"

namespace data {

// The last status's amount starts at 6 + 10 * 3 = 36 and takes 8 bytes.
static_assert(36 + 8 == kHistoryRecordSize);

namespace {

std::size_t status_index(char status) {
    for (std::size_t i = 0; i < kHistoryStatuses.size(); ++i) {
        if (kHistoryStatuses[i] == status) {
            return i;
        }
    }
    // One past the last slot means "not counted"; callers test for it before indexing totals.
    return kHistoryStatuses.size();
}

}  // namespace

std::string encode_history(const HistoryRecord& r) {
    std::string b(kHistoryRecordSize, '\0');
    base::put_text(b, 0, kMonthKeySize, r.month_key);
    for (std::size_t i = 0; i < r.totals.size(); ++i) {
        // Each status takes 10 bytes after the key, so "P" (i = 2) has its count at 24 and its
        // amount at 26.
        base::put_i16(b, 4 + 10 * i, r.totals[i].count);
        base::put_i64(b, 6 + 10 * i, r.totals[i].amount.raw);
    }
    return b;
}

HistoryRecord decode_history(std::string_view b) {
    if (b.size() != kHistoryRecordSize) {
        throw std::invalid_argument("a history record is 44 bytes, not " + std::to_string(b.size()));
    }
    HistoryRecord r;
    r.month_key = base::get_text(b, 0, kMonthKeySize);
    for (std::size_t i = 0; i < r.totals.size(); ++i) {
        r.totals[i].count = base::get_i16(b, 4 + 10 * i);
        r.totals[i].amount.raw = base::get_i64(b, 6 + 10 * i);
    }
    return r;
}

HistoryRecord empty_history(const std::string& month_key) {
    HistoryRecord r;
    r.month_key = padded_text(month_key, kMonthKeySize);
    return r;
}

bool is_all_zero(const HistoryRecord& r) {
    for (const auto& t : r.totals) {
        if (t.count != 0 || t.amount.raw != 0) {
            return false;
        }
    }
    return true;
}

bool counts_in_history(char status) { return status_index(status) < kHistoryStatuses.size(); }

std::string job_month_key(const JobRecord& first_line) {
    if (first_line.month <= 0 || first_line.year <= 0) {
        return month_key_of(0, 0);
    }
    return month_key_of(first_line.year, first_line.month);
}

Posting line_posting(const JobRecord& r, const std::string& job_month) {
    Posting p;
    p.month_key = job_month;
    p.status = r.status;
    if (counts_in_history(r.status)) {
        p.amount = r.bid;
        p.count = line_number(r) == 0 ? 1 : 0;
    }
    return p;
}

std::optional<Posting> reversed(const Posting& p) {
    // The lowest 64-bit amount has no positive counterpart, hence the checked subtraction.
    const auto amount = base::money_sub(base::Money{}, p.amount);
    if (!amount) {
        return std::nullopt;
    }
    Posting out = p;
    out.amount = *amount;
    out.count = -p.count;
    return out;
}

bool apply_posting(HistoryRecord& r, const Posting& p) {
    const std::size_t i = status_index(p.status);
    if (i == kHistoryStatuses.size()) {
        // Success without a change: post_history then still creates the month's record.
        return true;
    }
    StatusTotal& t = r.totals[i];
    const auto amount = base::money_add(t.amount, p.amount);
    // Summed as int, so 32767 + 1 is seen as 32768 and refused instead of wrapping. Both sums are
    // checked before either is stored.
    const int count = t.count + p.count;
    if (!amount || count < std::numeric_limits<std::int16_t>::min() ||
        count > std::numeric_limits<std::int16_t>::max()) {
        return false;
    }
    t.amount = *amount;
    t.count = static_cast<std::int16_t>(count);
    return true;
}

}  // namespace data
