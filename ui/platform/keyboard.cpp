#include "ui/platform/keyboard.h"

#include <deque>

#include "ui/platform/backend.h"
#include "ui/platform/keys.h"
#include "ui/platform/sound.h"

namespace platform {

namespace {

struct QueuedKey {
    std::string key;
    bool alt = false;
};

// Larger than the PC's 15 keys so that a paste is not cut; beyond it keys are
// dropped, as the PC did when its buffer was full.
constexpr std::size_t kCapacity = 256;

std::deque<QueuedKey> g_keys;
bool g_alt = false;
// A key was dropped since the buffer last had room: the bell has been given.
bool g_overflowed = false;

void refresh_alt() {
    g_alt = false;
    for (const auto& k : g_keys) g_alt = g_alt || k.alt;
}

}  // namespace

void push_key(std::string key, bool alt) {
    if (key.empty()) return;
    if (g_keys.size() >= kCapacity) {
        // The PC beeped at a key its full buffer could not take; one bell
        // tells of a whole burst.
        if (!g_overflowed) bell();
        g_overflowed = true;
        return;
    }
    bool alt_able = alt && !alt_key_string(key[0]).empty() && key.size() == 1;
    g_keys.push_back({std::move(key), alt_able});
    g_alt = g_alt || alt_able;
}

bool key_waiting() { return !g_keys.empty(); }

bool read_key_nowait(std::string& key) {
    if (g_keys.empty()) return false;
    QueuedKey k = std::move(g_keys.front());
    g_keys.pop_front();
    g_overflowed = false;
    key = k.alt ? alt_key_string(k.key[0]) : k.key;
    refresh_alt();
    return true;
}

std::string read_key() {
    std::string key;
    while (!read_key_nowait(key)) idle(-1);
    return key;
}

void flush_keys() {
    g_keys.clear();
    g_alt = false;
    g_overflowed = false;
}

bool alt_flag() { return g_alt; }

void clear_alt_flag() {
    for (auto& k : g_keys) k.alt = false;
    g_alt = false;
}

void reset_keyboard() { flush_keys(); }

}  // namespace platform
