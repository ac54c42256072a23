#pragma once

namespace widgets {

// The colours of a field while it is edited: foreground and background
// swapped, the new background without intensity so that it never blinks.
int editing_attr(int foreground, int background);

}  // namespace widgets
