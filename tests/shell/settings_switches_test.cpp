#include "shell/settings_switches.h"

#include <gtest/gtest.h>

#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "ui/platform/backend.h"
#include "ui/platform/headless.h"
#include "ui/platform/shared_state.h"

namespace {

// Inside GNU screen (STY set) the mouse is off unless the settings file turns
// it on; elsewhere only "mouse = off" turns it off.
TEST(SettingsSwitches, MouseInsideGnuScreenOnlyWhenTheFileAsks) {
    test_support::TempDir dir;
    struct Case {
        const char* what;
        const char* sty;   // nullptr: not inside screen
        const char* file;  // nullptr: no settings file
        bool mouse;
    };
    const Case cases[] = {
        {"no screen, no file", nullptr, nullptr, true},
        {"no screen, mouse off", nullptr, "mouse = off\n", false},
        {"inside screen, no file", "4242.pts-1.host", nullptr, false},
        {"inside screen, a file without mouse", "4242.pts-1.host", "sound = off\n", false},
        {"inside screen, mouse on", "4242.pts-1.host", "owner = Ann\nmouse = On\n", true},
        {"inside screen, mouse off", "4242.pts-1.host", "mouse = off\n", false},
    };
    for (const Case& c : cases) {
        platform::headless::reset();
        platform::mouse_present = -1;
        ScopedEnv sty("STY", c.sty);
        data::Settings s;
        if (c.file) {
            s.source = (dir / "ledgerwick.ini").string();
            test_support::write_file(s.source, c.file);
            EXPECT_TRUE(data::read_settings_file(s.source, s).empty()) << c.what;
        }
        shell::apply_switches(s);
        EXPECT_EQ(platform::mouse_present, c.mouse ? -1 : 0) << c.what;
        EXPECT_EQ(platform::backend().mouse_available(), c.mouse) << c.what;
    }
    platform::mouse_present = 0;
}

}  // namespace
