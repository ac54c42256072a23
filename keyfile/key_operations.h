#pragma once
// Key and record operations (GETEQ, GETGE, GETFIRST ... DELREC, READREC) of
// the index manager. Keys and records are byte strings; a key is padded with
// blanks or cut to the index file's key length k, a record likewise to the
// data file's record length L. Keys and records handed back are k and L bytes
// long. Every call returns a status: kOk, a code of the 200 range or a file
// error (base/status.h).
//
//   find_equal        the key itself; its record
//   find_at_or_after  the first key >= the key; key and record
//   read_first/_last/_next/_previous   walk the keys in order; key and record
//   find_key, first_key, last_key, next_key, previous_key   the same for the key and its
//                     record number alone, no record read
//   add_record        a new record with its key; add_key another key for the
//                     current record; add_key_for_record a key for a number
//   update_record     rewrites the current record
//   delete_key        a key alone; delete_record the key and its record
//   read_record       a record by its number
#include <cstdint>
#include <string>

#include "base/status.h"

namespace keyfile {

[[nodiscard]] base::Status find_equal(int index_no, int data_no, const std::string& key, std::string& record);
[[nodiscard]] base::Status find_at_or_after(int index_no, int data_no, std::string& key, std::string& record);
[[nodiscard]] base::Status read_first(int index_no, int data_no, std::string& key, std::string& record);
[[nodiscard]] base::Status read_last(int index_no, int data_no, std::string& key, std::string& record);
[[nodiscard]] base::Status read_next(int index_no, int data_no, std::string& key, std::string& record);
[[nodiscard]] base::Status read_previous(int index_no, int data_no, std::string& key, std::string& record);

[[nodiscard]] base::Status find_key(int index_no, const std::string& key, std::int32_t& record_no);
[[nodiscard]] base::Status first_key(int index_no, std::string& key, std::int32_t& record_no);
[[nodiscard]] base::Status last_key(int index_no, std::string& key, std::int32_t& record_no);
[[nodiscard]] base::Status next_key(int index_no, std::string& key, std::int32_t& record_no);
[[nodiscard]] base::Status previous_key(int index_no, std::string& key, std::int32_t& record_no);

[[nodiscard]] base::Status add_record(int index_no, int data_no, const std::string& key,
                                      const std::string& record);
[[nodiscard]] base::Status add_key(int index_no, int data_no, const std::string& key);
[[nodiscard]] base::Status add_key_for_record(int index_no, const std::string& key, std::int32_t record_no);
[[nodiscard]] base::Status update_record(int data_no, const std::string& record);
[[nodiscard]] base::Status delete_key(int index_no, const std::string& key);
[[nodiscard]] base::Status delete_record(int index_no, int data_no, const std::string& key);

// Reads record record_no as it lies (also a freed one); no current record changes.
[[nodiscard]] base::Status read_record(int data_no, std::int32_t record_no, std::string& record);

}  // namespace keyfile
