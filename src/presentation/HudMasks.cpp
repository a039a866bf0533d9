/*
 * Filters pointer input for a tutorial overlay and clips renderers to a mask's rectangle. The
 * GuideMask pointer handlers all funnel into PassEvent, which drops the event, forwards it to an
 * accepted UI object, or answers through callbacks; Apply separately copies the hole's numbers
 * into the material that Awake picked up. MaskEx reaches UpdateClip from Start, OnUpdate and size
 * changes: the first meeting with a renderer records its shaders and swaps in clipping variants,
 * every call refreshes the bounds, and OnDestroy puts the recorded shaders back.
 */
#include "presentation/HudMasks.h"

#include "app/hotfix/HotFixSlot.h"
#include "app/tool/Tool.h"
#include "framework/res/ShaderManager.h"
#include "platform/core/AuthoredFields.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "uikit/AuthoredRefs.h"

namespace ZEL {

namespace {

/// The engine's event of a tutorial event type; Submit has none here.
bool EngineType(GuideMaskEventType type, Engine::PointerEventType& engineType) {
    switch (type) {
        case GuideMaskEventType::PointerDown:
            engineType = Engine::PointerEventType::PointerDown;
            return true;
        case GuideMaskEventType::PointerUp:
            engineType = Engine::PointerEventType::PointerUp;
            return true;
        case GuideMaskEventType::PointerClick:
            engineType = Engine::PointerEventType::PointerClick;
            return true;
        case GuideMaskEventType::BeginDrag:
            engineType = Engine::PointerEventType::BeginDrag;
            return true;
        case GuideMaskEventType::Dragging:
            engineType = Engine::PointerEventType::Drag;
            return true;
        case GuideMaskEventType::EndDrag:
            engineType = Engine::PointerEventType::EndDrag;
            return true;
        // Leaves engineType untouched and falls to the false return, so a caller may use
        // engineType only after true.
        case GuideMaskEventType::Submit:
            break;
    }
    return false;
}

bool IsDrag(GuideMaskEventType type) {
    return type == GuideMaskEventType::BeginDrag || type == GuideMaskEventType::Dragging ||
           type == GuideMaskEventType::EndDrag;
}

}  // namespace

// Does nothing until Awake has found a Graphic with a material. Changed fields reach the shader
// only through this call, made every frame while m_KeepShape is set.
void GuideMask::Apply() {
    TM_HOTFIX_SLOT(ZEL::GuideMask, Apply, this);
    if (material == nullptr)
        return;
    material->SetVector("_Center", {_Center.x, _Center.y, 0.0f, 0.0f});
    material->SetFloat("_Width", _Width);
    material->SetFloat("_Height", _Height);
    material->SetFloat("_Radius", _Radius);
    // The shader receives the enum's number as a float, so DYNAMIC_ROUND arrives as 2.0;
    // renumbering GuideMaskShape would change what the shader is told.
    material->SetFloat("_RoundMode", static_cast<float>(static_cast<int>(m_Shape)));
}

void GuideMask::Awake() {
    TM_HOTFIX_SLOT(ZEL::GuideMask, Awake, this);
    if (const Engine::Graphic* image = GetComponent<Engine::Graphic>())
        material = image->material();
}

void GuideMask::Update() {
    TM_HOTFIX_SLOT(ZEL::GuideMask, Update, this);
    if (m_KeepShape)
        Apply();
}

// Decides one event in stages: the mode filter, then UI hits if _2d_click is set, then scene hits
// or the drag callbacks. An event stopped by the filter is not even reported: with _ClickGuide
// true, Dragging gives true == true and returns. Every event past the filter makes exactly one
// report.
void GuideMask::PassEvent(const Engine::PointerEventData& eventData, GuideMaskEventType type) {
    // Presses and clicks pass only while guiding clicks, drags only while not.
    if (IsDrag(type) == _ClickGuide)
        return;
    const auto report = [this, type](bool accepted) {
        if (ClickTargetCall)
            ClickTargetCall(accepted, type);
    };
    if (_2d_click) {
        // Without a current event system the list stays empty, and the event is reported as
        // refused.
        std::vector<Engine::RaycastResult> hits;
        if (const Engine::EventSystem* events = Engine::EventSystem::current())
            events->RaycastAll(eventData, hits);
        for (const Engine::RaycastResult& hit : hits) {
            // The overlay skips itself, since forwarding to its own object would bring the event
            // back into these handlers.
            if (hit.gameObject == nullptr || hit.gameObject == gameObject() || !IsClickTargetCall ||
                !IsClickTargetCall(hit.gameObject, type))
                continue;
            // The first accepted hit in raycast order ends the search. ClickTargetCall hears of
            // the acceptance before the target handles the event.
            report(true);
            if (Engine::PointerEventType engineType{}; EngineType(type, engineType))
                Engine::ExecuteEvents::Execute(hit.gameObject, engineType, eventData);
            return;
        }
        report(false);
        return;
    }
    if (_ClickGuide) {
        bool accepted = false;
        // Tests the point where the press began, not the current position, so a click whose
        // pointer slid a little is still judged by its starting point.
        const Engine::Vector3 press{eventData.pressPosition.x, eventData.pressPosition.y, 0.0f};
        for (const Engine::RaycastHit& hit : GameDll::Tool::ScreenHitWorldObjs(press, _WorldCamera.Get())) {
            Engine::GameObject* object = hit.collider != nullptr ? hit.collider->gameObject() : nullptr;
            if (object != nullptr && IsClickTargetCall && IsClickTargetCall(object, type)) {
                accepted = true;
                break;
            }
        }
        // A scene object is only reported as accepted; unlike a UI hit, it gets no event forwarded
        // from here.
        report(accepted);
        return;
    }
    // Only drags get this far: with _ClickGuide false, the filter at the top has already dropped
    // presses and clicks. The last branch can therefore stand for EndDrag alone.
    const auto& drag = type == GuideMaskEventType::BeginDrag  ? _OnBeginDragCall
                       : type == GuideMaskEventType::Dragging ? _OnDraggingCall
                                                              : _OnEndDragCall;
    if (drag)
        drag(eventData.position);
    // A drag in this mode has no target to accept, so it is reported as false even when its
    // callback ran.
    report(false);
}

void GuideMask::OnPointerDown(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(ZEL::GuideMask, OnPointerDown, this, &eventData);
    PassEvent(eventData, GuideMaskEventType::PointerDown);
}

void GuideMask::OnPointerUp(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(ZEL::GuideMask, OnPointerUp, this, &eventData);
    PassEvent(eventData, GuideMaskEventType::PointerUp);
}

void GuideMask::OnPointerClick(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(ZEL::GuideMask, OnPointerClick, this, &eventData);
    PassEvent(eventData, GuideMaskEventType::PointerClick);
}

void GuideMask::OnBeginDrag(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(ZEL::GuideMask, OnBeginDrag, this, &eventData);
    PassEvent(eventData, GuideMaskEventType::BeginDrag);
}

void GuideMask::OnDrag(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(ZEL::GuideMask, OnDrag, this, &eventData);
    PassEvent(eventData, GuideMaskEventType::Dragging);
}

void GuideMask::OnEndDrag(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(ZEL::GuideMask, OnEndDrag, this, &eventData);
    PassEvent(eventData, GuideMaskEventType::EndDrag);
}

void GuideMask::Deserialize(const nlohmann::json& fields) {
    // Goes through an integer so that the range can be checked before the cast: an authored 3
    // fails the test and m_Shape keeps its earlier value.
    int32_t shape = static_cast<int32_t>(m_Shape);
    Engine::Authored::Read(fields, "m_Shape", shape);
    if (shape >= 0 && shape <= 2)
        m_Shape = static_cast<GuideMaskShape>(shape);
    Engine::Authored::Read(fields, "_Center", _Center);
    Engine::Authored::Read(fields, "_Radius", _Radius);
    Engine::Authored::Read(fields, "_TransitionRange", _TransitionRange);
    Engine::Authored::Read(fields, "_Width", _Width);
    Engine::Authored::Read(fields, "_Height", _Height);
    Engine::Authored::Read(fields, "_Ellipse", _Ellipse);
    Engine::Authored::Read(fields, "_ReduceTime", _ReduceTime);
    Engine::Authored::Read(fields, "_TotalTime", _TotalTime);
    Engine::Authored::Read(fields, "_MaxRadius", _MaxRadius);
    Engine::Authored::Read(fields, "m_KeepShape", m_KeepShape);
    Engine::Authored::Read(fields, "_ClickGuide", _ClickGuide);
    Engine::Authored::Read(fields, "_2d_click", _2d_click);
    _WorldCamera = UiKit::Authored::Ref<Engine::Camera>(fields, "_WorldCamera");
}

}  // namespace ZEL

