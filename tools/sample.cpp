/*
 * Makes invented jobs from a seed and either hands them out line by line, collects them or adds
 * them to the job files. A JobStream draws the jobs; for_each_sample_line runs one stream to count
 * them and a second, equal one to number and deliver them. The two passes agree only as long as a
 * job depends on nothing but the generator's state and the options. The callback can stop the
 * delivery by returning false.
 */
#include "tools/sample.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "base/status.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "keyfile/data_format.h"
#include "keyfile/file_manager.h"

namespace tools {

using base::Status;

namespace {

// splitmix64: small, fast and the same on every platform.
struct Random {
    // The generator's whole state: two with the same value here go on to give the same numbers.
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1; n must be above 0, as it is the divisor.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    template <typename T, std::size_t N>
    const T& pick(const std::array<T, N>& a) {
        return a[static_cast<std::size_t>(below(static_cast<int>(N)))];
    }
};

constexpr std::array<const char*, 14> kWorks = {
    "Kitchen remodel",     "New garage",        "Roof replacement",   "Bathroom addition",
    "Deck and porch",      "Basement finish",   "Office fit-out",     "Storefront renovation",
    "Two-storey addition", "Foundation repair", "Siding and windows", "Warehouse extension",
    "Church hall repairs", "School gym floor"};
constexpr std::array<const char*, 12> kStreets = {"Elm St",    "Oak Ave",  "Main St",   "Cedar Rd",
                                                  "Mill Lane", "Park Dr",  "River Rd",  "Hill St",
                                                  "Lake Ave",  "Maple Ct", "Church St", "Station Rd"};
constexpr std::array<const char*, 10> kExtras = {"Includes demolition and haul-away",
                                                 "Owner supplies fixtures",
                                                 "Alternate: upgraded finish",
                                                 "Permit and inspections by us",
                                                 "Electrical by sub",
                                                 "Plumbing by sub",
                                                 "Phase 2 of 2",
                                                 "Work on weekends only",
                                                 "Architect: Brandt & Cole",
                                                 "Allowance for site work"};
// pick takes each place with the same chance, so a letter's share is how often it stands here: of
// 20, C has 7, N 5, P 4, Y 3 and L 1.
constexpr std::array<char, 20> kStatusMix = {'L', 'P', 'P', 'P', 'N', 'N', 'N', 'N', 'N', 'Y',
                                             'Y', 'Y', 'C', 'C', 'C', 'C', 'C', 'C', 'C', 'P'};
// The default letter first; job numbers 001 to 999 per letter and year, as
// the job screen proposes them.
constexpr std::string_view kLetters = "WABCDEFGHIJKLMNOPQRSTUVXYZ";
constexpr std::int64_t kNumbersPerLetter = 999;
// A stop part way loses at most the lines since the last flush.
constexpr std::int64_t kLinesPerFlush = 10'000;
// 999 numbers for each of 26 letters make 25,974 jobs a year.
constexpr std::int64_t kNumbersPerYear = kNumbersPerLetter * static_cast<std::int64_t>(kLetters.size());

// One cent is 100 in Money's raw value, which is why the figures below divide raw by 100 to get
// cents back.
base::Money cents(std::int64_t c) { return base::Money{c * 100}; }

std::string digits(std::int64_t v, int width) {
    // v must have no more digits than width, because the subtraction is unsigned and would wrap.
    // digits(7, 3) is 007.
    std::string s = std::to_string(v);
    return std::string(static_cast<std::size_t>(width) - s.size(), '0') + s;
}

// The Costs & Estimates figures of a line with a bid.
void add_money_figures(data::JobRecord& r, Random& rnd) {
    const std::int64_t bid = r.bid.raw / 100;
    // The estimate is 78 to 92 percent of the bid. All figures are worked in whole cents, and each
    // division drops the fraction.
    r.estimated_cost = cents(bid * (78 + rnd.below(15)) / 100);
    if (r.status == 'Y' || r.status == 'C') {
        // A job with status Y is 10 to 89 percent done. With a bid of 100000 cents, an estimate of
        // 80000 and 50 percent done, billed is 50000, costs 40000, cost to complete 40000 and
        // gross profit 20000.
        const int done = r.status == 'C' ? 100 : 10 + rnd.below(80);
        r.billed = cents(bid * done / 100);
        r.costs = cents(r.estimated_cost.raw / 100 * done / 100);
        r.payments = cents(r.billed.raw / 100 * (70 + rnd.below(31)) / 100);
        // Taken as the remainder, so that it and the costs add up to the estimate in spite of
        // rounding. For status C it is 0.
        r.cost_to_complete = cents(r.estimated_cost.raw / 100 - r.costs.raw / 100);
        r.gross_profit = cents(bid - r.estimated_cost.raw / 100);
    }
}

// One job's lines; the code and the year of its date are set afterwards.
std::vector<data::JobRecord> one_job(Random& rnd) {
    std::vector<data::JobRecord> lines;
    // Six jobs in ten get one line at once; the others add 0 to 3. In all 70 percent have one
    // line, and 10 percent each have two, three or four.
    const int count = 1 + (rnd.below(10) < 6 ? 0 : rnd.below(4));
    for (int i = 0; i < count; ++i) {
        data::JobRecord r;
        // Six blanks hold the place of the job number, which for_each_sample_line fills in; the
        // seventh character is the line's place in its job, 0 to 3.
        r.code = std::string(6, ' ') + static_cast<char>('0' + i);
        std::string text = i == 0 ? std::string(rnd.pick(kWorks)) + ", " +
                                        std::to_string(1 + rnd.below(899)) + " " + rnd.pick(kStreets)
                                  : std::string(rnd.pick(kExtras));
        r.description = data::padded_text(text, data::kDescriptionSize);
        if (i == 0) {
            r.status = rnd.pick(kStatusMix);
            // A job with status L keeps no bid and no date, and its further lines get no price
            // either.
            if (r.status != 'L') {
                // From 5,000.00 to 499,999.99, in cents.
                r.bid = cents(500000 + static_cast<std::int64_t>(rnd.next() % 49500000));
                r.month = static_cast<std::int16_t>(1 + rnd.below(12));
                // Stopping at 28 keeps the date valid in every month, whichever year is set later.
                r.day = static_cast<std::int16_t>(1 + rnd.below(28));
            }
        } else if (lines[0].status != 'L' && rnd.below(5) == 0) {
            // An alternate priced on its own line: a status and bid, no date.
            r.status = lines[0].status;
            r.bid = cents(50000 + static_cast<std::int64_t>(rnd.next() % 5000000));
        }
        if (r.bid.raw > 0) {
            add_money_figures(r, rnd);
        }
        lines.push_back(r);
    }
    return lines;
}

// The jobs of a sample one after another, the last cut to the number of
// lines asked; the same seed gives the same jobs, so the numbering pass and
// the writing pass each make them afresh instead of keeping them all.
class JobStream {
public:
    explicit JobStream(const SampleOptions& options) : rnd_{options.seed}, wanted_(options.lines) {}

