/*
 * Draws the aiming marks of a skill while its button is held and works out the direction and point
 * aimed at. InitIndicator sets who aims, at whom and with what shape; a press then makes or reuses
 * the marks, moves only store the finger's state, LateUpdate turns that state into aim and
 * placement, and a release hides the marks. The results lie in IndicatorForward and
 * IndicatorPosition. Marks are kept per element until Clear, while actor and target are kept as
 * ids and looked up at each use. A render event tints the marks red or blue.
 */
#include "presentation/SkillIndicator.h"

#include "app/tool/Tool.h"
#include "battle/host/CGameInput.h"
#include "battle/units/Entity.h"
#include "platform/core/AuthoredFields.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/render/Renderer.h"
#include "presentation/UResource.h"
#include "space/entity/IBattle.h"
#include "space/registry/ObjectManager.h"
#include "uikit/AuthoredRefs.h"

namespace GameDll {

namespace {

using Element = SkillIndicator::IndicatorElement;

Engine::Vector3 ToFloat(const VInt3& v) {
    const Float3 f = v.vec3();
    return {f.x, f.y, f.z};
}

// Relies on the sector elements having consecutive values from Sector30 to Sector120.
bool IsSector(Element element) {
    return element >= Element::Sector30 && element <= Element::Sector120;
}

// Turns a mark about the vertical only. A direction shorter than about 0.00001 once flattened
// gives no heading, so the mark keeps the one it has.
void Face(Engine::Transform* element, Engine::Vector3 direction) {
    direction.y = 0.0f;
    if (element != nullptr && direction.sqrMagnitude() > 1e-10f)
        element->SetRotation(Engine::Quaternion::LookRotation(direction));
}

// Gives null for id 0, when no battle registry is running, and when the object found is not an
// Entity, so callers must test the result each time.
BattleDll::Entity* Lookup(int32_t id) {
    BattleDll::ObjectManager* registry = BattleDll::IBattle::RunningRegistry();
    return registry != nullptr && id != 0 ? dynamic_cast<BattleDll::Entity*>(registry->GetEntity(id))
                                          : nullptr;
}

}  // namespace

SkillIndicator::~SkillIndicator() {
    if (m_RedHandler)
        GRenderEvent->OnSkillIndicatorRed.Remove(m_RedHandler);
}

BattleDll::Entity* SkillIndicator::Actor() const {
    return Lookup(m_ActorId);
}

BattleDll::Entity* SkillIndicator::Target() const {
    return Lookup(m_TargetId);
}

void SkillIndicator::Start() {
    // Should Start run again, dropping the old handler first keeps one registration per indicator.
    if (m_RedHandler)
        GRenderEvent->OnSkillIndicatorRed.Remove(m_RedHandler);
    // The event can outlive the indicator, so the handler holds it weakly and does nothing once it
    // is gone.
    const Engine::WeakRef<SkillIndicator> self = this;
    m_RedHandler = GRenderEvent->OnSkillIndicatorRed.AddFunction([self](bool red) {
        if (SkillIndicator* indicator = self.Get())
            indicator->OnSkillIndicatorRed(red);
    });
}

void SkillIndicator::Deserialize(const nlohmann::json& fields) {
    if (fields.contains("m_allIndicatorElementTrans"))
        m_allIndicatorElementTrans =
            UiKit::Authored::RefList<Engine::Transform>(fields, "m_allIndicatorElementTrans");
    Engine::Authored::Read(fields, "m_OuterRadius", m_OuterRadius);
    Engine::Authored::Read(fields, "m_InnerRadius", m_InnerRadius);
    Engine::Authored::Read(fields, "m_RectWidth", m_RectWidth);
    Engine::Authored::Read(fields, "m_SectorAngle", m_SectorAngle);
    Engine::Authored::Read(fields, "m_Indicator_y", m_Indicator_y);
    Engine::Authored::Read(fields, "m_BlueColor", m_BlueColor);
    Engine::Authored::Read(fields, "m_RedColor", m_RedColor);
}

void SkillIndicator::OnDestroy() {
    if (m_RedHandler)
        GRenderEvent->OnSkillIndicatorRed.Remove(m_RedHandler);
    m_RedHandler = nullptr;
    Clear();
}

// Overrides the authored radii and sector angle; rectangle width, height offset and colours stay
// as authored. One value of the data serves two shapes: an angle of 60 sets both a sector opening
// of 60 and an inner radius of 60.
void SkillIndicator::InitIndicator(int32_t actorId, int32_t targetId, const SkillIndicatorData& indicatorData,
                                   Engine::Transform* camera) {
    m_ActorId = actorId;
    m_TargetId = targetId;
    m_IndicatorData = indicatorData;
    m_Camera = camera;
    m_IndicatorType = indicatorData.indicatorType;
    m_SectorAngle = indicatorData.indcatorAngle;
    m_OuterRadius = indicatorData.indcatorRadius;
    m_InnerRadius = static_cast<float>(indicatorData.indcatorAngle);
}

// The offset must be stored before the marks are set up, since the inner circle is placed by it.
void SkillIndicator::OnPointerDownHandler(Engine::Vector2 delta) {
    m_DeltaVec = {delta.x, 0.0f, delta.y};
    m_IsPressed = true;
    m_IsMoved = false;
    SetCurSkillIndicator();
}

void SkillIndicator::OnPointerMoveHandler(Engine::Vector2 delta, Engine::Vector2 dir) {
    m_DeltaVec = {delta.x, 0.0f, delta.y};
    m_SkillButtonDir = dir;
    m_IsMoved = true;
}

// The aim results are left as they are, so the last direction and point can still be read after
// the release.
void SkillIndicator::OnPointerUpHandler(Engine::Vector2 /*delta*/) {
    m_IsPressed = false;
    m_IsMoved = false;
    m_SkillButtonDir = Engine::Vector2{0.0f, 0.0f};
    m_DeltaVec = Engine::Vector3::zero();
    HideIndicator();
}

void SkillIndicator::HideIndicator() {
    for (auto& [element, instance] : m_InstanceIndicators) {
        if (Engine::Transform* live = instance.Get())
            live->gameObject()->SetActive(false);
    }
}

void SkillIndicator::Clear() {
    for (auto& [element, instance] : m_InstanceIndicators) {
        if (Engine::Transform* live = instance.Get())
            Engine::Object::Destroy(live->gameObject());
    }
    m_InstanceIndicators.clear();
    m_CurrentIndicatorElementTrans0 = nullptr;
    m_CurrentIndicatorElementTrans1 = nullptr;
}

Engine::Transform* SkillIndicator::Instance(IndicatorElement element) const {
    const auto found = m_InstanceIndicators.find(element);
    return found != m_InstanceIndicators.end() ? found->second.Get() : nullptr;
}

// False means there is no inner mark, and element is then left untouched. Sectors exist only for
// openings of 30, 60, 90 and 120, so 45 gives false.
bool SkillIndicator::InnerElement(IndicatorElement& element) const {
    switch (m_IndicatorType) {
        case IndicatorType::OuterCircle_InnerRect:
            element = Element::Rectangle;
            return true;
        case IndicatorType::OuterCircle_InnerCircle:
            element = Element::InnerCircle;
            return true;
        case IndicatorType::OuterCircle_InnerSector:
            switch (m_SectorAngle) {
                case 30:
                    element = Element::Sector30;
                    return true;
                case 60:
                    element = Element::Sector60;
                    return true;
                case 90:
                    element = Element::Sector90;
                    return true;
                case 120:
                    element = Element::Sector120;
                    return true;
                default:
                    return false;
            }
        case IndicatorType::OuterCircle:
            return false;
    }
    return false;
}

void SkillIndicator::SetCurSkillIndicator() {
    m_CurrentIndicatorElementTrans0 = nullptr;
    m_CurrentIndicatorElementTrans1 = nullptr;
    m_CurrentIndicatorElementTrans0 = CreateSkillIndicatorElement(Element::OuterCircle);
    IndicatorElement inner{};
    // The inner mark is set up after the outer circle, so its point is the one left in
    // IndicatorPosition.
    if (InnerElement(inner)) {
        m_CurrentIndicatorElementTrans1 = CreateSkillIndicatorElement(inner);
    } else if (m_IndicatorType == IndicatorType::OuterCircle_InnerSector) {
        // A sector of another opening has no mark of its own: it shows the outer circle and aims by the
        // outer circle's rule, so a release never sends the previous aim's direction.
        InitSkillIndicatorElementPosition(Element::OuterCircle);
        SetRectangleIndicator(Element::OuterCircle, false, Actor());
    }
}

Engine::Transform* SkillIndicator::CreateSkillIndicatorElement(IndicatorElement element) {
    Engine::Transform* instance = nullptr;
    if (auto found = m_InstanceIndicators.find(element); found != m_InstanceIndicators.end()) {
        instance = found->second.Get();
        if (instance == nullptr)
            m_InstanceIndicators.erase(found);
    }
    if (instance == nullptr) {
        // The element's value is its place in the authored list, so the list's order must match
        // the enum.
        const auto index = static_cast<std::size_t>(element);
        Engine::Transform* templ =
            index < m_allIndicatorElementTrans.size() ? m_allIndicatorElementTrans[index].Get() : nullptr;
        if (templ == nullptr) {
            Engine::Debug::LogError("Error: indicator element is null!");
            return nullptr;
        }
        instance = Engine::Object::Instantiate(templ->gameObject(), nullptr)->transform();
        // Filed before the placement below, which finds the mark through this map.
        m_InstanceIndicators[element] = instance;
    }
    // Circles are scaled by diameter, sectors and rectangles by reach: an outer radius of 5 gives
    // the outer circle a scale of 10 and a sector one of 5. This runs on each press, so a reused
    // mark takes the current sizes.
    const float diameterOuter = 2.0f * m_OuterRadius;
    const float diameterInner = 2.0f * m_InnerRadius;
    if (element == Element::OuterCircle)
        instance->SetLocalScale({diameterOuter, 1.0f, diameterOuter});
    else if (element == Element::InnerCircle)
        instance->SetLocalScale({diameterInner, 1.0f, diameterInner});
    else if (element == Element::Rectangle)
        instance->SetLocalScale({m_RectWidth, 1.0f, m_OuterRadius});
    else
        instance->SetLocalScale({m_OuterRadius, 1.0f, m_OuterRadius});
    instance->gameObject()->SetActive(true);
    InitSkillIndicatorElementPosition(element);
    for (Engine::Renderer* renderer :
         instance->gameObject()->GetComponentsInChildren<Engine::Renderer>(true)) {
        if (std::shared_ptr<Engine::Material> material = renderer->material())
            m_Materials.push_back(material);
    }
    return instance;
}

// Sets the first aim of a press. Sectors and the inner circle prefer the target; without one a
// sector takes the actor's forward and the inner circle the finger's offset. The outer circle gets
// no direction here, only its position is noted.
void SkillIndicator::InitSkillIndicatorElementPosition(IndicatorElement element) {
    Engine::Transform* instance = Instance(element);
    if (instance == nullptr) {
        Engine::Debug::LogError("Error: indicator element is null!");
        return;
    }
    BattleDll::Entity* actor = Actor();
    BattleDll::Entity* target = Target();
    if (IsSector(element)) {
        if (target != nullptr) {
            SetDirByTarget(ToFloat(target->GetPosition()), instance, actor);
        } else if (actor != nullptr) {
            IndicatorForward = actor->GetForward();
            Face(instance, ToFloat(IndicatorForward));
        }
    } else if (element == Element::Rectangle) {
        SetRectangleIndicator(Element::Rectangle, true, actor);
    } else if (element == Element::InnerCircle) {
        Engine::Vector3 point = GetIndicatorCirclePosition(m_OuterRadius, actor);
        if (target != nullptr) {
            point = ToFloat(target->GetPosition());
            point.y = 0.0f;
        }
        instance->SetPosition(point);
        if (actor != nullptr) {
            const Engine::Vector3 from = ToFloat(actor->GetPosition());
            IndicatorForward = Tool::Convert2VInt3({point.x - from.x, 0.0f, point.z - from.z}).normalized();
        }
    }
    const Engine::Vector3 at = instance->position();
    IndicatorPosition = Tool::Convert2VInt3({at.x, 0.0f, at.z});
}

// Does nothing between presses, and leaves the marks where they stand when the actor cannot be
// found. Without an inner mark the outer circle's rule gives the aim.
void SkillIndicator::LateUpdate() {
    if (!m_IsPressed)
        return;
    BattleDll::Entity* actor = Actor();
    if (actor == nullptr)
        return;
    IndicatorElement inner{};
    const bool hasInner = InnerElement(inner);
    UpdateSkillIndicatorElementPosition(hasInner ? inner : Element::OuterCircle, actor);
    const Engine::Vector3 shown = ShownActorPosition(actor) + Engine::Vector3{0.0f, m_Indicator_y, 0.0f};
    if (Engine::Transform* outer = m_CurrentIndicatorElementTrans0.Get())
        outer->SetPosition(shown);
    Engine::Transform* element = m_CurrentIndicatorElementTrans1.Get();
    if (element != nullptr && hasInner && inner != Element::InnerCircle)
        element->SetPosition(shown);  // the inner circle stays at its aimed point
}

void SkillIndicator::UpdateSkillIndicatorElementPosition(IndicatorElement element, BattleDll::Entity* actor) {
    Engine::Transform* instance = Instance(element);
    if (instance == nullptr) {
        Engine::Debug::LogError("Error: indicator element transform is null!");
        return;
    }
    // Until the first move, sectors and the inner circle keep the aim the press gave them, while
    // the rectangle and the outer circle are worked out anew each frame. After it the outer circle
    // takes the actor's forward, the inner circle follows the finger and a sector turns with the
    // button's direction.
    if (!m_IsMoved) {
        if (element == Element::Rectangle)
            SetRectangleIndicator(Element::Rectangle, true, actor);
        else if (element == Element::OuterCircle)
            SetRectangleIndicator(Element::OuterCircle, false, actor);
    } else if (element == Element::OuterCircle) {
        if (actor != nullptr)
            IndicatorForward = actor->GetForward();
    } else if (element == Element::InnerCircle) {
        const Engine::Vector3 point = GetIndicatorCirclePosition(m_OuterRadius, actor);
        instance->SetPosition({point.x, m_Indicator_y, point.z});
        if (actor != nullptr) {
            const Engine::Vector3 from = ToFloat(actor->GetPosition());
            IndicatorForward = Tool::Convert2VInt3({point.x - from.x, 0.0f, point.z - from.z}).normalized();
        }
    } else if (element == Element::Rectangle) {
        SetRectangleIndicator(Element::Rectangle, true, actor);
    } else if (!DeltaIsZero()) {
        const Engine::Vector3 world = GetUIDir2World(m_SkillButtonDir);
        Face(instance, world);
        IndicatorForward = Tool::Convert2VInt3({world.x, 0.0f, world.z});
    }
    const Engine::Vector3 at = instance->position();
    IndicatorPosition = Tool::Convert2VInt3({at.x, m_Indicator_y, at.z});
}

// Picks the direction by rank: the dragged button, then the joystick, then the target, then the
// actor's forward; with none of them the last direction stays. The outer circle skips the drag.
void SkillIndicator::SetRectangleIndicator(IndicatorElement element, bool hasElement,
                                           BattleDll::Entity* actor) {
    Engine::Transform* instance = Instance(element);
    if (element != Element::OuterCircle && !DeltaIsZero()) {
        const Engine::Vector3 world = GetUIDir2World(m_SkillButtonDir);
        if (hasElement)
            Face(instance, world);
        IndicatorForward = Tool::Convert2VInt3(world);
        return;
    }
    if (const VInt3 stick = BattleDll::CGameInput::GetJoyStickDir(); stick.x != 0 || stick.z != 0) {
        IndicatorForward = stick;
    } else if (BattleDll::Entity* target = Target()) {
        SetDirByTarget(ToFloat(target->GetPosition()), instance, actor);
        return;
    } else if (actor != nullptr) {
        IndicatorForward = actor->GetForward();
    }
    if (hasElement)
        Face(instance, ToFloat(IndicatorForward));
}

// The target's own height is ignored. From an actor shown at the origin, a target at x 3, z 4
// gives 0.6, 0, 0.8. An actor shown above zero height tilts the stored direction downward, while
// Face levels it for the mark.
void SkillIndicator::SetDirByTarget(Engine::Vector3 targetPosition, Engine::Transform* element,
                                    BattleDll::Entity* actor) {
    if (actor == nullptr)
        return;
    const Engine::Vector3 origin = ShownActorPosition(actor);
    const Engine::Vector3 v =
        Engine::Vector3{targetPosition.x - origin.x, 0.0f - origin.y, targetPosition.z - origin.z}
            .normalized();
    Face(element, v);
    IndicatorForward = Tool::Convert2VInt3(v);
}

// Only the camera's yaw counts, so the button's up becomes forward along the ground as the camera
// sees it. At a yaw of 90 a direction of 0, 1 becomes world 1, 0, 0; without a camera no turn is
// made.
Engine::Vector3 SkillIndicator::GetUIDir2World(Engine::Vector2 dir) const {
    const Engine::Transform* camera = m_Camera.Get();
    const float yaw = camera != nullptr ? camera->eulerAngles().y : 0.0f;
    return Engine::Quaternion::Euler(0.0f, yaw, 0.0f) * Engine::Vector3{dir.x, 0.0f, dir.y};
}

// The offset counts as a share of the radius. With no yaw, an actor at x 10, z 20, a radius of 5
// and an offset of 0.6, 0.8 give x 13, z 24, on the circle's edge since the offset has length 1.
Engine::Vector3 SkillIndicator::GetIndicatorCirclePosition(float radius,
                                                           const BattleDll::Entity* actor) const {
    const Engine::Vector3 from = actor != nullptr ? ToFloat(actor->GetPosition()) : Engine::Vector3::zero();
    const Engine::Vector3 turned = GetUIDir2World({m_DeltaVec.x, m_DeltaVec.z});
    return {from.x + turned.x * radius, from.y + m_Indicator_y, from.z + turned.z * radius};
}

// Prefers the position of the drawn model, which can differ from the entity's own; the latter
// serves when the render object is of another kind or has no shown object.
Engine::Vector3 SkillIndicator::ShownActorPosition(const BattleDll::Entity* actor) {
    if (actor == nullptr)
        return Engine::Vector3::zero();
    if (auto* render = dynamic_cast<UResource*>(actor->GetRender());
        render != nullptr && render->GetShowObj())
        return render->GetPosition();
    return ToFloat(actor->GetPosition());
}

// Red is applied at once, blue a frame later. The delay needs a coroutine, which an inactive
// object cannot run, so blue is then applied directly.
void SkillIndicator::OnSkillIndicatorRed(bool red) {
    if (red) {
        Tint(m_RedColor, "OnSkillIndicatorRedImp mat is null, red");
    } else if (gameObject()->activeInHierarchy()) {
        StartCoroutine(TintBlueNextFrame());
    } else {
        Tint(m_BlueColor, "OnSkillIndicatorRedImp mat is null, blue");
    }
}

Engine::Routine SkillIndicator::TintBlueNextFrame() {
    co_await Engine::NextFrame{};
    Tint(m_BlueColor, "OnSkillIndicatorRedImp mat is null, blue");
}

// The materials are held weakly, so this list does not keep them alive; one that is gone is logged
// and the rest are still tinted.
void SkillIndicator::Tint(Engine::Color color, const char* missingLog) {
    for (const std::weak_ptr<Engine::Material>& held : m_Materials) {
        if (std::shared_ptr<Engine::Material> material = held.lock())
            material->SetColor("_TintColor", color);
        else
            Engine::Debug::LogError(missingLog);
    }
}

}  // namespace GameDll
