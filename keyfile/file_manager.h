#pragma once
// Index manager start-up and file management (BTINIT, MAKENDX, OPENNDX ...):
// the tables of file numbers and the creating, opening, flushing and closing
// of index and data files. Every call returns a status (base/status.h).
#include <cstdint>
#include <string_view>

#include "base/status.h"

namespace keyfile {

[[nodiscard]] base::Status start_index_manager(int highest_index, int highest_data);
[[nodiscard]] base::Status end_index_manager();

[[nodiscard]] base::Status create_index(std::string_view name, int key_length);
[[nodiscard]] base::Status create_data(std::string_view name, int record_length);

// Lowest number that is not open, or -1.
int free_index_number();
int free_data_number();

// mode is handed to the open call; the system passes 18 (read/write, no
// sharing); a read-only mode (access bits 0) never writes the header back.
// A header that does not fit the file's length (keyfile/header_checks.h) is
// refused: 210 for an index file, 228 for a data file.
[[nodiscard]] base::Status open_index(std::string_view name, int index_no, int mode);
[[nodiscard]] base::Status open_data(std::string_view name, int data_no, int mode);
[[nodiscard]] base::Status close_index(int index_no);
[[nodiscard]] base::Status close_data(int data_no);
// The duplicate flag chose a flush method for DOS before 3.30; the commit is
// always an fsync here (left to the checkpoint for a file the redo journal
// tracks, keyfile/journal.h), so the flag changes nothing.
[[nodiscard]] base::Status flush_index(int index_no, int duplicate);
[[nodiscard]] base::Status flush_data(int data_no, int duplicate);
// Whether the file was written since it was opened or last flushed: its
// header on disk may be behind. False for a number that is not open.
bool index_unflushed(int index_no);
bool data_unflushed(int data_no);

[[nodiscard]] base::Status index_info(int index_no, int& key_length, std::int32_t& key_count, int& handle);
[[nodiscard]] base::Status data_info(int data_no, int& record_length, std::int32_t& record_count,
                                     int& handle);

// Validation of a file number: 233, 219 or 222, else 0.
[[nodiscard]] base::Status check_index_number(int index_no);
[[nodiscard]] base::Status check_data_number(int data_no);

}  // namespace keyfile
