// The redo journal on two plain files: reads see the writes held, a commit
// reaches the files, and a replay of a journal that was cut short, had a bit
// flipped or a command repeated leaves the files as they were after some
// whole number of commands, never in between.
#include "keyfile/journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "keyfile/file_access.h"
#include "os/file_services.h"
#include "support/temp_dir.h"

using base::Status;

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

constexpr const char* kJournal = "Journal.LW";
const std::vector<std::string> kFiles = {"A.KTB", "B.KTB"};

struct Files {
    std::string a, b;
    bool operator==(const Files&) const = default;
};

Files on_disk() { return {read_file("A.KTB"), read_file("B.KTB")}; }

class Journal : public ::testing::Test {
protected:
    test_support::TempDir dir;
    test_support::ChangeDir cd{dir.path()};

    void SetUp() override {
        write_file("A.KTB", std::string(1024, 'a'));
        write_file("B.KTB", std::string(600, 'b'));
        states.push_back(on_disk());
    }
    void TearDown() override {
        keyfile::journal_abandon();
        for (int fd : handles) base::ignore_status(os::close_file(fd));  // clean-up
    }

    int open_tracked(const std::string& name) {
        int fd = -1;
        std::uint64_t size = 0;
        EXPECT_EQ(os::open_file(name, 2, fd, size), Status::kOk);
        keyfile::journal_track(fd, name);
        handles.push_back(fd);
        return fd;
    }

    // Three commands: overwrites, a write past the end of B, a write that
    // replaces one held before; the files after each are kept in states.
    void three_commands() {
        ASSERT_EQ(keyfile::journal_open(kJournal, {.room = 8192}), Status::kOk);
        const int a = open_tracked("A.KTB");
        const int b = open_tracked("B.KTB");
        const std::vector<std::function<void()>> commands = {
            [&] {
                ASSERT_EQ(keyfile::fa_write(a, 10, "first", 5), Status::kOk);
                ASSERT_EQ(keyfile::fa_write(b, 0, "header", 6), Status::kOk);
            },
            [&] {
                ASSERT_EQ(keyfile::fa_write(b, 600, std::string(512, 'n').data(), 512), Status::kOk);
                ASSERT_EQ(keyfile::fa_write(a, 12, "XY", 2), Status::kOk);
            },
            [&] {
                ASSERT_EQ(keyfile::fa_write(a, 512, std::string(512, 'o').data(), 512), Status::kOk);
                ASSERT_EQ(keyfile::fa_write(a, 512, std::string(512, 'p').data(), 512), Status::kOk);
                ASSERT_EQ(keyfile::fa_write(b, 2, "E", 1), Status::kOk);
            },
        };
        for (const auto& c : commands) {
            c();
            ASSERT_EQ(keyfile::journal_commit(), Status::kOk);
            states.push_back(on_disk());
        }
        journal = read_file(kJournal);
        keyfile::journal_abandon();  // the run ends here, before a checkpoint
    }

    // Which state a replay of bytes as the journal over the first files gives, -1 for none.
    int replayed_state(const std::string& bytes) {
        write_file("A.KTB", states[0].a);
        write_file("B.KTB", states[0].b);
        write_file(kJournal, bytes);
        EXPECT_EQ(keyfile::journal_replay(kJournal), Status::kOk);
        const Files now = on_disk();
        for (std::size_t i = 0; i < states.size(); ++i)
            if (now == states[i]) return static_cast<int>(i);
        return -1;
    }

    std::vector<int> handles;
    std::vector<Files> states;
    std::string journal;
};

TEST_F(Journal, ReadsSeeTheHeldWritesAndTheFilesGetThemAtTheCommit) {
    ASSERT_EQ(keyfile::journal_open(kJournal, {.room = 8192}), Status::kOk);
    const int b = open_tracked("B.KTB");
    ASSERT_EQ(keyfile::fa_write(b, 598, "wxyz", 4), Status::kOk);
    EXPECT_EQ(read_file("B.KTB"), states[0].b);  // held
    char got[6] = {};
    ASSERT_EQ(keyfile::fa_read(b, 596, got, 6), Status::kOk);
    EXPECT_EQ(std::string(got, 6), "bbwxyz");
    EXPECT_EQ(keyfile::fa_read(b, 600, got, 4), Status::kShortTransfer);  // past the end held
    ASSERT_EQ(keyfile::journal_commit(), Status::kOk);
    EXPECT_EQ(read_file("B.KTB"), std::string(598, 'b') + "wxyz");
    std::uint64_t size_now = 0;
    ASSERT_EQ(keyfile::fa_write(b, 602, "tail", 4), Status::kOk);
    ASSERT_EQ(keyfile::fa_cut_to(b, 600, size_now), Status::kOk);  // a request given up
    EXPECT_EQ(size_now, 600u);
    ASSERT_EQ(keyfile::journal_close(), Status::kOk);
    EXPECT_EQ(read_file("B.KTB"), std::string(598, 'b') + "wx");
}

