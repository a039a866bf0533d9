#pragma once
/// Checked-in per-tick state hashes: one hexadecimal hash per line. Setting TM_WRITE_GOLDEN in the
/// environment makes a determinism test write its hashes over the file before comparing.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace TestSupport {

/// The hashes of a golden file; empty when it cannot be read.
std::vector<std::uint64_t> ReadGoldenHashes(const std::filesystem::path& file);
/// With TM_WRITE_GOLDEN set, rewrites the golden file with the hashes (16 hexadecimal digits a line).
void WriteGoldenHashesWhenAsked(const std::filesystem::path& file, const std::vector<std::uint64_t>& hashes);

}  // namespace TestSupport
