// Sensitive-word filter speed: a 2,000-character chat text against 500 listed words, masked with a
// one-character mask and with masks of several characters, one of them holding letters of the words.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "config/MaskWord.h"
#include "config/Utf16Text.h"

namespace {
using GameDll::MaskWord;

constexpr int kWords = 500;
constexpr int kTextCharacters = 2000;

/// A listed word: mostly two to four Chinese characters of a range of 3,000, one in five Latin letters
/// (among them those of "[censored]").
std::u16string RandomWord(std::mt19937& random) {
    const bool latin = std::uniform_int_distribution<int>(0, 4)(random) == 0;
    const int length = std::uniform_int_distribution<int>(2, 4)(random);
    std::u16string word;
    for (int i = 0; i < length; ++i) {
        word += latin ? static_cast<char16_t>(u'a' + std::uniform_int_distribution<int>(0, 25)(random))
                      : static_cast<char16_t>(0x4E00 + std::uniform_int_distribution<int>(0, 2999)(random));
    }
    return word;
}

/// Text around the words, from characters none of the words holds: a listed word's first letter that
/// occurs early in the text without the rest of the word would hide all later occurrences of that word.
std::u16string Filler(std::mt19937& random, int characters) {
    const std::u16string filler = u"我玩的是要说谁这那很，。！ 0123456789";
    std::u16string text;
    for (int i = 0; i < characters; ++i) {
        text += filler[std::uniform_int_distribution<std::size_t>(0, filler.size() - 1)(random)];
    }
    return text;
}

struct Inputs {
    std::vector<std::string> words;
    std::string text;
};

const Inputs& FixedInputs() {
    static const Inputs inputs = [] {
        std::mt19937 random(500u);
        Inputs out;
        for (int i = 0; i < kWords; ++i) {
            out.words.push_back(GameDll::ToUtf8(RandomWord(random)));
        }
        // Filler with a listed word after every 16 characters, cut to length.
        std::u16string text;
        while (static_cast<int>(text.size()) < kTextCharacters) {
            text += Filler(random, 16);
            text += GameDll::ToUtf16(out.words[std::uniform_int_distribution<int>(0, kWords - 1)(random)]);
        }
        out.text = GameDll::ToUtf8(text.substr(0, kTextCharacters));
        return out;
    }();
    return inputs;
}

void MaskText(benchmark::State& state, const std::string& mask) {
    const Inputs& inputs = FixedInputs();
    MaskWord::MaskWordParam param;
    param.s_filters = &inputs.words;
    param.filter_deep = 3;
    param.replace_str = mask;
    for (auto _ : state) {
        param.content = inputs.text;
        benchmark::DoNotOptimize(MaskWord::filter(param));
        benchmark::DoNotOptimize(param.result_str);
    }
    state.counters["result_characters"] = static_cast<double>(GameDll::ToUtf16(param.result_str).size());
}

void BM_MaskWords_OneCharacterMask(benchmark::State& state) {
    MaskText(state, "*");
}
BENCHMARK(BM_MaskWords_OneCharacterMask)->Unit(benchmark::kMicrosecond);

void BM_MaskWords_TwoCharacterMask(benchmark::State& state) {
    MaskText(state, "#!");
}
BENCHMARK(BM_MaskWords_TwoCharacterMask)->Unit(benchmark::kMicrosecond);

void BM_MaskWords_MaskHoldingLettersOfTheWords(benchmark::State& state) {
    MaskText(state, "[censored]");
}
BENCHMARK(BM_MaskWords_MaskHoldingLettersOfTheWords)->Unit(benchmark::kMicrosecond);

}  // namespace
