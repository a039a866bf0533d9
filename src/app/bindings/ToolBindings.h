#pragma once
/// The module's presentation utilities: GameDll::Tool's comparisons, parsing, conversions, screen, world and
/// canvas coordinates, ray casts and UI hit tests, layers and visibility, and its debug helpers.
namespace Script {
class LuaDomain;
}

class ToolBindings {
public:
    static void Register(Script::LuaDomain& domain);
};
