/*
 * Reduces the running battle to one 64-bit number, so that two runs holding the same state give
 * the same number. ComputeBattleStateHash sends the registry's object lists through MixAll, which
 * picks MixEntity or MixEffect for an object; these write the common fields and then call a mixer
 * for each part or kind the object marked. What the battle keeps beside its objects, the time and
 * the random generator follow. One StateHasher is passed along by reference or value and gathers
 * everything, so the order of calls, lists and fields is part of the result. References to other
 * objects go in as ids, since addresses differ between runs.
 */
#include "battle/units/BattleStateHash.h"

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "battle/host/BRKBattleSpawer.h"
#include "battle/host/BattleMode.h"
#include "battle/host/BattleProgress.h"
#include "battle/host/BattleStatistical.h"
#include "battle/host/WildMonsterGroup.h"
#include "battle/units/AI.h"
#include "battle/units/Building.h"
#include "battle/units/Entity.h"
#include "battle/units/Hero.h"
#include "battle/units/HeroBuilding.h"
#include "battle/units/Heroes.h"
#include "battle/units/MasterWells.h"
#include "battle/units/Monsters.h"
#include "battle/units/PassResBuilding.h"
#include "battle/units/PickableItem.h"
#include "battle/units/PlayableEffectObj.h"
#include "battle/units/PropertyEntity.h"
#include "battle/units/PushCamp.h"
#include "battle/units/SealEvilWell.h"
#include "battle/units/SkillManager.h"
#include "battle/units/ThreeOneManager.h"
#include "battle/units/Tower.h"
#include "battle/units/skills/DamageCal.h"
#include "battle/units/skills/Skill.h"
#include "fixmath/ZRandom.h"
#include "space/entity/IBattle.h"
#include "space/registry/ObjectManager.h"

namespace BattleDll {

namespace {
// Starts the four lanes and the final fold. It must not be zero: a lane at 0 stays 0 while zero
// words are added, so leading zero words would leave no trace.
constexpr std::uint64_t kOffset = 1469598103934665603ULL;
// Odd, so multiplying by it modulo 2^64 can be undone and the fold loses nothing.
constexpr std::uint64_t kPrime = 1099511628211ULL;
// Mixed as the state of an entity without properties, which has no state type to ask for.
constexpr std::int32_t kNoState = -1;

/// Four lanes of 64-bit words, each word added to its lane and the lane rotated, then every lane scrambled
/// and the lanes folded by FNV-1a. Each record's words are dealt to the lanes in turn, starting at the first,
/// so that the four chains overlap; a step costs an addition and a rotation, since the hash reads many words
/// of every object every tick. Every step is a bijection of its lane and of its word, the scramble a
/// bijection and the fold a bijection of each lane with the others fixed, so a change in any one word always
/// changes the result.
class StateHasher {
public:
    /// A record of up to four words, the first in the first lane.
    template <typename... Words>
    void Mix(Words... words) {
        // A fifth word would index past the end of m_Lanes.
        static_assert(sizeof...(Words) <= 4, "a record spans at most the four lanes");
        // The lane restarts at 0 with each call, so Mix(a, b) followed by Mix(c) puts a and c in
        // lane 0 and b in lane 1. Splitting or joining records therefore changes the hash even
        // when the values stay the same.
        std::size_t lane = 0;
        (Step(m_Lanes[lane++], words), ...);
    }
    /// A block of plain words (no padding byte, so every byte is a value's), dealt to the lanes in turn.
    template <typename Block>
    void MixBlock(const Block& block) {
        // Padding bytes have no defined value and could make equal blocks hash differently; a size
        // that is not a multiple of 8 would lose its tail in the division below. Both are refused
        // at compile time.
        static_assert(std::has_unique_object_representations_v<Block> && sizeof(Block) % 8 == 0,
                      "a block is whole words of values");
        // A block of 40 bytes gives five words: the first four go to lanes 0 to 3 and the fifth
        // back to lane 0. Looking at the object through unsigned char is allowed for any type.
        MixWords(reinterpret_cast<const unsigned char*>(&block),
                 std::make_index_sequence<sizeof(Block) / 8>{});
    }
    // Leaves the lanes as they are. The fold runs in lane order and each multiplication acts on
    // the result so far, so the same values in swapped lanes give another hash.
    std::uint64_t Value() const {
        std::uint64_t hash = kOffset;
        for (std::uint64_t lane : m_Lanes) hash = (hash ^ Scramble(lane)) * kPrime;
        return hash;
    }

private:
    // Unrolled at compile time: a loop over the lanes would keep them in memory.
    template <std::size_t... Index>
    void MixWords(const unsigned char* bytes, std::index_sequence<Index...>) {
        (Step(m_Lanes[Index % 4], WordAt(bytes + 8 * Index)), ...);
    }
    // Copying avoids an unaligned or wrongly typed read. The bytes are taken in the machine's own
    // order, so a block's words, unlike those built by Pair, depend on it.
    static std::uint64_t WordAt(const unsigned char* bytes) {
        std::uint64_t word;
        std::memcpy(&word, bytes, sizeof word);
        return word;
    }
    // The addition wraps, which is well defined for unsigned values. The rotation makes the order
    // count: from a lane of 0, the words 1 then 2 give 2^46 + 2^24, while 2 then 1 give 2^47 +
    // 2^23; a plain sum would be 3 both times.
    static void Step(std::uint64_t& lane, std::uint64_t word) {
        const std::uint64_t sum = lane + word;
        lane = sum << kTurn | sum >> (64 - kTurn);
    }
    /// An avalanche finaliser (xor-shift and multiply, twice): spreads every bit of a lane over the whole
    /// word.
    static std::uint64_t Scramble(std::uint64_t x) {
        // A multiplication carries a change only towards the higher bits, so the shifts by 33 are
        // needed to bring the high half down to the low bits before and after each one.
        x = (x ^ (x >> 33)) * 0xFF51AFD7ED558CCDULL;
        x = (x ^ (x >> 33)) * 0xC4CEB9FE1A85EC53ULL;
        return x ^ (x >> 33);
    }
    // Has no common factor with 64, so a bit visits all 64 positions of its lane before it returns
    // to the first.
    static constexpr int kTurn = 23;

