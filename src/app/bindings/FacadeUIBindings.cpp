/*
 * Publishes the facade's text, image, layout, gray, UI event and UI camera calls to Lua under
 * "RenderAPI." names. Many rows hand a RenderAPI function straight to Bind. Where one Lua name
 * covers several C++ overloads, BindEither or an operation built here picks the form from the
 * arguments at call time. Small wrappers stand in front of the button, toggle and dropdown calls
 * to settle which sound is played.
 */
#include "app/bindings/Binder.h"
#include "app/bindings/FacadeOperationBindings.h"
#include "app/facade/RenderAPI.h"
#include "platform/core/Component.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "uikit/UIArray.h"
#include "uikit/UIDraggableLimit.h"

namespace {

using Binding::ArgumentAt;
using Binding::Bind;
using Binding::BindEither;
using Binding::Overload;
using Engine::Component;

/// The sound id the module gave, or the widget kind's global one when it gave none.
int32_t SoundId(const Variant& soundId) {
    // Only a number counts as a given sound, so nil or a string falls back to the global id, while
    // 0 is passed on as sound id 0.
    return soundId.IsNumber() ? static_cast<int32_t>(soundId.AsInt()) : RenderAPI::kGlobalSoundId;
}

// The sound arrives as a Variant so that SoundId can still tell a number from anything else; an
// int32_t parameter would lose that difference.
void AddButtonClick(Engine::Button* com, std::function<void()> call, const Variant& soundId) {
    RenderAPI::AddButtonClick(com, std::move(call), SoundId(soundId));
}

// The index stands before the sound, so a module that wants its own sound has to fill the index
// position too.
void AddToggleChanged(Engine::Toggle* com, std::function<void(int32_t, bool)> call, int32_t index,
                      const Variant& soundId) {
    RenderAPI::AddToggleChanged(com, std::move(call), index, SoundId(soundId));
}

void AddDrapDownChanged(Engine::Dropdown* com, std::function<void(int32_t)> call, const Variant& soundId) {
    RenderAPI::AddDrapDownChanged(com, std::move(call), SoundId(soundId));
}

/// With a path: the text widget found from the component. Without: the text of a text or input widget.
Script::Operation GetTextBinding(Script::LuaDomain& domain) {
    // Overload names the parameter list because &RenderAPI::GetText alone is ambiguous between the
    // forms.
    auto textOfWidget = BindEither<Overload<const Engine::Text*>::Of(&RenderAPI::GetText),
                                   Overload<const Engine::InputField*>::Of(&RenderAPI::GetText)>(domain);
    auto textWidget = Bind<Overload<const Component*, std::string_view>::Of(&RenderAPI::GetText)>(domain);
    return {[textOfWidget = textOfWidget.call, textWidget = textWidget.call](const VariantArray& arguments) {
                // The second argument alone decides: (component, "Title/Name") goes to the path
                // form, while (text) or a second argument that is not a string goes to the
                // one-argument form.
                return ArgumentAt(arguments, 1).IsString() ? textWidget(arguments) : textOfWidget(arguments);
            },
            textWidget.signature + " | " + textOfWidget.signature};
}

/// Two arguments on a graphic grey that graphic; otherwise the component (and its children when asked).
Script::Operation SetGrayBinding(Script::LuaDomain& domain) {
    auto graphic = Bind<Overload<Engine::Graphic*, bool>::Of(&RenderAPI::SetGray)>(domain);
    auto component = Bind<Overload<Component*, bool, bool>::Of(&RenderAPI::SetGray)>(domain);
    return {[graphic = graphic.call, component = component.call](const VariantArray& arguments) {
                // The argument count is tested first. (graphic, true) takes the graphic form, but
                // (graphic, true, false) takes the component form even though the handle is a
                // graphic. Two arguments whose first is not a graphic also go to the component
                // form.
                const bool onGraphic = arguments.size() < 3 && HotFix::FromVariant<Engine::Graphic*>(
                                                                   ArgumentAt(arguments, 0)) != nullptr;
                return onGraphic ? graphic(arguments) : component(arguments);
            },
            component.signature + " | " + graphic.signature};
}

}  // namespace

void FacadeOperationBindings::RegisterUI(Script::LuaDomain& domain) {
    using Script::RegisterFunction;
    lua_State* state = domain.State();
    // One Lua name serves both text and input widgets here; the C++ overloads are fixed at compile
    // time and BindEither leaves the choice between them to each call.
    RegisterFunction(
        state, "RenderAPI.SetTextLan",
        BindEither<Overload<Engine::Text*, const std::string&, const std::vector<std::string>&>::Of(
                       &RenderAPI::SetTextLan),
                   Overload<Engine::InputField*, const std::string&, const std::vector<std::string>&>::Of(
                       &RenderAPI::SetTextLan)>(domain));
    RegisterFunction(
        state, "RenderAPI.SetText",
        BindEither<Overload<Engine::Text*, const std::string&>::Of(&RenderAPI::SetText),
                   Overload<Engine::InputField*, const std::string&>::Of(&RenderAPI::SetText)>(domain));
    RegisterFunction(state, "RenderAPI.GetText", GetTextBinding(domain));
    RegisterFunction(state, "RenderAPI.GetImage", Bind<&RenderAPI::GetImage>(domain));
    RegisterFunction(state, "RenderAPI.GetButton", Bind<&RenderAPI::GetButton>(domain));

    RegisterFunction(
        state, "RenderAPI.SetRect",
        BindEither<Overload<Engine::RectTransform*, Engine::Vector2, Engine::Vector2>::Of(
                       &RenderAPI::SetRect),
                   Overload<Component*, Engine::Vector2, Engine::Vector2>::Of(&RenderAPI::SetRect)>(domain));
    RegisterFunction(state, "RenderAPI.SetGray", SetGrayBinding(domain));
    RegisterFunction(state, "RenderAPI.UIArrayCopy", Bind<&RenderAPI::UIArrayCopy>(domain));
    RegisterFunction(state, "RenderAPI.UIArrayGetOrAdd", Bind<&RenderAPI::UIArrayGetOrAdd>(domain));

    // The unqualified AddButtonClick, AddToggleChanged and AddDrapDownChanged are the wrappers
    // above. Binding the RenderAPI functions of the same names instead would skip the fallback to
    // the global sound.
    RegisterFunction(state, "RenderAPI.AddButtonClick", Bind<&AddButtonClick>(domain));
    RegisterFunction(state, "RenderAPI.AddToggleChanged", Bind<&AddToggleChanged>(domain));
    RegisterFunction(state, "RenderAPI.AddSliderChanged", Bind<&RenderAPI::AddSliderChanged>(domain));
    RegisterFunction(state, "RenderAPI.AddScrollbarChanged", Bind<&RenderAPI::AddScrollbarChanged>(domain));
    RegisterFunction(state, "RenderAPI.AddDrapDownChanged", Bind<&AddDrapDownChanged>(domain));
    RegisterFunction(state, "RenderAPI.AddInputFieldChanged", Bind<&RenderAPI::AddInputFieldChanged>(domain));
    RegisterFunction(state, "RenderAPI.AddInputFieldSubmit", Bind<&RenderAPI::AddInputFieldSubmit>(domain));
    RegisterFunction(state, "RenderAPI.AddDragEvent", Bind<&RenderAPI::AddDragEvent>(domain));
    RegisterFunction(state, "RenderAPI.SetUICamera", Bind<&RenderAPI::SetUICamera>(domain));
    RegisterFunction(state, "RenderAPI.GetUICamera", Bind<&RenderAPI::GetUICamera>(domain));
}
