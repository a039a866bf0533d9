#include "battle/units/BattleStateHash.h"

#include <cstddef>
#include <type_traits>
#include <vector>

#include "battle/units/Entity.h"
#include "battle/units/PlayableEffectObj.h"
#include "battle/units/PropertyEntity.h"
#include "fixmath/ZRandom.h"
#include "space/entity/IBattle.h"
#include "space/registry/ObjectManager.h"

namespace BattleDll {

namespace {
constexpr std::uint64_t kOffset = 1469598103934665603ULL;
constexpr std::uint64_t kPrime = 1099511628211ULL;
constexpr std::int32_t kNoState = -1;

/// FNV-1a over 64-bit words in four lanes, folded by FNV-1a at the end. Each record's words are dealt to the
/// lanes in turn, starting at the first, so that the four multiplication chains overlap. Every step is a
/// bijection of its lane and the fold a bijection of each lane with the others fixed, so a change in any one
/// word always changes the result.
class StateHasher {
public:
    /// A record of up to four words, the first in the first lane.
    template <typename... Words>
    void Mix(Words... words) {
        static_assert(sizeof...(Words) <= 4, "a record spans at most the four lanes");
        std::size_t lane = 0;
        (Step(m_Lanes[lane++], words), ...);
    }
    std::uint64_t Value() const {
        std::uint64_t hash = kOffset;
        for (std::uint64_t lane : m_Lanes) Step(hash, lane);
        return hash;
    }

private:
    static void Step(std::uint64_t& lane, std::uint64_t word) { lane = (lane ^ word) * kPrime; }

    std::uint64_t m_Lanes[4] = {kOffset, kOffset, kOffset, kOffset};
};

/// Two 32-bit values in one word, the first in the low half.
std::uint64_t Pair(std::int32_t low, std::int32_t high) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(low)) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32;
}

// The battle's entity factory makes every registered entity an Entity and every effect object a
// PlayableEffectObj (the only implementations of the registry's interfaces), so the downcasts are static; the
// fields are read through non-virtual accessors, since the hash runs every tick over every object. Poses are
// the transforms' own values: the world pose of a node with a parent follows from those and its parent's,
// and the rotation is the facing itself (the forward direction derived from it costs a square root).
void MixEntity(StateHasher& hasher, const IEntity* obj) {
    const auto* entity = static_cast<const Entity*>(obj);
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
}

void MixEffect(StateHasher& hasher, const IEffectObject* obj) {
    const auto* effect = static_cast<const PlayableEffectObj*>(obj);
    const VTransform& transform = effect->GetTransform();
    const VInt3& position = transform.localPosition();
    const VQuaternion& rotation = transform.localRotation();
    hasher.Mix(Pair(static_cast<std::int32_t>(effect->GetObjectType()), effect->GetId()),
               Pair(effect->GetGroup(), position.x), Pair(position.y, position.z),
               Pair(rotation.w, rotation.x));
    hasher.Mix(Pair(rotation.y, rotation.z));
}

/// Takes and returns the hasher by value: the lanes stay in registers, which a store through the objects'
/// fields could otherwise alias. The objects lie apart on the heap, so the loop asks for the head of the one
/// a few places ahead while it reads the current one.
template <typename Object>
StateHasher MixAll(StateHasher hasher, const std::vector<Object*>& list) {
    constexpr std::size_t kAhead = 4;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count)
            __builtin_prefetch(list[i + kAhead]);
        const Object* obj = list[i];
        if (obj == nullptr)
            continue;
        if constexpr (std::is_same_v<Object, IEffectObject>)
            MixEffect(hasher, obj);
        else
            MixEntity(hasher, obj);
    }
    return hasher;
}
}  // namespace

std::uint64_t ComputeBattleStateHash(int32_t battleTimeMs) {
    StateHasher hasher;
    if (const ObjectManager* registry = IBattle::RunningRegistry()) {
        hasher = MixAll(hasher, registry->GetCreatures());
        hasher = MixAll(hasher, registry->GetEffObjects());
        hasher = MixAll(hasher, registry->GetEquips());
        hasher = MixAll(hasher, registry->GetStatics());
    }
    hasher.Mix(
        Pair(battleTimeMs, ZRandom::GetLeft()),
        Pair(static_cast<std::int32_t>(ZRandom::GetSeed()), static_cast<std::int32_t>(ZRandom::GetReloads())),
        static_cast<std::uint64_t>(ZRandom::GetNextRand()));
    return hasher.Value();
}

}  // namespace BattleDll
