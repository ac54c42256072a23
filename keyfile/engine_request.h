#pragma once
// Runs one engine request (codes 0 to 12) on an open index file and/or data
// file. The callers (key_operations.cpp) have validated the numbers and filled
// the manager's key buffer, transfer buffer and request record number, which
// the engine is handed as parameters (tree.h).

#include "base/status.h"

namespace keyfile {

enum RequestCode : int {
    kReqReset = 0,
    kReqFind = 1,
    kReqNext = 2,
    kReqPrev = 3,
    kReqAddRecord = 4,
    kReqAddKey = 5,
    kReqRewrite = 6,
    kReqAddKeyRecord = 7,
    kReqDeleteRecord = 8,
    kReqDeleteKey = 9,
    kReqFindNumber = 10,
    kReqNextNumber = 11,
    kReqPrevNumber = 12,
};

// index_no or data_no is -1 where the request uses no such file.
[[nodiscard]] base::Status run_request(int code, int index_no, int data_no);

}  // namespace keyfile
