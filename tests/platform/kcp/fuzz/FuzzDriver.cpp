// Runs the segment fuzz entry without the fuzzing engine: every seed of a corpus folder, then a fixed
// number of inputs mutated from them by a fixed-seed generator, so every run feeds the same inputs.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

// Builds a new session for each call, so inputs do not affect one another. A failed check traps
// and ends the process, so main reaches its closing message only if every input passed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {
using Bytes = std::vector<uint8_t>;

/// Values the segment header gives meaning to: commands, fragment counters, windows and edges.
const uint32_t kValues[] = {0,   1,   81,  82,  83,     84,     85,         126,
                            127, 128, 255, 488, 0x5A5A, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF};

// Applies one to six random edits to a copy of a random seed. The list must not be empty, which
// main makes sure of. Every draw comes from the one generator, so adding or reordering draws
// changes all later inputs.
Bytes Mutate(const std::vector<Bytes>& seeds, std::mt19937& random) {
    auto pick = [&](std::size_t bound) { return bound == 0 ? 0 : random() % bound; };
    Bytes input = seeds[pick(seeds.size())];
    for (std::size_t m = 1 + pick(6); m > 0; --m) {
        // May equal the size, meaning the end: inserting there appends, while the bit flip and the
        // overwrite do nothing.
        const std::size_t at = pick(input.size() + 1);
        switch (pick(5)) {
            case 0:
                if (at < input.size()) {
                    input[at] ^= static_cast<uint8_t>(1u << pick(8));
                }
                break;
            case 1: {
                const uint32_t value = kValues[pick(std::size(kValues))];
                // Writes the value little-endian, low byte first, and stops at the end of the
                // input instead of growing it.
                for (std::size_t i = 0; i < 4 && at + i < input.size(); ++i) {
                    input[at + i] = static_cast<uint8_t>(value >> (8 * i));
                }
                break;
            }
            case 2:
                input.erase(input.begin() + at, input.begin() + std::min(input.size(), at + pick(32)));
                break;
            case 3: {
                const std::size_t from = pick(input.size() + 1);
                // Copied out first, because inserting a vector's own range into itself is not
                // allowed.
                const Bytes piece(input.begin() + from,
                                  input.begin() + std::min(input.size(), from + pick(64)));
                input.insert(input.begin() + at, piece.begin(), piece.end());
                break;
            }
            default: {
                const Bytes& other = seeds[pick(seeds.size())];
                // Keeps the first bytes and continues with another seed from the same offset. With
                // at = 30 and a 20-byte seed nothing is added, so the input is just cut.
                input.resize(at);
                input.insert(input.end(), other.begin() + std::min(at, other.size()), other.end());
                break;
            }
        }
    }
    // Repeated inserts can make an input grow, so its size is capped.
    input.resize(std::min<std::size_t>(input.size(), 16384));
    return input;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER [MUTATED_INPUTS]\n", argv[0]);
        return 2;
    }
    // Text that is not a number gives 0, which runs the seeds alone.
    const long mutated = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 20000;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified, and the generator picks seeds by index, so repeatable inputs
    // depend on this sort.
    std::sort(files.begin(), files.end());
    std::vector<Bytes> seeds;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "no seed in %s\n", argv[1]);
        return 2;
    }
    for (const auto& seed : seeds) {
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
    }
    std::mt19937 random(20261227u);
    for (long i = 0; i < mutated; ++i) {
        const Bytes input = Mutate(seeds, random);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%zu seeds and %ld mutated inputs read without a fault\n", seeds.size(), mutated);
    return 0;
}
