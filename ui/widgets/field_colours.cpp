#include "ui/widgets/field_colours.h"

namespace ui {

int editing_attr(int foreground, int background) {
    return (background & 0x0F) + 16 * (foreground & 0x07);
}

}  // namespace ui
