#pragma once
/// The module's bindings of the facade's battle, entity and effect operations.
struct lua_State;

class FacadeBattleBindings {
public:
    /// Registers "RenderAPI.IsNeedShowNumber", "RenderAPI.PlayEntityEff", "RenderAPI.GetEntityByAgent" and
    /// "RenderAPI.PlayAnimation".
    static void Register(lua_State* state);
};
