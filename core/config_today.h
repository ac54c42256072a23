#pragma once
// Today's date as the system gives it (month, day, four-digit year), from the
// host's local time. Tests fix it with set_today.
#include <optional>

namespace core {

struct SystemDate {
    int month = 0;
    int day = 0;
    int year = 0;
    bool operator==(const SystemDate&) const = default;
};

SystemDate today();
// A fixed date for tests; nullopt goes back to the host clock.
void set_today(std::optional<SystemDate> date);

}  // namespace core