    // False once the lines asked are made.
    bool next(std::vector<data::JobRecord>& job) {
        // Asking for 0 or fewer lines gives no job at all.
        if (lines_ >= wanted_) return false;
        job = one_job(rnd_);
        // With 10 lines wanted and 8 made, a job of 4 keeps its first 2. At least the first line
        // stays, since lines_ is below wanted_ here.
        if (lines_ + static_cast<std::int64_t>(job.size()) > wanted_) {
            job.resize(static_cast<std::size_t>(wanted_ - lines_));
        }
        lines_ += static_cast<std::int64_t>(job.size());
        return true;
    }

private:
    Random rnd_;
    std::int64_t wanted_;
    std::int64_t lines_ = 0;
};

}  // namespace

bool for_each_sample_line(const SampleOptions& options,
                          const std::function<bool(const data::JobRecord&)>& each) {
    std::vector<data::JobRecord> job;
    std::int64_t job_count = 0;
    // The total must be known before the first job is numbered, because it decides how many years
    // there are and how many jobs go into each.
    for (JobStream count(options); count.next(job);) ++job_count;
    // Spread evenly over six years, or more when six cannot number them all.
    const std::int64_t years = std::max<std::int64_t>(6, (job_count + kNumbersPerYear - 1) / kNumbersPerYear);
    // Rounded up too, yet never above kNumbersPerYear, so the index into kLetters below stays in
    // range. The last years may get fewer jobs or none.
    const std::int64_t per_year = std::max<std::int64_t>(1, (job_count + years - 1) / years);
    JobStream jobs(options);
    for (std::int64_t j = 0; jobs.next(job); ++j) {
        const std::int64_t in_year = j % per_year;
        const auto year = static_cast<int>(options.last_year - years + 1 + j / per_year);
        // With last_year 2000, six years and 1,500 jobs a year, job 2600 is number 1100 of 1996:
        // 1100 / 999 picks the letter A, the remainder 101 gives 102, and the code starts A96102.
        const std::string number = kLetters[static_cast<std::size_t>(in_year / kNumbersPerLetter)] +
                                   digits(year % 100, 2) + digits(in_year % kNumbersPerLetter + 1, 3);
        for (data::JobRecord& r : job) {
            r.code.replace(0, 6, number);
            // Month 0 marks a line without a date, and its year is left alone.
            if (r.month > 0) {
                r.year = static_cast<std::int16_t>(year);
            }
            if (!each(r)) return false;
        }
    }
    return true;
}

std::vector<data::JobRecord> sample_lines(const SampleOptions& options) {
    std::vector<data::JobRecord> out;
    // A negative count is raised to 0, as the cast to size_t would make it huge.
    out.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, options.lines)));
    for_each_sample_line(options, [&out](const data::JobRecord& r) {
        out.push_back(r);
        return true;
    });
    return out;
}

