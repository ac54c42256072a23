/*
 * Builds the fixed-width text of one row in the job list. A row starts as blanks with the vertical
 * rules of its mode, and the fields are then laid over it by screen column. The geometry of the
 * mode supplies both the width of the row and the offset of each column, so the rules and the
 * fields must agree on their columns.
 */
#include "jobs/list_line.h"

#include "base/cp437.h"
#include "base/format_mask.h"
#include "ui/widgets/fitted_number.h"

namespace jobs {

using base::operator""_cp;

namespace {

ListGeometry make_geometry(int mode) {
    ListGeometry g;
    if (mode == kCostsMode) {
        g.left = 2;
        g.right = 79;
        // The rules leave 11 columns for an amount: the bid starts at 9, its picture ########.##
        // ends at 19, and the next rule stands at 20.
        g.rules = {{8, std::string("║"_cp)}};
        for (int col : {20, 32, 44, 56, 68}) g.rules.push_back({col, std::string("│"_cp)});
    } else {
        g.left = 3;
        g.right = 76;
        g.rules = {{9, std::string("║"_cp)},
                   {49, std::string("│"_cp)},
                   {51, std::string("║"_cp)},
                   {66, std::string("║"_cp)}};
    }
    return g;
}

std::string fit(std::string s, std::size_t width) {
    s.resize(width, ' ');
    return s;
}

// Takes a screen column, so in costs mode column 9 is offset 7. As many characters go out as come
// in, which keeps the row's width as long as the text ends by g.right.
void put(std::string& line, int col, const std::string& text, const ListGeometry& g) {
    line.replace(static_cast<std::size_t>(col - g.left), text.size(), text);
}

std::string job_number_of(const data::JobRecord& r) {
    return data::line_number(r) == 0 ? fit(r.code.substr(0, 6), 6) : std::string(6, ' ');
}

}  // namespace

const ListGeometry& list_geometry(int mode) {
    // Built once, on the first call, so the returned reference stays valid.
    static const ListGeometry general = make_geometry(kGeneralMode);
    static const ListGeometry costs = make_geometry(kCostsMode);
    return mode == kCostsMode ? costs : general;
}

std::string money_field(const std::string& picture, base::Money m) { return widgets::fitted_number(picture, m); }

std::string empty_row_text(int mode) {
    const ListGeometry& g = list_geometry(mode);
    std::string line(static_cast<std::size_t>(g.right - g.left + 1), ' ');
    for (const auto& [col, ch] : g.rules) put(line, col, ch, g);
    return line;
}

std::string list_line_text(const data::JobRecord& r, int mode) {
    const ListGeometry& g = list_geometry(mode);
    std::string line = empty_row_text(mode);
    if (mode == kCostsMode) {
        put(line, 2, job_number_of(r), g);
        put(line, 9, money_field("########.##", r.bid), g);
        put(line, 21, money_field("########.##", r.billed), g);
        put(line, 33, money_field("########.##", r.costs), g);
        put(line, 45, money_field("########.##", r.payments), g);
        put(line, 57, money_field("########.##", r.cost_to_complete), g);
        put(line, 69, money_field("#######.##", r.gross_profit), g);
        return line;
    }
    put(line, 3, job_number_of(r), g);
    put(line, 10, fit(r.description, data::kDescriptionSize), g);
    put(line, 50, std::string(1, r.status), g);
    // A blank status leaves bid and date empty, and month 0 leaves only the date empty.
    if (r.status != ' ') {
        put(line, 52, money_field("###,###,###.##", r.bid), g);
        if (r.month != 0)
            put(line, 67, fit(base::print_using("##/##/####", {int(r.month), int(r.day), int(r.year)}), 10),
                g);
    }
    return line;
}

bool is_visible(const data::JobRecord& r, int mode) { return mode != kCostsMode || r.bid.raw > 0; }

}  // namespace jobs
