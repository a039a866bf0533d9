/*
 * Registers the operations on scene objects: finding, activity, transforms, parents, instances and
 * components. Names with a single C++ form are bound by address, while names with two forms are
 * bound as a pair under one Lua name, so that a script can pass either kind of target. In each
 * pair the game object form stands first. No state is kept beyond the registrations.
 */
#include "app/bindings/Binder.h"
#include "app/bindings/FacadeOperationBindings.h"
#include "app/facade/RenderAPI.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"

namespace {

using Binding::Bind;
using Binding::BindEither;
using Binding::Overload;
using Engine::Component;
using Engine::GameObject;

}  // namespace

// The names are plain strings that scripts look up, so renaming a C++ function does not rename its
// binding, and the compiler cannot notice a mismatch.
void FacadeOperationBindings::RegisterObjects(Script::LuaDomain& domain) {
    using Script::RegisterFunction;
    lua_State* state = domain.State();
    RegisterFunction(state, "Engine.GameObject.Find", Bind<&GameObject::Find>(domain));

    // The address of an overloaded function is ambiguous as a template argument, so Overload picks
    // one form by its parameter list. The list must match exactly, const included.
    RegisterFunction(state, "RenderAPI.IsNull",
                     BindEither<Overload<const GameObject*>::Of(&RenderAPI::IsNull),
                                Overload<const Component*>::Of(&RenderAPI::IsNull)>(domain));
    // The targets are not const here, unlike in the query pairs, because the call changes them.
    RegisterFunction(state, "RenderAPI.SetActive",
                     BindEither<Overload<GameObject*, bool>::Of(&RenderAPI::SetActive),
                                Overload<Component*, bool>::Of(&RenderAPI::SetActive)>(domain));
    RegisterFunction(state, "RenderAPI.SetActiveIfNeed", Bind<&RenderAPI::SetActiveIfNeed>(domain));
    RegisterFunction(state, "RenderAPI.GetActive",
                     BindEither<Overload<const GameObject*>::Of(&RenderAPI::GetActive),
                                Overload<const Component*>::Of(&RenderAPI::GetActive)>(domain));

    // From here to GetParent each name is bound by plain address. Adding a C++ overload to one of
    // them would stop its line compiling until it is bound through Overload as well.
    RegisterFunction(state, "RenderAPI.SetPosition", Bind<&RenderAPI::SetPosition>(domain));
    RegisterFunction(state, "RenderAPI.SetPositionByOffset", Bind<&RenderAPI::SetPositionByOffset>(domain));
    RegisterFunction(state, "RenderAPI.GetPosition", Bind<&RenderAPI::GetPosition>(domain));
    RegisterFunction(state, "RenderAPI.SetLocalPosition", Bind<&RenderAPI::SetLocalPosition>(domain));
    RegisterFunction(state, "RenderAPI.GetLocalPosition", Bind<&RenderAPI::GetLocalPosition>(domain));
    RegisterFunction(state, "RenderAPI.SetScale", Bind<&RenderAPI::SetScale>(domain));
    RegisterFunction(state, "RenderAPI.GetScale", Bind<&RenderAPI::GetScale>(domain));
    RegisterFunction(state, "RenderAPI.SetEulaRotation", Bind<&RenderAPI::SetEulaRotation>(domain));
    RegisterFunction(state, "RenderAPI.GetEulaRotation", Bind<&RenderAPI::GetEulaRotation>(domain));
    RegisterFunction(state, "RenderAPI.SetLocalEulaRotation", Bind<&RenderAPI::SetLocalEulaRotation>(domain));
    RegisterFunction(state, "RenderAPI.GetLocalEulaRotation", Bind<&RenderAPI::GetLocalEulaRotation>(domain));
    RegisterFunction(state, "RenderAPI.ResetTransform", Bind<&RenderAPI::ResetTransform>(domain));
    RegisterFunction(state, "RenderAPI.SetParent", Bind<&RenderAPI::SetParent>(domain));
    RegisterFunction(state, "RenderAPI.GetParent", Bind<&RenderAPI::GetParent>(domain));
    // The second form takes Engine::Object, not Component as in the other pairs, so the two forms
    // must not be swapped for the usual pair when this is edited.
    RegisterFunction(state, "RenderAPI.Instantiate",
                     BindEither<Overload<const GameObject*>::Of(&RenderAPI::Instantiate),
                                Overload<const Engine::Object*>::Of(&RenderAPI::Instantiate)>(domain));

    // Both forms take two texts after the target, and these parameters are part of the overload's
    // identity, so they must be listed in full.
    RegisterFunction(
        state, "RenderAPI.GetComponent",
        BindEither<
            Overload<const GameObject*, std::string_view, std::string_view>::Of(&RenderAPI::GetComponent),
            Overload<const Component*, std::string_view, std::string_view>::Of(&RenderAPI::GetComponent)>(
            domain));
    RegisterFunction(
        state, "RenderAPI.GetTransform",
        BindEither<Overload<const GameObject*, std::string_view>::Of(&RenderAPI::GetTransform),
                   Overload<const Component*, std::string_view>::Of(&RenderAPI::GetTransform)>(domain));
    // Here the name is taken as a std::string reference, not as a view as in GetComponent; listing
    // the wrong text type would match no overload and fail to compile.
    RegisterFunction(
        state, "RenderAPI.AddComponent",
        BindEither<Overload<GameObject*, const std::string&>::Of(&RenderAPI::AddComponent),
                   Overload<Component*, const std::string&>::Of(&RenderAPI::AddComponent)>(domain));
    RegisterFunction(
        state, "RenderAPI.GetOrAddComponent",
        BindEither<Overload<GameObject*, const std::string&>::Of(&RenderAPI::GetOrAddComponent),
                   Overload<Component*, const std::string&>::Of(&RenderAPI::GetOrAddComponent)>(domain));
}