void MaskEx::OnUpdate() {
    TM_HOTFIX_SLOT(MaskEx, OnUpdate, this);
    UpdateClip();
}

void MaskEx::Start() {
    TM_HOTFIX_SLOT(MaskEx, Start, this);
    UpdateClip();
}

void MaskEx::OnRectTransformDimensionsChange() {
    TM_HOTFIX_SLOT(MaskEx, OnRectTransformDimensionsChange, this);
    UpdateClip();
}

// Safe to repeat: shaders are swapped once per renderer, while the bounds are written on every
// call. Renderers added below the mask later are picked up by the next call.
void MaskEx::UpdateClip() {
    const auto* rect = GetComponent<Engine::RectTransform>();
    if (rect == nullptr)
        return;
    const std::array<Engine::Vector3, 4> corners = rect->GetWorldCorners();
    // Opposite corners 0 and 2 serve as minimum and maximum, which presumes a rectangle whose
    // sides run along the world axes.
    const float minX = corners[0].x, minY = corners[0].y, maxX = corners[2].x, maxY = corners[2].y;
    for (Engine::Renderer* renderer : gameObject()->GetComponentsInChildren<Engine::Renderer>(true)) {
        auto& materials = renderer->materials();
        if (materials.empty())
            continue;
        const int id = renderer->GetInstanceID();
        // The instance id guards the record. Recording a second time would store the clipping
        // shaders as the originals, and OnDestroy would then restore the wrong ones.
        if (!m_RendererShaders.contains(id)) {
            Recorded recorded{renderer, {}};
            for (const auto& material : materials) {
                // Pushed before the swap, and also for a null material, so that indices stay
                // aligned: for materials A, null, C the list holds three entries and C's shader
                // stays at index 2.
                recorded.shaders.push_back(material != nullptr ? material->shader() : nullptr);
                if (material == nullptr || material->shader() == nullptr)
                    continue;
                // A shader without a "_MaskEx" variant stays in place; its material is still given
                // the bounds below.
                if (auto clipping = ShaderManager::GetShaderAllowNull(material->shader()->name() + "_MaskEx"))
                    material->SetShader(std::move(clipping));
            }
            m_RendererShaders.emplace(id, std::move(recorded));
        }
        for (const auto& material : materials) {
            if (material == nullptr)
                continue;
            material->SetFloat("_MinX", minX);
            material->SetFloat("_MinY", minY);
            material->SetFloat("_MaxX", maxX);
            material->SetFloat("_MaxY", maxY);
        }
    }
}

// Puts the recorded shaders back, because the renderers may outlive the mask. Those already gone
// are skipped through their weak reference.
void MaskEx::OnDestroy() {
    TM_HOTFIX_SLOT(MaskEx, OnDestroy, this);
    for (auto& [id, recorded] : m_RendererShaders) {
        Engine::Renderer* renderer = recorded.renderer.Get();
        if (renderer == nullptr)
            continue;
        auto& materials = renderer->materials();
        // Bounded by both lists, as the renderer's material count may have changed since it was
        // recorded.
        for (size_t i = 0; i < materials.size() && i < recorded.shaders.size(); ++i) {
            if (materials[i] != nullptr)
                materials[i]->SetShader(recorded.shaders[i]);
        }
    }
    m_RendererShaders.clear();
}
