/*
 * Turns 64-bit hashes into hexadecimal text lines and back, writing only when an environment
 * variable is set.
 */
#include "support/GoldenHashes.h"

#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <string>

namespace TestSupport {

std::vector<std::uint64_t> ReadGoldenHashes(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::uint64_t> hashes;
    // Empty lines are skipped; a line that doesn't start with a hexadecimal number makes stoull
    // throw.
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            hashes.push_back(std::stoull(line, nullptr, 16));
    return hashes;
}

void WriteGoldenHashesWhenAsked(const std::filesystem::path& file, const std::vector<std::uint64_t>& hashes) {
    if (std::getenv("TM_WRITE_GOLDEN") == nullptr)
        return;
    std::ofstream out(file, std::ios::trunc);
    // setw holds for one value only, so it is repeated for each hash.
    for (std::uint64_t hash : hashes) out << std::hex << std::setw(16) << std::setfill('0') << hash << "\n";
}

}  // namespace TestSupport
