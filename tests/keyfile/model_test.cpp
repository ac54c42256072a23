// Long random runs of inserts, deletes, finds and steps checked against
// std::map, with the invariant checker run as they go. Fixed seeds, so a
// failure reproduces.
#include <map>
#include <random>

#include "index_fixture.h"

using base::Status;

namespace keyfile_test {
namespace {

// Drives an index and its data file with random operations and keeps a std::map and a position
// beside them as the expected answer. Each step draws a key and an operation, works out the
// status, key and record from the map, compares them with what the call returned, and then moves
// the model's position the same way. The position has to be updated after each call, since the
// next or previous step is predicted from it. At the end the files are closed, checked on disk,
// reopened and walked from first to last.
struct ModelCase {
    int key_length;
    int key_space;
    unsigned seed;
    int steps;
};

// Where the position of the index file is, in terms of the keys.
struct ModelPosition {
    // kReset is before the first key, kOn is on a key that exists, kGap is where a missing or
    // deleted key would stand, and kEnd is after the last key.
    enum Kind { kReset, kOn, kGap, kEnd } kind = kReset;
    std::string key;  // for kOn and kGap
};

class ModelTest : public IndexTest, public ::testing::WithParamInterface<ModelCase> {
protected:
    using Map = std::map<std::string, std::string>;

    // Short keys are base-26 letters filling the key; longer ones a number
    // padded with blanks, as the job keys are.
    std::string make_key(int n) const {
        const int k = GetParam().key_length;
        if (k < 6) {
            std::string key(static_cast<std::size_t>(k), 'A');
            // Writes n in base 26 from the right, with A as zero: for length 4, 27 gives "AABB".
            // Key spaces must stay within 26 to the power of the length, or high digits are lost
            // and two numbers share a key.
            for (int i = k - 1; i >= 0 && n > 0; --i, n /= 26) key[i] = static_cast<char>('A' + n % 26);
            return key;
        }
        std::string digits = std::to_string(n);
        // 42 becomes "K00042" and is then filled with blanks. The zeros make text order follow
        // number order. Numbers must have at most five digits, since the subtraction is unsigned,
        // and the six characters always fit because shorter lengths went the other way.
        std::string key = "K" + std::string(5 - digits.size(), '0') + digits;
        key.resize(static_cast<std::size_t>(k), ' ');
        return key;
    }

    std::string pad(std::string s, std::size_t n) const {
        s.resize(n, ' ');
        return s;
    }

    // The entry Next lands on, or end.
    Map::const_iterator next_of(const ModelPosition& p) const {
        // With keys A and C, Next from on A or from the gap at B gives C. On a key the search must
        // go strictly past it, or the step would return the same key again.
        switch (p.kind) {
            case ModelPosition::kReset:
                return model_.begin();
            case ModelPosition::kOn:
                return model_.upper_bound(p.key);
            case ModelPosition::kGap:
                return model_.lower_bound(p.key);
            default:
                return model_.end();
        }
    }

    // The entry Previous lands on, or end when there is none.
    Map::const_iterator prev_of(const ModelPosition& p) const {
        if (p.kind == ModelPosition::kReset) return model_.end();
        // One search serves both kOn and kGap, because the first key not below the position is the
        // key itself or the one after the gap, and the entry before it is wanted either way. From
        // kEnd that entry is the last key.
        auto it = p.kind == ModelPosition::kEnd ? model_.end() : model_.lower_bound(p.key);
        // Nothing lies before the first entry, and an empty map also ends here, so std::prev is
        // never applied to begin.
        return it == model_.begin() ? model_.end() : std::prev(it);
    }

    // A find or step that lands on it (kOk, its key and record) or, when it is
    // the model's end, answers past_code with the position left at past.
    void expect_landing(Status rc, Map::const_iterator it, const std::string& key, const std::string& rec,
                        Status past_code, ModelPosition past) {
        if (it == model_.end()) {
            // A failed ASSERT leaves only this function, so callers wrap it in
            // ASSERT_NO_FATAL_FAILURE to stop the test as well.
            ASSERT_EQ(rc, past_code);
            pos_ = past;
            return;
        }
        ASSERT_EQ(rc, Status::kOk);
        EXPECT_EQ(key, it->first);
        EXPECT_EQ(rec, it->second);
        pos_ = {ModelPosition::kOn, it->first};
    }

