#pragma once
/// Battle entities reach the module as ids, never as pointers: the serial of the battle that was running when
/// the handle was made, with the entity's id in that battle's registry, looked up on every use. A handle from
/// a battle that has since been torn down, or of an entity the registry no longer holds, reads as null, so a
/// module that keeps one past the battle reads nothing freed.
///
/// A class opts in by naming, inside itself, the base through which it is looked up:
/// `using ModuleHandleBase = IEntity;` (that base must have `GetId()`); every class derived from it inherits
/// the choice. The layer that owns the registry installs the lookup.
#include <concepts>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace HotFix {

/// The id a handle of a battle entity carries.
struct BattleEntityId {
    uint64_t battle = 0;
    int32_t entity = 0;
    bool operator==(const BattleEntityId&) const = default;
};

/// Classes whose handles are battle entity ids.
template <class T>
concept HandledByBattleId = requires(const T& object) {
    typename T::ModuleHandleBase;
    { static_cast<const typename T::ModuleHandleBase&>(object).GetId() } -> std::convertible_to<int32_t>;
};

class BattleEntityIds {
public:
    /// The running battle's entity of an id, as a pointer to its handle base; null when there is none.
    using Lookup = void* (*)(int32_t entity);

    /// Starts a new battle serial: handles made before read as null from now on. The battle host calls it
    /// whenever the running battle changes.
    static void BattleChanged();
    /// The serial of the running battle.
    static uint64_t CurrentBattle();
    /// Installs the registry lookup (null removes it: every handle then reads as null).
    static void SetLookup(Lookup lookup);
    /// The entity of an id, as its handle base, or null when its battle has ended or the registry no longer
    /// holds it.
    static void* Find(const BattleEntityId& id);

    /// Names of the classes whose handles carry battle entity ids, learnt as their handles are made.
    static std::set<std::string, std::less<>>& HandleTypes();
    /// True when a handle of that type carries a battle entity id.
    static bool IsHandleType(std::string_view type);

private:
    static inline uint64_t s_Battle = 1;
    static inline Lookup s_Lookup = nullptr;
};

}  // namespace HotFix
