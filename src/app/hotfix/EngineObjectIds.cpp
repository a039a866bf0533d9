/*
 * Hands out slot-and-generation ids for engine objects and resolves them through weak references.
 * IdOf returns the existing id of an object already in the table, otherwise it claims a slot.
 * Destroyed objects keep their slots until a sweep, which runs only when no slot is free and the
 * table has reached its threshold.
 */
#include "app/hotfix/EngineObjectIds.h"

namespace HotFix {

std::shared_ptr<const EngineObjectId> EngineObjectIds::IdOf(Engine::Object* object) {
    if (object == nullptr || object->IsDestroyed()) {
        return nullptr;
    }
    if (auto it = s_SlotByInstance.find(object->GetInstanceID()); it != s_SlotByInstance.end()) {
        const Slot& slot = s_Slots[it->second];
        if (slot.object.Get() == object) {
            return slot.id;
        }
    }
    // With 64 slots, 24 of them dead, the sweep leaves 40 live and the threshold becomes max(64,
    // 80) = 80.
    if (s_FreeSlots.empty() && s_Slots.size() >= s_SweepAt) {
        Sweep();
        // Grow geometrically when most slots still hold live objects, so sweeps stay rare.
        s_SweepAt = std::max(s_SweepAt, 2 * (s_Slots.size() - s_FreeSlots.size()));
    }
    uint32_t index = 0;
    if (!s_FreeSlots.empty()) {
        index = s_FreeSlots.back();
        s_FreeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(s_Slots.size());
        s_Slots.emplace_back();
        s_Generations.push_back(0);
    }
    // Incrementing first gives a new slot's first id generation 1; a sweep makes it 2 and the next
    // object gets 3.
    auto id = std::make_shared<const EngineObjectId>(EngineObjectId{index, ++s_Generations[index]});
    s_Slots[index] = Slot{Engine::WeakRef<Engine::Object>(object), object->GetInstanceID(), id};
    s_SlotByInstance[object->GetInstanceID()] = index;
    return id;
}

Engine::Object* EngineObjectIds::Find(const EngineObjectId& id) {
    if (id.slot >= s_Slots.size() || s_Generations[id.slot] != id.generation) {
        return nullptr;
    }
    return s_Slots[id.slot].object.Get();
}

size_t EngineObjectIds::LiveCount() {
    size_t live = 0;
    for (const Slot& slot : s_Slots) {
        live += slot.object ? 1 : 0;
    }
    return live;
}

void EngineObjectIds::Sweep() {
    for (uint32_t index = 0; index < s_Slots.size(); ++index) {
        Slot& slot = s_Slots[index];
        // A free slot has no id; skipping it keeps its index from entering the free list twice.
        if (slot.id && !slot.object) {
            s_SlotByInstance.erase(slot.instanceId);
            slot = Slot{};
            // A stale id keeps the old generation and so never matches the slot's next object.
            ++s_Generations[index];
            s_FreeSlots.push_back(index);
        }
    }
}

}  // namespace HotFix
