#pragma once
/// The module's bindings of the facade's battle, entity and effect operations.
namespace Script {
class LuaDomain;
}

class FacadeBattleBindings {
public:
    /// Registers "RenderAPI.IsNeedShowNumber", "RenderAPI.PlayEntityEff", "RenderAPI.GetEntityByAgent" and
    /// "RenderAPI.PlayAnimation".
    static void Register(Script::LuaDomain& domain);
};
