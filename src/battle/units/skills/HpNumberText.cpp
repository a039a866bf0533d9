/*
 * Builds coloured floating-number texts by looking up a language template and filling in its
 * placeholders.
 */
#include "battle/units/skills/HpNumberText.h"

#include <vector>

#include "app/util/TextTemplate.h"
#include "config/DataManager.h"

namespace BattleDll {

namespace {
std::string Format(const char* lanId, const char* color, std::int64_t amount) {
    // The colour is the first value and the amount the second, so the language texts have to count
    // their placeholders in that order.
    return GameDll::FormatTextTemplate(GameDll::DataManager::GetLanguageByKey(lanId),
                                       {std::string(color), std::to_string(amount)});
}
}  // namespace

std::string HpNumberText::Damage(std::int64_t amount) {
    return Format("sub_hp", SubHpColor, amount);
}

std::string HpNumberText::Heal(std::int64_t amount) {
    return Format("add_hp", AddHpColor, amount);
}

std::string HpNumberText::ResourceGain(const char* lanId, std::int64_t amount) {
    return Format(lanId, AddResColor, amount);
}

}  // namespace BattleDll
