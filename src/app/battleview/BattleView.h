#pragma once
/// The facade's battle view: what RenderAPI reaches of the battle's entities and their presentation, which
/// sit above the facade. Install() puts it in place, with the lookup of the module's entity handles; the
/// shell does so at start-up.
#include "app/facade/FacadeLinks.h"

namespace GameDll {

class BattleView : public IBattleViewLink {
public:
    /// Makes this the facade's battle view link.
    static void Install();
    /// The running battle's live entity of an id, as the module's entity handles look it up.
    static void* FindModuleEntity(int32_t entityId);

    bool IsNeedShowNumber(Engine::Vector3 value, int32_t group, int32_t entId, int32_t defenderId,
                          bool baoji) override;
    RenderEff* PlayEntityEff(BattleDll::IRenderObject* render, int32_t effCfgId, bool autoPool) override;
    BattleDll::Entity* GetEntityByAgent(Engine::GameObject* go) override;
    BattleDll::Entity* GetEntityByAgent(Engine::Component* agent) override;
    void PlayAnimation(Engine::GameObject* obj, const std::string& aniName, float fadeTime,
                       const std::string& endAniName) override;
    void PlayUISound(int32_t soundId) override;
    /// Asks the current level's scene mesh, with draws from the presentation's own random source.
    Engine::Vector3 GetBuildingAroundPosition(Engine::Vector3 pos, int32_t size) override;
};

}  // namespace GameDll
