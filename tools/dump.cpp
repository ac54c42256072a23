/*
 * Prints the program's files as readable text, record by record. Both entry points wrap their
 * input in a Source, a size and a read function, and hand it to dump_source, which picks the
 * printer by file name first and by first byte after that. The printers get their bytes through
 * that read function alone, so the same code serves bytes in memory and an open file. When reading
 * a file fails partway, the text already written to out stays there.
 */
#include "tools/dump.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "base/byte_order.h"
#include "base/cp437.h"
#include "data/config_record.h"
#include "data/history_record.h"
#include "data/job_record.h"
#include "data/printer_definitions.h"
#include "keyfile/data_format.h"
#include "keyfile/index_format.h"
#include "tools/quoted_text.h"

namespace tools {

namespace {

using base::bytes_at;

// The most records PRINTER.DAT gives the program (its numbers are 16-bit).
constexpr std::uint64_t kPrinterRecordsRead = 32767;
// The bytes of a data file's records read at a time.
constexpr std::uint64_t kReadBytes = 64 * 1024;

// The file's bytes, read a part at a time: read gives fewer than asked at
// the end, none past it.
struct Source {
    // Taken once before the dump starts; record counts, block limits and the remarks on leftover
    // bytes are worked out from it.
    std::uint64_t size = 0;
    std::function<std::string(std::uint64_t at, std::size_t count)> read;
};

// Folds only a to z, by subtracting 32 ('k' is 107, 'K' is 75), so the result does not depend on
// the locale and "config.ktb" matches "Config.KTB".
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        if (up(a[i]) != up(b[i])) {
            return false;
        }
    }
    return true;
}

// The number that starts each line is the field's byte offset in the record. The offsets are
// written out by hand, so a change to the record's layout must be made here as well.
void dump_config(const Source& in, std::ostream& out) {
    out << "Config.KTB: " << in.size << " bytes (a record is " << data::kConfigRecordSize << ")\n";
    const std::string bytes = in.read(0, data::kConfigRecordSize);
    const data::ConfigRecord c = data::decode_config(bytes);
    // A slot prints as two lines: `at` is the offset for the font record and size, `file_at` the
    // one for the soft-font file name, as 6 and 10 for the 80-column font.
    const auto slot = [&](const char* name, int at, int file_at, const data::FontSlot& s) {
        out << "  " << at << "  " << name << " font record " << s.record << ", size " << s.size << "; "
            << file_at << "  soft-font file " << quoted_bytes(s.soft_file) << "\n";
    };
    out << "  0  first month of the fiscal year " << c.first_month << "\n"
        << "  2  printer record " << c.printer << "\n"
        << "  4  printer port " << c.port << "\n";
    slot("80-column", 6, 10, c.report_font);
    slot("wide", 40, 44, c.wide_font);
    out << "  74  soft-font directory " << quoted_bytes(c.soft_font_dir) << "\n"
        << "  172  back-up method " << c.backup_method << "\n"
        << "  174  country " << c.country << "\n"
        << "  176  fiscal-year offset " << c.fiscal_offset << "\n"
        << "  178  default job letter " << quoted_bytes(c.job_letter) << "\n";
    slot("title", 179, 183, c.title_font);
    out << "  213  printer identifier " << quoted_bytes(c.printer_id) << "\n"
        << "  219  error sound " << c.error_sound << "\n"
        << "  221  directory display " << c.directory_display << "\n"
        << "  223  lines per page " << c.lines_per_page << "\n";
}

