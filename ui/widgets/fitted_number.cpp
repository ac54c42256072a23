#include "ui/widgets/fitted_number.h"

namespace widgets {

std::string fitted_number(std::string picture, const base::UsingValue& value) {
    const std::size_t width = picture.size();
    for (;;) {
        const std::string text = base::print_using(picture, {value});
        if (text.size() <= width) return std::string(width - text.size(), ' ') + text;
        const std::size_t point = picture.find('.');
        if (point == std::string::npos) return std::string(width, '%');
        const std::size_t last = picture.find_last_of('#');
        if (last != std::string::npos && last > point + 1) {
            picture.erase(last, 1);  // one decimal fewer
        } else {
            // The last decimal goes with the point: no number ends in ".".
            picture.erase(point, last == point + 1 ? 2 : 1);
        }
    }
}

}  // namespace widgets
