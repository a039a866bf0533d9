#pragma once
/// The one sound player: per-sound pools of sources reused once a sound has finished, and the music rule.
/// A sound's template comes from its bundle of the main tree: the first play of a sound loads it, later
/// plays reuse or copy its sources; Clear gives every load handle back.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "framework/res/ResTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Vector3.h"
#include "presentation/MuteGroup.h"

namespace GameDll {

class AudioManager {
public:
    /// Called with the source once it plays.
    using SettingCall = std::function<void(Engine::AudioSource*)>;

    /// One playing or pooled sound.
    class AudioObject {
    public:
        /// The source; none until its template has arrived, or once its object has been destroyed.
        Engine::WeakRef<Engine::AudioSource> m_Audio;
        MuteGroup m_Mute = MuteGroup::None;
        /// Pool key: the sound's bundle path.
        std::string m_URL;
        Engine::Vector3 m_Pos;
        bool m_3d = false;
        /// The template's load handle, for an entry made by a fresh load; released by Clear.
        ABRequestPtr m_AbId;
        SettingCall m_SettingCall;
    };

    /// The one sound player, made on first use.
    static AudioManager* GetInstance();

    /// Plays a sound of the sound table at the listener, flat; none (and nothing played) while new sounds
    /// are stopped, or with the error "音效没有找到，id：" + id when the table has no such row. The first
    /// play of a sound returns an entry without source, which starts playing when its template arrives.
    AudioObject* Play2D(int32_t id, MuteGroup mute, SettingCall settingCall = nullptr);

    /// While set, every play does nothing and returns none.
    bool m_StopNewAudio = false;

    /// The pool of a key, oldest first.
    std::vector<AudioObject*> GetPool(const std::string& url) const;
    /// Entries whose template has not arrived (or never will: the load failed), oldest first.
    std::vector<AudioObject*> GetWaiting() const;
    /// Forgets every pool and every waiting entry: the sources' objects are destroyed and every load handle
    /// is given back, so no sound bundle stays loaded.
    void Clear();

private:
    AudioObject* PlayImp(int32_t id, Engine::Vector3 position, MuteGroup mute, SettingCall settingCall);
    /// The music rule: an entry of a group other than None stops every other playing entry of its group.
    void OnMute(AudioObject* entry);
    /// The first play of a sound: an entry that waits for its template's load.
    AudioObject* LoadFresh(const std::string& url, Engine::Vector3 position, MuteGroup mute,
                           SettingCall settingCall);
    /// A fresh load has arrived: the entry joins its pool with the template's source, which starts.
    void OnLoadAudio(AudioObject* entry, const ZEL::ResData& result);
    /// Every source of a pool is busy: a copy of the last one joins it.
    AudioObject* CopyLast(std::vector<std::unique_ptr<AudioObject>>& pool, Engine::Vector3 position,
                          MuteGroup mute, SettingCall settingCall);
    /// Starts an entry's source at its position, applies the music rule and calls the setting call.
    void Start(AudioObject* entry);

    std::map<std::string, std::vector<std::unique_ptr<AudioObject>>> m_CacheAudios;
    /// Entries handed out before their template arrived: kept here so the caller's pointer stays valid.
    std::vector<std::unique_ptr<AudioObject>> m_Waiting;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::AudioManager, "GameDll.AudioManager");
TM_HOTFIX_TYPE_NAME(GameDll::AudioManager::AudioObject, "GameDll.AudioManager.AudioObject");
