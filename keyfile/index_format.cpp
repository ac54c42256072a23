/*
 * Converts the 12 header bytes of an index file to and from IndexHeader, builds the header a new
 * file starts with, and names the reason a header read from disk cannot be used.
 */
#include "keyfile/index_format.h"

namespace keyfile {

void encode_index_header(const IndexHeader& h, std::uint8_t* out) {
    out[0] = h.signature;
    base::put16(out + 1, h.root);
    base::put24(out + 3, h.entry_count);
    base::put16(out + 6, h.first_free);
    base::put16(out + 8, h.next_node);
    out[10] = h.key_length;
    out[11] = h.capacity;
}

IndexHeader decode_index_header(const std::uint8_t* in) {
    IndexHeader h;
    h.signature = in[0];
    h.root = base::get16(in + 1);
    h.entry_count = base::get24(in + 3);
    h.first_free = base::get16(in + 6);
    h.next_node = base::get16(in + 8);
    h.key_length = in[10];
    h.capacity = in[11];
    return h;
}

IndexHeader new_index_header(int key_length) {
    IndexHeader h;
    h.signature = '*';
    h.root = 1;
    h.entry_count = 1;
    h.first_free = 0;
    h.next_node = 2;
    h.key_length = static_cast<std::uint8_t>(key_length);
    // The 3 bytes are the count and p0; with a key length of 7, 509 / 12 gives 42 entries, which
    // fill 507 bytes.
    h.capacity = static_cast<std::uint8_t>((kBlockSize - 3) / entry_width(key_length));
    return h;
}

const char* index_header_fault(const IndexHeader& h) {
    if (h.key_length < 1 || h.key_length > kMaxKeyLength) return "key length outside 1 to 64";
    if (h.capacity < 1) return "node capacity 0";
    // A stored capacity of 43 with 7-byte keys would need 519 bytes, so it is refused here.
    if (node_used_bytes(h.capacity, entry_width(h.key_length)) > kBlockSize)
        return "node capacity passes the end of a node";
    return nullptr;
}

}  // namespace keyfile
