#pragma once
/// Masks of the battle windows: the tutorial overlay that lets pointer events through only to the accepted
/// target, and a UI mask that also clips the 3D renderers shown below it.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Vector2.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/PointerHandlers.h"

namespace ZEL {

enum class GuideMaskShape { ROUND = 0, ELLIPSE = 1, DYNAMIC_ROUND = 2 };
enum class GuideMaskEventType {
    PointerDown = 0,
    PointerUp = 1,
    Submit = 2,
    PointerClick = 3,
    BeginDrag = 4,
    Dragging = 5,
    EndDrag = 6
};

/// A full-screen image whose material cuts a hole around the highlighted target.
class GuideMask final : public Engine::Component,
                        public Engine::IPointerDownHandler,
                        public Engine::IPointerUpHandler,
                        public Engine::IPointerClickHandler,
                        public Engine::IBeginDragHandler,
                        public Engine::IDragHandler,
                        public Engine::IEndDragHandler {
public:
    GuideMaskShape m_Shape = GuideMaskShape::ROUND;
    Engine::Vector2 _Center;
    float _Radius = 1000.0f;
    float _TransitionRange = 10.0f;
    float _Width = 100.0f;
    float _Height = 100.0f;
    float _Ellipse = 4.0f;
    float _ReduceTime = 1.0f;
    float _TotalTime = 1.0f;
    float _StartTime = 0.0f;
    float _MaxRadius = 1500.0f;
    /// Apply again every frame, so the module can animate the hole.
    bool m_KeepShape = false;
    /// Presses and clicks pass (drags do not) while set.
    bool _ClickGuide = true;
    /// The UI objects under the pointer are the candidates, else the scene objects hit from _WorldCamera.
    bool _2d_click = true;
    Engine::WeakRef<Engine::Camera> _WorldCamera;
    std::shared_ptr<Engine::Material> material;
    std::function<void(bool, GuideMaskEventType)> ClickTargetCall;
    /// Whether an object is the target; without it nothing is accepted.
    std::function<bool(Engine::GameObject*, GuideMaskEventType)> IsClickTargetCall;
    std::function<void(Engine::Vector2)> _OnBeginDragCall;
    std::function<void(Engine::Vector2)> _OnDraggingCall;
    std::function<void(Engine::Vector2)> _OnEndDragCall;

    /// Writes the hole into the material.
    void Apply();

    void Awake() override;
    void Update() override;
    void OnPointerDown(const Engine::PointerEventData& eventData) override;
    void OnPointerUp(const Engine::PointerEventData& eventData) override;
    void OnPointerClick(const Engine::PointerEventData& eventData) override;
    void OnBeginDrag(const Engine::PointerEventData& eventData) override;
    void OnDrag(const Engine::PointerEventData& eventData) override;
    void OnEndDrag(const Engine::PointerEventData& eventData) override;
    /// Reads the shape numbers and flags above and "_WorldCamera" (reference).
    void Deserialize(const nlohmann::json& fields) override;

private:
    void PassEvent(const Engine::PointerEventData& eventData, GuideMaskEventType type);
};

}  // namespace ZEL

/// A UI mask that also clips the renderers below it, through the "_MaskEx" variants of their shaders.
class MaskEx final : public Engine::Component {
public:
    /// A renderer met by the clip and the shaders its materials had before.
    struct Recorded {
        Engine::WeakRef<Engine::Renderer> renderer;
        std::vector<std::shared_ptr<Engine::Shader>> shaders;
    };
    /// By the renderer's instance id.
    std::map<int, Recorded> m_RendererShaders;

    /// Clips again (also when the component starts and when its rectangle changes size).
    void OnUpdate();

    void Start() override;
    void OnRectTransformDimensionsChange() override;
    void OnDestroy() override;

private:
    void UpdateClip();
};

TM_HOTFIX_TYPE_NAME(ZEL::GuideMask, "ZEL.GuideMask");
TM_HOTFIX_TYPE_NAME(ZEL::GuideMaskEventType, "ZEL.GuideMaskEventType");
TM_HOTFIX_TYPE_NAME(MaskEx, "MaskEx");
