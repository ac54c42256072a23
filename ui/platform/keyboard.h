#pragma once
// The keyboard buffer: a FIFO of PC key strings with the BIOS Alt flag.
// Backends push keys; the program reads them.
#include <string>

namespace platform {

// Queues a key string; alt marks a letter or digit typed with Alt held. A key
// the full buffer cannot take is dropped with the bell (once until a key is
// read again).
void push_key(std::string key, bool alt = false);
bool key_waiting();
// Takes the next key without waiting; false when none. While the Alt flag is
// set, an Alt key comes as the PC's extended Alt code (0, scan code); once the
// flag is cleared it comes as the plain character.
bool read_key_nowait(std::string& key);
// Waits for a key.
std::string read_key();
void flush_keys();

// BIOS keyboard flag "Alt held": set while a queued key was typed with Alt.
bool alt_flag();
void clear_alt_flag();

void reset_keyboard();

}  // namespace platform
