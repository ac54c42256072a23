#include "base/sort_rows.h"

#include <algorithm>

namespace base {

namespace {

// std::string compares through char_traits<char>, which orders bytes as
// unsigned char: the character codes.
const std::string& key_of(const TableRow& row, std::size_t column) {
    static const std::string kNoKey;
    return column < row.size() ? row[column] : kNoKey;
}

}  // namespace

void sort_strings(std::vector<std::string>& list) { std::sort(list.begin(), list.end()); }

void sort_rows(std::vector<TableRow>& rows, std::size_t key_column) {
    std::sort(rows.begin(), rows.end(), [key_column](const TableRow& a, const TableRow& b) {
        return key_of(a, key_column) < key_of(b, key_column);
    });
}

}  // namespace base
