#pragma once
// Reading comma-separated values as spreadsheets write them: the text is
// UTF-8 (with or without the byte order mark) or, when it is not valid
// UTF-8, Windows-1252; the separator is a comma, a semicolon or a tab,
// whichever the first row holds most of outside quotes; rows end in CR LF,
// LF or CR; a field in double quotes may hold separators, line breaks and
// quotes (doubled). Every field comes out as UTF-8, so what a field holds is
// never changed on the way: a Windows-1252 byte that names no character
// becomes the C1 control of its number, which no job field takes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace data {

enum class CsvEncoding { kUtf8, kUtf8WithByteOrderMark, kWindows1252 };

struct CsvRow {
    std::int64_t number = 0;  // from 1, as a spreadsheet numbers its rows
    std::vector<std::string> fields;
};

struct CsvTable {
    // Why the text cannot be read as rows ("row 7: a quoted field is not
    // closed"); "" when it can. No rows are given then.
    std::string failure;
    CsvEncoding encoding = CsvEncoding::kUtf8;
    char separator = ',';
    std::vector<CsvRow> rows;
};

CsvTable read_csv(std::string_view bytes);

// "UTF-8", "UTF-8 with a byte order mark", "Windows-1252".
const char* encoding_name(CsvEncoding e);
// "comma", "semicolon", "tab".
const char* separator_name(char separator);

}  // namespace data
