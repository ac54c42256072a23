#pragma once
// The windows of the back-up and the restore: how both run, labels led
// out with dots, figures set to end at a column.
#include <cstdint>
#include <functional>
#include <string>

#include "maint/backup_method.h"
#include "maint/transfer_options.h"

namespace maint {

// How the back-up and the restore run: the stored method made valid, the
// function-key bar "FC", the screen saved and the mouse driver reset; then
// run, and the screen put back.
TransferResult run_in_transfer_screen(std::int16_t& stored_method,
                                      const std::function<TransferResult(BackupMethod)>& run);

// The label followed by characters 250, cut to width characters.
std::string dotted(const std::string& label, int width);

// Writes text so that its last character stands in column last.
void write_ending_at(const std::string& text, int row, int last, int attr);

}  // namespace maint
