/*
 * Builds a repeatable fight and steps it one tick at a time. The constructor seeds the generator
 * before spawning, then gives each unit its values, skills and AI; from then on Tick alone drives
 * the battle and returns a hash of its state.
 */
#include "SkillFight.h"

#include "battle/units/BattleStateHash.h"
#include "battle/units/effects/PlayableEffectObjPool.h"
#include "fixmath/ZRandom.h"

namespace UnitsTest {

using namespace BattleDll;

namespace {
constexpr std::int64_t kHeroSkills[] = {10001, 10003, 10103};
constexpr std::int64_t kMonsterSkills[] = {20001, 10203, 20002};
}  // namespace

SkillFight::SkillFight(std::int32_t perSide, std::uint32_t seed) {
    ZRandom::Seed(seed);
    battle.registry.Init();
    for (std::int32_t i = 0; i < 2 * perSide; ++i) {
        const bool hero = i < perSide;
        const std::int32_t index = hero ? i : i - perSide;
        // Sixteen units fill a column, heroes from column 1 rightwards and monsters from 30
        // leftwards: index 17 stands in row 1 of column 2 or 29.
        const std::int32_t column = hero ? 1 + index / 16 : 30 - index / 16;
        Caster* unit = SpawnCaster(battle, battle.grid.GetCellPos(column, index % 16),
                                   hero ? GroupId::PushGroupId : GroupId::GuardGroupId,
                                   hero ? em_EntityType_PushHero : em_EntityType_PushMonster);
        unit->SetForward(VInt3(hero ? 1000 : -1000, 0, 0));
        unit->SetAgile(hero ? 150 : 60);
        unit->SetArmorValue(hero ? 20 : 40);
        unit->SetSpellResistanceValue(30);
        unit->SetMoveSpeed(hero ? 3000 : 2500);
        unit->SetWarningDist(100000);
        std::int32_t slot = 0;
        for (std::int64_t skill : hero ? kHeroSkills : kMonsterSkills) unit->AddSkill(skill, slot++);
        unit->UseAI(std::make_unique<NearestEnemyAI>(*unit));
        unit->SetEnableAI(true);
        units.push_back(unit);
    }
}

SkillFight::~SkillFight() {
    EffectObjPools::Release();
    battle.registry.ClearAll();
}

std::uint64_t SkillFight::Tick() {
    battle.registry.Update(40);
    // Time moves after the update, so the hash is taken with the new time.
    battle.battleTime += 40;
    return ComputeBattleStateHash(battle.battleTime);
}

}  // namespace UnitsTest
