// Values the segment header gives meaning to (commands, fragment counters, windows and edges), as the
// little-endian bytes of one, two and four byte fields, for the fixed-seed fuzz driver's mutations.
#include <cstdint>
#include <string>
#include <vector>

const std::vector<std::string>& FuzzTokens() {
    static const std::vector<std::string> tokens = [] {
        constexpr std::uint32_t values[] = {0,   1,   81,  82,  83,     84,     85,         126,
                                            127, 128, 255, 488, 0x5A5A, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF};
        std::vector<std::string> made;
        for (std::uint32_t value : values) {
            for (std::size_t width : {1u, 2u, 4u}) {
                std::string bytes;
                for (std::size_t i = 0; i < width; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
                made.push_back(bytes);
            }
        }
        return made;
    }();
    return tokens;
}
