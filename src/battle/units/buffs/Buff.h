#pragma once
/// A timed modifier and visual marker on one unit; the classes by the row's class id.
#include <cstdint>
#include <memory>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/PropertyType.h"
#include "config/tables/SkillTables.h"

namespace BattleDll {

class Entity;

/// Class ids of buff rows; only scene, property and kill buffs have classes.
struct BuffClassId {
    static constexpr std::int64_t SceneBuff = 1002;
    static constexpr std::int64_t ChangePropertyBuf = 1003;
    static constexpr std::int64_t KillBuff = 1004;
    static constexpr std::int64_t InvincibilityBuff = 1005;
    static constexpr std::int64_t SilenceBuff = 1006;
};

class Buff {
public:
    virtual ~Buff() = default;

    virtual void InitTemplate(std::int64_t templateId, std::int64_t classId);
    virtual void InitInstance(std::int32_t id) { m_Id = id; }
    /// Expiry, the periodic action and the effect following the target; frozen while the target is dead.
    virtual void Update(std::int32_t dt);
    /// Hides and releases the effect and clears the timers.
    virtual void OnRemove();
    /// Puts the buff on its target; always 0.
    virtual std::int32_t AddBuff(Entity* target);
    /// A new end time only.
    virtual void AddBuffAgain();
    virtual void LoadEffect();
    /// The periodic hook; no class acts.
    virtual std::int32_t Action(Entity* source, Entity* target) {
        (void)source, (void)target;
        return 0;
    }

    const std::shared_ptr<const t_buff>& GetBean() const { return m_Bean; }
    std::int64_t GetTemplateId() const { return m_TemplateId; }
    std::int32_t GetId() const { return m_Id; }
    std::int64_t GetBuffClassId() const { return m_BuffClassId; }
    std::int32_t GetEndTime() const { return m_EndTime; }
    Entity* GetTarget() const { return m_TargetEnt; }
    std::int32_t GetAddTime() const { return m_AddTime; }
    std::int32_t GetPassedTime() const { return m_PassedTime; }

protected:
    /// Attaches the row's effect to the target's render object; returns its handle (0 for none).
    std::int32_t AttachEffect() const;
    /// Gives an attached effect back to the target's render object.
    void ReleaseEffect(std::int32_t& handle) const;

    std::shared_ptr<const t_buff> m_Bean;
    std::int32_t m_Effect = 0;  // handle of the effect on the target's render object
    std::int64_t m_TemplateId = 0;
    std::int32_t m_Id = 0;
    std::int32_t m_AddTime = 0;
    std::int64_t m_BuffClassId = 0;
    std::int32_t m_EndTime = 0;
    std::int32_t m_PassedTime = 0;
    Entity* m_TargetEnt = nullptr;
};

/// A buff whose look stays where the target stood.
class SceneBuff : public Buff {
public:
    std::int32_t AddBuff(Entity* target) override;
    void OnRemove() override;
    void LoadEffect() override {}

private:
    std::int32_t mObjBuffLoop = 0;
};

/// Changes one attribute of its target by a fixed amount or a per cent of its value when added.
class ChangePropertyBuf : public Buff {
public:
    std::int32_t AddBuff(Entity* target) override;
    void OnRemove() override;
    std::int64_t GetValue() const { return m_Value; }

private:
    PropertyType m_PropertyType = PropertyType::None;
    std::int64_t m_Value = 0;
};

/// A marker buff without behaviour of its own.
class KillBuff : public Buff {};

/// Makes the buff class of a row.
class BuffTemplate {
public:
    /// Null for a missing row (silently) or a class without a buff class (logged).
    static std::unique_ptr<Buff> createBuff(std::int64_t buffId);
    /// Reads every buff row and the effect row each names into the row caches, which a battle's start
    /// empties: run at the start, so that a fight's first buff of a kind builds no row.
    static void ReadRows();
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::Buff, "BattleDll.Buff");
TM_HOTFIX_TYPE_NAME(BattleDll::BuffTemplate, "BattleDll.BuffTemplate");
