// Runs the fuzz entry without the fuzzing engine: every seed of a corpus folder, then a fixed number of
// inputs mutated from them by a fixed-seed generator, so every run feeds the same inputs. An input that runs
// longer than the time limit fails the run at once, and is saved so that it can join the corpus.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <string>
#include <thread>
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

/// Fails the process when one input runs longer than the limit: a hang would otherwise only end at the
/// test's time-out, without naming the input.
class Watchdog {
public:
    explicit Watchdog(std::chrono::milliseconds limit) : m_Limit(limit), m_Thread([this] { Watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(m_Mutex);
            m_Stop = true;
        }
        m_Wake.notify_one();
        m_Thread.join();
    }
    void Run(const std::string& input) {
        {
            std::lock_guard lock(m_Mutex);
            m_Input = &input;
            m_Started = std::chrono::steady_clock::now();
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        std::lock_guard lock(m_Mutex);
        m_Input = nullptr;
    }

private:
    void Watch() {
        std::unique_lock lock(m_Mutex);
        while (!m_Stop) {
            m_Wake.wait_for(lock, std::chrono::milliseconds(50));
            if (m_Input != nullptr && std::chrono::steady_clock::now() - m_Started > m_Limit) {
                const char* const saved = "slow-input";
                std::ofstream(saved, std::ios::binary) << *m_Input;
                std::fprintf(stderr, "an input of %zu bytes ran longer than %lld ms; saved as %s\n",
                             m_Input->size(), static_cast<long long>(m_Limit.count()), saved);
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    }

    const std::chrono::milliseconds m_Limit;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    const std::string* m_Input = nullptr;
    std::chrono::steady_clock::time_point m_Started;
    bool m_Stop = false;
    std::thread m_Thread;
};
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER [MUTATED_INPUTS [MILLISECONDS_PER_INPUT]]\n", argv[0]);
        return 2;
    }
    const long mutated = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 20000;
    const long limit = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 2000;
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
    Watchdog watchdog{std::chrono::milliseconds(limit)};
    for (const auto& seed : seeds) {
        watchdog.Run(seed);
    }
    std::mt19937 random(20261227u);
    for (long i = 0; i < mutated; ++i) {
        watchdog.Run(Mutate(seeds, random));
    }
    std::printf("%zu seeds and %ld mutated inputs read without a fault\n", seeds.size(), mutated);
    return 0;
}
