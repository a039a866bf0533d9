#pragma once
/// What the facade reaches in the layers above its own: the module through the one Main, and the battle's
/// entities with their presentation. The facade sits below the battle so that every subsystem can call it;
/// the layers that own these parts install their link, and until then the operations answer neutrally.
#include <cstdint>
#include <string>

#include "app/hotfix/Variant.h"
#include "platform/core/Vector3.h"

namespace Engine {
class Component;
class GameObject;
}  // namespace Engine

namespace BattleDll {
class Entity;
class IRenderObject;
}  // namespace BattleDll

namespace GameDll {

class RenderEff;

/// Named calls into the hot-update module; the shell installs the one that goes through Main.
class IModuleLink {
public:
    virtual ~IModuleLink() = default;
    /// The module's answer, or null when no module runs.
    virtual Variant CallGameDllFunction(const std::string& func, const VariantArray& data) = 0;
    virtual Variant OpenWindow(const std::string& classEnum, const Variant& parentName,
                               const VariantArray& param) = 0;
    virtual void CloseWindow(const std::string& classEnum) = 0;
    virtual void CloseWindow(const Variant& winClass) = 0;
};

/// The battle's entities and their presentation, installed by the layer above both.
class IBattleViewLink {
public:
    virtual ~IBattleViewLink() = default;
    virtual bool IsNeedShowNumber(Engine::Vector3 value, int32_t group, int32_t entId, int32_t defenderId,
                                  bool baoji) = 0;
    virtual RenderEff* PlayEntityEff(BattleDll::IRenderObject* render, int32_t effCfgId, bool autoPool) = 0;
    virtual BattleDll::Entity* GetEntityByAgent(Engine::GameObject* go) = 0;
    virtual BattleDll::Entity* GetEntityByAgent(Engine::Component* agent) = 0;
    virtual void PlayAnimation(Engine::GameObject* obj, const std::string& aniName, float fadeTime,
                               const std::string& endAniName) = 0;
    /// Plays a UI sound flat, in no mute group.
    virtual void PlayUISound(int32_t soundId) = 0;
    /// A point of the current level's navigation mesh near pos (size in thousandths of a unit), or the
    /// origin.
    virtual Engine::Vector3 GetBuildingAroundPosition(Engine::Vector3 pos, int32_t size) = 0;
};

}  // namespace GameDll
