#pragma once
/// The texts of floating numbers: the language texts "sub_hp" and "add_hp" of HP changes and "add_res_coin"
/// and "add_res_gem" of incomes, each with its GameColor colour and the amount put in through the
/// placeholder substitution. The patterns are kept until the language changes and every text is written
/// into one reused buffer, so a number shown once the buffer is warm allocates nothing.
#include <cstdint>
#include <string>

#include "presentation/UResource.h"
#include "space/entity/IRenderObject.h"

namespace GameDll {

struct HpNumberText {
    /// The text of a number of the kind; empty for a miss, whose template carries its own label. Valid until
    /// the next call.
    static const std::string& Format(BattleDll::NumberKind kind, std::int64_t amount);
    /// The HUD template showing the kind: Miss for a miss, Hurt for every amount.
    static HpTextType TemplateOf(BattleDll::NumberKind kind);
};

}  // namespace GameDll
