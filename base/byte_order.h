#pragma once
// Little-endian field access for every byte layout of the program: the index
// manager's headers and nodes, and the configuration, job and history
// records. Layouts are read and written through these, never by casting
// structs onto bytes.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

inline std::uint16_t get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// 24-bit fields: low word first, then the high byte.
inline std::uint32_t get24(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16);
}

inline std::uint32_t get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Written out, so that the compiler makes it one load.
inline std::uint64_t get64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(get32(p)) | (static_cast<std::uint64_t>(get32(p + 4)) << 32);
}

inline void put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void put24(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
}

inline void put32(std::uint8_t* p, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i, v >>= 8) p[i] = static_cast<std::uint8_t>(v);
}

inline void put64(std::uint8_t* p, std::uint64_t v) {
    for (std::size_t i = 0; i < 8; ++i, v >>= 8) p[i] = static_cast<std::uint8_t>(v);
}

// The same fields inside a record held as a string of bytes. Offsets are
// checked by the callers' static_asserts on the record sizes.
inline std::uint8_t* bytes_at(std::string& rec, std::size_t at) {
    return reinterpret_cast<std::uint8_t*>(rec.data() + at);
}
inline const std::uint8_t* bytes_at(std::string_view rec, std::size_t at) {
    return reinterpret_cast<const std::uint8_t*>(rec.data() + at);
}

inline void put_i16(std::string& rec, std::size_t at, std::int16_t v) {
    put16(bytes_at(rec, at), static_cast<std::uint16_t>(v));
}
inline std::int16_t get_i16(std::string_view rec, std::size_t at) {
    return static_cast<std::int16_t>(get16(bytes_at(rec, at)));
}
inline void put_i64(std::string& rec, std::size_t at, std::int64_t v) {
    put64(bytes_at(rec, at), static_cast<std::uint64_t>(v));
}
inline std::int64_t get_i64(std::string_view rec, std::size_t at) {
    return static_cast<std::int64_t>(get64(bytes_at(rec, at)));
}

// A single-precision IEEE 754 number in four bytes, low byte first.
inline void put_f32(std::string& rec, std::size_t at, float v) {
    put32(bytes_at(rec, at), std::bit_cast<std::uint32_t>(v));
}
inline float get_f32(std::string_view rec, std::size_t at) {
    return std::bit_cast<float>(get32(bytes_at(rec, at)));
}

// Copies text into a field of `width` bytes: cut, or padded with `pad`.
inline void put_text(std::string& rec, std::size_t at, std::size_t width, std::string_view text,
                     char pad = ' ') {
    for (std::size_t i = 0; i < width; ++i) rec[at + i] = i < text.size() ? text[i] : pad;
}
inline std::string get_text(std::string_view rec, std::size_t at, std::size_t width) {
    return std::string(rec.substr(at, width));
}

}  // namespace base
