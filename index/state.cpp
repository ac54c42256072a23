/*
 * One Manager, built on the first call, holds the open files and the cache switch for the whole
 * process.
 */
#include "index/state.h"

#include "index/file_access.h"

namespace ndx {

Manager& manager() {
    static Manager m;
    return m;
}

void reset_state() {
    Manager& m = manager();
    for (auto& f : m.ndx)
        if (f.open) fa_close(f.handle);
    for (auto& d : m.dat)
        if (d.open) fa_close(d.handle);
    // This discards the handles, so the closes come first.
    m = Manager{};
    fa_unlimit_growth();
}

void set_node_cache(bool on) { manager().node_cache = on; }

}  // namespace ndx
