#pragma once
// The input parser: terminal bytes in, PC keys and mouse events out. Pure: it
// keeps the bytes of an unfinished sequence until more arrive or the caller
// says the Esc delay has passed.
#include <string>
#include <utility>
#include <vector>

#include "ui/platform/mouse.h"

namespace platform::terminal {

struct InputEvent {
    enum class Kind { key, mouse };
    Kind kind = Kind::key;
    std::string key;  // PC key string
    bool alt = false;
    MouseEvent mouse_event;
};

struct InputParser {
    std::string pending;
    // Sequences the terminal declares (terminfo), tried before the built-in ones.
    std::vector<std::pair<std::string, std::string>> declared;
};

// Parses what it can; an unfinished sequence stays pending.
void feed(InputParser& p, std::string_view bytes, std::vector<InputEvent>& out);
// The Esc delay has passed with bytes pending: a lone Esc is the Esc key, Esc
// and one character is Alt with it, anything else unfinished is dropped.
void expire(InputParser& p, std::vector<InputEvent>& out);
bool has_pending(const InputParser& p);

}  // namespace platform::terminal
