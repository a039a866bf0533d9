#pragma once
/// The module's operations on the battle window's components (minimap, cooldowns, money, coins, tips, well
/// circles) and the current level's scene root, under the components' full names.
namespace Script {
class LuaDomain;
}

class BattleHudBindings {
public:
    static void Register(Script::LuaDomain& domain);
};
