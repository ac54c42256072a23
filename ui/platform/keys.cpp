/*
 * Converts between key strings and integer codes, and between letters or digits and their Alt scan
 * codes. The sign carries the kind of key: the string 0, 59 becomes -59, and key_string turns it
 * back.
 */
#include "ui/platform/keys.h"

#include <cctype>

namespace platform {

namespace {

// Scan codes of the letter keys, a to z.
constexpr unsigned char kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                           49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

}  // namespace

int key_code(std::string_view key) {
    if (key.empty()) return 0;
    // The unsigned cast keeps scan codes above 127 right: 132 gives -132, where a signed char
    // would give 124. A lone character 0 is not extended and gives 0.
    if (key[0] == '\0' && key.size() > 1) return -static_cast<unsigned char>(key[1]);
    return static_cast<unsigned char>(key[0]);
}

std::string key_string(int code) {
    if (code < 0) return std::string{'\0', static_cast<char>(-code)};
    return std::string(1, static_cast<char>(code));
}

// Case is folded first, so A and a give the same code; Alt+3 gives 120 + 2 = 122.
std::string alt_key_string(char c) {
    unsigned char u = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
    if (u >= 'a' && u <= 'z') return std::string{'\0', static_cast<char>(kLetterScan[u - 'a'])};
    // Alt+1 ... Alt+9, Alt+0 are scan codes 120 to 129.
    if (u >= '1' && u <= '9') return std::string{'\0', static_cast<char>(120 + (u - '1'))};
    if (u == '0') return std::string{'\0', static_cast<char>(129)};
    return "";
}

char alt_scan_letter(int scan) {
    for (int i = 0; i < 26; ++i)
        if (kLetterScan[i] == scan) return static_cast<char>('a' + i);
    if (scan >= 120 && scan <= 128) return static_cast<char>('1' + (scan - 120));
    if (scan == 129) return '0';
    return 0;
}

}  // namespace platform
