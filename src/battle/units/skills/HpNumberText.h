#pragma once
/// The texts of floating numbers: the language texts "sub_hp" and "add_hp" of hits, and the resource gains,
/// with their colour and the amount put in through the placeholder substitution. The one place the battle
/// reads language texts.
#include <cstdint>
#include <string>

namespace BattleDll {

struct HpNumberText {
    static constexpr const char* AddHpColor = "#00F5FF";
    static constexpr const char* SubHpColor = "#FF6347";
    static constexpr const char* AddResColor = "#EEE5DE";

    /// "sub_hp" in the damage colour.
    static std::string Damage(std::int64_t amount);
    /// "add_hp" in the heal colour.
    static std::string Heal(std::int64_t amount);
    /// The language text of `lanId` ("add_res_coin", "add_res_gem") in the resource colour.
    static std::string ResourceGain(const char* lanId, std::int64_t amount);
};

}  // namespace BattleDll
