// The job screens on a job book on PostgreSQL with another session at work:
// a job the other edits is shown but not edited here, the edit lock is held
// only while a line is edited, and a save over a line the other changed or
// removed first is refused, told, and the line read again with nothing
// lost. Skipped where PostgreSQL is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "data/config.h"
#include "data/job_keys.h"
#include "data/job_store.h"
#include "data/pg_store.h"
#include "jobs/disk_job_files.h"
#include "jobs/job_screens.h"
#include "presented_frames.h"
#include "support/pg_other_session.h"
#include "support/pg_server.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/error_screen.h"

namespace {

namespace hl = platform::headless;
using namespace platform;
using base::Status;
using test_support::OtherPgSession;

using Screen = void (*)(jobs::JobFiles&);

// Keys are only queued here and are read once a screen runs, so several calls in a row build one
// script: the text first, then the keys in then.
void type(const std::string& text, std::initializer_list<int> then = {}) {
    hl::push_keys(text);
    for (int k : then) hl::push_key(k);
}

// Looks at the screen as it stands now, so a box that has since been closed is not found; shown()
// is the one that looks back over earlier frames.
bool on_screen(const std::string& text) { return hl::screen_text().find(text) != std::string::npos; }

// Whether a frame presented since the reset showed the text.
bool shown(const std::string& text) { return jobs_test::shown_together({text}); }

// The bid is given in whole units. Month 0 makes a line without a date, as a continuation line has
// here; with another month the date is the 12th of that month in 1995.
data::JobRecord job_line(const std::string& code, const std::string& description, char status,
                         std::int64_t bid, int month) {
    data::JobRecord r;
    r.code = code;
    r.description = data::padded_text(description, data::kDescriptionSize);
    r.status = status;
    // Raw money counts ten-thousandths: 1500 becomes 15000000, the scale of the raw values checked
    // further down.
    r.bid = base::Money{bid * 10000};
    r.month = static_cast<std::int16_t>(month);
    r.day = static_cast<std::int16_t>(month ? 12 : 0);
    r.year = static_cast<std::int16_t>(month ? 1995 : 0);
    return r;
}

// Each test gets a database of its own with two sessions on it: the store this process opens,
// which the screens work through, and anna's, which plays the other user.
class SharedBookScreens : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves SetUp at once, but gtest still calls TearDown, which then runs with
        // no store opened by this test.
        if (!test_support::pg_server().running())
            GTEST_SKIP() << test_support::pg_server().not_running_reason();
        hl::reset();
        fill_colour_table(colour_table);
        data::reset_config();
        data::current_fiscal_year = 1995;
        book = test_support::pg_server().new_database();
        const data::PgOpenResult opened = data::open_pg_store(book);
        ASSERT_TRUE(opened.ok) << opened.message;
        for (const data::JobRecord& r : {job_line("W950010", "Smith garage", 'P', 1500, 3),
                                         job_line("W950011", "roof and siding", ' ', 0, 0),
                                         job_line("W950020", "Jones porch", 'Y', 800, 4)}) {
            ASSERT_EQ(data::add_line(r), Status::kOk);
        }
        anna = std::make_unique<OtherPgSession>(book, "anna", "office-pc");
        ASSERT_TRUE(anna->in());
        // Learnt while nobody holds it.
        ASSERT_TRUE(anna->could_lock("W95001"));
        files = jobs::disk_job_files();
    }
    // One test installs a program end handler that throws a type local to it, so the handler is
    // taken out here before another test can meet it.
    void TearDown() override {
        widgets::reset_program_end();
        data::close_pg_store();
    }
    // A failed read is recorded but does not stop the test, since ASSERT cannot be used in a
    // function that returns a value; the caller then compares whatever r holds.
    data::JobRecord on_file(const std::string& code) {
        data::JobRecord r;
        EXPECT_EQ(data::read_line(code, r), Status::kOk) << code;
        return r;
    }
    // Only kNotFound counts as gone. A read that fails for another reason gives false, so it
    // cannot pass for a deleted line.
    bool gone(const std::string& code) {
        data::JobRecord r;
        return data::read_line(code, r) == Status::kNotFound;
    }
    // For scripts that leave the screen themselves. Running out of keys becomes a test failure
    // with the screen's text; other exceptions pass through, which the test of removed lines
    // relies on.
    void run(Screen screen) {
        try {
            screen(files);
        } catch (const hl::ScriptExhausted&) {
            ADD_FAILURE() << "the screen still waits:\n" << hl::screen_text();
        }
    }
    std::string book;
    // Destroyed with the fixture, after TearDown has closed the store.
    std::unique_ptr<OtherPgSession> anna;
    // Its operations are replaceable callables: tests put wrappers around the saves to act or look
    // at the moment a screen calls them.
    jobs::JobFiles files;
};

