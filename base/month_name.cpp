#include "base/month_name.h"

#include <string_view>

namespace base {

namespace {
// Kept as the three lists the names were always read from, first to last.
constexpr std::string_view kMonthLists[] = {
    "January,February,March",
    "April,May,June,July,August,September",
    "October,November,December",
};
}  // namespace

std::string month_name(int n) {
    if (n < 1 || n > 12) return "";
    int k = 0;
    for (std::string_view list : kMonthLists) {
        while (!list.empty()) {
            std::size_t comma = list.find(',');
            std::string_view name = list.substr(0, comma);
            if (++k == n) return std::string(name);
            list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        }
    }
    return "";
}

}  // namespace base
