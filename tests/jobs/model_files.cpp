#include "model_files.h"

#include "data/job_keys.h"

namespace jobs_test {

namespace {

void post(ModelFiles& m, const core::Posting& p) {
    const std::string key = core::padded_text(p.month_key, core::month_key_size);
    auto it = m.history.find(key);
    if (it == m.history.end()) it = m.history.emplace(key, core::empty_history(p.month_key)).first;
    core::apply_posting(it->second, p);
}

void unpost(ModelFiles& m, const core::JobRecord& r) { post(m, *core::reversed(core::line_posting(r))); }

int take(int& failure) {
    const int s = failure;
    failure = 0;
    return s;
}

}  // namespace

void ModelFiles::add(const core::JobRecord& r) {
    lines[r.code] = r;
    if (core::line_number(r) == 0) {
        job_nos.insert(r.code);
        job_dates.insert(core::job_date_key(r));
    }
    post(*this, core::line_posting(r));
}

core::JobRecord line(const std::string& code, const std::string& description, char status, double bid,
                     int month, int day, int year) {
    core::JobRecord r;
    r.code = core::padded_text(code, core::job_code_size);
    r.description = core::padded_text(description, core::description_size);
    r.status = status;
    r.bid = *ui::money_from_double(bid);
    r.month = static_cast<std::int16_t>(month);
    r.day = static_cast<std::int16_t>(day);
    r.year = static_cast<std::int16_t>(year);
    return r;
}

jobs::JobFiles ModelFiles::files() {
    jobs::JobFiles f;
    auto at = [this](std::map<std::string, core::JobRecord>::iterator it, core::JobRecord& r, int miss) {
        if (it == lines.end()) return miss;
        position = it->first;
        r = it->second;
        return 0;
    };
    f.get_first = [this, at](core::JobRecord& r) { return at(lines.begin(), r, 204); };
    f.get_last = [this, at](core::JobRecord& r) {
        return lines.empty() ? at(lines.end(), r, 204) : at(std::prev(lines.end()), r, 204);
    };
    f.get_next = [this, at](core::JobRecord& r) {
        auto it = lines.upper_bound(position);
        return at(it, r, 202);
    };
    f.get_prev = [this, at](core::JobRecord& r) {
        auto it = lines.lower_bound(position);
        return it == lines.begin() ? at(lines.end(), r, 203) : at(std::prev(it), r, 203);
    };
    f.get_ge = [this, at](const std::string& key, core::JobRecord& r) {
        return at(lines.lower_bound(key), r, 200);
    };
    f.get_eq = [this, at](const std::string& key, core::JobRecord& r) {
        if (!fail_read_code.empty() && key == fail_read_code) {
            fail_read_code.clear();
            return fail_read_status;
        }
        return at(lines.find(key), r, 200);
    };
    f.last_key = [this](std::string& key) {
        if (lines.empty()) return 204;
        key = std::prev(lines.end())->first;
        return 0;
    };
    f.find_key = [this](const std::string& key) {
        return lines.count(key) ? 0 : 200;
    };
    f.next_key = [this](const std::string& key, std::string& next) {
        auto it = lines.upper_bound(key);
        if (it == lines.end()) return 202;
        next = it->first;
        return 0;
    };
    f.line_count = [this] { return static_cast<std::int32_t>(lines.size()); };
    f.job_count = [this] { return static_cast<std::int32_t>(job_nos.size()); };
    f.add_line = [this](const core::JobRecord& r) {
        if (fail_writes) return take(fail_writes);
        if (lines.count(r.code)) return 201;
        ++writes;
        add(r);
        position = r.code;
        return 0;
    };
    f.change_line = [this](const core::JobRecord& old, const core::JobRecord& now) {
        if (fail_writes) return take(fail_writes);
        ++writes;
        unpost(*this, old);
        lines[now.code] = now;
        post(*this, core::line_posting(now));
        if (core::line_number(now) == 0 && core::job_date_key(old) != core::job_date_key(now)) {
            job_dates.erase(core::job_date_key(old));
            job_dates.insert(core::job_date_key(now));
        }
        return 0;
    };
    f.delete_job = [this](const std::string& number) {
        if (fail_writes) return take(fail_writes);
        auto it = lines.find(number + "0");
        if (it == lines.end()) return 200;
        ++writes;
        while (it != lines.end() && it->first.compare(0, 6, number) == 0) {
            unpost(*this, it->second);
            job_nos.erase(it->first);
            job_dates.erase(core::job_date_key(it->second));
            it = lines.erase(it);
        }
        return 0;
    };
    f.update_record = [this](const core::JobRecord& r) {
        if (fail_writes) return take(fail_writes);
        ++writes;
        lines[r.code] = r;
        return 0;
    };
    f.status_lines = [this] { ++status_paints; };
    return f;
}

}  // namespace jobs_test
