// The job screens on a database whose server goes away: a save is refused
// with the reason in a box over the line as typed, nothing of it is on
// file, and once the server is back the same line is saved; a list that
// cannot be read says so instead of showing no lines.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/config.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "data/pg_store.h"
#include "jobs/disk_job_files.h"
#include "jobs/job_screens.h"
#include "pgsql/connection.h"
#include "presented_frames.h"
#include "support/pg_server.h"
#include "support/temp_dir.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/error_screen.h"

namespace {

using base::Status;
namespace hl = platform::headless;
using namespace platform;

constexpr const char* kUnreachable = "The database cannot be reached";

void type(const std::string& text, std::initializer_list<int> then = {}) {
    hl::push_keys(text);
    for (int k : then) hl::push_key(k);
}

using jobs_test::shown_together;

class DatabaseOutage : public ::testing::Test {
protected:
    test_support::TempDir dir;
    test_support::ChangeDir cd{dir.path()};
    std::unique_ptr<test_support::PgServer> server;
    std::string book;
    struct Ended {};

    void SetUp() override {
        server = std::make_unique<test_support::PgServer>();
        if (!server->running()) GTEST_SKIP() << server->not_running_reason();
        book = server->new_database();
        const data::PgOpenResult opened = data::open_pg_store(book);
        ASSERT_TRUE(opened.ok) << opened.message;
        hl::reset();
        fill_colour_table(colour_table);
        data::reset_config();
        data::current_fiscal_year = 1994;
        widgets::set_program_end([](int) { throw Ended{}; });
    }
    void TearDown() override {
        widgets::reset_program_end();
        data::close_pg_store();
    }
    // The lines on file as another session reads them.
    long long lines_on_file() const {
        pgsql::Connection other;
        EXPECT_TRUE(other.open(book, "other")) << other.message();
        return other.exec("SELECT count(*) FROM job_lines").number(0, 0);
    }
    void run_general_screen(jobs::JobFiles& files) {
        try {
            jobs::job_general_information(files);
        } catch (const Ended&) {
            ADD_FAILURE() << "the program ended:\n" << hl::screen_text();
        } catch (const hl::ScriptExhausted&) {
            ADD_FAILURE() << "the screen still waits:\n" << hl::screen_text();
        }
    }
};

// The server stops while a line is being typed: the save is told in a box
// with the line behind it, nothing is on file; the server comes back while
// the box is up, and the same line saved again is on file.
TEST_F(DatabaseOutage, ASaveWhileTheServerIsGoneIsMadeAgainOnceItIsBack) {
    jobs::JobFiles files = jobs::disk_job_files();
    std::vector<Status> adds;
    std::vector<long long> on_file_after;
    files.add_line = [&, add = files.add_line](const data::JobRecord& r) {
        if (adds.empty()) {
            EXPECT_EQ(server->stop(), "");
        }
        adds.push_back(add(r));
        if (adds.back() == Status::kNotReady) {
            EXPECT_EQ(server->start(), "");
            on_file_after.push_back(lines_on_file());
        }
        return adds.back();
    };
    hl::push_key(kIns);
    hl::push_key(kEnter);
    type("a job while the server is gone", {kEnter});
    type("P", {kEnter});
    type("100", {kEnter, kEnter});
    type("01051994", {kEnter});  // the last field: the save
    hl::push_key(kEnter);        // the box
    hl::push_key(kF1);           // the same line saved again
    hl::push_key(kEsc);
    run_general_screen(files);

    EXPECT_EQ(adds, (std::vector<Status>{Status::kNotReady, Status::kOk}));
    EXPECT_TRUE(shown_together({kUnreachable, "What is on the screen stays there", "a job while the server"}))
        << hl::screen_text();
    EXPECT_EQ(on_file_after, std::vector<long long>{0}) << "nothing of the failed save on file";
    EXPECT_EQ(lines_on_file(), 1);
    data::JobRecord saved;
    ASSERT_EQ(data::read_line("W940010", saved), Status::kOk) << data::job_store_problem();
    EXPECT_EQ(saved.description, data::padded_text("a job while the server is gone", data::kDescriptionSize));
    EXPECT_EQ(saved.bid.raw, 100 * 10000);
}

// A delete while the server is gone is told in the same box, not the error
// screen that ends the program; the job stays on file.
TEST_F(DatabaseOutage, ADeleteWhileTheServerIsGoneIsToldAndTheJobKept) {
    data::JobRecord r;
    r.code = "W940010";
    r.description = data::padded_text("a job to keep", data::kDescriptionSize);
    r.status = 'L';
    ASSERT_EQ(data::add_line(r), Status::kOk);
    jobs::JobFiles files = jobs::disk_job_files();
    std::vector<Status> deletes;
    files.delete_job = [&, remove = files.delete_job](const std::string& number) {
        EXPECT_EQ(server->stop(), "");
        deletes.push_back(remove(number));
        EXPECT_EQ(server->start(), "");
        return deletes.back();
    };
    hl::push_key(kDel);
    type("Y");
    hl::push_key(kEnter);  // the box
    hl::push_key(kEsc);
    run_general_screen(files);
    EXPECT_EQ(deletes, std::vector<Status>{Status::kNotReady});
    EXPECT_TRUE(shown_together({kUnreachable, "What is on the screen stays there"})) << hl::screen_text();
    EXPECT_EQ(lines_on_file(), 1);
}

// A list read while the server is gone says why it shows nothing, once,
// and does not ask the server again for the same key; with the server
// back the same screen shows the lines.
TEST_F(DatabaseOutage, AListThatCannotBeReadSaysSo) {
    for (const char* code : {"W940010", "W940020"}) {
        data::JobRecord r;
        r.code = code;
        r.description = data::padded_text("a job", data::kDescriptionSize);
        r.status = 'L';
        ASSERT_EQ(data::add_line(r), Status::kOk);
    }
    ASSERT_EQ(server->stop(), "");
    std::int64_t reads = 0;
    jobs::JobFiles files = jobs::disk_job_files(&reads);
    hl::push_key(kEnter);  // the box
    hl::push_key(kEsc);
    run_general_screen(files);
    EXPECT_EQ(reads, 1) << "the page is not read on after its first read failed";
    int boxes = 0;
    bool up = false;
    for (const auto& frame : hl::frames()) {
        bool now = false;
        for (int row = 1; row <= 25; ++row)
            now = now || frame.line(row).find(kUnreachable) != std::string::npos;
        boxes += now && !up;
        up = now;
    }
    EXPECT_EQ(boxes, 1) << hl::screen_text();

    ASSERT_EQ(server->start(), "");
    hl::reset();
    fill_colour_table(colour_table);
    hl::push_key(kEsc);
    run_general_screen(files);
    EXPECT_NE(hl::screen_text().find("W94002"), std::string::npos) << hl::screen_text();
    EXPECT_EQ(hl::screen_text().find(kUnreachable), std::string::npos) << hl::screen_text();
}

}  // namespace
