// Byte sequences the mesh format gives meaning to, for the fixed-seed fuzz driver's mutations.
#include <string>
#include <vector>

const std::vector<std::string>& FuzzTokens() {
    static const std::vector<std::string> tokens{
        std::string("\xFF\xFF\xFF\xFF", 4),  // -1: no neighbour
        std::string("\xFF\xFF\xFF\x7F", 4),  // 2147483647: no neighbour
        std::string("\x00\x00\x00\x80", 4),  // the smallest int32
        std::string("\x00\x00\x00\x00", 4),  // 0 and 0.0
        std::string("\x01\x00\x00\x00", 4),  // 1
        std::string("\x02\x00\x00\x00", 4),  // 2
        std::string("\x00\x00\x80\x3F", 4),  // 1.0
        std::string("\x00\x00\x80\xBF", 4),  // -1.0
        std::string("\x00\x00\xC0\x7F", 4),  // NaN
        std::string("\x00\x00\x80\x7F", 4),  // infinity
        std::string("\xFF\xFF\x7F\x7F", 4),  // the largest float
        std::string("\xCD\xCC\xCC\x3D", 4),  // 0.1
    };
    return tokens;
}
