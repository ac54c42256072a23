#include "shell/main_loop.h"

#include "data/config.h"
#include "shell/desktop.h"
#include "shell/dispatch.h"
#include "shell/program_state.h"
#include "ui/platform/colour.h"
#include "ui/platform/mouse.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/menu_bar.h"

namespace core {

namespace {

constexpr int kExitItem = 9;

void mouse_cursor(std::int16_t fn) {
    std::int16_t ax = fn, bx = 0, cx = 0, dx = 0;
    platform::MOUSE(ax, bx, cx, dx, platform::MousePresent);
}

}  // namespace

void set_enabled_flags(MenuTables& t, const MenuTables& defined) {
    bool records = data::record_counts.lines > 0;
    bool printer = data::printer_ready();
    for (int m = 1; m <= kMenuCount; ++m) {
        for (int i = 1; i <= t.counts[m]; ++i) {
            bool on = defined.enabled[m][i] != 0;
            if (!(m == kFileMenu && i == kExitItem)) on = on && find_command(m, i) != nullptr;
            if (m == kFileMenu && i == 3) on = on && records;
            if (m == kJobsMenu && i == 2) on = on && records;
            if (m == kReportsMenu) on = on && records && printer;
            t.enabled[m][i] = on ? 1 : 0;
        }
    }
}

void main_loop(MenuState& s) {
    const MenuTables defined = s.tables;
    for (;;) {
        paint_title_line();
        paint_status_lines();
        set_enabled_flags(s.tables, defined);
        mouse_cursor(1);
        std::string bar = s.bar;
        std::int16_t row = 2, col = 1;
        std::int16_t normal = platform::ClrTab[2][4], hot = platform::ClrTab[2][5];
        std::int16_t present = platform::MousePresent, close = 1, shadow = 4, beep = 1;
        s.item = -1;
        ui::PULLDOWN(bar, row, col, normal, hot, s.selected_attr, s.disabled_attr,
                     s.tables.title_hot, s.tables.hot, s.tables.widths, s.tables.counts,
                     s.tables.texts, s.tables.enabled, s.tables.marks, present, close, s.menu,
                     shadow, beep, s.menu, s.item);
        mouse_cursor(2);
        if (s.menu == kFileMenu && s.item == kExitItem) return;
        if (s.item > 0) dispatch(s.menu, s.item);
    }
}

}  // namespace core
