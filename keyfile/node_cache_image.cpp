#include "keyfile/node_cache_image.h"

#include <array>
#include <bit>
#include <cstring>

namespace keyfile {
namespace {

static_assert(std::endian::native == std::endian::little, "words are put together low byte first");

// Copies n bytes as whole 8-byte words: up to 7 bytes more are read and written.
inline void copy_words(std::uint8_t* dst, const std::uint8_t* src, int n) {
    for (int j = 0; j < n; j += 8) {
        std::uint64_t w;
        std::memcpy(&w, src + j, 8);
        std::memcpy(dst + j, &w, 8);
    }
}

inline std::uint64_t load_big_endian(const std::uint8_t* p) {
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    return __builtin_bswap64(x);
}

bool zero_from(const std::uint8_t* block, int used) {
    static constexpr std::array<std::uint8_t, kBlockSize> zeros{};
    return std::memcmp(block + used, zeros.data(), static_cast<std::size_t>(kBlockSize - used)) == 0;
}

bool is_leaf(const std::uint8_t* block, int c, int e) {
    unsigned any = 0;
    for (int s = 0; s <= c; ++s) any |= left_pointer(block, s, e);
    return any == 0;
}

// Leading bytes shared by all c keys; b has 8 readable bytes past the used part.
int shared_prefix(const std::uint8_t* b, int c, int k, int e) {
    if (c == 0) return 0;
    const std::uint8_t* first = b + key_offset(0, e);
    for (int j = 0; j < k; j += 8) {
        std::uint64_t w0 = load_big_endian(first + j), differ = 0;
        for (int i = 1; i < c; ++i) differ |= load_big_endian(b + key_offset(i, e) + j) ^ w0;
        if (k - j < 8) differ &= ~std::uint64_t{0} << (64 - 8 * (k - j));
        if (differ != 0) return j + __builtin_clzll(differ) / 8;
    }
    return k;
}

}  // namespace

int pack_node(const std::uint8_t* block, int k, std::uint8_t* img) {
    int e = entry_width(k), c = node_count(block), used = node_used_bytes(c, e);
    if (used > kBlockSize || !zero_from(block, used) || !is_leaf(block, c, e)) {
        img[0] = kWholeImage;
        std::memcpy(img + 1, block, kBlockSize);
        return 1 + kBlockSize;
    }
    // Word reads pass the used part by up to 16 bytes: a block that full is
    // read from a copy with room after it.
    std::array<std::uint8_t, kBlockSize + kImageOvershoot> room;
    const std::uint8_t* b = block;
    if (used + kImageOvershoot > kBlockSize) {
        std::memcpy(room.data(), block, kBlockSize);
        std::memset(room.data() + kBlockSize, 0, kImageOvershoot);
        b = room.data();
    }
    int p = shared_prefix(b, c, k, e), rest = k - p + 3;
    img[0] = static_cast<std::uint8_t>(p);
    img[1] = static_cast<std::uint8_t>(c);
    copy_words(img + 2, b + key_offset(0, e), p);
    std::uint8_t* out = img + 2 + p;
    if (rest <= 16) {
        for (int i = 0; i < c; ++i, out += rest) std::memcpy(out, b + key_offset(i, e) + p, 16);
    } else {
        for (int i = 0; i < c; ++i, out += rest) copy_words(out, b + key_offset(i, e) + p, rest);
    }
    return static_cast<int>(out - img);
}

void unpack_node(const std::uint8_t* img, int k, std::uint8_t* out) {
    int e = entry_width(k);
    if (img[0] == kWholeImage) {
        // In 64-byte pieces: one 512-byte copy becomes a string move, slow to start.
        for (int i = 0; i < kBlockSize; i += 64) std::memcpy(out + i, img + 1 + i, 64);
        return;
    }
    int p = img[0], c = img[1], rest = k - p + 3;
    const std::uint8_t* prefix = img + 2;
    const std::uint8_t* src = prefix + p;
    set_node_count(out, c);
    set_left_pointer(out, 0, e, 0);
    int at = key_offset(0, e);
    // Short keys (the usual case): an entry's first word is put together in a
    // register (the shared bytes, then the first of its own), so that the
    // search's reads of it come straight from one store; the rest follows in
    // one 16-byte copy. Word copies write past an entry, so the last entries
    // of a full block are copied exactly.
    bool short_key = p <= 8 && k + 3 <= 24;
    int reach = short_key ? 24 : k + 3 + 7;
    int fast = c;
    while (fast > 0 && key_offset(fast - 1, e) + reach > kBlockSize) --fast;
    if (short_key) {
        std::uint64_t shared;
        std::memcpy(&shared, prefix, 8);
        if (p < 8) shared &= (std::uint64_t{1} << (8 * p)) - 1;
        for (int i = 0; i < fast; ++i, at += e, src += rest) {
            std::uint8_t* dst = out + at;
            std::uint64_t own;
            std::memcpy(&own, src, 8);
            std::uint64_t first = p < 8 ? shared | own << (8 * p) : shared;
            std::memcpy(dst, &first, 8);
            std::memcpy(dst + 8, src + 8 - p, 16);
            base::put16(dst + k + 3, 0);
        }
    } else {
        for (int i = 0; i < fast; ++i, at += e, src += rest) {
            std::uint8_t* dst = out + at;
            copy_words(dst, prefix, p);
            copy_words(dst + p, src, rest);
            base::put16(dst + k + 3, 0);
        }
    }
    for (int i = fast; i < c; ++i, at += e, src += rest) {
        std::uint8_t* dst = out + at;
        std::memcpy(dst, prefix, static_cast<std::size_t>(p));
        std::memcpy(dst + p, src, static_cast<std::size_t>(rest));
        base::put16(dst + k + 3, 0);
    }
    std::memset(out + at, 0, static_cast<std::size_t>(kBlockSize - at));
}

}  // namespace keyfile
