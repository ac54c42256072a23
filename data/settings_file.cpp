/*
 * Turns the text of a settings file into values of a Settings record, one "key = value" line at a
 * time. read_settings_file cleans and splits each line, and set_value picks the parser for the
 * key. A parser either stores its value and returns true, or leaves the stored value alone, puts
 * the reason in why and returns false. A bad line therefore costs only itself: the earlier value
 * or default stays, the reason becomes a problem message, and reading goes on.
 */
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

#include "base/cp437.h"
#include "data/csv.h"
#include "data/settings.h"
#include "os/user_dirs.h"

namespace data {
namespace {

std::string trim(std::string_view s) {
    std::size_t b = s.find_first_not_of(" \t");
    // Text of blanks alone has no first character to keep, and substr would throw on npos.
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

// A bad line as its problem quotes it: a long one cut short, between two
// UTF-8 characters.
std::string quoted_line(const std::string& text) {
    constexpr std::size_t kLongest = 80;
    if (text.size() <= kLongest) return text;
    // text[cut] is the first byte dropped. If it continues a UTF-8 character, the cut moves back
    // to where that character starts: a two-byte character at offsets 79 and 80 is dropped whole,
    // leaving 79 bytes and the dots.
    std::size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "...";
}

std::string lower(std::string s) {
    // Only A to Z change, whatever the locale, so the bytes of UTF-8 characters pass through
    // untouched.
    for (char& c : s) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return s;
}

// A host path: absolute, or under the home directory with "~/".
bool parse_path(const std::string& value, std::string& path, std::string& why) {
    if (value.rfind("~/", 0) == 0) {
        std::string home = os::home_dir();
        if (home.empty()) {
            why = "no home directory for \"~/\"";
            return false;
        }
        // Dropping only the "~" keeps the slash, so "~/disks" becomes the home directory followed
        // by "/disks".
        path = home + value.substr(1);
        return true;
    }
    if (value.empty() || value[0] != '/') {
        why = "a path must start with \"/\" or \"~/\"";
        return false;
    }
    path = value;
    return true;
}

bool parse_switch(const std::string& value, bool& out, std::string& why) {
    std::string v = lower(value);
    if (v == "on" || v == "yes" || v == "true" || v == "1")
        out = true;
    else if (v == "off" || v == "no" || v == "false" || v == "0")
        out = false;
    else {
        why = "expected on or off";
        return false;
    }
    return true;
}

bool parse_colours(const std::string& value, bool& pc, std::string& why) {
    std::string v = lower(value);
    if (v != "pc" && v != "terminal") {
        why = "expected pc or terminal";
        return false;
    }
    pc = v == "pc";
    return true;
}

bool parse_floppy(const std::string& value, FloppySetting& out, std::string& why) {
    if (lower(value) == "none") {
        // An empty host directory is how the record says there is no such drive.
        out = FloppySetting{};
        return true;
    }
    std::string path;
    if (!parse_path(value, path, why)) return false;
    out = FloppySetting{path, false};
    return true;
}

// CUPS allows any printable character in a queue name but blanks, "/" and "#".
bool is_queue_name(const std::string& value) {
    if (value.empty() || value.size() > 127) return false;
    for (unsigned char c : value) {
        // The unsigned type matters: bytes of UTF-8 characters are 0x80 and up, and as a signed
        // char they would be negative and refused as blanks.
        if (c <= ' ' || c == 0x7f || c == '/' || c == '#') return false;
    }
    return true;
}

// The kind and target of a port; its queue format is a key of its own.
bool parse_printer(const std::string& value, os::PrinterDestination& out, std::string& why) {
    if (lower(value) == "none") {
        // Only kind and target are written here and in the branches below, so "lpt1_format" keeps
        // its effect whether it stands before or after "lpt1".
        out.kind = os::PrinterKind::kNone;
        out.target.clear();
        return true;
    }
    // A leading "~" without a slash also comes here, so "~name" is refused as a path and not taken
    // for a queue.
    if (value[0] == '/' || value[0] == '~') {
        std::string path;
        if (!parse_path(value, path, why)) return false;
        // Tested on the expanded path: "/dev/lp0" is a device, while "/tmp/out.prn" is a file.
        out.kind = path.rfind("/dev/", 0) == 0 ? os::PrinterKind::kDevice : os::PrinterKind::kFile;
        out.target = path;
        return true;
    }
    if (!is_queue_name(value)) {
        why = "not a printer queue name, a path or none";
        return false;
    }
    out.kind = os::PrinterKind::kQueue;
    out.target = value;
    return true;
}

bool parse_queue_format(const std::string& value, os::PrinterDestination& out, std::string& why) {
    const std::string v = lower(value);
    if (v == "raw") {
        out.format = os::QueueFormat::kRaw;
    } else if (v == "text") {
        out.format = os::QueueFormat::kText;
    } else {
        why = "expected raw or text";
        return false;
    }
    return true;
}

// Whole MiB, 1 to kMostNodeCacheMiB.
bool parse_megabytes(const std::string& value, int& out, std::string& why) {
    int n = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    // from_chars stops at the first character that is no digit, so the end check is what refuses
    // "12MB" or "1.5". A number too large for an int is reported through ec.
    if (ec != std::errc() || end != value.data() + value.size() || n < 1 || n > kMostNodeCacheMiB) {
        why = "expected a whole number of MiB from 1 to " + std::to_string(kMostNodeCacheMiB);
        return false;
    }
    out = n;
    return true;
}

bool parse_paper(const std::string& value, std::optional<Paper>& out, std::string& why) {
    const std::string v = lower(value);
    if (v == "letter") {
        out = Paper::kLetter;
    } else if (v == "a4") {
        out = Paper::kA4;
    } else {
        why = "expected letter or a4";
        return false;
    }
    return true;
}

// Words split at blanks; double quotes keep blanks inside one word.
bool parse_command(const std::string& value, std::vector<std::string>& out, std::string& why) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, in_word = false;
    for (char c : value) {
        if (c == '"') {
            quoted = !quoted;
            // A quote starts a word even when nothing follows inside it, so "" gives an empty
            // word. Quotes may also sit within a word: a" "b is the single word "a b".
            in_word = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (quoted) {
        why = "a quote is not closed";
        return false;
    }
    // The last word has no blank after it to end it.
    if (in_word) words.push_back(word);
    // Assigned only once the whole value has parsed, so an unclosed quote leaves the earlier
    // command in place. An empty value gives no words, which means no formatter is set up.
    out = words;
    return true;
}

bool parse_store(const std::string& value, StoreKind& out, std::string& why) {
    const std::string v = lower(value);
    if (v == "keyfiles") {
        out = StoreKind::kKeyFiles;
    } else if (v == "postgresql") {
        out = StoreKind::kPostgresql;
    } else {
        why = "expected keyfiles or postgresql";
        return false;
    }
    return true;
}

// The key must already be in lower case and the value trimmed, as read_settings_file passes them.
// A new key needs a line here, or it is reported as unknown.
bool set_value(const std::string& key, const std::string& value, Settings& s, std::string& why) {
    // For these two keys an empty value has a meaning: it clears the owner name or the formatter
    // command. The parsers for other keys can count on at least one character.
    if (value.empty() && key != "owner" && key != "formatter") {
        why = "no value";
        return false;
    }
    if (key == "owner") {
        s.owner_name = base::to_cp437(value);
        return true;
    }
    if (key == "drive_a") return parse_floppy(value, s.floppy[0], why);
    if (key == "drive_b") return parse_floppy(value, s.floppy[1], why);
    if (key == "lpt1") return parse_printer(value, s.lpt[0], why);
    if (key == "lpt2") return parse_printer(value, s.lpt[1], why);
    if (key == "lpt3") return parse_printer(value, s.lpt[2], why);
    if (key == "lpt1_format") return parse_queue_format(value, s.lpt[0], why);
    if (key == "lpt2_format") return parse_queue_format(value, s.lpt[1], why);
    if (key == "lpt3_format") return parse_queue_format(value, s.lpt[2], why);
    if (key == "formatter") return parse_command(value, s.formatter, why);
    if (key == "sound") return parse_switch(value, s.sound, why);
    if (key == "mouse") {
        if (!parse_switch(value, s.mouse, why)) return false;
        // Set only after the switch parsed, so a bad mouse line does not count as the file having
        // chosen.
        s.mouse_given = true;
        return true;
    }
    if (key == "colours") return parse_colours(value, s.pc_colours, why);
    if (key == "node_cache") return parse_megabytes(value, s.node_cache_mib, why);
    if (key == "paper") return parse_paper(value, s.paper, why);
    if (key == "store") return parse_store(value, s.store, why);
    if (key == "database") {
        s.database = value;
        return true;
    }
    why = "unknown key \"" + key + "\"";
    return false;
}

}  // namespace

std::vector<std::string> read_settings_file(const std::string& path, Settings& out) {
    std::vector<std::string> problems;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back(path + ": cannot be read: " + std::strerror(errno));
        return problems;
    }
    std::set<std::string> seen;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // The file is opened in binary, so lines ending in CR LF still carry the CR. trim removes
        // only blanks and tabs, and "on" with a CR behind it would be refused.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Editors that save UTF-8 may put its byte order mark first.
        if (number == 1 && line.starts_with(kUtf8ByteOrderMark)) line.erase(0, kUtf8ByteOrderMark.size());
        std::string text = trim(line);
        if (text.empty() || text[0] == '#' || text[0] == ';') continue;
        std::string why;
        // The first "=" divides the line and later ones belong to the value: "database = host=db
        // port=5432" keeps "host=db port=5432" whole.
        std::size_t eq = text.find('=');
        std::string key;
        if (eq == std::string::npos) {
            why = "no \"=\"";
        } else {
            key = lower(trim(text.substr(0, eq)));
            // A key is recorded as seen only when its value was accepted, so a good line after a
            // bad one for the same key is no duplicate. For a real duplicate the new value is
            // already stored, and the message is only a notice.
            if (set_value(key, trim(text.substr(eq + 1)), out, why) && !seen.insert(key).second)
                why = "\"" + key + "\" is given twice; this line is used";
        }
        if (!why.empty())
            // A connection string may hold a password: its line is never shown.
            problems.push_back(path + ", line " + std::to_string(number) + ": " + why + ": " +
                               quoted_line(key == "database" ? "database = ..." : text));
    }
    // Reaching the end of the file does not set bad(); a read error does. Values from the lines
    // before it stay in out.
    if (in.bad()) problems.push_back(path + ": reading stopped: " + std::strerror(errno));
    return problems;
}

}  // namespace data
