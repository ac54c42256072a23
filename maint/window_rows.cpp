#include "maint/window_rows.h"

#include <algorithm>

#include "ui/platform/screen.h"
#include "ui/widgets/function_key_bar.h"
#include "ui/widgets/mouse_calls.h"

namespace maint {

namespace {
constexpr char kDot = '\xFA';  // CP437 250, the middle dot
}  // namespace

TransferResult run_in_transfer_screen(std::int16_t& stored_method,
                                      const std::function<TransferResult(BackupMethod)>& run) {
    const BackupMethod method = normalise_method(stored_method);
    widgets::show_function_keys("FC");
    const platform::ScreenSave saved = platform::save_screen();
    // The reset hides the pointer and clears its counters; whether a mouse
    // is there was settled at start-up.
    static_cast<void>(widgets::mouse_reset());
    const TransferResult result = run(method);
    platform::restore_screen(saved);
    return result;
}

std::string dotted(const std::string& label, int width) {
    std::string text = label + std::string(static_cast<std::size_t>(std::max(width, 0)), kDot);
    text.resize(static_cast<std::size_t>(std::max(width, 0)));
    return text;
}

void write_ending_at(const std::string& text, int row, int last, int attr) {
    const int first = std::max(1, last + 1 - static_cast<int>(text.size()));
    platform::write_text(text, row, first, attr);
}

}  // namespace maint
