#pragma once
/// The render object of towers and wells: an armed unit without movement. Its base part takes each new
/// facing at once while the model's root turns toward it over the following frames; it adds a turret barrel
/// and a navigation tag marker.
#include "presentation/UArmedUnit.h"

namespace GameDll {

class UTower : public UArmedUnit {
public:
    UTower();
    /// The head bar is always of kind Monster.
    void Init() override;

    using UResource::SetForward;
    /// Stores the facing (the root turns by the smoothing) and faces the base part along it at once.
    void SetForward(Engine::Vector3 rot) override;
    /// Nothing: the root is only turned by the smoothing.
    void SetForwardImp() override {}
    void SetAngularSpeed(std::int32_t speed) override;
    /// Attached effects, then the rotation smoothing.
    void Update() override;

    /// Stored; the agent's barrel faces it at once when there is one. Before placement only stored.
    virtual void SetPaoTongForward(Engine::Vector3 forward);
    /// Stored; the agent's navigation tag is shown or hidden when there is one.
    virtual void SetEnableNavTag(bool enable);

    /// One frame of rotation smoothing; a tower has no position smoothing.
    void UpdateTransform();

    int32_t GetAngularSpeed() const { return m_AngularSpeed; }

protected:
    void OnAgentFound() override;

    int32_t m_AngularSpeed = 720;
    Engine::Vector3 m_PaoTongForward;
    bool m_EnableNavTag = false;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::UTower, "GameDll.UTower");
