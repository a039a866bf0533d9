// Byte sequences the table format gives meaning to, for the fixed-seed fuzz driver's mutations.
#include <string>
#include <vector>

// The vector is built on the first call and lives until the program ends, so the returned
// reference stays valid and repeated calls share one copy.
const std::vector<std::string>& FuzzTokens() {
    // The entry with two leading NULs passes its length of 4, because a plain C string would end
    // at the first NUL and give an empty token. The two long numbers lie one above the largest
    // signed 32-bit and 64-bit values, and \xFF and \xC3 alone are not complete UTF-8.
    static const std::vector<std::string> tokens{",",
                                                 "\"",
                                                 "\"\"",
                                                 "\r",
                                                 "\n",
                                                 "\r\n",
                                                 "\xEF\xBB\xBF",
                                                 "\xFF\xFE",
                                                 "\xFE\xFF",
                                                 std::string("\0\0\xFE\xFF", 4),
                                                 "\xD8\x3D",
                                                 "int",
                                                 "long",
                                                 "-",
                                                 "+",
                                                 "|",
                                                 " ",
                                                 "2147483648",
                                                 "9223372036854775808",
                                                 "\xFF",
                                                 "\xC3",
                                                 "\xF0\x9F\x98\x80",
                                                 "红"};
    return tokens;
}
