// The battle's entities and presentation are above the facade: these operations go through the battle view
// link, whose implementation begins with each operation's hot-patch slot.
#include "app/facade/RenderAPI.h"
#include "platform/core/Debug.h"

// Has to be called with a link before the battle operations can do their work. Passing null takes
// the link out again, and the operations fall back to their neutral results.
void RenderAPI::SetBattleViewLink(std::shared_ptr<GameDll::IBattleViewLink> link) {
    s_BattleViewLink = std::move(link);
}

// Logs the operation's name when no link is set, so callers only need to test for null. The
// pointer does not own the link and is valid just while s_BattleViewLink or another owner holds
// it, so fetch it anew for each call.
GameDll::IBattleViewLink* RenderAPI::BattleView(const char* operation) {
    if (s_BattleViewLink == nullptr)
        Engine::Debug::LogError(std::string(operation) + ": no battle presentation is installed");
    return s_BattleViewLink.get();
}

bool RenderAPI::IsNeedShowNumber(Engine::Vector3 value, int32_t group, int32_t entId, int32_t defenderId,
                                 bool baoji) {
    GameDll::IBattleViewLink* view = BattleView("IsNeedShowNumber");
    // Without a view the answer is false; the && keeps the call from going through a null pointer.
    return view != nullptr && view->IsNeedShowNumber(value, group, entId, defenderId, baoji);
}

GameDll::RenderEff* RenderAPI::PlayEntityEff(BattleDll::IRenderObject* render, int32_t effCfgId,
                                             bool autoPool) {
    GameDll::IBattleViewLink* view = BattleView("PlayEntityEff");
    return view != nullptr ? view->PlayEntityEff(render, effCfgId, autoPool) : nullptr;
}

BattleDll::Entity* RenderAPI::GetEntityByAgent(Engine::GameObject* go) {
    GameDll::IBattleViewLink* view = BattleView("GetEntityByAgent");
    return view != nullptr ? view->GetEntityByAgent(go) : nullptr;
}

BattleDll::Entity* RenderAPI::GetEntityByAgent(Engine::Component* agent) {
    GameDll::IBattleViewLink* view = BattleView("GetEntityByAgent");
    return view != nullptr ? view->GetEntityByAgent(agent) : nullptr;
}

void RenderAPI::PlayAnimation(Engine::GameObject* obj, const std::string& aniName, float fadeTime,
                              const std::string& endAniName) {
    if (GameDll::IBattleViewLink* view = BattleView("PlayAnimation"))
        view->PlayAnimation(obj, aniName, fadeTime, endAniName);
}

VInt3 RenderAPI::GetBuildingAroundPosition(Engine::Vector3 pos, int32_t size) {
    GameDll::IBattleViewLink* view = BattleView("GetBuildingAroundPosition");
    // Without a view a default Vector3 is converted instead, so the caller gets a VInt3 either way
    // and only the log tells the two cases apart.
    return Vec2VInt(view != nullptr ? view->GetBuildingAroundPosition(pos, size) : Engine::Vector3{});
}

void RenderAPI::PlayHookedSound(int32_t& soundId, int32_t globalSoundId) {
    // soundId is a reference, so the replacement reaches the caller even when there is no view to
    // play it. With globalSoundId 12, a soundId equal to kGlobalSoundId becomes 12 and 12 is
    // played; another value is played unchanged.
    if (soundId == kGlobalSoundId)
        soundId = globalSoundId;
    if (GameDll::IBattleViewLink* view = BattleView("PlayHookedSound"))
        view->PlayUISound(soundId);
}
