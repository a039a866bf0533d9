#include "presentation/AudioManager.h"

#include "app/hotfix/HotFixSlot.h"
#include "config/ConfigTables.h"
#include "platform/core/Debug.h"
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
    auto& pool = m_CacheAudios[url];
    AudioObject* entry = nullptr;
    for (const auto& candidate : pool) {
        Engine::AudioSource* source = candidate->m_Audio.Get();
        if (source != nullptr && (!source->enabled() || !source->isPlaying())) {
            source->SetEnabled(true);
            entry = candidate.get();
            break;
        }
    }
    if (entry == nullptr) {
        // Every source of the sound is busy (or none was made yet): one more joins the pool.
        entry = pool.emplace_back(std::make_unique<AudioObject>()).get();
        entry->m_URL = url;
        entry->m_Audio = MakeSource(url);
    }
    entry->m_Mute = mute;
    entry->m_Pos = position;
    Engine::AudioSource* source = entry->m_Audio.Get();
    source->transform()->SetPosition(position);
    source->Play();
    OnMute(entry);
    entry->m_SettingCall = std::move(settingCall);
    if (entry->m_SettingCall)
        entry->m_SettingCall(source);
    return entry;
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

Engine::AudioSource* AudioManager::MakeSource(const std::string& url) {
    Engine::GameObject* object = MakeModelObject(url);
    Engine::Object::DontDestroyOnLoad(object);
    object->SetActive(true);
    Engine::AudioSource* source = object->GetComponentInChildren<Engine::AudioSource>();
    return source != nullptr ? source : object->AddComponent<Engine::AudioSource>();
}

std::vector<AudioManager::AudioObject*> AudioManager::GetPool(const std::string& url) const {
    std::vector<AudioObject*> entries;
    if (const auto pool = m_CacheAudios.find(url); pool != m_CacheAudios.end()) {
        for (const auto& entry : pool->second) entries.push_back(entry.get());
    }
    return entries;
}

void AudioManager::Clear() {
    TM_HOTFIX_SLOT(GameDll::AudioManager, Clear, this);
    for (const auto& [url, pool] : m_CacheAudios) {
        for (const auto& entry : pool) {
            if (Engine::AudioSource* source = entry->m_Audio.Get())
                Engine::Object::Destroy(source->gameObject());
        }
    }
    m_CacheAudios.clear();
}

}  // namespace GameDll
