/*
 * Answers with the date last set, or reads the host clock anew on each call when none is held.
 */
#include "core/config_today.h"

#include <ctime>

namespace core {

namespace {
std::optional<SystemDate> fixed_today;
}

SystemDate today() {
    if (fixed_today) {
        return *fixed_today;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0 and tm_year from 1900: 7 and 96 give August 1996.
    return SystemDate{local.tm_mon + 1, local.tm_mday, local.tm_year + 1900};
}

void set_today(std::optional<SystemDate> date) {
    fixed_today = date;
}

}  // namespace core
