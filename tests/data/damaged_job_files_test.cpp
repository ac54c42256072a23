// The damaged job-file corpus, made here from one recipe on a job book of
// 2,000 lines with deleted jobs (so both kinds of free chain are in use):
// truncations, bit flips in every header byte, in index nodes and in
// history records, lying counts, free-chain heads of node 1 and of a live
// record, zero-filled files and swapped files. Each case goes through what
// the program does: the start-up's inspection (refused, or recovered by the
// rebuild, with the file named), then the open, then a walk of every index
// with its records. None may get through all of that and leave files that
// lwtool check calls unsound, except a flip inside a line's description,
// which no check can see.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "data/data_dir_state.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "data/rebuild.h"
#include "keyfile/file_manager.h"
#include "keyfile/key_operations.h"
#include "keyfile/manager_state.h"
#include "support/job_dir.h"
#include "support/temp_dir.h"
#include "tools/check.h"
#include "tools/sample.h"

namespace {

namespace fs = std::filesystem;
using base::Status;
using Files = std::map<std::string, std::string>;

struct Case {
    std::string name;
    std::function<void(Files&)> damage;
    bool in_description = false;  // a flip no check can see
};

std::uint8_t* at(std::string& s, std::size_t offset) {
    return reinterpret_cast<std::uint8_t*>(s.data()) + offset;
}

bool is_index(const std::string& name) { return name != "Jobs.KTB" && name != "YTD.KTB"; }

// The recipe, on the files of a sound job book.
std::vector<Case> corpus(const Files& book) {
    std::vector<Case> cases;
    std::mt19937 rnd(25);
    const auto add = [&](std::string name, std::function<void(Files&)> damage, bool text = false) {
        cases.push_back({std::move(name), std::move(damage), text});
    };
    for (const auto& [file, bytes] : book) {
        const std::size_t size = bytes.size();
        const std::size_t header = is_index(file) ? 12 : 32;
        const std::size_t unit = is_index(file) ? 512 : (file == "Jobs.KTB" ? 109 : 44);
        for (const std::size_t keep :
             {std::size_t{0}, std::size_t{1}, header - 1, header, size / 2, size - 1, size - unit}) {
            add(file + " cut to " + std::to_string(keep), [=](Files& f) { f[file].resize(keep); });
        }
        for (std::size_t byte = 0; byte < 12; ++byte) {
            const int bit = static_cast<int>(rnd() % 8);
            add(file + " header byte " + std::to_string(byte) + " bit " + std::to_string(bit),
                [=](Files& f) { f[file][byte] = static_cast<char>(f[file][byte] ^ (1 << bit)); });
        }
        add(file + " count raised by 100",
            [=](Files& f) { base::put24(at(f[file], 3), base::get24(at(f[file], 3)) + 100); });
        add(file + " count set to 1", [=](Files& f) { base::put24(at(f[file], 3), 1); });
        if (is_index(file)) {
            add(file + " free-node head 1", [=](Files& f) { base::put16(at(f[file], 6), 1); });
        } else {
            add(file + " free-record head on live record 5",
                [=](Files& f) { base::put24(at(f[file], 6), 5); });
        }
        add(file + " zero-filled", [=](Files& f) { f[file].assign(size, '\0'); });
        const int flips = is_index(file) ? 20 : 10;
        for (int i = 0; i < flips; ++i) {
            std::size_t offset = 0;
            if (file == "Jobs.KTB") {
                // Inside a line's description (record offsets 7 to 45).
                const std::size_t record = rnd() % ((size - 32) / 109);
                offset = 32 + record * 109 + 7 + rnd() % 39;
            } else {
                offset = header + (is_index(file) ? 500 : 0) +
                         rnd() % (size - header - (is_index(file) ? 500 : 0));
            }
            const int bit = static_cast<int>(rnd() % 8);
            add(
                file + " flip at " + std::to_string(offset) + " bit " + std::to_string(bit),
                [=](Files& f) { f[file][offset] = static_cast<char>(f[file][offset] ^ (1 << bit)); },
                file == "Jobs.KTB");
        }
    }
    for (const auto& [a, b] :
         std::vector<std::pair<std::string, std::string>>{{"JobNdx.KTB", "JobNos.KTB"},
                                                          {"JobNos.KTB", "JobDate.KTB"},
                                                          {"Jobs.KTB", "YTD.KTB"},
                                                          {"JobNdx.KTB", "YTDndx.KTB"}}) {
        add(a + " and " + b + " swapped", [=](Files& f) { std::swap(f[a], f[b]); });
    }
    return cases;
}

// What happened to a case.
enum class Outcome { kRefused, kRecovered, kReportedInUse, kHarmless, kUsedInSilence };

// Every index walked with the records its keys lead to, as the screens and
// the reports read them: a status other than the ends is the damage told.
bool walk_reports_damage() {
    const data::JobFileNumbers& n = data::job_file_numbers;
    for (const auto& [index, records] :
         {std::pair{n.job_codes, n.jobs}, std::pair{n.job_numbers, n.jobs}, std::pair{n.job_dates, n.jobs},
          std::pair{n.history_months, n.history}}) {
        std::string key;
        std::string rec;
        Status rc = keyfile::read_first(index, records, key, rec);
        while (rc == Status::kOk) rc = keyfile::read_next(index, records, key, rec);
        if (rc != Status::kEndOfIndex && rc != Status::kEmptyIndex) return true;
    }
    std::string key;
    data::JobRecord line;
    Status rc = data::step_line(data::LineStep::kFirst, key, line);
    while (rc == Status::kOk) rc = data::step_line(data::LineStep::kNext, key, line);
    return rc != Status::kEndOfIndex && rc != Status::kEmptyIndex;
}

bool names_a_job_file(const std::string& text) {
    for (const data::FileSpec& f : data::kJobFileSpecs)
        if (text.find(f.name) != std::string::npos) return true;
    return false;
}

Outcome run_case(std::string& told) {
    const data::DataDirState state = data::inspect_data_dir();
    if (state.jobs_unreadable) {
        told = "Jobs.KTB cannot be read";
        return Outcome::kRefused;
    }
    if (const data::FileCondition* damaged = data::first_damaged(state);
        damaged || data::ended_uncleanly(state)) {
        told = damaged ? data::damage_text(*damaged) : "the recovery after an unclean stop";
        const std::string recovered = test_support::recover_as_start_up();
        if (recovered.find("The rebuild stopped") != std::string::npos) return Outcome::kRefused;
        const std::string findings = test_support::check_findings();
        told += findings.empty() ? "" : "; after the rebuild: " + findings;
        return findings.empty() ? Outcome::kRecovered : Outcome::kUsedInSilence;
    }
    EXPECT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
    const data::OpenResult opened = data::open_job_files({.create_missing = false, .read_only = true});
    Outcome out = Outcome::kRefused;
    if (opened.status != Status::kOk) {
        told = data::open_failure_text(opened);
    } else {
        const bool reported = walk_reports_damage();
        base::ignore_status(data::close_job_files());  // read only: nothing to lose
        out = reported ? Outcome::kReportedInUse : Outcome::kHarmless;
    }
    base::ignore_status(keyfile::end_index_manager());  // started above
    if (out == Outcome::kHarmless) {
        told = test_support::check_findings();
        if (!told.empty()) out = Outcome::kUsedInSilence;
    }
    return out;
}

TEST(DamagedJobFiles, NoneIsUsedInSilence) {
    test_support::TempDir dir;
    test_support::ChangeDir cd(dir.path());
    std::string error;
    ASSERT_TRUE(tools::write_sample({2000, 1996, 7}, error)) << error;
    ASSERT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
    ASSERT_EQ(data::open_job_files().status, Status::kOk);
    for (const char* job : {"W91001", "W92003", "W93002", "W94004", "W95001", "W96002", "W92010", "W93011"})
        base::ignore_status(data::delete_job(job));  // a number the sample lacks is passed over
    ASSERT_EQ(data::close_job_files(), Status::kOk);
    ASSERT_EQ(keyfile::end_index_manager(), Status::kOk);
    ASSERT_EQ(test_support::check_findings(), "");
    Files book;
    for (const data::FileSpec& f : data::kJobFileSpecs) book[f.name] = test_support::read_file(dir / f.name);
    ASSERT_NE(base::get24(at(book["Jobs.KTB"], 6)), 0u) << "the book has freed records";
    ASSERT_NE(base::get16(at(book["JobNdx.KTB"], 6)), 0u) << "the book has freed nodes";

    std::map<Outcome, int> outcomes;
    int silent_text_flips = 0;
    for (const Case& c : corpus(book)) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        Files files = book;
        c.damage(files);
        for (const auto& [name, bytes] : files) test_support::write_file(dir / name, bytes);
        std::string told;
        const Outcome o = run_case(told);
        ++outcomes[o];
        if (o == Outcome::kRefused) {
            EXPECT_TRUE(names_a_job_file(told)) << told;
        }
        if (o == Outcome::kUsedInSilence && c.in_description) {
            ++silent_text_flips;
        } else {
            EXPECT_NE(o, Outcome::kUsedInSilence) << told;
        }
    }
    std::printf("refused %d, recovered %d, reported in use %d, harmless %d, description flips %d\n",
                outcomes[Outcome::kRefused], outcomes[Outcome::kRecovered], outcomes[Outcome::kReportedInUse],
                outcomes[Outcome::kHarmless], silent_text_flips);
}

}  // namespace

