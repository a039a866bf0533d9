/*
 * Turns one press, drag and release into a skill aim. ShowStick places the base and knob on the
 * button, hands the request to the ground indicator and opens the aim by setting m_Aiming. OnDrag
 * and OnDragEnd do nothing until then. Each drag becomes a knob offset in canvas units, and the
 * indicator receives it as a fraction of the travel radius. On release the indicator's computed
 * point or direction goes to the sender. A separate subscription hides the stick when its caster's
 * cast finishes.
 */
#include "presentation/SkillJoystick.h"

#include <utility>

#include "app/hotfix/HotFixSlot.h"
#include "app/util/PluginsTool.h"
#include "battle/host/CGameInput.h"
#include "platform/core/AuthoredFields.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "presentation/ICamera.h"
#include "presentation/SkillIndicatorBinding.h"
#include "space/entity/IBattle.h"
#include "uikit/AuthoredRefs.h"

namespace GameDll {

namespace {

// One receiver shared by every stick, created on first use. While it is empty, SendSkill falls
// back to CGameInput.
SkillJoystick::SkillSender& Sender() {
    static SkillJoystick::SkillSender sender;
    return sender;
}

}  // namespace

void SkillJoystick::SetSkillSender(SkillSender sender) {
    Sender() = std::move(sender);
}

// Removes the subscription directly, without passing through the hot-fix slot of Uninit. After an
// Uninit the handler is empty and nothing is left to remove.
SkillJoystick::~SkillJoystick() {
    if (m_CastFinishHandler)
        GRenderEvent->OnSkillCastFinish.Remove(m_CastFinishHandler);
}

void SkillJoystick::Init() {
    TM_HOTFIX_SLOT(GameDll::SkillJoystick, Init, this);
    // Dropping the old subscription first keeps it to one, however often Init runs.
    Uninit();
    // The callback holds a weak reference, so an event that arrives after the stick is gone does
    // nothing.
    const Engine::WeakRef<SkillJoystick> self = this;
    m_CastFinishHandler = GRenderEvent->OnSkillCastFinish.AddFunction([self](int32_t entityId) {
        if (SkillJoystick* stick = self.Get())
            stick->HideStick(entityId);
    });
}

void SkillJoystick::Uninit() {
    TM_HOTFIX_SLOT(GameDll::SkillJoystick, Uninit, this);
    if (m_CastFinishHandler)
        GRenderEvent->OnSkillCastFinish.Remove(m_CastFinishHandler);
    m_CastFinishHandler = nullptr;
}

void SkillJoystick::Deserialize(const nlohmann::json& fields) {
    using UiKit::Authored::Ref;
    m_outerCircle = Ref<Engine::Transform>(fields, "m_outerCircle");
    m_innerCircle = Ref<Engine::Transform>(fields, "m_innerCircle");
    m_Image = Ref<Engine::Graphic>(fields, "m_Image");
    m_SkillIndicator = Ref<SkillIndicator>(fields, "m_SkillIndicator");
    Engine::Authored::Read(fields, "m_outerCircleRadius", m_outerCircleRadius);
}

void SkillJoystick::OnDestroy() {
    Uninit();
    // The indicator's element instances are destroyed along with the stick that drives them.
    if (SkillIndicator* indicator = m_SkillIndicator.Get())
        indicator->Clear();
    m_SkillIndicator = nullptr;
}

void SkillJoystick::ShowStick(int32_t actorId, int32_t targetId, Engine::Vector3 worldPosition,
                              const SkillIndicatorData& indicatorData) {
    TM_HOTFIX_SLOT(GameDll::SkillJoystick, ShowStick, this, actorId, targetId, worldPosition, indicatorData);
    BattleDll::IBattle* battle = BattleDll::IBattle::GetRunning();
    BattleDll::ICamera* cameras = battle != nullptr ? battle->GetCameraManager() : nullptr;
    Engine::Camera* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    // This check comes before any field is written, so a refused call leaves the earlier caster
    // and aim state as they were.
    if (camera == nullptr) {
        Engine::Debug::LogError("ShowStick: no running battle camera");
        return;
    }
    m_ActorId = actorId;
    const Engine::Camera* uiCamera = PluginsTool::UICamera();
    // The centre is kept in screen pixels because OnDrag receives pixels. Without a UI camera, the
    // world position itself is taken as the screen position.
    const Engine::Vector3 screen =
        uiCamera != nullptr ? uiCamera->WorldToScreenPoint(worldPosition) : worldPosition;
    m_outerCircleWPosition = {screen.x, screen.y};
    if (Engine::Transform* base = m_outerCircle.Get())
        base->SetPosition(worldPosition);
    if (Engine::Transform* knob = m_innerCircle.Get())
        knob->SetPosition(worldPosition);
    m_Aiming = true;
    SkillIndicator* indicator = m_SkillIndicator.Get();
    if (indicator != nullptr) {
        // OnDragEnd switches the indicator's object off, so each new aim has to switch it on
        // again.
        indicator->gameObject()->SetActive(true);
        if (gameObject()->activeInHierarchy())
            StartCoroutine(ShowIndicatorRed());
        else
            indicator->OnSkillIndicatorRed(false);  // no frame routine on a hidden stick
        // Must come before OnPointerDownHandler, which starts the aim from the caster, request and
        // camera stored here.
        indicator->InitIndicator(actorId, targetId, indicatorData, camera->transform());
        const Engine::Transform* knob = m_innerCircle.Get();
        const Engine::Vector3 local = knob != nullptr ? knob->localPosition() : Engine::Vector3::zero();
        indicator->OnPointerDownHandler({local.x / m_outerCircleRadius, local.y / m_outerCircleRadius});
    }
    m_indicator_type = indicatorData.indicatorType;
    // A skill with only the outer circle shows neither graphic nor knob, yet m_Aiming stays true,
    // so its release still sends an aim.
    SetActive(m_indicator_type != IndicatorType::OuterCircle);
}

Engine::Routine SkillJoystick::ShowIndicatorRed() {
    co_await Engine::NextFrame{};
    if (SkillIndicator* indicator = m_SkillIndicator.Get())
        indicator->OnSkillIndicatorRed(false);
}

// Falls back to 1 for a missing canvas or a scale that is not positive, because OnDrag divides by
// the result.
float SkillJoystick::CanvasScale() const {
    const Engine::Transform* knob = m_innerCircle.Get();
    const Engine::Canvas* canvas =
        knob != nullptr ? knob->gameObject()->GetComponentInParent<Engine::Canvas>() : nullptr;
    return canvas != nullptr && canvas->scaleFactor > 0.0f ? canvas->scaleFactor : 1.0f;
}

void SkillJoystick::OnDrag(Engine::Vector2 screenPosition) {
    TM_HOTFIX_SLOT(GameDll::SkillJoystick, OnDrag, this, screenPosition);
    if (!m_Aiming)
        return;
    const float scale = CanvasScale();
    // With the centre at (400, 300), the pointer at (700, 700) and scale 2, d is (150, 200), of
    // length 250. A radius of 100 cuts it to (60, 80), and the indicator gets (0.6, 0.8).
    Engine::Vector2 d{(screenPosition.x - m_outerCircleWPosition.x) / scale,
                      (screenPosition.y - m_outerCircleWPosition.y) / scale};
    if (d.magnitude() >= m_outerCircleRadius)
        d = d.normalized() * m_outerCircleRadius;
    if (Engine::Transform* knob = m_innerCircle.Get())
        knob->SetLocalPosition({d.x, d.y, 0.0f});
    if (SkillIndicator* indicator = m_SkillIndicator.Get())
        indicator->OnPointerMoveHandler({d.x / m_outerCircleRadius, d.y / m_outerCircleRadius}, d);
}

void SkillJoystick::OnDragEnd(int32_t slot, bool cancel) {
    TM_HOTFIX_SLOT(GameDll::SkillJoystick, OnDragEnd, this, slot, cancel);
    if (!m_Aiming)
        return;
    if (cancel)
        Engine::Debug::Log("cancel skill");
    else
        SendSkill(slot);
    m_Aiming = false;  // the aim is over: a late drag or a second release does nothing
    if (Engine::Transform* knob = m_innerCircle.Get()) {
        knob->SetLocalPosition(Engine::Vector3::zero());
        knob->gameObject()->SetActive(false);
    }
    if (SkillIndicator* indicator = m_SkillIndicator.Get()) {
        indicator->gameObject()->SetActive(false);
        indicator->OnPointerUpHandler({0.0f, 0.0f});
    }
}

void SkillJoystick::SendSkill(int32_t slot) {
    const SkillIndicator* indicator = m_SkillIndicator.Get();
    if (indicator == nullptr)
        return;
    // Only the inner-circle type sends a ground point; the others, the plain outer circle
    // included, send a direction. Both come from the indicator in millimetres.
    const VInt3 aim = m_indicator_type == IndicatorType::OuterCircle_InnerCircle
                          ? indicator->IndicatorPosition
                          : indicator->IndicatorForward;
    if (Sender())
        Sender()(slot, aim);
    else
        BattleDll::CGameInput::OnUseSkill(slot, aim);
}

void SkillJoystick::SetActive(bool active) {
    if (Engine::Graphic* image = m_Image.Get())
        image->SetEnabled(active);
    if (Engine::Transform* knob = m_innerCircle.Get())
        knob->gameObject()->SetActive(active);
}

// Runs for every finished cast in the battle, so it filters by caster. Id 0 means that no aim was
// ever shown. The id is kept after the release, so a cast that finishes later still matches.
void SkillJoystick::HideStick(int32_t entityId) {
    if (m_ActorId == 0 || entityId != m_ActorId)
        return;
    // Hides the parent object, and with it everything beside the stick under that parent.
    if (Engine::Transform* parent = transform()->parent())
        parent->gameObject()->SetActive(false);
    if (SkillIndicator* indicator = m_SkillIndicator.Get())
        indicator->HideIndicator();
}

}  // namespace GameDll
