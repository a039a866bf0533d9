#pragma once
/// The buffs on one unit, in order of adding, and the attribute amounts they add.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/PropertyType.h"
#include "battle/units/buffs/Buff.h"

namespace BattleDll {

class BuffManager {
public:
    BuffManager();
    void SetOwner(Entity* owner) { m_Owner = owner; }
    /// Empties the list without removal hooks.
    void Init();
    /// Replaces the first buff of the group whose priority does not exceed the new one's, appends the new
    /// buff, gives it the next instance id, puts it on the owner and tells the UI.
    Buff* AddBuff(std::unique_ptr<Buff> buff);
    Buff* TryAddBuff(std::int64_t buffId);
    /// Removes the buff of an instance id and tells the UI; an unknown id does nothing.
    void RemoveBuff(std::int32_t instanceId);
    /// Each buff's tick, last to first.
    void Update(std::int32_t dt);
    Buff* GetExist(std::int64_t templateId) const;
    Buff* GetExistClassId(std::int64_t classId) const;
    const std::vector<std::unique_ptr<Buff>>& GetBuffs() const { return m_Buffs; }
    /// The last instance id handed out.
    std::int32_t GetLastBuffId() const { return m_BuffId; }
    /// Removal hooks of every buff, then an empty list; no UI notice.
    void ClearBuffs();

private:
    /// Runs the buff's removal hook and takes it out of the list.
    std::unique_ptr<Buff> RemoveBuffImp(std::size_t index);
    void Notify(std::int64_t added, std::int64_t removed) const;
    /// Hands the buffs back to the pool and empties the list (its room stays).
    static void ParkAll(std::vector<std::unique_ptr<Buff>>& buffs);

    // The list, the id counter and the amounts' head, which the state hash reads every tick, side by side.
    std::vector<std::unique_ptr<Buff>> m_Buffs;
    std::int32_t m_BuffId = 0;

public:
    PropertyData m_PropertyData;

private:
    Entity* m_Owner = nullptr;
    // A buff removed during its own tick is kept until the tick is over, then goes back to the pool.
    std::vector<std::unique_ptr<Buff>> m_Removed;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::BuffManager, "BattleDll.BuffManager");
