#pragma once
// Little-endian field access for the program's fixed record layouts
// (configuration, job and history records). Offsets are checked by the
// callers' static_asserts on the record sizes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace data {

inline void put_i16(std::string& rec, std::size_t at, std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    rec[at] = static_cast<char>(u & 0xFF);
    rec[at + 1] = static_cast<char>(u >> 8);
}

inline std::int16_t get_i16(std::string_view rec, std::size_t at) {
    const auto lo = static_cast<std::uint8_t>(rec[at]);
    const auto hi = static_cast<std::uint8_t>(rec[at + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

inline void put_i64(std::string& rec, std::size_t at, std::int64_t v) {
    auto u = static_cast<std::uint64_t>(v);
    for (std::size_t i = 0; i < 8; ++i) {
        rec[at + i] = static_cast<char>(u & 0xFF);
        u >>= 8;
    }
}

inline std::int64_t get_i64(std::string_view rec, std::size_t at) {
    std::uint64_t u = 0;
    for (std::size_t i = 8; i > 0; --i) {
        u = (u << 8) | static_cast<std::uint8_t>(rec[at + i - 1]);
    }
    return static_cast<std::int64_t>(u);
}

// Copies text into a field of `width` bytes: cut, or padded with `pad`.
inline void put_text(std::string& rec, std::size_t at, std::size_t width, std::string_view text, char pad = ' ') {
    for (std::size_t i = 0; i < width; ++i) {
        rec[at + i] = i < text.size() ? text[i] : pad;
    }
}

inline std::string get_text(std::string_view rec, std::size_t at, std::size_t width) {
    return std::string(rec.substr(at, width));
}

}  // namespace data
