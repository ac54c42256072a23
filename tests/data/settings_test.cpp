#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/settings.h"
#include "keyfile/manager_state.h"
#include "os/drives.h"
#include "os/file_services.h"
#include "shell/settings_switches.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "ui/platform/headless.h"
#include "ui/platform/shared_state.h"
#include "ui/platform/sound.h"

using base::Status;

namespace fs = std::filesystem;
using data::settings;
using os::PrinterKind;
using test_support::ChangeDir;
using test_support::TempDir;
using test_support::write_file;

namespace {

// Returns the path it creates, so a member initializer can make the directory before the next
// member changes into it.
fs::path made(const fs::path& p) {
    fs::create_directories(p);
    return p;
}

// The members depend on their order: tmp comes first because the paths below are built from it,
// and data_dir must exist before cd enters it. They are destroyed in reverse, so tmp goes last.
class SettingsFile : public ::testing::Test {
protected:
    // The mouse driver has answered the reset, as it has before the settings are read.
    void SetUp() override {
        platform::headless::reset();
        data::reset_settings();
        platform::mouse_present = -1;
    }
    void TearDown() override {
        // The settings and the mouse flag are shared by the whole process, so they are put back
        // for the tests that follow.
        data::reset_settings();
        platform::mouse_present = 0;
    }

    TempDir tmp;
    ScopedEnv config{"XDG_CONFIG_HOME", (tmp / "config").c_str()};
    ScopedEnv data{"XDG_DATA_HOME", (tmp / "share").c_str()};
    // A fixed home makes the expansion of "~/" predictable: "~/stick" must become /home/ann/stick.
    ScopedEnv home{"HOME", "/home/ann"};
    fs::path data_dir = made(tmp / "jobs");
    ChangeDir cd{data_dir};
};

}  // namespace

TEST_F(SettingsFile, NoFileGivesWorkingDefaults) {
    EXPECT_TRUE(data::load_settings().empty());
    const data::Settings& s = settings();
    EXPECT_EQ(s.source, "");
    EXPECT_EQ(s.owner_name, "");
    EXPECT_EQ(s.floppy[0].host_dir, (tmp / "share" / "ledgerwick" / "A").string());
    EXPECT_TRUE(s.floppy[0].is_default);
    EXPECT_EQ(s.floppy[1].host_dir, "");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.lpt[i].kind, PrinterKind::kQueue);
        EXPECT_EQ(s.lpt[i].target, "LPT" + std::to_string(i + 1));
    }
    EXPECT_TRUE(s.formatter.empty());
    EXPECT_TRUE(s.sound);
    EXPECT_TRUE(s.mouse);
    EXPECT_TRUE(s.pc_colours);
    EXPECT_EQ(s.node_cache_mib, 12);
    EXPECT_TRUE(platform::sound_enabled());
    EXPECT_EQ(platform::mouse_present, -1);
    EXPECT_EQ(os::floppy_drive_count(), 1);
}

