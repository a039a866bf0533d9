/*
 * Changes widgets on behalf of callers: position and size, grey display, list rows, event
 * listeners and the UI camera. Overloads that take a Component find the concrete part on its game
 * object and pass it to the typed overload, which repeats the null check. The list calls keep
 * UIArray::m_Items in step with the rows under the template's parent. The listener calls wrap the
 * caller's function so that an empty one is harmless, and InstallWidgetHooks lends three of them
 * to UISliderEx.
 */
#include <memory>

#include "app/facade/RenderAPI.h"
#include "app/hotfix/EngineTypes.h"
#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "uikit/UIArray.h"
#include "uikit/UIDraggableLimit.h"
#include "uikit/UIGray.h"
#include "uikit/UISliderEx.h"

void RenderAPI::SetRect(Engine::Component* com, Engine::Vector2 center, Engine::Vector2 size) {
    TM_HOTFIX_SLOT_OF(RenderAPI, SetRect, void (*)(Engine::Component*, Engine::Vector2, Engine::Vector2),
                      nullptr, com, center, size);
    if (IsNull(com))
        return;
    // The object may have no RectTransform; the overload called here checks for null and then does
    // nothing.
    SetRect(com->gameObject()->GetComponent<Engine::RectTransform>(), center, size);
}

void RenderAPI::SetRect(Engine::RectTransform* com, Engine::Vector2 center, Engine::Vector2 size) {
    TM_HOTFIX_SLOT_OF(RenderAPI, SetRect, void (*)(Engine::RectTransform*, Engine::Vector2, Engine::Vector2),
                      nullptr, com, center, size);
    if (IsNull(com))
        return;
    com->SetAnchoredPosition(center);
    com->SetSizeDelta(size);
}

void RenderAPI::SetGray(Engine::Component* com, bool gray, bool withChildren) {
    TM_HOTFIX_SLOT_OF(RenderAPI, SetGray, void (*)(Engine::Component*, bool, bool), nullptr, com, gray,
                      withChildren);
    if (IsNull(com))
        return;
    if (!withChildren) {
        // An object without a Graphic passes null, which the typed overload ignores.
        SetGray(com->gameObject()->GetComponent<Engine::Graphic>(), gray);
        return;
    }
    for (Engine::Graphic* graphic : com->gameObject()->GetComponentsInChildren<Engine::Graphic>(true)) {
        SetGray(graphic, gray);
    }
}

void RenderAPI::SetGray(Engine::Graphic* graphic, bool gray) {
    TM_HOTFIX_SLOT_OF(RenderAPI, SetGray, void (*)(Engine::Graphic*, bool), nullptr, graphic, gray);
    if (IsNull(graphic))
        return;
    if (!gray) {
        // A null material clears whatever was set on the graphic, so a custom material from before
        // the greying does not come back.
        graphic->SetMaterial(nullptr);
        return;
    }
    // A graphic that is already grey keeps its material, so repeated calls do not make a new one
    // each time. The test goes by material name, not by pointer.
    if (graphic->material() && graphic->material()->name() == UiKit::kGrayMaterialName)
        return;
    graphic->SetMaterial(UiKit::MakeGrayMaterial());
}

namespace {

/// A new row cloned from the template under its container, activated when the clone is inactive.
Engine::Component* CloneTemplate(const UiKit::UIArray& array) {
    Engine::Component* row = dynamic_cast<Engine::Component*>(Engine::Object::Instantiate(
        static_cast<const Engine::Object*>(array.m_Template), array.m_Template->transform()->parent()));
    // The template can itself be hidden, for instance after UIArrayCopy with a count of 0, and its
    // clone would then start hidden too.
    if (row != nullptr && !row->gameObject()->activeSelf())
        row->gameObject()->SetActive(true);
    return row;
}

// Logs which operation failed and why, so callers just return. The array is tested before its
// template because the second test reads through it.
bool HasTemplate(const UiKit::UIArray* array, const char* operation) {
    if (RenderAPI::IsNull(array)) {
        Engine::Debug::LogError(std::string(operation) + ": the list widget is required");
        return false;
    }
    if (RenderAPI::IsNull(array->m_Template)) {
        Engine::Debug::LogError(std::string(operation) + ": the list widget \"" +
                                array->gameObject()->name() + "\" has no template");
        return false;
    }
    return true;
}

}  // namespace

