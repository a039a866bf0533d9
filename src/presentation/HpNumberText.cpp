/*
 * Builds the text of a floating number from its kind and amount. Format finds the kind's style,
 * rereads the language patterns if the language version has moved, and fills the matching pattern
 * with colour and digits. Patterns and result live in one function-local static, so a caller that
 * keeps a text must copy it.
 */
#include "presentation/HpNumberText.h"

#include <array>
#include <charconv>
#include <limits>
#include <string_view>

#include "app/util/TextTemplate.h"
#include "config/DataManager.h"
#include "presentation/GameColor.h"

namespace GameDll {

namespace {

using BattleDll::NumberKind;

/// The language id and colour of each kind that shows an amount, in NumberKind order.
struct Style {
    NumberKind kind;
    const char* lanId;
    const char* color;
};
// Rows are found by kind, but a row's position also selects its pattern in Texts. Miss has no row,
// which is why Format returns an empty text for it. A new amount kind needs a row and a larger
// array size.
constexpr std::array<Style, 4> kStyles{{
    {NumberKind::Damage, "sub_hp", GameColor::SubHpColor},
    {NumberKind::Heal, "add_hp", GameColor::AddHpColor},
    {NumberKind::Coins, "add_res_coin", GameColor::AddResColor},
    {NumberKind::Gems, "add_res_gem", GameColor::AddResColor},
}};

struct Texts {
    /// The language version the patterns were read in; none before the first number.
    std::uint64_t version = std::numeric_limits<std::uint64_t>::max();
    std::array<std::string, kStyles.size()> patterns;
    std::string text;
};

Texts& State() {
    static Texts texts;
    return texts;
}

const Style* StyleOf(NumberKind kind) {
    for (const Style& style : kStyles)
        if (style.kind == kind)
            return &style;
    return nullptr;
}

}  // namespace

const std::string& HpNumberText::Format(NumberKind kind, std::int64_t amount) {
    Texts& texts = State();
    const Style* style = StyleOf(kind);
    if (style == nullptr) {
        texts.text.clear();
        return texts.text;
    }
    // One version covers all patterns, so they are reread together.
    if (texts.version != DataManager::GetLanguageVersion()) {
        texts.version = DataManager::GetLanguageVersion();
        for (std::size_t i = 0; i < kStyles.size(); ++i)
            texts.patterns[i] = DataManager::GetLanguageByKey(kStyles[i].lanId);
    }
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so the conversion
    // always fits. No terminator is written; the view below ends at written.ptr instead.
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, amount);
    // Colour comes first and amount second, an order the language texts depend on: a heal of 250
    // passes "#00F5FF" and "250".
    const std::array<std::string_view, 2> parameters{std::string_view(style->color),
                                                     std::string_view(digits, written.ptr)};
    FormatTextTemplate(texts.patterns[static_cast<std::size_t>(style - kStyles.data())], parameters,
                       texts.text);
    return texts.text;
}

HpTextType HpNumberText::TemplateOf(NumberKind kind) {
    return kind == NumberKind::Miss ? HpTextType::Miss : HpTextType::Hurt;
}

}  // namespace GameDll