    std::uint64_t m_Lanes[4] = {kOffset, kOffset, kOffset, kOffset};
};

/// Two 32-bit values in one word, the first in the low half.
std::uint64_t Pair(std::int32_t low, std::int32_t high) {
    // Each value passes through an unsigned 32-bit type first; otherwise a negative low value
    // would be sign-extended and overwrite the high half with ones. Pair(-1, 2) gives
    // 0x00000002FFFFFFFF.
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(low)) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32;
}

// Conversion modulo 2^64, so negative values keep distinct words: -1 becomes all ones.
std::uint64_t Word(std::int64_t value) {
    return static_cast<std::uint64_t>(value);
}
// Reads through the pointer, so a non-null one must still point to a living entity.
std::int32_t IdOf(const Entity* entity) {
    return entity ? entity->GetId() : kNoneId;
}
/// The flags as bits, the first the lowest.
template <typename... Bools>
std::int32_t Flags(Bools... flags) {
    // The fold runs from left to right: Flags(true, false, true) gives 1 + 4 = 5. A flag appended
    // at the end leaves the bits of the earlier ones in place, while one inserted before them
    // shifts them.
    std::int32_t packed = 0, bit = 0;
    ((packed |= static_cast<std::int32_t>(static_cast<bool>(flags)) << bit++), ...);
    return packed;
}

// Every mixer below is forced inline into the walk of MixAll: the hasher's lanes then stay in registers for
// the whole walk, where a call would store them and read them back around every record.

/// Every stored attribute of a property set, with its count so that sets of different sizes differ.
[[gnu::always_inline]] inline void MixProperties(StateHasher& hasher, const PropertyData& data) {
    // Serves as the position of each attribute and, after the walk, as the total. Two stored
    // attributes give the records (type, 0) with its value, (type, 1) with its value, then (2, 0);
    // an empty set gives only (0, 0).
    std::int32_t count = 0;
    data.ForEachStored([&](PropertyType type, std::int64_t value) {
        hasher.Mix(Pair(static_cast<std::int32_t>(type), count++), Word(value));
    });
    hasher.Mix(Pair(count, 0));
}

[[gnu::always_inline]] inline void MixBuffs(StateHasher& hasher, const BuffManager& buffs) {
    const auto& list = buffs.GetBuffs();
    // The size counts empty entries too. They are skipped below, so they show in the hash only
    // through this number.
    hasher.Mix(Pair(static_cast<std::int32_t>(list.size()), buffs.GetLastBuffId()));
    for (const auto& buff : list) {
        if (buff == nullptr)
            continue;
        hasher.Mix(Word(buff->GetTemplateId()), Word(buff->GetBuffClassId()),
                   Pair(buff->GetId(), buff->GetAddTime()), Pair(buff->GetEndTime(), buff->GetPassedTime()));
        // A record of its own, because the one before already fills the four lanes.
        hasher.Mix(Pair(IdOf(buff->GetTarget()), 0));
    }
    // The attributes held by the manager itself, mixed once after the list and not per buff.
    MixProperties(hasher, buffs.m_PropertyData);
}

// A skill's own fields: its row, its defender and flags, then its numbers as plain words.
[[gnu::always_inline]] inline void MixSkill(StateHasher& hasher, const Skill& skill) {
    // The class-qualified call is bound at compile time, so it reads Skill's own defender without
    // virtual dispatch, whatever a derived skill may override. Other mixers here call getters in
    // the same way.
    hasher.Mix(Word(skill.GetSkillCfgId()),
               Pair(IdOf(skill.Skill::GetDefender()), Flags(skill.GetIsDirCast(), skill.IsInComb())));
    // The type returned by GetValues has to meet MixBlock's assertion: a field that brings padding
    // into it stops the build instead of disturbing the hash.
    hasher.MixBlock(skill.GetValues());
}

[[gnu::always_inline]] inline void MixSkills(StateHasher& hasher, const SkillManager& skills) {
    // May be null between skills; slot -1 and row id 0 are mixed then, so the record keeps its
    // three words.
    const Skill* current = skills.GetCurrentSkill();
    hasher.Mix(Word(skills.GetLevelUpPoint()),
               Pair(skills.GetSkillCount(), current ? current->Skill::GetSlot() : -1),
               Word(current ? current->GetSkillCfgId() : 0));
    for (const auto& skill : skills.GetSkills())
        if (skill != nullptr)
            MixSkill(hasher, *skill);
}

/// The installed behaviour by kind, and the state of the kinds that keep one.
[[gnu::always_inline]] inline void MixAI(StateHasher& hasher, const PropertyEntity& unit) {
    const AIBase* ai = unit.GetAI();
    if (ai == nullptr) {
        // The same word as for a behaviour whose class marks no kind, since its kind is 0 as well.
        hasher.Mix(Pair(0, 0));
        return;
    }
    // The mark is set by the class's own KindMark member at construction, which is what makes the
    // static downcasts below valid. A new class reusing an existing number would be cast to the
    // wrong type here.
    const std::int32_t kind = ai->GetKind();
    switch (kind) {
        // The item is mixed by id and the start time as stored, so two units waiting for the same
        // item since different ticks differ.
        case static_cast<std::int32_t>(AIEnum::AIPickItem): {
            const auto& pick = static_cast<const AIPickItem&>(*ai);
            hasher.Mix(Pair(kind, static_cast<std::int32_t>(pick.GetState())),
                       Pair(IdOf(pick.GetItem()), pick.GetStateStartTime()));
            break;
        }
        case AIMoveToBoss::kMoveToBossKind:
            hasher.Mix(Pair(kind, IdOf(static_cast<const AIMoveToBoss&>(*ai).GetBoss())));
            break;
        // Only the length of the route goes in here. How far the unit has walked is taken from its
        // path agent in MixCreature.
        case static_cast<std::int32_t>(AIEnum::AIWander):
            hasher.Mix(
                Pair(kind, static_cast<std::int32_t>(static_cast<const AIWander&>(*ai).GetPoints().size())));
            break;
        // The two standing behaviours end up here: their kind is all that is mixed, and the target
        // they fight is mixed by MixEntity as the unit's defender.
        default:
            hasher.Mix(Pair(kind, 0));
            break;
    }
}

[[gnu::always_inline]] inline void MixAISwitcher(StateHasher& hasher, const AISwitcher& switcher) {
    // The ids are mixed in list order after their number. The switcher's cached behaviours are
    // left out; the one in use is covered by MixAI.
    const auto& ids = switcher.GetUseableIds();
    hasher.Mix(Pair(static_cast<std::int32_t>(ids.size()), 0));
    for (std::int32_t id : ids) hasher.Mix(Pair(id, 0));
}

// Six coordinates fill three words, with the middle word shared by a.z and b.x.
[[gnu::always_inline]] inline void MixVector(StateHasher& hasher, const VInt3& a, const VInt3& b) {
    hasher.Mix(Pair(a.x, a.y), Pair(a.z, b.x), Pair(b.y, b.z));
}

[[gnu::always_inline]] inline void MixCreature(StateHasher& hasher, const MoveableCreature& creature) {
    hasher.Mix(Pair(creature.MoveableCreature::GetMoveSpeed(), creature.MoveableCreature::GetAngularSpeed()),
               Pair(creature.GetGridX(), creature.GetGridY()),
               Pair(Flags(creature.MoveableCreature::IsMoveSamePosition()), 0));
    MixVector(hasher, creature.GetLastMovePosition(), creature.GetLastDefenderPosition());
    // A creature without this agent, or without the path agent below, adds no words for it, so
    // gaining or losing one also shifts which words follow in the lanes.
    if (const VMoveAgent* agent = creature.GetMoveAgentState()) {
        const VInt3& speed = agent->GetMoveSpeed();
        hasher.Mix(Pair(Flags(agent->IsEnable()), speed.x), Pair(speed.y, speed.z));
    }
    if (const PathMoveAgent* path = creature.GetPathMoveAgentState()) {
        // The index can lie outside the points: with 0 points no index passes the test, and with 3
        // points index 3 fails it. VInt3::zero is mixed then, while count and index still tell the
        // cases apart.
        const std::int32_t count = path->GetPointCount();
        const std::int32_t index = path->GetIndex();
        // By reference: a copy of the point is stored and read back across its halves, which stalls.
        const VInt3& next = index >= 0 && index < count ? path->GetPoint(index) : VInt3::zero;
        hasher.Mix(Pair(count, index), Pair(static_cast<std::int32_t>(path->GetMoveState()), next.x),
                   Pair(next.y, next.z));
    }
    MixBuffs(hasher, creature.GetBuffs());
}

[[gnu::always_inline]] inline void MixBag(StateHasher& hasher, const HeroBag& bag) {
    const auto& cells = bag.GetItems();
    hasher.Mix(Pair(bag.GetSlotSize(), static_cast<std::int32_t>(cells.size())));
    for (const auto& cell : cells) {
        // An empty cell gets a marker instead of being skipped, so the position of an item counts:
        // an item in the first of two cells hashes differently from the same item in the second.
        if (cell != nullptr)
            hasher.Mix(Word(cell->m_EquipCfgId), Pair(cell->m_SlotId, 0), Word(cell->m_Count));
        else
            hasher.Mix(Pair(kNoneId, kNoneId));
    }
    MixProperties(hasher, bag.GetPropertyData());
}

[[gnu::always_inline]] inline void MixHero(StateHasher& hasher, const Hero& hero) {
    // Bag, bonus attributes and skills follow the hero's own record. The skill manager is
    // dereferenced without a test, so it has to exist before the unit is hashed.
    const VInt3 born = hero.Hero::GetBornPosition();
    hasher.Mix(Word(hero.GetMoney()), Word(hero.GetBattlePlayerId()), Pair(born.x, born.y),
               Pair(born.z, Flags(hero.IsInSilence())));
    MixBag(hasher, hero.GetHeroBag());
    MixProperties(hasher, hero.GetBonusProperties());
    MixSkills(hasher, *hero.Hero::GetSkillManager());
}

[[gnu::always_inline]] inline void MixMatchHero(StateHasher& hasher, const MatchHero& hero) {
    hasher.Mix(Word(hero.GetLastAddCoinTime()), Word(hero.GetAddCoinCountPerTime()));
    MixAISwitcher(hasher, hero.GetAISwitcher());
}

[[gnu::always_inline]] inline void MixMasterHero(StateHasher& hasher, const MasterHero& hero) {
    const VInt3& well = hero.GetMainWellPosition();
    hasher.Mix(Pair(well.x, well.y), Pair(well.z, IdOf(hero.GetMainWell())),
               Pair(Flags(hero.IsBackHome()), 0));
    MixSkills(hasher, *hero.MasterHero::GetSkillManager());
    MixAISwitcher(hasher, hero.GetAISwitcher());
}

[[gnu::always_inline]] inline void MixSmallMonster(StateHasher& hasher, const SmallMonster& monster) {
    const VInt3 born = monster.SmallMonster::GetBornPosition();
    hasher.Mix(Pair(monster.GetBackRange(), born.x), Pair(born.y, born.z),
               Pair(Flags(monster.IsBackHome(), monster.GetAggressive()), IdOf(monster.GetEngagedEnemy())));
    // Current skill as a code: 0 for none, 1 for the normal skill, 2 for another. Null is tested
    // first, because without a normal skill a null current one would compare equal to it and give
    // 1. For code 2 the skill's own fields are not mixed here.
    const Skill* normal = monster.SmallMonster::GetNormalSkill();
    const Skill* current = monster.SmallMonster::GetCurrentSkill();
    hasher.Mix(Pair(normal != nullptr, current == nullptr ? 0 : current == normal ? 1 : 2));
    if (normal != nullptr)
        MixSkill(hasher, *normal);
}

[[gnu::always_inline]] inline void MixPushMonster(StateHasher& hasher, const PushMonster& monster) {
    // Camp, tower and well are units with records of their own, so their ids are enough here.
    hasher.Mix(Pair(IdOf(monster.GetCamp()), IdOf(monster.GetCurrentTower())),
               Pair(IdOf(monster.GetMainWell()), monster.GetTowerIndex()));
}

[[gnu::always_inline]] inline void MixTower(StateHasher& hasher, const Tower& tower) {
    hasher.Mix(Pair(tower.GetMapConfigId(), tower.Tower::GetAngularSpeed()),
               Pair(tower.GetGridX(), tower.GetGridY()), Pair(Flags(tower.IsRegisteredInCell()), 0));
    MixBuffs(hasher, tower.GetBuffs());
    MixSkills(hasher, *tower.Tower::GetSkillManager());
}

[[gnu::always_inline]] inline void MixBuilding(StateHasher& hasher, const Building& building) {
    // Seven 32-bit values in four words; the last half is filled with 0.
    hasher.Mix(Pair(static_cast<std::int32_t>(building.GetBuildState()), building.GetActiveCooldownTime()),
               Pair(building.GetActiveCooldownStartTime(), building.GetInActiveStartTime()),
               Pair(building.GetInActiveTime(), building.GetGridX()), Pair(building.GetGridY(), 0));
}

[[gnu::always_inline]] inline void MixCamp(StateHasher& hasher, const PushCamp& camp) {
    hasher.Mix(Pair(camp.m_LastSpawTime, camp.GetSpawCount()),
               Pair(Flags(camp.IsSpawning()), camp.GetLastAddExpTime()), Pair(IdOf(camp.GetMainWell()), 0));
    // Starts again at the first lane, so the two points do not continue where the record above
    // ended.
    MixVector(hasher, camp.m_MonsterPoint, camp.m_HeroPoint);
}

[[gnu::always_inline]] inline void MixWell(StateHasher& hasher, const SealEvilWell& well) {
    hasher.Mix(Pair(well.m_MapConfigId, static_cast<std::int32_t>(well.m_WellType)),
               Pair(well.GetLastAddExpTime(), 0));
}

[[gnu::always_inline]] inline void MixMasterWell(StateHasher& hasher, const MasterSealEvilWell& well) {
    hasher.Mix(Pair(well.m_AutoUnsealTime, well.m_PerSpawMonsterCount),
               Pair(well.m_SpawerInterval, well.GetLastSpawTime()),
               Pair(well.GetCurSpawCount(), well.GetSpawProcess()),
               Pair(Flags(well.IsSpawning(), well.IsUnsealed()), 0));
}

[[gnu::always_inline]] inline void MixMasterMainWell(StateHasher& hasher,
                                                     const MasterMainSealEvilWell& well) {
    const VInt3& point = well.m_MonsterPoint;
    hasher.Mix(Pair(point.x, point.y), Pair(point.z, well.m_BossLevel), Word(well.m_BossHeroCfgId),
               Pair(well.m_AutoUnsealTime, Flags(well.IsUnsealed())));
}

[[gnu::always_inline]] inline void MixItem(StateHasher& hasher, const PickableItem& item) {
    hasher.Mix(Word(item.GetItemCfgId()), Word(item.GetItemCount()),
               Pair(item.GetOwnerId(), item.GetSpawnTime()),
               Pair(item.GetOwnerTime(), item.GetNotPickShowTime()));
    // The fifth word of the item, over the limit of one record.
    hasher.Mix(Pair(item.GetDestroyTime(), item.GetPickRange()));
}

[[gnu::always_inline]] inline void MixPassWildMonster(StateHasher& hasher, const PassWildMonster& monster) {
    // Only the number of dead items is mixed, not what they are.
    hasher.Mix(Pair(monster.GetLastCheckBornFarawayTime(),
                    static_cast<std::int32_t>(monster.GetDeadItems().size())));
}

[[gnu::always_inline]] inline void MixPassMonsterHero(StateHasher& hasher, const PassMonsterHero& boss) {
    hasher.Mix(Pair(Flags(boss.IsInSilence()), 0));
    MixSkills(hasher, *boss.PassMonsterHero::GetSkillManager());
}

// Workers are not registered: the hash reaches them through their building.
[[gnu::always_inline]] inline void MixPassResBuilding(StateHasher& hasher,
                                                      const GameDll::PassResBuilding& building) {
    const VInt3 point = building.GetResPoint();
    // m_EnableWorker is shared by all buildings of the class but mixed with each one, so switching
    // it changes the hash only while such a building is registered. The number of workers precedes
    // their records.
    hasher.Mix(Pair(building.GetDelayCreateWorkerTime(), building.GetLastAddResTime()),
               Pair(point.x, point.y), Pair(point.z, static_cast<std::int32_t>(building.GetWorkers().size())),
               Pair(Flags(GameDll::PassResBuilding::m_EnableWorker), 0));
    // Workers are read without a null test, so the list must hold no empty entries. Their order in
    // the list counts.
    for (const auto& worker : building.GetWorkers()) {
        const VInt3 target = worker->GetTargetPos();
        hasher.Mix(Pair(worker->GetId(), static_cast<std::int32_t>(worker->GetWorkState())),
                   Pair(worker->GetPickTime(), worker->GetWaitTime()), Pair(target.x, target.y),
                   Pair(target.z, static_cast<std::int32_t>(worker->GetWorkType())));
    }
}

[[gnu::always_inline]] inline void MixUnit(StateHasher& hasher, const PropertyEntity& unit) {
    hasher.Mix(
        Pair(IdOf(unit.PropertyEntity::GetAttackMe()), unit.GetWillDeadTime()), Word(unit._GetLevel()),
        Pair(unit.PropertyEntity::GetWarningDist(), unit.GetAliveStamp()),
        Pair(unit.GetPauseAIDuringTime(), Flags(unit.IsWillDead(), unit.IsAIEnabled(), unit.IsAutoRecAI())));
    // The unit hands over twelve values in one call. With the two extras they make fourteen words,
    // split into records of 4, 4, 4 and 2; another value needs a new parameter here and a place in
    // a record.
    unit.VisitLevelledValues([&](std::int64_t v0, std::int64_t v1, std::int64_t v2, std::int64_t v3,
                                 std::int64_t v4, std::int64_t v5, std::int64_t v6, std::int64_t v7,
                                 std::int64_t v8, std::int64_t v9, std::int64_t v10, std::int64_t v11) {
        hasher.Mix(Word(unit.PropertyEntity::GetExtraMaxHP()), Word(unit._GetExtraAtk()), Word(v0), Word(v1));
        hasher.Mix(Word(v2), Word(v3), Word(v4), Word(v5));
        hasher.Mix(Word(v6), Word(v7), Word(v8), Word(v9));
        hasher.Mix(Word(v10), Word(v11));
    });
    MixAI(hasher, unit);
}

// The battle's entity factory makes every registered entity an Entity and every effect object a
// PlayableEffectObj (the only implementations of the registry's interfaces), so those downcasts are static;
// every further class is reached only through the part it marked itself. Poses are the transforms' own
// values: the world pose of a node with a parent follows from those and its parent's, and the rotation is
// the facing itself (the forward direction derived from it costs a square root).
[[gnu::always_inline]] inline void MixEntity(StateHasher& hasher, const IEntity* obj) {
    // The caller has already skipped null entries; this function reads the object at once.
    const auto* entity = static_cast<const Entity*>(obj);
    // HasProperties guards the downcast. Without it the entity counts as having no target,
    // kNoState as its state and 0 hit points, so its common records keep the same shape as a
    // unit's.
    const PropertyEntity* unit =
        entity->HasProperties() ? static_cast<const PropertyEntity*>(entity) : nullptr;
    const Entity* target = unit ? unit->GetDefender() : nullptr;
    const std::int32_t state = unit ? static_cast<std::int32_t>(unit->GetCurrentStateType()) : kNoState;
    const VTransform& transform = entity->GetTransform();
    const VInt3& position = transform.localPosition();
    const VQuaternion& rotation = transform.localRotation();
    // The words follow the fields' order in memory, so that most pairs are read with one load each.
    hasher.Mix(Pair(entity->GetObjectType(), entity->GetId()), Pair(entity->GetGroup(), position.x),
               Pair(position.y, position.z), Pair(rotation.w, rotation.x));
    hasher.Mix(Pair(rotation.y, rotation.z), Pair(state, target ? target->GetId() : kNoneId),
               static_cast<std::uint64_t>(unit ? unit->GetHP() : 0));
    const VInt3 scale = entity->GetScale();
    // The part bits go in before the records they select, so two entities with different parts
    // already differ here and not only in the number of words that follow.
    hasher.Mix(
        Word(entity->GetExp()),
        Pair(entity->GetWaitAITime(), Flags(entity->Entity::GetVisiable(), entity->Entity::CanAlive())),
        Pair(scale.x, scale.y), Pair(scale.z, static_cast<std::int32_t>(entity->GetStateParts())));
    // Everything further down needs a PropertyEntity; among entities without properties only items
    // have more to mix.
    if (unit == nullptr) {
        if (entity->HasStatePart(StatePart::Item))
            MixItem(hasher, static_cast<const PickableItem&>(*entity));
        return;
    }
    MixUnit(hasher, *unit);
    // The tests are independent, not alternatives: an entity marked Creature, Hero and MatchHero
    // passes through MixCreature, MixHero and MixMatchHero in turn. A class that marks a part must
    // really derive from the type cast to here, and moving a test changes the hash of entities
    // that have several parts.
    if (entity->HasStatePart(StatePart::Creature))
        MixCreature(hasher, static_cast<const MoveableCreature&>(*entity));
    if (entity->HasStatePart(StatePart::Hero))
        MixHero(hasher, static_cast<const Hero&>(*entity));
    if (entity->HasStatePart(StatePart::MatchHero))
        MixMatchHero(hasher, static_cast<const MatchHero&>(*entity));
    // A push hero adds only the well of its seat; the rest comes from the other parts it has
    // marked.
    if (entity->HasStatePart(StatePart::PushHero))
        hasher.Mix(Pair(IdOf(static_cast<const PushHero&>(*entity).GetSeatWell()), 0));
    if (entity->HasStatePart(StatePart::MasterHero))
        MixMasterHero(hasher, static_cast<const MasterHero&>(*entity));
    if (entity->HasStatePart(StatePart::SmallMonster))
        MixSmallMonster(hasher, static_cast<const SmallMonster&>(*entity));
    if (entity->HasStatePart(StatePart::PushMonster))
        MixPushMonster(hasher, static_cast<const PushMonster&>(*entity));
    if (entity->HasStatePart(StatePart::Tower))
        MixTower(hasher, static_cast<const Tower&>(*entity));
    if (entity->HasStatePart(StatePart::Building))
        MixBuilding(hasher, static_cast<const Building&>(*entity));
    if (entity->HasStatePart(StatePart::Camp))
        MixCamp(hasher, static_cast<const PushCamp&>(*entity));
    if (entity->HasStatePart(StatePart::Well))
        MixWell(hasher, static_cast<const SealEvilWell&>(*entity));
    if (entity->HasStatePart(StatePart::MasterWell))
        MixMasterWell(hasher, static_cast<const MasterSealEvilWell&>(*entity));
    if (entity->HasStatePart(StatePart::MasterMainWell))
        MixMasterMainWell(hasher, static_cast<const MasterMainSealEvilWell&>(*entity));
    if (entity->HasStatePart(StatePart::PassHero))
        hasher.Mix(Pair(IdOf(static_cast<const PassHero&>(*entity).GetHeroBuilding()), 0));
    if (entity->HasStatePart(StatePart::PassWildMonster))
        MixPassWildMonster(hasher, static_cast<const PassWildMonster&>(*entity));
    if (entity->HasStatePart(StatePart::PassMonsterHero))
        MixPassMonsterHero(hasher, static_cast<const PassMonsterHero&>(*entity));
    if (entity->HasStatePart(StatePart::PassResBuilding))
        MixPassResBuilding(hasher, static_cast<const GameDll::PassResBuilding&>(*entity));
}

[[gnu::always_inline]] inline void MixHurt(StateHasher& hasher, const HurtInfo& hurt) {
    // The skill row is mixed by its id, with 0 when the hurt has none, so the address of the
    // configuration never enters the hash.
    hasher.Mix(Word(hurt.m_Hurt), Pair(static_cast<std::int32_t>(hurt.m_HurtType), hurt.m_NeedTarget),
               Word(hurt.m_BuffCfgId), Pair(hurt.m_Group, hurt.m_AttackerId));
    hasher.Mix(Word(hurt.m_BaojiLv), Word(hurt.m_Baoji), Word(hurt.skillCfg ? hurt.skillCfg->t_id : 0),
               Pair(Flags(hurt.isMain), 0));
}

[[gnu::always_inline]] inline void MixEffect(StateHasher& hasher, const IEffectObject* obj) {
    const auto* effect = static_cast<const PlayableEffectObj*>(obj);
    const VTransform& transform = effect->GetTransform();
    const VInt3& position = transform.localPosition();
    const VQuaternion& rotation = transform.localRotation();
    hasher.Mix(Pair(static_cast<std::int32_t>(effect->GetObjectType()), effect->GetId()),
               Pair(effect->GetGroup(), position.x), Pair(position.y, position.z),
               Pair(rotation.w, rotation.x));
    hasher.Mix(Pair(rotation.y, rotation.z), Pair(effect->GetHideTime(), effect->GetDuringTime()),
               Pair(effect->GetPlayUsedTime(), static_cast<std::int32_t>(effect->GetAutoDel())),
               Pair(Flags(effect->PlayableEffectObj::GetVisiable(), effect->IsPooled(), effect->IsPlay(),
                          effect->IsFinish()),
                    static_cast<std::int32_t>(effect->GetKind())));
    // The kind was mixed just above, so two kinds whose further words happen to agree still
    // differ. The switch has no default, which lets a compiler warn when a new kind is not
    // handled.
    switch (effect->GetKind()) {
        case PlayableEffectObj::Kind::Bullet: {
            // The attacker and defender are stored in the bullet as ids, so this works even after
            // either of them is gone.
            const auto& bullet = static_cast<const BulletObj&>(*effect);
            const VInt3& aim = bullet.GetDefenderPos();
            hasher.Mix(Pair(static_cast<std::int32_t>(bullet.GetBulletState()), bullet.GetAttackerId()),
                       Pair(bullet.GetDefenderId(), bullet.GetFlyTime()),
                       Pair(bullet.GetBulletGroup(), aim.x), Pair(aim.y, aim.z));
            MixHurt(hasher, bullet.GetHurtRecord());
            break;
        }
        case PlayableEffectObj::Kind::Trigger: {
            const auto& trigger = static_cast<const TriggerObj&>(*effect);
            hasher.Mix(
                Pair(static_cast<std::int32_t>(trigger.GetTriggerState()), trigger.GetAttackerId()),
                Pair(trigger.GetEnemyGroup(), static_cast<std::int32_t>(trigger.GetTriggerActors().size())));
            // The number of entries was mixed above, so the end of this list cannot be confused
            // with the hurt record after it.
            for (const TriggerObj::AddBuffData& given : trigger.GetTriggerActors())
                hasher.Mix(Pair(given.m_ActorId, given.m_BuffInstanceId));
            MixHurt(hasher, trigger.GetHurtRecord());
            break;
        }
        case PlayableEffectObj::Kind::Effect:
            break;
    }
}

/// Takes and returns the hasher by value: the lanes stay in registers, which a store through the objects'
/// fields could otherwise alias. The objects lie apart on the heap, so the loop asks for the head of the one
/// a few places ahead while it reads the current one.
template <typename Object>
StateHasher MixAll(StateHasher hasher, const std::vector<Object*>& list) {
    constexpr std::size_t kAhead = 4;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Keeps the look ahead inside the list: with 10 objects, i = 5 asks for the last one and i
        // = 6 to 9 ask for nothing. The entry may be null, as a prefetch of an invalid address
        // does not fault.
        if (i + kAhead < count)
            __builtin_prefetch(list[i + kAhead]);
        const Object* obj = list[i];
        // Empty entries leave no trace, and the length of the list is not mixed either, so
        // compacting a list without reordering it keeps the hash.
        if (obj == nullptr)
            continue;
        // Decided at compile time from the list's type. The other branch is discarded, as an
        // effect object could not be passed to MixEntity.
        if constexpr (std::is_same_v<Object, IEffectObject>)
            MixEffect(hasher, obj);
        else
            MixEntity(hasher, obj);
    }
    return hasher;
}