    Map model_;
    // Starts as kReset, matching an index that has just been opened.
    ModelPosition pos_;
};

TEST_P(ModelTest, MatchesAnOrderedMap) {
    const ModelCase c = GetParam();
    constexpr int kRecordLength = 30;
    open_pair(c.key_length, kRecordLength);
    std::mt19937 rng(c.seed);
    // The generator's output is fixed by the standard and a plain remainder keeps it so, whereas
    // the library's distributions may differ between implementations.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::string key, rec;
    int serial = 0;
    for (int step = 0; step < c.steps; ++step) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + " step " + std::to_string(step));
        std::string probe = make_key(pick(c.key_space));
        // The ranges below give 35 percent adds, 25 deletes, 12 exact finds, 6 finds at or after,
        // 12 steps forward, 8 back and 2 jumps to the last key.
        int op = pick(100);
        bool empty = model_.empty();
        if (op < 35) {
            // The serial number rises even for a duplicate, so a refused add that still overwrote
            // the old record would show in a later read.
            std::string value = pad("v" + std::to_string(++serial), kRecordLength);
            bool exists = model_.count(probe) != 0;
            ASSERT_EQ(keyfile::add_record(0, 0, probe, value), exists ? Status::kDuplicate : Status::kOk);
            if (!exists) model_[probe] = value;
            // A refused duplicate leaves the position on the existing key, just as a new key does.
            pos_ = {ModelPosition::kOn, probe};
        } else if (op < 60) {
            bool exists = model_.count(probe) != 0;
            ASSERT_EQ(keyfile::delete_record(0, 0, probe), empty    ? Status::kEmptyIndex
                                                           : exists ? Status::kOk
                                                                    : Status::kNotFound);
            // The gap is left whether the key was deleted or never there; on an empty index the
            // position stays as it was.
            if (!empty) pos_ = {ModelPosition::kGap, probe};
            model_.erase(probe);
        } else if (op < 72) {
            rec.clear();
            Status rc = keyfile::find_equal(0, 0, probe, rec);
            if (empty) {
                ASSERT_EQ(rc, Status::kEmptyIndex);
                pos_ = {};
            } else if (model_.count(probe)) {
                ASSERT_EQ(rc, Status::kOk);
                EXPECT_EQ(rec, model_[probe]);
                pos_ = {ModelPosition::kOn, probe};
            } else {
                ASSERT_EQ(rc, Status::kNotFound);
                pos_ = {ModelPosition::kGap, probe};
            }
        } else if (op < 78) {
            // The key goes in as the search value and comes back as the key found, so the model
            // searches with the untouched probe.
            key = probe;
            Status rc = keyfile::find_at_or_after(0, 0, key, rec);
            auto it = model_.lower_bound(probe);
            if (empty) {
                ASSERT_EQ(rc, Status::kEmptyIndex);
                pos_ = {};
            } else {
                ASSERT_NO_FATAL_FAILURE(
                    expect_landing(rc, it, key, rec, Status::kEndOfIndex, {ModelPosition::kEnd, ""}));
            }
        } else if (op < 90) {
            Status rc = keyfile::read_next(0, 0, key, rec);
            auto it = next_of(pos_);
            if (empty) {
                ASSERT_EQ(rc, Status::kEmptyIndex);
                pos_ = {};
            } else {
                ASSERT_NO_FATAL_FAILURE(
                    expect_landing(rc, it, key, rec, Status::kEndOfIndex, {ModelPosition::kEnd, ""}));
            }
        } else if (op < 98) {
            Status rc = keyfile::read_previous(0, 0, key, rec);
            auto it = prev_of(pos_);
            if (empty) {
                // The key buffer may still hold the sentinel from an earlier step.
                ASSERT_TRUE(rc == Status::kEmptyIndex || rc == Status::kTopOfIndex) << rc;
                pos_ = {};
            } else {
                // Stepping back past the first key resets the position, so a following Next
                // returns the first key again.
                ASSERT_NO_FATAL_FAILURE(expect_landing(rc, it, key, rec, Status::kTopOfIndex, {}));
            }
        } else {
            Status rc = keyfile::read_last(0, 0, key, rec);
            if (empty) {
                ASSERT_EQ(rc, Status::kEmptyIndex);
            } else {
                // The map is not empty here, so the last entry exists and the past-the-end
                // arguments are never used.
                ASSERT_NO_FATAL_FAILURE(
                    expect_landing(rc, std::prev(model_.end()), key, rec, Status::kOk, {}));
            }
        }
        // The checker runs at step 0 and every 97th step after it, 42 times in a run of 4000.
        if (step % 97 == 0) {
            ASSERT_EQ(key_count(), static_cast<std::int32_t>(model_.size()));
            auto fi = keyfile::check_open_index(0);
            ASSERT_TRUE(fi.empty()) << keyfile::describe(fi);
            auto fd = keyfile::check_open_data(0);
            ASSERT_TRUE(fd.empty()) << keyfile::describe(fd);
        }
    }
    ASSERT_EQ(keyfile::close_index(0), Status::kOk);
    ASSERT_EQ(keyfile::close_data(0), Status::kOk);
    // These checks read the closed files by name, so they cover what close wrote and not what was
    // in memory.
    auto fi = keyfile::check_index_file("T.NDX");
    EXPECT_TRUE(fi.empty()) << keyfile::describe(fi);
    auto fd = keyfile::check_data_file("T.DAT");
    EXPECT_TRUE(fd.empty()) << keyfile::describe(fd);

    // Reopened, a full walk gives the model's keys in order.
    ASSERT_EQ(keyfile::open_index("T.NDX", 0, 18), Status::kOk);
    ASSERT_EQ(keyfile::open_data("T.DAT", 0, 18), Status::kOk);
    Status rc = keyfile::read_first(0, 0, key, rec);
    for (const auto& [k, v] : model_) {
        ASSERT_EQ(rc, Status::kOk);
        EXPECT_EQ(key, k);
        EXPECT_EQ(rec, v);
        // Reads ahead, so rc always belongs to the key compared next. After the loop it must
        // report the end; kOk there would mean the index holds a key the map does not.
        rc = keyfile::read_next(0, 0, key, rec);
    }
    EXPECT_EQ(rc, model_.empty() ? Status::kEmptyIndex : Status::kEndOfIndex);
}

// Each case is key length, key space, seed and steps. Lengths 1 and 4 use letter keys, the others
// numbered ones. The key spaces are far smaller than the step counts, so the same keys are added,
// refused and deleted many times over.
INSTANTIATE_TEST_SUITE_P(Seeds, ModelTest,
                         ::testing::Values(ModelCase{1, 26, 11, 4000}, ModelCase{4, 400, 1, 20000},
                                           ModelCase{7, 3000, 2, 30000}, ModelCase{7, 150, 3, 20000},
                                           ModelCase{17, 1500, 4, 20000}, ModelCase{64, 700, 5, 20000},
                                           ModelCase{64, 40, 6, 10000}));

}  // namespace
}  // namespace keyfile_test