void dump_printers(const Source& in, std::ostream& out) {
    const std::string bytes = in.read(0, kPrinterRecordsRead * data::kPrinterRecordSize);
    const auto records = data::printer_records(bytes);
    out << "PRINTER.DAT: " << records.size() << " records of " << data::kPrinterRecordSize << " bytes";
    // The two remarks exclude each other: a file cut off at the limit gives a whole number of
    // records, so a part record can show only when the file was taken to its end.
    if (in.size > bytes.size()) {
        out << ", and " << in.size - bytes.size() << " bytes past the " << kPrinterRecordsRead
            << " records the program reads, not shown";
    } else if (bytes.size() % data::kPrinterRecordSize != 0) {
        out << ", and " << bytes.size() % data::kPrinterRecordSize << " bytes of a part record at the end";
    }
    out << "\n";
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string& r = records[i];
        // Records are numbered from 1 here, while the vector starts at 0.
        out << "  " << i + 1 << "  ";
        if (data::is_printer_record(r)) {
            const data::PrinterDefinition p = data::decode_printer(r);
            out << (p.type == data::PrinterType::kDotMatrix ? "dot-matrix printer " : "laser printer ")
                << quoted_bytes(p.name) << " id " << quoted_bytes(p.id) << " init "
                << quoted_bytes(p.init_codes) << " underline " << quoted_bytes(p.underline_on) << "/"
                << quoted_bytes(p.underline_off) << " emphasis " << quoted_bytes(p.emphasis_on) << "/"
                << quoted_bytes(p.emphasis_off) << " width " << p.carriage_width << " subtitle "
                << quoted_bytes(p.subtitle_on) << "/" << quoted_bytes(p.subtitle_off) << "\n";
        } else {
            const data::FontDefinition f = data::decode_font(r);
            out << "font of " << quoted_bytes(f.printer_id) << " " << quoted_bytes(f.name) << " pitch "
                << f.pitch << " hmi " << f.hmi << " (effective pitch " << data::effective_pitch(f, 0)
                << ") select " << quoted_bytes(f.select_codes) << "\n";
        }
    }
}

// Leaves the line open: dump_data writes the slot number before it and the line end after it. The
// same holds for dump_month.
void dump_job_line(const data::JobRecord& r, std::ostream& out) {
    out << quoted_bytes(r.code) << " " << quoted_bytes(r.description) << " status "
        << quoted_bytes(std::string(1, r.status)) << " bid " << base::money_text(r.bid, 2) << " date "
        << r.month << "-" << r.day << "-" << r.year << " est. cost " << base::money_text(r.estimated_cost, 2)
        << " billed " << base::money_text(r.billed, 2) << " costs " << base::money_text(r.costs, 2)
        << " payments " << base::money_text(r.payments, 2) << " to complete "
        << base::money_text(r.cost_to_complete, 2) << " gross profit " << base::money_text(r.gross_profit, 2);
}

void dump_month(const data::HistoryRecord& h, std::ostream& out) {
    out << "month " << quoted_bytes(h.month_key);
    // Totals are matched to statuses by position, so h.totals must keep the order of
    // kHistoryStatuses and have an entry for each of them.
    for (std::size_t i = 0; i < data::kHistoryStatuses.size(); ++i) {
        out << " " << data::kHistoryStatuses[i] << " " << h.totals[i].count << " / "
            << base::money_text(h.totals[i].amount, 2);
    }
}

