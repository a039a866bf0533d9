// Byte sequences the stage recording and the wave text give meaning to, for the fixed-seed driver's
// mutations.
#include <string>
#include <vector>

const std::vector<std::string>& FuzzTokens() {
    static const std::vector<std::string> tokens{
        std::string("PASS", 4),              // the recording's magic
        std::string("\x01\x00\x00\x00", 4),  // version 1, a count of 1, held
        std::string("\x00\x00\x00\x00", 4),  // 0: an empty list
        std::string("\xFF\xFF\xFF\xFF", 4),  // -1
        std::string("\xFF\xFF\xFF\x7F", 4),  // the largest count
        std::string("\x0A\x00\x00\x00", 4),  // the last operation kind
        std::string("\x0B\x00\x00\x00", 4),  // one past it
        "|",
        "+",
        "3001+1+2",
        "5002+2+1",
        "-",
        "99999999999999999999",
    };
    return tokens;
}
