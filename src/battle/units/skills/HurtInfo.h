#pragma once
/// The record of one hit and the area a hit pass covers; each skill, bullet and trigger area keeps one of
/// each and overwrites it for every hit it makes.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "config/tables/SkillTables.h"
#include "fixmath/VInt3.h"

namespace BattleDll {

class Entity;

/// What a hit's hurt is reduced by.
enum class HurtType : std::int32_t { PhyAtk = 0, MagAtk = 1, PureAtk = 2 };

/// The shape of a hit area.
enum class HurtParamType : std::int32_t {
    SkillPosCircle = 0,
    CasterRect = 1,
    CasterCircle = 2,
    CasterAngle = 3
};

/// One hit.
struct HurtInfo {
    std::int64_t m_Hurt = 0;
    HurtType m_HurtType = HurtType::PhyAtk;
    std::int32_t m_NeedTarget = 0;
    std::int64_t m_BuffCfgId = 0;
    std::int32_t m_Group = 0;
    Entity* m_Attacker = nullptr;
    std::int32_t m_AttackerId = 0;
    std::int64_t m_BaojiLv = 0;
    std::int64_t m_Baoji = 0;
    bool isMain = false;
    /// Only direct hits carry their row: it is what makes control effects apply.
    std::shared_ptr<const t_skillBean> skillCfg;

    /// Every field but isMain.
    void CopyFrom(const HurtInfo& that) {
        const bool main = isMain;
        *this = that;
        isMain = main;
    }
};

/// An area: the attacker's group (never hit), the shape and its sizes, centre and direction.
struct HitTestData {
    std::int32_t group = 0;
    HurtParamType hitType = HurtParamType::SkillPosCircle;
    std::int32_t range = 0;
    std::int32_t angle = 0;  // full opening, thousandths of a degree
    std::int32_t chang = 0;  // across the direction, thousandths of a millimetre
    std::int32_t kuan = 0;   // along the direction, thousandths of a millimetre
    VInt3 pos;
    VInt3 dir;
};

/// Units one hit pass is expected to reach: a skill's hit lists keep this much room from its registration,
/// so that a fight's first crowded hit does not allocate.
inline constexpr std::size_t kHitListRoom = 64;

}  // namespace BattleDll
