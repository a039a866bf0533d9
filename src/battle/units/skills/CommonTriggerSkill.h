#pragma once
/// The trigger skill: at its cast point it places a trigger area at the aimed point.
#include "battle/units/skills/Skill.h"

namespace BattleDll {

class TriggerObj;

class CommonTriggerSkill : public Skill {
public:
    void PreLoadEffect() override { LoadEffect(false); }
    PlayableEffectObj* LoadEffect(bool show) override;
    void OnEnter() override;
    void Update(std::int32_t dt) override;
    /// Places the area; a skill without area look is logged and places none.
    virtual void CastSkill();

private:
    TriggerObj* LoadTrigger(bool show);
};

}  // namespace BattleDll