void dump_data(const Source& in, std::ostream& out) {
    const std::string header = in.read(0, keyfile::kDataHeaderBytes);
    const keyfile::DataHeader h = keyfile::decode_data_header(bytes_at(header, 0));
    const std::uint64_t length = h.record_length;
    out << "data file: record length " << length << ", live records " << h.live_count << ", first free "
        << h.first_free << ", next record " << h.next_record << "\n";
    // Must come before the divisions by length below, which a length of 0 would break. The lower
    // limit of 3 also leaves room for the 3-byte link read from a free slot.
    if (length < keyfile::kMinRecordLength || length > keyfile::kMaxRecordLength) {
        out << "  (a record length outside 3 to 2048: no records shown)\n";
        return;
    }
    // The records the header counts, as far as the file holds them.
    const std::uint64_t in_file = (in.size - keyfile::kDataHeaderBytes) / length;
    // next_record is one past the last slot counted: with next_record 6 and room for 9 records,
    // slots is 5. A next_record of 0 gives no slots instead of wrapping round, and the smaller of
    // the two numbers keeps a header that counts too many from leading past the file's end.
    const std::uint64_t slots = std::min<std::uint64_t>(in_file, h.next_record > 0 ? h.next_record - 1 : 0);
    const auto offset = [&](std::uint64_t n) {
        return keyfile::record_offset(static_cast<std::uint32_t>(n), static_cast<int>(length));
    };
    // The free chain, followed no further than there are slots.
    std::vector<bool> free(static_cast<std::size_t>(slots) + 1);
    // The first 3 bytes of a free slot hold the number of the next one. The walk ends at 0, at a
    // number past the slots, or at a slot already marked, so a chain that loops back stops on its
    // second visit. The vector has one entry more than there are slots so that record numbers
    // index it directly.
    for (std::uint64_t n = h.first_free; n >= 1 && n <= slots && !free[n];) {
        free[n] = true;
        n = base::get24(bytes_at(in.read(offset(n), 3), 0));
    }
    // Read a run of records at a time: a big file in bounded memory.
    const std::uint64_t per_read = std::max<std::uint64_t>(1, kReadBytes / length);
    std::string run;
    for (std::uint64_t n = 1; n <= slots; ++n) {
        // The slot's place within the current run. With records of 100 bytes per_read is 655, so
        // slots 1 and 656 get 0 here and fetch a new run; the last run is shortened to the slots
        // that remain.
        const std::uint64_t at = (n - 1) % per_read;
        if (at == 0)
            run = in.read(offset(n), static_cast<std::size_t>(std::min(per_read, slots - n + 1) * length));
        const std::string rec = run.substr(static_cast<std::size_t>(at * length), length);
        out << "  " << n << "  ";
        // The free chain is asked before the record length, because a free slot starts with a link
        // and would decode as a meaningless job line or month. For the others the length alone
        // decides how they are shown.
        if (free[n]) {
            out << "free, next free " << base::get24(bytes_at(rec, 0));
        } else if (length == data::kJobRecordSize) {
            dump_job_line(data::decode_job(rec), out);
        } else if (length == data::kHistoryRecordSize) {
            dump_month(data::decode_history(rec), out);
        } else {
            out << quoted_bytes(rec);
        }
        out << "\n";
    }
    // What lies after the last slot shown. Take 950 bytes after the header and records of 100, so
    // in_file is 9: with next_record 6, slots is 5 and the 450 bytes left get the first remark;
    // with next_record 10, slots is 9 and the 50 left are a part record.
    const std::uint64_t rest = in.size - keyfile::kDataHeaderBytes - slots * length;
    if (slots < in_file) {
        out << "  and " << rest << " bytes past the records the header counts, not shown\n";
    } else if (rest != 0) {
        out << "  and " << rest << " bytes of a part record at the end\n";
    }
}

// The keys in order, read straight from the blocks; a pointer outside the
// file, a node met twice or a path deeper than the manager allows is noted
// and not followed.
struct IndexWalk {
    const Source& in;
    // The key length; dump_index has checked that it is from 1 to kMaxKeyLength before the walk
    // starts.
    int k;
    std::ostream& out;
    // Indexed by node number and shared by the whole walk, so a node is read and printed at most
    // once and pointers that form a loop cannot keep the walk going.
    std::vector<bool> seen = std::vector<bool>(std::size_t{keyfile::kMaxNode} + 1);

    // Goes down the pointer left of each key before printing that key, which brings the keys out
    // in order. Node 0 means there is no child.
    void node(std::uint32_t n, int depth) {
        if (n == 0) {
            return;
        }
        const std::uint64_t at = static_cast<std::uint64_t>(n) * keyfile::kBlockSize;
        // n is compared with kMaxNode before seen[n] is looked up, which keeps the index inside
        // the vector.
        if (at + keyfile::kBlockSize > in.size || n > keyfile::kMaxNode || depth > keyfile::kMaxDepth ||
            seen[n]) {
            out << "  (node " << n << " not followed: outside the file, met twice or too deep)\n";
            return;
        }
        // Marked before going down, so that a child pointing back to this node is caught.
        seen[n] = true;
        const std::string block = in.read(at, keyfile::kBlockSize);
        const std::uint8_t* b = bytes_at(block, 0);
        const int e = keyfile::entry_width(k);
        // The count comes from the file, so it is capped at the entries a block has room for once
        // 3 bytes are set aside.
        const int c = std::min(keyfile::node_count(b), (keyfile::kBlockSize - 3) / e);
        // Runs to c inclusive because c keys have c + 1 pointers: with 2 keys the order is pointer
        // 0, key 0, pointer 1, key 1, pointer 2.
        for (int i = 0; i <= c; ++i) {
            node(keyfile::left_pointer(b, i, e), depth + 1);
            if (i < c) {
                out << "  "
                    << quoted_bytes(block.substr(static_cast<std::size_t>(keyfile::key_offset(i, e)),
                                                 static_cast<std::size_t>(k)))
                    << " -> record " << keyfile::entry_record(b, i, k) << "   (node " << n << ")\n";
            }
        }
    }
};