TEST_F(SettingsFile, EveryKeyIsRead) {
    fs::create_directories(tmp / "floppy");
    write_file(data_dir / "Ledgerwick.INI",
               "# Ann's settings\r\n"
               "; another comment\n"
               "\n"
               "Owner =  Ann Smith Bau & Söhne  \n"
               "drive_a = " +
                   (tmp / "floppy").string() +
                   "\n"
                   "DRIVE_B = ~/stick\n"
                   "lpt1 = office_laser\n"
                   "lpt2 = /dev/usb/lp0\n"
                   "lpt3 = ~/reports/lpt3.txt\n"
                   "LPT1_format = Text\n"
                   "lpt2_format = raw\n"
                   "formatter = mformat -i \"{dir}/floppy image.img\" ::\n"
                   "sound = off\n"
                   "mouse = No\n"
                   "colours = Terminal\n"
                   "node_cache = 20\n");
    EXPECT_TRUE(data::load_settings().empty());
    const data::Settings& s = settings();
    EXPECT_EQ(s.source, (data_dir / "Ledgerwick.INI").string());
    EXPECT_EQ(s.owner_name, "Ann Smith Bau & S\x94hne");  // CP437 ö
    EXPECT_EQ(s.floppy[0].host_dir, (tmp / "floppy").string());
    EXPECT_FALSE(s.floppy[0].is_default);
    EXPECT_EQ(s.floppy[1].host_dir, "/home/ann/stick");
    EXPECT_EQ(s.lpt[0].kind, PrinterKind::kQueue);
    EXPECT_EQ(s.lpt[0].target, "office_laser");
    EXPECT_EQ(s.lpt[1].kind, PrinterKind::kDevice);
    EXPECT_EQ(s.lpt[1].target, "/dev/usb/lp0");
    EXPECT_EQ(s.lpt[2].kind, PrinterKind::kFile);
    EXPECT_EQ(s.lpt[2].target, "/home/ann/reports/lpt3.txt");
    EXPECT_EQ(s.lpt[0].format, os::QueueFormat::kText);
    EXPECT_EQ(s.lpt[1].format, os::QueueFormat::kRaw);
    EXPECT_EQ(s.lpt[2].format, os::QueueFormat::kRaw);
    EXPECT_FALSE(s.sound);
    EXPECT_FALSE(s.mouse);
    EXPECT_FALSE(s.pc_colours);
    EXPECT_EQ(s.node_cache_mib, 20);
    // The switches take effect, as the start-up step puts them: no sound, the toolkit sees no mouse, the
    // terminal is told to stop its mouse reports and to keep its own palette.
    EXPECT_TRUE(platform::headless::pc_colours());
    shell::apply_switches(s);
    EXPECT_FALSE(platform::headless::pc_colours());
    EXPECT_FALSE(platform::sound_enabled());
    EXPECT_EQ(platform::mouse_present, 0);
    EXPECT_FALSE(platform::backend().mouse_available());
    // Index files opened from now on get node caches of up to 20 MiB.
    EXPECT_EQ(keyfile::manager().node_cache_limit, 20u * 1024 * 1024);
    keyfile::reset_index_manager();
    EXPECT_EQ(
        data::formatter_command(s, 'a'),
        (std::vector<std::string>{"mformat", "-i", (tmp / "floppy").string() + "/floppy image.img", "::"}));

    // The drive table follows: A: is the folder given, B: is missing, so not ready.
    EXPECT_EQ(os::floppy_drive_count(), 2);
    std::string host;
    EXPECT_EQ(os::resolve_path("A:\\BACKUP.ZIP", host), Status::kOk);
    EXPECT_EQ(host, (tmp / "floppy" / "BACKUP.ZIP").string());
    EXPECT_EQ(os::resolve_path("B:\\BACKUP.ZIP", host), Status::kNotReady);
}

TEST_F(SettingsFile, UserConfigDirectoryIsTheFallback) {
    fs::create_directories(tmp / "config" / "ledgerwick");
    write_file(tmp / "config" / "ledgerwick" / "ledgerwick.ini", "owner = From Config\ndrive_a = none\n");
    EXPECT_TRUE(data::load_settings().empty());
    EXPECT_EQ(settings().owner_name, "From Config");
    EXPECT_EQ(os::floppy_drive_count(), 0);

    // A file in the data directory wins, and only that one is read.
    write_file(data_dir / "ledgerwick.ini", "sound = off\n");
    EXPECT_TRUE(data::load_settings().empty());
    // The second load starts from defaults: the owner of the first file is gone, and A: is back
    // although that file had set it to none.
    EXPECT_EQ(settings().owner_name, "");
    EXPECT_FALSE(settings().sound);
    EXPECT_EQ(os::floppy_drive_count(), 1);
}

