#pragma once
// Sorting the string tables that lists are built from (QSORT).
#include <cstddef>
#include <string>
#include <vector>

namespace base {

// One row of a table: its columns.
using TableRow = std::vector<std::string>;

// Sorts a list ascending by character codes (bytes compared as unsigned, so
// CP437 letters above 127 sort after the ASCII ones). Not stable.
void sort_strings(std::vector<std::string>& list);

// Sorts the rows of a table ascending on one column, by character codes;
// every row moves as a whole, so its other columns stay with it. A row too
// short to have the key column sorts first. Not stable.
void sort_rows(std::vector<TableRow>& rows, std::size_t key_column);

}  // namespace base
