#include "keyfile/manager_state.h"

#include <algorithm>
#include <cstring>

#include "keyfile/file_access.h"
#include "keyfile/journal.h"
#include "os/file_services.h"

namespace keyfile {

Manager the_manager;

void reset_index_manager() {
    Manager& m = manager();
    // Files a test left open are dropped without their headers, as a program
    // that ended without closing them would leave them.
    journal_abandon();
    for (auto& f : m.index_files)
        if (f.open) base::ignore_status(fa_close(f.handle));
    for (auto& d : m.data_files)
        if (d.open) base::ignore_status(fa_close(d.handle));
    m = Manager{};
    fa_unlimit_growth();
    os::set_change_hook(nullptr);
}

void set_transfer(const std::string& record) {
    Manager& m = manager();
    std::size_t n = std::min(record.size(), m.xfer.size());
    std::memcpy(m.xfer.data(), record.data(), n);
    if (m.xfer_used > n) std::memset(m.xfer.data() + n, ' ', m.xfer_used - n);
    m.xfer_used = n;
}

void set_node_cache(bool on) { manager().node_cache = on; }

void set_node_cache_limit(std::uint64_t bytes) {
    manager().node_cache_limit = static_cast<std::uint32_t>(
        std::clamp<std::uint64_t>(bytes, NodeCache::kLeastLimit, NodeCache::kMostLimit));
}

}  // namespace keyfile
