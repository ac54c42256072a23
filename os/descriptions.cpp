/*
 * Reads a directory's description file into a map from file name to text and looks names up in it.
 * Names are folded both when stored and when looked up, so case does not matter. A file that is
 * missing or cannot be opened gives an empty map.
 */
#include "os/descriptions.h"

#include <fstream>

#include "os/file_services.h"
#include "os/find.h"
#include "os/name_match.h"

namespace os {

namespace {

std::string capitals(std::string_view name) {
    std::string s(name);
    for (char& c : s) c = fold_case(c);
    return s;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

Descriptions parse_descriptions(std::string_view text) {
    Descriptions d;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its newline.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
        while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
        std::size_t name_end = 0;
        while (name_end < line.size() && !is_blank(line[name_end])) ++name_end;
        if (name_end == 0) continue;
        std::string_view rest = line.substr(name_end);
        while (!rest.empty() && is_blank(rest.front())) rest.remove_prefix(1);
        // A later line for the same name replaces the earlier one. A line with a name alone stores
        // an empty text, which description_of returns just as it does for an unknown name.
        d.by_name[capitals(line.substr(0, name_end))] = std::string(rest);
    }
    return d;
}

Descriptions read_descriptions(const std::string& dos_dir) {
    FindState state;
    FindEntry entry;
    // The file name is joined on directly, so a dos_dir that is not empty must end in its own
    // separator.
    if (find_first(dos_dir + "DESCRIPT.*", 0, state, entry) != base::Status::kOk) return {};
    std::string host;
    if (resolve_path(dos_dir + entry.name, host) != base::Status::kOk) return {};
    std::ifstream in(host, std::ios::binary);
    if (!in) return {};
    std::string text(kDescriptionFileLimit, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cut to the bytes really read; whatever lies beyond kDescriptionFileLimit is left out.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return parse_descriptions(text);
}

std::string description_of(const Descriptions& descriptions, std::string_view name) {
    const auto it = descriptions.by_name.find(capitals(name));
    return it == descriptions.by_name.end() ? std::string() : it->second;
}

}  // namespace os
