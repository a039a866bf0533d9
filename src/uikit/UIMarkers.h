#pragma once
/// Small components of the kit: markers and holders the module's window code reads, the sorting-order
/// setter, the invisible hit area, the pointer pass-through and the access to the global canvas.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"

namespace Engine {
class Camera;
class Canvas;
}  // namespace Engine

namespace UiKit {

class UIWindow : public Engine::Component {
public:
    float m_CacheTime = -1.0f;
    int32_t WindowLayer = 0;
    void Deserialize(const nlohmann::json& fields) override;
};

class UISubWindow : public Engine::Component {};

class UITransform : public Engine::Component {
public:
    std::vector<Engine::WeakRef<Engine::Component>> m_ComponentsContainer;
    void Deserialize(const nlohmann::json& fields) override;
};

/// A camera drawing into a render texture of the given size, shown in a window.
class UIRTRenderer : public Engine::Component {
public:
    Engine::WeakRef<Engine::Camera> Camera;
    std::shared_ptr<Engine::RenderTexture> Texture;
    int32_t Width = 128;
    int32_t Height = 128;
    int32_t Depth = 2;
    Engine::RenderTextureFormat Format = Engine::RenderTextureFormat::ARGB32;
    void Deserialize(const nlohmann::json& fields) override;
};

/// A named list of components for the module's window code.
class ComponentBridge : public Engine::Component {
public:
    std::string m_BridgeName;
    std::vector<Engine::WeakRef<Engine::Component>> m_ListComponent;
    void Deserialize(const nlohmann::json& fields) override;
    /// The component at index, null outside the list.
    Engine::Component* GetControl(int32_t index) const;
    std::vector<Engine::Component*> GetAllComponents() const;
};

enum class UIRenderType : int32_t { UI = 0, Particle = 1, Model = 2 };

class UIDepth : public Engine::Component {
public:
    UIRenderType RenderType = UIRenderType::Particle;
    int32_t Order = -1;
    void Deserialize(const nlohmann::json& fields) override;
    /// Particles and models: every renderer below (inactive ones too) gets the order; UI: the object's
    /// canvas (added when missing) overrides its parents' sorting with the order.
    void SetOrder(int32_t order);
};

/// A graphic that draws nothing and never marks itself for a rebuild, but takes pointer hits over its
/// rectangle.
class UINullImage : public Engine::Graphic {
public:
    void SetVerticesDirty() override {}
    void SetMaterialDirty() override {}
    void OnPopulateMesh(Engine::VertexHelper& toFill) override { toFill.Clear(); }
};

/// Hands pointer events on to every UI object under the pointer other than its own, in ray-cast order;
/// after a click, OnClickCall runs. An event it hands on is marked, and a pass-through does not hand a
/// marked event on again, so two overlapping pass-throughs cannot call each other without end.
class UIClickPass : public Engine::Component,
                    public Engine::IPointerDownHandler,
                    public Engine::IPointerUpHandler,
                    public Engine::IPointerClickHandler,
                    public Engine::IBeginDragHandler,
                    public Engine::IDragHandler,
                    public Engine::IEndDragHandler {
public:
    std::function<void()> OnClickCall;
    void OnPointerDown(const Engine::PointerEventData& eventData) override;
    void OnPointerUp(const Engine::PointerEventData& eventData) override;
    void OnPointerClick(const Engine::PointerEventData& eventData) override;
    void OnBeginDrag(const Engine::PointerEventData& eventData) override;
    void OnDrag(const Engine::PointerEventData& eventData) override;
    void OnEndDrag(const Engine::PointerEventData& eventData) override;

private:
    void PassEvent(const Engine::PointerEventData& eventData, Engine::PointerEventType type);
};

/// The global UI canvas ("GlobalUI/GlobalCanvas") and its camera, cached once found.
class CanvasRoot {
public:
    static Engine::Canvas* GlobalCanvas();
    /// The global canvas's camera; null without a global canvas.
    static Engine::Camera* UICamera();
    /// Forgets both (tests).
    static void Reset();

private:
    static inline Engine::WeakRef<Engine::Canvas> s_Canvas;
    static inline Engine::WeakRef<Engine::Camera> s_Camera;
};

}  // namespace UiKit

TM_HOTFIX_TYPE_NAME(UiKit::UIWindow, "UiKit.UIWindow");
TM_HOTFIX_TYPE_NAME(UiKit::UISubWindow, "UiKit.UISubWindow");
TM_HOTFIX_TYPE_NAME(UiKit::UITransform, "UiKit.UITransform");
TM_HOTFIX_TYPE_NAME(UiKit::UIRTRenderer, "UiKit.UIRTRenderer");
TM_HOTFIX_TYPE_NAME(UiKit::ComponentBridge, "UiKit.ComponentBridge");
TM_HOTFIX_TYPE_NAME(UiKit::UIDepth, "UiKit.UIDepth");
TM_HOTFIX_TYPE_NAME(UiKit::UINullImage, "UiKit.UINullImage");
TM_HOTFIX_TYPE_NAME(UiKit::UIClickPass, "UiKit.UIClickPass");
TM_HOTFIX_TYPE_NAME(UiKit::CanvasRoot, "UiKit.CanvasRoot");
