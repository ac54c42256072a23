// With the job book on a database the configuration record is the
// database's: one row of typed columns, the same for every session, taken
// from the directory's Config.KTB by the first session on an empty
// database, and never written to the directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/config.h"
#include "data/config_store.h"
#include "data/pg_store.h"
#include "pgsql/connection.h"
#include "support/pg_server.h"
#include "support/temp_dir.h"
#include "ui/platform/headless.h"

namespace {

using base::Status;
namespace fs = std::filesystem;

// A record with no field as a new one has it: CP437 letters in the texts,
// every byte value in what is kept as read, texts filled out with blanks
// where a new record has zero bytes.
data::ConfigRecord every_field_set() {
    data::ConfigRecord c;
    c.first_month = 7;
    c.printer = 3;
    c.port = 2;
    c.report_font = {4, 12, data::ConfigRecord{}.report_font.soft_file};
    c.report_font.soft_file.replace(0, 10, "ROMAN\x82.SFT");
    c.wide_font = {-1, 17, std::string(30, ' ')};
    c.wide_font.soft_file.replace(0, 8, "WIDE.SFT");
    c.soft_font_dir = std::string(30, '\0');
    c.soft_font_dir.replace(0, 12, "C:\\FONTS\\\x9C\xE1\xB0");
    for (std::size_t i = 0; i < c.reserved.size(); ++i) c.reserved[i] = static_cast<char>(i * 7);
    c.backup_method = 3;
    c.country = 4;
    c.fiscal_offset = -1;
    c.job_letter = "K";
    c.title_font = {5, 24, std::string(30, '\0')};
    c.title_font.soft_file.replace(0, 9, "TITLE.SFT");
    c.printer_id = std::string("LJ4\0\0\0", 6);
    c.error_sound = 2;
    c.directory_display = -1;
    c.lines_per_page = 60;
    for (std::size_t i = 0; i < c.unused.size(); ++i) c.unused[i] = static_cast<char>(255 - i);
    return c;
}

class ConfigOnTheDatabase : public ::testing::Test {
protected:
    test_support::TempDir dir;
    test_support::ChangeDir cd{dir.path()};
    std::string book;
    void SetUp() override {
        if (!test_support::pg_server().running())
            GTEST_SKIP() << test_support::pg_server().not_running_reason();
        data::reset_config();
        platform::headless::reset();
        platform::headless::set_date(8, 15, 1994);
        book = test_support::pg_server().new_database();
    }
    void TearDown() override {
        data::close_pg_store();
        data::reset_config();
    }
    void open() {
        const data::PgOpenResult opened = data::open_pg_store(book);
        ASSERT_TRUE(opened.ok) << opened.message;
    }
    std::string column(const std::string& name) const {
        pgsql::Connection c;
        EXPECT_TRUE(c.open(book, "test"));
        return c.exec("SELECT " + name + "::text FROM configuration").text(0, 0);
    }
};

// Saved by one session, the record is what every later session loads,
// field for field and byte for byte, kept in typed columns.
TEST_F(ConfigOnTheDatabase, SavedOnceLoadedByEverySessionInTypedColumns) {
    open();
    ASSERT_TRUE(data::load_config("").empty());
    data::program_config = every_field_set();
    ASSERT_EQ(data::save_config(), Status::kOk);
    data::close_pg_store();

    data::reset_config();
    open();
    std::string kept;
    ASSERT_EQ(data::config_store().read(kept), Status::kOk);
    EXPECT_EQ(kept, data::encode_config(every_field_set()));
    // The load checks the printer against PRINTER.DAT, which there is not.
    static_cast<void>(data::load_config(""));
    EXPECT_EQ(data::program_config.report_font.soft_file, every_field_set().report_font.soft_file);
    EXPECT_EQ(data::current_fiscal_year, 1993);  // August 1994: the year from July, one back
    EXPECT_EQ(column("first_month"), "7");
    EXPECT_EQ(column("fiscal_offset"), "-1");
    EXPECT_EQ(column("report_soft_font"), "ROMANé.SFT");
    EXPECT_EQ(column("soft_font_dir"), "C:\\FONTS\\£ß░");
    EXPECT_EQ(column("job_letter"), "K");
    EXPECT_FALSE(fs::exists(dir / "Config.KTB")) << "the directory's file is not the configuration";
}

// The first session on an empty database takes the directory's Config.KTB,
// or the defaults where there is none; from then on the database's record
// holds whatever the file says.
TEST_F(ConfigOnTheDatabase, TheFirstSessionTakesTheDirectorysFileOrTheDefaults) {
    struct Case {
        const char* name;
        bool file;
    };
    for (const Case c : {Case{"Config.KTB in the directory", true}, Case{"no Config.KTB", false}}) {
        book = test_support::pg_server().new_database();
        fs::remove(dir / "Config.KTB");
        data::ConfigRecord in_file = every_field_set();
        if (c.file) test_support::write_file(dir / "Config.KTB", data::encode_config(in_file));
        const data::ConfigRecord expected = c.file ? in_file : data::ConfigRecord{};
        open();
        data::reset_config();
        static_cast<void>(data::load_config(""));  // the printer is not in PRINTER.DAT: not what is checked
        std::string kept;
        ASSERT_EQ(data::config_store().read(kept), Status::kOk) << c.name;
        EXPECT_EQ(kept, data::encode_config(expected)) << c.name;
        EXPECT_EQ(fs::exists(dir / "Config.KTB"), c.file) << c.name << ": nothing made in the directory";

        // A later change of the file is not the database's.
        in_file.first_month = 11;
        test_support::write_file(dir / "Config.KTB", data::encode_config(in_file));
        data::close_pg_store();
        open();
        data::reset_config();
        static_cast<void>(data::load_config(""));
        EXPECT_EQ(data::program_config.first_month, expected.first_month) << c.name;
        data::close_pg_store();
    }
}

// A save while the server is gone fails with the reason, and the record is
// saved once it is back.
TEST_F(ConfigOnTheDatabase, ASaveWhileTheServerIsGoneSaysWhy) {
    auto own = std::make_unique<test_support::PgServer>();
    ASSERT_TRUE(own->running()) << own->not_running_reason();
    book = own->new_database();
    open();
    ASSERT_TRUE(data::load_config("").empty());
    ASSERT_EQ(own->stop(), "");
    data::program_config.first_month = 4;
    const Status failed = data::save_config();
    EXPECT_EQ(failed, Status::kNotReady);
    const std::string said = data::config_problem("could not be written", failed);
    EXPECT_EQ(
        said.rfind("The configuration in the database could not be written (The database cannot be reached: ",
                   0),
        0u)
        << said;
    ASSERT_EQ(own->start(), "");
    EXPECT_EQ(data::save_config(), Status::kOk);
    EXPECT_EQ(column("first_month"), "4");
    data::close_pg_store();
}

}  // namespace
