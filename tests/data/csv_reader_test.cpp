// The CSV reader: the encodings, separators, quoting and line ends that
// spreadsheets write, every field given back as UTF-8 exactly as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/csv_reader.h"

namespace {

using Fields = std::vector<std::string>;

// Leaves out the row numbers, so that a case can be compared with plain nested lists. The numbers
// have their own test below.
std::vector<Fields> fields_of(const data::CsvTable& t) {
    std::vector<Fields> out;
    for (const data::CsvRow& r : t.rows) out.push_back(r.fields);
    return out;
}

// read_csv gets nothing but the bytes and has to find the encoding and the separator itself. A
// lone FC byte cannot occur in UTF-8, which sets the Windows-1252 case apart; its free byte 81
// comes back as U+0081, written C2 81.
TEST(CsvReader, ReadsTheFormsSpreadsheetsWrite) {
    const struct {
        const char* what;
        std::string bytes;
        data::CsvEncoding encoding;
        char separator;
        std::vector<Fields> rows;
    } cases[] = {
        {"commas, CR LF", "a,b\r\n1,2\r\n", data::CsvEncoding::kUtf8, ',', {{"a", "b"}, {"1", "2"}}},
        {"semicolons, LF, no last line end",
         "a;b;c\n1;2,5;x",
         data::CsvEncoding::kUtf8,
         ';',
         {{"a", "b", "c"}, {"1", "2,5", "x"}}},
        {"tabs", "a\tb\tc\n1\t\t3\n", data::CsvEncoding::kUtf8, '\t', {{"a", "b", "c"}, {"1", "", "3"}}},
        {"byte order mark",
         "\xEF\xBB\xBFJob,M\xC3\xBCller\r\n",
         data::CsvEncoding::kUtf8WithByteOrderMark,
         ',',
         {{"Job", "M\xC3\xBCller"}}},
        {"Windows-1252, its own characters and a free byte",
         "M\xFCller,\x80 5,\x96,\x81\r\n",
         data::CsvEncoding::kWindows1252,
         ',',
         {{"M\xC3\xBCller", "\xE2\x82\xAC 5", "\xE2\x80\x93", "\xC2\x81"}}},
        {"quoted separators, quotes and line breaks",
         "\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\"\r\nx,y,z\r\n",
         data::CsvEncoding::kUtf8,
         ',',
         {{"a,b", "say \"hi\"", "two\r\nlines"}, {"x", "y", "z"}}},
        {"separators in quotes do not count for the choice",
         "\"a;b;c\",d\n",
         data::CsvEncoding::kUtf8,
         ',',
         {{"a;b;c", "d"}}},
        {"an old Mac's CR", "a,b\r1,2\r", data::CsvEncoding::kUtf8, ',', {{"a", "b"}, {"1", "2"}}},
        {"an empty row stays a row", "a\n\nb\n", data::CsvEncoding::kUtf8, ',', {{"a"}, {""}, {"b"}}},
        {"a quote inside a plain field is kept",
         "5\" pipe,x\n",
         data::CsvEncoding::kUtf8,
         ',',
         {{"5\" pipe", "x"}}},
        {"an empty quoted field", "\"\",x\n", data::CsvEncoding::kUtf8, ',', {{"", "x"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const data::CsvTable t = data::read_csv(c.bytes);
        EXPECT_EQ(t.failure, "");
        EXPECT_EQ(t.encoding, c.encoding);
        // The case with a single column has no separator to find, and the comma is expected there.
        EXPECT_EQ(t.separator, c.separator);
        EXPECT_EQ(fields_of(t), c.rows);
    }
}

TEST(CsvReader, NumbersRowsAsASpreadsheetDoesEvenAcrossQuotedLineBreaks) {
    const data::CsvTable t = data::read_csv("h\n\"a\nb\nc\"\nnext\n");
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[1].number, 2);
    EXPECT_EQ(t.rows[2].number, 3);
    EXPECT_EQ(t.rows[2].fields, Fields{"next"});
}

TEST(CsvReader, RefusesTextItCannotSplitIntoRows) {
    // The open quote takes in the line end and "2,3" as well, so the text ends inside row 2.
    EXPECT_EQ(data::read_csv("a,b\n1,\"open\n2,3\n").failure, "row 2: a quoted field is not closed");
    // The row "a,b" was complete before the fault, yet it is not handed out: a failure comes with
    // no rows.
    EXPECT_TRUE(data::read_csv("a,b\n1,\"open\n2,3\n").rows.empty());
    // FF FE is the byte order mark of little-endian UTF-16. The literal is split because an "a"
    // straight after \xFE would be read as one more hex digit.
    EXPECT_EQ(data::read_csv("\xFF\xFE"
                             "a")
                  .failure,
              "the file is UTF-16 text: save it as CSV in UTF-8 or Windows-1252");
}

}  // namespace
