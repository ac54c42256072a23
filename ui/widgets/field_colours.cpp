/*
 * Swaps the colours by arithmetic: 14 on 1 gives 1 + 16 * 6 = 97.
 */
#include "ui/widgets/field_colours.h"

namespace widgets {

int editing_attr(int foreground, int background) { return (background & 0x0F) + 16 * (foreground & 0x07); }

}  // namespace widgets
