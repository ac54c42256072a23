// The readers of the text and definition files that come from outside the
// job files, fuzzed: the first byte chooses ledgerwick.ini (the settings
// file, read from disk as at start-up), PRINTER.DAT (its records, the
// printer and font choosers, every definition decoded) or a help file (the
// topic index, each topic's line, heading and text, and a look-up of every
// key); the rest is the file. Answers may be anything; crashes, undefined
// behaviour, a chooser that names a record outside the file and a help
// topic that its own key or title does not find are findings.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "base/status.h"
#include "data/printer_definitions.h"
#include "data/printer_file.h"
#include "data/settings.h"
#include "fuzz_dir.h"
#include "ui/widgets/help_file.h"

namespace {

void write_file(std::string_view name, std::string_view bytes) {
    std::ofstream out{std::string(name), std::ios::binary | std::ios::trunc};
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void read_settings(std::string_view text) {
    write_file(data::kSettingsFileName, text);
    data::Settings s;
    const auto problems = data::read_settings_file(std::string(data::kSettingsFileName), s);
    for (char drive : {'A', 'B'}) (void)data::formatter_command(s, drive);
    (void)problems;
}

void read_printers(std::string_view bytes) {
    write_file(data::kPrinterFileName, bytes);
    data::PrinterFile file;
    if (data::read_printer_file(data::kPrinterFileName, file) != base::Status::kOk) std::abort();
    (void)data::printer_file_problem(data::kPrinterFileName, file);
    for (const std::string& r : file.records) {
        if (data::is_printer_record(r))
            (void)data::decode_printer(r);
        else
            (void)data::effective_pitch(data::decode_font(r), 12);
    }
    for (data::PrinterFilter filter :
         {data::PrinterFilter::kLaser, data::PrinterFilter::kDotMatrix, data::PrinterFilter::kBoth}) {
        const auto printers = data::printer_choices(file.records, filter);
        for (const data::PrinterChoice& p : printers) {
            if (p.record < 1 || static_cast<std::size_t>(p.record) > file.records.size()) std::abort();
            for (const data::FontChoice& f : data::font_choices(file.records, p.record))
                if (f.record < 1 || static_cast<std::size_t>(f.record) > file.records.size()) std::abort();
        }
        (void)data::first_printer_entry(printers, static_cast<int>(bytes.size() % 40));
    }
}

void read_help(std::string_view text) {
    const auto topics = widgets::index_help_file(text);
    if (topics.size() > widgets::kMaxHelpTopics) std::abort();
    for (std::size_t i = 0; i < topics.size(); ++i) {
        if (topics[i].position >= text.size()) std::abort();
        (void)widgets::help_index_line(topics[i]);
        (void)widgets::help_heading(topics, i);
        (void)widgets::help_text(text, topics[i].position);
        // A topic is asked for by its key, else its title; one with neither cannot be.
        const std::string& name = topics[i].key.empty() ? topics[i].title : topics[i].key;
        const int found = widgets::find_help_topic(topics, name);
        if (!name.empty() && (found < 0 || static_cast<std::size_t>(found) >= topics.size())) std::abort();
    }
    (void)widgets::find_help_topic(topics, text.substr(0, 8));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz_support::enter_work_dir();
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0:
            read_settings(text);
            break;
        case 1:
            read_printers(text);
            break;
        default:
            read_help(text);
            break;
    }
    return 0;
}
