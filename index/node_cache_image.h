#pragma once
// The form a node takes in the node cache, and back. An image is
//   byte 0      kPlainImage, else p: a packed leaf whose keys share p leading bytes
//   plain:      bytes 1..  the block's used bytes (3 + c * E)
//   packed:     byte 1 c; bytes 2..2+p the shared bytes; then per entry the
//               key's other k - p bytes and the 3-byte record number
// Unpacking gives the block byte for byte: the used part, then zeros.
#include <cstdint>

#include "index/index_format.h"

namespace ndx {

constexpr std::uint8_t kPlainImage = 0xFF;
constexpr int kMostImageBytes = 1 + kBlockSize;
// Packing and unpacking copy eight bytes at a time: they may write this far
// past an image and read this far past one.
constexpr int kImageOvershoot = 8;

// The image of block (512 bytes, key length k) into img (kMostImageBytes +
// kImageOvershoot bytes); its size, or 0 when the block has bytes after its
// used part that are not zero or more entries than a block holds.
int pack_node(const std::uint8_t* block, int k, std::uint8_t* img);
// The block an image stands for, into out (512 bytes).
void unpack_node(const std::uint8_t* img, int k, std::uint8_t* out);

}  // namespace ndx
