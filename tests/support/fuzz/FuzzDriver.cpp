// Runs a fuzz entry without the fuzzing engine: every seed of a corpus folder, then a fixed number of
// inputs mutated from them by a fixed-seed generator, so every run feeds the same inputs.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

/// Byte sequences the fuzzed format gives meaning to, defined beside each fuzz entry.
const std::vector<std::string>& FuzzTokens();

namespace {
std::string Mutate(const std::vector<std::string>& seeds, std::mt19937& random) {
    auto pick = [&](std::size_t bound) {
        return bound == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
    };
    std::string input = seeds[pick(seeds.size())];
    const std::size_t mutations = 1 + pick(8);
    for (std::size_t m = 0; m < mutations; ++m) {
        const std::size_t at = pick(input.size() + 1);
        switch (pick(5)) {
            case 0:
                if (!input.empty()) {
                    input[std::min(at, input.size() - 1)] ^= static_cast<char>(1u << pick(8));
                }
                break;
            case 1:
                input.insert(at, FuzzTokens()[pick(FuzzTokens().size())]);
                break;
            case 2:
                input.erase(at, pick(16));
                break;
            case 3:
                input.insert(at, input.substr(pick(input.size() + 1), pick(32)));
                break;
            default: {
                const std::string& other = seeds[pick(seeds.size())];
                input = input.substr(0, at) + other.substr(std::min(at, other.size()));
                break;
            }
        }
    }
    if (input.size() > 8192) {
        input.resize(8192);
    }
    return input;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER [MUTATED_INPUTS]\n", argv[0]);
        return 2;
    }
    const long mutated = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 20000;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> seeds;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "no seed in %s\n", argv[1]);
        return 2;
    }
    for (const auto& seed : seeds) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
    }
    std::mt19937 random(20261227u);
    for (long i = 0; i < mutated; ++i) {
        const std::string input = Mutate(seeds, random);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
    std::printf("%zu seeds and %ld mutated inputs read without a fault\n", seeds.size(), mutated);
    return 0;
}