TEST_F(SettingsFile, BadLinesAreReportedWithFileLineAndText) {
    std::string path = (data_dir / "ledgerwick.ini").string();
    write_file(path,
               "owner = Ann\n"
               "colour = blue\n"
               "just some words\n"
               "sound = maybe\n"
               "drive_b = floppy\n"
               "lpt1 = my printer\n"
               "formatter = mformat \"-i x\n"
               "mouse =\n"
               "owner = Bob\n"
               "colours = vga\n"
               "lpt2_format = postscript\n"
               "node_cache = 0\n"
               "node_cache = 1025\n"
               "node_cache = 8M\n");
    std::vector<std::string> problems = data::load_settings();
    const std::vector<std::string> expected = {
        path + ", line 2: unknown key \"colour\": colour = blue",
        path + ", line 3: no \"=\": just some words",
        path + ", line 4: expected on or off: sound = maybe",
        path + ", line 5: a path must start with \"/\" or \"~/\": drive_b = floppy",
        path + ", line 6: not a printer queue name, a path or none: lpt1 = my printer",
        path + ", line 7: a quote is not closed: formatter = mformat \"-i x",
        path + ", line 8: no value: mouse =",
        path + ", line 9: \"owner\" is given twice; this line is used: owner = Bob",
        path + ", line 10: expected pc or terminal: colours = vga",
        path + ", line 11: expected raw or text: lpt2_format = postscript",
        path + ", line 12: expected a whole number of MiB from 1 to 1024: node_cache = 0",
        path + ", line 13: expected a whole number of MiB from 1 to 1024: node_cache = 1025",
        path + ", line 14: expected a whole number of MiB from 1 to 1024: node_cache = 8M",
    };
    EXPECT_EQ(problems, expected);
    // A bad line leaves its key at the default.
    EXPECT_TRUE(settings().sound);
    EXPECT_TRUE(settings().mouse);
    EXPECT_TRUE(settings().pc_colours);
    EXPECT_EQ(settings().floppy[1].host_dir, "");
    EXPECT_EQ(settings().lpt[0].target, "LPT1");
    EXPECT_EQ(settings().lpt[1].format, os::QueueFormat::kRaw);
    EXPECT_TRUE(settings().formatter.empty());
    EXPECT_EQ(settings().owner_name, "Bob");
    EXPECT_EQ(settings().node_cache_mib, 12);
}

// An editor's UTF-8 byte order mark does not spoil the first key; a long bad
// line is quoted cut short, between two characters.
TEST_F(SettingsFile, ByteOrderMarkIsNoPartOfTheFirstLineAndLongLinesAreCut) {
    const std::string path = (data_dir / "ledgerwick.ini").string();
    write_file(path, "\xEF\xBB\xBFowner = Ann Smith\r\nsound = " + std::string(71, 'x') + "\xC3\xA9" +
                         std::string(100, 'y') + "\n");
    const std::vector<std::string> problems = data::load_settings();
    EXPECT_EQ(settings().owner_name, "Ann Smith");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], path + ", line 2: expected on or off: sound = " + std::string(71, 'x') + "...");
}

// However many problems there are, start-up shows one note: how many there
// are in all, then the first few, one a line.
TEST(SettingsProblemsNote, ShowsTheFirstProblemsAndTheCount) {
    const auto problems = [](std::size_t n) {
        std::vector<std::string> out;
        for (std::size_t i = 1; i <= n; ++i) out.push_back("line " + std::to_string(i));
        return out;
    };
    EXPECT_EQ(data::settings_problems_note(problems(1)), "line 1");
    EXPECT_EQ(data::settings_problems_note(problems(5)), "line 1~line 2~line 3~line 4~line 5");
    EXPECT_EQ(
        data::settings_problems_note(problems(6)),
        "6 problems; the lines with problems were not used. The first 5:~line 1~line 2~line 3~line 4~line 5");
    EXPECT_EQ(data::settings_problems_note(problems(50000)),
              "50000 problems; the lines with problems were not used. The first 5:~line 1~line 2~line 3~line "
              "4~line 5");
}

TEST_F(SettingsFile, UnreadableFileIsReported) {
    // Called directly because load_settings treats the absence of a file as normal and reports
    // nothing.
    std::vector<std::string> problems = data::read_settings_file((tmp / "none.ini").string(), settings());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("none.ini: cannot be read"), std::string::npos);
}

// The job book's store: keyfiles by default, postgresql with the database's
// connection string, whose line is never shown (it may hold a password).
TEST_F(SettingsFile, TheStoreAndTheDatabaseWithItsPasswordNeverShown) {
    EXPECT_EQ(settings().store, data::StoreKind::kKeyFiles);
    EXPECT_EQ(settings().database, "");
    const std::string path = (data_dir / "ledgerwick.ini").string();
    write_file(path,
               "store = PostgreSQL\n"
               "database = postgresql://anna:s3cr3t@db1/jobs?sslmode=require\n"
               "store = oracle\n"
               "database = host=db2 password=0ther-s3cr3t\n");
    const std::vector<std::string> problems = data::load_settings();
    EXPECT_EQ(problems, (std::vector<std::string>{
                            path + ", line 3: expected keyfiles or postgresql: store = oracle",
                            path + ", line 4: \"database\" is given twice; this line is used: database = ...",
                        }));
    EXPECT_EQ(settings().store, data::StoreKind::kPostgresql);
    EXPECT_EQ(settings().database, "host=db2 password=0ther-s3cr3t");
}