// Shows exactly the first count children of the template's parent and clones more when there are
// too few. With 3 children, a count of 5 activates all 3 and adds 2 clones, while a count of 2
// hides the third and leaves 2 items. The template is a child too, so it serves as a row. Surplus
// rows are hidden, not destroyed, and can be reused by a later call.
void RenderAPI::UIArrayCopy(UiKit::UIArray* array, int32_t count) {
    TM_HOTFIX_SLOT_OF(RenderAPI, UIArrayCopy, void (*)(UiKit::UIArray*, int32_t), nullptr, array, count);
    if (!HasTemplate(array, "UIArrayCopy"))
        return;
    array->m_Items.clear();
    Engine::Transform* container = array->m_Template->transform()->parent();
    // The number is taken once, before cloning adds children to the same parent. A template
    // without a parent gives 0, so the rows are then all clones.
    const int existing = container == nullptr ? 0 : container->childCount();
    for (int i = 0; i < existing; ++i) {
        Engine::Transform* child = container->GetChild(i);
        child->gameObject()->SetActive(i < count);
        if (i < count)
            array->m_Items.push_back(child);
    }
    for (int i = existing; i < count; ++i) {
        // A failed clone is skipped, which leaves m_Items shorter than count.
        if (Engine::Component* row = CloneTemplate(*array))
            array->m_Items.push_back(row);
    }
}

Engine::Component* RenderAPI::UIArrayGetOrAdd(UiKit::UIArray* array, int32_t index) {
    TM_HOTFIX_SLOT_OF(RenderAPI, UIArrayGetOrAdd, Engine::Component * (*)(UiKit::UIArray*, int32_t), nullptr,
                      array, index);
    if (!HasTemplate(array, "UIArrayGetOrAdd"))
        return nullptr;
    if (index < 0) {
        Engine::Debug::LogError("UIArrayGetOrAdd: negative index " + std::to_string(index));
        return nullptr;
    }
    if (static_cast<size_t>(index) < array->m_Items.size()) {
        Engine::Component* item = array->m_Items[static_cast<size_t>(index)];
        // A listed row may have been hidden since it was added, so it is shown again. A null entry
        // is returned as it is.
        if (!IsNull(item) && !item->gameObject()->activeSelf())
            item->gameObject()->SetActive(true);
        return item;
    }
    // An index at or past the end appends a single row at the end, whatever the gap: with 2 items,
    // index 5 returns the new row at position 2. Callers that fill a list should go up one index
    // at a time.
    Engine::Component* row = CloneTemplate(*array);
    if (row != nullptr)
        array->m_Items.push_back(row);
    return row;
}

// Each hook removes the widget's listeners first: a widget carries at most the facade's one listener.
// The sound id sits in a shared value because the widget copies its listeners before calling them, and the
// default id, once resolved, must stay resolved for that listener.

void RenderAPI::AddButtonClick(Engine::Button* com, std::function<void()> call, int32_t soundId) {
    if (IsNull(com))
        return;
    com->onClick.RemoveAllListeners();
    com->onClick.AddListener([call = std::move(call), sound = std::make_shared<int32_t>(soundId)] {
        // If soundId is kGlobalSoundId, the first click writes the current
        // m_GlobalSoundId_ButtonClick into *sound; changing that global later does not affect this
        // listener. The sound plays even when call is empty.
        PlayHookedSound(*sound, m_GlobalSoundId_ButtonClick);
        if (call)
            call();
    });
}

// The index is handed back unchanged with each change, so one function can serve several toggles.
void RenderAPI::AddToggleChanged(Engine::Toggle* com, std::function<void(int32_t, bool)> call, int32_t index,
                                 int32_t soundId) {
    if (IsNull(com))
        return;
    com->onValueChanged.RemoveAllListeners();
    com->onValueChanged.AddListener(
        [call = std::move(call), index, sound = std::make_shared<int32_t>(soundId)](bool isOn) {
            PlayHookedSound(*sound, m_GlobalSoundId_ToggleChanged);
            if (call)
                call(index, isOn);
        });
}

