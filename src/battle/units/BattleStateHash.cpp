#include "battle/units/BattleStateHash.h"

#include "battle/units/Entity.h"
#include "battle/units/PlayableEffectObj.h"
#include "fixmath/ZRandom.h"
#include "space/entity/IBattle.h"
#include "space/registry/ObjectManager.h"

namespace BattleDll {

namespace {
constexpr std::uint64_t kFnvOffset = 1469598103934665603ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;
constexpr std::int64_t kNoState = -1;

class StateHasher {
public:
    /// Mixes the value's eight bytes, lowest first.
    void Mix(std::int64_t value) {
        const auto bits = static_cast<std::uint64_t>(value);
        for (int byte = 0; byte < 8; ++byte) {
            m_Hash ^= (bits >> (8 * byte)) & 0xFFu;
            m_Hash *= kFnvPrime;
        }
    }
    void Mix(const VInt3& v) {
        Mix(v.x);
        Mix(v.y);
        Mix(v.z);
    }
    std::uint64_t Value() const { return m_Hash; }

private:
    std::uint64_t m_Hash = kFnvOffset;
};

void MixEntity(StateHasher& hasher, IEntity* obj) {
    hasher.Mix(obj->GetId());
    hasher.Mix(obj->GetObjectType());
    hasher.Mix(obj->GetGroup());
    hasher.Mix(obj->GetPosition());
    const IStateManager* states = obj->GetStateManager();
    const auto* entity = dynamic_cast<const Entity*>(obj);
    hasher.Mix(entity ? entity->GetForward() : VInt3::zero);
    hasher.Mix(entity ? entity->GetHP() : 0);
    hasher.Mix(states ? static_cast<std::int64_t>(states->GetCurrentStateType()) : kNoState);
    const Entity* target = entity ? entity->GetDefender() : nullptr;
    hasher.Mix(target ? target->GetId() : kNoneId);
}

void MixEffect(StateHasher& hasher, IEffectObject* obj) {
    hasher.Mix(obj->GetId());
    hasher.Mix(static_cast<std::int64_t>(obj->GetObjectType()));
    auto* effect = dynamic_cast<PlayableEffectObj*>(obj);
    hasher.Mix(effect ? effect->GetGroup() : 0);
    hasher.Mix(effect ? effect->GetTransform().position() : VInt3::zero);
    hasher.Mix(effect ? effect->GetTransform().forward() : VInt3::zero);
}
}  // namespace

std::uint64_t ComputeBattleStateHash(int32_t battleTimeMs) {
    StateHasher hasher;
    if (const ObjectManager* registry = IBattle::RunningRegistry()) {
        for (IEntity* obj : registry->GetCreatures())
            if (obj != nullptr)
                MixEntity(hasher, obj);
        for (IEffectObject* obj : registry->GetEffObjects())
            if (obj != nullptr)
                MixEffect(hasher, obj);
        for (IEntity* obj : registry->GetEquips())
            if (obj != nullptr)
                MixEntity(hasher, obj);
        for (IEntity* obj : registry->GetStatics())
            if (obj != nullptr)
                MixEntity(hasher, obj);
    }
    hasher.Mix(battleTimeMs);
    for (std::uint32_t word : ZRandom::GetState()) hasher.Mix(word);
    hasher.Mix(ZRandom::GetNextRand());
    hasher.Mix(ZRandom::GetLeft());
    return hasher.Value();
}

}  // namespace BattleDll
