#pragma once
// Key and record operations of the index manager. Keys and records are byte
// strings; a key is padded with blanks or cut to the index file's key length
// k, a record likewise to the data file's record length L. Keys and records
// handed back are k and L bytes long. Every call returns a status: 0, a code
// of the 200 range or a file error (status.h).
#include <cstdint>
#include <string>

namespace ndx {

int GETEQ(int index_no, int data_no, const std::string& key, std::string& record);
int GETGE(int index_no, int data_no, std::string& key, std::string& record);
int GETFIRST(int index_no, int data_no, std::string& key, std::string& record);
int GETLAST(int index_no, int data_no, std::string& key, std::string& record);
int GETNEXT(int index_no, int data_no, std::string& key, std::string& record);
int GETPREV(int index_no, int data_no, std::string& key, std::string& record);

int FINDKEY(int index_no, const std::string& key, std::int32_t& record_no);
int LASTKEY(int index_no, std::string& key, std::int32_t& record_no);
int NEXTKEY(int index_no, std::string& key, std::int32_t& record_no);
int PREVKEY(int index_no, std::string& key, std::int32_t& record_no);

int ADDREC(int index_no, int data_no, const std::string& key, const std::string& record);
int ADDKEY(int index_no, int data_no, const std::string& key);
int ADDKEYREC(int index_no, const std::string& key, std::int32_t record_no);
int UPDREC(int data_no, const std::string& record);
int DELKEY(int index_no, const std::string& key);
int DELREC(int index_no, int data_no, const std::string& key);

// Reads record record_no as it lies (also a freed one); no current record changes.
int READREC(int data_no, std::int32_t record_no, std::string& record);

}  // namespace ndx
