#pragma once
/// The render object of buildings: a unit model that never turns and has no weapon, with a navigation tag
/// marker.
#include "presentation/UUnit.h"

namespace GameDll {

class UBuilding : public UUnit {
public:
    /// The head bar is of kind Monster.
    void Init() override;
    /// Nothing: the model keeps its template's facing.
    void SetForwardImp() override {}
    /// Stored; the agent's navigation tag is shown or hidden when there is one.
    virtual void SetEnableNavTag(bool enable);

protected:
    void OnAgentFound() override;

    bool m_EnableNavTag = false;
};

/// The render object of the workers of resource buildings: no head bar, its own rotation and position
/// smoothing in every frame.
class UWorker : public UUnit {
public:
    /// Divisor of the worker's position smoothing.
    static constexpr float kMoveDivisor = 0.11f;

    UWorker() : UUnit(false) {}

    void SetAngularSpeed(std::int32_t speed) override;
    using UResource::SetMoveSpeed;
    void SetMoveSpeed(float speed) override;
    float GetMoveSpeed() const override { return m_MoveSpeed; }
    /// Attached effects, then the smoothing.
    void Update() override;
    /// One frame of smoothing: rotation toward the facing, position toward the target.
    void UpdateTransform();

    int32_t GetAngularSpeed() const { return m_AngularSpeed; }

protected:
    int32_t m_AngularSpeed = 720;
    float m_MoveSpeed = 1.0f;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::UBuilding, "GameDll.UBuilding");
TM_HOTFIX_TYPE_NAME(GameDll::UWorker, "GameDll.UWorker");
