#include "presentation/AudioManager.h"

#include <algorithm>

#include "app/hotfix/HotFixSlot.h"
#include "app/tool/Tool.h"
#include "config/ConfigTables.h"
#include "framework/res/Res.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "presentation/ModelTemplate.h"

namespace GameDll {

AudioManager* AudioManager::GetInstance() {
    static AudioManager instance;
    return &instance;
}

// Slots cannot carry the setting callback's type, so the play operations have none.
AudioManager::AudioObject* AudioManager::Play2D(int32_t id, MuteGroup mute, SettingCall settingCall) {
    if (m_StopNewAudio)
        return nullptr;
    // Flat sounds play at the listener; until the manager owns one (its start-up), at the origin.
    AudioObject* entry = PlayImp(id, Engine::Vector3::zero(), mute, std::move(settingCall));
    if (entry == nullptr)
        return nullptr;
    entry->m_3d = false;
    if (Engine::AudioSource* source = entry->m_Audio.Get())
        source->spatialBlend = 0.0f;
    return entry;
}

AudioManager::AudioObject* AudioManager::PlayImp(int32_t id, Engine::Vector3 position, MuteGroup mute,
                                                 SettingCall settingCall) {
    const auto row = t_soundBean::GetConfig(id);
    if (!row) {
        Engine::Debug::LogError("音效没有找到，id：" + std::to_string(id));
        return nullptr;
    }
    const std::string& url = row->t_res_abname;
    const auto pool = m_CacheAudios.find(url);
    if (pool == m_CacheAudios.end() || pool->second.empty())
        return LoadFresh(url, position, mute, std::move(settingCall));
    for (const auto& candidate : pool->second) {
        Engine::AudioSource* source = candidate->m_Audio.Get();
        if (source == nullptr || (source->enabled() && source->isPlaying()))
            continue;
        source->SetEnabled(true);
        candidate->m_Mute = mute;
        candidate->m_Pos = position;
        candidate->m_SettingCall = std::move(settingCall);
        Start(candidate.get());
        return candidate.get();
    }
    return CopyLast(pool->second, position, mute, std::move(settingCall));
}

AudioManager::AudioObject* AudioManager::LoadFresh(const std::string& url, Engine::Vector3 position,
                                                   MuteGroup mute, SettingCall settingCall) {
    AudioObject* entry = m_Waiting.emplace_back(std::make_unique<AudioObject>()).get();
    entry->m_Mute = mute;
    entry->m_URL = url;
    entry->m_Pos = position;
    entry->m_SettingCall = std::move(settingCall);
    entry->m_AbId = ZEL::Res::LoadPrefabAsync(
        ZEL::AssetType::ObjectTemplate, url, Tool::GetAssetName(url),
        [this, entry](const ZEL::ResData& result, const Variant&) { OnLoadAudio(entry, result); });
    return entry;
}

void AudioManager::OnLoadAudio(AudioObject* entry, const ZEL::ResData& result) {
    const auto waiting =
        std::ranges::find_if(m_Waiting, [entry](const auto& held) { return held.get() == entry; });
    if (waiting == m_Waiting.end())
        return;  // cleared meanwhile
    Engine::GameObject* object = InstantiateLoaded(result, entry->m_URL);
    Engine::AudioSource* source =
        object != nullptr ? object->GetComponentInChildren<Engine::AudioSource>() : nullptr;
    if (source == nullptr) {
        if (object != nullptr) {
            Engine::Debug::LogWarning("音效模板没有AudioSource：" + entry->m_URL);
            Engine::Object::Destroy(object);
        }
        // Nothing will ever play from this load: its bundle goes back now, the entry stays valid until Clear.
        ReleaseLoad(entry->m_AbId);
        return;
    }
    Engine::Object::DontDestroyOnLoad(object);
    object->SetActive(true);
    source->SetEnabled(true);
    m_CacheAudios[entry->m_URL].push_back(std::move(*waiting));
    m_Waiting.erase(waiting);
    entry->m_Audio = source;
    source->spatialBlend = entry->m_3d ? 1.0f : 0.0f;
    Start(entry);
}

AudioManager::AudioObject* AudioManager::CopyLast(std::vector<std::unique_ptr<AudioObject>>& pool,
                                                  Engine::Vector3 position, MuteGroup mute,
                                                  SettingCall settingCall) {
    const std::string url = pool.back()->m_URL;
    Engine::AudioSource* last = pool.back()->m_Audio.Get();
    if (last == nullptr)
        return LoadFresh(url, position, mute, std::move(settingCall));  // its object has gone: load anew
    Engine::GameObject* copy = Engine::Object::Instantiate(last->gameObject());
    Engine::Object::DontDestroyOnLoad(copy);
    Engine::AudioSource* source = copy->GetComponentInChildren<Engine::AudioSource>();
    source->SetEnabled(true);
    AudioObject* entry = pool.emplace_back(std::make_unique<AudioObject>()).get();
    entry->m_Audio = source;
    entry->m_Mute = mute;
    entry->m_URL = url;
    entry->m_Pos = position;
    entry->m_SettingCall = std::move(settingCall);
    Start(entry);
    return entry;
}

void AudioManager::Start(AudioObject* entry) {
    Engine::AudioSource* source = entry->m_Audio.Get();
    source->transform()->SetPosition(entry->m_Pos);
    source->Play();
    OnMute(entry);
    if (entry->m_SettingCall)
        entry->m_SettingCall(source);
}

void AudioManager::OnMute(AudioObject* entry) {
    if (entry->m_Mute == MuteGroup::None)
        return;
    for (const auto& [url, pool] : m_CacheAudios) {
        for (const auto& other : pool) {
            Engine::AudioSource* source = other->m_Audio.Get();
            if (other.get() == entry || other->m_Mute != entry->m_Mute || source == nullptr ||
                !source->isPlaying())
                continue;
            source->Stop();
            Engine::Debug::Log("关闭背景音乐：" + other->m_URL + " 替代者是：" + entry->m_URL);
        }
    }
}

std::vector<AudioManager::AudioObject*> AudioManager::GetPool(const std::string& url) const {
    std::vector<AudioObject*> entries;
    if (const auto pool = m_CacheAudios.find(url); pool != m_CacheAudios.end()) {
        for (const auto& entry : pool->second) entries.push_back(entry.get());
    }
    return entries;
}

std::vector<AudioManager::AudioObject*> AudioManager::GetWaiting() const {
    std::vector<AudioObject*> entries;
    for (const auto& entry : m_Waiting) entries.push_back(entry.get());
    return entries;
}

void AudioManager::Clear() {
    TM_HOTFIX_SLOT(GameDll::AudioManager, Clear, this);
    for (const auto& [url, pool] : m_CacheAudios) {
        for (const auto& entry : pool) {
            if (Engine::AudioSource* source = entry->m_Audio.Get())
                Engine::Object::Destroy(source->gameObject());
            ReleaseLoad(entry->m_AbId);
        }
    }
    m_CacheAudios.clear();
    // A load still under way is cancelled: its callback never comes.
    for (const auto& entry : m_Waiting) ReleaseLoad(entry->m_AbId);
    m_Waiting.clear();
}

}  // namespace GameDll
