#pragma once
/// The render object of the units that move and fight (heroes, monsters, soldiers, camps): it turns the
/// model toward the pushed facing and moves it toward the pushed position once per frame, or along a dash
/// in real time.
#include "presentation/UArmedUnit.h"

namespace GameDll {

class UActor : public UArmedUnit {
public:
    /// Divisor of the position smoothing, shared by every actor; tuned to the simulation's speed units.
    static inline float m_SpeedFix = 200.0f;

    /// The head bar's kind: Player for the hero entity types, else Monster.
    void Init() override;
    /// The head-bar kind of an entity type.
    static HudType HudTypeOf(BattleDll::emEntityType type);

    using UResource::SetForward;
    /// The entity form, then the base part faces the kept base facing. A zero facing is ignored.
    void SetForward(Engine::Vector3 rot) override;
    using UResource::SetMoveSpeed;
    void SetMoveSpeed(float speed) override;
    float GetMoveSpeed() const override { return m_fMoveSpeed; }
    using UResource::SetMoveType;
    /// Switching to Dash holds the model until StartDash.
    void SetMoveType(MoveType type) override;
    using UResource::SetDashTotalTime;
    void SetDashTotalTime(float seconds) override;
    using UResource::SetDashStartPosition;
    void SetDashStartPosition(Engine::Vector3 startPos) override;
    using UResource::SetDashTargetPosition;
    void SetDashTargetPosition(Engine::Vector3 targetPos) override;
    /// The dash starts moving now, in real time.
    void StartDash() override;
    /// Attached effects, then the smoothing.
    void Update() override;

    /// One frame of smoothing: rotation toward the facing, then the position by the movement mode.
    void UpdateTransform();

    MoveType GetMoveType() const { return m_MoveType; }
    int32_t GetAngularSpeed() const { return m_AngularSpeed; }

protected:
    void OnAgentFound() override;

    int32_t m_AngularSpeed = 720;
    float m_fMoveSpeed = 0.0f;
    float m_DashTotalTime = 0.0f;
    MoveType m_MoveType = MoveType::Normal;
    Engine::Vector3 m_DashTargetPosition;
    Engine::Vector3 m_DashStartPosition;
    float m_DashStartTime = 0.0f;
    bool m_StartDash = false;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::UActor, "GameDll.UActor");
