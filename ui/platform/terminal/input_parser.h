#pragma once
// The input parser: terminal bytes in, PC keys and mouse events out. Pure: it
// keeps the bytes of an unfinished sequence until more arrive or the caller
// says the Esc delay has passed.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "ui/platform/mouse.h"

namespace platform::terminal {

struct InputEvent {
    enum class Kind { kKey, kMouse };
    Kind kind = Kind::kKey;
    std::string key;  // PC key string
    bool alt = false;
    MouseEvent mouse_event;
};

struct InputParser {
    std::string pending;
    // Sequences the terminal declares (terminfo), tried before the built-in ones.
    std::vector<std::pair<std::string, std::string>> declared;
    // The locale's characters: UTF-8, or one byte each, with the Unicode of
    // bytes 0x80-0xFF (0 where the byte is no character of the locale).
    bool utf8 = true;
    std::array<char32_t, 128> upper_half{};
};

// Parses what it can; an unfinished sequence stays pending. A byte of 0x80 or
// more that cannot be a character of the locale is a meta key, as terminals
// send Alt with a character when they do not prefix it with Esc: it gives
// Alt with the character of its low seven bits.
void feed(InputParser& p, std::string_view bytes, std::vector<InputEvent>& out);
// The Esc delay has passed with bytes pending: a lone Esc is the Esc key, Esc
// and one character is Alt with it, an unfinished UTF-8 character is meta
// keys, anything else unfinished is dropped.
void expire(InputParser& p, std::vector<InputEvent>& out);
bool has_pending(const InputParser& p);

}  // namespace platform::terminal
