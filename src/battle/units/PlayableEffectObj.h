#pragma once
/// Base of cast effects, bullets and trigger areas: no id of the registry's index, no event hub, never
/// reported destroyed.
#include <cstdint>

#include "fixmath/VTransform.h"
#include "space/entity/IEntity.h"

namespace BattleDll {

/// An effect object.
class PlayableEffectObj : public IEffectObject {
public:
    PlayableEffectObj() { transform.Reset(); }
    bool GetVisiable() const override { return m_Visiable; }
    void SetVisiable(bool visiable) override {
        m_Visiable = visiable;
        if (IRenderObject* render = GetRender())
            render->SetActive(visiable);
    }
    std::int32_t GetId() const override { return m_ID; }
    void SetId(std::int32_t id) { m_ID = id; }
    std::int32_t GetGroup() const { return m_Group; }
    void SetGroup(std::int32_t group) { m_Group = group; }
    emEffType GetObjectType() const override { return m_EntityType; }
    void SetEffType(emEffType type) override { m_EntityType = type; }
    /// Effect objects end nothing here; their pools recycle them.
    void Destroy() override {}
    /// The effect's integer transform node.
    VTransform& GetTransform() { return transform; }

protected:
    VTransform transform;

private:
    emEffType m_EntityType = emEffType::em_EntityType_Effect;
    std::int32_t m_ID = 0;
    std::int32_t m_Group = 0;
    bool m_Visiable = true;
};

/// A visual effect of a cast.
class EffectObj : public PlayableEffectObj {};
/// A bullet.
class BulletObj : public PlayableEffectObj {};
/// A trigger area.
class TriggerObj : public PlayableEffectObj {};

}  // namespace BattleDll
