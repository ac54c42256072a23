#pragma once
// The plain copy that DOS did with "Copy a b > nul", done in-process.
#include <string_view>

#include "base/status.h"

namespace os {

// Copies the file from onto to, which may name a file or a directory (then
// the copy keeps the source's name there; an existing file of that name in
// any case is replaced). The copy keeps the source's modification time and is
// on the disk when the call returns. A copy that fails part way removes its
// partial target, so a missing target always means the copy failed.
// Status::kOk, or a DOS error: Status::kShortTransfer for a full disk, Status::kAccessDenied for a
// copy onto the source itself.
[[nodiscard]] base::Status copy_file(std::string_view from, std::string_view to);

}  // namespace os
