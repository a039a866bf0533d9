#pragma once
/// A unit model that fights: on top of the unit render object, weapon effect groups switched on a cast,
/// the fire point and a base part that faces on its own.
#include <optional>

#include "presentation/UUnit.h"

namespace GameDll {

class UArmedUnit : public UUnit {
public:
    /// Stored; applied when the agent is there, else right after placement.
    void ShowWeaponEff(bool show) override;
    using UResource::SetBaseForward;
    /// Stored; the agent's base part faces it at once. A zero facing is ignored.
    void SetBaseForward(Engine::Vector3 value) override;

    /// Shows or hides every existing object of the agent's weapon effect groups to match the stored flag.
    virtual void ShowWeaponEffImp();
    /// The fire slot's world position, else the position.
    virtual Engine::Vector3 GetWeaponFirePoint();

    Engine::Vector3 GetBaseForward() const { return m_BaseForward; }

protected:
    Engine::Vector3 m_BaseForward = Engine::Vector3::forward();
    bool m_ShowWeaponEff = false;
    std::optional<ZEL::EntitySlotConfig> m_FireSlot;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::UArmedUnit, "GameDll.UArmedUnit");