TEST_F(Journal, AWholeJournalIsReplayedAndThenVoided) {
    three_commands();
    EXPECT_EQ(replayed_state(journal), 3);
    // Replayed once: a second replay (the next start) changes nothing.
    write_file("A.KTB", states[0].a);
    ASSERT_EQ(keyfile::journal_replay(kJournal), Status::kOk);
    EXPECT_EQ(read_file("A.KTB"), states[0].a);
}

TEST_F(Journal, AFileInUseKeepsTheJournalWholeForALaterStart) {
    three_commands();
    write_file("A.KTB", states[0].a);
    write_file("B.KTB", states[0].b);
    write_file(kJournal, journal);
    int held = -1;
    std::uint64_t size = 0;
    ASSERT_EQ(os::open_file("B.KTB", 18, held, size), Status::kOk);  // another run's lock
    ASSERT_EQ(keyfile::journal_replay(kJournal), Status::kOk);
    EXPECT_TRUE(on_disk() == states[0]);
    EXPECT_EQ(read_file(kJournal), journal);
    ASSERT_EQ(os::close_file(held), Status::kOk);
    ASSERT_EQ(keyfile::journal_replay(kJournal), Status::kOk);
    EXPECT_TRUE(on_disk() == states[3]);
}

TEST_F(Journal, ADamagedJournalIsNeverAppliedInPart) {
    three_commands();
    ASSERT_FALSE(HasFatalFailure());
    // Where each command ends in the journal: 24 bytes of head (its body's
    // length in the last four), the body, a CRC of four.
    std::vector<std::size_t> ends;
    for (std::size_t at = 512; ends.size() < 3; at = ends.back()) {
        const auto byte = [&](std::size_t i) {
            return static_cast<std::size_t>(static_cast<std::uint8_t>(journal[i]));
        };
        ends.push_back(at + 28 +
                       (byte(at + 20) | byte(at + 21) << 8 | byte(at + 22) << 16 | byte(at + 23) << 24));
    }
    const std::size_t used = ends.back();
    // Cut at every byte of the first command and every third one after: the
    // commands wholly before the cut are kept, no other.
    for (std::size_t cut = 512; cut <= used; cut += cut <= ends[0] + 1 ? 1 : 3) {
        const int whole = static_cast<int>(std::upper_bound(ends.begin(), ends.end(), cut) - ends.begin());
        ASSERT_EQ(replayed_state(journal.substr(0, cut)), whole) << "cut at " << cut;
    }
    for (const std::size_t end : ends) {
        EXPECT_EQ(replayed_state(journal.substr(0, end - 1)) + 1, replayed_state(journal.substr(0, end)));
    }
    struct Case {
        const char* what;
        std::function<std::string()> bytes;
        int expected;  // -1: any whole number of commands
    };
    const std::string batch2 = journal.substr(ends[0], ends[1] - ends[0]);
    const std::vector<Case> cases = {
        {"no head", [&] { return std::string(512, '\0') + journal.substr(512); }, 0},
        {"empty", [] { return std::string(); }, 0},
        {"second command twice",
         [&] { return journal.substr(0, ends[1]) + batch2 + journal.substr(ends[1]); }, 2},
        {"first command left out", [&] { return journal.substr(0, 512) + journal.substr(ends[0]); }, 0},
        {"zeros after the last", [&] { return journal.substr(0, used) + std::string(4096, '\0'); }, 3},
    };
    for (const Case& c : cases) {
        const int s = replayed_state(c.bytes());
        EXPECT_EQ(s, c.expected) << c.what;
    }
    // A bit of every fifth byte of the commands flipped in turn: the commands before it stay.
    for (std::size_t at = 512; at < used; at += 5) {
        const std::size_t whole =
            static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), at) - ends.begin());
        std::string bytes = journal;
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << (at % 8)));
        ASSERT_EQ(replayed_state(bytes), static_cast<int>(whole)) << "byte " << at;
    }
}

}  // namespace
