#pragma once
/// The entry interface of the hot-update module: the five calls the shell makes into it.
#include <string>

#include "app/hotfix/Variant.h"

class IGameHotFixInterface {
public:
    virtual ~IGameHotFixInterface() = default;
    /// Once, inside the shell's start-up: the first call into the module.
    virtual void Start() = 0;
    /// First in every frame tick.
    virtual void Update() = 0;
    /// At teardown, after the battle logic and the data saver.
    virtual void OnDestroy() = 0;
    /// When the application quits.
    virtual void OnApplicationQuit() = 0;
    /// A named call; returns the module's answer.
    virtual Variant OnCore2GameDll(const std::string& func, const VariantArray& data) = 0;
};
