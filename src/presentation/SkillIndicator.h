#pragma once
/// The ground marks shown while the player aims a skill, and the aim they compute: an outer circle around
/// the caster (the skill's reach) and at most one inner element (a rectangle, a sector or a small circle at
/// the aimed point). The skill stick feeds it the knob offset; it turns that offset by the battle camera's
/// yaw, follows the caster every rendered frame, and keeps the aimed point and direction in millimetres.
/// Caster and target are kept as entity ids looked up in the running battle, so it outlives battles.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/event/RenderEvent.h"
#include "app/hotfix/HotFixTypeName.h"
#include "fixmath/VInt3.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/render/Material.h"

namespace BattleDll {
class Entity;
}

namespace GameDll {

/// Shape of a skill's aim: type 3 aims a ground point, the others a direction.
enum class IndicatorType : int32_t {
    OuterCircle = 0,
    OuterCircle_InnerRect = 1,
    OuterCircle_InnerSector = 2,
    OuterCircle_InnerCircle = 3,
};

/// The module's request for one aim.
struct SkillIndicatorData {
    IndicatorType indicatorType = IndicatorType::OuterCircle;
    /// The sector's opening in degrees for type 2; the inner circle's radius in metres for type 3.
    int32_t indcatorAngle = 0;
    /// The outer circle's radius in metres (the skill's reach).
    float indcatorRadius = 0.0f;
};

class SkillIndicator final : public Engine::Component {
public:
    /// Also the index into the template list.
    enum class IndicatorElement : int32_t {
        OuterCircle = 0,
        InnerCircle = 1,
        Rectangle = 2,
        Sector30 = 3,
        Sector60 = 4,
        Sector90 = 5,
        Sector120 = 6,
    };

    SkillIndicator() = default;
    ~SkillIndicator() override;
    SkillIndicator(const SkillIndicator&) = delete;
    SkillIndicator& operator=(const SkillIndicator&) = delete;

    /// Stores caster, target (0 for none), request and camera for the next aim.
    void InitIndicator(int32_t actorId, int32_t targetId, const SkillIndicatorData& indicatorData,
                       Engine::Transform* camera);
    void OnPointerDownHandler(Engine::Vector2 delta);
    void OnPointerMoveHandler(Engine::Vector2 delta, Engine::Vector2 dir);
    void OnPointerUpHandler(Engine::Vector2 delta);
    void HideIndicator();
    /// Red at once; blue a rendered frame later while the object is active, else at once.
    void OnSkillIndicatorRed(bool red);
    /// Destroys every live instance and empties the map.
    void Clear();

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    /// Reads "m_allIndicatorElementTrans" (references to the element templates in element order),
    /// "m_OuterRadius", "m_InnerRadius", "m_RectWidth", "m_SectorAngle", "m_Indicator_y", "m_BlueColor" and
    /// "m_RedColor".
    void Deserialize(const nlohmann::json& fields) override;

    bool IsPressed() const { return m_IsPressed; }
    bool IsMoved() const { return m_IsMoved; }
    /// The live instance of an element, or none.
    Engine::Transform* Instance(IndicatorElement element) const;

    Engine::WeakRef<Engine::Transform> m_Camera;
    int32_t m_ActorId = 0;
    int32_t m_TargetId = 0;
    SkillIndicatorData m_IndicatorData;
    IndicatorType m_IndicatorType = IndicatorType::OuterCircle;
    Engine::Vector3 m_DeltaVec = Engine::Vector3::zero();
    Engine::Vector2 m_SkillButtonDir{1.0f, 0.0f};
    /// Templates, one per element in enumeration order; authored.
    std::vector<Engine::WeakRef<Engine::Transform>> m_allIndicatorElementTrans;
    float m_OuterRadius = 6.0f;
    float m_InnerRadius = 3.0f;
    float m_RectWidth = 2.0f;
    int32_t m_SectorAngle = 60;
    float m_Indicator_y = 0.05f;
    Engine::Color m_BlueColor = Engine::Color::white();
    Engine::Color m_RedColor = Engine::Color::white();
    std::vector<std::weak_ptr<Engine::Material>> m_Materials;
    VInt3 IndicatorPosition;
    VInt3 IndicatorForward;

private:
    using RedHandler = RenderEvent::Callback<void(bool)>::Handler;

    /// The caster in the running battle; looked up once per call from outside and handed to the helpers.
    BattleDll::Entity* Actor() const;
    BattleDll::Entity* Target() const;
    /// The inner element of the current type, or none (type 0, or a sector of another opening).
    bool InnerElement(IndicatorElement& element) const;
    void SetCurSkillIndicator();
    Engine::Transform* CreateSkillIndicatorElement(IndicatorElement element);
    void InitSkillIndicatorElementPosition(IndicatorElement element);
    void UpdateSkillIndicatorElementPosition(IndicatorElement element, BattleDll::Entity* actor);
    void SetRectangleIndicator(IndicatorElement element, bool hasElement, BattleDll::Entity* actor);
    void SetDirByTarget(Engine::Vector3 targetPosition, Engine::Transform* element, BattleDll::Entity* actor);
    Engine::Vector3 GetUIDir2World(Engine::Vector2 dir) const;
    Engine::Vector3 GetIndicatorCirclePosition(float radius, const BattleDll::Entity* actor) const;
    /// The caster's shown position: its render object's when it has one, else its simulation position.
    static Engine::Vector3 ShownActorPosition(const BattleDll::Entity* actor);
    void Tint(Engine::Color color, const char* missingLog);
    Engine::Routine TintBlueNextFrame();
    bool DeltaIsZero() const { return m_DeltaVec.sqrMagnitude() < 1e-10f; }

    std::map<IndicatorElement, Engine::WeakRef<Engine::Transform>> m_InstanceIndicators;
    Engine::WeakRef<Engine::Transform> m_CurrentIndicatorElementTrans0;
    Engine::WeakRef<Engine::Transform> m_CurrentIndicatorElementTrans1;
    bool m_IsPressed = false;
    bool m_IsMoved = false;
    RedHandler m_RedHandler;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::SkillIndicator, "GameDll.SkillIndicator");