/// What the running battle keeps beside its objects: the registry's id counter, the mode's progress and
/// statistics, the pick-one-of-three offers, the wild groups' timers and the process-wide switches of the
/// rules.
StateHasher MixBattle(StateHasher hasher, IBattle& battle, const ObjectManager& registry) {
    // Mixed for any battle, before the test below, so a battle that is not a BattleMode still
    // contributes the id counter and the switches.
    hasher.Mix(Pair(registry.GetLastClientId(), Flags(DamageCal::NoHurt, SkillManager::HasSkillPoint())));
    auto* mode = dynamic_cast<BattleMode*>(&battle);
    if (mode == nullptr)
        return hasher;
    // The progress, the statistics, the offers and the spawner may each be missing; a missing one
    // adds no words.
    if (IBattleProgress* progress = mode->GetBattleProgress())
        hasher.Mix(Pair(progress->GetState(), progress->GetStateTime()));
    if (IBattleStatistical* stat = mode->GetBattleStat())
        hasher.Mix(Pair(stat->GetGuardHeroDeadCount(), stat->GetPushHeroDeadCount()),
                   Pair(stat->GetDeadWellCount(), 0));
    if (const ThreeOneManager* offers = mode->GetThreeOneManager()) {
        // Offers go in by the container's iteration order, so the hash depends on that order. The
        // number of ids precedes the ids of each offer.
        for (const auto& [owner, offer] : offers->GetOffers()) {
            if (offer == nullptr)
                continue;
            hasher.Mix(Pair(owner, offer->m_OwnerId),
                       Pair(offer->m_DelTime, static_cast<std::int32_t>(offer->m_CfgIds.size())));
            for (std::int64_t cfgId : offer->m_CfgIds) hasher.Mix(Word(cfgId));
        }
    }
    // The cast yields null both for a missing spawner and for one of another type, and the wild
    // groups are skipped then.
    if (auto* spawner = dynamic_cast<BRKBattleSpawer*>(mode->GetBattleSpawer())) {
        for (const ChessWildMosnterGroup& group : spawner->GetWildMonsterSpawer().GetGroups()) {
            // The group's size goes in before the monster ids, which are mixed in list order: the
            // same ids in another order give another hash.
            hasher.Mix(Pair(group.m_SpawConfigId, group.m_AllKillTime),
                       Pair(group.m_SpawIndex, Flags(group.m_StartSpaw)),
                       Pair(static_cast<std::int32_t>(group.m_Monsters.size()), 0));
            for (std::int32_t id : group.m_Monsters) hasher.Mix(Pair(id, 0));
        }
    }
    return hasher;
}
}  // namespace

std::uint64_t ComputeBattleStateHash(int32_t battleTimeMs) {
    StateHasher hasher;
    IBattle* battle = IBattle::GetRunning();
    // Without a registry no object or battle data is mixed, and the hash covers only the time and
    // the random generator.
    if (const ObjectManager* registry = IBattle::RunningRegistry()) {
        // The hasher goes in by value and has to be assigned back; dropping the result would
        // silently leave that list out of the hash.
        hasher = MixAll(hasher, registry->GetCreatures());
        hasher = MixAll(hasher, registry->GetEffObjects());
        hasher = MixAll(hasher, registry->GetEquips());
        hasher = MixAll(hasher, registry->GetStatics());
        if (battle != nullptr)
            hasher = MixBattle(hasher, *battle, *registry);
    }
    // Mixed in every case, so two runs with equal objects still differ when their clocks or random
    // generators have drifted apart.
    hasher.Mix(
        Pair(battleTimeMs, ZRandom::GetLeft()),
        Pair(static_cast<std::int32_t>(ZRandom::GetSeed()), static_cast<std::int32_t>(ZRandom::GetReloads())),
        static_cast<std::uint64_t>(ZRandom::GetNextRand()));
    return hasher.Value();
}

}  // namespace BattleDll
