#pragma once
// The one status type of the program's file and record operations. 0 is
// success; negative values and 1 to 199 are file errors of the file access
// layer (DOS error numbers, -1 empty name, -2 short transfer); the 200 range
// are the index manager's own conditions; 240 is the job files' history
// overflow, 241 a line another session changed first. The numbers are the
// designed ones: messages print them.
#include <iosfwd>
#include <string>

namespace base {

// [[nodiscard]] on the type: a status returned by any function is looked at,
// or dropped on purpose with ignore_status().
enum class [[nodiscard]] Status : int{
    kOk = 0,
    // File access layer.
    kEmptyName = -1,
    kShortTransfer = -2,  // disk full on write, unexpected end of file on read
    kFileNotFound = 2, kPathNotFound = 3, kTooManyFiles = 4, kAccessDenied = 5, kInvalidHandle = 6,
    kInvalidAccess = 12,  // an opening mode outside the ones DOS knows
    kInvalidDrive = 15,   // a letter with no drive behind it
    kNoMoreFiles = 18,    // find first/next found nothing (more)
    kWriteProtected = 19, kNotReady = 21,
    kGeneralFailure = 31,  // a host error with no closer DOS meaning
    kDosFileExists = 80,   // create-new found the file there
    // Index manager.
    kNotFound = 200, kDuplicate = 201,
    kEndOfIndex = 202,  // "EOF"
    kTopOfIndex = 203,  // "TOF"
    kEmptyIndex = 204, kNoCurrentRecord = 206, kRecordZero = 207, kIndexFull = 208, kDataFull = 209,
    kCorruptIndex = 210, kBadRequest = 211, kBadFileNumber = 219, kBadRecordLength = 220, kBadKeyLength = 221,
    kNotOpen = 222, kBadKey = 223, kBadRecordNumber = 224, kTooManyFileNumbers = 225, kAlreadyOpen = 227,
    kBadSignature = 228,
    kFileExists = 230,  // an index or data file to be created exists
    kNotStarted = 233, kAlreadyStarted = 234,
    // Job files.
    kHistoryOverflow = 240,   // a history count or total would leave its range
    kChangedElsewhere = 241,  // the line was changed or removed by another session since it was read
};

// The designed number, for messages ("File error 228").
[[nodiscard]] constexpr int status_number(Status s) { return static_cast<int>(s); }

// The number as text.
[[nodiscard]] std::string to_string(Status s);

// A file error that ends the program (the error screen): the negative values
// of the file access layer, an empty name or a short transfer.
[[nodiscard]] constexpr bool is_fatal(Status s) { return status_number(s) < 0; }

// Drops a status on purpose; every caller says why in a comment.
constexpr void ignore_status(Status) {}

// Prints the number (test messages).
std::ostream& operator<<(std::ostream& out, Status s);

}  // namespace base
