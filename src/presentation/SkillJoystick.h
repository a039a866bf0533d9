#pragma once
/// The on-screen stick with which the player aims a skill. The hot-update module shows it on the pressed
/// skill button, feeds it the drags and says on release whether the aim was cancelled; the stick moves its
/// knob within a fixed radius, drives the ground indicator, and on release hands the skill slot and the
/// indicator's aim to the battle input reader. The caster is kept as an entity id looked up in the running
/// battle, so the stick outlives battles.
#include <cstdint>
#include <functional>

#include "app/event/RenderEvent.h"
#include "app/hotfix/HotFixTypeName.h"
#include "fixmath/VInt3.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/ui/Graphic.h"
#include "presentation/SkillIndicator.h"

namespace GameDll {

class SkillJoystick final : public Engine::Component {
public:
    /// Where a released aim goes: the battle input reader unless a test puts another receiver in place.
    using SkillSender = std::function<void(int32_t slot, const VInt3& aim)>;

    SkillJoystick() = default;
    ~SkillJoystick() override;
    SkillJoystick(const SkillJoystick&) = delete;
    SkillJoystick& operator=(const SkillJoystick&) = delete;

    /// Shows and resets the stick for one aim by the running battle's entity `actorId` (target 0 for none),
    /// at the pressed button's position in the UI's world space. Without a running battle or its camera it
    /// logs an error and stays hidden.
    void ShowStick(int32_t actorId, int32_t targetId, Engine::Vector3 worldPosition,
                   const SkillIndicatorData& indicatorData);
    /// The pointer's screen position in pixels; nothing unless an aim is running.
    void OnDrag(Engine::Vector2 screenPosition);
    /// Sends the aim for `slot` unless `cancel`; puts the knob back and hides the indicator. Nothing unless
    /// an aim is running.
    void OnDragEnd(int32_t slot, bool cancel);
    /// Listens to `OnSkillCastFinish` (a second call does not listen twice).
    void Init();
    void Uninit();

    void OnDestroy() override;
    /// Reads "m_outerCircle" and "m_innerCircle" (references to the base and the knob), "m_Image" (a
    /// reference to the stick's graphic), "m_SkillIndicator" (a reference to the indicator's object) and
    /// "m_outerCircleRadius".
    void Deserialize(const nlohmann::json& fields) override;

    /// Between ShowStick and the release.
    bool IsAiming() const { return m_Aiming; }
    int32_t ActorId() const { return m_ActorId; }
    static void SetSkillSender(SkillSender sender);

    Engine::WeakRef<Engine::Transform> m_outerCircle;
    Engine::WeakRef<Engine::Transform> m_innerCircle;
    Engine::WeakRef<Engine::Graphic> m_Image;
    /// Travel radius of the knob in its local units.
    float m_outerCircleRadius = 100.0f;
    /// Screen position (pixels) of the stick's centre.
    Engine::Vector2 m_outerCircleWPosition{0.0f, 0.0f};
    int32_t m_ActorId = 0;
    IndicatorType m_indicator_type = IndicatorType::OuterCircle;
    Engine::WeakRef<SkillIndicator> m_SkillIndicator;

private:
    using CastFinishHandler = RenderEvent::Callback<void(int32_t)>::Handler;

    void SendSkill(int32_t slot);
    void SetActive(bool active);
    void HideStick(int32_t entityId);
    Engine::Routine ShowIndicatorRed();
    /// Pixels per knob unit: the scale of the canvas above the knob (1 without one).
    float CanvasScale() const;

    bool m_Aiming = false;
    CastFinishHandler m_CastFinishHandler;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::SkillJoystick, "GameDll.SkillJoystick");
