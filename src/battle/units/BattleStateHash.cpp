#include "battle/units/BattleStateHash.h"

#include "battle/units/Entity.h"
#include "battle/units/PlayableEffectObj.h"
#include "fixmath/ZRandom.h"
#include "space/entity/IBattle.h"
#include "space/registry/ObjectManager.h"

namespace BattleDll {

namespace {
constexpr std::uint64_t kOffset = 1469598103934665603ULL;
constexpr std::uint64_t kPrime = 1099511628211ULL;
constexpr std::int32_t kNoState = -1;

/// FNV-1a over 64-bit words: each step is a bijection of the running value, so a change in any one word
/// always changes the result.
class StateHasher {
public:
    void Mix(std::uint64_t word) {
        m_Hash ^= word;
        m_Hash *= kPrime;
    }
    /// Two 32-bit values in one word, the first in the low half.
    void Mix(std::int32_t low, std::int32_t high) {
        Mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(low)) |
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32);
    }
    void Mix(const VInt3& v, std::int32_t next) {
        Mix(v.x, v.y);
        Mix(v.z, next);
    }
    void Mix(const VQuaternion& q) {
        Mix(q.w, q.x);
        Mix(q.y, q.z);
    }
    std::uint64_t Value() const { return m_Hash; }

private:
    std::uint64_t m_Hash = kOffset;
};

// The battle's entity factory makes every registered entity an Entity and every effect object a
// PlayableEffectObj (the only implementations of the registry's interfaces), so the downcasts are static: a
// checked cast per object would cost the hash most of its time.
void MixEntity(StateHasher& hasher, IEntity* obj) {
    const auto* entity = static_cast<const Entity*>(obj);
    hasher.Mix(entity->GetId(), entity->GetObjectType());
    const IStateManager* states = obj->GetStateManager();
    hasher.Mix(entity->GetGroup(),
               states ? static_cast<std::int32_t>(states->GetCurrentStateType()) : kNoState);
    const Entity* target = entity->GetDefender();
    hasher.Mix(entity->GetPosition(), target ? target->GetId() : kNoneId);
    // The stored rotation is the facing itself; the forward direction derived from it costs a square root.
    hasher.Mix(entity->GetRotation());
    hasher.Mix(static_cast<std::uint64_t>(entity->GetHP()));
}

void MixEffect(StateHasher& hasher, IEffectObject* obj) {
    const auto* effect = static_cast<const PlayableEffectObj*>(obj);
    hasher.Mix(effect->GetId(), static_cast<std::int32_t>(effect->GetObjectType()));
    hasher.Mix(effect->GetTransform().position(), effect->GetGroup());
    hasher.Mix(effect->GetTransform().rotation());
}
}  // namespace

std::uint64_t ComputeBattleStateHash(int32_t battleTimeMs) {
    StateHasher hasher;
    if (const ObjectManager* registry = IBattle::RunningRegistry()) {
        const auto mixEntities = [&hasher](const std::vector<IEntity*>& list) {
            for (IEntity* obj : list)
                if (obj != nullptr)
                    MixEntity(hasher, obj);
        };
        mixEntities(registry->GetCreatures());
        for (IEffectObject* obj : registry->GetEffObjects())
            if (obj != nullptr)
                MixEffect(hasher, obj);
        mixEntities(registry->GetEquips());
        mixEntities(registry->GetStatics());
    }
    hasher.Mix(battleTimeMs, ZRandom::GetLeft());
    hasher.Mix(static_cast<std::int32_t>(ZRandom::GetSeed()),
               static_cast<std::int32_t>(ZRandom::GetReloads()));
    hasher.Mix(static_cast<std::uint64_t>(ZRandom::GetNextRand()));
    return hasher.Value();
}

}  // namespace BattleDll
