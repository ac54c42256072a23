#pragma once
// The exit screen: a short reminder to back up, shown when the program ends,
// after the files are closed.

namespace maint {

void GBS();

}  // namespace maint