TEST_F(SharedBookScreens, AJobAnotherSessionEditsIsShownButNotEdited) {
    struct Case {
        const char* name;
        Screen screen;
        std::vector<int> keys;
        // The job anna locks. In the add case it is the number the screen will propose, W95003,
        // which has no lines yet.
        const char* job;
        const char* list_shows;  // of W950010
    };
    const Case cases[] = {
        {"change its line 0", jobs::job_general_information, {kEnter}, "W95001", "Smith garage"},
        {"change a continuation line",
         jobs::job_general_information,
         {kDown, kEnter},
         "W95001",
         "Smith garage"},
        {"delete it", jobs::job_general_information, {kDel}, "W95001", "Smith garage"},
        {"add it, the number proposed",
         jobs::job_general_information,
         {kIns, kEnter},
         "W95003",
         "Smith garage"},
        {"change its figures", jobs::job_costs_estimates, {kEnter}, "W95001", "1500.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hl::reset();
        ASSERT_TRUE(anna->lock_job(c.job));
        for (int k : c.keys) hl::push_key(k);
        // The scripts hold no key to leave the screen, so it stops waiting for one, with the
        // refusal and the list still drawn for on_screen to find.
        EXPECT_THROW(c.screen(files), hl::ScriptExhausted);
        EXPECT_TRUE(on_screen("Job " + std::string(c.job) + " is being edited by anna on office-pc."))
            << hl::screen_text();
        EXPECT_TRUE(on_screen(c.list_shows)) << hl::screen_text();
        ASSERT_TRUE(anna->unlock_job(c.job));
        EXPECT_EQ(on_file("W950010").description, data::padded_text("Smith garage", data::kDescriptionSize));
        EXPECT_EQ(on_file("W950011").description,
                  data::padded_text("roof and siding", data::kDescriptionSize));
        // The line the add case would have made had the lock not stopped it.
        EXPECT_TRUE(gone("W950030"));
    }
}

// Whether anna could take the job's lock at each save, and once the screen
// is left.
TEST_F(SharedBookScreens, TheEditLockIsHeldOnlyWhileALineIsEdited) {
    // One entry per save call, true when anna could not take the lock at that moment, that is,
    // when the screen's session held it.
    std::vector<bool> held;
    const auto watched = [&](auto operation) {
        // The operation is captured by value because the wrapper is assigned back to the member it
        // came from; through a reference it would end up calling itself.
        return [this, &held, operation](const auto&... args) {
            held.push_back(!anna->could_lock("W95001"));
            return operation(args...);
        };
    };
    files.change_line = watched(files.change_line);
    files.update_record = watched(files.update_record);
    files.delete_job = watched(files.delete_job);
    struct Case {
        const char* name;
        Screen screen;
        std::function<void()> keys;
        bool saves;
    };
    const Case cases[] = {
        {"a change saved", jobs::job_general_information,
         [] {
             type("", {kEnter});
             type("Smith garage and shed", {kF1, kEsc});
         },
         true},
        {"a change given up", jobs::job_general_information,
         [] {
             type("", {kEnter});
             type("Smith shed", {kEsc});
             type("N", {kEsc});
         },
         false},
        {"figures saved", jobs::job_costs_estimates,
         [] {
             type("", {kEnter, kEnter, kEnter});
             type("300", {kF1, kEsc});
         },
         true},
        {"figures given up", jobs::job_costs_estimates,
         [] {
             type("", {kEnter, kEnter, kEnter});
             type("400", {kEsc});
             type("N", {kEsc});
         },
         false},
        {"the job deleted", jobs::job_general_information,
         [] {
             type("", {kDel});
             type("Y", {kEsc});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hl::reset();
        held.clear();
        c.keys();
        run(c.screen);
        // A saving case must reach a wrapper at least once and one given up must not, which also
        // keeps the count below from passing on an empty list unnoticed.
        EXPECT_EQ(held.empty(), !c.saves);
        EXPECT_EQ(std::count(held.begin(), held.end(), false), 0);
        // Asked after the screen is left, so a lock kept after a save, a cancelled edit or a
        // delete shows up here.
        EXPECT_TRUE(anna->could_lock("W95001"));
    }
    EXPECT_TRUE(gone("W950010"));
    EXPECT_EQ(on_file("W950020").description, data::padded_text("Jones porch", data::kDescriptionSize));
}

TEST_F(SharedBookScreens, ASaveOverALineAnotherSessionChangedIsRefusedAndTheLineReadAgain) {
    struct Case {
        const char* name;
        Screen screen;
        const char* others_change;     // made on W950010 just before the first save
        std::function<void()> keys;    // the save refused, the box, the change made again
        const char* read_again_shows;  // the other's change on the line's row
        std::function<void(const data::JobRecord&)> check;
    };
    // Each script edits a field the other session leaves alone, so the final line must carry both
    // changes. In the first case anna's bid of 1750 reads back as 17500000 beside the new
    // description; in the second, costs of 1234.5 give 12345000 and the retyped 350 gives 3500000.
    const Case cases[] = {
        {"a line changed", jobs::job_general_information,
         "UPDATE job_lines SET bid = 1750 WHERE code = 'W950010'",
         [] {
             type("", {kEnter});
             type("Smith garage and shed", {kF1, kEnter});
             type("Smith garage and barn", {kF1, kEsc});
         },
         "1,750.00",
         [](const data::JobRecord& r) {
             EXPECT_EQ(r.description, data::padded_text("Smith garage and barn", data::kDescriptionSize));
             EXPECT_EQ(r.bid.raw, 17500000);
         }},
        {"figures changed", jobs::job_costs_estimates,
         "UPDATE job_lines SET description = 'Smith garage, two doors', costs = 1234.5 WHERE code = "
         "'W950010'",
         [] {
             // The first Enter opens the line and two more reach the billed figure. After the
             // refusal two are enough, as the line is open for editing again.
             type("", {kEnter, kEnter, kEnter});
             type("300", {kF1, kEnter});
             type("", {kEnter, kEnter});
             type("350", {kF1, kEsc});
         },
         "1234.50",
         [](const data::JobRecord& r) {
             EXPECT_EQ(r.description, data::padded_text("Smith garage, two doors", data::kDescriptionSize));
             EXPECT_EQ(r.costs.raw, 12345000);
             EXPECT_EQ(r.billed.raw, 3500000);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hl::reset();
        // Limits anna's update to the first save. It lands after the screen has read the line and
        // before the save goes out; the second save then meets the line as it was read again.
        bool changed = false;
        const auto first_after_the_other = [&](auto save) {
            return [this, &c, &changed, save](const auto&... args) {
                if (!changed) {
                    EXPECT_EQ(anna->run(c.others_change), "");
                    changed = true;
                }
                return save(args...);
            };
        };
        // The wrappers refer to changed and c, which last for one pass of the loop, so the plain
        // operations are kept here and put back after the run. This also stops wrappers from
        // piling up from case to case.
        jobs::JobFiles saving = files;
        files.change_line = first_after_the_other(files.change_line);
        files.update_record = first_after_the_other(files.update_record);
        c.keys();
        run(c.screen);
        files = saving;
        // The script has closed the box and left the screen by now, so the earlier frames are
        // searched.
        EXPECT_TRUE(shown("Job W95001 was changed by another session; its lines are read again."));
        EXPECT_TRUE(shown(c.read_again_shows));
        c.check(on_file("W950010"));
    }
}

// A job or line another session removed: told, not made again, and the
// screen goes on.
TEST_F(SharedBookScreens, ALineAnotherSessionRemovedIsToldAndNotMadeAgain) {
    // Turns an attempt to end the program into an exception. run() does not catch it, so
    // EXPECT_NO_THROW reports a screen that treats the missing line as fatal.
    struct Ended {};
    widgets::set_program_end([](int) { throw Ended{}; });
    struct Case {
        const char* name;
        Screen screen;
        std::function<void()> keys;
        const char* others_delete;
    };
    const Case cases[] = {
        {"a change", jobs::job_general_information,
         [] {
             type("", {kEnter});
             type("Smith shed", {kF1, kEnter, kEsc});
         },
         "DELETE FROM job_lines WHERE code = 'W950010'"},
        {"figures", jobs::job_costs_estimates,
         [] {
             type("", {kEnter, kEnter, kEnter});
             type("300", {kF1, kEnter, kEsc});
         },
         "DELETE FROM job_lines WHERE code = 'W950010'"},
        {"a delete", jobs::job_general_information,
         [] {
             type("", {kDel});
             type("Y", {kEnter, kEsc});
         },
         "DELETE FROM job_lines WHERE job_number = 'W95001'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hl::reset();
        if (gone("W950010")) {
            ASSERT_EQ(data::add_line(job_line("W950010", "Smith garage", 'P', 1500, 3)), Status::kOk);
        }
        jobs::JobFiles saving = files;
        const auto after_the_delete = [this, &c](auto save) {
            // No flag is needed as in the test before, since each script here saves or deletes
            // just once.
            return [this, &c, save](const auto&... args) {
                EXPECT_EQ(anna->run(c.others_delete), "");
                return save(args...);
            };
        };
        files.change_line = after_the_delete(files.change_line);
        files.update_record = after_the_delete(files.update_record);
        files.delete_job = after_the_delete(files.delete_job);
        c.keys();
        EXPECT_NO_THROW(run(c.screen));
        files = saving;
        EXPECT_TRUE(shown("Job W95001 was changed by another session; its lines are read again."));
        // Fails if a refused save wrote the line back as a new one.
        EXPECT_TRUE(gone("W950010"));
        EXPECT_EQ(on_file("W950020").description, data::padded_text("Jones porch", data::kDescriptionSize));
    }
}

}  // namespace
