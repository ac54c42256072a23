/*
 * Backs the job screens' file operations with ordinary maps and sets in memory, so a test can look
 * at the result directly. The callbacks built here all work on the one model: reads move its
 * position, while adds, changes and deletes adjust the lines, the key sets and the monthly history
 * together. History is never recomputed; each change takes the old posting off and puts the new
 * one on, so the month has to be worked out while the lines it depends on are still stored.
 */
#include "model_files.h"

#include <stdexcept>

#include "data/job_keys.h"

using base::Status;

namespace jobs_test {

namespace {

// The month's history record is created empty on its first posting, and it stays in the map even
// when later reversals cancel everything in it.
void post(ModelFiles& m, const data::Posting& p) {
    const std::string key = data::padded_text(p.month_key, data::kMonthKeySize);
    auto it = m.history.find(key);
    if (it == m.history.end()) it = m.history.emplace(key, data::empty_history(p.month_key)).first;
    data::apply_posting(it->second, p);
}

// The month a line's job is posted under: its line 0's, or its own when the
// job has no line 0.
std::string job_month(const ModelFiles& m, const data::JobRecord& r) {
    const auto first = m.lines.find(data::job_number_of_line(r) + "0");
    return data::job_month_key(first == m.lines.end() ? r : first->second);
}

void unpost(ModelFiles& m, const data::JobRecord& r, const std::string& month) {
    post(m, *data::reversed(data::line_posting(r, month)));
}

// Hands over the requested failure and clears it, so one setting fails one operation and the next
// goes through.
Status take(Status& failure) {
    const Status s = failure;
    failure = Status::kOk;
    return s;
}

}  // namespace

void ModelFiles::add(const data::JobRecord& r) {
    lines[r.code] = r;
    if (data::line_number(r) == 0) {
        job_nos.insert(r.code);
        job_dates.insert(data::job_date_key(r));
    }
    post(*this, data::line_posting(r, job_month(*this, r)));
}

data::JobRecord line(const std::string& code, const std::string& description, char status, double bid,
                     int month, int day, int year) {
    data::JobRecord r;
    r.code = data::padded_text(code, data::kJobCodeSize);
    r.description = data::padded_text(description, data::kDescriptionSize);
    r.status = status;
    r.bid = *base::money_from_double(bid);
    r.month = static_cast<std::int16_t>(month);
    r.day = static_cast<std::int16_t>(day);
    r.year = static_cast<std::int16_t>(year);
    return r;
}

// The callbacks hold a pointer to this model, so it must outlive the returned JobFiles and stay
// where it is.
jobs::JobFiles ModelFiles::files() {
    jobs::JobFiles f;
    // Shared end of the record reads: a hit moves the position, a miss leaves both the position
    // and the caller's record untouched.
    auto at = [this](std::map<std::string, data::JobRecord>::iterator it, data::JobRecord& r, Status miss) {
        if (it == lines.end()) return miss;
        position = it->first;
        r = it->second;
        return Status::kOk;
    };
    f.get_first = [this, at](data::JobRecord& r) { return at(lines.begin(), r, Status::kEmptyIndex); };
    f.get_last = [this, at](data::JobRecord& r) {
        return lines.empty() ? at(lines.end(), r, Status::kEmptyIndex)
                             : at(std::prev(lines.end()), r, Status::kEmptyIndex);
    };
    f.get_next = [this, at](data::JobRecord& r) {
        // Searches by code, not by a kept iterator, so reading on works after the current line is
        // deleted: from a deleted W970010 it goes to the next higher code.
        auto it = lines.upper_bound(position);
        return at(it, r, Status::kEndOfIndex);
    };
    f.get_prev = [this, at](data::JobRecord& r) {
        auto it = lines.lower_bound(position);
        return it == lines.begin() ? at(lines.end(), r, Status::kTopOfIndex)
                                   : at(std::prev(it), r, Status::kTopOfIndex);
    };
    f.get_ge = [this, at](const std::string& key, data::JobRecord& r) {
        return at(lines.lower_bound(key), r, Status::kNotFound);
    };
    f.get_eq = [this, at](const std::string& key, data::JobRecord& r) {
        // An empty fail_read_code means no failure is requested; a requested one is used up here
        // and does not move the position.
        if (!fail_read_code.empty() && key == fail_read_code) {
            fail_read_code.clear();
            return fail_read_status;
        }
        return at(lines.find(key), r, Status::kNotFound);
    };
    f.last_key = [this](std::string& key) {
        if (lines.empty()) return Status::kEmptyIndex;
        key = std::prev(lines.end())->first;
        return Status::kOk;
    };
    f.find_key = [this](const std::string& key) {
        return lines.count(key) ? Status::kOk : Status::kNotFound;
    };
    f.next_key = [this](const std::string& key, std::string& next) {
        auto it = lines.upper_bound(key);
        if (it == lines.end()) return Status::kEndOfIndex;
        next = it->first;
        return Status::kOk;
    };
    f.line_count = [this] { return static_cast<std::int32_t>(lines.size()); };
    f.job_count = [this] { return static_cast<std::int32_t>(job_nos.size()); };
    f.add_line = [this](const data::JobRecord& r) {
        if (fail_writes != Status::kOk) return take(fail_writes);
        if (lines.count(r.code)) return Status::kDuplicate;
        ++writes;
        add(r);
        position = r.code;
        return Status::kOk;
    };
    f.change_line = [this](const data::JobRecord& old, const data::JobRecord& now) {
        if (fail_writes != Status::kOk) return take(fail_writes);
        ++writes;
        const std::string old_month = job_month(*this, old);
        unpost(*this, old, old_month);
        // The job's priced lines follow a line 0 to its new month.
        const auto first = lines.upper_bound(now.code);
        // Ends up past the last line sharing the six-character job number: for W970010 the range
        // holds W970011, W970012 and so on. Storing the line below does not invalidate these map
        // iterators.
        auto end = first;
        while (end != lines.end() && end->first.compare(0, 6, now.code, 0, 6) == 0) ++end;
        if (data::line_number(now) == 0) {
            for (auto it = first; it != end; ++it) unpost(*this, it->second, old_month);
        }
        lines[now.code] = now;
        const std::string new_month = job_month(*this, now);
        post(*this, data::line_posting(now, new_month));
        if (data::line_number(now) == 0) {
            for (auto it = first; it != end; ++it) post(*this, data::line_posting(it->second, new_month));
        }
        if (data::line_number(now) == 0 && data::job_date_key(old) != data::job_date_key(now)) {
            job_dates.erase(data::job_date_key(old));
            job_dates.insert(data::job_date_key(now));
        }
        return Status::kOk;
    };
    f.delete_job = [this](const std::string& number) {
        if (fail_writes != Status::kOk) return take(fail_writes);
        // From its line 0, or the first line of a job that has none.
        auto it = lines.lower_bound(number + "0");
        // lower_bound may land on a later job when this one has no lines, hence the comparison of
        // the number.
        if (it == lines.end() || it->first.compare(0, 6, number) != 0) return Status::kNotFound;
        ++writes;
        const std::string month = job_month(*this, it->second);
        const bool has_first_line = data::line_number(it->second) == 0;
        while (it != lines.end() && it->first.compare(0, 6, number) == 0) {
            unpost(*this, it->second, has_first_line ? month : data::job_month_key(it->second));
            job_nos.erase(it->first);
            job_dates.erase(data::job_date_key(it->second));
            it = lines.erase(it);
        }
        return Status::kOk;
    };
    f.update_record = [this](const data::JobRecord&, const data::JobRecord& r) {
        if (fail_writes != Status::kOk) return take(fail_writes);
        ++writes;
        // Leaves history and both key sets alone, so a change that affects them belongs in
        // change_line.
        lines[r.code] = r;
        return Status::kOk;
    };
    f.lock_job = [this](const std::string& number, std::string&) {
        locks_held.insert(number);
        locks_taken.push_back(number);
        return Status::kOk;
    };
    f.unlock_job = [this](const std::string& number) {
        const auto held = locks_held.find(number);
        if (held == locks_held.end()) throw std::logic_error("unlock of a job not locked: " + number);
        // Erases by iterator to release one lock; erasing by number would drop every lock held on
        // that job.
        locks_held.erase(held);
    };
    f.status_lines = [this] { ++status_paints; };
    return f;
}

}  // namespace jobs_test
