/*
 * Converts the data file header between its struct and its 32 bytes on disk, placing each field at
 * a fixed offset.
 */
#include "keyfile/data_format.h"

#include <cstring>

namespace keyfile {

void encode_data_header(const DataHeader& h, std::uint8_t* out) {
    std::memset(out, 0, kDataHeaderBytes);
    out[0] = h.signature;
    base::put16(out + 1, h.record_length);
    base::put24(out + 3, h.live_count);
    base::put24(out + 6, h.first_free);
    base::put24(out + 9, h.next_record);
    base::put24(out + 13, h.current);
}

DataHeader decode_data_header(const std::uint8_t* in) {
    DataHeader h;
    h.signature = in[0];
    h.record_length = base::get16(in + 1);
    h.live_count = base::get24(in + 3);
    h.first_free = base::get24(in + 6);
    h.next_record = base::get24(in + 9);
    // Offset 13 is not read, so current stays 0 and a rewrite straight after an open returns
    // kNoCurrentRecord.
    return h;
}

DataHeader new_data_header(int record_length) {
    DataHeader h;
    h.signature = 'S';
    h.record_length = static_cast<std::uint16_t>(record_length);
    // With no records yet, the expected length is record_offset(1, L) = 32, the bare header.
    h.next_record = 1;
    return h;
}

}  // namespace keyfile