namespace {

// A free-record head on a live line: the open refuses Jobs.KTB and says
// why, the start-up's rebuild keeps the line, and an engine whose header
// was bent that way in memory refuses the add rather than write over it.
TEST(DamagedJobFiles, AFreeChainHeadOnALiveLineOverwritesNothing) {
    test_support::TempDir dir;
    test_support::ChangeDir cd(dir.path());
    std::string error;
    ASSERT_TRUE(tools::write_sample({200, 1996, 3}, error)) << error;
    const std::string sound = test_support::read_file(dir / "Jobs.KTB");
    const std::string line5 = sound.substr(32 + 4 * 109, 109);
    std::string damaged = sound;
    base::put24(at(damaged, 6), 5);
    test_support::write_file(dir / "Jobs.KTB", damaged);

    ASSERT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
    const data::OpenResult opened = data::open_job_files();
    EXPECT_EQ(opened.status, Status::kBadSignature);
    EXPECT_EQ(
        data::open_failure_text(opened),
        "Jobs.KTB could not be opened (error 228: its free-record chain holds more records than its live "
        "count leaves free)");
    ASSERT_EQ(keyfile::end_index_manager(), Status::kOk);
    EXPECT_TRUE(test_support::read_file(dir / "Jobs.KTB") == damaged);

    EXPECT_EQ(test_support::recover_as_start_up(), "");
    EXPECT_EQ(test_support::lines_on_file().at(line5.substr(0, 7)), line5);
    EXPECT_EQ(test_support::check_findings(), "");

    const std::string packed = test_support::read_file(dir / "Jobs.KTB");
    ASSERT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
    ASSERT_EQ(data::open_job_files().status, Status::kOk);
    keyfile::manager().data_files[static_cast<std::size_t>(data::job_file_numbers.jobs)].hdr.first_free = 5;
    data::JobRecord r;
    r.code = "Z990010";
    r.description = data::padded_text("New line", data::kDescriptionSize);
    r.status = 'L';
    EXPECT_EQ(data::add_line(r), Status::kCorruptIndex);
    keyfile::manager().data_files[static_cast<std::size_t>(data::job_file_numbers.jobs)].hdr.first_free = 0;
    ASSERT_EQ(data::close_job_files(), Status::kOk);
    ASSERT_EQ(keyfile::end_index_manager(), Status::kOk);
    EXPECT_EQ(test_support::read_file(dir / "Jobs.KTB").substr(32 + 4 * 109, 109),
              packed.substr(32 + 4 * 109, 109));
    EXPECT_EQ(test_support::check_findings(), "");
}

}  // namespace
