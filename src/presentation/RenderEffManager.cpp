/*
 * Lends out visual effects by table id and takes them back for reuse. An effect goes from
 * CreateRenderEff to its holder, can be put on the automatic-return list by SetAutoPool, and
 * Update files it under its id once its time is over, where the next request for that id finds it.
 * The free lists and the automatic-return list hold plain pointers; m_Made alone owns the objects.
 */
#include "presentation/RenderEffManager.h"

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"

namespace GameDll {

RenderEffManager* RenderEffManager::GetInstance() {
    static RenderEffManager instance;
    return &instance;
}

void RenderEffManager::Init() {
    TM_HOTFIX_SLOT(GameDll::RenderEffManager, Init, this);
    Engine::GameObject* root = Engine::GameObject::Find("GameMain/RenderEff");
    m_RenderEffParent = root != nullptr ? root->transform() : nullptr;
}

RenderEff* RenderEffManager::CreateRenderEff(int32_t cfgId) {
    TM_HOTFIX_SLOT(GameDll::RenderEffManager, CreateRenderEff, this, cfgId);
    RenderEff* eff = nullptr;
    if (auto pooled = m_PooledEffects.find(cfgId);
        pooled != m_PooledEffects.end() && !pooled->second.empty()) {
        eff = pooled->second.front();
        pooled->second.erase(pooled->second.begin());
        eff->SetPooled(false);
    } else {
        // Owned by m_Made for the life of the pool. Only a new effect loads its template; a reused
        // one keeps the handle it already has.
        eff = m_Made.emplace_back(std::make_unique<RenderEff>()).get();
        eff->SetPooled(false);
        eff->LoadEff(cfgId);
    }
    eff->SetParent(m_RenderEffParent.Get());
    return eff;
}

void RenderEffManager::SetAutoPool(RenderEff* eff) {
    TM_HOTFIX_SLOT(GameDll::RenderEffManager, SetAutoPool, this, eff);
    if (eff != nullptr)
        m_AutoPoolEffs.push_back(eff);
}

void RenderEffManager::PoolRenderEff(RenderEff* eff) {
    TM_HOTFIX_SLOT(GameDll::RenderEffManager, PoolRenderEff, this, eff);
    // A destroyed effect can never show again: it is dropped, not filed for reuse.
    if (eff == nullptr || eff->IsPooled() || eff->IsDestroy())
        return;
    eff->Pool(m_RenderEffParent.Get());
    m_PooledEffects[eff->GetCfgId()].push_back(eff);
}

void RenderEffManager::Update() {
    TM_HOTFIX_SLOT(GameDll::RenderEffManager, Update, this);
    const float now = Engine::Time::realtimeSinceStartup();
    // Walks from the back so that erasing entry i moves only entries already visited. With a start
    // of 10 and a duration of 2, an effect stays at exactly 12 seconds and goes just after.
    for (size_t i = m_AutoPoolEffs.size(); i-- > 0;) {
        RenderEff* eff = m_AutoPoolEffs[i];
        if (eff == nullptr || now - eff->GetStartTime() > eff->GetDuringTime()) {
            PoolRenderEff(eff);
            m_AutoPoolEffs.erase(m_AutoPoolEffs.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void RenderEffManager::Destroy() {
    TM_HOTFIX_SLOT(GameDll::RenderEffManager, Destroy, this);
    for (auto& [cfgId, effects] : m_PooledEffects) {
        for (RenderEff* eff : effects) eff->Destroy();
    }
    m_PooledEffects.clear();
    for (RenderEff* eff : m_AutoPoolEffs) {
        if (eff != nullptr)
            eff->Destroy();
    }
    m_AutoPoolEffs.clear();
}

std::vector<RenderEff*> RenderEffManager::GetPooledEffects(int32_t cfgId) const {
    const auto pooled = m_PooledEffects.find(cfgId);
    return pooled != m_PooledEffects.end() ? pooled->second : std::vector<RenderEff*>{};
}

}  // namespace GameDll
