/*
 * Publishes four battle operations to Lua under RenderAPI names, two bound straight to the facade
 * and two through local adapters. The agent lookup settles the target's type first: a scene
 * object, then a component, otherwise a logged refusal and a null answer.
 */
#include "app/bindings/FacadeBattleBindings.h"

#include "app/bindings/Binder.h"
#include "app/facade/RenderAPI.h"
#include "battle/units/Entity.h"
#include "platform/core/GameObject.h"
#include "presentation/RenderEff.h"
#include "presentation/UResource.h"

namespace {

// Gives the binder one exact three-argument signature to read the arguments by.
GameDll::RenderEff* PlayEntityEff(GameDll::UResource* render, int32_t effCfgId, bool autoPool) {
    return RenderAPI::PlayEntityEff(render, effCfgId, autoPool);
}

/// A scene object is searched up its parents for the agent; a component must be the agent.
BattleDll::Entity* GetEntityByAgent(const Variant& target) {
    if (auto* go = HotFix::FromVariant<Engine::GameObject*>(target))
        return RenderAPI::GetEntityByAgent(go);
    // The type is tested before the conversion, so a wrong argument is reported with its position
    // and expected types instead of reaching the facade.
    if (!Binding::Parameter<Engine::Component*>::Accepts(target)) {
        Binding::LogInvalidArgument(1, "Engine.GameObject or Engine.Component", target);
        return nullptr;
    }
    return RenderAPI::GetEntityByAgent(HotFix::FromVariant<Engine::Component*>(target));
}

}  // namespace

void FacadeBattleBindings::Register(Script::LuaDomain& domain) {
    using Binding::Bind;
    using Script::RegisterFunction;
    lua_State* state = domain.State();
    RegisterFunction(state, "RenderAPI.IsNeedShowNumber", Bind<&RenderAPI::IsNeedShowNumber>(domain));
    RegisterFunction(state, "RenderAPI.PlayEntityEff", Bind<&PlayEntityEff>(domain));
    RegisterFunction(state, "RenderAPI.GetEntityByAgent", Bind<&GetEntityByAgent>(domain));
    RegisterFunction(state, "RenderAPI.PlayAnimation", Bind<&RenderAPI::PlayAnimation>(domain));
}
