// The widget kit's operations for the module: each takes its widget first (an absent widget is a logged
// error and nothing happens), and callback fields are set with "set_" operations, nil clearing them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/bindings/Binder.h"
#include "app/bindings/FacadeOperationBindings.h"
#include "platform/core/Debug.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "uikit/CanvasSpriteAnimation.h"
#include "uikit/EmojiLinkMarkup.h"
#include "uikit/GameTimeCtrl.h"
#include "uikit/RichText.h"
#include "uikit/UIArray2.h"
#include "uikit/UIDraggableLimit.h"
#include "uikit/UIGray.h"
#include "uikit/UIMarkers.h"
#include "uikit/UIModelView.h"
#include "uikit/UISliderEx.h"
#include "uikit/ZUIButton.h"
#include "uikit/ZUITable.h"
#include "uikit/ZUIText.h"
#include "uikit/ZUIToggle.h"

namespace {

using Binding::Bind;
using Script::RegisterFunction;

// Guards the operations that take a widget: callers test the result before they touch the pointer,
// and a false result means the error has already been logged. The caller passes the operation name
// because this template cannot know which operation it serves.
template <class T>
bool Present(const T* widget, const char* operation) {
    if (widget != nullptr)
        return true;
    // The name becomes the start of the message, so a null array passed to AddItem logs
    // "UiKit.UIArray2.AddItem: the widget is required".
    Engine::Debug::LogError(std::string(operation) + ": the widget is required");
    // Control goes back to the caller, which skips its work or gives a neutral value such as 0,
    // false, null or an empty string. No exception is raised here for an absent widget.
    return false;
}

using Call = std::optional<std::function<void()>>;
using PointerCall = std::optional<std::function<void(float, float)>>;

// Language-aware text.
void SetTextByString(UiKit::ZUIText* text, const std::string& value) {
    // The text is handed to the widget as given; any treatment of its content happens inside
    // ZUIText.
    if (Present(text, "UiKit.ZUIText.SetTextByString"))
        text->SetTextByString(value);
}
// Takes an id rather than finished text, so turning it into words is left to the widget.
void SetTextByLanId(UiKit::ZUIText* text, const std::string& id) {
    if (Present(text, "UiKit.ZUIText.SetTextByLanId"))
        text->SetTextByLanId(id);
}
// Forwards the language change to this one widget only; a script with several texts has to call it
// for each of them.
void OnChangeLanguage(UiKit::ZUIText* text) {
    if (Present(text, "UiKit.ZUIText.OnChangeLanguage"))
        text->OnChangeLanguage();
}
// Named apart from the UIGray setter below so that &SetGray keeps naming a single function when it
// is given to Bind. Scripts still see this one as "UiKit.ZUIText.SetGray".
void SetTextGray(UiKit::ZUIText* text, bool gray) {
    if (Present(text, "UiKit.ZUIText.SetGray"))
        text->SetGray(gray);
}

// Buttons and toggles.
void SetCooldown(UiKit::ZUIButton* button, float seconds) {
    // A plain field write, with no call on the button; the new value counts from whenever the
    // button next reads the field.
    if (Present(button, "UiKit.ZUIButton.set_Cooldown"))
        button->Cooldown = seconds;
}
void SetLongPressStartCall(UiKit::ZUIPressButton* button, Call call) {
    // The optional separates nil from a function: nil arrives as an empty optional,
    // value_or(nullptr) turns that into an empty std::function, and the assignment drops the
    // earlier callback. The other callback setters work the same way.
    if (Present(button, "UiKit.ZUIPressButton.set_m_LongPressStartCall"))
        button->m_LongPressStartCall = call.value_or(nullptr);
}
void SetLongPressCall(UiKit::ZUIPressButton* button, Call call) {
    // Each press callback has its own field, so setting this one leaves the start, up and
    // double-click callbacks as they were.
    if (Present(button, "UiKit.ZUIPressButton.set_m_LongPressCall"))
        button->m_LongPressCall = call.value_or(nullptr);
}
void SetLongPressUpCall(UiKit::ZUIPressButton* button, Call call) {
    if (Present(button, "UiKit.ZUIPressButton.set_m_LongPressUpCall"))
        button->m_LongPressUpCall = call.value_or(nullptr);
}
void SetDoubleClickCall(UiKit::ZUIPressButton* button, Call call) {
    if (Present(button, "UiKit.ZUIPressButton.set_m_DoubleClickCall"))
        button->m_DoubleClickCall = call.value_or(nullptr);
}
void SetCancelPress(UiKit::ZUIPressButton* button, bool cancel) {
    // Goes through the button's method rather than a field, so whatever the button does on
    // cancelling stays in one place.
    if (Present(button, "UiKit.ZUIPressButton.SetCancelPress"))
        button->SetCancelPress(cancel);
}
// Takes the engine's base Toggle and passes it to a static helper, so the operation is not limited
// to ZUIToggle instances. The sendCallback flag is forwarded for the helper to apply.
void SetIsOn(Engine::Toggle* toggle, bool isOn, bool sendCallback) {
    if (Present(toggle, "UiKit.ZUIToggle.SetIsOn"))
        UiKit::ZUIToggle::SetIsOn(toggle, isOn, sendCallback);
}

// Tabs, progress and lists.
void SetClickedTitle(UiKit::ZUITable* table, int32_t index) {
    // The index is forwarded without a range check, so an index outside the table's titles is for
    // ZUITable to handle.
    if (Present(table, "UiKit.ZUITable.SetClickedTitle"))
        table->SetClickedTitle(index);
}
// The handler receives the clicked title itself, not its index; a script gets the number by
// passing that title to GetTitleIndex.
void SetOnClickedTitleCall(UiKit::ZUITable* table,
                           std::optional<std::function<void(UiKit::ZUITableTitle*)>> call) {
    if (Present(table, "UiKit.ZUITable.set_OnClickedTitleCall"))
        table->OnClickedTitleCall = call.value_or(nullptr);
}
int32_t GetTitleIndex(UiKit::ZUITableTitle* title) {
    // An absent title gives 0, the same result as a title whose index is 0, so only the logged
    // error tells the two apart.
    return Present(title, "UiKit.ZUITableTitle.get_m_Index") ? title->m_Index : 0;
}
void SetPercent(UiKit::ZUIProgress* progress, float percent) {
    // The value is assigned to m_Percent unchanged; no clamping or scaling takes place at this
    // level.
    if (Present(progress, "UiKit.ZUIProgress.set_m_Percent"))
        progress->m_Percent = percent;
}
// Gives back the component that the array returns for this type, or null after the logged error
// when the array is absent. Scripts should be ready for a null result.
Engine::Component* AddItem(UiKit::UIArray2* array, int32_t type) {
    return Present(array, "UiKit.UIArray2.AddItem") ? array->AddItem(type) : nullptr;
}
// The whole list of types arrives in one call, already converted from the script's value to a
// vector by the binding.
void FillArray(UiKit::UIArray2* array, const std::vector<int32_t>& types) {
    if (Present(array, "UiKit.UIArray2.FillArray"))
        array->FillArray(types);
}
void ClearArray(UiKit::UIArray2* array) {
    if (Present(array, "UiKit.UIArray2.ClearArray"))
        array->ClearArray();
}
// The spelling of the name is part of the interface: scripts find the operation under
// "UiKit.UIArray2.RemoveIem", so changing the registered string breaks their calls.
void RemoveIem(UiKit::UIArray2* array, int32_t idx) {
    if (Present(array, "UiKit.UIArray2.RemoveIem"))
        array->RemoveIem(idx);
}

// Layout, depth, drag, gray, model views, slider, bridge and canvas.
void SetPassClickCall(UiKit::UIClickPass* pass, Call call) {
    if (Present(pass, "UiKit.UIClickPass.set_OnClickCall"))
        pass->OnClickCall = call.value_or(nullptr);
}
void SetOrder(UiKit::UIDepth* depth, int32_t order) {
    if (Present(depth, "UiKit.UIDepth.SetOrder"))
        depth->SetOrder(order);
}
// The && stops at an absent widget, so Gray() is not called on null. False therefore means either
// "not gray" or "no widget".
bool GetGray(UiKit::UIGray* gray) {
    return Present(gray, "UiKit.UIGray.get_Gray") && gray->Gray();
}
void SetGray(UiKit::UIGray* gray, bool value) {
    if (Present(gray, "UiKit.UIGray.set_Gray"))
        gray->SetGray(value);
}
// Shared by both drag widgets through their base class, which is why the logged name is the
// general "drag.SetDragCalls".
void SetDragCalls(UiKit::UIDragBase* drag, PointerCall begin, PointerCall dragging, PointerCall end) {
    if (!Present(drag, "drag.SetDragCalls"))
        return;
    // The three callbacks are replaced together. A script that wants to change only the end
    // handler must pass the other two again, because a nil in their place clears them.
    drag->OnBeginDragCall = begin.value_or(nullptr);
    drag->OnDraggingCall = dragging.value_or(nullptr);
    drag->OnEndDragCall = end.value_or(nullptr);
}
// Exists so that the binding sees the concrete widget type in the signature. Converting a null
// UIDragButton to its base gives null, so the check in SetDragCalls still catches an absent
// widget.
void SetDragButtonCalls(UiKit::UIDragButton* drag, PointerCall begin, PointerCall dragging, PointerCall end) {
    SetDragCalls(drag, std::move(begin), std::move(dragging), std::move(end));
}
// The same forwarding for UIDraggable; a change to how drag callbacks are stored belongs in
// SetDragCalls, where both types pick it up.
void SetDraggableCalls(UiKit::UIDraggable* drag, PointerCall begin, PointerCall dragging, PointerCall end) {
    SetDragCalls(drag, std::move(begin), std::move(dragging), std::move(end));
}
void SetDragButtonClickCall(UiKit::UIDragButton* drag, Call call) {
    if (Present(drag, "UiKit.UIDragButton.set_OnClickCall"))
        drag->OnClickCall = call.value_or(nullptr);
}
// Set apart from the begin, dragging and end callbacks: SetDragCalls does not touch this field, so
// replacing those three leaves it in place.
void SetDraggableBeforeCall(UiKit::UIDraggable* drag, Call call) {
    if (Present(drag, "UiKit.UIDraggable.set_OnBeforeBeginDragCall"))
        drag->OnBeforeBeginDragCall = call.value_or(nullptr);
}
// UIDraggableLimit gets its own function and its own registered name, so an absent widget is
// logged under the type the script used.
void SetLimitBeforeCall(UiKit::UIDraggableLimit* drag, Call call) {
    if (Present(drag, "UiKit.UIDraggableLimit.set_OnBeforeBeginDragCall"))
        drag->OnBeforeBeginDragCall = call.value_or(nullptr);
}
// Only the view is checked. The object to show is passed on as it is, null included, and
// UIPanModel decides what that means.
void SetPanObj(UiKit::UIPanModel* view, Engine::Transform* obj, std::optional<Engine::Vector3> defPos) {
    if (!Present(view, "UiKit.UIPanModel.SetPanObj"))
        return;
    // A nil position selects the overload without one, which is not the same as passing (0, 0, 0):
    // an explicit zero vector is still handed to the view as the default position.
    if (defPos)
        view->SetPanObj(obj, *defPos);
    else
        view->SetPanObj(obj);
}
// Follows SetPanObj, with a default rotation in place of a position; nil again selects the shorter
// overload rather than a zero rotation.
void SetRotationObj(UiKit::UIRotateModel* view, Engine::Transform* obj,
                    std::optional<Engine::Vector3> defRot) {
    if (!Present(view, "UiKit.UIRotateModel.SetRotationObj"))
        return;
    if (defRot)
        view->SetRotationObj(obj, *defRot);
    else
        view->SetRotationObj(obj);
}
void SliderInit(UiKit::UISliderEx* slider) {
    if (Present(slider, "UiKit.UISliderEx.Init"))
        slider->Init();
}
// Scripts pass a whole count here, while the change callback set by SliderSetOnValueChanged
// delivers a float.
void SliderSetValue(UiKit::UISliderEx* slider, int32_t count) {
    if (Present(slider, "UiKit.UISliderEx.OnSetComponentValue"))
        slider->OnSetComponentValue(count);
}
void SliderSetRange(UiKit::UISliderEx* slider, int32_t minValue, int32_t maxValue) {
    if (!Present(slider, "UiKit.UISliderEx.SetRange"))
        return;
    // Both bounds are set by plain field writes in one operation. Nothing is called on the slider
    // afterwards, so neither Init nor OnSetComponentValue runs as a result.
    slider->m_MinValue = minValue;
    slider->m_MaxValue = maxValue;
}
void SliderSetOnValueChanged(UiKit::UISliderEx* slider, std::optional<std::function<void(float)>> call) {
    if (Present(slider, "UiKit.UISliderEx.set_OnValueChanged"))
        slider->OnValueChanged = call.value_or(nullptr);
}
// Returns the bridge's component for the index, or null when the bridge itself is absent.
Engine::Component* GetControl(UiKit::ComponentBridge* bridge, int32_t index) {
    return Present(bridge, "UiKit.ComponentBridge.GetControl") ? bridge->GetControl(index) : nullptr;
}
// Returns a copy of the name, so the caller's string does not depend on the bridge staying alive.
// An absent bridge gives an empty string.
std::string GetBridgeName(UiKit::ComponentBridge* bridge) {
    return Present(bridge, "UiKit.ComponentBridge.get_m_BridgeName") ? bridge->m_BridgeName : std::string();
}
// Takes no widget and so has no presence check; like the camera getter below, it passes on
// whatever CanvasRoot returns.
Engine::Canvas* GetGlobalCanvas() {
    return UiKit::CanvasRoot::GlobalCanvas();
}
Engine::Camera* GetCanvasCamera() {
    return UiKit::CanvasRoot::UICamera();
}

// Rich text.
void AddHrefClick(UiKit::RichText* text, std::function<void(std::string, int32_t)> call) {
    if (Present(text, "AddHrefClick"))
        text->OnHrefClick.AddListener(std::move(call));
}
// Clears the listeners as a whole; the operations registered here offer no way to remove a single
// one. To replace a handler, call this first and then AddHrefClick.
void RemoveAllHrefClick(UiKit::RichText* text) {
    if (Present(text, "RemoveAllHrefClick"))
        text->OnHrefClick.RemoveAllListeners();
}
// Works on a string alone and needs no widget, so it can be applied before the text is given to
// one.
std::string EscapeMarkup(const std::string& text) {
    return UiKit::EmojiLinkMarkup::EscapeMarkup(text);
}

// Timer text.
void SetTextGetter(GameTimeCtrl* timer, std::optional<std::function<int32_t()>> getter) {
    if (Present(timer, "GameTimeCtrl.set_m_TextGetter"))
        timer->m_TextGetter = getter.value_or(nullptr);
}
void SetTotalTime(GameTimeCtrl* timer, int32_t total) {
    if (Present(timer, "GameTimeCtrl.set_m_TotalTime"))
        timer->m_TotalTime = total;
}
void SetCountdown(GameTimeCtrl* timer, bool countdown) {
    if (Present(timer, "GameTimeCtrl.set_m_Countdown"))
        timer->m_Countdown = countdown;
}
void SetTextFormat(GameTimeCtrl* timer, std::optional<std::string> format) {
    // The optional is assigned whole rather than through value_or, so nil reaches the timer as "no
    // format" and stays distinct from an empty format string.
    if (Present(timer, "GameTimeCtrl.set_m_TextFormat"))
        timer->m_TextFormat = std::move(format);
}
void SetUpdateInterval(GameTimeCtrl* timer, float seconds) {
    if (Present(timer, "GameTimeCtrl.set_m_UpdateInterval"))
        timer->m_UpdateInterval = seconds;
}

// Sprite animation.
template <void (ZEL::CanvasSpriteAnimation::*Method)()>
void Animate(ZEL::CanvasSpriteAnimation* animation) {
    // One template serves seven operations that take no arguments, from Play to Rewind. The logged
    // name is only the type, because the method is a template argument and has no text to print.
    if (Present(animation, "ZEL.CanvasSpriteAnimation"))
        (animation->*Method)();
}
// The frame index is forwarded unchecked; GetFrameCount gives scripts the number of frames to
// choose from.
void SetAnimationSprite(ZEL::CanvasSpriteAnimation* animation, int32_t idx) {
    if (Present(animation, "ZEL.CanvasSpriteAnimation.SetSprite"))
        animation->SetSprite(idx);
}
int32_t GetFrameCount(ZEL::CanvasSpriteAnimation* animation) {
    return Present(animation, "ZEL.CanvasSpriteAnimation.get_FrameCount") ? animation->FrameCount() : 0;
}
// False covers both a stopped animation and an absent one; only the latter logs an error.
bool GetIsPlaying(ZEL::CanvasSpriteAnimation* animation) {
    return Present(animation, "ZEL.CanvasSpriteAnimation.get_IsPlaying") && animation->IsPlaying;
}
void SetLoop(ZEL::CanvasSpriteAnimation* animation, bool loop) {
    if (Present(animation, "ZEL.CanvasSpriteAnimation.set_Loop"))
        animation->Loop = loop;
}
void SetFps(ZEL::CanvasSpriteAnimation* animation, float fps) {
    if (Present(animation, "ZEL.CanvasSpriteAnimation.set_FPS"))
        animation->FPS = fps;
}

}  // namespace

