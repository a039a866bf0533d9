#pragma once
/// The render object of items lying on the battlefield, whose look is switched by a trigger of the model's
/// state machine; and the entity render object the module may make for UI models.
#include <string>

#include "platform/anim/Animator.h"
#include "presentation/EntityAgent.h"
#include "presentation/UEntity.h"

namespace GameDll {

class UItem : public UEntity {
public:
    /// The entity placement, then the model's first state machine and its agent.
    bool LoadShowObjImp(Engine::GameObject* obj) override;
    ZEL::EntityAgent* GetEntityAgent() override { return m_EntityAgent.Get(); }
    /// Stores the trigger name; fired at once when placed, else right after placement (once per call).
    virtual void SwitchShow(const std::string& renderName);
    /// Fires the stored trigger; nothing without a state machine.
    virtual void OnSwitchShowImp();

    const std::string& GetAnimationCond() const { return m_AnimationCond; }

protected:
    std::string m_AnimationCond;
    Engine::WeakRef<Engine::Animator> m_Animator;
    Engine::WeakRef<ZEL::EntityAgent> m_EntityAgent;
};

/// An entity render object that adds nothing.
class UUI : public UEntity {};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::UItem, "GameDll.UItem");
TM_HOTFIX_TYPE_NAME(GameDll::UUI, "GameDll.UUI");
