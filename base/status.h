#pragma once
// The namespace is ndx: a global "index" would clash with the C library's index().
// Status codes of the index manager. 0 is success; negative values and 1 to 199
// are file errors of the file access layer (DOS error numbers, -2 short
// transfer, -1 empty name); the 200 range are the manager's own conditions.

namespace ndx {

enum Status : int {
    kOk = 0,
    kEmptyName = -1,
    kShortTransfer = -2,   // disk full on write, unexpected end of file on read
    kNotFound = 200,
    kDuplicate = 201,
    kEndOfIndex = 202,     // "EOF"
    kTopOfIndex = 203,     // "TOF"
    kEmptyIndex = 204,
    kNoCurrentRecord = 206,
    kRecordZero = 207,
    kIndexFull = 208,
    kDataFull = 209,
    kCorruptIndex = 210,
    kBadRequest = 211,
    kBadFileNumber = 219,
    kBadRecordLength = 220,
    kBadKeyLength = 221,
    kNotOpen = 222,
    kBadKey = 223,
    kBadRecordNumber = 224,
    kTooManyFileNumbers = 225,
    kAlreadyOpen = 227,
    kBadSignature = 228,
    kFileExists = 230,
    kNotStarted = 233,
    kAlreadyStarted = 234,
};

}  // namespace ndx