// Enters each function in the domain's Lua state under the name scripts call. The strings are the
// contract with the scripts: C++ functions may be renamed freely, but a changed string makes the
// old name disappear for them. A new operation needs both its function above and a line here.
void FacadeOperationBindings::RegisterWidgets(Script::LuaDomain& domain) {
    lua_State* state = domain.State();
    RegisterFunction(state, "UiKit.ZUIText.SetTextByString", Bind<&SetTextByString>(domain));
    RegisterFunction(state, "UiKit.ZUIText.SetTextByLanId", Bind<&SetTextByLanId>(domain));
    RegisterFunction(state, "UiKit.ZUIText.OnChangeLanguage", Bind<&OnChangeLanguage>(domain));
    RegisterFunction(state, "UiKit.ZUIText.SetGray", Bind<&SetTextGray>(domain));
    RegisterFunction(state, "UiKit.ZUIButton.set_Cooldown", Bind<&SetCooldown>(domain));
    RegisterFunction(state, "UiKit.ZUIPressButton.set_m_LongPressStartCall",
                     Bind<&SetLongPressStartCall>(domain));
    RegisterFunction(state, "UiKit.ZUIPressButton.set_m_LongPressCall", Bind<&SetLongPressCall>(domain));
    RegisterFunction(state, "UiKit.ZUIPressButton.set_m_LongPressUpCall", Bind<&SetLongPressUpCall>(domain));
    RegisterFunction(state, "UiKit.ZUIPressButton.set_m_DoubleClickCall", Bind<&SetDoubleClickCall>(domain));
    RegisterFunction(state, "UiKit.ZUIPressButton.SetCancelPress", Bind<&SetCancelPress>(domain));
    RegisterFunction(state, "UiKit.ZUIToggle.SetIsOn", Bind<&SetIsOn>(domain));

    RegisterFunction(state, "UiKit.ZUITable.SetClickedTitle", Bind<&SetClickedTitle>(domain));
    RegisterFunction(state, "UiKit.ZUITable.set_OnClickedTitleCall", Bind<&SetOnClickedTitleCall>(domain));
    RegisterFunction(state, "UiKit.ZUITableTitle.get_m_Index", Bind<&GetTitleIndex>(domain));
    RegisterFunction(state, "UiKit.ZUIProgress.set_m_Percent", Bind<&SetPercent>(domain));
    RegisterFunction(state, "UiKit.UIArray2.AddItem", Bind<&AddItem>(domain));
    RegisterFunction(state, "UiKit.UIArray2.FillArray", Bind<&FillArray>(domain));
    RegisterFunction(state, "UiKit.UIArray2.ClearArray", Bind<&ClearArray>(domain));
    RegisterFunction(state, "UiKit.UIArray2.RemoveIem", Bind<&RemoveIem>(domain));

    RegisterFunction(state, "UiKit.UIClickPass.set_OnClickCall", Bind<&SetPassClickCall>(domain));
    RegisterFunction(state, "UiKit.UIDepth.SetOrder", Bind<&SetOrder>(domain));
    RegisterFunction(state, "UiKit.UIGray.get_Gray", Bind<&GetGray>(domain));
    RegisterFunction(state, "UiKit.UIGray.set_Gray", Bind<&SetGray>(domain));
    // Both SetDragCalls entries end in the same shared function; they are registered per type,
    // each with its own typed wrapper.
    RegisterFunction(state, "UiKit.UIDragButton.SetDragCalls", Bind<&SetDragButtonCalls>(domain));
    RegisterFunction(state, "UiKit.UIDragButton.set_OnClickCall", Bind<&SetDragButtonClickCall>(domain));
    RegisterFunction(state, "UiKit.UIDraggable.SetDragCalls", Bind<&SetDraggableCalls>(domain));
    RegisterFunction(state, "UiKit.UIDraggable.set_OnBeforeBeginDragCall",
                     Bind<&SetDraggableBeforeCall>(domain));
    RegisterFunction(state, "UiKit.UIDraggableLimit.set_OnBeforeBeginDragCall",
                     Bind<&SetLimitBeforeCall>(domain));
    RegisterFunction(state, "UiKit.UIPanModel.SetPanObj", Bind<&SetPanObj>(domain));
    RegisterFunction(state, "UiKit.UIRotateModel.SetRotationObj", Bind<&SetRotationObj>(domain));
    RegisterFunction(state, "UiKit.UISliderEx.Init", Bind<&SliderInit>(domain));
    RegisterFunction(state, "UiKit.UISliderEx.OnSetComponentValue", Bind<&SliderSetValue>(domain));
    RegisterFunction(state, "UiKit.UISliderEx.SetRange", Bind<&SliderSetRange>(domain));
    RegisterFunction(state, "UiKit.UISliderEx.set_OnValueChanged", Bind<&SliderSetOnValueChanged>(domain));
    RegisterFunction(state, "UiKit.ComponentBridge.GetControl", Bind<&GetControl>(domain));
    RegisterFunction(state, "UiKit.ComponentBridge.get_m_BridgeName", Bind<&GetBridgeName>(domain));
    RegisterFunction(state, "UiKit.CanvasRoot.get_GlobalCanvas", Bind<&GetGlobalCanvas>(domain));
    RegisterFunction(state, "UiKit.CanvasRoot.get_UICamera", Bind<&GetCanvasCamera>(domain));

    // The rich text operations keep the "EmojiAndHyperlinkText" prefix although the C++ type is
    // UiKit::RichText.
    RegisterFunction(state, "EmojiAndHyperlinkText.AddHrefClick", Bind<&AddHrefClick>(domain));
    RegisterFunction(state, "EmojiAndHyperlinkText.RemoveAllHrefClick", Bind<&RemoveAllHrefClick>(domain));
    RegisterFunction(state, "EmojiAndHyperlinkText.EscapeMarkup", Bind<&EscapeMarkup>(domain));

    RegisterFunction(state, "GameTimeCtrl.set_m_TextGetter", Bind<&SetTextGetter>(domain));
    RegisterFunction(state, "GameTimeCtrl.set_m_TotalTime", Bind<&SetTotalTime>(domain));
    RegisterFunction(state, "GameTimeCtrl.set_m_Countdown", Bind<&SetCountdown>(domain));
    RegisterFunction(state, "GameTimeCtrl.set_m_TextFormat", Bind<&SetTextFormat>(domain));
    RegisterFunction(state, "GameTimeCtrl.set_m_UpdateInterval", Bind<&SetUpdateInterval>(domain));

    using ZEL::CanvasSpriteAnimation;
    // The method pointer is a template argument, so each instantiation is a separate plain
    // function that Bind can take like the handwritten ones.
    RegisterFunction(state, "ZEL.CanvasSpriteAnimation.Play",
                     Bind<&Animate<&CanvasSpriteAnimation::Play>>(domain));
    RegisterFunction(state, "ZEL.CanvasSpriteAnimation.PlayReverse",
                     Bind<&Animate<&CanvasSpriteAnimation::PlayReverse>>(domain));
    RegisterFunction(state, "ZEL.CanvasSpriteAnimation.Replay",
                     Bind<&Animate<&CanvasSpriteAnimation::Replay>>(domain));
    RegisterFunction(state, "ZEL.CanvasSpriteAnimation.Pause",
                     Bind<&Animate<&CanvasSpriteAnimation::Pause>>(domain));
    RegisterFunction(state, "ZEL.CanvasSpriteAnimation.Resume",
                     Bind<&Animate<&CanvasSpriteAnimation::Resume>>(domain));
    RegisterFunction(state, "ZEL.CanvasSpriteAnimation.Stop",
                     Bind<&Animate<&CanvasSpriteAnimation::Stop>>(domain));
    RegisterFunction(state, "ZEL.CanvasSpriteAnimation.Rewind",
                     Bind<&Animate<&CanvasSpriteAnimation::Rewind>>(domain));
    RegisterFunction(state, "ZEL.CanvasSpriteAnimation.SetSprite", Bind<&SetAnimationSprite>(domain));
    RegisterFunction(state, "ZEL.CanvasSpriteAnimation.get_FrameCount", Bind<&GetFrameCount>(domain));
    RegisterFunction(state, "ZEL.CanvasSpriteAnimation.get_IsPlaying", Bind<&GetIsPlaying>(domain));
    RegisterFunction(state, "ZEL.CanvasSpriteAnimation.set_Loop", Bind<&SetLoop>(domain));
    RegisterFunction(state, "ZEL.CanvasSpriteAnimation.set_FPS", Bind<&SetFps>(domain));
}
