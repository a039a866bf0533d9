/*
 * Keeps a unit's buffs from adding to parking. A new buff can push out one older buff, then joins
 * the list, gets its id, acts on the owner and is announced to the UI. A buff taken out by
 * replacement or by instance id is not freed at once: it waits in m_Removed, so a buff that
 * removes itself in its own tick stays alive until Update has finished the loop and parks it.
 */
#include "battle/units/buffs/BuffManager.h"

#include "app/hotfix/HotFixSlot.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/Entity.h"
#include "battle/units/buffs/BuffPool.h"

namespace BattleDll {

namespace {
/// Buffs one unit carries, or loses in one tick, before its lists grow; the tables give far fewer.
constexpr std::size_t kBuffRoom = 8;
}  // namespace

BuffManager::BuffManager() {
    m_Buffs.reserve(kBuffRoom);
    m_Removed.reserve(kBuffRoom);
}

Buff* BuffManager::AddBuff(std::unique_ptr<Buff> buff) {
    if (!buff)
        return nullptr;
    std::int64_t removed = 0;
    const t_buff& row = *buff->GetBean();
    // The search stops at the first match, so one add displaces at most one buff. A new priority
    // of 3 replaces an old 3 or 2 of the same replace type; an old 5 stays and both are carried.
    for (std::size_t i = 0; i < m_Buffs.size(); ++i) {
        const t_buff& other = *m_Buffs[i]->GetBean();
        if (other.t_buff_replace_type == row.t_buff_replace_type &&
            other.t_buff_priority <= row.t_buff_priority) {
            removed = m_Buffs[i]->GetTemplateId();
            m_Removed.push_back(RemoveBuffImp(i));
            break;
        }
    }
    // The raw pointer is taken before the move, which leaves `buff` null.
    Buff* added = buff.get();
    m_Buffs.push_back(std::move(buff));
    // Counting up first makes the first id 1. The id is set and the buff listed before its own
    // AddBuff acts on the owner.
    added->InitInstance(++m_BuffId);
    added->AddBuff(m_Owner);
    Notify(added->GetTemplateId(), removed);
    return added;
}

Buff* BuffManager::TryAddBuff(std::int64_t buffId) {
    TM_HOTFIX_SLOT(BattleDll::BuffManager, TryAddBuff, this, buffId);
    return AddBuff(BuffTemplate::createBuff(buffId));
}

void BuffManager::RemoveBuff(std::int32_t instanceId) {
    TM_HOTFIX_SLOT(BattleDll::BuffManager, RemoveBuff, this, instanceId);
    for (std::size_t i = m_Buffs.size(); i-- > 0;) {
        if (m_Buffs[i]->GetId() != instanceId)
            continue;
        const std::int64_t removed = m_Buffs[i]->GetTemplateId();
        m_Removed.push_back(RemoveBuffImp(i));
        Notify(0, removed);
        return;
    }
}

// OnRemove runs while the buff is still listed; the erase then shifts later buffs down one index.
std::unique_ptr<Buff> BuffManager::RemoveBuffImp(std::size_t index) {
    m_Buffs[index]->OnRemove();
    std::unique_ptr<Buff> buff = std::move(m_Buffs[index]);
    m_Buffs.erase(m_Buffs.begin() + static_cast<std::ptrdiff_t>(index));
    return buff;
}

void BuffManager::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::BuffManager, Update, this, dt);
    for (std::size_t i = m_Buffs.size(); i-- > 0;) {
        // A tick may remove other buffs. If the tick at index 2 of three removes two, the size is
        // 1 and index 1 must be skipped.
        if (i < m_Buffs.size())
            m_Buffs[i]->Update(dt);
    }
    ParkAll(m_Removed);
}

Buff* BuffManager::GetExist(std::int64_t templateId) const {
    for (const auto& buff : m_Buffs)
        if (buff->GetBean()->t_id == templateId)
            return buff.get();
    return nullptr;
}

Buff* BuffManager::GetExistClassId(std::int64_t classId) const {
    for (const auto& buff : m_Buffs)
        if (buff->GetBean()->t_class_id == classId)
            return buff.get();
    return nullptr;
}

void BuffManager::ClearBuffs() {
    TM_HOTFIX_SLOT(BattleDll::BuffManager, ClearBuffs, this);
    for (const auto& buff : m_Buffs) buff->OnRemove();
    ParkAll(m_Buffs);
    ParkAll(m_Removed);
}

void BuffManager::Init() {
    // Runs no hooks, and leaves m_Removed and the id counter as they are.
    ParkAll(m_Buffs);
}

void BuffManager::ParkAll(std::vector<std::unique_ptr<Buff>>& buffs) {
    for (auto& buff : buffs) BuffPool::Give(std::move(buff));
    buffs.clear();
}

// A 0 for added or removed means no such buff; a manager without an owner reports unit 0.
void BuffManager::Notify(std::int64_t added, std::int64_t removed) const {
    BattleUiLink::Events().OnChangeBuff.Raise(m_Owner ? m_Owner->GetId() : 0, added, removed);
}

}  // namespace BattleDll
