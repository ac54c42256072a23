#pragma once
// The form a node takes in the node cache, and back. An image is
//   byte 0      kWholeImage, else p: a packed leaf whose keys share p leading bytes
//   whole:      bytes 1..512 the block
//   packed:     byte 1 c; bytes 2..2+p the shared bytes; then per entry the
//               key's other k - p bytes and the 3-byte record number
// A leaf (every pointer zero, zeros after its used part) is packed; any other
// block, branch nodes among them (few, and passed by every descent), is kept
// whole so that it costs a single copy. Unpacking gives the block byte for byte.
#include <cstdint>

#include "keyfile/index_format.h"

namespace keyfile {

constexpr std::uint8_t kWholeImage = 0xFF;
constexpr int kMostImageBytes = 1 + kBlockSize;
// Packing and unpacking copy whole words: they may write this far past an
// image and read this far past one.
constexpr int kImageOvershoot = 32;

// The image of block (512 bytes, key length k) into img (kMostImageBytes +
// kImageOvershoot bytes); returns its size.
int pack_node(const std::uint8_t* block, int k, std::uint8_t* img);
// The block an image stands for, into out (512 bytes).
void unpack_node(const std::uint8_t* img, int k, std::uint8_t* out);

}  // namespace keyfile