void dump_index(const Source& in, std::ostream& out) {
    const std::string header = in.read(0, keyfile::kBlockSize);
    const keyfile::IndexHeader h = keyfile::decode_index_header(bytes_at(header, 0));
    out << "index file: key length " << int{h.key_length} << ", capacity " << int{h.capacity} << ", root "
        << h.root << ", entries " << h.entry_count << " (the sentinel included), first free node "
        << h.first_free << ", next node " << h.next_node << "\n";
    if (h.key_length < 1 || h.key_length > keyfile::kMaxKeyLength) {
        out << "  (a key length outside 1 to 64: no keys shown)\n";
        return;
    }
    IndexWalk walk{in, h.key_length, out};
    // The entry count includes the sentinel, so 1 or less means there is no other key; the walk
    // then starts at node 1 instead of the header's root.
    walk.node(h.entry_count > 1 ? h.root : 1, 0);
}

bool dump_source(std::string_view file_name, const Source& in, std::ostream& out, std::string& error) {
    // Without a slash find_last_of gives npos, and adding 1 wraps it to 0, so the whole name is
    // kept.
    const std::string_view base = file_name.substr(file_name.find_last_of("/\\") + 1);
    if (same_name(base, "Config.KTB")) {
        dump_config(in, out);
        return true;
    }
    if (same_name(base, "PRINTER.DAT")) {
        dump_printers(in, out);
        return true;
    }
    const std::string first = in.read(0, 1);
    // The size test ensures a full header, and dump_data relies on it when it subtracts the
    // header's size from the unsigned file size.
    if (in.size >= keyfile::kDataHeaderBytes && first == "S") {
        dump_data(in, out);
        return true;
    }
    if (in.size >= keyfile::kBlockSize && (first == "*" || first == "U")) {
        dump_index(in, out);
        return true;
    }
    error = std::string(file_name) + ": not a file this tool knows";
    return false;
}

}  // namespace

bool dump_bytes(std::string_view file_name, const std::string& bytes, std::ostream& out, std::string& error) {
    // Holds the caller's bytes by reference, which is enough as the Source ends with this call. A
    // start past the end is answered with an empty string, because substr would throw there; a
    // count that is too large substr shortens itself.
    const Source in{.size = bytes.size(), .read = [&bytes](std::uint64_t at, std::size_t count) {
                        return at >= bytes.size() ? std::string()
                                                  : bytes.substr(static_cast<std::size_t>(at), count);
                    }};
    return dump_source(file_name, in, out, error);
}

int dump_file(const std::string& path, std::ostream& out, std::string& error) {
    // Not blocking on a pipe's open; the descriptor is closed however the dump ends.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": cannot be read: " + std::strerror(errno);
        return 2;
    }
    // Owns no memory: it holds the address of fd so that its deleter closes the descriptor on each
    // return below and when a dump throws.
    const std::unique_ptr<const int, void (*)(const int*)> closing(&fd, [](const int* f) { ::close(*f); });
    struct stat st {};
    // Asks about the open descriptor, not the path, so the kind and size belong to the very file
    // that is read afterwards.
    if (fstat(fd, &st) != 0) {
        error = path + ": cannot be read: " + std::strerror(errno);
        return 2;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + ": not a regular file (a directory, device or pipe): nothing is dumped";
        return 2;
    }
    // A Source has no way to report an error, and a failed read looks to the printers like an
    // early end. It is noted here and turned into exit status 1 after the dump.
    bool failed = false;
    const Source in{
        .size = static_cast<std::uint64_t>(st.st_size), .read = [&](std::uint64_t at, std::size_t count) {
            std::string bytes(count, '\0');
            std::size_t got = 0;
            // pread may give fewer bytes than asked, so it is repeated until the count is reached
            // or it returns 0 at the end of the file; a call broken off by a signal is simply made
            // again.
            while (got < count) {
                const ssize_t n = ::pread(fd, bytes.data() + got, count - got, static_cast<off_t>(at + got));
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) failed = true;
                if (n <= 0) break;
                got += static_cast<std::size_t>(n);
            }
            bytes.resize(got);
            return bytes;
        }};
    if (!dump_source(path, in, out, error)) return 1;
    if (failed) {
        error = path + ": reading stopped: " + std::strerror(errno);
        return 1;
    }
    return 0;
}

}  // namespace tools
