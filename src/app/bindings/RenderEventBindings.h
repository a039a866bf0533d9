#pragma once
/// The module's access to the callback table RenderAPI::GRenderEvent: for each field, adding, removing and
/// setting handlers, and raising it.
namespace Script {
class LuaDomain;
}

class RenderEventBindings {
public:
    /// Registers "RenderAPI.GRenderEvent.<field>.Add", ".Remove", ".Set" and ".Raise" for every field.
    static void Register(Script::LuaDomain& domain);
};
