#pragma once
/// Engine objects reach the module as ids, never as pointers: a slot number with the generation the slot had
/// when the id was handed out, looked up on every use. An id whose object has been destroyed, or whose slot
/// has since been reused, reads as null, so a handle kept past its object's end is harmless.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"

namespace HotFix {

/// The id a handle of an engine object carries.
struct EngineObjectId {
    uint32_t slot = 0;
    uint32_t generation = 0;
};

class EngineObjectIds {
public:
    /// The id of a live object, shared by every handle made for it while it lives; null for no object or a
    /// destroyed one.
    static std::shared_ptr<const EngineObjectId> IdOf(Engine::Object* object);
    /// The object of an id, or null when it has been destroyed or the id is stale.
    static Engine::Object* Find(const EngineObjectId& id);
    /// Number of slots that hold a live object (tests).
    static size_t LiveCount();

private:
    struct Slot {
        Engine::WeakRef<Engine::Object> object;
        int instanceId = 0;
        std::shared_ptr<const EngineObjectId> id;
    };
    /// Frees the slots of destroyed objects; run when the table would otherwise grow.
    static void Sweep();

    static inline std::vector<Slot> s_Slots;
    static inline std::vector<uint32_t> s_FreeSlots;
    static inline std::vector<uint32_t> s_Generations;
    /// Slot of each object by instance id (instance ids are never reused).
    static inline std::unordered_map<int, uint32_t> s_SlotByInstance;
    static inline size_t s_SweepAt = 64;
};

}  // namespace HotFix
