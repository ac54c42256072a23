/*
 * Maps error numbers to a short name and a remedy through two independent switches, each with a
 * fallback text, so an unknown number still gives a printable line.
 */
#include "ui/widgets/error_screen_text.h"

#include "base/cp437.h"

namespace widgets {

using base::operator""_cp;

std::string error_text(int number) {
    switch (number) {
        case -2:
            return "disk full/unexpected EOF";
        case 4:
            return "too many files";
        case 8:
            return "not enough RAM";
        case 19:
            return "disk write protected";
        case 21:
            return "drive not ready";
        case 28:
            return "printer out of paper";
        case 202:
            return "EOF";
        case 203:
            return "TOF";
        case 210:
            return "Corrupt index";
        case 219:
            return "Bad FileNo";
        case 223:
            return "Null key";
        default:
            return std::string("«No text»"_cp);
    }
}

// The numbers covered differ from those of error_text: 28 has a text but gets «None» here, while
// 200 gets "Re-index" but has no text. A number added to one switch needs thought in the other as
// well.
std::string solution_text(int number) {
    switch (number) {
        case 200:
        case 201:
        case 202:
        case 203:
        case 204:
        case 206:
        case 210:
            return "Re-index";
        case 4:
        case 219:
        case 225:
            return "Increase FILES= in CONFIG.SYS";
        case 19:
            return "Remove write protection";
        case 27:
            return "Format disk";
        default:
            return std::string("«None»"_cp);
    }
}

}  // namespace widgets
