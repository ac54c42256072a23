#pragma once
// Index manager start-up and file management: the tables of file numbers and
// the creating, opening, flushing and closing of index and data files.
// Every call returns a status (0 success; see status.h).
#include <cstdint>
#include <string_view>

namespace ndx {

int BTINIT(int highest_index, int highest_data);
int BTEND();

int MAKENDX(std::string_view name, int key_length);
int MAKEDAT(std::string_view name, int record_length);

// Lowest number that is not open, or -1.
int FREENDX();
int FREEDAT();

// mode is handed to the open call; the system passes 18 (read/write, no sharing).
int OPENNDX(std::string_view name, int index_no, int mode);
int OPENDAT(std::string_view name, int data_no, int mode);
int CLOSENDX(int index_no);
int CLOSEDAT(int data_no);
// The duplicate flag chose a flush method for DOS before 3.30; the commit is
// always an fsync here, so the flag changes nothing.
int FLUSHNDX(int index_no, int duplicate);
int FLUSHDAT(int data_no, int duplicate);

int NDXINFO(int index_no, int& key_length, std::int32_t& key_count, int& handle);
int DATINFO(int data_no, int& record_length, std::int32_t& record_count, int& handle);

// Validation of a file number: 233, 219 or 222, else 0.
int check_index_number(int index_no);
int check_data_number(int data_no);

}  // namespace ndx