bool write_sample(const SampleOptions& options, std::string& error) {
    // Refused before anything is started, so there is nothing to end.
    if (options.lines < 0 || options.lines > static_cast<std::int64_t>(keyfile::kMaxRecord)) {
        error = "the number of lines is 0 to 16,777,215, the most Jobs.KTB holds";
        return false;
    }
    if (const Status rc = keyfile::start_index_manager(3, 2); rc != Status::kOk) {
        error = "the index manager could not be started (error " + base::to_string(rc) + ")";
        return false;
    }
    // A bulk load, written through and flushed every 10,000 lines, not journalled.
    const data::OpenResult opened = data::open_job_files({.journal = false});
    if (opened.status != Status::kOk) {
        error = data::open_failure_text(opened);
        // Started above, so the end succeeds.
        base::ignore_status(keyfile::end_index_manager());
        return false;
    }
    std::int64_t added = 0;
    // The result is not used: the callback puts the reason into error before it returns false.
    // error must therefore be empty on entry, since any text in it counts as a failure at the end.
    for_each_sample_line(options, [&](const data::JobRecord& r) {
        if (const Status rc = data::add_line(r); rc != Status::kOk) {
            error = "line " + data::job_code_of(r) +
                    (rc == Status::kDuplicate ? " is already on file" : ": error " + base::to_string(rc));
            return false;
        }
        // Counts lines added: of 25,000, flushes follow the 10,000th and 20,000th, and the rest is
        // left to the close.
        if (++added % kLinesPerFlush != 0) {
            return true;
        }
        if (const Status rc = data::flush_job_files(); rc != Status::kOk) {
            error = "the files could not be flushed (error " + base::to_string(rc) + ")";
            return false;
        }
        return true;
    });
    // Closed after a failed line as well. A failure to close is reported only when there is no
    // earlier error, so the first cause is kept.
    const Status closed = data::close_job_files();
    if (error.empty() && closed != Status::kOk) {
        error = "the files could not be closed (error " + base::to_string(closed) + ")";
    }
    // Started above, so the end succeeds.
    base::ignore_status(keyfile::end_index_manager());
    return error.empty();
}

}  // namespace tools