void RenderAPI::AddSliderChanged(Engine::Slider* com, std::function<void(float)> call) {
    if (IsNull(com))
        return;
    com->onValueChanged.RemoveAllListeners();
    com->onValueChanged.AddListener([call = std::move(call)](float value) {
        if (call)
            call(value);
    });
}

void RenderAPI::AddScrollbarChanged(Engine::ScrollRect* com, std::function<void(float, float)> call) {
    if (IsNull(com))
        return;
    com->onValueChanged.RemoveAllListeners();
    com->onValueChanged.AddListener([call = std::move(call)](Engine::Vector2 position) {
        if (call)
            call(position.x, position.y);
    });
}

void RenderAPI::AddDrapDownChanged(Engine::Dropdown* com, std::function<void(int32_t)> call,
                                   int32_t soundId) {
    if (IsNull(com))
        return;
    com->onValueChanged.RemoveAllListeners();
    com->onValueChanged.AddListener(
        [call = std::move(call), sound = std::make_shared<int32_t>(soundId)](int value) {
            PlayHookedSound(*sound, m_GlobalSoundId_DrapDownChanged);
            if (call)
                call(value);
        });
}

void RenderAPI::AddInputFieldChanged(Engine::InputField* com, std::function<void(std::string)> call) {
    if (IsNull(com))
        return;
    com->onValueChanged.RemoveAllListeners();
    com->onValueChanged.AddListener([call = std::move(call)](std::string text) {
        if (call)
            call(std::move(text));
    });
}

// Uses onEndEdit, a separate event from the one in AddInputFieldChanged, so a field can carry both
// listeners without either call removing the other.
void RenderAPI::AddInputFieldSubmit(Engine::InputField* com, std::function<void(std::string)> call) {
    if (IsNull(com))
        return;
    com->onEndEdit.RemoveAllListeners();
    com->onEndEdit.AddListener([call = std::move(call)](std::string text) {
        if (call)
            call(std::move(text));
    });
}

void RenderAPI::AddDragEvent(UiKit::UIDraggableLimit* com, std::function<void(float, float)> beginCall,
                             std::function<void(float, float)> draggingCall,
                             std::function<void(float, float)> endCall) {
    if (IsNull(com))
        return;
    // Plain assignment replaces the earlier functions, and passing an empty one clears that stage
    // of the drag.
    com->OnBeginDragCall = std::move(beginCall);
    com->OnDraggingCall = std::move(draggingCall);
    com->OnEndDragCall = std::move(endCall);
}

// The lambdas are needed because the hooks have no sound parameter; the button hook therefore uses
// the default soundId of AddButtonClick. Install them before a UISliderEx relies on them.
void RenderAPI::InstallWidgetHooks() {
    UiKit::UISliderEx::Hooks.AddButtonClick = [](Engine::Button* button, std::function<void()> call) {
        AddButtonClick(button, std::move(call));
    };
    UiKit::UISliderEx::Hooks.AddSliderChanged = [](Engine::Slider* slider, std::function<void(float)> call) {
        AddSliderChanged(slider, std::move(call));
    };
    UiKit::UISliderEx::Hooks.AddInputFieldChanged = [](Engine::InputField* field,
                                                       std::function<void(std::string)> call) {
        AddInputFieldChanged(field, std::move(call));
    };
}

void RenderAPI::SetUICamera(Engine::Camera* cam) {
    TM_HOTFIX_SLOT_OF(RenderAPI, SetUICamera, void (*)(Engine::Camera*), nullptr, cam);
    m_UICamera = cam;
}

Engine::Camera* RenderAPI::GetUICamera() {
    TM_HOTFIX_SLOT_OF(RenderAPI, GetUICamera, Engine::Camera * (*)(), nullptr);
    return m_UICamera.Get();
}

std::string RenderAPI::GetWorkSpaceName() {
    TM_HOTFIX_SLOT(RenderAPI, GetWorkSpaceName, nullptr);
    // An unset name becomes empty text and stays so, which guarantees a value for the dereference
    // below.
    if (!m_WorkSpaceName)
        m_WorkSpaceName = std::string();
    return *m_WorkSpaceName;
}
