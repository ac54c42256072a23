#include "ui/platform/terminal/glyphs.h"

#include "base/cp437.h"

namespace platform::terminal {

namespace {

struct Stand {
    char32_t u;
    // A numeric 0 means no line-drawing form; the full block's '0' is the digit and counts as one.
    char acs;
    char ascii;
};

// Box drawing, blocks and the few symbols a VT100 set can show.
constexpr Stand kStands[] = {
    {U'─', 'q', '-'}, {U'═', 'q', '='}, {U'│', 'x', '|'}, {U'║', 'x', '|'}, {U'┌', 'l', '+'},
    {U'╔', 'l', '+'}, {U'╒', 'l', '+'}, {U'╓', 'l', '+'}, {U'┐', 'k', '+'}, {U'╗', 'k', '+'},
    {U'╕', 'k', '+'}, {U'╖', 'k', '+'}, {U'└', 'm', '+'}, {U'╚', 'm', '+'}, {U'╘', 'm', '+'},
    {U'╙', 'm', '+'}, {U'┘', 'j', '+'}, {U'╝', 'j', '+'}, {U'╛', 'j', '+'}, {U'╜', 'j', '+'},
    {U'├', 't', '+'}, {U'╠', 't', '+'}, {U'╞', 't', '+'}, {U'╟', 't', '+'}, {U'┤', 'u', '+'},
    {U'╣', 'u', '+'}, {U'╡', 'u', '+'}, {U'╢', 'u', '+'}, {U'┬', 'w', '+'}, {U'╦', 'w', '+'},
    {U'╤', 'w', '+'}, {U'╥', 'w', '+'}, {U'┴', 'v', '+'}, {U'╩', 'v', '+'}, {U'╧', 'v', '+'},
    {U'╨', 'v', '+'}, {U'┼', 'n', '+'}, {U'╬', 'n', '+'}, {U'╪', 'n', '+'}, {U'╫', 'n', '+'},
    {U'░', 'a', ':'}, {U'▒', 'a', '%'}, {U'▓', 'a', '#'}, {U'█', '0', '#'}, {U'▀', 0, '#'},
    {U'▄', 0, '#'},   {U'▌', 0, '#'},   {U'▐', 0, '#'},   {U'■', 0, '#'},   {U'°', 'f', 'o'},
    {U'±', 'g', '+'}, {U'≤', 'y', '<'}, {U'≥', 'z', '>'}, {U'π', '{', 'p'}, {U'£', '}', 'L'},
    {U'·', '~', '.'}, {U'∙', '~', '.'}, {U'•', '~', '*'}, {U'↑', '-', '^'}, {U'↓', '.', 'v'},
    {U'←', ',', '<'}, {U'→', '+', '>'}, {U'►', '+', '>'}, {U'◄', ',', '<'}, {U'▲', '-', '^'},
    {U'▼', '.', 'v'}, {U'≡', 0, '='},   {U'√', 0, 'v'},   {U'÷', 0, '/'},   {U'¢', 0, 'c'},
    {U'¥', 0, 'Y'},   {U'ß', 0, 'B'},   {U'µ', 0, 'u'},   {U'«', 0, '<'},   {U'»', 0, '>'},
    {U'¿', 0, '?'},   {U'¡', 0, '!'},   {U'½', 0, '/'},   {U'¼', 0, '/'},   {U'♦', '`', '*'},
};

const Stand* stand_of(unsigned char c) {
    char32_t u = base::unicode_of(c);
    for (const Stand& s : kStands)
        if (s.u == u) return &s;
    return nullptr;
}

// Letters with accents lose them: "é" shows as "e".
char base_letter(char32_t u) {
    constexpr std::u32string_view kAccented[] = {U"Ç", U"ç",  U"üùûú", U"éèêë", U"âäàåáª", U"ïîìí", U"ôöòóº",
                                                 U"ÿ", U"ÄÅ", U"É",    U"æÆ",   U"ÖÜ",     U"ñÑ",   U"ƒ"};
    // Runs parallel to kAccented: a new group needs its letter at the same index here.
    constexpr char kBase[] = {'C', 'c', 'u', 'e', 'a', 'i', 'o', 'y', 'A', 'E', 'a', 'O', 'n', 'f'};
    for (std::size_t i = 0; i < std::size(kAccented); ++i)
        if (kAccented[i].find(u) != std::u32string_view::npos) return kBase[i];
    return '?';
}

}  // namespace

char acs_char(unsigned char c) {
    const Stand* s = stand_of(c);
    // 0 covers both a character outside the table and an entry without a line-drawing form.
    return s ? s->acs : 0;
}

char ascii_char(unsigned char c) {
    if (c == 0) return ' ';
    if (c >= 0x20 && c < 0x7F) return static_cast<char>(c);
    // The table goes before base_letter, which knows only letters and would turn a box line into
    // '?'.
    if (const Stand* s = stand_of(c)) return s->ascii;
    char32_t u = base::unicode_of(c);
    if (u == 0xA0) return ' ';
    return base_letter(u);
}

LocaleGlyphs locale_glyphs(const std::array<char32_t, 128>& upper_half) {
    LocaleGlyphs out{};
    for (int c = 0; c < 256; ++c) {
        if (c >= 0x20 && c < 0x80) continue;  // ASCII is ASCII
        const char32_t u = base::unicode_of(static_cast<unsigned char>(c));
        // There is no early exit, so if two locale bytes share a code point, the higher one is
        // kept.
        for (std::size_t b = 0; b < upper_half.size(); ++b)
            if (upper_half[b] != 0 && upper_half[b] == u)
                out[static_cast<std::size_t>(c)] = static_cast<char>(0x80 + b);
    }
    return out;
}

bool is_box_drawing(unsigned char c) {
    const char32_t u = base::unicode_of(c);
    // The range ends at the last block element, so '■' (U+25A0) is outside it although the table
    // lists it.
    return u >= 0x2500 && u <= 0x259F;
}

char acs_mapped(const std::string& acsc, char vt100) {
    // Stepping by two compares only the first of each pair: in "qxxB", 'x' gives 'B', not the 'x'
    // that answers 'q'. An odd last character is ignored.
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2)
        if (acsc[i] == vt100) return acsc[i + 1];
    return 0;
}

}  // namespace platform::terminal
